// Stage type 14's class: its three phases' spawners and their waits, event 1's construction, and
// the stage's controller of kind 49.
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

// A phase's event: its task, and the wait that holds the phase once the task is gone (true:
// the next phase may come). Event 3 alone writes the stage result: its task is tried again.
struct Type14Event {
  uint8_t event;
  uint32_t size;
  GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage);
  bool (*rule)(Guest g, GuestAddr stage);
  bool retry;
};

uint32_t RunType14Spawner(Guest g, GuestAddr stage, const Type14Event& e) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, e.event, e.size, e.construct, e.retry);
    return 1;
  }
  if (s.eventTask) return 1;
  if (e.rule && !e.rule(g, stage)) return 1;
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

// The gauge-A limit of the held fighter: an eighth of its maximum, truncated toward zero.
int16_t EighthOfGauge(const ActorRecord& a) {
  return int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), 8));
}

bool OpeningOver(Guest g, GuestAddr stage) {
  const GuestAddr script = StageView(g, stage).scriptTask;
  if (!script) return false;
  if (g.ref<StageScriptTask>(script).state.current != 3) return false;
  return LiveSlots(g, 8, 31) == 0;
}

// An absent fighter holds no gauge: the wait goes on.
bool GaugeHeldAndFilesReady(Guest g, GuestAddr stage) {
  const GuestAddr f = SlotFighter(g, StageType14::kHeldSlot);
  if (!f) return false;
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int16_t limit = EighthOfGauge(a);
  if (int16_t(a.gaugeA) > limit) return false;
  a.gaugeA = limit;
  if (LiveSlots(g, 8, 31) != 0) return false;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return false;
  Stage::AdoptPreloadedFiles(g, stage);
  return true;
}

constexpr Type14Event kEvent1{1, sizeof(StageType14Task1), StageType14Task1::Construct, OpeningOver,
                              false};
constexpr Type14Event kEvent2{2, sizeof(StageType14Task2), StageType14Task2::Construct,
                              GaugeHeldAndFilesReady, false};
constexpr Type14Event kEvent3{3, sizeof(StageType14Task3), StageType14Task3::Construct, nullptr,
                              true};

static_assert(StageType14::kPhases.size() == StageType14::kEnd);

static_assert(StageType14Task1::kWatched.size() == std::size(StageType14Task1{}.results));
static_assert(StageType14Task2::kWatched.size() == std::size(StageType14Task2{}.results));

}  // namespace

uint32_t StageType14::SpawnEventTask1(Guest g, GuestAddr stage) {
  return RunType14Spawner(g, stage, kEvent1);
}

uint32_t StageType14::SpawnEventTask2(Guest g, GuestAddr stage) {
  return RunType14Spawner(g, stage, kEvent2);
}

uint32_t StageType14::SpawnEventTask3(Guest g, GuestAddr stage) {
  if (const GuestAddr f = SlotFighter(g, kHeldSlot)) {
    ActorRecord& a = g.ref<GameObject>(f).actor;
    a.gaugeA = EighthOfGauge(a);
  }
  return RunType14Spawner(g, stage, kEvent3);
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
