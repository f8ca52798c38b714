#pragma once
// Turning and flipping a JPEG file without decoding it: the DCT blocks are moved and
// their coefficients' signs or order changed, so no quality is lost. Only the edge a turn
// moves to the left or the top must be whole blocks: a component whose edge is not (the
// chroma of a 4000 x 3000 photo at 2x2, turned right) is coded again from its decoded
// samples with the file's own tables, the others keep every coefficient. A size whose
// chroma samples would not line up with the turned picture's (an odd width at 2x2,
// mirrored) answers NotPerfect and the caller takes the decoded road.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace JpegLossless {

enum class Turn { FlipHorizontal, FlipVertical, Rotate180, RotateRight, RotateLeft };
enum class Result { Done, NotPerfect, Failed };

// The APP1 Exif payload (after "Exif\0\0") of the source, given the new width and height;
// answers the new payload, or false to leave the segment out.
using ExifRewriter = std::function<bool(const std::vector<std::uint8_t>& block, std::uint32_t width,
                                        std::uint32_t height, std::vector<std::uint8_t>& out)>;

// Every other marker segment (APPn, COM) is copied as it was; a damaged file fails.
Result Transform(const std::uint8_t* data, std::size_t size, Turn turn, const ExifRewriter& exif,
                 std::vector<std::uint8_t>& out);

// The coefficient blocks of each component, in natural order, 64 per block, row by
// row; for tests and checks. False on a damaged file.
struct cCoefficients {
  std::uint32_t width = 0, height = 0;
  struct cComponent {
    std::uint32_t widthInBlocks = 0, heightInBlocks = 0;
    std::vector<std::int16_t> blocks;
  };
  std::vector<cComponent> components;
  std::vector<std::vector<std::uint16_t>> quantTables;  // per component, natural order
};
bool ReadCoefficients(const std::uint8_t* data, std::size_t size, cCoefficients& out);

}  // namespace JpegLossless
