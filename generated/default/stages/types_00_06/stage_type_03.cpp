// Stage type 3's class: its construction and destruction (the music cue and the stage's own words),
// the arrival's hold and music fade, the timed fight, and event 4's spawner and construction.
#include <array>
#include <cstring>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "core/sound/sound.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "stages/types_00_06/stage_type_03.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::MulS;
using rex::ppc::SubW;

namespace {

constexpr int32_t kNear = Fixed16(64);        // phase 1's distance from the right limit
constexpr int32_t kHoldRange = Fixed16(256);  // phase 3's hold around the centre
constexpr uint32_t kLastHeld = 11;            // phase 3 holds slots 0 .. 11
constexpr int32_t kMusicTrackWord = 3300;     // the timed fight's track word
constexpr int32_t kFadeInFrom = 1700;         // the fight's music fades in while n >= 1700
constexpr uint16_t kEffectTimer = 60;         // the recorded effects' timer at the fight's start
constexpr uint32_t kFightKind = 30;           // marked in the progress bits at the fight's start
constexpr uint32_t kGuardController = 16, kEnemyController = 8;
constexpr uint8_t kGuardTeam = 16;

uint32_t LiveSlots(Guest g, int32_t first, int32_t last) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), first, last);
}

// Event 4's task (its phase's wait once the task is gone is written out in its handler).
constexpr SpawnerRow kEvent4{
    .event = 4, .size = sizeof(StageType03Task4), .construct = StageType03Task4::Construct};

static_assert(StageType03::kPhases.size() == StageType03::kEnd);

GuestAddr EffectHandle(GuestAddr stage, uint32_t k) {
  return AddrOf(stage, &StageType03::effects) + sizeof(Handle) * k;
}

// The fight's set-up on the tick phase 4 is entered.
void StartTimedFight(Guest g, GuestAddr stage) {
  MarkKindInBitSet(g, GetProgressData(g), kFightKind);
  for (uint32_t k = 0; k < StageType03::kEffectHandles; ++k) {
    const GuestAddr h = EffectHandle(stage, k);
    if (HandleGet(g, h))
      g.ref<GameObject>(HandleGetUnchecked(g, h)).body.actionTimer = kEffectTimer;
  }
  for (uint32_t slot : {12u, 13u}) {
    const GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    g.ref<GameObject>(f).actor.teamB = kGuardTeam;
    g.ref<GameObject>(f).actor.team = kGuardTeam;
    ControllerFactory(g, f, kGuardController);
    CreateAttachedDisplayKind2(g, f);
  }
  for (uint32_t slot : {9u, 10u, 11u}) {
    const GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    g.ref<GameObject>(f).actor.bytes249[0] = 0;
    ControllerFactory(g, f, kEnemyController);
  }
  RequestMusicTrack(g, 3, uint32_t(IntTimesConstantK(g, kMusicTrackWord)));
  SetMusicLevel(g, g.f32(addr::kCoordLow));
  StageView(g, stage).slotCommandBlock.tickCountdown = StageType03::kFightTicks;
}

}  // namespace

GuestAddr StageType03::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kStageType03Class);
  for (uint32_t k = 0; k < kEffectHandles; ++k) {
    const GuestAddr h = EffectHandle(stage, k);
    HandleInit(g, h);
    g.ref<Handle>(h).vtable = Handle::kVTable;
    HandleRelease(g, h, 0);
  }
  g.ref<StageType03>(stage).effectCount = 0;
  return stage;
}

void StageType03::Destruct(Guest g, GuestAddr stage) {
  StageView(g, stage).scene.base.base.vtable = rex::ClassTableAddress(g, kStageType03Class);
  for (uint32_t k = kEffectHandles; k-- > 0;) Handle::Destruct(g, EffectHandle(stage, k));
  Stage::Destruct(g, stage);
}

void StageType03::PlayOpeningCue(Guest g, GuestAddr stage) {
  GamePlayScene::PlayCueOnActiveTrack(g, stage, kOpeningCue);
}

// Phase 1's wait once event 2 has ended: 1 while one or two fighters are left in slots 8 to 31,
// or three or more with the view short of the right limit.
uint32_t StageType03::SecondStretchWait(Guest g, GuestAddr) {
  const uint32_t n = LiveSlots(g, 8, 31);
  if (n == 0) return 0;
  if (n < 3) return 1;
  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  return view.edgeRight < SubW(view.scrollRight, kNear) ? 1 : 0;
}

// Slots 8 .. 31 empty: the arrival; three or more left once the view is near the right limit:
// the reinforcements.
int16_t StageType03::AfterSecondStretch(Guest g, GuestAddr) {
  return LiveSlots(g, 8, 31) == 0 ? kArrival : kReinforcements;
}

uint32_t StageType03::SpawnEventTask4(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed || s.eventTask) return RunSpawner(g, stage, kEvent4);
  // The event is over: the fighters kept near the centre while slot 7 leaves and the music
  // fades.
  const int32_t c = s.slotCommandBlock.scroll.targetCentre;
  for (uint32_t slot = 0; slot <= kLastHeld; ++slot) {
    const GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    be<int32_t>& x = g.ref<GameObject>(f).body.position[0];
    if (x > AddW(c, kHoldRange)) x = AddW(c, kHoldRange);
    if (x < SubW(c, kHoldRange)) x = SubW(c, kHoldRange);
  }
  if (LiveSlots(g, 7, 7) != 0) return 1;
  if (!FadeStageMusic(g, s.slotCommandBlock.tickCountdown)) return 1;
  s.stepLatch.pending = kTimedFight;
  return 0;
}

uint32_t StageType03::RunPhase4(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartTimedFight(g, stage);
    return 1;
  }
  be<int32_t>& countdown = s.slotCommandBlock.tickCountdown;
  const int32_t n = countdown;
  if (n >= kFadeInFrom) {
    SetMusicLevel(g, MulS(float(SubW(kFightTicks, n)), g.f32(addr::kSpanFullFactor)));
  }
  if (LiveSlots(g, 8, 15) != 0) {
    countdown = SubW(n, 1);
    if (countdown > 0) return 1;
  }
  s.stepLatch.pending = kFightOver;
  return 0;
}

// --- The event tasks -----------------------------------------------------------------------------

GuestAddr StageType03Task4::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType03Task4>(g, task, stage, kStageType03Task4Class, 1, true);
  StageView(g, stage).slotCommandBlock.tickCountdown = 112;
  g.ref<StageType03Task4>(task).frames = 0;
  return task;
}

}  // namespace qf
