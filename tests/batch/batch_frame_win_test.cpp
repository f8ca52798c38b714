// The batch window without the main window: the batch panel writes the job,
// the dialog runs it (start, pause, resume, stop), projects round-trip, and a
// whole run writes the files a user asked for.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "batch/batch_frame_win.h"
#include "batch/batch_test_util.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/native/mv_file.h"
#include "filters/generator_filters.h"
#include "filterui/dialogs/register_dialogs.h"
#include "filterui/filter_dialog.h"
#include "filterui/filter_table.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/skin/flat_skin.h"

using namespace Morlaven;
using BatchTest::cFolder;

namespace {

const cBatchDate kDate{2026, 3, 9};

std::u16string Cell(cBatchListView& list, std::int64_t row, int column) {
  auto* item = list.GetItem(row);
  if (!item || std::size_t(column - 1) >= item->columnTexts.size() || !item->columnTexts[std::size_t(column - 1)])
    return u"";
  const auto& t = *item->columnTexts[std::size_t(column - 1)];
  return t.IsEmpty() ? u"" : std::u16string(t.c_str());
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

template <class Done>
bool PumpUntil(Done done, int ms = 20000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump();
    Sleep(5);
  }
  return true;
}

// Records what a command's state would show.
struct cRecorder : Window::cControlModifier {
  bool enabled = false, checked = false;
  std::u16string text;
  std::int32_t value = -2;
  void Enable(bool on) override { enabled = on; }
  void Check(bool on) override { checked = on; }
  void SetText(const char16_t* t) override { text = t ? t : u""; }
  void SetValue(std::int32_t v) override { value = v; }
};

cRecorder State(Window::cWindow& target, std::int32_t id) {
  cRecorder r;
  r.id = id;
  target.OnUpdateControl(&r);
  return r;
}

std::u16string WindowText(Window::cWindow& w) {
  Container::cWideString t;
  w.GetText(t);
  return t.IsEmpty() ? u"" : std::u16string(t.c_str());
}

bool Enabled(Window::cWindow& w) { return w.GetHandle() && IsWindowEnabled(w.GetHandle()); }
// Shown as far as the window itself says (the test's top-level window stays hidden).
bool Styled(HWND w) { return w && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE); }

void SavePicture(const std::u16string& path, int w, int h, std::uint32_t color) {
  Painter::cPicture p;
  p.Create32(w, h);
  p.Fill(color);
  cMvPictureFileFactory factory;
  PictureFile::cPictureSaveOptions options;
  options.quality = 90;
  ASSERT_TRUE(factory.SavePicture(p, path.c_str(), options));
}

cPoint PictureSize(const std::u16string& path) {
  Painter::cPicture p;
  cMvPictureFileFactory factory;
  if (!factory.LoadPicture(p, path.c_str())) return {-1, -1};
  return {p.width, p.height};
}

// A worker whose every file takes a while, so a test can act in between.
class cSlowWorker : public cBatchThread {
 public:
  static inline std::atomic<int> steps{0};
  bool WorkStep() override {
    ++steps;
    Sleep(150);
    return cBatchThread::WorkStep();
  }
};

class BatchWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    Window::cButton::RegisterClass();
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    Window::InstallControlLinks();
    OleInitialize(nullptr);
    cBatchFrameHooks& h = BatchFrameHooks();
    h = cBatchFrameHooks{};
    h.clock = [] { return kDate; };
    h.message = [this](Window::cWindow*, const std::u16string& text) { messages.push_back(text); };
    // One hidden top-level window: Wine takes seconds to take a shown one down.
    ASSERT_TRUE(host.Create(0, u"Batch", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, cRect(0, 0, 1300, 700), nullptr, 0,
                            nullptr));
    ASSERT_TRUE(panelHost.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 320, 680), host.GetHandle(), 0, nullptr));
    ASSERT_TRUE(panel.CreatePanel(&panelHost));
    ASSERT_TRUE(dialog.CreateIn(&host));
    dialog.MoveTo(cRect(320, 0, 1280, 660));
    Pump();
  }
  void TearDown() override {
    dialog.Destroy();
    panel.Destroy();
    panelHost.Destroy();
    host.Destroy();
    Pump();
    BatchFrameHooks() = cBatchFrameHooks{};
    OleUninitialize();
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }
  cBatchJob& Job() { return panel.GetJob(); }
  // The panel's project written to the path and read back into a job of its own.
  bool SaveAndRead(const std::u16string& path, cBatchJob& read) {
    cMvScene scene;
    cMvFile file;
    return panel.SaveBatchProjectTo(path) && file.LoadBatchProject(path.c_str(), scene, read);
  }
  void Choose(Window::cComboBox& combo, Window::cWindow& owner, std::int32_t id, std::int64_t item) {
    combo.SetCurSel(item);
    owner.OnCommand(std::uint32_t(id), Window::cComboBox::kNotifyChosen, nullptr);
  }
  void Click(Window::cWindow& owner, std::int32_t id) { owner.OnCommand(std::uint32_t(id), 0, nullptr); }
  std::vector<std::u16string> MakePictures(cFolder& folder, int count, const char* extension) {
    std::vector<std::u16string> paths;
    for (int i = 0; i < count; ++i) {
      paths.push_back(folder.File("p" + std::to_string(i + 1) + extension));
      SavePicture(paths.back(), 40 + i, 30, 0xFF204060u + std::uint32_t(i));
    }
    return paths;
  }

  Skin::cFlatSkin skin;
  cLanguage language;
  Window::cWindow host, panelHost;
  Morlaven::cBatchPanel panel;
  cBatchDialog dialog;
  std::vector<std::u16string> messages;
};

}  // namespace

// The file list fills the split's upper pane and never reaches into the previews below,
// whatever size the window takes.
TEST_F(BatchWindowTest, TheFileListFillsItsPaneAboveThePreviews) {
  auto screenRect = [](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  };
  HWND list = dialog.GetList().GetHandle();
  HWND package = GetParent(list);
  wchar_t text[32] = {};
  GetWindowTextW(package, text, 32);
  EXPECT_EQ(std::wstring(text), L"cPackageWindow");
  for (const cRect& place : {cRect(320, 0, 1280, 660), cRect(320, 0, 900, 420), cRect(320, 0, 1290, 690)}) {
    dialog.MoveTo(place);
    Pump();
    const RECT l = screenRect(list), p = screenRect(package), v = screenRect(dialog.GetViewPanel().GetHandle());
    EXPECT_TRUE(l.left == p.left && l.top == p.top && l.right == p.right && l.bottom == p.bottom)
        << "list " << l.top << ".." << l.bottom << " package " << p.top << ".." << p.bottom;
    EXPECT_LE(l.bottom, v.top) << "the list reaches into the previews at height " << place.Height();
    EXPECT_GT(v.bottom - v.top, 0);
  }
}

TEST_F(BatchWindowTest, OnlyTheChosenFeatureShowsItsSection) {
  // The host stays hidden: a section shows by its own style.
  auto shown = [&](cBatchAttrPanel& p) {
    return p.GetHandle() && (GetWindowLongW(p.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  EXPECT_EQ(panel.features.GetItemCount(), 9);
  for (cBatchAttrPanel* p : panel.Panels()) EXPECT_FALSE(shown(*p)) << p->TemplateId();
  panel.ChooseFeature(ID_BATCH_RESIZE);
  for (cBatchAttrPanel* p : panel.Panels()) EXPECT_EQ(shown(*p), p == &panel.resize) << p->TemplateId();
  panel.ChooseFeature(ID_BATCH_FILTER);
  for (cBatchAttrPanel* p : panel.Panels()) EXPECT_EQ(shown(*p), p == &panel.filter) << p->TemplateId();
}

TEST_F(BatchWindowTest, PanelsWriteTheJob) {
  // "Adjust longer length": one box, "Longer:", holding the width.
  Job().resizeWidth = 640;
  Job().resizeHeight = 480;
  panel.resize.Refresh(false);
  Choose(panel.resize.mode.combo, panel.resize, IDC_RESIZE_PRESET, 4);
  EXPECT_EQ(Job().resizeMode, 4);
  EXPECT_EQ(WindowText(panel.resize.width.label), u"Longer:");
  EXPECT_EQ(panel.resize.width.box.intValue, 640);
  EXPECT_FALSE(panel.resize.height.IsVisible());
  Choose(panel.resize.mode.combo, panel.resize, IDC_RESIZE_PRESET, 3);
  EXPECT_EQ(WindowText(panel.resize.width.label), u"Width:");
  EXPECT_TRUE(panel.resize.height.IsVisible());
  EXPECT_EQ(panel.resize.width.box.intValue, 640);
  EXPECT_EQ(panel.resize.height.box.intValue, 480);
  EXPECT_TRUE(Enabled(panel.resize.height.box));
  // A width typed past the box's range is kept inside it.
  panel.resize.width.box.intValue = 80100;
  panel.resize.OnCommand(41187, 0x300, nullptr);
  EXPECT_EQ(Job().resizeWidth, 10000);
  Job().resizeWidth = 640;
  Choose(panel.resize.mode.combo, panel.resize, IDC_RESIZE_PRESET, 1);
  EXPECT_FALSE(Enabled(panel.resize.height.box));
  EXPECT_TRUE(Enabled(panel.resize.width.box));

  // "Rotate From EXIF" greys the buttons and flips, keeping their values.
  Click(panel.rotation, IDC_ROTATION_RIGHT);
  panel.rotation.flipVertical.check.SetCheck(1);
  Click(panel.rotation, IDC_FLIP_VER);
  panel.rotation.fromExif.check.SetCheck(1);
  Click(panel.rotation, IDC_ROTATION_FROM_EXIF);
  EXPECT_TRUE(Job().exifAutoRotate);
  for (auto* b : panel.rotation.buttons.buttons) EXPECT_FALSE(Enabled(*b));
  EXPECT_FALSE(Enabled(panel.rotation.flipVertical.check));
  EXPECT_EQ(Job().rotation, 2);
  EXPECT_TRUE(Job().flipVertically);
  panel.rotation.fromExif.check.SetCheck(0);
  Click(panel.rotation, IDC_ROTATION_FROM_EXIF);
  EXPECT_FALSE(Job().exifAutoRotate);
  EXPECT_TRUE(Enabled(*panel.rotation.buttons.buttons[2]));
  EXPECT_EQ(panel.rotation.buttons.buttons[2]->GetCheck(), 1);
  EXPECT_EQ(panel.rotation.flipVertical.check.GetCheck(), 1);

  // "bmp" greys the quality; a project's "JPG" brings it back.
  Choose(panel.format.format.combo, panel.format, IDC_FILE_FORMAT, 3);
  EXPECT_TRUE(Job().changeFormat);
  EXPECT_EQ(std::u16string(Job().formatExtension.c_str()), u"bmp");
  EXPECT_FALSE(Enabled(panel.format.quality.box));
  Job().formatExtension = u"JPG";
  panel.UpdatePanels(false);
  EXPECT_EQ(panel.format.format.combo.GetCurSel(), 2);
  EXPECT_TRUE(Enabled(panel.format.quality.box));

  // Each output radio enables only its own controls.
  struct Radio {
    std::int32_t id, mode;
    bool sub, path;
  } radios[] = {{IDC_OUTPUT_RADIO_PATH, 2, false, true},
                {IDC_OUTPUT_RADIO_SAME, 0, false, false},
                {IDC_OUTPUT_RADIO_NEW, 1, true, false}};
  for (const Radio& r : radios) {
    Click(panel.output, r.id);
    EXPECT_EQ(Job().outputFolderMode, r.mode);
    EXPECT_EQ(Enabled(panel.output.subEdit), r.sub) << r.mode;
    EXPECT_EQ(Enabled(panel.output.pathEdit), r.path) << r.mode;
    EXPECT_EQ(Enabled(panel.output.choose), r.path) << r.mode;
  }
  EXPECT_EQ(std::u16string(Job().subFolder.c_str()), u"New");
}

TEST_F(BatchWindowTest, RenameExampleFollowsThePieces) {
  // A fresh panel names files after their sources.
  EXPECT_EQ(Job().namePieces[2].kind, 2);
  Choose(panel.rename.preset.combo, panel.rename, IDC_RENAME_PRESET, 1);
  panel.rename.start.box.SetValue(7, false);
  panel.rename.OnCommand(41233, 0x300, nullptr);
  panel.rename.size.box.SetValue(3, false);
  panel.rename.OnCommand(41235, 0x300, nullptr);
  EXPECT_EQ(panel.rename.GetExample(), u"20260309 007.ext");
  EXPECT_EQ(WindowText(panel.rename.example.text), u"20260309 007.ext");

  // Typing into piece 2 makes it a text piece.
  HWND edit = panel.rename.pieces[1].combo.GetEdit().GetHandle();
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (wchar_t c : std::wstring(L"Trip_")) SendMessageW(edit, WM_CHAR, c, 0);
  EXPECT_EQ(Job().namePieces[1].kind, 1);
  EXPECT_EQ(std::u16string(Job().namePieces[1].text.c_str()), u"Trip_");
  EXPECT_EQ(panel.rename.GetExample(), u"Trip_ 007.ext");
  // Choosing "Digit Serial Number" stores that text; the name uses the number.
  Choose(panel.rename.pieces[1].combo, panel.rename, IDC_RENAME_2, 3);
  EXPECT_EQ(Job().namePieces[1].kind, 3);
  EXPECT_EQ(std::u16string(Job().namePieces[1].text.c_str()), u"Digit Serial Number");
  EXPECT_EQ(panel.rename.GetExample(), u"007 007.ext");

  // Upper-case name with jpg and upper-case extension.
  panel.rename.upperCase.check.SetCheck(1);
  Click(panel.rename, IDC_RENAME_UPPERCASE);
  Choose(panel.format.format.combo, panel.format, IDC_FILE_FORMAT, 2);
  panel.format.upperCase.check.SetCheck(1);
  Click(panel.format, IDC_FORMAT_UPPERCASE);
  Job().namePieces[0] = {1, u"ab"};
  panel.rename.UpdateExample();
  EXPECT_EQ(panel.rename.GetExample(), u"AB007 007.JPG");

  // Reset brings "File Name" back.
  Job().SetDefaults();
  panel.UpdatePanels(true);
  EXPECT_EQ(panel.rename.preset.combo.GetCurSel(), 2);
  EXPECT_EQ(Job().namePieces[0].kind, 0);
  EXPECT_EQ(Job().namePieces[2].kind, 2);
}

std::u16string ItemText(cBatchFilterListProperty& row, std::int64_t index) {
  auto* item = row.ItemAt(index);
  return !item ? u"?" : item->text.IsEmpty() ? u"" : std::u16string(item->text.c_str());
}

// A click with the mouse on an entry's check box or text in the filter tree.
void ClickEntry(cBatchFilterListProperty& row, std::int64_t index, bool checkBox, WPARAM keys = 0) {
  auto* item = row.ItemAt(index);
  ASSERT_TRUE(item);
  const Window::cTreeItemLayout layout = row.tree.GetItemLayout(item);
  const cRect r = checkBox ? layout.checkBox : layout.text;
  const cPoint p = row.tree.ClientFromContent({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  const LPARAM at = MAKELPARAM(p.x, p.y);
  SendMessageW(row.tree.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  SendMessageW(row.tree.GetHandle(), WM_LBUTTONUP, keys, at);
}

// The panel's list is a tree of checked items, one per entry, named by the stored
// number's filter command; a click on a check mark flips the entry.
TEST_F(BatchWindowTest, FilterListIsATreeOfCheckedEntries) {
  cBatchFilterPanel& f = panel.filter;
  panel.ChooseFeature(ID_BATCH_FILTER);
  HWND list = GetDlgItem(f.GetHandle(), IDC_LIST);
  ASSERT_EQ(list, f.listRow.tree.GetHandle());
  wchar_t className[32] = {};
  GetClassNameW(list, className, 32);
  EXPECT_STREQ(className, L"MvTree");
  EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & Window::kTreeCheckBoxes);
  // Two thirds of the row's width, less what the buttons' captions need beyond the last
  // third ("Move Down"), never under half; the buttons to its right, inside the row.
  RECT panelRect{}, panelOnScreen{}, treeRect{}, addRect{}, downRect{};
  GetClientRect(f.GetHandle(), &panelRect);
  GetWindowRect(f.GetHandle(), &panelOnScreen);
  GetWindowRect(list, &treeRect);
  GetWindowRect(f.listRow.add.GetHandle(), &addRect);
  GetWindowRect(f.listRow.down.GetHandle(), &downRect);
  EXPECT_LE(treeRect.right - treeRect.left, panelRect.right * 2 / 3);
  EXPECT_GE(treeRect.right - treeRect.left, panelRect.right / 2);
  EXPECT_GT(addRect.left, treeRect.right);
  EXPECT_LE(downRect.right, panelOnScreen.right);

  // Texts from the table of stored numbers: numbers sharing a filter, and numbers without
  // a row, which give an item without text.
  const struct {
    std::int32_t number;
    const char16_t* text;
  } rows[] = {{0, u"Curves"},  {3, u"Hue/Saturation"}, {28, u"Hue/Saturation"}, {10, u"UnSharp Mask"},
              {73, u"UnSharp Mask"}, {11, u"Cloud"}, {66, u"Cloud"}, {50, u"Group"},
              {78, u"RGB"},    {77, u"Channel Mixer"}, {69, u""}, {45, u""}};
  for (std::size_t i = 0; i < std::size(rows); ++i) Job().AddFilterByNumber(std::int32_t(i), rows[i].number);
  Job().filters[1].enabled = 0;
  f.RefreshList(2);
  ASSERT_EQ(f.listRow.Count(), std::int64_t(std::size(rows)));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(ItemText(f.listRow, std::int64_t(i)), rows[i].text) << rows[i].number;
    EXPECT_EQ(f.listRow.ItemAt(std::int64_t(i))->entry, &Job().filters[i]);
    EXPECT_EQ((f.listRow.ItemAt(std::int64_t(i))->state & Window::kItemChecked) != 0, i != 1) << i;
  }
  // The refreshed entry is the only selected one and the current one.
  EXPECT_EQ(f.Current(), 2);
  EXPECT_EQ(f.listRow.Selected(), std::vector<std::int32_t>{2});

  // A click on a check mark flips that entry alone and keeps the current entry.
  ClickEntry(f.listRow, 0, true);
  EXPECT_EQ(Job().filters[0].enabled, 0);
  EXPECT_EQ(Job().filters[1].enabled, 0);
  EXPECT_EQ(Job().filters[2].enabled, 1);
  EXPECT_EQ(f.Current(), 2);
  ClickEntry(f.listRow, 1, true);
  EXPECT_EQ(Job().filters[1].enabled, 1);
  EXPECT_EQ(Job().filters[0].enabled, 0);
  // A click on a name makes that entry current.
  ClickEntry(f.listRow, 4, false);
  EXPECT_EQ(f.Current(), 4);
  EXPECT_EQ(f.listRow.Selected(), std::vector<std::int32_t>{4});
}

TEST_F(BatchWindowTest, FilterListEditsTheJob) {
  cBatchFilterPanel& f = panel.filter;
  panel.ChooseFeature(ID_BATCH_FILTER);
  f.AddFilter(19);  // Invert at the front of an empty list
  f.AddFilter(21);  // Sepia after it
  f.AddFilter(50);  // a row without a class
  f.AddFilter(45);  // neither a row nor a class
  ASSERT_EQ(Job().filters.size(), 4u);
  EXPECT_EQ(Job().filters[0].storedNumber, 19);
  EXPECT_EQ(Job().filters[1].storedNumber, 21);
  EXPECT_EQ(Job().filters[3].storedNumber, 45);
  EXPECT_EQ(f.Current(), 3);
  EXPECT_EQ(ItemText(f.listRow, 0), u"Invert");
  EXPECT_EQ(ItemText(f.listRow, 2), u"Group");
  EXPECT_EQ(ItemText(f.listRow, 3), u"");
  // Delete makes the previous entry current.
  f.DeleteCurrent();
  EXPECT_EQ(Job().filters.size(), 3u);
  EXPECT_EQ(f.Current(), 2);
  // Move Up at the top does nothing; two entries move as a block.
  ClickEntry(f.listRow, 0, false);
  f.MoveSelected(true);
  EXPECT_EQ(Job().filters[0].storedNumber, 19);
  ClickEntry(f.listRow, 1, false);
  ClickEntry(f.listRow, 2, false, MK_SHIFT);
  EXPECT_EQ(f.listRow.Selected(), (std::vector<std::int32_t>{1, 2}));
  f.MoveSelected(true);
  EXPECT_EQ(Job().filters[0].storedNumber, 21);
  EXPECT_EQ(Job().filters[1].storedNumber, 50);
  EXPECT_EQ(Job().filters[2].storedNumber, 19);
  // The tree's items moved with the entries and stay selected.
  EXPECT_EQ(ItemText(f.listRow, 0), u"Sepia");
  EXPECT_EQ(ItemText(f.listRow, 2), u"Invert");
  EXPECT_EQ(f.listRow.Selected(), (std::vector<std::int32_t>{0, 1}));
  // A drag of the first entry below the last row puts it at the end.
  Window::cTreeWindow::cDropNotify drop{};
  drop.header.hwndFrom = f.listRow.tree.GetHandle();
  drop.header.code = Window::cTreeWindow::kNotifyDrop;
  drop.items = {f.listRow.ItemAt(0)};
  drop.target = nullptr;
  f.OnNotify(&drop.header, nullptr);
  EXPECT_EQ(Job().filters[0].storedNumber, 50);
  EXPECT_EQ(Job().filters[2].storedNumber, 21);
  EXPECT_EQ(ItemText(f.listRow, 2), u"Sepia");

  // An unchecked filter stays in a saved project and is skipped in the pixels.
  Job().filters.erase(Job().filters.begin(), Job().filters.begin() + 1);
  Job().filters.erase(Job().filters.begin() + 1);  // Invert alone
  f.RefreshList(0);
  ASSERT_EQ(ItemText(f.listRow, 0), u"Invert");
  ClickEntry(f.listRow, 0, true);
  EXPECT_EQ(Job().filters[0].enabled, 0);
  Painter::cPicture source, result;
  source.Create32(2, 1);
  source.Fill(0xFF102030u);
  Job().Apply(result, source, nullptr);
  EXPECT_EQ(result.GetPixel(0, 0), 0xFF102030u);
  cFolder folder;
  cBatchJob read;
  ASSERT_TRUE(SaveAndRead(folder.File("f.mvbp"), read));
  ASSERT_EQ(read.filters.size(), 1u);
  EXPECT_EQ(read.filters[0].storedNumber, 19);
  EXPECT_EQ(read.filters[0].enabled, 0);
}

// A filter entry opens the filter's own settings dialog in the panel's column; what
// the user sets there is the entry's, survives the worker's copy and the project,
// and is what the run applies.
TEST_F(BatchWindowTest, FilterEntryEditsItsSettingsInTheFiltersOwnDialog) {
  cFilterTable table;
  struct cTableGuard {
    cBatchFilterPanel& panel;
    ~cTableGuard() {
      panel.CloseFilterDialog();
      SetFilterTable(nullptr);
      ClearFilterDialogMakers();
    }
  } guard{panel.filter};
  ClearFilterDialogMakers();
  RegisterFilterDialogs();
  ASSERT_TRUE(BuildFilterTable(table));
  SetFilterTable(&table);
  constexpr std::int32_t kMosaicNumber = 57, kMosaicIndex = 9, kInvertNumber = 19;
  cFilterDialog* mosaicDialog = table[kMosaicIndex].dialog.get();
  ASSERT_TRUE(mosaicDialog);

  cBatchFilterPanel& f = panel.filter;
  panel.ChooseFeature(ID_BATCH_FILTER);
  f.AddFilter(kMosaicNumber);
  ASSERT_EQ(f.ShownFilterDialog(), mosaicDialog);
  ASSERT_TRUE(mosaicDialog->GetHandle());
  EXPECT_EQ(GetParent(mosaicDialog->GetHandle()), panel.tree.tree.GetHandle());
  EXPECT_TRUE(Styled(mosaicDialog->GetHandle()));
  EXPECT_EQ(mosaicDialog->GetFilter(), Job().filters[0].filter.get()) << "the entry's filter, not the menu's";

  // A filter without settings shows no dialog; choosing the mosaic again shows its own.
  f.AddFilter(kInvertNumber);
  EXPECT_EQ(f.ShownFilterDialog(), nullptr);
  EXPECT_FALSE(mosaicDialog->GetHandle());
  ClickEntry(f.listRow, 0, false);
  ASSERT_EQ(f.ShownFilterDialog(), mosaicDialog);
  EXPECT_EQ(mosaicDialog->GetFilter(), Job().filters[0].filter.get());

  // Typing a cell size writes the entry's filter alone.
  HWND box = GetDlgItem(mosaicDialog->GetHandle(), IDC_FILTER_VALUE_1);
  ASSERT_TRUE(box);
  SetWindowTextW(box, L"12");
  Pump();
  auto* entryMosaic = dynamic_cast<cMosaicFilter*>(Job().filters[0].filter.get());
  ASSERT_TRUE(entryMosaic);
  EXPECT_EQ(entryMosaic->cellWidth, 12);
  EXPECT_EQ(entryMosaic->cellHeight, 12);
  EXPECT_NE(dynamic_cast<cMosaicFilter&>(*table[kMosaicIndex].filter).cellWidth, 12);

  // The section goes with the filter feature and comes back with it.
  panel.ChooseFeature(ID_BATCH_RESIZE);
  EXPECT_FALSE(Styled(mosaicDialog->GetHandle()));
  panel.ChooseFeature(ID_BATCH_FILTER);
  EXPECT_TRUE(Styled(mosaicDialog->GetHandle()));

  // The run works on a copy of the job: 12-pixel cells across a row of distinct pixels.
  Job().filters[1].enabled = 0;
  const cBatchJob copy = Job();
  Painter::cPicture source, result;
  source.Create32(24, 1);
  for (std::int32_t x = 0; x < 24; ++x) source.SetPixel(cPoint{x, 0}, 0xFF000000u | std::uint32_t(x * 10) << 8);
  copy.Apply(result, source, nullptr);
  ASSERT_EQ(result.width, 24);
  EXPECT_EQ(result.GetPixel(0, 0), result.GetPixel(11, 0));
  EXPECT_NE(result.GetPixel(11, 0), result.GetPixel(12, 0));
  EXPECT_EQ(result.GetPixel(12, 0), result.GetPixel(23, 0));

  cFolder folder;
  cBatchJob read;
  ASSERT_TRUE(SaveAndRead(folder.File("mosaic.mvbp"), read));
  ASSERT_EQ(read.filters.size(), 2u);
  auto* readMosaic = dynamic_cast<cMosaicFilter*>(read.filters[0].filter.get());
  ASSERT_TRUE(readMosaic);
  EXPECT_EQ(readMosaic->cellWidth, 12);

  // Deleting the entry takes its dialog away before its filter goes.
  ClickEntry(f.listRow, 0, false);
  f.DeleteCurrent();
  EXPECT_NE(f.ShownFilterDialog(), mosaicDialog);
  EXPECT_EQ(mosaicDialog->GetFilter(), nullptr);
  // Opening a project rebuilds the list and shows the read entry's settings.
  ASSERT_TRUE(panel.OpenBatchProject(folder.File("mosaic.mvbp")));
  ASSERT_EQ(f.ShownFilterDialog(), mosaicDialog);
  EXPECT_EQ(mosaicDialog->GetFilter(), Job().filters[0].filter.get());
  EXPECT_EQ(GetDlgItemInt(mosaicDialog->GetHandle(), IDC_FILTER_VALUE_1, nullptr, FALSE), 12u);
}

TEST_F(BatchWindowTest, CropBoxesAndAnchor) {
  cBatchCropPanel& c = panel.crop;
  c.left.box.SetValue(10, false);
  c.top.box.SetValue(5, false);
  c.width.box.SetValue(0, false);
  c.height.box.SetValue(20, false);
  c.OnCommand(41130, 0x300, nullptr);
  EXPECT_TRUE(BatchCropIsEmpty(Job()));
  c.width.box.SetValue(30, false);
  c.OnCommand(41130, 0x300, nullptr);
  EXPECT_EQ(Job().cropRight, 40);
  EXPECT_EQ(Job().cropBottom, 25);
  // The tool's rectangle shows clamped into the boxes.
  Job().cropLeft = -9000;
  Job().cropRight = 200000;
  c.SetCropRect();
  EXPECT_EQ(c.left.box.intValue, -2000);
  EXPECT_EQ(c.width.box.intValue, 90000);
  Click(c, IDC_RESET);
  EXPECT_EQ(Job().cropLeft, 0);
  EXPECT_EQ(Job().cropRight, 0);
  EXPECT_EQ(c.width.box.intValue, 0);

  cBatchInsertPanel& in = panel.insert;
  ASSERT_TRUE(in.anchor.GetHandle());
  Click(in, IDC_ANCHOR);
  EXPECT_TRUE(IsWindowVisible(in.anchor.GetHandle()));
  in.anchor.OnCommand(IDC_RADIO1 + 8, 0, nullptr);
  EXPECT_EQ(Job().anchor, 8);
  EXPECT_FALSE(IsWindowVisible(in.anchor.GetHandle()));
}

// The crop box's Reset is enabled exactly while the crop rectangle has an area.
TEST_F(BatchWindowTest, CropResetIsEnabledExactlyWhenTheCropHasArea) {
  class cEnableState : public Window::cControlModifier {
   public:
    void Enable(bool e) override { enabled = e; }
    bool enabled = false;
  };
  cBatchFrame frame;
  const struct {
    std::int32_t left, top, right, bottom;
    bool enabled;
  } cases[] = {{0, 0, 0, 0, false}, {10, 5, 40, 5, false}, {10, 5, 10, 25, false}, {10, 5, 9, 25, false},
               {10, 5, 40, 25, true}, {10, 5, 11, 6, true}};
  for (const auto& c : cases) {
    Job().cropLeft = c.left, Job().cropTop = c.top, Job().cropRight = c.right, Job().cropBottom = c.bottom;
    cEnableState state;
    state.id = IDC_CROP_BOX_RESET;
    state.enabled = !c.enabled;
    EXPECT_TRUE(frame.OnUpdateControl(&state));
    EXPECT_EQ(state.enabled, c.enabled) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
  }
}

TEST_F(BatchWindowTest, ProjectsRoundTripAndFailuresKeepTheSetup) {
  cFolder folder;
  const std::u16string a = folder.File("a.mvbp"), b = folder.File("b.mvbp");
  Job().resizeMode = 3;
  Job().namePieces[0] = {1, u"x"};
  Job().AddFilterByNumber(0, 21);
  ASSERT_TRUE(panel.SaveBatchProjectTo(a));
  Job().SetDefaults();
  ASSERT_TRUE(panel.OpenBatchProject(a));
  EXPECT_EQ(Job().resizeMode, 3);
  // Opening keeps the project's pieces, not the "File Name" preset.
  EXPECT_EQ(std::u16string(Job().namePieces[0].text.c_str()), u"x");
  ASSERT_TRUE(panel.SaveBatchProjectTo(b));
  EXPECT_EQ(BatchTest::FileBytes(a), BatchTest::FileBytes(b));

  // The insert document's overlay, for the failures below.
  cMvDoc& insert = dialog.GetInsertDocument();
  auto image = std::make_unique<cMvImage>();
  image->CreatePicture({4, 4});
  insert.GetScene().root.AddChild(std::move(image));
  const std::size_t overlays = insert.GetScene().root.children.size();

  // A project cut inside its job (the scene whole): reported, job and overlays untouched.
  const std::vector<std::uint8_t> whole = BatchTest::FileBytes(a);
  std::vector<std::uint8_t> cut = whole;
  cut.resize(cut.size() - 10);
  BatchTest::PutFile(folder.path / "cut.mvbp", cut);
  messages.clear();
  EXPECT_FALSE(panel.OpenBatchProject(folder.File("cut.mvbp")));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(Job().resizeMode, 3);
  EXPECT_EQ(Job().filters.size(), 1u);
  EXPECT_EQ(insert.GetScene().root.children.size(), overlays);
  // A missing file likewise.
  EXPECT_FALSE(panel.OpenBatchProject(folder.File("none.mvbp")));
  EXPECT_EQ(insert.GetScene().root.children.size(), overlays);

  // Saving where it cannot be written is reported; the old file stays.
  messages.clear();
  EXPECT_FALSE(panel.SaveBatchProjectTo(folder.File("no\\such\\folder\\p.mvbp")));
  EXPECT_EQ(messages.size(), 1u);
  std::filesystem::create_directories(folder.path / "dir.mvbp");
  EXPECT_FALSE(panel.SaveBatchProjectTo(folder.File("dir.mvbp")));
  EXPECT_EQ(BatchTest::FileBytes(a), whole);

  // An empty file keeps the job and clears the overlays.
  BatchTest::PutFile(folder.path / "empty.mvbp", {});
  EXPECT_TRUE(panel.OpenBatchProject(folder.File("empty.mvbp")));
  EXPECT_EQ(Job().resizeMode, 3);
  EXPECT_TRUE(insert.GetScene().root.children.empty());
}

TEST_F(BatchWindowTest, RunControlStartsPausesResumesAndStops) {
  cFolder folder;
  BatchFrameHooks().makeWorker = [] { return std::make_unique<cSlowWorker>(); };
  // An empty list cannot start.
  EXPECT_FALSE(State(dialog, ID_BATCH_START).enabled);
  EXPECT_FALSE(dialog.Start());
  const auto paths = MakePictures(folder, 4, ".bmp");
  for (const auto& p : paths) dialog.GetList().AddPathRecursive(p.c_str());
  ASSERT_EQ(dialog.GetList().GetItemCount(), 4);
  Job().changeFormat = true;
  Job().formatExtension = u"png";

  cRecorder start = State(dialog, ID_BATCH_START);
  EXPECT_TRUE(start.enabled);
  EXPECT_EQ(start.text, u"Start");
  ASSERT_TRUE(dialog.Start());
  EXPECT_EQ(State(dialog, ID_BATCH_START).text, u"Pause");
  EXPECT_TRUE(State(dialog, ID_BATCH_STOP).enabled);
  // Pause (Start again) finishes the file in hand.
  ASSERT_TRUE(PumpUntil([&] { return Cell(dialog.GetList(), 0, 3) == u"True"; }));
  dialog.Start();
  EXPECT_EQ(dialog.RunState(), BatchRunState::Idle);
  EXPECT_EQ(State(dialog, ID_BATCH_START).text, u"Resume");
  EXPECT_FALSE(State(dialog, ID_BATCH_STOP).enabled);
  Pump();
  const std::uint64_t pausedAt = dialog.GetWorker()->Index();
  EXPECT_GE(pausedAt, 1u);
  EXPECT_LT(pausedAt, 4u);
  // Stop while paused does nothing.
  dialog.OnCommand(ID_BATCH_STOP, 0, nullptr);
  ASSERT_NE(dialog.GetWorker(), nullptr);
  EXPECT_EQ(dialog.GetWorker()->Index(), pausedAt);
  // Resume goes on with the next file; the end (32780) ends the worker.
  dialog.Start();
  ASSERT_TRUE(PumpUntil([&] { return dialog.RunState() == BatchRunState::NoWorker; }));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(dialog.GetList(), i, 3), u"True") << i;
  EXPECT_EQ(Cell(dialog.GetList(), 3, 4), u"p4.png");
  EXPECT_EQ(State(dialog, ID_BATCH_START).text, u"Start");

  // A new Start clears the cells; Stop while running waits for the file in hand.
  const int before = cSlowWorker::steps;
  ASSERT_TRUE(dialog.Start());
  EXPECT_EQ(Cell(dialog.GetList(), 3, 3), u"");
  EXPECT_EQ(Cell(dialog.GetList(), 3, 4), u"");
  ASSERT_TRUE(PumpUntil([&] { return cSlowWorker::steps > before; }));
  dialog.OnCommand(ID_BATCH_STOP, 0, nullptr);
  EXPECT_EQ(dialog.RunState(), BatchRunState::NoWorker);
  Pump();
  int done = 0;
  for (int i = 0; i < 4; ++i) done += Cell(dialog.GetList(), i, 3) == u"True";
  EXPECT_GE(done, 1);
  EXPECT_LT(done, 4);

  // Refusals: mode 2 without a path, a piece that leaves the folder.
  messages.clear();
  Job().outputFolderMode = 2;
  EXPECT_FALSE(dialog.Start());
  Job().outputFolderMode = 1;
  Job().namePieces[0] = {1, u"..\\x"};
  EXPECT_FALSE(dialog.Start());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0], messages[1]);
  EXPECT_EQ(dialog.RunState(), BatchRunState::NoWorker);
}

// The program closing while a file is in hand: the wait for that file must not eat the
// program's quit, or the program would never end.
TEST_F(BatchWindowTest, AStopWaitingForTheFileInHandKeepsTheProgramsQuit) {
  cFolder folder;
  BatchFrameHooks().makeWorker = [] { return std::make_unique<cSlowWorker>(); };
  const auto paths = MakePictures(folder, 3, ".bmp");
  for (const auto& p : paths) dialog.GetList().AddPathRecursive(p.c_str());
  Job().changeFormat = true;
  Job().formatExtension = u"png";
  const int before = cSlowWorker::steps;
  ASSERT_TRUE(dialog.Start());
  ASSERT_TRUE(PumpUntil([&] { return cSlowWorker::steps > before; }));
  PostQuitMessage(7);
  dialog.OnCommand(ID_BATCH_STOP, 0, nullptr);
  EXPECT_EQ(dialog.RunState(), BatchRunState::NoWorker);
  MSG quit{};
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was lost";
  EXPECT_EQ(quit.wParam, WPARAM(7));
}

TEST_F(BatchWindowTest, AWholeRunWritesTheNamedFiles) {
  cFolder folder;
  const auto paths = MakePictures(folder, 3, ".jpg");
  BatchFrameHooks().askFilesToAdd = [&](Window::cWindow*) { return paths; };
  dialog.OnCommand(ID_BATCH_FILE_ADD_, 0, nullptr);
  ASSERT_EQ(dialog.GetList().GetItemCount(), 3);
  // The first file became the preview's sample.
  EXPECT_EQ(State(dialog, 33228).value, 0);
  Choose(panel.resize.mode.combo, panel.resize, IDC_RESIZE_PRESET, 3);
  panel.resize.width.box.SetValue(100, false);
  panel.resize.OnCommand(41187, 0x300, nullptr);
  panel.resize.height.box.SetValue(100, false);
  panel.resize.OnCommand(41186, 0x300, nullptr);
  Choose(panel.rename.preset.combo, panel.rename, IDC_RENAME_PRESET, 1);
  Choose(panel.format.format.combo, panel.format, IDC_FILE_FORMAT, 1);
  // The status bar's progress: its range the file count at the start, then the files done,
  // and empty again once the run has ended.
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  BatchFrameHooks().progress = [&](std::int64_t position, std::int64_t range) { progress.emplace_back(position, range); };
  dialog.OnCommand(ID_BATCH_START, 0, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return dialog.RunState() == BatchRunState::NoWorker; }));
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {{0, -1}, {0, 3}, {1, -1}, {2, -1}, {3, -1}, {0, 0}};
  EXPECT_EQ(progress, expected);
  for (int i = 0; i < 3; ++i) {
    const std::u16string name = u"20260309 " + std::u16string(1, char16_t(u'1' + i)) + u".png";
    EXPECT_EQ(Cell(dialog.GetList(), i, 3), u"True") << i;
    EXPECT_EQ(Cell(dialog.GetList(), i, 4), name) << i;
    const cPoint size = PictureSize((folder.path / "New").u16string() + u"\\" + name);
    EXPECT_EQ(size.x, 100) << i;
    EXPECT_EQ(size.y, 100) << i;
  }
  // Open Result shows the written file of the row, in the sub-folder.
  std::vector<std::u16string> opened;
  BatchFrameHooks().openInViewFrame = [&](const std::u16string& path) {
    opened.push_back(path);
    return true;
  };
  dialog.GetList().ClearSelection();
  dialog.GetList().SelectItem(1, false, false);
  EXPECT_TRUE(State(dialog, ID_BATCH_OPEN_RESULT).enabled);
  dialog.OnCommand(ID_BATCH_OPEN_RESULT, 0, nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder.File("New") + u"\\20260309 2.png");
}
