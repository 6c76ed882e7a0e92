// The state record every state machine of the game is built on: the owner writes `pending`, calls
// StateLatchCommit once per update and runs a state's entry code when `changed` is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Nine bytes on a 2-byte boundary inside its owner. The view is 10 bytes because of the halfword
// alignment: its tenth byte belongs to the owner, so never assign the whole view.
struct StateLatch {
  be<int16_t> current;
  be<int16_t> pending;   // written directly by the owner at any time
  be<int16_t> previous;  // current before the last commit that changed it
  uint8_t changed;       // 1 when the last commit entered a state
  uint8_t first;         // 1 from StateLatchInit until the next commit
  uint8_t spare;         // cleared by StateLatchInit only
};
static_assert(offsetof(StateLatch, pending) == 2);
static_assert(offsetof(StateLatch, previous) == 4);
static_assert(offsetof(StateLatch, changed) == 6);
static_assert(offsetof(StateLatch, first) == 7);
static_assert(offsetof(StateLatch, spare) == 8);
static_assert(sizeof(StateLatch) == 10);

// Arms the latch on `value` (low 16 bits) so that the next commit reports a change.
QF_ROUTINE(0x82436078, void, StateLatchInit, GuestAddr latch, int32_t value);
// Enters the pending state when it differs from the current one or when the latch is armed.
QF_ROUTINE(0x824360A0, void, StateLatchCommit, GuestAddr latch);

// A state's handler in a state machine kept as a table: 0 runs the machine again at once, 1 ends
// the frame's work.
using StateHandler = uint32_t (*)(Guest, GuestAddr);

// A state's routine named by its guest address, called through the function table on `object`. A
// routine that nothing answers ends the pass (1, logged once): its not-built answer, 0, would have
// the machine run again for ever.
uint32_t RunStateRoutine(Guest g, GuestAddr object, GuestAddr routine, int16_t state);

// One pass of a state machine kept as a table, row k state k's handler (a `StateHandler`, a row
// whose `handler` is one, or a row whose `routine` is a guest address, RunStateRoutine): the latch
// at `latch` inside `object` committed, then the current state's handler on `object`, whose answer
// is the pass's. A state outside the table answers 1; in the state just past the last row `past`
// runs first (a machine whose last state publishes its result), when one is given.
template <class Row, class Past = std::nullptr_t>
uint32_t RunStateTable(Guest g, GuestAddr object, GuestAddr latch, std::span<const Row> rows,
                       Past past = nullptr) {
  StateLatchCommit(g, latch);
  const int16_t state = g.ref<StateLatch>(latch).current;
  if (state >= 0 && size_t(state) < rows.size()) {
    if constexpr (std::is_convertible_v<Row, StateHandler>) {
      return rows[size_t(state)](g, object);
    } else if constexpr (requires(const Row& r) { GuestAddr{r.routine}; }) {
      return RunStateRoutine(g, object, rows[size_t(state)].routine, state);
    } else {
      return rows[size_t(state)].handler(g, object);
    }
  }
  if constexpr (!std::is_null_pointer_v<Past>) {
    if (size_t(state) == rows.size()) past();
  }
  return 1;
}
template <class Table, class Past = std::nullptr_t>
uint32_t RunStateTable(Guest g, GuestAddr object, GuestAddr latch, const Table& rows,
                       Past past = nullptr) {
  using Row = std::remove_cvref_t<decltype(rows[0])>;
  return RunStateTable(g, object, latch, std::span<const Row>(rows), past);
}

}  // namespace qf
