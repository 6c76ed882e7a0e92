// The rows of stage types 34 to 50 that the common row comparisons do not cover, as tuples of
// every field: an event method's task row and a task's finished test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <tuple>

#include "stages/shape/event_method_task.h"
#include "stages/shape/stage_type_shape.h"

namespace qf::test {

inline auto EventMethodFields(const EventMethodTaskRow& r) {
  return std::tuple(r.size, reinterpret_cast<const void*>(r.construct), r.address);
}
inline auto FinishedFields(const FinishedTestRow& r) {
  return std::tuple(r.address, int(r.step));
}

// Each row of `rows` whole against `expected`, through `fields`.
template <class Rows, class Row, size_t N, class F>
void ExpectRowsWholeBy(const Rows& rows, const Row (&expected)[N], F fields) {
  ASSERT_EQ(std::size(rows), N);
  for (size_t i = 0; i < N; ++i) EXPECT_EQ(fields(rows[i]), fields(expected[i])) << "row " << i;
}

}  // namespace qf::test
