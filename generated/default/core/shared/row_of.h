// A row form's row: row I of a table, or the one plain row a class keeps as a constexpr member
// (index 0). The forms over rows (a deleting destructor's, a stage class's) read their row through
// RowOf, so one form serves a table of rows and a single row alike.
#pragma once

#include <cstddef>
#include <iterator>

namespace qf {

// Row I of a table, or the one plain row (I 0).
template <const auto& Rows, size_t I>
constexpr const auto& RowOf() {
  if constexpr (requires { std::size(Rows); }) {
    return Rows[I];
  } else {
    static_assert(I == 0, "a plain row has index 0 only");
    return Rows;
  }
}

// The number of rows of a table; 1 for a plain row.
template <const auto& Rows>
constexpr size_t RowCount() {
  if constexpr (requires { std::size(Rows); }) {
    return std::size(Rows);
  } else {
    return 1;
  }
}

}  // namespace qf
