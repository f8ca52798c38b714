#pragma once
// The 1/8 reduced decode of a Huffman-coded JPEG of several scans (progressive, or
// sequential with its components in scans of their own) from each block's DC
// coefficient alone. The AC scans' data is stepped over, so one value per block is
// kept where libjpeg keeps the whole frame's coefficients at any scale.
//
// The samples are those of libjpeg's own 1/8 decode with its default settings: the
// 1x1 inverse transform, chroma replicated (fancy upsampling is off at that scale)
// and its colour conversion. A component that libjpeg scales by its 2x2 transform
// instead of upsampling it (chroma halved both ways, as in 4:2:0) has its AC data
// decoded too and keeps its 2 x 2 samples per block: sequential, as each block is read;
// progressive, after the last scan, a band of block rows at a time (the 25
// coefficients that transform reads, and which of the rest are not 0 for the
// refinement scans), each of its AC scans read again from where the band before it
// stopped. A progressive component that
// no AC scan reached has its DC values smoothed over their neighbours as libjpeg's
// block smoothing does; a file where that smoothing would also estimate the AC
// coefficients of a 2x2 component, or a component scaled by a larger transform still,
// is not taken.
//
// Only what the decoder fully follows is decoded: arithmetic coding, a missing table,
// damaged entropy data, a bad restart sequence, an unknown marker, a file that ends
// early and the like make Read fail, and the caller decodes through libjpeg instead.
// Other components' AC data is not decoded, so damage inside it goes unseen: such a
// file still gives its DC picture.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Storage {
class cFile;
}

namespace PictureFile {

class cJpegDcDecoder {
 public:
  // Told every APP1 and COM segment in file order (the marker and the bytes after the
  // length field); false fails the read.
  using SegmentSink = std::function<bool(std::uint8_t marker, const std::uint8_t* bytes, std::size_t size)>;

  // From the data, or from `file` (read from its start in chunks of `chunkSize` bytes
  // through `chunk`) when given. `memoryLimit` (0: none) bounds the DC values kept.
  bool Read(const std::uint8_t* data, std::size_t size, Storage::cFile* file, std::uint8_t* chunk,
            std::size_t chunkSize, const SegmentSink& segments, std::uint64_t memoryLimit = 0);

  // After a successful Read: the frame's size, the 1/8 size (sides rounded up) and the
  // samples per pixel libjpeg puts out (1 grey, 3 R G B, 4 C M Y K).
  std::int32_t FrameWidth() const { return m_width; }
  std::int32_t FrameHeight() const { return m_height; }
  std::int32_t Width() const { return (m_width + 7) / 8; }
  std::int32_t Height() const { return (m_height + 7) / 8; }
  int OutputComponents() const { return m_space == kGrey ? 1 : m_space == kCmyk || m_space == kYcck ? 4 : 3; }
  // Whether an Adobe segment was met: the reader's CMYK conversion asks.
  bool SawAdobe() const { return m_sawAdobe; }
  // Output row y (0 .. Height() - 1) as libjpeg gives it, Width() x OutputComponents() bytes.
  void Row(std::int32_t y, std::uint8_t* out);

  // The bytes Read keeps for a frame of that size and sampling (`h`, `v`: each of the
  // `count` components' factors): one DC value per block of each component, rounded up
  // to whole sampling units, and a 2x2 component's kept coefficients. 0 when the
  // sampling is one Read does not take.
  static std::uint64_t FrameBytes(std::int32_t width, std::int32_t height, bool progressive, int count,
                                  const int* h, const int* v);

 private:
  enum Space { kGrey, kYcc, kRgb, kCmyk, kYcck };
  struct cComponent {
    int id = 0, h = 1, v = 1, tq = 0;
    int dcTable = 0, acTable = 0;
    bool latched = false, scanned = false;
    int scale = 1;  // libjpeg's transform size at 1/8: 1, or 2 (2x2)
    std::int32_t quant = 0;  // the DC step as libjpeg's transform reads it
    std::int32_t lowSteps[10] = {};  // the first ten steps in zigzag order, as stored
    std::int32_t steps[64] = {};  // the steps in natural order, as libjpeg's transform reads them
    std::int32_t coefBits[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // libjpeg's progression state
    std::int32_t widthInBlocks = 0, heightInBlocks = 0;
    std::int32_t stride = 0, rows = 0;  // the kept array, whole sampling units
    std::vector<std::int16_t> dc;
    std::vector<std::uint8_t> twoByTwo;  // 2x2: each block's samples, top row first
    std::vector<std::uint8_t> samples;  // one output row's
    std::int32_t samplesRow = -1;
  };
  friend class cDcReader;
  std::int32_t m_width = 0, m_height = 0;
  int m_maxH = 1, m_maxV = 1;
  Space m_space = kGrey;
  bool m_sawAdobe = false;
  std::vector<cComponent> m_components;
};

}  // namespace PictureFile
