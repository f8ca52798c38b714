// The object, transform, fill and stroke, shape tool, font and paragraph pages in a
// real tool panel: driven by WM_COMMAND as clicks, typing and slider drags reach
// them, read back from the windows, the tools and the document's history.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/shape.h"
#include "document/text/text.h"
#include "editor/doc.h"
#include "editor/doc_fixture.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/text_tool.h"
#include "frame/shape_change.h"
#include "panels/colour/colour_model.h"
#include "panels/tool/font_pages.h"
#include "panels/tool/object_pages.h"
#include "panels/tool/tool_panel.h"
#include "raster/blend/blend_modes.h"
#include "raster/font_style.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/test_skin_win.h"

namespace {

using namespace EditorTest;
using Morlaven::cMvStockShape;

// Drives the tool pages inside a real panel window and checks what each message does to the
// document, the tools and the windows. The fixture builds a document with a background and a
// selected star, points the process-wide hooks at itself, then creates the windows. Helpers set a
// control first and then send its page the matching message synchronously, so results can be read
// on the next line. Changes either run through the real shape-change code into the star or the
// shape tool's template, or land in the fixture's recording vectors and counters. Hooks, page
// makers, the skin and the text style outlive a fixture, so SetUp gives them known values, and
// TearDown empties the hooks, the makers and the skin.
std::string TextOf(HWND h) {
  wchar_t buffer[256] = {};
  GetWindowTextW(h, buffer, 256);
  std::string out;
  for (wchar_t* p = buffer; *p; ++p) out += char(*p < 128 ? *p : '?');
  return out;
}

// The main window's stand-in: it keeps the commands the pages send it.
class cCommandHost : public Window::cDialog {
 public:
  // Keeps an id when no sender window comes with it, so expectations on the vector cover commands
  // sent directly and not control notifications. Returning true reports every command as handled.
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override {
    if (!sender) commands.push_back(id);
    return true;
  }
  std::vector<std::uint32_t> commands;
};

// Every test starts with the star selected, the select tool current and an empty undo history to
// count from. A test switches tools by assigning the `tool` field, which the hooks read anew on
// each call.
class ShapePagesTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    host.active = &doc;
    ASSERT_TRUE(doc.NewBlank({160, 120}));
    background = Add(Root(), MakeBackground({160, 120}));
    // A five-cornered star is the usual target. The polygon and rectangle tests change its kind in
    // place instead of adding another shape.
    auto s = std::make_unique<cMvStockShape>();
    s->shapeKind = cMvStockShape::Star;
    s->cornerCount = 5;
    s->size = {40, 40};
    s->SetPosition(20, 20);
    s->Invalidate();
    star = Add(Root(), std::move(s));
    doc.Select(star, false, false);
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    // Emptying the makers before registering keeps the set of pages the same however many tests
    // ran earlier in the process. Both must come before panel.Create, which needs the makers to
    // build its pages.
    ClearToolPageMakers();
    RegisterObjectPages();
    RegisterFontPages();
    select.SetDocument(&doc);
    text.SetDocument(&doc);
    // The text style is shared across tests, so it is put back to known numbers. Width 20 at size
    // 40 is the 50% rate that the font test expects to read.
    TextToolStyle().font.Size = 40;
    TextToolStyle().font.Width = 20;
    TextToolStyle().alignment = 0;
    cToolPanelHooks& h = ToolPanelHooks();
    // Starting from a default value drops every hook an earlier fixture set, including those this
    // SetUp does not assign.
    h = cToolPanelHooks{};
    h.currentTool = [this] { return tool; };
    h.activeDocument = [this]() -> cMvDoc* { return &doc; };
    h.commandTarget = [this]() -> Window::cWindow* { return &commandHost; };
    h.tabletMode = [this] { return tablet; };
    cShapePageHooks& p = ShapePageHooks();
    p = cShapePageHooks{};
    p.selectTool = [this] { return &select; };
    p.shapeTool = [this] { return &shapeTool; };
    p.textTool = [this] { return &text; };
    // Runs the real change code instead of recording the call. The target is worked out on each
    // call, so switching `tool` in the middle of a test redirects the next change between the
    // template and the document. `run` belongs to the fixture because the calls of one drag must
    // share it to end up as one undo entry.
    p.applyShapeChange = [this](const cShapeChange& change, bool final) {
      cShapeChangeTarget target;
      target.shapeToolCurrent = tool == ID_TOOL_SHAPE;
      target.shapeTemplate = &shapeTool.shapeTemplate;
      target.document = &doc;
      return ApplyShapeAttributeChange(change, target, nullptr, final, run);
    };
    p.setCurrentBlendMode = [this](std::int32_t mode, const void*) { blendModes.push_back(mode); };
    // Records the call without touching the style, so a value a test finds in the text tool's
    // style was put there by the page and not by this hook.
    p.applyFontChoice = [this](std::uint32_t mask, bool record, const void*) {
      fontMasks.push_back(mask);
      fontRecords.push_back(record);
    };
    p.renderStrokePreview = [this] { ++previews; };
    p.focusView = [this] { ++viewFocus; };
    // Nothing is really opened. The verb is kept and true is returned as if the shell had
    // succeeded.
    p.shellOpen = [this](const char16_t* verb, const char16_t* path) {
      opened.push_back(Narrow(verb));
      return true;
    };
    // The command target is a window of its own, apart from the panel's frame, so commands meant
    // for the main window are not mixed with what the frame receives.
    ASSERT_TRUE(commandHost.CreateFromTemplate(0, u"Main", WS_POPUP, cRect(0, 0, 10, 10), nullptr, -1));
    ASSERT_TRUE(frame.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 340, 900), nullptr, -1));
    ASSERT_TRUE(panel.Create(&frame));
    panel.MoveTo({0, 0, 300, 860});
    ShowWindow(panel.GetHandle(), SW_SHOW);
  }
  void TearDown() override {
    // The windows go first, while the hooks and skin are still set, and the queue is drained
    // before those are cleared. Otherwise a handler running during destruction could call an empty
    // hook. The panel goes with the frame as its child.
    frame.Destroy();
    commandHost.Destroy();
    TestSkin::PumpMessages();
    ClearToolPageMakers();
    ToolPanelHooks() = cToolPanelHooks{};
    ShapePageHooks() = cShapePageHooks{};
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  // The caller must name the class that the row really holds, because the result of the cast is
  // dereferenced at once.
  template <class T>
  T& Page(std::int32_t row) {
    return *dynamic_cast<T*>(panel.GetPage(row));
  }
  // Builds the message as a control would: id in the low word, notification code in the high word,
  // the control's handle as the parameter. When the page has no child with that id the handle is
  // null, which is the form a menu command has. SendMessageW returns after the page has handled
  // it.
  void Command(cToolPage& page, std::int32_t id, std::uint32_t code = 0) {
    HWND control = GetDlgItem(page.GetHandle(), id);
    SendMessageW(page.GetHandle(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
  }
  // Puts the number into the box and then sends the notification itself, so the page handles the
  // change before this returns.
  void Type(cToolPage& page, Window::cNumberEditBox& box, std::int32_t value) {
    box.SetValue(value, false);
    Command(page, GetDlgCtrlID(box.GetHandle()), 0x300);
  }
  // Values typed while the box's slider holds the mouse, then its release.
  void Drag(cToolPage& page, Window::cNumberEditBox& box, const std::vector<std::int32_t>& values) {
    HWND slider = box.GetSlider().GetHandle();
    // A failed ASSERT here leaves this helper and not the calling test, which would go on and fail
    // at its own checks.
    ASSERT_NE(slider, nullptr);
    // The capture is what marks the values as part of a drag. The same Type call without it is a
    // finished change that is recorded at once.
    SetCapture(slider);
    for (std::int32_t v : values) Type(page, box, v);
    ReleaseCapture();
    // Sent after the capture is released, this is the message that ends the drag and lets the page
    // record it. Without it the values would reach the shape with no undo entry for the whole
    // drag.
    SendMessageW(page.GetHandle(), WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(slider));
  }
  // A press held on the spin's lower arrow through its first delay and `repeats` - 1
  // repeats, then the release: the steps a user's held arrow makes.
  void HoldSpinDown(Window::cNumberEditBox& box, int repeats) {
    Window::cSpinButton& spin = box.GetSpin();
    HWND h = spin.GetHandle();
    ASSERT_NE(h, nullptr);
    RECT r{};
    GetClientRect(h, &r);
    // Two pixels above the bottom edge and halfway across, which is inside the lower arrow at any
    // usual size of the button.
    const LPARAM lower = MAKELPARAM(r.right / 2, r.bottom - 2);
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, lower);
    ASSERT_EQ(GetCapture(), h);
    // The timer messages are sent by hand, so the test does not wait on the clock. The first delay
    // counts as one repeat and the loop adds the others: `repeats` = 4 gives the press, one first
    // delay and three repeats, five steps in all.
    SendMessageW(h, WM_TIMER, Window::cSpinButton::kFirstDelayTimer, 0);
    for (int i = 1; i < repeats; ++i) SendMessageW(h, WM_TIMER, Window::cSpinButton::kRepeatTimer, 0);
    SendMessageW(h, WM_LBUTTONUP, 0, lower);
  }
  // Row -1 clears the selection, which the blend tests use to see what a page does with no current
  // row.
  void Choose(cToolPage& page, Window::cComboBox& combo, std::int64_t row) {
    combo.SetCurSel(row);
    Command(page, GetDlgCtrlID(combo.GetHandle()), 0);
  }
  bool Enabled(Window::cWindow& w) { return IsWindowEnabled(w.GetHandle()) != FALSE; }
  // Reads the window's own style bit. IsWindowVisible would also depend on every parent, so a row
  // on a page that is not in front would look hidden.
  bool Shown(Window::cWindow& w) { return (GetWindowLongW(w.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }
  // Gives an empty string when there is nothing to undo, so a comparison fails cleanly instead of
  // reading a null entry.
  std::string Newest() {
    auto* a = doc.GetHistory().GetNewestUndo();
    return a ? Narrow(a->GetName().c_str()) : "";
  }
  std::size_t Undos() { return doc.GetHistory().GetUndoCount(); }

  // Both shapes are owned by the document once Add has taken them. These pointers are for looking
  // and for setting up state without an undo entry.
  cMvBackground* background = nullptr;
  cMvStockShape* star = nullptr;
  TestSkin::cTestSkin skin;
  cCommandHost commandHost;
  Window::cDialog frame;
  cToolPanel panel;
  cSelectTool select;
  cShapeTool shapeTool;
  cTextTool text;
  cShapeChangeRun run;
  std::int32_t tool = ID_TOOL_SELECT;
  bool tablet = false;
  std::vector<std::int32_t> blendModes;
  std::vector<std::uint32_t> fontMasks;
  std::vector<bool> fontRecords;
  std::vector<std::string> opened;
  int previews = 0;
  int viewFocus = 0;
};

// --- object page ---

TEST_F(ShapePagesTest, TheBackgroundIsLockedAndItsBlendOpacityAndChecksAreGrey) {
  auto& page = Page<cAttrObjectPanel>(kPageObject);
  doc.Select(background, false, false);
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  // Nothing in the test locks the background, so the check comes from the kind of object and not
  // from a stored click.
  EXPECT_EQ(page.status.second.GetCheck(), 1);  // Lock
  EXPECT_FALSE(Enabled(page.blend.combo));
  EXPECT_FALSE(Enabled(page.opacity.box));
  EXPECT_FALSE(Enabled(page.status.first));
  EXPECT_FALSE(Enabled(page.status.second));
  EXPECT_EQ(TextOf(page.name.edit.GetHandle()), "Background");
  // Written straight to the shape, so the page can learn of it in the update below and in no other
  // way.
  star->blendMode = Painter::BlendModeMultiply;
  star->opacity = 128;
  doc.Select(star, false, false);
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  EXPECT_EQ(page.status.second.GetCheck(), 0);
  EXPECT_TRUE(Enabled(page.blend.combo));
  EXPECT_TRUE(Enabled(page.opacity.box));
  EXPECT_EQ(page.blend.combo.GetSelectedMode(), Painter::BlendModeMultiply);
  EXPECT_EQ(page.opacity.box.intValue, 128);
}

TEST_F(ShapePagesTest, ANameIsRenamedOnceWhenItWasTypedAndTheBoxIsLeft) {
  auto& page = Page<cAttrObjectPanel>(kPageObject);
  HWND edit = page.name.edit.GetHandle();
  Command(page, cAttrObjectPanel::kName, EN_KILLFOCUS);
  EXPECT_EQ(Undos(), 0u);  // left unchanged: nothing
  SetWindowTextW(edit, L"Sun");
  // Setting the text from code does not count as typing. The edit's modified flag is set by hand,
  // since that flag is what separates a typed name from a box that was merely left.
  SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
  Command(page, cAttrObjectPanel::kName, EN_KILLFOCUS);
  // Leaving the box again without typing must add nothing, which is why the count below is one and
  // not two.
  Command(page, cAttrObjectPanel::kName, EN_KILLFOCUS);
  EXPECT_EQ(Undos(), 1u);
  EXPECT_EQ(Newest(), "Rename");
  EXPECT_EQ(Narrow(star->name.c_str()), "Sun");
}

TEST_F(ShapePagesTest, AnOpacityDragRecordsOneEntryAndThePageIsNotRefreshedFromItsOwnChange) {
  auto& page = Page<cAttrObjectPanel>(kPageObject);
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  Drag(page, page.opacity.box, {200, 150, 100});
  EXPECT_EQ(star->opacity, 100);
  EXPECT_EQ(Undos(), 1u);
  // rfind with position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(Newest().rfind("Opacity", 0), 0u) << Newest();  // the label names the objects after it
  doc.Undo();
  // Undo goes back to 255, the value before the drag, and not to 200 or 150, so the single entry
  // spans the whole drag.
  EXPECT_EQ(star->opacity, 255);
  // The update that follows a change names the page as sender: the page keeps its rows.
  star->name.Assign(u"Elsewhere");
  panel.UpdateAttributePages(&doc, page.Sender(), 0x30);
  EXPECT_NE(TextOf(page.name.edit.GetHandle()), "Elsewhere");
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  EXPECT_EQ(TextOf(page.name.edit.GetHandle()), "Elsewhere");
}

// Holding a spin arrow steps the value at every repeat, but records one undo step for
// the press: undone, the value before the press comes back.
TEST_F(ShapePagesTest, AHeldSpinArrowRecordsOneStepPerPress) {
  auto& page = Page<cAttrObjectPanel>(kPageObject);
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  ASSERT_EQ(star->opacity, 255);
  HoldSpinDown(page.opacity.box, 4);
  EXPECT_EQ(star->opacity, 250);  // the press and four repeats
  EXPECT_EQ(Undos(), 1u);
  // A second press is a step of its own.
  HoldSpinDown(page.opacity.box, 1);
  // The press and one repeat take two steps, 250 to 248.
  EXPECT_EQ(star->opacity, 248);
  EXPECT_EQ(Undos(), 2u);
  doc.Undo();
  EXPECT_EQ(star->opacity, 250);
  doc.Undo();
  EXPECT_EQ(star->opacity, 255);

  // The font page's boxes ask for a record at the press alone.
  tool = ID_TOOL_TEXT;
  auto& font = Page<cFontDialog>(kPageFont);
  fontRecords.clear();
  fontMasks.clear();
  const std::int32_t before = font.kerning.box.intValue;
  // The press and three repeats lower the value by four and call the hook four times: true for the
  // press, then false for each repeat.
  HoldSpinDown(font.kerning.box, 3);
  EXPECT_EQ(font.kerning.box.intValue, before - 4);
  EXPECT_EQ(fontRecords, (std::vector<bool>{true, false, false, false}));
  for (std::uint32_t mask : fontMasks) EXPECT_EQ(mask, cFontStyle::kFieldKerning);
}

TEST_F(ShapePagesTest, LockAndVisibleChecksRecordTheirSteps) {
  auto& page = Page<cAttrObjectPanel>(kPageObject);
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  // A real check box has already changed its state when its click arrives, so the state is set
  // first and the command sent after it.
  page.status.second.SetCheck(1);
  Command(page, IDC_CHECK_LOCK);
  EXPECT_EQ(star->locked, 1);
  page.status.first.SetCheck(0);
  Command(page, IDC_CHECK_VIEW);
  EXPECT_EQ(star->visible, 0);
  EXPECT_EQ(Undos(), 2u);
}

TEST_F(ShapePagesTest, TheBlendRowSendsItsBlendingCommand) {
  auto& page = Page<cAttrObjectPanel>(kPageObject);
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  // The row is found from the blend mode, so the test does not depend on the order of the list.
  Choose(page, page.blend.combo, ColourModel::BlendIndexOfMode(Painter::BlendModeMultiply));
  // Comparing the whole vector also shows that the choice sent exactly one command.
  EXPECT_EQ(commandHost.commands, std::vector<std::uint32_t>{ID_BLENDING_MULTIPLY});
}

// --- transform page ---

TEST_F(ShapePagesTest, TransformBoxesSendRadiansTangentsAndRatios) {
  auto& page = Page<cAttrTransformPanel>(kPageTransform);
  select.ResetBox(false);
  // 90 degrees is stored as pi / 2, about 1.5708 radians. Below, a shear of 45 degrees becomes its
  // tangent, 1.0, and a scale of 150 percent becomes the ratio 1.5.
  Type(page, page.rotation.box, 90);
  EXPECT_NEAR(select.LiveBox().placement.angle, 3.14159265f / 2, 1e-5f);
  EXPECT_EQ(Newest(), "Rotate");
  Type(page, page.shearX.box, 45);
  EXPECT_NEAR(select.LiveBox().placement.skew.x, 1.0f, 1e-5f);
  Type(page, page.scaleY.box, 150);
  EXPECT_NEAR(select.LiveBox().placement.scale.y, 1.5f, 1e-6f);
  // Reset must put back rotation, shear and scale together as one undo step, whatever the boxes
  // recorded before it.
  const std::size_t before = Undos();
  Command(page, IDC_RESET);
  EXPECT_EQ(Undos(), before + 1);
  EXPECT_EQ(Newest(), "Reset Transform");
  EXPECT_EQ(select.LiveBox().placement.scale.y, 1.0f);
  // Shown back from the placement.
  page.UpdateValues();
  // The ratio 1.0 is shown as 100 percent, the reverse of the conversion used when typing.
  EXPECT_EQ(page.scaleY.box.intValue, 100);
  EXPECT_EQ(page.rotation.box.intValue, 0);
}

TEST_F(ShapePagesTest, ARotationDragRecordsNothingUntilItsRelease) {
  auto& page = Page<cAttrTransformPanel>(kPageTransform);
  select.ResetBox(false);
  // The steps of Drag are written out here so that the undo count can be checked between the last
  // value and the release.
  HWND slider = page.rotation.box.GetSlider().GetHandle();
  ASSERT_NE(slider, nullptr);
  SetCapture(slider);
  Type(page, page.rotation.box, 10);
  Type(page, page.rotation.box, 20);
  EXPECT_EQ(Undos(), 0u);
  ReleaseCapture();
  SendMessageW(page.GetHandle(), WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(Undos(), 1u);
  doc.Undo();
  EXPECT_EQ(star->transform.angle, 0.0f);
}

// --- polygon and rectangle pages ---

TEST_F(ShapePagesTest, AStarEnablesItsSpokeRateAndAPolygonDoesNot) {
  auto& page = Page<cAttrPolygonPanel>(kPagePolygon);
  // More corners than the box will show: 40 appears as 32.
  star->cornerCount = 40;
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  EXPECT_EQ(page.corners.box.intValue, 32);
  EXPECT_TRUE(Enabled(page.spokeRate.box));
  // The kind is changed behind the page's back, so the spoke rate stays enabled until the update
  // that follows.
  star->shapeKind = cMvStockShape::RegularPolygon;
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  EXPECT_FALSE(Enabled(page.spokeRate.box));
  Type(page, page.corners.box, 7);
  EXPECT_EQ(star->cornerCount, 7);
  EXPECT_EQ(Newest(), "Shape");
}

TEST_F(ShapePagesTest, PercentageOffKeepsTheRoundnessAsAWholeNumber) {
  auto& page = Page<cAttrRectPanel>(kPageRectangle);
  star->shapeKind = cMvStockShape::RoundedRectangle;
  star->cornerRadius = {20.0f, 20.0f};
  star->relativeCorners = 1;
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  // In percentage mode the roundness has one decimal, \"20.0\". Turning the mode off keeps the
  // number and drops the decimal, giving \"20\".
  EXPECT_EQ(TextOf(page.roundness.box.GetHandle()), "20.0");
  page.percentage.check.SetCheck(0);
  Command(page, IDC_CHECK_PERCENTAGE);
  EXPECT_EQ(star->relativeCorners, 0);
  EXPECT_EQ(TextOf(page.roundness.box.GetHandle()), "20");
  EXPECT_EQ(page.roundness.box.intMax, 100);
  // 100 is allowed as a whole number but is over the limit in percentage mode, so switching back
  // brings it down to 99.9.
  page.roundness.box.SetValue(100, false);
  page.percentage.check.SetCheck(1);
  Command(page, IDC_CHECK_PERCENTAGE);
  EXPECT_EQ(TextOf(page.roundness.box.GetHandle()), "99.9");
}

// --- fill and stroke pages ---

TEST_F(ShapePagesTest, StrokeRowsShowTheShapesStroke) {
  auto& page = Page<cStrokePanel>(kPageStroke);
  star->stroke.startCap = 5;  // not in the list
  star->stroke.endCap = 20;
  star->stroke.width = 0.6f;
  star->stroke.join = 2;
  star->strokeEnabled = 1;
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  // A cap value that matches no item falls back to the first row, \"Flat\", rather than leaving
  // the list without a selection.
  EXPECT_EQ(page.startCap.combo.GetCurSel(), 0);
  Container::cWideString shown;
  page.startCap.combo.GetItemText(page.startCap.combo.GetCurSel(), shown);
  EXPECT_EQ(Narrow(shown.c_str()), "Flat");
  // The list finds a row by the cap value kept with each item: value 20 is row 8, so row number
  // and value must not be mixed up.
  EXPECT_EQ(page.endCap.combo.GetCurSel(), 8);
  // A width of 0.6 is shown rounded to a whole number.
  EXPECT_EQ(TextOf(page.width.box.GetHandle()), "1");
  EXPECT_EQ(page.lineJoin.combo.GetCurSel(), 2);
  EXPECT_NE(page.state & Window::kPanelChecked, 0);
  // The texts come again in the language, each list keeping its row.
  page.lineStyle.combo.SetCurSel(3);
  page.dashCap.combo.SetCurSel(2);
  page.UpdateTexts();
  EXPECT_EQ(page.lineStyle.combo.GetCurSel(), 3);
  EXPECT_EQ(page.dashCap.combo.GetCurSel(), 2);
  // The count guards against a refill that adds the new texts after the old ones.
  EXPECT_EQ(page.lineStyle.combo.GetList().GetItemCount(), 5);
  // Tablet mode hides the five lists.
  page.ShowRowsForMode(true);
  for (cStrokeComboProperty* row : {&page.startCap, &page.endCap, &page.lineStyle, &page.lineJoin, &page.dashCap})
    EXPECT_FALSE(Shown(row->combo));
  page.ShowRowsForMode(false);
  EXPECT_TRUE(Shown(page.dashCap.combo));
}

TEST_F(ShapePagesTest, StrokeChangesReachTheShape) {
  auto& page = Page<cStrokePanel>(kPageStroke);
  panel.UpdateAttributePages(&doc, nullptr, 0x30);
  Choose(page, page.endCap.combo, 9);
  // Row 9 stores 21, while the dash cap below stores 3 for row 3. Only the end cap case can tell
  // the item's data from its row number.
  EXPECT_EQ(star->stroke.endCap, 21);  // by the item's data
  Choose(page, page.dashCap.combo, 3);
  EXPECT_EQ(star->stroke.dashCap, 3);
  page.OnHeaderCheck(true);
  EXPECT_EQ(star->strokeEnabled, 1);
  // One entry each for the end cap, the dash cap and the header check.
  EXPECT_EQ(Undos(), 3u);
  // Set directly, so it makes no undo entry, yet it is the value the undo after the drag must
  // bring back.
  star->stroke.width = 2.0f;
  Drag(page, page.width.box, {5, 9, 12});
  EXPECT_EQ(star->stroke.width, 12.0f);
  EXPECT_EQ(Undos(), 4u);
  EXPECT_EQ(Newest(), "Shape");
  doc.Undo();
  EXPECT_EQ(star->stroke.width, 2.0f);
}

TEST_F(ShapePagesTest, WithTheShapeToolTheFillPageEditsTheTemplateUnrecorded) {
  tool = ID_TOOL_SHAPE;
  auto& page = Page<cFillPanel>(kPageFill);
  shapeTool.shapeTemplate.fill.fillRule = 1;
  page.UpdateForDocument(&doc, 0x1000);
  EXPECT_EQ(page.overlap.check.GetCheck(), 1);
  page.overlap.check.SetCheck(0);
  Command(page, IDC_FILLING_OVERLAPPED_AREA);
  EXPECT_EQ(shapeTool.shapeTemplate.fill.fillRule, 0);
  page.OnHeaderCheck(false);
  EXPECT_EQ(shapeTool.shapeTemplate.fillEnabled, 0);
  // The star is still selected, so a change sent to the document by mistake would show here or in
  // the undo count.
  EXPECT_EQ(star->fillEnabled, 1);
  EXPECT_EQ(Undos(), 0u);
}

// --- shape tool pages ---

TEST_F(ShapePagesTest, WithTheShapeToolABlendRowSetsTheTemplateAndTheSample) {
  tool = ID_TOOL_SHAPE;
  auto& page = Page<cShapeToolDialog>(kPageShapeTool);
  page.UpdateValues();
  EXPECT_TRUE(Shown(page.objectMode.check));
  EXPECT_EQ(page.objectMode.check.GetCheck(), 1);
  // Under the shape tool one choice has three effects: the template takes the mode, the hook is
  // told of it once, and the stroke preview is drawn again. The main window gets no command.
  Choose(page, page.blend.combo, ColourModel::BlendIndexOfMode(Painter::BlendModeMultiply));
  EXPECT_EQ(shapeTool.shapeTemplate.blendMode, Painter::BlendModeMultiply);
  EXPECT_EQ(blendModes, std::vector<std::int32_t>{Painter::BlendModeMultiply});
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(commandHost.commands.empty());
  // A template mode no row holds leaves the row.
  shapeTool.shapeTemplate.blendMode = 25;
  page.UpdateValues();
  EXPECT_EQ(page.blend.combo.GetSelectedMode(), Painter::BlendModeMultiply);
  page.objectMode.check.SetCheck(0);
  Command(page, IDC_OBJECT_MODE);
  EXPECT_FALSE(shapeTool.objectMode);
}

TEST_F(ShapePagesTest, WithTheSelectToolABlendRowGoesToTheMainWindow) {
  auto& page = Page<cShapeToolDialog>(kPageShapeTool);
  page.UpdateValues();
  EXPECT_FALSE(Shown(page.objectMode.check));
  Choose(page, page.blend.combo, ColourModel::BlendIndexOfMode(Painter::BlendModeMultiply));
  EXPECT_EQ(commandHost.commands, std::vector<std::uint32_t>{ID_BLENDING_MULTIPLY});
  // The other half of the split: under the select tool the template and the blend hook are left
  // alone, and the command is the one effect.
  EXPECT_EQ(shapeTool.shapeTemplate.blendMode, 0);
  EXPECT_TRUE(blendModes.empty());
  // No current row is Normal.
  Choose(page, page.blend.combo, -1);
  EXPECT_EQ(commandHost.commands.back(), std::uint32_t(ID_BLENDING_NORMAL));
  tool = ID_TOOL_SHAPE;
  auto& blending = Page<cShapeBlendToolDialog>(kPageBlending);
  // The same empty selection under the shape tool reaches the hook as mode 0 instead of a Normal
  // command.
  Choose(blending, blending.blend.combo, -1);
  EXPECT_EQ(blendModes, std::vector<std::int32_t>{0});
}

// --- font and paragraph pages ---

TEST_F(ShapePagesTest, FontRowsStoreSizesRatesAndTypedFaces) {
  auto& page = Page<cFontDialog>(kPageFont);
  page.UpdateValues();
  cFontStyle& font = text.FontStyle();
  EXPECT_EQ(TextOf(page.widthRate.box.GetHandle()), "50.0");
  // Choosing a size keeps the width rate: at 50 percent, size 12 gives width 6. The mask is 6
  // because both fields changed; a width change alone reports 2 further down.
  Choose(page, page.size.combo, 3);  // 12
  EXPECT_EQ(font.Size, 12.0f);
  EXPECT_EQ(font.Width, 6.0f);
  EXPECT_EQ(fontMasks.back(), 6u);
  // Typed text is announced with code 1, a chosen row with code 0. Sizes are held between 1 and
  // 1000, so 5000 becomes 1000 and 0 becomes 1.
  page.size.combo.SetText(u"5000");
  Command(page, IDC_FONT_HEIGHT, 1);
  EXPECT_EQ(font.Size, 1000.0f);
  page.size.combo.SetText(u"0");
  Command(page, IDC_FONT_HEIGHT, 1);
  EXPECT_EQ(font.Size, 1.0f);
  // Put back by hand after the limits were tried, so that 50 percent of 40 gives the width of 20
  // expected below.
  font.Size = 40;
  page.widthRate.box.SetValueFloat(50.0f, false);
  Command(page, cFontDialog::kWidthRate, 0x300);
  EXPECT_EQ(font.Width, 20.0f);
  EXPECT_EQ(fontMasks.back(), 2u);
  // A face that is not in the list is still stored as typed, so a document can name a font this
  // machine lacks.
  page.typeface.combo.SetText(u"No Such Face");
  Command(page, IDC_FONT, 1);
  EXPECT_EQ(Narrow(font.Typeface.c_str()), "No Such Face");
  EXPECT_EQ(fontMasks.back(), 1u);
  page.styles.buttons[1].SetCheck(1);
  Command(page, IDC_FONT_STYLE_ITALIC);
  EXPECT_EQ(font.Style & 2, 2);
  EXPECT_EQ(fontMasks.back(), 0x200u);
  EXPECT_FALSE(Shown(page.styles.buttons[2]));
  EXPECT_FALSE(Shown(page.styles.buttons[3]));
}

TEST_F(ShapePagesTest, EnterHandsTheFocusToTheView) {
  auto& font = Page<cFontDialog>(kPageFont);
  auto& paragraph = Page<cParagraphDialog>(kPageParagraph);
  // IDOK with no control handle is what the dialog manager sends for Enter when there is no
  // default button. Each page must pass the focus on once, giving two.
  SendMessageW(font.GetHandle(), WM_COMMAND, IDOK, 0);
  SendMessageW(paragraph.GetHandle(), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(viewFocus, 2);
}

TEST_F(ShapePagesTest, TheFontFolderCommandOpensOnce) {
  auto& page = Page<cFontDialog>(kPageFont);
  Command(page, ID_OPEN_FONT_FOLDER);
  EXPECT_EQ(opened, std::vector<std::string>{"open"});
}

// What EnumFontFamiliesEx reports, read straight from its answers.
struct cReported {
  std::vector<std::u16string> faces;
  std::vector<bool> outline;
};
// GDI passes the larger ENUMLOGFONTEXW and NEWTEXTMETRICEXW structures behind the base pointers,
// hence the casts. The font type is tested before the metric flags, so those are not looked at for
// raster fonts. Names starting with @ are the variants for vertical writing and do not count as
// outline faces. Returning 1 keeps the enumeration going.
int CALLBACK Collect(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM data) {
  auto* r = reinterpret_cast<cReported*>(data);
  const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(lf);
  const auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXW*>(tm);
  const bool outline = !(type & RASTER_FONTTYPE) &&
                       ((type & TRUETYPE_FONTTYPE) || (ntm->ntmTm.ntmFlags & (NTM_PS_OPENTYPE | NTM_TT_OPENTYPE))) &&
                       lf->lfFaceName[0] != L'@' && full->elfFullName[0] != L'@';
  r->faces.push_back(reinterpret_cast<const char16_t*>(lf->lfFaceName));
  r->outline.push_back(outline);
  return 1;
}

// Folds case for ASCII letters by subtracting 32, as in 'a' (97) to 'A' (65). Other characters
// must match exactly.
bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

TEST_F(ShapePagesTest, TheTypefaceListHoldsEachOutlineFaceOnce) {
  tool = ID_TOOL_TEXT;
  auto& page = Page<cFontDialog>(kPageFont);
  page.FillFontList();
  cReported reported;
  HDC ic = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
  LOGFONTW lf{};
  // The default character set with an empty face name asks for every face in every character set.
  // The same face is therefore reported several times, and the list under test has to merge these.
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(ic, &lf, Collect, reinterpret_cast<LPARAM>(&reported), 0);
  DeleteDC(ic);
  Window::cComboListBox& list = page.typeface.combo.GetList();
  std::vector<std::u16string> listed;
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) listed.emplace_back(list.GetItemText(i).c_str());
  // Every listed face was reported with outlines; every such face is listed once.
  for (std::size_t i = 0; i < listed.size(); ++i) {
    for (std::size_t j = i + 1; j < listed.size(); ++j) EXPECT_FALSE(SameName(listed[i], listed[j]));
    bool outline = false;
    for (std::size_t k = 0; k < reported.faces.size(); ++k)
      if (reported.faces[k] == listed[i] && reported.outline[k]) outline = true;
    EXPECT_TRUE(outline) << Narrow(listed[i].c_str());
  }
  for (std::size_t k = 0; k < reported.faces.size(); ++k) {
    if (!reported.outline[k]) continue;
    std::size_t count = 0;
    // Adds one for each match, so a missing face gives 0 and a doubled one gives 2 or more, and
    // both fail.
    for (const std::u16string& f : listed) count += SameName(f, reported.faces[k]);
    EXPECT_EQ(count, 1u) << Narrow(reported.faces[k].c_str());
  }
  // Without this an empty list on a machine with no outline fonts would pass both loops untested.
  ASSERT_GT(listed.size(), 0u);
  // Drawing the drop-down list again and again makes no new GDI objects.
  page.typeface.combo.ShowDropDown();
  HWND drop = list.GetHandle();
  // This first drawing lets the list make the fonts it caches. The count is taken after it, so the
  // hundred drawings that follow must add nothing.
  RedrawWindow(drop, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 100; ++i) RedrawWindow(drop, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
  page.typeface.combo.HideDropDown();
  // A reload frees the item fonts with the list.
  Command(page, ID_RELOAD_FONT);
  EXPECT_EQ(page.typeface.combo.CachedFontCount(), 0u);
  EXPECT_EQ(std::size_t(list.GetItemCount()), listed.size());
}

using TestSkin::cClientPixels;

// The window's pixels once the screen shows them: two captures 100 ms apart that agree.
cClientPixels SettledPixels(HWND window) {
  // Above the test's own host window, which may have come up over it.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Each round takes about 200 ms, so this waits four seconds at most. If no two captures agree,
  // the last one is returned as it is and the caller's checks decide.
  for (int i = 0; i < 20; ++i) {
    TestSkin::PumpMessages();
    Sleep(100);
    cClientPixels a(window);
    TestSkin::PumpMessages();
    Sleep(100);
    cClientPixels b(window);
    if (a.pixels == b.pixels) return b;
  }
  return cClientPixels(window);
}

// The typeface drop-down draws rows 24 pixels high: the face's name kept in the left third,
// a sample in the face 17 pixels high in the rest, and a rounded highlight on the current row.
TEST_F(ShapePagesTest, TheTypefaceListDrawsTallRowsWithNamesSamplesAndRoundedHighlights) {
  tool = ID_TOOL_TEXT;
  auto& page = Page<cFontDialog>(kPageFont);
  page.FillFontList();
  cFontComboBox& combo = page.typeface.combo;
  Window::cComboListBox& list = combo.GetList();
  ASSERT_GT(list.GetItemCount(), 0);
  // A name far wider than a third of the list, first; the current row the third.
  list.InsertItem(0, u"A Typeface Name Far Too Long To Fit In A Third Of The List");
  list.SetCurrentItem(2);
  // Moves the pointer to the corner of the screen, away from the list, so that no row is drawn as
  // hot.
  SetCursorPos(0, 0);
  const std::u16string sample = combo.sample;
  // A blank sample leaves no ink, so whatever is found in the right two thirds must have spilled
  // over from the name.
  combo.sample = u" ";
  combo.ShowDropDown();
  HWND drop = list.GetHandle();
  ASSERT_TRUE(drop && IsWindowVisible(drop));
  auto rowTop = [&](std::int64_t index) {
    Window::cListBox::cItemRects rects;
    return list.GetItemRect(index, rects) ? rects.cell.top : -1;
  };
  Window::cListBox::cItemRects first;
  ASSERT_TRUE(list.GetItemRect(0, first));
  EXPECT_EQ(first.cell.Height(), 24);
  EXPECT_EQ(rowTop(3) - rowTop(2), 24);
  const cClientPixels blank = SettledPixels(drop);
  // Rows 0 to 3 must fit in the window, since pixels are read by row position below.
  ASSERT_GE(blank.height, 4 * 24);
  // The rows' width: the list's view, left of its own scroll bar.
  const int width = std::min(blank.width, list.GetViewRect().right);
  ASSERT_GT(width, 300);
  // The rows' thirds are of their own width, which runs under the scroll bar.
  const int third = first.cell.Width() / 3;
  ASSERT_LT(third, width - 20);
  // The background: the right end of a row that is neither current nor hot.
  const std::uint32_t background = blank.At(width - 3, rowTop(0) + 12);
  // Without a sample, nothing of the long name reaches the right two thirds.
  int spilled = 0, named = 0;
  // The loops stop a pixel or two short of the dividing line and the right edge, so a border there
  // is not counted as text. The check on `named` matters as much as the one on `spilled`: a name
  // that was never drawn would not spill either.
  for (int y = rowTop(0); y < rowTop(0) + 24; ++y) {
    for (int x = 0; x < third - 1; ++x) named += blank.At(x, y) != background;
    for (int x = third; x < width - 2; ++x) spilled += blank.At(x, y) != background;
  }
  EXPECT_GT(named, 20);
  EXPECT_EQ(spilled, 0);
  // The current row's highlight is rounded: its corners keep the background, the middle of
  // its top edge does not.
  const int top = rowTop(2);
  EXPECT_EQ(blank.At(0, top), background);
  // A row covers `top` to `top + 23`, so this is its lowest line.
  EXPECT_EQ(blank.At(0, top + 23), background);
  EXPECT_NE(blank.At(width / 2, top), background);
  EXPECT_NE(blank.At(width / 2, top + 12), background);

  // With the sample: its ink in row 1 (a listed face) spans most of the row's height.
  combo.sample = sample.empty() ? u"ABCabc123@#$!?." : sample;
  const cClientPixels drawn = SettledPixels(drop);
  // Start values that any ink replaces. With no ink the height comes out as -1 - 1000 + 1 = -1000
  // and the check fails.
  int inkTop = 1000, inkBottom = -1;
  for (int y = rowTop(1); y < rowTop(1) + 24; ++y)
    for (int x = third; x < width - 2; ++x)
      if (drawn.At(x, y) != background) {
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
  EXPECT_GE(inkBottom - inkTop + 1, 13) << "the sample is drawn small";
  combo.HideDropDown();
}

TEST_F(ShapePagesTest, AnAlignmentClickUnderAnotherToolOnlyChecksTheButton) {
  auto& page = Page<cParagraphDialog>(kPageParagraph);
  tool = ID_TOOL_BRUSH;
  // The button is checked before its command, as a click would leave it. The page then has to
  // clear button 0, but the text tool's alignment must stay at 0 because the brush is current.
  page.align.buttons[2].SetCheck(1);
  Command(page, IDC_ALIGN_RIGHT);
  EXPECT_EQ(page.align.buttons[2].GetCheck(), 1);
  EXPECT_EQ(page.align.buttons[0].GetCheck(), 0);
  EXPECT_EQ(text.GetParagraphAlignment(), 0);
  EXPECT_EQ(Undos(), 0u);
  // The leading box stores its number limited to -1000..1000.
  SetWindowTextW(page.leading.box.GetHandle(), L"5000");
  Command(page, cParagraphDialog::kLeading, EN_KILLFOCUS);
  EXPECT_EQ(text.FontStyle().Leading, 1000);
  EXPECT_EQ(fontMasks.back(), 0x20u);
}

}  // namespace
