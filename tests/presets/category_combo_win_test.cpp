// The category chooser as the set dialogs show it: kind icons and texts in the closed
// box and the open list, the line under the last user category only in the list, and
// the preset drop target with the files of a drop or a plain text.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/application.h"
#include "presets/category_combo.h"
#include "presets/preset_drop_target_win.h"
#include "raster/gdi_win.h"
#include "support/fake_data_object_win.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/skin/skin_colors.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace {

// Draws the category combo's entries into a white memory picture and reads the pixels back, so the
// places of icon, text and line are checked as coordinates and colours. A global environment
// starts the toolkit with a skin it owns and withdraws the application pointer at the end. The
// combo tests share a fixture of six entries, and their expected values rest on its order: index 2
// carries the separator and index 4 has an empty text. The drop target is tested without a window
// by calling its drag methods directly and counting what reaches the owner.
class cToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    skin.FontHeight = 12;
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    // GetModuleHandleW adds no reference to the module, so nothing here has to free this handle.
    App().GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    Application::g_app = &App();
  }
  void TearDown() override { Application::g_app = nullptr; }
  // Built on the first call and the same object afterwards, so the address kept in g_app stays
  // valid until TearDown clears it.
  static Application::cWinApp& App() {
    static Application::cWinApp app;
    return app;
  }
  TestSkin::cTestSkin skin;
};
// GoogleTest takes ownership of the environment, so it is not deleted here. The initialiser of
// this variable registers it before main starts the tests.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new cToolkitEnvironment);

constexpr std::uint32_t kWhite = 0xFFFFFF;
// Colours of the art (scripts/make_category_art.py): the folder bodies.
constexpr std::uint32_t kUserBody = 0xF2B13C;
constexpr std::uint32_t kDefaultBody = 0x9CB4CC;

// Drops the top byte, so a skin colour compares equal to a pixel from cCanvas::At, which is masked
// the same way.
std::uint32_t Rgb(Painter::Color c) { return c & 0xFFFFFF; }

// A white memory picture the entries are drawn into.
struct cCanvas {
  // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed Create is
  // reported and the code runs on.
  cCanvas(int w, int h) {
    EXPECT_TRUE(dc.Create(SIZE{w, h}));
    dc.FillSolidRect(cRect(0, 0, w, h), 0xFFFFFFFF);
    GdiFlush();
  }
  std::uint32_t At(int x, int y) {
    // GDI may hold drawing calls back in a batch. Without the flush the picture's memory could
    // still show the state before the last drawing.
    GdiFlush();
    return dc.picture.GetPixel(x, y) & 0xFFFFFF;
  }
  // Whether any pixel of the columns [from, to) differs from white.
  bool Inked(int from, int to, int height) {
    // Stops at the first pixel that is not white. An empty column range counts as not inked.
    for (int y = 0; y < height; ++y)
      for (int x = from; x < to; ++x)
        if (At(x, y) != kWhite) return true;
    return false;
  }
  GDI::cPictureDC dc;
};

class cParent : public Window::cWindow {};

struct cComboFixture {
  // Indexes 0 to 2 are user categories and 3 to 5 default ones. Adding or moving an entry shifts
  // the indexes, the separator and the count of 6 that the tests use.
  cComboFixture() {
    EXPECT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 300, 300}, nullptr, 0, nullptr));
    // The height of 200 includes the dropped list, as usual for a drop-down combo box, and not
    // just the closed box.
    HWND h = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 160, 200,
                             parent.GetHandle(), reinterpret_cast<HMENU>(INT_PTR(50)), GetModuleHandleW(nullptr),
                             nullptr);
    // The system control exists first and the toolkit object is then attached to it, so the
    // entries below go in through the subclassed combo.
    EXPECT_TRUE(combo.Subclass(h, 0));
    combo.AddCategory(u"Mine", cCategoryComboBox::kUserCategory);
    combo.AddCategory(u"Sketches", cCategoryComboBox::kUserCategory);
    combo.AddCategory(u"Last of mine", cCategoryComboBox::kUserCategory);
    combo.AddCategory(u"Basic", cCategoryComboBox::kDefaultCategory);
    combo.AddCategory(u"", cCategoryComboBox::kDefaultCategory);
    combo.AddCategory(u"Natural", cCategoryComboBox::kDefaultCategory);
    // Index 2 is "Last of mine", the last entry added as kUserCategory.
    combo.separatorIndex = 2;
    combo.SetCurSel(-1);
  }
  ~cComboFixture() {
    // The list is closed before its combo goes, and the child window is destroyed before its
    // parent.
    combo.HideDropDown();
    combo.Destroy();
    parent.Destroy();
  }
  Painter::Color Line() {
    // The combo's own skin wins when it has one, otherwise the current skin gives the line colour.
    Skin::cSkin* skin = combo.GetSkin() ? combo.GetSkin() : Skin::GetCurrentSkin();
    return skin->GetColor(Skin::LineColor);
  }
  cParent parent;
  cCategoryComboBox combo;
};

}  // namespace

TEST(CategoryCombo, IconsOfTheKindAndTextsFromLeftPlusEighteen) {
  cComboFixture f;
  ASSERT_EQ(f.combo.icons.Size(), 2u) << "bitmap 164 cut into two 16 x 16 icons";
  const cRect row(0, 0, 140, 20);
  // The icon's top is (top + bottom - 16) / 2 = 2; (3, 8) of the icon is the folder's body.
  struct cCase {
    std::int64_t index;
    std::uint32_t body;
  };
  // One entry of each kind: index 0 is a user category and index 3 a default one, so swapped icons
  // would fail on the body colour.
  for (const cCase& c : {cCase{0, kUserBody}, cCase{3, kDefaultBody}}) {
    cCanvas canvas(140, 20);
    f.combo.DrawItem(canvas.dc, c.index, row, 0);
    EXPECT_EQ(canvas.At(3, 2 + 8), c.body) << "entry " << c.index;
    EXPECT_EQ(canvas.At(0, 1), kWhite) << "nothing above the icon";
    // The icon fills columns 0 to 15 and the text starts at 18, which leaves columns 16 and 17
    // white.
    EXPECT_FALSE(canvas.Inked(16, 18, 20)) << "the gap between icon and text";
    EXPECT_TRUE(canvas.Inked(18, 140, 20)) << "the text";
  }
  // An empty entry draws neither icon nor text.
  cCanvas empty(140, 20);
  // Entry 4 has a kind but an empty text, and the missing text is enough to suppress the icon too.
  f.combo.DrawItem(empty.dc, 4, row, 0);
  EXPECT_FALSE(empty.Inked(0, 140, 20));
  // Without the bitmap the text still starts at left + 18.
  f.combo.icons.Clear();
  cCanvas bare(140, 20);
  f.combo.DrawItem(bare.dc, 0, row, 0);
  EXPECT_FALSE(bare.Inked(0, 18, 20));
  EXPECT_TRUE(bare.Inked(18, 140, 20));
}

TEST(CategoryCombo, TheSeparatorLineIsInTheListOnlyUnderItsEntry) {
  cComboFixture f;
  Window::cComboListBox& list = f.combo.GetList();
  ASSERT_EQ(list.GetItemCount(), 6);
  const std::uint32_t line = Rgb(f.Line());
  f.combo.ShowDropDown();  // lays the list out
  Window::cListBox::cItemRects last;
  ASSERT_TRUE(list.GetItemRect(5, last));
  ASSERT_GT(last.cell.right, 0);
  // The last entry's bottom edge gives the height, so one canvas holds all six entries at their
  // list positions.
  cCanvas canvas(last.cell.right, last.cell.bottom);
  // All entries are drawn before the first pixel is checked, so a line painted over by the entry
  // below it would be noticed.
  for (std::int64_t i = 0; i < 6; ++i) {
    Window::cListBox::cItemRects rects;
    ASSERT_TRUE(list.GetItemRect(i, rects));
    f.combo.DrawListItem(canvas.dc, i, list.GetItem(i), rects);
  }
  for (std::int64_t i = 0; i < 6; ++i) {
    Window::cListBox::cItemRects rects;
    ASSERT_TRUE(list.GetItemRect(i, rects));
    const int x = rects.cell.right - 3;
    // Comparing the match with i == 2 checks both ways: the line must be under entry 2 and must be
    // missing under the other five.
    EXPECT_EQ(canvas.At(x, rects.cell.bottom - 1) == line, i == 2) << "entry " << i;
    EXPECT_NE(canvas.At(x, rects.cell.bottom - 2), line) << "entry " << i << ": one pixel high";
    EXPECT_EQ(canvas.At(rects.cell.left, rects.cell.bottom - 1) == line, i == 2) << "across the whole width";
  }
  // The closed box showing the separator entry never shows the line.
  f.combo.HideDropDown();
  f.combo.SetCurSel(2);
  cCanvas box(160, 20);
  // Index -1 stands for the current entry, here entry 2 as selected just above. State and
  // rectangle are otherwise those of a plain closed box.
  f.combo.DrawItem(box.dc, -1, cRect(0, 0, 160, 20), 0);
  EXPECT_TRUE(box.Inked(18, 160, 20)) << "the current entry's text";
  // Row 19 is the bottom row of a box 20 high, where the line would lie if the closed box drew it.
  for (int x = 0; x < 160; ++x) ASSERT_NE(box.At(x, 19), line) << "x " << x;
}

TEST(CategoryCombo, TheOpenListDrawsTheLineThroughItsOwnNotification) {
  cComboFixture f;
  const std::uint32_t line = Rgb(f.Line());
  f.combo.ShowDropDown();
  Window::cComboListBox& list = f.combo.GetList();
  ASSERT_TRUE(IsWindowVisible(list.GetHandle()));
  // Forces the pending paint now, so the pixels taken next come from a list that has been drawn.
  UpdateWindow(list.GetHandle());
  TestSkin::cClientPixels pixels(list.GetHandle());
  int checked = 0;
  for (std::int64_t i = 0; i < 6; ++i) {
    Window::cListBox::cItemRects rects;
    // Entries that are cut off or have no rectangle are passed over, since their bottom row cannot
    // be read from the client area.
    if (!list.GetItemRect(i, rects) || rects.cell.bottom > pixels.height) continue;
    ++checked;
    EXPECT_EQ(pixels.At(rects.cell.right - 3, rects.cell.bottom - 1) == line, i == 2) << "entry " << i;
  }
  // Keeps the loop from passing merely because it skipped the entries.
  EXPECT_GE(checked, 4);
}

// --- the preset drop target ---

namespace {

class cDropOwner : public cPresetFilesDropOwner {
 public:
  void OnFilesDropped(const Container::cStringList& files, cPoint point) override {
    ++calls;
    // The names are replaced at each drop while calls keeps counting, so the list holds the files
    // of the last drop alone.
    names.clear();
    for (std::size_t i = 0; i < files.GetCount(); ++i)
      names.emplace_back(files[i].c_str(), files[i].c_str() + files[i].GetLength());
    at = point;
  }
  int calls = 0;
  std::vector<std::u16string> names;
  cPoint at{};
};

}  // namespace

TEST(PresetDropTarget, CopyCursorForAnyDragAndOnlyFilesReachTheOwner) {
  cDropOwner owner;
  // The target is a reference-counted COM object, given up by Release at the end and not by
  // delete. The owner is declared first and outlives it.
  auto* target = new cPresetFileDropTarget(nullptr, &owner);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragOver(0, POINTL{5, 5}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "no drag entered yet";

  FakeData::cDataObject text = FakeData::PlainText(L"not a file");
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(&text, 0, POINTL{5, 5}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  // The incoming effect is set to move, and Shift is held, to show that the copy answer comes from
  // the target and is not left over from the call before.
  effect = DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragOver(MK_SHIFT, POINTL{6, 6}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->Drop(&text, 0, POINTL{6, 6}, &effect), S_OK);
  EXPECT_EQ(owner.calls, 0) << "plain text adds nothing";
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY)) << "the effect is left as it was";

  FakeData::cDataObject files = FakeData::Files({L"C:\\brushes\\soft.mvb", L"D:\\more\\hard.mvb"});
  // The target was made with a null window, and the point 120, 45 reaches the owner unchanged.
  EXPECT_EQ(target->Drop(&files, 0, POINTL{120, 45}, &effect), S_OK);
  ASSERT_EQ(owner.calls, 1);
  ASSERT_EQ(owner.names.size(), 2u);
  EXPECT_EQ(owner.names[0], u"C:\\brushes\\soft.mvb");
  EXPECT_EQ(owner.names[1], u"D:\\more\\hard.mvb");
  EXPECT_EQ(owner.at.x, 120);
  EXPECT_EQ(owner.at.y, 45);

  // The format is the right one but the block is cut short. The drop still returns S_OK, and the
  // call count stays at 1.
  FakeData::cDataObject broken(CF_HDROP, FakeData::TruncatedDropBlock({L"C:\\a.mvb", L"C:\\b.mvb"}));
  EXPECT_EQ(target->Drop(&broken, 0, POINTL{1, 1}, &effect), S_OK);
  EXPECT_EQ(owner.calls, 1) << "a damaged block gives no names";
  target->Release();
}

// The open drop-down as a user sees it: runs only when MORLAVEN_SHOW_SECONDS is set.
TEST(CategoryComboLook, TheOpenDropDown) {
  const char* seconds = std::getenv("MORLAVEN_SHOW_SECONDS");
  if (!seconds) GTEST_SKIP() << "set MORLAVEN_SHOW_SECONDS to look";
  Skin::cFlatSkin skin;
  skin.SetColors(nullptr);
  TestSkin::cSkinScope scope(&skin);
  cComboFixture f;
  SetWindowPos(f.parent.GetHandle(), nullptr, 60, 60, 300, 300, SWP_NOZORDER);
  f.combo.SetCurSel(1);
  f.combo.ShowDropDown();
  // The value is in seconds: "5" keeps the window for 5000 ms. Text that is not a number gives 0
  // from atoi, and the loop ends at once.
  const DWORD end = GetTickCount() + DWORD(std::atoi(seconds)) * 1000;
  while (GetTickCount() < end) {
    TestSkin::PumpMessages();
    Sleep(20);
  }
}
