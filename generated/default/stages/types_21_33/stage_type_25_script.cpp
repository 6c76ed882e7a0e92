// Stage type 25's event scripts: the arrival of three kind-15 fighters and the formation (event
// 1), the boss with five kind-15 fighters, the lines and the hand-over to the boss's controller
// (event 2), and the closing exchange after the boss's fall with the progress mark (event 3).
// Each step commits its state latch, acts on its state and answers 1; a state that is done
// requests the next one. Without the boss (or its controller) the states that read it wait.
#include <array>
#include <initializer_list>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_21_33/stage_type_25.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

namespace {

// Drives the fighters of one stage through three scripts, one state per call; a wait is a break
// that leaves the state as it is, to be tried again on the next call. Orders go out by fighter
// slot, a parameter first where there is one and then the command, and come back as result words:
// negative for an empty slot, 1 for a finished command. The count s.n is shared by the states of a
// script, so the state before a counting one sets it. Event 3 needs the boss that event 2 put into
// its slot.
constexpr int32_t kBeyond = Fixed16(384);  // right of the centre: where newcomers come in
constexpr uint32_t kEscortKind = 15, kBossKind = 54;
constexpr uint32_t kBoss = StageType25::kBossSlot;
constexpr uint32_t kLeaderLine = 10;  // the message whose showing turns the boss
// The last count that still raises the music: event 3 counts from 0, so the raise takes 112
// passes.
constexpr int32_t kRaiseUntil = 111;
constexpr int32_t kClosingTrackDelay = 2200;

namespace cmd {
constexpr int32_t kTurnToB = 2, kPose = 4, kPlaceAtOnce = 5, kLeftFormation = 6, kBurst = 7,
                  kRush = 8, kStepToPlace = 10, kRightFormation = 11, kRoleLines = 12,
                  kMeetingPlaces = 13, kPartingLines = 14, kExitToEnd = 15, kRise = 16,
                  kExitToWait = 17;
}  // namespace cmd

// The address is not tested here. Event 2 tests the boss before it calls this, and event 3 has a
// boss because BossAction would otherwise have answered -1.
GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}
void Param(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t b) {
  for (int32_t slot : slots) SetSlotParameter(g, stage, slot, b);
}
// Covers slots 0 to 5 alone. The newcomers stand in slots 7 to 12, so the scripts wait for those
// through their result words.
bool AllIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
void Sounds(Guest g, std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) TriggerSoundEffect(g, id, 0);
}
// The boss's controller state, -1 without the boss or its controller.
int32_t BossState(Guest g) {
  const GuestAddr boss = SlotFighter(g, kBoss);
  if (!boss) return -1;
  // The fighter holds its controller as a handle, which has to be resolved on every call; a zero
  // answer becomes -1, which event 3 takes as a reason to wait.
  const GuestAddr c = HandleGet(g, rex::AddrOf(boss, &GameObject::controlLink));
  return c ? int32_t(g.ref<FighterController>(c).parameter) : -1;
}
// The current action of the boss, -1 without it.
int32_t BossAction(Guest g) {
  const GuestAddr boss = SlotFighter(g, kBoss);
  return boss ? CurrentAction(g, boss) : -1;
}

// Event 2's group: the boss, then five kind-15 fighters, all right of the centre.
struct GroupSpawn {
  uint32_t kind, slot;
  int32_t z;
  uint16_t controller;
};
// There is no x here because all six share the one worked out at the spawn; slots 10 to 12 repeat
// the depths 0, 96 and 192 of slots 7 to 9. The boss alone gets a controller.
constexpr auto kBossGroup = std::to_array<GroupSpawn>({
    {kBossKind, kBoss, 0, StageType25::kStageController},
    {kEscortKind, 8, Fixed16(96), 0},
    {kEscortKind, 9, Fixed16(192), 0},
    {kEscortKind, 10, 0, 0},
    {kEscortKind, 11, Fixed16(96), 0},
    {kEscortKind, 12, Fixed16(192), 0},
});
constexpr uint8_t kBossGroupLevel = 45;
// Event 3's three kind-15 fighters.
constexpr auto kClosingSlots = std::to_array<uint32_t>({10, 11, 12});
// Runs parallel to kClosingSlots, so both lists must keep the same length and order: slot 10 at 0,
// slot 11 at 96, slot 12 at 192.
constexpr auto kClosingDepths = std::to_array<int32_t>({0, Fixed16(96), Fixed16(192)});
constexpr uint8_t kEscortLevel = 30;

}  // namespace

// --- Event 1: the arrival ------------------------------------------------------------------

uint32_t StageType25Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType25Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      constexpr uint16_t kEscortController = 8;
      for (uint32_t slot : {8u, 9u}) {
        const GuestAddr f =
            SpawnStageFighter(g, kEscortKind, int32_t(slot), 0, 0, kEscortLevel, kEscortController);
        // The spawn can answer zero, and the display needs a fighter to hang on. Slot 10, spawned
        // below, gets neither display nor controller.
        if (f) CreateAttachedDisplayKind2(g, f);
      }
      SpawnStageFighter(g, kEscortKind, 10, 0, 0, kEscortLevel, 0);
      Give(g, stage, {2, 1, 0, 10, 9, 8}, cmd::kPlaceAtOnce);
      s.Next();
      break;
    }
    case 1:
      // The fighters were put in place while the stage was still fading; nobody walks until the
      // fader is idle.
      if (StageView(g, stage).stageFader.idle == 0) break;
      Give(g, stage, {2, 1, 0}, cmd::kLeftFormation);
      s.Next();
      break;
    case 2:
      if (!AllIdle(g)) break;
      SetSlotParameter(g, stage, 8, 16);
      SetSlotParameter(g, stage, 9, 24);
      SetSlotParameter(g, stage, 10, 0);
      Give(g, stage, {10, 9, 8}, cmd::kBurst);
      s.Next();
      break;
    case 3:
      // Holds while slot 10 still has its fighter. Slots 8 and 9 are not asked, so the event can
      // end with them still there.
      if (s.Result(kSlot10) >= 0) break;
      s.EndEvent();
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 2: the boss ----------------------------------------------------------------------

uint32_t StageType25Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType25Task2> s(g, task);
  const GuestAddr stage = s.stage;
  MessageWindow& window = StageView(g, stage).messageWindow;
  switch (s.state) {
    case 0:
      if (!s.Faded() || !AllIdle(g)) break;
      s.w.targetHalfWidth = 0;
      s.Push({1});
      s.Next();
      break;
    case 1: {
      if (!s.WindowIdle()) break;
      // Taken from the window's target centre, not its current one: with a target of 1000.0 the
      // whole group comes in at 1384.0.
      const int32_t x = AddW(s.w.targetCentre, kBeyond);
      for (const GroupSpawn& p : kBossGroup) {
        SpawnStageFighter(g, p.kind, int32_t(p.slot), x, p.z, kBossGroupLevel, p.controller);
      }
      Give(g, stage, {2, 1, 0}, cmd::kStepToPlace);
      Give(g, stage, {12, 11, 10, 9, 8, 7}, cmd::kRightFormation);
      RequestMusicTrack(g, 1, 0);
      // Two separate counts for the next state: s.n falls only on passes where slots 0 to 5 are
      // idle, entryCountdown on every pass.
      s.n = 8;
      s.t.entryCountdown = 10;
      s.Next();
      break;
    }
    case 2:
      // Stands before the idle test so that busy fighters don't delay the sound. The outer test
      // stops the count at 0, so the sound comes once, on the tenth pass.
      if (s.t.entryCountdown > 0) {
        s.t.entryCountdown = rex::ppc::SubW(s.t.entryCountdown, 1);
        if (s.t.entryCountdown == 0) TriggerSoundEffect(g, 1030, 0);
      }
      if (!AllIdle(g)) break;
      // Eight idle passes use up the count; the ninth is the first to read slot 7's result.
      if (s.n > 0) {
        s.n = rex::ppc::SubW(s.n, 1);
        break;
      }
      if (s.Result(kSlot7) != 1) break;
      Give(g, stage, {2, 1}, cmd::kRoleLines);
      s.Goto(3);
      break;
    case 3:
      // The script itself has pushed only message 1, so this waits for message 10 to reach the
      // window from elsewhere.
      if (window.currentId != kLeaderLine) break;
      SetSlotParameter(g, stage, 7, s.view.edgeRight);
      SetSlotCommand(g, stage, 7, cmd::kTurnToB);
      s.Goto(4);
      break;
    case 4:
      // Goes on while the window is busy once another line is showing.
      if (!s.WindowIdle() && window.currentId == kLeaderLine) break;
      SetSlotParameter(g, stage, 7, s.view.edgeLeft);
      SetSlotCommand(g, stage, 7, cmd::kTurnToB);
      // Slot 8 gets the largest of the five values, and its leaving is the one the next state
      // waits for.
      SetSlotParameter(g, stage, 8, 32);
      SetSlotParameter(g, stage, 9, 16);
      SetSlotParameter(g, stage, 10, 8);
      SetSlotParameter(g, stage, 11, 24);
      SetSlotParameter(g, stage, 12, 0);
      Give(g, stage, {12, 11, 10, 9, 8}, cmd::kExitToEnd);
      TriggerSoundEffect(g, 1031, 0);
      s.Goto(5);
      break;
    case 5: {
      if (!s.WindowIdle()) break;
      // The test below can hold this state for many passes; the flag keeps the sound to the first
      // of them.
      if (s.t.playedArrival == 0) {
        TriggerSoundEffect(g, 761, 0);
        s.t.playedArrival = 1;
      }
      const GuestAddr boss = SlotFighter(g, kBoss);
      // The boss is handed over only when slot 8 is empty and the boss is back in its idle action;
      // an absent boss keeps the script here.
      if (s.Result(kSlot8) >= 0 || !boss || CurrentAction(g, boss) != stage_fighter::kIdleAction) {
        break;
      }
      StageTask::ReleaseScrollParticipants(g, task);
      ActorRecord& a = O(g, boss).actor;
      a.secondRange = 1;
      a.areaFlags = 0;
      CreateAttachedDisplayKind0(g, boss);
      GameStateView(g).stageEvent = 0;
      s.n = 512;
      s.Next();
      break;
    }
    default:
      break;
  }
  return 1;
}

// --- Event 3: the closing -------------------------------------------------------------------

uint32_t StageType25Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType25Task3> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      if (!s.Faded() || !AllIdle(g)) break;
      // This request and the zero level stand before the test of the boss's action, so they are
      // repeated on each pass that stops at that test.
      RequestMusicTrack(g, 8, uint32_t(IntTimesConstantK(g, kClosingTrackDelay)));
      SetMusicLevel(g, g.ref<be<float>>(addr::kCoordLow));  // the pooled 0.0
      const int32_t action = BossAction(g);
      if (action != 9 && action != 101) break;
      s.view.scrollLeft = Fixed16(1);
      s.view.scrollRight = Fixed16(28672);
      // The test above let only actions 9 and 101 through, so the boss is there to be read. At x
      // 1000.0 it gives a centre of 1128.0, and newcomers at 1512.0.
      s.w.targetCentre = AddW(O(g, SlotFighter(g, kBoss)).body.position[0], Fixed16(128));
      s.w.targetHalfWidth = 0;
      s.n = 0;
      s.Next();
      break;
    }
    case 1: {
      // The count goes up before it is used, so the level runs from 1 to 112 times the step per
      // pass. The rest of the state starts on the 113th pass.
      if (s.n <= kRaiseUntil) {
        s.n = AddW(s.n, 1);
        SetMusicLevel(
            g, rex::ppc::MulS(float(int32_t(s.n)), g.ref<be<float>>(kStageMusicLevelPerPass)));
        break;
      }
      // The newcomers' x comes from the target centre, so they are spawned once the window has
      // arrived there.
      if (s.w.currentCentre != s.w.targetCentre) break;
      const int32_t x = AddW(s.w.targetCentre, kBeyond);
      for (size_t k = 0; k < kClosingSlots.size(); ++k) {
        SpawnStageFighter(g, kEscortKind, int32_t(kClosingSlots[k]), x, kClosingDepths[k],
                          kEscortLevel, 0);
      }
      Param(g, stage, {2, 1, 0}, s.view.edgeLeft);
      Give(g, stage, {2, 1, 0}, cmd::kMeetingPlaces);
      s.Next();
      break;
    }
    case 2: {
      if (!AllIdle(g)) break;
      const int32_t state = BossState(g);
      // Without this test the -1 of a missing boss or controller would fall into the else branch
      // and start the rush.
      if (state < 0) break;
      // The script forks here: a worn-down boss leads through states 3, 4 and 5, any other state
      // through 6, 7 and 8. Both paths meet in state 9.
      if (state == StageType25Controller::kWornDown) {
        Give(g, stage, {12, 11, 10}, cmd::kRightFormation);
        s.n = 32;
        s.Goto(3);
      } else {
        Give(g, stage, {12, 11, 10}, cmd::kMeetingPlaces);
        s.Goto(6);
      }
      Sounds(g, {1030, 990});
      break;
    }
    case 3:
      // Counts only passes on which slot 10 reports its command finished. The 32nd such pass
      // brings 0 and goes straight on.
      if (s.Result(kSlot10) == 1) s.n = rex::ppc::SubW(s.n, 1);
      if (s.n > 0) break;
      Param(g, stage, {2, 1, 0}, s.view.edgeRight);
      Give(g, stage, {2, 1, 0}, cmd::kTurnToB);
      s.Push({17});
      s.Goto(4);
      break;
    case 4:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 10, 24);
      SetSlotParameter(g, stage, 11, 0);
      SetSlotParameter(g, stage, 12, 8);
      Give(g, stage, {12, 11, 10}, cmd::kExitToEnd);
      TriggerSoundEffect(g, 1031, 0);
      s.Goto(5);
      break;
    case 5: {
      if (s.Result(kSlot10) >= 0) break;
      // The zeros go first: a principal slot that is one of 0 to 2 would otherwise lose the 16 or
      // 24 set below.
      Param(g, stage, {2, 1, 0}, 0);
      const Stage& st = StageView(g, stage);
      SetSlotParameter(g, stage, st.principalSlots[0], 16);
      SetSlotParameter(g, stage, st.principalSlots[1], 24);
      SetSlotCommand(g, stage, 0, cmd::kExitToEnd);
      Give(g, stage, {2, 1}, cmd::kPartingLines);
      s.Goto(9);
      break;
    }
    case 6:
      // Waits for a finished command, not an empty slot: these three fighters are still needed for
      // the rush.
      if (s.Result(kSlot10) != 1) break;
      Give(g, stage, {2, 1, 0}, cmd::kPose);
      SetSlotParameter(g, stage, 10, 16);
      SetSlotParameter(g, stage, 11, 8);
      SetSlotParameter(g, stage, 12, 24);
      Give(g, stage, {12, 11, 10}, cmd::kRush);
      s.n = 144;
      s.Goto(7);
      break;
    case 7:
      // Tested before the count goes down: 144 is read on the first pass, so 115 is read on the
      // 30th. The state ends on the 144th.
      if (s.n == 115) TriggerSoundEffect(g, 1032, 0);
      s.n = rex::ppc::SubW(s.n, 1);
      if (s.n > 0) break;
      SetSlotParameter(g, stage, 0, 8);
      Param(g, stage, {2, 1}, 0);
      SetSlotCommand(g, stage, 0, cmd::kExitToEnd);
      Give(g, stage, {2, 1}, cmd::kExitToWait);
      s.n = 96;
      s.Goto(8);
      break;
    case 8:
      s.n = rex::ppc::SubW(s.n, 1);
      if (s.n > 0) break;
      Param(g, stage, {12, 11, 10}, s.view.edgeLeft);
      Give(g, stage, {12, 11, 10}, cmd::kTurnToB);
      // The boss is told to rise only now, 96 passes after slots 0 to 2 were sent off, while slots
      // 10 to 12 turn to the left edge.
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kRise);
      s.Push({18});
      s.Goto(9);
      break;
    case 9:
      // Both paths end here, and the boss's kind is marked in the progress data only after the
      // last message has closed.
      if (!s.WindowIdle()) break;
      MarkKindInBitSet(g, GetProgressData(g), int32_t(kBossKind));
      GameStateView(g).scriptByte945 = -1;
      // State 10 has no case of its own, so the mark is made once and later calls do nothing but
      // answer 1.
      s.Goto(10);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
