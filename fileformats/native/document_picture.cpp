#include "fileformats/native/document_picture.h"

#include <cstring>
#include <exception>

#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "foundation/path.h"

namespace Morlaven {

namespace {
constexpr char kDocumentMagic[4] = {'t', 'm', 'v', 0};
constexpr std::int32_t kDocumentPictureFormat = 0x12000;
}  // namespace

bool IsDocumentExtension(const char16_t* path) {
  return path && PathGetExtension(path).CompareNoCase(u"tmv") == 0;
}

std::unique_ptr<PictureFile::cPictureFile> cMvPictureFileFactory::CreateFile(const char16_t* path) {
  if (IsDocumentExtension(path)) return std::make_unique<cTMvFile>();
  return PictureFile::cPictureFileFactory::CreateFile(path);
}

bool cMvPictureFileFactory::IsSupported(const char16_t* path) {
  // Case ignored as for the other extensions, so every document CreateFile opens
  // is also listed.
  return IsDocumentExtension(path) || PictureFile::cPictureFileFactory::IsSupported(path);
}

bool cTMvFile::GetInfo(PictureFile::cPictureInfo& info, const char16_t* path) {
  cMvFile file;
  if (!file.ReadDocumentInfo(info, path)) return Fail(PictureFile::PictureError::BadFormat);
  return true;
}

bool cTMvFile::Load(Painter::cPicture& picture, const char16_t* path) {
  try {
    cMvScene scene;
    cMvFile file;
    file.pixelByteBudget = pixelByteBudget;
    if (!file.LoadDocument(path, scene)) {
      const bool overBudget = pixelByteBudget != 0 && file.cause == cMvFile::kCauseTooLarge;
      return Fail(file.error == cMvFile::kErrorOpen ? PictureFile::PictureError::CannotOpen
                  : overBudget                      ? PictureFile::PictureError::TooLarge
                                                    : PictureFile::PictureError::BadFormat);
    }
    scene.Render();
    if (scene.width <= 0 || scene.height <= 0) {
      // A document without a canvas is sound and shows nothing (an old file's
      // stored composite does not stand in for the canvas it lacks).
      picture.Free();
      return true;
    }
    if (scene.composite.IsEmpty() || scene.composite.width != scene.width ||
        scene.composite.height != scene.height) {
      // An old file's stored composite that does not fit its canvas.
      picture.Free();
      return Fail(PictureFile::PictureError::BadFormat);
    }
    if (!picture.CreateCopy(scene.composite)) {
      picture.Free();
      return Fail(PictureFile::PictureError::OutOfMemory);
    }
    return true;
  } catch (const std::bad_alloc&) {
    picture.Free();
    return Fail(PictureFile::PictureError::OutOfMemory);
  }
}

bool cTMvFile::Save(const Painter::cPicture& picture, const char16_t* path) {
  cMvFile file;
  if (!file.SavePictureAsDocument(picture, path)) return Fail(PictureFile::PictureError::WriteFailed);
  return true;
}

bool cMvFile::ReadDocumentInfo(PictureFile::cPictureInfo& info, const char16_t* path) {
  legacy = false;
  const std::int32_t keep = error;
  bool ok = false;
  if (BeginRead(path) && mSize >= 8) {
    char magic[4];
    std::uint32_t version = 0;
    if (ReadBytes(magic, 4) && Read(version) && std::memcmp(magic, kDocumentMagic, 4) == 0) {
      legacy = version == 0;
      std::uint16_t recordVersion = 0;
      Container::cWideString name;
      std::int32_t width = 0, height = 0;
      if (ReadRecordVersion(recordVersion) && ReadString(name) && Read(width) && Read(height)) {
        info.width = width;
        info.height = height;
        info.format = kDocumentPictureFormat;
        ok = true;
      }
    }
  }
  Close();
  error = keep;
  return ok;
}

bool cMvFile::SavePictureAsDocument(const Painter::cPicture& picture, const char16_t* path) {
  try {
    cMvScene scene;
    if (picture.width <= 0 || picture.height <= 0 || !picture.pixels) return false;
    if (!scene.SetSize({picture.width, picture.height})) return false;
    auto image = std::make_unique<cMvImage>();
    if (!image->picture.CreateCopy(picture)) return false;
    scene.root.AddChild(std::move(image));
    return SaveDocument(path, scene);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace Morlaven
