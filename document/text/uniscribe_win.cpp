/*
 * Holds the process-wide state behind complex text: the call table in use, the script properties
 * and the user's digit substitution. Calls go to the system's functions unless another table was
 * set. RecordScriptProperties has to succeed before any shaping, because TextParagraphShapeComplex
 * turns down all text while the properties table is null.
 */
#include "document/text/uniscribe_win.h"

#include "document/text/text_glyphs.h"

namespace Morlaven {

namespace {

const cUniscribeCalls kSystem = {
    ::ScriptGetProperties, ::ScriptRecordDigitSubstitution, ::ScriptIsComplex, ::ScriptApplyDigitSubstitution,
    ::ScriptItemize,       ::ScriptLayout,                  ::ScriptGetFontProperties, ::ScriptShape,
    ::ScriptPlace,         ::ScriptFreeCache,
};
const cUniscribeCalls* g_calls = nullptr;

// The table belongs to Uniscribe; only the pointer is kept, so forgetting it frees nothing.
const SCRIPT_PROPERTIES** g_properties = nullptr;
int g_propertyCount = 0;
SCRIPT_DIGITSUBSTITUTE g_digits{};

}  // namespace

const cUniscribeCalls& SystemUniscribeCalls() { return kSystem; }
const cUniscribeCalls& Uniscribe() { return g_calls ? *g_calls : kSystem; }
void SetUniscribeCalls(const cUniscribeCalls* calls) { g_calls = calls; }

const SCRIPT_PROPERTIES* const* ScriptPropertiesTable(int& count) {
  count = g_propertyCount;
  return g_properties;
}

const SCRIPT_DIGITSUBSTITUTE& UserDigitSubstitution() { return g_digits; }

bool RecordScriptProperties() {
  const SCRIPT_PROPERTIES** table = nullptr;
  int count = 0;
  if (SUCCEEDED(Uniscribe().getProperties(&table, &count)) && table && count > 0) {
    g_properties = table;
    g_propertyCount = count;
  } else {
    // Pointer and count change together, so a null table goes with count 0.
    g_properties = nullptr;
    g_propertyCount = 0;
  }
  if (FAILED(Uniscribe().recordDigitSubstitution(LOCALE_USER_DEFAULT, &g_digits))) g_digits = SCRIPT_DIGITSUBSTITUTE{};
  return g_properties != nullptr;
}

void ForgetScriptProperties() {
  g_properties = nullptr;
  g_propertyCount = 0;
  g_digits = SCRIPT_DIGITSUBSTITUTE{};
}

}  // namespace Morlaven
