/*
 * Connects the frame and ruler pages of the tool panel to the style tool, the measure tool and the
 * active document. On the frame page, edits flow from the boxes into settings and on to the style
 * tool, while UpdateFromSettings carries settings back to the controls; m_updating separates the
 * two directions. The ruler page only displays the measured line and starts rotations of the
 * document. Tools and document are fetched through hooks at each use and may be null. CreateRows
 * has to run before InitValues, which works on the created controls.
 */
#include <windows.h>

#include "panels/tool/frame_ruler_pages.h"

#include <memory>

#include "editor/doc.h"
#include "editor/tools/measure_tool.h"
#include "editor/tools/style_tool.h"
#include "panels/tool/option_pages.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"

namespace {

// These equal the Win32 codes BN_CLICKED and EN_CHANGE, which arrive as the code argument of
// OnPageCommand.
constexpr std::uint32_t kClicked = 0, kEditChanged = 0x300;
constexpr std::uint32_t kSpinSlider = Window::kNumberSpin | Window::kNumberSlider;
constexpr std::int32_t kEndX = 41300, kAreaBox = 41107;

// Both pointers only observe: they are null until the page makers at the end have run, and the
// unique_ptr handed to the panel owns the page.
cFrameToolPanel* g_framePage = nullptr;
cRulerToolDialog* g_rulerPage = nullptr;

// An unset hook and a hook that answers null look the same to callers, so one pointer test is
// enough.
cMvDoc* ActiveDocument() { return ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr; }
cStyleTool* StyleTool() { return OptionPageHooks().styleTool ? OptionPageHooks().styleTool() : nullptr; }
cMeasureTool* MeasureTool() { return OptionPageHooks().measureTool ? OptionPageHooks().measureTool() : nullptr; }
void Enable(Window::cWindow& w, bool on) {
  if (w.GetHandle()) EnableWindow(w.GetHandle(), on ? TRUE : FALSE);
}
// WS_CLIPCHILDREN keeps the page's own painting out of the areas its child controls cover.
void AddClipChildren(HWND h) {
  if (h) SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | WS_CLIPCHILDREN);
}
// The rows must be in the order left, top, right, bottom, which is also the field order of the
// insets.
cFrameInsets InsetsOf(const std::array<Window::cNumberProperty, 4>& rows) {
  return {rows[0].box.intValue, rows[1].box.intValue, rows[2].box.intValue, rows[3].box.intValue};
}

// The wait cursor over a rotation.
class cWait {
 public:
  // SetCursor returns the cursor it replaces, and the destructor puts that one back when the scope
  // ends, however it is left.
  cWait() : m_old(SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}
  ~cWait() { SetCursor(m_old); }

 private:
  HCURSOR m_old;
};

}  // namespace

std::function<void(Style::cStyle::cFrame& item)>& FrameMakeDialogSeam() {
  // A local static is built on the first call, so the seam can be filled during start-up whatever
  // the order of initialisation. Callers install the dialog by assigning through the returned
  // reference.
  static std::function<void(Style::cStyle::cFrame&)> seam;
  return seam;
}

cFrameToolPanel* GetFramePage() { return g_framePage; }
cRulerToolDialog* GetRulerPage() { return g_rulerPage; }

// ---------------- frame ----------------

cFrameToolPanel::cFrameToolPanel() : cToolPage(IDD_TOOL_FRAME) {}

void cFrameToolPanel::CreateRows() {
  preset.Create(this);
  type.Create(this);
  paddingLabel.Create(IDS_PADDING_BOX, this);
  const std::int32_t padLabels[4] = {IDS_PADDING_LEFT_, IDS_PADDING_TOP_, IDS_PADDING_RIGHT_, IDS_PADDING_BOTTOM_};
  // The ids do not run in sequence (left is 41123, right is 41101), so they are paired with the
  // labels by position, not computed from the index.
  const std::int32_t padIds[4] = {kPadLeft, kPadTop, kPadRight, kPadBottom};
  for (std::size_t i = 0; i < 4; ++i) padding[i].Create(padLabels[i], padIds[i], 0, kSpinSlider, this);
  paddingReset.Create(0, IDC_PADDING_BOX_RESET, BS_PUSHBUTTON, this);
  cropLabel.Create(IDS_CROP_BOX, this);
  const std::int32_t cropLabels[4] = {IDS_LEFT_, IDS_TOP_, IDS_RIGHT_, IDS_BOTTOM_};
  const std::int32_t cropIds[4] = {kCropLeft, kCropTop, kCropRight, kCropBottom};
  for (std::size_t i = 0; i < 4; ++i) crop[i].Create(cropLabels[i], cropIds[i], 0, kSpinSlider, this);
  cropReset.Create(0, IDC_CROP_BOX_RESET, BS_PUSHBUTTON, this);
  stretch.Create(0, IDC_CHECK_STRETCH, BS_AUTOCHECKBOX | WS_TABSTOP, this);
  invert.Create(0, IDC_CHECK_INVERT_TRANSPARENT, BS_AUTOCHECKBOX | WS_TABSTOP, this);
  make.Create(0, IDC_MAKE_FRAME, BS_PUSHBUTTON, this);
  showGuide.Create(0, IDC_SHOW_GUIDE, BS_AUTOCHECKBOX | WS_TABSTOP, this);
}

void cFrameToolPanel::InitValues() {
  AddClipChildren(m_handle);
  // Edit notifications raised while the ranges are set are ignored by OnPageCommand. Without the
  // guard the zeros written here could reach the style tool and wipe the insets that are read from
  // it below.
  m_updating = true;
  for (auto* rows : {&padding, &crop})
    for (Window::cNumberProperty& row : *rows) {
      row.box.SetRangeAndValue(0, 1024, 0);
      row.box.ShowValue(false);
    }
  m_updating = false;
  // Type, stretch and invert start again from their defaults each time; only the insets survive,
  // because the tool holds them.
  settings = FramePage::cChoice{};
  if (cStyleTool* tool = StyleTool()) {
    settings.crop = tool->GetCropInsets();
    settings.padding = tool->GetPaddingInsets();
  }
  UpdateFromSettings();
}

void cFrameToolPanel::UpdateFromSettings() {
  const bool slice = settings.type != 0;
  type.first.SetCheck(slice ? 0 : 1);
  type.second.SetCheck(slice ? 1 : 0);
  // The boxes are filled from settings under the guard. Otherwise the first box written could
  // trigger a read of all four while the other three still hold old values, and settings would
  // take that mixture.
  m_updating = true;
  const std::int32_t c[4] = {settings.crop.left, settings.crop.top, settings.crop.right, settings.crop.bottom};
  const std::int32_t p[4] = {settings.padding.left, settings.padding.top, settings.padding.right,
                             settings.padding.bottom};
  for (std::size_t i = 0; i < 4; ++i) {
    crop[i].box.SetValue(c[i], false);
    padding[i].box.SetValue(p[i], false);
  }
  m_updating = false;
  stretch.check.SetCheck(settings.stretch ? 1 : 0);
  invert.check.SetCheck(settings.invertTransparent ? 1 : 0);
  const bool boxes = FramePage::BoxControlsEnabled(settings.type);
  for (auto* rows : {&padding, &crop})
    for (Window::cNumberProperty& row : *rows) Enable(row.box, boxes);
  Enable(paddingReset.button, boxes);
  Enable(cropReset.button, boxes);
  Enable(stretch.check, boxes);
  Enable(invert.check, FramePage::InvertEnabled(settings.type));
  // Without the make-frame dialog there is nothing to make.
  Enable(make.button, static_cast<bool>(FrameMakeDialogSeam()));
  cStyleTool* tool = StyleTool();
  // With no style tool the guide box is shown checked.
  showGuide.check.SetCheck(!tool || tool->GetShowGuides() ? 1 : 0);
}

void cFrameToolPanel::SetRanges(cPoint size) {
  m_updating = true;
  // Left and right are limited by the width, top and bottom by the height: a size of 640 by 480
  // gives 0 to 640 and 0 to 480.
  for (auto* rows : {&padding, &crop}) {
    (*rows)[0].box.SetRange(0, size.x);
    (*rows)[2].box.SetRange(0, size.x);
    (*rows)[1].box.SetRange(0, size.y);
    (*rows)[3].box.SetRange(0, size.y);
    for (Window::cNumberProperty& row : *rows) row.box.SetValue(row.box.intValue, false);
  }
  m_updating = false;
}

void cFrameToolPanel::UpdateValues(const cFrameInsets& insets) {
  m_updating = true;
  const std::int32_t c[4] = {insets.left, insets.top, insets.right, insets.bottom};
  for (std::size_t i = 0; i < 4; ++i) crop[i].box.SetValue(c[i], false);
  m_updating = false;
  // Read back from the boxes instead of copied from the argument, so settings matches what the
  // boxes now hold. The style tool is not told of the change here.
  settings.crop = InsetsOf(crop);
}

FramePage::cChoice cFrameToolPanel::ReadChoice() const {
  // The controls win over settings: each field is overwritten below. Type becomes slice whenever
  // the resize button is not checked.
  FramePage::cChoice choice = settings;
  choice.type = type.first.GetCheck() ? 0 : 1;
  choice.stretch = stretch.check.GetCheck() != 0;
  choice.invertTransparent = invert.check.GetCheck() != 0;
  choice.crop = InsetsOf(crop);
  choice.padding = InsetsOf(padding);
  return choice;
}

void cFrameToolPanel::MakeFrame() { FramePage::MakeFrame(ActiveDocument(), ReadChoice(), FrameMakeDialogSeam()); }

bool cFrameToolPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  cStyleTool* tool = StyleTool();
  switch (id) {
    case kPadLeft:
    case kPadTop:
    case kPadRight:
    case kPadBottom: {
      if (code != kEditChanged) return false;
      // The change comes from the page's own code, so it counts as handled but is neither stored
      // nor sent on.
      if (m_updating) return true;
      settings.padding = InsetsOf(padding);
      cFrameInsets insets = settings.padding;
      // settings is updated in any case, but the tool hears of it only while a document is active.
      if (tool && ActiveDocument()) tool->SetPaddingInsets(insets);
      return true;
    }
    case kCropLeft:
    case kCropTop:
    case kCropRight:
    case kCropBottom: {
      if (code != kEditChanged) return false;
      if (m_updating) return true;
      settings.crop = InsetsOf(crop);
      cFrameInsets insets = settings.crop;
      if (tool && ActiveDocument()) tool->SetCropBoxInsets(insets);
      return true;
    }
    case IDC_PADDING_BOX_RESET:
    case IDC_CROP_BOX_RESET: {
      if (code != kClicked) return false;
      auto& rows = id == IDC_PADDING_BOX_RESET ? padding : crop;
      // The four boxes are zeroed under the guard, so the tool gets one call with all insets zero
      // rather than a call for each box with a half-reset set.
      m_updating = true;
      for (Window::cNumberProperty& row : rows) row.box.SetValue(0, false);
      m_updating = false;
      cFrameInsets zero;
      if (id == IDC_PADDING_BOX_RESET) {
        settings.padding = zero;
        if (tool && ActiveDocument()) tool->SetPaddingInsets(zero);
      } else {
        settings.crop = zero;
        if (tool && ActiveDocument()) tool->SetCropBoxInsets(zero);
      }
      return true;
    }
    case IDC_RADIO_RESIZE:
    case IDC_RADIO_SLICE:
      if (code != kClicked) return false;
      // The current boxes and checks are read first so that switching type loses no input. The
      // type then comes from the clicked id, not from the state of the buttons, and
      // UpdateFromSettings brings buttons and enabling into line with it.
      settings = ReadChoice();
      settings.type = id == IDC_RADIO_RESIZE ? 0 : 1;
      UpdateFromSettings();
      return true;
    case IDC_SHOW_GUIDE:
      if (code != kClicked) return false;
      if (tool) tool->SetShowGuides(showGuide.check.GetCheck() != 0);
      return true;
    case IDC_MAKE_FRAME:
      if (code != kClicked) return false;
      MakeFrame();
      return true;
    default:
      return false;
  }
}

// ---------------- ruler ----------------

cRulerToolDialog::cRulerToolDialog() : cToolPage(IDD_TOOL_RULER) {}

void cRulerToolDialog::CreateRows() {
  xyHeads.Create(IDS_X, IDS_Y, this);
  startRow.Create(IDS_START_POINT_, IDC_START_X, IDC_START_Y, this);
  endRow.Create(IDS_END_POINT_, kEndX, IDC_END_Y, this);
  sizeHeads.Create(IDS_WIDTH, IDS_HEIGHT, this);
  sizeRow.Create(IDS_SIZE_, IDC_W, IDC_H, this);
  area.Create(IDS_AREA_, kAreaBox, ES_READONLY, 0, this);
  length.Create(IDS_LENGTH_, IDC_LENGTH, ES_READONLY, 0, this);
  angle.Create(IDS_ANGLE_, IDC_ANGLE, ES_READONLY, 0, this);
  actionLabel.Create(IDS_ACTION, this);
  straighten.Create(0, IDC_STRAIGHTEN, BS_PUSHBUTTON, this);
  rotate.Create(0, IDC_ROTATE_ARBITRARY, BS_PUSHBUTTON, this);
  reset.Create(0, IDC_RESET, BS_PUSHBUTTON, this);
}

void cRulerToolDialog::InitValues() {
  AddClipChildren(m_handle);
  // These paired rows take no style when created, so they are made read-only by message, unlike
  // area, length and angle, which get ES_READONLY in CreateRows. The full integer range lets
  // negative coordinates and sizes through.
  for (Window::cNumberEditBox* box : {&startRow.x, &startRow.y, &endRow.x, &endRow.y, &sizeRow.x, &sizeRow.y}) {
    if (box->GetHandle()) SendMessageW(box->GetHandle(), EM_SETREADONLY, TRUE, 0);
    box->SetRange(INT32_MIN, INT32_MAX);
  }
  area.box.SetRange(INT32_MIN, INT32_MAX);
  // Length and angle are fractional and shown with one decimal; the area box stays a whole number.
  Window::cNumberFormat oneDecimal;
  oneDecimal.decimals = 1;
  for (Window::cNumberEditBox* box : {&length.box, &angle.box}) {
    box->SetFormat(oneDecimal);
    box->SetRangeFloat(-2147483648.0f, 2147483647.0f);
  }
  UpdateValues();
}

void cRulerToolDialog::ShowValues(const RulerPage::cReadout& r) {
  startRow.x.SetValue(r.x1, false);
  startRow.y.SetValue(r.y1, false);
  endRow.x.SetValue(r.x2, false);
  endRow.y.SetValue(r.y2, false);
  sizeRow.x.SetValue(r.width, false);
  sizeRow.y.SetValue(r.height, false);
  area.box.SetValue(r.area, false);
  angle.box.SetValueFloat(r.angle, false);
  length.box.SetValueFloat(r.length, false);
  // The button follows the angle on display, so each refresh of the values also decides its state.
  Enable(straighten.button, RulerPage::StraightenEnabled(r.angle));
}

void cRulerToolDialog::UpdateValues() {
  cRulerValues v;
  if (cMeasureTool* tool = MeasureTool()) v = tool->GetRulerValues();
  ShowValues(RulerPage::Readout(v.start, v.end, v.length, v.angle));
}

void cRulerToolDialog::Reset() {
  if (cMeasureTool* tool = MeasureTool()) tool->ClearRuler();
  // UpdateValues runs last and sets the button again from the angle it then reads.
  Enable(straighten.button, false);
  UpdateValues();
}

bool cRulerToolDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  // This page acts on clicks alone, so other notifications, such as those from filling the boxes,
  // are turned away before the switch.
  if (code != kClicked) return false;
  switch (id) {
    case IDC_RESET:
      Reset();
      return true;
    case IDC_ROTATE_ARBITRARY:
      if (cMvDoc* document = ActiveDocument()) {
        const cWait wait;
        document->RotateByAngle(true, false);
      }
      return true;
    case IDC_STRAIGHTEN: {
      cMvDoc* document = ActiveDocument();
      cMeasureTool* tool = MeasureTool();
      // An angle of exactly zero leaves nothing to straighten, so the document is untouched, yet
      // the command still counts as handled.
      if (document && tool && tool->GetAngle() != 0.0f) {
        const cWait wait;
        document->RotateByAngle(false, true);
        Enable(straighten.button, false);
        // The line is read again after the rotation, since the values on display were taken before
        // it.
        UpdateValues();
      }
      return true;
    }
    default:
      return false;
  }
}

void RegisterFrameAndRulerPages() {
  // The makers are only stored here and run when a page is wanted. Each notes the raw pointer
  // before ownership leaves with the return; making a page again moves the pointer to the newer
  // one.
  RegisterToolPageMaker(kPageMakeFrame, [](cToolPanel&) {
    auto page = std::make_unique<cFrameToolPanel>();
    g_framePage = page.get();
    return page;
  });
  RegisterToolPageMaker(kPageRuler, [](cToolPanel&) {
    auto page = std::make_unique<cRulerToolDialog>();
    g_rulerPage = page.get();
    return page;
  });
}
