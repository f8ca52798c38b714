#pragma once
// While a cKeepBuffers lives on a thread, the pictures that thread makes (Create
// and the copies, not the cleared forms) keep their memory when the last holder
// drops it under a scope too (dropped elsewhere they are freed): a later picture of the same byte size made under one takes it back,
// unwritten (its pixels are whatever they were, as a fresh picture's are
// undefined), instead of fresh pages, and dropping a large working picture
// unmaps nothing. A filter run that makes and drops the same working pictures
// each time (the preview worker's) thus neither faults nor unmaps after its
// first run. Kept memory stays until ReleaseKeptBuffers; a buffer that would
// take the kept bytes beyond kKeptBufferBytes is freed as usual. Thread-safe.
#include <cstddef>
#include <cstdint>

namespace Painter {

class cKeepBuffers {
 public:
  cKeepBuffers();
  ~cKeepBuffers();
  cKeepBuffers(const cKeepBuffers&) = delete;
  cKeepBuffers& operator=(const cKeepBuffers&) = delete;

 private:
  bool m_was;
};

inline constexpr std::size_t kKeptBufferBytes = std::size_t(512) << 20;

// Frees every kept buffer; buffers still held are kept again when dropped.
void ReleaseKeptBuffers();
// The bytes of the buffers kept now (held by no picture).
std::size_t KeptBufferBytes();
// Sets every byte of the kept buffers to the value: tests stand in for the
// leftovers a reused buffer brings.
void FillKeptBuffers(std::uint8_t value);

}  // namespace Painter
