/*
 * Fills and searches the UI text maps. Language text is parsed into a map from number to text,
 * with the name map translating each symbolic name, so the names must be built before a text is
 * loaded: an entry whose name is unknown is dropped without an error. Lookups then go through the
 * loaded texts, the fallback texts and the overridable NotFound. GetUIText does this on the
 * process-wide table and turns a null result into an empty text.
 */
#include "foundation/text_table.h"

#include <string>

#include "foundation/asl.h"

cLanguage* g_language = nullptr;

namespace {

// The limit is tested before appending, so the last piece may carry the text past it; later ones
// are dropped.
void AddErrorPiece(Container::cWideString* error, const char16_t* format, std::int32_t line,
                   const Container::cWideString& token) {
  if (error == nullptr) return;
  Container::cWideString piece;
  piece.Format(format, line, token.c_str());
  if (error->GetLength() < cLanguage::kErrorTextLimit) error->Append(piece);
}

// A text cut at the limit must not end with the first half of a surrogate pair.
std::u16string_view CutText(std::u16string_view text) {
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.remove_suffix(1);
  return text;
}

}  // namespace

void cLanguage::BuildNameTable(std::span<const cIdentifierName> names) {
  BuildNameTable(names.data(), names.size());
}

void cLanguage::AddName(const char16_t* name, std::uint32_t id) {
  // The key is a view of the caller's characters, not a copy, and emplace keeps the first row of a
  // repeated name.
  if (name != nullptr) m_names.emplace(name, static_cast<std::int32_t>(id));
}

void cLanguage::AddRow(TextMap& target, std::int32_t number, const char16_t* text) {
  if (text != nullptr) target.emplace(number, Container::cWideString(text));
}

bool cLanguage::LoadText(const char16_t* text, Container::cWideString* error) {
  // Cleared before parsing, so a null text leaves the map empty and still returns true.
  m_loaded.clear();
  return ParseText(m_names, m_loaded, text, error);
}

bool cLanguage::LoadFallbackText(const char16_t* text, Container::cWideString* error) {
  m_fallback.clear();
  return ParseText(m_names, m_fallback, text, error);
}

bool cLanguage::ParseText(const NameMap& names, TextMap& target, const char16_t* text,
                          Container::cWideString* error) {
  if (text == nullptr) return true;
  AS::cLexer lexer;
  lexer.SetText(text, std::char_traits<char16_t>::length(text));
  AS::cLexer::Kind kind = lexer.NextToken(kMaxIdentifierLength);
  for (;;) {
    if (kind == AS::cLexer::End) return true;
    if (kind != AS::cLexer::Identifier) {
      AddErrorPiece(error, u"(%d) : syntax error '%s'", lexer.GetLine() + 1, lexer.GetText());
      kind = lexer.NextToken(kMaxIdentifierLength);
      continue;
    }
    // Taken before the next token is read, so errors name the identifier's line even when its text
    // stands on a later one.
    const std::int32_t line = lexer.GetLine() + 1;
    Container::cWideString name = lexer.GetText();
    // A name that followed a name without text was read with the text's longer limit.
    const bool nameTooLong = lexer.TokenTooLong() || name.GetLength() > kMaxIdentifierLength;
    if (name.GetLength() > kMaxIdentifierLength) name.SetLength(kMaxIdentifierLength);
    if (nameTooLong) AddErrorPiece(error, u"(%d) : identifier too long '%s'", line, name);
    const AS::cLexer::Kind textKind = lexer.NextToken(kMaxTextLength);
    if (textKind == AS::cLexer::Identifier || textKind == AS::cLexer::End) {
      // An entry without its text: the error is this entry's alone, and a name after
      // it begins the next entry.
      if (!nameTooLong) AddErrorPiece(error, u"(%d) : syntax error '%s'", line, name);
      // The token already read is handed to the next pass: in A B "x", A gets the error and B
      // receives "x".
      kind = textKind;
      continue;
    }
    // A token of any other kind in the text's place is consumed and the entry skipped without an
    // error piece.
    if (textKind == AS::cLexer::String && !nameTooLong) {
      const auto found = names.find(name.View());
      if (found != names.end()) {
        std::u16string_view value = lexer.GetText().View();
        if (lexer.TokenTooLong()) {
          AddErrorPiece(error, u"(%d) : text too long '%s'", line, name);
          value = CutText(value);
        }
        // The first text of a number wins.
        if (const auto [slot, added] = target.try_emplace(found->second); added)
          slot->second.AssignChars(value.data(), value.size());
      }
    }
    kind = lexer.NextToken(kMaxIdentifierLength);
  }
}

bool cLanguage::AddText(std::int32_t number, const char16_t* text) {
  // GetText also asks the fallback and NotFound, so a number answered by either is refused too.
  if (GetText(number) != nullptr) return false;
  m_loaded[number].Assign(text ? text : u"");
  return true;
}

const char16_t* cLanguage::GetText(std::int32_t number) const {
  // The pointer is into the map's own string, so it lasts only until that map is cleared or
  // refilled.
  if (const auto it = m_loaded.find(number); it != m_loaded.end()) return it->second.c_str();
  if (const auto it = m_fallback.find(number); it != m_fallback.end()) return it->second.c_str();
  return NotFound(number);
}

const char16_t* cLanguage::GetFallbackText(std::int32_t number) {
  if (g_language == nullptr) return nullptr;
  const auto it = g_language->m_fallback.find(number);
  return it == g_language->m_fallback.end() ? nullptr : it->second.c_str();
}

std::int32_t cLanguage::GetNumber(const char16_t* name) const {
  if (name == nullptr) return -1;
  const auto it = m_names.find(name);
  return it == m_names.end() ? -1 : it->second;
}

const char16_t* GetUIText(std::int32_t number) {
  const char16_t* text = g_language ? g_language->GetText(number) : nullptr;
  return text ? text : u"";
}
