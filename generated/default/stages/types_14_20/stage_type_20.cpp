// Stage type 20's class: the spawners with the duellists' gauge test, event 1's construction, and
// the think of the stage's controllers of kinds 49 and 50.
#include "stages/types_14_20/stage_type_20.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

constexpr int32_t kOpeningCentre = Fixed16(1536);
constexpr int32_t kOpeningLeft = Fixed16(1024);
constexpr int32_t kOpeningRight = Fixed16(2048);

static_assert(StageType20::kPhases.size() == StageType20::kEnd);

// A duellist down to an eighth of its gauge A is held there: true. An empty slot has no gauge to
// test.
bool FellToAnEighth(Guest g, uint32_t slot) {
  const GuestAddr f = SlotFighter(g, slot);
  if (!f) return false;
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int16_t limit = int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), 8));
  if (int16_t(a.gaugeA) > limit) return false;
  a.gaugeA = limit;
  return true;
}

static_assert(StageType20Task1::kSlot8 + 1 == std::size(StageType20Task1{}.results));
static_assert(StageType20Task2::kSlot8 == StageType20Task1::kSlot8);

}  // namespace

uint32_t StageType20::SpawnEventTask1(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, 1, sizeof(StageType20Task1), StageType20Task1::Construct);
    return 1;
  }
  if (s.eventTask) return 1;
  // Slot 7 first: when both are down in one tick, slot 8's gauge is left alone.
  if (FellToAnEighth(g, kDuellistA)) {
    s.stepLatch.pending = kFirstFell;
    return 0;
  }
  if (FellToAnEighth(g, kDuellistB)) {
    s.stepLatch.pending = kSecondFell;
    return 0;
  }
  return 1;
}

uint32_t StageType20::SpawnEventTask2(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    const uint8_t event = s.stepLatch.current == kFirstFell ? 2 : 3;
    StartPhaseTask(g, stage, event, sizeof(StageType20Task2), StageType20Task2::Construct);
  }
  return 1;
}

GuestAddr StageType20Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType20Task1>(g, task, stage, kStageType20Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kOpeningCentre;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = kOpeningLeft;
  view.scrollRight = kOpeningRight;
  return task;
}

// --- The stage's controllers ------------------------------------------------------------------

void StageType20::UpdateController(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  const uint16_t state = uint16_t(c.parameter);
  if (!HandleGet(g, AddrOf(controller, &FighterController::fighter)) ||
      state == uint16_t(StageType20ControllerKind49::kInert)) {
    c.dropped = 1;
    return;
  }
  // States 0 to 2 rest while an event runs.
  if (GameStateView(g).stageEvent != 0 && state < 3) return;
  RunStageControllerSteps(g, controller, StageType20ControllerKind49::kInert);
}

}  // namespace qf
