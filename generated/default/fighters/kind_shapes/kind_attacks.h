// The kinds' charges, beams and shots: a charge's growth, a beam's countdown and the sparks of a
// charge, the fades' colour levels, the end of the gauge specials, the attack objects a fighter
// makes and holds, the fan of shots, the bolt pairs and the flash. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fighters/kind_shapes/kind_slots.h"
#include "rex/ppc/guest.h"

namespace qf {

// The charged attacks' arithmetic on the charge (+44, 16.16), shared by every kind that charges:
// its growth an update, ((stat byte +228) + 1) << shift divided by `divisor` toward zero.
void GrowCharge(Guest g, GuestAddr fighter, uint32_t shift, int32_t divisor);
// A beam's start: its countdown +78 = (charge / 4) >> 16, anything above 253 read as 254, and its
// decay step +40 = charge / 8 (both divisions toward zero).
void StartBeamCountdown(Guest g, GuestAddr fighter);
// One update of a beam's countdown: while the handle +384 holds its attack object, the object's
// own +78 set to 8 when 8 are left, and +36 raised by 16.0; from 7 left on the charge shrinks by
// the decay step; then the countdown one down. True when it went below 0.
bool StepBeamCountdown(Guest g, GuestAddr fighter);
// A gathering spark of a charge: an EffectB18 from a random point within 96.0 of (cx, cy, z)
// (three draws below 192.0, for x, y and z in that order) toward (ax, ay, z), the fighter's z,
// extent 64, one layer above the fighter.
void SpawnChargeSpark(Guest g, GuestAddr fighter, int32_t cx, int32_t cy, int32_t ax, int32_t ay,
                      int32_t variant);

// The colour levels of the kinds' fades (image data): 1.0 and 0.0.
float ColourFull(Guest g);
float ColourNone(Guest g);

// The end of the kinds' gauge specials: EndActionNegative while gauge B is below 0, else
// EndAction.
void EndByGauge(Guest g, GuestAddr fighter);
// An attack object made by a fighter's action: the fighter's hit slot and team (both team bytes),
// and its level word 0 unless the display mode is 1.
void TagAttackObject(Guest g, GuestAddr fighter, GuestAddr object);
// The held attack object: an AttackObject34 of the fighter's (`value`, `command`), tagged with its
// hit slot and team (both team bytes) and its word +340 cleared unless the display mode is 1; the
// fighter's handle +88 holds it, or is emptied when none was made.
void HoldAttackObject34(Guest g, GuestAddr fighter, int32_t value, uint8_t command);

// The fan of shots of the kinds' gauge specials (a state machine on the action latch): k + 1 shots,
// k = statByte4 / `divisor` below `limit`, else 6, at angles 256 - step/2 k + step i, placed
// `ahead` and `up` units (times the scales, in 1/4 steps) from the fighter.
struct FanRow {
  // The shot's maker: CreateAttackObject01FromTemplate, or CreateAttackObject03 (the block
  // without a place: the shot takes its own).
  enum Shot : uint8_t { kShot01, kShot03 };

  int32_t divisor;
  int32_t limit;
  uint32_t ahead;
  uint32_t up;
  int32_t fireFrame = 2;    // the animation frame from which the fan fires
  bool resetBlock = false;  // each shot's emit block reset before it is filled
  int32_t step = 64;        // the angle between two shots
  Shot shot = kShot01;
  uint32_t display = 0;       // the block's +76 and +80
  int32_t impactVariant = 0;  // of the EffectB28 at each shot made
  bool fadeRed = true;        // the fade after the fan: to (1, 0, 0), else to (0, 1, 1)
};
uint32_t RunFanSpecial(Guest g, GuestAddr fighter, const FanRow& row);

// Two draws of one chance in `n`: each that wins makes a pair of equal bolts (EffectC49) from
// `up` units times the scale +60 above the fighter down to it, with `spread`, colour kind `kind`
// and one colour index drawn 1 to 6 for the pair.
void ThrowBoltPairs(Guest g, GuestAddr fighter, int32_t n, uint32_t up, uint32_t spread,
                    uint32_t kind);
// A flash from the fighter's emit block at x - dir * size * `ahead` and y - size * `up` (size the
// scale +52, dir = 2 * facing - 1), `extent` wide, one layer above the fighter: an EffectC01, and
// an EffectB11 of variant 1 at the same point 20 layers below. Answers the flash's x and y.
struct FlashPoint {
  int32_t x, y;
};
FlashPoint ThrowFlash(Guest g, GuestAddr fighter, uint32_t ahead, uint32_t up, int32_t extent);

}  // namespace qf
