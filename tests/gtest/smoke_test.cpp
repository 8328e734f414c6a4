/*
 * Loads the sample data set and checks that it holds 89 characters and 14 items.
 */
#include <gtest/gtest.h>

#include "delta/tDelta.h"

TEST(Smoke, SampleLoads) {
  tDelta d(PELLUX_SHARED_DATA "/sample/chars", PELLUX_SHARED_DATA "/sample/items",
           PELLUX_SHARED_DATA "/sample/specs", 1);
  EXPECT_EQ(d.chars->get_chars_nb(), 89);
  EXPECT_EQ(d.items->get_items_nb(), 14);
}
