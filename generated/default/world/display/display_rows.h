// The one shape of the display routines that are families of rows (slot answers, table animators,
// placement methods): row I of a table runs its family's body, RunDisplayRow for the row's type,
// on the object in r3, and is registered at the row's address (rex::RowEntries<DisplayRow, Rows>).
#pragma once

#include <cstddef>

#include "rex/ppc/guest.h"

namespace qf {

template <const auto& Rows, size_t I>
struct DisplayRow {
  static constexpr rex::GuestAddr kAddress = Rows[I].address;
  static auto Run(rex::Guest g, rex::GuestAddr display)
      -> decltype(RunDisplayRow(g, display, Rows[I])) {
    return RunDisplayRow(g, display, Rows[I]);
  }
};

}  // namespace qf
