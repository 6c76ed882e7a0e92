// Stage type 17's event scripts: the eight enemies of event 1 and the view's move back, the
// view following slot 0 forward with the arrivals of slots 18, 13, 14 and 7 (event 2), and the
// closing with slot 7's hand-over, the lines of a player using character 2, the progress marks
// and the stage result (event 3). Each step commits its state latch, acts on its state and
// answers 1; a state that is done requests the next one. A fighter a state reads or writes that
// is not there is passed over: a wait on it does not hold, the view keeps its target, writes to a
// spawn that answered 0 are skipped.
#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "stages/types_14_20/stage_type_17.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kCueFrames = 112;

namespace cmd {
constexpr int32_t kDone = 1, kTurnToB = 2, kStandUp = 3, kRise = 4, kPlace = 5, kWalkToPlace = 6,
                  kWalkBySlot7 = 7, kHoldRight = 8, kBurst = 9, kRun = 11, kLines1 = 12,
                  kLines2 = 13, kLines3 = 14, kLines4 = 15, kMark = 17, kDrop = 18, kPushRight = 21,
                  kFollow = 22, kHandOver = 23, kWalkToSlot7 = 25, kPage = 26, kBesideRole2 = 27,
                  kRetire = 28;
}  // namespace cmd

// Event 1's enemies: kind 15 (spawn byte 18, controller kind 8, spawn value 1) in slots 8 to 12,
// then kind 20 (spawn byte 20, controller kind 9 with parameter 1) in slots 13 to 15, all at 0.
struct GroupRow {
  uint32_t kind;
  uint8_t first, last;
  uint8_t level;
  uint16_t controller;
  int16_t value;
};
constexpr auto kEvent1Groups = std::to_array<GroupRow>({
    {15, 8, 12, 18, 0x0008, 1},
    {20, 13, 15, 20, 0x0109, 0},
});
static_assert(kEvent1Groups.size() == 2);

// Event 1's countdowns of slots 8 to 12 before their command 9.
constexpr auto kBurstDelays = std::to_array<int32_t>({64, 40, 48, 72, 56});

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
int32_t X(Guest g, GuestAddr f) {
  return O(g, f).body.position[0];
}
// The slots are written from the highest down.
void Give(Guest g, GuestAddr stage, int32_t first, int32_t last, int32_t a) {
  for (int32_t slot = last; slot >= first; --slot) SetSlotCommand(g, stage, slot, a);
}
bool AllIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
// While the window is busy the script asks it to move on.
void HurryWindow(Guest g, GuestAddr task) {
  const GuestAddr window = StageTask::GetMessageWindow(g, task);
  if (MessageWindow::IsIdle(g, window) == 0) g.ref<MessageWindow>(window).advanceRequested = 1;
}

}  // namespace

// --- Event 1: the enemies -----------------------------------------------------------------------

uint32_t StageType17Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType17Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      for (const GroupRow& r : kEvent1Groups) {
        for (int32_t slot = r.first; slot <= r.last; ++slot) {
          SpawnStageFighter(g, r.kind, slot, 0, 0, r.level, r.controller, r.value);
        }
      }
      Give(g, stage, 8, 15, cmd::kPlace);
      s.Next();
      break;
    case 1:
      if (StageView(g, stage).stageFader.idle == 0) break;  // the fader's active byte
      Give(g, stage, 8, 12, cmd::kHoldRight);
      s.n = 160;
      s.Next();
      break;
    case 2:
      if (!s.AboveZero()) break;
      for (int32_t k = 0; k < int32_t(kBurstDelays.size()); ++k) {
        SetSlotParameter(g, stage, 8 + k, kBurstDelays[size_t(k)]);
      }
      Give(g, stage, 8, 12, cmd::kBurst);
      SetSlotParameter(g, stage, 13, 1);
      SetSlotParameter(g, stage, 14, 64);
      SetSlotParameter(g, stage, 15, 24);
      Give(g, stage, 13, 15, cmd::kRun);
      s.n = 96;
      s.Next();
      break;
    case 3:
      s.t.frames = AddW(s.t.frames, 1);
      if (s.t.frames == 48) TriggerSoundEffect(g, 428, 0);
      if (s.t.frames == 66) TriggerSoundEffect(g, 427, 0);
      if (!s.AboveZero()) break;
      Give(g, stage, 0, 2, cmd::kPlace);
      s.w.targetCentre = SubW(s.w.targetCentre, Fixed16(576));
      s.Next();
      break;
    case 4:
      if (s.w.currentCentre != s.w.targetCentre) break;
      Give(g, stage, 0, 2, cmd::kWalkToPlace);
      s.Next();
      break;
    case 5:
      if (!AllIdle(g)) break;
      Give(g, stage, 8, 12, cmd::kBurst);
      s.n = 40;
      TriggerSoundEffect(g, 428, 0);
      s.Next();
      break;
    case 6:
      if (!s.AboveZero()) break;
      GameStateView(g).stageEvent = 0;
      GameStateView(g).scriptByte947 = 255;
      StageTask::ReleaseScrollParticipants(g, task);
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 2: the advance -----------------------------------------------------------------------

uint32_t StageType17Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType17Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      if (!AllIdle(g)) break;
      Give(g, stage, 0, 2, cmd::kWalkToPlace);
      s.n = kCueFrames;
      GamePlayScene::SwitchActiveTrackCue(g, stage, 1061, kCueFrames);
      s.Next();
      break;
    case 1:
      if (!s.Faded() || !AllIdle(g)) break;
      s.view.scrollLeft = Fixed16(128);
      s.view.scrollRight = Fixed16(16384);
      Give(g, stage, 0, 2, cmd::kLines1);
      SetSlotParameter(g, stage, 19, AddW(s.w.targetCentre, Fixed16(512)));
      s.Next();
      break;
    case 2: {
      // The window follows slot 0 forward until it reaches B[19].
      const GuestAddr f0 = SlotFighter(g, 0);
      if (!f0) break;
      const int32_t ahead = AddW(X(g, f0), Fixed16(128));
      if (ahead < s.w.targetCentre) break;
      s.w.targetCentre = ahead;
      if (ahead < int32_t(SlotParameterOf(g, stage, 19))) break;
      HurryWindow(g, task);
      Give(g, stage, 0, 2, cmd::kDone);
      if (const GuestAddr f = SpawnStageFighter(g, 10, 18, AddW(ahead, Fixed16(384)), 0, 1, 0)) {
        O(g, f).small.boxLists = 255;
        O(g, f).body.facing = 1;
      }
      SpawnStageFighter(g, 20, 13, AddW(s.w.targetCentre, Fixed16(256)), 0, 1, 0);
      SpawnStageFighter(g, 20, 14, AddW(s.w.targetCentre, Fixed16(256)), Fixed16(48), 1, 0);
      SetSlotParameter(g, stage, 13, 16);
      SetSlotParameter(g, stage, 14, 20);
      Give(g, stage, 13, 14, cmd::kMark);
      s.n = 64;
      TriggerSoundEffect(g, 497, 0);
      TriggerSoundEffect(g, 645, 0);
      GamePlayScene::SwitchActiveTrackCue(g, stage, StageType17::kOpeningCue, kCueFrames);
      s.Next();
      break;
    }
    case 3:
      if (!s.AboveZero()) break;
      RequestMusicTrack(g, 3, 0);
      if (const GuestAddr f18 = SlotFighter(g, 18)) s.w.targetCentre = SubW(X(g, f18), Fixed16(64));
      s.Next();
      break;
    case 4:
      if (s.w.currentCentre != s.w.targetCentre) break;
      Give(g, stage, 0, 2, cmd::kWalkToPlace);
      s.Next();
      break;
    case 5:
      if (!AllIdle(g)) break;
      Give(g, stage, 1, 2, cmd::kLines2);
      s.Next();
      break;
    case 6: {
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 18, cmd::kStandUp);
      if (const GuestAddr f18 = SlotFighter(g, 18)) s.w.targetCentre = X(g, f18);
      s.w.centreSpeed = Fixed16(1);
      if (const GuestAddr f =
              SpawnStageFighter(g, 24, 7, AddW(s.w.targetCentre, Fixed16(32)), 0, 30, 0x0016)) {
        O(g, f).small.boxLists = 255;
        rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 0);
      }
      s.Next();
      break;
    }
    case 7:
      if (s.w.currentCentre != s.w.targetCentre) break;
      s.Push({13});
      SetSlotCommand(g, stage, 7, cmd::kDrop);
      s.Next();
      break;
    case 8:
      if (s.Result(kSlot7) != cmd::kDone) break;
      HurryWindow(g, task);
      SetSlotCommand(g, stage, 7, cmd::kPushRight);
      SetSlotCommand(g, stage, 18, cmd::kFollow);
      SetSlotParameter(g, stage, 19, s.w.targetCentre);
      s.n = 64;
      s.Next();
      break;
    case 9:
      // The countdown runs only on the ticks slot 18 reports its command done.
      if (s.Result(kSlot18) != cmd::kDone || !s.AboveZero()) break;
      s.w.targetCentre = int32_t(SlotParameterOf(g, stage, 19));
      s.Next();
      break;
    case 10:
      if (s.w.currentCentre != s.w.targetCentre) break;
      SetSlotParameter(g, stage, 18, 8);
      SetSlotCommand(g, stage, 18, cmd::kRetire);
      SetSlotParameter(g, stage, 7, s.w.targetCentre);
      SetSlotCommand(g, stage, 7, cmd::kTurnToB);
      Give(g, stage, 1, 2, cmd::kLines3);
      s.Next();
      break;
    case 11:
      if (!s.WindowIdle()) break;
      s.EndEvent();
      s.view.scrollLeft = SubW(s.view.edgeLeft, Fixed16(512));
      s.view.scrollRight = AddW(s.view.edgeRight, Fixed16(512));
      if (const GuestAddr f7 = SlotFighter(g, 7)) {
        CreateAttachedDisplayKind0(g, f7);
        O(g, f7).actor.areaFlags = 0;
        O(g, f7).actor.secondRange = 1;  // it takes part in the scroll window again
      }
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 3: the closing -----------------------------------------------------------------------

uint32_t StageType17Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType17Task3> s(g, task);
  const GuestAddr stage = s.stage;
  constexpr int16_t kFinalCountdown = 7;
  switch (s.state) {
    case 0:
      if (!s.Faded() || !AllIdle(g)) break;
      s.view.scrollLeft = 0;
      s.view.scrollRight = Fixed16(28672);
      if (const GuestAddr f7 = SlotFighter(g, 7)) s.w.targetCentre = X(g, f7);
      s.w.targetHalfWidth = 0;
      Give(g, stage, 0, 2, cmd::kWalkBySlot7);
      s.n = 8;
      s.Next();
      break;
    case 1:
      if (!AllIdle(g) || !s.AboveZero()) break;
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kHandOver);
      Give(g, stage, 1, 2, cmd::kRise);
      s.Next();
      break;
    case 2:
      if (s.Result(kSlot7) != cmd::kDone) break;
      RequestMusicTrack(g, 12, 0);
      if (FindPlayerUsingCharacter(g, 2) == 0) {
        Give(g, stage, 1, 2, cmd::kLines4);
        s.n = 48;
        s.Goto(kFinalCountdown);
        break;
      }
      s.Push({19});
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, StageTask::GetPrincipalSlot1(g, task), cmd::kWalkToSlot7);
      s.Next();
      break;
    case 4:
      if (s.Result(kRole2) != cmd::kDone) break;
      s.Push({20});
      s.Next();
      break;
    case 5:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, cmd::kBesideRole2);
      SetSlotCommand(g, stage, StageTask::GetPrincipalSlot1(g, task), cmd::kPage);
      s.n = 128;
      s.Next();
      break;
    case 6: {
      if (!s.AboveZero()) break;
      s.Push({21});
      MarkKindInBitSet(g, GetProgressData(g), 7);
      be<uint32_t>& flags = GameStateView(g).words[3];  // +964
      flags = uint32_t(flags) | 2u;
      flags = uint32_t(flags) | 4u;
      s.n = 48;
      s.Next();
      break;
    }
    case kFinalCountdown:
      // Counted only while the window is idle.
      if (!s.WindowIdle() || !s.AboveZero()) break;
      MarkKindInBitSet(g, GetProgressData(g), 24);
      GameStateView(g).scriptByte945 = -1;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
