// Stage type 10's two event tasks: construction, runs and scripts.
#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_07_13/stage_type_10.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

static_assert(StageType10Task8::kWatched.size() == std::size(StageType10Task8{}.results));
static_assert(StageType10Task1::kWatched.size() == std::size(StageType10Task1{}.results));

// Event 8's spawns: the kind-19 fighter with the stage's controller, then three kind-15 fighters
// with controller kind 8 (16.16 offsets from the view's target centre).
constexpr int32_t kOpeningCentre = Fixed16(512);
// With the centre of 512 that Construct stores, the foe is placed at x 896 and the guards at x
// 864.
constexpr int32_t kFoeAhead = Fixed16(384);
constexpr int32_t kGuardsAhead = Fixed16(352);
constexpr int32_t kMiddleLane = Fixed16(96);
constexpr uint32_t kFoeKind = 19, kGuardKind = 15;
constexpr uint8_t kFoeLevel = 15, kGuardLevel = 20;
constexpr uint16_t kFoeController = StageType10::kStageController;
constexpr uint16_t kGuardController = 8;
struct GuardSpawn {
  uint32_t slot;
  int32_t z;
};
constexpr auto kGuards = std::to_array<GuardSpawn>({{8, 0}, {9, 0}, {10, kMiddleLane}});
constexpr uint32_t kPlaceCommand = 3, kWalkUpCommand = 4, kTurnCommand = 2, kSendOffCommand = 5;
constexpr uint32_t kPartySlots[] = {2, 1, 0};

// Event 1.
constexpr int32_t kCue = 997;
constexpr int32_t kOpenRight = Fixed16(28672);
constexpr int32_t kMusicTrack = 8;
constexpr int32_t kMusicTrackUnits = 2170;
constexpr int16_t kControllerDone = StageType10ControllerKind49::kDone;
constexpr int16_t kControllerFleeing = StageType10ControllerKind49::kFleeing;

float Level(Guest g, GuestAddr at) {
  return g.ref<be<float>>(at);
}

// One pass of event 1's cross-fade at countdown n: the music at K x n, the task's cue at the
// rest of the full level; then n - 1 (down) or n + 1 (up) stored.
void CrossFade(EventScript<StageType10Task1>& e, int32_t by) {
  const float m = MulS(Level(e.g, kStageMusicLevelPerPass), float(int32_t(e.n)));
  SetMusicLevel(e.g, m);
  // The cue gets what the music leaves of the level at kCoordHigh, so the two add up to it. At n =
  // 0 the music's share is 0 and the cue has the whole level.
  CueSlotSetLevel(e.g, AddrOf(e.task, &StageType10Task1::cue),
                  SubS(Level(e.g, addr::kCoordHigh), m));
  // Stored after both levels are set, so they belong to the old n, while the caller's next test
  // sees the new one.
  e.n = AddW(e.n, by);
}

// Both routes of event 1 call this just before setting n to 0, so the track is requested before
// the upward cross-fade begins.
void RestoreMusic(Guest g) {
  RequestMusicTrack(g, kMusicTrack, uint32_t(IntTimesConstantK(g, kMusicTrackUnits)));
  SetMusicLevel(g, Level(g, addr::kCoordLow));
}

// The end of event 1: play goes on, the view takes every fighter again, GameState's +947 set, and
// the task's cue stopped (the stage frees the task without a destructor).
void EndEvent1(EventScript<StageType10Task1>& e) {
  e.EndEvent();
  GameStateView(e.g).scriptByte947 = 0xFF;
  CueStopAndRelease(e.g, AddrOf(e.task, &StageType10Task1::cue));
  e.Goto(StageType10Task1::kFinished);
}

}  // namespace

// The target centre and half width are written before the snap. State 0 of Step reads the same
// centre to place the fighters, so changing it here moves the whole cast.
GuestAddr StageType10Task8::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType10Task8>(g, task, stage, kStageType10Task8Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kOpeningCentre;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  return task;
}

// State 0 places the cast in a single pass, state 1 counts the wait down and ends the event, and
// any later state does nothing.
uint32_t StageType10Task8::Step(Guest g, GuestAddr task) {
  EventScript<StageType10Task8> e(g, task);
  switch (uint16_t(e.state)) {
    case 0: {
      rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
      const GuestAddr rec = frame.addr();
      ClearSpawnRecord(g, rec);
      SpawnRecord& r = g.ref<SpawnRecord>(rec);
      r.flags = SpawnRecord::kFlagKeepTeam;
      r.level = kFoeLevel;
      r.controller = kFoeController;
      r.team = 0;
      const GuestAddr foe = SpawnFighter(g, rec, kFoeKind, StageType10::kFoeSlot,
                                         AddW(e.w.targetCentre, kFoeAhead), 0);
      // A failed spawn only skips the fighter's extras; the script carries on. Event 1 later waits
      // for as long as slot 7 has no fighter.
      if (foe) {
        g.ref<GameObject>(foe).actor.areaExempt = 1;
        CreateAttachedDisplayKind0(g, foe);
      }
      // The same record is reused for the guards: flags, level and controller are rewritten here,
      // while the team of 0 set for the foe is not set again.
      r.flags = 0;
      r.level = kGuardLevel;
      r.controller = kGuardController;
      for (const GuardSpawn& s : kGuards) {
        const GuestAddr f =
            SpawnFighter(g, rec, kGuardKind, s.slot, AddW(e.w.targetCentre, kGuardsAhead), s.z);
        if (f) CreateAttachedDisplayKind2(g, f);
      }
      for (uint32_t slot : kPartySlots) SetSlotCommand(g, e.stage, int32_t(slot), kPlaceCommand);
      e.n = kWait;
      e.Next();
      break;
    }
    case 1:
      if (e.ToZero()) {
        e.EndEvent();
        e.Next();
      }
      break;
    default:
      break;
  }
  return 1;
}

GuestAddr StageType10Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType10Task1>(g, task, stage, kStageType10Task1Class, 1, false);
  const GuestAddr cue = AddrOf(task, &StageType10Task1::cue);
  // The cue slot is initialised before the sound call is given it, and the cue's level is set only
  // after that call.
  CueSlotInit(g, cue);
  StageTask::CaptureScrollParticipants(g, task);
  StageView(g, stage).slotCommandBlock.tickCountdown = kFadePasses;
  PlaySoundEffectById(g, kCue, cue);
  CueSlotSetLevel(g, cue, Level(g, addr::kCoordLow));
  return task;
}

// State 0 fades the music down and starts the walk-up; state 1 picks the route from the slot-7
// controller's state. States 2 and 3 send off a foe that is already done, state 4 lets it flee.
// Both routes fade the music back up and finish through EndEvent1.
uint32_t StageType10Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType10Task1> e(g, task);
  const GuestAddr foe = SlotFighter(g, StageType10::kFoeSlot);
  switch (uint16_t(e.state)) {
    case 0: {
      // The pass that brings n to 0 goes straight on to the tests below: at n = 1 the music is set
      // to K x 1, 0 is stored, and the break is not taken.
      if (e.n > 0) {
        CrossFade(e, -1);
        if (e.n > 0) break;
      }
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      // The walk-up needs the slot-7 fighter: without it the event waits.
      if (!foe) break;
      e.view.scrollLeft = 0;
      e.view.scrollRight = kOpenRight;
      for (uint32_t slot : kPartySlots) SetSlotCommand(g, e.stage, int32_t(slot), kWalkUpCommand);
      // Reads the foe's position, so it must stay below the null test. With a half width of 0 the
      // target is the foe's x alone.
      e.w.targetCentre = g.ref<GameObject>(foe).body.position[0];
      e.w.targetHalfWidth = 0;
      e.Next();
      break;
    }
    case 1: {
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      if (!foe) break;
      const GuestAddr ctl = HandleGet(g, AddrOf(foe, &GameObject::controlLink));
      // Message 1 comes first on both routes; message 3 follows if the controller is done, message
      // 2 otherwise. A missing controller takes the second route.
      e.Push({1});
      if (ctl && uint16_t(g.ref<FighterController>(ctl).parameter) == uint16_t(kControllerDone)) {
        e.Push({3});
        e.Goto(2);
        break;
      }
      SetSlotCommand(g, e.stage, int32_t(StageType10::kFoeSlot), kTurnCommand);
      // The parameter of the turn command is the foe's own x at this moment.
      SetSlotParameter(g, e.stage, int32_t(StageType10::kFoeSlot),
                       g.ref<GameObject>(foe).body.position[0]);
      // Without a controller the fighter only turns; there is no state to hand over.
      if (ctl) {
        FighterController& c = g.ref<FighterController>(ctl);
        // This is the only place shown that starts the fleeing state. The controller's Step acts
        // on it at its next pass, and the timer is cleared as it is for a fresh controller.
        c.parameter = kControllerFleeing;
        c.viewTargetTimer = 0;
      }
      e.Push({2});
      RestoreMusic(g);
      e.n = 0;
      e.Goto(4);
      break;
    }
    case 2:
      // The send-off command is held back until the message window is idle, and the music restarts
      // only then.
      if (!e.WindowIdle()) break;
      SetSlotCommand(g, e.stage, int32_t(StageType10::kFoeSlot), kSendOffCommand);
      RestoreMusic(g);
      e.n = 0;
      e.Next();
      break;
    case 3:
      // The test includes kFadePasses itself, so counting up from 0 takes kFadePasses + 1 passes.
      if (e.n <= kFadePasses) {
        CrossFade(e, 1);
        break;
      }
      // First and last slot are the same, so this counts slot 7 alone: the event stays open until
      // the foe is gone.
      if (CountLiveSlots(g, GetGameState(g), int32_t(StageType10::kFoeSlot),
                         int32_t(StageType10::kFoeSlot)) != 0) {
        break;
      }
      EndEvent1(e);
      break;
    case 4:
      // Tested on each pass, so a message shown during the fade pauses it. Unlike state 3, this
      // route does not wait for slot 7 to empty: the foe may still be running when the event ends.
      if (!e.WindowIdle()) break;
      if (e.n <= kFadePasses) {
        CrossFade(e, 1);
        break;
      }
      // Replaces the kFadePasses + 1 that the finished fade leaves in n.
      e.n = kAfterFade;
      EndEvent1(e);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
