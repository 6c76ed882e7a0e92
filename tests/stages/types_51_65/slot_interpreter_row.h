// A stage type's slot command interpreter row: its one row, at `address`, over the type's own
// commands, `count` of them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "stages/shape/stage_type_shape.h"

namespace qf::test {

template <class Rows, class Commands>
void ExpectInterpreterRow(const Rows& rows, const Commands& commands, GuestAddr address,
                          size_t count) {
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].address, address);
  EXPECT_EQ(rows[0].commands.data(), commands.data());
  EXPECT_EQ(rows[0].commands.size(), count);
}

}  // namespace qf::test
