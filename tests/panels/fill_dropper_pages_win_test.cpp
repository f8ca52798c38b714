// The fill tools' pages and the dropper page inside a real tool panel, driven by the
// messages their controls send: the tolerance box typed into, the gradation fill page
// bound to its tool and reporting to the panel, the dropper's chips and buttons.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fill_tools.h"
#include "editor/tools/tool_registry.h"
#include "panels/colour/colour_host.h"
#include "panels/colour/colour_model.h"
#include "panels/colour/dropper_page.h"
#include "panels/tool/fill_pages.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/test_skin_win.h"

namespace {

using namespace EditorTest;

class FillDropperPagesTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    ClearToolPageMakers();
    flood.m_tolerance = 40;
    flood.m_blendMode = 5;
    gradation.m_blendMode = 3;  // Burn: row 3 of the blend table's order
    gradation.m_opacity = 0;    // shown clamped to 1
    gradation.m_fill.Type = 2;
    FillPageHooks().floodFillTool = [this] { return &flood; };
    FillPageHooks().gradationFillTool = [this] { return &gradation; };
    RegisterToolPageMaker(kPageFloodFill, [](cToolPanel& p) { return std::make_unique<cFloodFillToolDialog>(&p); });
    RegisterToolPageMaker(kPageGradationFill, [](cToolPanel&) { return std::make_unique<cGradationFillToolDialog>(); });
    RegisterToolPageMaker(kPageDropper, [](cToolPanel&) { return std::make_unique<cDropperToolDialog>(); });
    cDropperPageHooks& d = DropperPageHooks();
    d.pickedColors = [this] { return picked; };
    d.pushPickedColor = [this](std::uint32_t c) {
      std::rotate(picked.begin(), picked.begin() + 1, picked.end());
      picked[7] = c;
      if (auto* page = Dropper()) page->RefreshChips();
    };
    d.previewColor = [this](std::uint32_t c) { previewed.push_back(c); };
    d.colorPageColor = [](std::uint32_t& c) {
      c = 0xFF102030u;
      return true;
    };
    d.currentTool = [this] { return tool; };
    d.gradationFill = [this] { return &gradation.m_fill; };
    d.showGradationFill = [this](Painter::cGradationFill& f) { GradationPage()->SetFill(&f); };
    d.selectTool = [this](std::int32_t id) { selected.push_back(id); };
    ColourHost().setCurrentColor = [this](std::uint32_t c, bool, Window::cWindow*, bool, bool secondary) {
      colours.push_back({c, ToolColors().slot, secondary});
    };
    ASSERT_TRUE(window.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 380, 780), nullptr, -1));
    ASSERT_TRUE(panel.Create(&window));
    panel.MoveTo({0, 0, 340, 740});
    ASSERT_NE(Dropper(), nullptr);
  }
  void TearDown() override {
    window.Destroy();
    TestSkin::PumpMessages();
    ClearToolPageMakers();
    FillPageHooks() = cFillPageHooks{};
    DropperPageHooks() = cDropperPageHooks{};
    ToolPanelHooks().currentTool = nullptr;
    ColourHost().setCurrentColor = nullptr;
    ToolColors() = cToolColors{};
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  cFloodFillToolDialog* Flood() { return dynamic_cast<cFloodFillToolDialog*>(panel.GetPage(kPageFloodFill)); }
  cGradationFillToolDialog* GradationPage() {
    return dynamic_cast<cGradationFillToolDialog*>(panel.GetPage(kPageGradationFill));
  }
  cDropperToolDialog* Dropper() { return dynamic_cast<cDropperToolDialog*>(panel.GetPage(kPageDropper)); }
  static void Type(HWND box, const wchar_t* text) { SetWindowTextW(box, text); }
  static std::wstring Text(HWND w) {
    wchar_t buffer[64] = {};
    GetWindowTextW(w, buffer, 64);
    return buffer;
  }
  static void Click(HWND w, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP) {
    SendMessageW(w, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(2, 2));
    SendMessageW(w, up, 0, MAKELPARAM(2, 2));
  }

  struct cPicked {
    std::uint32_t colour;
    std::int32_t slot;
    bool secondary;
  };
  TestSkin::cTestSkin skin;
  Window::cDialog window;
  cToolPanel panel;
  cFloodFillTool flood;
  cGradationFillTool gradation;
  std::int32_t tool = ID_TOOL_SELECT;
  std::array<std::uint32_t, 8> picked{};
  std::vector<std::uint32_t> previewed;
  std::vector<std::int32_t> selected;
  std::vector<cPicked> colours;
};

TEST_F(FillDropperPagesTest, FloodFillToleranceStoresWhatTheBoxShows) {
  cFloodFillToolDialog* page = Flood();
  ASSERT_NE(page, nullptr);
  HWND box = page->tolerance.box.GetHandle();
  EXPECT_EQ(Text(box), L"40");
  // Normal at every start, whatever the tool used before.
  EXPECT_EQ(SendMessageW(page->blend.combo.GetHandle(), CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(flood.m_blendMode, 0);
  const struct {
    const wchar_t* typed;
    std::int32_t stored;
  } cases[] = {{L"500", 255}, {L"-3", 0}, {L"77", 77}, {L"255", 255}};
  for (const auto& c : cases) {
    Type(box, c.typed);
    EXPECT_EQ(flood.m_tolerance, c.stored) << c.typed;
    EXPECT_EQ(page->tolerance.box.intValue, c.stored) << c.typed;
  }
  // The settings get the stored value.
  ToolSettings::Node block;
  flood.WriteSettings(block);
  cFloodFillTool reread;
  reread.ReadSettings(block);
  EXPECT_EQ(reread.m_tolerance, 255);
  // A blend row: the tool's mode.
  page->blend.combo.SetCurSel(2);
  SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_BLEND, 0), LPARAM(page->blend.combo.GetHandle()));
  EXPECT_EQ(flood.m_blendMode, ColourModel::BlendModeAt(2));
  EXPECT_NE(flood.m_blendMode, 0);
  // A colour picked on the page takes the colour page's road into the current slot.
  page->color.box.SetColor(0xFF445566u);
  SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_COLOR, 2), LPARAM(page->color.box.GetHandle()));
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0].colour, 0xFF445566u);
}

TEST_F(FillDropperPagesTest, GradationFillPageBindsOnceAndReportsToTheTool) {
  cGradationFillToolDialog* page = GradationPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetFill(), &gradation.m_fill);
  EXPECT_EQ(page->GetType(), 2);
  EXPECT_EQ(page->fillOpacity.box.intValue, 1);
  EXPECT_EQ(page->blend.combo.GetSelectedMode(), 3);
  // Changes made on the page stay; binding again to the same fill shows nothing anew.
  Type(page->fillOpacity.box.GetHandle(), L"90");
  EXPECT_EQ(gradation.m_opacity, 90);  // kind 3: the opacity
  gradation.m_opacity = 200;
  page->BindTool(&gradation);
  panel.OnToolChanged(ID_TOOL_GRADATION_FILL);
  EXPECT_EQ(page->fillOpacity.box.intValue, 90);
  // Kind 2: the blending mode.
  page->blend.combo.SetCurSel(5);
  SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_BLEND, 0), LPARAM(page->blend.combo.GetHandle()));
  EXPECT_EQ(gradation.m_blendMode, ColourModel::BlendModeAt(5));
  EXPECT_NE(gradation.m_blendMode, 3);
  // Kind 1: the type is edited in the fill itself.
  SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_GRADATION_TYPE_ANGLE, 0), 0);
  EXPECT_EQ(gradation.m_fill.Type, 3);
  // Another tool object: bound anew.
  cGradationFillTool other;
  other.m_opacity = 33;
  page->BindTool(&other);
  EXPECT_EQ(page->GetFill(), &other.m_fill);
  EXPECT_EQ(page->fillOpacity.box.intValue, 33);
}

// The type buttons as a user sees them: each paints its own cell of bitmap 1288 (a
// blank flat face shows nothing to click), and a real click picks that type.
TEST_F(FillDropperPagesTest, GradationTypeButtonsShowTheirIconsAndPickTheType) {
  tool = ID_TOOL_GRADATION_FILL;
  ToolPanelHooks().currentTool = [this] { return tool; };
  ShowWindow(panel.GetHandle(), SW_SHOW);
  panel.OnToolChanged(tool);
  cGradationFillToolDialog* page = GradationPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(IsWindowVisible(page->GetHandle()));
  RedrawWindow(window.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  TestSkin::PumpMessages();
  std::vector<std::vector<std::uint32_t>> shown;
  for (int i = 0; i < 4; ++i) {
    HWND button = page->type.buttons[i].GetHandle();
    ASSERT_NE(button, nullptr) << i;
    EXPECT_TRUE(IsWindowVisible(button)) << i;
    const TestSkin::cClientPixels pixels(button);
    ASSERT_GE(pixels.width, 16) << i;
    ASSERT_GE(pixels.height, 16) << i;
    std::vector<std::uint32_t> colours;
    for (std::uint32_t p : pixels.pixels)
      if (std::find(colours.begin(), colours.end(), p & 0xFFFFFF) == colours.end()) colours.push_back(p & 0xFFFFFF);
    // Every icon is a ramp of greys: many shades, never one flat face.
    EXPECT_GE(colours.size(), 4u) << "button " << i << " paints no icon";
    // The middle row of the button, where the icon sits.
    std::vector<std::uint32_t> middle;
    for (int x = 0; x < pixels.width; ++x) middle.push_back(pixels.At(x, pixels.height / 2));
    shown.push_back(middle);
  }
  // Each button its own cell: no two show the same picture.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(shown[i], shown[j]) << i << " and " << j;

  const struct {
    int button;
    std::int32_t type;
  } cases[] = {{1, 1}, {3, 3}, {0, 0}};
  for (const auto& c : cases) {
    Click(page->type.buttons[c.button].GetHandle());
    EXPECT_EQ(gradation.m_fill.Type, c.type) << c.button;
    EXPECT_EQ(page->GetType(), c.type) << c.button;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(page->type.buttons[i].GetCheck(), i == c.button ? 1 : 0) << c.button << " " << i;
  }
}

TEST_F(FillDropperPagesTest, DropperChipsSetTheSlotByToolAndMakeAGradation) {
  cDropperToolDialog* page = Dropper();
  picked = {0, 0, 0, 0, 0, 0, 0xFFFF0000u, 0x8000FF00u};
  page->RefreshChips();
  EXPECT_EQ(page->chips[7].color, 0x8000FF00u);
  const struct {
    std::int32_t tool;
    std::int32_t slot;
  } cases[] = {{ID_TOOL_ERASER, 1},     {ID_TOOL_FLOOD_FILL, 0}, {ID_TOOL_SPRAY, 0}, {ID_TOOL_TEXT, 0},
               {ID_TOOL_BRUSH, 0},      {ID_TOOL_LINE, 0},       {ID_TOOL_SELECT, 2}, {ID_TOOL_GRADATION_FILL, 2}};
  for (const auto& c : cases) {
    tool = c.tool;
    colours.clear();
    Click(page->chips[6].GetHandle());
    ASSERT_EQ(colours.size(), 1u) << c.tool;
    EXPECT_EQ(colours[0].colour, 0xFFFF0000u);
    EXPECT_EQ(colours[0].slot, c.slot) << c.tool;
    EXPECT_FALSE(colours[0].secondary);
  }
  EXPECT_EQ(previewed.back(), 0xFFFF0000u);
  // A right click: the secondary colour.
  colours.clear();
  Click(page->chips[7].GetHandle(), WM_RBUTTONDOWN, WM_RBUTTONUP);
  ASSERT_FALSE(colours.empty());
  for (const cPicked& p : colours) EXPECT_TRUE(p.secondary);
  // Add: the colour page's colour appended, the chips follow.
  SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_ADD, 0), LPARAM(page->add.GetHandle()));
  EXPECT_EQ(picked[7], 0xFF102030u);
  EXPECT_EQ(page->chips[7].color, 0xFF102030u);
  EXPECT_EQ(page->chips[6].color, 0x8000FF00u);

  // Make Gradation: eight stops at 0, 36, ..., 216, 255 in chip order, the type kept.
  gradation.m_fill.Type = 1;
  SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_MAKE_GRADATION, 0), LPARAM(page->makeGradation.GetHandle()));
  const auto& stops = gradation.m_fill.gradation.ColorPoints;
  ASSERT_EQ(stops.size(), 8u);
  const std::uint8_t positions[8] = {0, 36, 72, 108, 144, 180, 216, 255};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(stops[i].Position, positions[i]) << i;
    EXPECT_EQ(stops[i].Color, picked[i]) << i;
  }
  EXPECT_EQ(gradation.m_fill.Type, 1);
  EXPECT_EQ(selected.back(), ID_TOOL_GRADATION_FILL);
  EXPECT_EQ(GradationPage()->GetType(), 1);
  // An empty history still makes eight stops and switches tools.
  picked = {};
  page->RefreshChips();
  selected.clear();
  SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_MAKE_GRADATION, 0), LPARAM(page->makeGradation.GetHandle()));
  EXPECT_EQ(gradation.m_fill.gradation.ColorPoints.size(), 8u);
  EXPECT_EQ(selected, std::vector<std::int32_t>{ID_TOOL_GRADATION_FILL});
}

TEST_F(FillDropperPagesTest, ColourTipShowsTheColoursCodes) {
  cColorTipEx tip;
  ASSERT_TRUE(tip.CreateTip(&window));
  tip.SetColor(0x80FF8000u);
  EXPECT_EQ(Text(GetDlgItem(tip.GetHandle(), IDC_RGB)), L"R:255, G:128, B:  0");
  EXPECT_EQ(Text(GetDlgItem(tip.GetHandle(), IDC_HEX)), L"FF8000\tAlpha:128");
  EXPECT_EQ(tip.preview.color, 0x80FF8000u);
  EXPECT_NE(GetWindowLongPtrW(tip.GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  BYTE alpha = 0;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(tip.GetHandle(), nullptr, &alpha, &flags)) {
    EXPECT_EQ(alpha, 254);
  }
  tip.Destroy();
}

}  // namespace
