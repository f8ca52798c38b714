/*
 * Reads a small text language of names, numbers, booleans, strings and brace lists into a tree of
 * nodes, and writes such a tree back as text. Loading runs from the file's text through the lexer,
 * which hands over one token at a time, to the parser, which fills the nodes under the root.
 * Saving walks the tree from the root, builds the whole text in memory and stores it as UTF-16.
 * Reader and writer share the character tests for names, so a change to the accepted syntax on one
 * side has to be matched on the other.
 */
#include "foundation/asl.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/atomic_file.h"
#include "foundation/path.h"

namespace AS {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsIdentifierStart(char16_t c) {
  // Everything from 0x80 up counts as a letter, surrogate halves included, so names outside the
  // basic plane need no pairing.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}
bool IsIdentifierPart(char16_t c) { return IsIdentifierStart(c) || IsDigit(c); }

}  // namespace

// ---------------------------------------------------------------- lexer

void cLexer::SetText(const char16_t* text, std::size_t length) {
  // The text is kept by pointer, so it has to outlive the reading. One character is read ahead:
  // m_look holds it and m_index points just past it.
  m_text = text;
  m_length = text ? length : 0;
  m_index = 0;
  m_line = 0;
  m_hasLook = false;
  if (m_length != 0) {
    m_look = GetChar();
    m_hasLook = true;
  }
}

void cLexer::Advance() {
  if (AtEnd()) {
    // m_look keeps its old character here, so m_hasLook has to be tested before m_look is used.
    m_hasLook = false;
  } else {
    m_look = GetChar();
  }
}

void cLexer::Put(char16_t c) {
  if (m_tokenLength < m_limit) {
    m_token[m_tokenLength++] = c;
  } else {
    // Characters over the limit are dropped but still consumed, so the lexer ends up behind the
    // whole token.
    m_tooLong = true;
  }
}

void cLexer::PutDigits() {
  if (!m_hasLook || !IsDigit(m_look)) return;
  std::size_t end = m_index;
  while (end < m_length && IsDigit(m_text[end])) ++end;
  PutSpan(end);
}

// Needs a valid look-ahead and an end beyond it. For ab12 followed by a space, with a at index 0,
// m_index is 1 and end 4: four characters are copied from index 0, and Advance then makes the
// space the look-ahead.
void cLexer::PutSpan(std::size_t end) {
  const std::size_t start = m_index - 1;  // the look-ahead's place
  const std::size_t n = end - start;
  const std::size_t room = m_limit > m_tokenLength ? m_limit - m_tokenLength : 0;
  const std::size_t kept = n < room ? n : room;
  std::copy(m_text + start, m_text + start + kept, m_token.GetBuffer() + m_tokenLength);
  m_tokenLength += kept;
  if (kept < n) m_tooLong = true;
  m_index = end;
  Advance();
}

cLexer::Kind cLexer::NextToken(std::size_t maxLength) {
  m_limit = maxLength;
  m_tooLong = false;
  m_tokenLength = 0;
  // Opened to the full limit first, because Put and PutSpan write by position; the length is cut
  // back afterwards to what was written.
  m_token.SetLength(maxLength);
  const Kind kind = ReadToken();
  m_token.SetLength(m_tokenLength);
  return kind;
}

cLexer::Kind cLexer::ReadToken() {
  for (;;) {
    if (!m_hasLook) return End;
    const char16_t c = m_look;
    if (IsBlank(c)) {
      if (c == u'\n') ++m_line;
      Advance();
      continue;
    }
    if (c != u'/') break;
    Advance();
    if (!m_hasLook || m_look != u'/') {
      Put(u'/');
      return Slash;
    }
    // A comment runs to the line feed, which the blank skipping then counts.
    while (m_hasLook && m_look != u'\n') Advance();
  }

  const char16_t c = m_look;
  if (IsIdentifierStart(c)) {
    std::size_t end = m_index;
    while (end < m_length && IsIdentifierPart(m_text[end])) ++end;
    PutSpan(end);
    // m_token is still at its full length here, so the view is cut to the characters written. The
    // length flag matters too: with a limit of 4, trueish would be stored as true and pass for the
    // keyword.
    const std::u16string_view word(m_token.c_str(), m_tokenLength);
    if (!m_tooLong && word == u"true") return True;
    if (!m_tooLong && word == u"false") return False;
    return Identifier;
  }

  // Gives Minus for a sign without digits, Integer for -12, and Real for 12. and 12.5. There is no
  // exponent: 1e5 comes out as the integer 1 and the identifier e5, and .5 begins with a Period.
  if (c == u'-' || IsDigit(c)) {
    Put(c);
    Advance();
    if (c == u'-' && (!m_hasLook || !IsDigit(m_look))) return Minus;
    PutDigits();
    if (!m_hasLook || m_look != u'.') return Integer;
    Put(u'.');
    Advance();
    PutDigits();
    return Real;
  }

  if (c == u'"') {
    Advance();
    for (;;) {
      // A string that is not closed before the text ends is reported as Unknown.
      if (!m_hasLook) return Unknown;
      const char16_t s = m_look;
      if (s == u'"') {
        Advance();
        return String;
      }
      if (s != u'\\') {
        // The plain run up to the next quote or escape, as one span.
        std::size_t end = m_index - 1;
        while (end < m_length && m_text[end] != u'"' && m_text[end] != u'\\') {
          // Line feeds inside strings are counted here, because the blank skipping does not see
          // them.
          if (m_text[end] == u'\n') ++m_line;
          ++end;
        }
        PutSpan(end);
        continue;
      }
      Advance();
      if (!m_hasLook) return Unknown;
      switch (m_look) {
        case u'n': Put(u'\n'); break;
        case u'r': Put(u'\r'); break;
        case u't': Put(u'\t'); break;
        case u'b': Put(u'\b'); break;
        case u'"': Put(u'"'); break;
        case u'\\': Put(u'\\'); break;
        case u'|': Put(u'|'); break;
        default:
          // An unknown escape keeps the backslash and drops the character.
          if (m_look == u'\n') ++m_line;
          Put(u'\\');
          break;
      }
      Advance();
    }
  }

  Kind kind = Unknown;
  switch (c) {
    case u'(': kind = ParenOpen; break;
    case u')': kind = ParenClose; break;
    case u'[': kind = BracketOpen; break;
    case u']': kind = BracketClose; break;
    case u'{': kind = BraceOpen; break;
    case u'}': kind = BraceClose; break;
    case u'=': kind = Equals; break;
    case u',': kind = Comma; break;
    case u'.': kind = Period; break;
    case u';': kind = Semicolon; break;
    default: break;
  }
  Put(c);
  Advance();
  return kind;
}

// ---------------------------------------------------------------- nodes

cLanguage::cNode::~cNode() {
  // Pulls the whole subtree into one list and deletes it node by node, so a deep tree does not
  // recurse through nested destructors.
  std::vector<std::unique_ptr<cNode>> pending = std::move(m_children);
  while (!pending.empty()) {
    std::unique_ptr<cNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->m_children) pending.push_back(std::move(child));
    // Moving left null pointers behind. Without the clear, the node's own destructor would take
    // them over and reach through a null pointer.
    node->m_children.clear();
  }
}

cLanguage::cNode* cLanguage::cNode::AddChild() {
  m_children.push_back(std::make_unique<cNode>());
  // The children are separate heap objects, so this pointer survives later growth of the vector.
  return m_children.back().get();
}

cLanguage::cNode* cLanguage::cNode::AddNamedChild(const char16_t* name) {
  cNode* child = AddChild();
  if (name != nullptr) child->m_name.Assign(name);
  return child;
}

cLanguage::cNode* cLanguage::cNode::FindChild(const char16_t* name) const {
  if (name == nullptr) return nullptr;
  const std::u16string_view wanted(name);
  // Searches the direct children in order, case-sensitively; of two with the same name the first
  // wins.
  for (const auto& child : m_children) {
    if (child->m_name.HasBlock() && child->m_name.View() == wanted) return child.get();
  }
  return nullptr;
}

bool cLanguage::cNode::GetChildBool(const char16_t* name, bool& value) const {
  const cNode* child = FindChild(name);
  // On false, value is left as it was, so a caller can preset its default. A string counts by its
  // length alone: the text "false" gives true.
  if (child == nullptr) return false;
  switch (child->m_type) {
    case Integer: value = child->m_value != 0; return true;
    case Real: value = child->GetReal() != 0.0f; return true;  // NaN counts as true
    case Boolean: value = child->GetBool(); return true;
    case String: value = !child->m_string.IsEmpty(); return true;
    default: return false;
  }
}

float cLanguage::cNode::GetReal() const {
  // Integers, booleans and reals share m_value, and m_type tells how to read it. A real is stored
  // as its bits: 1.0 is 0x3F800000.
  return std::bit_cast<float>(static_cast<std::uint32_t>(m_value));
}

void cLanguage::cNode::SetInteger(std::int32_t value) {
  m_type = Integer;
  m_value = value;
}

void cLanguage::cNode::SetReal(float value) {
  m_type = Real;
  m_value = std::bit_cast<std::uint32_t>(value);
}

void cLanguage::cNode::SetBool(bool value) {
  m_type = Boolean;
  m_value = value ? 1 : 0;
}

void cLanguage::cNode::SetString(const char16_t* text) {
  m_type = String;
  m_string.Assign(text ? text : u"");
}

void cLanguage::cNode::SetString(const Container::cWideString& text) {
  m_type = String;
  m_string.AssignChars(text.c_str(), text.GetLength());
}

// ---------------------------------------------------------------- reader

namespace {

std::int32_t ToInt32(std::u16string_view text) {
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  std::int64_t magnitude = 0;
  // Widened before the negation, as 2147483648 does not fit 32 bits. Out-of-range input is
  // clamped: 3000000000 becomes 2147483647, -3000000000 becomes -2147483648.
  const std::int64_t cap = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                    : std::numeric_limits<std::int32_t>::max();
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Checked at each digit, so magnitude is below the cap before the next multiplication and the
    // 64-bit product cannot overflow.
    if (magnitude >= cap) {
      magnitude = cap;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

float ToFloat(std::u16string_view text) {
  const std::string ascii(text.begin(), text.end());  // digits, '-' and '.' only
  double d = 0.0;
  const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
  if (result.ec == std::errc::result_out_of_range) {
    // Without an exponent only a long run of digits gets here: huge when one of the
    // digits before the point is not zero, else too small for a double.
    const bool negative = ascii[0] == '-';
    const std::size_t point = ascii.find('.');
    // A 1 followed by 400 zeros and a point is huge; a zero and a point followed by 400 zeros and
    // a 1 is not, since its first nonzero digit comes after the point.
    const bool huge = ascii.find_first_of("123456789") < point;
    const float magnitude = huge ? std::numeric_limits<float>::infinity() : 0.0f;
    return negative ? -magnitude : magnitude;
  }
  // Beyond the largest float (and half its last step) the value rounds to infinity;
  // said here, since converting an out-of-range double is undefined.
  if (std::fabs(d) >= 0x1.ffffffp127) {
    const float infinity = std::numeric_limits<float>::infinity();
    return d < 0 ? -infinity : infinity;
  }
  return static_cast<float>(d);
}

// The grammar without recursion: open lists are kept on a stack of their own, so a
// text of any nesting reads without overflowing the call stack.
class cParser {
public:
  cParser(std::int32_t& errorLine, Container::cWideString& error, bool skipLongStrings)
      : m_error(error), m_errorLine(errorLine), m_skipLongStrings(skipLongStrings) {}

  std::size_t SkippedStrings() const { return m_skipped; }

  // An empty text succeeds and leaves the root as it is. After a root value or a closed root list
  // the next token has been fetched, but its kind is not checked; the writer's closing semicolon
  // falls there.
  bool Run(cLanguage::cNode& root, const char16_t* text, std::size_t length) {
    m_lexer.SetText(text, length);
    if (!Next()) return false;
    switch (Entry(root)) {
      case Step::Failed: return false;
      case Step::Done: return true;
      case Step::Opened: break;
    }
    m_open.push_back({&root, true});
    return Lists();
  }

private:
  using Kind = cLexer::Kind;
  // Done leaves m_kind at the token after the entry, Opened at the first token inside the brace.
  enum class Step { Failed, Done, Opened };

  // A list being read: its node, and whether an item may come next.
  struct cOpenList {
    cLanguage::cNode* node;
    bool atItem;
  };

  bool Fail(const char16_t* message) {
    m_error.Assign(message);
    m_errorLine = m_lexer.GetLine() + 1;
    return false;
  }
  Step FailStep(const char16_t* message) {
    Fail(message);
    return Step::Failed;
  }

  bool Next() {
    m_kind = m_lexer.NextToken();
    m_longString = false;
    if (!m_lexer.TokenTooLong()) return true;
    // The lexer has read the whole string, so the parse goes on right after it.
    if (m_kind != cLexer::String || !m_skipLongStrings) return Fail(kErrorTokenTooLong);
    m_longString = true;
    return true;
  }
  Step NextStep(Step step) { return Next() ? step : Step::Failed; }

  // One entry into the node; Opened when it is a list whose items follow.
  Step Entry(cLanguage::cNode& node) {
    switch (m_kind) {
      case cLexer::Identifier:
        // The name is copied before Next, which overwrites the token buffer.
        node.SetName(m_lexer.GetText().c_str());
        if (!Next()) return Step::Failed;
        switch (m_kind) {
          case cLexer::Equals:
            return Next() ? Value(node) : Step::Failed;
          case cLexer::BraceClose:
          case cLexer::Comma:
          case cLexer::End:
          case cLexer::Semicolon:  // how the writer ends a document holding a name alone
            return Step::Done;
          case cLexer::Unknown:
            return FailStep(kErrorUnknownLexeme);
          default:
            return FailStep(kErrorEqualsRequired);
        }
      case cLexer::BraceOpen:
      case cLexer::Integer:
      case cLexer::Real:
      case cLexer::True:
      case cLexer::False:
      case cLexer::String:
        return Value(node);
      case cLexer::End:
        return Step::Done;
      case cLexer::Unknown:
        return FailStep(kErrorUnknownLexeme);
      default:
        return FailStep(kErrorIdOrValue);
    }
  }

  Step Value(cLanguage::cNode& node) {
    // A view into the lexer's buffer, valid until the Next inside NextStep, so the cases use it
    // before that.
    const std::u16string_view text = m_lexer.GetText().View();
    switch (m_kind) {
      case cLexer::BraceOpen: return NextStep(Step::Opened);
      case cLexer::Integer: node.SetInteger(ToInt32(text)); break;
      case cLexer::Real: node.SetReal(ToFloat(text)); break;
      case cLexer::True: node.SetBool(true); break;
      case cLexer::False: node.SetBool(false); break;
      case cLexer::String:
        // A skipped string keeps its node in the tree, but the node gets no value.
        if (m_longString)
          ++m_skipped;
        else
          node.SetString(m_lexer.GetText());  // NULs included
        break;
      default: return FailStep(kErrorRightOperand);
    }
    return NextStep(Step::Done);
  }

  // Reads items until the outermost open list is closed.
  bool Lists() {
    while (!m_open.empty()) {
      cOpenList& list = m_open.back();
      switch (m_kind) {
        case cLexer::BraceClose:
          if (!Next()) return false;
          m_open.pop_back();
          if (!m_open.empty()) m_open.back().atItem = false;
          continue;
        case cLexer::Comma:
          if (!Next()) return false;
          // In {1, 2} the flag goes false after 1, true at the comma and false after 2. A comma
          // before the closing brace is accepted, while {1,,2} fails at the 2, as the second comma
          // turns the flag back.
          list.atItem = !list.atItem;
          continue;
        case cLexer::End:
          return Fail(kErrorUnexpectedEnd);
        case cLexer::Unknown:
          return Fail(kErrorUnknownLexeme);
        case cLexer::Identifier:
        case cLexer::BraceOpen:
        case cLexer::Integer:
        case cLexer::Real:
        case cLexer::True:
        case cLexer::False:
        case cLexer::String: {
          if (!list.atItem) return Fail(kErrorCommaOrBrace);
          list.atItem = false;
          cLanguage::cNode* item = list.node->AddChild();
          const Step step = Entry(*item);
          if (step == Step::Failed) return false;
          if (step == Step::Opened) m_open.push_back({item, true});  // list is stale from here
          continue;
        }
        default:
          return Fail(list.atItem ? kErrorIdOrValue : kErrorCommaOrBrace);
      }
    }
    return true;
  }

  cLexer m_lexer;
  Kind m_kind = cLexer::End;
  std::vector<cOpenList> m_open;
  Container::cWideString& m_error;
  std::int32_t& m_errorLine;
  const bool m_skipLongStrings;
  bool m_longString = false;  // the current token is a string cut short
  std::size_t m_skipped = 0;
};

}  // namespace

bool cLanguage::Parse(const char16_t* text, std::size_t length) {
  m_error.Empty();
  m_errorLine = 0;
  cParser parser(m_errorLine, m_error, m_skipLongStrings);
  // New items are added to what the root already holds, and after a failure those read so far stay
  // in it.
  const bool parsed = parser.Run(m_root, text, length);
  m_skippedStrings = parser.SkippedStrings();
  return parsed;
}

bool cLanguage::Parse(const Container::cWideString& text) {
  return Parse(text.c_str(), static_cast<std::size_t>(text.GetLength()));
}

bool cLanguage::Load(const char16_t* path) {
  Container::cWideString text;
  // A failed read returns here with the error text and line unchanged.
  if (!ReadTextFile(text, path)) return false;
  return Parse(text);
}

// ---------------------------------------------------------------- writer

namespace {

class cWriter {
public:
  explicit cWriter(Container::cWideString& error) : m_error(error) {}

  // Writes the node and its subtree without recursion: the lists being written are
  // kept on a stack of their own, so a tree of any depth is written.
  bool Node(const cLanguage::cNode& root, int depth) {
    struct cOpenList {
      const cLanguage::cNode* node;
      int depth;
      std::size_t next;  // the child to write next
    };
    std::vector<cOpenList> open;
    if (!Open(root, depth)) return false;
    if (root.GetChildCount() != 0) open.push_back({&root, depth, 0});
    while (!open.empty()) {
      cOpenList& list = open.back();
      const std::size_t count = list.node->GetChildCount();
      if (list.next == count) {
        m_out += u"\r\n";
        Tabs(list.depth);
        m_out += u'}';
        open.pop_back();
        continue;
      }
      const std::size_t i = list.next++;
      if (i != 0) m_out += u",\r\n";
      const cLanguage::cNode& child = *list.node->GetChild(i);
      // Unnamed leaves after the first get no tabs: a list of 1 and 2 has the 1 behind a tab and
      // the 2 at the line start. The lexer skips blanks, so this does not change what is read
      // back.
      const bool indent = child.GetChildCount() != 0 || !child.GetName().IsEmpty() || i == 0;
      const int childDepth = indent ? list.depth + 1 : 0;
      if (!Open(child, childDepth)) return false;
      if (child.GetChildCount() != 0) open.push_back({&child, childDepth, 0});  // list is stale now
    }
    return true;
  }

  // A node without children whole; of a node with children the head up to the line
  // break after its opening brace.
  bool Open(const cLanguage::cNode& node, int depth) {
    Tabs(depth);
    // A node with children is written by name and children; a value of its own is left out.
    if (node.GetChildCount() == 0) {
      const bool named = !node.GetName().IsEmpty();
      if (named && !Name(node.GetName())) return false;
      switch (node.GetType()) {
        case cLanguage::cNode::Integer:
        case cLanguage::cNode::Real:
        case cLanguage::cNode::Boolean:
        case cLanguage::cNode::String:
          if (named) m_out += u" = ";
          return Scalar(node);
        default:
          // An unnamed empty entry reads back only as an empty list.
          if (!named) m_out += u"{}";
          return true;
      }
    }
    if (!node.GetName().IsEmpty()) {
      if (!Name(node.GetName())) return false;
      m_out += u" = {";
    } else {
      m_out += u'{';
    }
    m_out += u"\r\n";
    return true;
  }

  bool Scalar(const cLanguage::cNode& node) {
    switch (node.GetType()) {
      case cLanguage::cNode::Integer: {
        char buffer[16];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, node.GetInteger());
        m_out.append(buffer, r.ptr);
        return true;
      }
      case cLanguage::cNode::Real: {
        float f = node.GetReal();
        // Non-finite values have no written form the reader accepts.
        if (std::isnan(f)) f = 0.0f;
        if (std::isinf(f)) f = f < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        char buffer[64];
        // Six decimals are kept, so 0.0000001 is written as 0.000000. The point is there even for
        // whole numbers, which makes the lexer read a Real again. The largest float takes 39
        // digits, a point and 6 decimals, well inside the buffer.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, double(f),
                                     std::chars_format::fixed, 6);
        m_out.append(buffer, r.ptr);
        return true;
      }
      case cLanguage::cNode::Boolean:
        m_out += node.GetBool() ? u"true" : u"false";
        return true;
      default:
        return Quoted(node.GetString());
    }
  }

  const std::u16string& Text() const { return m_out; }

private:
  bool Fail(const char16_t* message) {
    m_error.Assign(message);
    return false;
  }

  void Tabs(int depth) { m_out.append(static_cast<std::size_t>(depth), u'\t'); }

  bool Name(const Container::cWideString& name) {
    const std::u16string_view text = name.View();
    if (text.size() > cLexer::kMaxTokenLength) return Fail(kErrorTokenTooLong);
    // Reading text[0] needs a name that is not empty, which the callers check. The words true and
    // false are refused because the lexer would return them as booleans.
    if (!IsIdentifierStart(text[0]) || text == u"true" || text == u"false") return Fail(kErrorBadName);
    for (char16_t c : text) {
      if (!IsIdentifierPart(c)) return Fail(kErrorBadName);
    }
    m_out += text;
    return true;
  }

  bool Quoted(const Container::cWideString& text) {
    // Measured before escaping, as the lexer stores the decoded character: a quote takes two
    // characters in the file and one in the token.
    if (text.GetLength() > cLexer::kMaxTokenLength) return Fail(kErrorTokenTooLong);
    m_out += u'"';
    for (char16_t c : text.View()) {
      switch (c) {
        case u'\b': m_out += u"\\b"; break;
        case u'\t': m_out += u"\\t"; break;
        case u'\n': m_out += u"\\n"; break;
        case u'\r': m_out += u"\\r"; break;
        case u'"': m_out += u"\\\""; break;
        case u'\\': m_out += u"\\\\"; break;
        default: m_out += c; break;
      }
    }
    m_out += u'"';
    return true;
  }

  Container::cWideString& m_error;
  std::u16string m_out;
};

}  // namespace

bool cLanguage::Write(Container::cWideString& text) {
  m_error.Empty();
  m_errorLine = 0;
  cWriter writer(m_error);
  // An untouched root gives an empty text, which parses back to an untouched root.
  const bool hasEntry = !m_root.GetName().IsEmpty() || m_root.GetChildCount() != 0 ||
                        m_root.GetType() != cNode::None;
  if (hasEntry) {
    // The caller's text is assigned further down, so a failed write leaves it alone.
    if (!writer.Node(m_root, 0)) return false;
  }
  std::u16string out = writer.Text();
  if (hasEntry) out += u";\r\n";
  text.AssignChars(out.data(), out.size());
  return true;
}

bool cLanguage::Save(const char16_t* path) {
  Container::cWideString text;
  // The whole text is built first, so a name that cannot be written fails before the file is
  // touched.
  if (!Write(text)) return false;
  const std::u16string_view units = text.View();
  std::string bytes;
  bytes.reserve(2 + units.size() * 2);
  bytes += '\xFF';
  bytes += '\xFE';
  for (char16_t c : units) {
    // Low byte first by masking and shifting, on a machine of either byte order: A becomes 41 00.
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return Storage::WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace AS
