// Stage type 30's class: the wait for no enemies, event 1's construction, and the event tasks'
// scripts. A fighter a step reads or writes that is not there is passed over: a wait on it does not
// hold, writes through it are skipped, and the rest of the step runs.
#include "stages/types_21_33/stage_type_30.h"

#include <array>
#include <initializer_list>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/shape/newcomer_entry.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

static_assert(StageType30Task1::kWatched.size() == std::size(StageType30Task1{}.results));
static_assert(StageType30Task2::kWatched.size() == std::size(StageType30Task2{}.results));

// Event 1's view.
constexpr int32_t kWindowCentre = Fixed16(496);
constexpr int32_t kWindowHalfWidth = Fixed16(320);
constexpr int32_t kViewHeight = Fixed16(-160);
constexpr int32_t kNarrowStep = Fixed16(1);  // 1.0 per tick
constexpr int32_t kFadeFrom = 128;           // the fade runs while the countdown is below

// The fighters that fade in during event 1.
constexpr uint32_t kFadingSlots[] = {0, 1, 2, 6};

// Event 2's arrival: 512.0 right of the view's right edge.
constexpr int32_t kArrivalLead = Fixed16(512);
constexpr uint8_t kArrivalLevel = 50;
constexpr int32_t kHoverDone = 14;  // slot 8's answer once its entrance is over

// Banners, sounds and results.
constexpr int32_t kEvent1Banner = 7, kEvent2Banner = 14;
constexpr int32_t kNarrowSound = 576, kArrivalSound = 578, kHeightSound = 550;
constexpr int8_t kStageResult = -1;    // 255
constexpr int8_t kArrivalResult = -2;  // 254
constexpr uint8_t kExitResult947 = 255;

namespace cmd {
constexpr int32_t kOffAgain = 4, kAction3 = 5, kPlace = 6, kStance = 7, kRest = 8, kGather = 9,
                  kEntrance = 10, kHoverEnd = 15, kEffects = 16, kLines = 17;
}  // namespace cmd

// The stage variants the scripts branch on (GameState +944, read signed).
namespace variant {
constexpr int8_t kLines38 = 38, kLines41 = 41, kExit46 = 46;
constexpr int8_t kPair53 = 53, kLine55 = 55, kDrop57 = 57;
}  // namespace variant

// The alpha of the fighters of the fading slots, where they are.
void SetFadingAlpha(Guest g, float alpha) {
  for (uint32_t slot : kFadingSlots) {
    if (const GuestAddr f = SlotFighter(g, slot)) g.ref<Fighter>(f).vector1776.a = alpha;
  }
}

}  // namespace

void DestructStageType30(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType30Class);
}

uint32_t StageType30::AwaitNoEnemies(Guest g, GuestAddr) {
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  MarkKindInBitSet(g, GetProgressData(g), StageType30::kMarkedKind);
  return 0;
}

GuestAddr StageType30Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType30Task1>(g, task, stage, kStageType30Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kWindowCentre;
  w.targetHalfWidth = kWindowHalfWidth;
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.heightY = kViewHeight;
  view.depthZ = int32_t(uint32_t(view.depthMax) << 16);
  SetFadingAlpha(g, g.f32(addr::kCoordLow));
  return task;
}

// --- Event 1: the view narrows and the party fades in ------------------------------------------

uint32_t StageType30Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType30Task1> s(g, task);
  switch (s.state) {
    case 0:
      s.n = 16;
      s.Next();
      break;
    case 1:
      if (!s.FaderIdle() || !s.AboveZero()) break;
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kPlace);
      s.n = 16;
      s.Next();
      break;
    case 2:
      if (!s.AboveZero()) break;
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kEffects);
      s.n = 320;
      GiveSlotParameters(g, s.stage, {2, 1, 0}, 320);
      TriggerSoundEffect(g, kNarrowSound, 0);
      s.Next();
      break;
    case 3: {
      if (s.n < kFadeFrom) {
        SetFadingAlpha(g, FadeAtCount(g, s.n));
      }
      s.w.targetHalfWidth = rex::ppc::SubW(s.w.targetHalfWidth, kNarrowStep);
      if (!s.AboveZero()) break;
      s.w.targetHalfWidth = 0;
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kStance);
      s.n = 64;
      SetFadingAlpha(g, g.f32(addr::kCoordHigh));
      s.Next();
      break;
    }
    case 4:
      if (!s.AboveZero()) break;
      s.Push({1});
      s.Next();
      break;
    case 5:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kEvent1Banner);
      s.Next();
      break;
    case 6: {
      if (!s.BannerIdle()) break;
      if (Stage::ArePreloadFilesReadyOfOwner(g, task) == 0) break;
      Stage::AdoptPreloadedFilesOfOwner(g, task);
      s.Goto(8);
      const int8_t v = int8_t(GameStateView(g).nextStageType);
      if (v == variant::kLines38) {
        RequestResourceSetFiles(g, v);
        s.Push({2});
      } else if (v == variant::kLines41) {
        RequestResourceSetFiles(g, v);
        s.Push({3});
      } else if (v == variant::kExit46) {
        s.Push({4});
        s.Goto(7);
      }
      break;
    }
    case 7:
      if (!s.WindowIdle()) break;
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kAction3);
      s.n = 32;
      s.Goto(9);
      break;
    case 8:
      if (!s.WindowIdle()) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Goto(kClosed);
      break;
    case 9:
      if (!s.AboveZero()) break;
      s.n = 0;
      s.EndEvent();
      GameStateView(g).scriptByte947 = kExitResult947;
      s.Goto(kExited);
      break;
    default:
      break;  // 10, 11: the script rests
  }
  return 1;
}

// --- Event 2: the kind-10 fighter's arrival -----------------------------------------------------

namespace {

// The fighter of slot 8, 0 when the slot is empty.
GuestAddr Arrival(Guest g) {
  return SlotFighter(g, StageType30::kArrivalSlot);
}

// Every tick of state 6: once the slot-8 fighter is at or below its ground (y at or past its
// ground word, signed), sound 550, once per task.
void HeightCheck(Guest g, StageType30Task2& t) {
  const GuestAddr f = Arrival(g);
  if (!f || t.heightSoundPlayed != 0) return;
  const BodyRecord& b = g.ref<GameObject>(f).body;
  if (b.position[1] < int32_t(uint32_t(b.familyWord))) return;
  TriggerSoundEffect(g, kHeightSound, 0);
  t.heightSoundPlayed = 1;
}

}  // namespace

uint32_t StageType30Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType30Task2> s(g, task);
  constexpr int32_t kSlot = int32_t(StageType30::kArrivalSlot);
  switch (s.state) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      GiveSlotCommands(g, s.stage, {2, 1, 0}, cmd::kGather);
      s.Push({5});
      s.Next();
      break;
    case 1:
      if (!s.WindowIdle()) break;
      if (const GuestAddr f = SpawnStageFighter(g, StageType30::kArrivalKind, kSlot,
                                                rex::ppc::AddW(s.view.edgeRight, kArrivalLead), 0,
                                                kArrivalLevel, 0)) {
        g.ref<Fighter>(f).vector1776.a = g.f32(addr::kCoordLow);
      }
      SetSlotCommand(g, s.stage, kSlot, cmd::kEntrance);
      s.n = 64;
      TriggerSoundEffect(g, kArrivalSound, 0);
      s.Next();
      break;
    case 2:
      if (s.Result(kSlot8) != kHoverDone || !s.AboveZero()) break;
      if (const GuestAddr f = Arrival(g)) g.ref<Fighter>(f).vector1776.a = g.f32(addr::kCoordHigh);
      s.Push({6});
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kEvent2Banner);
      s.Next();
      break;
    case 4: {
      if (!s.BannerIdle()) break;
      const int8_t v = int8_t(GameStateView(g).nextStageType);
      RequestResourceSetFiles(g, v);
      s.Goto(8);
      if (v == variant::kPair53) {
        SetSlotCommand(g, s.stage, 2, cmd::kLines);
        SetSlotCommand(g, s.stage, 1, cmd::kLines);
      } else if (v == variant::kLine55) {
        s.Push({8});
      } else if (v == variant::kDrop57) {
        s.Push({9});
        SetSlotParameter(g, s.stage, kSlot, -1);
        s.Goto(5);
      }
      s.n = 64;
      break;
    }
    case 5:
      if (!s.WindowIdle() || !s.AboveZero()) break;
      SetSlotCommand(g, s.stage, kSlot, cmd::kHoverEnd);
      s.n = 64;
      s.Next();
      break;
    case 6: {
      HeightCheck(g, s.t);
      const GuestAddr f = Arrival(g);
      if (!f || CurrentAction(g, f) != stage_fighter::kIdleAction || !s.AboveZero()) break;
      SetSlotCommand(g, s.stage, kSlot, cmd::kOffAgain);
      s.n = 128;
      s.Next();
      break;
    }
    case 7:
      if (s.Result(kSlot8) != 1 || !s.AboveZero()) break;
      s.Push({10, 11});
      s.Next();
      break;
    case 8:
      if (!s.WindowIdle()) break;
      StageView(g, s.stage).exitFadeAlternate = 1;
      s.Next();
      break;
    case 9:
      if (!s.FaderIdle()) break;
      s.Next();
      break;
    case 10:
      if (!s.FaderIdle()) break;
      SetSlotCommand(g, s.stage, 2, cmd::kRest);
      SetSlotCommand(g, s.stage, 1, cmd::kRest);
      GameStateView(g).scriptByte945 = kArrivalResult;
      s.Next();
      break;
    default:
      break;  // 11: the script rests
  }
  return 1;
}

}  // namespace qf
