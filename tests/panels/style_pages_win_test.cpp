// The gradation panels and the style pages over real windows inside the tool panel:
// mouse messages to the gradation editor, the stop boxes following it, Reverse and
// the colour source menu; clicks on the style list's rows and check boxes, the item
// pages' edits reaching the selected objects with one undo step per run.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"
#include "editor/doc.h"
#include "editor/doc_fixture.h"
#include "editor/tools/tool_registry.h"
#include "fileformats/pictures/picture_file.h"
#include "panels/colour/colour_model.h"
#include "panels/gradation/gradation_panel.h"
#include "panels/styles/style_pages.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"
#include "toolkit/core/menu.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/test_skin_win.h"

namespace {

using namespace EditorTest;
using Style::cStyle;

// The fill panel as the gradation fill page, recording its owner codes.
class cRecordingFillPanel : public cGradationFillPanel {
 public:
  using cGradationFillPanel::cGradationFillPanel;
  std::vector<int> codes;

 protected:
  void NotifyOwner(std::int32_t code) override { codes.push_back(code); }
};

class cChoosingTracker : public Window::cMenuTracker {
 public:
  std::int32_t Track(Window::MenuHandle menu, std::uint32_t, std::int32_t, std::int32_t, Window::WindowHandle) override {
    items.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(std::int32_t(GetMenuItemID(menu, i)));
    return choice;
  }
  std::int32_t choice = 0;
  std::vector<std::int32_t> items;
};

std::vector<std::int32_t> Kinds(const cStyle& s) { return StyleListModel::KindsOf(s); }

class StylePagesTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cPropertyTree::RegisterClass();
    Window::cPropertyTreePanel::RegisterClass();
    ClearToolPageMakers();
    RegisterStylePages();
    RegisterToolPageMaker(kPageGradationFill, [this](cToolPanel&) {
      auto page = std::make_unique<cRecordingFillPanel>(IDD_TOOL_GRADATION_FILL);
      fillPage = page.get();
      return page;
    });
    cToolPanelHooks& h = ToolPanelHooks();
    h.currentTool = [this] { return tool; };
    h.activeDocument = [this]() -> cMvDoc* { return &doc; };
    host.active = &doc;
    a = Add(Root(), MakeImage(u"A", {0, 0, 20, 20}));
    b = Add(Root(), MakeImage(u"B", {30, 0, 50, 20}));
    c = Add(Root(), MakeImage(u"C", {60, 0, 80, 20}));
    for (Morlaven::cMvGraphic* g : {a, b}) {
      g->layerStyle.items.push_back(Style::MakeItem(Style::kDropShadow));
      g->layerStyle.items.push_back(Style::MakeItem(Style::kBevelAndEmboss));
    }
    c->layerStyle.items.push_back(Style::MakeItem(Style::kBevelAndEmboss));
    ASSERT_TRUE(window.CreateFromTemplate(0, u"Host", WS_POPUP | WS_VISIBLE, cRect(20, 20, 380, 780), nullptr, -1));
    ASSERT_TRUE(panel.Create(&window));
    panel.MoveTo({0, 0, 340, 740});
    ShowWindow(panel.GetHandle(), SW_SHOW);
    panel.GetHeader().SelectTab(2);  // the Style tab
    list = dynamic_cast<cStyleListPanel*>(panel.GetPage(kPageStyleList));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(fillPage, nullptr);
  }
  void TearDown() override {
    Window::SetMenuTracker(nullptr);
    window.Destroy();
    TestSkin::PumpMessages();
    ClearToolPageMakers();
    ToolPanelHooks() = cToolPanelHooks{};
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  template <class Page>
  Page* PageAt(std::int32_t row) { return dynamic_cast<Page*>(panel.GetPage(row)); }
  void Click(HWND w, std::int32_t x, std::int32_t y, WPARAM keys = MK_LBUTTON) {
    SendMessageW(w, WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
    SendMessageW(w, WM_LBUTTONUP, keys & ~WPARAM(MK_LBUTTON), MAKELPARAM(x, y));
  }
  void ClickRow(std::size_t row, bool checkBox = false, WPARAM keys = MK_LBUTTON) {
    std::int32_t x, y;
    list->listRow.list.RowPoint(row, checkBox, x, y);
    ASSERT_GE(x, 0);
    Click(list->listRow.list.GetWindow()->GetHandle(), x, y, keys);
  }
  void Command(Window::cWindow& page, std::int32_t id, std::int32_t code) {
    SendMessageW(page.GetHandle(), WM_COMMAND, MAKEWPARAM(id, code), LPARAM(GetDlgItem(page.GetHandle(), id)));
  }
  void SelectAll() {
    doc.Select(c, false, false);
    doc.Select(a, true, false);
    doc.Select(b, true, false);
    panel.UpdateAttributePages(&doc, nullptr, 0x20);
  }
  std::size_t Steps() { return doc.GetHistory().GetUndoCount(); }

  TestSkin::cTestSkin skin;
  Window::cDialog window;
  cToolPanel panel;
  std::int32_t tool = ID_TOOL_SELECT;
  cStyleListPanel* list = nullptr;
  cRecordingFillPanel* fillPage = nullptr;
  Morlaven::cMvGraphic *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(StylePagesTest, EditorMouseDrivesTheStopBoxes) {
  Painter::cGradationFill fill;
  fill.gradation.ColorPoints = {{0, 0x102030, 0}, {100, 0x405060, 1}, {255, 0x708090, 0}};
  fill.gradation.AlphaPoints = {{0, 255}};
  fillPage->SetFill(&fill);
  cGradationEdit& edit = fillPage->Editor();
  HWND e = edit.GetHandle();
  RECT rc{};
  GetClientRect(e, &rc);
  const cRect bar = edit.editor.bar;
  ASSERT_GT(bar.Width(), 0);
  const std::int32_t x = GradationEdit::HitX(bar, 100);
  // In the bottom strip and in the markers' hit rows.
  const std::int32_t y = rc.bottom - edit.editor.markerHeight / 2;
  SendMessageW(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  EXPECT_EQ(edit.editor.colorIndex, 1u);
  EXPECT_EQ(fillPage->color.box.color, 0xFF405060u);
  EXPECT_EQ(fillPage->position.box.intValue, 100);
  EXPECT_TRUE(IsWindowEnabled(fillPage->color.chooser.GetHandle()));
  EXPECT_FALSE(IsWindowEnabled(fillPage->opacity.box.GetHandle()));
  // Torn off below the control: the stop controls go grey.
  SendMessageW(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, rc.bottom + 30));
  EXPECT_EQ(fill.gradation.ColorPoints.size(), 2u);
  EXPECT_FALSE(IsWindowEnabled(fillPage->color.box.GetHandle()));
  // Put back: both boxes come back, the stop with its colour and kind.
  SendMessageW(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(e, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  ASSERT_EQ(fill.gradation.ColorPoints.size(), 3u);
  EXPECT_EQ(fill.gradation.ColorPoints[1], (Painter::cGradation::cColorStop{100, 0x405060, 1}));
  EXPECT_TRUE(IsWindowEnabled(fillPage->color.box.GetHandle()));
  EXPECT_TRUE(IsWindowEnabled(fillPage->opacity.box.GetHandle()));
  EXPECT_EQ(fillPage->codes, (std::vector<int>{0, 0, 0}));  // chosen, torn off, put back: "changed" each
  // The painted bar: the left end white over nothing transparent, the frame black.
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(rc.right, rc.bottom));
  edit.PaintInto(picture);
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(picture.PixelAt(bar.left, bar.top)), 0xFF000000u);
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(picture.PixelAt(bar.left + 1, bar.top + 1)) & 0xFFFFFFu, 0x102030u);
}

TEST_F(StylePagesTest, PanelReverseTypingSourcesAndRanges) {
  Painter::cGradationFill fill;
  fill.gradation.ColorPoints = {{0, 0xA, 0}, {10, 0xB, 0}, {100, 0xC, 0}, {255, 0xD, 0}};
  fill.gradation.AlphaPoints = {{0, 255}, {128, 20}};
  fillPage->SetFill(&fill);
  GradationEdit::cEditor& e = fillPage->Editor().editor;
  e.selection = GradationEdit::kSelectColor;
  e.colorIndex = 2;
  // "200" typed: three changes, the stop followed throughout.
  for (const char16_t* text : {u"2", u"20", u"200"}) {
    SetWindowTextW(fillPage->position.box.GetHandle(), reinterpret_cast<LPCWSTR>(text));
    ASSERT_LT(e.colorIndex, fill.gradation.ColorPoints.size());
    EXPECT_EQ(fill.gradation.ColorPoints[e.colorIndex].Color, 0xCu);
  }
  EXPECT_EQ(fill.gradation.ColorPoints[e.colorIndex].Position, 200);
  // Reverse: 0 and 255 swap, 128 goes to 127, the chosen stop stays chosen.
  Command(*fillPage, IDC_REVERSE_CHECK, BN_CLICKED);
  EXPECT_EQ(fill.gradation.ColorPoints.front().Color, 0xDu);
  EXPECT_EQ(fill.gradation.ColorPoints[e.colorIndex].Color, 0xCu);
  EXPECT_EQ(fill.gradation.ColorPoints[e.colorIndex].Position, 55);
  EXPECT_EQ(fill.gradation.AlphaPoints[0], (Painter::cGradation::cAlphaStop{127, 20}));
  // Foreground on an alpha stop takes the foreground's alpha only.
  ToolColors().color[0] = 0x40112233u;
  e.selection = GradationEdit::kSelectAlpha;
  e.alphaIndex = 0;
  const auto colours = fill.gradation.ColorPoints;
  Command(*fillPage, ID_FOREGROUND_COLOR, 0);
  EXPECT_EQ(fill.gradation.AlphaPoints[0].Alpha, 0x40);
  EXPECT_EQ(fill.gradation.ColorPoints, colours);
  ToolColors().color[0] = 0xFF000000u;
  // The "..." menu: its three sources; Background makes the stop follow it.
  cChoosingTracker tracker;
  tracker.choice = ID_BACKGROUND_COLOR;
  Window::SetMenuTracker(&tracker);
  e.selection = GradationEdit::kSelectColor;
  e.colorIndex = 0;
  Command(*fillPage, IDC_COLOR_CHOOSE, BN_CLICKED);
  EXPECT_EQ(tracker.items, (std::vector<std::int32_t>{ID_FOREGROUND_COLOR, ID_BACKGROUND_COLOR, ID_USER_SELECT}));
  EXPECT_EQ(fill.gradation.ColorPoints[0].PointType, 2);
  // Ranges: the fill opacity stops at 1, a stop's opacity goes to 0.
  fillPage->fillOpacity.box.SetValue(0, false);
  fillPage->opacity.box.SetValue(0, false);
  EXPECT_EQ(fillPage->fillOpacity.box.intValue, 1);
  EXPECT_EQ(fillPage->opacity.box.intValue, 0);
  // A gradation without colour stops: white in a grey box; the same one again keeps the selection.
  fill.gradation.ColorPoints.clear();
  fillPage->SetGradation(&fill.gradation);
  EXPECT_EQ(fillPage->color.box.color, 0xFFFFFFu);
  EXPECT_FALSE(IsWindowEnabled(fillPage->color.box.GetHandle()));
  EXPECT_EQ(e.colorIndex, 0u);
  // A type button: the fill's type and owner code 1.
  fillPage->codes.clear();
  Command(*fillPage, IDC_GRADATION_TYPE_RADIAL, BN_CLICKED);
  EXPECT_EQ(fill.Type, 1);
  EXPECT_EQ(fillPage->codes, (std::vector<int>{1}));
}

TEST_F(StylePagesTest, ListRowsClicksAndUndo) {
  SelectAll();
  ASSERT_EQ(list->listRow.list.RowCount(), 2u);
  // A click on the bevel row shows the bevel page filled from it.
  ClickRow(1);
  EXPECT_EQ(list->GetSelectedStyle(), b->layerStyle.items.size() > 1 ? list->GetStyle().items[1].get() : nullptr);
  EXPECT_EQ(b->layerStyle.currentItem, 1u);
  auto* bevel = PageAt<cStyleBevelAndEmbossPanel>(kPageStyleBevel);
  ASSERT_NE(bevel, nullptr);
  EXPECT_TRUE(IsWindowVisible(bevel->GetHandle()));
  EXPECT_EQ(bevel->size.box.intValue, 10);
  EXPECT_EQ(bevel->light.box.intValue, 225);
  // Typing a size reaches the two matching objects' bevels.
  SetWindowTextW(bevel->size.box.GetHandle(), L"7");
  SetWindowTextW(bevel->size.box.GetHandle(), L"17");
  for (auto* g : {a, b}) EXPECT_EQ(static_cast<cStyle::cBevelAndEmboss*>(g->layerStyle.items[1].get())->size, 17);
  EXPECT_EQ(Steps(), 1u);
  doc.Undo();
  EXPECT_EQ(static_cast<cStyle::cBevelAndEmboss*>(a->layerStyle.items[1].get())->size, 10);
  // The check box of row 0 twice: one step restoring the first state.
  panel.UpdateAttributePages(&doc, nullptr, 0x20);
  ClickRow(0, true);
  ClickRow(0, true);
  EXPECT_EQ(Steps(), 1u);
  doc.Undo();
  EXPECT_EQ(a->layerStyle.items[0]->enabled, 1);
  // Delete the bevel row: the third object keeps its own bevel; one undo brings all back.
  panel.UpdateAttributePages(&doc, nullptr, 0x20);
  ClickRow(1);
  Command(*list, IDC_DELETE, BN_CLICKED);
  EXPECT_EQ(Kinds(a->layerStyle), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(Kinds(c->layerStyle), (std::vector<std::int32_t>{6}));
  EXPECT_EQ(list->listRow.list.RowCount(), 1u);
  doc.Undo();
  EXPECT_EQ(Kinds(b->layerStyle), (std::vector<std::int32_t>{2, 6}));
}

TEST_F(StylePagesTest, ItemPagesSendTheirCodes) {
  SelectAll();
  ClickRow(0);
  auto* shadow = PageAt<cStyleShadowPanel>(kPageStyleShadow);
  ASSERT_NE(shadow, nullptr);
  // A new drop shadow shows 45 although the box starts at 315; its blend row is grey.
  EXPECT_EQ(shadow->angle.box.intValue, 45);
  EXPECT_FALSE(IsWindowEnabled(shadow->blend.combo.GetHandle()));
  struct cCase {
    Window::cNumberProperty* row;
    const wchar_t* text;
    std::function<std::int32_t()> field;
    std::int32_t expected;
  } cases[] = {
      {&shadow->distance, L"33", [this] { return static_cast<cStyle::cShadow*>(a->layerStyle.items[0].get())->distance; }, 33},
      {&shadow->softness, L"9", [this] { return static_cast<cStyle::cShadow*>(a->layerStyle.items[0].get())->softness; }, 9},
  };
  for (cCase& k : cases) {
    SetWindowTextW(k.row->box.GetHandle(), k.text);
    EXPECT_EQ(k.field(), k.expected);
  }
  SetWindowTextW(shadow->angle.box.GetHandle(), L"120");
  EXPECT_EQ(static_cast<cStyle::cShadow*>(b->layerStyle.items[0].get())->angle, 120);
  // The bevel's light: the altitude survives a release without moving.
  ClickRow(1);
  auto* bevel = PageAt<cStyleBevelAndEmbossPanel>(kPageStyleBevel);
  static_cast<cStyle::cBevelAndEmboss*>(list->GetStyle().items[1].get())->lightAltitude = 30;
  bevel->UpdateFromStyleItem(list->GetStyle().items[1].get());
  Command(*bevel, IDC_PREVIEW, 2);
  EXPECT_EQ(static_cast<cStyle::cBevelAndEmboss*>(a->layerStyle.items[1].get())->lightAltitude, 30);
  // The style list holds the four kinds; choosing the third (emboss) reaches the objects.
  Window::cComboBox& kinds = bevel->style.combo;
  ASSERT_EQ(kinds.GetList().GetItemCount(), 4);
  SendMessageW(kinds.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(kinds.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(kinds.DropDownShown());
  Window::cListBox::cItemRects cell;
  ASSERT_TRUE(kinds.GetList().GetItemRect(2, cell));
  const LPARAM at = MAKELPARAM((cell.cell.left + cell.cell.right) / 2, (cell.cell.top + cell.cell.bottom) / 2);
  SendMessageW(kinds.GetList().GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, at);
  SendMessageW(kinds.GetList().GetHandle(), WM_LBUTTONUP, 0, at);
  for (auto* g : {a, b}) EXPECT_EQ(static_cast<cStyle::cBevelAndEmboss*>(g->layerStyle.items[1].get())->style, 2);
  // Direction Down sends the flag.
  Command(*bevel, IDC_DIRECTION_DOWN, BN_CLICKED);
  EXPECT_EQ(static_cast<cStyle::cBevelAndEmboss*>(b->layerStyle.items[1].get())->direction, 1);
  EXPECT_EQ(Steps(), 1u);  // the whole run on one selection
}

TEST_F(StylePagesTest, AddMenuFrameSizeAndScene) {
  cChoosingTracker tracker;
  tracker.choice = ID_STYLE_FRAME;
  Window::SetMenuTracker(&tracker);
  doc.Select(a, false, false);
  panel.UpdateAttributePages(&doc, nullptr, 0x20);
  Command(*list, IDC_ADD___, BN_CLICKED);
  EXPECT_EQ(tracker.items.size(), 16u);  // thirteen kinds, three separators
  EXPECT_EQ(Kinds(a->layerStyle), (std::vector<std::int32_t>{8, 2, 6}));
  // The frame's size: one undoable step, handled.
  auto* frame = PageAt<cStyleFramePanel>(kPageStyleFrame);
  ASSERT_NE(frame, nullptr);
  frame->UpdateFromStyleItem(list->GetSelectedStyle());
  // The Add's step would take the edit in (same objects): start a fresh history.
  doc.GetHistory().ClearUndo();
  const std::size_t before = Steps();
  SetWindowTextW(frame->size.box.GetHandle(), L"150");
  EXPECT_EQ(static_cast<cStyle::cFrame*>(a->layerStyle.items[0].get())->scale, 150);
  EXPECT_EQ(Steps(), before + 1);
  doc.Undo();
  EXPECT_EQ(static_cast<cStyle::cFrame*>(a->layerStyle.items[0].get())->scale, 100);
  // Nothing selected: the scene's style; a background empties and greys the list.
  doc.SelectionVector().clear();
  panel.UpdateAttributePages(&doc, nullptr, 0x20);
  tracker.choice = ID_STYLE_OUTER_GLOW;
  Command(*list, IDC_ADD___, BN_CLICKED);
  EXPECT_EQ(Kinds(doc.GetScene().sceneStyle), (std::vector<std::int32_t>{4}));
  doc.Undo();
  EXPECT_TRUE(doc.GetScene().sceneStyle.items.empty());
  Morlaven::cMvObject* background = Add(Root(), MakeBackground({100, 80}));
  doc.SelectionVector() = {background};  // the layer panel's click on the background
  panel.UpdateAttributePages(&doc, nullptr, 0x20);
  EXPECT_EQ(list->listRow.list.RowCount(), 0u);
  EXPECT_FALSE(list->model.Enabled());
  EXPECT_FALSE(IsWindowEnabled(list->listRow.add.GetHandle()));
}

}  // namespace

namespace {

TEST_F(StylePagesTest, BlendRowsShowTheModeAndKeepUnknownOnes) {
  int missing = -1;
  for (int mode = 0; mode < 64 && missing < 0; ++mode)
    if (ColourModel::BlendIndexOfMode(mode) < 0) missing = mode;
  ASSERT_GE(missing, 0);
  const int shown = ColourModel::BlendModeAt(2);
  a->layerStyle.items.clear();
  auto glow = Style::MakeItem(Style::kOuterGlow);
  static_cast<cStyle::cGlow*>(glow.get())->blendMode = shown;
  a->layerStyle.items.push_back(std::move(glow));
  auto inner = Style::MakeItem(Style::kInnerGlow);
  static_cast<cStyle::cGlow*>(inner.get())->blendMode = missing;
  a->layerStyle.items.push_back(std::move(inner));
  doc.Select(a, false, false);
  panel.UpdateAttributePages(&doc, nullptr, 0x20);
  ClickRow(0);
  auto* page = PageAt<cStyleGlowPanel>(kPageStyleGlow);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->blend.combo.GetCurSel(), ColourModel::BlendIndexOfMode(shown));
  EXPECT_FALSE(IsWindowEnabled(page->blend.combo.GetHandle()));
  // The inner glow's mode is not in the table: the row keeps its entry, enabled.
  ClickRow(1);
  EXPECT_EQ(page->blend.combo.GetCurSel(), ColourModel::BlendIndexOfMode(shown));
  EXPECT_TRUE(IsWindowEnabled(page->blend.combo.GetHandle()));
}

}  // namespace

namespace {

// A small picture file the factory reads back, and a damaged one beside it.
std::u16string TempPath(const char16_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::u16string(reinterpret_cast<const char16_t*>(folder)) + name;
}

}  // namespace

TEST_F(StylePagesTest, TexturePageLoadsPicturesAndSendsItsFields) {
  for (Morlaven::cMvGraphic* g : {a, b}) g->layerStyle.items.push_back(Style::MakeItem(Style::kTexture));
  SelectAll();
  ClickRow(2);
  auto* page = PageAt<cStyleTexturePanel>(kPageStyleTexture);
  ASSERT_NE(page, nullptr);
  auto texture = [](Morlaven::cMvGraphic* g) { return static_cast<cStyle::cTexture*>(g->layerStyle.items[2].get()); };
  const std::size_t before = Steps();

  // A damaged file changes nothing: item, preview, document.
  const std::u16string bad = TempPath(u"mv_texture_bad.bmp");
  {
    FILE* f = _wfopen(reinterpret_cast<const wchar_t*>(bad.c_str()), L"wb");
    ASSERT_NE(f, nullptr);
    fputs("BM not a picture", f);
    fclose(f);
  }
  const std::int32_t previewWidth = page->Preview().width;
  EXPECT_FALSE(page->LoadTexture(bad.c_str()));
  EXPECT_EQ(page->Preview().width, previewWidth);
  EXPECT_EQ(texture(a)->texture.width, 0);
  EXPECT_EQ(Steps(), before);

  // A readable one: the preview, the list's item and the selected objects take it.
  Painter::cPicture source;
  ASSERT_TRUE(source.Create32(3, 2));
  source.Fill(0xFF336699u);
  const std::u16string good = TempPath(u"mv_texture_good.bmp");
  PictureFile::cPictureFileFactory factory;
  ASSERT_TRUE(factory.SavePicture(source, good.c_str(), PictureFile::cPictureSaveOptions{}));
  EXPECT_TRUE(page->LoadTexture(good.c_str()));
  EXPECT_EQ(page->Preview().width, 3);
  EXPECT_EQ(texture(a)->texture.width, 3);
  EXPECT_EQ(texture(b)->texture.height, 2);
  EXPECT_EQ(static_cast<cStyle::cTexture*>(list->GetStyle().items[2].get())->textureName.c_str(), good);

  // Keep Aspect: 250 in X shows 250 in Y, one change carries 2.5 and 2.5.
  Command(*page, IDC_KEEP_ASPECT, BN_CLICKED);
  SendMessageW(page->keepAspect.check.GetHandle(), BM_SETCHECK, BST_CHECKED, 0);
  SetWindowTextW(page->xScale.box.GetHandle(), L"250");
  wchar_t shown[32] = {};
  GetWindowTextW(page->yScale.box.GetHandle(), shown, 32);
  EXPECT_STREQ(shown, L"250");
  EXPECT_EQ(texture(a)->scaleX, 2.5f);
  EXPECT_EQ(texture(a)->scaleY, 2.5f);

  // Invert and Flip Horizontal: flags 5.
  SendMessageW(page->invert.check.GetHandle(), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(page->flipHorizontal.check.GetHandle(), BM_SETCHECK, BST_CHECKED, 0);
  Command(*page, IDC_FLIP_HOR, BN_CLICKED);
  EXPECT_EQ(texture(b)->flags, 5);
  // Resize: mode 0.
  Command(*page, IDC_TYPE_RESIZE, BN_CLICKED);
  EXPECT_EQ(texture(a)->fitMode, 0);

  // No texture item selected: the preview changes, nothing is sent.
  ClickRow(0);
  const std::size_t steps = Steps();
  ASSERT_TRUE(source.Create32(5, 4));
  source.Fill(0xFF000000u);
  ASSERT_TRUE(factory.SavePicture(source, good.c_str(), PictureFile::cPictureSaveOptions{}));
  EXPECT_TRUE(page->LoadTexture(good.c_str()));
  EXPECT_EQ(page->Preview().width, 5);
  EXPECT_EQ(texture(a)->texture.width, 3);
  EXPECT_EQ(Steps(), steps);
  DeleteFileW(reinterpret_cast<const wchar_t*>(bad.c_str()));
  DeleteFileW(reinterpret_cast<const wchar_t*>(good.c_str()));
}

TEST_F(StylePagesTest, GradationFillPageWritesTheWholeBlock) {
  // An outline of fill kind 1 on a and b: edits go to its own block (code 9).
  for (Morlaven::cMvGraphic* g : {a, b}) {
    auto outline = Style::MakeItem(Style::kOutline);
    static_cast<cStyle::cOutline*>(outline.get())->fillKind = 1;
    g->layerStyle.items.push_back(std::move(outline));
  }
  SelectAll();
  ClickRow(2);
  auto* page = PageAt<cStyleGradationFillPanel>(kPageStyleGradationFill);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->UpdateFromStyleItem(list->GetStyle().items[2].get()));
  auto outline = [](Morlaven::cMvGraphic* g) { return static_cast<cStyle::cOutline*>(g->layerStyle.items[2].get()); };
  const std::size_t before = Steps();
  SetWindowTextW(page->scale.box.GetHandle(), L"150");
  SetWindowTextW(page->x.box.GetHandle(), L"-20");
  Command(*page, IDC_RADIO_TRANSPARENT, BN_CLICKED);
  Command(*page, IDC_RADIO_SHORT_AXIS, BN_CLICKED);
  for (Morlaven::cMvGraphic* g : {a, b}) {
    EXPECT_EQ(outline(g)->gradationFill.scale, 150);
    EXPECT_EQ(outline(g)->gradationFill.centerX, -20);
    EXPECT_EQ(outline(g)->gradationFill.transparent, 1);
    EXPECT_EQ(outline(g)->gradationFill.shortAxis, 1);
    EXPECT_EQ(g->layerStyle.items.size(), 3u) << "no separate gradation-fill item";
  }
  // Reverse in the embedded panel: two reports, both merged into the run's one step.
  const auto first = outline(a)->gradationFill.gradationFill.gradation.ColorPoints.front().Color;
  Command(page->Embedded(), IDC_REVERSE_CHECK, BN_CLICKED);
  EXPECT_NE(outline(a)->gradationFill.gradationFill.gradation.ColorPoints.front().Color, first);
  EXPECT_EQ(Steps(), before + 1);

  // A gradation-fill item: the angle box writes the angle (code 65).
  c->layerStyle.items.push_back(Style::MakeItem(Style::kGradationFill));
  doc.Select(c, false, false);
  panel.UpdateAttributePages(&doc, nullptr, 0x20);
  ClickRow(1);
  auto* item = static_cast<cStyle::cGradationFillStyle*>(list->GetStyle().items[1].get());
  ASSERT_TRUE(page->UpdateFromStyleItem(item));
  SetWindowTextW(page->angle.box.GetHandle(), L"90");
  EXPECT_EQ(static_cast<cStyle::cGradationFillStyle*>(c->layerStyle.items[1].get())->angle, 90);
  EXPECT_EQ(page->angle.view.angle, 90);

  // A blend mode missing from the table leaves the blend row where it was.
  HWND blend = page->Embedded().blend.combo.GetHandle();
  const LRESULT row = SendMessageW(blend, CB_GETCURSEL, 0, 0);
  item->blendMode = 999;
  page->UpdateFromStyleItem(item);
  EXPECT_EQ(SendMessageW(blend, CB_GETCURSEL, 0, 0), row);
}
