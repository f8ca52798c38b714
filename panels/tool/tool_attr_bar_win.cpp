/*
 * Builds the options bar's page windows and button strip, and shows the page that suits the
 * current kind of work. A command enters through ShowPageForCommand, which derives the kind,
 * brings up the batch frame or informs the tool panel where needed, and ends in SetPageKind. That
 * method swaps remembered sizes, switches the pages and finishes with the caption and
 * RecalcLayout. The pages share one rectangle, and the tool panel is refreshed only while it is
 * shown. m_kind and dockedSize link these steps, so their order matters.
 */
#include <windows.h>

#include <string_view>

#include "panels/tool/tool_attr_bar.h"

#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/frames/frame_wnd.h"

using namespace ToolPanelModel;

cToolAttrBarHooks& ToolAttrBarHooks() {
  static cToolAttrBarHooks hooks;
  return hooks;
}

namespace {

// The style has no WS_VISIBLE, so a page stays hidden until SetPageKind shows it.
bool MakeBlankPage(Window::cDialog& page, Window::cWindow* parent, std::int32_t id, std::uint32_t extra,
                   const cRect& rect) {
  return page.CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_CLIPCHILDREN | extra, rect, parent, id);
}

void ShowPage(Window::cWindow& page, bool show) {
  if (page.GetHandle()) page.Show(show);
}

}  // namespace

Window::LResult cToolAttrBar::OnCreate(tagCREATESTRUCTW* create) {
  // Answering -1 to the create message makes Windows abandon the window, so no child is built on a
  // failed base.
  if (Window::cControlBar::OnCreate(create) == -1) return -1;
  Window::cWindow* target = ToolPanelHooks().commandTarget ? ToolPanelHooks().commandTarget() : nullptr;
  m_strip.Create(this, u"", WS_CHILD | WS_VISIBLE, nullptr, nullptr, target);
  if (ToolPanelHooks().icons)
    if (Window::cIconInfoSet* icons = ToolPanelHooks().icons()) m_strip.Buttons().iconSet = icons;
  RECT client{};
  GetClientRect(m_handle, &client);
  MakeBlankPage(m_browse, this, IDD_TOOL_BROWSE, 0, {client.left, client.top, client.right, client.bottom});
  m_toolPanel.Create(this);
  MakeBlankPage(m_batch, this, kBatchPanelId, DS_CONTROL, {0, 0, 0, 0});
  MakeBlankPage(m_filters, this, IDD_TOOL_FILTER, DS_CONTROL, {0, 0, 0, 0});
  if (const auto& fill = ToolAttrBarHooks().fillPage) {
    fill(IDD_TOOL_BROWSE, m_browse);
    fill(kBatchPanelId, m_batch);
    fill(IDD_TOOL_FILTER, m_filters);
  }
  // The width of the tool colour page's window when it exists; the default width otherwise.
  std::int32_t width = dockedSize.x;
  if (cToolPage* color = m_toolPanel.GetPage(kPageToolColor))
    if (color->GetHandle()) {
      RECT r{};
      GetWindowRect(color->GetHandle(), &r);
      if (r.right - r.left > 0) width = r.right - r.left;
    }
  // If the colour page's window is 260 wide, the bar starts at 260 x 600 both docked and floating;
  // without that window the width already in dockedSize stays.
  dockedSize = cPoint{width, 600};
  floatingRect = cRect(0, 0, width, 600);
  return 0;
}

void cToolAttrBar::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  cRect inner = GetInnerRect({client.left, client.top, client.right, client.bottom}, false);
  // The strip is created visible and takes height from the pages until SetPageKind hides it.
  if (m_strip.GetHandle() && IsWindowVisible(m_strip.GetHandle())) {
    const cPoint size = m_strip.CalcLayoutSize(cPoint{inner.right - inner.left, 0}, false, true, false);
    m_strip.MoveTo({inner.left, inner.top, inner.right, inner.top + size.y});
    inner.top += size.y;
  }
  for (Window::cWindow* page : {static_cast<Window::cWindow*>(&m_browse), static_cast<Window::cWindow*>(&m_toolPanel),
                                static_cast<Window::cWindow*>(&m_batch), static_cast<Window::cWindow*>(&m_filters)})
    if (page->GetHandle()) {
      RECT now{};
      GetWindowRect(page->GetHandle(), &now);
      // GetWindowRect answers in screen coordinates; the two corners are mapped to the bar's
      // client area so that they can be compared with inner. A page already in place is not moved.
      MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&now), 2);
      if (now.left != inner.left || now.top != inner.top || now.right != inner.right || now.bottom != inner.bottom)
        page->MoveTo(inner);
    }
  // The frame re-lays out its bars often; the hidden tool panel waits until it shows,
  // and an unchanged place needs no forced pass (a resize forces one through OnSize).
  const bool shown = m_toolPanel.GetHandle() && (GetWindowLongW(m_toolPanel.GetHandle(), GWL_STYLE) & WS_VISIBLE);
  if (!shown) {
    // Clearing the flag makes the next pass with a visible panel a forced one, since UpdateForTool
    // then gets true; later passes get false until the panel is hidden again.
    m_toolPanelLaidOut = false;
    return;
  }
  m_toolPanel.UpdateForTool(!m_toolPanelLaidOut);
  m_toolPanelLaidOut = true;
  m_toolPanel.RecalcLayout();
  if (cToolPage* color = m_toolPanel.GetPage(kPageToolColor)) color->RecalcLayout();
}

// Starts from the docked size, or the parent window's outer size when floating, and takes the
// proposed value for each side the bar may not choose itself. With 250 x 600 docked, its own width
// and a proposed height of 800, the result is 250 x 800. The minimum is applied last, so it also
// overrides a proposal.
cPoint cToolAttrBar::CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) {
  cPoint size = dockedSize;
  if (IsFloating()) {
    RECT r{};
    GetWindowRect(GetParent(m_handle), &r);
    size = cPoint{r.right - r.left, r.bottom - r.top};
  }
  if (!ownWidth) size.x = proposed.x;
  if (!ownHeight) size.y = proposed.y;
  size.x = std::max(size.x, minimumSize.x);
  size.y = std::max(size.y, minimumSize.y);
  return size;
}

void cToolAttrBar::OnShowWindow(bool shown, std::uint32_t status) {
  Window::cControlBar::OnShowWindow(shown, status);
  // The show message arrives before the bar is visible. IsWindowVisible also looks at the parents
  // and would still answer false, so the panel's own style bit is tested.
  if (shown && m_toolPanel.GetHandle() && (GetWindowLongW(m_toolPanel.GetHandle(), GWL_STYLE) & WS_VISIBLE))
    m_toolPanel.ApplyMissedNotices();
}

void cToolAttrBar::UpdateControlStates(Window::cWindow* target) {
  for (Window::cWindow* child : {static_cast<Window::cWindow*>(&m_strip), static_cast<Window::cWindow*>(&m_browse),
                                 static_cast<Window::cWindow*>(&m_toolPanel), static_cast<Window::cWindow*>(&m_batch),
                                 static_cast<Window::cWindow*>(&m_filters)})
    if (child->GetHandle() && (GetWindowLongW(child->GetHandle(), GWL_STYLE) & WS_VISIBLE))
      child->UpdateControlStates(target);
}

// The pointer leads into the layout block itself, so writing through it changes the remembered
// size. It is null without a block or for a kind with no size group.
cPoint* cToolAttrBar::SizeSlot(std::int32_t kind) const {
  cLayoutSettings* block = ToolAttrBarHooks().layoutBlock ? ToolAttrBarHooks().layoutBlock() : nullptr;
  if (!block) return nullptr;
  switch (SizeGroupOfKind(kind)) {
    case SizeGroup::BrowseAndView: return &block->toolAttrWidthForBrowseAndView;
    case SizeGroup::Edit: return &block->toolAttrWidthForEdit;
    case SizeGroup::Batch: return &block->toolAttrWidthForBatch;
    case SizeGroup::None: break;
  }
  return nullptr;
}

void cToolAttrBar::ShowPageForCommand(std::int32_t command) {
  if (CommandCancelsPreview(command) && ToolAttrBarHooks().cancelFilterPreview) ToolAttrBarHooks().cancelFilterPreview();
  const std::int32_t kind = KindForCommand(command);
  if (command == ID_BATCH_PROCESS) {
    const cToolAttrBarHooks& h = ToolAttrBarHooks();
    Window::cWindow* batch = h.batchFrame ? h.batchFrame() : nullptr;
    if (!batch && h.createBatchFrame) {
      HCURSOR before = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
      batch = h.createBatchFrame();
      SetCursor(before);
    }
    if (batch && batch->GetHandle()) {
      if (IsIconic(batch->GetHandle())) ShowWindow(batch->GetHandle(), SW_RESTORE);
      // An MDI child's parent is the client window, and that is where an activation request has to
      // go.
      if (HWND client = GetParent(batch->GetHandle()))
        SendMessageW(client, WM_MDIACTIVATE, WPARAM(batch->GetHandle()), 0);
    }
  } else if (kind == 2) {
    // The panel learns of the new tool before SetPageKind shows it and lays it out.
    m_toolPanel.OnToolChanged(command);
  }
  SetPageKind(kind);
}

void cToolAttrBar::SetPageKind(std::int32_t kind) {
  Window::cFrameWnd* frame = GetFrameWnd();
  const bool docked = frame && frame->FindDockBar(this) != nullptr;
  if (docked)
    if (cPoint* slot = SizeSlot(m_kind)) *slot = dockedSize;
  m_kind = kind;
  Window::cToolWindow::cButtonList& buttons = m_strip.Buttons();
  if (m_strip.GetHandle()) {
    // The strip keeps the same buttons from one tool to the next: each new set tells the
    // shared tip again.
    const bool activity = KindHasActivityButtons(kind);
    // Buttons are rebuilt only when the strip has some and needs none, or the reverse.
    if (activity != (buttons.Count() != 0)) {
      m_strip.RemoveAllButtons(buttons);
      if (activity)
        for (std::int32_t command : {ID_TOOL_BROWSE, ID_TOOL_EDIT, ID_FILTER_LIST})
          m_strip.AddButtonToGroup(buttons, command, command);
      m_strip.UpdateToolTips();
      InvalidateRect(m_strip.GetHandle(), nullptr, FALSE);
    }
    // The strip stays hidden: the pages take the whole inner rectangle.
    m_strip.Show(false);
  }
  const BarPage page = PageOfKind(kind);
  ShowPage(m_browse, page == BarPage::Browse);
  ShowPage(m_filters, page == BarPage::Filters);
  ShowPage(m_batch, page == BarPage::Batch);
  ShowPage(m_toolPanel, page == BarPage::Tools);
  // The characters page's list is filled once, the first time it shows.
  const std::int32_t tool = ToolPanelHooks().currentTool ? ToolPanelHooks().currentTool() : -1;
  if (page == BarPage::Tools && tool == ID_TOOL_CHARACTERS && m_characters.empty()) m_characters = CharacterItems();
  if (docked)
    if (cPoint* slot = SizeSlot(kind)) {
      // A slot with a zero side holds no usable size, so the current one is kept. Going from 250 x
      // 600 to a slot of 400 x 600 sets dockedSize and asks the frame for a new layout.
      if (slot->x > 0 && slot->y > 0 && (slot->x != dockedSize.x || slot->y != dockedSize.y)) {
        dockedSize = *slot;
        if (ToolAttrBarHooks().relayoutFrame) ToolAttrBarHooks().relayoutFrame();
      }
    }
  UpdateCaption();
  RecalcLayout();
}

void cToolAttrBar::UpdateCaption() {
  if (!m_handle) return;
  const std::int32_t id = PageOfKind(m_kind) == BarPage::Browse ? IDD_TOOL_BROWSE : IDS_TOOL_OPTION;
  const char16_t* text = GetUIText(id);
  wchar_t shown[256] = {};
  GetWindowTextW(m_handle, shown, 256);
  // A missing text or an unchanged caption ends here, which spares the frame a repaint. The casts
  // work because wchar_t is 16 bits wide on Windows.
  if (!text || std::u16string_view(reinterpret_cast<const char16_t*>(shown)) == text) return;
  SetWindowTextW(m_handle, reinterpret_cast<const wchar_t*>(text));
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

bool cToolAttrBar::PreTranslateMessage(tagMSG* message) {
  // Only direct children of a visible browse page are asked, and the first to take the message
  // ends the search.
  if (m_browse.GetHandle() && IsWindowVisible(m_browse.GetHandle()))
    for (HWND child = GetWindow(m_browse.GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      Window::cWindow* object = Window::cWindow::FromHandle(child);
      if (object && IsWindowVisible(child) && object->PreTranslateMessage(message)) return true;
    }
  return Window::cControlBar::PreTranslateMessage(message);
}
