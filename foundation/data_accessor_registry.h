#pragma once
// Registry back end of the settings accessor and the registry helpers it uses
// (Windows only; implemented in data_accessor_registry_win.cpp).
#include "foundation/data_accessor.h"

struct HKEY__;

using RegistryKey = HKEY__*;

// Closes a held key and clears the holder.
void RegistryCloseKey(RegistryKey& key);
// Reads a REG_SZ value; false when it is missing or of another type.
bool RegistryQueryString(RegistryKey key, const char16_t* valueName, Container::cWideString& value);
// Writes the float as REG_SZ text "%f".
bool RegistrySetFloat(RegistryKey key, const char16_t* valueName, float value);

// Settings under HKEY_CURRENT_USER\Software\<maker>\<product>. Registry nodes have no
// lists: GetChildAt gives null and GetChildCount 0.
class cRegistryAccessor : public cDataAccessor {
public:
  class cRegistryNode;

  cRegistryAccessor();

  // Creates (or opens) the maker's key with read and write access and binds the root to
  // the product key below it: created for writing, opened for reading, as the mode
  // given. False when the maker's key cannot be created; the exchange should not run.
  bool Open(const char16_t* maker, const char16_t* product, Mode mode);
};
