// The quick look at a filter-settings file on arbitrary bytes: it answers a filter of
// the list or none, never reads past the input, agrees with the record reader on
// where the stored number sits, and answers the same for the bytes as a file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fileformats/native/mv_file.h"
#include "filters/core/catalogue.h"
#include "filterui/settings_header.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::int32_t index = Morlaven::CheckFilterSettingsHeader(data, size);
  FUZZ_CHECK(index >= 0 && index <= Morlaven::kNoFilter);

  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("in.mvf", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string in = folder.Path("in.mvf");
  FUZZ_CHECK(Morlaven::CheckFilterSettingsFile(in.c_str()) == index);
  if (index == Morlaven::kNoFilter) return 0;

  // A file the look accepts names that filter for the record reader too: loading
  // it into the filter of that index either works or fails on the body, never on
  // the class.
  FUZZ_CHECK(size >= 12);
  std::uint32_t version = 0;
  std::memcpy(&version, data + 4, 4);
  FUZZ_CHECK(std::memcmp(data, version == 0 ? "tmv" : "mvf", 4) == 0);
  std::unique_ptr<Morlaven::cFilter> filter = Morlaven::CreateFilter(index);
  if (!filter) return 0;
  Morlaven::cMvFile::pixelByteLimit = std::uint64_t(1) << 20;
  Morlaven::cMvFile reader;
  if (!reader.LoadFilterSettings(*filter, in.c_str())) FUZZ_CHECK(reader.error == 2 || reader.error == 3);
  return 0;
}
