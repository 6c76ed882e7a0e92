// What the family tables share, the tables of classes that differ only in constants
// (kThinStageRows, kWaveScriptRows, kWaveTaskRows): a class finds its row at compile time; the
// family's routines are entered once, by rex::PlacedRowEntries, without the rows that place none.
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

}  // namespace qf
