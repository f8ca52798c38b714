// The library dialog and its seven set dialogs as windows: creation, commands and
// list notifications by message, a dropped file list, and which sets HideIdleSetDialogs hides.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileformats/native/mv_file.h"
#include "presets/preset_folders.h"
#include "presets/set_dialog_win.h"
#include "resources/resource_ids.h"
#include "support/fake_data_object_win.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"

namespace {

using Container::cWideString;

// Drives real windows by SendMessageW, thread keyboard state and direct drop-target calls, then
// checks item lists, combo texts, files on disk and window styles. Each test builds its own
// cLibraryFixture, which points the global PresetHost and PresetPrompts callbacks at its members,
// writes two brush files and then creates the host and library windows. Applied brushes come back
// through cApplied, while name prompts take their answers from a queue. The callbacks stay
// installed for the fixture's whole life, so two fixtures must not be alive at once.
class cHost : public Window::cWindow {};

// Records the enabled state a dialog gives a control.
struct cControlModifierProbe : Window::cControlModifier {
  // id belongs to the base class, so it is set in the body and not in an initializer list.
  explicit cControlModifierProbe(std::int32_t command) { id = command; }
  void Enable(bool on) override { enabled = on; }
  // Starts true, so a later false proves that the dialog really called Enable(false).
  bool enabled = true;
};

// Takes the place of the brush kind's transfer and logs the name of each brush it is handed
// instead of changing a tool.
struct cApplied : tPresetTransfer<Morlaven::cImageBrush> {
  bool ApplyToCurrentTool(cPresetSetCore&, Morlaven::cImageBrush& item) override {
    // Copies the text, so the log stays valid after the brush itself is deleted.
    names.push_back(std::u16string(item.BrushName.View()));
    return true;
  }
  std::vector<std::u16string> names;
};

// Roots, ProgramPath and Has come from the base; this class adds the windows and the callbacks.
class cLibraryFixture : public cPresetFolders {
 public:
  cLibraryFixture() {
    PresetHost().roots = [this] { return Roots(); };
    // The lambda reads the member at call time, so a test may change tool or page after
    // construction and the dialogs see the new value.
    PresetHost().currentTool = [this] { return tool; };
    PresetHost().attributePage = [this] { return page; };
    PresetPrompts().askName = [this](Window::cWindow*, std::int32_t, std::int32_t, cWideString& name) {
      // With no answer queued the prompt returns false and leaves name untouched; otherwise
      // answers are used up first in, first out.
      if (answers.empty()) return false;
      name = answers.front().c_str();
      answers.erase(answers.begin());
      return true;
    };
    // Answers No to every question without opening a box, so no test waits for a user.
    PresetPrompts().messageBox = [](Window::cWindow*, const cWideString&, const cWideString&, std::uint32_t) {
      return kPromptNo;
    };
    // One user category with two brushes and one default category with a single brush; they are
    // written before the library window is created, so its first listing can find them.
    WriteBrushes(u"docs\\Library\\User\\Brushes\\Mine.mvb", {u"soft", u"hard"});
    WriteBrushes(u"program\\Library\\Default\\Brushes\\Basic.mvb", {u"basic"});
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a
    // constructor.
    EXPECT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 500, 400}, nullptr, 0, nullptr));
    EXPECT_TRUE(library.Create(&host));
    ShowWindow(library.GetHandle(), SW_SHOWNA);
    // Fills the 500 x 400 host, which is where the width of 500 in the layout checks comes from.
    MoveWindow(library.GetHandle(), 0, 0, 500, 400, TRUE);
    applied = std::make_shared<cApplied>();
    library.brush.Kind().transfer = applied;
  }
  ~cLibraryFixture() {
    library.Destroy();
    host.Destroy();
    // The lambdas hold this fixture's address, so they are dropped before it dies; the windows
    // that might call them are already destroyed by then.
    PresetHost() = cPresetHost{};
    PresetPrompts() = cPresetPrompts{};
  }
  // Saves one brush per name to a path under the program folder, creating the folders first. It
  // returns void because ASSERT_TRUE needs that; a failure leaves this method but does not stop
  // the calling test.
  void WriteBrushes(const std::u16string& relative, std::vector<const char16_t*> names) {
    std::vector<std::unique_ptr<Morlaven::cImageBrush>> brushes;
    for (const char16_t* n : names) {
      brushes.push_back(std::make_unique<Morlaven::cImageBrush>());
      brushes.back()->BrushName = n;
    }
    const std::u16string path = ProgramPath(relative);
    CreateDirectoryPath(path.c_str(), true);
    Morlaven::cMvFile file;
    ASSERT_TRUE(file.SaveBrushSet(brushes, path.c_str()));
  }
  // Returns the texts in list order, so an index from GetCurSel can be used directly on the
  // result.
  std::vector<std::u16string> ComboTexts(cPresetBasicDialogEx& set) {
    std::vector<std::u16string> out;
    cCategoryComboBox& combo = set.GetCategoryCombo();
    for (std::int64_t i = 0; i < combo.GetList().GetItemCount(); ++i) {
      cWideString t;
      combo.GetItemText(i, t);
      out.push_back(std::u16string(t.View()));
    }
    return out;
  }
  // Reads the window's own style bit. IsWindowVisible would also depend on every ancestor being
  // visible.
  bool Shown(Window::cWindow& w) { return (GetWindowLongW(w.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }

  // Declared before library, so it is destroyed after it.
  cHost host;
  cLibraryDialogEx library;
  std::shared_ptr<cApplied> applied;
  // Replies for askName, one per prompt.
  std::vector<std::u16string> answers;
  std::int32_t tool = ID_TOOL_BRUSH;
  std::int32_t page = -1;
};

TEST(LibraryDialog, HoldsTheSevenSetsEachWithItsCategoriesAndPreviewGrid) {
  cLibraryFixture f;
  cPresetBasicDialogEx* sets[] = {&f.library.gradation, &f.library.brush, &f.library.shape, &f.library.font,
                                  &f.library.path,      &f.library.frame, &f.library.style};
  for (cPresetBasicDialogEx* set : sets) {
    ASSERT_TRUE(set->GetHandle());
    EXPECT_EQ(GetParent(set->GetHandle()), f.library.GetHandle());
    EXPECT_TRUE(set->GetToolBar().GetHandle());
    EXPECT_EQ(set->GetToolBar().Buttons().Count(), 5u);
    EXPECT_EQ(GetDlgCtrlID(set->GetPresetList().GetHandle()), IDC_PRESET);
    // The low 16 bits of a window style belong to the control class; the mask drops general bits
    // such as WS_CHILD and WS_VISIBLE.
    EXPECT_EQ(GetWindowLongW(set->GetPresetList().GetHandle(), GWL_STYLE) & 0xFFFF, 0x11);
    EXPECT_TRUE(set->GetDropTarget());
    RECT r{};
    GetWindowRect(set->GetHandle(), &r);
    EXPECT_EQ(r.right - r.left, 500);
  }
  cBrushSetDialogEx& brush = f.library.brush;
  EXPECT_EQ(f.ComboTexts(brush), (std::vector<std::u16string>{u"Mine", u"Basic"}));
  // Index 0 is Mine, the last user category, with the default Basic following at 1.
  EXPECT_EQ(brush.GetCategoryCombo().separatorIndex, 0);
  EXPECT_EQ(brush.GetCategoryCombo().GetCurSel(), 0);
  ASSERT_EQ(brush.GetPresetList().GetItemCount(), 2);
  EXPECT_EQ(brush.GetPresetList().GetItem(0)->text, u"soft");
  // The grid item carries a plain pointer to the preset that Items() owns.
  EXPECT_EQ(brush.GetPresetList().GetItem(1)->userData, brush.Items()[1].get());
  EXPECT_EQ(brush.GetPresetList().GetItem(1)->imageIndex, 1);
  // Cells of 20F x 4F with the skin's font height F.
  const std::int32_t F = Skin::GetCurrentSkin()->FontHeight;
  EXPECT_EQ(brush.Core().Previews()[0]->width, 20 * F);
  EXPECT_EQ(brush.GetPresetList().GetCurrentImageSize(), (cPoint{20 * F, 4 * F}));
  // 500 wide: one row, the category box as wide as it may be, lying over its button.
  std::size_t index = 0;
  // Fetches the button and also its position, since GetButtonRect takes an index and not a
  // command.
  Window::cToolButton* category = brush.GetToolBar().Buttons().FindCommand(IDC_CATEGORY, &index);
  ASSERT_TRUE(category);
  EXPECT_EQ(category->size.x, cPresetBasicDialogEx::kCategoryMaxWidth);
  // Reads both rectangles afresh on each call, so it can be repeated after a resize. The combo's
  // screen rectangle is mapped to tool bar coordinates as two points, and only the horizontal
  // edges are compared.
  auto comboOverButton = [&] {
    const cRect button = brush.GetToolBar().GetButtonRect(index);
    RECT combo{};
    GetWindowRect(brush.GetCategoryCombo().GetHandle(), &combo);
    MapWindowPoints(nullptr, brush.GetToolBar().GetHandle(), reinterpret_cast<POINT*>(&combo), 2);
    EXPECT_EQ(combo.left, button.left);
    EXPECT_EQ(combo.right, button.right);
  };
  comboOverButton();
  // Checks the bottom edge as well as the right one, so a button that wraps to a new row without
  // the bar growing is caught.
  auto buttonsInside = [&](int width) {
    RECT bar{};
    GetClientRect(brush.GetToolBar().GetHandle(), &bar);
    EXPECT_EQ(bar.right, width);
    for (std::size_t i = 0; i < brush.GetToolBar().Buttons().Count(); ++i) {
      const cRect r = brush.GetToolBar().GetButtonRect(i);
      EXPECT_LE(r.right, width) << "button " << i;
      EXPECT_LE(r.bottom, bar.bottom) << "button " << i;
    }
  };
  buttonsInside(500);
  // As narrow as a drop-down in the tool options: the buttons take a second row and the
  // box keeps a width a category name fits in.
  SetWindowPos(brush.GetHandle(), nullptr, 0, 0, 210, 300, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  buttonsInside(210);
  EXPECT_GE(category->size.x, cPresetBasicDialogEx::kCategoryMinWidth);
  comboOverButton();
  RECT list{};
  GetWindowRect(brush.GetPresetList().GetHandle(), &list);
  RECT bar{};
  GetWindowRect(brush.GetToolBar().GetHandle(), &bar);
  // Both rectangles are in screen coordinates, so equality means the list begins exactly where the
  // taller bar ends, with neither gap nor overlap.
  EXPECT_EQ(list.top, bar.bottom);
  EXPECT_GT(bar.bottom - bar.top, 60);
}

TEST(LibraryDialog, CommandsAndListNotificationsByMessage) {
  cLibraryFixture f;
  cBrushSetDialogEx& brush = f.library.brush;
  // A double click on a preset applies it (the list's notification code 0).
  brush.GetPresetList().SetCurrentItem(1);
  Window::cListBox::cNotify n;
  n.window = brush.GetPresetList().GetHandle();
  n.id = IDC_PRESET;
  n.code = Window::cListBox::kNotifyActivate;
  n.index = 1;
  // SendMessageW returns only after the message is handled, so passing the address of a local is
  // fine here.
  SendMessageW(brush.GetHandle(), WM_NOTIFY, IDC_PRESET, reinterpret_cast<LPARAM>(&n));
  EXPECT_EQ(f.applied->names, (std::vector<std::u16string>{u"hard"}));
  // Delete by the button's command; the file keeps both until the next save.
  SendMessageW(brush.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_DELETE, 0), 0);
  EXPECT_EQ(brush.GetPresetList().GetItemCount(), 1);
  // The deleted preset was the last one, at index 1, so the selection falls back to the one left
  // at 0.
  EXPECT_EQ(brush.GetPresetList().GetCurrentIndex(), 0);
  // New Category through the library dialog's own command routing reaches a set.
  f.answers = {u"Fresh"};
  // This command prompts for a name and takes Fresh from the queue; with an empty queue the prompt
  // would count as cancelled.
  SendMessageW(brush.GetHandle(), WM_COMMAND, MAKEWPARAM(ID_LIBRARY_CATEGORY_NEW, 0), 0);
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/Fresh.mvb"));
  EXPECT_EQ(brush.GetCurrentCategoryName(), u"Fresh");
  EXPECT_EQ(f.ComboTexts(brush)[std::size_t(brush.GetCategoryCombo().GetCurSel())], u"Fresh");
  // The switch wrote the deletion back to Mine.
  std::vector<std::unique_ptr<Morlaven::cImageBrush>> back;
  Morlaven::cMvFile file;
  // Loads the file into a separate vector, so the check sees what is on disk and not the dialog's
  // own items.
  ASSERT_TRUE(file.LoadBrushSet(back, f.ProgramPath(u"docs\\Library\\User\\Brushes\\Mine.mvb").c_str()));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->BrushName, u"soft");
  // Choosing in the combo box switches back.
  brush.GetCategoryCombo().SetCurSel(0);
  // The selection was set in code, so the command that a user's choice would send is sent by hand.
  SendMessageW(brush.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_CATEGORY, 0), 0);
  // Compares with the first entry's text and not a fixed name, so the check does not rely on how
  // Mine and Fresh are ordered.
  EXPECT_EQ(std::u16string(brush.GetCurrentCategoryName().View()), f.ComboTexts(brush)[0]);
  // Buttons follow the category: a default one has Add, Replace and Delete grey.
  const std::int64_t basic = std::int64_t(f.ComboTexts(brush).size()) - 1;
  brush.GetCategoryCombo().SetCurSel(basic);
  SendMessageW(brush.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_CATEGORY, 0), 0);
  ASSERT_TRUE(brush.IsDefaultCategory());
  for (std::int32_t id : {IDC_ADD, IDC_REPLACE, IDC_DELETE}) {
    cControlModifierProbe probe(id);
    // True means the dialog recognised the command; the probe then holds the state it chose.
    EXPECT_TRUE(brush.OnUpdateControl(&probe));
    EXPECT_FALSE(probe.enabled) << id;
  }
  // WM_USER+1 is swallowed.
  EXPECT_EQ(SendMessageW(brush.GetHandle(), WM_USER + 1, 0, 0), 0);
}

// The dialog's keys as the preset list gets them, the modifiers held as a user holds them.
TEST(LibraryDialog, KeysInThePresetListRunTheToolBarsCommandsAndStepTheCategories) {
  cLibraryFixture f;
  cBrushSetDialogEx& brush = f.library.brush;
  // Sets the thread's key table, where 0x80 marks a key as down, sends the key straight to the
  // list, then clears the table so that a held Ctrl does not leak into the next press. The final 1
  // is the repeat count.
  auto press = [&](std::uint32_t key, std::initializer_list<int> held) {
    BYTE keys[256] = {};
    for (int k : held) keys[k] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(brush.GetPresetList().GetHandle(), WM_KEYDOWN, key, 1);
    BYTE none[256] = {};
    SetKeyboardState(none);
  };
  ASSERT_EQ(brush.GetCurrentCategoryName(), u"Mine");
  ASSERT_EQ(brush.Items().size(), 2u);
  // Delete removes the current preset; with none current it does nothing.
  brush.GetPresetList().SetCurrentItem(0);
  press(VK_DELETE, {});
  ASSERT_EQ(brush.Items().size(), 1u);
  // Ctrl+Page Down and Up step through the categories, as the combo box shows them.
  press(VK_NEXT, {VK_CONTROL});
  EXPECT_EQ(brush.GetCurrentCategoryName(), u"Basic");
  EXPECT_EQ(brush.GetCategoryCombo().GetCurSel(), 1);
  // Delete in a shipped category is refused: its presets stay.
  const std::size_t shipped = brush.Items().size();
  brush.GetPresetList().SetCurrentItem(0);
  press(VK_DELETE, {});
  EXPECT_EQ(brush.Items().size(), shipped);
  press(VK_PRIOR, {VK_CONTROL});
  EXPECT_EQ(brush.GetCurrentCategoryName(), u"Mine");
  EXPECT_EQ(brush.GetCategoryCombo().GetCurSel(), 0);
  // One and not two: the earlier deletion outlived the trip to Basic and back.
  EXPECT_EQ(brush.Items().size(), 1u);
  // The tips name the keys.
  EXPECT_NE(cPresetBasicDialogEx::Keys().FindByCommand(IDC_DELETE), nullptr);
  EXPECT_EQ(cPresetBasicDialogEx::Keys().FindByCommand(IDC_ADD)->key, VK_INSERT);
}

TEST(LibraryDialog, ADroppedFileListIsCopiedIntoTheSetsFolder) {
  cLibraryFixture f;
  f.WriteBrushes(u"in\\Dropped.mvb", {u"x", u"y", u"z"});
  cBrushSetDialogEx& brush = f.library.brush;
  const std::u16string source = f.ProgramPath(u"in\\Dropped.mvb");
  // Only the name is passed and no such file is written here. It stands first in the list, so the
  // set must get past it to reach the brush file.
  const std::u16string text = f.ProgramPath(u"in\\note.txt");
  // wchar_t and char16_t are both 16 bits wide on Windows, which the casts rely on.
  FakeData::cDataObject files = FakeData::Files({reinterpret_cast<const wchar_t*>(text.c_str()),
                                                reinterpret_cast<const wchar_t*>(source.c_str())});
  DWORD effect = DROPEFFECT_COPY;
  ASSERT_TRUE(brush.GetDropTarget());
  // OLE calls DragEnter before Drop, and the test keeps that order.
  EXPECT_EQ(brush.GetDropTarget()->DragEnter(&files, 0, POINTL{10, 10}, &effect), S_OK);
  EXPECT_EQ(brush.GetDropTarget()->Drop(&files, 0, POINTL{10, 10}, &effect), S_OK);
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/Dropped.mvb"));
  EXPECT_EQ(brush.GetCurrentCategoryName(), u"Dropped");
  // Three presets show that the copied file was also loaded as the current category.
  EXPECT_EQ(brush.GetPresetList().GetItemCount(), 3);
  // The other sets took nothing.
  EXPECT_FALSE(f.Has("docs/Library/User/Gradations"));
}

TEST(LibraryDialog, HideIdleSetDialogsByToolAndPage) {
  // Only the style dialog's result differs between rows: it stays for the style tool, and for the
  // select tool on page 2 alone.
  struct cRow {
    std::int32_t tool, page;
    bool styleShown;
  } rows[] = {
      {ID_TOOL_BRUSH, -1, false}, {ID_TOOL_STYLE, -1, true}, {ID_TOOL_SELECT, 2, true},
      {ID_TOOL_SELECT, 1, false}, {ID_TOOL_SELECT, -1, false},
  };
  for (const cRow& r : rows) {
    // A fresh fixture per row keeps one row's hidden windows from affecting the next.
    cLibraryFixture f;
    f.tool = r.tool;
    f.page = r.page;
    cPresetBasicDialogEx* all[] = {&f.library.gradation, &f.library.brush, &f.library.shape, &f.library.font,
                                   &f.library.path,      &f.library.frame, &f.library.style};
    // Shows every set first, so one found hidden afterwards was hidden by HideIdleSetDialogs.
    for (cPresetBasicDialogEx* set : all) ShowWindow(set->GetHandle(), SW_SHOWNA);
    f.library.HideIdleSetDialogs();
    EXPECT_FALSE(f.Shown(f.library.brush));
    EXPECT_FALSE(f.Shown(f.library.shape));
    EXPECT_FALSE(f.Shown(f.library.font));
    EXPECT_TRUE(f.Shown(f.library.gradation));
    EXPECT_TRUE(f.Shown(f.library.path));
    EXPECT_TRUE(f.Shown(f.library.frame));
    EXPECT_EQ(f.Shown(f.library.style), r.styleShown) << r.tool << " " << r.page;
  }
  // The library tool shows one set under the kind tabs.
  cLibraryFixture f;
  // A new fixture with the default brush tool; the loop then expects exactly one of the sets to be
  // visible.
  f.library.ShowSet(cLibraryDialogEx::kStyle);
  for (std::int32_t k = 0; k < cLibraryDialogEx::kKindCount; ++k)
    EXPECT_EQ(f.Shown(f.library.SetDialog(k)), k == cLibraryDialogEx::kStyle) << k;
}

}  // namespace
