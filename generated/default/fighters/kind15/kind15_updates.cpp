/*
 * Runs four per-tick action updates of kind 15 through one routine driven by constant rows.
 * RunKind15Update advances the animation, moves the fighter and spawns dust on the steps its row
 * names, then takes the exit slot once the animation has finished. The public methods differ in
 * nothing but the row they pass.
 */
#include "quillfang_pch.h"

#include <array>

#include "fighters/kind15/fighter_kind15.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {

using rex::ppc::AddW;

namespace {

using K = FighterKind15;

// One of the kind's four updates: the step test of the motion (lo < step < hi, or every tick),
// the steps that spawn the dust trio (with or without sound 395), the exit slot, and the slide's
// speed step.
struct Kind15UpdateRow {
  struct Spawn {
    int32_t step;
    bool sound;
  };
  // Marks an unused spawn entry; SpawnStep skips it before asking for the frame.
  static constexpr int32_t kNoStep = -1;

  bool everyTick;
  // Both bounds are exclusive: 3 and 8 move on steps 4 to 7, 0 and 2 on step 1 alone. They are
  // ignored when everyTick is set.
  int32_t lo, hi;
  std::array<Spawn, 2> spawns;
  uint32_t exit;
  // Also puts the dust before the motion in RunKind15Update.
  bool decelerate;
};
constexpr Kind15UpdateRow::Spawn kNoSpawn{Kind15UpdateRow::kNoStep, false};

// clang-format off
constexpr Kind15UpdateRow kAdvanceSteps4To7{false, 3, 8, {{{8, true}, kNoSpawn}}, kind_slot::kEndAction, false};
constexpr Kind15UpdateRow kMoveStep1{false, 0, 2, {{{1, false}, kNoSpawn}}, kind_slot::kEndActionB, false};
constexpr Kind15UpdateRow kDeceleratingSlide{true, 0, 0, {{{5, true}, {0, false}}}, kind_slot::kEndActionB, true};
constexpr Kind15UpdateRow kMoveSteps1To2{false, 0, 3, {{kNoSpawn, kNoSpawn}}, kind_slot::kEndAction, false};
// clang-format on

constexpr int32_t kSlideStep = 3;  // the slide brakes from the step after this one
constexpr int32_t kDustSound = 395;

void SpawnDust(Guest g, GuestAddr fighter) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // The sum is narrowed to 16 bits and then sign-extended, so a negative layer stays negative: -20
  // becomes -19 and is passed as 0xFFFFFFED.
  int16_t bias = int16_t(b.drawLayer + 1);
  SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                     uint32_t(int32_t(bias)));
}

void SpawnStep(Guest g, GuestAddr fighter, const Kind15UpdateRow& row) {
  for (const Kind15UpdateRow::Spawn& s : row.spawns) {
    if (s.step == Kind15UpdateRow::kNoStep) continue;
    if (CurrentAnimationFrame(g, fighter) != s.step) continue;
    // A frame can last several ticks; this test lets the dust and sound happen once per frame.
    if (!SlotByte(g, fighter, kind_slot::kIsNewFrame)) continue;
    if (s.sound) TriggerSoundEffect(g, kDustSound, 0);
    SpawnDust(g, fighter);
  }
}

void MotionStep(Guest g, GuestAddr fighter, const Kind15UpdateRow& row) {
  if (!row.everyTick) {
    int32_t step = CurrentAnimationFrame(g, fighter);
    if (step <= row.lo || step >= row.hi) return;
  }
  MoveForward(g, fighter, g.ref<Fighter>(fighter).object.body.velocity[0]);
}

uint32_t RunKind15Update(Guest g, GuestAddr fighter, const Kind15UpdateRow& row) {
  // The animation advances first, so every frame test below sees this tick's frame.
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (row.decelerate) {
    Fighter& f = g.ref<Fighter>(fighter);
    f.object.actor.actionStarted = 0;
    if (CurrentAnimationFrame(g, fighter) > kSlideStep) {
      Fighter& now = g.ref<Fighter>(fighter);
      BodyRecord& b = now.object.body;
      now.object.actor.actionStarted = 1;
      int32_t v = b.velocity[0];
      // The test looks at the speed before the addition, so a speed of zero stays zero. With 4.0
      // and an acceleration of -0.25 the next speed is 3.75, which MotionStep uses in the same
      // tick.
      b.velocity[0] = v <= 0 ? 0 : AddW(v, b.acceleration[0]);
    }
    // The slide leaves its dust where the fighter stood before this tick's move; the other updates
    // spawn it at the new position.
    SpawnStep(g, fighter, row);
    MotionStep(g, fighter, row);
  } else {
    MotionStep(g, fighter, row);
    SpawnStep(g, fighter, row);
  }
  // Checked last, so the final tick still moves and spawns before the exit slot runs.
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, row.exit);
    return 0;
  }
  return 1;
}

}  // namespace

uint32_t FighterKind15::UpdateAdvanceSteps4To7(Guest g, GuestAddr fighter) {
  return RunKind15Update(g, fighter, kAdvanceSteps4To7);
}

uint32_t FighterKind15::UpdateMoveStep1(Guest g, GuestAddr fighter) {
  return RunKind15Update(g, fighter, kMoveStep1);
}

uint32_t FighterKind15::UpdateDeceleratingSlide(Guest g, GuestAddr fighter) {
  return RunKind15Update(g, fighter, kDeceleratingSlide);
}

uint32_t FighterKind15::UpdateMoveSteps1To2(Guest g, GuestAddr fighter) {
  return RunKind15Update(g, fighter, kMoveSteps1To2);
}

}  // namespace qf
