/*
 * Builds the main and edit tool bars and ties them to the frame, the active scene view and the
 * program settings. The zoom box turns a chosen row or typed text into a view zoom or a frame
 * command, and the view's zoom is written back as its text. The edit bar sizes its buttons and an
 * optional palette together; when a layout changes the column count, a posted message makes the
 * dock row measure again. InstallToolBars has to register the edit bar's maker before the frame
 * creates that bar, and ConnectToolBars applies the saved row count once it exists.
 */
#include <windows.h>

#include "app/mainframe/main_tool_bars.h"

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "editor/scene_frame.h"
#include "editor/view/scene_view.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

namespace {

// Falls back to 15 when there is no skin or its height is not positive, so sizes derived from it
// never collapse to zero.
std::int32_t SkinFontHeight() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 15;
}

// Null without a main frame, and also when the active child is absent or is not a scene frame,
// because the cast then fails. Callers have to test the result.
cMvSceneView* ActiveSceneView() {
  if (!g_mainFrame) return nullptr;
  auto* frame = dynamic_cast<cMvSceneFrame*>(g_mainFrame->GetActiveChildWindow());
  return frame ? frame->GetView() : nullptr;
}

// The edit tool bar's groups: bitmap, then the drop-down's commands.
using E = Window::cToolWindow::cButtonSetEntry;
using S = Window::cToolWindow::cButtonSet;
// N is deduced from the array, so the count cannot drift from the command list. The set keeps only
// a pointer to the commands, so the array must outlive it; the constants below do.
template <std::size_t N>
constexpr S Group(std::int32_t bitmap, const std::int32_t (&commands)[N]) {
  S set;
  set.bitmapId = bitmap;
  set.iconSize = 32;
  set.commands = commands;
  set.count = std::int64_t(N);
  set.padding = cPoint{4, 4};
  set.spacing = cPoint{0, 0};
  return set;
}

const std::int32_t kClips[] = {ID_TOOL_CLIPS, ID_TOOL_CHARACTERS};
const std::int32_t kRegionShape[] = {ID_TOOL_REGION_RECT, ID_TOOL_REGION_CIRCLE};
const std::int32_t kRegionLasso[] = {ID_TOOL_REGION_FREE, ID_TOOL_REGION_POLYGON};
const std::int32_t kBrush[] = {ID_TOOL_BRUSH_DRAW, ID_TOOL_BRUSH_LINE, ID_TOOL_BRUSH_CURVE};
const std::int32_t kRestore[] = {ID_TOOL_RESTORE_SCRATCH_REMOVAL, ID_TOOL_RESTORE_RED_EYE_REMOVAL};
const std::int32_t kEnhance[] = {ID_TOOL_ENHANCE_BURN,       ID_TOOL_ENHANCE_DODGE,    ID_TOOL_ENHANCE_BLUR,
                                 ID_TOOL_ENHANCE_SHARPEN,    ID_TOOL_ENHANCE_DESATURATE, ID_TOOL_ENHANCE_SATURATE,
                                 ID_TOOL_ENHANCE_SMUDGE};
const std::int32_t kPath[] = {ID_TOOL_PATH_SELECT, ID_TOOL_PATH_ADD};
const std::int32_t kLine[] = {ID_TOOL_LINE_SEGMENT, ID_TOOL_CURVE};
const std::int32_t kShape[] = {ID_TOOL_RECT, ID_TOOL_CIRCLE, ID_TOOL_ROUND_RECT, ID_TOOL_POLYGON, ID_TOOL_STAR,
                               ID_TOOL_ARROW};
const std::int32_t kStyle[] = {ID_TOOL_STYLE_LIST, ID_TOOL_FRAME};
const std::int32_t kMeasure[] = {ID_TOOL_DROPPER, ID_TOOL_RULER};

const S kGroupClips = Group(3061, kClips), kGroupRegionShape = Group(153, kRegionShape),
        kGroupRegionLasso = Group(155, kRegionLasso), kGroupBrush = Group(150, kBrush),
        kGroupRestore = Group(1305, kRestore), kGroupEnhance = Group(1285, kEnhance), kGroupPath = Group(1304, kPath),
        kGroupLine = Group(1302, kLine), kGroupShape = Group(1306, kShape), kGroupStyle = Group(1308, kStyle),
        kGroupMeasure = Group(1303, kMeasure);

// A non-null last field points to the group whose commands drop down from that button; rows with
// command 0 carry no tool. The array size is repeated as a literal in EditToolBarButtons, so
// change both together.
const E kEntries[31] = {
    {ID_TOOL_BROWSE, 0, nullptr},
    {ID_TOOL_CLIPS, 0, &kGroupClips},
    {0, 0, nullptr},
    {ID_TOOL_SELECT, 0, nullptr},
    {ID_TOOL_REGION_AUTO, 0, nullptr},
    {ID_TOOL_REGION_SHAPE, 0, &kGroupRegionShape},
    {ID_TOOL_REGION_LASSO, 0, &kGroupRegionLasso},
    {ID_TOOL_TRANSFORM, 0, nullptr},
    {ID_TOOL_CROP, 0, nullptr},
    {0, 0, nullptr},
    {ID_TOOL_BRUSH, 0, &kGroupBrush},
    {ID_TOOL_ERASER, 0, nullptr},
    {ID_TOOL_CLONE_BRUSH, 0, nullptr},
    {ID_TOOL_SPRAY, 0, nullptr},
    {0, 0, nullptr},
    {ID_TOOL_FLOOD_FILL, 0, nullptr},
    {ID_TOOL_GRADATION_FILL, 0, nullptr},
    {0, 0, nullptr},
    {ID_TOOL_RESTORE, 0, &kGroupRestore},
    {ID_TOOL_ENHANCE, 0, &kGroupEnhance},
    {0, 0, nullptr},
    {ID_TOOL_PATH, 0, &kGroupPath},
    {ID_TOOL_LINE, 0, &kGroupLine},
    {ID_TOOL_SHAPE, 0, &kGroupShape},
    {ID_TOOL_TEXT, 0, nullptr},
    {0, 0, nullptr},
    {ID_FILTER_LIST, 0, nullptr},
    {ID_TOOL_STYLE, 0, &kGroupStyle},
    {0, 0, nullptr},
    {ID_TOOL_ZOOM, 0, nullptr},
    {ID_TOOL_MEASURE, 0, &kGroupMeasure},
};

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference and the
// entries it points to stay valid for the bar.
const Window::cToolWindow::cButtonSet& EditToolBarButtons() {
  static const S set = [] {
    S s;
    s.bitmapId = cEditToolBar::kBitmap;
    s.iconSize = 32;
    s.entries = kEntries;
    s.count = 31;
    s.padding = cPoint{4, 4};
    s.spacing = cPoint{4, 4};
    return s;
  }();
  return set;
}

// Returned by reference so that another module can assign the maker. It is empty until then, and
// cEditToolBar::OnCreate tests it before calling it.
EditBarPaletteMaker& EditBarPaletteFactory() {
  static EditBarPaletteMaker maker;
  return maker;
}

// ---------------------------------------------------------------- zoom box

void cMvZoomComboBox::OnAttach(std::uint32_t extraStyle) {
  Window::cComboBox::OnAttach(extraStyle);
  // Its own choices come back to it.
  notifyTarget = this;
  const ToolBarsModel::cZoomRow* rows = ToolBarsModel::ZoomRows();
  // Items are added in table order because ChooseRow uses the list index directly as an index into
  // ZoomRows.
  for (std::size_t i = 0; i < ToolBarsModel::kZoomRows; ++i) {
    std::u16string text;
    // A factor of 0 marks a row that stands for a command instead of a fixed zoom, so its label
    // comes from the UI texts.
    if (rows[i].factor != 0.0f) {
      text = ToolBarsModel::ZoomText(rows[i].factor);
    } else if (const char16_t* ui = GetUITextOrEmpty(std::int32_t(rows[i].command))) {
      text = ToolBarsModel::ZoomRowText(ui);
    } else {
      text = rows[i].fallback;
    }
    AddItem(text.c_str());
  }
}

// Changes only the text shown. The view is not touched, so a view may report its zoom here without
// starting a loop.
void cMvZoomComboBox::SetZoom(float factor) { SetText(ToolBarsModel::ZoomText(factor).c_str()); }

void cMvZoomComboBox::ChooseRow(std::int64_t row) {
  // Rejects any index outside the table, including a negative one for no selection.
  if (row < 0 || row >= std::int64_t(ToolBarsModel::kZoomRows)) return;
  const ToolBarsModel::cZoomRow& r = ToolBarsModel::ZoomRows()[row];
  // Fixed zoom rows share this command and differ by factor, so they are applied to the view
  // directly; the other rows are run as commands by the main frame.
  if (r.command == ID_VIEW_ZOOM_RATE) {
    if (cMvSceneView* view = ActiveSceneView()) view->SetZoom(r.factor, false);
    return;
  }
  if (g_mainFrame && g_mainFrame->GetHandle())
    SendMessageW(g_mainFrame->GetHandle(), WM_COMMAND, MAKEWPARAM(r.command, 0), 0);
}

// Ends an edit in the box by giving the keyboard focus back to the view. With showZoom the view's
// real zoom replaces whatever was typed; without an active scene view nothing happens.
void cMvZoomComboBox::BackToView(bool showZoom) {
  cMvSceneView* view = ActiveSceneView();
  if (view && showZoom) SetZoom(view->GetZoom());
  if (view && view->GetHandle()) ::SetFocus(view->GetHandle());
}

void cMvZoomComboBox::ApplyTypedZoom() {
  Container::cWideString text;
  GetEdit().GetText(text);
  float factor = 0.0f;
  cMvSceneView* view = ActiveSceneView();
  const bool typed = ToolBarsModel::ParseZoomText(std::u16string_view(text.c_str()), &factor);
  // The view shows the zoom it took (clamped) through SetZoom.
  if (typed && view) view->SetZoom(factor, false);
  // After a successful change the text is already up to date, so only the focus moves. Text that
  // does not parse is replaced by the view's present zoom.
  BackToView(!typed || !view);
}

bool cMvZoomComboBox::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // OnAttach made the box its own notify target, so a choice from the list arrives here with the
  // box itself as sender.
  if (id == ID_VIEW_ZOOM_RATE && code == kNotifyChosen && sender == this) {
    ChooseRow(GetCurSel());
    return true;
  }
  // The edit field reports IDOK to apply the typed text and IDCANCEL to drop it. The sender test
  // leaves the same ids from other windows to the base class.
  if (sender == &GetEdit() && code == 0 && (id == IDOK || id == IDCANCEL)) {
    if (id == IDOK)
      ApplyTypedZoom();
    else
      BackToView(true);
    return true;
  }
  return Window::cComboBox::OnCommand(id, code, sender);
}

// ---------------------------------------------------------------- main tool bar

Window::LResult cMainToolBar::OnCreate(tagCREATESTRUCTW* create) {
  if (Window::cToolBar::OnCreate(create) == -1) return -1;
  // The box is a child of the button window, and its control id is the one
  // cMvZoomComboBox::OnCommand tests for. Its height follows the font: a font height of 15 gives
  // 15 * 3 / 2 = 22.
  HWND box = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 80, SkinFontHeight() * 3 / 2,
                             m_tools.GetHandle(), reinterpret_cast<HMENU>(std::uintptr_t(ID_VIEW_ZOOM_RATE)),
                             GetModuleHandleW(nullptr), nullptr);
  if (box) {
    // Attaching comes first, since the lines below work on the edit field inside the box. If no
    // box could be made, the bar is still created and GetZoomBox returns null.
    m_zoomBox.Subclass(box, 0);
    m_zoomBox.GetEdit().selectAllOnClick = true;
    m_zoomBox.GetEdit().escapeToBox = true;
    if (HWND edit = m_zoomBox.GetEdit().GetHandle())
      SetWindowLongPtrW(edit, GWL_STYLE, GetWindowLongPtrW(edit, GWL_STYLE) | ES_RIGHT);
  }
  return 0;
}

bool cMainToolBar::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // New from the bar opens the dialog at once.
  if (id == ID_FILE_NEW && sender != &m_zoomBox) {
    // Without an application object the command falls through to the base class.
    if (cMvApp* app = GetMvApp()) {
      app->NewPictureWithDialog();
      return true;
    }
  }
  return Window::cToolBar::OnCommand(id, code, sender);
}

// Does nothing while the main tool bar is absent or is of another class.
void cMainFrame::ShowZoom(float factor) {
  if (auto* bar = dynamic_cast<cMainToolBar*>(m_mainToolBar)) bar->GetZoomBox().SetZoom(factor);
}

// Null until the combo box has a window, so a caller never gets a box it cannot use.
cMvZoomComboBox* cMainFrame::GetZoomBox() const {
  auto* bar = dynamic_cast<cMainToolBar*>(m_mainToolBar);
  return bar && bar->GetZoomBox().GetHandle() ? &bar->GetZoomBox() : nullptr;
}

// ---------------------------------------------------------------- edit tool bar

namespace {

// Registering a name yields a message number that does not clash with other window messages. It
// returns 0 on failure, which is also WM_NULL, hence the extra test in WindowProc.
std::uint32_t RefitMessage() {
  static const std::uint32_t message = RegisterWindowMessageW(L"MorlavenEditBarRefit");
  return message;
}

}  // namespace

// Releases the palette while the bar's other members and its base class still exist.
cEditToolBar::~cEditToolBar() { m_palette.reset(); }

Window::LResult cEditToolBar::OnCreate(tagCREATESTRUCTW* create) {
  if (Window::cToolBar::OnCreate(create) == -1) return -1;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  m_tools.LoadButtons(m_tools.Buttons(), EditToolBarButtons(), skin);
  if (EditBarPaletteFactory()) {
    m_palette = EditBarPaletteFactory()();
    // A palette whose window could not be made is dropped at once, so a non-null m_palette means
    // that creation succeeded. The bar works without one.
    if (m_palette && !m_palette->Create(*this)) m_palette.reset();
    if (m_palette) m_palette->Show(true);
  }
  return 0;
}

ToolBarsModel::cPaletteExtents cEditToolBar::Extents() const {
  return m_palette ? m_palette->Extents() : ToolBarsModel::cPaletteExtents{};
}

// Measures the buttons with the present m_tools.crossCount, then lets the model add the margins
// and, if the bar is expanded, the palette. FitColumns relies on this dependence to try out column
// counts.
cPoint cEditToolBar::CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) {
  const cPoint buttons = m_tools.CalcLayoutSize(proposed, ownWidth, ownHeight, vertical);
  const ToolBarsModel::cMargins m{insets.left, insets.top, insets.right, insets.bottom};
  return ToolBarsModel::EditBarSize(buttons, vertical, m_palette && expanded, Extents(), m);
}

void cEditToolBar::RecalcLayout() {
  if (!m_handle || !m_tools.GetHandle()) return;
  RECT r{};
  GetClientRect(m_handle, &r);
  const bool vertical = (GetBarStyle() & Window::kBarVertical) != 0;
  const bool toolVertical = (GetWindowLongPtrW(m_tools.GetHandle(), GWL_STYLE) & Window::kToolVertical) != 0;
  // The button window's direction must match the bar's before anything is measured below.
  if (toolVertical != vertical)
    m_tools.ModifyStyle(vertical ? 0 : Window::kToolVertical, vertical ? Window::kToolVertical : 0);
  const ToolBarsModel::cMargins m{insets.left, insets.top, insets.right, insets.bottom};
  const std::int32_t gripper = HasDockedGripper() ? gripperSize : 0;
  // FitColumns runs even while a refit is pending, so the count stays current, but only one
  // message is queued at a time. m_refitting stops the layouts started by RelayoutRow from fitting
  // again.
  if (!m_refitting && FitColumns(r.bottom - r.top - gripper) && !m_refitPosted) {
    // The frame may be laying out its rows now: the row takes the new width after.
    m_refitPosted = PostMessageW(m_handle, RefitMessage(), 0, 0) != 0;
  }
  // The model decides the rectangles and calls back to measure the buttons within the limit it has
  // worked out.
  m_layout = ToolBarsModel::LayoutEditBar(
      cRect(r.left, r.top, r.right, r.bottom), vertical, expanded != 0, m_palette != nullptr, gripper,
      SkinFontHeight(), Extents(), m,
      [&](cPoint limit) { return m_tools.CalcLayoutSize(limit, false, false, vertical); });
  const cRect& t = m_layout.tools;
  if (m_palette) {
    // A collapsed bar hides the palette and leaves its last position alone.
    m_palette->Show(expanded != 0);
    if (expanded) m_palette->Place(m_layout.palette, m_layout.paletteVertical);
  }
  // The frame lays its bars out often; the buttons move only when their place changed.
  if (t == m_placed) return;
  m_placed = t;
  // Button positions and tool tip areas depend on the window's size, so both are renewed after the
  // move.
  MoveWindow(m_tools.GetHandle(), t.left, t.top, t.right - t.left, t.bottom - t.top, TRUE);
  m_tools.RecalcLayout();
  m_tools.UpdateToolTips();
}

void cEditToolBar::Float(const cRect* rect) { Window::cToolBar::Float(rect); }

void cEditToolBar::UpdateControlStates(Window::cWindow* target) {
  Window::cToolBar::UpdateControlStates(target);
  // Brings the palette's check state up to date along with the buttons.
  if (m_palette) m_palette->RefreshStates();
}

Window::LResult cEditToolBar::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  if (message == RefitMessage() && message != 0) {
    // Cleared before the work, because the layout at the end of RelayoutRow may need to post
    // another refit.
    m_refitPosted = false;
    RelayoutRow();
    return 0;
  }
  return Window::cToolBar::WindowProc(message, wParam, lParam);
}

// Picks the column count for the given height and returns true only if it changed. The user's
// count applies unless the bar is docked vertically and expanded with a palette. If the user's
// count is 1 and the model asks for 2, the first call stores 2 and returns true; the next call at
// the same height finds 2 and returns false, which ends the cycle.
bool cEditToolBar::FitColumns(std::int32_t clientHeight) {
  std::int32_t columns = m_rowCount;
  const bool vertical = (GetBarStyle() & Window::kBarVertical) != 0;
  if (vertical && expanded && m_palette && !IsFloating() && clientHeight > 0) {
    // The trial measurements overwrite crossCount, so it is saved here and put back before the
    // comparison below.
    const std::int32_t user = m_tools.crossCount;
    columns = ToolBarsModel::EditBarColumnsFor(clientHeight, m_rowCount, [&](std::int32_t count) {
      m_tools.crossCount = count;
      return CalcSize(cPoint{}, true, true, true);
    });
    m_tools.crossCount = user;
  }
  if (columns == m_tools.crossCount) return false;
  m_tools.crossCount = columns;
  // Forgets the last place, so that RecalcLayout lays the buttons out again even if their
  // rectangle stays the same.
  m_placed = cRect(-1, -1, -1, -1);
  if (m_tools.GetHandle()) InvalidateRect(m_tools.GetHandle(), nullptr, FALSE);
  return true;
}

void cEditToolBar::RelayoutRow() {
  // Set around the frame's layout, which can call this bar's RecalcLayout while the row is still
  // being resized.
  m_refitting = true;
  const bool vertical = (GetBarStyle() & Window::kBarVertical) != 0;
  dockedSize = CalcSize(cPoint{}, true, true, vertical);
  nominalSize = dockedSize;
  if (Window::cFrameWnd* frameWnd = GetFrameWnd()) {
    // The dock row takes the bar's new extent, then the frame lays its bars out again.
    Window::cDockBars& rows = frameWnd->GetRows();
    const std::size_t row = rows.FindRowIndex(this);
    // The index is checked because a bar that is in no dock row has no row to resize.
    if (row < rows.size()) rows[row]->size = rows[row]->CalcSize();
    frameWnd->RecalcLayout();
  }
  // Cleared before the last layout so that it may fit the columns to the height the frame has now
  // given. That layout also serves a bar without a frame.
  m_refitting = false;
  RecalcLayout();
}

void cEditToolBar::SetRowCount(std::int32_t rows) {
  // Anything other than 2 counts as 1, so a stored 0 or 5 gives a single row.
  m_rowCount = rows == 2 ? 2 : 1;
  m_tools.crossCount = m_rowCount;
  m_placed = cRect(-1, -1, -1, -1);
  if (m_tools.GetHandle()) InvalidateRect(m_tools.GetHandle(), nullptr, FALSE);
  RelayoutRow();
}

void cEditToolBar::ToggleRowCount() {
  SetRowCount(ToolBarsModel::ToggledRowCount(m_rowCount));
  // Kept with the bar layout and written when the program closes.
  if (cMvApp* app = GetMvApp()) {
    // Tablet mode and the normal layout each keep their own row count, matching the choice made in
    // ConnectToolBars.
    cProgramSettings& s = app->GetSettings();
    (MainFrame::IsTabletMode() ? s.tabletLayout : s.layout7).editToolRowCount = m_rowCount;
  }
}

// ---------------------------------------------------------------- installation

void InstallToolBars(cMainFrame& frame) {
  cMainFrame::BarMakers()[ID_VIEW_TOOL_EDIT] = [] { return std::make_unique<cEditToolBar>(); };
  // The hook holds the frame by reference, so the frame must outlive it. The bar is looked up on
  // each call, and without one the hook does nothing.
  cMainFrame::ToolPanels().promoteToolButton = [&frame](std::int32_t command) {
    if (auto* bar = dynamic_cast<cEditToolBar*>(frame.GetBar(ID_VIEW_TOOL_EDIT))) {
      bar->GetToolWindow().PromoteSubButton(command);
      if (bar->GetToolWindow().GetHandle()) InvalidateRect(bar->GetToolWindow().GetHandle(), nullptr, FALSE);
    }
  };
}

void ConnectToolBars(cMainFrame& frame) {
  auto* bar = dynamic_cast<cEditToolBar*>(frame.GetBar(ID_VIEW_TOOL_EDIT));
  if (!bar) return;
  // Two rows are used when there is no application object to supply settings.
  std::int32_t rows = 2;
  if (cMvApp* app = GetMvApp()) {
    const cProgramSettings& s = app->GetSettings();
    rows = (MainFrame::IsTabletMode() ? s.tabletLayout : s.layout7).editToolRowCount;
  }
  bar->SetRowCount(rows);
}
