/*
 * Checks how command states reach real dialog items and menu items. A fake target looks up each id
 * in a table and answers through whichever modifier it is handed, so the same target serves both
 * tests. The dialog test sets the ids itself, while the menu test leaves the walk over the items
 * to UpdateMenuCommandStates and checks which ids were asked. Both change the table and update
 * again, because states have to be cleared as well as set.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "toolkit/core/control_modifier.h"
#include "toolkit/core/window.h"

using Window::cControlModifier;
using Window::cWindow;

namespace {

// A command target that answers from a table of command states and records what it
// was asked.
struct cState {
  bool enabled = true;
  int mark = 0;  // 0 none, 1 check, 2 radio
  bool marked = false;
};
class cStateSource : public cWindow {
 public:
  // The id is recorded before the lookup, so asked also lists commands the target does not know.
  // For those it returns false without touching the modifier.
  bool OnUpdateControl(cControlModifier* modifier) override {
    asked.push_back(modifier->id);
    const auto found = states.find(modifier->id);
    if (found == states.end()) return false;
    modifier->Enable(found->second.enabled);
    if (found->second.mark == 1) modifier->Check(found->second.marked);
    if (found->second.mark == 2) modifier->CheckRadio(found->second.marked);
    return true;
  }
  std::map<std::int32_t, cState> states;
  std::vector<std::int32_t> asked;
};

// An in-memory dialog template: a push button, a check box, a radio button and a static.
class cDialogTemplate {
 public:
  cDialogTemplate() {
    Align();
    Put(DWORD(WS_POPUP | DS_SETFONT));
    Put(DWORD(0));
    // The item count in the header has to match the number of Item calls below, as the system
    // reads that many items.
    Put(WORD(4));
    Put(WORD(0), WORD(0), WORD(200), WORD(100));
    Put(WORD(0), WORD(0));  // no menu, the dialog class
    Text(u"States");
    // The point size and the face name are present because the style has DS_SETFONT.
    Put(WORD(8));
    Text(u"MS Shell Dlg");
    Item(101, BS_PUSHBUTTON, u"Push");
    Item(102, BS_AUTOCHECKBOX, u"Check");
    Item(103, BS_AUTORADIOBUTTON, u"Radio");
    Item(104, 0, u"Label", 0x0082);
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

 private:
  template <class... T>
  void Put(T... values) {
    (PutOne(values), ...);
  }
  // The argument's type decides whether one or two words are written, which is why the values are
  // cast at each call. A DWORD goes in low word first.
  void PutOne(WORD w) { m_words.push_back(w); }
  void PutOne(DWORD d) {
    m_words.push_back(WORD(d & 0xFFFF));
    m_words.push_back(WORD(d >> 16));
  }
  void Text(const char16_t* text) {
    // The loop tests after copying, so the terminating zero is written too, and an empty text
    // still gives one word.
    do m_words.push_back(*text); while (*text++);
  }
  // Each item must start on a DWORD boundary. The buffer counts 16-bit words, so an even count is
  // a multiple of four bytes.
  void Align() {
    while (m_words.size() % 2) m_words.push_back(0);
  }
  void Item(WORD id, DWORD style, const char16_t* text, WORD atom = 0x0080) {
    Align();
    Put(DWORD(WS_CHILD | WS_VISIBLE | style), DWORD(0));
    // Items stand 15 units apart by id: 101 is at y = 10 and 104 at y = 55.
    Put(WORD(10), WORD(10 + 15 * (id - 101)), WORD(60), WORD(12), id);
    Put(WORD(0xFFFF), atom);
    Text(text);
    // A zero size says that no creation data follows.
    Put(WORD(0));
  }
  std::vector<WORD> m_words;
};

// FALSE leaves every message to the dialog manager's default handling.
INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

TEST(CommandStates, DialogItemsTakeTheStatesTheirTargetAnswers) {
  cDialogTemplate dialogTemplate;
  HWND handle = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.Get(), nullptr, NoDialogProc, 0);
  ASSERT_NE(handle, nullptr);
  Window::cCommonControl dialog;
  ASSERT_TRUE(dialog.Subclass(handle, 0));

  cStateSource source;
  source.states[101] = {false, 0, false};
  source.states[102] = {true, 1, true};
  source.states[103] = {false, 2, true};
  source.states[105] = {false, 1, true};  // a command the dialog has no item for
  auto pull = [&] {
    Window::cDialogModifier modifier(&dialog);
    // Item 104 has no entry in the table, and 105 has an entry but no item. Both must pass without
    // effect.
    for (std::int32_t id : {101, 102, 103, 104, 105}) {
      modifier.id = id;
      source.OnUpdateControl(&modifier);
    }
  };
  pull();
  struct Expect {
    int id;
    bool enabled;
    UINT checked;
  };
  auto check = [&](std::initializer_list<Expect> rows) {
    for (const Expect& e : rows) {
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(handle, e.id)) != FALSE, e.enabled) << e.id;
      EXPECT_EQ(IsDlgButtonChecked(handle, e.id), e.checked) << e.id;
    }
  };
  // Item 103 is disabled and still marked, so the two states are set independently. Item 104 keeps
  // what it was created with.
  check({{101, false, BST_UNCHECKED}, {102, true, BST_CHECKED}, {103, false, BST_CHECKED}, {104, true, BST_UNCHECKED}});
  EXPECT_EQ(GetDlgItem(handle, 105), nullptr);

  // The next pull follows the target's new answers.
  source.states[101].enabled = true;
  source.states[102].marked = false;
  source.states[103] = {true, 2, false};
  pull();
  check({{101, true, BST_UNCHECKED}, {102, true, BST_UNCHECKED}, {103, true, BST_UNCHECKED}});
  DestroyWindow(handle);
}

namespace {

struct cMenuItemState {
  bool grayed, checked, radio;
};
cMenuItemState ReadItem(HMENU menu, UINT id) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  // The radio mark is part of the item's type, not its state, so both have to be requested.
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  EXPECT_TRUE(GetMenuItemInfoW(menu, id, FALSE, &info)) << id;
  return {(info.fState & MFS_GRAYED) != 0, (info.fState & MFS_CHECKED) != 0, (info.fType & MFT_RADIOCHECK) != 0};
}

}  // namespace

TEST(CommandStates, MenuItemsOfAPopupTakeTheirStatesBeforeItOpens) {
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 205, L"Inner");
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 201, L"Cut");
  AppendMenuW(popup, MF_STRING, 202, L"Grid");
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  // Appending the submenu hands it to the popup, so destroying the popup at the end frees both.
  AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"More");
  AppendMenuW(popup, MF_STRING, 203, L"Round");
  AppendMenuW(popup, MF_STRING, 204, L"Unknown");

  cStateSource source;
  source.states[201] = {false, 0, false};
  source.states[202] = {true, 1, true};
  source.states[203] = {true, 2, true};
  source.states[205] = {false, 0, false};
  // One level is updated per call. Item 205 would be grayed by its table entry, so finding it
  // enabled later shows that the submenu was left alone.
  Window::UpdateMenuCommandStates(popup, &source);
  // Only command items are offered: not the separator, not the submenu or its items.
  EXPECT_EQ(source.asked, (std::vector<std::int32_t>{201, 202, 203, 204}));

  struct Row {
    UINT id;
    cMenuItemState state;
  } rows[] = {
      {201, {true, false, false}},
      {202, {false, true, false}},
      {203, {false, true, true}},
      {204, {false, false, false}},
  };
  for (const Row& r : rows) {
    const cMenuItemState got = ReadItem(popup, r.id);
    EXPECT_EQ(got.grayed, r.state.grayed) << r.id;
    EXPECT_EQ(got.checked, r.state.checked) << r.id;
    EXPECT_EQ(got.radio, r.state.radio) << r.id;
  }
  EXPECT_FALSE(ReadItem(sub, 205).grayed);

  // Turned the other way on the next opening.
  source.states[201].enabled = true;
  source.states[202] = {false, 1, false};
  source.states[203] = {true, 2, false};
  // Clears the record of the first pass; the second is judged by the items' states.
  source.asked.clear();
  Window::UpdateMenuCommandStates(popup, &source);
  EXPECT_FALSE(ReadItem(popup, 201).grayed);
  EXPECT_TRUE(ReadItem(popup, 202).grayed);
  EXPECT_FALSE(ReadItem(popup, 202).checked);
  EXPECT_FALSE(ReadItem(popup, 203).checked);
  DestroyMenu(popup);
}
