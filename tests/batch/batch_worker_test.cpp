// Output names and the batch worker: pieces, serial numbers, dates, case
// rules, the skip rule, collisions, pause and resume, and parallel steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <tuple>

#include "batch/batch_test_util.h"
#include "batch/batch_thread.h"
#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/pictures/jpeg_file.h"
#include "filters/core/catalogue.h"

using namespace Morlaven;
using BatchTest::cFolder;
using BatchTest::FileBytes;

namespace {

std::u16string U(const Container::cWideString& s) { return s.IsEmpty() ? u"" : std::u16string(s.c_str()); }
std::string A(const std::u16string& s) { return std::string(s.begin(), s.end()); }

const cBatchDate kDate{2026, 3, 4};

std::u16string Name(const cBatchJob& job, const char16_t* path, std::uint64_t index, cBatchDate date = kDate) {
  return U(BuildBatchOutputName(job, path, index, date));
}

}  // namespace

TEST(BatchNames, SerialNumbersPadToTheDigits) {
  cBatchJob job;
  job.outputFolderMode = 0;
  job.namePieces[0].kind = 3;
  job.serialDigits = 3;
  for (int i = 0; i < 12; ++i) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "C:\\p\\%03d.jpg", i + 1);
    EXPECT_EQ(A(Name(job, u"C:\\p\\x.jpg", std::uint64_t(i))), expected);
  }
  job.serialStart = 995;
  EXPECT_EQ(Name(job, u"C:\\p\\x.jpg", 4), u"C:\\p\\999.jpg");
  EXPECT_EQ(Name(job, u"C:\\p\\x.jpg", 5), u"C:\\p\\1000.jpg");  // the sixth file
  job.serialDigits = 1;
  job.serialStart = 0;
  EXPECT_EQ(Name(job, u"C:\\p\\x.jpg", 0), u"C:\\p\\0.jpg");
}

TEST(BatchNames, PiecesFoldersAndCaseRules) {
  struct Case {
    const char* what;
    std::function<void(cBatchJob&)> set;
    const char16_t* path;
    std::uint64_t index;
    const char16_t* expected;
  };
  auto newPicture = [](cBatchJob& j) {
    j.namePieces[0] = {1, u"New Picture"};  // the English text of IDS_NEW
    j.namePieces[1] = {2, u"Document"};
    j.namePieces[2] = {3, u"Serial"};
  };
  const Case cases[] = {
      {"text, name and serial into the sub-folder", newPicture, u"D:\\pics\\photo.JPG", 2,
       u"D:\\pics\\New\\New Picturephoto3.JPG"},
      {"upper-case name leaves folder and extension", [&](cBatchJob& j) { newPicture(j); j.upperCaseName = true; },
       u"D:\\pics\\photo.jpg", 0, u"D:\\pics\\New\\NEW PICTUREPHOTO1.jpg"},
      {"png converted and upper-cased", [](cBatchJob& j) { j.namePieces[0] = {2, u""}; j.changeFormat = true;
         j.formatExtension = u"png"; j.upperCaseExtension = true; },
       u"D:\\a\\b.jpg", 0, u"D:\\a\\New\\b.PNG"},
      {"convert on without an extension keeps the source's", [](cBatchJob& j) { j.namePieces[0] = {2, u""};
         j.changeFormat = true; },
       u"D:\\a\\b.Tga", 0, u"D:\\a\\New\\b.Tga"},
      {"mode 0 with the name alone is the source", [](cBatchJob& j) { j.outputFolderMode = 0; j.namePieces[0] = {2, u""}; },
       u"D:\\a\\b.jpg", 0, u"D:\\a\\b.jpg"},
      {"mode 2 into the chosen folder", [](cBatchJob& j) { j.outputFolderMode = 2; j.chosenFolder = u"E:\\out";
         j.namePieces[0] = {2, u""}; },
       u"D:\\a\\b.jpg", 0, u"E:\\out\\b.jpg"},
      {"mode 2 without a folder starts at the root", [](cBatchJob& j) { j.outputFolderMode = 2; j.namePieces[0] = {2, u""}; },
       u"D:\\a\\b.jpg", 0, u"\\b.jpg"},
      {"a source's slashes are kept", [](cBatchJob& j) { j.namePieces[0] = {2, u""}; }, u"/home/u/c.d.png", 0,
       u"/home/u/New/c.d.png"},
      {"a dot in a folder is no extension", [](cBatchJob& j) { j.outputFolderMode = 0; j.namePieces[0] = {2, u""}; },
       u"D:\\a.b\\file", 0, u"D:\\a.b\\file."},
      {"date piece", [](cBatchJob& j) { j.namePieces[0] = {5, u"Date"}; j.namePieces[1] = {1, u"_"}; },
       u"D:\\a\\b.jpg", 0, u"D:\\a\\New\\20260304_.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cBatchJob job;
    c.set(job);
    EXPECT_EQ(Name(job, c.path, c.index), c.expected);
  }
}

TEST(BatchNames, DatePatterns) {
  struct Case {
    const char16_t* pattern;
    cBatchDate date;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"yyyymmdd", {2026, 3, 4}, u"20260304"},
      {u"YYYYMMDD", {2026, 3, 4}, u"20260304"},     // capitals read as small letters
      {u"", {2026, 11, 25}, u"20261125"},           // empty: yyyymmdd
      {u"yy.mm", {2026, 12, 9}, u"26.12"},
      {u"dd-mm-yyyy", {999, 1, 31}, u"31-01- 999"},  // "%4d" pads with a space
      {u"photo", {2026, 3, 4}, u"photo"},           // no token: copied
      {u"yyyyy", {2026, 3, 4}, u"2026y"},
      {u"Day dd", {2026, 3, 4}, u"day 04"},         // only the "dd" is a token
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(A(c.pattern));
    EXPECT_EQ(U(BatchDateText(c.pattern, c.date)), c.expected);
  }
}

namespace {

// Records what the worker tells, in order, and waits for the end of a run.
class cRecorder : public cBatchOwner {
 public:
  struct cReport {
    std::uint64_t index;
    std::u16string path;
    bool ok;
    std::u16string name;
  };
  void BatchStarted(std::uint64_t count) override { started = count; }
  void BatchFileDone(std::uint64_t index, const Container::cWideString& path, bool ok,
                     const Container::cWideString& newName) override {
    std::lock_guard<std::mutex> hold(lock);
    reports.push_back({index, U(path), ok, U(newName)});
    if (onFile) onFile(reports.size());
    changed.notify_all();
  }
  void BatchFinished() override {
    std::lock_guard<std::mutex> hold(lock);
    ++finished;
    changed.notify_all();
  }
  bool WaitFinished(int count = 1) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(60), [&] { return finished >= count; });
  }
  std::mutex lock;
  std::condition_variable changed;
  std::vector<cReport> reports;
  std::function<void(std::size_t)> onFile;
  int finished = 0;
  std::uint64_t started = 0;
};

void SavePicture(const std::u16string& path, int w, int h, std::uint32_t seed) {
  Painter::cPicture p;
  p.Create32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, 0xFF000000u | ((x * 7 + y * 13 + seed * 31) & 0xFFFFFF));
  cMvPictureFileFactory factory;
  PictureFile::cPictureSaveOptions options;
  ASSERT_TRUE(factory.SavePicture(p, path.c_str(), options)) << A(path);
}

Painter::cPicture LoadPicture(const std::u16string& path) {
  Painter::cPicture p;
  cMvPictureFileFactory factory;
  factory.LoadPicture(p, path.c_str());
  Painter::cPicture argb;
  argb.Assign(p);
  return argb;
}

// Runs the list to its end and answers the reports.
std::vector<cRecorder::cReport> RunAll(const cBatchJob& job, const std::vector<std::u16string>& paths,
                                       const cMvScene* scene = nullptr, int threads = 1) {
  cRecorder owner;
  cBatchThread worker;
  worker.threads = threads;
  worker.clock = [] { return kDate; };
  worker.Init(&job, scene, paths, &owner);
  EXPECT_EQ(owner.started, paths.size());
  worker.Start();
  worker.StartRun();
  EXPECT_TRUE(owner.WaitFinished());
  worker.Pause(true);
  EXPECT_EQ(owner.finished, 1);  // once
  EXPECT_EQ(worker.Index(), 0u);
  worker.Stop();
  return owner.reports;
}

}  // namespace

// Files whose rows left the list after Init are neither converted nor reported, one at a
// time or several a step; the others keep their place (and serial) in the list.
TEST(BatchWorker, FilesNoLongerListedArePassedOver) {
  struct cCase {
    int threads;
    std::vector<int> kept;
  };
  const cCase cases[] = {{1, {0, 2, 3, 5}}, {3, {0, 2, 3, 5}}, {3, {5}}, {1, {}}, {3, {}}};
  for (const cCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.kept.size() << " kept");
    cFolder folder;
    std::vector<std::u16string> paths;
    for (int i = 0; i < 6; ++i) {
      paths.push_back(folder.File("p" + std::to_string(i) + ".bmp"));
      SavePicture(paths.back(), 8, 6, std::uint32_t(i));
    }
    std::vector<std::u16string> listed;
    for (int i : c.kept) listed.push_back(paths[std::size_t(i)]);
    cBatchJob job;
    job.namePieces[0] = {1, u"out"};
    job.namePieces[1] = {3, u""};
    cRecorder owner;
    cBatchThread worker;
    worker.threads = c.threads;
    worker.clock = [] { return kDate; };
    worker.Init(&job, nullptr, paths, &owner);
    worker.KeepOnly(listed);
    worker.Start();
    worker.StartRun();
    ASSERT_TRUE(owner.WaitFinished());
    worker.Pause(true);
    worker.Stop();
    ASSERT_EQ(owner.reports.size(), c.kept.size());
    for (std::size_t r = 0; r < c.kept.size(); ++r) {
      EXPECT_EQ(owner.reports[r].index, std::uint64_t(c.kept[r]));
      EXPECT_EQ(owner.reports[r].path, listed[r]);
      EXPECT_TRUE(owner.reports[r].ok);
    }
    for (int i = 0; i < 6; ++i) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), i) != c.kept.end();
      EXPECT_EQ(std::filesystem::exists(folder.path / "New" / ("out" + std::to_string(i + 1) + ".bmp")), kept) << i;
    }
  }
}

TEST(BatchWorker, ReportsEveryFileInOrderAndFinishesOnce) {
  cFolder folder;
  std::vector<std::u16string> paths;
  for (int i = 0; i < 4; ++i) {
    paths.push_back(folder.File("p" + std::to_string(i) + ".bmp"));
    SavePicture(paths.back(), 8 + i, 6, std::uint32_t(i));
  }
  paths.insert(paths.begin() + 2, folder.File("missing.bmp"));
  BatchTest::PutFile(folder.path / "junk.png", {1, 2, 3});
  paths.push_back(folder.File("junk.png"));
  cBatchJob job;
  job.namePieces[0] = {1, u"out"};
  job.namePieces[1] = {3, u""};
  job.changeFormat = true;
  job.formatExtension = u"png";
  job.resizeMode = 3;
  job.resizeWidth = 4;
  job.resizeHeight = 3;
  const auto reports = RunAll(job, paths);
  ASSERT_EQ(reports.size(), paths.size());
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reports[i].index, i);
    EXPECT_EQ(reports[i].path, paths[i]);
    const bool good = i != 2 && i != 5;
    EXPECT_EQ(reports[i].ok, good);
    // The serial follows the place in the list, failed files included.
    EXPECT_EQ(reports[i].name, good ? u"out" + std::u16string(1, char16_t(u'1' + i)) + u".png" : u"");
    if (good) {
      const Painter::cPicture written = LoadPicture((folder.path / "New" / A(reports[i].name)).u16string());
      EXPECT_EQ(written.width, 4);
      EXPECT_EQ(written.height, 3);
    }
  }
}

TEST(BatchWorker, AFileTheJobLeavesAsItIsIsNotTouched) {
  cFolder folder;
  const auto path = folder.File("same.bmp");
  SavePicture(path, 5, 4, 1);
  const auto before = FileBytes(folder.path / "same.bmp");
  const auto time = std::filesystem::last_write_time(folder.path / "same.bmp") - std::chrono::hours(1);
  std::filesystem::last_write_time(folder.path / "same.bmp", time);
  cBatchJob job;
  job.outputFolderMode = 0;
  job.namePieces[0] = {2, u""};
  const auto reports = RunAll(job, {path});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].ok);
  EXPECT_EQ(reports[0].name, u"same.bmp");
  EXPECT_EQ(std::filesystem::last_write_time(folder.path / "same.bmp"), time);
  EXPECT_EQ(FileBytes(folder.path / "same.bmp"), before);
}

TEST(BatchWorker, NoFileOverwritesAnotherSourceOrAnEarlierResult) {
  cFolder folder;
  // a.bmp and a.png converted to png beside themselves: a.bmp would write over
  // the listed a.png before it is read; a.png may write over itself.
  SavePicture(folder.File("a.bmp"), 6, 6, 1);
  SavePicture(folder.File("a.png"), 7, 7, 2);
  // b.bmp and b.tga into one sub-folder: the second would replace the first's result.
  SavePicture(folder.File("b.bmp"), 8, 8, 3);
  SavePicture(folder.File("B.tga"), 9, 9, 4);
  cBatchJob same;
  same.outputFolderMode = 0;
  same.namePieces[0] = {2, u""};
  same.changeFormat = true;
  same.formatExtension = u"png";
  auto reports = RunAll(same, {folder.File("a.bmp"), folder.File("a.png")});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FALSE(reports[0].ok);
  EXPECT_TRUE(reports[1].ok);
  EXPECT_EQ(LoadPicture(folder.File("a.png")).width, 7);

  cBatchJob sub = same;
  sub.outputFolderMode = 1;
  reports = RunAll(sub, {folder.File("b.bmp"), folder.File("B.tga")});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0].ok);
  EXPECT_FALSE(reports[1].ok);  // B.png is b.png on a case-blind disk
  EXPECT_EQ(LoadPicture((folder.path / "New" / "b.png").u16string()).width, 8);
}

TEST(BatchWorker, UnsafeOrImpossibleOutputsGiveFalseAndWriteNothing) {
  cFolder folder;
  SavePicture(folder.File("c.bmp"), 4, 4, 1);
  BatchTest::PutFile(folder.path / "plain.txt", {1});
  struct Case {
    const char* what;
    std::function<void(cBatchJob&)> set;
  };
  const auto blocked = (folder.path / "plain.txt" / "sub").u16string();
  const Case cases[] = {
      {"mode 2 without a folder", [](cBatchJob& j) { j.outputFolderMode = 2; }},
      {"a folder under a file cannot be made", [&](cBatchJob& j) { j.outputFolderMode = 2; j.chosenFolder = blocked.c_str(); }},
      {"a sub-folder leaving the folder", [](cBatchJob& j) { j.subFolder = u"..\\up"; }},
      {"a piece with a separator", [](cBatchJob& j) { j.namePieces[1] = {1, u"x/y"}; }},
      {"a date pattern with a separator", [](cBatchJob& j) { j.namePieces[1] = {5, u""}; j.datePattern = u"..\\yy"; }},
      {"an extension no one chose", [](cBatchJob& j) { j.changeFormat = true; j.formatExtension = u"exe"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cBatchJob job;
    job.namePieces[0] = {2, u""};
    c.set(job);
    const auto reports = RunAll(job, {folder.File("c.bmp")});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].ok);
    EXPECT_EQ(reports[0].name, u"");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path / "New"));
  EXPECT_FALSE(std::filesystem::exists(folder.path.parent_path() / "up"));
}

TEST(BatchWorker, PausesBetweenStepsAndResumesWithTheJobAsEdited) {
  cFolder folder;
  std::vector<std::u16string> paths;
  for (int i = 0; i < 3; ++i) {
    paths.push_back(folder.File("f" + std::to_string(i) + ".bmp"));
    SavePicture(paths.back(), 4, 4, std::uint32_t(i));
  }
  cBatchJob job;
  job.namePieces[0] = {2, u""};
  cRecorder owner;
  cBatchThread worker;
  worker.clock = [] { return kDate; };
  worker.Init(&job, nullptr, paths, &owner);
  // The owner asks for a pause while the first file is being told: it takes
  // effect before the next step.
  owner.onFile = [&](std::size_t n) {
    if (n == 1) worker.PauseEvent().Set();
  };
  worker.Start();
  worker.StartRun();
  ASSERT_TRUE(worker.IdleEvent().Wait(60000));
  {
    std::lock_guard<std::mutex> hold(owner.lock);
    ASSERT_EQ(owner.reports.size(), 1u);
    owner.onFile = nullptr;
  }
  EXPECT_EQ(worker.Index(), 1u);
  job.subFolder = u"Later";  // edited while paused
  worker.StartRun();
  ASSERT_TRUE(owner.WaitFinished());
  worker.Stop();
  ASSERT_EQ(owner.reports.size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(folder.path / "New" / "f0.bmp"));
  EXPECT_TRUE(std::filesystem::exists(folder.path / "Later" / "f1.bmp"));
  EXPECT_TRUE(std::filesystem::exists(folder.path / "Later" / "f2.bmp"));
  EXPECT_EQ(owner.finished, 1);
}

TEST(BatchWorker, EightAtOnceWriteWhatOneAtATimeWrites) {
  cFolder folder;
  std::vector<std::u16string> paths;
  const std::pair<int, int> sizes[] = {{64, 48}, {65, 47}, {30, 90}, {40, 40}, {17, 99}, {99, 17}, {50, 20}, {21, 51}, {33, 34}, {60, 61}};
  for (int i = 0; i < 10; ++i) {
    paths.push_back(folder.File("s" + std::to_string(i) + (i % 2 ? ".bmp" : ".png")));
    SavePicture(paths.back(), sizes[i].first, sizes[i].second, std::uint32_t(i));
  }
  // An overlay placed by the anchor and a filter: each file's
  // overlay comes from the scene as set, whatever ran before or beside it.
  for (int anchor : {8, 4}) {
    SCOPED_TRACE("anchor " + std::to_string(anchor));
    // A 10 x 10 square 5 and 7 pixels inside the bottom-right corner of a 200 x
    // 100 scene for anchor 8, at its middle for anchor 4.
    const int sx = anchor == 8 ? 185 : 95, sy = anchor == 8 ? 83 : 45;
    cMvScene scene;
    scene.SetSize({200, 100});
    auto square = std::make_unique<cMvImage>();
    square->CreatePicture({10, 10});
    square->picture.Fill(0xFFFF0000u);
    square->SetPosition(sx, sy);
    scene.root.AddChild(std::move(square));
    scene.root.UpdateBounds();
    cBatchJob job;
    job.anchor = anchor;
    job.namePieces[0] = {2, u""};
    job.outputFolderMode = 2;
    job.changeFormat = true;
    job.formatExtension = u"png";
    job.AddFilterByNumber(0, 19);  // invert
    const auto one_dir = folder.path / ("one" + std::to_string(anchor));
    const auto eight_dir = folder.path / ("eight" + std::to_string(anchor));
    std::filesystem::create_directories(one_dir);
    std::filesystem::create_directories(eight_dir);
    job.chosenFolder = one_dir.u16string().c_str();
    const auto one = RunAll(job, paths, &scene, 1);
    job.chosenFolder = eight_dir.u16string().c_str();
    const auto eight = RunAll(job, paths, &scene, 8);
    ASSERT_EQ(one.size(), 10u);
    ASSERT_EQ(eight.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(one[i].index, i);
      EXPECT_EQ(eight[i].index, i);
      EXPECT_TRUE(one[i].ok);
      EXPECT_EQ(one[i].ok, eight[i].ok);
      EXPECT_EQ(one[i].name, eight[i].name);
      const auto a = FileBytes(one_dir / A(one[i].name));
      EXPECT_FALSE(a.empty());
      EXPECT_EQ(a, FileBytes(eight_dir / A(eight[i].name)));
      // The square moves by the whole size change for anchor 8 and by its half,
      // truncated toward zero, for anchor 4.
      const Painter::cPicture p = LoadPicture((one_dir / A(one[i].name)).u16string());
      const auto [w, h] = sizes[i];
      ASSERT_EQ(p.width, w);
      const int dx = anchor == 8 ? w - 200 : (w - 200) / 2, dy = anchor == 8 ? h - 100 : (h - 100) / 2;
      const int x0 = sx + dx, y0 = sy + dy;
      for (auto [x, y, inside] : {std::tuple{x0, y0, true}, {x0 + 9, y0 + 9, true}, {x0 - 1, y0, false},
                                  {x0 + 10, y0 + 9, false}, {x0, y0 - 1, false}, {x0 + 9, y0 + 10, false}}) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        EXPECT_EQ(p.GetPixel(x, y) == 0xFFFF0000u, inside) << x << "," << y;
      }
    }
  }
}

// A resize whose colour weights all round to 0 while its alpha does not: 2 x 6
// pixels of alpha 47 to 3 x 2. Across, each destination column mixes two source
// pixels with weights below 255 / 47 (dw - g and g of 3), so both colour weights
// are 0; down, six rows fold into two with their alpha kept at 47. The pixel's
// colour is what the fresh target held, which must be nothing but zeros. Run
// again under another allocator fill byte, the file stays the same (ctest runs
// this case a second time so).
TEST(BatchWorker, AResizeWithoutColourWeightWritesNoHeapBytes) {
  cFolder folder;
  const auto input = folder.File("faint.png");
  {
    Painter::cPicture p;
    ASSERT_TRUE(p.Create32(2, 6));
    p.Fill(0x2F336699u);
    cMvPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(p, input.c_str(), PictureFile::cPictureSaveOptions{}));
  }
  cBatchJob job;
  job.namePieces[0] = {2, u""};
  job.outputFolderMode = 1;
  job.resizeMode = 3;
  job.resizeWidth = 3;
  job.resizeHeight = 2;
  const auto reports = RunAll(job, {input});
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_TRUE(reports[0].ok);
  const Painter::cPicture written = LoadPicture((folder.path / "New" / "faint.png").u16string());
  ASSERT_EQ(written.width, 3);
  ASSERT_EQ(written.height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(written.GetPixel(x, y), 0x2F000000u) << x << "," << y;
}

// The orientation a written JPEG's record holds, read back by the JPEG reader: 1
// once the pixels stand upright (0 is no orientation at all), the source's own
// value while they were not turned.
TEST(BatchWorker, WrittenJpegsHoldAValidOrientation) {
  const struct {
    const char* name;
    std::uint16_t stored;
    int rotation;
    bool fromExif;
    std::uint32_t written;
    std::int32_t width, height;
  } cases[] = {
      {"turned by hand", 1, 1, false, 1, 6, 8},
      {"turned by hand from 6", 6, 2, false, 1, 6, 8},
      {"turned by its record", 6, 0, true, 1, 6, 8},
      {"resized only", 6, 0, false, 6, 4, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cFolder folder;
    const auto input = folder.File("photo.jpg");
    {
      Painter::cPicture p;
      ASSERT_TRUE(p.Create32(8, 6));
      p.Fill(0xFF808080u);
      auto record = std::make_unique<PictureFile::cExifInfo>();
      record->SetOrientation(c.stored);
      p.SetInfo(std::move(record));
      cMvPictureFileFactory factory;
      ASSERT_TRUE(factory.SavePicture(p, input.c_str(), PictureFile::cPictureSaveOptions{}));
    }
    cBatchJob job;
    job.rotation = c.rotation;
    job.exifAutoRotate = c.fromExif;
    job.resizeMode = c.rotation == 0 && !c.fromExif ? 1 : 0;
    job.resizeWidth = 4;
    const auto output = folder.File("out.jpg");
    cBatchThread worker;
    ASSERT_TRUE(worker.ProcessFile(input.c_str(), Container::cWideString(output.c_str()), job, nullptr));
    PictureFile::cJpegFile reader;
    PictureFile::cPictureInfo info;
    const std::unique_ptr<PictureFile::cExifInfo> record = reader.GetInfoAndExif(info, output.c_str());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Orientation(), c.written);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
  }
}

// A JPEG that a job without filters only shrinks, decoded at the DCT scale above the
// target's size (reducedDecode): a 12 MP photo-like frame of 4003 x 3001 (soft
// gradients, grain, hard-edged bars) written at quality 90 in one scan. The file holds
// the area average, at the size the whole frame gives, of the frame as the reader loads
// it at that scale (1/2, 1/4, 1/8: the largest whose sides reach the target). Where no
// scale reaches the target, and for a job that crops or filters, the file is the whole
// road's exactly.
TEST(BatchWorker, ReducedDecodeAveragesTheScaledFrameAndCropsOrFiltersDecodeWhole) {
  cFolder folder;
  const auto input = folder.File("photo.jpg");
  {
    Painter::cPicture p;
    ASSERT_TRUE(p.Create32(4003, 3001));
    std::mt19937 rng(11);
    for (int y = 0; y < 3001; ++y) {
      std::uint8_t* px = p.PixelAt(0, y);
      for (int x = 0; x < 4003; ++x, px += 4) {
        const std::uint32_t n = rng();
        const bool bar = (x / 97) % 5 == 0 && y > 400 && y < 2600;  // hard edges every 485 px
        auto clamp = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
        const std::uint32_t r = bar ? 240 : clamp(x * 200 / 4000 + 30 + (int(n & 15) - 8));
        const std::uint32_t g = bar ? 20 : clamp(y * 180 / 3000 + 40 + (int((n >> 4) & 15) - 8));
        const std::uint32_t b = bar ? 60 : clamp(((x + y) / 30) % 200 + 20 + (int((n >> 8) & 15) - 8));
        Painter::StorePixel(px, 0xFF000000u | r << 16 | g << 8 | b);
      }
    }
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(1);
    p.SetInfo(std::move(record));
    PictureFile::cPictureSaveOptions options;
    options.quality = 90;
    options.jpegMode = 0;  // one scan, as a camera writes it
    ASSERT_TRUE(cMvPictureFileFactory().SavePicture(p, input.c_str(), options));
  }
  Painter::cPicture whole;
  ASSERT_TRUE(cMvPictureFileFactory().LoadPicture(whole, input.c_str()));

  const struct {
    const char* name;
    std::function<void(cBatchJob&)> set;
    int width, height;
    int scale;  // the frame the target is averaged from: 1 the whole one
  } cases[] = {
      // The target's size is the whole frame's: 1001 x 751 at 1/4 would give 800 x 600.
      {"width 800", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 800; }, 800, 599, 4},
      {"797 x 601", [](cBatchJob& j) { j.resizeMode = 3, j.resizeWidth = 797, j.resizeHeight = 601; }, 797, 601, 4},
      {"longer side 500", [](cBatchJob& j) { j.resizeMode = 4, j.resizeWidth = 500; }, 500, 374, 8},
      {"width 1999", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 1999; }, 1999, 1498, 2},
      {"width 2003", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 2003; }, 2003, 1501, 1},
      {"cropped first", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 300, j.cropLeft = 8, j.cropTop = 16, j.cropRight = 3608, j.cropBottom = 2716; },
       300, 225, 1},
      {"inverted after", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 800, j.AddFilterByNumber(0, 19); }, 800, 599, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cBatchJob job;
    c.set(job);
    job.changeFormat = true;
    job.formatExtension = u"png";
    Painter::cPicture expected, fromWhole;
    job.Apply(fromWhole, whole, nullptr);
    ASSERT_EQ(fromWhole.width, c.width);
    ASSERT_EQ(fromWhole.height, c.height);
    if (c.scale == 1) {
      expected.Assign(fromWhole);
    } else {
      // The frame at 1/scale as Load gives it, stretched with the area average onto
      // the whole frame's target size.
      PictureFile::cJpegFile reader;
      const int d = c.scale;
      reader.reduceTo = [d](std::int32_t w, std::int32_t h) {
        PictureFile::cPictureInfo least;
        least.width = (w + d - 1) / d;
        least.height = (h + d - 1) / d;
        return least;
      };
      Painter::cPicture loaded, scaled;
      ASSERT_TRUE(reader.Load(loaded, input.c_str()));
      ASSERT_EQ(loaded.width, (4003 + d - 1) / d);
      scaled.Assign(loaded);
      ASSERT_TRUE(expected.Create32(c.width, c.height));
      expected.Fill(0);
      expected.StretchFrom(cRect(0, 0, c.width, c.height), scaled, cRect(0, 0, scaled.width, scaled.height), 2);
    }
    const auto output = folder.File(std::string("out ") + c.name + ".png");
    cBatchThread worker;
    worker.reducedDecode = true;
    ASSERT_TRUE(worker.ProcessFile(input.c_str(), Container::cWideString(output.c_str()), job, nullptr));
    const Painter::cPicture written = LoadPicture(output);
    ASSERT_EQ(written.width, c.width);
    ASSERT_EQ(written.height, c.height);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t a = written.GetPixel(x, y);
        if (a != expected.GetPixel(x, y) && wrong++ < 3)
          ADD_FAILURE() << x << "," << y << ": " << std::hex << a << " not " << expected.GetPixel(x, y);
      }
    EXPECT_EQ(wrong, 0);
  }
}
