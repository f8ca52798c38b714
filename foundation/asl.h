#pragma once
// The text data language (".asl" files): a tree of named nodes holding an integer,
// a real, a boolean, a string or a list of child nodes, read from and written to
// UTF-16 text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/wide_string.h"

namespace AS {

// Tokeniser shared by the .asl reader and the language files of the text table.
class cLexer {
public:
  enum Kind : std::int32_t {
    ParenOpen = 3,
    ParenClose = 4,
    BracketOpen = 5,
    BracketClose = 6,
    BraceOpen = 7,
    BraceClose = 8,
    Equals = 9,
    Slash = 10,
    Comma = 11,
    Minus = 12,
    Period = 13,
    Semicolon = 14,
    Identifier = 15,
    Integer = 16,
    Real = 17,
    True = 18,
    False = 19,
    String = 20,
    End = 21,
    Unknown = 22,
  };

  static constexpr std::size_t kMaxTokenLength = 1024;

  cLexer() = default;
  cLexer(const cLexer&) = delete;
  cLexer& operator=(const cLexer&) = delete;

  // Starts over on a text of length units (which need not be NUL-terminated).
  void SetText(const char16_t* text, std::size_t length);
  // Reads the next token. Its text keeps at most maxLength units: a longer token is
  // read to its end, its text cut, and TokenTooLong() reports it.
  Kind NextToken(std::size_t maxLength = kMaxTokenLength);

  const Container::cWideString& GetText() const { return m_token; }
  bool TokenTooLong() const { return m_tooLong; }
  // Line feeds met so far (0 on the first line).
  std::int32_t GetLine() const { return m_line; }

private:
  bool AtEnd() const { return m_index >= m_length; }
  char16_t GetChar() { return m_text[m_index++]; }
  Kind ReadToken();
  void Advance();  // takes the next character as look-ahead
  void Put(char16_t c);
  // Puts the look-ahead and the units after it up to end (exclusive) as one span, then
  // takes the unit at end as look-ahead: what Put and Advance would do unit by unit.
  void PutSpan(std::size_t end);
  // Puts the run of digits that starts at the look-ahead, if any.
  void PutDigits();
  std::size_t m_tokenLength = 0;

  const char16_t* m_text = nullptr;
  std::size_t m_length = 0;
  std::size_t m_index = 0;
  Container::cWideString m_token;
  char16_t m_look = 0;
  bool m_hasLook = false;
  std::int32_t m_line = 0;
  std::size_t m_limit = kMaxTokenLength;
  bool m_tooLong = false;
};

class cLanguage {
public:
  class cNode {
  public:
    enum Type : std::int32_t { None = 0, Integer = 1, Real = 3, Boolean = 4, String = 5 };

    cNode() = default;
    cNode(const cNode&) = delete;
    cNode& operator=(const cNode&) = delete;
    // Frees the subtree without recursion, so no depth can overflow the stack.
    virtual ~cNode();

    cNode* AddChild();
    cNode* AddNamedChild(const char16_t* name);
    // First child with exactly this name; unnamed children and a null name never match.
    cNode* FindChild(const char16_t* name) const;
    // The named child read as a boolean (integer, real or boolean non-zero, string
    // non-empty); false, with value untouched, when missing or of type None.
    bool GetChildBool(const char16_t* name, bool& value) const;

    const Container::cWideString& GetName() const { return m_name; }
    void SetName(const char16_t* name) { m_name.Assign(name); }
    Type GetType() const { return m_type; }
    std::int64_t GetValue() const { return m_value; }
    const Container::cWideString& GetString() const { return m_string; }

    std::int32_t GetInteger() const { return static_cast<std::int32_t>(m_value); }
    float GetReal() const;
    bool GetBool() const { return (m_value & 0xFF) != 0; }

    void SetInteger(std::int32_t value);
    void SetReal(float value);
    void SetBool(bool value);
    void SetString(const char16_t* text);
    // Keeps the whole counted text, NUL characters included.
    void SetString(const Container::cWideString& text);

    std::size_t GetChildCount() const { return m_children.size(); }
    cNode* GetChild(std::size_t index) const { return m_children[index].get(); }

  private:
    Container::cWideString m_name;
    Type m_type = None;
    std::int64_t m_value = 0;
    Container::cWideString m_string;
    std::vector<std::unique_ptr<cNode>> m_children;
  };

  cLanguage() = default;
  cLanguage(const cLanguage&) = delete;
  cLanguage& operator=(const cLanguage&) = delete;

  // Reads a text file (UTF-16 with either byte-order mark, UTF-8 with its signature,
  // else the ANSI code page) and parses it. False when the file cannot be read
  // (document unchanged, no error message) or when the parse failed (error message
  // and line set; the nodes read before the error stay).
  bool Load(const char16_t* path);
  // Parses into the document (parse into a fresh one). False on a parse error.
  bool Parse(const char16_t* text, std::size_t length);
  bool Parse(const Container::cWideString& text);
  // With this set, a string longer than one token is read past instead of ending the
  // parse: its node keeps no value (type None), and the count of such strings is kept.
  void SetSkipLongStrings(bool skip) { m_skipLongStrings = skip; }
  // Strings read past by the last parse.
  std::size_t GetSkippedStrings() const { return m_skippedStrings; }
  // Writes the document as UTF-16LE text with a byte-order mark, replacing the
  // file only when everything was written. False when the tree holds something the
  // reader would not read back (error message set) or when writing failed.
  bool Save(const char16_t* path);
  // The text Save writes after the byte-order mark.
  bool Write(Container::cWideString& text);

  cNode& GetRoot() { return m_root; }
  const cNode& GetRoot() const { return m_root; }
  // Empty, or the message of the error that stopped the last parse or save.
  const Container::cWideString& GetError() const { return m_error; }
  bool HasError() const { return m_error.GetLength() != 0; }
  // 1-based line of the token at which the last parse failed; 0 without an error.
  std::int32_t GetErrorLine() const { return m_errorLine; }

private:
  cNode m_root;
  Container::cWideString m_error;
  std::int32_t m_errorLine = 0;
  bool m_skipLongStrings = false;
  std::size_t m_skippedStrings = 0;
};

// Error messages of the reader and the writer.
inline constexpr const char16_t* kErrorUnexpectedEnd = u"unexpected end of file";
inline constexpr const char16_t* kErrorCommaOrBrace = u", or } is required";
inline constexpr const char16_t* kErrorRightOperand = u"invalid right operand";
inline constexpr const char16_t* kErrorUnknownLexeme = u"unknown lexeme";
inline constexpr const char16_t* kErrorEqualsRequired = u"= is required";
inline constexpr const char16_t* kErrorIdOrValue = u"id or value is required";
inline constexpr const char16_t* kErrorTokenTooLong = u"token too long";
inline constexpr const char16_t* kErrorBadName = u"name is not an identifier";

}  // namespace AS
