// GIF through giflib: the first image of the file as an 8-bit image with its colour
// table (local, else global), the transparent index from the graphic control
// extension before it; written as GIF89a with one image.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

// Both directions run giflib over memory through callbacks: ReadData feeds it from a cursor over
// the caller's bytes, WriteData appends its output to a vector. Decoding walks the records in file
// order, keeping the last transparency setting met until an image descriptor arrives, then fills
// the image and stops there. Encoding builds one global colour table and writes header, optional
// transparency, descriptor and rows in the order the format demands. Failures inside a callback
// reach giflib only as a short count.
struct cSource {
  const std::uint8_t* data;
  std::size_t size, at;
};

// Near the end of the data it hands over fewer bytes than asked, which giflib treats as a read
// error. `at` never passes `size`, so the subtraction cannot wrap.
int ReadData(GifFileType* gif, GifByteType* out, int n) {
  auto* s = static_cast<cSource*>(gif->UserData);
  const std::size_t take = std::min(std::size_t(n < 0 ? 0 : n), s->size - s->at);
  std::memcpy(out, s->data + s->at, take);
  s->at += take;
  return int(take);
}

// Closes the decoder on every return path of DecodeGif; a failed open leaves null here and nothing
// to close.
struct cGifCloser {
  GifFileType* gif;
  ~cGifCloser() {
    if (gif) {
      int error = 0;
      DGifCloseFile(gif, &error);
    }
  }
};

// An exception must not unwind through giflib's C frames, so a failed allocation becomes a count
// of 0, which giflib reports as a write error.
int WriteData(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  try {
    out->insert(out->end(), data, data + n);
  } catch (...) {
    return 0;
  }
  return n;
}

}  // namespace

bool DecodeGif(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  if (size < 6 || std::memcmp(data, "GIF", 3) != 0) return image.Fail(PictureError::BadFormat);
  cSource source{data, size, 0};
  int error = 0;
  cGifCloser closer{DGifOpen(&source, ReadData, &error)};
  GifFileType* gif = closer.gif;
  if (!gif) return image.Fail(error == D_GIF_ERR_NOT_ENOUGH_MEM ? PictureError::OutOfMemory : PictureError::BadFormat);

  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return image.Fail(PictureError::BadFormat);
    if (type == TERMINATE_RECORD_TYPE) return image.Fail(PictureError::BadFormat);  // no image
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return image.Fail(PictureError::BadFormat);
      // block[0] is the sub-block's length; the flags are in block[1] and the transparent index in
      // block[4], hence the minimum of 4.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        transparent = (block[1] & 1) ? block[4] : -1;
      // The remaining sub-blocks must be read up to the null one, or the next record type would be
      // taken from the middle of this extension.
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return image.Fail(PictureError::BadFormat);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return image.Fail(PictureError::BadFormat);
    const std::int32_t w = gif->Image.Width, h = gif->Image.Height;
    if (!image.CheckSize(w, h)) return false;
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount < 1) return image.Fail(PictureError::BadFormat);
    // A caller wanting only the facts is answered here, before any pixel memory is allocated.
    if (info) {
      info->width = w;
      info->height = h;
      info->hasAlpha = false;
      return true;
    }
    // A code of b bits stands for at most 2^b pixels, so a stored byte gives at most
    // 2731 (at 12 bits): a frame the whole file cannot hold is refused before it is
    // allocated.
    if (std::uint64_t(w) * std::uint64_t(h) > (std::uint64_t(size) + 1) * 2731)
      return image.Fail(PictureError::CutShort);
    if (!image.Create(w, h, 8)) return false;
    // Indices past the table read as black.
    image.palette.assign(256, 0);
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
      const GifColorType& c = map->Colors[i];
      image.palette[std::size_t(i)] = std::uint32_t(c.Blue) | std::uint32_t(c.Green) << 8 | std::uint32_t(c.Red) << 16;
    }
    image.palette.resize(std::size_t(std::min(map->ColorCount, 256)));
    // GIF stores rows from the top, the image from the bottom: with h = 10, file row 0 goes to
    // Row(9).
    auto readRow = [&](std::int32_t y) { return DGifGetLine(gif, image.Row(h - 1 - y), w) != GIF_ERROR; };
    if (gif->Image.Interlace) {
      // Interlaced rows arrive in four passes. For h = 10 they are 0, 8; then 4; then 2, 6; then
      // 1, 3, 5, 7, 9.
      static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (std::int32_t y = kStart[pass]; y < h; y += kStep[pass])
          if (!readRow(y)) return image.Fail(PictureError::BadFormat);
    } else {
      for (std::int32_t y = 0; y < h; ++y)
        if (!readRow(y)) return image.Fail(PictureError::BadFormat);
    }
    // Indices past the table: widen it with black so every index has a colour.
    int highest = 0;
    for (std::int32_t y = 0; y < h; ++y) {
      const std::uint8_t* row = image.Row(y);
      for (std::int32_t x = 0; x < w; ++x) highest = std::max<int>(highest, row[x]);
    }
    // With a table of 4 colours and a highest pixel of 6, the palette grows to 7 entries.
    if (std::size_t(highest) >= image.palette.size()) image.palette.resize(std::size_t(highest) + 1, 0);
    // An index that no pixel and no table entry can have marks nothing transparent.
    image.transparentIndex = std::size_t(transparent) < image.palette.size() ? transparent : -1;
    // With no transparency, -1 cast to size_t exceeds any palette size, so the index stays -1 and
    // no colour is set.
    if (image.transparentIndex >= 0) image.transparentColor = image.GetPaletteColor(transparent);
    return true;
  }
}

bool EncodeGif(cImage& image, std::vector<std::uint8_t>& out) {
  if (image.bpp > 8 || image.palette.empty()) return image.Fail(PictureError::Unsupported);
  // giflib accepts only tables whose size is a power of two: 5 colours give 3 bits and 8 entries,
  // the spare ones left black by the zeroed array.
  int bits = 1;
  while ((std::size_t(1) << bits) < image.palette.size()) ++bits;
  GifColorType colors[256] = {};
  for (std::size_t i = 0; i < image.palette.size(); ++i) {
    const std::uint32_t c = image.palette[i];
    colors[i] = GifColorType{GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
  }
  ColorMapObject* map = GifMakeMapObject(1 << bits, colors);
  if (!map) return image.Fail(PictureError::OutOfMemory);
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteData, &error);
  if (!gif) {
    GifFreeMapObject(map);
    return image.Fail(PictureError::OutOfMemory);
  }
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, image.width, image.height, bits, 0, map) != GIF_ERROR;
  if (ok && image.transparentIndex >= 0 && std::size_t(image.transparentIndex) < image.palette.size()) {
    // Flag bit 0 switches transparency on, the two zeros are the delay, and the index comes last.
    const GifByteType control[4] = {1, 0, 0, GifByteType(image.transparentIndex)};
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_ERROR;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) != GIF_ERROR;
  // Rows are copied out one index per byte, whatever the image's depth; giflib may also mask the
  // line in place, which must not touch the image.
  std::vector<GifPixelType> line(std::size_t(image.width));
  for (std::int32_t y = 0; ok && y < image.height; ++y) {
    const std::uint8_t* row = image.Row(image.height - 1 - y);
    for (std::int32_t x = 0; x < image.width; ++x) line[std::size_t(x)] = GifPixelType(image.IndexAt(row, x));
    ok = EGifPutLine(gif, line.data(), image.width) != GIF_ERROR;
  }
  // The close comes before `&& ok` so that it also runs after a failed write, releasing the
  // encoder.
  ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
  GifFreeMapObject(map);
  if (!ok) return image.Fail(PictureError::WriteFailed);
  return true;
}

}  // namespace PictureFile::Kit
