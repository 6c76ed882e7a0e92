// Stage type 24's event scripts: the opponent's entrance (event 1), the enemy group's dialogue
// with the view's limits set around the final scroll position (event 2), and the second group,
// the newcomer's fade-in, the party's first fighter brought back and the hand-over (event 3).
// Each step commits its state latch, acts on its state and answers 1; a state that is done
// requests the next one. A fighter a state reads or writes that is not there is passed over: a
// wait on it does not hold, writes through it are skipped, and the rest of the step runs.
#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "stages/shape/event_cast.h"
#include "stages/types_21_33/stage_type_24.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Drives three events as state machines that advance at most one state per call. A state leaves
// the switch early while its condition is not met and calls Next when it is through. Orders go out
// as slot commands and parameters, answers come back in the task's result words, and the view is
// led by setting the window's target centre and waiting for the current one to meet it. Events 2
// and 3 open the play range in their first state and narrow it in their last.
constexpr int32_t kFarRight = Fixed16(28672);       // the play range opened wide
constexpr int32_t kLimitFloor = Fixed16(128);       // the left limit goes no lower ...
constexpr int32_t kLimitFloorRight = Fixed16(896);  // ... and the right one is then this
constexpr int32_t kEntryHalfWidth = Fixed16(64);
constexpr int32_t kTargetHalfWidth = Fixed16(160);
constexpr int32_t kRampFrames = 256;
constexpr int32_t kRampBelow = 128;
// Kept below kRampFrames: state 5 of event 3 lowers both counts, and the music has to reach zero
// before state 6 requests the next track.
constexpr int32_t kMusicFadeTicks = 112;
constexpr int32_t kMarkedKind = 23;
constexpr uint32_t kOpponent = StageType24::kOpponentSlot, kLeader = StageType24::kLeaderSlot;

// The opponent of event 1, the groups' kinds, and the party's first fighter.
constexpr uint32_t kOpponentKind = 10, kLeaderKind = 14, kMemberKind = 23, kPartyKind = 1;
constexpr uint8_t kOpponentLevel = 40, kOpponentTeam = 24, kGroupLevel = 30, kPartyLevel = 35;
constexpr uint16_t kOpponentController = 14, kMemberController = 16, kPartyController = 2;
constexpr int16_t kMemberValue = 5;

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}
void Param(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t b) {
  for (int32_t slot : slots) SetSlotParameter(g, stage, slot, b);
}
// Covers slots 0 to 5 only, with 0 meaning none is busy, so the opponent in slot 7 needs a test of
// its own.
bool IdleFighters(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
bool AtTarget(const ScrollWindow& w) {
  return w.targetCentre == w.currentCentre;
}
// The x of a slot's fighter, or `otherwise` without one.
int32_t XOf(Guest g, uint32_t slot, int32_t otherwise) {
  const GuestAddr f = SlotFighter(g, slot);
  return f ? int32_t(O(g, f).body.position[0]) : otherwise;
}
void SetPlayRange(PlayWork& view, int32_t left, int32_t right) {
  view.scrollLeft = left;
  view.scrollRight = right;
}

}  // namespace

// --- Event 1: the opponent's entrance ------------------------------------------------------------

uint32_t StageType24Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType24Task1> s(g, task);
  switch (s.state) {
    case 0: {
      // The floor is set in the same step as the spawn; a gauge maximum of 800 gives a floor of
      // 100.
      SetGaugeFloor(
          g,
          SpawnTeamFighter(g, kOpponentKind, int32_t(kOpponent), s.w.targetCentre, Fixed16(96),
                           kOpponentLevel, kOpponentTeam, kOpponentController),
          StageType24::kWornDownPart);
      Give(g, s.stage, {int32_t(kOpponent), 2, 1, 0}, 3);
      s.Next();
      break;
    }
    case 1:
      if (StageView(g, s.stage).stageFader.idle == 0) break;
      Give(g, s.stage, {int32_t(kOpponent), 2, 1, 0}, 4);
      s.Next();
      break;
    case 2:
      if (s.Result(kSlot7) != 1) break;
      s.Push({40});
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      s.EndEvent();
      RejoinView(g, SlotFighter(g, kOpponent));
      s.Next();
      break;
    default:
      break;  // 4: the script rests
  }
  return 1;
}

// --- Event 2: the enemy group -------------------------------------------------------------------

uint32_t StageType24Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType24Task2> s(g, task);
  const GuestAddr stage = s.stage;
  // Slot 15 gets no fighter and no command in this script, so its parameter can carry the value
  // from state 2 to state 10, where a local would be lost between calls.
  constexpr uint32_t kSavedCentre = 15;  // B[15] keeps the centre the group arrived at
  switch (s.state) {
    case 0: {
      if (!s.Faded() || !IdleFighters(g)) break;
      const GuestAddr f = SlotFighter(g, kOpponent);
      if (!f || CurrentAction(g, f) != stage_fighter::kIdleAction) break;
      Give(g, stage, {int32_t(kOpponent), 2, 1, 0}, 4);
      SetPlayRange(s.view, 0, kFarRight);
      s.w.targetHalfWidth = 0;
      s.Next();
      break;
    }
    case 1:
      if (s.Result(kSlot7) != 1) break;
      s.Push({41});
      s.Next();
      break;
    case 2: {
      if (!s.WindowIdle()) break;
      const int32_t x = AddW(s.view.edgeRight, Fixed16(512));
      SpawnStageFighter(g, kLeaderKind, int32_t(kLeader), x, 0, kGroupLevel, 0);
      for (int32_t slot : {12, 11, 10, 9}) {
        const GuestAddr f = SpawnStageFighter(g, kMemberKind, slot, x, 0, kGroupLevel,
                                              kMemberController, kMemberValue);
        // Slot 9 goes without the display, and a spawn that answers 0 leaves nothing to attach one
        // to.
        if (f && slot != 9) CreateAttachedDisplayKind2(g, f);
      }
      RequestMusicTrack(g, 5, 0);
      SetSlotCommand(g, stage, int32_t(kLeader), 12);
      // Slot 9 is left out here and gets command 13 in state 6, after messages 42 to 44.
      Give(g, stage, {10, 11, 12}, 13);
      // Has to precede the shift below; saved afterwards, it would make state 10 return the view
      // 128.0 too far left.
      SetSlotParameter(g, stage, kSavedCentre, s.w.targetCentre);
      s.w.targetCentre = SubW(s.w.targetCentre, Fixed16(128));
      s.n = 96;
      s.Next();
      break;
    }
    case 3:
      if (!s.AboveZero()) break;
      Give(g, stage, {2, 1, 0}, 9);
      s.n = 64;
      s.Next();
      break;
    case 4: {
      s.n = SubW(s.n, 1);
      const GuestAddr leader = SlotFighter(g, kLeader);
      // The count goes on falling below zero while the leader's result is awaited, so the test is
      // for less than 1 and not for exactly 0. From 64 the count first lets the step through on
      // the 64th call.
      if (s.n >= 1 || s.Result(kSlot13) != 1 || !leader) break;
      const int32_t x = O(g, leader).body.position[0];
      // Slot 7's parameter takes the leader's x now, but its command 2 waits for state 5, when the
      // view has arrived. With the leader at 900.0 the view goes to 804.0.
      SetSlotParameter(g, stage, int32_t(kOpponent), x);
      s.w.targetCentre = SubW(x, Fixed16(96));
      s.Next();
      break;
    }
    case 5:
      if (!AtTarget(s.w)) break;
      SetSlotCommand(g, stage, int32_t(kOpponent), 2);
      s.Push({42, 43, 44});
      s.Next();
      break;
    case 6:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 9, 13);
      s.Next();
      break;
    case 7:
      if (s.Result(kSlot9) != 14) break;
      s.Push({45});
      s.Next();
      break;
    case 8:
      // Stands ahead of the window test, so each waiting step puts 4 back until the message is
      // over.
      SetSlotParameter(g, stage, 9, 4);
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, int32_t(kOpponent), 9);
      s.Push({46});
      s.Next();
      break;
    case 9:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, int32_t(kLeader), 32);
      SetSlotCommand(g, stage, int32_t(kLeader), 16);
      SetSlotParameter(g, stage, int32_t(kOpponent), 16);
      SetSlotCommand(g, stage, int32_t(kOpponent), 15);
      s.Next();
      break;
    case 10: {
      if (s.Result(kSlot9) >= 0) break;
      // Undoes the view moves of states 2 and 4 together. The same centre goes into the parameters
      // of slots 7 and 10 to 12; slot 7 gets command 2 at once, the others in state 11.
      s.w.targetCentre = int32_t(SlotParameterOf(g, stage, kSavedCentre));
      Give(g, stage, {10, 11, 12, 2, 1, 0}, 11);
      Param(g, stage, {int32_t(kOpponent), 10, 11, 12}, s.w.targetCentre);
      SetSlotCommand(g, stage, int32_t(kOpponent), 2);
      s.Next();
      break;
    }
    case 11:
      if (!AtTarget(s.w)) break;
      Give(g, stage, {10, 11, 12}, 2);
      s.Push({47});
      SetSlotParameter(g, stage, int32_t(kLeader), 4);
      SetSlotCommand(g, stage, int32_t(kLeader), 69);
      s.Next();
      break;
    case 12:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, int32_t(kOpponent), 17);
      s.Next();
      break;
    case 13:
      if (s.Result(kSlot7) >= 0) break;
      s.w.targetCentre = SubW(s.w.targetCentre, Fixed16(96));
      s.Next();
      break;
    case 14: {
      if (!AtTarget(s.w)) break;
      const int32_t t = s.w.targetCentre;
      // At 640.0 the range is 256.0 to 1024.0. At 448.0 the left limit would be 64.0, so 128.0 and
      // 896.0 replace the pair and the width stays 768.0.
      SetPlayRange(s.view, SubW(t, Fixed16(384)), AddW(t, Fixed16(384)));
      // The limits stay inside the stage's left end.
      if (s.view.scrollLeft < kLimitFloor) SetPlayRange(s.view, kLimitFloor, kLimitFloorRight);
      s.EndEvent();
      s.Next();
      break;
    }
    default:
      break;  // 15: the script rests
  }
  return 1;
}

// --- Event 3: the newcomer ----------------------------------------------------------------------

uint32_t StageType24Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType24Task3> s(g, task);
  const GuestAddr stage = s.stage;
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  switch (s.state) {
    case 0:
      if (!IdleFighters(g)) break;
      Give(g, stage, {2, 1, 0}, 4);
      SetPlayRange(s.view, 0, kFarRight);
      s.w.targetHalfWidth = 0;
      s.Next();
      break;
    case 1: {
      if (!IdleFighters(g)) break;
      const int32_t x = AddW(s.view.edgeRight, Fixed16(512));
      SpawnStageFighter(g, kOpponentKind, int32_t(kOpponent), x, 0, kGroupLevel, 0);
      SpawnStageFighter(g, kLeaderKind, int32_t(kLeader), x, 0, kGroupLevel, 0);
      SpawnStageFighter(g, kMemberKind, 12, x, 0, kGroupLevel, 0, kMemberValue);
      Give(g, stage, {12, int32_t(kLeader), int32_t(kOpponent)}, 18);
      TriggerSoundEffect(g, 1015, 0);
      s.Next();
      break;
    }
    case 2:
      if (s.Result(kSlot12) >= 0) break;
      Give(g, stage, {2, 1, 0}, 4);
      // Without an opponent the target stays as it is, which gives state 3 no new place to wait
      // for.
      s.w.targetCentre = XOf(g, kOpponent, s.w.targetCentre);
      s.Next();
      break;
    case 3:
      if (!AtTarget(s.w)) break;
      s.Push({48, 49, 50});
      s.Next();
      break;
    case 4:
      if (!s.WindowIdle()) break;
      SpawnNewcomer(g, AddW(s.view.edgeRight, Fixed16(256)));
      SetSlotCommand(g, stage, int32_t(kNewcomerSlot), 3);
      Give(g, stage, {2, 1, 0}, 8);
      SetSlotCommand(g, stage, int32_t(kOpponent), 20);
      SetSlotCommand(g, stage, int32_t(kLeader), 19);
      // The script's count and the newcomer's parameter both start at 256, so a change to one
      // belongs in the other too.
      s.n = kRampFrames;
      SetSlotParameter(g, stage, int32_t(kNewcomerSlot), kRampFrames);
      // The current half-width is written as well as the target, so the window jumps to 64.0 and
      // opens to 160.0 from there.
      s.w.currentHalfWidth = kEntryHalfWidth;
      s.w.targetHalfWidth = kTargetHalfWidth;
      block.commandCounter = kMusicFadeTicks;
      s.Next();
      break;
    case 5: {
      // The test stops the music count at 0 and leaves the level alone afterwards. The first pass
      // sets the level for 111, the 112th the level for 0.
      if (block.commandCounter > 0) {
        block.commandCounter = block.commandCounter - 1;
        SetMusicLevel(g, rex::ppc::MulS(float(int32_t(block.commandCounter)),
                                        g.f32(kStageMusicLevelPerPass)));
      }
      const GuestAddr newcomer = SlotFighter(g, kNewcomerSlot);
      const float one = g.f32(addr::kCoordHigh);
      const int32_t n = s.n;
      // Counts 256 to 128, the first 129 calls, leave the fade untouched; counts 127 to 1 set it
      // on each call.
      if (n < kRampBelow) SetNewcomerFade(g, newcomer, FadeAtCount(g, n));
      // Given again on every call of the ramp; on the last one command 6 replaces it within the
      // same step.
      SetSlotCommand(g, stage, int32_t(kNewcomerSlot), 5);
      s.n = SubW(n, 1);
      if (s.n >= 1) break;
      SetSlotCommand(g, stage, int32_t(kNewcomerSlot), 6);
      SetNewcomerFade(g, newcomer, one);
      s.Next();
      break;
    }
    case 6: {
      RequestMusicTrack(g, 2, 0);
      // The pause before the hand-over, cut to 16 below when the first fighter had to be spawned.
      s.n = 64;
      const int32_t p0 = StageTask::GetPrincipalSlot0(g, task);
      // A principal slot word that names no fighter slot is no slot to fill.
      if (p0 >= 0 && uint32_t(p0) < kStageFighterSlots && !SlotFighter(g, uint32_t(p0))) {
        // 384.0 left of the centre is also the left limit that state 7 sets, so the fighter starts
        // on the edge of the coming range.
        SpawnStageFighter(g, kPartyKind, p0, SubW(s.w.targetCentre, Fixed16(384)), Fixed16(96),
                          kPartyLevel, kPartyController);
        SetSlotCommand(g, stage, p0, 4);
        s.n = 16;
        TriggerSoundEffect(g, 1005, 0);
      }
      s.Next();
      break;
    }
    case 7:
      // Tested before the count is lowered, so a busy fighter in slots 0 to 5 halts the count
      // itself.
      if (!IdleFighters(g)) break;
      s.n = SubW(s.n, 1);
      if (s.n >= 1) break;
      SetPlayRange(s.view, SubW(s.w.targetCentre, Fixed16(384)),
                   AddW(s.w.targetCentre, Fixed16(384)));
      MarkKindInBitSet(g, GetProgressData(g), kMarkedKind);
      // Written after the range and the mark because it releases the stage: phase 2 holds until
      // the event number reads 8 and then requests phase 100.
      GameStateView(g).stageEvent = StageType24::kHandOverEvent;
      s.Next();
      break;
    default:
      break;  // 8: the script rests
  }
  return 1;
}

}  // namespace qf
