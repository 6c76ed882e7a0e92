// A frame of play as the game plays it: the play runs' game (the play image laid out from the class
// declarations, the play data in the game's formats, the game's own start-up) switched to a scene
// with fighters of the built kinds, then GameMainFrame timed whole and by the frame's steps,
// against the 16.67 ms frame budget. Between two frames the game's threads finish what they were
// handed (as they do within a console's frame); that wait is not timed.
//   - stage type 29's row, the heaviest play run by its frame time and its objects (about 100
//     listed: its area's fighters, their controllers, the stage's tasks and effects): the stage's
//     scripts, the fighters' updates and the world's passes, with player 1's A every half second
//     closing its messages, as the play run presses it, until the stage holds in its event;
//   - scene 10's match phase with two computer-controlled fighters;
//   - scene 9's match with four fighters.
// A scene's loading, its intro and its ready wait are played before the timing starts; the timed
// frames then stay inside the timed phase (the matches' clock is five minutes, longer than they
// last; the stage holds in its event for good).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string_view>
#include <vector>

#include "bench/area_clock.h"
#include "bench/ratios.h"
#include "core/main_loop/game_main.h"
#include "core/records/game_state.h"
#include "core/scenes/scene.h"
#include "rex/ppc/guest.h"
#include "scenes/scene_steps/scene_steps.h"
#include "tests/play/support/play_game.h"
#include "world/lists/list_node.h"
#include "world/objects/object_registry.h"

namespace {

using namespace qf;

constexpr double kFrameBudget = 1.0 / 60.0;
// Frames from the scene switch until the scene plays its timed phase (its loading and intro past),
// and the frames timed: they end well before the match's five minutes (18,000 frames) run out.
constexpr int kLeadInFrames = 600;
constexpr int kTimedFrames = 6000;
// The match phases of scenes 9 and 10.
constexpr int16_t kScene9MatchPhase = 8, kScene10MatchPhase = 5;

enum Area { kInput, kSound, kFiles, kScene, kOverlays, kDrawDispatch, kPresent, kOther, kAreas };
struct AreaName {
  const char* counter;
  const char* label;
};
constexpr std::array<AreaName, kAreas> kAreaNames = {{
    {"input_us", "  input update"},
    {"sound_us", "  sound frame update"},
    {"files_us", "  file loader step"},
    {"scene_us", "  scene update: the scene's rules, the world's passes, fighters, HUD"},
    {"overlays_us", "  overlays, faders and debug text"},
    {"draw_dispatch_us", "  DrawDispatch: sort, passes, sprites and text drawn"},
    {"present_us", "  present"},
    {"other_steps_us", "  the frame's other steps"},
}};

Area AreaOfStep(std::string_view step) {
  if (step == "InputUpdate") return kInput;
  if (step == "SoundFrameUpdate") return kSound;
  if (step == "FileLoaderFrameStep") return kFiles;
  if (step == "UpdateCurrentScene") return kScene;
  if (step == "PlatformOverlaysDraw" || step == "SystemOverlayDraw" ||
      step == "ScreenFadersSubmit" || step == "DebugTextOverlay") {
    return kOverlays;
  }
  if (step == "DrawDispatch") return kDrawDispatch;
  if (step == "FramePresent") return kPresent;
  return kOther;
}

using AreaClock = bench::AreaClock<kAreas>;

// The phase the scene is in (its state latch), -1 without a scene.
int16_t ScenePhase(test::PlayGame& game) {
  const GuestAddr s = GetCurrentScene(game.g());
  return s ? int16_t(game.g().ref<LatchedScene>(s).state.current) : int16_t(-1);
}

// The objects the registry lists.
size_t ListedObjects(Guest g) {
  const auto& registry = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock);
  if (!registry.allObjects) return 0;
  size_t n = 0;
  for (GuestAddr node = g.ref<PlainListHead>(registry.allObjects).first; node && n < 100000;
       node = g.ref<ListNode>(node).next) {
    ++n;
  }
  return n;
}

// What a timed scene needs besides its fighters: the stage type scene 8 plays (-1: none), and
// player 1 on the pad pressing A every half second through the lead-in (the stage's messages).
struct Setup {
  int16_t stageType = -1;
  bool pressA = false;
  int leadIn = kLeadInFrames;
};

// `phase`: the scene's phase that every timed frame plays.
void PlayFrames(benchmark::State& state, int16_t scene, int16_t phase,
                const std::vector<test::Participant>& fighters, const Setup& setup = {}) {
  test::PlayGame game;
  game.Start();
  game.Seat(fighters);
  if (setup.stageType >= 0) {
    GameStateView(game.g()).gameMode = 0;
    GameStateView(game.g()).stageType = uint8_t(setup.stageType);
  }
  if (setup.pressA) game.BindPlayer1Pad();
  game.SwitchTo(scene);
  constexpr uint16_t kPadA = 0x1000;
  constexpr int kPressFrom = 90, kPressEvery = 30, kPressFrames = 4;
  for (int f = 0; f < setup.leadIn; ++f) {
    if (setup.pressA) {
      game.HoldPad(f >= kPressFrom && (f - kPressFrom) % kPressEvery < kPressFrames ? kPadA : 0);
    }
    game.Frame();
  }
  if (setup.pressA) game.HoldPad(0);
  if (game.SceneId() != scene || ScenePhase(game) != phase) {
    state.SkipWithError("the scene is not in its timed phase after its lead-in");
    return;
  }
  AreaClock clock(kOther);
  SetGameMainStepObserver([&clock](std::string_view step) { clock.Enter(AreaOfStep(step)); });
  double seconds = 0;
  for (auto _ : state) {
    game.Settle();
    auto t0 = std::chrono::steady_clock::now();
    clock.Start();
    GameMainFrame(game.g());
    clock.Enter(kOther);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    seconds += s;
    state.SetIterationTime(s);
  }
  SetGameMainStepObserver({});
  if (game.SceneId() != scene) state.SkipWithError("the scene ended while it was timed");
  if (ScenePhase(game) != phase) state.SkipWithError("the scene left its timed phase");
  const double frames = double(state.iterations());
  state.counters["share_of_16.67ms_%"] = seconds / frames / kFrameBudget * 100.0;
  state.counters["objects"] = double(ListedObjects(game.g()));
  for (int a = 0; a < kAreas; ++a) {
    state.counters[kAreaNames[a].counter] = clock.spent(size_t(a)) / frames * 1e6;
  }
}

// Stage type 29's row: the stage's own kind-0 fighter and player 1 (kind 4) on the pad; the stage
// holds in its event (state 9) from about frame 1,200 on.
constexpr int16_t kStagePlayPhase = 5;
constexpr int kStageLeadIn = 1500;
void BM_PlayFrameStageType29(benchmark::State& state) {
  PlayFrames(state, 8, kStagePlayPhase, {{0, 1}, {4, 0}},
             {.stageType = 29, .pressA = true, .leadIn = kStageLeadIn});
}
BENCHMARK(BM_PlayFrameStageType29)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

// Kinds 2 and 47 with the controller kinds of their classes; kinds 6, 7, 16 and 17 likewise.
void BM_PlayFrameScene10Match(benchmark::State& state) {
  PlayFrames(state, 10, kScene10MatchPhase, {{2, 3}, {47, 36}});
}
BENCHMARK(BM_PlayFrameScene10Match)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_PlayFrameScene9Four(benchmark::State& state) {
  PlayFrames(state, 9, kScene9MatchPhase, {{6, 5}, {7, 3}, {16, 3}, {17, 3}});
}
BENCHMARK(BM_PlayFrameScene9Four)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Play run frame: stage type 29, the heaviest row", "BM_PlayFrameStageType29",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("Play run frame: scene 10's match, 2 fighters", "BM_PlayFrameScene10Match",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("Play run frame: scene 9's match, 4 fighters", "BM_PlayFrameScene9Four",
               kFrameBudget * 1e9);
const bool kAreasRegistered = [] {
  for (const AreaName& a : kAreaNames) {
    bench::AddCounterShare(a.label, "BM_PlayFrameStageType29", a.counter, kFrameBudget * 1e9);
  }
  return true;
}();

}  // namespace
