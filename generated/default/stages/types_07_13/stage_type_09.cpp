// Stage type 9's class: its construction, the event method with its three phases and the falling
// effect, the foe's gauge hold, the colour shift and the kind-44 drops.
#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "stages/shape/falling_effect.h"
#include "stages/types_07_13/stage_type_09.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/world_random.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::MulS;
using rex::ppc::SubW;

namespace {

namespace k = stage09_constants;

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType09::SpawnEventTask1},
    {1, StageType09::SpawnEventTask2},
    {2, StageType09::SpawnEventTask3},
});

// The opening cue, and the cues that follow events 1 and 2 after the countdown.
constexpr int32_t kOpeningCue = 993, kAfterEvent1Cue = 994, kAfterEvent2Cue = 995;
constexpr int32_t kCueFade = 60;
constexpr uint32_t kLayer1Word = 3, kLayer2Word = 0;

// The kind-44 drops: controller kind 30, spawn byte 10, 96.0 deep, 512.0 above, 128.0 beyond the
// view's edge on a random side.
constexpr uint32_t kDropKind = 44;
constexpr uint16_t kDropController = 30;
constexpr uint8_t kDropLevel = 10;
constexpr int32_t kDropZ = Fixed16(96);
constexpr int32_t kDropY = Fixed16(-512);
constexpr int32_t kDropMargin = Fixed16(128);
constexpr int32_t kDropChance = 64;

// Construct seeds the period from this class's constants, but the shared RunFallingEffect does the
// counting, so the two sets must agree.
static_assert(StageType09::kFirstPeriod == kFallingEffectFirstPeriod);
static_assert(StageType09::kLastPeriod == kFallingEffectLastPeriod);

StageType09& View09(Guest g, GuestAddr stage) {
  return g.ref<StageType09>(stage);
}

// Sets pending and leaves current alone. The next phase's handler then sees the latch as changed
// on its first tick, which is when it starts its task.
void NextPhase(Guest g, GuestAddr stage) {
  StateLatch& phase = StageView(g, stage).stepLatch;
  phase.pending = int16_t(phase.current + 1);
}

// The cue countdown, run while no task is current: the cue when it reaches 0.
void CountDownToCue(Guest g, GuestAddr stage, int32_t cue) {
  be<int32_t>& n = View09(g, stage).cueCountdown;
  // A countdown that has reached 0 stops here, so the cue is switched once for each time the
  // countdown is loaded.
  if (n <= 0) return;
  n = SubW(n, 1);
  if (n == 0) GamePlayScene::SwitchActiveTrackCue(g, stage, cue, kCueFade);
}

// Each free slot needs a one in 64 roll, and the first failed roll ends the whole pass. Later
// slots are therefore reached only when the earlier ones are taken or have just won their roll,
// which spreads the drops over time.
void DropFighters(Guest g, GuestAddr stage) {
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  for (uint32_t slot = StageType09::kFirstDrop; slot <= StageType09::kLastDrop; ++slot) {
    if (SlotFighter(g, slot)) continue;
    if (RandomBelow(g, kDropChance) != 0) return;
    const GuestAddr f =
        SpawnStageFighter(g, kDropKind, int32_t(slot), 0, kDropZ, kDropLevel, kDropController);
    if (f) {
      GameObject& o = g.ref<GameObject>(f);
      o.small.boxLists = 255;
      CreateAttachedDisplayKind2(g, f);
      const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
      // The position is set after the spawn, from the view's edges at that moment. With the right
      // edge at 1000.0 the fighter starts at x 1128.0; with the left edge at 400.0, at 272.0.
      o.body.position[0] = RandomBelow(g, 2) == 0 ? AddW(view.edgeRight, kDropMargin)
                                                  : SubW(view.edgeLeft, kDropMargin);
      o.body.position[1] = kDropY;
    }
    // Counts won rolls, not fighters: a spawn that answers null still adds one. The count lives in
    // a slot's command entry, so that slot must not be given a real command during this phase.
    block.commands[StageType09::kDropCountSlot] =
        AddW(block.commands[StageType09::kDropCountSlot], 1);
  }
}

void ShiftColours(Guest g, int32_t pass) {
  float t = MulS(float(pass), g.ref<be<float>>(k::kColourRate));
  // The upper limit is read from guest memory; once t reaches it, further passes give the same
  // shift.
  const float one = g.ref<be<float>>(addr::kCoordHigh);
  if (t > one) t = one;
  ShiftSceneColours(g, kStageType09ColourShifts, t);
}

}  // namespace

GuestAddr StageType09::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kStageType09Class);
  g.ref<PlayWork>(GetPlayWork(g)).depthMax = kDepthWord;
  StageType09& s = View09(g, stage);
  // A counter of 0 leaves the effect waiting for event 1's phase to set it to 1, and a cue
  // countdown of 0 means that no cue is due.
  s.effectCounter = 0;
  s.effectPeriod = kFirstPeriod;
  s.cueCountdown = 0;
  return stage;
}

void StageType09::AdvanceEvents(Guest g, GuestAddr stage) {
  // The phases run first, so a counter that phase 0 sets to 1 is seen by the falling effect in the
  // same call. The effect runs on in the later phases too.
  RunEventPhases(g, stage, kPhases);
  RunFallingEffect(g, AddrOf(stage, &StageType09::effectCounter),
                   AddrOf(stage, &StageType09::effectPeriod));
}

uint32_t StageType09::SpawnEventTask1(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    // A failed start returns before the layers, the cue and the countdown are touched, so these
    // are set only along with a task.
    if (!StartPhaseTask(g, stage, 1, sizeof(StageType09Task1), StageType09Task1::Construct)) {
      return 1;
    }
    s.scene.layerGraphics[0].base.layer = kLayer1Word;
    s.scene.layerGraphics[1].base.layer = kLayer2Word;
    GamePlayScene::PlayCueOnActiveTrack(g, stage, kOpeningCue);
    View09(g, stage).cueCountdown = kCueDelay;
    return 1;
  }
  if (s.eventTask) return 1;
  StageType09& t = View09(g, stage);
  // Tested for 0 because this line runs on every tick after the event; a plain store would keep
  // setting a running effect back to its start.
  if (t.effectCounter == 0) t.effectCounter = 1;
  CountDownToCue(g, stage, kAfterEvent1Cue);
  s.slotCommandBlock.tickCountdown = AddW(s.slotCommandBlock.tickCountdown, 1);
  // Event 1 puts the foe there; without it the hold has nothing to wait for.
  const GuestAddr foe = SlotFighter(g, kFoeSlot);
  if (!foe) return 1;
  ActorRecord& a = g.ref<GameObject>(foe).actor;
  // An eighth of the full gauge, rounded toward zero: 1000 gives 125, and 100 gives 12.
  const int32_t floor = rex::ppc::DivS32(int16_t(a.gaugeAMax), 8);
  if (int16_t(a.gaugeA) > floor) return 1;
  // Lifts a lower gauge back up to the floor: with a floor of 125, a gauge of 90 becomes 125. This
  // comes before the file test so that the foe is held there on each tick that the files are still
  // loading.
  a.gaugeA = int16_t(floor);
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  // The files are adopted before the next phase is requested, and only after the readiness test
  // has passed.
  Stage::AdoptPreloadedFiles(g, stage);
  NextPhase(g, stage);
  return 0;
}

uint32_t StageType09::SpawnEventTask2(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    if (StartPhaseTask(g, stage, 2, sizeof(StageType09Task2), StageType09Task2::Construct)) {
      View09(g, stage).cueCountdown = kCueDelay;
    }
    return 1;
  }
  if (s.eventTask) return 1;
  GameState& gs = GameStateView(g);
  // A negative end byte leaves the phase before any refill, cue or drop is done on this tick.
  if (gs.scriptByte945 < 0) {
    NextPhase(g, stage);
    return 0;
  }
  if (const GuestAddr f = PrincipalFighter(g, stage, 0)) {
    // While this link resolves, the first principal's gauge is refilled on every tick of the phase
    // after its event.
    if (HandleGet(g, AddrOf(f, &GameObject::controlLink))) {
      ActorRecord& a = g.ref<GameObject>(f).actor;
      a.gaugeA = a.gaugeAMax;
    }
  }
  SlotCommandBlock& block = s.slotCommandBlock;
  block.tickCountdown = AddW(block.tickCountdown, 1);
  CountDownToCue(g, stage, kAfterEvent2Cue);
  // The signed test comes ahead of the drops, so a value of 8 or more ends the phase without
  // waiting for them to be made or beaten.
  if (int32_t(gs.words[0]) > 7) {
    NextPhase(g, stage);
    return 0;
  }
  // Despite its name the field counts up here and serves as the pass number. Past kColourPasses
  // the scene keeps the last shift it was given.
  if (block.tickCountdown <= kColourPasses) ShiftColours(g, block.tickCountdown);
  // The limit of three is tested before a pass, not inside its loop. Once it is reached no more
  // drops are made, and the phase waits for the drop slots to empty.
  if (block.commands[kDropCountSlot] < 3) {
    DropFighters(g, stage);
    return 1;
  }
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), int32_t(kFirstDrop),
                     int32_t(kLastDrop)) != 0) {
    return 1;
  }
  NextPhase(g, stage);
  return 0;
}

}  // namespace qf
