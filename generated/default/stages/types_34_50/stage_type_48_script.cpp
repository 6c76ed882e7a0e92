// Stage type 48's event script (StageType48Task1::Step). Each call commits the step latch, acts on
// the current state and answers 1; a state that is done requests the next one. States 0 to 5 are
// the common opening; then by the variant: 57 runs 6 to 10 and the closing fade 12 to 14, 59 runs
// 11, 61 runs the closing fade; all rest in 15. A wait on the fighter of slot 0 or slot 8 does not
// hold while the slot is empty; the view's target keeps its place meanwhile.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_34_50/stage_type_48.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

constexpr int32_t kAhead = Fixed16(128);  // the target's lead on slot 0's fighter
constexpr int32_t kFollowUntil = Fixed16(960);
constexpr int32_t kOpeningX = Fixed16(1408);
constexpr int32_t kKind52X = Fixed16(768);
constexpr int32_t kKind10Ahead = Fixed16(592);
constexpr uint32_t kBanner = 15;

// The routes by the variant: the message, whether the kind-10 fighter comes on, the next state.
struct RouteRow {
  uint8_t variant;
  uint32_t message;
  bool kind10;
  int16_t next;
};
constexpr auto kRoutes = std::to_array<RouteRow>({
    {StageType48::kVariant57, 3, true, 6},
    {StageType48::kVariant59, 6, false, 11},
    {StageType48::kVariant61, 7, false, 12},
});

// Slot 0's fighter's x plus the lead; false while the slot is empty.
bool LeadOnSlot0(Guest g, int32_t& lead) {
  const GuestAddr f = SlotFighter(g, 0);
  if (!f) return false;
  lead = AddW(g.ref<GameObject>(f).body.position[0], kAhead);
  return true;
}
// Slot 8's fighter stands idle (false while the slot is empty).
bool Slot8Idle(Guest g) {
  const GuestAddr f = SlotFighter(g, 8);
  return f && FighterIdle(g, f);
}

}  // namespace

uint32_t StageType48Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType48Task1> s(g, task);
  const GuestAddr stage = s.stage;
  be<int32_t>& tc = s.w.targetCentre;
  GameState& gs = GameStateView(g);
  switch (s.state) {
    case 0:
      for (int32_t slot : {9, 10, 11}) SpawnStageFighter(g, 25, slot, kOpeningX, 0, 30, 0);
      SetSlotCommands(g, stage, {11, 10, 9, 2, 1, 0}, 6);
      s.Goto(1);
      break;
    case 1: {
      int32_t lead = 0;
      if (LeadOnSlot0(g, lead) && tc <= lead) tc = lead;
      if (tc < kFollowUntil) break;
      SetSlotParameter(g, stage, 9, 36);
      SetSlotParameter(g, stage, 10, 64);
      SetSlotParameter(g, stage, 11, 24);
      SetSlotCommands(g, stage, {11, 10, 9}, 8);
      tc = AddW(tc, Fixed16(192));
      s.Goto(2);
      break;
    }
    case 2:
      if (s.Result(kSlot10) >= 0) break;
      SpawnStageFighter(g, 52, 7, kKind52X, 0, 50, 0);
      SetSlotCommand(g, stage, 7, 6);
      tc = AddW(tc, Fixed16(128));
      s.w.centreSpeed = Fixed16(2);
      s.Goto(3);
      break;
    case 3: {
      int32_t lead = 0;
      if (!LeadOnSlot0(g, lead) || tc > lead) break;
      SetSlotCommands(g, stage, {2, 1, 0}, 1);
      const bool played37 = (gs.words[StageType48::kStageMarkWord] & StageType48::kType37Mark) != 0;
      s.Push({played37 ? 1u : 2u});
      s.Goto(4);
      break;
    }
    case 4:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Goto(5);
      break;
    case 5: {
      if (StageView(g, stage).banner.state.current != StageBanner::kIdle) break;
      RequestResourceSetFiles(g, int8_t(gs.nextStageType));
      const uint8_t variant = gs.nextStageType;
      for (const RouteRow& r : kRoutes) {
        if (r.variant != variant) continue;
        s.Push({r.message});
        if (r.kind10) {
          const GuestAddr f = SpawnStageFighter(g, 10, 8, AddW(tc, kKind10Ahead), 0, 1, 0);
          if (f) g.ref<GameObject>(f).body.facing = 1;
        }
        s.Goto(r.next);
      }
      break;  // another variant stays here, asking again each tick
    }
    // Variant 57: slot 8's fighter and slot 7's.
    case 6:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, 64);
      SetSlotCommand(g, stage, 8, 9);
      SetSlotParameter(g, stage, 7, 112);
      SetSlotCommand(g, stage, 7, 11);
      TriggerSoundEffect(g, 587, 0);
      s.n = 16;
      s.Goto(7);
      break;
    case 7:
      if (s.Result(kSlot8) != 1 || !Slot8Idle(g) || !s.AboveZero()) break;
      SetSlotParameter(g, stage, 7, 1);
      SetSlotParameter(g, stage, 8, s.view.scrollRight);
      SetSlotCommand(g, stage, 8, 2);
      s.n = 16;
      s.Goto(8);
      break;
    case 8:
      if (!s.AboveZero()) break;
      SetSlotCommand(g, stage, 8, 10);
      s.n = 128;
      s.Goto(9);
      break;
    case 9:
      if (s.Result(kSlot7) >= 0 || !Slot8Idle(g) || !s.AboveZero()) break;
      SetSlotParameter(g, stage, 8, s.view.scrollLeft);
      SetSlotCommand(g, stage, 8, 2);
      s.n = 128;
      s.Goto(10);
      break;
    case 10:
      if (!Slot8Idle(g) || !s.AboveZero()) break;
      SetSlotCommand(g, stage, 8, 4);
      s.Push({4, 5});
      s.Goto(12);
      break;
    // Variant 59.
    case 11:
      if (!s.WindowIdle()) break;
      gs.scriptByte945 = -1;
      s.Goto(kResting);
      break;
    // The closing fade of variants 57 and 61.
    case 12:
    case 13:
    case 14:
      if (!s.CloseWithFade(12)) break;
      SetSlotCommands(g, stage, {2, 1}, 5);
      gs.scriptByte945 = -2;
      s.Goto(kResting);
      break;
    default:
      break;  // 15 and above rest
  }
  return 1;
}

}  // namespace qf
