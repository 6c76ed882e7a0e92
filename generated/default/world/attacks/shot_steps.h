// The per-frame steps (slot 16) of the shots that hit with the boxes of their graphic's frames or
// with one fixed box, and AttackObject22's frame cycle (its slot 18). Each is a fixed sequence of
// the shared step blocks (step_blocks.h): life, motion, the end tests, the frame's boxes, and a
// burst of debris on the way out. No image word is known for any of them: the classes' rows
// (attack_tables.cpp) place them in slot 16. The shared sprite update (UpdateSpriteAttackObject)
// runs them and then steps the sprite. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "world/attacks/attack_construction.h"
#include "world/attacks/attack_object.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The members the steps reach, from the class's construction row: its display member, its
// frame-box data word and its graphic there (the animation its sprite is bound to).
struct ShotLayout {
  uint32_t display;
  uint32_t frameData;
  int32_t animation;
};
constexpr ShotLayout LayoutOf(const attack_build::AttackClass& c) {
  return {c.displayAt, c.frameWordAt, c.animation};
}
inline constexpr ShotLayout kAttackObject02Layout =
    LayoutOf(attack_build::kAttackClasses[attack_build::ClassRow(2)]);
inline constexpr ShotLayout kAttackObject04Layout =
    LayoutOf(attack_build::kAttackClasses[attack_build::ClassRow(4)]);
inline constexpr ShotLayout kAttackObject05Layout = LayoutOf(attack_build::UnplacedClass(5));
inline constexpr ShotLayout kAttackObject06Layout =
    LayoutOf(attack_build::kAttackClasses[attack_build::ClassRow(6)]);
inline constexpr ShotLayout kAttackObject14Layout =
    LayoutOf(attack_build::kAttackClasses[attack_build::ClassRow(14)]);
inline constexpr ShotLayout kAttackObject19Layout =
    LayoutOf(attack_build::kAttackClasses[attack_build::ClassRow(19)]);
inline constexpr ShotLayout kAttackObject21Layout = LayoutOf(attack_build::UnplacedClass(21));
static_assert(kAttackObject02Layout.animation == 7 && kAttackObject04Layout.animation == 15 &&
              kAttackObject05Layout.animation == 11 && kAttackObject06Layout.animation == 11 &&
              kAttackObject14Layout.animation == 17 && kAttackObject19Layout.animation == 4 &&
              kAttackObject21Layout.animation == 10);
static_assert(kAttackObject05Layout.frameData == 1168 && kAttackObject21Layout.frameData == 1212);
// AttackObject02's rotation word (its DisplayObject27's, member +236); AttackObject06's
// (DisplayObject17's, member +224); AttackObject22's step counter after its hit shape.
inline constexpr uint32_t kAttackObject02Rotation = 788 + 236;
inline constexpr uint32_t kAttackObject06Rotation = 788 + 224;
inline constexpr uint32_t kAttackObject22Counter = 1180;
// AttackObject06 aims for this many frames before it flies.
inline constexpr int16_t kAimingFrames = 16;

// `StraightShotStep`, AttackObject02's: the shot flies under its velocity and acceleration,
// drops a trail puff on odd frames of its display's timer, turns its picture along its flight
// and hits with its display frame's boxes; on the ground, a hit or a lost clash: sound 23, three
// debris at floor height, finished. Without an owner or life it ends silently.
void StraightShotStep(Guest g, GuestAddr object);
// `AttackObject04::Step`: the spark trail (one EffectB05 on a ring of its extent, three streaks,
// the view entry) and graphic 15's frame 0; on the ground or struck (hit result 255), six debris
// then sound 23. Contacts do not end it.
void AttackObject04Step(Guest g, GuestAddr object);
// `AttackObject05::Step`: graphic 11's frame 0; on the ground or an end test, three debris at
// floor height (6 x extent), then sound 273.
void AttackObject05Step(Guest g, GuestAddr object);
// `AttackObject06::Step`: 16 frames hanging in place turned towards the nearest opponent (half a
// turn without one), stretching; then flight along the last aim, every slot re-armed each frame,
// graphic 11's frame 0 with box list 4 left as it is; three debris and sound 23 at the end.
void AttackObject06Step(Guest g, GuestAddr object);
// `AttackObject14::Step`: at most 16 more frames of life while a stage event runs; no ground
// test; on an end test sound 23, then three debris; else graphic 17 at its display's frame.
void AttackObject14Step(Guest g, GuestAddr object);
// `AttackObject19::Step`: unaccelerated; ends quietly on reaching the floor (y >= ground) or
// without an owner; graphic 4 at its display's frame after one animation step.
void AttackObject19Step(Guest g, GuestAddr object);
// `AttackObject21::Step`: every slot re-armed on odd life; graphic 10 at its display's frame
// mod 3 (list 4 as it is, the profile option's attributes 5 and 4), its draw layer 2 above its
// owner's up to display frame 2 and 2 below after; on the ground or an end test only sound 23.
void AttackObject21Step(Guest g, GuestAddr object);
// `AttackObject22::Step`: its hit shape in box lists 1 and 2 every live frame, every slot
// re-armed on odd life, its display's cycle stepped and its picture turned by its angle (the
// other way while mirrored); on the ground or an end test sound 23, then three debris.
void AttackObject22Step(Guest g, GuestAddr object);
// `AttackObject22::CycleSpriteFrame`: AttackObject21::AnimateSprite on its own counter.
void AttackObject22CycleSpriteFrame(Guest g, GuestAddr object);

// Frames 0, 0, 1, 1, 2, 2, 0, ... of the sprite at +420 from the ClampedCounter at
// `object + counter` as it was before its step.
void CycleSpriteFrameByCounter(Guest g, GuestAddr object, uint32_t counter);

}  // namespace qf
