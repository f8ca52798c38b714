/*
 * Checks the icon strip table against the identifier table, the resource script, the bitmap files
 * and the tool bar plans. The strips come from MainFrameModel, while the script and bitmaps are
 * read from the source tree under MV_SOURCE_DIR, so that tree must be present when the tests run.
 * Bitmap headers are decoded by hand from the raw bytes, which is why sizes are asserted before
 * fields are read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/mainframe/core/frame_model.h"
#include "app/mainframe/core/icon_strips.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {



// Binary mode keeps the bytes unchanged, so the string's size equals the file's length. A file
// that cannot be opened gives an empty string, which the size assertions on bitmaps then report.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads four bytes, lowest first: 28 00 00 00 in hex gives 40. Each byte passes through uint8_t
// because char may be signed, and 0x80 would otherwise widen to 0xFFFFFF80 and spoil the other
// bits. The caller ensures that at + 3 is inside the string.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::set<std::int32_t> CommandsWithIcons() {
  std::set<std::int32_t> out;
  const Window::cIconStrip* strips = MainFrameModel::IconStrips();
  for (std::int32_t s = 0; s < MainFrameModel::IconStripCount(); ++s)
    for (std::int32_t i = 0; i < strips[s].count; ++i) out.insert(strips[s].ids[i]);
  return out;
}

}  // namespace

TEST(IconStrips, EveryCommandIsAKnownIdentifierAndHasOneCell) {
  std::set<std::uint32_t> known;
  for (std::size_t i = 0; i < kIdentifierNameCount; ++i) known.insert(kIdentifierNames[i].id);
  const Window::cIconStrip* strips = MainFrameModel::IconStrips();
  ASSERT_EQ(MainFrameModel::IconStripCount(), 29);
  std::set<std::int32_t> seen, bitmaps;
  for (std::int32_t s = 0; s < MainFrameModel::IconStripCount(); ++s) {
    const Window::cIconStrip& strip = strips[s];
    EXPECT_TRUE(bitmaps.insert(strip.bitmapId).second) << "bitmap " << strip.bitmapId << " twice";
    EXPECT_EQ(strip.entryStride, 4);
    EXPECT_GT(strip.count, 0) << "strip " << s;
    for (std::int32_t i = 0; i < strip.count; ++i) {
      const std::int32_t id = strip.ids[i];
      // The sign is tested before the cast, since a negative id would turn into a large unsigned
      // number.
      EXPECT_TRUE(id > 0 && known.count(std::uint32_t(id))) << "strip " << s << " cell " << i << ": " << id;
      // A second cell for a command would give it a second picture of the same size.
      EXPECT_TRUE(seen.insert(id).second) << "command " << id << " appears twice";
    }
  }
}

TEST(IconStrips, EveryStripHasItsBitmapWithOneCellPerCommand) {
  const std::string root = MV_SOURCE_DIR;
  const std::string rc = ReadFile(root + "/app/res/icons/icons.rc");
  ASSERT_FALSE(rc.empty());
  std::map<std::int32_t, std::string> files;
  std::istringstream lines(rc);
  for (std::string line; std::getline(lines, line);) {
    int number = 0;
    char file[256] = {};
    // The limit of 255 leaves room for the terminating zero in file. A result of 2 means that both
    // the number and the quoted path were read, so other lines of the script are passed over.
    if (std::sscanf(line.c_str(), "%d BITMAP \"%255[^\"]\"", &number, file) == 2) files[number] = file;
  }
  // The program includes icons.rc.
  EXPECT_NE(ReadFile(root + "/app/morlaven.rc").find("#include \"res/icons/icons.rc\""), std::string::npos);

  const Window::cIconStrip* strips = MainFrameModel::IconStrips();
  for (std::int32_t s = 0; s < MainFrameModel::IconStripCount(); ++s) {
    const Window::cIconStrip& strip = strips[s];
    SCOPED_TRACE("bitmap " + std::to_string(strip.bitmapId));
    // Asserted first, because files[...] further down would insert an empty path for an unknown
    // bitmap.
    ASSERT_TRUE(files.count(strip.bitmapId));
    // Numbers the program fills at run time stay free (the identifier table's ranges).
    EXPECT_FALSE(strip.bitmapId >= 32799 && strip.bitmapId <= 33326);
    EXPECT_FALSE(strip.bitmapId >= 45748 && strip.bitmapId <= 46402);
    EXPECT_FALSE(strip.bitmapId >= 0xCFFF && strip.bitmapId <= 0xFFFF);
    const std::string bmp = ReadFile(root + "/app/" + files[strip.bitmapId]);
    // 54 is the 14-byte file header plus the 40-byte info header; the last field read, at offset
    // 30, ends at byte 33.
    ASSERT_GE(bmp.size(), 54u);
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    ASSERT_EQ(U32(bmp, 14), 40u);  // BITMAPINFOHEADER, what the resource loader reads
    const std::int32_t width = std::int32_t(U32(bmp, 18)), height = std::int32_t(U32(bmp, 22));
    // The bit depth is a 16-bit field, so the mask drops the two bytes of the compression field
    // that U32 reads along with it.
    const std::uint32_t bits = U32(bmp, 28) & 0xFFFF, compression = U32(bmp, 30);
    EXPECT_EQ(bits, 32u);
    EXPECT_EQ(compression, 0u);
    std::int32_t cells = 0;
    for (std::int32_t i = 0; i < strip.count; ++i) cells += strip.ids[i] > 0 ? 1 : 0;
    EXPECT_EQ(strip.cellWidth, MainFrameModel::kIconCellWidth);
    EXPECT_EQ(width, cells * strip.cellWidth);
    EXPECT_EQ(height, strip.cellWidth);  // square cells
    // Rows of 32-bit pixels need no padding, so the file is exactly headers plus width * height *
    // 4 bytes.
    EXPECT_EQ(bmp.size(), 54u + std::size_t(width) * std::size_t(height) * 4u);
  }
}

TEST(IconStrips, EveryMainToolBarCommandHasAnIcon) {
  const std::set<std::int32_t> icons = CommandsWithIcons();
  for (ChildKind kind : {ChildKind::Home, ChildKind::Capture, ChildKind::Editing, ChildKind::View, ChildKind::Browse,
                         ChildKind::Batch}) {
    for (bool batchSelect : {false, true}) {
      for (const auto& plan : MainFrameModel::MainToolBarFor(kind, ID_TOOL_SELECT, batchSelect)) {
        // The zoom box and entries without a positive command are not looked up, and neither are
        // their groups.
        if (plan.zoomBox || plan.command <= 0) continue;
        EXPECT_TRUE(icons.count(plan.command)) << "kind " << int(kind) << ": " << plan.command;
        for (std::int32_t command : plan.group) EXPECT_TRUE(icons.count(command)) << command;
      }
    }
  }
  for (std::int32_t tool : {ID_TOOL_SELECT, ID_TOOL_TRANSFORM, ID_TOOL_CROP, ID_TOOL_REGION_RECT, ID_TOOL_BRUSH,
                            ID_TOOL_ERASER, ID_TOOL_TEXT, ID_TOOL_ZOOM, ID_TOOL_DROPPER, ID_TOOL_FLOOD_FILL})
    EXPECT_TRUE(icons.count(tool)) << tool;
}

// On a dark skin's face a dark stroke that meets clear pixels would vanish: every
// dark, opaque pixel has a pale rim where it borders the clear part of its cell, in the
// command strips and in the edit tool bar's strips cut from them.
TEST(IconStrips, DarkStrokesKeepAPaleRimForDarkSkins) {
  const std::string root = MV_SOURCE_DIR;
  const std::string rc =
      ReadFile(root + "/app/res/icons/icons.rc") + ReadFile(root + "/app/res/edit_tools/edit_tools.rc");
  std::istringstream lines(rc);
  int checked = 0, tools = 0;
  for (std::string line; std::getline(lines, line);) {
    int number = 0;
    char file[256] = {};
    if (std::sscanf(line.c_str(), "%d BITMAP \"%255[^\"]\"", &number, file) != 2) continue;
    SCOPED_TRACE(file);
    const std::string bmp = ReadFile(root + "/app/" + file);
    ASSERT_GE(bmp.size(), 54u);
    const int width = int(U32(bmp, 18)), height = int(U32(bmp, 22)), cell = MainFrameModel::kIconCellWidth;
    ASSERT_EQ(bmp.size(), 54u + std::size_t(width) * std::size_t(height) * 4u);
    // Rows bottom-up, BGRA.
    auto px = [&](int x, int y) { return bmp.data() + 54 + (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4; };
    auto alpha = [&](int x, int y) { return std::uint8_t(px(x, y)[3]); };
    // Weighs red by 3, green by 6 and blue by 1, at most 2550. An opaque grey of 109 gives 1090
    // and is dark; 110 gives 1100 and is not. Pixels with alpha below 160 are not counted as
    // strokes.
    auto dark = [&](int x, int y) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(px(x, y));
      return p[3] >= 160 && 3 * p[2] + 6 * p[1] + p[0] < 1100;
    };
    int bare = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (!dark(x, y)) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // Neighbours in another cell do not count, as each cell is drawn alone. The test for
            // nx < 0 is needed besides the cell comparison: -1 / cell truncates to 0 and would
            // pass for the first cell.
            if (ny < 0 || ny >= height || nx < 0 || nx >= width || nx / cell != x / cell) continue;
            if (alpha(nx, ny) == 0) ++bare;
          }
      }
    EXPECT_EQ(bare, 0) << "dark pixels next to clear ones";
    ++(std::string(file).find("edit_tools/") == std::string::npos ? checked : tools);
  }
  // These counts keep the test from passing when the scripts or their bitmap lines were not read.
  EXPECT_EQ(checked, MainFrameModel::IconStripCount());
  EXPECT_GE(tools, 10) << "the edit tool strips were not read";
}
