// Opening big JPEGs as documents under Wine beside libjpeg-turbo decoding the same file,
// in one process: the document's open (cMvDoc::Open) and the first paint of a 1920 x 1080
// view at fit zoom, beside the file read and decoded into one fresh B, G, R, A buffer.
// "make <folder>" writes big.jpg (16000 x 12000) and medium.jpg (5000 x 4000), photo-like
// at quality 90, and progressive.jpg (the big one in progressive mode). "run <file> <count>
// <runs>" alternates the two sides, each opening or
// decoding the file <count> times with all results kept, and prints each side's time and
// the working set it added at its highest (sampled every millisecond) per run, then the
// medians.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "bench/doc_open_support.h"

namespace {

std::u16string U16(const wchar_t* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

std::size_t WorkingSet() {
  PROCESS_MEMORY_COUNTERS c = {};
  c.cb = sizeof c;
  GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
  return c.WorkingSetSize;
}

// The working set's highest point while it lives, above the one at its start.
class cPeakSampler {
 public:
  cPeakSampler() : m_base(WorkingSet()), m_peak(m_base) {
    m_thread = std::thread([this] {
      while (!m_stop.load()) {
        m_peak = std::max<std::size_t>(m_peak, WorkingSet());
        Sleep(1);
      }
    });
  }
  double StopMB() {
    m_stop = true;
    m_thread.join();
    m_peak = std::max<std::size_t>(m_peak, WorkingSet());
    return double(m_peak - m_base) / (1024.0 * 1024.0);
  }

 private:
  std::size_t m_base;
  std::atomic<std::size_t> m_peak;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

std::vector<std::uint8_t> ReadBytes(const wchar_t* path) {
  std::vector<std::uint8_t> bytes;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size = {};
  GetFileSizeEx(file, &size);
  bytes.resize(std::size_t(size.QuadPart));
  DWORD read = 0;
  if (!::ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size()) bytes.clear();
  CloseHandle(file);
  return bytes;
}

// The file read and decoded into one fresh B, G, R, A buffer.
std::unique_ptr<std::uint8_t[]> Decode(const wchar_t* path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  if (bytes.empty()) return nullptr;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), (unsigned long)bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = std::size_t(cinfo.output_width) * 4;
  std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[stride * cinfo.output_height]);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[16];
    JDIMENSION n = 0;
    for (; n < 16 && cinfo.output_scanline + n < cinfo.output_height; ++n)
      rows[n] = pixels.get() + std::size_t(cinfo.output_scanline + n) * stride;
    jpeg_read_scanlines(&cinfo, rows, n);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

double Ms(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct cSide {
  std::vector<double> ms, mb;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 3 && std::wcscmp(argv[1], L"make") == 0) {
    const std::u16string folder = U16(argv[2]);
    return Bench::WritePhotoJpeg(folder + u"\\big.jpg", 16000, 12000) &&
                   Bench::WritePhotoJpeg(folder + u"\\medium.jpg", 5000, 4000) &&
                   Bench::WritePhotoJpeg(folder + u"\\progressive.jpg", 16000, 12000, 2)
               ? 0
               : 1;
  }
  if (argc >= 5 && std::wcscmp(argv[1], L"run") == 0) {
    const wchar_t* path = argv[2];
    const int count = std::max(1, _wtoi(argv[3])), runs = std::max(1, _wtoi(argv[4]));
    cSide decode, open;
    for (int run = 0; run < runs; ++run) {
      {
        cPeakSampler peak;
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<std::uint8_t[]>> kept;
        for (int i = 0; i < count; ++i) {
          kept.push_back(Decode(path));
          if (!kept.back()) return 1;
        }
        decode.ms.push_back(Ms(t0));
        decode.mb.push_back(peak.StopMB());
      }
      {
        cPeakSampler peak;
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<cMvDoc>> docs;
        Painter::cPicture view;
        for (int i = 0; i < count; ++i) {
          docs.push_back(std::make_unique<cMvDoc>());
          if (!docs.back()->Open(reinterpret_cast<const char16_t*>(path))) return 1;
          Bench::PaintFit(*docs.back(), view);
        }
        open.ms.push_back(Ms(t0));
        open.mb.push_back(peak.StopMB());
      }
      std::printf("run %d: decode %.0f ms +%.0f MB, open and paint %.0f ms +%.0f MB\n", run, decode.ms.back(),
                  decode.mb.back(), open.ms.back(), open.mb.back());
      std::fflush(stdout);
    }
    std::printf("median: decode %.0f ms +%.0f MB, open and paint %.0f ms +%.0f MB, ratio %.2f\n", Median(decode.ms),
                Median(decode.mb), Median(open.ms), Median(open.mb), Median(open.ms) / Median(decode.ms));
    return 0;
  }
  std::printf("usage: make <folder> | run <file> <count> <runs>\n");
  return 2;
}
