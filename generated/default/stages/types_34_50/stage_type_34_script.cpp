// Stage type 34's event-1 script (StageType34Task1::Step). Each call commits the step latch, acts
// on the current state and answers 1; a state that is done requests the next one. The common
// opening is states 0 to 5; then by the variant: 44 runs 6 to 11 and rests in 28, 46 runs 12 to
// 18 and ends in 29, 47 runs 19 to 24 and ends in 29, 49 runs 25 to 27 and rests in 28. The states
// that read the fighters of slots 0 and 11 wait while they are not there; the kind-25 fighters of
// slots 9 and 10 are passed over when not there (the state's other work runs).
#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_34_50/stage_type_34.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int8_t kStageResult = -1;  // 255
constexpr int32_t kFollowUntil = Fixed16(1136);
constexpr int32_t kAhead = Fixed16(96);  // the target ahead of slot 0's fighter
constexpr int32_t kOpeningCentre = Fixed16(1408);
constexpr uint32_t kBanner = 9;
constexpr int32_t kMusicFadeTicks = 112;
constexpr int32_t kRampTicks = 64;
constexpr uint32_t kSecondInput = 0x200;

// The variants' first commands for slots 1 and 2, and the states they go on to.
struct RouteRow {
  uint8_t variant;
  int32_t command;
  int32_t countdown;  // -1: not set
  int16_t next;
};
constexpr auto kRoutes = std::to_array<RouteRow>({
    {StageType34::kVariant44, 9, -1, 6},
    {StageType34::kVariant46, 10, 96, 12},
    {StageType34::kVariant47, 11, -1, 19},
    {StageType34::kVariant49, 12, -1, 25},
});

// The kind-25 fighters' slots and depths.
struct EntranceRow {
  uint32_t slot;
  int32_t z;
};
constexpr auto kEntrance = std::to_array<EntranceRow>({{9, 0}, {10, Fixed16(192)}});
constexpr uint32_t kEntranceKind = 25;
constexpr uint8_t kEntranceLevel = 40;
constexpr uint16_t kEntranceController = 23;
constexpr int32_t kEntranceX = Fixed16(1504);

// The kind-25 entrance: two fighters of kind 25 (controller 23) at 1504.0, facing left, in
// action 1, their glow at the image's 0.0; music track 3; the ramp's 64 ticks; sound 582.
void BringKind25On(Guest g, be<int32_t>& countdown) {
  for (const EntranceRow& r : kEntrance) {
    const GuestAddr f = SpawnStageFighter(g, kEntranceKind, int32_t(r.slot), kEntranceX, r.z,
                                          kEntranceLevel, kEntranceController);
    if (!f) continue;
    g.ref<GameObject>(f).body.facing = 1;
    rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 1);
    g.ref<Fighter>(f).vector1776.a = g.f32(addr::kCoordLow);
  }
  RequestMusicTrack(g, 3, 0);
  countdown = kRampTicks;
  TriggerSoundEffect(g, 582, 0);
}

// The kind-25 fighters' ramp, one pass per tick: their glow C1 - n x K2 (one rounding), n - 1
// stored; true once it has run out, when both start action 3 with their glow full and their
// attached display.
bool RampKind25(Guest g, be<int32_t>& countdown) {
  const float full = g.f32(addr::kCoordHigh);
  const int32_t n = countdown;
  const float v = -rex::ppc::FmsubS(float(n), g.f32(kSpriteSizeFactor), full);
  for (const EntranceRow& r : kEntrance) {
    if (const GuestAddr f = SlotFighter(g, r.slot)) g.ref<Fighter>(f).vector1776.a = v;
  }
  countdown = SubW(n, 1);
  if (countdown > 0) return false;
  for (const EntranceRow& r : kEntrance) {
    const GuestAddr f = SlotFighter(g, r.slot);
    if (!f) continue;
    BodyRecord& b = g.ref<GameObject>(f).body;
    b.spritePage = int16_t(b.spawnValue);
    BeginAction(g, f);
    rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 3);
    g.ref<Fighter>(f).vector1776.a = full;
    g.ref<GameObject>(f).actor.command = 2;
    CreateAttachedDisplayKind2(g, f);
  }
  return true;
}

}  // namespace

uint32_t StageType34Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType34Task1> s(g, task);
  const GuestAddr stage = s.stage;
  be<int32_t>& tc = s.w.targetCentre;
  const bool r7_gone = s.Result(kSlot7) < 0;
  const bool r8_gone = s.Result(kSlot8) < 0;
  PlayWork& view = s.view;
  switch (s.state) {
    case 0:
      SpawnStageFighter(g, 11, 8, kOpeningCentre, 0, 10, 0);
      SpawnStageFighter(g, 10, 7, kOpeningCentre, 0, 10, 0);
      SetSlotCommands(g, stage, {2, 1, 0}, 6);
      s.Goto(1);
      break;
    case 1: {
      const GuestAddr f = SlotFighter(g, 0);
      if (!f) {
        REX_LOG_ONCE(rex::StageLog(), warn,
                     "stage type 34: fighter slot 0 is empty; the view's target waits for it");
        break;
      }
      tc = AddW(g.ref<GameObject>(f).body.position[0], kAhead);
      if (tc < kFollowUntil) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 4);
      SetSlotCommands(g, stage, {8, 7}, 8);
      tc = kOpeningCentre;
      s.Goto(2);
      break;
    }
    case 2:
      if (tc != s.w.currentCentre) break;
      s.Push({1, 2});
      s.Goto(3);
      break;
    case 3:
      if (!s.WindowIdle()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 7);
      TriggerSoundEffect(g, 1001, 0);
      SetSlotCommand(g, stage, 7, 5);
      s.Push({3});
      s.Goto(4);
      break;
    case 4:
      if (!s.WindowIdle()) break;
      view.scrollLeft = Fixed16(256);
      view.scrollRight = AddW(view.edgeRight, Fixed16(128));
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Goto(5);
      break;
    case 5: {
      uint8_t variant = 0;
      if (!s.NextStageFilesAsked(variant)) break;
      for (const RouteRow& r : kRoutes) {
        if (r.variant != variant) continue;
        SetSlotCommands(g, stage, {2, 1}, r.command);
        if (r.countdown >= 0) s.n = r.countdown;
        s.Goto(r.next);
      }
      break;  // another variant stays here, asking again each tick
    }
    // Variant 44.
    case 6:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 7, tc);
      SetSlotCommand(g, stage, 7, 2);
      s.Push({9});
      s.Goto(7);
      break;
    case 7:
      if (!s.WindowIdle()) break;
      SpawnStageFighter(g, 19, 11, AddW(view.edgeRight, Fixed16(256)), Fixed16(96), 15, 0);
      SpawnStageFighter(g, 19, 12, AddW(view.edgeRight, Fixed16(128)), 0, 15, 0);
      SpawnStageFighter(g, 19, 13, AddW(view.edgeRight, Fixed16(384)), Fixed16(192), 15, 0);
      SetSlotCommand(g, stage, 8, 19);
      SetSlotCommands(g, stage, {13, 12, 11}, 7);
      s.Goto(8);
      break;
    case 8: {
      const GuestAddr f = SlotFighter(g, 11);
      if (!f) {
        REX_LOG_ONCE(rex::StageLog(), warn,
                     "stage type 34: fighter slot 11 is empty; the event waits for it");
        break;
      }
      BodyRecord& b = g.ref<GameObject>(f).body;
      if (b.velocity[1] < 0) break;
      g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f)) = kSecondInput;
      if (b.position[1] < int32_t(b.familyWord.get())) break;  // not yet down on its ground
      s.Push({29});
      SetSlotParameter(g, stage, 7, b.position[0]);
      SetSlotCommand(g, stage, 7, 2);
      tc = AddW(tc, Fixed16(64));
      s.Goto(9);
      break;
    }
    case 9:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, 13);
      s.Sounds({543, 445});
      SetSlotCommands(g, stage, {2, 1}, 18);
      tc = SubW(tc, Fixed16(96));
      s.n = 64;
      s.Goto(10);
      break;
    case 10:
      if (!r7_gone) break;
      if (!s.AboveZero()) break;
      s.Push({30});
      s.Goto(11);
      break;
    case 11:
      if (!s.WindowIdle()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 13);
      TriggerSoundEffect(g, 1001, 0);
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kResultState);
      break;
    // Variant 46.
    case 12:
      if (!s.WindowIdle()) break;
      if (!s.AboveZero()) break;
      s.Push({15});
      s.Goto(13);
      break;
    case 13:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 8, 16);
      s.n = kMusicFadeTicks;
      TriggerSoundEffect(g, 580, 0);
      s.Goto(14);
      break;
    case 14:
      if (!s.Faded()) break;
      if (!r8_gone) break;
      s.Push({31});
      s.n = 64;
      s.Goto(15);
      break;
    case 15:
      if (!s.WindowIdle()) break;
      if (!s.AboveZero()) break;
      SetSlotCommand(g, stage, 7, 20);
      s.n = 64;
      s.Goto(16);
      break;
    case 16:
      if (!r7_gone) break;
      if (!s.AboveZero()) break;
      BringKind25On(g, s.n);
      s.Goto(17);
      break;
    case 17:
      if (!RampKind25(g, s.n)) break;
      SetSlotCommand(g, stage, 0, 3);
      SetSlotParameter(g, stage, 2, 1);
      SetSlotParameter(g, stage, 1, 1);
      SetSlotCommands(g, stage, {2, 1}, 17);
      s.Goto(18);
      break;
    case 18:
      if (!s.WindowIdle()) break;
      if (tc != s.w.currentCentre) break;
      s.EndEvent();
      s.Goto(kFinished);
      break;
    // Variant 47.
    case 19:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 8, 16);
      s.Push({31});
      s.n = kMusicFadeTicks;
      TriggerSoundEffect(g, 580, 0);
      s.Goto(20);
      break;
    case 20:
      if (!s.Faded()) break;
      if (!s.WindowIdle()) break;
      s.Goto(21);
      break;
    case 21:
      BringKind25On(g, s.n);
      s.Goto(22);
      break;
    case 22:
      if (!RampKind25(g, s.n)) break;
      s.Push({37});
      s.Goto(23);
      break;
    case 23:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, 13);
      s.Sounds({543, 445});
      SetSlotParameter(g, stage, 2, 0);
      SetSlotParameter(g, stage, 1, 0);
      SetSlotCommands(g, stage, {2, 1}, 17);
      s.Goto(24);
      break;
    case 24:
      if (!s.WindowIdle()) break;
      if (!r7_gone) break;
      s.EndEvent();
      s.Goto(kFinished);
      break;
    // Variant 49.
    case 25:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 8, 16);
      s.Push({31, 38});
      s.n = kMusicFadeTicks;
      TriggerSoundEffect(g, 580, 0);
      s.Goto(26);
      break;
    case 26:
      if (!s.Faded()) break;
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, 14);
      s.Sounds({543, 445});
      s.Goto(27);
      break;
    case 27:
      if (!r7_gone) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kResultState);
      break;
    default:
      break;  // 28 and 29 rest
  }
  return 1;
}

}  // namespace qf
