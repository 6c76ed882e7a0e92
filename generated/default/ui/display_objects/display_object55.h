// The transition panel display (a panel sprite over a full-screen backdrop that fades in, settles
// and fades out) and the other display objects that other modules construct: the routines they
// call; the constructor is built with the other display constructors, the rest are declared here
// until they are built (each call takes the table path).
#pragma once

#include <cstdint>

#include "rex/ppc/routine.h"
#include "world/display/display_object.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

struct DisplayObject55 {
  static constexpr uint32_t kQuad = 208;   // QuadSpriteA: the backdrop
  static constexpr uint32_t kLatch = 356;  // StateLatch
  static constexpr uint32_t kSlot = 368;   // TimedCallbackSlot: the state countdown
  static constexpr uint32_t kVisible = 388;
  // The backdrop member in layer 11 behind the panel (key -99 before its -100), block 89.
  QF_STATIC_ROUTINE(0x82485638, GuestAddr, Construct, GuestAddr object);
  // Requests showing (and hiding), forcing the entry of the requested state.
  QF_STATIC_FORWARDER(0x82481980, void, Show, GuestAddr object);
  QF_STATIC_FORWARDER(0x82481990, void, Hide, GuestAddr object);
  // 1 while shown and steady (state 3).
  QF_STATIC_FORWARDER(0x824819D0, uint32_t, IsSteady, GuestAddr object);
  // One frame of the panel's state machine.
  QF_STATIC_FORWARDER(0x82485880, void, Update, GuestAddr object);
};

}  // namespace qf
