// The command line parser on any text, against a reference walk written from the rules:
// between tokens '/' starts a switch, '"' a quoted text, white space is skipped and
// anything else starts a bare word; a switch or bare word runs to white space, a quoted
// text to the next quote; "dde", "nosplash" and "language:<name>" are known switches
// (case ignored); the last file wins; a token over 259 units is dropped and noted.
#include <string>
#include <vector>

#include "foundation/command_line.h"
#include "fuzz/fuzz_support.h"

namespace {

struct cExpected {
  bool dde = false;
  bool splash = true;
  std::u16string file;
  std::u16string language;
  std::vector<std::u16string> switches;
  bool tooLong = false;
};

bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r'; }

bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

cExpected Reference(std::u16string_view text) {
  cExpected e;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (IsWhite(c)) {
      ++i;
      continue;
    }
    std::u16string token;
    const bool isSwitch = c == u'/', quoted = c == u'"';
    if (isSwitch || quoted) ++i;
    while (i < text.size() && (quoted ? text[i] != u'"' : !IsWhite(text[i]))) token += text[i++];
    if (quoted && i < text.size()) ++i;  // the closing quote
    if (token.size() > CommandLineInfo::kMaxTokenLength) {
      e.tooLong = true;
    } else if (!isSwitch) {
      e.file = token;
    } else if (SameNoCase(token, u"dde")) {
      e.dde = true;
    } else if (SameNoCase(token, u"nosplash")) {
      e.splash = false;
    } else if (token.size() >= 9 && SameNoCase(std::u16string_view(token).substr(0, 9), u"language:")) {
      e.language = token.substr(9);
    } else {
      e.switches.push_back(token);
    }
  }
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  std::u16string text = TextFromInput(in);
  text = text.substr(0, text.find(u'\0'));  // the parser takes a C string

  CommandLineInfo info;
  FUZZ_CHECK(info.Parse(text.c_str()));
  const cExpected expected = Reference(text);
  FUZZ_CHECK(info.IsDDE() == expected.dde);
  FUZZ_CHECK(info.ShowSplash() == expected.splash);
  FUZZ_CHECK(info.GetFile().View() == expected.file);
  FUZZ_CHECK(info.GetLanguage().View() == expected.language);
  FUZZ_CHECK(info.TokenTooLong() == expected.tooLong);
  FUZZ_CHECK(info.GetSwitches().GetCount() == expected.switches.size());
  for (std::size_t i = 0; i < expected.switches.size(); ++i) {
    FUZZ_CHECK(info.GetSwitches()[i].View() == expected.switches[i]);
    FUZZ_CHECK(info.HasSwitch(expected.switches[i].c_str()));
  }
  return 0;
}
