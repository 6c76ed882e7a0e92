// The small virtual methods that many attack object classes share instead of defining their own:
// the per-frame updates that wrap a class's own logic (slot 16), and the forwarders to the sprite
// member at +420. None has a direct caller; the classes' tables in the image reach them. The fall
// and the command entries are AttackObject's (attack_object.h). Main thread only.
#pragma once

#include <cstdint>

#include "core/timing/clamped_counter.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/attacks/attack_object.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// AttackObject07 and AttackObject09 keep their rotated sprite here.
inline constexpr uint32_t kBeamAttackSprite = 952;

// Slot 2 of the classes with a sprite at +420: nothing for a finished object; else slot 16, and
// unless that finished it: the effective scales (+56, +60) from +52 and the stretch factors, the
// timed callback, slot 18 and one sprite step.
QF_ROUTINE(0x82458770, void, UpdateSpriteAttackObject, GuestAddr object);
// Slot 2 of AttackObject07 and 09: slot 16 even for a finished object; unless finished then, the
// timed callback and the sprite at +952 stepped from frame 0.
QF_ROUTINE(0x82458A98, void, UpdateBeamAttackObject, GuestAddr object);
// That update with the rotated sprite at `sprite` (AttackObject11's at +916).
void UpdateBeamWithSpriteAt(Guest g, GuestAddr object, uint32_t sprite);
// SpriteObjectResumeHold, SpriteObjectSetFrame on the sprite at +420. (The three forwarders are
// also called SpriteAttackObject::ResumeHold, SetFrame and IsAtFrame.)
QF_ROUTINE(0x82457F28, void, AttackSpriteResume, GuestAddr object);
QF_ROUTINE(0x82457F30, void, AttackSpriteSetFrame, GuestAddr object, int32_t frame);
// The sprite's entered byte when its frame is `frame`, else 0.
QF_ROUTINE(0x82457F38, uint8_t, AttackSpriteIsFrameStarted, GuestAddr object, int32_t frame);
// The sprite's current frame.
QF_ROUTINE(0x824586C0, int32_t, AttackSpriteGetFrame, GuestAddr object);
// The sprite shows the display member's frame (slot 17, then the member's slot 13), at most the
// last of its animation: an animation without frames gets -1, which the sprite ignores.
QF_ROUTINE(0x82458818, void, SyncSpriteFrameToDisplay, GuestAddr object);

// A SpriteAttackObject class with a step counter (ClampedCounter) at +1216.
struct AttackObject21 {
  static constexpr uint32_t kStepCounter = 1216;
  QF_UNPLACED_CLASS_CONSTRUCTOR(21)
  // Frames 0, 0, 1, 1, 2, 2, ... of the sprite from the counter before its step.
  QF_STATIC_ROUTINE(0x82459290, void, AnimateSprite, GuestAddr object);
};
static_assert(AttackObject21::kStepCounter >= sizeof(SpriteAttackObject));

}  // namespace qf
