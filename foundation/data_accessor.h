#pragma once
// The settings accessor: one exchange routine per block of settings walks named nodes
// and calls a typed Exchange operation for every setting with the caller's variable.
// In read mode the stored value is copied into the variable (which keeps its default
// when nothing suitable is stored); in write mode the variable is stored. The text back
// end keeps the settings in a text data document; the registry back end
// (data_accessor_registry.h) under a registry key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"

namespace AS {
class cLanguage;
}

// Reads a whole text as a decimal real number, as "%f" of scanf takes one: blanks before
// it, a sign, digits, a point and an exponent. False, with value untouched, when the text
// holds anything else or the number does not fit a float.
bool ParseFloat(std::u16string_view text, float& value);

class cDataAccessor {
public:
  enum Mode : std::uint8_t { Write = 0, Read = 1 };

  class cNode {
  public:
    explicit cNode(cDataAccessor& accessor) : m_accessor(accessor) {}
    cNode(const cNode&) = delete;
    cNode& operator=(const cNode&) = delete;
    virtual ~cNode() = default;

    // Read mode: the existing child (null when there is none). Write mode: a new child.
    virtual cNode* GetChildAt(std::size_t index) = 0;
    virtual cNode* GetChild(const char16_t* name) = 0;
    virtual std::size_t GetChildCount() = 0;

    // Stored as the text "%f,%f", "%d,%d" or "%d,%d,%d,%d". Reading succeeds only when
    // every number was read; otherwise the variables keep their values.
    bool ExchangeFloatPair(const char16_t* name, float& first, float& second);
    bool ExchangeIntPair(const char16_t* name, std::int32_t& first, std::int32_t& second);
    bool ExchangeRect(const char16_t* name, std::int32_t& left, std::int32_t& top,
                      std::int32_t& right, std::int32_t& bottom);
    bool ExchangeRect(const char16_t* name, cRect& rect) {
      return ExchangeRect(name, rect.left, rect.top, rect.right, rect.bottom);
    }
    bool ExchangePoint(const char16_t* name, cPoint& point) { return ExchangeIntPair(name, point.x, point.y); }
    bool ExchangePoint(const char16_t* name, cPointF& point) { return ExchangeFloatPair(name, point.x, point.y); }

    virtual bool ExchangeInt(const char16_t* name, std::int32_t& value) = 0;
    virtual bool ExchangeString(const char16_t* name, Container::cWideString& value) = 0;
    virtual bool ExchangeUInt(const char16_t* name, std::uint32_t& value) = 0;
    // A 64-bit count, stored in its low 32 bits; reading gives those bits back.
    virtual bool ExchangeLong(const char16_t* name, std::uint64_t& value) = 0;
    virtual bool ExchangeBool(const char16_t* name, bool& value) = 0;
    virtual bool ExchangeFloat(const char16_t* name, float& value) = 0;
    virtual bool ExchangeByte(const char16_t* name, std::uint8_t& value) = 0;
    virtual bool ExchangeChar(const char16_t* name, std::int8_t& value) = 0;

    // Enumerations of 32 bits travel as integers.
    template <class E>
      requires std::is_enum_v<E> && (sizeof(E) == 4)
    bool ExchangeEnum(const char16_t* name, E& value) {
      auto number = static_cast<std::int32_t>(value);
      const bool ok = ExchangeInt(name, number);
      if (ok && IsReading()) value = static_cast<E>(number);
      return ok;
    }

    bool IsReading() const { return m_accessor.IsReading(); }

  protected:
    // Keeps a node handed out by this one; it lives as long as this node.
    cNode* Adopt(std::unique_ptr<cNode> child);

    cDataAccessor& m_accessor;

  private:
    std::vector<std::unique_ptr<cNode>> m_children;
  };

  cDataAccessor() = default;
  cDataAccessor(const cDataAccessor&) = delete;
  cDataAccessor& operator=(const cDataAccessor&) = delete;
  virtual ~cDataAccessor() = default;

  cNode* GetRoot() const { return m_root.get(); }
  Mode GetMode() const { return m_mode; }
  void SetMode(Mode mode) { m_mode = mode; }
  bool IsReading() const { return m_mode == Read; }

protected:
  std::unique_ptr<cNode> m_root;
  Mode m_mode = Read;
};

// Text back end over a text data document, which outlives the accessor and is loaded
// and saved by its owner.
class cLanguageAccessor : public cDataAccessor {
public:
  class cLanguageNode;

  // Read mode, root bound to nothing.
  cLanguageAccessor();
  // Binds the root to the document's root node.
  void Bind(AS::cLanguage& document);
};

// How a settings file was found by LoadSettingsDocument.
enum class SettingsFileState { Loaded, Missing, Damaged };

// Loads a settings document. A damaged file is moved aside to "<path>.bak" (replacing
// an older copy) so that saving the settings later cannot overwrite what it still
// holds; the entries read before the damage stay in the document.
SettingsFileState LoadSettingsDocument(AS::cLanguage& document, const char16_t* path);
