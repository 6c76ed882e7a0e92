/*
 * Moves a fighter one update at a time in 16.16 fixed point: plain steps, falls, jumps, the hover
 * and the leap. The routines work in place on the position, velocity and acceleration of the
 * fighter's BodyRecord, where y grows downward, so a negative y speed rises and the ground line in
 * familyWord is met from smaller values. RunKindJump and RunSteeredHover step the animation before
 * they test its frame. Landings and endings are left to the fighter's virtual slots.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_motion.h"

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

void MoveForward(Guest g, GuestAddr f, int32_t speed) {
  auto& x = g.ref<Fighter>(f).object.body.position[0];
  uint32_t v = uint32_t(x.get());
  // Unsigned arithmetic lets x wrap instead of overflowing. A non-zero facing looks towards
  // smaller x: speed 0x10000 takes x from 0x50000 to 0x40000.
  x = int32_t(g.ref<Fighter>(f).object.body.facing ? v - uint32_t(speed) : v + uint32_t(speed));
}

int32_t PointAhead(const BodyRecord& b, uint32_t scale, uint32_t units) {
  // Facing 1 gives 1; facing 0 gives 0xFFFFFFFF, which turns the product negative, so the
  // subtraction adds. Scale 256 with 8192 units is 32.0.
  uint32_t dir = uint32_t(2 * int32_t(b.facing) - 1);
  return SubW(b.position[0], MulW(MulW(dir, scale), units));
}

void FallStep(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  MoveForward(g, fighter, b.velocity[0]);
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
}

uint32_t RunAirborneTail(Guest g, GuestAddr fighter) {
  constexpr uint32_t kAirFollowUpButton = 0x01;
  FallStep(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // Tested before the ground, so a press on the very update that reaches the line still starts the
  // air follow-up.
  if ((f.input.pad.pressed & kAirFollowUpButton) != 0 && f.object.actor.jumpAllowance != 0) {
    Slot(g, fighter, kind_slot::kAirFollowUp);
    return 0;
  }
  if (b.position[1] >= int32_t(b.familyWord.get())) {
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  return 1;
}

uint32_t RunKindJump(Guest g, GuestAddr fighter, int32_t still_frames) {
  constexpr int32_t kFallGravity = 12288;  // 0.1875
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // byte242 turns non-zero at the landing; from then on the arc rests and only the animation runs
  // to its end.
  if (f.object.actor.byte242 == 0 && CurrentAnimationFrame(g, fighter) > still_frames) {
    if (b.velocity[1] < 0) {
      int32_t vx = b.velocity[0];
      b.velocity[0] = vx > 0 ? AddW(vx, b.acceleration[0]) : 0;
      MoveForward(g, fighter, b.velocity[0]);
    } else {
      b.acceleration[1] = kFallGravity;
    }
    b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    // When the slot refuses the landing, y stays past the line and the fall goes on.
    if (b.position[1] >= int32_t(b.familyWord.get()) &&
        SlotByte(g, fighter, kind_slot::kCheckLanding)) {
      Slot(g, fighter, kind_slot::kLand);
      Slot(g, fighter, kind_slot::kAfterLand);
      f.object.actor.byte242 = uint8_t(f.object.actor.byte242 + 1);
      return 1;
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

uint32_t RunSteeredHover(Guest g, GuestAddr fighter, int32_t first_step) {
  constexpr int32_t kSteer = Fixed16(0.5);
  constexpr int32_t kSteerLimit = Fixed16(4);
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // acceleration[2] holds the last frame of steering here, not a speed; outside the range only the
  // floor clamp below applies.
  if (CurrentAnimationFrame(g, fighter) >= first_step &&
      CurrentAnimationFrame(g, fighter) <= b.acceleration[2]) {
    if ((f.input.pad.held & Fighter::kInputAct) && b.velocity[1] > -kSteerLimit) {
      b.velocity[1] = AddW(b.velocity[1], -kSteer);
    }
    if ((f.input.pad.held & Fighter::kInputDown) && b.velocity[1] < kSteerLimit) {
      b.velocity[1] = AddW(b.velocity[1], kSteer);
    }
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
  }
  int32_t floor = int32_t(b.familyWord.get());
  // Clamped before the end test, so a fighter that reached the floor takes kFinishAction and not
  // the airborne exit.
  if (b.position[1] >= floor) b.position[1] = floor;
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    if (b.position[1] < floor) {
      Slot(g, fighter, kind_slot::kFinishActionAirborne);
    } else {
      b.position[1] = floor;
      Slot(g, fighter, kind_slot::kFinishAction);
    }
    return 0;
  }
  return 1;
}

bool LeapFallAndLand(Guest g, GuestAddr fighter) {
  constexpr int32_t kFallAcceleration = 0x3000;
  constexpr int32_t kSoundLanding = 28;
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // x moves only while rising; from the top of the arc the fall is straight down.
  if (b.velocity[1] < 0) {
    int32_t v = b.velocity[0];
    v = v <= 0 ? 0 : AddW(v, b.acceleration[0]);
    b.velocity[0] = v;
    MoveForward(g, fighter, v);
  } else {
    b.acceleration[1] = kFallAcceleration;
  }
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  int32_t floor = int32_t(b.familyWord.get());
  if (b.position[1] < floor || !SlotByte(g, fighter, kind_slot::kCheckLanding)) return false;
  // Put on the floor before the slot and the effects, which then work from the landed height.
  b.position[1] = floor;
  Slot(g, fighter, kind_slot::kAfterLand);
  f.object.actor.byte242 = uint8_t(f.object.actor.byte242 + 1);
  SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                     uint32_t(int32_t(b.drawLayer) + 1));
  TriggerSoundEffect(g, kSoundLanding, 0);
  return true;
}

}  // namespace qf
