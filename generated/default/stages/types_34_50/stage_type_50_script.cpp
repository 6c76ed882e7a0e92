// Stage type 50's event-1 script (StageType50Task1::Step). Each call commits the step latch, acts
// on the current state and answers 1; a state that is done requests the next one. The common
// opening is states 0 to 5; then by the variant: 57 runs 6 to 11 and 24 to 26 and rests in 27
// (the stage result written), 59 runs 12 to 15 and ends in 28, 61 runs 16 to 23 and ends in 28;
// any other variant stays in 5, asking for the next files again on every tick. The states that
// read slot 0's fighter keep the view's target as it is while the slot is empty; the right edge
// of state 20 without slot 9's fighter is 512.0 right of the left one.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_34_50/stage_type_50.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int8_t kStageResult = -2;  // 254
constexpr int32_t kFollowUntil = Fixed16(1152);
constexpr int32_t kAhead = Fixed16(96);  // the target ahead of slot 0's fighter
constexpr int32_t kOpponentsX = Fixed16(1408);
constexpr int32_t kBeyondEdge = Fixed16(256);
constexpr int32_t kNewcomerZ = Fixed16(96);
constexpr int32_t kEdgeSpan = Fixed16(512);  // state 20's widest view
constexpr int32_t kCloseEnough = Fixed16(192);
constexpr uint32_t kBanner = 16;
constexpr uint32_t kSavedX = 13;  // the parameter word of slot 13 (block +200), no command's

// The opponents of state 0: kinds 9 and 12 without a controller, kind 44 with controller 30.
struct OpeningRow {
  uint32_t kind, slot;
  uint16_t controller;
};
constexpr auto kOpening = std::to_array<OpeningRow>({{9, 7, 0}, {12, 8, 0}, {44, 10, 30}});
constexpr uint8_t kOpeningLevel = 30;
// The pair of kind 44 of states 5 (variant 59) and 20.
constexpr std::array<uint32_t, 2> kPairSlots{11, 12};
constexpr uint32_t kPairKind = 44;
constexpr uint8_t kPairLevel = 40;
constexpr uint16_t kPairController = 30;

// The kind-10 newcomer of states 6 and 16: slot 9, side 24 kept, level 1, no controller.
constexpr uint32_t kNewcomerKind = 10, kNewcomerSlot = 9;
constexpr uint8_t kNewcomerSide = 24, kNewcomerLevel = 1;

void BringNewcomerOn(Guest g, const PlayWork& view) {
  SpawnTeamFighter(g, kNewcomerKind, kNewcomerSlot, AddW(view.edgeRight, kBeyondEdge), kNewcomerZ,
                   kNewcomerLevel, kNewcomerSide, 0);
}
void BringPairOn(Guest g, const PlayWork& view) {
  for (uint32_t slot : kPairSlots) {
    SpawnStageFighter(g, kPairKind, int32_t(slot), AddW(view.edgeRight, kBeyondEdge), kNewcomerZ,
                      kPairLevel, kPairController);
  }
}
// The x of slot 0's fighter; false (logged once) while the slot is empty.
bool PartyX(Guest g, int32_t& x) {
  const GuestAddr f = SlotFighter(g, 0);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 50: fighter slot 0 is empty; the view keeps its target");
    return false;
  }
  x = g.ref<GameObject>(f).body.position[0];
  return true;
}
int32_t Abs(int32_t v) {
  return v < 0 ? int32_t(0u - uint32_t(v)) : v;
}

}  // namespace

uint32_t StageType50Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType50Task1> s(g, task);
  const GuestAddr stage = s.stage;
  be<int32_t>& tc = s.w.targetCentre;
  PlayWork& view = s.view;
  be<int32_t>& saved = SlotParameterOf(g, stage, kSavedX);
  const StageType50Task1& t = s.t;
  switch (s.state) {
    case 0:
      for (const OpeningRow& r : kOpening) {
        SpawnStageFighter(g, r.kind, int32_t(r.slot), kOpponentsX, 0, kOpeningLevel, r.controller);
      }
      SetSlotCommands(g, stage, {2, 1, 0}, 8);
      s.Goto(1);
      break;
    case 1: {
      int32_t x = 0;
      if (!PartyX(g, x)) break;
      tc = AddW(x, kAhead);
      if (tc < kFollowUntil) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 3);
      SetSlotCommands(g, stage, {7, 8, 10}, 9);
      tc = kOpponentsX;
      s.n = 48;
      s.Goto(2);
      break;
    }
    case 2:
      if (s.w.currentCentre != tc) break;
      if (!s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1}, 13);
      s.Goto(3);
      break;
    case 3:
      SetSlotCommands(g, stage, {2, 1, 0}, 10);
      s.Goto(4);
      break;
    case 4:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Goto(5);
      break;
    case 5: {
      uint8_t variant = 0;
      if (!s.NextStageFilesAsked(variant)) break;
      if (variant == StageType50::kVariant57) {
        s.n = 64;
        s.Goto(6);
      } else if (variant == StageType50::kVariant59) {
        BringPairOn(g, view);
        SetSlotCommands(g, stage, {12, 11}, 9);
        s.Push({10});
        s.Goto(12);
      } else if (variant == StageType50::kVariant61) {
        s.Goto(16);
      } else {
        REX_LOG_ONCE(rex::StageLog(), warn,
                     "stage type 50: variant {} has no route; event 1 waits in state 5", variant);
      }
      break;
    }
    // Variant 57.
    case 6:
      if (!s.AboveZero()) break;
      BringNewcomerOn(g, view);
      SetSlotParameter(g, stage, 9, 0);
      SetSlotCommand(g, stage, 9, 17);
      SetSlotParameter(g, stage, 8, 48);
      SetSlotCommand(g, stage, 8, 18);
      tc = AddW(tc, Fixed16(64));
      s.n = 64;
      s.Goto(7);
      break;
    case 7:
    case 17:
      // Slot 9's answer must be exactly 1: without its fighter (-1) the script waits here.
      if (t.SlotResult(9) != 1) break;
      if (!s.AboveZero()) break;
      SetSlotCommand(g, stage, 9, 11);
      if (s.state == 17) TriggerSoundEffect(g, 543, 0);
      s.Goto(int16_t(s.state + 1));
      break;
    case 8:
    case 18:
      if (t.SlotResult(9) != 1) break;
      SetSlotParameter(g, stage, 9, 32);
      SetSlotCommand(g, stage, 9, 2);
      SetSlotCommand(g, stage, 8, 19);
      s.Push({s.state == 8 ? 8u : 11u});
      s.n = s.state == 8 ? 96 : 64;
      s.Goto(int16_t(s.state + 1));
      break;
    case 9:
      if (!s.WindowIdle()) break;
      if (!s.AboveZero()) break;
      SetSlotParameter(g, stage, 0, 32);
      SetSlotParameter(g, stage, 1, 0);
      SetSlotParameter(g, stage, 2, 16);
      SetSlotCommands(g, stage, {2, 1, 0}, 23);
      s.n = 128;
      s.Goto(10);
      break;
    case 10: {
      int32_t x = 0;
      if (PartyX(g, x)) tc = SubW(x, kCloseEnough);
      if (!s.AboveZero()) break;
      s.Push({9});
      s.n = 32;
      s.Goto(11);
      break;
    }
    case 11:
      if (!s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 3);
      s.Goto(24);
      break;
    // Variant 59.
    case 12:
      if (!s.WindowIdle()) break;
      SetSlotCommands(g, stage, {12, 11, 10}, 10);
      TriggerSoundEffect(g, 1040, 0);
      s.Goto(13);
      break;
    case 13:
      if (t.SlotResult(10) != 1 || t.SlotResult(11) != 1 || t.SlotResult(12) != 1) break;
      SetSlotCommands(g, stage, {2, 1}, 25);
      SetSlotCommands(g, stage, {11, 10}, 26);
      tc = SubW(tc, kCloseEnough);
      s.Goto(14);
      break;
    case 14:
      if (s.w.currentCentre != tc) break;
      SetSlotParameter(g, stage, 7, 4);
      SetSlotParameter(g, stage, 8, 8);
      SetSlotCommands(g, stage, {8, 7}, 27);
      s.n = 128;
      s.Goto(15);
      break;
    case 15:
    case 23:
      // State 15 first waits for slot 8's fighter to be gone; both then count down (the count
      // of state 14 or 22).
      if (s.state == 15 && t.SlotResult(8) >= 0) break;
      if (!s.AboveZero()) break;
      s.EndEvent();
      view.scrollLeft = SubW(view.edgeLeft, Fixed16(1152));
      view.scrollRight = AddW(view.edgeRight, Fixed16(128));
      s.Goto(kFinished);
      break;
    // Variant 61.
    case 16:
      BringNewcomerOn(g, view);
      SetSlotParameter(g, stage, 9, 0);
      SetSlotCommand(g, stage, 9, 17);
      SetSlotParameter(g, stage, 8, 48);
      SetSlotCommand(g, stage, 8, 18);
      TriggerSoundEffect(g, 253, 0);
      s.n = 64;
      s.Goto(17);
      break;
    case 19:
      if (!s.WindowIdle()) break;
      if (!s.AboveZero()) break;
      SetSlotCommand(g, stage, 9, 14);
      s.Sounds({545, 445});
      SetSlotParameter(g, stage, 8, 8);
      SetSlotCommand(g, stage, 8, 15);
      saved = view.edgeLeft;
      tc = AddW(tc, Fixed16(128));
      s.Goto(20);
      break;
    case 20: {
      view.x[0] = saved;
      const GuestAddr newcomer = SlotFighter(g, kNewcomerSlot);
      view.x[1] = newcomer ? int32_t(g.ref<GameObject>(newcomer).body.position[0])
                           : AddW(view.x[0], kEdgeSpan);
      if (Abs(SubW(view.x[1], view.x[0])) > kEdgeSpan) view.x[1] = AddW(view.x[0], kEdgeSpan);
      if (t.SlotResult(8) >= 0) break;  // slot 8 still holds its fighter
      BringPairOn(g, view);
      SetSlotCommands(g, stage, {12, 11}, 9);
      SetSlotParameter(g, stage, 0, 4);
      SetSlotParameter(g, stage, 1, 0);
      SetSlotParameter(g, stage, 2, 4);
      SetSlotCommands(g, stage, {2, 1, 0}, 16);
      tc = view.edgeRight;
      saved = view.x[1];
      s.Goto(21);
      break;
    }
    case 21: {
      int32_t x = 0;
      const bool party = PartyX(g, x);
      if (party) view.x[0] = x;
      view.x[1] = saved;
      if (!party || SubW(view.x[1], view.x[0]) > kCloseEnough) break;
      SetSlotCommands(g, stage, {12, 11}, 12);
      TriggerSoundEffect(g, 1040, 0);
      SetSlotCommands(g, stage, {2, 1, 0}, 3);
      tc = view.centreX;
      s.w.targetHalfWidth = rex::ppc::DivS32(Abs(SubW(view.x[1], view.x[0])), 2);
      StageTask::SnapScrollWindow(g, task);
      s.n = 32;
      s.Goto(22);
      break;
    }
    case 22:
      if (!s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 7);
      s.n = 48;
      s.Goto(23);
      break;
    // Variant 57's close.
    case 24:
    case 25:
    case 26:
      if (!s.CloseWithFade(24)) break;
      SetSlotCommands(g, stage, {2, 1}, 24);
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kResultState);
      break;
    default:
      break;  // 27 and 28 rest
  }
  return 1;
}

}  // namespace qf
