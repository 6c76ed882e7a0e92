// Stage type 0's event 1, the opening: the principals placed and talking, the newcomer of slot 7,
// the unplayed principals sent off to the right, the view centred on the players, and the
// hand-over to the battle with every slot command cleared.
#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_00.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::SubW;

namespace {

// Ties the named field to the sixth word of the results array, at 4 bytes a word. If the struct
// moves it, the build stops.
static_assert(offsetof(StageType00Task1, newcomerResult) == kTaskResults + 4 * 5);

// The principals in the order the script writes them: roles 5 down to 2, then 1.
constexpr std::array<uint32_t, 4> kOthers = {4, 3, 2, 1};
// These are indices into principalSlots, not slot numbers; index 0 holds role 1.
constexpr std::array<uint32_t, 5> kAll = {4, 3, 2, 1, 0};
constexpr std::array<uint32_t, 5> kOpeningLines = {26, 27, 28, 29, 30};
constexpr uint32_t kSecondLine = 1, kThirdLine = 2;
constexpr int32_t kOpeningTimer = 64, kShortTimer = 32;
constexpr int32_t kLeaveDelay = 24, kWaitTicks = 48;

// The numbers must match the positions in StageType00::kCommands, whose first entry is command 2.
constexpr int32_t kPlace = 6, kGreet = 7, kStep = 8, kWalkTo = 2, kTurnAround = 3, kWalkOn = 4;
constexpr int32_t kStand = 5, kLines = 10, kWait = 11, kNewcomerWalk = 12, kPressOnIdle = 14;
constexpr int32_t kUnplayedLines = 20, kLeave = 15;
constexpr uint32_t kRestController = 2;
constexpr int16_t kNewcomerLayer = 16;

int32_t Principal(Guest g, GuestAddr stage, uint32_t index) {
  return StageView(g, stage).principalSlots[index];
}
// The slot is looked up for each index, and the writes follow the order of the list.
template <size_t N>
void Command(Guest g, GuestAddr stage, const std::array<uint32_t, N>& order, int32_t command) {
  for (uint32_t i : order) SetSlotCommand(g, stage, Principal(g, stage, i), command);
}
template <size_t N>
void Parameter(Guest g, GuestAddr stage, const std::array<uint32_t, N>& order, int32_t value) {
  for (uint32_t i : order) SetSlotParameter(g, stage, Principal(g, stage, i), value);
}

bool Idle(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) == stage_fighter::kIdleAction;
}

void SetTimer(StageTask& t, int32_t ticks) {
  t.timer.count = ticks;
  t.timer.total = ticks;
}

void SpawnNewcomer(Guest g) {
  // The record lives on the guest stack for this call only. It is cleared before its fields are
  // set, so what the frame held before cannot reach the spawn.
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = StageType00Task1::kRespawnCode;
  r.controller = 0;
  const GuestAddr f = SpawnFighter(g, rec, StageType00::kEnemyKind, StageType00Task1::kNewcomerSlot,
                                   0, StageType00Task1::kDepth);
  // Without a fighter the set-up is skipped and the script goes on; nothing reports the failure.
  if (!f) return;
  Fighter::SetGaugesAB(g, f, 0, 0);
  g.ref<GameObject>(f).body.drawLayer = kNewcomerLayer;
  g.ref<GameObject>(f).small.boxLists = 0xFF;
}

// The players' mean x: the sum of the players' fighters present over their number (0 without one).
int32_t PlayersCentre(Guest g) {
  int32_t sum = 0, added = 0;
  for (uint32_t slot : {1u, 2u}) {
    // Slots without a player or without a fighter count neither in the sum nor in the number.
    // Players at 300 and 500 give 400; one alone at 300 gives 300.
    if (PlayerByte(g, int32_t(slot)) < 0) continue;
    const GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    sum = AddW(sum, g.ref<GameObject>(f).body.position[0]);
    ++added;
  }
  return added ? DivS32(sum, added) : 0;
}

}  // namespace

// Fourteen steps, 0 to 13, each left by next(), which changes the pending step only. A wait
// returns 1 and is tried again on the next call; step 13 alone answers 0, when the battle takes
// over.
uint32_t StageType00Task1::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType00Task1& t = g.ref<StageType00Task1>(task);
  const GuestAddr stage = t.task.stage;
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  const GuestAddr window = StageTask::GetMessageWindow(g, task);
  auto next = [&] { t.task.step.pending = int16_t(t.task.step.current + 1); };
  auto p0 = [&] { return PrincipalFighter(g, stage, 0); };
  switch (uint16_t(t.task.step.current)) {
    case 0:
      StageTask::CaptureScrollParticipants(g, task);
      w.targetCentre = kCentre;
      w.targetHalfWidth = 0;
      // The target is set first and then snapped to, so the scene opens on the centre. The
      // participants captured above are released in step 13.
      StageTask::SnapScrollWindow(g, task);
      Stage::RespawnPrincipalFighters(g, stage, kRespawnCode, 0, kDepth);
      // Principal 0 is left out here and gets its place in step 1, once the stage fader is idle.
      Command(g, stage, kOthers, kPlace);
      next();
      return 1;
    case 1:
      if (!StageView(g, stage).stageFader.idle) return 1;
      SetSlotCommand(g, stage, Principal(g, stage, 1), kGreet);
      SetSlotCommand(g, stage, Principal(g, stage, 0), kPlace);
      t.soundCountdown = kSoundDelay;
      SetTimer(t.task, kOpeningTimer);
      next();
      return 1;
    case 2:
      if (t.soundCountdown > 0) {
        // The sound plays once, on the change from 1 to 0. The countdown runs only in this step,
        // so it has to end before the 64-tick timer does.
        t.soundCountdown = t.soundCountdown - 1;
        if (t.soundCountdown == 0) TriggerSoundEffect(g, kSound, 0);
      }
      if (t.task.timer.count >= 1) return 1;
      for (uint32_t id : kOpeningLines) MessageWindow::PushMessage(g, window, id);
      next();
      return 1;
    case 3:
      if (!MessageWindow::IsIdle(g, window)) return 1;
      // Command 8 counts this parameter down, so principal 0 sets off on the 24th call after the
      // order.
      SetSlotParameter(g, stage, Principal(g, stage, 0), kLeaveDelay);
      SetSlotCommand(g, stage, Principal(g, stage, 0), kStep);
      w.targetCentre = SubW(w.targetCentre, kScrollBack);
      SetTimer(t.task, kShortTimer);
      next();
      return 1;
    case 4: {
      // The timer gates only this block. Until principal 0 is idle the step does not advance, so
      // the orders are given again on each call once the timer has run out.
      if (t.task.timer.count < 1) {
        Parameter(g, stage, std::array<uint32_t, 3>{4, 3, 2},
                  g.ref<PlayWork>(GetPlayWork(g)).scrollLeft);
        Command(g, stage, std::array<uint32_t, 3>{4, 3, 2}, kTurnAround);
        SetSlotCommand(g, stage, Principal(g, stage, 1), kWalkOn);
        SetSlotParameter(g, stage, Principal(g, stage, 1), kWalkOn);
      }
      const GuestAddr f = p0();
      if (!f || !Idle(g, f)) return 1;
      // Command 9 does not end by itself; writing 1 releases principal 0 from it.
      SetSlotCommand(g, stage, Principal(g, stage, 0), 1);
      Command(g, stage, std::array<uint32_t, 3>{4, 3, 2}, kStand);
      // The newcomer must exist before its slot is told to take its place.
      SpawnNewcomer(g);
      SetSlotCommand(g, stage, int32_t(kNewcomerSlot), kPlace);
      SetTimer(t.task, kShortTimer);
      next();
      return 1;
    }
    case 5:
      if (t.task.timer.count >= 1) return 1;
      MessageWindow::PushMessage(g, window, kSecondLine);
      SetSlotCommand(g, stage, 2, kLines);
      SetSlotCommand(g, stage, 1, kLines);
      next();
      return 1;
    case 6:
      if (!MessageWindow::IsIdle(g, window)) return 1;
      // Principal 0 waits 48 calls and then takes pose 1, while the newcomer starts its walk in
      // the meantime.
      SetSlotParameter(g, stage, Principal(g, stage, 0), kWaitTicks);
      SetSlotCommand(g, stage, Principal(g, stage, 0), kWait);
      SetSlotCommand(g, stage, int32_t(kNewcomerSlot), kNewcomerWalk);
      next();
      return 1;
    case 7:
      if (t.results[0] != 1) return 1;
      SetSlotCommand(g, stage, Principal(g, stage, 0), kPressOnIdle);
      next();
      return 1;
    case 8: {
      const GuestAddr f = p0();
      if (!f || !Idle(g, f)) return 1;
      MessageWindow::PushMessage(g, window, kThirdLine);
      next();
      return 1;
    }
    case 9:
      if (!MessageWindow::IsIdle(g, window)) return 1;
      w.targetCentre = kCentre;
      // The centre serves as both the scroll target and the x that all five principals walk to
      // with command 2.
      Parameter(g, stage, kAll, kCentre);
      Command(g, stage, kAll, kWalkTo);
      next();
      return 1;
    case 10:
      // Waits for the view to arrive exactly; the same test guards the handover in step 13.
      if (w.targetCentre != w.currentCentre) return 1;
      Command(g, stage, kAll, kUnplayedLines);
      next();
      return 1;
    case 11:
      if (!MessageWindow::IsIdle(g, window)) return 1;
      // With parameter 1, command 15 sends off only the principals nobody plays. Principal 0 is
      // not in the list and stays whoever controls it.
      Parameter(g, stage, kOthers, 1);
      Command(g, stage, kOthers, kLeave);
      w.targetCentre = AddW(w.targetCentre, kScrollOn);
      next();
      return 1;
    case 12:
      // The view is centred only when the fighters have stopped, since the players' mean x is read
      // once and not followed afterwards.
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      w.targetCentre = PlayersCentre(g);
      next();
      return 1;
    case 13: {
      if (w.targetCentre != w.currentCentre) return 1;
      StageTask::ReleaseScrollParticipants(g, task);
      const GuestAddr f = p0();
      // Principal 0 gets a controller only when nobody plays it.
      if (f && PlayerByte(g, Principal(g, stage, 0)) < 0) ControllerFactory(g, f, kRestController);
      SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
      // Leftover commands and parameters would still be found by the slot interpreter during the
      // battle, so all are cleared before the event number goes to 0.
      for (auto& a : block.commands) a = 0;
      for (auto& b : block.parameters) b = 0;
      block.*kType00SpawnCountdown = 1;
      GameStateView(g).stageEvent = 0;
      next();
      return 0;
    }
    default:
      return 1;
  }
}

}  // namespace qf
