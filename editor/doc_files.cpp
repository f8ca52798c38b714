// Opening and saving documents: the native format through the document file,
// every other format through the picture-file factory.
#include <new>

#include "document/group.h"
#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/background_render.h"
#include "editor/doc_host.h"
#include "editor/doc_limits.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/native/mv_file.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

using Morlaven::cMvScene;

namespace {

constexpr std::uint32_t kAlphaBit = 0x10000;
constexpr std::uint32_t kMessageOk = 0;  // MB_OK

bool IsNativePath(const char16_t* path) { return PathHasExtension(path, u"tmv"); }

PictureFile::cPictureFileFactory& Factory() {
  static PictureFile::cPictureFileFactory plain;
  cMvDocHost* host = GetDocHost();
  return host ? host->GetPictureFileFactory() : plain;
}

// The picture as the only layer of the scene: an image when it has alpha, else
// a background, named "Background" either way. An upright picture is opaque,
// Argb32 and turned already: its buffer becomes the layer's, and the composite
// (not touched here) is left for the open, which shares the layer's buffer.
bool BuildPictureScene(cMvScene& scene, Painter::cPicture& loaded, bool upright) {
  if (upright) {
    if (!scene.SetSize({loaded.width, loaded.height}, false)) return false;
    auto layer = std::make_unique<Morlaven::cMvBackground>();
    layer->name.Assign(GetUIText(IDS_BACKGROUND));
    scene.SetExifInfo(loaded.TakeInfo());
    layer->picture.TransferFrom(loaded);
    scene.root.AddChild(std::move(layer));
    return true;
  }
  // 24-bit and 32-bit pictures are turned while they are converted into the
  // layer, in one pass without a turned temporary.
  const bool direct = loaded.format == Painter::Rgb24 || loaded.format == Painter::Argb32;
  const std::uint32_t orientation = loaded.info ? loaded.info->Orientation() : 1;
  if (loaded.info && !direct) Painter::cPicture::ApplyExifOrientation(loaded, loaded.info);
  const bool swapped = direct && orientation >= 5 && orientation <= 8;
  if (!scene.SetSize({swapped ? loaded.height : loaded.width, swapped ? loaded.width : loaded.height}))
    return false;
  std::unique_ptr<Morlaven::cMvImage> layer;
  if (static_cast<std::uint32_t>(loaded.format) & kAlphaBit)
    layer = std::make_unique<Morlaven::cMvImage>();
  else
    layer = std::make_unique<Morlaven::cMvBackground>();
  if (!layer->picture.Create32(scene.width, scene.height)) return false;
  layer->name.Assign(GetUIText(IDS_BACKGROUND));
  if (direct) {
    scene.SetExifInfo(loaded.TakeInfo());
    if (!layer->picture.OrientFrom(loaded, orientation)) return false;
  } else {
    layer->picture.Fill(0xFF000000u);
    scene.SetExifInfo(loaded.TakeInfo());
    if (!layer->picture.CopyPixels(loaded)) return false;
    layer->picture.SetInfo(nullptr);
  }
  scene.root.AddChild(std::move(layer));
  return true;
}


// The picture turned back by the orientation into one new picture: the exact
// inverse of the turn made on opening (ApplyExifOrientation), built straight
// from the source so the save holds one extra full-size picture at most.
bool TurnBack(Painter::cPicture& out, const Painter::cPicture& source, std::uint32_t orientation) {
  const bool swapped = orientation >= 5 && orientation <= 8;
  if (!out.Create(swapped ? source.height : source.width, swapped ? source.width : source.height, source.format))
    return false;
  if (Painter::FormatBitsPerPixel(source.format) == 32)  // 6 and 8 undo each other, the rest themselves
    return out.OrientFrom(source, orientation == 6 ? 8 : orientation == 8 ? 6 : orientation);
  switch (orientation) {
    case 2: return out.FlipFrom(source, true, false);
    case 3: return out.FlipFrom(source, true, true);
    case 4: return out.FlipFrom(source, false, true);
    case 5: return out.TransposeFrom(source, false);
    case 6: return out.RotateFrom(source, false);
    case 7: return out.TransposeFrom(source, true);
    case 8: return out.RotateFrom(source, true);
    default: return out.CopyPixels(source);
  }
}

}  // namespace

bool IsSupportedFileExtension(const char16_t* path) {
  return path && (IsNativePath(path) || PictureFile::IsSupportedExtension(path));
}

// When the scene's only object is a visible background that sits untransformed
// at the origin with the canvas's size, a render would copy its pixels as they
// are: the composite shares the background's buffer instead (whichever of the two
// is written first takes its own copy), and an empty render brings the scene
// style and the Exif size up to date. False, with nothing changed, otherwise.
bool ShareBackgroundAsComposite(cMvScene& scene) {
  if (scene.root.children.size() != 1 || scene.width <= 0 || scene.height <= 0) return false;
  Morlaven::cMvBackground* background = scene.GetBackground();
  if (!background || !background->visible) return false;
  const Painter::cPicture& picture = background->picture;
  const cMatrix3& m = background->matrix;
  if (picture.format != Painter::Argb32 || !picture.Buffer() || picture.width != scene.width ||
      picture.height != scene.height || m.m[0] != 1.0f || m.m[1] != 0.0f || m.m[2] != 0.0f ||
      m.m[3] != 0.0f || m.m[4] != 1.0f || m.m[5] != 0.0f || m.m[6] != 0.0f || m.m[7] != 0.0f)
    return false;
  if (scene.quickMask && !scene.quickMask->picture.IsEmpty()) return false;
  scene.composite.Free();
  scene.composite.Share(picture, true);
  scene.composite.SetInfo(nullptr);
  scene.composite.rect = {0, 0, scene.width, scene.height};
  const cRect nothing;
  scene.Render(&nothing);
  return true;
}

namespace {

// Why a picture file could not be opened, as the message's last line.
Container::cWideString PictureFailure(PictureFile::PictureError error) {
  // A reader that did not say why could not read the file.
  std::uint32_t text = IDS_CANNOT_OPEN_THE_FILE;
  switch (error) {
    case PictureFile::PictureError::CutShort: text = IDS_FILE_CUT_SHORT; break;
    case PictureFile::PictureError::BadFormat: text = IDS_UNKNOWN_FILE_FORMAT; break;
    case PictureFile::PictureError::TooLarge: text = IDS_PICTURE_TOO_LARGE; break;
    case PictureFile::PictureError::OutOfMemory: text = IDS_NOT_ENOUGH_MEMORY_TO_OPEN; break;
    case PictureFile::PictureError::Unsupported:
    case PictureFile::PictureError::NotYetSupported: text = IDS_FORMAT_VARIANT_UNSUPPORTED; break;
    default: break;
  }
  return Container::cWideString(GetUIText(text));
}

}  // namespace

Container::cWideString PictureOpenFailure(PictureFile::PictureError error) { return PictureFailure(error); }

namespace {

// Why a document could not be read, as the message's last line.
Container::cWideString DocumentFailure(const Morlaven::cMvFile& file) {
  using F = Morlaven::cMvFile;
  if (file.error == F::kErrorOpen) return Container::cWideString(GetUIText(IDS_CANNOT_OPEN_THE_FILE));
  if (file.error == F::kErrorVersion) return Container::cWideString(GetUIText(IDS_UNKNOWN_FILE_VERSION));
  Container::cWideString text;
  switch (file.cause) {
    case F::kCauseCutShort: text.Assign(GetUIText(IDS_FILE_CUT_SHORT)); break;
    case F::kCauseTooLarge: text.Assign(GetUIText(IDS_PICTURE_TOO_LARGE)); break;
    case F::kCauseMemory: text.Assign(GetUIText(IDS_NOT_ENOUGH_MEMORY_TO_OPEN)); break;
    case F::kCauseCanvas:
      text.Format(GetUIText(IDS_CANVAS_SIZE_OUT_OF_RANGE), int(file.canvasWidth), int(file.canvasHeight));
      break;
    default: text.Assign(GetUIText(IDS_UNKNOWN_FILE_FORMAT)); break;
  }
  return text;
}

}  // namespace

namespace {

bool IsEmptyFile(const char16_t* path) {
  Storage::cFileFind find;
  return find.FindFirst(path) && !find.IsDirectory() && find.GetSize() == 0;
}

}  // namespace

Container::cWideString OpenFailureMessage(const char16_t* path, const Container::cWideString& reason) {
  Container::cWideString text;
  text.Format(u"%s\r\n\"%s\"", GetUIText(IDS_FAILED_TO_OPEN_DOCUMENT), path ? path : u"");
  if (!reason.IsEmpty()) {
    text.Append(u"\r\n");
    text.Append(reason);
  }
  return text;
}

namespace {
Container::cWideString g_lastOpenFailure;
bool g_quietOpen = false;
}  // namespace

const Container::cWideString& LastOpenFailure() { return g_lastOpenFailure; }

cQuietOpen::cQuietOpen() : m_before(g_quietOpen) { g_quietOpen = true; }
cQuietOpen::~cQuietOpen() { g_quietOpen = m_before; }

bool cMvDoc::Open(const char16_t* path) {
  if (!path) return false;
  cMvDocHost* host = GetDocHost();
  g_lastOpenFailure = Container::cWideString();
  // One message a failed file: which file, and what is wrong with it (a file of no
  // bytes is no format at all: it says so).
  auto fail = [&](Container::cWideString reason) {
    if (IsEmptyFile(path)) reason.Assign(GetUIText(IDS_FILE_IS_EMPTY));
    g_lastOpenFailure = reason;
    if (!g_quietOpen && host) host->ShowMessageBox(OpenFailureMessage(path, reason).c_str(), kMessageOk);
    return false;
  };
  std::unique_ptr<cMvScene> scene;
  try {
    scene = std::make_unique<cMvScene>();
  } catch (const std::bad_alloc&) {
    return fail(PictureFailure(PictureFile::PictureError::OutOfMemory));
  }
  if (IsNativePath(path)) {
    Morlaven::cMvFile file;
    if (!file.LoadDocument(path, *scene)) return fail(DocumentFailure(file));
  } else {
    std::unique_ptr<PictureFile::cPictureFile> file = Factory().CreateFile(path);
    if (!file) return fail(Container::cWideString(GetUIText(IDS_UNKNOWN_FILE_FORMAT)));
    Painter::cPicture loaded;
    // A JPEG decodes straight into the layer's pixels, turned as it comes, into the
    // pages of the picture shown before the last step when they fit.
    auto* jpeg = dynamic_cast<PictureFile::cJpegFile*>(file.get());
    if (jpeg) loaded.TransferFrom(m_stepSpare);
    if (jpeg ? !jpeg->LoadUpright(loaded, path) : !file->Load(loaded, path)) return fail(PictureFailure(file->error));
    file.reset();
    try {
      if (!BuildPictureScene(*scene, loaded, jpeg != nullptr))
        return fail(PictureFailure(PictureFile::PictureError::OutOfMemory));
    } catch (const std::bad_alloc&) {
      return fail(PictureFailure(PictureFile::PictureError::OutOfMemory));
    }
  }

  // The file is read: only now does the document give up what it held. A step
  // through the folder keeps the outgoing background's pages for the next step.
  Painter::cPicture outgoing;
  if (m_stepping)
    if (Morlaven::cMvBackground* background = m_scene->GetBackground()) outgoing.TransferFrom(background->picture);
  Reset();
  ExchangeScene(std::move(scene));
  m_stepSpare.Free();
  if (outgoing.Buffer() && outgoing.format == Painter::Argb32 && !outgoing.IsShared()) {
    m_stepSpare.TransferFrom(outgoing);
    m_stepSpare.SetInfo(nullptr);
  }
  outgoing.Free();
  m_floating.Free();
  SetPath(path);
  m_history.SetBaseLabel(GetUIText(IDS_ACTION_OPEN));
  SetModified(false);
  ClearDirtyRect();
  // A lone background is its own composite: its buffer is shared, not copied,
  // so the open touches one full-size picture of fresh memory, not two.
  if (!ShareBackgroundAsComposite(*m_scene)) {
    SetDirtyToCanvas();
    RenderDirtyRect(nullptr);
  }
  const std::uint64_t limit = host ? host->GetMaxUndoLevel() : cMvDocHost::kDefaultMaxUndoLevel;
  m_history.SetLimits(limit, m_history.GetByteLimit());
  return true;
}

bool cMvDoc::Save(const char16_t* path, const PictureFile::cPictureSaveOptions& options) {
  if (!path) path = GetPath().c_str();
  if (!path || !*path) return false;
  // A drag's release may still be rendering on a worker: the file gets the move.
  SettlePendingRender(*this);
  cMvDocHost* host = GetDocHost();
  if (host) {
    if (PictureFile::cPictureManager* cache = host->GetPictureManager()) cache->Remove(path);
  }
  if (IsNativePath(path)) {
    Morlaven::cMvFile file;
    return file.SaveDocument(path, *m_scene);
  }

  const Painter::cPicture& source =
      m_scene->styledComposite.IsEmpty() ? m_scene->composite : m_scene->styledComposite;
  if (source.IsEmpty()) return false;
  std::unique_ptr<PictureFile::cPictureFile> file = Factory().CreateFile(path);
  if (!file) return false;
  file->options = options;
  Painter::cPicture picture;
  try {
    if (!m_scene->exifInfo) {
      picture.Share(source, false);
    } else {
      std::unique_ptr<PictureFile::cExifInfo> record = m_scene->exifInfo->Clone();
      if (host) host->StampExifSoftwareTag(*record);
      record->ifd0.nextOffset = 0;
      // The exact inverse of the turn made on opening, so the file's pixels and
      // its kept tag show the picture as it was opened. The JPEG writer turns
      // band by band as it encodes; other writers get one turned copy.
      const std::uint32_t orientation = record->Orientation();
      auto* jpeg = dynamic_cast<PictureFile::cJpegFile*>(file.get());
      if (orientation >= 2 && orientation <= 8 && jpeg && Painter::FormatBitsPerPixel(source.format) == 32) {
        picture.Share(source, false);
        jpeg->turnOrientation = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
      } else if (orientation >= 2) {
        if (!TurnBack(picture, source, orientation)) return false;
      } else {
        picture.Share(source, false);
      }
      picture.SetInfo(std::move(record));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return file->Save(picture, path);
}

void cMvDoc::CloseAllViews() {
  std::vector<Pattern::cView*> views;
  for (std::size_t i = 0; i < GetViewCount(); ++i) views.push_back(GetView(i));
  for (Pattern::cView* view : views) RemoveView(view);
  cMvDocHost* host = GetDocHost();
  for (Pattern::cView* view : views) {
    view->SetDocument(nullptr);
    if (!host || !host->DestroyViewFrame(*view)) delete view;
  }
}

std::unique_ptr<Morlaven::cMvImage> LoadImageObject(const char16_t* path) {
  cImageLoadFailure failure;
  return LoadImageObject(path, failure);
}

std::unique_ptr<Morlaven::cMvImage> LoadImageObject(const char16_t* path, cImageLoadFailure& failure) {
  failure = cImageLoadFailure{};
  if (!path) return nullptr;
  auto noMemory = [&failure] {
    failure.memory = true;
    failure.reason = PictureFailure(PictureFile::PictureError::OutOfMemory);
    return nullptr;
  };
  try {
    Painter::cPicture loaded;
    if (IsNativePath(path)) {
      // A document comes in flattened.
      cMvScene scene;
      Morlaven::cMvFile file;
      if (!file.LoadDocument(path, scene)) {
        using F = Morlaven::cMvFile;
        failure.memory = file.error != F::kErrorOpen && file.error != F::kErrorVersion &&
                         (file.cause == F::kCauseTooLarge || file.cause == F::kCauseMemory);
        failure.reason = DocumentFailure(file);
        return nullptr;
      }
      scene.Render();
      loaded.TransferFrom(scene.composite);
      if (scene.exifInfo) loaded.SetInfo(scene.exifInfo->Clone());
    } else {
      std::unique_ptr<PictureFile::cPictureFile> file = Factory().CreateFile(path);
      if (!file) return nullptr;
      if (!file->Load(loaded, path)) {
        failure.memory =
            file->error == PictureFile::PictureError::TooLarge || file->error == PictureFile::PictureError::OutOfMemory;
        failure.reason = PictureFailure(file->error);
        return nullptr;
      }
    }
    if (loaded.IsEmpty()) return nullptr;
    auto image = std::make_unique<Morlaven::cMvImage>();
    image->name = PathGetFileName(path);
    image->locked = 0;
    if (!image->picture.Create32(loaded.width, loaded.height)) return noMemory();
    if (!image->picture.CopyPixels(loaded)) return noMemory();
    return image;
  } catch (const std::bad_alloc&) {
    return noMemory();
  }
}
