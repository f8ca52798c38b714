#pragma once
// Helpers shared by the fuzz targets: taking typed values off the input, turning bytes
// into UTF-16 text, a scratch folder of the process, and checks that stop the fuzzer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

// A failed check is a finding: print it and abort, which libFuzzer reports as a crash
// and keeps the input.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// Reads values off the front of the input; past its end every value is 0.
class cFuzzInput {
public:
  cFuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  bool Empty() const { return m_at >= m_size; }
  std::size_t Remaining() const { return m_size - m_at; }
  std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
  std::uint32_t U32() { return std::uint32_t(U16()) | std::uint32_t(U16()) << 16; }
  bool Bool() { return (Byte() & 1) != 0; }
  // A value in [low, high].
  std::uint32_t Range(std::uint32_t low, std::uint32_t high) {
    const std::uint32_t span = high - low + 1;
    return low + (span <= 256 ? Byte() : U32()) % span;
  }
  // Up to n bytes.
  std::string_view Take(std::size_t n) {
    if (n > Remaining()) n = Remaining();
    const std::string_view out(reinterpret_cast<const char*>(m_data + m_at), n);
    m_at += n;
    return out;
  }
  std::string_view Rest() { return Take(Remaining()); }

private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

// UTF-16 units from bytes in pairs, low byte first (an odd last byte is dropped).
inline std::u16string UnitsFromLittleEndian(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

// One unit per byte: short mutations of a text format stay readable to the fuzzer.
inline std::u16string UnitsFromBytes(std::string_view bytes) {
  std::u16string text;
  for (char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
  return text;
}

// The text of an input whose first byte picks the encoding of the rest: even, one unit
// per byte; odd, UTF-16 little-endian.
inline std::u16string TextFromInput(cFuzzInput& in) {
  const bool wide = in.Bool();
  const std::string_view rest = in.Rest();
  return wide ? UnitsFromLittleEndian(rest) : UnitsFromBytes(rest);
}

// A folder of this process, removed at exit: under $MV_FUZZ_SCRATCH when set (run.sh
// sets it and removes it afterwards, also after a crash), else in memory under /dev/shm
// where there is one (a file written per input on a disk slows the fuzzer down many
// times), else under the temporary folder.
class cFuzzFolder {
public:
  static cFuzzFolder& Get() {
    static cFuzzFolder folder;
    return folder;
  }

  std::filesystem::path Native(const std::string& name) const { return m_path / name; }
  // The path as the program's UTF-16 text.
  std::u16string Path(const std::string& name) const { return Native(name).u16string(); }

  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(Native(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(Native(name), ec);
  }
  void Remove(const std::string& name) const {
    std::error_code ec;
    std::filesystem::remove(Native(name), ec);
  }

private:
  cFuzzFolder() {
    const char* scratch = std::getenv("MV_FUZZ_SCRATCH");
    std::filesystem::path base = scratch && *scratch ? scratch : "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "mv_fuzz_XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    m_path = pattern;
  }
  ~cFuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }

  std::filesystem::path m_path;
};
