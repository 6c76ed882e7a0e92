// The tables of the small UI classes whose tables no known word of the image holds: each is laid
// out once per run in a guest block of its own, its slots host routines at addresses of their own
// (slots without a row answer as routines not built).
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "rex/ppc/guest.h"
#include "ui/widgets/element_states.h"

namespace qf::ui {

// The class's table of `slots` words with `rows` (at least one); made again when the runtime no
// longer answers the cached table's first row. 0 when the guest heap is exhausted.
GuestAddr OwnClassTable(Guest g, std::atomic<GuestAddr>& cache, uint32_t slots,
                        std::span<const SlotRow> rows);
// The same for a derived class: a copy of the first `slots` words of its base class's table
// `base`, then the rows.
GuestAddr DerivedClassTable(Guest g, std::atomic<GuestAddr>& cache, GuestAddr base, uint32_t slots,
                           std::span<const SlotRow> rows);

}  // namespace qf::ui
