// The photo upload's streaming against a plain read-and-send loop: the same 200 MB
// file, the same 9062-byte chunks, the same counting transport in memory. Also the
// heap's growth during one upload (it must not hold the file).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "dialogs/online/online_services.h"

namespace {

// Both benchmarks push one temporary file through a transport that adds up the sizes it is handed
// and sends nothing, so what separates them is the upload code's own work. The file stays in the
// temporary folder and is used again by later runs. A static initializer registers the two
// benchmarks before main starts.
constexpr std::size_t kFileBytes = 200u * 1024 * 1024;

// Counts what it is handed; its reply is a photo id.
class cCountingTransport : public Online::cTransport {
 public:
  std::uint64_t bytes = 0;
  std::unique_ptr<Online::cConnection> Connect(const Online::cServiceAddress&) override { return Open(); }
  std::unique_ptr<Online::cConnection> Request(const Online::cServiceAddress&, const Online::cHttpRequest&) override {
    return Open();
  }

 private:
  struct cConnection : Online::cConnection {
    // A connection refers back to its transport to add to the count, so the transport must outlive
    // it; PlainLoop declares the transport first for that order.
    cCountingTransport& owner;
    bool replied = false;
    explicit cConnection(cCountingTransport& o) : owner(o) {}
    bool Send(const char* data, std::size_t size) override {
      owner.bytes += size;
      benchmark::DoNotOptimize(data);
      return true;
    }
    // The first call hands over the 10 bytes of the reply without the closing zero, and later
    // calls return 0 for its end. The size argument is not used, so the buffer must hold at least
    // those 10 bytes.
    std::ptrdiff_t Receive(char* buffer, std::size_t) override {
      if (replied) return 0;
      replied = true;
      const char reply[] = "{\"id\":\"1\"}";
      std::memcpy(buffer, reply, sizeof reply - 1);
      return sizeof reply - 1;
    }
    void Cancel() override {}
  };
  std::unique_ptr<Online::cConnection> Open() { return std::make_unique<cConnection>(*this); }
};

const std::filesystem::path& File() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "mv_upload_bench.jpg";
    // The size check makes a file left incomplete by a stopped run be written again.
    if (!std::filesystem::exists(p) || std::filesystem::file_size(p) != kFileBytes) {
      std::ofstream out(p, std::ios::binary);
      std::vector<char> block(1 << 20);
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = char(i * 31);
      // Writes 200 blocks of 1 MiB. kFileBytes must stay a multiple of the block, or the rest is
      // left out and the size check fails on every run.
      for (std::size_t i = 0; i < kFileBytes / block.size(); ++i) out.write(block.data(), std::streamsize(block.size()));
    }
    return p;
  }();
  return path;
}

void Ours(benchmark::State& state) {
  Online::cUploadRequest request;
  Online::ParseServiceAddress(u"https://graph.example.com", request.apiHost);
  request.filePath = File().u16string();
  request.accessToken.assign(1, 'T');  // "= \"T\"" draws a false -Wrestrict
  std::atomic<bool> cancelled{false};
  std::size_t growth = 0;
  for (auto _ : state) {
    cCountingTransport transport;
    const std::size_t before = mallinfo2().uordblks;
    // The heap is sampled only when progress is reported. Starting at before keeps the unsigned
    // difference from wrapping below 0.
    std::size_t peak = before;
    const Online::cUploadProgress result = Online::UploadPhoto(
        transport, request,
        [&](const Online::cUploadProgress&) { peak = std::max(peak, std::size_t(mallinfo2().uordblks)); },
        cancelled);
    if (result.failed) state.SkipWithError("upload failed");
    growth = std::max(growth, peak - before);
    benchmark::DoNotOptimize(transport.bytes);
  }
  state.counters["heap_growth_kb"] = double(growth) / 1024.0;
}

// The floor: read the same chunks and hand them to the same transport.
void PlainLoop(benchmark::State& state) {
  for (auto _ : state) {
    cCountingTransport transport;
    Online::cServiceAddress server;
    // An empty address and request will do, since this transport ignores both.
    std::unique_ptr<Online::cConnection> connection = transport.Request(server, {});
    std::FILE* file = std::fopen(File().string().c_str(), "rb");
    std::vector<char> chunk(Online::kUploadChunk);
    for (;;) {
      // With 9062-byte chunks this gives 23,142 full reads and a last one of 2,396 bytes; the next
      // read returns 0 and ends the loop.
      const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
      if (got == 0) break;
      connection->Send(chunk.data(), got);
    }
    std::fclose(file);
    benchmark::DoNotOptimize(transport.bytes);
  }
}

void Register() {
  benchmark::RegisterBenchmark("Compare/upload_200mb/ours/threads:1", Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Compare/upload_200mb/read_send_loop/threads:1", PlainLoop)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}
const bool registered = (Register(), true);

}  // namespace
