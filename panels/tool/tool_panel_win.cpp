#include <windows.h>

#include "panels/tool/tool_panel.h"
#include "presets/set_dialog_win.h"
#include "panels/tool/font_pages.h"
#include "panels/brush/brush_pages_win.h"
#include "panels/gradation/gradation_panel.h"
#include "panels/styles/style_pages.h"
#include "panels/tool/frame_ruler_pages.h"

#include "document/scene.h"
#include "editor/doc.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"

using namespace ToolPanelModel;

cToolPanelHooks& ToolPanelHooks() {
  static cToolPanelHooks hooks;
  return hooks;
}

namespace {

constexpr std::int32_t kToolPanelId = 37002;
constexpr std::int32_t kRetileNotify = 41175;
constexpr std::int32_t kSubToolButton = 32;

std::int32_t CurrentTool() { return ToolPanelHooks().currentTool ? ToolPanelHooks().currentTool() : -1; }
cMvDoc* ActiveDocument() { return ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr; }

cRect ClientRect(HWND window) {
  RECT r{};
  if (window) GetClientRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

bool Visible(const Window::cWindow& w) { return w.GetHandle() && IsWindowVisible(w.GetHandle()); }

// Its own visible style, whatever its parents show.
bool Styled(const Window::cWindow& w) {
  return w.GetHandle() && (GetWindowLongW(w.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

// Sets the window's own visible style (a hidden parent keeps it from the screen).
void ShowStyled(Window::cWindow& w, bool show) {
  if (w.GetHandle() && Styled(w) != show) ShowWindow(w.GetHandle(), show ? SW_SHOWNA : SW_HIDE);
}

// Moves the window when its place differs; whether it moved.
bool Place(Window::cWindow& w, const cRect& rect) {
  if (!w.GetHandle()) return false;
  RECT now{};
  GetWindowRect(w.GetHandle(), &now);
  MapWindowPoints(nullptr, GetParent(w.GetHandle()), reinterpret_cast<POINT*>(&now), 2);
  if (now.left == rect.left && now.top == rect.top && now.right == rect.right && now.bottom == rect.bottom) return false;
  w.MoveTo(rect);
  return true;
}

}  // namespace

// ---------------- category header ----------------

bool cAttrCategoryPanel::OnInitDialog() {
  const bool result = Window::cDialog::OnInitDialog();
  // The template's place holder gives the tab window its place and id.
  cRect place = ClientRect(m_handle);
  if (HWND holder = GetDlgItem(m_handle, kTabControl)) {
    RECT r{};
    GetWindowRect(holder, &r);
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
    place = {r.left, r.top, r.right, r.bottom};
    DestroyWindow(holder);
  }
  tabs.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, place, m_handle, kTabControl, nullptr);
  tabs.options |= 0x80;
  if (Skin::cSkin* skin = Skin::GetCurrentSkin())
    if (tabs.GetHandle()) SendMessageW(tabs.GetHandle(), WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), FALSE);
  tabTextIds = {IDS_OBJECT_TYPE_LAYER, IDS_OBJECT, IDD_STYLE};
  for (std::int32_t i = 0; i < 3; ++i) {
    tabs.InsertTab(i, GetUITextOrEmpty(tabTextIds[std::size_t(i)]));
    if (Window::cTabWindow::cItem* item = tabs.GetItem(i)) item->textId = tabTextIds[std::size_t(i)];
  }
  tabs.SetCurrentQuietly(1);
  tabs.ClearHotTab();
  return result;
}

void cAttrCategoryPanel::SelectTab(std::int32_t index) { tabs.SetCurSel(index); }

std::int32_t cAttrCategoryPanel::GetCurrentPage() const { return CategoryPageOf(tabs.GetCurSel(), tabTextIds[1]); }

void cAttrCategoryPanel::UpdateObjectTab(cMvDoc* document, std::uint32_t flags) {
  if (!(flags & 0x430)) return;
  const Morlaven::cMvObject* o = document ? document->GetCurrentObject() : nullptr;
  const Morlaven::cMvObject* root = document ? &document->GetScene().root : nullptr;
  tabTextIds[1] = CategoryKindOf(ObjectKindOf(o, root)).textId;
  if (Window::cTabWindow::cItem* item = tabs.GetItem(1)) {
    item->textId = tabTextIds[1];
    item->caption.Assign(GetUITextOrEmpty(tabTextIds[1]));
  }
  if (tabs.GetHandle()) InvalidateRect(tabs.GetHandle(), nullptr, FALSE);
}

void cAttrCategoryPanel::UpdateTexts() {
  Window::cDialog::UpdateTexts();
  for (std::int32_t i = 0; i < tabs.GetTabCount() && i < 3; ++i)
    if (Window::cTabWindow::cItem* item = tabs.GetItem(i)) item->caption.Assign(GetUITextOrEmpty(tabTextIds[std::size_t(i)]));
  if (tabs.GetHandle()) InvalidateRect(tabs.GetHandle(), nullptr, FALSE);
}

bool cAttrCategoryPanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && header->idFrom == UINT_PTR(kTabControl) && header->code == 0) {
    auto* panel = dynamic_cast<cToolPanel*>(GetParentObject());
    if (panel) panel->UpdateForTool(false);
    if (ToolPanelHooks().batchFeatureSections) ToolPanelHooks().batchFeatureSections();
    if (ToolPanelHooks().relayoutBar) ToolPanelHooks().relayoutBar();
    if (cMvDoc* document = ActiveDocument())
      if (ToolPanelHooks().documentUpdate) ToolPanelHooks().documentUpdate(document, this, 0x20);
    return true;
  }
  return Window::cDialog::OnNotify(header, result);
}

void cAttrCategoryPanel::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  if (tabs.GetHandle()) tabs.MoveTo({0, 0, width, height});
}

std::int32_t cAttrCategoryPanel::HeaderHeight() {
  if (!tabs.GetHandle()) return 0;
  const cRect outer = tabs.AdjustRect(true, {0, 0, 0, 0});
  return outer.bottom - outer.top;
}

// ---------------- sub tool bar ----------------

std::uint32_t cToolPanel::cSubToolBar::RegisterClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (GetClassInfoExW(Window::GetToolkitInstance(), L"SubToolBar", &wc)) return 1;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof(wc);
  wc.hInstance = Window::GetToolkitInstance();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = L"SubToolBar";
  return Window::RegisterToolkitClass(wc);
}

Window::LResult cToolPanel::cSubToolBar::OnCreate(tagCREATESTRUCTW* create) {
  if (Window::cWindow::OnCreate(create) == -1) return -1;
  const auto& table = SubToolGroups();
  cPoint widest{0, 0};
  for (std::size_t i = 0; i < groups.size() && i < table.size(); ++i) {
    Window::cToolWindow& g = groups[i];
    // Buttons flow into a second row when the panel is narrower than the group.
    if (!g.Create(this, u"", WS_CHILD | WS_VISIBLE | Window::kToolFlow, nullptr, nullptr, commandTarget)) continue;
    if (icons) g.Buttons().iconSet = icons;
    g.Buttons().iconSize = cPoint{24, 24};
    g.Buttons().spacing = cPoint{0, 0};  // side by side, as in one row
    g.SetButtonSize(cPoint{kSubToolButton, kSubToolButton});
    for (std::int32_t command : table[i].commands) g.AddButton(command, command);
    g.RecalcLayout();
    const cPoint size = g.CalcLayoutSize(cPoint{0, 0}, true, true, false);
    g.MoveTo({0, 0, size.x, size.y});
    widest.x = std::max(widest.x, size.x);
    widest.y = std::max(widest.y, size.y);
  }
  const cRect bar{0, 0, widest.x + margins.left + margins.right, widest.y + margins.top + margins.bottom};
  MoveTo(bar);
  for (Window::cToolWindow& g : groups)
    if (g.GetHandle())
      g.MoveTo({margins.left, margins.top, bar.right - margins.right, bar.bottom - margins.bottom});
  return 0;
}

std::int32_t cToolPanel::cSubToolBar::RowHeight(std::int32_t width) const {
  std::int32_t inner = groups[1].CalcLayoutSize(cPoint{0, 0}, true, true, false).y;
  if (width <= 0 && m_handle) width = ClientRect(m_handle).Width();
  const std::int32_t room = width - margins.left - margins.right;
  if (room > 0)
    for (const Window::cToolWindow& g : groups)
      if (g.GetHandle() && Styled(g)) inner = std::max(inner, g.CalcLayoutSize(cPoint{room, 0}, false, true, false).y);
  return inner + margins.top + margins.bottom;
}

void cToolPanel::cSubToolBar::OnSize(std::uint32_t type, int width, int height) {
  Window::cWindow::OnSize(type, width, height);
  const std::int32_t rows = RowHeight(width) - margins.top - margins.bottom;
  for (Window::cToolWindow& g : groups)
    if (g.GetHandle()) g.MoveTo({margins.left, margins.top, width - margins.right, margins.top + rows});
}

bool cToolPanel::cSubToolBar::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  const cRect client = ClientRect(m_handle);
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  const COLORREF face = skin ? GDI::ToColorRef(skin->GetColor(Skin::FaceColor)) : GetSysColor(COLOR_BTNFACE);
  HBRUSH brush = CreateSolidBrush(face);
  RECT r{client.left, client.top, client.right, client.bottom};
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
  EndPaint(m_handle, &paint);
  return true;
}

void cToolPanel::cSubToolBar::UpdateControlStates(Window::cWindow* target) {
  for (Window::cToolWindow& g : groups)
    if (Visible(g)) g.UpdateCommandUI(target);
}

// ---------------- tool panel ----------------

cToolPanel::cToolPanel() = default;
cToolPanel::~cToolPanel() { GradationPanelHooks().gradationSets = nullptr; }

bool cToolPanel::Create(Window::cWindow* parent) {
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_CLIPCHILDREN, {0, 0, 0, 0}, parent, kToolPanelId);
}

bool cToolPanel::OnInitDialog() {
  const bool result = Window::cDialog::OnInitDialog();
  const cRect client = ClientRect(m_handle);
  // Seams (browse panels, preview panel, library) are made by their subsystems.
  if (ToolPanelHooks().makePreview) {
    m_preview = ToolPanelHooks().makePreview();
    if (m_preview && !m_preview->CreatePart(this)) m_preview.reset();
  }
  m_subTools.commandTarget = ToolPanelHooks().commandTarget ? ToolPanelHooks().commandTarget() : nullptr;
  m_subTools.icons = ToolPanelHooks().icons ? ToolPanelHooks().icons() : nullptr;
  cSubToolBar::RegisterClass();
  Window::cToolWindow::RegisterClass();
  m_subTools.Create(0, u"", WS_CHILD | WS_CLIPSIBLINGS, {0, 0, 0, 0}, m_handle, 0, nullptr);
  m_header.CreateModeless(IDD_ATTR_CATEGORY, m_handle);
  if (m_header.GetHandle()) ShowWindow(m_header.GetHandle(), SW_HIDE);
  Window::cPropertyTreePanel::RegisterClass();
  m_tree.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, m_handle, 0, nullptr);
  m_pages.clear();
  for (std::int32_t row = 0; row < kPageCount; ++row) {
    const cToolPageRowInfo& info = GetToolPageRowInfo(row);
    std::unique_ptr<cToolPage> page;
    if (const ToolPageMaker& maker = GetToolPageMaker(row)) page = maker(*this);
    if (!page) page = std::make_unique<cEmptyToolPage>(info.templateId);
    m_pages.push_back(std::move(page));
    m_pages.back()->CreatePage(&m_tree.tree, info.headerCheck);
  }
  m_library = std::make_unique<cLibraryDialogEx>();
  if (!m_library->Create(this)) m_library.reset();
  // The pages' preset rows drop the library's set dialogs down.
  if (m_library) {
    if (auto* font = dynamic_cast<cFontDialog*>(GetPage(kPageFont))) font->preset.combo.SetSetDialog(&m_library->font);
    if (auto* shape = dynamic_cast<cShapeToolDialog*>(GetPage(kPageShapeTool)))
      shape->preset.combo.SetSetDialog(&m_library->shape);
    if (auto* stroke = dynamic_cast<cStrokePanel*>(GetPage(kPageStroke)))
      stroke->preset.combo.SetSetDialog(&m_library->path);
    if (auto* brush = dynamic_cast<cBrushToolDialog*>(GetPage(kPageBrush))) brush->preset.combo.SetSetDialog(&m_library->brush);
    for (std::int32_t row : {kPageGradationFill, kPageStyleGradationFill})
      if (auto* fill = dynamic_cast<cGradationPanel*>(GetPage(row)))
        if (cMvPresetComboBox* box = fill->PresetBox()) box->SetSetDialog(&m_library->gradation);
    if (auto* list = dynamic_cast<cStyleListPanel*>(GetPage(kPageStyleList))) list->preset.combo.SetSetDialog(&m_library->style);
    if (auto* frame = dynamic_cast<cStyleFramePanel*>(GetPage(kPageStyleFrame)))
      frame->preset.combo.SetSetDialog(&m_library->frame);
    if (auto* make = dynamic_cast<cFrameToolPanel*>(GetPage(kPageMakeFrame))) make->preset.combo.SetSetDialog(&m_library->frame);
    // The gradient map dialog's panel, made when that filter is chosen, binds its row then.
    cLibraryDialogEx* library = m_library.get();
    GradationPanelHooks().gradationSets = [library]() -> cPresetBasicDialogEx* { return &library->gradation; };
  }
  return result;
}

cToolPage* cToolPanel::GetPage(std::int32_t row) const {
  return row >= 0 && std::size_t(row) < m_pages.size() ? m_pages[std::size_t(row)].get() : nullptr;
}

cPanelState cToolPanel::ReadState() const {
  const cToolPanelHooks& h = ToolPanelHooks();
  cPanelState s;
  s.tool = CurrentTool();
  if (h.toolModes) s.modes = h.toolModes();
  cMvDoc* document = ActiveDocument();
  s.hasDocument = document != nullptr;
  s.hasRegion = document && !document->GetRegion().empty;
  const Morlaven::cMvObject* o = document ? document->GetCurrentObject() : nullptr;
  s.object = ObjectKindOf(o, document ? &document->GetScene().root : nullptr, &s.stockShapeKind);
  s.headerPage = m_header.GetCurrentPage();
  if (h.selectedStyleKind) s.styleKind = h.selectedStyleKind();
  if (h.outlineFillKind) s.outlineFillKind = h.outlineFillKind();
  if (h.dynamicsChecked) s.dynamics = h.dynamicsChecked();
  return s;
}

void cToolPanel::UpdateSubToolBar() {
  const std::uint32_t bits = SubToolGroupsForTool(CurrentTool());
  bool any = false;
  for (std::size_t i = 0; i < m_subTools.groups.size(); ++i) {
    Window::cToolWindow& g = m_subTools.groups[i];
    if (!g.GetHandle()) continue;
    ShowStyled(g, (bits >> i & 1u) != 0);
    any = any || Styled(g);
  }
  ShowStyled(m_subTools, any);
}

std::uint32_t cToolPanel::VisibleSubToolGroups() const {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < m_subTools.groups.size(); ++i)
    if (Styled(m_subTools.groups[i]) && Visible(m_subTools)) bits |= 1u << i;
  return bits;
}

void cToolPanel::UpdateForTool(bool force) {
  if (m_busy || !m_handle) return;
  // Hidden, there is nothing to show; the bar forces a pass when the panel comes up.
  if (!m_frozen && !Styled(*this)) return;  // frozen, its own style reads hidden
  m_busy = true;
  ++layoutRuns;
  // The tree is laid out once, at the end, however many steps below ask for it.
  m_tree.tree.HoldLayout();
  bool changed = force;
  UpdateSubToolBar();
  const std::int32_t t = CurrentTool();
  cPanelState state = ReadState();
  // The header decides the page only while it is shown.
  const bool header = t == ID_TOOL_SELECT && state.hasDocument;
  ShowStyled(m_header, header);
  const cPanelPlan plan = PlanPanel(state);
  if (m_preview) ShowStyled(m_preview->PartWindow(), plan.preview);
  if (plan.characters && !m_characters && ToolPanelHooks().makeCharacterBrowser) {
    m_characters = ToolPanelHooks().makeCharacterBrowser(this);
    changed = true;
  }
  if (m_characters) ShowStyled(*m_characters, plan.characters);
  if (plan.clips && !m_clips && ToolPanelHooks().makeClipBrowser) {
    m_clips = ToolPanelHooks().makeClipBrowser(this);
    changed = true;
  }
  if (m_clips) ShowStyled(*m_clips, plan.clips);
  // The library tool shows the preset sets in place of the pages.
  const bool library = t == ID_TOOL_LIBRARY && m_library;
  ShowStyled(m_tree, plan.tree && !library);
  if (m_library) ShowStyled(*m_library, library);
  // A hidden page's rows cost window calls to refresh and show nothing: they wait.
  for (std::size_t row = 0; row < m_pages.size() && row < m_staleValues.size(); ++row)
    if (m_staleValues[row] && plan.pages[row] && m_pages[row]->GetHandle()) {
      m_staleValues[row] = false;
      m_pages[row]->UpdateValues();
    }
  for (std::size_t row = 0; row < m_pages.size(); ++row)
    if (m_pages[row]->GetHandle()) changed |= m_pages[row]->ChangeShown(plan.pages[row]);
  // The canvas size page hears of the canvas only on size changes: it reads it when shown.
  if (plan.pages[kPageScene])
    if (cToolPage* scene = GetPage(kPageScene)) scene->UpdateForDocument(ActiveDocument(), 0x400);
  if (cToolPage* stroke = GetPage(kPageStroke)) {
    if (plan.strokeHeaderCheck != m_strokeCheck) {
      m_strokeCheck = plan.strokeHeaderCheck;
      if (m_strokeCheck)
        stroke->state |= Window::kPanelHasCheck;
      else
        stroke->state &= ~Window::kPanelHasCheck;
      InvalidateRect(m_handle, nullptr, TRUE);
      changed = true;
    }
  }
  Layout(changed);
  if (changed) {
    const bool tablet = ToolPanelHooks().tabletMode && ToolPanelHooks().tabletMode();
    for (auto& page : m_pages) page->ShowRowsForMode(tablet);
    // A page out of the tree is laid out by the pass that brings it back.
    for (std::int32_t row : {kPageBrush, kPageStroke})
      if (cToolPage* page = GetPage(row))
        if (page->state & Window::kPanelShown) page->RecalcLayout();
    m_tree.tree.UpdateScrollArea();
    m_tree.RecalcLayout();
  }
  m_tree.tree.ReleaseLayout();
  if (changed && m_tree.GetHandle()) InvalidateRect(m_tree.GetHandle(), nullptr, FALSE);
  m_busy = false;
}

void cToolPanel::Layout(bool& changed) {
  cRect r = ClientRect(m_handle);
  if (m_preview && Styled(m_preview->PartWindow())) {
    const std::int32_t h = m_preview->PartHeight();
    changed |= Place(m_preview->PartWindow(), {r.left, r.top, r.right, r.top + h});
    r.top += h;
  }
  if (Styled(m_header)) {
    const std::int32_t h = m_header.HeaderHeight();
    changed |= Place(m_header, {r.left, r.top, r.right, r.top + h});
    r.top += h;
  }
  if (m_subTools.GetHandle()) {
    const std::int32_t h = m_subTools.RowHeight(r.Width());
    changed |= Place(m_subTools, {r.left, r.top, r.right, r.top + h});
    if (Styled(m_subTools)) r.top += h + 5;
  }
  if (r.bottom < r.top) r.bottom = r.top;
  Place(m_tree, r);
  if (m_characters && Styled(*m_characters)) changed |= Place(*m_characters, r);
  if (m_clips && Styled(*m_clips)) changed |= Place(*m_clips, r);
  // Hidden, the library's sets would lay themselves out for nothing; it is placed when shown.
  if (m_library && Styled(*m_library)) Place(*m_library, r);
}

void cToolPanel::OnToolChanged(std::int32_t toolId) {
  // The pages hidden and shown, the header and the tree moved, the rows refilled: each
  // step on a shown panel costs the system its regions and paints under Wine. With the
  // panel's redraw off they cost little, and the whole panel is drawn once at the end
  // (the invalidations made meanwhile are lost, so all of it).
  const bool freeze = m_handle && IsWindowVisible(m_handle);
  if (freeze) SendMessageW(m_handle, WM_SETREDRAW, FALSE, 0);
  m_frozen = freeze;
  // The pass below lays the brush page out when it shows it, and the preview is
  // refreshed after the values: the page's own layout and refresh would be done twice.
  bool brushValues = false;
  if (IsBrushTool(toolId))
    if (auto* brush = dynamic_cast<cBrushToolDialog*>(GetPage(kPageBrush))) {
      brush->UpdateValues(false, false);
      brushValues = true;
    }
  for (std::int32_t row : {kPageShapeTool, kPageBrushExList, kPageBrushImage, kPageBrushRotation, kPageBrushScaling,
                           kPageBrushScattering, kPageBrushColorEffects, kPageBrushOpacity, kPageRegionColor,
                           kPageRegion, kPageRegionPixel, kPageRegionStroke, kPageGradationFill})
    if (GetPage(row)) m_staleValues[std::size_t(row)] = true;
  if (m_library) {
    if (toolId == ID_TOOL_LIBRARY)
      m_library->ShowSet(m_library->GetShownKind() >= 0 ? m_library->GetShownKind() : cLibraryDialogEx::kBrush);
    else
      m_library->HideIdleSetDialogs();
  }
  bool previewRefreshed = false;
  if (m_preview) {
    m_preview->ShowViewForTool(toolId);
    if (Styled(m_preview->PartWindow())) {
      m_preview->RefreshPart();
      previewRefreshed = true;
    }
  }
  if (brushValues && !previewRefreshed) RefreshPreviewPanel();
  UpdateForTool(true);
  m_frozen = false;
  if (freeze) {
    SendMessageW(m_handle, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // The holders of the preview, the tree and the tabs lie wholly under their children,
    // and so does the panel under its parts for most tools. The tree's pages, with gaps
    // between their controls, are not looked at (one call for each of their controls).
    Window::SkipPaintsHiddenByChildren(m_handle, 1);
    if (m_preview) Window::SkipPaintsHiddenByChildren(m_preview->PartWindow().GetHandle(), 2);
    Window::SkipPaintsHiddenByChildren(m_tree.GetHandle(), 1);
    Window::SkipPaintsHiddenByChildren(m_header.GetHandle(), 1);
  }
}

cMissedAttributeNotices cToolPanel::NoticeOf(cMvDoc* document, const void* sender, std::uint32_t flags) const {
  const std::int32_t t = CurrentTool();
  const Window::cWindow* frame = ToolPanelHooks().commandTarget ? ToolPanelHooks().commandTarget() : nullptr;
  const cAttributeRoute route =
      RouteAttributeUpdate(flags, document != nullptr, t, frame && sender == static_cast<const void*>(frame));
  cMissedAttributeNotices notice;
  notice.Add(route, flags, sender == static_cast<const void*>(&m_header), [&](std::int32_t row) {
    const cToolPage* page = GetPage(row);
    return page && page->Sender() == sender;
  });
  return notice;
}

void cToolPanel::ApplyNotices(const cMissedAttributeNotices& notices, cMvDoc* document) {
  if (notices.objectTab) m_header.UpdateObjectTab(document, notices.objectTabFlags);
  if (notices.shapeToolValues)
    if (cToolPage* page = GetPage(kPageShapeTool)) page->UpdateValues();
  for (const std::int32_t row : notices.rows)
    if (cToolPage* page = GetPage(row)) page->UpdateForDocument(document, notices.rowFlags[std::size_t(row)]);
  if (notices.updateForTool) UpdateForTool(false);
}

void cToolPanel::UpdateAttributePages(cMvDoc* document, const void* sender, std::uint32_t flags) {
  ApplyNotices(NoticeOf(document, sender, flags), document);
}

void cToolPanel::UpdateAttributePagesWhenShown(cMvDoc* document, std::function<cMvDoc*()> documentWhenShown,
                                               const void* sender, std::uint32_t flags) {
  if (m_handle && IsWindowVisible(m_handle)) {
    ApplyMissedNotices();
    UpdateAttributePages(document, sender, flags);
    return;
  }
  // A step through a folder's photos does not refresh pages nobody sees; the routes are
  // taken now, with the tool and senders of the notice.
  m_missed.Merge(NoticeOf(document, sender, flags));
  m_missedDocument = std::move(documentWhenShown);
}

void cToolPanel::ApplyMissedNotices() {
  if (!m_missed.any) return;
  const cMissedAttributeNotices missed = std::move(m_missed);
  const auto document = std::move(m_missedDocument);
  m_missed = cMissedAttributeNotices{};
  m_missedDocument = nullptr;
  ApplyNotices(missed, document ? document() : nullptr);
}

void cToolPanel::OnShowWindow(bool shown, std::uint32_t status) {
  Window::cDialog::OnShowWindow(shown, status);
  if (shown) ApplyMissedNotices();
}

void cToolPanel::ShowStyleItem(Style::cStyle::cItem* item) {
  if (!item && ToolPanelHooks().selectedStyleItem) item = ToolPanelHooks().selectedStyleItem();
  if (item)
    for (std::int32_t row = kPageStyleOutline; row <= kPageStyleGradationFill; ++row)
      if (cToolPage* page = GetPage(row)) page->UpdateFromStyleItem(item);
  UpdateForTool(false);
}

bool cToolPanel::PreTranslateMessage(tagMSG* message) {
  if (Visible(m_tree) && m_tree.PreTranslateMessage(message)) return true;
  if (m_library && Visible(*m_library) && m_library->PreTranslateMessage(message)) return true;
  // Enter in the clip list activates the clip (the clip panel's own dialogs take it).
  if (m_clips && Visible(*m_clips) && m_clips->PreTranslateMessage(message)) return true;
  return m_handle && IsDialogMessageW(m_handle, message);
}

bool cToolPanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // No control sends this today; the handler stays for the page that will.
  if (header && header->idFrom == UINT_PTR(kRetileNotify) && header->code == 0) {
    UpdateForTool(true);
    return true;
  }
  return Window::cDialog::OnNotify(header, result);
}

void cToolPanel::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  // Only a new size needs the forced pass; the frame's relayouts repeat the old one.
  if (width == m_size.x && height == m_size.y) return;
  m_size = cPoint{width, height};
  UpdateForTool(true);
}

void cToolPanel::UpdateControlStates(Window::cWindow* target) {
  // Shown by a way that told the panel nothing (a floating bar's frame, a parent).
  if (m_missed.any && m_handle && IsWindowVisible(m_handle)) ApplyMissedNotices();
  // The visible parts only: the sub-tool groups and the pages shown now.
  m_subTools.UpdateControlStates(target);
  for (auto& page : m_pages)
    if (Styled(*page)) page->UpdateControlStates(target);
  if (m_library && Styled(*m_library)) m_library->UpdateControlStates(target);
}

bool cToolPanel::OnTimer(std::uint32_t id, Window::LParam lParam) {
  if (id != 0) return Window::cDialog::OnTimer(id, lParam);
  if (ToolPanelHooks().setGradationStopColors) ToolPanelHooks().setGradationStopColors();
  if (HWND bar = GetParent(m_handle)) InvalidateRect(bar, nullptr, FALSE);
  KillTimer(m_handle, 0);
  return true;
}
