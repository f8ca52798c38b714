// The text data reader on any text, and the writer on whatever the reader built, even
// from a text it refused: a written text must read back without an error and write
// again to the same text.
#include "foundation/asl.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  const std::u16string text = TextFromInput(in);

  AS::cLanguage document;
  const bool parsed = document.Parse(text.data(), text.size());
  FUZZ_CHECK(parsed == !document.HasError());
  FUZZ_CHECK(parsed ? document.GetErrorLine() == 0 : document.GetErrorLine() >= 1);

  Container::cWideString written;
  if (!document.Write(written)) {
    FUZZ_CHECK(document.HasError());
    return 0;
  }
  AS::cLanguage again;
  FUZZ_CHECK(again.Parse(written));
  Container::cWideString rewritten;
  FUZZ_CHECK(again.Write(rewritten));
  FUZZ_CHECK(rewritten.View() == written.View());
  return 0;
}
