// The closing events 13 to 17: constructors, runs and step scripts.
#include "stages/intermediate_stage/closing_events.h"

#include <initializer_list>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

constexpr uint32_t kLeaverSlot = 8;  // the fighter whose going ends events 13 to 15
constexpr int32_t kRightOpen = Fixed16(28672);

// The watches: slot 0, the principals, then slot 8 (and, in event 14, slots 12, 11, 10).
constexpr auto kWatchSlot8 = EventWatches<1>({KeptSlot(kLeaverSlot, kEventOwnResults)});
constexpr auto kWatchEvent14 = EventWatches<4>({
    KeptSlot(kLeaverSlot, kEventOwnResults),
    KeptSlot(12, kEventOwnResults + 1),
    KeptSlot(11, kEventOwnResults + 2),
    KeptSlot(10, kEventOwnResults + 3),
});
// These offsets follow the order of the watch lists above: slot 8 stands first in both, slot 11
// third in event 14's, hence + 2. A change of that order has to be carried over here, or a step
// waits on the wrong fighter.
constexpr uint32_t kSlot8Result = kEventOwnResults;
constexpr uint32_t kSlot11Result = kEventOwnResults + 2;

// Slot 8's fighter has gone (its command answers -1), or has finished its command (1).
constexpr int32_t kFinishedCommand = 1;

// Stage results: -2 after events 13 and 17, -1 after 14, 15 and 16.
constexpr int8_t kEndWithClose = -2, kEndPlain = -1;

// The kind the three events before 16 mark, and event 14's newcomers.
constexpr int32_t kLeaverKind = 8, kNewcomerKind = 19;
constexpr uint8_t kNewcomerLevel = 20;
constexpr int32_t kNewcomerOffset = Fixed16(384);  // past the view's right edge

template <typename Task>
using Script = EventScript<Task>;

// Writes one command to the slots in list order. When the principal is itself slot 1 or 2, its
// command is written twice with the same value.
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}
int32_t RoleSlot0(Guest g, GuestAddr stage) {
  return StageView(g, stage).principalSlots[0];
}
bool PartyIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}

// The view on slot 8's fighter, the party and slot 0 sent on (command 4). False, with nothing
// written, while slot 8 is empty: the state waits for a fighter there.
template <typename Task>
bool CentreOnSlot8(Script<Task>& s) {
  const GuestAddr f8 = SlotFighter(s.g, kLeaverSlot);
  if (!f8) return false;
  s.view.scrollLeft = 0;
  s.view.scrollRight = kRightOpen;
  // The fighter's x is read once, as the opening state is left. The events do not refresh the
  // target afterwards, so later movement of the fighter leaves the view where it was sent.
  s.w.targetCentre = s.g.template ref<GameObject>(f8).body.position[0];
  s.w.targetHalfWidth = 0;
  Give(s.g, s.stage, {2, 1, RoleSlot0(s.g, s.stage), 0}, 4);
  return true;
}

void EndStage(Guest g, int8_t result) {
  GameStateView(g).scriptByte945 = result;
}

// Shared by the five constructors. With `fade` set (events 13 and 14) the tick countdown starts at
// 112, which the Faded() test of their state 0 needs. Event 17 also fades but passes false: it
// loads the same countdown later, in state 1.
template <typename Task>
GuestAddr ConstructClosingEvent(Guest g, GuestAddr task, GuestAddr stage,
                                const rex::ClassTable& cls, bool fade) {
  ConstructEventTask<Task>(g, task, stage, cls, 1, true);
  if (fade) StageView(g, stage).slotCommandBlock.tickCountdown = kClosingFadePasses;
  return task;
}

// Events 16 and 17 open alike: slot 8's command 41 with parameter 0 for 96 passes.
template <typename Task>
void StartCommand41(Script<Task>& s) {
  // The parameter is written before the command, so that command 41 does not start with a value
  // left over from an earlier command.
  SetSlotParameter(s.g, s.stage, kLeaverSlot, 0);
  SetSlotCommand(s.g, s.stage, kLeaverSlot, 41);
  s.n = 96;
  s.Next();
}
// Second half of the opening: parameter 1 replaces the 0 once the 96 passes are over. AboveZero
// takes one off per call and is true at 0, so the 96th call goes on. `countdown` is then loaded
// for the caller's state 2: 64 as a plain delay in event 16, 112 as the music fade in event 17.
template <typename Task>
void ReleaseCommand41(Script<Task>& s, int32_t countdown) {
  if (!s.AboveZero()) return;
  SetSlotParameter(s.g, s.stage, kLeaverSlot, 1);
  s.n = countdown;
  s.Next();
}

}  // namespace

// --- Constructors and runs ----------------------------------------------------------------------

GuestAddr IntermediateStageEventTask13::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructClosingEvent<IntermediateStageEventTask13>(
      g, task, stage, kIntermediateStageEventTask13Class, true);
}
GuestAddr IntermediateStageEventTask14::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructClosingEvent<IntermediateStageEventTask14>(
      g, task, stage, kIntermediateStageEventTask14Class, true);
}
GuestAddr IntermediateStageEventTask15::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructClosingEvent<IntermediateStageEventTask15>(
      g, task, stage, kIntermediateStageEventTask15Class, false);
}
GuestAddr IntermediateStageEventTask16::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructClosingEvent<IntermediateStageEventTask16>(
      g, task, stage, kIntermediateStageEventTask16Class, false);
}
GuestAddr IntermediateStageEventTask17::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructClosingEvent<IntermediateStageEventTask17>(
      g, task, stage, kIntermediateStageEventTask17Class, false);
}

// The watch list passed here decides which result words Step can read, so it has to match the
// kSlot8Result index that Step uses.
void IntermediateStageEventTask13::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatchSlot8, Step);
}
void IntermediateStageEventTask14::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatchEvent14, Step);
}
void IntermediateStageEventTask15::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatchSlot8, Step);
}
void IntermediateStageEventTask16::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatchSlot8, Step);
}
void IntermediateStageEventTask17::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatchSlot8, Step);
}

// --- Steps --------------------------------------------------------------------------------------

uint32_t IntermediateStageEventTask13::Step(Guest g, GuestAddr task) {
  Script<IntermediateStageEventTask13> s(g, task);
  switch (uint16_t(s.state)) {
    case 0:
      // Slot 8 is tested here because the result of CentreOnSlot8 below is ignored. Without the
      // test, an empty slot would still start the track and move on with the view unset.
      if (!s.Faded() || !PartyIdle(g) || !SlotFighter(g, kLeaverSlot)) break;
      RequestMusicTrack(g, 4, 0);
      CentreOnSlot8(s);
      s.Next();
      break;
    case 1:
      // The party was given command 4 in the state before; message 26 waits until it has carried
      // that out.
      if (!PartyIdle(g)) break;
      s.Push({26});
      s.Next();
      break;
    case 2:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, s.stage, kLeaverSlot, 67);
      s.n = 128;
      s.Next();
      break;
    case 3:
      // The countdown runs only once slot 8 is empty, and ends at exactly 0.
      if (s.Result(kSlot8Result) >= 0 || !s.ToZero()) break;
      s.Push({27});
      s.Next();
      break;
    case 4:
      if (!s.WindowIdle()) break;
      StageView(g, s.stage).exitFadeAlternate = 1;
      s.Next();
      break;
    case 5:
      // A deliberately empty pass: the exit fade flag set in state 4 stands for one full pass
      // before state 6 ends the stage.
      s.Next();
      break;
    case 6:
      Give(g, s.stage, {2, 1, RoleSlot0(g, s.stage)}, 7);
      MarkKindInBitSet(g, GetProgressData(g), kLeaverKind);
      EndStage(g, kEndWithClose);
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

uint32_t IntermediateStageEventTask14::Step(Guest g, GuestAddr task) {
  Script<IntermediateStageEventTask14> s(g, task);
  switch (uint16_t(s.state)) {
    case 0:
      // CentreOnSlot8 stands last because it writes the view and the party's commands. The tests
      // before it must hold first, or those writes would be repeated on every waiting pass.
      if (!s.Faded() || !PartyIdle(g) || !CentreOnSlot8(s)) break;
      s.Next();
      break;
    case 1:
      if (!PartyIdle(g)) break;
      SetSlotCommand(g, s.stage, kLeaverSlot, 67);
      s.Next();
      break;
    // The newcomers are created on the pass after slot 8 gets command 67, without waiting for it
    // to leave; that wait comes in state 3.
    case 2: {
      RequestMusicTrack(g, 7, 0);
      rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
      const GuestAddr record = frame.addr();
      // The record lies in a temporary guest stack frame, so it is cleared before the few fields
      // that matter are set. The same record then serves all three spawns.
      ClearSpawnRecord(g, record);
      SpawnRecord& r = g.ref<SpawnRecord>(record);
      r.flags = 0;
      r.level = kNewcomerLevel;
      r.controller = 0;
      for (uint32_t slot : {12u, 11u, 10u}) {
        const int32_t x = rex::ppc::AddW(s.view.edgeRight, kNewcomerOffset);
        SpawnFighter(g, record, kNewcomerKind, slot, x, 0);
      }
      Give(g, s.stage, {10, 11, 12}, 3);
      s.Next();
      break;
    }
    case 3:
      // The newcomers hold command 3 until slot 8 is empty and only then get command 4.
      if (s.Result(kSlot8Result) >= 0) break;
      Give(g, s.stage, {10, 11, 12}, 4);
      s.n = 32;
      s.Next();
      break;
    case 4:
      // Slot 11 alone is waited for; 10 and 12 may still be busy.
      if (s.Result(kSlot11Result) != kFinishedCommand || !s.AboveZero()) break;
      s.Push({30});
      s.Next();
      break;
    case 5:
      if (!s.WindowIdle()) break;
      // The three slots get different parameters, 1, 32 and 16, before the one command 68 that
      // they share.
      SetSlotParameter(g, s.stage, 12, 1);
      SetSlotParameter(g, s.stage, 11, 32);
      SetSlotParameter(g, s.stage, 10, 16);
      Give(g, s.stage, {10, 11, 12}, 68);
      s.n = 128;
      s.Next();
      break;
    case 6:
      // Only the 128 passes are waited for here; the newcomers' own results are not looked at.
      if (!s.AboveZero()) break;
      MarkKindInBitSet(g, GetProgressData(g), kLeaverKind);
      MarkKindInBitSet(g, GetProgressData(g), kNewcomerKind);
      EndStage(g, kEndPlain);
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

uint32_t IntermediateStageEventTask15::Step(Guest g, GuestAddr task) {
  Script<IntermediateStageEventTask15> s(g, task);
  switch (uint16_t(s.state)) {
    case 0:
      if (!PartyIdle(g) || !CentreOnSlot8(s)) break;
      s.Next();
      break;
    case 1:
      // The view must have arrived exactly on its target, not just near it, before message 33
      // opens.
      if (!PartyIdle(g) || s.w.currentCentre != s.w.targetCentre) break;
      s.Push({33});
      s.Next();
      break;
    case 2:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, s.stage, kLeaverSlot, 67);
      s.n = 64;
      s.Next();
      break;
    case 3:
      // The 64 passes start only when slot 8 is empty, so the stage ends that long after the
      // fighter has gone, however long its leaving took.
      if (s.Result(kSlot8Result) >= 0 || !s.AboveZero()) break;
      MarkKindInBitSet(g, GetProgressData(g), kLeaverKind);
      EndStage(g, kEndPlain);
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

uint32_t IntermediateStageEventTask16::Step(Guest g, GuestAddr task) {
  Script<IntermediateStageEventTask16> s(g, task);
  switch (uint16_t(s.state)) {
    case 0:
      StartCommand41(s);
      break;
    case 1:
      ReleaseCommand41(s, 64);
      break;
    case 2:
      // An empty slot 8 answers -1: the event waits for it.
      if (s.Result(kSlot8Result) != kFinishedCommand || !s.AboveZero()) break;
      EndStage(g, kEndPlain);
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

uint32_t IntermediateStageEventTask17::Step(Guest g, GuestAddr task) {
  Script<IntermediateStageEventTask17> s(g, task);
  switch (uint16_t(s.state)) {
    case 0:
      StartCommand41(s);
      break;
    case 1:
      ReleaseCommand41(s, kClosingFadePasses);
      break;
    case 2:
      // Faded is reached only once command 41 has finished, so the 112 passes loaded in state 1
      // begin to count from then.
      if (s.Result(kSlot8Result) != kFinishedCommand || !s.Faded()) break;
      s.Push({39});
      s.n = 64;
      s.Next();
      break;
    case 3:
      // The 64 passes loaded with message 39 count only after the window has become idle.
      if (!s.WindowIdle() || !s.AboveZero()) break;
      StageView(g, s.stage).exitFadeAlternate = 1;
      s.Next();
      break;
    case 4:
      s.Next();
      break;
    case 5:
      // Unlike event 13, the principal gets no command 7 here and no kind is marked.
      Give(g, s.stage, {2, 1}, 7);
      EndStage(g, kEndWithClose);
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
