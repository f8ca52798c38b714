// The job record of a batch project on arbitrary bytes: the 8-byte header, then
// the record. A record that reads writes and reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fileformats/native/batch_job.h"
#include "fileformats/native/mv_file.h"
#include "fuzz/fuzz_support.h"

namespace {
bool ReadJob(const std::u16string& path, Morlaven::cBatchJob& job, Morlaven::cNativeHeader& header) {
  Morlaven::cMvFile file;
  if (!file.BeginRead(path.c_str()) || !file.ReadBytes(header.magic, 4) || !file.Read(header.version))
    return false;
  return file.ReadBatchProject(job, header);
}

std::string Write(const Morlaven::cBatchJob& job, const Morlaven::cNativeHeader& header) {
  Morlaven::cMvFile file;
  file.BeginMemoryWrite();
  file.Put(header.magic, 4);
  file.PutU32(header.version);
  file.WriteBatchProject(job, header);
  const auto& bytes = file.MemoryBytes();
  return std::string(bytes.begin(), bytes.end());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Morlaven::cMvFile::pixelByteLimit = std::uint64_t(1) << 20;
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("in.mvbp", std::string_view(reinterpret_cast<const char*>(data), size));
  Morlaven::cBatchJob job;
  Morlaven::cNativeHeader header;
  if (!ReadJob(folder.Path("in.mvbp"), job, header)) return 0;
  (void)job.NamesAreSafe();
  const std::string first = Write(job, header);
  folder.Write("out.mvbp", first);
  Morlaven::cBatchJob back;
  Morlaven::cNativeHeader header2;
  FUZZ_CHECK(ReadJob(folder.Path("out.mvbp"), back, header2));
  FUZZ_CHECK(Write(back, header2) == first);
  return 0;
}
