// The frame countdown that faders, sequence recognisers, fighters, stages and many other records
// embed: a callback table whose first entry ticks the slot, and three numbers.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct TimedCallbackSlot {
  be<uint32_t> table;  // guest address of the callback table; entry 0 is the tick routine
  be<int32_t> count;   // active while above 0
  be<int32_t> total;   // what the count was last set to
  be<int32_t> floor;   // the count never stays below it after a tick

  // Creates the slot as the game does: the default callback table, count, total and floor 0.
  static void Init(Guest g, GuestAddr slot);
  // Sets count and total to `frames` (how owners start a countdown).
  static void Start(Guest g, GuestAddr slot, int32_t frames);
  // One tick: while count > floor, calls the table's tick routine through the indirect-call path
  // (so any routine the game put in the table runs), then clamps the count up to the floor.
  QF_STATIC_ROUTINE(0x82414F98, void, Invoke, GuestAddr slot);
};
static_assert(offsetof(TimedCallbackSlot, count) == 4);
static_assert(offsetof(TimedCallbackSlot, total) == 8);
static_assert(offsetof(TimedCallbackSlot, floor) == 12);
static_assert(sizeof(TimedCallbackSlot) == 16);

// The default table's tick routine: the count goes down by one, wrapping.
// Reached only through the callback table.
QF_ROUTINE(0x8243B0F8, void, CountdownTick, GuestAddr slot);

}  // namespace qf
