// Batch project files: the insert scene and the job, written whole and read
// whole; a damaged or cut file changes nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "batch/batch_test_util.h"
#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/batch_job.h"
#include "fileformats/native/mv_file.h"
#include "filters/blur_filters.h"
#include "filters/tone_filters.h"

using namespace Morlaven;
using BatchTest::cFolder;
using BatchTest::FileBytes;
using BatchTest::PutFile;

namespace {

// Builds a 120 x 80 scene holding one opaque 6 x 4 image at (100, 70). The x of 100 is what the
// tests look for after a load; the refusal test moves its own copy to 3 so that the two scenes can
// be told apart.
void Overlay(cMvScene& scene) {
  scene.SetSize({120, 80});
  auto image = std::make_unique<cMvImage>();
  image->CreatePicture({6, 4});
  image->picture.Fill(0xFF123456u);
  image->SetPosition(100, 70);
  scene.root.AddChild(std::move(image));
  scene.root.UpdateBounds();
}

bool Save(const std::u16string& path, cMvScene& scene, const cBatchJob& job) {
  cMvFile file;
  return file.SaveBatchProject(path.c_str(), scene, job);
}

// Folds the answer and the error into one number: 0 for a load that worked, otherwise the reader's
// code. The tests below expect 1 for an absent file, 2 for damaged or refused content and 3 for a
// version above the one written.
int Load(const std::u16string& path, cMvScene& scene, cBatchJob& job) {
  cMvFile file;
  return file.LoadBatchProject(path.c_str(), scene, job) ? 0 : file.error;
}

// Lowest byte first, as the file stores its numbers: Le32(5) is 05 00 00 00.
std::vector<std::uint8_t> Le32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }

}  // namespace

TEST(BatchProject, SaveLoadSaveGivesTheSameBytes) {
  cFolder folder;
  for (bool defaults : {true, false}) {
    SCOPED_TRACE(defaults ? "defaults" : "settings");
    cMvScene scene;
    Overlay(scene);
    cBatchJob job;
    if (!defaults) {
      job.resizeMode = 5;
      job.anchor = 8;
      job.rotation = 3;
      job.exifAutoRotate = true;
      job.namePieces[0] = {1, u"Trip "};
      job.namePieces[3] = {5, u"Date"};
      job.serialStart = 995;
      job.serialDigits = 4;
      job.upperCaseName = true;
      job.datePattern = u"yy.mm";
      job.outputFolderMode = 2;
      job.chosenFolder = u"E:\\out";
      job.changeFormat = true;
      job.formatExtension = u"png";
      job.quality = 80;
      job.cropLeft = 1, job.cropTop = 2, job.cropRight = 30, job.cropBottom = 40;
    }
    ASSERT_TRUE(Save(folder.File("a.mvbp"), scene, job));
    const auto first = FileBytes(folder.path / "a.mvbp");
    // The header is 8 bytes, the magic and then the version; the size must be known before both
    // are read from the buffer.
    ASSERT_GE(first.size(), 8u);
    EXPECT_EQ(std::memcmp(first.data(), "mvbp", 4), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 4, first.begin() + 8), Le32(2));
    cMvScene back;
    cBatchJob read;
    // Set before the load because the file carries neither value: a load overwrites what the file
    // holds and leaves the rest of the job alone.
    read.samplePath = u"kept.jpg";
    read.removeExif = true;
    ASSERT_EQ(Load(folder.File("a.mvbp"), back, read), 0);
    EXPECT_EQ(back.width, 120);
    ASSERT_EQ(back.root.children.size(), 1u);
    EXPECT_EQ(back.root.children[0]->transform.position.x, 100);
    EXPECT_EQ(std::u16string(read.samplePath.c_str()), u"kept.jpg");  // not in the file
    EXPECT_TRUE(read.removeExif);
    // Equal bytes alone would not show a field left out of both writing and reading, so a few
    // settings are also compared directly.
    EXPECT_EQ(read.anchor, job.anchor);
    EXPECT_EQ(read.serialStart, job.serialStart);
    EXPECT_EQ(read.cropBottom, job.cropBottom);
    ASSERT_TRUE(Save(folder.File("b.mvbp"), back, read));
    EXPECT_EQ(FileBytes(folder.path / "b.mvbp"), first);
  }
}

TEST(BatchProject, ThreeFiltersKeepOrderEnabledFlagsAndParameters) {
  cFolder folder;
  cMvScene scene;
  cBatchJob job;
  // Position 9 is past the end of the list, so each call appends and the order becomes 35, 36, 19,
  // 50. The casts below rely on it: entry 0 must be the gamma filter and entry 1 the blur.
  job.AddFilterByNumber(9, 35);  // gamma
  job.AddFilterByNumber(9, 36);  // Gaussian blur
  job.AddFilterByNumber(9, 19);  // invert
  job.AddFilterByNumber(9, 50);  // no class
  job.filters[1].enabled = 0;
  static_cast<cGammaFilter&>(*job.filters[0].filter).gamma = 2.5f;
  static_cast<cGaussianBlurFilter&>(*job.filters[1].filter).radius = 7.5f;
  ASSERT_TRUE(Save(folder.File("f.mvbp"), scene, job));
  cMvScene back;
  cBatchJob read;
  // A leftover entry would make the count 5 instead of 4.
  read.AddFilterByNumber(0, 22);  // replaced by what the file holds
  ASSERT_EQ(Load(folder.File("f.mvbp"), back, read), 0);
  ASSERT_EQ(read.filters.size(), 4u);
  const std::int32_t numbers[] = {35, 36, 19, 50};
  const std::uint8_t enabled[] = {1, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(read.filters[i].storedNumber, numbers[i]);
    EXPECT_EQ(read.filters[i].enabled, enabled[i]);
  }
  ASSERT_TRUE(read.filters[0].filter);
  // 2.5 and 7.5 have exact binary forms, so the floats can be compared for equality.
  EXPECT_EQ(static_cast<cGammaFilter&>(*read.filters[0].filter).gamma, 2.5f);
  ASSERT_TRUE(read.filters[1].filter);
  EXPECT_EQ(static_cast<cGaussianBlurFilter&>(*read.filters[1].filter).radius, 7.5f);
  EXPECT_TRUE(read.filters[2].filter);
  // A number without a class keeps its entry and its stored number, with a null filter pointer, so
  // code that walks the list must test the pointer.
  EXPECT_FALSE(read.filters[3].filter);
}

TEST(BatchProject, RefusedFilesChangeNothing) {
  cFolder folder;
  cMvScene scene;
  Overlay(scene);
  cBatchJob job;
  job.AddFilterByNumber(0, 35);
  job.quality = 70;
  ASSERT_TRUE(Save(folder.File("good.mvbp"), scene, job));
  const auto good = FileBytes(folder.path / "good.mvbp");

  // The job part begins after the scene: find it by writing the scene alone.
  cMvFile sceneOnly;
  sceneOnly.BeginMemoryWrite();
  ASSERT_TRUE(sceneOnly.WriteScene(scene));
  // The 8 bytes are the magic and the version, which the scene written alone does not include.
  const std::size_t jobAt = 8 + sceneOnly.MemoryBytes().size();
  const std::size_t piecesAt = jobAt + 2 + 5 * 4 + 3;
  // Guards the offsets: the piece count of 5 must stand 25 bytes into the job part. If the layout
  // changes, this stops the test before the patches below land on other fields.
  ASSERT_EQ(std::vector<std::uint8_t>(good.begin() + piecesAt, good.begin() + piecesAt + 4), Le32(5));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int code;
  };
  // Overwrites bytes of a copy in place, so the length stays that of the good file and only the
  // patched value can cause the refusal. The patch must fit inside the file.
  auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
    auto b = good;
    std::copy(patch.begin(), patch.end(), b.begin() + std::ptrdiff_t(at));
    return b;
  };
  // Counts of 4 and 6 are both refused, so a count must be exactly 5, not merely small enough. The
  // two huge values must be refused as damage like the others, with code 2.
  std::vector<Case> cases = {
      {"empty", {}, 2},
      {"4 bytes", {'m', 'v', 'b', 'p'}, 2},
      {"wrong magic", with(0, {'m', 'v', 'b', 'q'}), 2},
      {"version 3", with(4, Le32(3)), 3},
      {"4 pieces", with(piecesAt, Le32(4)), 2},
      {"6 pieces", with(piecesAt, Le32(6)), 2},
      {"a huge piece count", with(piecesAt, Le32(0xFFFFFFFFu)), 2},
      {"a string longer than the file", with(piecesAt + 8, Le32(0x7FFFFFFFu)), 2},
  };
  // Unsafe names and an unasked format, written by a careless or hostile hand.
  for (auto set : std::vector<std::function<void(cBatchJob&)>>{
           [](cBatchJob& j) { j.subFolder = u"..\\..\\Windows"; },
           [](cBatchJob& j) { j.namePieces[2] = {1, u"a\\b"}; },
           [](cBatchJob& j) { j.formatExtension = u"exe"; }}) {
    // Each job differs from the defaults in one setting. Saving does not refuse these values, as
    // the assertion below shows, so it is the load that has to check them.
    cBatchJob bad;
    set(bad);
    ASSERT_TRUE(Save(folder.File("bad.mvbp"), scene, bad));
    cases.push_back({"unsafe names or format", FileBytes(folder.path / "bad.mvbp"), 2});
  }
  // Cut at every length: the reader must never take a part of a file.
  for (std::size_t n = 0; n < good.size(); ++n)
    cases.push_back({"cut", std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)), 2});

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.bytes.size()) + " bytes)");
    PutFile(folder.path / "x.mvbp", c.bytes);
    cMvScene target;
    Overlay(target);
    // The target differs from the good file in each thing checked below: x is 3 and not 100,
    // quality 11 and not 70, and the filter list is empty where the file has one entry. A load
    // that stored something before it found the damage would show here.
    target.root.children[0]->SetPosition(3, 4);
    cBatchJob read;
    read.quality = 11;
    read.resizeMode = 2;
    EXPECT_EQ(Load(folder.File("x.mvbp"), target, read), c.code);
    EXPECT_EQ(read.quality, 11);
    EXPECT_EQ(read.resizeMode, 2);
    EXPECT_TRUE(read.filters.empty());
    ASSERT_EQ(target.root.children.size(), 1u);
    EXPECT_EQ(target.root.children[0]->transform.position.x, 3);
  }
  cMvScene s;
  cBatchJob j;
  EXPECT_EQ(Load(folder.File("none.mvbp"), s, j), 1);
}

TEST(BatchProject, AFailedSaveAnswersFalseAndKeepsTheOldFile) {
  cFolder folder;
  cMvScene scene;
  cBatchJob job;
  ASSERT_TRUE(Save(folder.File("p.mvbp"), scene, job));
  const auto before = FileBytes(folder.path / "p.mvbp");
  // The folder "missing" is never made, so the file cannot be created.
  EXPECT_FALSE(Save((folder.path / "missing" / "p.mvbp").u16string(), scene, job));
  // An object without a record fails the scene part: nothing is replaced.
  struct cNoRecord : cMvImage {
    // Overrides the number that tells the writer which kind of object it has; with 999 the scene
    // cannot be written.
    std::int32_t TypeNumber() const override { return 999; }
  };
  cMvScene odd;
  odd.root.AddChild(std::make_unique<cNoRecord>());
  // Together with the odd scene this makes the new content differ from the old, so a save that
  // replaced the file would show in the byte comparison.
  job.quality = 5;
  EXPECT_FALSE(Save(folder.File("p.mvbp"), odd, job));
  EXPECT_EQ(FileBytes(folder.path / "p.mvbp"), before);
}
