// Stage type 54's class: phase 0's wait on the opponent's gauge, the slot commands with the
// dissolve, and events 2 and 3's construction.
#include "stages/types_51_65/stage_type_54.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::SubW;

constexpr int32_t kGaugeShare = 8;  // phase 0 waits for gauge A at max / 8

static_assert(StageType54Task1::kWatched.size() == std::size(StageType54Task1{}.results));
static_assert(StageType54Task3::kWatched.size() == std::size(StageType54Task3{}.results));

constexpr int32_t kEvent2Fade = 112;

// Command 6's places around the target centre: the party at the left, walking in (command 8); the
// opponent and the kind-51 fighter right of the centre, standing and turned.
constexpr auto kPlaces = std::to_array<opponent::PlaceRow>({
    {.slot = 0, .dx = Fixed16(-512), .z = 0, .next = 8, .action = -1},
    {.slot = 1, .dx = Fixed16(-448), .z = 0, .next = 8, .action = -1},
    {.slot = 2, .dx = Fixed16(-448), .z = Fixed16(96), .next = 8, .action = -1},
    {.slot = 7, .dx = Fixed16(96), .z = 0, .next = 1, .action = 1},
    {.slot = 8, .dx = Fixed16(112), .z = Fixed16(96), .next = 1, .action = 1},
});

// Command 7's marks around the target centre.
constexpr auto kWalkTargets = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = Fixed16(-128), .z = 0},
    {.slot = 1, .dx = Fixed16(-64), .z = 0},
    {.slot = 2, .dx = Fixed16(-64), .z = Fixed16(96)},
    {.slot = 3, .dx = Fixed16(-64), .z = Fixed16(192)},
    {.slot = 4, .dx = Fixed16(-128), .z = Fixed16(96)},
    {.slot = 5, .dx = Fixed16(-128), .z = Fixed16(192)},
    {.slot = 7, .dx = Fixed16(96), .z = 0},
});
static_assert(kWalkTargets.size() == 7);

// Command 13, the walk to the centre and the dissolve.
constexpr int32_t kDissolveFrom = Fixed16(16);  // 16.0 right of the centre
constexpr int32_t kDissolveWalk = Fixed16(0.75);
constexpr int32_t kDissolveAction = 88;
constexpr int32_t kDissolveShown = 16;    // the fighter's slot 10 while the dissolve may run
constexpr int32_t kDissolveFrames = 256;  // B at which the fighter is finished
constexpr uint32_t kSlotDissolveStep = Fighter::kSlotFallStarted;  // 248, with 16
constexpr int32_t kDissolveSound = 622;
constexpr int32_t kRiseSpread = Fixed16(48) - 1;
constexpr int32_t kRiseLeft = Fixed16(24);
constexpr int32_t kRiseLift = Fixed16(-0.125);  // per frame per frame
constexpr int32_t kDissolved = 15;

// 4: into action 4 with its counters cleared.
int32_t StepIntoAction4(Guest g, const SlotCommandCall& c) {
  return opponent::StepIntoAction4(g, c, true);
}
// 6: the entry places, after the command's own BeginAction.
int32_t Place(Guest g, const SlotCommandCall& c) {
  return opponent::PlaceBySlot(g, c, kPlaces, true);
}
// 7: the walk to the slot's mark.
int32_t WalkToMark(Guest g, const SlotCommandCall& c) {
  return opponent::WalkToTarget(g, c, kWalkTargets);
}
// 9: the fighter's slot 119 with 500 once (B 0 -> 1); finished once its command byte reads 1.
int32_t Pose500(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kPose = 500;
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kPose);
    b = 1;
  }
  if (g.ref<GameObject>(c.fighter).actor.command == 1) return FinishCommand(g, c, 1);
  return StayCommand(g, c);
}

// One rising effect over the dissolving fighter: a random x across 48.0 from 24.0 to its left, a
// random y over its height (its descriptor's, 0 without one), rising.
void SpawnRisingEffect(Guest g, GuestAddr fighter) {
  const GameObject& o = g.ref<GameObject>(fighter);
  const GuestAddr rec = o.actor.descriptor;
  const int32_t h = rec ? int32_t(g.ref<FighterKindRecord>(rec).height) : 0;
  const int32_t dx = RandomBelow(g, kRiseSpread);
  const int32_t dy = RandomBelow(g, SubW(h, 1));
  const int32_t x = AddW(SubW(o.body.position[0], kRiseLeft), dx);
  const int32_t y = AddW(SubW(o.body.position[1], h), dy);
  SpawnEffectB17WithMotion(g, x, y, o.body.position[2], 0, 0, 0, 0, kRiseLift, 0, o.body.scale,
                           int16_t(o.body.drawLayer + 1), o.body.facing, 1);
}

// 13: the walk to the centre, action 88, then each frame the dissolve step: sound 622 at the
// start, a rising effect every eighth frame, the colour factor falling; finished (15) at 256.
int32_t WalkAndDissolve(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  GameObject& o = g.ref<GameObject>(f);
  const int32_t centre = StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
  if (o.body.position[0] < AddW(centre, kDissolveFrom)) {
    if (CurrentAction(g, f) != 2) {
      StartFighterActionCleared(g, f, 2);
      o.actor.command = 0;
      o.body.velocity[0] = kDissolveWalk;
    }
    return StayCommand(g, c);
  }
  if (CurrentAction(g, f) != kDissolveAction) {
    StartFighterActionCleared(g, f, kDissolveAction);
    return StayCommand(g, c);
  }
  if (rex::CallVirtual<int32_t>(g, f, Fighter::kSlotMotionGate) != kDissolveShown) {
    return StayCommand(g, c);
  }
  rex::CallVirtual<void>(g, f, kSlotDissolveStep, kDissolveShown);
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) TriggerSoundEffect(g, kDissolveSound, 0);
  if ((b & 7) == 0) SpawnRisingEffect(g, f);
  b = AddW(b, 1);
  if (b >= kDissolveFrames) {
    g.ref<GameObject>(f).finished = 1;
    return FinishCommand(g, c, kDissolved);
  }
  // 1.0 - B x the portion scale, one rounding.
  g.ref<Fighter>(f).vector1776.a =
      -rex::ppc::FmsubS(float(int32_t(b)), g.f32(addr::kPortionScale), g.f32(addr::kCoordHigh));
  return StayCommand(g, c);
}

// 14: the fighter walks toward slot 0's fighter's x while there is one; the command stays.
int32_t FollowSlot0(Guest g, const SlotCommandCall& c) {
  if (const GuestAddr lead = SlotFighter(g, 0)) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                           int32_t(g.ref<GameObject>(lead).body.position[0]));
  }
  return StayCommand(g, c);
}

}  // namespace

uint32_t StageType54::WhilePinningTheOpponentsGauge(Guest g, GuestAddr stage) {
  const GuestAddr f = SlotFighter(g, opponent::kSlot);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 54: fighter slot 7 is empty; phase 0 waits for its fighter");
    return 1;
  }
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int16_t limit = int16_t(rex::ppc::DivS32(a.gaugeAMax, kGaugeShare));
  if (a.gaugeA > limit) return 1;
  a.gaugeA = limit;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

namespace {}  // namespace

const std::array<SlotCommand, 13> StageType54::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,   // 2
    StartAction3FromAction1,  // 3
    StepIntoAction4,          // 4
    opponent::StandOrIdle,    // 5
    Place,                    // 6
    WalkToMark,               // 7
    opponent::WalkRight,      // 8
    Pose500,                  // 9
    RunEffectBurst,           // 10
    opponent::ResetStance,    // 11
    opponent::Finish,         // 12
    WalkAndDissolve,          // 13
    FollowSlot0,              // 14
});

GuestAddr StageType54Task2::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType54Task2>(g, task, stage, kStageType54Task2Class, 1, true);
  StageView(g, stage).slotCommandBlock.tickCountdown = kEvent2Fade;
  GamePlayScene::PlayCueOnActiveTrack(g, stage, kCue);
  GamePlayScene::SetActiveTrackCueLevel(g, stage, g.f32(addr::kCoordLow));
  return task;
}

GuestAddr StageType54Task3::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType54Task3>(g, task, stage, kStageType54Task3Class, 1, true);
  StageType54Task3& t = g.ref<StageType54Task3>(task);
  t.musicFadeCounter = kMusicFade;
  t.cueFadeCounter = 0;
  return task;
}

void StageType54Task3::FadeMusic(Guest g, GuestAddr task) {
  StageType54Task3& t = g.ref<StageType54Task3>(task);
  if (t.musicFadeCounter <= 0) return;
  t.musicFadeCounter = SubW(t.musicFadeCounter, 1);
  SetMusicLevel(g, rex::ppc::MulS(float(int32_t(t.musicFadeCounter)), g.f32(addr::kFloat82014150)));
  if (t.musicFadeCounter == StageType54Task3::kCueAt) {
    GamePlayScene::PlayCueOnActiveTrack(g, t.task.stage, StageType54Task3::kCue);
  }
}

}  // namespace qf
