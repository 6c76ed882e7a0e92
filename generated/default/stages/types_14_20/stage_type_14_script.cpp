// Stage type 14's event scripts: the kind-14 fighter's entrance and hand-over to the stage's
// controller (event 1), the party's formation and the hand-over to controller kind 37 (event 2),
// and the closing with the growth sequence, the banner and the progress mark (event 3). Each step
// commits its state latch, acts on its state and answers 1; a state that is done requests the
// next one. A fighter a state reads or writes that is not there is passed over; a wait on it does
// not hold.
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
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_14_20/stage_type_14.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Drives three scripted events as state machines that are stepped repeatedly, each step handling
// one state and leaving it only when its waits are met. The scripts rarely move fighters
// themselves: they set slot commands, push messages and shift the scroll window, then poll
// idleness, the message window, positions or the command word to see when the action is over. The
// slot-7 fighter links the events: event 1 spawns it and parks it under the stage's controller,
// event 2 gives it controller 37, and event 3 needs it standing idle before the closing starts.
// The counter n is reused from state to state, so a state that needs a count sets it before moving
// on.
constexpr uint32_t kHeldKind = 14, kEscortKind = 15, kPartyKind = 1;
constexpr uint32_t kHeld = StageType14::kHeldSlot;
constexpr int32_t kFadeFrames = 112;
constexpr uint32_t kExtraEscorts = 0x10;  // GameState word +968: six escorts instead of three

namespace cmd {
// These numbers must match the handler positions in StageType14::kCommands; changing one side
// alone would run a different handler.
constexpr int32_t kDone = 1, kTurnToB = 2, kEnterLeft = 4, kWalkInRight = 5, kWalkRight = 6,
                  kWalkOut = 7, kFormUp = 8, kAction66 = 9, kMessages1 = 10, kMessages2 = 11,
                  kGrowth = 12;
}  // namespace cmd

// Event 1's escorts of kind 15: the first three always, the last three with the option bit.
struct EscortPlace {
  uint8_t slot;
  int32_t x, z;
};
// The split at three is also a split by side: the first three start on the right and walk in with
// slot 7, the others wait on the left at x 128 for command 6.
constexpr auto kEscorts = std::to_array<EscortPlace>({
    {8, Fixed16(1216), 0},
    {9, Fixed16(1152), Fixed16(96)},
    {10, Fixed16(1216), Fixed16(192)},
    {11, Fixed16(128), 0},
    {12, Fixed16(128), Fixed16(96)},
    {13, Fixed16(128), Fixed16(192)},
});
constexpr size_t kFirstEscorts = 3;
// Where state 1 puts the extra escorts once the walk-in has stopped.
constexpr auto kExtraEscortX = std::to_array<int32_t>({Fixed16(128), Fixed16(160), Fixed16(96)});
static_assert(kEscorts.size() == kFirstEscorts + kExtraEscortX.size());

constexpr uint16_t kEscortController = 8;
constexpr uint8_t kEscortLevel = 20, kHeldLevel = 30;
constexpr int16_t kEscortValue = 5;

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
int32_t X(Guest g, GuestAddr f) {
  return O(g, f).body.position[0];
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}
// Sees only slots 0 to 5. Slot 7 and the escorts can still be busy, so a state that depends on
// slot 7 has to check it separately.
bool AllIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
bool ExtraEscorts(Guest g) {
  return (GameStateView(g).words[4] & kExtraEscorts) != 0;
}
// The event's end as the scripts of events 1 and 2 write it: no event, the view takes every
// fighter again, and GameState's +947 is 255.
template <typename Task>
void EndEvent(EventScript<Task>& s) {
  s.EndEvent();
  GameStateView(s.g).scriptByte947 = 255;
}

}  // namespace

// --- Event 1: the entrance ------------------------------------------------------------------

uint32_t StageType14Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType14Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      if (const GuestAddr f =
              SpawnStageFighter(g, kHeldKind, kHeld, Fixed16(1280), Fixed16(96), kHeldLevel, 0)) {
        ActorRecord& a = O(g, f).actor;
        a.gaugeFloorOn = 1;
        // The floor is an eighth of the maximum, rounded toward zero: a maximum of 1000 gives 125.
        a.gaugeFloor = int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), 8));
      }
      const size_t escorts = ExtraEscorts(g) ? kEscorts.size() : kFirstEscorts;
      for (size_t k = 0; k < escorts; ++k) {
        const EscortPlace& p = kEscorts[k];
        const GuestAddr f = SpawnStageFighter(g, kEscortKind, p.slot, p.x, p.z, kEscortLevel,
                                              kEscortController, kEscortValue);
        // A failed spawn returns 0 and gets no display; the remaining escorts are still tried.
        if (f) CreateAttachedDisplayKind2(g, f);
      }
      Give(g, stage, {10, 9, 8, 7}, cmd::kWalkInRight);
      s.n = 38;
      s.Next();
      break;
    }
    case 1: {
      // The count of 38 runs before the position wait so that the sound comes while slot 7 is
      // still walking. The guard plays it once, when n goes from 1 to 0.
      if (s.n > 0) {
        s.n = SubW(s.n, 1);
        if (s.n < 1) TriggerSoundEffect(g, 1052, 0);
      }
      const GuestAddr f7 = SlotFighter(g, kHeld);
      // Slot 7 starts at x 1280 and the state holds until it has come to 768 or less. An empty
      // slot 7 holds it too.
      if (!f7 || X(g, f7) > Fixed16(768)) break;
      // Shifts the window left to take in the party's side: a centre of 704 becomes 576. The
      // walk-in command must end in the same step, because slot 7's handler would otherwise set
      // the centre back to its own x minus 64.
      s.w.targetCentre = SubW(s.w.targetCentre, Fixed16(128));
      Give(g, stage, {10, 9, 8, 7}, cmd::kDone);
      Give(g, stage, {13, 12, 11}, cmd::kWalkRight);
      Give(g, stage, {2, 1, 0}, cmd::kEnterLeft);
      TriggerSoundEffect(g, 1001, 0);
      s.Push({1});
      s.n = kFadeFrames;
      s.Next();
      if (ExtraEscorts(g)) {
        // The three were spawned at the same x; now they are staggered at 128, 160 and 96, in
        // slots 11, 12 and 13, before walking right.
        for (size_t k = 0; k < kExtraEscortX.size(); ++k) {
          if (const GuestAddr f = SlotFighter(g, kEscorts[kFirstEscorts + k].slot)) {
            O(g, f).body.position[0] = kExtraEscortX[k];
          }
        }
      }
      break;
    }
    case 2:
      if (!s.WindowIdle()) break;
      // Asked only once the window is idle, so message 1 has to be over before the fade is
      // considered.
      if (!s.Faded()) break;
      s.Push({2});
      SetSlotCommand(g, stage, kHeld, cmd::kAction66);
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      // Ends action 66 from the state before, so that the walk out begins from the idle action.
      if (const GuestAddr f7 = SlotFighter(g, kHeld)) {
        StartFighterAction(g, f7, stage_fighter::kIdleAction);
      }
      RequestMusicTrack(g, 5, uint32_t(IntTimesConstantK(g, 1100)));
      SetMusicLevel(g, g.f32(addr::kCoordLow));
      // State 4 passes n to the music raise, which therefore starts from 0 after the level was set
      // low here.
      s.n = 0;
      SetSlotCommand(g, stage, kHeld, cmd::kWalkOut);
      s.Next();
      break;
    case 4: {
      if (!RaiseStageMusic(g, s.n, kFadeFrames)) break;
      // The walk out goes through command 2 before it reads 1, so this waits for both the walk and
      // the turn back.
      if (SlotCommandOf(g, stage, kHeld) != cmd::kDone) break;
      EndEvent(s);
      if (const GuestAddr f7 = SlotFighter(g, kHeld)) {
        ControllerFactory(g, f7, StageType14::kStageController);
        GameObject& o = O(g, f7);
        // Event 2 later writes 16 to both team fields, 255 to boxLists and 0 to areaExempt,
        // undoing what is set here. A field added to one place probably belongs in the other.
        o.actor.bytes249[1] = 0;
        o.actor.teamB = 255;
        o.actor.team = 255;
        o.small.boxLists = 0;
        o.actor.areaExempt = 1;
      }
      s.Next();
      break;
    }
    // The last state also requests a next one, which has no case: further steps do nothing and
    // still answer 1.
    default:
      break;
  }
  return 1;
}

// --- Event 2: the formation -----------------------------------------------------------------

uint32_t StageType14Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType14Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      if (!AllIdle(g)) break;
      const GuestAddr f7 = SlotFighter(g, kHeld);
      // Kind 0 replaces the stage's controller for the length of the formation; state 1 then
      // installs kind 37.
      if (f7) ControllerFactory(g, f7, 0);
      Give(g, stage, {2, 1, 0}, cmd::kFormUp);
      s.Push({3});
      s.view.scrollRight = Fixed16(28672);
      // The command given above reads the centre when it runs, so the party forms up around this
      // new value: slot 7 at x 1000 gives 904. Without slot 7 the old centre stays.
      if (f7) s.w.targetCentre = SubW(X(g, f7), Fixed16(96));
      s.w.targetHalfWidth = 0;
      s.Next();
      break;
    }
    case 1: {
      // Waits for exact equality, so the window must have fully arrived before the participants
      // are released.
      if (s.w.targetCentre != s.w.currentCentre) break;
      if (!AllIdle(g) || !s.WindowIdle()) break;
      StageTask::ReleaseScrollParticipants(g, task);
      if (const GuestAddr f7 = SlotFighter(g, kHeld)) {
        GameObject& o = O(g, f7);
        o.actor.teamB = 16;
        o.actor.areaFlags = 0;
        o.actor.secondRange = 1;
        o.actor.areaExempt = 0;
        o.actor.team = 16;
        o.small.boxLists = 255;
        CreateAttachedDisplayKind0(g, f7);
        ControllerFactory(g, f7, 37);
      }
      // Event 2 clears the event itself and does not call EndEvent; the scroll participants were
      // already released above.
      GameStateView(g).stageEvent = 0;
      GameStateView(g).scriptByte947 = 255;
      s.Next();
      break;
    }
    default:
      break;
  }
  return 1;
}

// --- Event 3: the closing -------------------------------------------------------------------

uint32_t StageType14Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType14Task3> s(g, task);
  const GuestAddr stage = s.stage;
  const int32_t p0 = StageTask::GetPrincipalSlot0(g, task);
  switch (s.state) {
    case 0: {
      if (!AllIdle(g)) break;
      const GuestAddr f7 = SlotFighter(g, kHeld);
      // AllIdle does not cover slot 7, hence the separate test that it is present and in its idle
      // action.
      if (!f7 || CurrentAction(g, f7) != stage_fighter::kIdleAction) break;
      s.view.scrollLeft = 0;
      s.view.scrollRight = Fixed16(28672);
      // Slot 7 becomes the middle of the formation, and its own place is measured from where it
      // now stands.
      s.w.targetCentre = X(g, f7);
      SetSlotCommand(g, stage, kHeld, cmd::kFormUp);
      Give(g, stage, {2, 1, p0, 0}, cmd::kFormUp);
      s.Push({4});
      s.Next();
      break;
    }
    case 1:
      if (!s.WindowIdle()) break;
      // A first principal slot word that names no fighter slot has nowhere to spawn.
      if (!PrincipalFighter(g, stage, 0) && p0 >= 0 && uint32_t(p0) < kStageFighterSlots) {
        // Enters from 128 left of the view's left edge, so a missing first principal appears
        // outside the view; a fighter already there is left alone.
        SpawnStageFighter(g, kPartyKind, p0, SubW(s.view.edgeLeft, Fixed16(128)), Fixed16(96),
                          kHeldLevel, 2);
        TriggerSoundEffect(g, 1005, 0);
      }
      s.Next();
      break;
    case 2: {
      if (!AllIdle(g)) break;
      // The turn needs the first principal fighter's x: without it the script waits.
      const GuestAddr f0 = PrincipalFighter(g, stage, 0);
      if (!f0) break;
      // The parameter is set before the command because command 2 reads it to know where to turn.
      SetSlotParameter(g, stage, kHeld, X(g, f0));
      SetSlotCommand(g, stage, kHeld, cmd::kTurnToB);
      Give(g, stage, {2, 1, p0}, cmd::kMessages1);
      s.Next();
      break;
    }
    case 3:
      if (!s.WindowIdle()) break;
      // State 2 left an x in this parameter, so it is cleared before the growth sequence starts on
      // the same slot.
      SetSlotParameter(g, stage, kHeld, 0);
      SetSlotCommand(g, stage, kHeld, cmd::kGrowth);
      s.n = kFadeFrames;
      s.Next();
      break;
    case 4:
      // A result of 0 or more holds the state; the fade is asked about only after it has gone
      // negative.
      if (s.Result(StageType14Task3::kSlot7) >= 0) break;
      if (!s.Faded()) break;
      Give(g, stage, {2, 1, p0}, cmd::kMessages2);
      s.Next();
      break;
    case 5:
      // Relies on n being 0 on entry. Setting it to 48 keeps the track from being requested again
      // while the window is still busy.
      if (s.n == 0) {
        RequestMusicTrack(g, 4, 0);
        s.n = 48;
      }
      if (!s.WindowIdle()) break;
      if (!s.ToZero()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 5);
      // Counted down in state 6, but only after the banner has gone back to idle.
      s.n = 32;
      s.Next();
      break;
    case 6:
      if (StageView(g, stage).banner.state.current != StageBanner::kIdle) break;
      // Stands before the countdown test, so the request is repeated on each step until that test
      // passes. The kind is marked and the result written only afterwards, once.
      RequestResourceSetFiles(g, int8_t(GameStateView(g).nextStageType));
      if (!s.ToZero()) break;
      MarkKindInBitSet(g, GetProgressData(g), int32_t(kHeldKind));
      GameStateView(g).scriptByte945 = -1;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
