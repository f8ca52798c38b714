// The attribute panel and the settings files inside a real filter list panel: the
// files saved and opened through the commands, the files refused without a word, the
// record failures told, saves that cannot finish, Reset and the layer preview switch.
// The file dialogs and the message box are doubles behind their seams.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "fileformats/native/mv_file.h"
#include "filters/blur_filters.h"
#include "filters/core/catalogue.h"
#include "filters/hue_balance_filters.h"
#include "filterui/dialogs/register_dialogs.h"
#include "filterui/filter_attr_panel.h"
#include "filterui/filter_dialog.h"
#include "filterui/filter_list_panel_win.h"
#include "filterui/filter_table.h"
#include "filterui/settings_file.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/test_skin_win.h"

using namespace Morlaven;

namespace {

// Writes the filter as a native record into memory, so two states can be compared byte by byte
// across whatever the record stores, without naming the fields of each filter.
std::vector<std::uint8_t> Snapshot(const cFilter& filter) {
  cMvFile file;
  file.BeginMemoryWrite();
  cNativeHeader header;
  // Four bytes are copied, the three letters and the terminating zero.
  std::memcpy(header.magic, "mvf", 4);
  header.version = 2;
  file.WriteFilter(filter, header);
  return file.MemoryBytes();
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any file of that name, so no bytes of an earlier case remain, and closes it on return
// so that it can be opened at once.
void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Builds the start of a settings file: 4 bytes of magic, the version, two zero bytes if
// recordVersion is set, then the stored number, the integers lowest byte first. That makes 14
// bytes, or 12 without the record version; 36 is written as 24 00 00 00. The magic must have three
// letters plus the terminating zero.
std::vector<std::uint8_t> Header(const char magic[4], std::uint32_t version, bool recordVersion,
                                 std::uint32_t stored) {
  std::vector<std::uint8_t> b(magic, magic + 4);
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(version >> (8 * i)));
  if (recordVersion) b.insert(b.end(), {0, 0});
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(stored >> (8 * i)));
  return b;
}

// Its address serves as a non-null scene view; the value is not read here.
int g_sceneView = 0;

}  // namespace

// Gives each test a visible host window with a real list panel, a filter table of its own and an
// emptied folder. The hooks are global and their lambdas reach into this object: `answer` is the
// path the file dialog returns, `asked` and `errors` record what the code under test requested and
// reported.
class FilterAttrPanelTest : public EditorTest::DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    // Emptied first, so that makers registered by another test do not mix with the ones added
    // here.
    ClearFilterDialogMakers();
    RegisterFilterDialogs();
    ASSERT_TRUE(BuildFilterTable(table));
    // The table is published by address, so the pointer must be withdrawn before the table is
    // cleared; TearDown keeps that order.
    SetFilterTable(&table);
    dir = std::filesystem::temp_directory_path() / "mv_attr_panel_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    cFilterListHooks& list = FilterListHooks();
    // Starts from default hooks, so nothing set by another test remains in the ones not assigned
    // below.
    list = cFilterListHooks{};
    list.useLayerPreview = [this] { return layerPreview; };
    list.activeSceneView = []() -> void* { return &g_sceneView; };
    list.mainWindow = [this]() -> Window::cWindow* { return &host; };
    cFilterSettingsHooks& files = FilterSettingsHooks();
    files = cFilterSettingsHooks{};
    files.choosePath = [this](bool open, std::uint32_t flags, std::u16string& path) {
      asked.push_back({open, flags});
      // An empty answer plays a cancelled dialog. The request has been recorded by then, so a
      // cancelled one counts in `asked` too.
      if (answer.empty()) return false;
      path = answer;
      return true;
    };
    files.reportError = [this](int error) { errors.push_back(error); };
    files.setUseLayerPreview = [this](bool on) { layerPreview = on; };
    ASSERT_TRUE(host.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 420, 720), nullptr, -1));
    ASSERT_TRUE(panel.CreatePanel(&host));
    panel.MoveTo({0, 0, 380, 680});
    TestSkin::PumpMessages();
    attr = dynamic_cast<cFilterAttrPanel*>(panel.GetAttrPane());
    ASSERT_NE(attr, nullptr);
  }
  void TearDown() override {
    // The windows go first, while the table, the hooks and the skin they may still use are in
    // place.
    host.Destroy();
    TestSkin::PumpMessages();
    SetFilterTable(nullptr);
    table.clear();
    ClearFilterDialogMakers();
    // These lambdas hold `this`, so they must not outlive the fixture.
    FilterListHooks() = cFilterListHooks{};
    FilterSettingsHooks() = cFilterSettingsHooks{};
    Skin::SetCurrentSkin(nullptr);
    std::filesystem::remove_all(dir);
    DocFixture::TearDown();
  }
  // Takes a position in the table, not the number stored in files. The table keeps ownership of
  // the filter.
  cFilter* Filter(std::int32_t index) { return table[std::size_t(index)].filter.get(); }
  // Sent, not posted, so the command has been handled when this returns. The zero high word and
  // zero handle give it the form of a menu command.
  void Command(std::int32_t id) { SendMessageW(attr->GetHandle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  bool Enabled(std::int32_t id) { return IsWindowEnabled(GetDlgItem(attr->GetHandle(), id)) != FALSE; }

  TestSkin::cTestSkin skin;
  Window::cDialog host;
  cFilterListPanel panel;
  cFilterAttrPanel* attr = nullptr;
  cFilterTable table;
  std::filesystem::path dir;
  // Read by one hook and written by another, so it plays the stored setting for both directions.
  bool layerPreview = true;
  std::u16string answer;
  struct cAsk {
    bool open;
    std::uint32_t flags;
  };
  std::vector<cAsk> asked;
  std::vector<int> errors;
};

TEST_F(FilterAttrPanelTest, EverySaveableFilterSavedAndOpenedGivesTheSameFieldsAndItem) {
  for (std::int32_t stored = 0; stored <= 15; ++stored) {
    // Files carry the stored number while the panel counts table positions: stored 3 is position
    // 7, and stored 36 is position 3.
    const std::int32_t index = FactoryIndexFromStoredNumber(stored);
    const std::filesystem::path file = dir / ("f" + std::to_string(stored) + ".mvf");
    panel.SelectFilter(index);
    ASSERT_EQ(panel.GetCurrentIndex(), index) << stored;
    // Sample values differ from the reset ones where the filter has presets, so a file that was
    // not applied would show in the snapshot.
    Filter(index)->SetSampleParameters();
    const std::vector<std::uint8_t> saved = Snapshot(*Filter(index));
    answer = file.u16string();
    ASSERT_TRUE(panel.SaveSettingsFile()) << stored;
    // Something else is current and the filter has other values when the file comes back.
    Filter(index)->ResetParameters();
    // Any other filter will do; position 3 itself needs a different one, hence 2.
    panel.SelectFilter(index == 3 ? 2 : 3);
    Command(ID_FILTER_FILE_OPEN);
    EXPECT_EQ(panel.GetCurrentIndex(), index) << stored;
    EXPECT_EQ(panel.GetTreeSelectedIndex(), index) << stored;
    EXPECT_EQ(Snapshot(*Filter(index)), saved) << stored;
    // Some filters, such as invert, have no dialog. Where there is one, it must edit the table's
    // own filter and not a copy that was read from the file.
    if (cFilterDialog* dialog = panel.GetCurrentDialog()) {
      EXPECT_EQ(dialog->GetFilter(), Filter(index)) << stored;
    }
  }
  EXPECT_TRUE(errors.empty());
  ASSERT_FALSE(asked.empty());
  for (const cAsk& a : asked) {
    if (a.open) {
      EXPECT_EQ(a.flags & 0x200u, 0u) << "one file, never a multiple selection";
    }
    EXPECT_EQ(a.flags, a.open ? kOpenSettingsFlags : kSaveSettingsFlags);
  }
}

TEST_F(FilterAttrPanelTest, RefusedFilesChangeNothingAndSayNothing) {
  panel.SelectFilter(3);
  Filter(3)->SetSampleParameters();
  const std::vector<std::uint8_t> before = Snapshot(*Filter(3));
  std::vector<std::uint8_t> seven = Header("mvf", 2, true, 36);
  // Cuts the 14 bytes inside the version field, after the magic and three of its four bytes.
  seven.resize(7);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"7 bytes", seven},
      {"tmv with version 1", Header("tmv", 1, false, 36)},
      {"wrong magic", Header("mvq", 2, true, 36)},
      {"stored number 99", Header("mvf", 2, true, 99)},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir / "refused.mvf";
    WriteAll(file, c.bytes);
    EXPECT_FALSE(ReadFilterSettingsFile(panel, file.u16string().c_str())) << c.what;
    // The current filter and its values are checked after each case, so a file that did half its
    // work is caught where it happened.
    EXPECT_EQ(panel.GetCurrentIndex(), 3) << c.what;
    EXPECT_EQ(Snapshot(*Filter(3)), before) << c.what;
  }
  EXPECT_FALSE(ReadFilterSettingsFile(panel, (dir / "missing.mvf").u16string().c_str()));
  // This is what separates a refusal from a failed record: the former leaves the error hook
  // uncalled.
  EXPECT_TRUE(errors.empty());
}

TEST_F(FilterAttrPanelTest, ARecordThatFailsIsToldAndChangesNothing) {
  panel.SelectFilter(2);
  // The header names the Gaussian blur (stored 36), the body is cut short.
  const std::filesystem::path cut = dir / "cut.mvf";
  // Just the 14 header bytes are written. The file is therefore recognised, and reading fails at
  // the filter's body.
  WriteAll(cut, Header("mvf", 2, true, 36));
  Filter(3)->SetSampleParameters();
  const std::vector<std::uint8_t> before = Snapshot(*Filter(3));
  EXPECT_FALSE(ReadFilterSettingsFile(panel, cut.u16string().c_str()));
  ASSERT_EQ(errors.size(), 1u);
  // The codes told in these tests are 1 for a save that failed, 2 for a record that cannot be read
  // and 3 for a newer version.
  EXPECT_EQ(errors[0], 2);
  // The filter named by the file keeps its values, and the current one is not switched from 2 to
  // 3.
  EXPECT_EQ(Snapshot(*Filter(3)), before);
  EXPECT_EQ(panel.GetCurrentIndex(), 2);
  // A newer version is told as such.
  std::vector<std::uint8_t> newer = Header("mvf", 3, true, 36);
  // Padded to 64 bytes so that the version, and not a missing body, is what the reader meets
  // first.
  newer.resize(64, 0);
  WriteAll(cut, newer);
  EXPECT_FALSE(ReadFilterSettingsFile(panel, cut.u16string().c_str()));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], 3);
}

TEST_F(FilterAttrPanelTest, ASaveThatCannotFinishIsToldAndKeepsTheOlderFile) {
  panel.SelectFilter(7);
  const std::filesystem::path file = dir / "older.mvf";
  answer = file.u16string();
  ASSERT_TRUE(panel.SaveSettingsFile());
  const std::vector<char> older = ReadAll(file);
  ASSERT_FALSE(older.empty());
  // Changes the filter after the first save, so a save that did reach the file would alter its
  // bytes.
  static_cast<cHSBAdjustFilter*>(Filter(7))->ranges[0].hue = 77;
  // The older file is held open by someone else: it cannot be replaced.
  HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(answer.c_str()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // The handle was opened with share mode 0, so until it is closed no one else can open, replace
  // or delete the file.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(panel.SaveSettingsFile());
  // Closed before the file is read back, because the same lock would keep ReadAll out.
  CloseHandle(held);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], 1);
  EXPECT_EQ(ReadAll(file), older);
  // A folder that does not exist.
  answer = (dir / "no such folder" / "f.mvf").u16string();
  EXPECT_FALSE(panel.SaveSettingsFile());
  EXPECT_EQ(errors.size(), 2u);
  // Cancelled dialogs and no current filter save nothing and say nothing.
  answer.clear();
  EXPECT_FALSE(panel.SaveSettingsFile());
  panel.DeselectFilter();
  answer = file.u16string();
  // Without a current filter the panel must not even open the file dialog, so the number of
  // requests has to stay the same.
  const std::size_t asks = asked.size();
  EXPECT_FALSE(panel.SaveSettingsFile());
  EXPECT_EQ(asked.size(), asks);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(FilterAttrPanelTest, ButtonsFollowTheCurrentFilter) {
  // Nothing has been selected yet, so this is the state without a filter.
  attr->UpdateButtons();
  EXPECT_FALSE(Enabled(IDOK));
  EXPECT_FALSE(Enabled(IDCANCEL));
  EXPECT_FALSE(Enabled(IDC_SAVE));
  panel.SelectFilter(7);  // hue/saturation: stored 3, a dialog
  EXPECT_TRUE(Enabled(IDOK));
  EXPECT_TRUE(Enabled(IDCANCEL));
  EXPECT_TRUE(Enabled(IDC_SAVE));
  EXPECT_TRUE(Enabled(IDC_RESET));
  // 25 lies outside the stored numbers 0 to 15 that the save test covers. Reset depends on the
  // dialog and not on that number, so it stays enabled.
  panel.SelectFilter(2);  // box blur: stored 25, not saveable
  EXPECT_FALSE(Enabled(IDC_SAVE));
  EXPECT_TRUE(Enabled(IDC_RESET));
  panel.SelectFilter(0);  // invert: no dialog
  EXPECT_TRUE(Enabled(IDOK));
  EXPECT_FALSE(Enabled(IDC_RESET));
  // Cancel drops the filter.
  SendMessageW(attr->GetHandle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               LPARAM(GetDlgItem(attr->GetHandle(), IDCANCEL)));
  EXPECT_EQ(panel.GetCurrentIndex(), kNoFilterIndex);
  EXPECT_FALSE(Enabled(IDOK));
}

TEST_F(FilterAttrPanelTest, ResetRestoresTheSelectedItemsFilter) {
  auto& gaussian = *static_cast<cGaussianBlurFilter*>(Filter(3));
  panel.ShowFilterInTree(3);
  ASSERT_EQ(panel.GetCurrentIndex(), 3);
  // Written straight into the filter, past its dialog, so the edit field cannot know the value
  // until Reset refreshes it.
  gaussian.radius = 7.0f;
  Command(ID_FILTER_RESET);
  // A new filter from the factory supplies the expected default, so no number is fixed here that
  // would have to follow a changed default.
  auto reference = CreateFilter(3);
  reference->ResetParameters();
  EXPECT_EQ(gaussian.radius, static_cast<cGaussianBlurFilter&>(*reference).radius);
  ASSERT_NE(panel.GetCurrentDialog(), nullptr);
  wchar_t text[32] = {};
  GetWindowTextW(GetDlgItem(panel.GetCurrentDialog()->GetHandle(), IDC_FILTER_VALUE_1), text, 32);
  char expected[32];
  // The field shows one decimal, so the expected text is formatted the same way before it is
  // compared.
  std::snprintf(expected, sizeof expected, "%.1f", double(gaussian.radius));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)),
            std::u16string(expected, expected + std::strlen(expected)));
}

TEST_F(FilterAttrPanelTest, LayerPreviewSwitchesTheSettingAndItsButton) {
  Window::cToolWindow& bar = attr->GetToolBar();
  attr->UpdateButtons();
  // Looks the button up afresh on each call. A missing button counts as unchecked, which the first
  // expectation below would catch.
  auto checked = [&] {
    std::size_t at = 0;
    Window::cToolButton* button = bar.Buttons().FindCommand(ID_FILTER_USE_LAYER_PREVIEW, &at);
    return button && (button->state & Window::kToolButtonChecked) != 0;
  };
  EXPECT_TRUE(checked());
  Command(ID_FILTER_USE_LAYER_PREVIEW);
  EXPECT_FALSE(layerPreview);
  EXPECT_FALSE(checked());
  // The second command switches back, so both directions are covered and the setting and the
  // button must agree each time.
  Command(ID_FILTER_USE_LAYER_PREVIEW);
  EXPECT_TRUE(layerPreview);
  EXPECT_TRUE(checked());
}

// A change reaches the list panel above the dialog (a preview run is asked for), else
// the batch seam, else nothing; the walk up stops at a window that is not ours, even
// when that window's user data holds the address of a list panel.
TEST_F(FilterAttrPanelTest, ParameterChangesReachTheNearestHost) {
  // The preview needs an edit target in the document, and this small layer is it.
  auto* image = EditorTest::Add(Root(), EditorTest::MakeImage(u"layer", {0, 0, 60, 40}));
  doc.SelectionVector().push_back(image);
  panel.SetDocument(&doc);
  int batch = 0;
  // Static, so that the lambda below can reach it without a capture. It is set anew on each run
  // because `batch` is a local variable.
  static int* counter = nullptr;
  counter = &batch;
  FilterDialogHooks().batchRefresh = [](cFilterDialog&) {
    ++*counter;
    return true;
  };
  // Waits until the preview worker is idle and no restart is due, polling up to 200 times with 5
  // ms of sleep, about a second, before giving up. The last pump handles messages that came in as
  // the loop ended.
  auto settle = [&] {
    for (int i = 0; i < 200 && (panel.GetPreview().Worker().IsBusy() || panel.GetPreview().RestartPending()); ++i) {
      TestSkin::PumpMessages();
      Sleep(5);
    }
    TestSkin::PumpMessages();
  };
  panel.SelectFilter(2);
  // The run started by selecting the filter has to finish first, or it could be mistaken for the
  // one the text change asks for.
  settle();
  cFilterDialog* dialog = panel.GetCurrentDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->FindFilterListPanel(), &panel);
  const std::uint32_t runs = panel.GetPreview().GetRunCount();
  SetWindowTextW(GetDlgItem(dialog->GetHandle(), IDC_FILTER_VALUE_1), L"5");
  // A run starts at once if the worker is free; otherwise the request is kept as a pending
  // restart. Either one shows that the change reached the panel.
  EXPECT_TRUE(panel.GetPreview().GetRunCount() == runs + 1 || panel.GetPreview().RestartPending());
  EXPECT_EQ(batch, 0);
  settle();

  // The same dialog under a foreign window inside the panel: not found through it.
  HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, panel.GetHandle(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(foreign, nullptr);
  // Puts the panel's address where a walk that took any window's user data at face value would
  // find it.
  SetWindowLongPtrW(foreign, GWLP_USERDATA, LONG_PTR(&panel));
  cFilterDialog* box = table[2].dialog.get();
  // Dropped from the panel first, because the table's own dialog object is built again below under
  // another parent.
  panel.DeselectFilter();
  // Build it as a child of the foreign window through the plain Win32 parent link.
  ASSERT_TRUE(box->CreateWindowIn(&host));
  ::SetParent(box->GetHandle(), foreign);
  box->SetFilter(Filter(2));
  EXPECT_EQ(box->FindFilterListPanel(), nullptr);
  const std::uint32_t before = panel.GetPreview().GetRunCount();
  SetWindowTextW(GetDlgItem(box->GetHandle(), IDC_FILTER_VALUE_1), L"6");
  // The filter takes the typed value whoever is told about it; the run count shows that the panel
  // was passed by.
  EXPECT_EQ(static_cast<cBoxBlurFilter*>(Filter(2))->radius, 6);
  EXPECT_EQ(panel.GetPreview().GetRunCount(), before);
  EXPECT_EQ(batch, 1) << "the batch seam takes it";
  // The lambda counts into a local variable of this test, so it must be gone before the test
  // returns, and TearDown does not reset this hook.
  FilterDialogHooks().batchRefresh = nullptr;
  SetWindowTextW(GetDlgItem(box->GetHandle(), IDC_FILTER_VALUE_1), L"7");
  EXPECT_EQ(static_cast<cBoxBlurFilter*>(Filter(2))->radius, 7) << "without a host only the filter changes";
  // Destroyed before its parent, since DestroyWindow on the foreign window would take the child
  // window with it while the dialog object still held it.
  box->Destroy();
  DestroyWindow(foreign);
}

// The page shows in the host above the tool bar; OK and Cancel sit on the tool bar's
// row, clear of the page, also when the panel was laid out while hidden.
TEST_F(FilterAttrPanelTest, ThePageShowsAboveTheButtonRow) {
  // The panel gets its new height, 500 instead of 680, while the host is hidden, so a layout that
  // relied on visible windows would leave the buttons in the wrong place.
  ShowWindow(host.GetHandle(), SW_HIDE);
  panel.MoveTo({0, 0, 380, 500});
  ShowWindow(host.GetHandle(), SW_SHOW);
  panel.SelectFilter(7);
  ASSERT_NE(panel.GetCurrentDialog(), nullptr);
  // IsWindowVisible also asks about the parents, so this holds only once the host is shown again.
  EXPECT_TRUE(IsWindowVisible(panel.GetCurrentDialog()->GetHandle()));
  RECT hostRect{}, ok{}, cancel{}, bar{}, attrRect{};
  // GetWindowRect gives screen coordinates, so windows with different parents can be compared
  // directly.
  GetWindowRect(attr->GetHost().GetHandle(), &hostRect);
  GetWindowRect(GetDlgItem(attr->GetHandle(), IDOK), &ok);
  GetWindowRect(GetDlgItem(attr->GetHandle(), IDCANCEL), &cancel);
  GetWindowRect(attr->GetToolBar().GetHandle(), &bar);
  GetWindowRect(attr->GetHandle(), &attrRect);
  EXPECT_GE(ok.top, hostRect.bottom);
  EXPECT_GE(cancel.top, hostRect.bottom);
  EXPECT_LE(ok.bottom, attrRect.bottom);
  EXPECT_LT(ok.right, cancel.left);
  EXPECT_EQ(cancel.right, attrRect.right - 4);
  // The tool bar may overlap the last pixel row of the page's host, hence the 1; the two buttons
  // may not.
  EXPECT_GE(bar.top, hostRect.bottom - 1);
  EXPECT_LE(bar.right, ok.left);
}
