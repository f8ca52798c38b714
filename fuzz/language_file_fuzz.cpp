// The language-file parser on any text, with the program's own identifier names. Every
// text kept belongs to a known name and fits the length limit, the error text stays
// bounded, and the texts kept, written out again as a language file, read back the same.
#include <map>
#include <string>

#include "foundation/text_table.h"
#include "fuzz/fuzz_support.h"
#include "resources/identifier_table.h"

namespace {

// A text as a language file writes it: quoted, with the lexer's escapes.
std::u16string Quoted(std::u16string_view text) {
  std::u16string out = u"\"";
  for (char16_t c : text) {
    switch (c) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      case u'\b': out += u"\\b"; break;
      default: out += c; break;
    }
  }
  return out + u"\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  std::u16string text = TextFromInput(in);
  text = text.substr(0, text.find(u'\0'));  // the parser takes a C string

  static cLanguage* table = [] {
    auto* language = new cLanguage;
    language->BuildNameTable(kIdentifierNames, kIdentifierNameCount);
    return language;
  }();
  static const std::map<std::int32_t, std::u16string> nameOf = [] {
    std::map<std::int32_t, std::u16string> names;
    for (const auto& [name, id] : table->GetNameMap()) names.try_emplace(id, name);
    return names;
  }();

  cLanguage::TextMap texts;
  Container::cWideString error;
  FUZZ_CHECK(cLanguage::ParseText(table->GetNameMap(), texts, text.c_str(), &error));
  // Pieces are added while the text is below the limit; one piece holds at most a
  // name of 255 units.
  FUZZ_CHECK(error.GetLength() < cLanguage::kErrorTextLimit + 320);

  std::u16string rewritten;
  for (const auto& [id, value] : texts) {
    FUZZ_CHECK(nameOf.count(id) == 1);
    FUZZ_CHECK(value.GetLength() <= cLanguage::kMaxTextLength);
    rewritten += nameOf.at(id) + u"\t" + Quoted(value.View()) + u"\r\n";
  }
  cLanguage::TextMap again;
  Container::cWideString againError;
  FUZZ_CHECK(cLanguage::ParseText(table->GetNameMap(), again, rewritten.c_str(), &againError));
  FUZZ_CHECK(againError.IsEmpty());
  FUZZ_CHECK(again.size() == texts.size());
  for (const auto& [id, value] : texts) FUZZ_CHECK(again[id].View() == value.View());
  return 0;
}
