/*
 * Turns a path into a reader/writer object and runs one load or save through it. The factory
 * matches the extension against fixed names and a table of format numbers, makes a fresh object,
 * gives it the options for a save and copies its error out afterwards. The base class supplies
 * common steps: a size check against one shared byte limit, reading a whole file into memory, and
 * writing one atomically. A step that fails stores its reason through Fail and answers false.
 */
#include "fileformats/pictures/picture_file.h"

#include <new>

#include "fileformats/pictures/bmp_file.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/tga_file.h"
#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "foundation/path.h"

namespace PictureFile {

// Static, so one value governs CheckSize in every reader; a change takes effect at the next check.
std::uint64_t cPictureFile::decodeByteLimit = cPictureFile::kDefaultDecodeByteLimit;

const char* PictureErrorText(PictureError error) {
  switch (error) {
    case PictureError::None: return "no error";
    case PictureError::CannotOpen: return "the file cannot be opened";
    case PictureError::BadFormat: return "the file is damaged or not in this format";
    case PictureError::Unsupported: return "this variant of the format is not supported";
    case PictureError::TooLarge: return "the picture is too large";
    case PictureError::OutOfMemory: return "not enough memory for the picture";
    case PictureError::WriteFailed: return "the file could not be written";
    case PictureError::NotYetSupported: return "pictures of this type cannot be opened yet";
    case PictureError::CutShort: return "the file is damaged or cut short";
  }
  return "unknown error";
}

cPictureFile::~cPictureFile() = default;

bool cPictureFile::CheckSize(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1 || width > Painter::kMaxPictureSide ||
      height > Painter::kMaxPictureSide)
    return Fail(PictureError::TooLarge);
  // The sides are at most 32767 by now, so the product stays below 2^32 and cannot overflow 64
  // bits. With the default limit of 2147483648 bytes, 32767 x 16384 needs 2147418112 and passes,
  // while 32767 x 16385 needs 2147549180 and is refused.
  if (std::uint64_t(width) * std::uint64_t(height) * 4 > decodeByteLimit)
    return Fail(PictureError::TooLarge);
  return true;
}

bool cPictureFile::ReadWholeFile(const char16_t* path, std::vector<std::uint8_t>& bytes) {
  Storage::cFile file;
  if (!file.Open(path, u"rb")) return Fail(PictureError::CannotOpen);
  const std::int64_t size = file.GetSize();
  // Tested before the vector is sized, since a negative size would become a huge count once cast.
  // Anything above 16 GiB (2^34 bytes) is refused too.
  if (size < 0 || std::uint64_t(size) > (std::uint64_t(1) << 34)) return Fail(PictureError::CannotOpen);
  // Short of memory a reader fails with its reason; a throw would end a worker thread
  // (the browser's thumbnails) and with it the program.
  try {
    bytes.resize(std::size_t(size));
  } catch (const std::bad_alloc&) {
    return Fail(PictureError::OutOfMemory);
  }
  // An empty file skips the read and succeeds with an empty vector, so the caller has to cope with
  // zero bytes.
  if (size > 0 && !file.ReadBytes(bytes.data(), bytes.size())) return Fail(PictureError::CannotOpen);
  return true;
}

bool cPictureFile::WriteWholeFile(const char16_t* path, const std::vector<std::uint8_t>& bytes) {
  if (!Storage::WriteFileAtomic(path, bytes.data(), bytes.size()))
    return Fail(PictureError::WriteFailed);
  return true;
}

namespace {

struct cKitFormat {
  const char16_t* extension;
  // Never 0 in the table, because GetFormatId answers 0 for no match. Extensions of one format
  // share a number, as tif and tiff share 6.
  int id;
};
// The kit's format numbers.
constexpr cKitFormat kKitFormats[] = {
    {u"bmp", 1},  {u"gif", 2},   {u"png", 4},  {u"ico", 5},   {u"tif", 6},  {u"tiff", 6},
    {u"tga", 7},  {u"pcx", 8},   {u"wbmp", 9}, {u"wmf", 10},  {u"emf", 10}, {u"jp2", 11},
    {u"j2k", 11}, {u"jpc", 12},  {u"j2c", 12}, {u"pgx", 13},  {u"pnm", 14}, {u"pgm", 14},
    {u"ppm", 14}, {u"ras", 15},  {u"ska", 18}, {u"psd", 20},
    {u"cur", 5},  // a cursor is an icon file of resource type 2
};

bool ExtensionIs(const Container::cWideString& ext, const char16_t* name) {
  return ext.CompareNoCase(name) == 0;
}

}  // namespace

// The order counts: IsCameraRawExtension walks indexes 20 (raw) to 35 (sr2), so an entry added
// before raw must shift that start as well.
const char16_t* const kRecognisedExtensions[36] = {
    u"png", u"jpg", u"jpe", u"jpeg", u"bmp", u"gif", u"tif", u"tiff", u"tga",
    u"ico", u"jpc", u"jp2", u"pcx",  u"pgx", u"pnm", u"ras", u"ska",  u"wbmp",
    u"wmf", u"emf", u"raw", u"crw",  u"cr2", u"nef", u"dng", u"orf", u"arw",
    u"dcr", u"mrw", u"raf", u"pef",  u"erf", u"3fr", u"x3f", u"mef", u"sr2"};

bool IsSupportedExtension(const char16_t* path) {
  const Container::cWideString ext = PathGetExtension(path);
  if (ext.IsEmpty()) return false;
  for (const char16_t* e : kRecognisedExtensions)
    if (ExtensionIs(ext, e)) return true;
  return false;
}

bool IsCameraRawExtension(const char16_t* path) {
  const Container::cWideString ext = PathGetExtension(path);
  if (ext.IsEmpty()) return false;
  for (int i = 20; i < 36; ++i)
    if (ExtensionIs(ext, kRecognisedExtensions[i])) return true;
  return false;
}

int cCxImageFile::GetFormatId(const char16_t* extension) {
  if (!extension) return 0;
  const Container::cWideString ext(extension);
  for (const cKitFormat& f : kKitFormats)
    if (ExtensionIs(ext, f.extension)) return f.id;
  return 0;
}

std::unique_ptr<cPictureFile> cPictureFileFactory::CreateFile(const char16_t* path) {
  const Container::cWideString ext = PathGetExtension(path);
  if (ext.IsEmpty()) return nullptr;
  // tga and bmp also have numbers in the kit's table (7 and 1), so these tests must come before
  // the GetFormatId lookup for them to get their own classes.
  if (ExtensionIs(ext, u"tga")) return std::make_unique<cTGAFile>();
  if (ExtensionIs(ext, u"bmp")) return std::make_unique<cBitmapFile>();
  if (ExtensionIs(ext, u"jpg") || ExtensionIs(ext, u"jpe") || ExtensionIs(ext, u"jpeg"))
    return std::make_unique<cJpegFile>();
  if (cCxImageFile::GetFormatId(ext.c_str())) return std::make_unique<cCxImageFile>();
  return nullptr;
}

// Goes by the extension alone without touching the file, so true is no promise that a load
// succeeds.
bool cPictureFileFactory::IsSupported(const char16_t* path) {
  return IsSupportedExtension(path) && !IsCameraRawExtension(path);
}

bool cPictureFileFactory::LoadPicture(Painter::cPicture& picture, const char16_t* path,
                                      PictureError* error) {
  std::unique_ptr<cPictureFile> file = CreateFile(path);
  if (!file) {
    if (error) *error = PictureError::Unsupported;
    return false;
  }
  const bool ok = file->Load(picture, path);
  if (error) *error = file->error;
  return ok;
}

bool cPictureFileFactory::SavePicture(const Painter::cPicture& picture, const char16_t* path,
                                      const cPictureSaveOptions& options, PictureError* error) {
  std::unique_ptr<cPictureFile> file = CreateFile(path);
  if (!file) {
    if (error) *error = PictureError::Unsupported;
    return false;
  }
  file->options = options;
  const bool ok = file->Save(picture, path);
  // Copied after a successful save too, since the object can hold a note on what the save had to
  // give up.
  if (error) *error = file->error;
  return ok;
}

}  // namespace PictureFile
