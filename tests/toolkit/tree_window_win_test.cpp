/*
 * Drives a real tree window with mouse and keyboard messages and checks the outcome in three
 * places: the tree's own state, the notifications its parent receives, and the pixels it paints.
 * The fixture opens a parent window that records notifications, and Make then creates the tree
 * under it with the styles a test needs, so Make comes before any item is added. Messages are
 * sent, not posted, so their effects can be checked as soon as a helper returns. Painting goes
 * through a skin with flat colours, which lets a single pixel show what was drawn there.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "raster/picture.h"
#include "test_skin_win.h"
#include "toolkit/controls/tree_window.h"

using Window::cTreeItem;
using Window::cTreeWindow;
using Window::cWindow;

namespace {

// Tree parts in plain colours: rows, the selection up to the text's right edge, hot
// rows, check boxes and drop marks.
class cTreeSkin : public TestSkin::cTestSkin {
 public:
  // The colours all differ, so one pixel tells which kind of part was painted last at that point.
  static constexpr Painter::Color kBack = 0x00101010;
  static constexpr Painter::Color kRow = 0x00202020;
  static constexpr Painter::Color kSelected = 0x000000C0;
  static constexpr Painter::Color kHot = 0x0000C000;
  static constexpr Painter::Color kDrop = 0x00C00000;
  static constexpr Painter::Color kCheck = 0x00C0C000;

  void DrawTreeBackground(GDI::cDC& dc, const cRect& rect, std::uint32_t) override { dc.FillSolidRect(rect, kBack); }
  // The base skin frames a focused tree along its edge, over the rows' first column.
  void DrawTreeFocus(GDI::cDC&, const cRect&, std::uint32_t, std::uint32_t, bool) override {}
  // The whole row is filled first and the mark laid over it, from the row's left edge to the
  // text's right edge. With a text ending at 60, x = 2 shows the mark and x = 62 the plain row. A
  // row both selected and hot shows as selected.
  void DrawTreeItem(GDI::cDC& dc, const cRect& row, const cRect& text, std::uint32_t, std::uint32_t state,
                    std::int32_t) override {
    dc.FillSolidRect(row, kRow);
    if (state & (Skin::kTreeRowSelected | Skin::kTreeRowHot)) {
      dc.FillSolidRect(cRect(row.left, row.top, text.right, row.bottom),
                       (state & Skin::kTreeRowSelected) ? kSelected : kHot);
    }
  }
  // A drop into an item frames its row; in the other cases the line rectangle chosen by the tree
  // is filled.
  void DrawTreeDropMark(GDI::cDC& dc, bool into, bool target, const cRect& row, const cRect& line) override {
    if (into && target) {
      dc.FrameRect(row, kDrop);
    } else {
      dc.FillSolidRect(line, kDrop);
    }
  }
  void DrawCheckBoxItemDC(GDI::cDC& dc, const cRect& rect, std::int32_t, bool checked, bool, bool) override {
    // An unchecked box paints nothing, so the row colour stays visible there.
    if (checked) dc.FillSolidRect(rect, kCheck);
  }
};

// One notification as it arrived. Drops fill dropped, target and position; other codes fill item.
// The pointers may outlive their items, so after a deletion they may be compared but not followed.
struct cRecord {
  std::uint32_t code;
  cTreeItem* item;
  std::vector<cTreeItem*> dropped;
  cTreeItem* target;
  std::uint8_t position;
};

// The tree's parent: records every notification; answers image requests as told.
class cRecordingParent : public cWindow {
 public:
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
    // Before treeWindow is set, and for notifications from other windows, nothing is recorded.
    if (!header || header->hwndFrom != treeWindow) return false;
    cRecord record{header->code, nullptr, {}, nullptr, 0};
    // The code decides which structure the header belongs to: drops carry cDropNotify, and the
    // other codes are read as cNotify.
    if (header->code == cTreeWindow::kNotifyDrop) {
      auto* drop = reinterpret_cast<cTreeWindow::cDropNotify*>(header);
      record.dropped = drop->items;
      record.target = drop->target;
      record.position = drop->position;
    } else {
      auto* notify = reinterpret_cast<cTreeWindow::cNotify*>(header);
      record.item = notify->item;
      // With kNoAnswer the request bit stays set, as if the owner had not replied. An answer of 0
      // writes index 0 and clears the bit. kClearOnly is below -1, so it clears the bit without
      // writing an index.
      if (header->code == cTreeWindow::kNotifyImage && answer != kNoAnswer) {
        if (answer >= -1) notify->item->imageIndex = std::int16_t(answer);
        notify->request &= ~cTreeWindow::kRequestImage;
      }
    }
    records.push_back(record);
    // The hook runs after the record is stored and may delete tree items, so notify->item must not
    // be used past this point.
    if (onNotify) onNotify(record);
    if (result) *result = 0;
    return true;
  }
  std::function<void(const cRecord&)> onNotify;
  // Returns copies in order of arrival, so a result stays valid after records is cleared.
  std::vector<cRecord> Codes(std::uint32_t code) const {
    std::vector<cRecord> out;
    for (const cRecord& r : records) {
      if (r.code == code) out.push_back(r);
    }
    return out;
  }
  // Both special values lie below -1, the lowest answer that is written as an image index.
  static constexpr int kNoAnswer = -100;
  static constexpr int kClearOnly = -50;
  HWND treeWindow = nullptr;
  std::vector<cRecord> records;
  int answer = kNoAnswer;
};

class TreeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cWindow::RegisterClass();
    cTreeWindow::RegisterClass();
    skin.SetColors(nullptr);
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(40, 40, 440, 340), nullptr, 0, nullptr));
  }
  // The parent learns the tree's handle only after creation, so notifications sent while the tree
  // is being created are not recorded.
  void Make(std::uint32_t style) {
    ASSERT_TRUE(tree.Create(0, u"", WS_CHILD | WS_VISIBLE | style, cRect(0, 0, 300, 200), parent.GetHandle(), 7,
                            nullptr));
    parent.treeWindow = tree.GetHandle();
  }
  void TearDown() override {
    // A test that stops between press and release can leave the mouse captured, which would
    // disturb the next test.
    if (GetCapture()) ReleaseCapture();
    tree.Destroy();
    parent.Destroy();
    TestSkin::PumpMessages();
  }
  HWND Tree() const { return tree.GetHandle(); }
  // Windows turns fast clicks into double clicks only for real input, so presses sent here stay
  // single however quickly they follow each other. Tests of double clicks send that message
  // themselves.
  void Down(int x, int y, WPARAM keys = 0) {
    SendMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
  }
  // The left button counts as held unless a test says otherwise, as it would be during a drag.
  void Move(int x, int y, WPARAM keys = MK_LBUTTON) { SendMessageW(Tree(), WM_MOUSEMOVE, keys, MAKELPARAM(x, y)); }
  void Up(int x, int y, WPARAM keys = 0) { SendMessageW(Tree(), WM_LBUTTONUP, keys, MAKELPARAM(x, y)); }
  void Key(WPARAM key) { SendMessageW(Tree(), WM_KEYDOWN, key, 0); }
  // Invalidates the whole client area and paints it before returning. Tests that count image
  // requests rely on one call asking once for an unanswered item.
  void Paint() {
    RedrawWindow(Tree(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    TestSkin::PumpMessages();
  }
  // The middle of an item's row in client coordinates (nothing scrolled).
  cPoint Middle(const cTreeItem* item, int x = 150) {
    // The item must be shown: one under a collapsed parent has an empty rectangle, and a click
    // there would miss it.
    const cRect row = tree.GetItemRect(item);
    return cPoint{x, (row.top + row.bottom) / 2};
  }
  cTreeItem* Add(const char16_t* text, cTreeItem* under = nullptr) {
    cTreeItem* item = tree.AddItem(text, -1, under);
    // Done after each item, so that row rectangles and scroll ranges are current before the next
    // message is sent.
    tree.RecalcContentSize();
    return item;
  }
  // Writes one digit per item in the order given, so "01110" means that the middle three of five
  // are selected.
  std::string Selection(const std::vector<cTreeItem*>& items) {
    std::string bits;
    for (cTreeItem* item : items) bits += item->IsSelected() ? '1' : '0';
    return bits;
  }

  // Members are destroyed in reverse order: the tree and its parent go first, then the scope, and
  // last the skin that the scope points to. Moving the skin below the windows would break this.
  cTreeSkin skin;
  TestSkin::cSkinScope scope{&skin};
  cRecordingParent parent;
  cTreeWindow tree;
};

TEST_F(TreeWindowTest, RowsFollowTheWalkAndReadBackThroughTheSkin) {
  Make(0);
  cTreeItem* a = Add(u"A");
  cTreeItem* a1 = Add(u"a1", a);
  cTreeItem* b = Add(u"B");
  const std::int32_t parentHeight = tree.GetMetrics().parentHeight;
  const std::int32_t leafHeight = tree.GetMetrics().leafHeight;
  ASSERT_GT(parentHeight, 0);
  EXPECT_EQ(leafHeight, 20);
  // a is a parent (AddItem set its bit), collapsed: a1 is not shown.
  EXPECT_EQ(tree.GetItemRect(a), cRect(0, 0, 300, parentHeight));
  EXPECT_TRUE(RectIsEmpty(tree.GetItemRect(a1)));
  // Only the collapsed parent lies above B, so B starts at parentHeight; expanding A pushes it
  // down by one leaf row of 20.
  EXPECT_EQ(tree.GetItemRect(b).top, parentHeight);

  tree.ExpandItem(a, true);
  EXPECT_EQ(tree.GetItemRect(a1).top, parentHeight);
  EXPECT_EQ(tree.GetItemRect(b).top, parentHeight + leafHeight);
  EXPECT_TRUE(parent.records.empty());  // ExpandItem tells nobody

  tree.SetSelectedItem(a1);
  Paint();
  const TestSkin::cClientPixels pixels(Tree());
  const cTreeWindow::cItemLayout layout = tree.GetItemLayout(a1);
  EXPECT_EQ(layout.text.left, 16 + 4);  // one level of indent, no button, no image
  // x = 2 lies left of the text at 20, yet it is marked, because the selection starts at the row's
  // edge and not at the indent.
  EXPECT_EQ(pixels.At(2, Middle(a1).y), cTreeSkin::kSelected & 0xFFFFFF);
  EXPECT_EQ(pixels.At(layout.text.right + 2, Middle(a1).y), cTreeSkin::kRow);
  EXPECT_EQ(pixels.At(2, Middle(b).y), cTreeSkin::kRow);
  // Row 190 of the 200-pixel tree lies below the three rows, where only the background is drawn.
  EXPECT_EQ(pixels.At(2, 190), cTreeSkin::kBack);
}

TEST_F(TreeWindowTest, ShiftClicksSelectRangesEitherWay) {
  Make(0);
  std::vector<cTreeItem*> r;
  for (int i = 0; i < 5; ++i) r.push_back(Add(u"row"));
  cPoint p = Middle(r[1]);
  // A plain click makes r[1] the focus item, which is the fixed end of the range that the Shift
  // click then selects.
  Down(p.x, p.y);
  Up(p.x, p.y);
  EXPECT_EQ(tree.GetFocusItem(), r[1]);
  p = Middle(r[3]);
  Down(p.x, p.y, MK_SHIFT);
  Up(p.x, p.y, MK_SHIFT);
  EXPECT_EQ(Selection(r), "01110");

  // Upward from the focus item (now r[3]): its own bit stays as it is.
  tree.ClearSelection();
  tree.SetFocusItem(r[3]);
  parent.records.clear();
  p = Middle(r[0]);
  Down(p.x, p.y, MK_SHIFT);
  Up(p.x, p.y, MK_SHIFT);
  EXPECT_EQ(Selection(r), "11100");
  // One notification for each row that became selected, r[0] to r[2], but a single click
  // notification for the whole gesture.
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifySelection).size(), 3u);
  ASSERT_EQ(parent.Codes(cTreeWindow::kNotifyClick).size(), 1u);
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyClick)[0].item, r[0]);
}

TEST_F(TreeWindowTest, APendingClickResolvesOnlyOnTheSameRow) {
  Make(0);
  std::vector<cTreeItem*> r;
  for (int i = 0; i < 3; ++i) r.push_back(Add(u"row"));
  r[0]->state |= Window::kItemSelected;
  r[1]->state |= Window::kItemSelected;
  // Pressing a selected item changes nothing yet.
  cPoint p = Middle(r[1]);
  // The press cannot yet tell a click from the start of a drag of several items, so reducing the
  // selection waits for the release.
  Down(p.x, p.y);
  EXPECT_TRUE(tree.IsPending());
  EXPECT_EQ(Selection(r), "110");
  // Released on another row: the selection stays.
  cPoint q = Middle(r[2]);
  Up(q.x, q.y);
  EXPECT_EQ(Selection(r), "110");
  EXPECT_TRUE(parent.Codes(cTreeWindow::kNotifyClick).size() == 1u);  // from the press
  // Released on its own row: only it stays selected, and a click is told.
  parent.records.clear();
  Down(p.x, p.y);
  // One pixel lower is still the same row: the release is matched by row, not by exact point.
  Up(p.x, p.y + 1);
  EXPECT_EQ(Selection(r), "010");
  // The press tells one click and the resolved release another.
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyClick).size(), 2u);
  // With Ctrl the release deselects it, without notification 3.
  parent.records.clear();
  Down(p.x, p.y);
  // Ctrl is given only with the release, so the key state at that moment decides between keeping
  // the row alone and deselecting it.
  Up(p.x, p.y, MK_CONTROL);
  EXPECT_EQ(Selection(r), "000");
  EXPECT_TRUE(parent.Codes(cTreeWindow::kNotifySelection).empty());
}

TEST_F(TreeWindowTest, KeysWithoutAFocusItem) {
  Make(0);
  cTreeItem* a = Add(u"a");
  cTreeItem* b = Add(u"b");
  // Left needs a focus item to start from; Up and Down do not, and enter the list at the last and
  // the first row.
  Key(VK_LEFT);
  EXPECT_EQ(tree.GetFocusItem(), nullptr);
  EXPECT_TRUE(parent.records.empty());
  Key(VK_UP);
  EXPECT_EQ(tree.GetFocusItem(), b);
  EXPECT_TRUE(b->IsSelected());
  tree.SetFocusItem(nullptr);
  Key(VK_DOWN);
  EXPECT_EQ(tree.GetFocusItem(), a);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  // Left on a top-level leaf does nothing.
  parent.records.clear();
  Key(VK_LEFT);
  EXPECT_EQ(tree.GetFocusItem(), a);
  EXPECT_TRUE(parent.records.empty());
  // Right on a parent expands it, Left goes from a child back to it.
  cTreeItem* child = Add(u"child", b);
  tree.SetSelectedItem(b);
  Key(VK_RIGHT);
  EXPECT_TRUE(b->IsExpanded());
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyExpand).size(), 1u);
  Key(VK_DOWN);
  EXPECT_EQ(tree.GetFocusItem(), child);
  Key(VK_LEFT);
  EXPECT_EQ(tree.GetFocusItem(), b);
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(child->IsSelected());
}

TEST_F(TreeWindowTest, DragStartsPastFourPixelsShowsTheImageAndDrops) {
  Make(Window::kTreeDragItems);
  cTreeItem* folder = Add(u"folder");
  // The bit alone makes this row a parent that accepts drops into it; no child is needed.
  folder->state |= Window::kItemHasChildren;
  cTreeItem* leaf = Add(u"leaf");
  cTreeItem* other = Add(u"other");
  const cPoint p = Middle(leaf, 100);
  Down(p.x, p.y);
  // Kind 1 is a press that may still become a drag, kind 2 a running drag and kind 0 neither. A
  // distance of exactly 4 stays at kind 1, and 5 starts the drag.
  EXPECT_EQ(tree.GetDragKind(), 1);
  Move(p.x + 4, p.y);
  EXPECT_EQ(tree.GetDragKind(), 1);
  EXPECT_EQ(tree.GetDragImageWindow().GetHandle(), nullptr);
  Move(p.x + 5, p.y);
  EXPECT_EQ(tree.GetDragKind(), 2);
  HWND image = tree.GetDragImageWindow().GetHandle();
  ASSERT_NE(image, nullptr);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(image, nullptr, &alpha, &flags));
  // 153 of 255 is 60 percent opacity.
  EXPECT_EQ(alpha, 153);
  EXPECT_TRUE(flags & LWA_ALPHA);
  EXPECT_TRUE(GetWindowLongW(image, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongW(image, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  EXPECT_TRUE(IsWindowVisible(image));
  // Still the keyboard's: the image never takes the focus.
  EXPECT_EQ(GetFocus(), Tree());

  // Over the middle of the folder: into it, and painted as a frame.
  const cPoint f = Middle(folder, 100);
  Move(f.x, f.y);
  // The middle of a parent row means position 1, into it. A leaf gives position 0, before it,
  // wherever the pointer is in its row.
  EXPECT_EQ(tree.GetDropTarget().item, folder);
  EXPECT_EQ(tree.GetDropTarget().position, 1);
  Paint();
  const cRect row = tree.GetItemRect(folder);
  // The pixel at the left edge, halfway down the row, belongs to the frame's left side.
  EXPECT_EQ(TestSkin::cClientPixels(Tree()).At(row.left, f.y), cTreeSkin::kDrop);
  // Over the other leaf: before it.
  const cPoint o = Middle(other, 100);
  Move(o.x, o.y);
  EXPECT_EQ(tree.GetDropTarget().item, other);
  EXPECT_EQ(tree.GetDropTarget().position, 0);
  // Returns to the folder, so that the release must report the latest target and not the leaf
  // passed on the way.
  Move(f.x, f.y);

  Up(f.x, f.y);
  // The release removes the image window, ends the drag and gives up the capture, and the owner
  // hears of one drop.
  EXPECT_FALSE(IsWindow(image));
  EXPECT_EQ(tree.GetDragKind(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  const std::vector<cRecord> drops = parent.Codes(cTreeWindow::kNotifyDrop);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].dropped, std::vector<cTreeItem*>{leaf});
  EXPECT_EQ(drops[0].target, folder);
  EXPECT_EQ(drops[0].position, 1);
}

TEST_F(TreeWindowTest, EscapeOrLostCaptureEndsADragWithoutADrop) {
  Make(Window::kTreeDragItems);
  Add(u"one");
  cTreeItem* leaf = Add(u"leaf");
  const cPoint p = Middle(leaf, 100);
  // Both ways run on the same tree, so the second round also shows that the first one left no drag
  // state behind.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    Down(p.x, p.y);
    Move(p.x, p.y + 10);
    HWND image = tree.GetDragImageWindow().GetHandle();
    ASSERT_NE(image, nullptr);
    if (way == 0) {
      Key(VK_ESCAPE);
    } else {
      // Windows tells the tree that its capture has gone to another window, which must end the
      // drag just as Escape does.
      SetCapture(parent.GetHandle());  // another window takes the mouse
      ReleaseCapture();
    }
    EXPECT_FALSE(IsWindow(image));
    EXPECT_EQ(tree.GetDragKind(), 0);
    // The button comes up after the drag has ended; this late release must not count as a drop.
    Up(p.x, p.y + 10);
  }
  EXPECT_TRUE(parent.Codes(cTreeWindow::kNotifyDrop).empty());
}

TEST_F(TreeWindowTest, ADropWithoutASelectedTopLevelItemSendsNothing) {
  Make(Window::kTreeDragItems);
  cTreeItem* folder = Add(u"folder");
  cTreeItem* child = Add(u"child", folder);
  tree.ExpandItem(folder, true);
  const cPoint p = Middle(child, 100);
  Down(p.x, p.y);
  // The child is selected but is not at the top level, so there is nothing to carry: the drag runs
  // as kind 2 without an image and ends without a notification.
  EXPECT_TRUE(child->IsSelected());
  Move(p.x, p.y + 20);
  EXPECT_EQ(tree.GetDragKind(), 2);
  EXPECT_EQ(tree.GetDragImageWindow().GetHandle(), nullptr);
  Up(p.x, p.y + 20);
  EXPECT_TRUE(parent.Codes(cTreeWindow::kNotifyDrop).empty());
}

TEST_F(TreeWindowTest, DragOutHandsTheDragToTheOwner) {
  Make(Window::kTreeDragItems | Window::kTreeDragOut);
  cTreeItem* leaf = Add(u"leaf");
  const cPoint p = Middle(leaf, 100);
  Down(p.x, p.y);
  // 3 across and 4 down make a distance of 5, past the limit of 4. With kTreeDragOut the tree then
  // tells the owner once and lets go of the mouse, without an image or a drag of its own.
  Move(p.x + 3, p.y + 4);
  EXPECT_EQ(tree.GetDragKind(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  const std::vector<cRecord> begins = parent.Codes(cTreeWindow::kNotifyBeginDrag);
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].item, leaf);
  EXPECT_EQ(tree.GetDragImageWindow().GetHandle(), nullptr);
}

TEST_F(TreeWindowTest, DeletingTheFocusItemsParentDuringAPendingClick) {
  Make(Window::kTreeDragItems);
  cTreeItem* folder = Add(u"folder");
  cTreeItem* child = Add(u"child", folder);
  tree.ExpandItem(folder, true);
  const cPoint p = Middle(child, 100);
  Down(p.x, p.y);
  Up(p.x, p.y);
  ASSERT_EQ(tree.GetFocusItem(), child);
  Down(p.x, p.y);  // on a selected item: pending
  ASSERT_TRUE(tree.IsPending());
  // The focus item and the pending click both refer to the child, directly or through its row, so
  // deleting its parent has to clear them along with the items.
  tree.DeleteChildren(tree.GetRoot());  // the folder and the child go
  EXPECT_EQ(tree.GetFocusItem(), nullptr);
  EXPECT_FALSE(tree.IsPending());
  parent.records.clear();
  cTreeItem* replacement = Add(u"new");  // a new row where the child was
  (void)replacement;
  // These finish the press that began before the deletion; no click may come of it.
  Move(p.x, p.y + 1);
  Up(p.x, p.y);
  Paint();
  // Only addresses are compared here, since both items have been deleted.
  for (const cRecord& r : parent.records) {
    EXPECT_NE(r.item, child);
    EXPECT_NE(r.item, folder);
  }
  EXPECT_TRUE(parent.Codes(cTreeWindow::kNotifyClick).empty());
}

TEST_F(TreeWindowTest, ImageIndexMinusTwoIsAskedUntilAnswered) {
  Make(0);
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(8, 8));
  picture.Fill(0xFF00FF00u);
  std::vector<Painter::cPicture*> pictures{&picture};
  tree.SetPictureList(&pictures);
  cTreeItem* item = Add(u"item");
  item->imageIndex = Window::kImageAskOwner;
  Paint();
  Paint();
  // The parent has not cleared the request, so each paint asks again. The running totals from here
  // are 2 unanswered, 3 after the empty answer and 4 after the real one.
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyImage).size(), 2u);
  EXPECT_EQ(item->imageIndex, Window::kImageAskOwner);

  parent.answer = cRecordingParent::kClearOnly;  // answers without an image
  Paint();
  // The request was cleared without an index, so the tree settles on -1, no image, and the next
  // paint does not ask.
  EXPECT_EQ(item->imageIndex, -1);
  Paint();
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyImage).size(), 3u);

  // Puts the leaf back to asking, which gives the owner another chance to supply an image.
  tree.ResetLeafImages();
  EXPECT_EQ(item->imageIndex, Window::kImageAskOwner);
  parent.answer = 0;
  Paint();
  EXPECT_EQ(item->imageIndex, 0);
  Paint();
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyImage).size(), 4u);
}

TEST_F(TreeWindowTest, ChecksExpandButtonsAndDoubleClicks) {
  Make(Window::kTreeCheckBoxes | Window::kTreeExpandButtons);
  cTreeItem* folder = Add(u"folder");
  cTreeItem* child = Add(u"child", folder);
  const cTreeWindow::cItemLayout layout = tree.GetItemLayout(folder);
  cPoint button{(layout.expandButton.left + layout.expandButton.right) / 2,
                (layout.expandButton.top + layout.expandButton.bottom) / 2};
  Down(button.x, button.y);
  Up(button.x, button.y);
  // A click on the button also notifies the owner, unlike a direct call of ExpandItem.
  EXPECT_TRUE(folder->IsExpanded());
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyExpand).size(), 1u);

  // Taken only now, because the child had no row until the folder was expanded.
  const cTreeWindow::cItemLayout childLayout = tree.GetItemLayout(child);
  const cPoint check{childLayout.checkBox.left + 1, childLayout.checkBox.top + 1};
  Down(check.x, check.y);
  Up(check.x, check.y);
  EXPECT_TRUE(child->state & Window::kItemChecked);
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyMark).size(), 1u);
  Paint();
  EXPECT_EQ(TestSkin::cClientPixels(Tree()).At(check.x, check.y), cTreeSkin::kCheck);

  const cPoint c = Middle(child);
  SendMessageW(Tree(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  const std::vector<cRecord> doubles = parent.Codes(cTreeWindow::kNotifyDoubleClick);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0].item, child);
  const cPoint f = Middle(folder);
  // On a parent row a double click toggles it, so the folder opened above closes again.
  SendMessageW(Tree(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(f.x, f.y));
  EXPECT_FALSE(folder->IsExpanded());
}

TEST_F(TreeWindowTest, KeysScrollTheFocusItemIntoView) {
  Make(0);
  cTreeItem* last = nullptr;
  for (int i = 0; i < 40; ++i) last = Add(u"row");
  Key(VK_UP);  // the last row
  EXPECT_EQ(tree.GetFocusItem(), last);
  const cRect view = tree.GetViewRect();
  // Forty leaf rows of 20 make 800 pixels, so the bar stands at 800 less the view height: 600 for
  // a view of 200. That puts the last row at the bottom edge.
  EXPECT_EQ(tree.GetBarPosition(1), 40 * 20 - view.Height());
  tree.EnsureVisible(tree.GetRoot()->children[0].get());
  EXPECT_EQ(tree.GetBarPosition(1), 0);
}

TEST_F(TreeWindowTest, SortChildrenUsesTheOwnersComparison) {
  Make(0);
  for (const char16_t* t : {u"c", u"a", u"b"}) Add(t);
  // Without a comparison set, sorting leaves the children in the order they were added.
  tree.SortChildren(tree.GetRoot());
  EXPECT_EQ(tree.GetRoot()->children[0]->text.View(), u"c");
  tree.SetSortComparison([](const cTreeItem* a, const cTreeItem* b) { return a->text.View().compare(b->text.View()); });
  tree.SortChildren(tree.GetRoot());
  EXPECT_EQ(tree.GetRoot()->children[0]->text.View(), u"a");
  EXPECT_EQ(tree.GetRoot()->children[2]->text.View(), u"c");
}

TEST_F(TreeWindowTest, ToolTipsGiveOnlyCutOffTexts) {
  Make(0);
  cTreeItem* shortItem = Add(u"short");
  std::u16string longText(200, u'x');
  longText[0] = u'L';
  cTreeItem* longItem = Add(longText.c_str());
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                             parent.GetHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(tip, nullptr);
  tree.RegisterToolTip(tip);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  // The notification carries no mouse position, so the real cursor is moved over the row before
  // the tree is asked. The question mark shows up if the tree leaves the buffer as it was, and
  // "(none)" if the text pointer is null.
  auto tipText = [&](const cTreeItem* item) {
    const cPoint m = Middle(item, 10);
    POINT screen{m.x, m.y};
    ClientToScreen(Tree(), &screen);
    SetCursorPos(screen.x, screen.y);
    NMTTDISPINFOW info = {};
    info.hdr.hwndFrom = tip;
    info.hdr.code = TTN_GETDISPINFOW;
    info.szText[0] = L'?';
    SendMessageW(Tree(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return std::u16string(reinterpret_cast<const char16_t*>(info.lpszText ? info.lpszText : L"(none)"));
  };
  EXPECT_EQ(tipText(shortItem), u"");
  const std::u16string cut = tipText(longItem);
  // The szText buffer holds 80 characters, which leaves 79 and the closing NUL.
  EXPECT_EQ(cut, longText.substr(0, 79));
  DestroyWindow(tip);
}

TEST_F(TreeWindowTest, APressHidesTheRenameBox) {
  Make(0);
  cTreeItem* item = Add(u"item");
  HWND box = tree.GetRenameBox().GetHandle();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(IsWindowVisible(box));
  // Shown directly, without starting a rename, so the test covers only the hiding. The same press
  // must still select the item.
  ShowWindow(box, SW_SHOW);
  const cPoint p = Middle(item);
  Down(p.x, p.y);
  Up(p.x, p.y);
  EXPECT_FALSE(IsWindowVisible(box));
  EXPECT_TRUE(item->IsSelected());
}

TEST_F(TreeWindowTest, AnOwnerDeletingItemsWhileTheClickIsToldStopsTheClick) {
  Make(0);
  cTreeItem* folder = Add(u"folder");
  cTreeItem* child = Add(u"child", folder);
  tree.ExpandItem(folder, true);
  // The owner empties the tree as soon as the selection changes.
  parent.onNotify = [&](const cRecord& r) {
    // This runs inside the tree's own handling of the press. When the notification returns, the
    // clicked item no longer exists, so the tree has to notice that and stop before it tells a
    // click or sets the focus.
    if (r.code == cTreeWindow::kNotifySelection) tree.DeleteChildren(tree.GetRoot());
  };
  const cPoint p = Middle(child);
  Down(p.x, p.y);
  Up(p.x, p.y);
  parent.onNotify = nullptr;
  EXPECT_EQ(tree.GetFocusItem(), nullptr);
  EXPECT_TRUE(parent.Codes(cTreeWindow::kNotifyClick).empty());
  EXPECT_TRUE(tree.GetRoot()->children.empty());
}

// A column header standing in for the core's header window.
class cFakeHeader : public Window::cTreeHeader {
 public:
  bool IsShown() const override { return shown; }
  // Showing and placing are only remembered, so a test can read what the tree asked for.
  void ShowHeader(bool show) override { shown = show; }
  void PlaceHeader(const cRect& rect) override { placed = rect; }
  std::int32_t GetHeaderHeight() const override { return placed.Height(); }
  std::vector<std::int32_t> GetColumnWidths() const override { return widths; }
  int GetColumnAlignment(int) const override { return 0; }
  int GetSortArrow(int column) const override { return column == 1 ? arrow : 0; }
  bool shown = false;
  cRect placed;
  std::vector<std::int32_t> widths{120, 80};
  int arrow = 0;
};

// Records each sort request instead of reordering rows, but still stores the column, because the
// next header click is judged against the remembered one.
class cSortingTree : public cTreeWindow {
 public:
  void SortByColumn(std::int64_t column, bool descending) override {
    sorts.push_back({column, descending});
    m_sortColumn = column;
  }
  std::vector<std::pair<std::int64_t, bool>> sorts;
};

TEST_F(TreeWindowTest, TheReportHeaderTakesTheTopAndSortsOnClicks) {
  cSortingTree sorting;
  ASSERT_TRUE(sorting.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::kTreeReport | Window::kTreeSortOnHeader,
                             cRect(0, 0, 300, 200), parent.GetHandle(), 8, nullptr));
  cFakeHeader header;
  sorting.SetHeader(&header);
  EXPECT_TRUE(header.shown);
  const std::int32_t height = sorting.GetMetrics().fontHeight + 4;
  EXPECT_EQ(header.placed, cRect(0, 0, 300, height));
  EXPECT_EQ(sorting.GetViewRect().top, height);
  cTreeItem* item = sorting.AddItem(u"name", -1, nullptr);
  item->SetColumnText(u"size");
  sorting.RecalcContentSize();
  // The first row starts under the header.
  RECT rect;
  GetClientRect(sorting.GetHandle(), &rect);
  // Five pixels below the header is already inside the first row, so the press must select the
  // item there.
  SendMessageW(sorting.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, height + 5));
  SendMessageW(sorting.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(150, height + 5));
  EXPECT_TRUE(item->IsSelected());

  // Clicks: a new column sorts descending when its arrow shows descending; the
  // remembered column reverses an ascending arrow.
  header.arrow = 2;
  // Column 1 is new and its arrow is 2, giving descending. It is then the remembered column, so
  // arrow 1 is reversed, again giving descending. Column 0 is new and has arrow 0, which gives
  // ascending.
  sorting.OnHeaderCommand(0, 1);
  header.arrow = 1;
  sorting.OnHeaderCommand(0, 1);
  sorting.OnHeaderCommand(0, 0);
  EXPECT_EQ(sorting.sorts, (std::vector<std::pair<std::int64_t, bool>>{{1, true}, {1, true}, {0, false}}));

  // A grid tree hides the header at its next layout.
  sorting.ModifyStyle(0, Window::kTreeGrid);
  sorting.RecalcLayout();
  EXPECT_FALSE(header.shown);
  EXPECT_EQ(sorting.GetViewRect().top, 0);
  // The header is declared after the tree and so is destroyed before it; detaching it first keeps
  // the tree from holding a pointer to it.
  sorting.SetHeader(nullptr);
  sorting.Destroy();
}

TEST_F(TreeWindowTest, DropMarksBeforeARowAndAfterTheLast) {
  Make(Window::kTreeDragItems);
  cTreeItem* first = Add(u"first");
  cTreeItem* second = Add(u"second");
  const cPoint p = Middle(first, 100);
  Down(p.x, p.y);
  const cPoint s = Middle(second, 100);
  // The target is a leaf, so the mark is a line before it. The pixels are read at x = 250, beyond
  // these short texts, where the selection colour does not reach.
  Move(s.x, s.y);
  ASSERT_EQ(tree.GetDropTarget().item, second);
  Paint();
  const cRect row = tree.GetItemRect(second);
  {
    const TestSkin::cClientPixels pixels(Tree());
    // A 2-pixel line across at the row's top.
    EXPECT_EQ(pixels.At(250, row.top), cTreeSkin::kDrop);
    EXPECT_EQ(pixels.At(250, row.top + 1), cTreeSkin::kDrop);
    EXPECT_EQ(pixels.At(250, row.top + 2), cTreeSkin::kRow);
  }
  // Below every row: no target, and the line goes after the last row.
  Move(s.x, row.bottom + 40);
  EXPECT_EQ(tree.GetDropTarget().item, nullptr);
  Paint();
  {
    const TestSkin::cClientPixels pixels(Tree());
    EXPECT_EQ(pixels.At(250, row.bottom), cTreeSkin::kDrop);
    EXPECT_EQ(pixels.At(250, row.bottom + 1), cTreeSkin::kDrop);
    EXPECT_EQ(pixels.At(250, row.top), cTreeSkin::kRow);
  }
  Up(s.x, row.bottom + 40);
  const std::vector<cRecord> drops = parent.Codes(cTreeWindow::kNotifyDrop);
  ASSERT_EQ(drops.size(), 1u);
  // A drop below the last row is still told to the owner; the null target means after the last
  // item.
  EXPECT_EQ(drops[0].target, nullptr);
  EXPECT_EQ(drops[0].dropped, std::vector<cTreeItem*>{first});
  // Once dropped, no mark is left.
  Paint();
  EXPECT_EQ(TestSkin::cClientPixels(Tree()).At(250, row.bottom), cTreeSkin::kBack);
}

// Left collapses an expanded parent in place; on a collapsed parent (or a leaf) it moves
// the focus and the selection up to the parent, and on a top-level item it does nothing.
TEST_F(TreeWindowTest, LeftCollapsesAnOpenParentAndElseClimbsToTheParent) {
  Make(0);
  cTreeItem* top = Add(u"top");
  cTreeItem* middle = Add(u"middle", top);
  // The leaf makes middle a parent that stays collapsed, which is the case where Left has to climb
  // and not collapse.
  Add(u"leaf", middle);
  tree.ExpandItem(top, true);
  ASSERT_TRUE(top->IsExpanded());
  ASSERT_FALSE(middle->IsExpanded());
  tree.SetSelectedItem(middle);
  parent.records.clear();

  // A collapsed parent: up to its parent, which alone is selected.
  Key(VK_LEFT);
  EXPECT_EQ(tree.GetFocusItem(), top);
  EXPECT_TRUE(top->IsSelected());
  EXPECT_FALSE(middle->IsSelected());
  EXPECT_FALSE(middle->IsExpanded());
  EXPECT_TRUE(top->IsExpanded());
  // Moving up tells one selection, for the item that gained it, and no expand notification, as no
  // row opened or closed.
  ASSERT_EQ(parent.Codes(cTreeWindow::kNotifySelection).size(), 1u);
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifySelection)[0].item, top);
  EXPECT_TRUE(parent.Codes(cTreeWindow::kNotifyExpand).empty());

  // An expanded parent collapses and keeps the focus.
  parent.records.clear();
  Key(VK_LEFT);
  EXPECT_EQ(tree.GetFocusItem(), top);
  EXPECT_FALSE(top->IsExpanded());
  // Closing a row is told with the same code as opening it, so an owner has to look at the item's
  // state to tell which happened.
  ASSERT_EQ(parent.Codes(cTreeWindow::kNotifyExpand).size(), 1u);
  EXPECT_EQ(parent.Codes(cTreeWindow::kNotifyExpand)[0].item, top);

  // A collapsed top-level parent: its parent is the root, so nothing happens.
  parent.records.clear();
  Key(VK_LEFT);
  EXPECT_EQ(tree.GetFocusItem(), top);
  EXPECT_TRUE(top->IsSelected());
  EXPECT_TRUE(parent.records.empty());
}

}  // namespace
