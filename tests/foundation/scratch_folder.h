#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it
// when the test ends, and raw byte access to files in it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

class cScratchFolder {
public:
  cScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "mv_";
    if (info) name += std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    // A random suffix keeps test runs that overlap (two builds, repeated runs) apart.
    name += "_" + std::to_string(std::random_device{}());
    m_path = std::filesystem::temp_directory_path() / name;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    std::filesystem::create_directories(m_path);
  }
  ~cScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }

  const std::filesystem::path& Path() const { return m_path; }
  std::u16string Folder() const { return m_path.u16string(); }
  // Full path of a file in the folder, as the program's UTF-16 text.
  std::u16string File(const std::string& name) const { return (m_path / name).u16string(); }
  // A program path below the folder, joined with a backslash as Windows rules allow.
  std::u16string ProgramPath(const std::u16string& relative = u"") const {
    std::u16string p = Folder();
    if (!relative.empty()) p += u"\\" + relative;
    return p;
  }
  // Writes a file below the folder, creating the folders on its way.
  void Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  static std::string ReadBytes(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::u16string& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static bool Exists(const std::u16string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
  }

  // Whether anything named "<target>.*.tmp" lies beside the target (a save's leftovers).
  static bool HasTemporaryFiles(const std::u16string& target) {
    const std::filesystem::path path(target);
    const std::string prefix = path.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
          name.compare(name.size() - 4, 4, ".tmp") == 0)
        return true;
    }
    return false;
  }

private:
  std::filesystem::path m_path;
};

// UTF-16LE bytes of a text, as the writers of the program store it.
inline std::string Utf16LeBytes(std::u16string_view text, bool withMark = true) {
  std::string bytes;
  if (withMark) bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}
