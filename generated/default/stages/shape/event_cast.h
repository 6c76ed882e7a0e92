// What the stage scripts do to the fighters they bring on: the opening view of an event, the
// opponent worn down to a part of its gauge A (its floor, and the phase's wait on it), the return
// of a fighter to the view at the end of its entrance, and the newcomer of the stages on
// IntermediateStage, a kind-8 fighter brought into slot 8 at the view's right whose base colour's
// alpha starts at the image's 0.0 and is faded up before the stage hands over to its closing
// phases. Guest main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The view's target on the x of the fighter of `slot` plus `ahead`; kept while the slot is empty.
void TargetOnSlot(Guest g, be<int32_t>& target, uint32_t slot, int32_t ahead);

// An event's opening view, from its task's constructor: the scroll window's target centre with no
// half-width, snapped at once, and PlayWork's first x range (left, right).
void SnapEventView(Guest g, GuestAddr task, int32_t centre, int32_t left, int32_t right);

// The gauge-A floor of an opponent that is to be worn down: on, at its maximum / `part` (signed,
// toward zero). Nothing without the fighter.
void SetGaugeFloor(Guest g, GuestAddr fighter, int32_t part);

// True once the gauge A of the fighter of `slot` is at or below its maximum / `part` (signed,
// toward zero); the gauge is then set to that limit. Without a fighter in the slot the wait goes
// on (false, logged once).
bool GaugeWornDown(Guest g, uint32_t slot, int32_t part);

// A phase's wait after its event: 1 while the slot's fighter is not worn down, or while the
// stage's preloaded files are not all there; then the files are adopted and 0.
uint32_t WaitForWornDownThenFiles(Guest g, GuestAddr stage, uint32_t slot, int32_t part);

// The end of a fighter's entrance: it gets an attached display, leaves the play area's hold flags
// and takes part in the scroll window again. Nothing without the fighter.
void RejoinView(Guest g, GuestAddr fighter);

inline constexpr uint32_t kNewcomerSlot = 8;

// The newcomer spawned at x, depth 0 (a cleared record with its team 24 kept, level 80, controller
// kind 24), its alpha set to the image's 0.0. Answers the fighter or 0.
GuestAddr SpawnNewcomer(Guest g, int32_t x);

// The newcomer's alpha, when it is there.
void SetNewcomerFade(Guest g, GuestAddr fighter, float alpha);

}  // namespace qf
