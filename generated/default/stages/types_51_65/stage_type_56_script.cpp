// Stage type 56's event scripts (StageType56Task1..3::Step). Each step commits the step latch,
// acts on the current step and answers 1; a step that is done requests the next one. A fighter a
// step reads or writes that is not there is passed over (its writes skipped, the step's other
// actions run); a wait on it does not hold.
#include <array>
#include <initializer_list>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_51_65/stage_type_56.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kPlayRange =
    Fixed16(512);  // the play range around the view centre after an event
// Together with a left bound of 0 this opens the scroll range to its full width, so the view can
// follow a scripted centre wherever it goes; OpenPlayRange narrows it again when play resumes.
constexpr int32_t kOpenRight = Fixed16(32767);

namespace cmd {
// The numbers are what SetSlotCommand hands on to a slot, so changing one here changes which
// command the slot receives.
constexpr int32_t kTurn = 2, kStand = 3, kStop = 4, kEnter = 6, kWalkIn = 7, kWalkRight = 8;
constexpr int32_t kIntoPlay = 10, kBackAway = 11, kRunPast = 12, kFormation = 13, kStrike = 16;
constexpr int32_t kFall = 17, kGather = 18, kCharge = 19, kGlow = 22, kRecover = 23, kChoice = 24;
}  // namespace cmd

void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}

// The view's play range after an event: 512.0 either side of PlayWork's centre.
void OpenPlayRange(PlayWork& view) {
  // Both bounds come from the centre as it stands in this pass, so a call belongs after the view
  // has settled: a centre of 780.0 gives 268.0 to 1292.0.
  view.scrollLeft = SubW(view.centreX, kPlayRange);
  view.scrollRight = AddW(view.centreX, kPlayRange);
}

GameObject& Object(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}

// --- Event 2's sounds and music ------------------------------------------------------------------

// The sound at 184 frames before the end of step 4, by the kind of the first of slots 1 and 2
// that holds a fighter (kinds without a row are silent).
struct KindSound {
  uint8_t kind;
  int32_t sound;
};
constexpr auto kCheerSounds = std::to_array<KindSound>({
    {1, 149},
    {2, 590},
    {3, 613},
    {4, 614},
    {5, 123},
    {7, 590},
});

// Slot 2 counts only when slot 1 is empty. If slot 1 holds a kind without a row, such as 6,
// nothing sounds even when slot 2 holds kind 1.
void CheerByKind(Guest g) {
  GuestAddr f = SlotFighter(g, 1);
  if (!f) f = SlotFighter(g, 2);
  if (!f) return;
  const uint8_t kind = Object(g, f).body.kind;
  // The loop does not stop at a match, so a kind must have no more than one row or its sounds
  // would be triggered together.
  for (const KindSound& s : kCheerSounds) {
    if (s.kind == kind) TriggerSoundEffect(g, s.sound, 0);
  }
}

// One frame of event 2's music fade: the counter lowered and the level set from the new value.
void LowerMusic(Guest g, be<int32_t>& n) {
  // Lowering comes first, so a counter of 112 sets its first level from 111, and the pass that
  // reaches 0 sets level 0.
  n = SubW(n, 1);
  SetMusicLevel(g, rex::ppc::MulS(g.ref<be<float>>(kStageMusicLevelPerPass), float(int32_t(n))));
}

}  // namespace

// --- Event 1 -------------------------------------------------------------------------------------

uint32_t StageType56Task1::Step(Guest g, GuestAddr task) {
  constexpr int32_t kWalkInFrames = 144, kPause = 32;
  constexpr uint8_t kLevel = 80;
  constexpr uint16_t kController = 37;
  constexpr int32_t kSpawnX = Fixed16(1024);
  EventScript<StageType56Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      if (const GuestAddr f = SpawnStageFighter(g, StageType56::kHeldKind, StageType56::kHeldSlot,
                                                kSpawnX, 0, kLevel, kController)) {
        ActorRecord& a = Object(g, f).actor;
        a.gaugeFloorOn = 1;
        // The floor is a quarter of the fighter's own maximum in whole numbers: 1002 gives 250.
        // Event 2 refills the gauge but leaves this floor switched on.
        a.gaugeFloor = int16_t(rex::ppc::DivS32(a.gaugeAMax, 4));
      }
      Give(g, stage, {7, 2, 1, 0}, cmd::kEnter);
      s.n = kWalkInFrames;
      s.Next();
      return 1;
    }
    case 1:
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1, 0}, cmd::kStop);
      s.Push({1});
      s.n = kPause;
      // There is no step 2. Next would request it, and the default branch would then leave the
      // event waiting for good.
      s.Goto(3);
      return 1;
    case 3: {
      // The window is tested before the counter, so the pause of 32 does not begin until message 1
      // is gone. Swapping the tests would let the pause run out behind the message.
      if (!s.WindowIdle()) return 1;
      if (!s.AboveZero()) return 1;
      s.EndEvent();
      if (const GuestAddr f = SlotFighter(g, StageType56::kHeldSlot)) {
        CreateAttachedDisplayKind0(g, f);
        Object(g, f).actor.areaFlags = 0;
        Object(g, f).actor.secondRange = 1;
      }
      OpenPlayRange(s.view);
      s.Next();
      return 1;
    }
    default:
      return 1;
  }
}

// --- Event 2 -------------------------------------------------------------------------------------

uint32_t StageType56Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType56Task2> s(g, task);
  const GuestAddr stage = s.stage;
  // The fighter is looked up afresh in each pass and not kept in the task, so a slot that has
  // emptied since the last pass is noticed.
  const GuestAddr held = SlotFighter(g, StageType56::kHeldSlot);
  // Read ahead of the switch, so it reflects the state before this pass's commands. A command
  // given in one step is therefore waited on from the next step at the earliest.
  const bool heldDone = s.Result(kSlot7) == 1;
  // An exact comparison, also taken before the switch: a step that moves targetCentre must leave
  // the wait to a later step, since this value still belongs to the old target.
  const bool centreReached = s.w.currentCentre == s.w.targetCentre;
  const int8_t choice = int8_t(GameStateView(g).nextStageType);
  switch (s.state) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      // Unlike the later steps, this one does hold while the slot is empty, because the centre
      // below is taken from that fighter's position.
      if (!held || CurrentAction(g, held) != stage_fighter::kIdleAction) return 1;
      // Puts the view centre 112.0 left of the held fighter: with the fighter at 900.0 the target
      // is 788.0.
      s.w.targetCentre = SubW(Object(g, held).body.position[0], Fixed16(112));
      Give(g, stage, {2, 1, 0}, cmd::kWalkIn);
      SetSlotCommand(g, stage, 7, cmd::kIntoPlay);
      // The range has to be wide for the centre moves of the steps below; step 17 closes it around
      // the final centre.
      s.view.scrollLeft = 0;
      s.view.scrollRight = kOpenRight;
      s.w.targetHalfWidth = 0;
      s.Next();
      return 1;
    case 1:
      if (!centreReached) return 1;
      s.Push({2});
      s.Next();
      return 1;
    case 2:
      if (!s.WindowIdle()) return 1;
      SetSlotCommand(g, stage, 7, cmd::kStand);
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 18);
      s.n = 1;
      s.Next();
      return 1;
    case 3: {
      constexpr int32_t kChoiceValue = 0x1000;  // 4096
      if (StageView(g, stage).banner.state.current != StageBanner::kIdle) return 1;
      if (choice == 1 || choice == 4) {
        // Choice 1 gives 4096 and choice 4 gives -4096. With other choices slots 1 and 2 get
        // neither parameter nor command here.
        const int32_t v = choice == 1 ? kChoiceValue : -kChoiceValue;
        SetSlotParameter(g, stage, 2, v);
        SetSlotParameter(g, stage, 1, v);
        Give(g, stage, {2, 1}, cmd::kChoice);
      }
      // The counter enters as 1. The first pass after the banner lowers it to 0 and returns,
      // leaving kChoice in place for one pass; the second makes it -1 and goes on, and kWalkRight
      // then replaces the kChoice just given again.
      s.n = SubW(s.n, 1);
      if (s.n >= 0) return 1;
      Give(g, stage, {2, 1, 0}, cmd::kWalkRight);
      SetSlotCommand(g, stage, 7, cmd::kBackAway);
      s.n = 192;
      s.w.targetCentre = AddW(s.w.targetCentre, Fixed16(256));
      s.w.centreSpeed = Fixed16(1.25);
      s.Next();
      return 1;
    }
    case 4: {
      // Copied before AboveZero works on the counter. From 192 it falls, so the sounds come at
      // 184, 128 and then 68, the reverse of the order of the lines.
      const int32_t t = s.n;
      if (t == 68) TriggerSoundEffect(g, (choice & 1) != 0 ? 606 : 607, 0);
      if (t == 128) TriggerSoundEffect(g, 595, 0);
      if (t == 184) CheerByKind(g);
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1, 0, 7}, cmd::kStop);
      s.Push({3});
      s.Next();
      return 1;
    }
    case 5: {
      constexpr int32_t kAhead = Fixed16(128);
      if (!s.WindowIdle()) return 1;
      if (const GuestAddr f =
              SpawnStageFighter(g, StageType56::kSecondKind, StageType56::kSecondSlot,
                                AddW(s.view.edgeRight, kAhead), 0, 1, 0)) {
        Object(g, f).body.facing = 1;
        rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 1);
        // The newcomer's x goes into slot 7's parameter ahead of kTurn. If the spawn fails, kTurn
        // is still given and the parameter keeps its earlier value.
        SetSlotParameter(g, stage, 7, Object(g, f).body.position[0]);
      }
      SetSlotCommand(g, stage, 7, cmd::kTurn);
      s.n = 48;
      s.Next();
      return 1;
    }
    case 6:
      if (!s.AboveZero()) return 1;
      // Shifts build on the target and not on the current centre, so they add up exactly: 256.0
      // from step 3 and 224.0 here put it 480.0 right of where step 0 set it.
      s.w.targetCentre = AddW(s.w.targetCentre, Fixed16(224));
      s.Next();
      return 1;
    case 7:
      if (!centreReached) return 1;
      SetSlotCommand(g, stage, 7, cmd::kRunPast);
      TriggerSoundEffect(g, 609, 0);
      s.Next();
      return 1;
    case 8:
      if (!heldDone) return 1;
      Give(g, stage, {2, 1, 0}, cmd::kWalkIn);
      s.Push({4, 5});
      s.n = 112;
      s.Next();
      return 1;
    case 9: {
      constexpr uint32_t kHeldMessage = 4;
      // The fade holds at its full count of 112 while message 4 is the window's current one and
      // starts once that has changed, so it runs under message 5.
      if (StageView(g, stage).messageWindow.currentId != kHeldMessage) LowerMusic(g, s.n);
      if (s.n > 0) return 1;
      if (!s.WindowIdle()) return 1;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, cmd::kStrike);
      TriggerSoundEffect(g, 560, 0);
      SetSlotCommand(g, stage, 7, cmd::kFall);
      TriggerSoundEffect(g, 197, 0);
      s.n = 96;
      s.Next();
      return 1;
    }
    case 10:
      // The counter is not touched until slot 7's command has answered 1, so the 96 frames follow
      // the fall and do not overlap it.
      if (!heldDone) return 1;
      if (!s.AboveZero()) return 1;
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kGather);
      TriggerSoundEffect(g, 610, 0);
      GamePlayScene::PlayCueOnActiveTrack(g, stage, 611);
      RequestMusicTrack(g, 19, 0);
      s.n = 96;
      s.Next();
      return 1;
    case 11:
      if (!s.AboveZero()) return 1;
      if (held) SetSlotParameter(g, stage, 8, Object(g, held).body.position[0]);
      SetSlotCommand(g, stage, 8, cmd::kTurn);
      s.n = 32;
      s.Next();
      return 1;
    case 12:
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, 7, cmd::kCharge);
      TriggerSoundEffect(g, 603, 0);
      s.w.targetCentre = AddW(s.w.targetCentre, Fixed16(96));
      s.n = 256;
      s.Next();
      return 1;
    case 13:
      if (!s.AboveZero()) return 1;
      SetSlotParameter(g, stage, 7, 1);
      SetSlotCommand(g, stage, 7, cmd::kGlow);
      // Only the parameter changes; slot 8 is given no further command after the kTurn of step 11.
      SetSlotParameter(g, stage, 8, 1);
      s.Push({6});
      s.n = 32;
      s.Next();
      return 1;
    case 14:
      if (!s.WindowIdle()) return 1;
      if (!s.AboveZero()) return 1;
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kRecover);
      s.n = 112;
      // There is no step 15, so Next would end in the default branch and the event would never
      // finish.
      s.Goto(16);
      return 1;
    case 16: {
      // The music fades over the counter; 28 frames after it has run out the active track's cue
      // stops, if the step still waits then.
      constexpr int32_t kCueStopsAt = -28;
      const int32_t t = s.n;
      if (t > 0) {
        LowerMusic(g, s.n);
        // The pass that brings the counter to 0 does not return here but goes on to the tests
        // below, so the step can end in that same pass.
        if (s.n > 0) return 1;
      } else {
        s.n = SubW(t, 1);
        // The counter keeps falling below zero while the step waits, so the equality is met once,
        // 28 passes after the fade ended. If the waits below are over sooner, the cue is not
        // stopped here.
        if (s.n == kCueStopsAt) GamePlayScene::StopActiveTrackCue(g, stage);
      }
      if (!heldDone || StageView(g, stage).stageFader.idle == 0) return 1;
      RequestMusicTrack(g, 11, 0);
      // Takes back the 96.0 that step 12 added, so the range opened in step 17 lies around the
      // centre of step 6.
      s.w.targetCentre = SubW(s.w.targetCentre, Fixed16(96));
      s.Next();
      return 1;
    }
    case 17:
      if (!centreReached) return 1;
      s.EndEvent();
      if (held) {
        ActorRecord& a = Object(g, held).actor;
        a.areaFlags = 0;
        a.gaugeA = int16_t(a.gaugeAMax);
        CreateAttachedDisplayKind0(g, held);
      }
      OpenPlayRange(s.view);
      s.Next();
      return 1;
    default:
      return 1;
  }
}

// --- Event 3 -------------------------------------------------------------------------------------

uint32_t StageType56Task3::Step(Guest g, GuestAddr task) {
  constexpr int32_t kFadeFrames = 180;
  EventScript<StageType56Task3> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      s.view.scrollLeft = 0;
      s.view.scrollRight = kOpenRight;
      Give(g, stage, {5, 4, 3, 2, 1, 0}, cmd::kFormation);
      s.Next();
      return 1;
    case 1:
      // The x handed over lies 256.0 beyond the view's left edge as it stands in this pass, one
      // step after the formation commands.
      Stage::RespawnPrincipalFighters(g, stage, 10, SubW(s.view.edgeLeft, Fixed16(256)),
                                      Fixed16(192));
      s.Next();
      return 1;
    case 2:
      // The result index is one above the principal slot: 5 for slot 4 here, 4 for slot 3 in the
      // next step. The remaining slots are not waited for.
      if (s.Result(5) != 1) return 1;  // principal slot 4
      s.Push({7});
      s.Next();
      return 1;
    case 3:
      if (!s.WindowIdle() || s.Result(4) != 1) return 1;  // principal slot 3
      s.Push({8});
      s.Next();
      return 1;
    case 4: {
      if (!s.WindowIdle()) return 1;
      int32_t sum = 0;
      for (uint32_t slot : {1u, 2u}) {
        if (const GuestAddr f = SlotFighter(g, slot)) {
          // The casts read the counter's 16 bits as signed, so 0xFFFF counts as -1 and not as
          // 65535.
          sum += int16_t(uint16_t(Object(g, f).actor.carriedCounter));
        }
      }
      // Counters of 3 and -5 sum to -2 and choose messages 13 to 16. A sum of 0, which two empty
      // slots also give, chooses 9 to 12.
      if (sum >= 0) {
        s.Push({9, 10, 11, 12});
      } else {
        s.Push({13, 14, 15, 16});
      }
      s.n = kFadeFrames;
      s.Next();
      return 1;
    }
    case 5: {
      if (!s.WindowIdle()) return 1;
      // True only before FadeStageMusic has first lowered the counter, so the fader is started
      // once and runs alongside the music over the same 180 frames.
      if (s.n == kFadeFrames) {
        const float low = g.ref<be<float>>(addr::kCoordLow);
        FaderFadeToColour(g, rex::AddrOf(stage, &Stage::stageFader), kFadeFrames, low, low, low,
                          g.ref<be<float>>(addr::kCoordHigh));
      }
      if (!FadeStageMusic(g, s.n, addr::kStageFadeLevelPerPass)) return 1;
      // Reached once, in the pass where the music fade is done; the step requested below has no
      // case, so neither the marks nor the closing byte are written again.
      for (int32_t kind : {19, 14, 48}) MarkKindInBitSet(g, GetProgressData(g), kind);
      GameStateView(g).scriptByte945 = -1;  // 255
      s.Next();
      return 1;
    }
    default:
      return 1;
  }
}

}  // namespace qf
