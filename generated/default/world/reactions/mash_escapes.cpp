// The button-mash escapes on the ground and in the air.
#include "world/reactions/mash_escapes.h"
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/reactions/reaction_slots.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

// Runs one frame of a hold: the fighter is moved first, then this frame's buttons are added to
// byte241, then the exits are tested. A result of 1 keeps the hold going; 0 means a virtual method
// of the class has already taken over. The ground step has its limits fixed here, while the air
// step reads its threshold, late bonus and landing order from the row passed in.
constexpr uint32_t kMashBits = 0x3FFF;      // the fourteen low bits, directions included
constexpr uint32_t kRuledMashBits = 0x700;  // the ground hold's buttons under the rule option
constexpr uint32_t kReactionButton = 0x1000;
constexpr int16_t kRuledHoldFrames = 11;    // under the rule option a press ends it after these
constexpr uint8_t kGroundPresses = 8;       // without it, the ninth counted frame ends it
constexpr int32_t kSlowSpeed = Fixed16(1);  // below 1.0 the deceleration stops
constexpr int32_t kFallGravity = Fixed16(0.25);  // while falling

// The sum is cut to a byte, so it wraps: 250 plus 8 is stored as 2.
void Count(ActorRecord& a, uint32_t n) {
  a.byte241 = uint8_t(a.byte241 + n);
}

}  // namespace

uint32_t Fighter::StepMashEscapeGround(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  MoveXThenY(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  ActorRecord& a = f.object.actor;
  BodyRecord& b = f.object.body;
  uint32_t p = PressedPair(g, fighter);
  bool end;
  if (GameRuleFlagActive(g)) {
    if (p & kRuledMashBits) Count(a, 1);
    // Tests held, not pressed, so keeping this button down counts on each call, and one frame can
    // add 2.
    if (f.input.pad.held & kReactionButton) Count(a, 1);
    // Raised before the test, so with a non-zero count the hold ends on the call that takes the
    // timer from 11 to 12.
    b.actionTimer = int16_t(b.actionTimer + 1);
    end = SlotFlag(g, fighter, kSlotActionDone) ||
          (a.byte241 != 0 && b.actionTimer > kRuledHoldFrames);
  } else {
    if (p & kMashBits) Count(a, 1);
    end = SlotFlag(g, fighter, kSlotActionDone) || a.byte241 > kGroundPresses;
  }
  // A negative gaugeC ends the hold whatever the count.
  if (!end && a.gaugeC >= 0) return 1;
  rex::CallVirtual(g, fighter, reaction_slot::kLandedOnBack);
  return 0;
}

uint32_t RunAirMashEscape(Guest g, GuestAddr fighter, const AirMashRow& row) {
  Fighter& f = g.ref<Fighter>(fighter);
  ActorRecord& a = f.object.actor;
  BodyRecord& b = f.object.body;
  if (rex::ppc::AbsW(b.velocity[0]) < kSlowSpeed) b.acceleration[0] = 0;
  b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  MoveAlongFacing(g, fighter, b.velocity[0]);
  if (b.velocity[1] > 0) b.acceleration[1] = kFallGravity;
  FallUnderGravity(g, fighter);

  bool pressed = (PressedPair(g, fighter) & kMashBits) != 0;
  if (pressed) Count(a, 1);
  // With the first row, a press at frame 19 on a count of 0 gives 1 + 6 = 7, which exceeds 6 and
  // escapes in this same call.
  if (GameRuleFlagActive(g) && b.actionTimer >= row.lateFrom && pressed) {
    Count(a, row.lateBonus);
  }
  if (a.gaugeA >= 0 && a.gaugeC >= 0 && a.byte241 > row.escapeAbove) {
    f.bufferedInput = 0;
    rex::CallVirtual(g, fighter, reaction_slot::kFollowUp);
    return 0;
  }
  int32_t floor = int32_t(b.familyWord.get());
  // Y grows downward, so a smaller value is still airborne.
  if (b.position[1] < floor) {
    b.actionTimer = int16_t(b.actionTimer + 1);
    return 1;
  }
  if (row.landing == AirMashRow::kFloorThenSound) b.position[1] = floor;
  if (a.gaugeA < 0) {
    int32_t id = rex::CallVirtual<int32_t>(g, fighter, reaction_slot::kHurtSound);
    if (id != 0) TriggerSoundEffect(g, id, 0);
  }
  if (row.landing == AirMashRow::kSoundThenFloor) b.position[1] = floor;
  rex::CallVirtual(g, fighter, reaction_slot::kLanded);
  return 0;
}

}  // namespace qf
