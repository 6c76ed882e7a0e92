/*
 * Runs a frame countdown whose step is a guest routine found through the slot's table. Init or the
 * owner must set that table before Invoke can tick, and Start leaves the floor as it was.
 */
#include "core/timing/timed_callback_slot.h"

#include "platform/guest_addresses.h"

namespace qf {

using rex::ppc::SubW;

void TimedCallbackSlot::Init(Guest g, GuestAddr slot) {
  auto& s = g.ref<TimedCallbackSlot>(slot);
  s.table = addr::kDefaultCallbackTable;
  s.count = 0;
  s.total = 0;
  s.floor = 0;
}

void TimedCallbackSlot::Start(Guest g, GuestAddr slot, int32_t frames) {
  auto& s = g.ref<TimedCallbackSlot>(slot);
  s.count = frames;
  s.total = frames;
}

void TimedCallbackSlot::Invoke(Guest g, GuestAddr slot) {
  auto& s = g.ref<TimedCallbackSlot>(slot);
  if (s.count <= s.floor) return;
  rex::CallGuest(g, g.u32(s.table), slot);
  // Catches a routine that oversteps: with floor 0, a count taken from 3 to -2 returns to 0.
  if (s.count < s.floor) s.count = s.floor.get();
}

void CountdownTick(Guest g, GuestAddr slot) {
  auto& s = g.ref<TimedCallbackSlot>(slot);
  s.count = SubW(s.count, 1);  // wraps as the guest's word does
}

}  // namespace qf
