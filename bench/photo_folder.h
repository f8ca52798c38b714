#pragma once
// A folder of photo-like JPEGs for the benchmarks that time a whole file road
// (thumbnails, the batch): eight different 4000 x 3000 cuts of the shared photo,
// each with an upright Exif record, copied round-robin into `count` files. Every
// file is read once before timing, so each side finds it in the page cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/picture_file.h"

namespace Bench {

inline std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class cPhotoFolder {
 public:
  // The files go into <temp>/<name>_<pid>/<sub> (sub may be empty).
  cPhotoFolder(const std::string& name, const std::string& sub, int count) {
    folder = std::filesystem::temp_directory_path().string() + "/" + name + "_" + std::to_string(::getpid());
    const std::string into = sub.empty() ? folder : folder + "/" + sub;
    std::filesystem::create_directories(into);
    const Painter::cPicture& photo = Photo(false);
    constexpr int kDistinct = 8;
    std::vector<std::string> distinct;
    for (int d = 0; d < kDistinct; ++d) {
      Painter::cPicture cut;
      cut.Create32(4000, 3000);
      cut.CopyRect(cPoint{0, 0}, photo, cRect(d * 250, d * 125, d * 250 + 4000, d * 125 + 3000));
      auto record = std::make_unique<PictureFile::cExifInfo>();
      record->SetOrientation(1);
      cut.SetInfo(std::move(record));
      PictureFile::cPictureSaveOptions options;
      options.quality = 90;
      options.jpegMode = 0;
      const std::string p = folder + "/distinct" + std::to_string(d) + ".jpg";
      PictureFile::cPictureFileFactory().SavePicture(cut, Wide(p).c_str(), options);
      distinct.push_back(p);
    }
    for (int i = 0; i < count; ++i) {
      const std::string p = into + "/photo" + std::to_string(i) + ".jpg";
      std::filesystem::copy_file(distinct[std::size_t(i % kDistinct)], p,
                                 std::filesystem::copy_options::overwrite_existing);
      files.push_back(p);
      std::ifstream in(p, std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  ~cPhotoFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  cPhotoFolder(const cPhotoFolder&) = delete;
  cPhotoFolder& operator=(const cPhotoFolder&) = delete;

  // A fresh output folder beside the files, for one side.
  std::string Out(const std::string& side) const {
    const std::string out = folder + "/" + side;
    std::filesystem::create_directories(out);
    return out;
  }

  std::string folder;
  std::vector<std::string> files;
};

}  // namespace Bench
