// Every class of the catalogue, the three made only from records included:
// the factory makes it, a clone and an assigned copy give its pixels, and it
// runs with its constructed parameters on a small picture with alpha, writing
// every target pixel, leaving the source alone and giving the same pixels on
// one thread and on several.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <typeinfo>

#include "filter_test_util.h"
#include "filters/core/catalogue.h"
#include "filters/core/random.h"

using namespace Morlaven;
using namespace FilterTest;

namespace {

// The photo looks may be missing from a build that does not have them yet;
// they are skipped then. Every other class must be made.
const std::set<std::string> kMayBeMissing = {
    "cVintageFilter",       "cSunsetFilter",         "cCoolFilter",
    "cCuteFilter",          "cExtremeContrastFilter", "cTrendyRetroFilter",
    "cDarkProcessedLomoFilter", "cCoolRetroAnalogFilter", "cOverProcessedFilter",
    "cOldFilter",
};

// Made only from records, its Apply writes nothing and answers true.
const std::set<std::string> kLeavesTarget = {"cSkeletonizationFilter"};

std::unique_ptr<cFilter> Make(const cFilterInfo& info) {
  return info.factoryIndex != kNoFilter ? CreateFilter(info.factoryIndex)
                                        : CreateFilterFromStoredNumber(info.storedNumbers[0]);
}

// Applies with the random generator seeded as a run from the menu would
// find it, on a target first filled with `marker`.
Painter::cPicture Applied(cFilter& f, const Painter::cPicture& source, Painter::Color marker,
                          bool* ok) {
  Painter::cPicture target = Filled(source.width, source.height, marker);
  Pattern::cProgress progress;
  const cRect r(0, 0, source.width, source.height);
  SeedRandom(0);
  *ok = f.Apply(target, source, r, r, progress);
  return target;
}

TEST(CatalogueRun, EveryClassMakesClonesAndRunsAlikeOnAnyThreadCount) {
  // 29 x 21 with alphas 0, 255 and between; odd sizes so that row splits are uneven.
  Painter::cPicture source = Random(29, 21, 77);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const int k = (x + 3 * y) % 4;
      if (k == 0) source.PixelAt(x, y)[3] = 255;
      if (k == 1) source.PixelAt(x, y)[3] = 0;
    }
  Painter::cPicture pristine;
  pristine.CreateCopy(source);

  int ran = 0, missing = 0;
  std::string skipped;
  for (const cFilterInfo& info : FilterCatalogue()) {
    SCOPED_TRACE(info.className);
    std::unique_ptr<cFilter> f = Make(info);
    if (!f) {
      EXPECT_TRUE(kMayBeMissing.count(info.className)) << "the factory does not make it";
      skipped += std::string(" ") + info.className;
      ++missing;
      continue;
    }
    ++ran;
    // The class the row names (the type name holds the class name in both
    // of our compilers' manglings).
    const cFilter& made = *f;
    EXPECT_NE(std::strstr(typeid(made).name(), info.className), nullptr) << typeid(made).name();

    bool ok = false;
    Painter::cPicture one, all, marked;
    {
      cThreadCount count(1);
      one = Applied(*f, source, 0x5A5A5A5A, &ok);
      ASSERT_TRUE(ok);
    }
    {
      cThreadCount count(0);
      all = Applied(*f, source, 0x5A5A5A5A, &ok);
      ASSERT_TRUE(ok);
      // Whatever the target held before is overwritten.
      marked = Applied(*f, source, 0xA5C3E1F0, &ok);
      ASSERT_TRUE(ok);
    }
    {
      cThreadCount count(3);
      EXPECT_TRUE(SamePixels(Applied(*f, source, 0x5A5A5A5A, &ok), one)) << "3 threads";
    }
    EXPECT_TRUE(SamePixels(one, all)) << "1 thread against all";
    if (kLeavesTarget.count(info.className))
      EXPECT_TRUE(SamePixels(marked, Filled(source.width, source.height, 0xA5C3E1F0)));
    else
      EXPECT_TRUE(SamePixels(marked, all)) << "a pixel was left unwritten";
    EXPECT_TRUE(SamePixels(source, pristine)) << "the source changed";

    // A clone is of the same class and gives the same pixels.
    std::unique_ptr<cFilter> clone = f->Clone();
    ASSERT_NE(clone, nullptr);
    const cFilter& cloned = *clone;
    EXPECT_EQ(typeid(cloned), typeid(made));
    EXPECT_TRUE(SamePixels(Applied(*clone, source, 0x5A5A5A5A, &ok), one));

    // Assign carries every parameter: a fresh object takes the sample set.
    std::unique_ptr<cFilter> sample = Make(info);
    sample->SetSampleParameters();
    std::unique_ptr<cFilter> assigned = Make(info);
    assigned->Assign(*sample);
    EXPECT_TRUE(SamePixels(Applied(*assigned, source, 0, &ok), Applied(*sample, source, 0, &ok)));
    EXPECT_TRUE(ok);
  }
  if (!skipped.empty()) std::cout << "[ catalogue ] not built in yet, skipped:" << skipped << "\n";
  EXPECT_EQ(ran + missing, static_cast<int>(FilterCatalogue().size()));
}

}  // namespace
