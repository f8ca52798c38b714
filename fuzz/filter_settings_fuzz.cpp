// Filter-settings files on arbitrary bytes. The filter of the stored class is
// loaded; a load that fails says why, one that succeeds saves and loads back to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fileformats/native/batch_job.h"
#include "fileformats/native/mv_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Morlaven::cMvFile::pixelByteLimit = std::uint64_t(1) << 20;
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("in.mvf", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string in = folder.Path("in.mvf"), out = folder.Path("out.mvf"), again = folder.Path("again.mvf");

  // The class the record names, made by the batch reader.
  Morlaven::cBatchFilterEntry entry;
  {
    Morlaven::cMvFile probe;
    Morlaven::cNativeHeader header;
    if (!probe.BeginRead(in.c_str()) || !probe.ReadBytes(header.magic, 4) || !probe.Read(header.version))
      return 0;
    probe.ReadBatchFilter(entry, header);
  }
  if (!entry.filter) return 0;
  std::unique_ptr<Morlaven::cFilter> filter = entry.filter->Clone();
  Morlaven::cMvFile reader;
  if (!reader.LoadFilterSettings(*filter, in.c_str())) {
    FUZZ_CHECK(reader.error == 2 || reader.error == 3);
    return 0;
  }
  Morlaven::cMvFile writer;
  FUZZ_CHECK(writer.SaveFilterSettings(*filter, out.c_str()));
  std::unique_ptr<Morlaven::cFilter> back = entry.filter->Clone();
  Morlaven::cMvFile second;
  FUZZ_CHECK(second.LoadFilterSettings(*back, out.c_str()));
  Morlaven::cMvFile writer2;
  FUZZ_CHECK(writer2.SaveFilterSettings(*back, again.c_str()));
  FUZZ_CHECK(folder.Read("out.mvf") == folder.Read("again.mvf"));
  return 0;
}
