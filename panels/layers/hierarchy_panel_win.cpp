#include "panels/layers/hierarchy_panel_win.h"

#include <algorithm>
#include <memory>

#include "document/object.h"
#include "document/picture_object.h"
#include "editor/doc_command_hooks.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/number_change.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/skin/skin.h"

namespace {

bool IsBackground(const Morlaven::cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypeBackground; }

void SendToMainFrame(std::uint32_t command) {
  if (HWND main = cMvTreeView::Host().mainWindow ? cMvTreeView::Host().mainWindow() : nullptr)
    SendMessageW(main, WM_COMMAND, command, 0);
}

}  // namespace

cHierarchyPanel::cHierarchyPanel() = default;
cHierarchyPanel::~cHierarchyPanel() = default;

bool cHierarchyPanel::CreatePanel(Window::cWindow* parent, Window::cIconInfoSet* icons) {
  RECT r{};
  GetClientRect(parent->GetHandle(), &r);
  if (!Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, cRect(0, 0, r.right, r.bottom),
              parent->GetHandle(), IDD_HIERARCHY, nullptr))
    return false;
  const std::int32_t c = m_skin && m_skin->FontHeight > 0 ? m_skin->FontHeight : 16;
  m_rowHeight = c * 3 / 2;
  if (HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0,
                                   6 * c, 12 * c, m_handle, reinterpret_cast<HMENU>(INT_PTR(IDC_BLEND)),
                                   GetModuleHandleW(nullptr), nullptr))
    m_blend.Subclass(combo, 0);
  const std::int32_t left = 6 * c + 2;
  // With its spin button and slider, which the box makes when it is attached.
  if (HWND box = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, left, 0, 5 * c,
                                 m_rowHeight, m_handle, reinterpret_cast<HMENU>(INT_PTR(kOpacityBox)),
                                 GetModuleHandleW(nullptr), nullptr);
      box && m_opacity.Subclass(box, Window::kNumberSpin | Window::kNumberSlider)) {
    m_opacity.SetRangeAndValue(0, 255, 255);
  }
  EnableValueControls(false);
  cMvTreeView::RegisterClass();
  m_tree.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, cRect(0, 0, 10, 10), m_handle, IDC_TREE, nullptr);
  const Window::cToolWindow::cButtonSet* none = nullptr;
  // The buttons flow into a second row when the panel is narrower than the row.
  if (m_buttons.Create(this, u"", WS_CHILD | WS_VISIBLE | Window::kToolFlow, none, nullptr, this)) {
    if (icons) m_buttons.Buttons().iconSet = icons;
    m_buttons.Buttons().spacing = cPoint{0, 0};  // side by side, as in one row
    for (std::int32_t command : {ID_OBJECT_IMAGE_NEW, ID_GROUP_NEW, 0, ID_ZORDER_FRONT, ID_ZORDER_BACK,
                                 ID_OBJECT_DELETE, 0, ID_LAYER_MASK_ADD, ID_OBJECT_DUPLICATE})
      m_buttons.AddButton(command, command);
    m_buttons.UpdateToolTips();
    m_buttons.RecalcLayout();
  }
  m_tree.SetPanel(this, &m_buttons);
  OnSize(0, r.right, r.bottom);
  return true;
}

std::int32_t cHierarchyPanel::ButtonBarHeight(std::int32_t width) const {
  return m_buttons.GetHandle() ? m_buttons.CalcLayoutSize(cPoint{width, 0}, false, true, false).y : 0;
}

std::int32_t cHierarchyPanel::OneRowWidth() const {
  return m_buttons.GetHandle() ? m_buttons.CalcLayoutSize(cPoint{}, true, true, false).x : 0;
}

std::int32_t cHierarchyPanel::ValueRowHeight() const {
  // The system box sets its own height by its font, which can pass the row: the list
  // starts under the box, or it would cover the box's foot and cut its text.
  RECT box{};
  if (m_blend.GetHandle() && GetWindowRect(m_blend.GetHandle(), &box))
    return std::max(m_rowHeight, std::int32_t(box.bottom - box.top));
  return m_rowHeight;
}

std::int32_t cHierarchyPanel::MinimumHeight(std::int32_t width) const {
  // The document row and two layers: enough to see which layer the buttons act on.
  const std::int32_t list = m_tree.GroupRowHeight() + 2 * m_tree.ObjectRowHeight();
  return ValueRowHeight() + 2 + list + ButtonBarHeight(width);
}

void cHierarchyPanel::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  const std::int32_t top = ValueRowHeight() + 2;
  const std::int32_t barHeight = ButtonBarHeight(width);
  // Short of room the list gives way first: the buttons stay whole under the value row,
  // and only a panel shorter than the two together cuts them at its foot.
  const std::int32_t barTop = std::max(top, height - barHeight);
  if (m_buttons.GetHandle()) MoveWindow(m_buttons.GetHandle(), 0, barTop, width, barHeight, TRUE);
  if (!m_tree.GetHandle()) return;
  RECT before{};
  GetClientRect(m_tree.GetHandle(), &before);
  MoveWindow(m_tree.GetHandle(), 0, top, width, barTop - top, TRUE);
  // A list that shrank keeps the current layer's row in sight, as a new selection does;
  // else panels shown above could leave only the document row and a sliver of it.
  if (barTop - top < before.bottom)
    if (cMvDoc* doc = m_tree.GetDocument(); doc && !doc->GetSelection().empty())
      m_tree.EnsureVisible(doc->GetSelection().back());
}

void cHierarchyPanel::EnableValueControls(bool on) {
  if (m_opacity.GetHandle()) EnableWindow(m_opacity.GetHandle(), on);
  if (m_blend.GetHandle()) EnableWindow(m_blend.GetHandle(), on);
}

void cHierarchyPanel::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  // The slider's release ends a drag: its changes become one step now.
  if (code == SB_THUMBPOSITION && bar == &m_opacity.GetSlider() && m_opacityDragged) {
    m_opacityDragged = false;
    if (cMvDoc* doc = m_tree.GetDocument()) {
      m_changing = &m_opacity;
      doc->SetOpacity(std::uint8_t(std::clamp(m_opacity.intValue, 0, 255)), true, &m_sender);
      m_changing = nullptr;
    }
    return;
  }
  cWindow::OnHScroll(code, position, bar);
}

bool cHierarchyPanel::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  cMvDoc* doc = m_tree.GetDocument();
  if (id == kOpacityBox && code == EN_CHANGE) {
    if (doc) {
      const HWND slider = m_opacity.GetSlider().GetHandle();
      const bool dragging = slider && GetCapture() == slider;
      if (dragging) m_opacityDragged = true;
      // Typed keys show their value at once; the value is one step when the box is left.
      // A spin arrow or the slider after typing: the typed value is a step of its own first.
      const bool typed = m_opacity.IsTyping();
      if (m_opacityTyped && (!typed || m_opacityTyped != doc)) CommitTypedOpacity();
      // The box's own text: its value may not be parsed yet when the panel hears it.
      Container::cWideString text;
      m_opacity.GetText(text);
      m_opacity.intValue = std::clamp(m_opacity.ParseInt(text.c_str()), 0, 255);
      if (typed) {
        m_opacityTyped = doc;
        m_typedOpacity = m_opacity.intValue;
      }
      m_changing = &m_opacity;
      doc->SetOpacity(std::uint8_t(m_opacity.intValue),
                      !dragging && !typed && Window::IsFinalNumberChange(m_opacity), &m_sender);
      m_changing = nullptr;
    }
    return true;
  }
  if (id == kOpacityBox && code == EN_KILLFOCUS) {
    CommitTypedOpacity();
    return cWindow::OnCommand(id, code, sender);
  }
  if (code != 0) return cWindow::OnCommand(id, code, sender);
  if (id == IDC_BLEND && m_blend.GetHandle()) {
    // The command of the current row; Normal past the last one.
    const std::int64_t row = m_blend.GetCurSel();
    const std::uint32_t command =
        row >= 0 && row < 23 ? std::uint32_t(kBlendCommandTable[row].commandId) : std::uint32_t(ID_BLENDING_NORMAL);
    m_changing = &m_blend;
    SendToMainFrame(command);
    m_changing = nullptr;
    return true;
  }
  switch (id) {
    case ID_GROUP_NEW:
      if (doc) doc->NewGroup();
      return true;
    case ID_LAYER_MASK_ADD:
    case ID_ZORDER_BACK:
    case ID_ZORDER_FRONT:
    case ID_OBJECT_DELETE:
      SendToMainFrame(id);
      return true;
    case ID_OBJECT_DUPLICATE:
      if (doc) SendToMainFrame(id);
      return true;
    case ID_OBJECT_IMAGE_NEW:
      if (!doc)
        SendToMainFrame(ID_FILE_NEW);
      else
        SendToMainFrame(m_tree.IsTracking() ? ID_OBJECT_DUPLICATE : ID_OBJECT_IMAGE_NEW);
      return true;
    default:
      return cWindow::OnCommand(id, code, sender);
  }
}

bool cHierarchyPanel::PreTranslateMessage(tagMSG* message) {
  if (!message || message->message != WM_KEYDOWN || !m_opacity.GetHandle() || message->hwnd != m_opacity.GetHandle() ||
      (message->wParam != VK_RETURN && message->wParam != VK_ESCAPE))
    return false;
  CommitTypedOpacity();
  if (HWND main = cMvTreeView::Host().mainWindow ? cMvTreeView::Host().mainWindow() : nullptr) ::SetFocus(main);
  return true;
}

void cHierarchyPanel::CommitTypedOpacity() {
  cMvDoc* doc = m_opacityTyped;
  m_opacityTyped = nullptr;
  // Only into the document typed into, while the tree still shows it.
  if (!doc || doc != m_tree.GetDocument()) return;
  m_changing = &m_opacity;
  doc->SetOpacity(std::uint8_t(m_typedOpacity), true, &m_sender);
  m_changing = nullptr;
}

bool cHierarchyPanel::OnUpdateControl(Window::cControlModifier* modifier) {
  cMvDoc* doc = m_tree.GetDocument();
  if (!modifier || !doc) return false;
  switch (modifier->id) {
    case ID_ZORDER_BACK:
    case ID_ZORDER_FRONT:
    case IDC_BLEND:
    case kOpacityBox:
      modifier->Enable(doc->GetSelection().empty() || !IsBackground(doc->GetSelection().back()));
      return true;
    case ID_GROUP_NEW:
    case ID_OBJECT_DUPLICATE:
    case ID_OBJECT_IMAGE_NEW:
    case ID_OBJECT_DELETE:
      modifier->Enable(true);
      return true;
    default:
      return false;
  }
}

void cHierarchyPanel::OnDocumentChanged(std::uint32_t hint, void* data) {
  m_tree.ForgetThumbnails();
  cMvDoc* doc = m_tree.GetDocument();
  if (!doc) {
    EnableValueControls(false);
    return;
  }
  m_tree.RecalcLayout();
  if (m_tree.GetHandle()) InvalidateRect(m_tree.GetHandle(), nullptr, FALSE);
  if (hint & (0x01 | 0x20)) {
    const Morlaven::cMvObject* object = static_cast<const Morlaven::cMvObject*>(data);
    if (!object && !doc->GetSelection().empty()) object = doc->GetSelection().back();
    if (object) m_tree.EnsureVisible(object);
  }
  Morlaven::cMvObject* last = doc->GetSelection().empty() ? nullptr : doc->GetSelection().back();
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(last);
  if (!graphic) {
    EnableValueControls(false);
    return;
  }
  if (m_changing != &m_opacity && m_opacity.GetHandle()) m_opacity.SetValue(graphic->opacity, false);
  if (m_blend.GetHandle() && m_changing != &m_blend && m_blend.GetSelectedMode() != graphic->blendMode)
    SelectBlendMode(m_blend, graphic->blendMode);
  EnableValueControls(!graphic->locked && !IsBackground(graphic));
}


// --- the bar ---

cHierarchyBar::cHierarchyBar() = default;
cHierarchyBar::~cHierarchyBar() = default;

Window::LResult cHierarchyBar::OnCreate(tagCREATESTRUCTW* create) {
  if (cControlBar::OnCreate(create) == -1) return -1;
  RECT r{};
  GetClientRect(m_handle, &r);
  if (m_tabs.CreateControl(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, cRect(0, 0, r.right, 24), this, IDC_TAB,
                           true)) {
    m_tabs.notifyWindow = this;
    const std::int32_t texts[2] = {IDS_HIERARCHY, IDS_INFO};
    for (std::int32_t i = 0; i < 2; ++i) {
      m_tabs.InsertTab(i, GetUIText(texts[i]));
      // By id, so a language switch renames them.
      if (Window::cTabWindow::cItem* item = m_tabs.GetItem(i)) item->textId = texts[i];
    }
    m_tabs.SetCurrentQuietly(0);
    m_tabs.ClearHotTab();
  }
  m_panel.CreatePanel(this, icons);
  // Asked for by its frame: wide enough for the panel's buttons in one row.
  nominalSize.x = m_panel.OneRowWidth() + PartsSize().x;
  ShowPages();
  RecalcLayout();
  return 0;
}

void cHierarchyBar::SetInfoPage(HWND page) {
  m_info = page;
  ShowPages();
  RecalcLayout();
}

void cHierarchyBar::ShowPages() {
  const bool editing = m_mode == 0;
  const std::int32_t tab = m_tabs.GetCurSel();
  if (m_tabs.GetHandle()) ShowWindow(m_tabs.GetHandle(), editing ? SW_SHOWNA : SW_HIDE);
  if (m_panel.GetHandle()) ShowWindow(m_panel.GetHandle(), editing && tab == 0 ? SW_SHOWNA : SW_HIDE);
  if (m_info) ShowWindow(m_info, !editing || tab == 1 ? SW_SHOWNA : SW_HIDE);
}

void cHierarchyBar::SetMode(std::int32_t mode) {
  m_mode = mode;
  ShowPages();
  RecalcLayout();
}

void cHierarchyBar::SelectPage(std::int32_t index) {
  m_tabs.SetCurrentQuietly(index);
  m_tabs.ClearHotTab();
  if (m_tabs.GetHandle()) InvalidateRect(m_tabs.GetHandle(), nullptr, FALSE);
  ShowPages();
}

void cHierarchyBar::FollowWorkspace(std::uint32_t leaving, std::uint32_t entering) {
  m_workspaceTabs.Leave(leaving, GetPage());
  if (const std::int32_t mode = cHierarchyWorkspaceTabs::ModeOf(entering); mode >= 0 && mode != m_mode) SetMode(mode);
  if (const std::int32_t tab = m_workspaceTabs.TabFor(entering); tab >= 0 && tab != GetPage()) SelectPage(tab);
}

void cHierarchyBar::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  cRect inner = GetInnerRect(cRect(client.left, client.top, client.right, client.bottom),
                             (GetBarStyle() & Window::kBarVertical) != 0);
  std::int32_t strip = 0;
  // The strip shows in the editing mode, whether or not the bar itself shows now: laid out
  // while the bar was hidden (the Home tab in front), the panel went under the strip and
  // stayed there, its blend and opacity row covered, when the bar came back at its size.
  if (m_tabs.GetHandle() && m_mode == 0) {
    strip = std::max(20, m_tabs.CalcTabsExtent().y);
    MoveWindow(m_tabs.GetHandle(), inner.left, inner.top, inner.Width(), strip, TRUE);
    inner.top = std::min(inner.bottom, inner.top + strip);
  }
  // What the bar's row keeps for it while it takes height from the bars before it; the
  // width it has now decides how many rows the buttons flow into.
  minimumSize.y = strip + m_panel.MinimumHeight(inner.Width());
  if (m_panel.GetHandle()) MoveWindow(m_panel.GetHandle(), inner.left, inner.top, inner.Width(), inner.Height(), TRUE);
  if (m_info) MoveWindow(m_info, inner.left, inner.top, inner.Width(), inner.Height(), TRUE);
}

void cHierarchyBar::OnSize(std::uint32_t type, int width, int height) {
  cControlBar::OnSize(type, width, height);
  RecalcLayout();
}

bool cHierarchyBar::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && header->hwndFrom == m_tabs.GetHandle() && header->code == UINT(Window::kTabNotifySelect)) {
    ShowPages();
    return true;
  }
  return cControlBar::OnNotify(header, result);
}

bool cHierarchyBar::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  if ((id == IDOK || id == IDCANCEL) && code == 0) {
    if (HWND main = cMvTreeView::Host().mainWindow ? cMvTreeView::Host().mainWindow() : nullptr) ::SetFocus(main);
    return true;
  }
  return cControlBar::OnCommand(id, code, sender);
}
