// Levels, Curves and Spatial over real windows, driven as a user drives them:
// button-down, move and button-up messages with client points to the sliders and
// the curves control, text typed into the number boxes, combo items chosen. The
// expected values come from the dialogs' rules (slider value = position x 255 /
// (width - 12); the presets' tables), never from running the dialogs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "fileformats/native/mv_file.h"
#include "filterui/dialogs/levels_curves_dialogs.h"
#include "filterui/dialogs/register_dialogs.h"
#include "filterui/dialogs/spatial_dialog.h"
#include "filterui/filter_dialog.h"
#include "filterui/filter_table.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/test_skin_win.h"

using namespace Morlaven;

namespace {

std::vector<std::uint8_t> Snapshot(const cFilter& filter) {
  cMvFile file;
  file.BeginMemoryWrite();
  cNativeHeader header;
  std::memcpy(header.magic, "mvf", 4);
  header.version = 2;
  file.WriteFilter(filter, header);
  return file.MemoryBytes();
}

std::string Points(const cSpline& curve) {
  std::string s;
  for (const cPointF& p : curve.Points) s += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
  return s;
}

void Down(HWND w, int x, int y) { SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
void Move(HWND w, int x, int y, bool button) {
  SendMessageW(w, WM_MOUSEMOVE, button ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}
void Up(HWND w, int x, int y) { SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

std::u16string U16(int v) {
  std::u16string s;
  for (char c : std::to_string(v)) s += char16_t(c);
  return s;
}

int ClientWidth(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return r.right;
}

// The handle's left edge that gives the value in a slider of the client width.
int LeftForValue(int value, int width) {
  const int travel = width - 12;
  int left = (value * travel + 254) / 255;
  while (left * 255 / travel > value) --left;
  return left;
}

}  // namespace

class LevelsCurvesDialogTest : public EditorTest::DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    ClearFilterDialogMakers();
    RegisterFilterDialogs();
    ASSERT_TRUE(BuildFilterTable(table));
    changes = 0;
    FilterDialogHooks().batchRefresh = [](cFilterDialog&) {
      ++changes;
      return true;
    };
    ASSERT_TRUE(host.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 380, 820), nullptr, -1));
    ASSERT_TRUE(treePanel.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 340, 780), host.GetHandle(), 52430,
                                 nullptr));
  }
  void TearDown() override {
    host.Destroy();
    TestSkin::PumpMessages();
    table.clear();
    ClearFilterDialogMakers();
    FilterDialogHooks() = cFilterDialogHooks{};
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }

  template <class D>
  D* Show(std::int32_t index, bool bind = true) {
    auto* dialog = dynamic_cast<D*>(table[std::size_t(index)].dialog.get());
    if (dialog == nullptr || !dialog->CreateWindowIn(&treePanel.tree)) return nullptr;
    if (bind) dialog->SetFilter(table[std::size_t(index)].filter.get());
    return dialog;
  }
  template <class F>
  F& Typed(std::int32_t index) {
    return *dynamic_cast<F*>(table[std::size_t(index)].filter.get());
  }
  static std::u16string Text(HWND window) {
    wchar_t buffer[64] = {};
    GetWindowTextW(window, buffer, 64);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
  }
  static std::u16string Text(Window::cWindow& w) { return Text(w.GetHandle()); }
  static void Type(Window::cWindow& box, const char16_t* text) {
    SetWindowTextW(box.GetHandle(), reinterpret_cast<const wchar_t*>(text));
  }
  static void Choose(cFilterDialog& dialog, Window::cComboBox& combo, int item) {
    combo.SetCurSel(item);
    SendMessageW(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo.GetHandle()), 0),
                 LPARAM(combo.GetHandle()));
  }
  static void Click(Window::cWindow& button) {
    SendMessageW(button.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(button.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  }

  TestSkin::cTestSkin skin;
  Window::cDialog host;
  Window::cPropertyTreePanel treePanel;
  cFilterTable table;
  static inline int changes = 0;
};

// --- levels ---

TEST_F(LevelsCurvesDialogTest, LevelsChannelSwitchShowsTheRecordAndWritesNothing) {
  auto& f = Typed<cLevelFilter>(24);
  f.channels[0] = {30, 1.5f, 200, 10, 240};
  const std::vector<std::uint8_t> before = Snapshot(f);
  auto* dialog = Show<cLevelDialog>(24);
  ASSERT_NE(dialog, nullptr);
  cInputLevelProperty& in = dialog->rows->input;
  cOutputLevelProperty& out = dialog->rows->output;
  EXPECT_EQ(Text(in.black), u"0");
  EXPECT_EQ(Text(in.white), u"255");
  EXPECT_EQ(in.histogram.mode, Histogram::kModeRgb);
  Choose(*dialog, dialog->rows->channel.combo, 1);
  EXPECT_EQ(Text(in.black), u"30");
  EXPECT_EQ(Text(in.gamma), u"1.50");
  EXPECT_EQ(Text(in.white), u"200");
  EXPECT_EQ(Text(out.black), u"10");
  EXPECT_EQ(Text(out.white), u"240");
  EXPECT_EQ(in.histogram.mode, Histogram::kModeRed);
  EXPECT_EQ(in.control.GetBlackValue(), 30 * (ClientWidth(in.control.GetHandle()) - 12) / 255 * 255 /
                                            (ClientWidth(in.control.GetHandle()) - 12));
  EXPECT_EQ(Snapshot(f), before);
  EXPECT_EQ(changes, 0);
  // A finished preview redraws the histogram for the channel shown.
  dialog->rows->channel.combo.SetCurSel(3);
  dialog->OnPreviewShown();
  EXPECT_EQ(in.histogram.mode, Histogram::kModeBlue);
  dialog->Destroy();
}

TEST_F(LevelsCurvesDialogTest, LevelsSlidersDraggedWriteTheRecordAndNarrowTheBoxes) {
  auto& f = Typed<cLevelFilter>(24);
  auto* dialog = Show<cLevelDialog>(24);
  ASSERT_NE(dialog, nullptr);
  cInputLevelProperty& in = dialog->rows->input;
  HWND slider = in.control.GetHandle();
  const int width = ClientWidth(slider);
  ASSERT_GT(width, 100);
  // The black handle dragged to the value 30 (its centre under the pointer).
  Move(slider, 2, 5, false);
  Down(slider, 2, 5);
  const int left = LeftForValue(30, width);
  Move(slider, left + 6, 5, true);
  Up(slider, left + 6, 5);
  EXPECT_EQ(f.channels[3].inputBlack, 30);
  EXPECT_EQ(in.white.intMin, 31);
  EXPECT_EQ(in.white.intMax, 255);
  EXPECT_EQ(in.black.intMax, 254);
  EXPECT_GE(changes, 1);
  // The gamma handle to the middle between black and white: gamma 1; a quarter: 2.
  const int b = in.control.model.handles[LevelSlider::kBlack].left;
  const int w = in.control.model.handles[LevelSlider::kWhite].left;
  for (auto [share, gamma] : {std::pair{2, 1.0}, std::pair{4, 2.0}}) {
    const int g = in.control.model.handles[LevelSlider::kGamma].left;
    Move(slider, g + 1, 5, false);
    ASSERT_TRUE(in.control.model.handles[LevelSlider::kGamma].hot);
    Down(slider, g + 1, 5);
    const int target = b + (w - b) / share;
    Move(slider, target + 6, 5, true);
    Up(slider, target + 6, 5);
    const double t = double(target - b) / double(w - b);
    EXPECT_NEAR(f.channels[3].gamma, std::log10(t) / std::log10(0.5), 1e-5);
    EXPECT_NEAR(f.channels[3].gamma, gamma, 0.05);
  }
  // The output handles may cross and are written so.
  cOutputLevelProperty& out = dialog->rows->output;
  HWND outSlider = out.control.GetHandle();
  const int outWidth = ClientWidth(outSlider);
  Move(outSlider, 1, 5, false);
  Down(outSlider, 1, 5);
  Move(outSlider, outWidth - 3, 5, true);
  Up(outSlider, outWidth - 3, 5);
  EXPECT_EQ(f.channels[3].outputBlack, 255);
  EXPECT_EQ(f.channels[3].outputWhite, 255);
  // A move over the dialog itself clears the hot handles.
  Move(outSlider, outWidth - 3, 5, false);
  ASSERT_TRUE(out.control.model.handles[LevelSlider::kWhite].hot || out.control.model.handles[LevelSlider::kBlack].hot);
  SendMessageW(dialog->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  for (const auto& h : out.control.model.handles) EXPECT_FALSE(h.hot);
  dialog->Destroy();
}

TEST_F(LevelsCurvesDialogTest, LevelsTypedValuesMoveTheHandlesWithoutNarrowing) {
  auto& f = Typed<cLevelFilter>(24);
  auto* dialog = Show<cLevelDialog>(24);
  ASSERT_NE(dialog, nullptr);
  cInputLevelProperty& in = dialog->rows->input;
  const LevelSlider::cModel& m = in.control.model;
  // Gamma 2.5: the handle at black + trunc(0.5^2.5 x (white - black)).
  Type(in.gamma, u"2.50");
  EXPECT_FLOAT_EQ(f.channels[3].gamma, 2.5f);
  const int b = m.handles[LevelSlider::kBlack].left, w = m.handles[LevelSlider::kWhite].left;
  EXPECT_EQ(m.handles[LevelSlider::kGamma].left, b + int(std::trunc(0.1767767 * (w - b))));
  // Black typed above white: written as typed, the boxes keep their ranges.
  Type(in.white, u"100");
  Type(in.black, u"200");
  EXPECT_EQ(f.channels[3].inputBlack, 200);
  EXPECT_EQ(f.channels[3].inputWhite, 100);
  EXPECT_EQ(in.white.intMin, 1);
  // The preview of such a record runs.
  Painter::cPicture source, target;
  ASSERT_TRUE(source.Create32(4, 4));
  source.Fill(0xFF808080);
  ASSERT_TRUE(target.Create32(4, 4));
  Pattern::cProgress progress;
  EXPECT_TRUE(f.Apply(target, source, cRect(0, 0, 4, 4), cRect(0, 0, 4, 4), progress));
  // A resize puts the handles at the ends and the middle; the boxes keep their values.
  RECT r{};
  GetWindowRect(in.control.GetHandle(), &r);
  SetWindowPos(in.control.GetHandle(), nullptr, 0, 0, r.right - r.left - 40, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER);
  const int width = ClientWidth(in.control.GetHandle());
  EXPECT_EQ(m.handles[LevelSlider::kBlack].left, 0);
  EXPECT_EQ(m.handles[LevelSlider::kGamma].left, (width - 12) / 2);
  EXPECT_EQ(m.handles[LevelSlider::kWhite].left, width - 12);
  EXPECT_EQ(Text(in.black), u"200");
  EXPECT_EQ(Text(in.white), u"100");
  dialog->Destroy();
}

// --- curves ---

TEST_F(LevelsCurvesDialogTest, CurvesPresetsSetTheirPointsAndLeaveTheRanges) {
  struct Expected {
    int item;
    const char* red;
    const char* green;
    const char* blue;
    const char* master;
  };
  const char* id = "(0,0)(255,255)";
  const Expected presets[] = {
      {1, "(33,255)(119,127)(185,0)", "(28,255)(77,127)(132,0)", "(24,255)(60,127)(108,0)", id},
      {2, id, id, id, "(0,255)(255,0)"},
      {3, id, id, id, "(0,0)(130,100)(255,255)"},
      {4, id, id, id, "(0,0)(103,125)(255,255)"},
      {5, id, id, id, "(0,0)(38,17)(212,231)(231,250)(255,255)"},
      {6, id, id, id, "(0,0)(78,73)(177,182)(255,255)"},
      {7, id, id, id, "(0,0)(73,56)(163,164)(255,255)"},
      {8, id, id, id, "(0,0)(77,50)(151,153)(175,188)(255,255)"},
      {0, id, id, id, id},
  };
  auto& f = Typed<cCurvesFilter>(25);
  f.channels[1].inputBlack = 20;
  f.channels[3].inputWhite = 200;
  auto* dialog = Show<cCurvesDialog>(25);
  ASSERT_NE(dialog, nullptr);
  for (const Expected& e : presets) {
    changes = 0;
    Choose(*dialog, dialog->rows->preset.combo, e.item);
    EXPECT_EQ(Points(f.channels[0].curve), e.red) << e.item;
    EXPECT_EQ(Points(f.channels[1].curve), e.green) << e.item;
    EXPECT_EQ(Points(f.channels[2].curve), e.blue) << e.item;
    EXPECT_EQ(Points(f.channels[3].curve), e.master) << e.item;
    EXPECT_EQ(changes, 1) << e.item;
  }
  EXPECT_EQ(f.channels[1].inputBlack, 20);
  EXPECT_EQ(f.channels[3].inputWhite, 200);
  dialog->Destroy();
}

TEST_F(LevelsCurvesDialogTest, CurvesChannelBoxAndRangeSlider) {
  auto& f = Typed<cCurvesFilter>(25);
  f.channels[0].inputBlack = 12;
  f.channels[0].inputWhite = 210;
  auto* unbound = Show<cCurvesDialog>(25, false);
  ASSERT_NE(unbound, nullptr);
  EXPECT_FALSE(unbound->OnCommand(IDC_PRESET, 0, &unbound->rows->preset.combo));
  unbound->Destroy();

  f.channels[1].inputBlack = 22;
  f.channels[2].inputBlack = 33;
  auto* dialog = Show<cCurvesDialog>(25);
  cCurvesDialog::cRows& rows = *dialog->rows;
  // The box lists master, red, green, blue: position p edits channel {3, 0, 1, 2}[p].
  const struct {
    int position, channel;
    const char16_t* low;
  } shown[] = {{2, 1, u"22"}, {3, 2, u"33"}, {0, 3, u"0"}};
  for (const auto& c : shown) {
    Choose(*dialog, rows.channel.combo, c.position);
    EXPECT_EQ(rows.curves.control.model.channel, c.channel) << c.position;
    EXPECT_EQ(rows.curves.inputBar.channel, c.channel) << c.position;
    EXPECT_EQ(Text(rows.range.Low()), c.low) << c.position;
  }
  Choose(*dialog, rows.channel.combo, 1);  // Red
  EXPECT_EQ(rows.curves.control.model.channel, 0);
  EXPECT_EQ(rows.curves.inputBar.channel, 0);
  EXPECT_FALSE(IsWindowEnabled(rows.input.box.GetHandle()));
  EXPECT_FALSE(IsWindowEnabled(rows.output.box.GetHandle()));
  EXPECT_EQ(Text(rows.range.Low()), u"12");
  EXPECT_EQ(Text(rows.range.High()), u"210");
  // The slider's low handle dragged to 40: the red range low is 40 and the high box takes 41..255.
  HWND slider = rows.curves.slider.GetHandle();
  const int width = ClientWidth(slider);
  const int black = rows.curves.slider.model.handles[LevelSlider::kBlack].left;
  Move(slider, black + 2, 5, false);
  Down(slider, black + 2, 5);
  const int left = LeftForValue(40, width);
  Move(slider, left + 6, 5, true);
  Up(slider, left + 6, 5);
  EXPECT_EQ(f.channels[0].inputBlack, 40);
  EXPECT_EQ(Text(rows.range.Low()), u"40");
  EXPECT_EQ(rows.range.High().intMin, 41);
  EXPECT_EQ(rows.range.High().intMax, 255);
  // The high box typed: the red range high, the low box narrowed below it.
  Type(rows.range.High(), u"180");
  EXPECT_EQ(f.channels[0].inputWhite, 180);
  EXPECT_LE(rows.range.Low().intMax, 180);
  EXPECT_EQ(f.channels[3].inputBlack, 0);
  dialog->Destroy();
}

TEST_F(LevelsCurvesDialogTest, CurvesControlTakesThePointerAndShowsThePoint) {
  auto& f = Typed<cCurvesFilter>(25);
  auto* dialog = Show<cCurvesDialog>(25);
  cCurvesDialog::cRows& rows = *dialog->rows;
  cCurvesCtrl& control = rows.curves.control;
  HWND h = control.GetHandle();
  const CurvesEdit::cModel& m = control.model;
  const int wi = m.InnerWidth(), hi = m.InnerHeight();
  ASSERT_GT(wi, 100);
  ASSERT_GT(hi, 100);
  // A press on empty space at the inner area's quarter adds a point and shows it.
  const int px = m.marginX + wi / 4, py = m.marginY + hi / 4;
  changes = 0;
  Down(h, px, py);
  const float x = std::min(255.0f, 256.0f / float(wi) * float(px - m.marginX));
  const float y = std::max(0.0f, 255.0f - 256.0f / float(hi) * float(py - m.marginY));
  ASSERT_EQ(f.channels[3].curve.Points.size(), 3u);
  EXPECT_EQ(f.channels[3].curve.Points[1].x, x);
  EXPECT_EQ(f.channels[3].curve.Points[1].y, y);
  EXPECT_EQ(Text(rows.input.box), U16(int(x)));
  EXPECT_EQ(Text(rows.output.box), U16(int(y)));
  EXPECT_TRUE(IsWindowEnabled(rows.input.box.GetHandle()));
  EXPECT_EQ(changes, 1);
  // The active point's square is drawn in the active colour at its centre.
  const int cx = m.marginX + 1 + int(std::trunc(float(wi) * x / 256.0f));
  const int cy = m.marginY + 1 + int(std::trunc(float(hi) * (255.0f - y) / 256.0f));
  EXPECT_EQ(control.GetCanvas().GetPixel(cx, cy), CurvesEdit::kActiveColour);
  // Dragged down by a tenth, released: moved, integer coordinates.
  Move(h, px, py + hi / 10, true);
  Up(h, px, py + hi / 10);
  EXPECT_EQ(f.channels[3].curve.Points[1].y, float(255 - (py + hi / 10 - m.marginY) * 256 / hi));
  // Hovered then deleted with the Delete key: back to the two ends, boxes disabled.
  const cPointF moved = f.channels[3].curve.Points[1];
  Move(h, m.marginX + int(std::trunc(float(wi) * moved.x / 256.0f)),
       m.marginY + int(std::trunc(float(hi) * std::trunc(255.0f - moved.y) / 256.0f)), false);
  ASSERT_TRUE(m.selectedOver);
  SendMessageW(h, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Points(f.channels[3].curve), "(0,0)(255,255)");
  EXPECT_FALSE(IsWindowEnabled(rows.input.box.GetHandle()));
  // Color Overlay off: only the current channel is drawn.
  Click(rows.overlay.check);
  EXPECT_FALSE(m.showAll);
  dialog->Destroy();
}

// --- spatial ---

TEST_F(LevelsCurvesDialogTest, SpatialPresetKernelDivisorAndFlags) {
  auto& f = Typed<cSpatialFilter>(12);
  auto* dialog = Show<cSpatialDialog>(12);
  ASSERT_NE(dialog, nullptr);
  cSpatialDialog::cRows& rows = *dialog->rows;
  changes = 0;
  Choose(*dialog, rows.preset.combo, 7);  // Sharpen4
  const std::int32_t sharpen4[9] = {0, -2, 0, -2, 18, -2, 0, -2, 0};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(Text(rows.custom.kernel.boxes[std::size_t(k)]), std::u16string(k == 4 ? u"18" : sharpen4[k] ? u"-2" : u"0"));
    EXPECT_EQ(f.kernel[std::size_t(k)], sharpen4[k]);
  }
  EXPECT_EQ(Text(rows.divide.box), u"10");
  EXPECT_EQ(f.divisor, 10);
  EXPECT_EQ(f.scale, 1.0);  // the quotients 18 / 10 = 1, the rest 0
  EXPECT_EQ(changes, 1) << "a preset applies its divisor once";
  // Additional off with Enhance on: edge and error written 0, enhance as checked.
  Click(rows.enhance.check);
  EXPECT_FALSE(f.subtractSource);
  EXPECT_FALSE(f.sourceMinusResult);
  EXPECT_TRUE(f.addSource);
  EXPECT_FALSE(IsWindowEnabled(rows.edge.button.GetHandle()));
  // Additional on: the radios come back; error chosen.
  Click(rows.additional.check);
  EXPECT_TRUE(IsWindowEnabled(rows.error.button.GetHandle()));
  Click(rows.error.button);
  EXPECT_TRUE(f.additionalOperation);
  EXPECT_TRUE(f.sourceMinusResult);
  EXPECT_FALSE(f.subtractSource);
  // A kernel entry typed as 300 holds 255.
  Type(rows.custom.kernel.boxes[4], u"300");
  EXPECT_EQ(f.kernel[4], 255);
  // The divide box applies each typed change while it has the focus.
  SetFocus(rows.divide.box.GetHandle());
  ASSERT_TRUE(dialog->divideEditing);
  changes = 0;
  Type(rows.divide.box, u"5");
  Type(rows.divide.box, u"7");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f.divisor, 7);
  dialog->Destroy();

  // A filter with both flags checks the error radio.
  f.subtractSource = true;
  f.sourceMinusResult = true;
  f.additionalOperation = true;
  dialog = Show<cSpatialDialog>(12);
  EXPECT_EQ(dialog->rows->error.button.GetCheck(), 1);
  EXPECT_EQ(dialog->rows->edge.button.GetCheck(), 0);
  EXPECT_TRUE(IsWindowEnabled(dialog->rows->edge.button.GetHandle()));
  dialog->Destroy();
}
