// Stage type 14's class: its three phases' waits, event 1's construction, and the stage's
// controller of kind 49.
#include "stages/types_14_20/stage_type_14.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

constexpr int32_t kWindowStart = Fixed16(512);  // event 1's window centre
constexpr int32_t kWalkRight = Fixed16(256);    // the controller's walk
constexpr int32_t kWalkDepth = Fixed16(96);

uint32_t LiveSlots(Guest g, int32_t first, int32_t last) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), first, last);
}

// The gauge-A limit of the held fighter: an eighth of its maximum, truncated toward zero.
int16_t EighthOfGauge(const ActorRecord& a) {
  return int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), 8));
}

static_assert(StageType14::kPhases.size() == StageType14::kEnd);

static_assert(StageType14Task1::kWatched.size() == std::size(StageType14Task1{}.results));
static_assert(StageType14Task2::kWatched.size() == std::size(StageType14Task2{}.results));

}  // namespace

// Event 1's wait: while the default task is short of its state 3 or slots 8 to 31 hold a
// fighter.
uint32_t StageType14::WhileTheOpeningRuns(Guest g, GuestAddr stage) {
  const GuestAddr script = StageView(g, stage).scriptTask;
  if (!script) return 1;
  if (g.ref<StageScriptTask>(script).state.current != 3) return 1;
  return LiveSlots(g, 8, 31) != 0 ? 1 : 0;
}

// Event 2's wait: while the slot-7 fighter's gauge A is above an eighth of its maximum (held at
// that once it is not), slots 8 to 31 hold a fighter or the preloaded files are not all there;
// the files adopted as it ends. An absent fighter holds no gauge: the wait goes on.
uint32_t StageType14::WhileTheGaugeIsHighOrFilesPending(Guest g, GuestAddr stage) {
  const GuestAddr f = SlotFighter(g, kHeldSlot);
  if (!f) return 1;
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int16_t limit = EighthOfGauge(a);
  if (int16_t(a.gaugeA) > limit) return 1;
  a.gaugeA = limit;
  return WaitForNoEnemiesThenFiles(g, stage);
}

// Event 3's spawner, on every call: the slot-7 fighter's gauge A at an eighth of its maximum.
void StageType14::HoldTheGauge(Guest g, GuestAddr) {
  if (const GuestAddr f = SlotFighter(g, kHeldSlot)) {
    ActorRecord& a = g.ref<GameObject>(f).actor;
    a.gaugeA = EighthOfGauge(a);
  }
}

GuestAddr StageType14Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType14Task1>(g, task, stage, kStageType14Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kWindowStart;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  return task;
}

// --- The stage's controller -------------------------------------------------------------------

GuestAddr StageType14::CreateController(Guest g, GuestAddr stage, int16_t kind) {
  if (kind != int16_t(kStageController)) return 0;
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageType14ControllerKind49));
  if (!block) return 0;
  // A base that answers 0 gives the block back.
  if (!ControllerKind37::Construct(g, block)) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 14: controller kind {} has no base class yet; no controller", kind);
    crt::OperatorDelete(g, block);
    return 0;
  }
  StageType14ControllerKind49& c = g.ref<StageType14ControllerKind49>(block);
  c.stage = stage;
  c.base.base.base.vtable = rex::ClassTableAddress(g, kStageType14ControllerKind49Class);
  return block;
}

uint32_t StageType14::ControllerStep(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (c.parameter == StageType14ControllerKind49::kStart) {
    c.viewTargetTimer = 0;
    c.parameter = StageType14ControllerKind49::kRunning;
  } else if (c.parameter != StageType14ControllerKind49::kRunning) {
    return 1;
  }
  // Without its fighter there is nothing to walk or turn.
  if (!f) return 1;
  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  const int32_t x = g.ref<GameObject>(f).body.position[0];
  if (c.viewTargetTimer == 0 && x <= view.edgeRight) {
    rex::CallVirtual<void>(g, f, Fighter::kSlotDepthMove, rex::ppc::AddW(x, kWalkRight), kWalkDepth,
                           0, 1);
    c.viewTargetTimer = 1;
  }
  if (c.viewTargetTimer != 0 && CurrentAction(g, f) == stage_fighter::kIdleAction) {
    c.viewTargetTimer = 0;
    rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, int32_t(view.centreX));
  }
  return 1;
}

}  // namespace qf
