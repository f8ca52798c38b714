/*
 * Moves settings between variables and the registry, below the current user's Software key. Open
 * sets the mode and binds the root node to a key, GetChild yields nodes for subkeys, and the
 * Exchange methods read or write one value as that mode says. Integers and bools travel as
 * REG_DWORD, floats and strings as REG_SZ. A node owns its key but may hold none; the helpers then
 * return false, so the exchange fails without touching the registry.
 */
#include <windows.h>

#include <string>

#include "foundation/data_accessor_registry.h"
#include "foundation/utf.h"

// The header spells the handle type without windows.h. Handles pass between both spellings
// unconverted, so a mismatch has to stop the build here.
static_assert(std::is_same_v<RegistryKey, HKEY>);

namespace {


// Writes the output after type and size have both matched, so on failure the caller's value stays
// as it was.
bool QueryDword(HKEY key, const char16_t* name, DWORD& out) {
  if (key == nullptr) return false;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExW(key, AsWchar(name), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
    return false;
  // A REG_BINARY value of four bytes also passes the query; the type check is what turns it away.
  if (type != REG_DWORD || size != sizeof value) return false;
  out = value;
  return true;
}

bool SetDword(HKEY key, const char16_t* name, DWORD value) {
  if (key == nullptr) return false;
  return RegSetValueExW(key, AsWchar(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

bool SetString(HKEY key, const char16_t* name, const char16_t* text) {
  if (key == nullptr) return false;
  const std::size_t length = std::char_traits<char16_t>::length(text);
  // The registry counts bytes, and REG_SZ data includes its NUL: "abc" gives (3 + 1) * 2 = 8.
  const DWORD bytes = static_cast<DWORD>((length + 1) * sizeof(char16_t));
  return RegSetValueExW(key, AsWchar(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

}  // namespace

void RegistryCloseKey(RegistryKey& key) {
  if (key != nullptr) RegCloseKey(key);
  key = nullptr;
}

bool RegistryQueryString(RegistryKey key, const char16_t* valueName, Container::cWideString& value) {
  if (key == nullptr) return false;
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, AsWchar(valueName), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return false;
  // The first query told the size in bytes. For "abc" stored with its NUL that is 8, so the buffer
  // gets 8 / 2 + 1 = 5 units, and the spare one absorbs an odd byte count. The second query
  // reports 8 again, the buffer shrinks to 4 units and the NUL at index 3 ends the text. If the
  // value outgrows the buffer between the two queries, the second one fails.
  std::u16string buffer(size / sizeof(char16_t) + 1, u'\0');
  DWORD got = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
  if (RegQueryValueExW(key, AsWchar(valueName), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  buffer.resize(got / sizeof(char16_t));
  // The text runs to its terminating NUL (a value stored without one ends with the data).
  const std::size_t end = buffer.find(u'\0');
  value.AssignChars(buffer.data(), end == std::u16string::npos ? buffer.size() : end);
  return true;
}

bool RegistrySetFloat(RegistryKey key, const char16_t* valueName, float value) {
  Container::cWideString text;
  text.Format(u"%f", double(value));
  return SetString(key, valueName, text.c_str());
}

// Wraps one registry key, which it closes on destruction. Children hold handles of their own, so a
// child's key does not depend on its parent's staying open.
class cRegistryAccessor::cRegistryNode : public cDataAccessor::cNode {
public:
  using cNode::cNode;
  ~cRegistryNode() override { RegistryCloseKey(m_key); }

  void Bind(HKEY key) {
    // The node takes over the new key and closes the old one first, so the key passed in must not
    // be the one already held. Null just releases the old key.
    RegistryCloseKey(m_key);
    m_key = key;
  }

  cDataAccessor::cNode* GetChildAt(std::size_t) override { return nullptr; }
  std::size_t GetChildCount() override { return 0; }

  cDataAccessor::cNode* GetChild(const char16_t* name) override {
    HKEY sub = nullptr;
    if (m_key != nullptr && name != nullptr) {
      // Reading must not leave empty keys behind, so a missing subkey is an error there, while
      // writing creates it.
      const LONG result = IsReading()
                              ? RegOpenKeyExW(m_key, AsWchar(name), 0, KEY_READ, &sub)
                              : RegCreateKeyExW(m_key, AsWchar(name), 0, nullptr, 0, KEY_WRITE, nullptr, &sub, nullptr);
      if (result != ERROR_SUCCESS) sub = nullptr;
    }
    // The node is handed out even without a key; exchanges through it then fail.
    auto node = std::make_unique<cRegistryNode>(m_accessor);
    node->Bind(sub);
    return Adopt(std::move(node));
  }

  bool ExchangeInt(const char16_t* name, std::int32_t& value) override {
    return Dword(name, value, [](DWORD d) { return static_cast<std::int32_t>(d); });
  }
  bool ExchangeUInt(const char16_t* name, std::uint32_t& value) override {
    return Dword(name, value, [](DWORD d) { return static_cast<std::uint32_t>(d); });
  }
  bool ExchangeLong(const char16_t* name, std::uint64_t& value) override {
    return Dword(name, value, [](DWORD d) { return static_cast<std::uint64_t>(d); });
  }
  bool ExchangeByte(const char16_t* name, std::uint8_t& value) override {
    return Dword(name, value, [](DWORD d) { return static_cast<std::uint8_t>(d & 0xFF); });
  }
  bool ExchangeChar(const char16_t* name, std::int8_t& value) override {
    return Dword(name, value, [](DWORD d) { return static_cast<std::int8_t>(d & 0xFF); });
  }
  bool ExchangeBool(const char16_t* name, bool& value) override {
    if (!IsReading()) return SetDword(m_key, name, value ? 1 : 0);
    DWORD d = 0;
    if (!QueryDword(m_key, name, d)) return false;
    // Bools skip the shared integer path because any non-zero number counts as true: a stored 2
    // reads as true, though true is written as 1.
    value = d != 0;
    return true;
  }

  bool ExchangeFloat(const char16_t* name, float& value) override {
    // "%f" keeps six decimals: 1.5 is stored as "1.500000".
    if (!IsReading()) return RegistrySetFloat(m_key, name, value);
    Container::cWideString text;
    return RegistryQueryString(m_key, name, text) && ParseFloat(text.View(), value);
  }

  bool ExchangeString(const char16_t* name, Container::cWideString& value) override {
    // An empty text is written too, so that clearing a setting sticks.
    if (!IsReading()) return SetString(m_key, name, value.c_str());
    return RegistryQueryString(m_key, name, value);
  }

private:
  // Integers of every width are REG_DWORD values: written sign- or zero-extended as
  // their type is, read from the low bits.
  template <class T, class FromDword>
  bool Dword(const char16_t* name, T& value, FromDword fromDword) {
    // Going through 64 bits sign-extends signed types: an int8 of -1 becomes 0xFFFFFFFF, and
    // reading masks that to 0xFF, which is -1 again. A uint8 of 200 is stored as 0x000000C8.
    if (!IsReading()) return SetDword(m_key, name, static_cast<DWORD>(static_cast<std::int64_t>(value)));
    DWORD d = 0;
    if (!QueryDword(m_key, name, d)) return false;
    value = fromDword(d);
    return true;
  }

  HKEY m_key = nullptr;
};

// The root has no key yet, so exchanges through it fail until Open binds one.
cRegistryAccessor::cRegistryAccessor() { m_root = std::make_unique<cRegistryNode>(*this); }

bool cRegistryAccessor::Open(const char16_t* maker, const char16_t* product, Mode mode) {
  SetMode(mode);
  auto* root = static_cast<cRegistryNode*>(m_root.get());
  // Releases the key of an earlier Open first, so that a failure below cannot leave the root on
  // the old product.
  root->Bind(nullptr);
  if (maker == nullptr || product == nullptr) return false;
  const std::u16string path = std::u16string(u"Software\\") + maker;
  HKEY makerKey = nullptr;
  // The maker's key is created even when the mode is reading; the product key below it is not.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, AsWchar(path.c_str()), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                      &makerKey, nullptr) != ERROR_SUCCESS)
    return false;
  HKEY productKey = nullptr;
  const LONG result = mode == Write ? RegCreateKeyExW(makerKey, AsWchar(product), 0, nullptr, 0, KEY_WRITE, nullptr,
                                                      &productKey, nullptr)
                                    : RegOpenKeyExW(makerKey, AsWchar(product), 0, KEY_READ, &productKey);
  // The product key stays usable on its own.
  RegCloseKey(makerKey);
  // A product key that is missing on reading still gives true. The root is then without a key and
  // its exchanges return false, as on a first run with nothing saved.
  root->Bind(result == ERROR_SUCCESS ? productKey : nullptr);
  return true;
}
