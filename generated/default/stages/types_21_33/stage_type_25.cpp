// Stage type 25's class: the waits of its phases, its first two event tasks' construction, and the
// boss's controller's update.
#include "stages/types_21_33/stage_type_25.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

// Decides when the stage may leave an event, sets up the first two event tasks and runs the boss's
// state machine. Each wait answers 1 to hold its phase and 0 to let the next one be requested. The
// controller and the stage meet in the controller's `parameter`: Update writes the state there,
// and WaitForTheBoss reads it through the fighter in slot 7. They meet in no other field, so the
// order of the state values matters to both.
constexpr int32_t kArrivalCentre = Fixed16(768);
constexpr int32_t kArrivalLeft = Fixed16(512);
constexpr int32_t kArrivalRight = Fixed16(2048);
constexpr int32_t kFadePasses = 112;

static_assert(StageType25::kPhases.size() == StageType25::kEnd);

}  // namespace

// The field is clear (slots 7 to 31) and the preloaded files are there (then adopted).
uint32_t StageType25::WaitForClearFieldThenFiles(Guest g, GuestAddr stage) {
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 7, 31) != 0) return 1;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  // Reached only on the pass that answers 0, so the files are not adopted while either condition
  // still holds the phase.
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

// The boss's controller: worn down, the countdown falls; beaten or run out, the stage goes on.
// Without the boss or its controller the stage waits.
uint32_t StageType25::WaitForTheBoss(Guest g, GuestAddr stage) {
  const GuestAddr boss = SlotFighter(g, StageType25::kBossSlot);
  if (!boss) return 1;
  const GuestAddr controller = HandleGet(g, AddrOf(boss, &GameObject::controlLink));
  if (!controller) return 1;
  const int16_t state = g.ref<FighterController>(controller).parameter;
  if (state < StageType25Controller::kWornDown) return 1;
  be<int32_t>& n = StageView(g, stage).slotCommandBlock.tickCountdown;
  // Lowered before the state is tested, so a count of 1 becomes 0 and ends the phase on this same
  // pass, even with the boss merely worn down.
  n = rex::ppc::SubW(n, 1);
  if (state == StageType25Controller::kBeaten || n <= 0) return 0;
  return 1;
}

uint32_t StageType25::NeverAdvances(Guest, GuestAddr) {
  return 1;
}

namespace {

// One watch for each result word: slot 0, the five principal slots and the event's own three make
// nine.
static_assert(StageType25Task1::kWatched.size() == std::size(StageType25Task1{}.results));

}  // namespace

GuestAddr StageType25Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType25Task1>(g, task, stage, kStageType25Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kArrivalCentre;
  w.targetHalfWidth = 0;
  // The snap must follow the two target writes, as it moves the window to them.
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = kArrivalLeft;
  view.scrollRight = kArrivalRight;
  return task;
}

GuestAddr StageType25Task2::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType25Task2>(g, task, stage, kStageType25Task2Class, 1, true);
  StageType25Task2& t = g.ref<StageType25Task2>(task);
  t.playedArrival = 0;
  t.entryCountdown = 0;
  // Set after the shared construction, which clears the block that holds this countdown.
  StageView(g, stage).slotCommandBlock.tickCountdown = kFadePasses;
  return task;
}

// --- The boss's controller ------------------------------------------------------------------

uint32_t StageType25Controller::Update(Guest g, GuestAddr controller) {
  constexpr uint8_t kDefeatedCommand = 1;
  constexpr int32_t kWornAction = 9, kFallAction = 114, kDefeatAction = 101;
  constexpr uint16_t kPartnerLoss = 20;
  FighterController& c = g.ref<FighterController>(controller);
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  // Without its fighter there is nothing to steer.
  if (!f) return 1;
  int16_t state = c.parameter;
  // A new controller falls through and can already target on its first update.
  if (state == kNew) {
    c.parameter = kActive;
    state = kActive;
  }
  GameObject& o = g.ref<GameObject>(f);
  if (state == kActive) {
    if (GameStateView(g).stageEvent != 0) return 1;
    RunStageControllerTargeting(g, controller, f);
    // With a maximum of 1000 the limit is 125: a gauge of 125 or less, even below zero, is put
    // back to 125, so damage alone cannot finish the boss here.
    const int16_t limit = int16_t(rex::ppc::DivS32(int16_t(o.actor.gaugeAMax), 8));
    if (limit >= int16_t(o.actor.gaugeA)) {
      o.actor.gaugeA = limit;
      o.actor.bytes249[1] = 0;
      c.parameter = kWornDown;
    }
    return 1;
  }
  if (state != kWornDown) return 1;
  if (CurrentAction(g, f) == stage_fighter::kIdleAction) StartFighterAction(g, f, kWornAction);
  // The action is read again because the line above may just have changed it; nothing here starts
  // action 114, so the defeat waits for it.
  if (CurrentAction(g, f) != kFallAction) return 1;
  o.actor.gaugeA = 0;
  StartFighterAction(g, f, kDefeatAction);
  o.small.boxLists = 0;
  o.actor.command = kDefeatedCommand;
  // The partner's handle is found by index, counted in handle-sized steps from the start of the
  // actor record.
  const GuestAddr partner =
      HandleGet(g, AddrOf(f, &GameObject::actor) + sizeof(Handle) * ActorRecord::kContactPartner);
  if (partner) {
    ActorRecord& p = g.ref<GameObject>(partner).actor;
    p.carriedCounter = uint16_t(p.carriedCounter - kPartnerLoss);
  }
  // Later updates stop at the worn-down test, so the defeat and the partner's loss happen once.
  c.parameter = kBeaten;
  return 1;
}

}  // namespace qf
