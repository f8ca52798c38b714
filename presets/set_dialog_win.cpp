/*
 * Puts a window around a preset core: a tool bar with a category box laid over one of its buttons,
 * and a list of previews below. Keys, buttons and menu choices end in the dialog's OnCommand,
 * which passes most of them to the core; the core answers through the view methods, which refill
 * the box and the list. The core owns the preview pictures and the dialog keeps only raw pointers
 * to them, collected again on each refill or removal. A second dialog hosts one set dialog per
 * kind, stacks them in one rectangle and shows the chosen one under a row of tabs.
 */
#include <windows.h>
#include <ole2.h>

#include "presets/set_dialog_win.h"

#include <algorithm>

#include "editor/tools/tool_registry.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"

namespace {

// The IDC_CATEGORY entry only reserves room in the bar; the combo box is placed over that button.
const Window::cToolButtonSetEntry kToolEntries[] = {
    {IDC_CATEGORY, IDC_CATEGORY, nullptr}, {IDC_CATEGORY_OPTIONS, IDC_CATEGORY_OPTIONS, nullptr},
    {IDC_ADD, IDC_ADD, nullptr},           {IDC_REPLACE, IDC_REPLACE, nullptr},
    {IDC_DELETE, IDC_DELETE, nullptr},
};

// The count 5 has to stay equal to the number of entries in kToolEntries.
const Window::cToolButtonSet kToolSet{cPresetBasicDialogEx::kToolBarBitmap, 32, nullptr, kToolEntries, 5, {4, 4}, {0, 0}};

// Takes edges, while MoveWindow wants a position and a size. A window that is not created yet is
// skipped, so layout code may run before all children exist.
void Place(Window::cWindow& w, const cRect& r) {
  if (w.GetHandle()) MoveWindow(w.GetHandle(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Reads the window's own style bit. IsWindowVisible would also need every parent to be visible,
// and would report a shown set as hidden while its host is hidden.
bool IsShown(const Window::cWindow& w) {
  return w.GetHandle() && (GetWindowLongW(w.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

// The high bit means the key is down; the low bit is only the toggle state and is masked out.
bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// What the tips name; the first entry of a command is its tip's key.
const cAccelEntry kSetKeys[] = {
    {kAccelVirtKey, VK_INSERT, IDC_ADD},
    {kAccelVirtKey, VK_DELETE, IDC_DELETE},
    {kAccelVirtKey | kAccelControl, 'R', IDC_REPLACE},
    {kAccelVirtKey | kAccelShift, VK_F10, IDC_CATEGORY_OPTIONS},
    {kAccelVirtKey, VK_F4, IDC_CATEGORY},
};

}  // namespace

// A key the dialog takes stops here, so the list box does not also act on it.
void cPresetListBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (owner && owner->HandleKey(key)) return;
  Window::cListBox::OnKeyDown(key, repeat, flags);
}

// Only F10 is offered to the dialog. Without Shift, HandleKey declines it and the list box gets it
// as usual.
void cPresetListBox::OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_F10 && owner && owner->HandleKey(key)) return;
  Window::cListBox::OnSysKeyDown(key, repeat, flags);
}

// Built once, on the first call, and kept for the rest of the run, so the tool bar can be given
// its address.
const cAcceleratorTable& cPresetBasicDialogEx::Keys() {
  static const cAcceleratorTable table = [] {
    cAcceleratorTable t;
    t.Assign(kSetKeys, std::size(kSetKeys));
    return t;
  }();
  return table;
}

// Turns the key and the Ctrl and Shift state into a command id and runs it through OnCommand, as a
// button would. True means the key is used up, even when it only caused a beep; false leaves it to
// the caller.
bool cPresetBasicDialogEx::HandleKey(std::uint32_t key) {
  // Combinations with Alt belong to the system and the menus.
  if (KeyHeld(VK_MENU)) return false;
  const bool ctrl = KeyHeld(VK_CONTROL), shift = KeyHeld(VK_SHIFT);
  std::int32_t command = 0;
  if (!ctrl && !shift && (key == VK_INSERT || key == VK_ADD)) command = IDC_ADD;
  // The "+" of the main keyboard, with or without Shift as the layout has it.
  else if (!ctrl && key == VK_OEM_PLUS) command = IDC_ADD;
  else if (!ctrl && !shift && key == VK_DELETE) command = IDC_DELETE;
  else if (ctrl && !shift && key == 'R') command = IDC_REPLACE;
  else if ((shift && !ctrl && key == VK_F10) || (!ctrl && !shift && key == VK_APPS)) command = IDC_CATEGORY_OPTIONS;
  else if (!ctrl && !shift && key == VK_F4) command = IDC_CATEGORY;
  else if (ctrl && !shift && (key == VK_PRIOR || key == VK_NEXT)) {
    // Signed arithmetic lets the step before category 0 become -1 and fail the range test. With 3
    // categories and the last one (2) current, Ctrl+Page Down gives 3, which is not below 3, so it
    // beeps and the category stays.
    const std::int64_t count = std::int64_t(m_core->Categories().size());
    const std::int64_t next = m_core->CurrentCategory() + (key == VK_NEXT ? 1 : -1);
    if (next >= 0 && next < count) {
      m_core->SetCurrentCategory(next);
      // The box shows the category the key chose.
      CategoriesChanged();
    } else {
      MessageBeep(MB_OK);
    }
    return true;
  }
  if (command == 0) return false;
  // F4 opens the list here because OnCommand treats IDC_CATEGORY as a choice already made in the
  // box and would apply the current selection instead.
  if (command == IDC_CATEGORY) {
    if (m_category.GetHandle()) m_category.ShowDropDown();
    return true;
  }
  // Starts as true, so a command whose state the core leaves untouched still runs.
  bool enabled = true;
  m_core->IsCommandEnabled(command, enabled);
  if (!enabled) {
    MessageBeep(MB_OK);
    return true;
  }
  // Code 0 is the only one for which OnCommand runs the dialog's own commands.
  OnCommand(std::uint32_t(command), 0, nullptr);
  return true;
}

// Each source is optional: without a roots callback, a skin, a positive font height or a product
// name, the core keeps the value it already has. CreateIn calls this before the window exists,
// because the first Reload runs during the dialog's initialisation.
void ConnectPresetSetCore(cPresetSetCore& core) {
  const cPresetHost& h = PresetHost();
  if (h.roots) core.roots = h.roots();
  if (Skin::cSkin* skin = Skin::GetCurrentSkin()) {
    if (skin->FontHeight > 0) core.fontHeight = skin->FontHeight;
    core.textColor = skin->GetColor(Skin::WindowTextColor);
  }
  // Only a font core has a product name; for the other kinds the cast gives null and the step is
  // skipped.
  if (auto* font = dynamic_cast<cFontSetCore*>(&core)) {
    const char16_t* name = GetUIText(IDS_MORLAVEN);
    if (name && *name) font->productName = name;
  }
}

// ---------------- set dialog ----------------

cPresetBasicDialogEx::cPresetBasicDialogEx(std::unique_ptr<cPresetSetCore> core) : m_core(std::move(core)) {
  // The core must not be null. It reports changes through view, so these pointers are set before
  // anything can make it load.
  m_core->view = this;
  m_core->window = this;
}

cPresetBasicDialogEx::~cPresetBasicDialogEx() {
  // The core is the first member declared in this class and so the last destroyed, after the list
  // and the tool bar. Clearing view keeps it from calling into a dialog whose controls are gone.
  m_core->view = nullptr;
  // OnDestroy normally has released the target and cleared the pointer; this covers a dialog that
  // still holds its reference.
  if (m_dropTarget) {
    m_dropTarget->Release();
    m_dropTarget = nullptr;
  }
}

// One hook shared by all set dialogs. It is empty until somebody assigns it, so callers test it
// first.
std::function<void(cPresetBasicDialogEx&)>& cPresetBasicDialogEx::CloseUpHook() {
  static std::function<void(cPresetBasicDialogEx&)> hook;
  return hook;
}

// The rectangle starts empty; the real size comes later from the host's layout, which reaches
// OnSize.
bool cPresetBasicDialogEx::CreateIn(Window::cWindow* parent) {
  ConnectPresetSetCore(*m_core);
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 0, 0}, parent,
                            IDD_TOOL_PRESETS);
}

bool cPresetBasicDialogEx::OnInitDialog() {
  Window::cToolWindow::RegisterClass();
  // Flowing: when the drop-down is narrow the buttons go to a second row.
  m_toolBar.Create(this, u"", WS_CHILD | WS_VISIBLE | 4 | Window::kToolFlow, nullptr, &Keys(), this);
  // Set before the list window exists, so that its first key press already finds the dialog.
  m_list.owner = this;
  Window::cListBox::RegisterClass();
  m_list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | kListStyle, {0, 0, 10, 10}, m_handle, IDC_PRESET,
                nullptr);
  // The list gets the address of the vector, not a copy, so refilling the vector is enough to
  // change the pictures. The vector has to stay at this address as long as the list uses it.
  m_list.pictureList = &m_previewPointers;
  m_list.SetNotifyTarget(this);
  const bool result = Window::cDialog::OnInitDialog();
  if (m_toolBar.GetHandle() && m_toolBar.LoadButtons(m_toolBar.Buttons(), kToolSet, Skin::GetCurrentSkin())) {
    std::size_t index = 0;
    // The button is widened before RecalcLayout, so that the rectangle read below already has room
    // for the box.
    if (Window::cToolButton* b = m_toolBar.Buttons().FindCommand(IDC_CATEGORY, &index)) b->size.x = kCategoryWidth;
    m_toolBar.UpdateToolTips();
    m_toolBar.RecalcLayout();
    InvalidateRect(m_toolBar.GetHandle(), nullptr, TRUE);
    const cRect r = m_toolBar.GetButtonRect(index);
    // The box is a child of the tool bar, so the button's rectangle can be used without converting
    // coordinates. For a combo box the height of 240 includes the dropped list, not just the
    // closed box.
    if (HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | 0x13, r.left,
                                     r.top, r.right - r.left, 240, m_toolBar.GetHandle(),
                                     reinterpret_cast<HMENU>(INT_PTR(IDC_CATEGORY)), GetModuleHandleW(nullptr),
                                     nullptr);
        combo && m_category.Subclass(combo, 0)) {
      m_category.dropWidth = kCategoryListWidth;
      // The tool bar is the parent, so the dialog has to be named as the receiver of the box's
      // notifications.
      m_category.notifyTarget = this;
      PlaceCategoryBox();
    }
    // Comes after the list and the box are created, because CategoriesChanged and ListRefilled
    // return at once when their control has no window.
    m_core->Reload(true);
  }
  if (!m_dropTarget) {
    // The dialog holds one reference of its own and OLE takes another when the target is
    // registered. OnDestroy gives both back.
    m_dropTarget = new cPresetFileDropTarget(m_handle, this);
    m_dropTarget->AddRef();
    RegisterDragDrop(m_handle, m_dropTarget);
  }
  return result;
}

// Fits the category box to the width, lets the tool bar report the height it then needs, and gives
// the rest to the list. The box is placed after the bar because it follows the rectangle of its
// button.
void cPresetBasicDialogEx::OnSize(std::uint32_t type, int width, int height) {
  (void)type;
  m_width = width;
  std::int32_t t = 0;
  if (m_toolBar.GetHandle()) {
    std::size_t index = 0;
    Window::cToolButton* category = m_toolBar.Buttons().FindCommand(IDC_CATEGORY, &index);
    if (category && width > 0) {
      // The room the other buttons take in one row.
      category->size.x = 0;
      // With the category button at width 0 and no limit on the layout, the result is the width of
      // all the other buttons in one row.
      const std::int32_t others =
          m_toolBar.CalcLayoutSize({Window::kUnboundedLayout, Window::kUnboundedLayout}, true, true, false).x;
      const std::int32_t left = width - others - 2;
      if (left >= kCategoryMinWidth) {
        // If the others take 160, a width of 300 leaves 300 - 160 - 2 = 138 for the box, while a
        // width of 500 leaves 338, which is cut to 220. A width of 250 leaves 88, less than 120,
        // and goes to two rows.
        category->size.x = std::min(left, kCategoryMaxWidth);
      } else {
        // Two rows: the box and the options button above, Add, Replace and Delete below.
        std::int32_t options = 0;
        if (Window::cToolButton* b = m_toolBar.Buttons().FindCommand(IDC_CATEGORY_OPTIONS))
          options = b->size.x + 2 * m_toolBar.Buttons().padding.x;
        // With an options button 32 wide and a padding of 4, options is 40, and a width of 250
        // gives 250 - 40 - 8 - 4 = 198. The lower bound is half of kCategoryWidth, that is 50.
        category->size.x = std::max(kCategoryWidth / 2, width - options - 2 * m_toolBar.Buttons().padding.x - 4);
      }
    }
    // The width is raised to at least 1, as a window may be sized to nothing.
    const cPoint need = m_toolBar.CalcLayoutSize({std::max(width, 1), Window::kUnboundedLayout}, false, true, false);
    // The bar never takes more than the client height, so the list's rectangle below it cannot
    // turn negative.
    t = std::min(need.y, height);
  }
  Place(m_toolBar, {0, 0, width, t});
  PlaceCategoryBox();
  if (m_toolBar.GetHandle()) InvalidateRect(m_toolBar.GetHandle(), nullptr, TRUE);
  Place(m_list, {0, t, width, height});
  if (m_list.GetHandle()) m_list.RecalcLayout();
}

void cPresetBasicDialogEx::PlaceCategoryBox() {
  if (!m_toolBar.GetHandle() || !m_category.GetHandle()) return;
  std::size_t index = 0;
  if (!m_toolBar.Buttons().FindCommand(IDC_CATEGORY, &index)) return;
  const cRect r = m_toolBar.GetButtonRect(index);
  RECT now{};
  GetWindowRect(m_category.GetHandle(), &now);
  // The closed box keeps its own height, centred on the button.
  const std::int32_t boxHeight = now.bottom - now.top;
  // A button 40 high at top 4 with a box 22 high gives 4 + 18 / 2 = 13. A box taller than the
  // button starts at the button's top.
  const std::int32_t top = r.top + std::max(0, (r.bottom - r.top - boxHeight) / 2);
  SetWindowPos(m_category.GetHandle(), nullptr, r.left, top, std::max(0, r.right - r.left), boxHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void cPresetBasicDialogEx::UpdateTexts() {
  Window::cDialog::UpdateTexts();
  if (m_toolBar.GetHandle()) m_toolBar.UpdateToolTips();
}

void cPresetBasicDialogEx::OnSetFocus(Window::cWindow* previous) {
  (void)previous;
  // Focus goes on to the list, since its key handlers are what feed HandleKey.
  if (m_list.GetHandle()) ::SetFocus(m_list.GetHandle());
}

void cPresetBasicDialogEx::OnShowWindow(bool shown, std::uint32_t status) {
  (void)status;
  // The dropped list is a window of its own outside the dialog and would stay on the screen when
  // the dialog is hidden.
  if (!shown && m_category.GetHandle()) m_category.HideDropDown();
}

Window::LResult cPresetBasicDialogEx::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  // Swallowed with the result 0: handled for the dialog procedure, nothing for the sender.
  if (message == WM_USER + 1) {
    SetWindowLongPtrW(m_handle, DWLP_MSGRESULT, 0);
    return TRUE;
  }
  return Window::cDialog::WindowProc(message, wParam, lParam);
}

void cPresetBasicDialogEx::OnDestroy() {
  // The core saves while it still holds its items, so this comes before ClearItems.
  m_core->SaveLoadedUserCategory();
  m_core->ClearItems();
  if (m_dropTarget) {
    // Revoking needs a window handle that is still valid, which is why it is done here and not
    // left to the destructor.
    RevokeDragDrop(m_handle);
    m_dropTarget->Release();
    m_dropTarget = nullptr;
  }
  Window::cDialog::OnDestroy();
}

// Handles the category box and the options button itself and offers other commands with code 0 to
// the core. What the core declines, and every other code, goes to the base dialog.
bool cPresetBasicDialogEx::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (code == 0) {
    if (id == IDC_CATEGORY) {
      // CategoriesChanged is filling the box; taking its selection as the user's choice would call
      // back into the core in the middle of the update.
      if (m_mirroring) return true;
      // Without a box or a selection this is -1: nothing changes, but the command still counts as
      // handled.
      const std::int64_t chosen = m_category.GetHandle() ? m_category.GetCurSel() : -1;
      if (chosen >= 0) m_core->SetCurrentCategory(chosen);
      return true;
    }
    if (id == IDC_CATEGORY_OPTIONS) {
      ShowCategoryMenu();
      return true;
    }
    if (m_core->OnCommand(std::int32_t(id), 0)) {
      ButtonsChanged();
      return true;
    }
  }
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cPresetBasicDialogEx::OnUpdateControl(Window::cControlModifier* modifier) {
  bool enabled = false;
  // The core's return value says whether it knows the command; enabled means something here only
  // when it does.
  if (modifier && m_core->IsCommandEnabled(modifier->id, enabled)) {
    modifier->Enable(enabled);
    return true;
  }
  return Window::cDialog::OnUpdateControl(modifier);
}

void cPresetBasicDialogEx::UpdateControlStates(Window::cWindow* target) {
  (void)target;
  if (m_toolBar.GetHandle()) m_toolBar.UpdateCommandUI(this);
}

bool cPresetBasicDialogEx::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header) return false;
  // Both the id and the window are compared, so another control that uses the same id is not taken
  // for the preset list.
  if (header->idFrom == UINT_PTR(IDC_PRESET) && header->hwndFrom == m_list.GetHandle()) {
    if (header->code == Window::cListBox::kNotifyActivate || header->code == Window::cListBox::kNotifyDoubleClick) {
      ApplyCurrentPreset();
      return true;
    }
    if (header->code == Window::cListBox::kNotifySelection) {
      // A new selection can change which commands the core allows.
      ButtonsChanged();
      return true;
    }
    return false;
  }
  if (header->idFrom == UINT_PTR(IDC_FILE_LIST)) {
    // Notifications of the file list belong to the parent; without one they are reported as not
    // handled.
    Window::cWindow* parent = GetParentObject();
    return parent && parent->OnNotify(header, result);
  }
  return Window::cDialog::OnNotify(header, result);
}

void cPresetBasicDialogEx::OnFilesDropped(Container::cStringList* names, tagPOINT* point) {
  (void)point;
  if (!names) return;
  std::vector<Container::cWideString> paths;
  for (std::size_t i = 0; i < names->GetCount(); ++i) paths.push_back(names->Get(i));
  m_core->OnFilesDropped(paths);
}

void cPresetBasicDialogEx::OnFilesDropped(const Container::cStringList& files, cPoint point) {
  (void)point;
  std::vector<Container::cWideString> paths;
  for (std::size_t i = 0; i < files.GetCount(); ++i) paths.push_back(files.Get(i));
  m_core->OnFilesDropped(paths);
}

void cPresetBasicDialogEx::ShowCategoryMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (std::int32_t id : m_core->CategoryMenuItems()) {
    // An id of 0 in the core's list stands for a separator.
    if (id == 0)
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(menu, MF_STRING, UINT_PTR(id), reinterpret_cast<LPCWSTR>(GetUIText(id)));
  }
  RECT bar{};
  if (m_toolBar.GetHandle()) GetWindowRect(m_toolBar.GetHandle(), &bar);
  RECT combo{};
  if (m_category.GetHandle()) GetWindowRect(m_category.GetHandle(), &combo);
  // The menu opens under the bar, shifted right by the width of the box: a bar at 100 with a box
  // 120 wide gives 220. Without a box the shift is 0.
  const std::int32_t x = bar.left + (combo.right - combo.left), y = bar.bottom;
  const std::int32_t chosen = Window::TrackMenu(menu, 0, x, y, m_handle);
  DestroyMenu(menu);
  // A tracker that answers the choice (tests) hands it on as the command would arrive.
  if (chosen > 0) OnCommand(std::uint32_t(chosen), 0, nullptr);
}

void cPresetBasicDialogEx::ApplyCurrentPreset() {
  m_core->ApplyCurrentPreset();
  // The hook runs after the preset was applied. It is tested first because calling an empty
  // std::function throws.
  if (CloseUpHook()) CloseUpHook()(*this);
}

// ---- view

void cPresetBasicDialogEx::CategoriesChanged() {
  if (!m_category.GetHandle()) return;
  // Emptying, filling and selecting below may send the box's own notifications; while the flag is
  // set, OnCommand ignores them.
  m_mirroring = true;
  m_category.GetList().RemoveAllItems();
  for (const cPresetCategoryEntry& e : m_core->Categories()) m_category.AddCategory(e.text.c_str(), e.kind);
  m_category.separatorIndex = m_core->SeparatorIndex();
  m_category.SetCurSel(m_core->CurrentCategory());
  InvalidateRect(m_category.GetHandle(), nullptr, TRUE);
  m_mirroring = false;
}

void cPresetBasicDialogEx::ListRefilled(const std::vector<Container::cWideString>& texts) {
  if (!m_list.GetHandle()) return;
  // The scroll position is read before the items are removed, as an empty list has nothing to
  // scroll.
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(m_list.GetHandle(), SB_VERT, &si);
  const std::int32_t scroll = si.nPos;
  m_list.RemoveAllItems();
  // These pointers do not own the pictures. They have to be collected again whenever the core
  // replaces its previews, or the list would draw from freed ones.
  m_previewPointers.clear();
  for (const auto& p : m_core->Previews()) m_previewPointers.push_back(p.get());
  const cPoint size = m_core->PreviewSize();
  // Both larger sizes follow from the preview: 48 x 48 gives 52 x 52 and 56 x 56.
  m_list.SetItemLayout(size, {size.x + 4, size.y + 4}, {size.x + 8, size.y + 8});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Window::cListBox::cItem* item = m_list.AddItem(texts[i].c_str());
    if (!item) continue;
    item->userData = m_core->ItemData(std::int64_t(i));
    // An item without a preview gets -1. With 5 texts and 3 previews, items 3 and 4 have no
    // picture.
    item->imageIndex = i < m_previewPointers.size() ? std::int64_t(i) : -1;
  }
  m_list.RecalcLayout();
  // Scrolling back has to wait for RecalcLayout, which works with the new items.
  if (scroll > 0) m_list.OnVScroll(SB_THUMBPOSITION, std::uint32_t(scroll), nullptr);
  InvalidateRect(m_list.GetHandle(), nullptr, FALSE);
}

// Any index outside the list becomes -1, so the core never sees a row that does not exist: with 3
// items, an index of 3 gives -1.
std::int64_t cPresetBasicDialogEx::ListCurrent() const {
  const std::int64_t c = m_list.GetCurrentIndex();
  return c >= 0 && c < m_list.GetItemCount() ? c : -1;
}

void cPresetBasicDialogEx::ListSetCurrent(std::int64_t index) {
  const std::int64_t old = m_list.GetCurrentIndex();
  m_list.SetCurrentItem(index);
  // The mark leaves one item and appears on another, so both are redrawn; for an unchanged index
  // neither is.
  if (old != index) {
    m_list.RedrawItem(old);
    m_list.RedrawItem(index);
  }
}

// Follows the list's selection until it answers a negative index; the result is empty when nothing
// is selected.
std::vector<std::int64_t> cPresetBasicDialogEx::ListSelected() const {
  std::vector<std::int64_t> out;
  for (std::int64_t i = m_list.GetFirstSelected(); i >= 0; i = m_list.GetNextSelected(i)) out.push_back(i);
  return out;
}

void cPresetBasicDialogEx::ListRemoveItem(std::int64_t index) {
  const std::int64_t current = m_list.GetCurrentIndex();
  m_list.RemoveItem(index);
  // The current item moves down with the rows after it.
  if (current >= index && current > 0 && m_list.GetCurrentIndex() == current) m_list.SetCurrentItem(current - 1);
  // The core has to drop the preview of the removed preset before it calls this; otherwise the
  // pictures after that row would be off by one.
  m_previewPointers.clear();
  for (const auto& p : m_core->Previews()) m_previewPointers.push_back(p.get());
  // The rows after the removed one moved up, so their picture indexes are numbered again to match
  // the positions in the new vector.
  for (std::int64_t i = 0; i < m_list.GetItemCount(); ++i)
    if (Window::cListBox::cItem* item = m_list.GetItem(i))
      item->imageIndex = std::size_t(i) < m_previewPointers.size() ? i : -1;
  m_list.RecalcLayout();
  InvalidateRect(m_list.GetHandle(), nullptr, FALSE);
}

void cPresetBasicDialogEx::ButtonsChanged() {
  if (m_toolBar.GetHandle()) m_toolBar.UpdateCommandUI(this);
}

// ---------------- library dialog ----------------

cLibraryDialogEx::cLibraryDialogEx() = default;
cLibraryDialogEx::~cLibraryDialogEx() = default;

// A value outside the enum also gives the font dialog, so callers that take a kind from elsewhere
// check its range first, as ShowSet does.
cPresetBasicDialogEx& cLibraryDialogEx::SetDialog(std::int32_t kind) {
  switch (kind) {
    case kBrush: return brush;
    case kGradation: return gradation;
    case kStyle: return style;
    case kFrame: return frame;
    case kPath: return path;
    case kShape: return shape;
    default: return font;
  }
}

bool cLibraryDialogEx::Create(Window::cWindow* parent) {
  // Created without WS_VISIBLE, unlike the set dialogs inside it.
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_CLIPCHILDREN, {0, 0, 0, 0}, parent,
                            IDD_TOOL_PRESETS);
}

namespace {
// The order has to follow the Kind enum, because the index of the chosen tab is used as the kind.
// A missing entry would compile and leave a text id of 0 at the end.
constexpr std::int32_t kTabTexts[cLibraryDialogEx::kKindCount] = {
    IDS_LIBRARY_TAB_BRUSHES, IDS_LIBRARY_TAB_GRADATIONS, IDS_LIBRARY_TAB_STYLES, IDS_LIBRARY_TAB_FRAMES,
    IDS_LIBRARY_TAB_PATHS,   IDS_LIBRARY_TAB_SHAPES,     IDS_LIBRARY_TAB_FONTS};
constexpr std::int32_t kTabControl = 50509;
}  // namespace

bool cLibraryDialogEx::OnInitDialog() {
  const bool result = Window::cDialog::OnInitDialog();
  // The tabs start hidden, and LayoutSets leaves no room for them until ShowSet makes them
  // visible.
  m_tabs.Create(0, u"", WS_CHILD | WS_CLIPCHILDREN, {0, 0, 10, 10}, m_handle, kTabControl, nullptr);
  if (Skin::cSkin* skin = Skin::GetCurrentSkin())
    if (m_tabs.GetHandle()) SendMessageW(m_tabs.GetHandle(), WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), FALSE);
  for (std::int32_t i = 0; i < kKindCount; ++i) {
    m_tabs.InsertTab(i, GetUIText(kTabTexts[i]));
    if (Window::cTabWindow::cItem* item = m_tabs.GetItem(i)) item->textId = kTabTexts[i];
  }
  for (cPresetBasicDialogEx* set : std::initializer_list<cPresetBasicDialogEx*>{&gradation, &shape, &font, &path,
                                                                                &brush, &style, &frame})
    set->CreateIn(this);
  return result;
}

bool cLibraryDialogEx::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  for (cPresetBasicDialogEx* set : std::initializer_list<cPresetBasicDialogEx*>{&gradation, &shape, &font, &path,
                                                                                &brush, &style, &frame})
    if (set->GetHandle() && set->OnCommand(id, code, sender)) return true;
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cLibraryDialogEx::OnUpdateControl(Window::cControlModifier* modifier) {
  for (cPresetBasicDialogEx* set : std::initializer_list<cPresetBasicDialogEx*>{&gradation, &shape, &font, &brush,
                                                                                &style, &frame, &path})
    if (set->GetHandle() && set->OnUpdateControl(modifier)) return true;
  return Window::cDialog::OnUpdateControl(modifier);
}

// Only sets marked as shown are refreshed.
void cLibraryDialogEx::UpdateControlStates(Window::cWindow* target) {
  for (cPresetBasicDialogEx* set : std::initializer_list<cPresetBasicDialogEx*>{&gradation, &shape, &font, &brush,
                                                                                &style, &frame, &path})
    if (IsShown(*set)) set->UpdateControlStates(target);
}

bool cLibraryDialogEx::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // Code 0 from the tab control is taken as a change of tab.
  if (header && header->idFrom == UINT_PTR(kTabControl) && header->code == 0) {
    ShowSet(m_tabs.GetCurSel());
    return true;
  }
  return Window::cDialog::OnNotify(header, result);
}

void cLibraryDialogEx::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  LayoutSets();
}

void cLibraryDialogEx::LayoutSets() {
  // A size message can come before the handle is stored; there is nothing to measure then.
  if (!m_handle) return;
  RECT c{};
  GetClientRect(m_handle, &c);
  std::int32_t top = 0;
  if (IsShown(m_tabs)) {
    // Growing an empty page rectangle to the whole control leaves just the space the tabs take: a
    // top of -24 and a bottom of 2 give a header of 26.
    const cRect header = m_tabs.AdjustRect(true, {0, 0, 0, 0});
    top = header.bottom - header.top;
    Place(m_tabs, {0, 0, c.right, top});
  }
  for (std::int32_t k = 0; k < kKindCount; ++k) Place(SetDialog(k), {0, top, c.right, c.bottom});
}

void cLibraryDialogEx::OnDestroy() {
  // The set windows go before the base dialog's own clean-up, and each one saves its category and
  // gives up its drop target in its OnDestroy.
  for (cPresetBasicDialogEx* set : std::initializer_list<cPresetBasicDialogEx*>{&shape, &font, &gradation, &path,
                                                                                &brush, &style, &frame})
    if (set->GetHandle()) set->Destroy();
  Window::cDialog::OnDestroy();
}

// Leaves the gradation, frame and path sets as they are. A missing host callback counts as -1, so
// an unknown page is never taken for page 2.
void cLibraryDialogEx::HideIdleSetDialogs() {
  const cPresetHost& h = PresetHost();
  const std::int32_t tool = h.currentTool ? h.currentTool() : -1;
  const std::int32_t page = h.attributePage ? h.attributePage() : -1;
  // The casts give the braced list one common element type; with three different classes it could
  // not be deduced.
  for (cPresetBasicDialogEx* set : {static_cast<cPresetBasicDialogEx*>(&brush), static_cast<cPresetBasicDialogEx*>(&shape),
                                    static_cast<cPresetBasicDialogEx*>(&font)})
    if (IsShown(*set)) ShowWindow(set->GetHandle(), SW_HIDE);
  const bool styleTool = tool == ID_TOOL_STYLE || (tool == ID_TOOL_SELECT && page == 2);
  if (!styleTool && IsShown(style)) ShowWindow(style.GetHandle(), SW_HIDE);
  // No kind counts as chosen any more, even if the style set stays visible.
  m_shownKind = -1;
}

void cLibraryDialogEx::ShowSet(std::int32_t kind) {
  // An invalid kind is ignored and the set shown before stays.
  if (kind < 0 || kind >= kKindCount) return;
  m_shownKind = kind;
  if (m_tabs.GetHandle()) {
    // This also runs in answer to the tab control's own notification, so the tab must be set
    // without raising another one, which would lead back here.
    m_tabs.SetCurrentQuietly(kind);
    ShowWindow(m_tabs.GetHandle(), SW_SHOWNA);
  }
  for (std::int32_t k = 0; k < kKindCount; ++k) {
    cPresetBasicDialogEx& set = SetDialog(k);
    if (!set.GetHandle()) continue;
    // A set bound to a preset combo box lives in its drop-down meanwhile.
    if (set.GetParentObject() != this) continue;
    // SW_SHOWNA shows the set without activating it, so the focus stays where the user is working.
    ShowWindow(set.GetHandle(), k == kind ? SW_SHOWNA : SW_HIDE);
  }
  // Comes last, because the header height is counted only once the tabs are visible.
  LayoutSets();
}
