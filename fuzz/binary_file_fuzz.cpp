// Typed reads and counted strings of a binary file from any bytes, against the bytes
// themselves: the first byte gives the number of operations, the next ones the
// operations, the rest is the file. A read succeeds exactly when its bytes are there
// and gives them as a little-endian value; a counted string (a 32-bit unit count, then
// the units) fails without touching the target when its count reaches past the end.
#include <bit>
#include <cstring>

#include "foundation/file.h"
#include "fuzz/fuzz_support.h"

namespace {

// The little-endian value of n bytes at the position.
std::uint64_t LittleEndianAt(std::string_view file, std::size_t at, std::size_t n) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < n; ++i) value |= std::uint64_t(static_cast<unsigned char>(file[at + i])) << (8 * i);
  return value;
}

template <class T>
void CheckRead(Storage::cFile& file, std::string_view bytes, std::size_t& position) {
  T value{};
  const bool there = position + sizeof(T) <= bytes.size();
  FUZZ_CHECK(file.Read(value) == there);
  if (there) {
    using Raw = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                std::conditional_t<sizeof(T) == 4, std::uint32_t,
                std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
    FUZZ_CHECK(std::bit_cast<Raw>(value) == static_cast<Raw>(LittleEndianAt(bytes, position, sizeof(T))));
    position += sizeof(T);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  const std::size_t count = in.Byte() % 32;
  const std::string_view operations = in.Take(count);
  const std::string_view bytes = in.Rest();
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("binary.bin", bytes);
  const std::u16string path = folder.Path("binary.bin");

  Storage::cFile file;
  FUZZ_CHECK(file.Open(path.c_str(), u"rb"));
  FUZZ_CHECK(file.GetSize() == std::int64_t(bytes.size()));
  std::size_t position = 0;
  for (char op : operations) {
    const auto code = static_cast<unsigned char>(op);
    FUZZ_CHECK(file.Tell() == std::int64_t(position));
    FUZZ_CHECK(file.GetRemaining() == std::int64_t(bytes.size() - position));
    switch (code % 12) {
      case 0: CheckRead<std::int8_t>(file, bytes, position); break;
      case 1: CheckRead<std::uint8_t>(file, bytes, position); break;
      case 2: CheckRead<std::int16_t>(file, bytes, position); break;
      case 3: CheckRead<std::uint16_t>(file, bytes, position); break;
      case 4: CheckRead<std::int32_t>(file, bytes, position); break;
      case 5: CheckRead<std::uint32_t>(file, bytes, position); break;
      case 6: CheckRead<std::int64_t>(file, bytes, position); break;
      case 7: CheckRead<std::uint64_t>(file, bytes, position); break;
      case 8: CheckRead<float>(file, bytes, position); break;
      case 9: CheckRead<double>(file, bytes, position); break;
      case 10: {
        Container::cWideString text(u"kept");
        const bool hasCount = position + 4 <= bytes.size();
        const std::uint64_t units = hasCount ? LittleEndianAt(bytes, position, 4) : 0;
        const bool fits = hasCount && position + 4 + units * 2 <= bytes.size();
        FUZZ_CHECK(file.ReadString(text) == fits);
        if (fits) {
          for (std::uint64_t i = 0; i < units; ++i)
            FUZZ_CHECK(text[i] == LittleEndianAt(bytes, position + 4 + 2 * i, 2));
          FUZZ_CHECK(text.GetLength() == units);
          position += 4 + units * 2;
        } else {
          FUZZ_CHECK(text.View() == u"kept");
        }
        break;
      }
      default: {
        // A seek to a place inside the file, or just past its end.
        position = (code >> 4) * bytes.size() / 15;
        FUZZ_CHECK(file.Seek(std::int64_t(position), SEEK_SET));
        continue;
      }
    }
    // After a failed read the position is wherever the stream stopped; start again there.
    const std::int64_t at = file.Tell();
    FUZZ_CHECK(at >= 0 && at <= std::int64_t(bytes.size()));
    position = static_cast<std::size_t>(at);
  }
  FUZZ_CHECK(file.Close());
  return 0;
}
