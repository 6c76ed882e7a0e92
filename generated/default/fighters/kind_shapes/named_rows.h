// The kinds' tables of rows read by the names their rows carry: a row found by its name at
// compile time (a name no row carries, or two rows carry, does not compile), a row declared as a
// static member of its class under its name, and the function-table entries of the rows that
// carry an address of their own. Compile time only.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// The row of `rows` that carries `name`, found at compile time: a name that no row carries, or
// that two rows carry, does not compile. Code runs a row by its name, never by its place.
template <class Rows>
consteval size_t RowIndex(const Rows& rows, std::string_view name) {
  size_t found = std::size(rows);
  for (size_t i = 0; i < std::size(rows); ++i) {
    if (rows[i].name == nullptr || std::string_view(rows[i].name) != name) continue;
    if (found != std::size(rows)) throw "two rows carry this name";
    found = i;
  }
  if (found == std::size(rows)) throw "no row carries this name";
  return found;
}
template <class Rows>
consteval const auto& RowNamed(const Rows& rows, std::string_view name) {
  return rows[RowIndex(rows, name)];
}

}  // namespace qf

// Row `row_name` of `rows` (a family of Member<rows, I>) as a static member of its class, found
// by the name the row carries: Class::Name(g, ...) runs it, Class::NameAddress is its address.
#define QF_STATIC_NAMED_ROW(name, member, rows, row_name) \
  QF_STATIC_ROW_ROUTINE(name, member, rows, ::qf::RowIndex(rows, row_name))
