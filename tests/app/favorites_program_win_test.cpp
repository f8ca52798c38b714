// The built test program and the favourite files in its documents root (the program
// folder, since it runs portable): an unchanged file is left byte for byte, a damaged one
// is kept as ".bak" and what it held before the damage is written back at close, and a
// damaged one that cannot be moved aside is not written over.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/test_program_win.h"
#include "foundation/asl.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

TEST(FavoritesProgram, StartAndCloseKeepTheFavouriteFiles) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::string good = "\xEF\xBB\xBF{ Name = \"Favorites\", Favorites = { { Name = \"Pics\", Path = \"C:\\\\Pics\" } } }";
  const std::string clips = "\xEF\xBB\xBF{ Name = \"ClipFavorites\", ClipFavorites = { { Name = \"kept\", Path = \"C:\\\\c\" }, # } }";
  const std::string fonts = "\xEF\xBB\xBF{ Name = \"FontFavorites\", FontFavorites = { { Name = \"a\", Typeface = \"b\" } # ";
  folder.Write("Favorites.asl", good);
  folder.Write("ClipFavorites.asl", clips);
  folder.Write("FontFavorites.asl", fonts);
  const std::u16string fontsPath = TestProgram::Windows(folder.File("FontFavorites.asl"));
  // Held open for reading only: it can be neither moved aside nor replaced.
  HANDLE held =
      CreateFileW(AsWchar(fontsPath.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nquit\n", u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process, 90000));
  CloseHandle(held);

  EXPECT_EQ(folder.ReadBytes(folder.File("Favorites.asl")), good);
  EXPECT_FALSE(cScratchFolder::Exists(folder.File("Favorites.asl.bak")));
  EXPECT_EQ(folder.ReadBytes(folder.File("ClipFavorites.asl.bak")), clips);
  AS::cLanguage written;
  ASSERT_TRUE(written.Load(folder.File("ClipFavorites.asl").c_str()));
  const auto* list = written.GetRoot().FindChild(u"ClipFavorites");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetChildCount(), 1u);
  EXPECT_EQ(list->GetChild(0)->FindChild(u"Name")->GetString(), u"kept");
  EXPECT_EQ(folder.ReadBytes(folder.File("FontFavorites.asl")), fonts);
}

}  // namespace
