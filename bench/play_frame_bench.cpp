// A frame of play as the game plays it: the play runs' game (the play image laid out from the class
// declarations, the play data in the game's formats, the game's own start-up) switched to a scene
// with fighters of the built kinds, then GameMainFrame timed whole against the 16.67 ms frame
// budget, and survival's frame by the frame's steps in a run of its own (the clock read at each
// step would otherwise be part of the frame's time). Between two frames the game's threads finish
// what they were handed (as they do within a console's frame); that wait is not timed.
//   - scene 11's survival, the heaviest play run by its frame time (measured over every row's
//     frames after its first 300: about 1.1 times the heaviest stage row's, type 20's, and twice
//     the scene 9 fours'): the player's kind-3 fighter under its computer player against the
//     enemies the spawn groups keep bringing on (up to 38 objects listed: the fighters, their
//     controllers, the hit effects), for 400 frames before the player is worn down and knocked
//     out;
//   - scene 10's match phase with two computer-controlled fighters;
//   - scene 9's match with four fighters.
// A scene's loading, its intro and its ready wait are played before the timing starts; the timed
// frames then stay inside the timed phase (the matches' clock is five minutes, longer than they
// last; survival's frames end before its defeat).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string_view>
#include <vector>

#include "bench/area_clock.h"
#include "bench/ratios.h"
#include "core/lists/list_node.h"
#include "core/program/game_main.h"
#include "core/records/game_state.h"
#include "core/scenes/scene.h"
#include "rex/ppc/guest.h"
#include "scenes/scene_steps/scene_steps.h"
#include "tests/play/support/play_game.h"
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

// What a timed scene needs besides its fighters: player 1's pad bound as the title leaves it, and
// the frames played before the timing; and whether the run times the frame's areas (which the
// frame's time then includes the clock of) rather than the frame alone.
struct Setup {
  bool bindPad = false;
  int leadIn = kLeadInFrames;
  bool areas = false;
};

// `phase`: the scene's phase that every timed frame plays.
void PlayFrames(benchmark::State& state, int16_t scene, int16_t phase,
                const std::vector<test::Participant>& fighters, const Setup& setup = {}) {
  test::PlayGame game;
  game.Start();
  game.Seat(fighters);
  if (setup.bindPad) game.BindPlayer1Pad();
  game.SwitchTo(scene);
  for (int f = 0; f < setup.leadIn; ++f) game.Frame();
  if (game.SceneId() != scene || ScenePhase(game) != phase) {
    state.SkipWithError("the scene is not in its timed phase after its lead-in");
    return;
  }
  AreaClock clock(kOther);
  if (setup.areas) {
    SetGameMainStepObserver([&clock](std::string_view step) { clock.Enter(AreaOfStep(step)); });
  }
  double seconds = 0;
  for (auto _ : state) {
    game.Settle();
    auto t0 = std::chrono::steady_clock::now();
    if (setup.areas) clock.Start();
    GameMainFrame(game.g());
    if (setup.areas) clock.Enter(kOther);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    seconds += s;
    state.SetIterationTime(s);
  }
  if (setup.areas) SetGameMainStepObserver({});
  if (game.SceneId() != scene) state.SkipWithError("the scene ended while it was timed");
  if (ScenePhase(game) != phase) state.SkipWithError("the scene left its timed phase");
  const double frames = double(state.iterations());
  state.counters["share_of_16.67ms_%"] = seconds / frames / kFrameBudget * 100.0;
  state.counters["objects"] = double(ListedObjects(game.g()));
  if (!setup.areas) return;
  for (int a = 0; a < kAreas; ++a) {
    state.counters[kAreaNames[a].counter] = clock.spent(size_t(a)) / frames * 1e6;
  }
}

// Survival's row: the player's kind 3 under controller kind 4 on player 1's pad, the scene's
// spawn groups bringing enemies of the play data's kind lists; frames 150 to 550 of the run, inside
// its play phase (frames 148 to about 600, when the player's fighter is knocked out).
constexpr int16_t kScene11PlayPhase = 7;
constexpr int kSurvivalLeadIn = 150, kSurvivalTimedFrames = 400;
void BM_PlayFrameScene11Survival(benchmark::State& state) {
  PlayFrames(state, 11, kScene11PlayPhase, {{3, 4}}, {.bindPad = true, .leadIn = kSurvivalLeadIn});
}
BENCHMARK(BM_PlayFrameScene11Survival)
    ->UseManualTime()
    ->Iterations(kSurvivalTimedFrames)
    ->Unit(benchmark::kMicrosecond);
// The same frames by the frame's steps.
void BM_PlayFrameScene11SurvivalAreas(benchmark::State& state) {
  PlayFrames(state, 11, kScene11PlayPhase, {{3, 4}},
             {.bindPad = true, .leadIn = kSurvivalLeadIn, .areas = true});
}
BENCHMARK(BM_PlayFrameScene11SurvivalAreas)
    ->UseManualTime()
    ->Iterations(kSurvivalTimedFrames)
    ->Unit(benchmark::kMicrosecond);

// Kinds 2 and 47 with the controller kinds of their classes; kinds 6, 7, 16 and 17 likewise.
void BM_PlayFrameScene10Match(benchmark::State& state) {
  PlayFrames(state, 10, kScene10MatchPhase, {{2, 3}, {47, 36}});
}
BENCHMARK(BM_PlayFrameScene10Match)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

// The four stand through the intro (their computer players do not drive them while its event
// runs), so the match phase begins about frame 150; three are knocked out and the judging follows
// about frame 4,360, so 4,000 frames are timed.
constexpr int kScene9FourLeadIn = 200, kScene9FourTimedFrames = 4000;
void BM_PlayFrameScene9Four(benchmark::State& state) {
  PlayFrames(state, 9, kScene9MatchPhase, {{6, 5}, {7, 3}, {16, 3}, {17, 3}},
             {.leadIn = kScene9FourLeadIn});
}
BENCHMARK(BM_PlayFrameScene9Four)
    ->UseManualTime()
    ->Iterations(kScene9FourTimedFrames)
    ->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Play run frame: scene 11's survival, the heaviest row",
               "BM_PlayFrameScene11Survival", kFrameBudget * 1e9);
QF_BENCH_RATIO("Play run frame: scene 10's match, 2 fighters", "BM_PlayFrameScene10Match",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("Play run frame: scene 9's match, 4 fighters", "BM_PlayFrameScene9Four",
               kFrameBudget * 1e9);
const bool kAreasRegistered = [] {
  for (const AreaName& a : kAreaNames) {
    bench::AddCounterShare(a.label, "BM_PlayFrameScene11SurvivalAreas", a.counter,
                           kFrameBudget * 1e9);
  }
  return true;
}();

}  // namespace
