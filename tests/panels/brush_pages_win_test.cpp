// The brush pages and the preview panel in a real tool panel: the sample view driven
// by mouse messages, the pages by WM_COMMAND and notifications, the tools' brushes
// read back.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "document/image_brush.h"
#include "editor/doc.h"
#include "editor/doc_fixture.h"
#include "editor/tools/paint_tools.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "panels/brush/brush_pages_win.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/menu.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/test_skin_win.h"

namespace {

using namespace EditorTest;

// Takes the place of a popup menu: Track shows nothing and returns the preset command at once, so
// a test does not wait for a user. It also records how often it was asked and how many entries the
// menu had at that moment.
class cChooseTracker : public Window::cMenuTracker {
 public:
  std::int32_t Track(Window::MenuHandle menu, std::uint32_t, std::int32_t, std::int32_t, Window::WindowHandle) override {
    ++tracked;
    items = GetMenuItemCount(HMENU(menu));
    return choose;
  }
  std::int32_t choose = 0;
  int tracked = 0;
  int items = 0;
};

// Builds a visible host window with a real tool panel in it and connects the panel and the brush
// pages to tools that live in the fixture. The hooks are lambdas over this object and read its
// members when called, so a test can change the tool or a brush and the pages see it without being
// connected again.
class BrushPagesTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    // A window class has to be registered before the first window of it is created, so this comes
    // ahead of the host and the panel.
    Window::cWindow::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    RegisterBrushPages();
    cToolPanelHooks& h = ToolPanelHooks();
    h.currentTool = [this] { return tool; };
    h.activeDocument = [this]() -> cMvDoc* { return &doc; };
    brush.Brush().Diameter = 100;
    // Writing a brush field directly does not renew the tips prepared from it, hence the rebuild
    // after each such change to a size here.
    brush.RebuildTips();
    cBrushPagesHost& b = BrushPagesHost();
    // Starts from default hooks, so nothing from an earlier test stays connected.
    b = cBrushPagesHost{};
    // Builds a fresh set of targets on each call, with the tool that is current at that time. The
    // brushes are passed as pointers, so the pages write straight into the fixture's tools.
    b.targets = [this] {
      BrushPages::cBrushTargets t;
      t.tool = tool;
      t.brush = &brush;
      t.eraser = &eraser;
      t.clone = &clone;
      t.enhance = &enhance;
      t.restore = &restore;
      t.spray = &spray;
      t.enhanceMode = enhance.mode;
      return t;
    };
    b.fillSources = [this](BrushPreview::cPreviewSources& s) {
      s.tool = tool;
      s.brush = &brush.Brush();
      s.eraser = &eraser.Brush();
    };
    b.relayout = [this] { panel.UpdateForTool(false); };
    b.activeDocument = [this]() -> cMvDoc* { return &doc; };
    b.pictureFactory = [this]() -> PictureFile::cPictureFileFactory* { return &factory; };
    // Plays the file dialog: hands out the paths the test prepared, and with none prepared returns
    // false, as for a cancelled dialog.
    b.askOpenFiles = [this](std::vector<std::u16string>& paths) {
      paths = openPaths;
      return !paths.empty();
    };
    // The host must be visible itself, since IsWindowVisible reports a child as hidden while one
    // of its parents is.
    ASSERT_TRUE(host.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 420, 760), nullptr, -1));
    ASSERT_TRUE(panel.Create(&host));
    panel.MoveTo({0, 0, 380, 720});
    ShowWindow(panel.GetHandle(), SW_SHOW);
    Switch(ID_TOOL_BRUSH);
  }
  // The order matters. The windows go first, while the hooks and the skin they may still call on
  // are in place, and the queue is emptied. Then the page makers and hooks are cleared, because
  // the lambdas point into this fixture, and the current skin is reset before the skin member is
  // destroyed.
  void TearDown() override {
    Window::SetMenuTracker(nullptr);
    host.Destroy();
    TestSkin::PumpMessages();
    ClearToolPageMakers();
    ToolPanelHooks() = cToolPanelHooks{};
    BrushPagesHost() = cBrushPagesHost{};
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  // The tool is stored before the panel is told, because the hooks report it from that member.
  // Pumping the queue lets posted work finish before a test looks at the windows.
  void Switch(std::int32_t id) {
    tool = id;
    panel.OnToolChanged(id);
    TestSkin::PumpMessages();
  }
  cPreviewPanel& Preview() { return *BrushPageSet().preview; }
  cBrushView& View() { return Preview().image.view; }
  // T must be the type of the page that stands in that row.
  template <class T>
  T& Page(std::int32_t row) {
    return *dynamic_cast<T*>(panel.GetPage(row));
  }
  // Sends what a control sends its parent: the id in the low word, the notification code in the
  // high word and the control's handle as the second parameter. Tests put a value into a box first
  // and then use this to make the page store it.
  void Command(Window::cWindow& page, std::int32_t id, std::uint32_t code) {
    SendMessageW(page.GetHandle(), WM_COMMAND, MAKEWPARAM(id, code), LPARAM(GetDlgItem(page.GetHandle(), id)));
  }
  // Coordinates are those of the view's client area. SendMessage returns after the view has
  // handled the message, so the results can be checked on the next line.
  void Mouse(UINT message, int x, int y) { SendMessageW(View().GetHandle(), message, 0, MAKELPARAM(x, y)); }
  // A 90-pixel high view, as in the preview of a large font.
  void View90() {
    // The drag values are measured from the middle, here y = 45. Tests repeat this call after
    // switching tools, since a switch lays the panel out again.
    View().MoveTo({0, 0, 360, 90});
    TestSkin::PumpMessages();
  }

  TestSkin::cTestSkin skin;
  Window::cDialog host;
  cToolPanel panel;
  std::int32_t tool = ID_TOOL_BROWSE;
  cBrushTool brush;
  cEraseTool eraser;
  cCloneBrushTool clone;
  cEnhanceTool enhance;
  cRestoreTool restore;
  cSprayTool spray;
  PictureFile::cPictureFileFactory factory;
  std::vector<std::u16string> openPaths;
};

TEST_F(BrushPagesTest, PreviewSitsAboveThePagesAndShowsTheSubPanelOfTheTool) {
  ASSERT_NE(BrushPageSet().preview, nullptr);
  EXPECT_EQ(panel.GetPreview(), static_cast<cToolPreviewPart*>(BrushPageSet().preview));
  EXPECT_TRUE(IsWindowVisible(Preview().GetHandle()));
  EXPECT_TRUE(IsWindowVisible(Preview().image.GetHandle()));
  RECT preview{}, tree{};
  GetWindowRect(Preview().GetHandle(), &preview);
  GetWindowRect(panel.GetTreePanel().GetHandle(), &tree);
  // The preview's height follows the font: six times the skin's font height.
  EXPECT_EQ(preview.bottom - preview.top, 6 * skin.FontHeight);
  EXPECT_GE(tree.top, preview.bottom);
  // The measure tool swaps the brush image for the colour readout, the lasso shows the region
  // part, and crop hides the preview altogether.
  Switch(ID_TOOL_MEASURE);
  EXPECT_TRUE(IsWindowVisible(Preview().colour.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(Preview().image.GetHandle()));
  Switch(ID_TOOL_REGION_LASSO);
  EXPECT_TRUE(IsWindowVisible(Preview().region.GetHandle()));
  Switch(ID_TOOL_CROP);
  EXPECT_FALSE(IsWindowVisible(Preview().GetHandle()));
}

TEST_F(BrushPagesTest, TenRefreshesBetweenTwoPaintsRenderOnce) {
  // Carries out a paint that may still be pending, so the count starts from a settled view.
  UpdateWindow(View().GetHandle());
  const std::uint32_t before = View().renders;
  // Refresh leaves the renderer alone; the next paint does the work, once for all ten calls.
  for (int i = 0; i < 10; ++i) Preview().Refresh();
  EXPECT_EQ(View().renders, before);
  UpdateWindow(View().GetHandle());
  EXPECT_EQ(View().renders, before + 1);
  EXPECT_FALSE(View().IsStale());
}

TEST_F(BrushPagesTest, LeftDragSetsTheSizeRightDragTheSoftness) {
  View90();
  auto& page = Page<cBrushToolDialog>(kPageBrush);
  // A press counts the distance from the middle twice: 2 x (45 - 20) = 50. The moves after it
  // count it once: 45 - 10 = 35.
  Mouse(WM_LBUTTONDOWN, 30, 20);
  EXPECT_EQ(brush.Brush().Diameter, 50);
  EXPECT_EQ(page.size.box.intValue, 50);
  Mouse(WM_MOUSEMOVE, 30, 10);
  EXPECT_EQ(brush.Brush().Diameter, 35);
  // Below the middle the value is negative, 45 - 60 = -15, and the size stops at 1.
  Mouse(WM_MOUSEMOVE, 30, 60);
  EXPECT_EQ(brush.Brush().Diameter, 1);
  Mouse(WM_LBUTTONUP, 30, 60);
  // The release must also give the mouse capture back, or the view would go on receiving the
  // mouse.
  EXPECT_NE(GetCapture(), View().GetHandle());
  Mouse(WM_MOUSEMOVE, 30, 5);  // no drag: nothing changes
  EXPECT_EQ(brush.Brush().Diameter, 1);

  // Softness against the size the page shows: 100, drag value 30 gives 70.
  page.ApplyBrushSize(100);
  page.size.box.SetValue(100, false);
  Mouse(WM_RBUTTONDOWN, 10, 30);  // 2 x (45 - 30) = 30
  EXPECT_EQ(brush.Brush().SoftnessPercent, 70);
  EXPECT_EQ(page.softness.box.intValue, 70);
  Mouse(WM_MOUSEMOVE, 10, 0);  // 45: 55
  EXPECT_EQ(brush.Brush().SoftnessPercent, 55);
  Mouse(WM_RBUTTONUP, 10, 0);
  // The right button leaves the size alone.
  EXPECT_EQ(brush.Brush().Diameter, 100);
}

TEST_F(BrushPagesTest, DragsMeasureTheErasersSizeAndSkipOtherTools) {
  View90();
  // A size other than the brush's 100, so that measuring against the wrong tool would give 70
  // instead of 50.
  eraser.Brush().Diameter = 60;
  eraser.RebuildTips();
  Switch(ID_TOOL_ERASER);
  View90();
  Mouse(WM_RBUTTONDOWN, 10, 30);  // 30 of 60: 50
  Mouse(WM_RBUTTONUP, 10, 30);
  EXPECT_EQ(eraser.Brush().SoftnessPercent, 50);
  Switch(ID_TOOL_SHAPE);
  View90();
  // Had the drag been obeyed, the press at y = 0 would have set 2 x 45 = 90 in place of 100.
  const std::int32_t size = brush.Brush().Diameter;
  Mouse(WM_LBUTTONDOWN, 10, 0);
  Mouse(WM_LBUTTONUP, 10, 0);
  EXPECT_EQ(brush.Brush().Diameter, size);
}

// Switches between brush tools with other rows: the basic page shows the new tool's
// values, and its rows stand where the page's own layout puts them (the switch's pass
// lays it out, not the values' refresh).
TEST_F(BrushPagesTest, ASwitchBetweenBrushToolsShowsTheirValuesInTheirRowsLaidOut) {
  auto& page = Page<cBrushToolDialog>(kPageBrush);
  // The clone tool gets 40 against the brush's 100, so a value left over from the previous tool
  // cannot pass for the new one.
  clone.Brush().Diameter = 40;
  clone.RebuildTips();
  // The page's visible controls, each with its place in the page.
  auto places = [&page] {
    std::vector<std::pair<HWND, RECT>> out;
    for (HWND c = GetWindow(page.GetHandle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      // Tests the control's own style bit, not IsWindowVisible, so the answer does not depend on
      // whether the parents are shown.
      if (!(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
      RECT r{};
      GetWindowRect(c, &r);
      // Turns screen coordinates into those of the page. The rectangle is passed as its two corner
      // points, hence the count of 2.
      MapWindowPoints(nullptr, page.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
      out.push_back({c, r});
    }
    return out;
  };
  // Going to the clone tool, to the brush and back makes rows disappear, return and disappear
  // again.
  const struct {
    std::int32_t tool;
    std::int32_t size;
    bool preset, color, opacity;
  } cases[] = {
      {ID_TOOL_CLONE_BRUSH, 40, false, false, true},
      {ID_TOOL_BRUSH, 100, true, true, false},
      {ID_TOOL_CLONE_BRUSH, 40, false, false, true},
  };
  for (const auto& c : cases) {
    Switch(c.tool);
    EXPECT_EQ(page.size.box.intValue, c.size) << c.tool;
    EXPECT_EQ(page.preset.IsVisible(), c.preset) << c.tool;
    EXPECT_EQ(page.color.IsVisible(), c.color) << c.tool;
    EXPECT_EQ(page.opacity.IsVisible(), c.opacity) << c.tool;
    // Taken before the explicit layout below. If the switch had left rows where the previous tool
    // had them, RecalcLayout would move them and the two lists would differ.
    const auto switched = places();
    page.RecalcLayout();
    TestSkin::PumpMessages();
    const auto laidOut = places();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(switched.size(), laidOut.size()) << c.tool;
    for (std::size_t i = 0; i < switched.size(); ++i)
      EXPECT_TRUE(EqualRect(&switched[i].second, &laidOut[i].second)) << c.tool << ", control " << i;
  }
}

TEST_F(BrushPagesTest, CornerButtonOpensTheBackgroundMenuWithoutADrag) {
  View90();
  cChooseTracker tracker;
  tracker.choose = ID_PREVIEW_BACKGROUND_COLOR_GRAY;
  Window::SetMenuTracker(&tracker);
  const std::int32_t size = brush.Brush().Diameter;
  // The point lies on the corner button. Taken for a drag it would set the size to 2 x (45 - 4) =
  // 82, so the unchanged diameter proves that none began.
  Mouse(WM_LBUTTONDOWN, 4, 4);
  Mouse(WM_LBUTTONUP, 4, 4);
  EXPECT_EQ(tracker.tracked, 1);
  EXPECT_EQ(tracker.items, 5);
  EXPECT_EQ(View().backgroundMode, BrushPreview::kGray);
  EXPECT_FALSE(View().drag.dragging);
  EXPECT_EQ(brush.Brush().Diameter, size);
  UpdateWindow(View().GetHandle());
  // A thin stroke across the middle over grey.
  brush.Brush().Diameter = 4;
  brush.RebuildTips();
  Preview().Refresh();
  UpdateWindow(View().GetHandle());
  // Row 20 is clear of the stroke and shows the grey background; row 45 is the middle of the view,
  // where the 4-pixel stroke runs in opaque black.
  EXPECT_EQ(View().GetPicture().GetPixel(200, 20), 0xFF808080u);
  EXPECT_EQ(View().GetPicture().GetPixel(200, 45), 0xFF000000u);
}

TEST_F(BrushPagesTest, BasicPageStoresThroughItsCommands) {
  auto& page = Page<cBrushToolDialog>(kPageBrush);
  // The box is filled first, then the change notification makes the page read it and store it in
  // the brush.
  page.size.box.SetValue(42, false);
  Command(page, cBrushToolDialog::kSize, EN_CHANGE);
  EXPECT_EQ(brush.Brush().Diameter, 42);
  page.distance.box.SetValue(300, false);
  Command(page, cBrushToolDialog::kDistance, EN_CHANGE);
  EXPECT_EQ(brush.Brush().Distance, 300);
  // Anti-alias off disables the softness box at once.
  page.antiAlias.check.SetCheck(BST_UNCHECKED);
  // Code 0 is BN_CLICKED, what a check box sends when it is clicked.
  Command(page, IDC_ANTIALIAS, 0);
  EXPECT_EQ(brush.Brush().SoftEdge, 0);
  EXPECT_FALSE(IsWindowEnabled(page.softness.box.GetHandle()));
  page.antiAlias.check.SetCheck(BST_CHECKED);
  Command(page, IDC_ANTIALIAS, 0);
  EXPECT_TRUE(IsWindowEnabled(page.softness.box.GetHandle()));
  // Clone opacity into the clone's alpha; restore shows size, anti-alias and softness only.
  clone.Brush().Color = 0xFF102030u;
  Switch(ID_TOOL_CLONE_BRUSH);
  page.opacity.box.SetValue(128, false);
  Command(page, cBrushToolDialog::kOpacity, EN_CHANGE);
  EXPECT_EQ(clone.Brush().Color, 0x80102030u);
  Switch(ID_TOOL_RESTORE);
  EXPECT_TRUE(page.size.IsVisible());
  EXPECT_TRUE(page.antiAlias.IsVisible());
  EXPECT_TRUE(page.softness.IsVisible());
  for (Window::cProperty* hidden : std::initializer_list<Window::cProperty*>{&page.distance, &page.blend, &page.color,
                                                                             &page.opacity, &page.flow})
    EXPECT_FALSE(hidden->IsVisible());
}

TEST_F(BrushPagesTest, AdvancedListNavigatesAndSwitchesTheDynamics) {
  auto& list = Page<cBrushToolExListDialog>(kPageBrushExList);
  // The list follows the tool: six entries for the brush, three for the eraser.
  ASSERT_EQ(list.tree->Count(), 6u);
  Switch(ID_TOOL_ERASER);
  EXPECT_EQ(list.tree->Count(), 3u);
  Switch(ID_TOOL_BRUSH);
  // The steps below address the scaling entry by its position 2, so its place is checked first.
  ASSERT_EQ(list.itemIds[2], IDD_TOOL_BRUSH_SCALING);
  auto& scaling = Page<cBrushToolScalingDialog>(kPageBrushScaling);
  EXPECT_FALSE(IsWindowVisible(scaling.GetHandle()));
  // Selecting the unchecked item switches scaling on and shows its page.
  list.tree->Select(2);
  TestSkin::PumpMessages();
  EXPECT_EQ(brush.Brush().SizeEnable, 1);
  EXPECT_TRUE(list.tree->IsChecked(2));
  EXPECT_TRUE(IsWindowVisible(scaling.GetHandle()));
  EXPECT_TRUE(scaling.state & Window::kPanelChecked);
  RECT combo{};
  GetWindowRect(scaling.method.combo.GetHandle(), &combo);
  // A combo box with some width shows that the page was laid out when it appeared, not just made
  // visible.
  EXPECT_GT(combo.right - combo.left, 60);
  EXPECT_EQ(scaling.method.combo.GetCurSel(), brush.Brush().SizeMethod);
  // The page's header check and the list's check follow each other.
  scaling.SetChecked(false, true);
  EXPECT_EQ(brush.Brush().SizeEnable, 0);
  EXPECT_FALSE(list.tree->IsChecked(2));
  // Scaling Fade with a stored 0 shows 100.
  brush.Brush().SizeMethod = 1;
  brush.Brush().SizeMethodValueFade = 0;
  scaling.UpdateValues();
  EXPECT_EQ(scaling.value.box.intValue, 100);
  EXPECT_EQ(scaling.value.box.intMax, 5000);
  // Rotation: Random 0..180 (200 shows 180); tablet pressure disables the opacity value.
  auto& rotation = Page<cBrushToolRotationDialog>(kPageBrushRotation);
  brush.Brush().RotationMethod = 0;
  brush.Brush().RotationMethodValueRandom = 200;
  rotation.UpdateValues();
  EXPECT_EQ(rotation.value.box.intValue, 180);
  auto& opacity = Page<cBrushToolOpacityDialog>(kPageBrushOpacity);
  brush.Brush().OpacityMethod = 2;
  opacity.UpdateValues();
  EXPECT_FALSE(IsWindowEnabled(opacity.value.box.GetHandle()));
  // A value row stores into the current method's field.
  brush.Brush().RotationMethod = 1;
  // The row must be refreshed after the method changes: for Random it runs from 0 to 180, which
  // has no place for the -90 set next.
  rotation.UpdateValues();
  rotation.value.box.SetValue(-90, false);
  Command(rotation, 41269, EN_CHANGE);
  EXPECT_EQ(brush.Brush().RotationMethodValueGradual, -90);
  // The list's header check is the advanced options flag.
  list.SetChecked(false, true);
  EXPECT_EQ(brush.Brush().dynamics, 0);
}

// Adds tips that can be told apart by width: tip i is i + 1 pixels wide, so Order gets the
// original numbers back from the brush after moves and deletions.
class BrushTipsPageTest : public BrushPagesTest {
 protected:
  void AddTips(int n) {
    auto& page = Page<cBrushToolImageDialog>(kPageBrushImage);
    for (int i = 0; i < n; ++i) {
      Painter::cPicture p;
      // ASSERT leaves AddTips alone, not the calling test, which is why tests check the resulting
      // count themselves.
      ASSERT_TRUE(p.Create32(i + 1, 3));
      p.Fill(0xFF000000u | std::uint32_t(i));
      page.AddTipPicture(p);
    }
  }
  std::vector<int> Order() {
    std::vector<int> out;
    for (const auto& t : brush.Brush().brushImages) out.push_back(t.picture.width - 1);
    return out;
  }
};

TEST_F(BrushTipsPageTest, MoveButtonsGatherTheSelectedTips) {
  auto& page = Page<cBrushToolImageDialog>(kPageBrushImage);
  AddTips(5);
  ASSERT_EQ(page.tips.list.GetItemCount(), 5);
  EXPECT_EQ(brush.Brush().brushImages[4].enabled, 1);
  // The first call replaces the selection, the second with true adds to it, leaving tips 1 and 3
  // selected.
  page.tips.list.SelectItem(1, false, false);
  page.tips.list.SelectItem(3, true, false);
  // The selected tips close up and go in front of the one before the first of them: 0 1 2 3 4
  // becomes 1 3 0 2 4. The selection moves along to places 0 and 1, so the next command acts on
  // the same tips.
  Command(page, IDC_MOVE_UP, 0);
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 0, 2, 4}));
  EXPECT_EQ(page.SelectedIndices(), (std::vector<std::int32_t>{0, 1}));
  Command(page, IDC_MOVE_UP, 0);  // the first is selected: nothing
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 0, 2, 4}));
  // The pair 1, 3 passes the tip after it, giving 0 1 3 2 4.
  Command(page, IDC_MOVE_DOWN, 0);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 3, 2, 4}));
}

TEST_F(BrushTipsPageTest, DeleteRefillsSoALaterToggleHitsTheRightTip) {
  auto& page = Page<cBrushToolImageDialog>(kPageBrushImage);
  AddTips(4);
  page.tips.list.SelectItem(0, false, false);
  page.tips.list.SelectItem(2, true, false);
  // Tips 0 and 2 go, so old tips 1 and 3 now stand at 0 and 1. The list has to be numbered anew,
  // or an entry would still refer to its old place.
  Command(page, IDC_DELETE, 0);
  ASSERT_EQ(Order(), (std::vector<int>{1, 3}));
  ASSERT_EQ(page.tips.list.GetItemCount(), 2);
  EXPECT_EQ(std::u16string(page.tips.list.GetItemText(1).c_str()), u"1");
  // Toggling item 1 off reaches old tip 3.
  Window::cListBox::cItem* item = page.tips.list.GetItem(1);
  ASSERT_NE(item, nullptr);
  // Imitates a click on the item's check mark: the state changes first, then the list's
  // notification tells the page, which takes the new state over into the brush.
  item->state &= ~Window::cListBox::kChecked;
  Window::cListBox::cNotify n;
  n.window = page.tips.list.GetHandle();
  n.id = cBrushImageListProperty::kList;
  n.code = Window::cListBox::kNotifyChecked;
  n.index = 1;
  n.item = item;
  SendMessageW(page.GetHandle(), WM_NOTIFY, n.id, LPARAM(&n));
  EXPECT_EQ(brush.Brush().brushImages[1].enabled, 0);
  // Width 4 identifies old tip 3.
  EXPECT_EQ(brush.Brush().brushImages[1].picture.width, 4);
  EXPECT_EQ(brush.Brush().brushImages[0].enabled, 1);
}

TEST_F(BrushTipsPageTest, AddSkipsAnUnreadableFileAndTheHeaderCheckIsTheImageTips) {
  auto& page = Page<cBrushToolImageDialog>(kPageBrushImage);
  cScratchFolder folder;
  PictureFile::cPictureSaveOptions options;
  for (const char* name : {"a.bmp", "c.bmp"}) {
    Painter::cPicture p;
    ASSERT_TRUE(p.Create32(7, 5));
    p.Fill(0xFF336699u);
    std::u16string path = folder.File(name);
    for (char16_t& c : path)
      if (c == u'/') c = u'\\';
    ASSERT_TRUE(factory.SavePicture(p, path.c_str(), options));
    openPaths.push_back(path);
  }
  std::u16string bad = folder.File("b.bmp");
  for (char16_t& c : bad)
    if (c == u'/') c = u'\\';
  // The cast works because wchar_t is 16 bits wide on Windows.
  HANDLE f = CreateFileW(reinterpret_cast<LPCWSTR>(bad.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, "BMnot a picture", 15, &written, nullptr);
  CloseHandle(f);
  // The bad file goes between the two good ones, so the import must carry on after the failure to
  // reach the third.
  openPaths.insert(openPaths.begin() + 1, bad);
  Command(page, IDC_ADD___, 0);
  ASSERT_EQ(brush.Brush().brushImages.size(), 2u);
  EXPECT_EQ(page.tips.list.GetItemCount(), 2);
  EXPECT_EQ(brush.Brush().brushImages[1].picture.width, 7);
  page.SetChecked(true, true);
  EXPECT_EQ(brush.Brush().BrushType, 1);
  // The header check switches the brush type between 1 and 0.
  page.SetChecked(false, true);
  EXPECT_EQ(brush.Brush().BrushType, 0);
}

// A double click on a tip, as the mouse delivers it (press, release, double click,
// release), asks for the image picker once; one on no tip and a single click do not.
TEST_F(BrushTipsPageTest, ADoubleClickOnATipOpensTheImagePicker) {
  auto& page = Page<cBrushToolImageDialog>(kPageBrushImage);
  int opened = 0;
  // Counts the requests in place of opening a picker.
  BrushPagesHost().openImagePicker = [&opened] { ++opened; };
  AddTips(2);
  HWND list = page.tips.list.GetHandle();
  Window::cListBox::cItemRects rects;
  ASSERT_TRUE(page.tips.list.GetItemRect(1, rects));
  RECT client{};
  GetClientRect(list, &client);
  // The tip's picture; the list is neither scrolled nor zoomed, so content and client
  // points agree.
  const cPoint middle{(rects.image.left + rects.image.right) / 2, (rects.image.top + rects.image.bottom) / 2};
  ASSERT_EQ(page.tips.list.ItemFromPoint(middle), 1);
  const LPARAM tip = MAKELPARAM(middle.x, middle.y);
  // Three pixels in from the bottom right corner, away from the two tips.
  const LPARAM nothing = MAKELPARAM(client.right - 3, client.bottom - 3);
  // The system makes double clicks from real mouse input only, so the message is sent explicitly,
  // and separate calls do not merge into one however fast they follow. The queue is pumped at the
  // end so that a posted request is counted as well.
  auto click = [list](LPARAM at, bool twice) {
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    if (twice) {
      SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      SendMessageW(list, WM_LBUTTONUP, 0, at);
    }
    TestSkin::PumpMessages();
  };
  click(tip, false);
  EXPECT_EQ(opened, 0);
  // The cases that must not open anything come first, while the count is still 0.
  click(nothing, true);
  EXPECT_EQ(opened, 0);
  click(tip, true);
  EXPECT_EQ(opened, 1);
}

TEST_F(BrushPagesTest, ColourReadoutShowsBytesAndHex) {
  cPreviewColorPanel& c = Preview().colour;
  auto text = [&](std::size_t i) {
    wchar_t buffer[32] = {};
    GetWindowTextW(c.edits[i].GetHandle(), buffer, 32);
    return std::wstring(buffer);
  };
  // The bytes appear in decimal from alpha down: 0x0A is 10, 0x12 is 18, 0x34 is 52, 0x56 is 86.
  // The last field holds the six hex digits without alpha.
  c.SetColor(0x0A123456u);
  EXPECT_EQ(text(0), L"10");
  EXPECT_EQ(text(1), L"18");
  EXPECT_EQ(text(2), L"52");
  EXPECT_EQ(text(3), L"86");
  EXPECT_EQ(text(4), L"123456");
  // With alpha 0 the hex field is emptied, while the byte fields still show their values.
  c.SetColor(0x00FFFFFFu);
  EXPECT_EQ(text(4), L"");
  EXPECT_EQ(text(1), L"255");
}

}  // namespace
