#pragma once
// Helpers of the native-file tests: a folder per test, byte assembly with the
// 16-byte tags of the legacy layout, and small scenes.
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "fileformats/picture_test_util.h"

namespace NativeTest {

// A fresh folder under the temporary folder, removed afterwards.
class cTempFolder {
 public:
  cTempFolder() {
    static std::atomic<int> sequence{0};
    path = std::filesystem::temp_directory_path() /
           ("mv_native_" + std::to_string(::getpid()) + "_" + std::to_string(sequence++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~cTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::u16string File(const char* name) const { return (path / name).u16string(); }
  std::filesystem::path path;
};

// A record-version tag of the legacy layout: the name zero-padded to 8 bytes, the
// version in bytes 8-9, six more bytes.
inline cLeBytes& Tag(cLeBytes& b, const char* name, std::uint16_t version) {
  std::uint8_t tag[16] = {};
  for (int i = 0; i < 8 && name[i]; ++i) tag[i] = std::uint8_t(name[i]);
  tag[8] = std::uint8_t(version);
  tag[9] = std::uint8_t(version >> 8);
  b.b.insert(b.b.end(), tag, tag + 16);
  return b;
}

inline cLeBytes& F32(cLeBytes& b, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return b.U32(bits);
}

inline cLeBytes& String(cLeBytes& b, const std::u16string& s) {
  b.U32(std::uint32_t(s.size()));
  for (char16_t c : s) b.U16(c);
  return b;
}

// The current object header (version 8) of a default object with a name.
inline cLeBytes& DefaultHeader(cLeBytes& b, const std::u16string& name = u"") {
  b.U16(8);
  String(b, name);
  b.U32(0).U32(0);
  F32(b, 0.0f);
  F32(b, 1.0f);
  F32(b, 1.0f);
  F32(b, 0.0f);
  F32(b, 0.0f);
  F32(b, 0.0f);
  F32(b, 0.0f);
  b.U8(1).U8(0).U32(0).U16(0xFFFF).U8(0).U8(0);
  return b;
}

// Scene record of version 5 without Exif, default guides; the root group follows.
inline cLeBytes SceneStart(std::int32_t w, std::int32_t h) {
  cLeBytes b;
  b.Raw({'t', 'm', 'v', 0}).U32(1);
  b.U16(5).U32(0).U32(std::uint32_t(w)).U32(std::uint32_t(h)).U32(96).U8(0);
  b.U16(1).U32(10).U32(10).U8(1).U8(1).U32(0).U32(0);
  return b;
}

inline bool Load(const std::u16string& path, Morlaven::cMvScene& scene, int* error = nullptr) {
  Morlaven::cMvFile file;
  const bool ok = file.LoadDocument(path.c_str(), scene);
  if (error) *error = file.error;
  return ok;
}

inline bool Save(const std::u16string& path, Morlaven::cMvScene& scene) {
  Morlaven::cMvFile file;
  return file.SaveDocument(path.c_str(), scene);
}

inline bool LoadBytes(const cTempFolder& folder, const std::vector<std::uint8_t>& bytes,
                      Morlaven::cMvScene& scene, int* error = nullptr) {
  const std::u16string path = folder.File("bytes.tmv");
  WriteBytes(folder.path / "bytes.tmv", bytes);
  return Load(path, scene, error);
}

}  // namespace NativeTest
