#include <windows.h>

#include <gtest/gtest.h>

#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

// The generated header must sit beside the platform headers: the dialog
// results keep their platform values and the cursor names stay the platform's.
TEST(IdentifiersWin, GeneratedHeaderAgreesWithThePlatform) {
  static_assert(IDOK == 1 && IDCANCEL == 2 && IDYES == 6 && IDNO == 7);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(IDC_ARROW), 32512u);
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(FindIdentifier(u"IDOK")->id, static_cast<uint32_t>(IDOK));
}
