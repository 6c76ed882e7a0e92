// The event script of stage types 43 and 45 (StageType43And45Task1::Step). Each call commits the
// step latch, acts on the current state and answers 1; a state that is done requests the next
// one. States 0 to 4 are the common opening, 4 picks the route by the variant; 5 to 11 are variant
// 53's, 12 to 14 variant 55's, 15 to 19 variant 57's; 20 and 21 rest. A fighter the script reads
// or fades that is not there is passed over (the rest of the state runs); with slot 0 empty the
// view's target keeps its value and is tested as it stands.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/shape/event_cast.h"
#include "stages/types_34_50/stage_type_34.h"
#include "stages/types_34_50/stage_type_43_45.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

constexpr int8_t kStageResult = -1;  // 255
constexpr int32_t kFollowUntil = Fixed16(1152);
constexpr int32_t kAhead = Fixed16(96);  // the target ahead of slot 0's fighter
constexpr int32_t kSceneCentre = Fixed16(1408);
constexpr int32_t kPlayLeftAfter = Fixed16(256);
constexpr int32_t kPlayRightPast = Fixed16(128);  // past the right x of the visible area
constexpr uint32_t kBanner = 13;
constexpr uint8_t kOpeningLevel = 50;
constexpr int32_t kFadeTicks = 63;

// Variant 53's newcomer: kind 52 once stage type 34 has been played (its mark in GameState
// +968), else kind 11; and the message that follows its fade.
struct NewcomerRow {
  uint32_t kind;
  uint32_t message;
};
constexpr NewcomerRow kAfterType34{52, 17};
constexpr NewcomerRow kBeforeType34{11, 2};

// Variant 57's kind-25 fighters: their slots and depths, at 1504.0 with controller 23.
struct EntranceRow {
  uint32_t slot;
  int32_t z;
};
constexpr auto kEntrance = std::to_array<EntranceRow>({{9, 0}, {10, Fixed16(192)}});
constexpr uint32_t kEntranceKind = 25;
constexpr uint8_t kEntranceLevel = 35;
constexpr uint16_t kEntranceController = 23;
constexpr int32_t kEntranceX = Fixed16(1504);

// The fade of a newcomer at countdown t (before it is lowered): K2 - t x K1, one rounding.
float FadeValue(Guest g, int32_t t) {
  return -rex::ppc::FmsubS(float(t), g.f32(kSpriteSizeFactor), g.f32(addr::kCoordHigh));
}
bool AfterType34(Guest g) {
  return (GameStateView(g).words[StageType34::kStageMarkWord] & StageType34::kStageMark) != 0;
}

}  // namespace

uint32_t StageType43And45Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType43And45Task1> s(g, task);
  const GuestAddr stage = s.stage;
  be<int32_t>& tc = s.w.targetCentre;
  auto result = [&](uint32_t slot) { return s.Result(ResultOf(slot)); };
  const float full = g.f32(addr::kCoordHigh);
  switch (s.state) {
    case 0:
      SpawnStageFighter(g, 10, 7, kSceneCentre, 0, kOpeningLevel, 0);
      SetSlotCommands(g, stage, {2, 1, 0}, 6);
      s.Goto(1);
      break;
    case 1:
      TargetOnSlot(g, tc, 0, kAhead);
      if (tc < kFollowUntil) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 7);
      TriggerSoundEffect(g, 991, 0);
      SetSlotCommand(g, stage, 7, 8);
      tc = kSceneCentre;
      s.Goto(2);
      break;
    case 2:
      if (tc != s.w.currentCentre) break;
      s.Push({1});
      s.Goto(3);
      break;
    case 3:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Goto(4);
      break;
    case 4: {
      uint8_t variant = 0;
      if (!s.NextStageFilesAsked(variant)) break;
      if (variant == StageType43And45::kVariant53) {
        SetSlotParameter(g, stage, 7, 64);
        SetSlotCommand(g, stage, 7, 10);
        s.n = 64;
        s.Goto(5);
      } else if (variant == StageType43And45::kVariant55) {
        s.Push({3});
        s.Goto(12);
      } else if (variant == StageType43And45::kVariant57) {
        s.Push({4});
        s.Goto(15);
      }
      break;  // another variant stays here, asking again each tick
    }
    // Variant 53.
    case 5: {
      if (result(7) != 1 || !s.AboveZero()) break;
      const NewcomerRow& row = AfterType34(g) ? kAfterType34 : kBeforeType34;
      SetNewcomerFade(g, SpawnStageFighter(g, row.kind, 8, 0, 0, 0, 0), g.f32(addr::kCoordLow));
      SetSlotCommand(g, stage, 8, 8);
      s.n = kFadeTicks;
      s.Goto(6);
      break;
    }
    case 6: {
      const GuestAddr f = SlotFighter(g, 8);
      SetNewcomerFade(g, f, FadeValue(g, s.n));
      if (!s.AboveZero()) break;
      SetNewcomerFade(g, f, full);
      SetSlotCommand(g, stage, 8, 12);
      if (AfterType34(g)) {
        s.Push({kAfterType34.message});
        s.n = 64;
        s.Goto(9);
      } else {
        s.Push({kBeforeType34.message});
        s.Goto(7);
      }
      break;
    }
    case 7:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, 15);
      s.n = 64;
      s.Goto(8);
      break;
    case 8:
      if (result(8) != 1 || StageView(g, stage).stageFader.idle == 0 || !s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1}, 17);
      s.n = 64;
      s.Goto(9);
      break;
    case 9:
      if (!s.WindowIdle() || !s.AboveZero()) break;
      s.Push({11});
      s.Goto(10);
      break;
    case 10:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, 16);
      TriggerSoundEffect(g, 586, 0);
      s.n = 32;
      s.Goto(11);
      break;
    case 11:
      if (result(8) >= 0 || !s.AboveZero()) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kResultState);
      break;
    // Variant 55.
    case 12:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, 13);
      s.Sounds({545, 445});
      s.n = 64;
      s.Goto(13);
      break;
    case 13:
      if (!s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 14);
      s.n = 96;
      s.Goto(14);
      break;
    case 14:
      if (!s.AboveZero()) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kResultState);
      break;
    // Variant 57.
    case 15:
      if (!s.WindowIdle()) break;
      for (const EntranceRow& r : kEntrance) {
        const GuestAddr f = SpawnStageFighter(g, kEntranceKind, int32_t(r.slot), kEntranceX, r.z,
                                              kEntranceLevel, kEntranceController);
        if (!f) continue;
        g.ref<GameObject>(f).body.facing = 1;
        rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 1);
        SetNewcomerFade(g, f, g.f32(addr::kCoordLow));
        CreateAttachedDisplayKind2(g, f);
      }
      TriggerSoundEffect(g, 582, 0);
      s.n = 64;
      s.Goto(16);
      break;
    case 16: {
      const float v = FadeValue(g, s.n);
      for (const EntranceRow& r : kEntrance) SetNewcomerFade(g, SlotFighter(g, r.slot), v);
      if (!s.AboveZero()) break;
      for (const EntranceRow& r : kEntrance) SetNewcomerFade(g, SlotFighter(g, r.slot), full);
      SetSlotParameter(g, stage, 7, s.view.scrollRight);
      SetSlotCommand(g, stage, 7, 9);
      s.Sounds({550, 990});
      SetSlotCommands(g, stage, {10, 9}, 12);
      s.Goto(17);
      break;
    }
    case 17:
      if (result(9) != 1) break;
      SetSlotCommands(g, stage, {10, 9}, 5);
      s.Push({5});
      s.Goto(18);
      break;
    case 18:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, 13);
      s.Sounds({545, 445});
      SetSlotCommands(g, stage, {2, 1}, 18);
      s.Goto(19);
      break;
    case 19:
      if (!s.WindowIdle() || result(7) >= 0) break;
      s.EndEvent();
      s.view.scrollLeft = kPlayLeftAfter;
      s.view.scrollRight = AddW(s.view.edgeRight, kPlayRightPast);
      s.Goto(kFinished);
      break;
    default:
      break;  // 20 and 21 rest
  }
  return 1;
}

}  // namespace qf
