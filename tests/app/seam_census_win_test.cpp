// The seam census of the built test program: every hook a subsystem offers to a later
// one must be filled by the program at start-up, and every tool kind must have its
// maker. Only what cannot work on this machine may stay empty, each with its reason.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "app/test_program_win.h"

namespace {

// Seams that stay empty, and why.
const std::map<std::string, const char*>& AllowedEmpty() {
  static const std::map<std::string, const char*> seams = {
      // What cannot work here.
      {"BrowserEngineSource()", "the web browser engine"},
      {"AboutWebLinks().openUpdatesPage", "a network service whose address setting is empty"},
      {"AboutWebLinks().openSupportPage", "a network service whose address setting is empty"},
      // Places where tests put a recorder; while empty the program's own behaviour runs.
      {"AppCommandSeams().shellOpen", "test seam: the shell's open verb runs"},
      {"FavoriteRefusalHook()", "test seam: the message box runs"},
      {"cRenameConfirmDialog::Answer()", "test seam: the dialog runs"},
      {"cMvTreeView::TrackMenuSeam()", "test seam: the pop-up menu runs"},
      {"CharacterDragHook()", "test seam: the system's drag runs"},
      {"MakePresetMessages()", "test seam: the message box runs"},
      {"ViewerHooks().askSavePath", "test seam: the save dialog runs"},
      {"BrowserHooks().reportMissingPath", "test seam: the message box runs"},
      {"BatchFrameHooks().ask", "test seam: the message box runs"},
      // Offered but not needed: what they would carry is done elsewhere.
      {"cMainFrame::ToolPanels().hierarchySource", "not needed: cHierarchyBar::FollowWorkspace keeps each workspace's tab"},
      {"cMainFrame::ToolPanels().setHierarchySource", "not needed: cHierarchyBar::FollowWorkspace restores each workspace's tab"},
      {"CropToolHooks().setRanges", "not needed: the crop page's boxes have fixed ranges (-2000..90000, 0..90000)"},
      // A gap: the part it would fill is not built.
      {"BrowserHooks().showAddress", "gap: the main window has no address box yet (its browse frame has its own path box)"},
  };
  return seams;
}

std::string ReadLog(const std::u16string& path) {
  const std::string bytes = cScratchFolder::ReadBytes(path);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
  return Utf16ToUtf8(text);
}

// The census lines: seam name to filled.
std::map<std::string, bool> ReadCensus(const std::string& log) {
  std::map<std::string, bool> census;
  std::istringstream in(log);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "seams") {
      inside = true;
    } else if (line == "end") {
      inside = false;
    } else if (inside) {
      const std::size_t space = line.find(' ');
      if (space != std::string::npos) census[line.substr(space + 1)] = line.substr(0, space) == "filled";
    }
  }
  return census;
}

}  // namespace

TEST(SeamCensus, TheProgramFillsEverySeamItOffers) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nseams\nquit\n", u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
  const std::map<std::string, bool> census = ReadCensus(ReadLog(TestProgram::LogOf(folder)));
  // The census finds the hook records of every subsystem, not a handful.
  ASSERT_GT(census.size(), 200u);
  for (const char* known : {"PaintToolHooks().snapPoint", "RegionToolHooks().updateBatchSections",
                            "BrushPagesHost().fillSources", "FilterDialogHooks().findBatchPanel",
                            "ClipBrowseHooks().recordShownTree", "tool-maker-0"})
    EXPECT_TRUE(census.count(known)) << known << " is not in the census";
  std::string empty;
  for (const auto& [name, filled] : census)
    if (!filled && !AllowedEmpty().count(name)) empty += "\n  " + name;
  EXPECT_TRUE(empty.empty()) << "seams the program leaves empty:" << empty;
  // An allowed seam that is gone or filled now leaves the list.
  for (const auto& [name, reason] : AllowedEmpty()) {
    const auto found = census.find(name);
    EXPECT_TRUE(found != census.end() && !found->second)
        << name << " is gone or filled now; take it off the list (" << reason << ")";
  }
}
