#include "filterui/filter_table.h"

#include <gtest/gtest.h>

#include <set>

#include "filters/core/catalogue.h"

TEST(FilterTable, EveryIndexHasItsFilterCommandAndText) {
  cFilterTable table;
  ASSERT_TRUE(BuildFilterTable(table));
  ASSERT_EQ(table.size(), 68u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_NE(table[i].filter, nullptr) << i;
    EXPECT_NE(table[i].commandId, 0) << i;
    EXPECT_NE(table[i].textId, 0) << i;
    EXPECT_EQ(table[i].dialog, nullptr) << i;
  }
  EXPECT_EQ(CreateFilterByIndex(68), nullptr);
}
