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

// The places of the rows of `Rows` that carry an address of their own, in row order.
template <const auto& Rows>
struct AddressedRows {
  static constexpr size_t kCount = [] {
    size_t n = 0;
    for (const auto& r : Rows) n += r.address != 0 ? 1 : 0;
    return n;
  }();
  static constexpr std::array<size_t, kCount> kPlaces = [] {
    std::array<size_t, kCount> places{};
    size_t n = 0;
    for (size_t i = 0; i < std::size(Rows); ++i) {
      if (Rows[i].address != 0) places[n++] = i;
    }
    return places;
  }();
};
// One function-table entry per row of `Rows` that carries an address: Member<Rows, I>::Run at
// it. A row without one is run by a routine of its class (found by its name) and has no entry.
template <template <const auto&, size_t> class Member, const auto& Rows>
constexpr auto AddressedRowEntries() {
  using Places = AddressedRows<Rows>;
  return []<size_t... J>(std::index_sequence<J...>) {
    return std::array<rex::GuestFunctionRecord, Places::kCount>{
        rex::GuestFunctionRecord{Rows[Places::kPlaces[J]].address,
                                 &rex::GuestEntry<&Member<Rows, Places::kPlaces[J]>::Run>}...};
  }
  (std::make_index_sequence<Places::kCount>{});
}

}  // namespace qf

// Row `row_name` of `rows` (a family of Member<rows, I>) as a static member of its class, found
// by the name the row carries: Class::Name(g, ...) runs it, Class::NameAddress is its address.
#define QF_STATIC_NAMED_ROW(name, member, rows, row_name) \
  QF_STATIC_ROW_ROUTINE(name, member, rows, ::qf::RowIndex(rows, row_name))
