// A preset category file as a shared library or a damaged disk may hold it: the first
// byte picks the set (brushes, gradations, text formats, paths, shapes, styles, frames,
// or one of the three favourite files, read through LoadAll), the rest is the file.
// Whatever is read is written back beside it, pictures placed in its folder, and read
// again: the item count stays for the sets whose items carry no picture.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <type_traits>

#include "fileformats/pictures/picture_file.h"
#include "fuzz/fuzz_support.h"
#include "presets/favorite_sets.h"
#include "presets/preset_sets.h"
#include "presets/style_sets.h"

namespace {

constexpr std::int32_t kFuzzMaxDiameter = 24;

const cFuzzFolder& Folder() {
  static bool made = false;
  const cFuzzFolder& folder = cFuzzFolder::Get();
  if (!made) {
    made = true;
    std::filesystem::create_directories(folder.Native("cat"));
    // A picture the file can name ("p.png") beside it.
    Painter::cPicture p;
    p.Create32(16, 16);
    p.Fill(0xFF806040u);
    PictureFile::cPictureFileFactory factory;
    factory.SavePicture(p, folder.Path("cat/p.png").c_str(), PictureFile::cPictureSaveOptions{});
  }
  return folder;
}

template <class Set>
void RoundTrip(const std::string_view bytes, bool sameCount) {
  const cFuzzFolder& folder = Folder();
  folder.Write("cat/cat.asl", bytes);
  Set set;
  // Brush tips as large as the tool allows are valid and only slow to build and
  // soften: the reader's limit is lowered so the search runs thousands a second.
  if constexpr (std::is_same_v<Set, cBrushSet>) set.maxDiameter = kFuzzMaxDiameter;
  typename Set::cItemList list;
  set.Load(list, folder.Path("cat/cat.asl").c_str());
  // Brush tips are fitted at first use: use each once, as a stroke would.
  if constexpr (std::is_same_v<Set, cBrushSet>)
    for (const auto& item : list) (void)item->Tip();
  std::error_code ec;
  std::filesystem::remove_all(folder.Native("out"), ec);
  std::filesystem::create_directories(folder.Native("out"));
  if (!set.Save(list, folder.Path("out/out.asl").c_str())) return;
  typename Set::cItemList back;
  FUZZ_CHECK(set.Load(back, folder.Path("out/out.asl").c_str()));
  if (sameCount) FUZZ_CHECK(back.size() == list.size());
  for (const auto& item : list) set.DeleteItemFiles(u"out", list, *item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  const std::uint8_t kind = in.Byte() % 10;
  const std::string_view rest = in.Rest();
  switch (kind) {
    case 0: RoundTrip<cBrushSet>(rest, true); break;
    case 1: RoundTrip<cGradationSet>(rest, true); break;
    case 2: RoundTrip<cFontSet>(rest, true); break;
    case 3: RoundTrip<cPathSet>(rest, true); break;
    case 4: RoundTrip<cShapeSet>(rest, true); break;
    case 5: RoundTrip<cStyleSet>(rest, true); break;
    case 6: RoundTrip<cFrameSet>(rest, false); break;
    default: {
      const cFuzzFolder& folder = Folder();
      std::error_code ec;
      std::filesystem::remove_all(folder.Native("docs"), ec);
      std::filesystem::create_directories(folder.Native("docs"));
      cFavoriteSets sets;
      cFavoriteSet& set = kind == 7 ? static_cast<cFavoriteSet&>(sets.folders)
                          : kind == 8 ? static_cast<cFavoriteSet&>(sets.fonts)
                                      : static_cast<cFavoriteSet&>(sets.clips);
      folder.Write("docs/fav", rest);
      cLibraryRoots roots;
      roots.documents = folder.Path("docs").c_str();
      std::filesystem::rename(folder.Native("docs/fav"),
                              folder.Native("docs") / std::filesystem::path(std::u16string(set.fileName.View())), ec);
      sets.LoadAll(roots);
      FUZZ_CHECK(set.categories.size() <= 1);
      sets.SaveChanged();
    }
  }
  return 0;
}
