#pragma once
// A scratch folder for a bench's files, in memory (/dev/shm) where it can be written, so
// that file benches time the code and not the disk; removed with everything in it.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Bench {

struct cMemoryFolder {
  explicit cMemoryFolder(const char* name) {
    path = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    path += "/" + std::string(name) + std::to_string(::getpid());
    std::filesystem::create_directories(path);
  }
  ~cMemoryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  cMemoryFolder(const cMemoryFolder&) = delete;
  cMemoryFolder& operator=(const cMemoryFolder&) = delete;
  std::string path;
};

}  // namespace Bench
