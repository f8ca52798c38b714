#include "filters/core/catalogue.h"

#include <gtest/gtest.h>

TEST(Catalogue, Placeholder) { EXPECT_EQ(Morlaven::FactoryIndexFromStoredNumber(0), 25); }
