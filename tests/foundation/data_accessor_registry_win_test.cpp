/*
 * Runs cRegistryAccessor against the real per-user registry, under a maker key that the fixture
 * deletes before and after each test. Exchange sends a TestSettings through the accessor in either
 * direction and returns how many fields were exchanged. Raw and SetRaw go round the accessor, so
 * stored types and bytes can be checked on their own and values the accessor would not write can
 * be planted for it to read.
 */
#include "foundation/data_accessor_registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "foundation/utf.h"
#include "settings_exchange.h"

namespace {

constexpr const char16_t* kMaker = u"ZelvikAccessorTest";
constexpr const char16_t* kProduct = u"MorlavenPro";


class RegistryAccessor : public ::testing::Test {
protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // The results are ignored because the key is often absent: before the first write, or after a
  // test that stored nothing.
  static void Clean() {
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + AsWchar(kMaker)).c_str());
  }

  // Opening must succeed for reading too, even when the product key does not exist; such a read
  // then exchanges 0 fields. The settings come by reference because a read overwrites them.
  static int Exchange(cDataAccessor::Mode mode, TestSettings& s) {
    cRegistryAccessor accessor;
    EXPECT_TRUE(accessor.Open(kMaker, kProduct, mode));
    return ExchangeTestSettings(accessor.GetRoot(), s);
  }

  // The raw value under the product key: its type and bytes.
  static bool Raw(const wchar_t* subkey, const wchar_t* name, DWORD& type, std::string& bytes) {
    // A null subkey means the product key itself, where LastFolder is kept.
    const std::wstring path = std::wstring(L"Software\\") + AsWchar(kMaker) + L"\\" + AsWchar(kProduct) +
                              (subkey ? std::wstring(L"\\") + subkey : L"");
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return false;
    char data[512];
    // Holds the buffer's size going in and the value's size coming out. A value over 512 bytes
    // makes the query fail, and Raw returns false.
    DWORD size = sizeof data;
    const bool ok = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // Copied by length, since UTF-16 text has zero bytes in the middle.
    bytes.assign(data, ok ? size : 0);
    return ok;
  }

  static void SetRaw(const wchar_t* subkey, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    const std::wstring path = std::wstring(L"Software\\") + AsWchar(kMaker) + L"\\" + AsWchar(kProduct) + L"\\" + subkey;
    HKEY key = nullptr;
    // Creates the maker, product and subkey levels as needed, so a test can plant a value straight
    // after Clean.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
};

// The bytes of a REG_SZ as stored, terminator included: an empty text gives two zero bytes.
std::string Wide(const wchar_t* text) {
  return std::string(reinterpret_cast<const char*>(text), (wcslen(text) + 1) * sizeof(wchar_t));
}

}  // namespace

TEST_F(RegistryAccessor, SameExchangeLoadsWhatItSaved) {
  TestSettings written = ChangedSettings();
  written.layouts = {1, 2};  // the registry keeps no lists
  EXPECT_EQ(Exchange(cDataAccessor::Write, written), 13);

  TestSettings read;
  // The saved folder is empty, so this text must be gone after the read; an accessor that skipped
  // empty values would leave it.
  read.lastFolder = u"not yet cleared";
  EXPECT_EQ(Exchange(cDataAccessor::Read, read), 13);
  // Built afresh rather than taken from written, whose layouts were never stored.
  TestSettings expected = ChangedSettings();
  EXPECT_EQ(read, expected);
}

TEST_F(RegistryAccessor, StoredTypes) {
  TestSettings s = ChangedSettings();
  Exchange(cDataAccessor::Write, s);
  struct Case {
    const wchar_t* subkey;
    const wchar_t* name;
    DWORD type;
    std::string bytes;
  };
  const auto dword = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // Numbers and booleans are stored as REG_DWORD, while floats, pairs and rectangles become text.
  // Offset is a signed byte of -100: widened with its sign it is 0xFFFFFF9C, not 0x0000009C.
  const Case cases[] = {
      {L"MainFrame", L"ShowCmd", REG_DWORD, dword(3)},
      {L"MainFrame", L"Rect", REG_SZ, Wide(L"10,20,300,400")},
      {L"MainFrame", L"ThumbnailSize", REG_SZ, Wide(L"128,64")},
      {L"MainFrame", L"MDIMaximize", REG_DWORD, dword(0)},
      {L"View", L"GridColor", REG_DWORD, dword(0xFF00FF00)},
      {L"View", L"MaxUndo", REG_DWORD, dword(5)},
      {L"View", L"Zoom", REG_SZ, Wide(L"2.500000")},
      {L"View", L"Origin", REG_SZ, Wide(L"-1.500000,3.000000")},
      {L"View", L"Opacity", REG_DWORD, dword(200)},
      {L"View", L"Offset", REG_DWORD, dword(0xFFFFFF9C)},  // sign-extended
      {L"View", L"InitialScreen", REG_DWORD, dword(2)},
      {nullptr, L"LastFolder", REG_SZ, Wide(L"")},  // an empty text is written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.subkey ? "sub " : "") << std::string(c.name, c.name + wcslen(c.name)));
    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(Raw(c.subkey, c.name, type, bytes));
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST_F(RegistryAccessor, ReadingAcceptsOnlyFittingValues) {
  const std::uint32_t all = 0xFFFFFFFF;
  const std::uint64_t wide = 7;
  SetRaw(L"View", L"MaxUndo", REG_DWORD, &all, 4);          // zero-extended
  SetRaw(L"View", L"GridColor", REG_QWORD, &wide, 8);        // not a REG_DWORD
  SetRaw(L"View", L"Zoom", REG_DWORD, &all, 4);              // a float needs text
  SetRaw(L"View", L"Opacity", REG_SZ, L"12", 6);             // an integer needs REG_DWORD
  SetRaw(L"MainFrame", L"Rect", REG_SZ, L"1,2", 8);          // partial rectangle
  SetRaw(L"MainFrame", L"MDIMaximize", REG_DWORD, &all, 4);  // any non-zero is true
  const std::uint32_t two = 2;
  SetRaw(L"MainFrame", L"ShowCmd", REG_BINARY, &two, 4);     // four bytes, but not a REG_DWORD
  SetRaw(L"View", L"InitialScreen", REG_BINARY, &two, 4);
  TestSettings s;
  // Starts false, so that true afterwards can only have come from the stored value.
  s.maximize = false;
  // Of the eight planted values only MaxUndo and MDIMaximize fit; the other six leave their fields
  // as they were.
  EXPECT_EQ(Exchange(cDataAccessor::Read, s), 2);
  TestSettings expected;
  expected.maxUndo = 0xFFFFFFFFull;
  expected.maximize = true;
  EXPECT_EQ(s, expected);
}

TEST_F(RegistryAccessor, FloatIsReadOnlyFromAWholeNumber) {
  const struct {
    const wchar_t* text;
    float zoom;
  } cases[] = {
      {L"2.5", 2.5f},
      {L" 0.75", 0.75f},
      {L"2.5x", 1.0f},
      {L"", 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
    // The size counts the terminator, so even the empty text stores two bytes.
    SetRaw(L"View", L"Zoom", REG_SZ, c.text, static_cast<DWORD>((wcslen(c.text) + 1) * sizeof(wchar_t)));
    TestSettings s;
    Exchange(cDataAccessor::Read, s);
    EXPECT_EQ(s.zoom, c.zoom);
  }
}

TEST_F(RegistryAccessor, MissingProductKeyKeepsDefaults) {
  // Starts from changed values, so that a read which reset fields to their defaults would show.
  TestSettings s = ChangedSettings();
  EXPECT_EQ(Exchange(cDataAccessor::Read, s), 0);
  EXPECT_EQ(s, ChangedSettings());
}

TEST_F(RegistryAccessor, ClearingAStringSticks) {
  TestSettings s;
  s.language = u"Deutsch";
  Exchange(cDataAccessor::Write, s);
  s.language = u"";
  // Were an empty text skipped on writing, the "Deutsch" of the first write would still be there
  // to read.
  Exchange(cDataAccessor::Write, s);
  TestSettings read;
  EXPECT_EQ(Exchange(cDataAccessor::Read, read), 13);
  EXPECT_EQ(read.language, u"");
}
