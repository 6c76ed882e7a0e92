// The hand-over of a fighter to its successor once its sequence has ended, and the hand-over
// steps of the kinds that turn into another (51 into 47, 52 into 53): the rise, the bolt pairs and
// the burst before the successor takes the fighter's place. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fighters/kind_shapes/kind_slots.h"
#include "rex/ppc/guest.h"

namespace qf {

// The hand-over of a fighter to its successor once its sequence has ended: the effect that
// `effect_handle` holds, if any, told to end (its command byte 1); a fighter of `kind` in the
// fighter's slot at its x and z, with its level and controller kind `controller` (parameter 0),
// started on `sequence` with `command`, at y = the fighter's ground line and with its facing; the
// fighter finished whether or not the successor came. Answers the successor, or 0.
struct Successor {
  uint32_t kind;
  uint16_t controller;
  int32_t sequence;
  uint8_t command;
  // The successor put on the fighter's ground line (false: at the y its spawn gave it), and given
  // the fighter's level (false: the cleared record's 0).
  bool floorY = true;
  bool copyLevel = true;
};
GuestAddr HandOverToSuccessor(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                              const Successor& next);

// The aura of a burst: sound 38, then effect C34 from the fighter's spawn block (its halves -1,
// 120, 120, its colour the high coordinate level four times), held by `effect_handle` (the effect
// it held released).
void SpawnBurstAura(Guest g, GuestAddr fighter, GuestAddr effect_handle);

// The hand-over steps of the kinds that turn into a successor (51 into 47, 52 into 53): at the
// sequence's end the successor takes the fighter's place (HandOverToSuccessor with the effect that
// `effect_handle` holds); before it, the fighter rises 0.25 at step 1, sounds `startSound` on the
// first tick of step 0, throws bolt pairs at steps 0 to 2 and bursts on the first tick of step 3:
// the aura (held by `effect_handle`), the pillar on the floor, `pillarSound`, the blast that
// follows the fighter `blastDrop` below its middle and the screen's flash. Answers 1.
struct HandOverStepRow {
  Successor next;
  int32_t startSound;
  int32_t pillarSound;
  int32_t blastDrop;
};
uint32_t RunHandOverStep(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                         const HandOverStepRow& row);

}  // namespace qf
