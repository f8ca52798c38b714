#pragma once
// The Uniscribe calls of the text layer go through this table, so that tests
// can count them and make them fail; the system's calls are used otherwise.
// Win32 only.
#include <windows.h>
#include <usp10.h>

namespace Morlaven {

struct cUniscribeCalls {
  decltype(&::ScriptGetProperties) getProperties;
  decltype(&::ScriptRecordDigitSubstitution) recordDigitSubstitution;
  decltype(&::ScriptIsComplex) isComplex;
  decltype(&::ScriptApplyDigitSubstitution) applyDigitSubstitution;
  decltype(&::ScriptItemize) itemize;
  decltype(&::ScriptLayout) layout;
  decltype(&::ScriptGetFontProperties) getFontProperties;
  decltype(&::ScriptShape) shape;
  decltype(&::ScriptPlace) place;
  decltype(&::ScriptFreeCache) freeCache;
};

// The system's calls.
const cUniscribeCalls& SystemUniscribeCalls();
// The calls in use.
const cUniscribeCalls& Uniscribe();
// Not owned; null restores the system's calls.
void SetUniscribeCalls(const cUniscribeCalls* calls);

// What RecordScriptProperties recorded: the table of script properties by
// script number (null, count 0, when absent) and the digit substitution.
const SCRIPT_PROPERTIES* const* ScriptPropertiesTable(int& count);
const SCRIPT_DIGITSUBSTITUTE& UserDigitSubstitution();

}  // namespace Morlaven
