/*
 * Steers a computer-controlled fighter by setting bits in its held pad word, and answers the
 * questions its decisions rest on. The entry points resolve the controller's fighter handle first
 * and do nothing, or answer 0, when it is empty; the helpers that take the fighter directly expect
 * it to be non-null. RefreshViewTarget keeps a randomly picked opponent in `target` for a while,
 * and RefreshNearestOpponent keeps the closest one in `third`, which StepReactionButton reads. The
 * TargetThink routines run both refreshes around a virtual slot of the controller.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

using rex::ppc::Fixed16;
namespace {

constexpr int32_t kActionOutOfLane = 101;
constexpr int32_t kLaneDepthFar = Fixed16(96);
constexpr uint8_t kRandomStepEnable = 0x80;
constexpr uint8_t kRandomStepEnableB = 0x40;

constexpr uint32_t kInputReaction = 0x1000;
constexpr int32_t kReactionFrames = 8;
constexpr int32_t kReactionOpponentAction = 160;  // the opponent's action must be at least this
constexpr int32_t kReactionOpponentPhase = 2;     // and its slot 10 below this
constexpr int32_t kReactionReachX = Fixed16(256);
constexpr int32_t kReactionReachZ = Fixed16(48);
constexpr int32_t kViewTargetBaseFrames = 256;
constexpr int32_t kViewTargetSpreadFrames = 1023;

// Kinds whose controller presses the reaction button under the rule option, by game mode (no kind
// presses in the other modes; kinds past 56 never do).
struct KindRange {
  uint8_t first, last;
};
// Sets bit k for each kind k, both ends of a range included, so {1, 5} gives 0x3E. Kinds must stay
// below 64 to fit the mask.
constexpr uint64_t KindMask(std::initializer_list<KindRange> ranges) {
  uint64_t mask = 0;
  for (KindRange r : ranges) {
    for (uint32_t k = r.first; k <= r.last; ++k) mask |= uint64_t(1) << k;
  }
  return mask;
}
constexpr uint32_t kLastKind = 56;
constexpr uint64_t kAllKinds = (uint64_t(1) << (kLastKind + 1)) - 1;
constexpr uint64_t kReactionKindsMode0 = KindMask(
    {{1, 5}, {7, 10}, {13, 14}, {24, 24}, {27, 28}, {33, 33}, {47, 48}, {51, 54}, {56, 56}});
// Differs from the mode 0 list by adding kind 0 and leaving out kinds 9, 14 and 33.
constexpr uint64_t kReactionKindsMode3 = KindMask(
    {{0, 5}, {7, 8}, {10, 10}, {13, 13}, {24, 24}, {27, 28}, {47, 48}, {51, 54}, {56, 56}});
// Each list is the complement of the kinds the game leaves out in that mode.
static_assert(
    kReactionKindsMode0 ==
    (kAllKinds &
     ~KindMask(
         {{0, 0}, {6, 6}, {11, 12}, {15, 23}, {25, 26}, {29, 32}, {34, 46}, {49, 50}, {55, 55}})));
static_assert(
    kReactionKindsMode3 ==
    (kAllKinds &
     ~KindMask({{6, 6}, {9, 9}, {11, 12}, {14, 23}, {25, 26}, {29, 46}, {49, 50}, {55, 55}})));

bool PressesReactionButton(Guest g, uint8_t kind) {
  if (!GameRuleFlagActive(g)) return true;
  // Must come before the shift below, which is undefined for a count of 64 or more.
  if (kind > kLastKind) return false;
  uint8_t mode = GameStateView(g).gameMode;
  uint64_t kinds = mode == 0 ? kReactionKindsMode0 : mode == 3 ? kReactionKindsMode3 : 0;
  return (kinds >> kind) & 1;
}

GuestAddr OwnFighter(Guest g, GuestAddr controller) {
  return HandleGet(g, AddrOf(controller, &FighterController::fighter));
}

const PlayWork& Work(Guest g) {
  return g.ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
}

int32_t XOf(Guest g, GuestAddr object) {
  return g.ref<GameObject>(object).body.position[0];
}

bool Outside(int32_t x, int32_t left, int32_t right) {
  // Both edges count as inside: with bounds 10 and 20, x = 10 and x = 20 answer false and x = 21
  // answers true.
  return x < left || right < x;
}

// |a - b| over 32-bit wrap-around differences, compared signed as the guest does.
int32_t Distance(int32_t a, int32_t b) {
  // Subtracting and negating as unsigned avoids signed overflow. A difference of exactly 2^31
  // stays negative.
  int32_t d = int32_t(uint32_t(a) - uint32_t(b));
  return d < 0 ? int32_t(0u - uint32_t(d)) : d;
}

uint32_t RandomInputStepWith(Guest g, GuestAddr controller, uint8_t enable) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  Fighter& f = g.ref<Fighter>(own);
  if (!(f.object.actor.actionFlags & enable)) return 0;
  auto& held = f.input.pad.held;
  // Only the low byte of the slot's answer counts. The draw is made only when that byte is
  // non-zero, and a draw of 0, one value in ten, falls through to the depth step.
  if (uint8_t(rex::CallVirtual<uint32_t>(g, own, Fighter::kSlotRandomInputAct)) != 0 &&
      RandomBelow(g, 10) != 0) {
    held |= Fighter::kInputAct;
    return 1;
  }
  int32_t z = f.object.body.position[2];
  uint32_t bit;
  // At or below depth 0 only the far bit is possible and beyond the far limit only the near bit;
  // between them a draw decides.
  if (z <= 0) {
    bit = Fighter::kInputDepthFar;
  } else if (z <= kLaneDepthFar) {
    bit = RandomBelow(g, 2) != 0 ? Fighter::kInputDepthFar : Fighter::kInputDepthNear;
  } else {
    bit = Fighter::kInputDepthNear;
  }
  held |= bit;
  return 1;
}

// The own fighter's slot with every register but r3 as the caller left it; 0 without a fighter.
// The handle is read by two loads that touch no register, so nothing needs saving around it.
void ForwardToOwnFighterSlot(PPCContext& ctx, uint8_t* base, uint32_t slot) {
  GuestAddr own = OwnFighter(Guest{ctx, base}, ctx.r3.u32);
  if (!own) {
    ctx.r3.u64 = 0;
    return;
  }
  // Replaces the controller with its fighter as the call's object, so the slot sees a plain call
  // on the fighter.
  ctx.r3.u64 = own;
  ForwardToSlot(ctx, base, slot);
}

void TargetThinkWith(Guest g, GuestAddr controller, uint32_t slot) {
  FighterController::RefreshViewTarget(g, controller);
  // Tested after the refresh, so the slot runs for the current target. The nearest opponent is
  // renewed even when there is none.
  if (HandleGet(g, AddrOf(controller, &FighterController::target))) {
    rex::CallVirtual(g, controller, slot);
  }
  FighterController::RefreshNearestOpponent(g, controller);
}

}  // namespace

void FighterController::TurnTowardTarget(Guest g, GuestAddr controller, GuestAddr target) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return;
  TurnOwnTowardTarget(g, own, target);
}

void TurnOwnTowardTarget(Guest g, GuestAddr own, GuestAddr target) {
  if (!target) return;
  Fighter& f = g.ref<Fighter>(own);
  auto& held = f.input.pad.held;
  // Keeps only the act and down bits, so a direction already held cannot compete with the turn. If
  // neither case below applies, the held word stays as it was.
  uint32_t kept = held & (Fighter::kInputAct | Fighter::kInputDown);
  int32_t x = f.object.body.position[0], tx = XOf(g, target);
  uint8_t facing = f.object.body.facing;
  if (x < tx) {
    if (facing == 1) held = kept | Fighter::kInputRight;
  } else if (tx < x) {
    if (facing == 0) held = kept | Fighter::kInputLeft;
  }
}

uint32_t FighterController::RollDifficultyChance(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  return RollDifficultyChanceOf(g, own);
}

uint32_t RollDifficultyChanceOf(Guest g, GuestAddr own) {
  int8_t difficulty = GameStateView(g).difficulty;
  // A smaller limit makes success likelier. With a threshold of 220, the draws 0 to 220 succeed:
  // 221 values out of 1792, 1024 or 512.
  int32_t limit = difficulty == 0 ? 1792 : difficulty == 2 ? 512 : 1024;
  const auto& actor = g.ref<Fighter>(own).object.actor;
  int32_t r = RandomBelow(g, limit);
  int32_t threshold =
      GameRuleFlagActive(g) ? int32_t(actor.decisionThreshold) : 4 * actor.stats[2] + actor.level;
  return r <= threshold ? 1 : 0;
}

uint32_t FighterController::HasGaugeBFor(Guest g, GuestAddr controller, int32_t cost,
                                         float factor) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  return OwnHasGaugeBFor(g, own, cost, factor);
}

uint32_t OwnHasGaugeBFor(Guest g, GuestAddr own, int32_t cost, float factor) {
  // Under the rule option only `factor` matters; otherwise only `cost` does.
  if (GameRuleFlagActive(g)) return FighterCanAffordGaugeBPortion(g, own, factor);
  const auto& actor = g.ref<Fighter>(own).object.actor;
  int32_t max = actor.gaugeBMax;
  // Costs -2 and -1 stand for fractions of the full gauge. With a maximum of 3200 they give 100
  // and 1600, and a plain cost of 500 gives 250. The gauge must exceed the result, so an equal
  // amount fails.
  int32_t threshold = cost == -2 ? max / 32 : cost == -1 ? max / 2 : cost / 2;
  return int32_t(actor.gaugeB) > threshold ? 1 : 0;
}

void FighterController::ForwardSlot231(PPCContext& ctx, uint8_t* base) {
  ForwardToOwnFighterSlot(ctx, base, Fighter::kSlot231);
}

void FighterController::ForwardSlot230(PPCContext& ctx, uint8_t* base) {
  ForwardToOwnFighterSlot(ctx, base, Fighter::kSlot230);
}

uint32_t FighterController::IsFighterOutsideView(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  return IsOwnOutsideView(g, own, false);
}

uint32_t FighterController::IsFighterOutsideViewB(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  return IsOwnOutsideView(g, own, true);
}

uint32_t IsOwnOutsideView(Guest g, GuestAddr own, bool second) {
  const PlayWork& w = Work(g);
  return (second ? Outside(XOf(g, own), w.edgeLeft, w.edgeRight)
                 : Outside(XOf(g, own), w.scrollLeft, w.scrollRight))
             ? 1
             : 0;
}

void FighterController::StepReactionButton(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return;
  GuestAddr opponent = HandleGet(g, AddrOf(controller, &FighterController::third));
  FighterController& c = g.ref<FighterController>(controller);
  Fighter& f = g.ref<Fighter>(own);
  // A counter set to 8 at the end of one call presses the button on the next eight calls. It runs
  // down even for a kind that does not press, and the tests below can set it back to 8 before it
  // ends.
  if (c.reactionCounter > 0) {
    c.reactionCounter = c.reactionCounter - 1;
    if (PressesReactionButton(g, f.object.body.kind)) f.input.pad.held |= kInputReaction;
  }
  if (RollDifficultyChance(g, controller) != 1) return;
  // Drawn only after the difficulty roll succeeds, so moving either test changes the sequence of
  // random numbers. One value in three gives up here.
  if (RandomBelow(g, 3) == 0) return;
  // Without a nearest opponent the tests that read it fail; the draws above are made all the same.
  if (!opponent) return;
  if (rex::CallVirtual<int32_t>(g, opponent, Fighter::kSlotActionNumber) <
      kReactionOpponentAction) {
    return;
  }
  if (rex::CallVirtual<int32_t>(g, opponent, Fighter::kSlotMotionGate) >= kReactionOpponentPhase)
    return;
  const auto& own_pos = f.object.body.position;
  const auto& opp_pos = g.ref<GameObject>(opponent).body.position;
  // The reach is strict on both axes: a distance equal to the limit already fails.
  if (Distance(own_pos[0], opp_pos[0]) >= kReactionReachX) return;
  if (Distance(own_pos[2], opp_pos[2]) >= kReactionReachZ) return;
  c.reactionCounter = kReactionFrames;
}

void FighterController::RefreshViewTarget(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return;
  FighterController& c = g.ref<FighterController>(controller);
  GuestAddr target_handle = AddrOf(controller, &FighterController::target);
  GuestAddr t = HandleGet(g, target_handle);
  bool renew = !t || g.ref<Fighter>(t).down != 0;
  // A fighter with areaExempt set keeps a target that has left the scroll bounds; a missing or
  // downed target is replaced either way.
  if (!renew && g.ref<Fighter>(own).object.actor.areaExempt == 0) {
    const PlayWork& w = Work(g);
    renew = Outside(XOf(g, t), w.scrollLeft, w.scrollRight);
  }
  // Forces the branch below to pick at once, whatever time was left.
  if (renew) c.viewTargetTimer = -1;
  if (c.viewTargetTimer <= 0) {
    HandleRelease(g, target_handle, PickRandomOpponentInView(g, own));
    // Gives 256 to 1278 calls, each of which takes one off; the call that finds 0 picks again.
    c.viewTargetTimer = RandomBelow(g, kViewTargetSpreadFrames) + kViewTargetBaseFrames;
  } else {
    c.viewTargetTimer = c.viewTargetTimer - 1;
  }
}

void FighterController::RefreshNearestOpponent(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return;
  GuestAddr nearest_handle = AddrOf(controller, &FighterController::third);
  HandleRelease(g, nearest_handle, FindNearestOpponent(g, own));
  // Read back after the update, so the two slots run only when the search left an opponent in the
  // handle.
  if (HandleGet(g, nearest_handle)) {
    rex::CallVirtual(g, controller, kSlotNearestFirst);
    rex::CallVirtual(g, controller, kSlotNearestSecond);
  }
}

void FighterController::TargetThinkA(Guest g, GuestAddr controller) {
  TargetThinkWith(g, controller, kSlotViewTargetA);
}

void FighterController::TargetThinkB(Guest g, GuestAddr controller) {
  TargetThinkWith(g, controller, kSlotViewTargetB);
}

void FighterController::TargetThinkC(Guest g, GuestAddr controller) {
  TargetThinkWith(g, controller, kSlotViewTargetC);
}

uint32_t FighterController::CountTeamOnSameLane(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  const auto& o = g.ref<Fighter>(own);
  int32_t z = o.object.body.position[2];
  uint8_t team = o.object.actor.teamB;
  uint32_t count = 0;
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    const auto& c = g.ref<Fighter>(f);
    // Depth must match exactly. The own fighter is not excluded, so it counts itself if it holds a
    // slot; without a team the result is 0.
    if (c.object.body.position[2] != z || c.object.actor.teamB != team ||
        team == Fighter::kNoTeam) {
      continue;
    }
    // The virtual call comes last, so it is made only for fighters that passed the depth and team
    // tests.
    if (rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) == kActionOutOfLane) continue;
    ++count;
  }
  return count;
}

uint32_t FighterController::RandomInputStep(Guest g, GuestAddr controller) {
  return RandomInputStepWith(g, controller, kRandomStepEnable);
}

uint32_t FighterController::RandomInputStepB(Guest g, GuestAddr controller) {
  return RandomInputStepWith(g, controller, kRandomStepEnableB);
}

}  // namespace qf
