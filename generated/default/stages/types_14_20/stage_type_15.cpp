// Stage type 15's class: the waits of its phases (the slot-7 fighter's gauge watch between events 2
// and 3), event 1's spawner and construction, and the stage's controller of kind 49.
#include "stages/types_14_20/stage_type_15.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

constexpr int32_t kWindowStart = Fixed16(1024);  // event 1's window centre
constexpr int32_t kEvent1Countdown = 16;
constexpr int32_t kAlertCountdown = 256;
constexpr uint32_t kAlertMessage = 8;
constexpr int32_t kLeaveBeyond = Fixed16(256);  // 256.0 left of the view's left edge
constexpr int32_t kPassagePose = 3;
// The kinds event 3's phase marks in the progress bits, in order.
constexpr auto kMarkedKinds = std::to_array<int32_t>({39, 40, 41, 42, 43, 44, 46});

uint32_t LiveSlots(Guest g, int32_t first, int32_t last) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), first, last);
}

}  // namespace

// Event 2's wait: the slot-7 fighter's gauge A watched (the alert once below half, counted down
// while the window is busy; the floor at a sixteenth), then slot 8 empty. Without the fighter
// only the countdown runs.
uint32_t StageType15::PassageWait(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  const GuestAddr f = SlotFighter(g, StageType15::kWatchedSlot);
  be<int32_t>& alert = Type15GaugeAlert(s);
  be<int32_t>& countdown = s.slotCommandBlock.tickCountdown;
  if (alert != 0) {
    if (MessageWindow::IsIdle(g, AddrOf(stage, &Stage::messageWindow)) == 0) {
      countdown = rex::ppc::SubW(countdown, 1);
    }
  } else if (f) {
    const ActorRecord& a = g.ref<GameObject>(f).actor;
    if (int16_t(a.gaugeA) < rex::ppc::DivS32(int16_t(a.gaugeAMax), 2)) {
      MessageWindow::PushMessage(g, AddrOf(stage, &Stage::messageWindow), kAlertMessage);
      alert = 1;
      countdown = kAlertCountdown;
    }
  }
  if (f) {
    ActorRecord& a = g.ref<GameObject>(f).actor;
    const int32_t floor = rex::ppc::DivS32(int16_t(a.gaugeAMax), 16);
    if (int16_t(a.gaugeA) < floor) a.gaugeA = int16_t(floor);
  }
  return LiveSlots(g, 8, 8) != 0 ? 1 : 0;
}

// Event 3's wait: slots 8 to 31 empty; then the kinds marked and the stage result.
uint32_t StageType15::ClosingWait(Guest g, GuestAddr) {
  if (LiveSlots(g, 8, 31) != 0) return 1;
  for (int32_t kind : kMarkedKinds) MarkKindInBitSet(g, GetProgressData(g), kind);
  GameStateView(g).scriptByte945 = -1;
  return 0;
}

namespace {

// The word after the second background layer's graphics, cleared as event 1's task is made.
void ClearSecondLayerWord(Guest g, GuestAddr stage) {
  StageView(g, stage).scene.layerGraphics[1].base.layer = 0;
}
constexpr SpawnerRow kEvent1{.event = 1,
                             .size = sizeof(StageType15Task1),
                             .construct = StageType15Task1::Construct,
                             .wait = WaitForNoEnemiesThenFiles,
                             .enter = ClearSecondLayerWord};

static_assert(StageType15::kPhases.size() == StageType15::kEnd);

static_assert(StageType15Task1::kWatched.size() == std::size(StageType15Task1{}.results));
static_assert(StageType15Task3::kWatched.size() == std::size(StageType15Task3{}.results));

}  // namespace

uint32_t StageType15::SpawnEventTask1(Guest g, GuestAddr stage) {
  return RunSpawner(g, stage, kEvent1);
}

GuestAddr StageType15Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType15Task1>(g, task, stage, kStageType15Task1Class, 1, true);
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  block.scroll.targetCentre = kWindowStart;
  block.scroll.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  block.tickCountdown = kEvent1Countdown;
  return task;
}

// --- The stage's controller -------------------------------------------------------------------

GuestAddr StageType15::CreateController(Guest g, GuestAddr stage, int16_t kind) {
  if (kind != int16_t(kStageController)) return 0;
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageType15ControllerKind49));
  if (!block) return 0;
  FighterController::Construct(g, block);
  StageType15ControllerKind49& c = g.ref<StageType15ControllerKind49>(block);
  c.stage = stage;
  c.base.base.vtable = rex::ClassTableAddress(g, kStageType15ControllerKind49Class);
  return block;
}

void StageType15::UpdateController(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!f || c.parameter == StageType15ControllerKind49::kStopped) {
    c.dropped = 1;
    return;
  }
  GameObject& o = g.ref<GameObject>(f);
  if (c.parameter == StageType15ControllerKind49::kStart) {
    o.actor.areaExempt = 1;
    c.parameter = StageType15ControllerKind49::kRunning;
    c.viewTargetTimer = 0;
  } else if (c.parameter != StageType15ControllerKind49::kRunning) {
    return;
  }
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, kPassagePose);
  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  if (int32_t(o.body.position[0]) <= rex::ppc::SubW(view.edgeLeft, kLeaveBeyond)) o.finished = 1;
}

}  // namespace qf
