/*
 * Turns the held input word into the fighter's ground movement. Walk starts, steers and ends the
 * walk action, taking its speed from the kind's rate record. StepAndSlide runs the command
 * dispatch, adds a fleeing fighter's depth steps straight to its position and then clamps z. The
 * same input bits thus feed a velocity in Walk and a position in StepAndSlide. DrainContactCounter
 * works apart from these, on the touched object's counter.
 */
#include "quillfang_pch.h"

#include "fighters/kind40/fighter_kind40.h"

#include "core/clamps/word_clamps.h"
#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

namespace {

using K = FighterKind40;

constexpr CommandRoute kKind40Commands[] = {{kKind40HopCommand, K::kSlotHop}};
constexpr uint32_t kDirections = K::kLeft | K::kRight | K::kNear | K::kFar;
constexpr uint32_t kDepth = K::kNear | K::kFar;
constexpr uint32_t kSides = K::kLeft | K::kRight;

// The kind's walking speed: the first word of its rate record (0 without one).
int32_t WalkRate(Guest g, GuestAddr fighter) {
  GuestAddr rate = GetKindRateRecordField(g, fighter);
  return rate ? int32_t(g.ref<KindParameterBlock>(rate).walkSpeed) : 0;
}

}  // namespace

void FighterKind40::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind40Commands);
}

uint32_t FighterKind40::JumpTick(Guest g, GuestAddr fighter) {
  return RunLandingHop(g, fighter);
}

uint32_t FighterKind40::Walk(Guest g, GuestAddr fighter) {
  uint32_t input = g.ref<Fighter>(fighter).input.pad.held;
  bool depth_option = (GameStateView(g).profile.flagWord & ProfileRecord::kOptionDepthFlight) != 0;
  if (!depth_option) {
    int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
    if (action == 1 || action == 16 || action == kWalkAction) {
      // The rule flag swaps the button that counts: 0x80 while it is active, otherwise 0x40.
      uint32_t button = GameRuleFlagActive(g) ? kRuledButton : kButton;
      if ((input & kDepth) != 0 || (input & button) != 0) {
        Slot(g, fighter, kSlotStepIn);
        return 1;
      }
    }
  }
  bool standing = int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == 16 ||
                  int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == 1;
  if (standing && (input & kDirections) != 0) RunKindStart(g, fighter, kKind40WalkStart);
  // The action is asked for again after the start, so a walk begun just above gets its speed in
  // the same call.
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) != kWalkAction) return 0;
  int32_t rate = WalkRate(g, fighter);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // Either side stores the same positive rate, and only the facing tells them apart. With both
  // bits held, left is applied last and wins.
  if (input & kRight) {
    b.facing = 0;
    b.velocity[0] = rate;
  }
  if (input & kLeft) {
    b.facing = 1;
    b.velocity[0] = rate;
  }
  if (depth_option) {
    if (input & kNear) b.velocity[2] = rex::ppc::SubW(0, rate);
    if (input & kFar) b.velocity[2] = rate;
  }
  // An axis without a held bit is stopped, so letting go of depth while still walking sideways
  // ends only the depth motion.
  if ((input & kSides) == 0) b.velocity[0] = 0;
  if ((input & kDepth) == 0) b.velocity[2] = 0;
  if ((input & kDirections) == 0) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 1;
  }
  return 0;
}

void FighterKind40::StepAndSlide(Guest g, GuestAddr fighter) {
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "FighterKind40's step");
  GuestAddr controller = HandleGet(g, AddrOf(fighter, &GameObject::controlLink));
  // The current action is asked for only when a controller resolves and is in the flee state.
  if (controller &&
      g.ref<FighterController>(controller).parameter == ControllerKind25::kStateFlee &&
      int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kFleeAction) {
    uint32_t input = g.ref<Fighter>(fighter).input.pad.held;
    int32_t rate = WalkRate(g, fighter);
    auto& z = g.ref<Fighter>(fighter).object.body.position[2];
    if (input & kNear) z = rex::ppc::SubW(z, rate);
    if (input & kFar) z = rex::ppc::AddW(z, rate);
  }
  // Comes after the flee step, so that step is held to the range as well.
  ClampWordToRange(
      g, GetScaleRecord(g),
      AddrOf(fighter, &GameObject::body) + offsetof(BodyRecord, position) + 2 * sizeof(int32_t));
}

uint32_t FighterKind40::DrainContactCounter(Guest g, GuestAddr fighter) {
  if (g.ref<Fighter>(fighter).object.actor.reactionCode == 0) return 0;
  GuestAddr contact =
      HandleGet(g, AddrOf(AddrOf(fighter, &GameObject::actor), &ActorRecord::handles) +
                       ActorRecord::kContactPartner * sizeof(Handle));
  if (!contact) return 0;
  uint32_t drained = Slot(g, fighter, kSlotDrain);
  auto& counter = g.ref<GameObject>(contact).actor.carriedCounter;
  // Wraps at 16 bits: 3 less 5 gives 65534, not 0.
  counter = uint16_t(counter - drained);
  return 0;
}

}  // namespace qf
