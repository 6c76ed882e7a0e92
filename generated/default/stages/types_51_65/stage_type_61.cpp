// Stage type 61's class: the wave phase's end and its count of empty frames, the slot commands, and
// the event tasks' scripts.
#include "stages/types_51_65/stage_type_61.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "stages/shape/party_commands.h"
#include "world/attached_displays/attached_display.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using opponent::Give;
using rex::ppc::AddW;
using rex::ppc::SubW;

static_assert(StageType61Task1::kWatched.size() == std::size(StageType61Task1{}.results));
static_assert(StageType61Task2::kWatched.size() == std::size(StageType61Task2{}.results));

// --- Slot commands -------------------------------------------------------------------------------

constexpr int32_t kPlaceDx = Fixed16(64);  // the slot-8 fighter right of the centre
constexpr int32_t kAppearExtent = 512;
constexpr int16_t kAppearLayer = -4;
constexpr int32_t kFadeFrames = 127;
constexpr uint32_t kBoltKind = 1;
constexpr int32_t kBolts = 3;

// Command 5's formation points around the target centre.
constexpr auto kFormation = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = Fixed16(-128), .z = 0},
    {.slot = 1, .dx = Fixed16(-64), .z = 0},
    {.slot = 2, .dx = Fixed16(-64), .z = Fixed16(96)},
});

int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
be<float>& ColourFactor(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).vector1776.a;
}

// 4: the slot-8 fighter stands right of the centre in action 0, its colour factor the image's 0.0.
int32_t PlaceSlot8(Guest g, const SlotCommandCall& c) {
  if (c.slot == StageType61::kSlot) {
    BodyRecord& b = Body(g, c.fighter);
    b.position[2] = 0;
    b.position[0] = AddW(Centre(g, c), kPlaceDx);
    StartFighterAction(g, c.fighter, 0);
    ColourFactor(g, c.fighter) = g.f32(addr::kCoordLow);
  }
  return FinishCommand(g, c, 1);
}

// 5: the walk to the slot's formation point; then command 2 with the centre.
int32_t WalkToFormation(Guest g, const SlotCommandCall& c) {
  return opponent::WalkToTarget(g, c, kFormation);
}

// 6: bolts across the fighter while B counts down; then the effect object on the fighter's place,
// held in the fighter's handle, and command 7.
int32_t Appear(Guest g, const SlotCommandCall& c) {
  SpawnEffectsAcrossObject(g, c.fighter, kBoltKind, kBolts);
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const BodyRecord& body = Body(g, c.fighter);
  const GuestAddr e = CreateEffectC18(g, body.position[0], int32_t(body.familyWord.get()),
                                      body.position[2], kAppearExtent, kAppearLayer);
  HandleRelease(g, rex::AddrOf(c.fighter, &Fighter::handle384), e);
  return FinishCommand(g, c, 7);
}

// 7: bolts until the effect object is gone; then action 1, facing left, and the fade-in (8).
int32_t WaitForTheEffect(Guest g, const SlotCommandCall& c) {
  SpawnEffectsAcrossObject(g, c.fighter, kBoltKind, kBolts);
  if (HandleGet(g, rex::AddrOf(c.fighter, &Fighter::handle384)) != 0) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, 1);
  Body(g, c.fighter).facing = 1;
  CommandParameter(g, c) = kFadeFrames;
  return FinishCommand(g, c, 8);
}

// 8: the fade-in: fewer bolts and a rising colour factor (1.0 - B x step, fused in double and
// rounded once to single) as B falls; at its end the stance copy and the full factor.
int32_t FadeIn(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  const int32_t n = b;
  SpawnEffectsAcrossObject(g, c.fighter, kBoltKind, SubW(rex::ppc::DivS32(n, 32), 1));
  const float one = g.f32(addr::kCoordHigh);
  ColourFactor(g, c.fighter) = rex::ppc::RoundSingle(
      rex::ppc::Fnmsub(double(float(n)), double(g.f32(addr::kFloat82014150)), double(one)));
  b = SubW(n, 1);
  if (b > 0) return StayCommand(g, c);
  BodyRecord& body = Body(g, c.fighter);
  body.spritePage = int16_t(body.spawnValue);
  ColourFactor(g, c.fighter) = one;
  return FinishCommand(g, c, 1);
}

// 9: message 1, the role's own (role + 1) and 7 while the window is idle; used up either way.
int32_t SayLine(Guest g, const SlotCommandCall& c) {
  return party::SayRoleLines(g, c, 1, 7);
}

// --- Scripts ------------------------------------------------------------------------------------

namespace cmd {
constexpr int32_t kOpening = 3, kPlace = 4, kFormation = 5, kAppear = 6, kLine = 9, kLeave = 10;
}  // namespace cmd

constexpr uint8_t kSlot8Level = 70;
constexpr uint16_t kSlot8Controller = 41;
constexpr int32_t kSpawnBeyond = Fixed16(256);  // 256.0 right of the view
constexpr int32_t kAppearFrames = 192;
constexpr int32_t kLeaveFrames = 192;
constexpr int32_t kFollow = Fixed16(256);  // the window's move in event 2
constexpr int32_t kFollowSpeed = Fixed16(2);
constexpr int32_t kOpenRight = Fixed16(28672);
constexpr int8_t kStageResult = -1;  // 255
constexpr auto kClosingKinds = std::to_array<int32_t>({46, 26, 51, 31});

}  // namespace

uint32_t StageType61::FinishWaves(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    s.scene.layerGraphics[1].base.layer = 0;
    return 1;
  }
  if (StageWaveIndex(g, stage) < kWavesNeeded) return 1;
  if (CountLiveSlots(g, GetGameState(g), 8, 31) != 0) return 1;
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

// Phase 1's wait once event 1 has ended: 1 while slot 8 holds a fighter, then 96 frames counted
// in the event countdown.
uint32_t StageType61::CountEmptyFrames(Guest g, GuestAddr stage) {
  if (SlotFighter(g, kSlot) != 0) return 1;
  be<int32_t>& wait = StageView(g, stage).slotCommandBlock.tickCountdown;
  wait = AddW(wait, 1);
  return wait < kEmptyFrames ? 1 : 0;
}

const std::array<SlotCommand, 9> StageType61::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,       // 2
    StartAction3FromAction1,      // 3
    PlaceSlot8,                   // 4
    WalkToFormation,              // 5
    Appear,                       // 6
    WaitForTheEffect,             // 7
    FadeIn,                       // 8
    SayLine,                      // 9
    party::LeaveRightInAction23,  // 10
});

uint32_t StageType61Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType61Task1> s(g, task);
  const GuestAddr stage = s.stage;
  constexpr uint32_t slot8 = StageType61::kSlot;
  switch (s.state) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      SpawnStageFighter(g, StageType61::kKind, int32_t(slot8), AddW(s.view.edgeRight, kSpawnBeyond),
                        0, kSlot8Level, kSlot8Controller);
      SetSlotCommand(g, stage, int32_t(slot8), cmd::kPlace);
      Give(g, stage, {2, 1, 0}, cmd::kFormation);
      s.Next();
      return 1;
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      SetSlotParameter(g, stage, int32_t(slot8), kAppearFrames);
      SetSlotCommand(g, stage, int32_t(slot8), cmd::kAppear);
      s.n = 64;
      s.Next();
      return 1;
    case 2:
      if (s.Result(kSlot8) != 1) return 1;
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kLine);
      s.Next();
      return 1;
    case 3:
      if (!s.WindowIdle()) return 1;
      SetSlotCommand(g, stage, int32_t(slot8), cmd::kOpening);
      s.n = 48;
      s.Next();
      return 1;
    case 4: {
      // Without the slot-8 fighter the wait on its action does not hold and its writes are
      // skipped.
      const GuestAddr f = SlotFighter(g, slot8);
      if (f && !FighterIdle(g, f)) return 1;
      if (!s.AboveZero()) return 1;
      GameStateView(g).stageEvent = 0;
      s.n = 0;
      StageTask::ReleaseScrollParticipants(g, task);
      if (f) {
        ActorRecord& a = g.ref<GameObject>(f).actor;
        a.areaFlags = 0;
        a.secondRange = 1;
      }
      CreateAttachedDisplayKind0(g, f);
      s.Next();
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t StageType61Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType61Task2> s(g, task);
  switch (s.state) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      s.view.scrollLeft = 0;
      s.view.scrollRight = kOpenRight;
      Give(g, s.stage, {2, 1, 0}, cmd::kLeave);
      s.w.targetCentre = AddW(s.w.targetCentre, kFollow);
      s.w.centreSpeed = kFollowSpeed;
      s.n = kLeaveFrames;
      s.Next();
      return 1;
    case 1:
      if (!s.AboveZero()) return 1;
      for (int32_t kind : kClosingKinds) MarkKindInBitSet(g, GetProgressData(g), kind);
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
