// Stage type 26's class: event 1's spawner and construction, and the two event tasks' scripts. A
// fighter the scripts wait on, write through or read from is used only while it is there: a wait on
// an absent one does not hold, a write through it is passed over and the rest of the state runs.
#include "stages/types_21_33/stage_type_26.h"

#include "stages/shape/intermediate_frame.h"
#include "stages/shape/newcomer_entry.h"

#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::SubW;

namespace {

static_assert(StageType26::kPhases.size() == 10 &&
              StageType26::kPhases.back().phase == IntermediateStage::kClosingIdleState);

static_assert(StageType26Task1::kWatched.size() == std::size(StageType26Task1{}.results));

static_assert(StageType26Task2::kWatched.size() == std::size(StageType26Task2{}.results));

// Positions (16.16) and the play range.
constexpr int32_t kOpeningCentre = Fixed16(640);
constexpr int32_t kGroupX = Fixed16(1152);
constexpr int32_t kOpenRangeRight = Fixed16(28672);
constexpr int32_t kClosedRangeLeft = Fixed16(256);
constexpr int32_t kEvent1RangeRight = Fixed16(1536);
constexpr int32_t kEvent2RangeRight = Fixed16(2560);
constexpr int32_t kGroupLead = Fixed16(128);  // 128.0 right of the view's right edge
constexpr int32_t kGuideOffset = Fixed16(384);
constexpr int32_t kPartyBack = Fixed16(512);  // 512.0 left of the window's target centre
constexpr int32_t kPartyDepth = Fixed16(96);
constexpr int32_t kNewcomerOffset = Fixed16(256);
constexpr int32_t kWindowStepOn = Fixed16(192);

// Event 1's fighters: the kind-29 leader and group, and a kind-12 fighter.
constexpr uint32_t kGroupKind = 29, kEvent1Kind12 = 12;
constexpr uint8_t kLeaderLevel = 30, kGroupLevel = 20;
constexpr uint16_t kGroupController = 42;
constexpr int16_t kLeaderValue = 1;
// Event 2's fighters.
constexpr uint32_t kEscortKind = 12, kGuideKind = 10, kPartyKind = 1;
constexpr uint8_t kGuideLevel = 30, kPartyLevel = 35;
constexpr uint16_t kPartyController = 2;

// The fighter slots of the slot command table.
constexpr uint32_t kCommandSlots = sizeof(SlotCommandBlock::parameters) / sizeof(be<int32_t>);

constexpr uint32_t kEscortSlot = 14, kGuideSlot = 7, kSavedCentreSlot = 15;

// The scripts' counts, sounds and tracks.
constexpr int32_t kMusicFadeTicks = 112;
constexpr int32_t kMessageWait = 48;
constexpr int32_t kHandOverWait = 128;
constexpr int16_t kGroupNumberStep = 12;
constexpr int32_t kEvent1Sound = 1034, kRespawnSound = 1005;
constexpr int32_t kSecondTrack = 4, kLastTrack = 2;
constexpr int32_t kMarkedKind = 29;

namespace cmd {
// Event 1.
constexpr int32_t kGroupEnter = 21, kGroupBack = 22, kCompanionOn = 23, kLeaderOn = 24,
                  kGroupOn = 25, kStand = 4;
// Event 2.
constexpr int32_t kTurn = 2, kNewcomerOn = 6, kGather = 8, kLeaderLeave = 26, kCompanionLeave = 27,
                  kGroupLeave = 28, kCompanionBack = 29, kGuideBack = 30, kCompanionOff = 31;
}  // namespace cmd

constexpr auto& Give = GiveSlotCommands;
constexpr auto& GiveParameter = GiveSlotParameters;

// A principal slot word that names a fighter slot of the table and holds no fighter.
bool PrincipalSlotEmpty(Guest g, int32_t slot) {
  return slot >= 0 && uint32_t(slot) < kStageFighterSlots && !SlotFighter(g, uint32_t(slot));
}

// Event 1's group from one record: the leader in slot 9 (its gauge A held above an eighth of its
// maximum), three of its kind in slots 12, 11 and 10, then the kind-12 fighter of slot 14 without
// a controller.
void SpawnEvent1Group(Guest g) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.level = kLeaderLevel;
  r.controller = kGroupController;
  r.flags = 0;
  r.spawnValue = kLeaderValue;
  if (const GuestAddr leader =
          SpawnFighter(g, rec, kGroupKind, StageType26::kLeaderSlot, kOpeningCentre, 0)) {
    ActorRecord& a = g.ref<GameObject>(leader).actor;
    a.gaugeFloorOn = 1;
    a.gaugeFloor = int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), StageType26::kGaugeShare));
  }
  r.level = kGroupLevel;
  r.spawnValue = 0;
  for (uint32_t slot : {12u, 11u, 10u}) SpawnFighter(g, rec, kGroupKind, slot, kGroupX, 0);
  r.controller = 0;
  SpawnFighter(g, rec, kEvent1Kind12, kEscortSlot, kGroupX, 0);
}

// Event 2's group numbers: each listed slot's B cleared, then 0, 12, 24, ... to those that hold a
// fighter, in table order. A listed slot outside the command table is passed over.
void NumberGroup(Guest g, GuestAddr stage) {
  int16_t n = 0;
  for (uint32_t k = 0; k < kStageType26GroupSlotCount; ++k) {
    const int32_t slot = g.s32(kStageType26GroupSlots + 4 * k);
    if (slot < 0 || uint32_t(slot) >= kCommandSlots) {
      REX_LOG_ONCE(rex::StageLog(), warn, "stage type 26: group slot {} is no fighter slot", slot);
      continue;
    }
    SetSlotParameter(g, stage, slot, 0);
    if (SlotFighter(g, uint32_t(slot))) {
      SetSlotParameter(g, stage, slot, n);
      n = int16_t(n + kGroupNumberStep);
    }
  }
}

// Event 2's state 4: the kind-10 guide right of the view, and the first principal fighter again
// behind the window's centre when it is gone (with its sound), from one record.
void SpawnGuideAndParty(Guest g, int32_t p0, int32_t edge_right, int32_t centre) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = kGuideLevel;
  r.controller = 0;
  SpawnFighter(g, rec, kGuideKind, kGuideSlot, AddW(edge_right, kGuideOffset), 0);
  if (!PrincipalSlotEmpty(g, p0)) return;
  r.level = kPartyLevel;
  r.controller = kPartyController;
  SpawnFighter(g, rec, kPartyKind, uint32_t(p0), SubW(centre, kPartyBack), kPartyDepth);
  TriggerSoundEffect(g, kRespawnSound, 0);
}

// A result word that reports an empty slot or a finished command.
bool GoneOrDone(int32_t result) {
  return result < 0 || result == 1;
}

}  // namespace

uint32_t StageType26::SpawnEventTask1(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, 1, sizeof(StageType26Task1), StageType26Task1::Construct);
    return 1;
  }
  if (s.eventTask) return 1;
  // Without the leader there is no gauge to wear down: the phase waits.
  const GuestAddr leader = SlotFighter(g, kLeaderSlot);
  if (!leader) return 1;
  ActorRecord& a = g.ref<GameObject>(leader).actor;
  const int16_t limit = int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), kGaugeShare));
  if (a.gaugeA > limit) return 1;
  a.gaugeA = limit;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

// --- Event 1 -------------------------------------------------------------------------------------

GuestAddr StageType26Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType26Task1>(g, task, stage, kStageType26Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kOpeningCentre;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = 0;
  view.scrollRight = kOpenRangeRight;
  return task;
}

uint32_t StageType26Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType26Task1> s(g, task);
  switch (s.state) {
    case 0:
      SpawnEvent1Group(g);
      Give(g, s.stage, {14, 9, 10, 11, 12}, cmd::kGroupEnter);
      Give(g, s.stage, {2, 1, 0}, cmd::kStand);
      s.Next();
      break;
    case 1:
      if (StageView(g, s.stage).stageFader.idle == 0) break;
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      SetSlotParameter(g, s.stage, int32_t(StageType26::kLeaderSlot), 64);
      Give(g, s.stage, {9}, cmd::kLeaderOn);
      Give(g, s.stage, {14}, cmd::kCompanionOn);
      Give(g, s.stage, {10, 11, 12}, cmd::kGroupOn);
      Give(g, s.stage, {2, 1, 0}, cmd::kStand);
      s.w.targetCentre = kGroupX;
      s.Next();
      break;
    case 2:
      if (s.Result(kSlot14) >= 0) break;
      s.Push({40});
      if (FindPlayerUsingCharacter(g, 1) != 0) s.Push({41});
      if (FindPlayerUsingCharacter(g, 2) != 0) s.Push({42});
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      GiveParameter(g, s.stage, {10, 11, 12}, 0);
      Give(g, s.stage, {10, 11, 12}, cmd::kGroupBack);
      TriggerSoundEffect(g, kEvent1Sound, 0);
      s.Push({43});
      s.Next();
      break;
    case 4:
      if (!s.WindowIdle()) break;
      StageTask::ReleaseScrollParticipants(g, task);
      if (const GuestAddr leader = SlotFighter(g, StageType26::kLeaderSlot)) {
        CreateAttachedDisplayKind0(g, leader);
        ActorRecord& a = g.ref<GameObject>(leader).actor;
        a.secondRange = 1;
        a.areaFlags = 0;
      }
      GameStateView(g).stageEvent = 0;
      s.view.scrollLeft = kClosedRangeLeft;
      s.view.scrollRight = kEvent1RangeRight;
      s.Next();
      break;
    default:
      break;  // 5: the script rests
  }
  return 1;
}

// --- Event 2 -------------------------------------------------------------------------------------

uint32_t StageType26Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType26Task2> s(g, task);
  SlotCommandBlock& block = StageView(g, s.stage).slotCommandBlock;
  const int32_t p0 = StageTask::GetPrincipalSlot0(g, task);
  switch (s.state) {
    case 0: {
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      const GuestAddr leader = SlotFighter(g, StageType26::kLeaderSlot);
      if (!leader || !FighterIdle(g, leader)) break;
      s.view.scrollLeft = 0;
      s.view.scrollRight = kOpenRangeRight;
      SpawnStageFighter(g, kEscortKind, int32_t(kEscortSlot), kGroupX, 0, 0, 0);
      Give(g, s.stage, {2, 1, p0, 0}, cmd::kStand);
      Give(g, s.stage, {14}, cmd::kCompanionLeave);
      Give(g, s.stage, {9}, cmd::kLeaderLeave);
      GiveParameter(g, s.stage, {10, 11, 12}, 0);
      Give(g, s.stage, {10, 11, 12}, cmd::kGroupBack);
      s.w.targetCentre = AddW(s.view.edgeRight, kGroupLead);
      s.Next();
      break;
    }
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      if (!GoneOrDone(s.Result(kSlot12)) || !GoneOrDone(s.Result(kSlot11)) ||
          !GoneOrDone(s.Result(kSlot10)) || s.Result(kSlot9) != 1) {
        break;
      }
      if (FindPlayerUsingCharacter(g, 2) != 0) s.Push({44});
      s.Push({45});
      s.Next();
      break;
    case 2:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, s.stage, int32_t(StageType26::kLeaderSlot), s.view.edgeRight);
      Give(g, s.stage, {9}, cmd::kTurn);
      s.Push({46});
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      NumberGroup(g, s.stage);
      Give(g, s.stage, {9, 10, 11, 12}, cmd::kGroupLeave);
      s.n = kMusicFadeTicks;
      s.Next();
      break;
    case 4:
      if (!s.Faded()) break;
      if (s.Result(kSlot12) >= 0 || s.Result(kSlot11) >= 0 || s.Result(kSlot10) >= 0 ||
          s.Result(kSlot9) >= 0) {
        break;
      }
      SpawnGuideAndParty(g, p0, s.view.edgeRight, s.w.targetCentre);
      Give(g, s.stage, {7}, cmd::kStand);
      RequestMusicTrack(g, kSecondTrack, 0);
      s.Next();
      break;
    case 5:
      if (s.Result(kSlot7) != 1) break;
      s.Push({47, 48, 49});
      s.Next();
      break;
    case 6:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, s.stage, int32_t(kGuideSlot), s.view.scrollRight);
      Give(g, s.stage, {7}, cmd::kTurn);
      s.Push({50, 51});
      s.n = kMessageWait;
      s.Next();
      break;
    case 7: {
      if (!s.WindowIdle()) break;
      if (!s.AboveZero()) break;
      BringNewcomerIn(g, s.stage, AddW(s.view.edgeRight, kNewcomerOffset));
      GiveParameter(g, s.stage, {2, 1, p0, 0}, 16);
      Give(g, s.stage, {2, 1, p0, 0}, cmd::kGather);
      GiveParameter(g, s.stage, {7, 14}, 0);
      Give(g, s.stage, {14}, cmd::kCompanionBack);
      Give(g, s.stage, {7}, cmd::kGuideBack);
      s.Next();
      break;
    }
    case 8: {
      StepNewcomerFadeIn(g, s.stage, true);
      if (!s.AboveZero()) break;
      Give(g, s.stage, {8}, cmd::kNewcomerOn);
      SetSlotParameter(g, s.stage, int32_t(kSavedCentreSlot), s.w.targetCentre);
      s.w.targetCentre = AddW(s.w.targetCentre, kWindowStepOn);
      SetSlotParameter(g, s.stage, int32_t(kGuideSlot), s.view.scrollRight);
      Give(g, s.stage, {7}, cmd::kTurn);
      s.Push({52, 53, 54});
      SetNewcomerFade(g, SlotFighter(g, kNewcomerSlot), g.f32(addr::kCoordHigh));
      s.Next();
      break;
    }
    case 9:
      if (s.w.currentCentre != s.w.targetCentre) break;
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, s.stage, int32_t(kGuideSlot), block.parameters[kSavedCentreSlot]);
      Give(g, s.stage, {7}, cmd::kTurn);
      SetSlotParameter(g, s.stage, int32_t(kEscortSlot), 80);
      Give(g, s.stage, {14}, cmd::kCompanionOff);
      s.n = kHandOverWait;
      s.Next();
      break;
    case 10:
      s.Next();
      break;
    case 11:
      if (s.Result(kSlot14) >= 0) break;
      s.w.targetCentre = block.parameters[kSavedCentreSlot];
      s.Next();
      break;
    case 12:
      if (s.w.currentCentre != s.w.targetCentre) break;
      RequestMusicTrack(g, kLastTrack, 0);
      MarkKindInBitSet(g, GetProgressData(g), kMarkedKind);
      s.view.scrollLeft = kClosedRangeLeft;
      s.view.scrollRight = kEvent2RangeRight;
      GameStateView(g).stageEvent = StageType26::kHandOverEvent;
      s.Next();
      break;
    default:
      break;  // 13: the script rests
  }
  return 1;
}

}  // namespace qf
