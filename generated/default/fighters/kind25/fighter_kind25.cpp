/*
 * Routes the class's own commands to its slots, adds two directional follow-ups behind the shared
 * input handling, and steps its press records and timers after the base update. The controller's
 * think only hands its parameter set to the shared lane duel.
 */
#include "quillfang_pch.h"

#include "fighters/kind25/fighter_kind25.h"

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/lane_duel.h"

namespace qf {

namespace {

using K = FighterKind25;

constexpr int32_t kCrouchAction = 18;
constexpr int32_t kSequenceAction = 49;
constexpr uint32_t kLowBits = 0x0F;

}  // namespace

void FighterKind25::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  static constexpr CommandRoute kRoutes[] = {
      {35, 257}, {36, 258}, {37, 259}, {38, 260}, {39, 262}, {40, 261},
  };
  ForwardKindCommand(ctx, base, kRoutes);
}

uint32_t FighterKind25::HandleInput(Guest g, GuestAddr fighter) {
  if (uint8_t(Fighter::ChooseMoveFromInput(g, fighter)) != 0) return 1;
  int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  const Fighter& f = g.ref<Fighter>(fighter);
  // Only the low four bits are kept, so the equality tests below need exact directions but ignore
  // other held buttons.
  uint32_t low = f.input.pad.held & kLowBits;
  if (action == kCrouchAction && f.object.actor.actionStarted == 1) {
    uint8_t facing = f.object.body.facing;
    uint32_t forward = facing == 0 ? Fighter::kInputRight : Fighter::kInputLeft;
    // Facing 0 needs exactly right and down. The facing test rejects values other than 0 and 1,
    // which would otherwise count as left.
    if ((facing == 0 || facing == 1) && low == (forward | Fighter::kInputDown)) {
      Slot(g, fighter, kSlotForwardFollowUp);
      return 1;
    }
  }
  if (action == kSequenceAction && low == Fighter::kInputDown) {
    Slot(g, fighter, kind_slot::kEndActionB);
    return 1;
  }
  return 0;
}

void FighterKind25::Update(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  // These offsets are added to the fighter's guest address, so they rely on the asserted struct
  // layout.
  for (uint32_t record : {offsetof(K, record1), offsetof(K, record2)}) {
    MemberStep s = MemberStepOf(g, fighter);
    StepSequenceRecordB(g, fighter + record, s.input, s.step, s.gate);
  }
  for (uint32_t member : {offsetof(K, specialTimer0), offsetof(K, specialTimer1)}) {
    MemberStep s = MemberStepOf(g, fighter);
    StepSequenceRecordA(g, fighter + member, s.input, s.step, s.gate);
  }
}

void ControllerKind23::ThinkA(Guest g, GuestAddr controller) {
  RunLaneDuelThink(g, controller, kLaneDuelThinkA);
}

}  // namespace qf
