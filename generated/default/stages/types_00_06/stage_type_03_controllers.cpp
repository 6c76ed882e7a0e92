// Stage type 3's controller: its creation by the stage and its think.
#include <cstring>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_00_06/stage_type_03.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AbsW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kHoldAction = 65;  // walking away with the input held
constexpr int32_t kAwayAction = 66;  // once far from the target x
constexpr int32_t kGuardAction = 22;
constexpr int32_t kFarFromTarget = Fixed16(256);
constexpr int32_t kTooClose = Fixed16(80);
// Start value of the nearest search. A fighter has to be closer than this to be picked at all, and
// then still has to pass the 80.0 test.
constexpr int32_t kNoneNear = Fixed16(4096);
constexpr uint32_t kInputLeft = 4, kInputRight = 8;
// The watched fighters, in the order that wins ties.
constexpr uint32_t kWatchedSlots[] = {0, 1, 2, 7};

int32_t X(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body.position[0];
}
int32_t Z(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body.position[2];
}
void Start(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}

// The held input away from the nearest watched fighter on the same depth line within 80.0.
void KeepAway(Guest g, FighterController& c, GuestAddr f) {
  int32_t best = kNoneNear;
  GuestAddr nearest = 0;
  for (uint32_t slot : kWatchedSlots) {
    const GuestAddr o = SlotFighter(g, slot);
    // Depth has to match exactly; one 16.16 step of difference, 1/65536, is enough to pass a
    // fighter over.
    if (!o || Z(g, o) != Z(g, f)) continue;
    const int32_t d = AbsW(SubW(X(g, o), X(g, f)));
    // The strict comparison lets the earlier slot in kWatchedSlots keep a tie.
    if (d < best) {
      best = d;
      nearest = o;
    }
  }
  // When nobody is near enough, words68[1] is left alone and the last direction stays held.
  // Example: at x 100.0 with the nearest at 150.0, the distance is 50.0 and the answer is left;
  // equal x gives right.
  if (nearest && best < kTooClose) {
    c.words68[1] = X(g, f) < X(g, nearest) ? kInputLeft : kInputRight;
  }
}

}  // namespace

// Answers 0 for another kind or a failed allocation, so a caller has to test the result before
// using it.
GuestAddr StageType03::CreateStageController(Guest g, GuestAddr stage, int16_t kind) {
  if (kind != int16_t(kStageController)) return 0;
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageType03Controller49));
  if (!block) return 0;
  std::memset(g.host(block), 0, sizeof(StageType03Controller49));
  FighterController::Construct(g, block);
  StageType03Controller49& c = g.ref<StageType03Controller49>(block);
  c.stage = stage;
  // Written after Construct so that this class's table is the one left in the object.
  c.base.base.vtable = rex::ClassTableAddress(g, kStageType03Controller49Class);
  return block;
}

// Reads words68[0] as the target x and keeps the held input in words68[1]. The start state falls
// into watching on the same tick; after that the state moves between watching and away.
void StageType03Controller49::Update(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!f || c.parameter == kFinished) {
    c.dropped = 1;
    return;
  }
  // During a stage event the state and the fighter's input word keep their last values.
  if (GameStateView(g).stageEvent != 0) return;
  const int32_t target = c.words68[0];
  switch (c.parameter) {
    case kStart:
      g.ref<GameObject>(f).actor.bytes249[0] = 1;
      c.words68[1] = kInputLeft;
      c.parameter = kWatching;
      [[fallthrough]];
    case kWatching: {
      // Catches action 66 still running after the away state has handed back to watching, and
      // returns the fighter to idle.
      if (CurrentAction(g, f) == kAwayAction) {
        BeginAction(g, f);
        Start(g, f, stage_fighter::kIdleAction);
      }
      if (CurrentAction(g, f) == kGuardAction) {
        BeginAction(g, f);
        g.ref<GameObject>(f).actor.actionStarted = 0;
        Start(g, f, kHoldAction);
      }
      KeepAway(g, c, f);
      // Written on each watching tick, even when KeepAway changed nothing, so the direction stays
      // held. Only the low 16 bits are passed on.
      g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = uint32_t(c.words68[1]) & 0xFFFF;
      // Exactly 256.0 counts as far: with the target at 640.0, both 384.0 and 896.0 go on to the
      // action 66 switch.
      if (AbsW(SubW(X(g, f), target)) < kFarFromTarget) return;
      if (CurrentAction(g, f) != kHoldAction) return;
      BeginAction(g, f);
      ClearMotionAndCrouchFlag(g, f);
      g.ref<GameObject>(f).actor.command = 1;
      Start(g, f, kAwayAction);
      g.ref<GameObject>(f).actor.actionStarted = 0;
      // The away state never writes the input word, so the direction has to be released here.
      g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = 0;
      c.parameter = kAway;
      return;
    }
    case kAway:
      // Assumes watching, then takes it back only while the fighter is both far and still in
      // action 66. Losing either one resumes the input on the next tick.
      c.parameter = kWatching;
      if (AbsW(SubW(X(g, f), target)) >= kFarFromTarget && CurrentAction(g, f) == kAwayAction) {
        c.parameter = kAway;
      }
      return;
    default:
      return;
  }
}

}  // namespace qf
