// The preview worker and the list's preview and apply on real documents, with a
// queue in place of the panel's posted commands and slow fake filters.
#include "filterui/filter_preview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "document/shape.h"
#include "editor/doc_fixture.h"
#include "editor/filter_progress.h"
#include "editor/tools/filter_tool.h"
#include "editor/update_hints.h"
#include "filters/blur_filters.h"
#include "filters/core/catalogue.h"
#include "filters/levels_curves_filters.h"
#include "filterui/filter_progress_display.h"
#include "foundation/parallel.h"
#include "raster/canvas.h"
#include "raster/kept_buffers.h"
#include "resources/resource_ids.h"

namespace {

using namespace EditorTest;
using Clock = std::chrono::steady_clock;

std::uint32_t Pixel(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* px = p.PixelAt(x, y);
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

void Put(Painter::cPicture& p, int x, int y, std::uint32_t c) {
  std::uint8_t* px = p.PixelAt(x, y);
  px[0] = c & 0xFF, px[1] = c >> 8 & 0xFF, px[2] = c >> 16 & 0xFF, px[3] = c >> 24;
}

// Writes source XOR mask into the target, row by row, sleeping per row and
// stopping at a cancel unless told to ignore it for a while. The area it needs
// reaches `reach` beyond the request.
class cSlowFilter : public Morlaven::cFilterOf<cSlowFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&, const cRect&,
             Pattern::cProgress& progress) override {
    ++*applies;
    *lastMask = mask;
    progress.SetRange(source.height);
    const auto start = Clock::now();
    for (int y = 0; y < source.height; ++y) {
      if (progress.IsCancelled() && Clock::now() - start >= std::chrono::milliseconds(ignoreCancelMs)) return false;
      progress.SetPos(y);
      std::this_thread::sleep_for(std::chrono::microseconds(rowDelayUs));
      for (int x = 0; x < source.width; ++x) {
        std::uint32_t c = Pixel(source, x, y) ^ mask;
        if (reach && !(Pixel(source, x, y) >> 24)) c = 0xFF00FF00u;  // the spill
        Put(target, x, y, c);
      }
    }
    // A filter that ignored its cancel may still end on it.
    while (ignoreCancelMs && Clock::now() - start < std::chrono::milliseconds(ignoreCancelMs))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !progress.IsCancelled();
  }
  cRect& RequiredArea(cRect& out, const cRect& request, const Morlaven::cPictureSize&) const override {
    out = {request.left - reach, request.top - reach, request.right + reach, request.bottom + reach};
    return out;
  }
  std::uint32_t mask = 0x00FFFFFFu;
  int rowDelayUs = 0;
  int ignoreCancelMs = 0;
  int reach = 0;
  std::shared_ptr<std::atomic<int>> applies = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<std::uint32_t>> lastMask = std::make_shared<std::atomic<std::uint32_t>>(0);
};

// The panel's message queue: commands posted by the worker, taken on this thread.
class cQueue : public cFilterPreviewOwner {
 public:
  void PostPreviewCommand(std::int32_t command) override {
    std::lock_guard<std::mutex> hold(m_lock);
    m_commands.push_back(command);
    m_wake.notify_all();
  }
  // The next command; 0 when none came in time.
  std::int32_t Take(int timeoutMs = 5000) {
    std::unique_lock<std::mutex> hold(m_lock);
    if (!m_wake.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return !m_commands.empty(); })) return 0;
    const std::int32_t c = m_commands.front();
    m_commands.pop_front();
    return c;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::int32_t> m_commands;
};

std::int32_t RunAndTake(cFilterPreviewThread& worker, cQueue& queue);

class cSite : public cFilterPreviewSite {
 public:
  std::int32_t RunWaitingDialog(const std::u16string& text, std::int32_t range) override {
    ++waits;
    name = text;
    open = true;
    ended = 0;
    while (!ended) {
      const std::int32_t c = queue->Take();
      if (!c) break;
      commands.push_back(c);
      if (c == kPreviewCancelledCommand) preview->OnPreviewCancelled();
      else preview->OnPreviewDone();
      if (cancelOnFirst && !ended) preview->CancelWaiting();
    }
    open = false;
    return ended;
  }
  void EndWaitingDialog(std::int32_t result) override { ended = result; }
  bool WaitingDialogOpen() override { return open; }
  bool ViewRect(cRect& rect) override {
    rect = view;
    return hasView;
  }
  cQueue* queue = nullptr;
  cFilterPreview* preview = nullptr;
  std::vector<std::int32_t> commands;
  std::u16string name;
  int waits = 0;
  std::int32_t ended = 0;
  bool open = false, cancelOnFirst = false, hasView = false;
  cRect view;
};

class cAnsweringHost : public cRecordingHost {
 public:
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t) override {
    questions.push_back(Narrow(text));
    return answer;
  }
  std::int32_t answer = 7;
  std::vector<std::string> questions;
};

class Preview : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    SetDocHost(&asking);
    asking.active = &doc;
    ASSERT_TRUE(doc.NewBlank({16, 16}));
    asking.active = &doc;
    image = Add(Root(), MakeImage(u"A", {4, 4, 12, 12}, 0xFF102030u));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) Put(image->picture, x, y, 0xFF000000u | std::uint32_t(y * 8 + x));
    doc.Select(image, false, false);
    doc.SetModified(false);
    table.resize(68);
    auto filter = std::make_unique<cSlowFilter>();
    slow = filter.get();
    table[3].filter = std::move(filter);
    table[3].textId = IDS_FILTER_GAUSSIAN_BLUR;
    preview.SetTable(&table);
    preview.SetDocument(&doc);
    preview.Worker().StartThread();
    site.queue = &queue;
    site.preview = &preview;
  }
  void TearDown() override {
    preview.Worker().Shutdown();
    DocFixture::TearDown();
  }
  // Hands queued commands to the preview until none comes for a while.
  void Pump(int quietMs = 300) {
    while (const std::int32_t c = queue.Take(quietMs)) {
      commands.push_back(c);
      if (c == kPreviewCancelledCommand) preview.OnPreviewCancelled();
      else preview.OnPreviewDone();
    }
  }
  cMvImage* Current() { return dynamic_cast<cMvImage*>(doc.GetCurrentObject()); }
  // The pixel the preview shows at a canvas point.
  std::uint32_t Shown(int x, int y) {
    const std::uint8_t* px = preview.ShownPixelAt(x, y);
    EXPECT_NE(px, nullptr);
    return px ? std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0] : 0u;
  }

  cAnsweringHost asking;
  cQueue queue;
  cSite site;
  cFilterPreview preview{queue, site};
  cFilterTable table;
  cSlowFilter* slow = nullptr;
  cMvImage* image = nullptr;
  std::vector<std::int32_t> commands;
};

TEST(PreviewWorker, SourceRectangles) {
  struct {
    cRect bounds;
    cPoint canvas;
    cRect expected;
  } const cases[] = {
      {{4, 4, 12, 12}, {16, 16}, {0, 0, 16, 16}},        // inside: the canvas
      {{-4, -6, 4, 4}, {16, 16}, {-4, -6, 16, 16}},      // off the canvas: the union
      {{10, 2, 30, 40}, {16, 16}, {0, 0, 30, 40}},
      {{0, 0, 0, 0}, {16, 16}, {0, 0, 16, 16}},          // empty bounds: the canvas
      {{5, 5, 5, 9}, {16, 16}, {0, 0, 16, 16}},
      {{2, 3, 6, 7}, {0, 0}, {2, 3, 6, 7}},              // zero canvas: the bounds alone
      {{2, 3, 6, 7}, {16, 0}, {2, 3, 6, 7}},
      {{0, 0, 0, 0}, {0, 0}, {0, 0, 0, 0}},              // nothing at all
  };
  for (const auto& c : cases) EXPECT_EQ(cFilterPreviewThread::SourceRectFor(c.bounds, c.canvas), c.expected);

  cQueue queue;
  cFilterPreviewThread worker;
  worker.StartThread();
  Morlaven::cMvImage object;
  ASSERT_TRUE(object.CreatePicture({4, 4}, u"o"));
  object.picture.Fill(0xFF112233u);
  object.SetPosition(-2, -2);
  ASSERT_TRUE(worker.SetSource(&queue, {8, 8}, object, nullptr));
  EXPECT_EQ(worker.GetSourceRect(), (cRect{-2, -2, 8, 8}));
  EXPECT_EQ(Pixel(worker.GetSource(), 0, 0), 0xFF112233u);   // the object at (-2, -2)
  EXPECT_EQ(Pixel(worker.GetSource(), 4, 4), 0u);            // the canvas beyond it
  EXPECT_EQ(worker.GetVisibleRect(), (cRect{-2, -2, 2, 2}));  // its bounds
  // A zero canvas with an empty object: nothing to make, the source stays.
  Morlaven::cMvImage empty;
  EXPECT_FALSE(worker.SetSource(&queue, {0, 0}, empty, nullptr));
  EXPECT_EQ(worker.GetSourceRect(), (cRect{-2, -2, 8, 8}));
  // A visible rectangle off the source: no Apply, and 33135.
  const cRect off{50, 50, 60, 60};
  ASSERT_TRUE(worker.SetSource(&queue, {8, 8}, object, &off));
  cSlowFilter filter;
  worker.SetFilter(filter);
  EXPECT_EQ(worker.GetRequiredArea(), cRect());
  worker.Start();
  EXPECT_EQ(queue.Take(), kPreviewCancelledCommand);
  worker.CommandHandled();
  EXPECT_EQ(*filter.applies, 0);
  worker.Shutdown();
}

// Writes source XOR mask on even columns only and leaves the rest of its
// target as it was: a filter that does not write its whole target.
class cEvenColumnsFilter : public Morlaven::cFilterOf<cEvenColumnsFilter> {
 public:
  bool WritesWholeTarget() const override { return false; }
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&, const cRect&,
             Pattern::cProgress&) override {
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; x += 2) Put(target, x, y, Pixel(source, x, y) ^ 0x00FF00FFu);
    return true;
  }
};

// The result of a finished run against the rule read literally: the whole
// source copied into a fresh picture, then the filter over the required area.
void ExpectRunResult(cFilterPreviewThread& worker, Morlaven::cFilter& filter, const char* what) {
  const cRect s = worker.GetSourceRect(), r = worker.GetRequiredArea();
  Painter::cPicture expected;
  ASSERT_TRUE(expected.CreateCopy(worker.GetSource()));
  const cRect local{r.left - s.left, r.top - s.top, r.right - s.left, r.bottom - s.top};
  Painter::cPicture sourceView, targetView;
  sourceView.AttachRect(worker.GetSource(), &local);
  targetView.AttachRect(expected, &local);
  Pattern::cProgress progress;
  ASSERT_TRUE(filter.Apply(targetView, sourceView, r, {0, 0, worker.GetCanvasSize().x, worker.GetCanvasSize().y},
                           progress));
  int differing = 0;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) differing += Pixel(worker.GetResult(), x, y) != Pixel(expected, x, y);
  EXPECT_EQ(differing, 0) << what;
}

TEST(PreviewWorker, EveryRunStartsFromTheSourceWhateverTheLastOneWrote) {
  // Scrolls, a cancelled run that wrote part of its area, filters that write
  // their whole target and one that does not: after each finished run the
  // result is the source filtered over the required area and the source
  // elsewhere.
  cQueue queue;
  cFilterPreviewThread worker;
  worker.StartThread();
  Morlaven::cMvImage object;
  ASSERT_TRUE(object.CreatePicture({40, 64}, u"o"));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 40; ++x) Put(object.picture, x, y, 0xFF000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 4));
  object.SetPosition(2, 1);
  ASSERT_TRUE(worker.SetSource(&queue, {44, 66}, object, nullptr));
  Morlaven::cBoxBlurFilter box;
  box.radius = 2;
  cSlowFilter xorFilter;
  cEvenColumnsFilter even;
  struct cStep {
    cRect visible;
    Morlaven::cFilter* filter;
    bool cancel;
  } const steps[] = {
      {{2, 1, 42, 65}, &box, false},   {{10, 20, 30, 40}, &even, false}, {{0, 0, 25, 50}, &xorFilter, true},
      {{14, 8, 40, 30}, &box, false},  {{4, 30, 20, 60}, &xorFilter, false},
      {{12, 26, 30, 44}, &even, false}, {{0, 0, 44, 66}, &box, false},
  };
  for (const cStep& step : steps) {
    worker.SetVisibleRect(step.visible);
    if (step.cancel) {
      xorFilter.rowDelayUs = 2000;
      worker.SetFilter(*step.filter);
      const int before = *xorFilter.applies;
      worker.Start();
      while (*xorFilter.applies == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_TRUE(worker.CancelAndWait());
      EXPECT_EQ(queue.Take(), kPreviewCancelledCommand);
      worker.CommandHandled();
      xorFilter.rowDelayUs = 0;
      continue;
    }
    worker.SetFilter(*step.filter);
    ASSERT_EQ(RunAndTake(worker, queue), kPreviewDoneCommand);
    ExpectRunResult(worker, *step.filter, typeid(*step.filter).name());
  }
  worker.Shutdown();
}

// The box blur's working picture (its rows' pass, of the required area's size)
// stays kept between runs, which then take it back, with the result as a run on
// fresh memory gives it; half a second without a run frees it.
TEST(PreviewWorker, WorkingPicturesAreKeptBetweenRunsAndFreedWhenIdle) {
  Painter::ReleaseKeptBuffers();
  cQueue queue;
  cFilterPreviewThread worker;
  worker.StartThread();
  Morlaven::cMvImage object;
  ASSERT_TRUE(object.CreatePicture({90, 70}, u"o"));
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) Put(object.picture, x, y, 0xFF000000u | std::uint32_t(x * 2) << 8 | std::uint32_t(y * 3));
  ASSERT_TRUE(worker.SetSource(&queue, {90, 70}, object, nullptr));
  Morlaven::cBoxBlurFilter box;
  box.radius = 3;
  for (int threads : {1, 8}) {
    Parallel::SetThreadCount(threads);
    for (int run = 0; run < 3; ++run) {
      worker.SetFilter(box);
      ASSERT_EQ(RunAndTake(worker, queue), kPreviewDoneCommand);
      EXPECT_EQ(Painter::KeptBufferBytes(), 90u * 70 * 4) << threads << " " << run;
      ExpectRunResult(worker, box, "box");
      Painter::FillKeptBuffers(std::uint8_t(0x37 * (run + 1)));
    }
  }
  Parallel::SetThreadCount(0);
  for (int i = 0; i < 300 && Painter::KeptBufferBytes() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Painter::KeptBufferBytes(), 0u);
  worker.Shutdown();
}

TEST(PreviewWorker, SetFilterDuringARunWaitsForIt) {
  cQueue queue;
  cFilterPreviewThread worker;
  worker.StartThread();
  Morlaven::cMvImage object;
  ASSERT_TRUE(object.CreatePicture({8, 200}, u"o"));
  object.picture.Fill(0xFF000000u);
  ASSERT_TRUE(worker.SetSource(&queue, {8, 200}, object, nullptr));
  cSlowFilter filter;
  filter.rowDelayUs = 2000;  // 400 ms unless cancelled
  worker.SetFilter(filter);
  worker.Start();
  while (*filter.applies == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  cSlowFilter other;
  const auto start = Clock::now();
  worker.SetFilter(other);
  // The running filter was stopped and had returned: its run ends cancelled.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(queue.Take(), kPreviewCancelledCommand);
  worker.CommandHandled();
  EXPECT_FALSE(worker.IsBusy());
  // The next run uses the new clone and starts from the unfiltered source.
  worker.Start();
  EXPECT_EQ(queue.Take(), kPreviewDoneCommand);
  worker.CommandHandled();
  EXPECT_EQ(*other.applies, 1);
  EXPECT_EQ(Pixel(worker.GetResult(), 3, 150), 0xFFFFFFFFu);
  worker.Start();  // the same clone again: the same result, not filtered twice
  EXPECT_EQ(queue.Take(), kPreviewDoneCommand);
  worker.CommandHandled();
  EXPECT_EQ(Pixel(worker.GetResult(), 3, 150), 0xFFFFFFFFu);
  worker.Shutdown();
}

TEST(PreviewWorker, ShutdownMidRunReturnsQuicklyAndAWorkerIgnoringCancelKeepsItsPictures) {
  cQueue queue;
  Morlaven::cMvImage object, other;
  ASSERT_TRUE(object.CreatePicture({8, 400}, u"o"));
  object.picture.Fill(0xFF000000u);
  ASSERT_TRUE(other.CreatePicture({3, 3}, u"p"));
  other.picture.Fill(0xFFFFFFFFu);
  {
    cFilterPreviewThread worker;
    worker.StartThread();
    ASSERT_TRUE(worker.SetSource(&queue, {8, 400}, object, nullptr));
    cSlowFilter filter;
    filter.rowDelayUs = 5000;  // two seconds unless cancelled
    worker.SetFilter(filter);
    worker.Start();
    while (*filter.applies == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = Clock::now();
    worker.Shutdown();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FALSE(worker.HasThread());
  }
  cQueue second;  // the first worker's last command is in the first queue
  cFilterPreviewThread worker;
  worker.StartThread();
  ASSERT_TRUE(worker.SetSource(&second, {8, 400}, object, nullptr));
  cSlowFilter stubborn;
  stubborn.ignoreCancelMs = 600;
  worker.SetFilter(stubborn);
  worker.Start();
  while (*stubborn.applies == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::uint8_t* before = worker.GetSource().PixelAt(0, 0);
  EXPECT_FALSE(worker.CancelAndWait(100));
  // The running filter still writes the pictures: a new source is refused.
  EXPECT_FALSE(worker.SetSource(&second, {8, 400}, other, nullptr));
  EXPECT_EQ(worker.GetSource().PixelAt(0, 0), before);
  EXPECT_EQ(worker.GetSourceRect(), (cRect{0, 0, 8, 400}));
  EXPECT_EQ(second.Take(), kPreviewCancelledCommand);
  worker.CommandHandled();
  EXPECT_TRUE(worker.SetSource(&second, {8, 400}, other, nullptr));
  worker.Shutdown();
}

TEST(PreviewWorker, ProgressFromTheWorkerNeverWaitsForTheOwner) {
  cStoredFilterProgress& display = StoredFilterProgress();
  std::atomic<int> notices{0};
  display.statusChanged = [&] { ++notices; };
  SetFilterProgressDisplay(&display);
  cQueue queue;
  cFilterPreviewThread worker;
  worker.StartThread();
  Morlaven::cMvImage object;
  ASSERT_TRUE(object.CreatePicture({8, 300}, u"o"));
  object.picture.Fill(0xFF000000u);
  ASSERT_TRUE(worker.SetSource(&queue, {8, 300}, object, nullptr));
  cSlowFilter filter;
  filter.rowDelayUs = 1000;
  worker.SetFilter(filter);
  worker.Start();
  while (display.StatusPos() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(display.StatusRange(), 300);
  // The owner's thread waits here; the worker's reports still go through and it stops.
  const auto start = Clock::now();
  EXPECT_TRUE(worker.CancelAndWait());
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_GT(notices.load(), 20);
  EXPECT_EQ(queue.Take(), kPreviewCancelledCommand);
  worker.Shutdown();
  SetFilterProgressDisplay(nullptr);
  display.statusChanged = nullptr;
}

TEST_F(Preview, AQuickSeriesOfChangesCostsOneRestartWithTheLastValues) {
  slow->rowDelayUs = 20000;  // 16 source rows: 320 ms a run
  preview.SetCurrentIndex(3);
  preview.RefreshPreview();
  while (*slow->applies == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (std::uint32_t i = 1; i <= 20; ++i) {
    slow->mask = i;
    preview.RefreshPreview();
    EXPECT_TRUE(preview.RestartPending());
  }
  Pump(800);
  EXPECT_EQ(commands, (std::vector<std::int32_t>{kPreviewCancelledCommand, kPreviewDoneCommand}));
  EXPECT_EQ(*slow->applies, 2);
  EXPECT_EQ(*slow->lastMask, 20u);
  EXPECT_TRUE(preview.IsPreviewShown());
  // The preview shows the last run's result over the image.
  EXPECT_EQ(Shown(4, 4), 0xFF000000u ^ 20u);
  EXPECT_EQ(Shown(11, 11), (0xFF000000u | 63u) ^ 20u);
  EXPECT_EQ(Shown(3, 3), 0u);  // outside the shown area
  EXPECT_EQ(preview.GetShownArea(), (cRect{4, 4, 12, 12}));
}

TEST_F(Preview, AScrolledViewLeavesNothingOfTheLastShownArea) {
  // The view moves over the image between runs, with and without a selection
  // region: the preview shows the result over the new shown area and,
  // everywhere else, zeros (the source under a region), whatever was shown before.
  for (bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "with a region" : "without a region");
    Painter::cRegionMask& region = doc.GetRegion();
    if (mixed) {
      ASSERT_TRUE(region.Create(12, 12));
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) region.At(x, y) = 255;
      region.x = 2, region.y = 2, region.empty = false;
    }
    site.hasView = true;
    preview.SetCurrentIndex(3);
    const cRect views[] = {{0, 0, 9, 9}, {6, 3, 16, 10}, {5, 5, 7, 16}, {0, 0, 16, 16}, {9, 9, 11, 11}};
    for (const cRect& view : views) {
      site.view = view;
      preview.RefreshPreview();
      Pump(100);
      ASSERT_TRUE(preview.IsPreviewShown());
      const cRect shown = preview.GetShownArea();
      const Painter::cPicture& source = preview.Worker().GetSource();
      int wrong = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const bool inside = x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom;
          const std::uint32_t want = inside ? Pixel(source, x, y) ^ 0x00FFFFFFu : mixed ? Pixel(source, x, y) : 0u;
          wrong += Shown(x, y) != want;
        }
      EXPECT_EQ(wrong, 0) << "view " << view.left << ", " << view.top << ", " << view.right << ", " << view.bottom;
    }
    preview.Deselect();
    region.Release();
    region.empty = true;
  }
}

TEST_F(Preview, ApplyInsideThePictureIsOneUndoStepAndUndoRestoresIt) {
  preview.SetCurrentIndex(3);
  preview.RefreshPreview();
  Pump();
  ASSERT_TRUE(preview.ResultValid());
  Painter::cPicture before;
  before.CreateCopy(image->picture);
  preview.OnOK();
  EXPECT_EQ(site.waits, 0);  // a valid result: no waiting
  cMvImage* now = Current();
  ASSERT_NE(now, image);
  EXPECT_EQ(now->GetBounds(false), (cRect{4, 4, 12, 12}));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(now->picture, x, y), Pixel(before, x, y) ^ 0x00FFFFFFu);
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetNewestUndo()->GetName().c_str()), "Gaussian Blur");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(preview.IsPreviewShown());
  doc.Undo();
  cMvImage* back = Current();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetBounds(false), (cRect{4, 4, 12, 12}));
  ASSERT_EQ(back->picture.width, 8);
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(std::memcmp(back->picture.PixelAt(0, y), before.PixelAt(0, y), 32), 0) << y;
}

TEST_F(Preview, SpillEnlargesThePictureAndMovesIt) {
  slow->reach = 1;
  preview.SetCurrentIndex(3);
  preview.RefreshPreview();
  Pump();
  preview.OnOK();
  cMvImage* now = Current();
  EXPECT_EQ(now->GetBounds(false), (cRect{3, 3, 13, 13}));
  EXPECT_EQ(Pixel(now->picture, 0, 0), 0xFF00FF00u);                      // the spill
  EXPECT_EQ(Pixel(now->picture, 1, 1), 0xFF000000u ^ 0x00FFFFFFu);        // the old corner, filtered
  EXPECT_EQ(Pixel(now->picture, 9, 9), 0xFF00FF00u);
}

TEST_F(Preview, SelectionCoverageMixesTheResult) {
  // Old pixels 0, the filter's 0xFFFFFFFF; coverage 0, 128 and 255 along one row.
  image->picture.Fill(0);
  slow->mask = 0xFFFFFFFFu;
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.Create(3, 1));
  region.At(0, 0) = 0, region.At(1, 0) = 128, region.At(2, 0) = 255;
  region.x = 5, region.y = 6, region.empty = false;
  preview.SetCurrentIndex(3);
  preview.RefreshPreview();
  Pump();
  ASSERT_TRUE(preview.IsPreviewShown());
  const Painter::cPicture& work = doc.GetStrokePicture();
  EXPECT_EQ(Pixel(work, 5, 6), 0u);
  EXPECT_EQ(Pixel(work, 6, 6), 0x80808080u);
  EXPECT_EQ(Pixel(work, 7, 6), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(work, 8, 6), 0u);
  preview.OnOK();
  cMvImage* now = Current();
  EXPECT_EQ(now->GetBounds(false), (cRect{4, 4, 12, 12}));
  EXPECT_EQ(Pixel(now->picture, 1, 2), 0u);
  EXPECT_EQ(Pixel(now->picture, 2, 2), 0x80808080u);
  EXPECT_EQ(Pixel(now->picture, 3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(now->picture, 4, 2), 0u);
  EXPECT_EQ(Pixel(now->picture, 2, 3), 0u);
}

TEST_F(Preview, ShapesAskBeforeTheyBecomeImages) {
  auto shape = std::make_unique<Morlaven::cMvStockShape>();
  shape->name.Assign(u"S");
  Morlaven::cMvStockShape* s = Add(Root(), std::move(shape));
  doc.Select(s, false, false);
  doc.SetModified(false);
  preview.SetCurrentIndex(3);
  EXPECT_FALSE(preview.ApplyToObject(doc, s));
  ASSERT_EQ(asking.questions.size(), 1u);
  EXPECT_NE(asking.questions[0].find("Rasterize"), std::string::npos);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_EQ(doc.GetCurrentObject(), s);
  asking.answer = 6;  // Yes: one entry swaps it for an image
  preview.ApplyToObject(doc, s);
  EXPECT_EQ(asking.questions.size(), 2u);
  if (doc.GetCurrentObject() != s) {
    EXPECT_NE(dynamic_cast<cMvImage*>(doc.GetCurrentObject()), nullptr);
    EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  }
}

TEST_F(Preview, NoPartialResultIsApplied) {
  slow->rowDelayUs = 20000;
  preview.SetCurrentIndex(3);
  preview.RefreshPreview();
  while (*slow->applies == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  // The run is dropped half-way (another document, a tool switch).
  preview.Worker().CancelNoWait();
  Pump();
  EXPECT_EQ(commands, (std::vector<std::int32_t>{kPreviewCancelledCommand}));
  EXPECT_FALSE(preview.ResultValid());
  // OK runs again and waits for the whole result.
  preview.OnOK();
  EXPECT_EQ(site.waits, 1);
  EXPECT_EQ(site.name, u"Gaussian Blur");
  EXPECT_EQ(site.ended, 1);
  cMvImage* now = Current();
  ASSERT_NE(now, image);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(Pixel(now->picture, x, y), (0xFF000000u | std::uint32_t(y * 8 + x)) ^ 0x00FFFFFFu) << x << "," << y;
}

TEST_F(Preview, CancellingTheWaitAppliesNothing) {
  slow->rowDelayUs = 20000;
  preview.SetCurrentIndex(3);
  preview.RefreshPreview();
  site.cancelOnFirst = true;
  while (*slow->applies == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  slow->mask = 7;
  preview.RefreshPreview();  // a change: the running result is stale
  preview.OnOK();
  EXPECT_EQ(site.ended, 2);
  EXPECT_EQ(Current(), image);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  Pump();
}

TEST_F(Preview, AClippedRequestIsRunInFullBeforeApply) {
  site.hasView = true;
  site.view = {0, 0, 8, 8};
  preview.SetCurrentIndex(3);
  preview.RefreshPreview();
  Pump();
  EXPECT_EQ(preview.GetShownArea(), (cRect{4, 4, 8, 8}));
  EXPECT_FALSE(preview.ResultValid());
  preview.OnOK();
  EXPECT_EQ(site.waits, 1);
  cMvImage* now = Current();
  ASSERT_NE(now, image);
  EXPECT_EQ(Pixel(now->picture, 7, 7), (0xFF000000u | 63u) ^ 0x00FFFFFFu);
}

// A picture with detail everywhere, opaque, with a transparent corner.
void FillPhoto(Painter::cPicture& p) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t r = (x * 37 + y * 11) & 0xFF, g = (x * x + 3 * y) & 0xFF, b = (200 - x * y) & 0xFF;
      Put(p, x, y, (x < 3 && y < 3 ? 0u : 0xFF000000u) | r << 16 | g << 8 | b);
    }
}

std::int32_t RunAndTake(cFilterPreviewThread& worker, cQueue& queue) {
  worker.Start();
  const std::int32_t c = queue.Take();
  worker.CommandHandled();
  return c;
}

TEST(PreviewClip, EachLocalFiltersClippedRequestEqualsTheFullOne) {
  cFilterTable table;
  BuildFilterTable(table);
  Morlaven::cMvImage object;
  ASSERT_TRUE(object.CreatePicture({48, 36}, u"photo"));
  FillPhoto(object.picture);
  cQueue queue;
  cFilterPreviewThread worker;
  worker.StartThread();
  const cRect clip{13, 9, 31, 24};
  int local = 0;
  for (std::int32_t i = 0; i < 68; ++i) {
    Morlaven::cFilter& filter = *table[std::size_t(i)].filter;
    if (!cFilterPreview::IsLocalFilter(i, filter)) continue;
    ++local;
    ASSERT_TRUE(worker.SetSource(&queue, {48, 36}, object, nullptr));
    worker.SetFilter(filter);
    ASSERT_EQ(RunAndTake(worker, queue), kPreviewDoneCommand) << i;
    Painter::cPicture full;
    full.CreateCopy(worker.GetResult());
    worker.SetVisibleRect(clip);
    worker.SetFilter(filter);
    ASSERT_EQ(RunAndTake(worker, queue), kPreviewDoneCommand) << i;
    int differing = 0;
    for (int y = clip.top; y < clip.bottom; ++y)
      for (int x = clip.left; x < clip.right; ++x) differing += Pixel(worker.GetResult(), x, y) != Pixel(full, x, y);
    EXPECT_EQ(differing, 0) << "filter " << i;
  }
  EXPECT_GE(local, 35);
  worker.Shutdown();
}

// The on-canvas road: the document renders the edited layer through the filter
// tool, which lays the worker's shown result inside the shown area and the work
// picture around it. Against the rule read literally (one canvas-sized picture
// holding the last finished result over the shown area and zeros elsewhere, the
// source under a region, laid with the layer's mode and opacity), byte for byte,
// for the composite each refresh leaves and for a whole render, on 1 and 8
// threads, as the view scrolls, a region comes and goes and the layer's mode,
// opacity and place change (a layer reaching past the canvas's left edge).
class cReferenceDraw : public Morlaven::cMvObject::cObjectDrawMethod {
 public:
  bool IsToolBusy() override { return false; }
  void DrawObject(Painter::cCanvas& canvas, Morlaven::cMvObject& object) override {
    if (&object != edited) {
      object.Draw(canvas, cMatrix3::Identity());
      return;
    }
    auto& graphic = static_cast<Morlaven::cMvGraphic&>(object);
    canvas.Blend({0, 0}, *picture, {0, 0, picture->width, picture->height}, graphic.blendMode, graphic.opacity);
  }
  Morlaven::cMvObject* edited = nullptr;
  const Painter::cPicture* picture = nullptr;
};

class cToolSite : public cFilterToolSite {
 public:
  std::int32_t GetFilterIndex() override { return preview->GetCurrentIndex(); }
  Morlaven::cFilter* GetSharedFilter(std::int32_t) override { return nullptr; }
  void RefreshFilterDialog(std::int32_t) override {}
  void RestartPreview() override {}
  bool IsPreviewShown() override { return preview->IsPreviewShown(); }
  const Painter::cPicture* ShownResult(cRect& area, cPoint& origin) override {
    return preview->ShownResult(area, origin);
  }
  void HidePreview() override {}
  void SetPreviewSource(Morlaven::cMvGraphic*) override {}
  void ApplyFilter() override {}
  void DeselectFilter() override {}
  cFilterPreview* preview = nullptr;
};

class PreviewRender : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({300, 200}));
    host.active = &doc;
    host.tool = &tool;
    tool.SetDocument(&doc);
    toolSite.preview = &preview;
    SetFilterToolSite(&toolSite);
    table.resize(68);
    auto box = std::make_unique<Morlaven::cBoxBlurFilter>();
    box->radius = 2;
    table[2].filter = std::move(box);
    preview.SetTable(&table);
    preview.SetDocument(&doc);
    preview.Worker().StartThread();
    site.queue = &queue;
    site.preview = &preview;
  }
  void TearDown() override {
    preview.Worker().Shutdown();
    SetFilterToolSite(nullptr);
    Parallel::SetThreadCount(0);
    DocFixture::TearDown();
  }
  // Hands commands to the preview until its run is shown (or none comes).
  void Pump() {
    while (const std::int32_t c = queue.Take(2000)) {
      if (c == kPreviewCancelledCommand) preview.OnPreviewCancelled();
      else preview.OnPreviewDone();
      if (!preview.Worker().IsBusy() && !preview.RestartPending()) return;
    }
  }
  // The rule's picture for the last finished run.
  Painter::cPicture RulePicture() {
    Painter::cPicture rule;
    EXPECT_TRUE(rule.Create32(300, 200));
    rule.Fill(0);
    const cRect s = preview.Worker().GetSourceRect();
    const Painter::cPicture& source = preview.Worker().GetSource();
    const Painter::cPicture& result = preview.Worker().GetResult();
    const Painter::cRegionMask& region = doc.GetRegion();
    const cRect a = preview.GetShownArea();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        const bool inside = x >= a.left && x < a.right && y >= a.top && y < a.bottom;
        if (region.empty) {
          if (inside) Put(rule, x, y, Pixel(result, x - s.left, y - s.top));
          continue;
        }
        Put(rule, x, y, Pixel(source, x - s.left, y - s.top));
        if (!inside || x < region.x || y < region.y || x >= region.x + region.width || y >= region.y + region.height)
          continue;
        LerpPixel(rule.PixelAt(x, y), Pixel(result, x - s.left, y - s.top), region.ValueAt(x, y));
      }
    return rule;
  }

  cQueue queue;
  cSite site;
  cFilterPreview preview{queue, site};
  cFilterTable table;
  cFilterTool tool;
  cToolSite toolSite;
};

TEST_F(PreviewRender, TheCanvasShowsThePreviewAsOnePictureHoldingItWould) {
  cMvImage* below = Add(Root(), MakeImage(u"Below", {0, 0, 300, 200}, 0xFF204060u));
  FillPhoto(below->picture);
  cMvImage* edited = Add(Root(), MakeImage(u"Edited", {-10, 5, 250, 160}));
  for (int y = 0; y < 155; ++y)
    for (int x = 0; x < 260; ++x)
      Put(edited->picture, x, y,
          std::uint32_t((x * 3 + y) % 5 == 0 ? 0 : (x + 2 * y) % 7 == 0 ? 0x80 : 0xFF) << 24 |
              std::uint32_t(x * 7 & 0xFF) << 16 | std::uint32_t(y * 5 & 0xFF) << 8 | std::uint32_t((x ^ y) & 0xFF));
  cMvImage* above = Add(Root(), MakeImage(u"Above", {200, 100, 280, 190}, 0x80FF8000u));
  above->blendMode = 14;  // multiply
  doc.Select(edited, false, false);
  site.hasView = true;
  struct cStep {
    cRect view;
    std::int32_t mode, opacity;
    bool region;
  } const steps[] = {
      {{0, 0, 300, 200}, 0, 255, false},  {{20, 10, 140, 90}, 0, 255, false},   {{100, 60, 300, 200}, 0, 128, false},
      {{0, 0, 300, 200}, 0, 255, true},   {{40, 30, 200, 150}, 14, 200, false}, {{5, 5, 60, 60}, 19, 255, true},
      {{90, 0, 300, 120}, 24, 255, false}, {{0, 0, 300, 200}, 28, 180, false},
  };
  // Then with the edited layer at the bottom of the stack: the render lays the
  // preview over the cleared canvas in one pass, without the clear.
  for (bool bottom : {false, true})
  for (int threads : {1, 8}) {
    if (bottom && Root().children.front().get() == below) Root().children.erase(Root().children.begin());
    Parallel::SetThreadCount(threads);
    preview.SetCurrentIndex(2);
    doc.GetScene().Render(nullptr, nullptr);
    const cStep* last = nullptr;
    for (const cStep& step : steps) {
      SCOPED_TRACE(testing::Message() << threads << " threads, view " << step.view.left << "," << step.view.top
                                      << " mode " << step.mode << " region " << step.region << " bottom " << bottom);
      edited->blendMode = step.mode;
      edited->opacity = std::uint8_t(step.opacity);
      Painter::cRegionMask& region = doc.GetRegion();
      if (step.region) {
        ASSERT_TRUE(region.Create(120, 90));
        for (int y = 0; y < 90; ++y)
          for (int x = 0; x < 120; ++x) region.At(x, y) = std::uint8_t(x * 2 + y);
        region.x = 30, region.y = 20, region.empty = false;
      } else {
        region.Release();
        region.empty = true;
      }
      site.view = step.view;
      // A changed region or mode redraws the canvas; a scroll alone leaves the
      // refresh to the preview's own dirty rectangles.
      if (!last || last->mode != step.mode || last->opacity != step.opacity || last->region != step.region)
        doc.AddDirtyRect({0, 0, 300, 200});
      last = &step;
      preview.RefreshPreview();
      Pump();
      ASSERT_TRUE(preview.IsPreviewShown());
      const Painter::cPicture rule = RulePicture();
      cReferenceDraw reference;
      reference.edited = edited;
      reference.picture = &rule;
      Painter::cPicture refreshed;
      refreshed.CreateCopy(doc.GetScene().composite);
      doc.GetScene().Render(nullptr, &reference);
      Painter::cPicture expected;
      expected.CreateCopy(doc.GetScene().composite);
      cMvDoc::cEditingObjectDrawMethod road(doc, &tool);
      doc.GetScene().Render(nullptr, &road);
      int differing = 0, refreshedDiffering = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
          differing += Pixel(doc.GetScene().composite, x, y) != Pixel(expected, x, y);
          refreshedDiffering += Pixel(refreshed, x, y) != Pixel(expected, x, y);
        }
      EXPECT_EQ(differing, 0);
      EXPECT_EQ(refreshedDiffering, 0);
    }
    preview.Deselect();
  }
}

// A layer alone on the canvas is laid over zeros in one pass: its clear pixels
// (alpha 0 with colour bytes left in them by the filter) show as zeros, the
// others as they are, at each edge of views whose rows end off the groups the
// lay takes at once (widths of 17, 133 and 300), at the canvas's edges and over
// a layer reaching off the canvas; at half opacity the general lay. Against the
// rule's picture laid by Blend on a cleared canvas, on 1 and 8 threads.
TEST_F(PreviewRender, TheClearPixelsOfALayerAloneShowAsZerosAtEveryViewEdge) {
  auto keep = std::make_unique<cSlowFilter>();
  keep->mask = 0x00A5C3E1u;  // colours change, alpha stays
  table[5].filter = std::move(keep);
  cMvImage* edited = Add(Root(), MakeImage(u"Edited", {-7, 3, 293, 197}));
  for (int y = 0; y < 194; ++y)
    for (int x = 0; x < 300; ++x) {
      const int cx = x - 7;  // canvas column
      const bool clear = (x * 5 + y) % 9 == 0 || cx == 16 || cx == 149 || cx == 299 || cx == 0 || cx == 283;
      const std::uint32_t a = clear ? 0u : (x + y) % 4 == 0 ? 1u : (x + y) % 4 == 1 ? 0x7Fu : 0xFFu;
      Put(edited->picture, x, y, a << 24 | std::uint32_t((x * 11 + 1) & 0xFF) << 16 | std::uint32_t((y * 3 + 2) & 0xFF) << 8 | 0x5Au);
    }
  doc.Select(edited, false, false);
  site.hasView = true;
  const cRect views[] = {{0, 0, 300, 200}, {17, 9, 150, 101}, {0, 1, 17, 40}, {283, 0, 300, 200}, {0, 190, 300, 200}};
  for (int threads : {1, 8})
    for (int opacity : {255, 128})
      for (const cRect& view : views) {
        SCOPED_TRACE(testing::Message() << threads << " threads, opacity " << opacity << ", view " << view.left << ","
                                        << view.top << " to " << view.right << "," << view.bottom);
        Parallel::SetThreadCount(threads);
        edited->opacity = std::uint8_t(opacity);
        site.view = view;
        preview.SetCurrentIndex(5);
        doc.AddDirtyRect({0, 0, 300, 200});
        preview.RefreshPreview();
        Pump();
        ASSERT_TRUE(preview.IsPreviewShown());
        Painter::cPicture shown;
        ASSERT_TRUE(shown.CreateCopy(doc.GetScene().composite));
        const Painter::cPicture rule = RulePicture();
        cReferenceDraw reference;
        reference.edited = edited;
        reference.picture = &rule;
        doc.GetScene().Render(nullptr, &reference);
        int differing = 0, clearShown = 0;
        for (int y = 0; y < 200; ++y)
          for (int x = 0; x < 300; ++x) {
            differing += Pixel(shown, x, y) != Pixel(doc.GetScene().composite, x, y);
            clearShown += Pixel(rule, x, y) >> 24 == 0 && Pixel(rule, x, y) != 0 && Pixel(shown, x, y) == 0;
          }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(clearShown, 0);  // the case at hand: clear pixels with colour bytes were there
      }
  preview.Deselect();
}

}  // namespace

// What the preview shows of the view is what the apply then leaves there: a box
// blur, a Gaussian with a fractional radius (its kernel reaches past the area it
// reports) and levels, at 1 and 8 threads, with views across the layer's edge and
// over the part of a layer lying off the canvas. The expected pixels come from the
// filter run once over the whole source (the layer over the union of its bounds and
// the canvas); the screen is compared before and after the apply. Then a run
// cancelled half-way leaves the shown preview as it was, on the screen too.
TEST_F(PreviewRender, ThePreviewOfTheViewIsWhatTheApplyLeavesThere) {
  auto gaussian = std::make_unique<Morlaven::cGaussianBlurFilter>(2.5f);
  auto levels = std::make_unique<Morlaven::cLevelFilter>();
  levels->channels[3].inputBlack = 40;
  levels->channels[3].gamma = 1.7f;
  levels->channels[2].outputWhite = 200;
  table[3].filter = std::move(gaussian);
  table[24].filter = std::move(levels);
  auto slow = std::make_unique<cSlowFilter>();
  cSlowFilter* slowFilter = slow.get();
  slowFilter->rowDelayUs = 3000;
  table[5].filter = std::move(slow);
  site.hasView = true;
  struct cCase {
    const char* what;
    cRect layer, view;
  } const cases[] = {
      {"view across the layer's right and bottom edges", {40, 30, 250, 170}, {200, 120, 300, 200}},
      {"view inside the layer", {40, 30, 250, 170}, {90, 60, 190, 140}},
      {"layer off the canvas's top-left corner", {-23, -17, 210, 150}, {0, 0, 120, 90}},
      {"view across the layer's left edge off the canvas", {-23, -17, 210, 150}, {0, 40, 60, 200}},
  };
  for (std::int32_t index : {2, 3, 24})
    for (int threads : {1, 8})
      for (const cCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << index << ", " << threads << " threads, " << c.what);
        Parallel::SetThreadCount(threads);
        // A new document's worth of state: no earlier object can pass for the new one.
        preview.SetDocument(nullptr);
        ASSERT_TRUE(doc.NewBlank({300, 200}));
        preview.SetDocument(&doc);
        cMvImage* edited = Add(Root(), MakeImage(u"Edited", c.layer));
        FillPhoto(edited->picture);
        doc.Select(edited, false, false);
        doc.AddDirtyRect({0, 0, 300, 200});
        // The rule: the filter over the area it asks for around the whole layer,
        // on the layer over the union of its bounds and the canvas, one thread.
        const cRect s = cFilterPreviewThread::SourceRectFor(edited->GetBounds(true), {300, 200});
        Painter::cPicture source, expected;
        ASSERT_TRUE(source.Create32(s.right - s.left, s.bottom - s.top));
        source.Fill(0);
        CopyPictureAt(source, {c.layer.left - s.left, c.layer.top - s.top}, edited->picture);
        ASSERT_TRUE(expected.CreateCopy(source));
        {
          Parallel::SetThreadCount(1);
          std::unique_ptr<Morlaven::cFilter> rule = table[std::size_t(index)].filter->Clone();
          cRect r;
          rule->RequiredArea(r, c.layer, {300, 200});
          r = {std::max(r.left, s.left), std::max(r.top, s.top), std::min(r.right, s.right), std::min(r.bottom, s.bottom)};
          const cRect local{r.left - s.left, r.top - s.top, r.right - s.left, r.bottom - s.top};
          Painter::cPicture sourceView, targetView;
          sourceView.AttachRect(source, &local);
          targetView.AttachRect(expected, &local);
          Pattern::cProgress progress;
          ASSERT_TRUE(rule->Apply(targetView, sourceView, r, {0, 0, 300, 200}, progress));
          Parallel::SetThreadCount(threads);
        }
        site.view = c.view;
        preview.SetCurrentIndex(index);
        preview.RefreshPreview();
        Pump();
        ASSERT_TRUE(preview.IsPreviewShown());
        int differing = 0;
        for (int y = c.view.top; y < c.view.bottom; ++y)
          for (int x = c.view.left; x < c.view.right; ++x) {
            const std::uint8_t* shown = preview.ShownPixelAt(x, y);
            differing += !shown || std::memcmp(shown, expected.PixelAt(x - s.left, y - s.top), 4) != 0;
          }
        EXPECT_EQ(differing, 0);
        Painter::cPicture previewed;
        ASSERT_TRUE(previewed.CreateCopy(doc.GetScene().composite));

        // A run cancelled half-way shows nothing of its own.
        preview.SetCurrentIndex(5);
        const int applies = *slowFilter->applies;
        preview.RefreshPreview();
        while (*slowFilter->applies == applies) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        preview.CancelWaiting();
        Pump();
        preview.SetCurrentIndex(index);
        ASSERT_TRUE(preview.IsPreviewShown());
        doc.AddDirtyRect({0, 0, 300, 200});
        doc.UpdateAllViews(nullptr, MvHint::kRect, nullptr);
        int stale = 0, moved = 0;
        for (int y = c.view.top; y < c.view.bottom; ++y)
          for (int x = c.view.left; x < c.view.right; ++x) {
            const std::uint8_t* shown = preview.ShownPixelAt(x, y);
            stale += !shown || std::memcmp(shown, expected.PixelAt(x - s.left, y - s.top), 4) != 0;
            moved += Pixel(doc.GetScene().composite, x, y) != Pixel(previewed, x, y);
          }
        EXPECT_EQ(stale, 0);
        EXPECT_EQ(moved, 0);

        // The apply runs the filter over the whole layer; the screen keeps the view.
        preview.RefreshPreview();
        Pump();
        preview.OnOK();
        ASSERT_NE(doc.GetEditTarget(), edited);
        int applied = 0;
        for (int y = c.view.top; y < c.view.bottom; ++y)
          for (int x = c.view.left; x < c.view.right; ++x)
            applied += Pixel(doc.GetScene().composite, x, y) != Pixel(previewed, x, y);
        EXPECT_EQ(applied, 0);
        preview.Deselect();
      }
}
