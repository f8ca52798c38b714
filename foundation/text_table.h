#pragma once
// The UI text table: every text the user sees, looked up by its numeric identifier in
// the chosen language, then in the fallback language, then through NotFound. Language
// files give the texts by symbolic name ("IDS_UNTITLE \"Untitled\""), so the table also
// keeps the map from names to numbers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "foundation/wide_string.h"

// One row of a table of symbolic identifier names.
struct cIdentifierName {
  const char16_t* name;
  std::uint32_t id;
};

class cLanguage {
public:
  // Names point into the caller's table, which outlives the map. Ordered by unsigned units.
  using NameMap = std::map<std::u16string_view, std::int32_t>;
  using TextMap = std::map<std::int32_t, Container::cWideString>;

  static constexpr std::size_t kMaxIdentifierLength = 255;
  static constexpr std::size_t kMaxTextLength = 2047;
  // Error pieces are added only while the error text is shorter than this.
  static constexpr std::uint64_t kErrorTextLimit = 512;

  cLanguage() = default;
  cLanguage(const cLanguage&) = delete;
  cLanguage& operator=(const cLanguage&) = delete;
  virtual ~cLanguage() = default;

  // Replaces the name map by the given names (the first of a repeated name wins).
  void BuildNameTable(std::span<const cIdentifierName> names);
  // The same from any table of rows with the members name and id (a generated table).
  template <class Row>
  void BuildNameTable(const Row* rows, std::size_t count) {
    m_names.clear();
    for (std::size_t i = 0; i < count; ++i) AddName(rows[i].name, rows[i].id);
  }
  // Empties the fallback texts and fills them from rows with the members id and text
  // (built-in texts); the first text of a number wins.
  template <class Row>
  void LoadFallbackTable(const Row* rows, std::size_t count) {
    FillTable(m_fallback, rows, count);
  }
  // Empties the loaded texts and fills them the same way (built-in texts of a language).
  template <class Row>
  void LoadTable(const Row* rows, std::size_t count) {
    FillTable(m_loaded, rows, count);
  }
  // Empties the loaded texts and parses a language text into them.
  bool LoadText(const char16_t* text, Container::cWideString* error = nullptr);
  // Empties the fallback texts and parses a language text into them.
  bool LoadFallbackText(const char16_t* text, Container::cWideString* error = nullptr);
  // Parses a language text (NUL-terminated) into target. Entries keep their first
  // text; unknown names and names without a quoted text are skipped. Syntax errors and
  // over-long entries only add pieces to error (when given); the result is true.
  static bool ParseText(const NameMap& names, TextMap& target, const char16_t* text,
                        Container::cWideString* error = nullptr);

  // Gives the number a text when nothing answers for it yet; false otherwise.
  bool AddText(std::int32_t number, const char16_t* text);
  // Loaded texts, then the fallback, then NotFound; null when nobody answers.
  const char16_t* GetText(std::int32_t number) const;
  // The fallback text of the process-wide table.
  static const char16_t* GetFallbackText(std::int32_t number);
  // The number of a symbolic name (exact, case-sensitive); -1 when unknown.
  std::int32_t GetNumber(const char16_t* name) const;

  const NameMap& GetNameMap() const { return m_names; }
  const TextMap& GetLoadedMap() const { return m_loaded; }
  const TextMap& GetFallbackMap() const { return m_fallback; }

protected:
  // Asked for numbers that neither map holds.
  virtual const char16_t* NotFound(std::int32_t number) const { return nullptr; }

private:
  void AddName(const char16_t* name, std::uint32_t id);
  static void AddRow(TextMap& target, std::int32_t number, const char16_t* text);
  template <class Row>
  static void FillTable(TextMap& target, const Row* rows, std::size_t count) {
    target.clear();
    for (std::size_t i = 0; i < count; ++i) AddRow(target, static_cast<std::int32_t>(rows[i].id), rows[i].text);
  }

  NameMap m_names;
  TextMap m_loaded;
  TextMap m_fallback;
};

// The process-wide text table; null until the application creates it.
extern cLanguage* g_language;

// The text of a number from the process-wide table; an empty text when the table does
// not exist or has none. Never null.
const char16_t* GetUIText(std::int32_t number);
