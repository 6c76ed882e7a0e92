// A frame of play as the game plays it: the play runs' game (the play image laid out from the class
// declarations, the play data in the game's formats, the game's own start-up) switched to a scene
// with computer-controlled fighters of the built kinds, then GameMainFrame timed whole and by the
// frame's steps, against the 16.67 ms frame budget. Between two frames the game's threads finish
// what they were handed (as they do within a console's frame); that wait is not timed.
//   - scene 10's match phase with two fighters, the heaviest play run (every fighter's update, its
//     input step with its controller's think, its run loop and its draw; the scene's rules, the
//     world's passes, the HUD);
//   - scene 9's match with four fighters.
// A scene's loading, its intro and its ready wait are played before the timing starts; the timed
// frames then stay inside the match (its clock is five minutes, longer than they last; the runs
// press no pad), so every timed frame is a frame of the match.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string_view>
#include <vector>

#include "bench/area_clock.h"
#include "bench/ratios.h"
#include "core/main_loop/game_main.h"
#include "core/scenes/scene.h"
#include "scenes/scene_steps/scene_steps.h"
#include "tests/play/support/play_game.h"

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

// `phase`: the scene's phase that every timed frame plays.
void PlayFrames(benchmark::State& state, int16_t scene, int16_t phase,
                const std::vector<test::Participant>& fighters) {
  test::PlayGame game;
  game.Start();
  game.Seat(fighters);
  game.SwitchTo(scene);
  for (int f = 0; f < kLeadInFrames; ++f) game.Frame();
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
  for (int a = 0; a < kAreas; ++a) {
    state.counters[kAreaNames[a].counter] = clock.spent(size_t(a)) / frames * 1e6;
  }
}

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

QF_BENCH_RATIO("Play run frame: scene 10's match, 2 fighters", "BM_PlayFrameScene10Match",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("Play run frame: scene 9's match, 4 fighters", "BM_PlayFrameScene9Four",
               kFrameBudget * 1e9);
const bool kAreasRegistered = [] {
  for (const AreaName& a : kAreaNames) {
    bench::AddCounterShare(a.label, "BM_PlayFrameScene10Match", a.counter, kFrameBudget * 1e9);
  }
  return true;
}();

}  // namespace
