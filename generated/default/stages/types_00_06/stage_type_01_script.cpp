// Stage type 1's event 1: the party brought in and placed, the enemy group brought in behind a
// scroll of the view, the dialogue, the party sent out, and the first principal fighter handed to
// the stage's controller when nobody plays it.
#include <array>
#include <cstring>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_01.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::SubW;

namespace {

// The principal roles in the order the script writes their commands: 3, 2, 1, 5, 4.
constexpr std::array<uint32_t, kPrincipalRoles> kPartyOrder = {2, 1, 0, 4, 3};
// Command 8 goes to every principal but the first.
constexpr std::array<uint32_t, 4> kLeavingOrder = {2, 1, 4, 3};
// The enemies' slots, in the order the script writes their commands.
constexpr std::array<int32_t, 4> kEnemyOrder = {11, 10, 9, 8};
// The enemies' delays (command 7's parameter), by slot 8 .. 11.
constexpr std::array<int32_t, 4> kEnemyDelays = {1, 56, 48, 52};
// The dialogue's message ids.
constexpr std::array<uint32_t, 5> kDialogue = {1, 2, 3, 4, 5};
constexpr uint32_t kEnemyDisplayKind0 = 0;

// Numbers of the stage's slot commands. The table starts at 2, so command 4 is its third entry,
// Place.
constexpr int32_t kPlace = 4, kEnter = 5, kWalk = 2, kDelayed = 7, kLeave = 8;

// The index counts from 0 and the role from 1, so index 2 is role 3. The answer is a fighter slot
// number.
int32_t Principal(Guest g, GuestAddr stage, uint32_t index) {
  return StageView(g, stage).principalSlots[index];
}

void CommandParty(Guest g, GuestAddr stage, int32_t command) {
  for (uint32_t i : kPartyOrder) SetSlotCommand(g, stage, Principal(g, stage, i), command);
}

// One record on the guest stack serves all four fighters. It is cleared once, then flags, level
// and controller are rewritten for each row, so no row inherits them from the one before. Slot 8
// gets display kind 0, the rest kind 2.
void SpawnEnemyGroup(Guest g) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  for (const EnemySpawnRow& e : kStageType01Enemies) {
    SpawnRecord& r = g.ref<SpawnRecord>(rec);
    r.flags = 0;
    r.level = e.level;
    r.controller = e.controller;
    const GuestAddr f = SpawnFighter(g, rec, e.kind, e.slot, 0, kStageType01EnemyZ);
    if (e.display == kEnemyDisplayKind0) {
      CreateAttachedDisplayKind0(g, f);
    } else {
      CreateAttachedDisplayKind2(g, f);
    }
  }
}

}  // namespace

GuestAddr StageType01Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  StageTask::Construct(g, task, stage, 1);
  StageType01Task1& t = g.ref<StageType01Task1>(task);
  t.task.vtable = rex::ClassTableAddress(g, kStageType01Task1Class);
  // State 2 waits for five results of 1, so they must start at something else.
  for (auto& r : t.results) r = 0;
  return task;
}

// Walks through states 0 to 7. Each state either answers 1 to wait or requests the next one; state
// 7 requests 8, the final state, and answers 0 so that it is entered at once.
uint32_t StageType01Task1::Step(Guest g, GuestAddr task) {
  // Must come first: it brings in the state requested by the previous step before current is read.
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType01Task1& t = g.ref<StageType01Task1>(task);
  const GuestAddr stage = t.task.stage;
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  // Only pending is written. The present case finishes under the old state, and the change shows
  // at the next commit.
  auto next = [&] { t.task.step.pending = int16_t(t.task.step.current + 1); };
  switch (t.task.step.current) {
    case 0:
      StageTask::CaptureScrollParticipants(g, task);
      w.targetCentre = kCentre;
      // Both targets are set before the snap, which is to put the view there without a scroll.
      w.targetHalfWidth = 0;
      StageTask::SnapScrollWindow(g, task);
      Stage::RespawnPrincipalFighters(g, stage, kRespawnCode, kRespawnX, kRespawnZ);
      CommandParty(g, stage, kPlace);
      next();
      return 1;
    case 1:
      if (!StageView(g, stage).stageFader.idle) return 1;
      CommandParty(g, stage, kEnter);
      // Enter measures its waits of 48 and 96 ticks with this counter, so it restarts together
      // with the command.
      t.task.runs = 0;
      t.task.runsWord = 0;
      t.task.runsLimit = 0;
      next();
      return 1;
    case 2: {
      for (const auto& r : t.results) {
        if (r != 1) return 1;
      }
      // A result of 1 is not enough: a fighter that entered with parameter 0 reports done while it
      // may still be falling.
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      SpawnEnemyGroup(g);
      for (int32_t slot : kEnemyOrder) SetSlotCommand(g, stage, slot, kPlace);
      const int32_t low = g.ref<PlayWork>(GetPlayWork(g)).scrollLeft;
      // The parameters go in before command 2, which reads them as the x to walk to. The party is
      // sent to the low end of the scroll range.
      for (uint32_t i : kPartyOrder) SetSlotParameter(g, stage, Principal(g, stage, i), low);
      CommandParty(g, stage, kWalk);
      // Moves the target from 1024.0 to 512.0. State 3 holds until the view has arrived.
      w.targetCentre = SubW(w.targetCentre, kScrollBack);
      next();
      return 1;
    }
    case 3:
      if (w.targetCentre != w.currentCentre) return 1;
      for (uint32_t k = 0; k < kEnemyDelays.size(); ++k) {
        // The delays are in place before command 7 starts counting them down. Slot 8 acts first,
        // then 10, 11 and 9 at 48, 52 and 56.
        SetSlotParameter(g, stage, int32_t(StageType01::kFirstEnemySlot + k), kEnemyDelays[k]);
      }
      for (int32_t slot : kEnemyOrder) SetSlotCommand(g, stage, slot, kDelayed);
      // The count of 104 is longer than the largest delay, 56, so the last enemy has started
      // before the view turns back.
      t.task.timer.count = kCountdown;
      t.task.timer.total = kCountdown;
      next();
      return 1;
    case 4:
      if (t.task.timer.count > 0) return 1;
      w.targetCentre = kCentre;
      next();
      return 1;
    case 5: {
      // The dialogue is held back until the view is at 1024.0 again. All five messages are queued
      // in one step, and state 6 waits for the window to run out of them.
      if (w.targetCentre != w.currentCentre) return 1;
      const GuestAddr window = StageTask::GetMessageWindow(g, task);
      for (uint32_t id : kDialogue) MessageWindow::PushMessage(g, window, id);
      next();
      return 1;
    }
    case 6:
      if (!MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task))) return 1;
      // Played fighters answer this command with done and stay, so only unplayed ones walk out.
      for (uint32_t i : kLeavingOrder) SetSlotCommand(g, stage, Principal(g, stage, i), kLeave);
      next();
      return 1;
    case 7: {
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      const int32_t p0 = Principal(g, stage, 0);
      // A played first principal keeps its player's control. Otherwise the fighter, if there is
      // one, gets controller kind 49, which walks it to the right.
      if (PlayerByte(g, p0) < 0) {
        if (const GuestAddr f = PrincipalFighter(g, stage, 0)) {
          ControllerFactory(g, f, StageType01::kStageControllerKind);
          g.ref<GameObject>(f).actor.areaExempt = 1;
        }
      }
      GameStateView(g).stageEvent = 0;
      // Gives back what state 0 captured, so a new way out of the script must pass through here
      // too.
      StageTask::ReleaseScrollParticipants(g, task);
      g.ref<PlayWork>(GetPlayWork(g)).depthMax = kDepthWordAtEnd;
      next();
      return 0;
    }
    default:
      return 1;
  }
}

}  // namespace qf
