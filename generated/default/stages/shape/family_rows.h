// What the family tables share, the tables of classes that differ only in constants
// (kThinStageRows, kWaveScriptRows, kWaveTaskRows): a class finds its row at compile time, and the
// family's routines are entered once, without the rows that place no routine.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "rex/ppc/function_table.h"

namespace qf {

// The index of the one row of `rows` that `match` answers: no such row, or two, does not compile.
template <class Rows, class Match>
consteval size_t FindFamilyRow(const Rows& rows, Match match) {
  size_t found = std::size(rows);
  for (size_t i = 0; i < std::size(rows); ++i) {
    if (!match(rows[i])) continue;
    if (found != std::size(rows)) throw "two rows of the family for one class";
    found = i;
  }
  if (found == std::size(rows)) throw "no row of the family for the class";
  return found;
}

// The entries of a family's rows that carry an address (RowEntries<Member, Rows> without the rows
// whose member the image does not place): a family whose classes have a routine or not.
template <template <const auto&, size_t> class Member, const auto& Rows>
constexpr auto PlacedRowEntries() {
  constexpr auto kAll = rex::RowEntries<Member, Rows>();
  constexpr size_t kPlaced = std::count_if(
      kAll.begin(), kAll.end(), [](const rex::GuestFunctionRecord& r) { return r.guest != 0; });
  std::array<rex::GuestFunctionRecord, kPlaced> placed{};
  std::copy_if(kAll.begin(), kAll.end(), placed.begin(),
               [](const rex::GuestFunctionRecord& r) { return r.guest != 0; });
  return placed;
}

}  // namespace qf
