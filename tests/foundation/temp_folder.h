#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_root = std::filesystem::temp_directory_path() /
             ("mv_test_" + std::to_string(stamp) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(m_root);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // A program path (Windows rules: backslash separators) below the folder.
  std::u16string Path(const std::u16string& relative = u"") const {
    std::u16string p = m_root.u16string();
    if (!relative.empty()) p += u"\\" + relative;
    return p;
  }
  // The same place for the standard library.
  std::filesystem::path Native(const std::string& relative = "") const {
    return relative.empty() ? m_root : m_root / relative;
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(Native(relative).parent_path());
    std::ofstream out(Native(relative), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path m_root;
};
