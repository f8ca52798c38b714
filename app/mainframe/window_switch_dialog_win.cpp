/*
 * Runs the window switcher from the first key press to the activation of the chosen window.
 * SwitchWindow creates the dialog once; later calls either rebuild its list through Open or, while
 * it is visible, move the choice through Advance. Each list item carries a pointer to its MDI
 * child, from which caption, thumbnail and activation are derived. Thumbnails are made when the
 * list asks for them through OnNotify. Confirming and cancelling only hide the dialog, and the
 * sizes measured in OnInitDialog serve each later Open.
 */
#include <windows.h>

#include "app/mainframe/window_switch_dialog.h"

#include <algorithm>
#include <cstring>

#include "app/mainframe/core/workspace_model.h"
#include "app/mainframe/main_frame.h"
#include "document/scene.h"
#include "editor/doc.h"
#include "editor/background_render.h"
#include "editor/scene_frame.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/mdi_frame.h"

namespace {
// On Windows wchar_t and char16_t are both 16 bits wide, so the pointer is reinterpreted without
// converting the text.
const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// Falls back to 15 when there is no skin or its height is not positive, so the layout sums always
// have a usable height.
std::int32_t FontHeight() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 15;
}

// The pointer in userData was stored by Open. The result is null when the list has no item at that
// index.
Window::cMDIChildFrame* FrameOfItem(Window::cListBox& list, std::int64_t index) {
  Window::cListBox::cItem* item = list.GetItem(index);
  return item ? static_cast<Window::cMDIChildFrame*>(item->userData) : nullptr;
}

// A scene frame knows its own document; for a view frame the factory's hook is asked. Null for
// other frames makes MakeThumbnail draw a blank tile.
cMvDoc* DocumentOf(Window::cMDIChildFrame* frame) {
  if (!frame) return nullptr;
  if (auto* scene = dynamic_cast<cMvSceneFrame*>(frame)) return scene->GetDocument();
  if (g_mainFrame && g_mainFrame->GetChildKind(frame) == ChildKind::View && cMainFrame::FrameFactories().frameDocument)
    return cMainFrame::FrameFactories().frameDocument(*frame);
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- list

std::uint32_t cWindowListWindow::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"WindowList";
  const std::uint32_t result = Window::RegisterToolkitClass(windowClass);
  // Class atoms start at 0xC000, so a value from there up means the class was registered. An
  // already existing class counts as success too, which lets Create run more than once.
  return result >= 0xC000 || result == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

void cWindowListWindow::OnAttach(std::uint32_t extraStyle) {
  Window::cListBox::OnAttach(extraStyle);
  // A negative key state means the key is down.
  activateOnCtrlRelease = GetKeyState(VK_CONTROL) < 0;
}

void cWindowListWindow::OnSetFocus(Window::cWindow* previous) {
  Window::cListBox::OnSetFocus(previous);
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  // Read again on each focus, because the same list serves one opening after another and Ctrl may
  // be up this time.
  activateOnCtrlRelease = GetKeyState(VK_CONTROL) < 0;
}

void cWindowListWindow::OnKillFocus(Window::cWindow* next) {
  Window::cListBox::OnKillFocus(next);
  // A click anywhere else closes the switcher.
  if (owner && owner->IsShown()) owner->OnCancel();
}

// Asks for all keys, so that dialog keyboard handling does not use up Tab, Enter and Esc before
// OnKeyDown sees them.
std::uint32_t cWindowListWindow::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTALLKEYS; }

bool cWindowListWindow::Step(bool backwards) {
  const std::int64_t next = WorkspaceModel::SwitcherStep(GetCurrentIndex(), GetItemCount(), backwards);
  if (next < 0 || next == GetCurrentIndex()) return false;
  SetCurrentItem(next);
  EnsureVisible(next);
  InvalidateRect(m_handle, nullptr, FALSE);
  return true;
}

void cWindowListWindow::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  switch (key) {
    case VK_TAB:
      // The notification goes out only when the choice really moved; Shift reverses the direction.
      if (Step(GetKeyState(VK_SHIFT) < 0)) NotifyItem(GetCurrentIndex(), false, 0);
      return;
    case VK_RETURN:
      if (owner) owner->OnOK();
      return;
    case VK_ESCAPE:
      if (owner) owner->OnCancel();
      return;
    default:
      Window::cListBox::OnKeyDown(key, repeat, flags);
  }
}

void cWindowListWindow::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Releasing Ctrl confirms only if Ctrl was down when the list took the focus, or Advance has run
  // since. Opened without Ctrl, the switcher waits for Enter, Esc, a double click or the loss of
  // focus.
  if (key == VK_CONTROL && activateOnCtrlRelease && owner && owner->IsShown()) {
    owner->OnOK();
    return;
  }
  Window::cListBox::OnKeyUp(key, repeat, flags);
}

// ---------------------------------------------------------------- dialog

bool cWindowSwitchDialog::Create(Window::cWindow* parent) {
  // The class must exist and the owner must be set before CreateModeless, because OnInitDialog
  // creates the list during that call.
  if (cWindowListWindow::RegisterClass() == 0) return false;
  m_list.owner = this;
  return CreateModeless(IDD_WINDOW_SWITCH, parent ? parent->GetHandle() : nullptr);
}

bool cWindowSwitchDialog::IsShown() const { return m_handle && IsWindowVisible(m_handle); }

bool cWindowSwitchDialog::OnInitDialog() {
  // The list takes the place holder's place.
  if (HWND holder = GetDlgItem(m_handle, IDC_WINDOW_LIST)) {
    RECT r{};
    GetWindowRect(holder, &r);
    // Converts both corners of the rectangle from screen to dialog coordinates, as the list is
    // created as a child of the dialog.
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
    // Removed first because the list takes over its control id.
    DestroyWindow(holder);
    m_list.Create(0, u"", 0x50021100 | 0x78, cRect(r.left, r.top, r.right, r.bottom), m_handle, IDC_WINDOW_LIST,
                  nullptr);
  }
  Window::cDialog::OnInitDialog();
  m_thumbnails.Clear();
  m_thumbnailRefs.clear();
  RECT window{};
  GetWindowRect(m_handle, &window);
  // The height from the template, borders included, taken before Open first resizes the dialog.
  // Open adds further rows to this value, so growth does not build up from one opening to the
  // next.
  m_baseHeight = window.bottom - window.top;
  RECT client{};
  GetClientRect(m_handle, &client);
  SetWindowPos(m_list.GetHandle(), nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT listClient{};
  GetClientRect(m_list.GetHandle(), &listClient);
  // A cell is as high as the list less one font height, but at least 16. A list 150 high with font
  // height 15 gives 135, and the layout sizes are then 127, 131 and 135.
  const std::int32_t t = std::max<std::int32_t>(16, listClient.bottom - FontHeight());
  m_list.SetItemLayout(cPoint{t - 8, t - 8}, cPoint{t - 4, t - 4}, cPoint{t, t});
  m_cellHeight = t;
  // The list keeps the address of this vector, so the vector is changed in place and must live as
  // long as the list uses it.
  m_list.pictureList = &m_thumbnailRefs;
  InvalidateRect(m_list.GetHandle(), nullptr, FALSE);
  ::SetFocus(m_list.GetHandle());
  // False because the focus has just been set by hand; true would let the dialog manager move it.
  return false;
}

void cWindowSwitchDialog::UpdateTexts() {
  SetControlTexts();
  ShowChoiceCaption();
}

// For a document window the path comes first, then the title if it was never given a path. Other
// windows use the item text, which Open took from their caption.
std::u16string cWindowSwitchDialog::ItemCaption(std::int64_t index) {
  Window::cMDIChildFrame* frame = FrameOfItem(m_list, index);
  if (auto* scene = dynamic_cast<cMvSceneFrame*>(frame))
    if (cMvDoc* document = scene->GetDocument()) {
      const char16_t* path = document->GetPath().c_str();
      if (path && *path) return path;
      const char16_t* title = document->GetTitle().c_str();
      return title ? title : u"";
    }
  const Container::cWideString& text = m_list.GetItemText(index);
  return text.c_str() ? text.c_str() : u"";
}

void cWindowSwitchDialog::ShowChoiceCaption() {
  if (!m_handle) return;
  const std::u16string caption = ItemCaption(m_list.GetCurrentIndex());
  SetWindowTextW(m_handle, W(caption.c_str()));
}

void cWindowSwitchDialog::Open(Window::cMDIFrameWnd* frame) {
  if (!m_handle) return;
  // 1: the items, in window order.
  m_list.RemoveAllItems();
  // The thumbnails go together with the items, since an item's imageIndex points into them.
  m_thumbnails.Clear();
  m_thumbnailRefs.clear();
  m_frame = frame;
  if (!frame || !frame->GetClient().GetHandle()) return;
  HWND client = frame->GetClient().GetHandle();
  HWND active = reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0));
  std::int64_t activeIndex = -1;
  // GetWindow walks the children in stacking order from the top, and the list keeps that order.
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    Window::cWindow* object = Window::cWindow::FromHandle(child);
    if (!object) break;
    auto* mdi = dynamic_cast<Window::cMDIChildFrame*>(object);
    if (!mdi) continue;
    Container::cWideString caption;
    object->GetText(caption);
    Window::cListBox::cItem* item = m_list.AddItem(caption.c_str() ? caption.c_str() : u"");
    if (!item) continue;
    item->userData = mdi;
    // No picture yet; MakeThumbnail puts the real index here.
    item->imageIndex = -1;
    // The item was just appended, so its index is the count less one.
    if (child == active) activeIndex = m_list.GetItemCount() - 1;
  }
  m_list.RecalcLayout();
  if (activeIndex >= 0) m_list.SetCurrentItem(activeIndex);
  ShowChoiceCaption();
  // 2: the place.
  const std::int32_t f = FontHeight();
  const std::int32_t columns = m_list.GetColumnCount(std::int32_t(m_list.GetStyle() & Window::cListBox::kViewMask));
  const std::int32_t rows = WorkspaceModel::SwitcherRows(m_list.GetItemCount(), columns);
  // Each further row grows the dialog by 10 font heights, or by a whole cell when that
  // is taller, so the lower rows are not cut.
  const std::int32_t height = m_baseHeight + std::max(10 * f, m_cellHeight) * (rows - 1);
  RECT frameRect{};
  GetWindowRect(frame->GetHandle(), &frameRect);
  std::int32_t width = 0, top = 0;
  Window::cTabWindow* tabs = frame->GetTabBar();
  // With a visible tab bar the dialog hangs directly below it at the same width; otherwise it
  // covers the top of the MDI area.
  if (tabs && tabs->GetHandle() && IsWindowVisible(tabs->GetHandle())) {
    RECT strip{};
    GetWindowRect(tabs->GetHandle(), &strip);
    width = strip.right - strip.left;
    top = strip.bottom;
  } else {
    const cRect& area = frame->GetMDIArea();
    POINT corner{area.left, area.top};
    // The MDI area is given in the frame's client coordinates, while SetWindowPos needs screen
    // coordinates for this window.
    ClientToScreen(frame->GetHandle(), &corner);
    width = area.Width();
    top = corner.y;
  }
  // Centred on the frame: edges at 100 and 1100 and a width of 800 give 600 - 400 = 200.
  const std::int32_t left = (frameRect.left + frameRect.right) / 2 - width / 2;
  SetWindowPos(m_handle, HWND_TOPMOST, left, top, width, height, SWP_NOACTIVATE);
  // 3: with Ctrl held the choice moves at once.
  if (GetKeyState(VK_CONTROL) < 0) Advance(GetKeyState(VK_SHIFT) < 0);
  // 4: shown.
  ShowWindow(m_handle, SW_SHOWNORMAL);
  ::SetFocus(m_list.GetHandle());
}

// Sets the flag so that the next release of Ctrl confirms, even if Ctrl was up when the list took
// the focus. The caption is refreshed whether or not the choice moved.
void cWindowSwitchDialog::Advance(bool backwards) {
  m_list.activateOnCtrlRelease = true;
  m_list.Step(backwards);
  ShowChoiceCaption();
}

bool cWindowSwitchDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  auto* record = reinterpret_cast<Window::cListBox::cNotify*>(header);
  // The other fields of the record are read only once the sender proves to be this dialog's list;
  // false leaves other notifications unhandled.
  if (!record || record->window != m_list.GetHandle()) return false;
  switch (record->code) {
    case Window::cListBox::kNotifyActivate:
      ShowChoiceCaption();
      break;
    case Window::cListBox::kNotifyDoubleClick:
      OnOK();
      break;
    case Window::cListBox::kNotifyNeedImage:
      MakeThumbnail(record->index);
      break;
    default:
      return false;
  }
  if (result) *result = 0;
  return true;
}

void cWindowSwitchDialog::MakeThumbnail(std::int64_t index) {
  Window::cListBox::cItem* item = m_list.GetItem(index);
  Window::cMDIChildFrame* frame = FrameOfItem(m_list, index);
  if (!item || !frame) return;
  const cPoint size = m_list.GetCurrentImageSize();
  if (size.x <= 0 || size.y <= 0) return;
  auto picture = std::make_unique<Painter::cPicture>();
  cMvDoc* document = DocumentOf(frame);
  // Finishes outstanding rendering first, so the thumbnail shows the document's current state and
  // the emptiness test below sees the final composite.
  if (document) SettlePendingRender(*document);
  if (!document || document->GetScene().composite.IsEmpty()) {
    // A white tile with a one-pixel black frame.
    if (!picture->Create32(size.x, size.y)) return;
    picture->Fill(0xFFFFFFFFu);
    picture->DrawHorizontalLine(0, size.x - 1, 0, 0xFF000000u);
    picture->DrawHorizontalLine(0, size.x - 1, size.y - 1, 0xFF000000u);
    // The sides fill only the rows between the two horizontal lines: at height 100 they run from 1
    // to 98. At height 2 no row is left, and at width 1 both sides would be the same column.
    if (size.y > 2) {
      picture->DrawVerticalLine(0, 1, size.y - 2, 0xFF000000u);
      if (size.x > 1) picture->DrawVerticalLine(size.x - 1, 1, size.y - 2, 0xFF000000u);
    }
  } else {
    const Painter::cPicture& composite = document->GetScene().composite;
    cRect fitted;
    RectFitAspect(cRect(0, 0, size.x, size.y), fitted, cRect(0, 0, composite.width, composite.height), true);
    // Very flat or narrow images could shrink to nothing: 4000 by 10 in a tile 127 wide is about a
    // third of a pixel high, so at least 1 is kept.
    const std::int32_t w = std::max(1, fitted.Width()), h = std::max(1, fitted.Height());
    if (!picture->Create32(w, h)) return;
    // Transparent parts show over the checkerboard.
    picture->FillChecker(cRect(0, 0, w, h), 8, 8, 0xFFFFFFFFu, 0xFFCCCCCCu);
    Painter::cPicture scaled;
    // The image is scaled into a picture of its own and then blended, which lets the checkerboard
    // show through. If that picture cannot be made, the checkerboard alone is the thumbnail.
    if (scaled.Create32(w, h)) {
      scaled.StretchFrom(cRect(0, 0, w, h), composite, cRect(0, 0, composite.width, composite.height), 1);
      picture->BlendRectWithOpacity(cPoint{0, 0}, scaled, cRect(0, 0, w, h), 255);
    }
  }
  item->imageIndex = std::int64_t(m_thumbnails.InsertCopy(m_thumbnails.Size(), *picture));
  // Rebuilt in full after each insertion, so no pointer remains from before the thumbnail list
  // grew.
  m_thumbnailRefs.clear();
  for (std::size_t i = 0; i < m_thumbnails.Size(); ++i) m_thumbnailRefs.push_back(&m_thumbnails[i]);
}

void cWindowSwitchDialog::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  // Size messages can arrive before OnInitDialog has created the list.
  if (m_list.GetHandle())
    SetWindowPos(m_list.GetHandle(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void cWindowSwitchDialog::OnSetFocus(Window::cWindow*) {
  if (m_list.GetHandle()) ::SetFocus(m_list.GetHandle());
}

void cWindowSwitchDialog::OnOK() {
  // While Esc is held, or when no item is chosen, the dialog is just hidden and no window is
  // activated.
  if (GetKeyState(VK_ESCAPE) >= 0 && m_frame) {
    if (Window::cMDIChildFrame* chosen = FrameOfItem(m_list, m_list.GetCurrentIndex())) {
      // Hidden before the child is activated, so that when the focus then leaves the list,
      // OnKillFocus finds the switcher closed and does not cancel.
      ShowWindow(m_handle, SW_HIDE);
      m_frame->ActivateChild(chosen);
      ::SetFocus(m_frame->GetHandle());
      return;
    }
  }
  ShowWindow(m_handle, SW_HIDE);
}

void cWindowSwitchDialog::OnCancel() {
  if (m_handle) ShowWindow(m_handle, SW_HIDE);
}

// ---------------------------------------------------------------- the main frame's side

void cMainFrame::SwitchWindow() {
  // Kept only after a successful Create, so a failure leaves the member empty and the next call
  // tries again.
  if (!m_switcher) {
    auto switcher = std::make_shared<cWindowSwitchDialog>();
    if (!switcher->Create(this)) return;
    m_switcher = switcher;
  }
  if (!m_switcher->IsShown()) m_switcher->Open(this);
  else m_switcher->Advance(GetKeyState(VK_SHIFT) < 0);
}
