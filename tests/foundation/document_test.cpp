/*
 * Exercises how a document passes updates to its views, and how it keeps its title, path and
 * modified flag. The fixture registers three recording views that append to one shared vector, so
 * a test can compare receivers, order and arguments in a single check. Linking takes two separate
 * calls, AddView on the document and SetDocument on the view, and removal from the list does not
 * undo the second. Small local view classes change the list from inside OnUpdate, which pins down
 * what an update already under way must do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/document.h"

namespace {

using Pattern::cDocument;
using Pattern::cView;

// One OnUpdate call as its receiver saw it. The defaulted comparison takes pointers by address, so
// two equal vectors mean the same calls in the same order.
struct Notice {
  const cView* receiver;
  const cView* sender;
  std::uint32_t hint;
  void* data;
  bool operator==(const Notice&) const = default;
};

class cRecordingView : public cView {
 public:
  explicit cRecordingView(std::vector<Notice>& notices) : notices_(notices) {}
  void OnUpdate(cView* sender, std::uint32_t hint, void* data) override {
    notices_.push_back({this, sender, hint, data});
  }

 private:
  // Borrowed from the fixture and shared by its views; the vector has to outlive them.
  std::vector<Notice>& notices_;
};

class DocumentViews : public ::testing::Test {
 protected:
  DocumentViews() : a(notices), b(notices), c(notices), stranger(notices) {
    // stranger is left out, so tests have a view the document does not list.
    for (cView* v : {&a, &b, &c}) {
      doc.AddView(v);
      v->SetDocument(&doc);
    }
  }
  // Declared before the views that refer to it: members are destroyed in reverse order, so the
  // vector goes after them.
  std::vector<Notice> notices;
  cDocument doc;
  cRecordingView a, b, c, stranger;
};

TEST_F(DocumentViews, UpdateReachesEveryViewButTheSenderWithHintAndData) {
  int payload = 0;
  struct Case {
    const char* name;
    cView* sender;
    std::vector<const cView*> reached;
  };
  // Only a listed sender is skipped: with b sending, a and c are told, while stranger as sender
  // excludes nobody and three notices arrive.
  const Case cases[] = {
      {"view sends", &b, {&a, &c}},
      {"first view sends", &a, {&b, &c}},
      {"no sender", nullptr, {&a, &b, &c}},
      {"sender not shown", &stranger, {&a, &b, &c}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one vector, so notices of the previous case must go first.
    notices.clear();
    doc.UpdateAllViews(k.sender, 0x8001u, &payload);
    std::vector<Notice> expected;
    // Expected notices follow the order in which the views were added.
    for (const cView* v : k.reached) expected.push_back({v, k.sender, 0x8001u, &payload});
    EXPECT_EQ(notices, expected);
  }
}

TEST_F(DocumentViews, ViewListKeepsEachViewOnceAndForgetsRemovedOnes) {
  // b is already listed and null is not a view, so the count stays at 3.
  doc.AddView(&b);
  doc.AddView(nullptr);
  EXPECT_EQ(doc.GetViewCount(), 3u);
  doc.RemoveView(&b);
  // Removing an unlisted view changes nothing: 3 minus b leaves 2, and a and c keep their order.
  doc.RemoveView(&stranger);
  ASSERT_EQ(doc.GetViewCount(), 2u);
  EXPECT_EQ(doc.GetView(0), &a);
  EXPECT_EQ(doc.GetView(1), &c);
  EXPECT_EQ(b.GetDocument(), &doc);  // the caller detaches the view itself
  doc.UpdateAllViews(nullptr, 1, nullptr);
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(DocumentViews, ViewThatLeavesDuringTheUpdateIsSafe) {
  class cLeavingView : public cView {
   public:
    // Goes through GetDocument, which is null until SetDocument is called, so the view must be
    // attached before the update starts.
    void OnUpdate(cView*, std::uint32_t, void*) override { GetDocument()->RemoveView(this); }
  } leaver;
  doc.AddView(&leaver);
  leaver.SetDocument(&doc);
  doc.UpdateAllViews(nullptr, 2, nullptr);
  // The leaver was the fourth view; its own removal brings the count back to 3, and the recording
  // views each still get their notice.
  EXPECT_EQ(doc.GetViewCount(), 3u);
  EXPECT_EQ(notices.size(), 3u);
}

TEST_F(DocumentViews, ViewThatLeavesInTheMiddleDoesNotHideTheNextOne) {
  class cLeavingView : public cView {
   public:
    void OnUpdate(cView*, std::uint32_t, void*) override { GetDocument()->RemoveView(this); }
  } leaver;
  // Rebuilds the list as a, leaver, c. When leaver drops out, c moves into its place, and a loop
  // that simply stepped to the next index would pass over c.
  doc.RemoveView(&b);
  doc.RemoveView(&c);
  // The casts give both list elements one type, which the range-for needs to deduce the list.
  for (cView* v : {static_cast<cView*>(&leaver), static_cast<cView*>(&c)}) doc.AddView(v);
  leaver.SetDocument(&doc);
  doc.UpdateAllViews(nullptr, 3, nullptr);
  EXPECT_EQ(notices, (std::vector<Notice>{{&a, nullptr, 3, nullptr}, {&c, nullptr, 3, nullptr}}));
  EXPECT_EQ(doc.GetViewCount(), 2u);
}

TEST_F(DocumentViews, ViewRemovedByAnotherDuringTheUpdateGetsNoNotice) {
  class cClosingView : public cView {
   public:
    explicit cClosingView(cView* other) : other_(other) {}
    void OnUpdate(cView*, std::uint32_t, void*) override { GetDocument()->RemoveView(other_); }

   private:
    cView* other_;
  } closer(&c);
  // Moves c behind closer, giving a, b, closer, c. The update reaches closer first, so c is
  // already off the list when its turn would come.
  doc.RemoveView(&c);
  doc.AddView(&closer);
  doc.AddView(&c);
  closer.SetDocument(&doc);
  doc.UpdateAllViews(nullptr, 4, nullptr);
  EXPECT_EQ(notices, (std::vector<Notice>{{&a, nullptr, 4, nullptr}, {&b, nullptr, 4, nullptr}}));
}

TEST(Document, NoViewsIgnoresUpdates) {
  cDocument doc;
  doc.UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
  EXPECT_EQ(doc.GetViewCount(), 0u);
}

TEST(Document, StartsUntitledUnmodifiedWithoutTabImage) {
  cDocument doc;
  // An empty string can still own a storage block; title and path are expected to have one from
  // the start.
  EXPECT_TRUE(doc.GetTitle().HasBlock());
  EXPECT_TRUE(doc.GetTitle().IsEmpty());
  EXPECT_TRUE(doc.GetPath().HasBlock());
  EXPECT_TRUE(doc.GetPath().IsEmpty());
  EXPECT_EQ(doc.GetTabImage(), -1);
  EXPECT_FALSE(doc.IsModified());
  cView view;
  EXPECT_EQ(view.GetDocument(), nullptr);
}

TEST(Document, SetPathTakesTheFileNameAsTitle) {
  struct Case {
    const char16_t* path;
    const char16_t* title;
  };
  // The title is what follows the last separator of either kind, so "C:/Pictures/sub\beach.png"
  // gives "beach.png". One document runs through the cases, so the last one also shows an empty
  // path replacing an earlier title.
  const Case cases[] = {
      {u"C:\\Pictures\\holiday.tmv", u"holiday.tmv"},
      {u"C:/Pictures/sub\\beach.png", u"beach.png"},
      {u"C:\\Pictures\\", u"C:\\Pictures\\"},  // ends in a separator: the whole path
      {u"untitled", u"untitled"},
      {u"", u""},
  };
  cDocument doc;
  for (const Case& k : cases) {
    doc.SetPath(k.path);
    EXPECT_TRUE(doc.GetPath() == k.path);
    EXPECT_TRUE(doc.GetTitle() == k.title);
  }
}

TEST(Document, SetModifiedIsTheHookDerivedDocumentsExtend) {
  class cFramedDocument : public cDocument {
   public:
    void SetModified(bool modified) override {
      // The base call stores the flag that IsModified reports; the override only adds the title
      // change.
      cDocument::SetModified(modified);
      SetTitle(modified ? u"picture*" : u"picture");
    }
  } framed;
  // Calling through the base type proves that SetModified is dispatched virtually.
  cDocument& doc = framed;
  doc.SetModified(true);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.GetTitle() == u"picture*");
  doc.SetModified(false);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.GetTitle() == u"picture");
}

}  // namespace
