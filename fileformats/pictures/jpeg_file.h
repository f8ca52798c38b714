#pragma once
// JPEG files through libjpeg, with the Exif (APP1) and comment (COM) segments
// carried in a PictureFile::cExifInfo attached to the picture.
//
// libjpeg reports errors by jumping back to a recovery point (setjmp/longjmp).
// Every libjpeg call sequence therefore runs in a function of its own whose locals
// are all trivially destructible, so the jump never skips a C++ destructor; the
// marker processors finish their C++ work and return before raising the error.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/picture_file.h"

namespace Storage {
class cFile;
}

namespace PictureFile {

class cJpegFile : public cPictureFile {
 public:
  // Frame size from the header; format always 0x1805. No metadata is read.
  bool GetInfo(cPictureInfo& info, const char16_t* path) override;
  // A 24-bit picture with the collected Exif record attached (laid out).
  bool Load(Painter::cPicture& picture, const char16_t* path) override;
  // Quality, jpegMode and chromaSubsampling from the options; the picture's record
  // as APP1 and COM. A record whose block would not fit the APP1 length field is
  // shortened (maker note first, then the largest values) or left out:
  // exifReduced says which. The file is replaced only when everything was written.
  bool Save(const Painter::cPicture& picture, const char16_t* path) override;
  // Size and metadata without decoding the pixels; null without an Exif or
  // comment segment, or on failure.
  std::unique_ptr<cExifInfo> GetInfoAndExif(cPictureInfo& info, const char16_t* path);

  bool LoadFromMemory(Painter::cPicture& picture, const std::uint8_t* data, std::size_t size);
  // An opaque Argb32 picture already turned upright as the record's Orientation
  // asks (the bytes of Load, then OrientFrom), decoded a band of rows at a time
  // into place: no full-size intermediate. The record is attached as by Load,
  // its orientation unchanged. A picture passed in with the upright size keeps its
  // buffer, decoded into without fresh pages; once the header is read its pixels are
  // lost even when the decode then fails.
  bool LoadUpright(Painter::cPicture& picture, const char16_t* path);
  bool LoadUprightFromMemory(Painter::cPicture& picture, const std::uint8_t* data, std::size_t size);
  // Receives the rows of a whole-frame decode a band at a time. Its calls run
  // between the library's and must not throw.
  class cRowSink {
   public:
    virtual ~cRowSink() = default;
    // The frame's size, before the first row; false stops the decode.
    virtual bool Begin(std::int32_t width, std::int32_t height) = 0;
    // `count` rows of B, G, R from row `top` on (the bytes Load gives them); false
    // stops the decode.
    virtual bool Rows(const std::uint8_t* const* rows, std::int32_t top, std::int32_t count) = 0;
  };
  // Decodes the whole frame as Load does but keeps no picture: the rows go to the
  // sink as they come, at the scale reduceTo asks for (Begin gets the reduced size).
  // The record is left in exifInfo (laid out) for the caller.
  // A sink that stops the decode makes it fail with Unsupported.
  bool DecodeRows(const std::uint8_t* data, std::size_t size, cRowSink& sink);
  // The same from a file read into `bytes`, a buffer the caller may keep for the next.
  bool LoadRows(const char16_t* path, std::vector<std::uint8_t>& bytes, cRowSink& sink);
  bool Encode(const Painter::cPicture& picture, std::vector<std::uint8_t>& out);
  // Save and Encode write a 32-bit picture turned as Exif orientation 2..8 turns
  // a picture upright (Painter::cPicture::OrientFrom), a band of rows at a time,
  // with the bytes of turning it first and without a turned copy. Other values
  // write the picture as it is; another format with a turn is refused.
  std::uint32_t turnOrientation = 1;
  // Reduced decode for thumbnails and previews: when set, Load, LoadUpright, their
  // FromMemory forms and DecodeRows ask it, with the frame's width and height (as stored, before any
  // turn), for the smallest size the picture may take, and decode at
  // the smallest of the scales 1/2, 1/4 and 1/8 whose width and height are both at least
  // that (whole when none is), as libjpeg scales (sides rounded up). The attached record
  // still describes the whole frame.
  std::function<cPictureInfo(std::int32_t width, std::int32_t height)> reduceTo;
  // When not 0, libjpeg's own working memory (a progressive frame's coefficients, above
  // all) is held to this many bytes: a decode that needs more fails (OutOfMemory).
  std::uint64_t workMemoryLimit = 0;
  // After a read of the header (GetInfo, a load): the bytes libjpeg keeps for the whole
  // frame's coefficients while it decodes a file of several scans (progressive, or its
  // components in scans of their own), at any decode scale; 0 for a single-scan file.
  std::uint64_t wholeFrameBytes = 0;
  // After a read of the header: what a decode at 1/8 keeps instead for a Huffman-coded
  // file of several scans, read from its DC coefficients (one value a block, and the
  // few more a chroma block scaled by the 2x2 transform needs: cJpegDcDecoder); 0 when
  // that road does not apply. A file that road does not take
  // after all is decoded through libjpeg: this is then set to 0 and reduceTo asked again.
  std::uint64_t dcFrameBytes = 0;
  // The whole-frame bytes a decode reduced by that denominator keeps.
  std::uint64_t FrameBytesAt(std::uint32_t scaleDenom) const {
    return scaleDenom == 8 && dcFrameBytes > 0 ? dcFrameBytes : wholeFrameBytes;
  }

  // The APP1 segment's block must leave room for its 8 bytes of framing.
  static constexpr std::uint64_t kMaxExifBlock = 65535 - 8;

  std::unique_ptr<cExifInfo> exifInfo;  // collected during the current read
  bool exifParsed = false;
  bool exifBigEndian = false;

  // Used by the library's callbacks.
  bool ReadExifMarker(void* decompress);
  bool ReadCommentMarker(void* decompress);

 private:
  bool Decode(const std::uint8_t* data, std::size_t size, Painter::cPicture* picture,
              bool markers, cPictureInfo* info);
  // From `file` when given (read from its start), else from the data.
  bool DecodeUpright(const std::uint8_t* data, std::size_t size, Painter::cPicture& picture,
                     Storage::cFile* file = nullptr);
  // The scale denominator reduceTo asks for a frame of that size: 1, 2, 4 or 8.
  std::uint32_t ReducedScale(std::int32_t width, std::int32_t height) const;
  // The 1/8 decode from the DC coefficients (from `file` when given), into a 24-bit
  // picture or, `upright`, a 32-bit one turned as the record asks. False with error None
  // when the file is not one that road takes.
  bool DecodeDc(const std::uint8_t* data, std::size_t size, Storage::cFile* file, Painter::cPicture& picture,
                bool upright, bool markers);
  // An APP1 or COM segment's bytes after its length, into the record.
  bool TakeSegment(std::uint8_t marker, const std::uint8_t* bytes, std::size_t size);
};

// The record cut down until its block fits one APP1 segment: first the maker note,
// then the largest values one by one. 0 when nothing had to go, 1 when values
// went, 2 when even the bare directories do not fit (block left empty).
int FitExifBlock(const cExifInfo& record, std::vector<std::uint8_t>& block);

}  // namespace PictureFile
