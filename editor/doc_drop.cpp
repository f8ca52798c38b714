// Files and text dropped on a view: new image layers, the objects of a dropped
// document, text layers, or (Ctrl) new pixels for the current image.
#include <new>

#include "document/picture_object.h"
#include "document/scene.h"
#include "document/text/text.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/doc_limits.h"
#include "fileformats/native/mv_file.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "raster/font_style.h"
#include "resources/resource_ids.h"

using Morlaven::cMvObject;

namespace {

constexpr std::uint32_t kReplacedHints = 0x400;
constexpr std::uint32_t kInsertedHints = 0x87C;
constexpr std::uint32_t kMessageOkExclamation = 0x30;  // MB_OK | MB_ICONEXCLAMATION

// The top-level objects of a native document, each centred on the point; none
// when the file cannot be read.
void LoadDocumentObjects(const char16_t* path, cPoint point, std::vector<std::unique_ptr<cMvObject>>& out) {
  Morlaven::cMvScene scene;
  Morlaven::cMvFile file;
  if (!file.LoadDocument(path, scene)) return;
  // The background comes in as a plain image, since it is no longer at the bottom.
  if (Morlaven::cMvBackground* background = scene.GetBackground()) {
    std::unique_ptr<cMvObject> image = std::make_unique<Morlaven::cMvImage>(*background);
    scene.root.children.front().swap(image);
    scene.root.children.front()->parent = &scene.root;
  }
  for (std::unique_ptr<cMvObject>& object : scene.root.children) {
    object->Invalidate();
    object->UpdateMatrix();
    object->BakeTransform(0);
    const cRect bounds = object->GetBounds(false);
    object->SetPosition(object->transform.position.x + point.x - bounds.Width() / 2,
                        object->transform.position.y + point.y - bounds.Height() / 2);
    object->parent = nullptr;
    out.push_back(std::move(object));
  }
  scene.root.children.clear();
}

}  // namespace

cMvDoc::DropResult cMvDoc::DropFiles(const Container::cStringList& files, cPoint point, bool ctrl,
                                     const cFontStyle& textStyle, Pattern::cView* sender) {
  if (files.GetCount() == 0) return DropResult::Nothing;
  // A picture the memory does not allow is named once the drop is over; any other
  // file that does not load adds nothing, as before.
  std::vector<Container::cWideString> refused;
  struct cTellRefused {
    std::vector<Container::cWideString>& texts;
    ~cTellRefused() {
      cMvDocHost* host = GetDocHost();
      for (const Container::cWideString& text : texts)
        if (host) host->ShowMessageBox(text.c_str(), kMessageOkExclamation);
    }
  } tell{refused};
  auto load = [&refused](const char16_t* path) {
    cImageLoadFailure failure;
    std::unique_ptr<Morlaven::cMvImage> image = LoadImageObject(path, failure);
    if (!image && failure.memory) refused.push_back(OpenFailureMessage(path, failure.reason));
    return image;
  };
  try {
    cMvObject* current = GetCurrentObject();
    if (ctrl && current && !dynamic_cast<Morlaven::cMvBackground*>(current)) {
      std::unique_ptr<Morlaven::cMvImage> loaded = load(files[0].c_str());
      if (!refused.empty()) return DropResult::Nothing;
      Painter::cPicture picture;
      if (loaded && dynamic_cast<Morlaven::cMvImage*>(current) && picture.CreateCopy(loaded->picture)) {
        picture.SetInfo(nullptr);
        // Recorded on a copy, so Undo brings the old pixels back and closing asks first.
        AddDirtyRect(current->GetBounds(true));
        auto* image = dynamic_cast<Morlaven::cMvImage*>(ReplaceWithCopy(current, GetUIText(IDS_ACTION_IMAGE_DROP)));
        if (!image) return DropResult::Nothing;
        image->picture.Free();
        image->picture.TransferFrom(picture);
        image->MarkStyleDirty();
        SetModified(true);
        SetDirtyToCanvas();
        UpdateAllViews(sender, kReplacedHints, nullptr);
        return DropResult::Replaced;
      }
    }

    if (files.GetCount() != 1) {
      m_selection.clear();
      m_pathPoints.clear();
    }
    std::vector<std::unique_ptr<cMvObject>> made;
    for (std::size_t i = 0; i < files.GetCount(); ++i) {
      const Container::cWideString& entry = files[i];
      if (IsDroppedFilePath(entry.c_str())) {
        if (!PathHasExtension(entry.c_str(), u"tmv")) {
          std::unique_ptr<Morlaven::cMvImage> image = load(entry.c_str());
          if (!image) continue;
          const cPoint size = image->GetPictureSize();
          image->SetPosition(point.x - size.x / 2, point.y - size.y / 2);
          made.push_back(std::move(image));
        } else {
          LoadDocumentObjects(entry.c_str(), point, made);
        }
        continue;
      }
      auto text = std::make_unique<Morlaven::cMvText>();
      cFontStyle style;
      style.Typeface = textStyle.Typeface;
      style.Size = 100.0f;
      style.Width = 100.0f;
      style.Color = textStyle.Color;
      text->InsertText(0, entry.c_str(), &style);
      text->Invalidate();
      text->SetPosition(point.x, point.y);
      made.push_back(std::move(text));
    }
    if (made.empty()) return DropResult::Nothing;
    InsertObject(GetCurrentObject(), std::move(made), GetUIText(IDS_ACTION_IMAGE_DROP), false);
    SetModified(true);
    SetDirtyToCanvas();
    UpdateAllViews(sender, kInsertedHints, nullptr);
    return DropResult::Inserted;
  } catch (const std::bad_alloc&) {
    return DropResult::Nothing;
  }
}
