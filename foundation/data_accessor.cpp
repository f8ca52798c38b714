/*
 * Moves settings between the caller's variables and a text document, and loads that document from
 * disk. Pairs and rectangles are built on ExchangeString: writing formats one text, reading scans
 * it back with cScanner. The text back end wraps each document node in a cLanguageNode, and the
 * accessor's mode, looked up at every call, decides whether a node is searched for or added. The
 * wrappers belong to the wrapper that handed them out, while the document nodes stay with the
 * document. A read that fails returns false and leaves the variable alone.
 */
#include "foundation/data_accessor.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/asl.h"
#include "foundation/atomic_file.h"

namespace {

using Node = AS::cLanguage::cNode;

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// A small scanner for the texts of pairs and rectangles, taking what "%d" and "%f" of
// the C library's scanf take (leading blanks, a sign, digits) and the literal commas.
class cScanner {
public:
  explicit cScanner(std::u16string_view text) : m_text(text) {}

  bool Int(std::int32_t& out) {
    SkipBlanks();
    const std::string number = Take(false);
    std::int64_t value = 0;
    const char* first = number.data();
    // from_chars takes a minus but no plus. A lone "+" leaves nothing to parse and fails.
    if (!number.empty() && number[0] == '+') ++first;
    const auto r = std::from_chars(first, number.data() + number.size(), value);
    if (r.ec != std::errc() || r.ptr != number.data() + number.size()) return false;
    // Parsing in 64 bits lets an oversized number be refused instead of cut: 5000000000 parses,
    // then fails here.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      return false;
    out = static_cast<std::int32_t>(value);
    return true;
  }

  bool Float(float& out) {
    SkipBlanks();
    const std::size_t start = m_pos;
    // Called only to move m_pos past the number; ParseFloat then reads the same stretch from the
    // original text.
    Take(true);
    return ParseFloat(m_text.substr(start, m_pos - start), out);
  }

  bool Comma() {
    if (m_pos >= m_text.size() || m_text[m_pos] != u',') return false;
    ++m_pos;
    return true;
  }

private:
  void SkipBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
  }
  // The run of characters a number may be made of, as ASCII.
  std::string Take(bool real) {
    std::string out;
    while (m_pos < m_text.size()) {
      const char16_t c = m_text[m_pos];
      // A sign belongs to the number only at its start or, for reals, right after the exponent
      // letter: "1.5e-3,2" is taken up to the comma, "3-4" only up to the minus.
      const bool sign = (c == u'-' || c == u'+') && out.empty();
      const bool digit = c >= u'0' && c <= u'9';
      const bool realPart = real && (c == u'.' || c == u'e' || c == u'E' ||
                                     ((c == u'-' || c == u'+') && !out.empty() &&
                                      (out.back() == 'e' || out.back() == 'E')));
      if (!sign && !digit && !realPart) break;
      out += static_cast<char>(c);
      ++m_pos;
    }
    return out;
  }

  std::u16string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

bool ParseFloat(std::u16string_view text, float& value) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::string number;
  for (char16_t c : text.substr(start)) {
    // Refused before the cast, which would keep only the low byte and turn U+0131 into the digit
    // "1".
    if (c >= 0x80) return false;
    number += static_cast<char>(c);
  }
  // from_chars takes no plus sign, and would take "inf", "nan" and hexadecimal digits.
  if (number.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  const char* first = number.data();
  const char* last = number.data() + number.size();
  // One sign only: a plus followed by another sign is no number.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && (*first == '+' || *first == '-')) return false;
  }
  float parsed = 0;
  const auto r = std::from_chars(first, last, parsed);
  // The whole text must be used up: "1.5e" parses as 1.5 but leaves the "e", so it is refused.
  // Empty and out-of-range numbers fail through the error code.
  if (r.ec != std::errc() || r.ptr != last) return false;
  value = parsed;
  return true;
}

// ---------------------------------------------------------------- shared slots

cDataAccessor::cNode* cDataAccessor::cNode::Adopt(std::unique_ptr<cNode> child) {
  // The vector holds pointers, so nodes handed out earlier keep their address when it grows.
  // Asking twice for one child keeps two wrappers until this node goes.
  m_children.push_back(std::move(child));
  return m_children.back().get();
}

bool cDataAccessor::cNode::ExchangeFloatPair(const char16_t* name, float& first, float& second) {
  Container::cWideString text;
  if (!IsReading()) {
    text.Format(u"%f,%f", double(first), double(second));
    return ExchangeString(name, text);
  }
  if (!ExchangeString(name, text)) return false;
  cScanner scan(text.View());
  float a = 0, b = 0;
  // Both numbers go into locals first, so "3,x" changes neither variable. Text after the second
  // number is not looked at.
  if (!(scan.Float(a) && scan.Comma() && scan.Float(b))) return false;
  first = a;
  second = b;
  return true;
}

bool cDataAccessor::cNode::ExchangeIntPair(const char16_t* name, std::int32_t& first, std::int32_t& second) {
  Container::cWideString text;
  if (!IsReading()) {
    text.Format(u"%d,%d", first, second);
    return ExchangeString(name, text);
  }
  if (!ExchangeString(name, text)) return false;
  cScanner scan(text.View());
  std::int32_t a = 0, b = 0;
  // As with floats, nothing is assigned until both numbers are read.
  if (!(scan.Int(a) && scan.Comma() && scan.Int(b))) return false;
  first = a;
  second = b;
  return true;
}

bool cDataAccessor::cNode::ExchangeRect(const char16_t* name, std::int32_t& left, std::int32_t& top,
                                        std::int32_t& right, std::int32_t& bottom) {
  Container::cWideString text;
  if (!IsReading()) {
    text.Format(u"%d,%d,%d,%d", left, top, right, bottom);
    return ExchangeString(name, text);
  }
  if (!ExchangeString(name, text)) return false;
  cScanner scan(text.View());
  std::int32_t v[4] = {};
  // The chain stops at the first part that does not fit: "10,20,30" fails at the third comma and
  // no side changes.
  if (!(scan.Int(v[0]) && scan.Comma() && scan.Int(v[1]) && scan.Comma() && scan.Int(v[2]) &&
        scan.Comma() && scan.Int(v[3])))
    return false;
  left = v[0];
  top = v[1];
  right = v[2];
  bottom = v[3];
  return true;
}

// ---------------------------------------------------------------- text back end

class cLanguageAccessor::cLanguageNode : public cDataAccessor::cNode {
public:
  using cNode::cNode;

  // The node is borrowed, not owned. While it is null, every exchange returns false and no
  // children are found.
  void Bind(Node* node) { m_node = node; }

  cDataAccessor::cNode* GetChildAt(std::size_t index) override {
    if (m_node == nullptr) return nullptr;
    Node* child = nullptr;
    if (IsReading()) {
      if (index >= m_node->GetChildCount()) return nullptr;
      child = m_node->GetChild(index);
    } else {
      // Writing ignores the index and adds a child at each call, so a caller should ask for each
      // child once and in order.
      child = m_node->AddChild();
    }
    return Wrap(child);
  }

  cDataAccessor::cNode* GetChild(const char16_t* name) override {
    if (m_node == nullptr) return nullptr;
    // Reading never adds to the document: an unknown name gives null, which the caller must check
    // before going down.
    Node* child = IsReading() ? m_node->FindChild(name) : m_node->AddNamedChild(name);
    return child ? Wrap(child) : nullptr;
  }

  std::size_t GetChildCount() override { return m_node ? m_node->GetChildCount() : 0; }

  bool ExchangeInt(const char16_t* name, std::int32_t& value) override {
    return Integer(name, value, [](std::int64_t v) { return static_cast<std::int32_t>(v); });
  }
  bool ExchangeUInt(const char16_t* name, std::uint32_t& value) override {
    // 4000000000 is stored as -294967296, and the cast turns it back into 4000000000.
    return Integer(name, value, [](std::int64_t v) { return static_cast<std::uint32_t>(v); });
  }
  // Stored in 32 bits, so what is read back is the low 32 bits, as from the registry.
  bool ExchangeLong(const char16_t* name, std::uint64_t& value) override {
    // The inner cast stops the sign from spreading into the upper half: 3000000000 is stored as a
    // negative number yet comes back as 3000000000. A larger count loses its upper bits:
    // 5000000000 comes back as 705032704.
    return Integer(name, value, [](std::int64_t v) { return std::uint64_t{static_cast<std::uint32_t>(v)}; });
  }
  bool ExchangeByte(const char16_t* name, std::uint8_t& value) override {
    // A stored number outside the byte's range is cut to its low eight bits: 300 reads as 44.
    return Integer(name, value, [](std::int64_t v) { return static_cast<std::uint8_t>(v & 0xFF); });
  }
  bool ExchangeChar(const char16_t* name, std::int8_t& value) override {
    // The low eight bits are read as signed, so 255 in the document gives -1.
    return Integer(name, value, [](std::int64_t v) { return static_cast<std::int8_t>(v & 0xFF); });
  }

  bool ExchangeBool(const char16_t* name, bool& value) override {
    if (m_node == nullptr) return false;
    // Goes through the node's own boolean lookup instead of Find, so that lookup decides which
    // stored forms count.
    if (IsReading()) return m_node->GetChildBool(name, value);
    m_node->AddNamedChild(name)->SetBool(value);
    return true;
  }

  bool ExchangeFloat(const char16_t* name, float& value) override {
    if (!IsReading()) {
      if (m_node == nullptr) return false;
      m_node->AddNamedChild(name)->SetReal(value);
      return true;
    }
    const Node* child = Find(name, Node::Real);
    // A real too large for a float reads as infinity: no setting can use it.
    if (child == nullptr || !std::isfinite(child->GetReal())) return false;
    value = child->GetReal();
    return true;
  }

  bool ExchangeString(const char16_t* name, Container::cWideString& value) override {
    if (!IsReading()) {
      if (m_node == nullptr) return false;
      m_node->AddNamedChild(name)->SetString(value);  // an empty text is stored too
      return true;
    }
    const Node* child = Find(name, Node::String);
    if (child == nullptr) return false;
    value.AssignChars(child->GetString().c_str(), child->GetString().GetLength());
    return true;
  }

private:
  cDataAccessor::cNode* Wrap(Node* child) {
    // The wrapper is new at each call and takes over this node's accessor, so a mode change
    // reaches wrappers already handed out.
    auto node = std::make_unique<cLanguageNode>(m_accessor);
    node->Bind(child);
    return Adopt(std::move(node));
  }

  // A missing name and a value of another type look the same to the callers: both give null, and
  // the variable keeps its default.
  const Node* Find(const char16_t* name, Node::Type type) const {
    if (m_node == nullptr) return nullptr;
    const Node* child = m_node->FindChild(name);
    return child && child->GetType() == type ? child : nullptr;
  }

  // Integers of every width are stored as their low 32 bits, which is all a document
  // keeps, and converted back to their type from the stored value.
  template <class T, class FromStored>
  bool Integer(const char16_t* name, T& value, FromStored fromStored) {
    if (!IsReading()) {
      if (m_node == nullptr) return false;
      // The cast keeps the low 32 bits whatever the width of T; fromStored undoes it when reading.
      m_node->AddNamedChild(name)->SetInteger(static_cast<std::int32_t>(value));
      return true;
    }
    const Node* child = Find(name, Node::Integer);
    if (child == nullptr) return false;
    value = fromStored(child->GetValue());
    return true;
  }

  Node* m_node = nullptr;
};

cLanguageAccessor::cLanguageAccessor() { m_root = std::make_unique<cLanguageNode>(*this); }

void cLanguageAccessor::Bind(AS::cLanguage& document) {
  // The cast holds because the constructor makes the root a cLanguageNode. Binding again moves
  // only the root: child nodes handed out before still point into the earlier document.
  static_cast<cLanguageNode*>(m_root.get())->Bind(&document.GetRoot());
}

// ---------------------------------------------------------------- settings file

SettingsFileState LoadSettingsDocument(AS::cLanguage& document, const char16_t* path) {
  if (document.Load(path)) return SettingsFileState::Loaded;
  // A failed load without a recorded error counts as no file, so nothing is moved.
  if (!document.HasError()) return SettingsFileState::Missing;
  // The suffix is added to the full name, so "a.txt" goes to "a.txt.bak". The path must not be
  // null here.
  std::u16string aside(path);
  aside += u".bak";
  Storage::ReplaceFileWith(path, aside.c_str());
  return SettingsFileState::Damaged;
}
