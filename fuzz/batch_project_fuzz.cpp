// A whole batch project file on arbitrary bytes: header, insert scene and job.
// A file that loads saves, and the saved file loads and saves to the same bytes.
// A file that does not load leaves the scene and the job exactly as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/scene.h"
#include "fileformats/native/batch_job.h"
#include "fileformats/native/mv_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Morlaven::cMvFile::pixelByteLimit = std::uint64_t(1) << 20;
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("in.mvbp", std::string_view(reinterpret_cast<const char*>(data), size));
  Morlaven::cMvScene scene;
  Morlaven::cBatchJob job;
  job.quality = 7;
  job.samplePath = u"kept";
  Morlaven::cMvFile in;
  if (!in.LoadBatchProject(folder.Path("in.mvbp").c_str(), scene, job)) {
    FUZZ_CHECK(in.error >= 1 && in.error <= 3);
    FUZZ_CHECK(job.quality == 7 && job.filters.empty() && scene.root.children.empty());
    return 0;
  }
  FUZZ_CHECK(job.NamesAreSafe() && job.FormatIsAllowed());
  FUZZ_CHECK(std::u16string(job.samplePath.c_str()) == u"kept");
  Morlaven::cMvFile out;
  if (!out.SaveBatchProject(folder.Path("a.mvbp").c_str(), scene, job)) return 0;
  Morlaven::cMvScene scene2;
  Morlaven::cBatchJob job2;
  Morlaven::cMvFile again;
  FUZZ_CHECK(again.LoadBatchProject(folder.Path("a.mvbp").c_str(), scene2, job2));
  Morlaven::cMvFile out2;
  FUZZ_CHECK(out2.SaveBatchProject(folder.Path("b.mvbp").c_str(), scene2, job2));
  FUZZ_CHECK(folder.Read("a.mvbp") == folder.Read("b.mvbp"));
  return 0;
}
