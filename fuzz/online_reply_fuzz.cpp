// A server's reply read in arbitrary chunks: the reader keeps its limits, splits the
// header from the body the same way whatever the chunking, and the update, notice
// and photo-id readers take any body without failing.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/online/online_protocol.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t step = std::size_t(data[0] % 64) + 1;

  Online::cReplyReader whole, pieces;
  const bool wholeOk = whole.Feed(input.data(), input.size());
  bool piecesOk = true;
  for (std::size_t at = 0; at < input.size() && piecesOk; at += step)
    piecesOk = pieces.Feed(input.data() + at, std::min(step, input.size() - at));
  FUZZ_CHECK(wholeOk == piecesOk);
  if (wholeOk) {
    FUZZ_CHECK(whole.Header() == pieces.Header() && whole.Body() == pieces.Body());
    FUZZ_CHECK(whole.Header().size() <= Online::kMaxHeader && whole.Body().size() <= Online::kMaxBody);
    FUZZ_CHECK(whole.Header().size() + whole.Body().size() <= input.size());
  }

  Online::cUpdateCheckResult reply;
  Online::ReadUpdateReply(input, reply);
  const std::u16string wide = Online::WidenBytes(input);
  for (const Online::cNotice& n : Online::ParseNoticeText(wide)) FUZZ_CHECK(n.title.size() <= wide.size());
  if (const std::optional<std::string> id = Online::ExtractPhotoId(input)) {
    FUZZ_CHECK(!id->empty() && id->size() <= 32);
    for (char c : *id) FUZZ_CHECK(c >= '0' && c <= '9');
  }
  return 0;
}
