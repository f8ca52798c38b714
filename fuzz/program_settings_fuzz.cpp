// The program's settings record read from any settings text: every value lands in its
// range, and what is written reads back to the same record and the same text.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "settings/settings_file.h"

namespace {

std::u16string Written(AS::cLanguage& doc) {
  Container::cWideString text;
  if (!doc.Write(text)) std::abort();
  return std::u16string(text.View());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = UnitsFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  AS::cLanguage input;
  input.Parse(text.data(), text.size());  // a damaged text keeps what came before the damage

  cSettingsStore first;
  first.LoadFrom(input);
  const cProgramSettings& s = first.settings;
  if (s.showCmd != 1 && s.showCmd != 3) std::abort();
  if (s.gridSizeNew < 1 || s.gridDivision < 1 || s.maxRecentFile < 1 || s.maxUndoLevel < 1) std::abort();
  if (s.toolBarOpacity > 255 || s.smoothing) std::abort();

  AS::cLanguage once;
  first.SaveTo(once, u"MorlavenPro");
  const std::u16string written = Written(once);
  AS::cLanguage reread;
  if (!reread.Parse(written.data(), written.size())) std::abort();
  cSettingsStore second;
  second.LoadFrom(reread);
  AS::cLanguage twice;
  second.SaveTo(twice, u"MorlavenPro");
  if (Written(twice) != written) std::abort();
  return 0;
}
