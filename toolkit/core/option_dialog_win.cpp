/*
 * Keeps a list of pages, each paired with its entry in the page tree, and swaps the visible page
 * when the selection changes. SelectPage and the tree's notice both end in ShowPage, which makes
 * the page's window if it is still missing, shows it and then hides the other pages. A page
 * reports changes through SetChanged, which switches the Apply button, and ApplyAll later walks
 * the same list. The tree is driven through one process-wide set of hooks, which must be installed
 * before pages are added and stay while a dialog has entries.
 */
#include <windows.h>

#include "toolkit/core/option_dialog.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/toolkit_utilities.h"

namespace Window {

namespace {

cOptionTreeHooks g_treeHooks;

// All or nothing: with one function missing, no page gets an entry. SelectPage can therefore call
// its hook without this test, as it needs an entry first.
bool HooksComplete() {
  const cOptionTreeHooks& h = g_treeHooks;
  return h.addItem && h.setItemText && h.selectItem && h.isItemSelected && h.pageOfItem && h.notifiedItem &&
         h.setMetrics;
}

const char16_t* PageName(std::int32_t templateId) {
  const char16_t* text = GetUITextOrEmpty(templateId);
  return text ? text : u"";
}

// The window's own flag: before the dialog shows, its pages count as shown or hidden too.
bool HasVisibleStyle(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace

void SetOptionTreeHooks(const cOptionTreeHooks* hooks) { g_treeHooks = hooks ? *hooks : cOptionTreeHooks{}; }

// --- option page ---

bool cOptionPanel::OnPaint() {
  if (!m_paintControls) return cDialog::OnPaint();
  // Cleared before painting, so the request holds for one paint and the next goes through the base
  // class again.
  m_paintControls = 0;
  return PaintWithPlainChildren(this);
}

void cOptionPanel::SetChanged(bool changed) {
  m_changed = changed ? 1 : 0;
  // A page whose parent is not an option dialog just keeps its flag, as the cast then gives null.
  if (auto* dialog = dynamic_cast<cOptionDialog*>(GetParentObject())) dialog->EnableApply(changed);
}

// --- option dialog ---

cOptionDialog::cOptionDialog() = default;
cOptionDialog::~cOptionDialog() = default;

bool cOptionDialog::OnInitDialog() {
  cDialog::OnInitDialog();
  if (m_pageTree != nullptr && m_pageTree->GetHandle() != nullptr) {
    m_pageTree->ModifyStyle(0, kTreeStyleBits);
    const Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
    // Rows are four pixels higher than the images: a font height of 16 gives images of 16 and rows
    // of 20. Without a skin the side is 0.
    const std::int32_t side = skin ? skin->FontHeight : 0;
    if (g_treeHooks.setMetrics) g_treeHooks.setMetrics(m_pageTree, side, side + 4);
    m_pageTree->RecalcLayout();
    m_pageTree->Redraw(false);
  }
  EnableApply(false);
  if (m_pageTree != nullptr && m_pageTree->GetHandle() != nullptr) m_pageTree->SetFocus();
  return false;
}

void cOptionDialog::EnableApply(bool enable) {
  if (m_applyButton.GetHandle() != nullptr) EnableWindow(m_applyButton.GetHandle(), enable ? TRUE : FALSE);
}

void* cOptionDialog::ItemOf(const cOptionPanel* page) const {
  for (const cPageEntry& entry : m_pages) {
    if (entry.page == page) return entry.item;
  }
  return nullptr;
}

bool cOptionDialog::CreatePageWindow(cOptionPanel* page, std::int32_t templateId) {
  if (!page->CreateModeless(templateId, m_handle)) return false;
  HWND placeholder = m_placeholder.GetHandle();
  if (placeholder != nullptr) {
    RECT area{};
    GetWindowRect(placeholder, &area);
    // The rectangle is mapped as two points from the screen to the dialog's client area. With the
    // client origin at (300, 200), a placeholder at (310, 240) puts the page at (10, 40). Without
    // a placeholder the page keeps its template's place.
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&area), 2);
    SetWindowPos(page->GetHandle(), placeholder, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOACTIVATE);
  }
  return true;
}

void* cOptionDialog::AddPage(cOptionPanel* page, std::int32_t templateId) {
  if (page == nullptr || m_handle == nullptr || m_pageTree == nullptr || !HooksComplete()) return nullptr;
  if (!CreatePageWindow(page, templateId)) return nullptr;
  void* item = g_treeHooks.addItem(m_pageTree, PageName(templateId), page);
  if (item == nullptr) {
    // The window was made before the entry, so a refused entry has to take it down again.
    page->Destroy();
    return nullptr;
  }
  m_pages.push_back(cPageEntry{page, item, templateId, true});
  return item;
}

void* cOptionDialog::AddPageLater(cOptionPanel* page, std::int32_t templateId) {
  if (page == nullptr || m_handle == nullptr || m_pageTree == nullptr || !HooksComplete()) return nullptr;
  // Checked now because the window is made later, when the caller could no longer be told.
  if (!HasTemplate(templateId)) return nullptr;
  void* item = g_treeHooks.addItem(m_pageTree, PageName(templateId), page);
  if (item == nullptr) return nullptr;
  m_pages.push_back(cPageEntry{page, item, templateId});
  return item;
}

bool cOptionDialog::MakePage(cOptionPanel* page) {
  if (page == nullptr) return false;
  if (page->GetHandle() != nullptr) return true;
  for (cPageEntry& entry : m_pages) {
    if (entry.page != page) continue;
    if (entry.tried || m_handle == nullptr) return false;
    // Set before the attempt, so a page that fails is not picked again. OnTimer relies on this to
    // get past it to the next page.
    entry.tried = true;
    return CreatePageWindow(page, entry.templateId);
  }
  return false;
}

void cOptionDialog::MakePagesWhenIdle() {
  if (m_handle != nullptr) SetTimer(m_handle, kIdlePageTimer, 0, nullptr);
}

bool cOptionDialog::OnTimer(std::uint32_t id, LParam lParam) {
  if (id != kIdlePageTimer) return cDialog::OnTimer(id, lParam);
  for (const cPageEntry& entry : m_pages) {
    // One page per tick.
    if (!entry.tried) {
      MakePage(entry.page);
      return true;
    }
  }
  // Reached on the first tick that finds no untried page: three waiting pages take three ticks,
  // and the fourth stops the timer.
  KillTimer(m_handle, kIdlePageTimer);
  return true;
}

void cOptionDialog::SelectPage(cOptionPanel* page) {
  void* item = ItemOf(page);
  if (item == nullptr) return;
  g_treeHooks.selectItem(m_pageTree, item);
  // Called directly, so the page is shown whether or not the tree sends a notice for this
  // selection.
  ShowPage(page);
}

void cOptionDialog::ShowPage(cOptionPanel* page) {
  // A page that cannot be made leaves shown false, and the loop below still hides the others.
  // Showing comes before hiding, so the dialog's background does not flash between two pages.
  const bool shown = MakePage(page);
  RECT area{};
  if (shown) {
    // The page goes above the other pages, still just after the placeholder in the tab
    // order, and paints over the page it replaces. Shown without the system's redraw and
    // marked whole instead: the system would frame and erase every control at once and
    // again in its paint (the page's own paint covers the frames drawn before it).
    HWND placeholder = m_placeholder.GetHandle();
    if (!HasVisibleStyle(page->GetHandle())) page->PaintControlsWithPage();
    if (placeholder != nullptr && !HasVisibleStyle(page->GetHandle())) {
      SetWindowPos(page->GetHandle(), placeholder, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW);
      RedrawWindow(page->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else {
      page->Show(true);
    }
    GetWindowRect(page->GetHandle(), &area);
  }
  for (const cPageEntry& entry : m_pages) {
    HWND other = entry.page->GetHandle();
    if (entry.page == page || other == nullptr || !HasVisibleStyle(other)) continue;
    // A page wholly under the shown one leaves without a redraw: hiding it normally
    // would mark every control of the shown page to be framed and erased again. One
    // holding the focus hides the usual way, which hands the focus to the dialog.
    RECT under{}, both{};
    GetWindowRect(other, &under);
    HWND focus = GetFocus();
    // The union equals the shown page's area when the other page does not stick out of it. Against
    // an area 400 by 300, a page 400 by 280 at the same corner is covered; one 400 by 320 is not
    // and hides with a redraw.
    const bool covered = shown && UnionRect(&both, &area, &under) && EqualRect(&both, &area) && focus != other &&
                         !IsChild(other, focus);
    if (covered)
      SetWindowPos(other, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_HIDEWINDOW);
    else
      entry.page->Show(false);
  }
}

void cOptionDialog::ApplyAll() {
  for (const cPageEntry& entry : m_pages) {
    if (entry.page->IsChanged()) entry.page->Apply();
  }
  // Comes after the loop, so it overrides whatever the pages' own SetChanged calls did to the
  // button.
  EnableApply(false);
}

void cOptionDialog::UpdatePageNames() {
  if (HooksComplete()) {
    for (const cPageEntry& entry : m_pages) g_treeHooks.setItemText(m_pageTree, entry.item, PageName(entry.templateId));
  }
  Redraw(true);
  RefreshWindowTexts(m_handle);
}

bool cOptionDialog::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  if (code == BN_CLICKED && m_applyButton.GetHandle() != nullptr &&
      id == static_cast<std::uint32_t>(GetDlgCtrlID(m_applyButton.GetHandle()))) {
    ApplyAll();
    return true;
  }
  return cDialog::OnCommand(id, code, sender);
}

bool cOptionDialog::OnNotify(tagNMHDR* header, LResult* result) {
  if (header == nullptr || m_pageTree == nullptr || header->hwndFrom != m_pageTree->GetHandle() ||
      header->code != kSelectionNotify || !HooksComplete())
    return cDialog::OnNotify(header, result);
  void* item = g_treeHooks.notifiedItem(m_pageTree, header);
  // A notice about an item that is not selected changes no page, but still counts as handled.
  if (item != nullptr && g_treeHooks.isItemSelected(m_pageTree, item)) {
    if (cOptionPanel* page = g_treeHooks.pageOfItem(m_pageTree, item)) ShowPage(page);
  }
  if (result) *result = 0;
  return true;
}

void cOptionDialog::OnOK() {
  ApplyAll();
  // A dialog without the pop-up style stays open and has its pages applied only.
  if (m_handle != nullptr && (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_POPUP)) EndDialog(m_handle, IDOK);
}

void cOptionDialog::OnDestroy() {
  // The timer goes first, so no later tick makes a page in a dialog that is going away. The page
  // objects are not deleted here.
  KillTimer(m_handle, kIdlePageTimer);
  for (const cPageEntry& entry : m_pages) entry.page->Destroy();
  m_pages.clear();
  cDialog::OnDestroy();
}

}  // namespace Window
