// The region, crop, frame and ruler pages in a real tool panel: buttons and boxes
// through WM_COMMAND, read back from the windows, the tools and the document.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "editor/doc.h"
#include "editor/doc_fixture.h"
#include "editor/tools/crop_tool.h"
#include "editor/tools/measure_tool.h"
#include "editor/tools/region_tool.h"
#include "editor/tools/style_tool.h"
#include "panels/tool/crop_page.h"
#include "panels/tool/frame_ruler_pages.h"
#include "panels/tool/option_pages.h"
#include "panels/tool/region_pages.h"
#include "panels/tool/tool_panel.h"
#include "raster/region_mask.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/test_skin_win.h"

namespace {

using namespace EditorTest;

std::string TextOf(HWND h) {
  wchar_t buffer[128] = {};
  GetWindowTextW(h, buffer, 128);
  std::string out;
  for (wchar_t* p = buffer; *p; ++p) out += char(*p < 128 ? *p : '?');
  return out;
}

// Answers the rotation question without a window: the result is whatever the test put in answer,
// and the angle is left untouched. With answer false it acts as a cancelled dialog.
class cAskingHost : public cRecordingHost {
 public:
  bool AskRotation(float& angle, bool&) override {
    ++asked;
    return answer;
  }
  int asked = 0;
  bool answer = false;
};

class OptionPagesTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    // Replaces the host the base fixture works with, so the document's questions reach the asking
    // host.
    SetDocHost(&asking);
    asking.active = &doc;
    ASSERT_TRUE(doc.NewBlank({160, 120}));
    background = Add(Root(), MakeBackground({160, 120}));
    doc.Select(background, false, false);
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    // Win32 can only create a window whose class is registered, so these four come before the host
    // and the panel.
    Window::cWindow::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    ClearToolPageMakers();
    RegisterRegionPages();
    RegisterCropPage();
    RegisterFrameAndRulerPages();
    region.SetDocument(&doc);
    crop.SetDocument(&doc);
    cToolPanelHooks& h = ToolPanelHooks();
    // Starting from default hooks keeps a hook set by an earlier test from surviving into this
    // one.
    h = cToolPanelHooks{};
    h.currentTool = [this] { return tool; };
    h.activeDocument = [this]() -> cMvDoc* { return withDocument ? &doc : nullptr; };
    h.commandTarget = [this]() -> Window::cWindow* { return &host; };
    cOptionPageHooks& o = OptionPageHooks();
    o = cOptionPageHooks{};
    o.regionTool = [this] { return &region; };
    o.cropTool = [this] { return &crop; };
    o.measureTool = [this] { return &measure; };
    // Keeps only the rectangle, which is all the crop test needs to see.
    o.createDocumentFromScene = [this](cMvDoc&, const cRect& r) { duplicated.push_back(r); };
    ASSERT_TRUE(host.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 340, 760), nullptr, -1));
    ASSERT_TRUE(panel.Create(&host));
    panel.MoveTo({0, 0, 300, 720});
    ShowWindow(panel.GetHandle(), SW_SHOW);
  }
  void TearDown() override {
    // The windows go first, while the hooks and the document they may still ask for exist. The
    // hooks capture this fixture, so they must be cleared before it is gone.
    host.Destroy();
    TestSkin::PumpMessages();
    ClearToolPageMakers();
    ToolPanelHooks() = cToolPanelHooks{};
    OptionPageHooks() = cOptionPageHooks{};
    FrameMakeDialogSeam() = nullptr;
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  // The row must hold a page of type T, as the cast is used without a check.
  template <class T>
  T& Page(std::int32_t row) {
    return *dynamic_cast<T*>(panel.GetPage(row));
  }
  // As a click or a typed value reaches the page.
  void Command(cToolPage& page, std::int32_t id, std::uint32_t code = 0) {
    HWND control = GetDlgItem(page.GetHandle(), id);
    SendMessageW(page.GetHandle(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
  }
  // Puts the number in the box, then sends the page the box's notification by hand with code
  // 0x300, so the page's own command handling takes the value over. The id comes from the box, so
  // the caller can't name the wrong one.
  void Type(cToolPage& page, Window::cNumberEditBox& box, std::int32_t value) {
    box.SetValue(value, false);
    Command(page, GetDlgCtrlID(box.GetHandle()), 0x300);
  }
  bool Enabled(Window::cWindow& w) { return IsWindowEnabled(w.GetHandle()) != FALSE; }
  // Selects the whole rectangle at 255, with right and bottom exclusive: {10, 10, 30, 30} becomes
  // a 20 by 20 mask placed at (10, 10). It writes to the document directly, so no undo step is
  // added and the tests can count steps from 0.
  void SetRegion(cRect r) {
    Painter::cRegionMask& m = doc.GetRegion();
    m.CreateFilled(r.right - r.left, r.bottom - r.top, 255);
    m.x = r.left;
    m.y = r.top;
    m.empty = false;
  }
  std::string Newest() {
    auto* a = doc.GetHistory().GetNewestUndo();
    return a ? Narrow(a->GetName().c_str()) : "";
  }

  cAskingHost asking;
  cMvBackground* background = nullptr;
  TestSkin::cTestSkin skin;
  // Hides the base fixture's member of the same name; in this class host is the dialog that owns
  // the panel.
  Window::cDialog host;
  cToolPanel panel;
  cRegionTool region;
  cCropTool crop;
  cMeasureTool measure;
  std::int32_t tool = ID_TOOL_REGION;
  // False makes the activeDocument hook return null while doc itself stays alive, so its history
  // can still be checked.
  bool withDocument = true;
  std::vector<cRect> duplicated;
};

TEST_F(OptionPagesTest, RegionModeTextButtonsAndSelectButtons) {
  auto& page = Page<cRegionToolDialog>(kPageRegion);
  EXPECT_EQ(TextOf(page.modeText.edit.GetHandle()), "New Selection");
  EXPECT_EQ(page.modes.buttons[0].GetCheck(), 1);
  Command(page, IDC_REGION_MODE_ADD);
  EXPECT_EQ(TextOf(page.modeText.edit.GetHandle()), "Add Mode");
  EXPECT_EQ(region.m_combineMode, 3);
  EXPECT_EQ(region.m_chosenMode, 3);
  page.SetSelectionMode(2);  // moving the outline: nothing checked, the text stays
  for (auto& b : page.modes.buttons) EXPECT_EQ(b.GetCheck(), 0);
  EXPECT_EQ(TextOf(page.modeText.edit.GetHandle()), "Add Mode");
  // Select All and Deselect follow the region: none, a region, an emptied one, no document.
  page.UpdateSelectionButtons();
  EXPECT_TRUE(Enabled(*page.selectButtons.buttons[0]));
  EXPECT_FALSE(Enabled(*page.selectButtons.buttons[1]));
  SetRegion({10, 10, 30, 30});
  // This refresh goes through the panel with flag 0x40 instead of calling the page, so it also
  // checks that the panel passes the change on.
  panel.UpdateAttributePages(&doc, nullptr, 0x40);
  EXPECT_FALSE(Enabled(*page.selectButtons.buttons[0]));
  EXPECT_TRUE(Enabled(*page.selectButtons.buttons[1]));
  // The mask still holds its 20 by 20 filled pixels; the flag alone must be enough to count as no
  // region.
  doc.GetRegion().empty = true;
  page.UpdateSelectionButtons();
  EXPECT_TRUE(Enabled(*page.selectButtons.buttons[0]));
  withDocument = false;
  // A filled region is set again so that the disabled Deselect can only come from the missing
  // document.
  SetRegion({10, 10, 30, 30});
  page.UpdateSelectionButtons();
  EXPECT_TRUE(Enabled(*page.selectButtons.buttons[0]));
  EXPECT_FALSE(Enabled(*page.selectButtons.buttons[1]));
  // Tolerance only for the auto region tool.
  tool = ID_TOOL_REGION_AUTO;
  // The field is changed before the call so that the currentTool hook and the argument agree.
  panel.OnToolChanged(tool);
  EXPECT_TRUE(Enabled(page.tolerance.box));
  tool = ID_TOOL_REGION_SHAPE;
  panel.OnToolChanged(tool);
  EXPECT_FALSE(Enabled(page.tolerance.box));
}

TEST_F(OptionPagesTest, StrokeFillAndModificationRecordOneStepEach) {
  SetRegion({10, 10, 30, 30});
  auto& stroke = Page<cRegionStrokeDialog>(kPageRegionStroke);
  Type(stroke, stroke.width.box, 3);
  Command(stroke, IDC_REGION_STROKE);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Newest(), "Flood Fill");
  Command(stroke, IDC_REGION_FILL);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 2u);
  auto& modify = Page<cRegionModificationDialog>(kPageRegionModification);
  Type(modify, modify.value.box, 2);
  Command(modify, IDC_EXPAND);
  EXPECT_EQ(Newest(), "Expand");
  // The region began at column 10, so expanding by 2 brings column 8 in.
  EXPECT_EQ(doc.GetRegionMaskAt({8, 20}), 255);
  Command(modify, IDC_CONTRACT);
  EXPECT_EQ(Newest(), "Contract");
  Command(modify, IDC_BORDER);
  EXPECT_EQ(Newest(), "Border");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 5u);
  // Soften uses the page's value for its run only.
  region.m_softness = 4;
  region.m_modifyValue = 9;
  Command(modify, IDC_SOFTEN_APPLY);
  EXPECT_EQ(region.m_softness, 4);
  EXPECT_EQ(region.m_modifyValue, 9);
  withDocument = false;
  Command(modify, IDC_EXPAND);
  // Still the five steps from stroke, fill, expand, contract and border: neither the soften nor
  // the expand without a document added one.
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 5u);
}

TEST_F(OptionPagesTest, ColourRangeSwitchRestoresTheShapeKind) {
  auto& page = Page<cRegionColorDialog>(kPageRegionColor);
  ToolVariants().regionShape = 1;
  // SetCheck only changes the button; the page reacts to the command that follows.
  page.toggle.check.SetCheck(1);
  Command(page, IDC_COLOR_RANGE);
  EXPECT_EQ(ToolVariants().regionShape, 5);
  EXPECT_TRUE(Enabled(page.tolerance.box));
  page.toggle.check.SetCheck(0);
  Command(page, IDC_COLOR_RANGE);
  EXPECT_EQ(ToolVariants().regionShape, 1);
  EXPECT_FALSE(Enabled(page.tolerance.box));
  page.toggle.check.SetCheck(1);
  Command(page, IDC_COLOR_RANGE);
  // The kind changes while the switch is on, so switching off must leave 3 alone and not bring
  // back the remembered 1.
  ToolVariants().regionShape = 3;  // another tool
  page.toggle.check.SetCheck(0);
  Command(page, IDC_COLOR_RANGE);
  EXPECT_EQ(ToolVariants().regionShape, 3);
  // TearDown does not reset ToolVariants, so the test puts the kind back itself.
  ToolVariants().regionShape = 1;
}

TEST_F(OptionPagesTest, CropRatiosBoxAndActions) {
  auto& page = Page<cCropToolPanel>(kPageCrop);
  tool = ID_TOOL_CROP;
  // Portrait "4 x 6" keeps 4 : 6.
  page.layout.second.SetCheck(1);
  Command(page, IDC_LAYOUT_PORTRAIT);
  EXPECT_EQ(page.ratio.combo.GetList().GetItemCount(), 10);
  page.ratio.combo.SetCurSel(7);
  Command(page, IDC_RECT_RATE);
  EXPECT_EQ(crop.m_fixedRatio.x, 4);
  EXPECT_EQ(crop.m_fixedRatio.y, 6);
  // "Current Aspect": the canvas in the custom boxes, -1 in the tool.
  page.ratio.combo.SetCurSel(1);
  Command(page, IDC_RECT_RATE);
  EXPECT_EQ(crop.m_fixedRatio.x, -1);
  EXPECT_EQ(TextOf(page.custom.width.GetHandle()), "160");
  EXPECT_EQ(TextOf(page.custom.height.GetHandle()), "120");
  // A layout switch returns to row 0 and no ratio.
  Command(page, IDC_LAYOUT_LANDSCAPE);
  EXPECT_EQ(page.ratio.combo.GetCurSel(), 0);
  EXPECT_EQ(page.ratio.combo.GetList().GetItemCount(), 9);
  EXPECT_EQ(crop.m_fixedRatio.x, 0);
  EXPECT_EQ(crop.m_fixedRatio.y, 0);
  // The box from the four boxes; width 0 records nothing.
  Type(page, page.left.box, 20);
  Type(page, page.top.box, 10);
  Type(page, page.width.box, 0);
  Type(page, page.height.box, 50);
  Command(page, IDC_CROP);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  // Partly outside: both actions cut it to the canvas.
  Type(page, page.width.box, 400);
  Command(page, IDC_DUPLICATE_CROPPED_AREA);
  ASSERT_EQ(duplicated.size(), 1u);
  // Left 20 plus width 400 reaches 420 and is cut to the canvas width of 160. Top 10 plus height
  // 50 gives 60, which is inside the height of 120 and stays.
  EXPECT_EQ(duplicated[0].left, 20);
  EXPECT_EQ(duplicated[0].right, 160);
  EXPECT_EQ(duplicated[0].bottom, 60);
  EXPECT_EQ(TextOf(page.width.box.GetHandle()), "0");  // reset after it
  // The boxes were reset by the duplicate, so the rectangle is given to the tool directly. Cut to
  // the canvas it runs from 20 to 160 and from 10 to 60, leaving a scene of 140 by 50.
  crop.SetCropRect({20, 10, 420, 60});
  Command(page, IDC_CROP);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Newest(), "Crop");
  EXPECT_EQ(doc.GetScene().width, 140);
  EXPECT_EQ(doc.GetScene().height, 50);
  // Wholly outside: nothing.
  crop.SetCropRect({300, 300, 400, 400});
  Command(page, IDC_CROP);
  Command(page, IDC_DUPLICATE_CROPPED_AREA);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(duplicated.size(), 1u);
}

TEST_F(OptionPagesTest, RulerShowsTheLineAndResets) {
  auto& page = Page<cRulerToolDialog>(kPageRuler);
  // From (10, 10) to (110, 60) is 100 across and 50 down, so the area is 5000. Length and angle
  // are rounded to one decimal: 111.8034 shows 111.8 and -26.565 shows -26.6.
  page.ShowValues(RulerPage::Readout({10, 10}, {110, 60}, 111.80340f, -26.565051f));
  EXPECT_EQ(TextOf(page.sizeRow.x.GetHandle()), "100");
  EXPECT_EQ(TextOf(page.sizeRow.y.GetHandle()), "50");
  EXPECT_EQ(TextOf(page.area.box.GetHandle()), "5000");
  EXPECT_EQ(TextOf(page.length.box.GetHandle()), "111.8");
  EXPECT_EQ(TextOf(page.angle.box.GetHandle()), "-26.6");
  EXPECT_TRUE(Enabled(page.straighten.button));
  // Measured from right to left the width keeps its sign, but the area stays positive.
  page.ShowValues(RulerPage::Readout({110, 10}, {10, 60}, 111.80340f, -153.4f));
  EXPECT_EQ(TextOf(page.sizeRow.x.GetHandle()), "-100");
  EXPECT_EQ(TextOf(page.area.box.GetHandle()), "5000");
  // Rotate Arbitrary cancelled in the dialog changes nothing.
  asking.answer = false;
  Command(page, IDC_ROTATE_ARBITRARY);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_EQ(TextOf(page.sizeRow.x.GetHandle()), "-100");
  Command(page, IDC_RESET);
  for (Window::cNumberEditBox* box : {&page.startRow.x, &page.endRow.y, &page.sizeRow.x, &page.area.box})
    EXPECT_EQ(TextOf(box->GetHandle()), "0");
  EXPECT_EQ(TextOf(page.angle.box.GetHandle()), "0.0");
  EXPECT_FALSE(Enabled(page.straighten.button));
}

TEST_F(OptionPagesTest, FrameRangesTypeAndMakeFrame) {
  auto& page = Page<cFrameToolPanel>(kPageMakeFrame);
  EXPECT_FALSE(Enabled(page.make.button));  // no make-frame dialog in this build
  // Rows 0 and 2 are limited by the width, rows 1 and 3 by the height.
  page.SetRanges({300, 200});
  EXPECT_EQ(page.crop[0].box.intMax, 300);
  EXPECT_EQ(page.padding[2].box.intMax, 300);
  EXPECT_EQ(page.crop[1].box.intMax, 200);
  EXPECT_EQ(page.padding[3].box.intMax, 200);
  // Resize (the start) disables the eleven controls and enables Invert transparent.
  auto boxControls = [&] {
    int on = 0;
    for (auto* rows : {&page.padding, &page.crop})
      for (auto& row : *rows) on += Enabled(row.box);
    return on + Enabled(page.paddingReset.button) + Enabled(page.cropReset.button) + Enabled(page.stretch.check);
  };
  EXPECT_EQ(boxControls(), 0);
  EXPECT_TRUE(Enabled(page.invert.check));
  // The command goes to the page and not to the radio button, so the checks have to be moved by
  // hand first.
  page.type.first.SetCheck(0);
  page.type.second.SetCheck(1);
  Command(page, IDC_RADIO_SLICE);
  EXPECT_EQ(boxControls(), 11);
  EXPECT_FALSE(Enabled(page.invert.check));
  // With the dialog: slice at the edges refuses, one pixel in opens it.
  int opened = 0;
  FrameMakeDialogSeam() = [&](Style::cStyle::cFrame& item) {
    ++opened;
    EXPECT_EQ(item.frameKind, 1);
    EXPECT_EQ(item.margins[0], 1);
  };
  // The dialog was set after the page was built, so the page has to look again before Make is
  // enabled.
  page.UpdateFromSettings();
  EXPECT_TRUE(Enabled(page.make.button));
  Command(page, IDC_MAKE_FRAME);
  EXPECT_EQ(opened, 0);
  // One pixel on the first side is enough to open the dialog, and the item handed to it carries
  // that 1 as margins[0].
  Type(page, page.crop[0].box, 1);
  Command(page, IDC_MAKE_FRAME);
  EXPECT_EQ(opened, 1);
}

}  // namespace
