// The browse window's information panel as a user meets it: a photo whose Exif record
// holds long tag names and short values, scrolled sideways, the column header moving with
// the rows.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

// A number tag of one value: SHORT (3) or LONG (4).
PictureFile::cExifTag NumberTag(std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
  PictureFile::cExifTag entry;
  entry.tag = tag;
  entry.type = type;
  entry.count = 1;
  entry.SetValue32(value);
  return entry;
}

// A camera's JPEG with the long-named tags a camera writes, each with a short value, and
// a GPS record with the longest name of all.
std::u16string SaveCameraExifPhoto(const cScratchFolder& folder, const char* name) {
  Painter::cPicture p;
  if (!p.Create32(1200, 900)) return {};
  p.Fill(0xFF4080C0u);
  auto record = std::make_unique<PictureFile::cExifInfo>();
  record->SetOrientation(1);
  record->SetXResolution(72);
  record->SetYResolution(72);
  record->ifd0.tags.push_back(NumberTag(296, 3, 2));  // Resolution Unit
  record->ifd0.tags.push_back(NumberTag(531, 3, 1));  // YCbCr Positioning
  // The Exif and GPS directories' pointers; the layout gives their offsets.
  record->ifd0.tags.push_back(NumberTag(PictureFile::cExifInfo::kTagExifPointer, 4, 0));
  record->ifd0.tags.push_back(NumberTag(PictureFile::cExifInfo::kTagGpsPointer, 4, 0));
  record->exifIfd.tags.push_back(NumberTag(34855, 3, 200));    // ISO Speed Ratings
  record->exifIfd.tags.push_back(NumberTag(34865, 4, 200));    // Standard Output Sensitivity
  record->exifIfd.tags.push_back(NumberTag(34866, 4, 200));    // Recommended Exposure Index
  record->exifIfd.tags.push_back(NumberTag(41488, 3, 2));      // Focal Plane Resolution Unit
  record->exifIfd.tags.push_back(NumberTag(41989, 3, 50));     // Focal Length In 35mm Film
  // GPS Version ID 2.3.0.0, and the longest name of the tables: GPS Horizontal
  // Positioning Error, 5 m (a rational).
  PictureFile::cExifTag version = NumberTag(0, 1, 0);
  version.count = 4;
  version.value[0] = 2;
  version.value[1] = 3;
  record->gpsIfd.tags.push_back(version);
  PictureFile::cExifTag error;
  error.tag = 31;
  error.type = 5;
  error.count = 1;
  const std::uint32_t fraction[2] = {5, 1};
  error.data.resize(8);
  std::memcpy(error.data.data(), fraction, 8);
  record->gpsIfd.tags.push_back(error);
  record->LayoutOffsets(false);
  p.SetInfo(std::move(record));
  PictureFile::cJpegFile jpeg;
  std::vector<std::uint8_t> bytes;
  if (!jpeg.Encode(p, bytes)) return {};
  std::filesystem::create_directories(folder.Path() / std::filesystem::path(name).parent_path());
  folder.Write(name, std::string(bytes.begin(), bytes.end()));
  return TestProgram::Windows(folder.File(name));
}

}  // namespace

namespace {

// The sideways shift (0 to 120 pixels, the later shot moved left) that best lays the
// later shot's band over the earlier one's: the fewest differing pixels.
int ShiftLeft(const ScreenProgram::cShot& before, const ScreenProgram::cShot& after, int top, int bottom) {
  int best = -1, fewest = INT_MAX;
  const int width = before.Width();
  for (int shift = 0; shift <= 120 && shift < width - 20; ++shift) {
    int differing = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = before.rect.left + shift; x < before.rect.right; ++x)
        differing += before.At(x, y) != after.At(x - shift, y);
    if (differing < fewest) {
      fewest = differing;
      best = shift;
    }
  }
  return best;
}

}  // namespace

// The rows scrolled sideways by real clicks on the panel's scroll bar: the column header
// moves with them, its captions staying over their columns.
TEST(InfoPanelRoad, TheColumnHeaderScrollsSidewaysWithTheRows) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = SaveCameraExifPhoto(folder, "exif/a photo.jpg");
  const std::u16string second = TestProgram::SavePhoto(folder, "exif/z.png", 40, 30);
  ASSERT_FALSE(photo.empty() || second.empty());
  const std::string script = "idle\npump\npost " + std::to_string(ID_WINDOW_BROWSE) + "\npump\nlistfocus " +
                             Utf16ToUtf8(second) + "\nidle\ntap 36\npump\nwait 2000\npump\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const ScreenProgram::cProgramEnd end{process};
  ASSERT_TRUE(ScreenProgram::WaitForWhere(process, folder).complete);
  HWND main = ScreenProgram::MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  HWND tree = ScreenProgram::VisibleChildWithId(main, IDC_TREE);
  ASSERT_TRUE(tree) << "no information panel on show";
  const RECT area = ScreenProgram::ClientScreenRectOf(tree);
  // The tree's own sideways bar: a low, wide child at its foot.
  HWND bar = nullptr;
  for (HWND child = GetWindow(tree, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT r = ScreenProgram::ScreenRectOf(child);
    if (IsWindowVisible(child) && r.bottom - r.top < 24 && r.right - r.left > 60 && r.bottom >= area.bottom - 2) bar = child;
  }
  ASSERT_TRUE(bar) << "the rows do not scroll sideways";
  const RECT track = ScreenProgram::ScreenRectOf(bar);
  const ScreenProgram::cShot before = ScreenProgram::Grab(area);
  // The right arrow, a few times.
  for (int i = 0; i < 4; ++i) ScreenProgram::Click(track.right - 6, (track.top + track.bottom) / 2, 150);
  ScreenProgram::MoveTo(area.left - 30, area.top - 30);
  Sleep(600);
  const ScreenProgram::cShot after = ScreenProgram::Grab(area);
  // The header's band, then the rows' band above the bar.
  const int headerBottom = area.top + 16, rowsTop = area.top + 24, rowsBottom = track.top - 2;
  const int rows = ShiftLeft(before, after, rowsTop, rowsBottom);
  const int header = ShiftLeft(before, after, area.top + 2, headerBottom);
  EXPECT_GT(rows, 0) << "the clicks did not scroll the rows";
  // The header's band holds few marks (captions and a divider), so its best match may
  // land a pixel or two off the rows'; a header left behind moves not at all.
  EXPECT_NEAR(header, rows, 3) << "the header moved " << header << " pixels, the rows " << rows;
}
