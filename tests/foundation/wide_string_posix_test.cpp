/*
 * Formats 700 units plus a number through DebugTrace and expects just the first 511 on stderr.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/wide_string.h"

TEST(DebugTrace, CutsAtItsBuffer) {
  const std::u16string longText(700, u'q');
  testing::internal::CaptureStderr();
  DebugTrace(u"%s-%d", longText.c_str(), 5);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, std::string(511, 'q'));
}
