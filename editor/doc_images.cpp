// Pictures into and out of objects: Insert Image, Change Image, Make Clip and
// Make Brush.
#include <new>

#include "document/picture_object.h"
#include "editor/clipboard_blocks.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

using Morlaven::cMvObject;

namespace {

constexpr std::uint32_t kInsertFlags = 0xA80206;  // overwrite prompt, hide read-only, multiple, explorer, long names, sizing
constexpr std::uint32_t kChangeFlags = 0xA80006;
constexpr std::uint32_t kMessageYesNoExclamation = 0x34;
constexpr std::int32_t kIdYes = 6;

// Builds the request for both commands. Only the multiple form sets the multi-select bit (0x200),
// and its buffer is far larger because all chosen paths have to fit in it.
cMvOpenDialogRequest OpenRequest(const cMvDoc& document, bool multiple) {
  cMvOpenDialogRequest request;
  request.initialFile = document.GetPath().c_str();
  request.defaultExtension = GetUIText(IDS_MORLAVEN_DOCUMENT_EXTENT);
  request.filter = GetUIText(IDS_FILE_OPEN_FILTER);
  request.filterIndex = multiple ? 0 : -1;
  request.flags = multiple ? kInsertFlags : kChangeFlags;
  request.bufferSize = multiple ? 26000 : 260;
  return request;
}

}  // namespace

// Loads every chosen file and inserts the results together under one action name. A file that
// fails to load is skipped without stopping the others.
void cMvDoc::InsertImageFromFile() {
  cMvDocHost* host = GetDocHost();
  std::vector<std::u16string> paths;
  if (!host || !host->AskOpenFiles(OpenRequest(*this, true), paths)) return;
  std::vector<std::unique_ptr<cMvObject>> images;
  for (const std::u16string& path : paths) {
    std::unique_ptr<Morlaven::cMvImage> image = LoadImageObject(path.c_str());
    if (!image) continue;
    const cPoint size = image->GetPictureSize();
    // Centres the picture on the canvas: 800 wide with a 300 wide picture gives 400 - 150 = 250. A
    // picture larger than the canvas gets a negative position and overhangs evenly.
    image->SetPosition(m_scene->width / 2 - size.x / 2, m_scene->height / 2 - size.y / 2);
    images.push_back(std::move(image));
  }
  // With nothing loaded, no action is recorded and the document stays unmodified.
  if (images.empty()) return;
  InsertObject(GetCurrentObject(), std::move(images), GetUIText(IDS_IMAGE_OPEN), false);
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, 0x420, nullptr);
}

void cMvDoc::ChangeImageFromFile() {
  cMvDocHost* host = GetDocHost();
  std::vector<std::u16string> paths;
  if (!host || !host->AskOpenFiles(OpenRequest(*this, false), paths) || paths.empty()) return;
  std::unique_ptr<Morlaven::cMvImage> loaded = LoadImageObject(paths.front().c_str());
  // The type is checked before anything is recorded, so a current object that is not an image is
  // left untouched.
  if (!loaded || !dynamic_cast<Morlaven::cMvImage*>(GetCurrentObject())) return;
  // Made first, so a picture that cannot be made changes nothing.
  Painter::cPicture picture;
  if (!picture.CreateCopy(loaded->picture)) return;
  picture.SetInfo(nullptr);
  // Recorded, so Undo brings the old pixels back.
  cMvObject* before = GetCurrentObject();
  // The old bounds are marked before the swap and the new ones after it, since the new picture may
  // be smaller and would leave the old area unpainted.
  AddDirtyRect(before->GetBounds(true));
  auto* image = dynamic_cast<Morlaven::cMvImage*>(ReplaceWithCopy(before, GetUIText(IDS_ACTION_CHANGE_IMAGE)));
  if (!image) return;
  // Works on the copy that ReplaceWithCopy returned, not on the earlier object, whose pixels Undo
  // needs.
  image->picture.Free();
  image->picture.TransferFrom(picture);
  AddDirtyRect(image->GetBounds(true));
  SetModified(true);
  UpdateAllViews(nullptr, MvHint::kContent, nullptr);
}

void cMvDoc::MakeClip() {
  cMvDocHost* host = GetDocHost();
  if (!host || m_selection.empty()) return;
  // Declining the overwrite question brings the dialog back, with folder and name empty again;
  // Cancel leaves without writing.
  for (;;) {
    std::u16string folder, name;
    if (!host->AskMakeClip(folder, name)) return;
    Container::cWideString path;
    path.Format(u"%s\\%s.tmv", folder.c_str(), name.c_str());
    if (FileExists(path.c_str())) {
      Container::cWideString question;
      question.Format(u"'%s' %s", name.c_str(), GetUIText(IDS_FILE_ALREADY_EXIST_DO_YOU_REPLACE));
      if (host->ShowMessageBox(question.c_str(), kMessageYesNoExclamation) != kIdYes) continue;
    }
    // The clip tree moves to the folder only after the clip was written.
    if (host->MakeClipFromSelection(path.c_str(), CollectClipObjects())) host->SelectClipFolder(folder.c_str());
    return;
  }
}

void cMvDoc::MakeBrush() {
  cMvDocHost* host = GetDocHost();
  if (!host) return;
  cMvCopyPicture copy;
  // A failed render and an empty picture get the same message.
  if (!RenderCopyPicture(copy) || copy.picture.IsEmpty()) {
    host->ShowMessageBox(GetUIText(IDS_SELECTION_IS_EMPTY), 0);
    return;
  }
  Painter::cPicture preview;
  // Leaves a 5 pixel border of zeros on each side: a 40 x 30 copy gives a 50 x 40 preview with the
  // copy placed at 5, 5.
  if (!preview.Create32(copy.picture.width + 10, copy.picture.height + 10)) return;
  preview.Fill(0);
  preview.CopyRect({5, 5}, copy.picture, {0, 0, copy.picture.width, copy.picture.height});
  host->RunMakeBrushDialog(preview);
}
