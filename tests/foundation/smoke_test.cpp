/*
 * Checks that 64-bit integers and char16_t have the expected byte sizes.
 */
#include <gtest/gtest.h>
#include "foundation/types.h"

TEST(Smoke, TypesHaveTheirWidths) {
  EXPECT_EQ(sizeof(std::int64_t), 8u);
  EXPECT_EQ(sizeof(char16_t), 2u);
}
