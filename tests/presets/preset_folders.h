#pragma once
// A scratch folder holding the three roots of a library (documents, data, program) and
// small writers for category files and pictures.
#include <filesystem>
#include <string>

#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "presets/library.h"
#include "raster/picture.h"

class cPresetFolders : public cScratchFolder {
 public:
  cLibraryRoots Roots() const {
    cLibraryRoots roots;
    roots.documents = ProgramPath(u"docs").c_str();
    roots.appData = ProgramPath(u"appdata").c_str();
    roots.program = ProgramPath(u"program").c_str();
    return roots;
  }
  // "docs/Library/User/<kind>/<category>" as a program path.
  std::u16string UserCategory(const std::u16string& kind, const std::u16string& category) const {
    return ProgramPath(u"docs\\Library\\User\\" + kind + u"\\" + category);
  }
  // A UTF-8 text file below the folder.
  void Text(const std::string& relative, const std::string& text) const { Write(relative, "\xEF\xBB\xBF" + text); }
  std::string Bytes(const std::string& relative) const { return ReadBytes((Path() / relative).u16string()); }
  bool Has(const std::string& relative) const { return std::filesystem::exists(Path() / relative); }

  // A w x h picture of one colour, 0xAARRGGBB.
  static Painter::cPicture Solid(int w, int h, std::uint32_t color) {
    Painter::cPicture p;
    p.Create32(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.SetPixel({x, y}, color);
    return p;
  }
  // Writes a PNG below the folder (folders made on the way); its program path.
  std::u16string Png(const std::string& relative, int w, int h, std::uint32_t color) const {
    std::filesystem::create_directories((Path() / relative).parent_path());
    const std::u16string path = (Path() / relative).u16string();
    PictureFile::cPictureFileFactory factory;
    EXPECT_TRUE(factory.SavePicture(Solid(w, h, color), path.c_str(), PictureFile::cPictureSaveOptions{}));
    return path;
  }
};

inline std::string Narrow(const Container::cWideString& s) {
  std::string out;
  for (char16_t c : s.View()) out += c < 128 ? char(c) : '?';
  return out;
}
