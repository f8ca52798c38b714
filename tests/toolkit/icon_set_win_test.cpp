#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/application.h"
#include "toolkit/core/icon_set.h"

using Window::cIconInfoSet;
using Window::cIconStrip;

namespace {

// The program's tool-bar strip: 16 x 16 cells, no two of the first four alike, so a
// shifted cut shows.
constexpr int kToolbar = 1291;

Application::ModuleHandle Module(const wchar_t* name) {
  return reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(name));
}

class IconStrips : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = Application::g_app;
    Application::g_app = &app;
    app.GetExecutableModule().Attach(Module(nullptr), false);
    ASSERT_TRUE(app.GetExecutableModule().LoadBitmapPicture(strip, kToolbar));
  }
  void TearDown() override { Application::g_app = previous; }
  // Every pixel of the entry's one picture is the strip's cell.
  void ExpectCell(const cIconInfoSet& set, std::int32_t id, int cell) {
    const Window::cIconInfo* entry = set.Find(id);
    ASSERT_NE(entry, nullptr) << id;
    ASSERT_EQ(entry->pictures.size(), 1u) << id;
    const Painter::cPicture& p = *entry->pictures[0];
    EXPECT_EQ(p.format, Painter::Argb32);
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.height, strip.height);
    int differing = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) differing += p.GetPixel(x, y) != strip.GetPixel(cell * 16 + x, y);
    }
    EXPECT_EQ(differing, 0) << id;
  }
  Application::cWinApp app;
  Application::cWinApp* previous = nullptr;
  Painter::cPicture strip;
};

}  // namespace

TEST_F(IconStrips, CellsAreCutFromTheProgramsBitmapWithoutCellsForSeparators) {
  ASSERT_EQ(strip.width, 13 * 16);
  const std::int32_t ids[] = {500, 0, 501, -1, 502, 503};
  const cIconStrip strips[] = {{kToolbar, 16, ids, 6, 4}, {9999, 16, ids, 6, 4}};
  cIconInfoSet set;
  ASSERT_TRUE(set.Load(strips, 2));
  ASSERT_EQ(set.entries.size(), 4u);
  ExpectCell(set, 500, 0);
  ExpectCell(set, 501, 1);
  ExpectCell(set, 502, 2);
  ExpectCell(set, 503, 3);
}

TEST_F(IconStrips, TheLanguageModuleIsAskedFirstThenTheProgram) {
  const std::int32_t ids[] = {7};
  const cIconStrip strips[] = {{kToolbar, 16, ids, 1, 4}};
  cIconInfoSet set;
  // A language module without the bitmap: the program's is used.
  app.GetResourceModule().Attach(Module(L"kernel32.dll"), false);
  app.GetExecutableModule().Attach(Module(nullptr), false);
  ASSERT_TRUE(set.Load(strips, 1));
  ExpectCell(set, 7, 0);
  // A language module with it, and a program without it.
  app.GetResourceModule().Attach(Module(nullptr), false);
  app.GetExecutableModule().Attach(Module(L"kernel32.dll"), false);
  ASSERT_TRUE(set.Load(strips, 1));
  ExpectCell(set, 7, 0);
  // Neither: the strip is skipped and the set is empty, still true.
  app.GetResourceModule().Attach(Module(L"kernel32.dll"), false);
  ASSERT_TRUE(set.Load(strips, 1));
  EXPECT_TRUE(set.entries.empty());
  // No application at all: nothing loads.
  Application::g_app = nullptr;
  ASSERT_TRUE(set.Load(strips, 1));
  EXPECT_TRUE(set.entries.empty());
}
