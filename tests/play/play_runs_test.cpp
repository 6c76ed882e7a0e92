// The play runs: the built game played from the scene switch on, frame after frame, on the play
// image and the play data. Each row is one run: the scene, its fighters by kind and who controls
// them, the frames it may take, what must happen, and every address its guest calls may reach that
// nothing answers, each with its reason. Every later fighter kind, stage type and scene adds rows.
#include <ostream>
#include <string>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/scenes/scene.h"
#include "scenes/arena/arena_scenes.h"
#include "tests/play/support/play_game.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

// Who controls a participant: a controller kind (the computer), or none (a pad).
struct Participant {
  uint8_t kind;
  uint8_t controller;
};

// An address a run may reach that nothing answers, and why.
struct Unanswered {
  rex::GuestAddr address;
  const char* reason;
};

struct PlayRun {
  const char* name;
  int16_t scene;
  std::vector<Participant> fighters;
  int frames;
  // The scene the game switches on to once the run's scene ends; 0 when the run is listed as
  // stopping before its end (`stops` says where and why).
  int16_t next_scene;
  // Where a listed stop holds the scene: its phase, and why.
  int16_t stop_phase;
  const char* stops;
  std::vector<Unanswered> unanswered;
  // The participants whose fighters are in play at the end.
  size_t inPlay;
};

// What a run did, compared between two runs of one row.
struct Outcome {
  int frames = 0;
  int16_t scene = 0;
  uint32_t exit_code = 0;
  int16_t phase = -1;
  std::vector<rex::GuestAddr> unanswered;
  // Where each participant's fighter stands at the end (x, y, z of its body), in slot order.
  std::vector<int32_t> positions;
  bool operator==(const Outcome&) const = default;
};

Outcome Play(const PlayRun& run, PlayGame& game) {
  game.Start();
  GameState& gs = GameStateView(game.g());
  for (auto& e : gs.slotEntries) e = int8_t(GameState::kNoEntry);
  for (size_t k = 0; k < run.fighters.size(); ++k) {
    gs.slotEntries[k] = int8_t(run.fighters[k].kind);
    gs.slotBytesA[k] = run.fighters[k].controller;
  }
  game.SwitchTo(run.scene);
  Outcome out;
  // The switch happens in the first frame's transition.
  do {
    game.Frame();
    ++out.frames;
  } while (out.frames < run.frames && game.SceneId() == run.scene);
  out.scene = game.SceneId();
  if (GuestAddr scene = GetCurrentScene(game.g())) {
    out.phase = game.g().ref<Scene9>(scene).base.phase.current;
  }
  out.exit_code = HandleGetResult(game.g(), kCurrentSceneHandle);
  for (rex::GuestAddr a : game.UnansweredAddresses()) out.unanswered.push_back(a);
  for (uint32_t k = 0; k < run.fighters.size(); ++k) {
    if (const GuestAddr f = SlotFighter(game.g(), k)) {
      for (const auto& p : game.g().ref<GameObject>(f).body.position) out.positions.push_back(p);
    }
  }
  return out;
}

void PrintTo(const PlayRun& run, std::ostream* os) {
  *os << run.name;
}

class PlayRuns : public ::testing::TestWithParam<PlayRun> {};

TEST_P(PlayRuns, RunsToItsEndOrItsListedStop) {
  const PlayRun& run = GetParam();
  Outcome first;
  {
    PlayGame game;
    first = Play(run, game);
    for (rex::GuestAddr a : first.unanswered) {
      bool listed = false;
      for (const Unanswered& u : run.unanswered) listed |= u.address == a;
      EXPECT_TRUE(listed) << run.name << ": reached 0x" << std::hex << a
                          << ", which nothing answers";
    }
    if (run.next_scene != 0) {
      EXPECT_EQ(first.scene, run.next_scene) << run.name << " after " << first.frames << " frames";
    } else {
      EXPECT_EQ(first.scene, run.scene) << run.name << ": listed as stopping: " << run.stops;
      EXPECT_EQ(first.frames, run.frames) << run.name;
      EXPECT_EQ(first.phase, run.stop_phase) << run.name << ": " << run.stops;
    }
    EXPECT_EQ(first.positions.size(), 3 * run.inPlay) << run.name << ": fighters in play";
  }
  PlayGame again;
  EXPECT_EQ(Play(run, again), first) << run.name << ": the same run twice";
}

// The image tables of the built classes hold words only for the slots their declarations name;
// the slots no description places (by slot and routine address) read 0 on the play image. Those
// the runs reach: the menu widget's fixed width (slot 15 of 0x82018BF0), the input listener's
// after-source step (slot 1 of 0x820024C0), scene 9's late update (slot 5 of 0x8201E100), scenes
// 10 and 11's participant set-up, the Hud panels' and the leaderboard panel's update (slot 1), the
// UI elements' state step, the portrait's vertex update (GraphicsObject slot 9), the sprite's
// attach hook (slot 3), the world objects' second step, and the panel's deleting destructor below.
constexpr Unanswered kUndeclaredSlots{
    0x00000000, "image-table slots no description places, 0 on the play image"};
// The start-up asks for the logo screen first; the front-end's frames before a run's scene reach
// its creator, which is not built.
constexpr Unanswered kLogoScreen{kCreateScene2, "CreateScene2: the logo screen is not built"};
// The intro phase (6 of scene 9, 5 of scene 11) waits until its unfolding panel (EffectC28) is
// gone. The panel finishes after its 135 frames, but the reaping pass removes an object through
// slot 0 of its table, and which routine the panel's image table holds there is image data no
// description gives: the panel stays, and so does the phase.
constexpr const char* kPanelNotReaped =
    "the intro waits for its panel, whose image table's deleting destructor is not placed";
constexpr int16_t kScene9IntroPhase = 6;
constexpr int16_t kScene11IntroPhase = 5;
// Scene 10's phase 5 is the match itself, until the Hud's menu answers (result 2 or 3): the runs
// press no pad.
constexpr const char* kWaitsForHudResult =
    "phase 5 plays until the Hud's menu gives a result, and the run presses no pad";
constexpr int16_t kScene10ResultPhase = 5;
// Scenes 10 and 11 set their participants up through their own slot of the start sequence (their
// SetUpParticipants), which no description places in their image tables: they play without
// fighters.
constexpr size_t kNoneSetUp = 0;
// Long enough for the panel to have run its course several times over.
constexpr int kStopFrames = 600;

// Computer-controlled participants: each built kind with the controller kind of its class.
constexpr Participant k01{1, 2}, k01As15{1, 15}, k02{2, 3}, k03{3, 4}, k04{4, 33}, k06{6, 5},
    k07{7, 3}, k16{16, 3}, k17{17, 3}, k18{18, 3}, k30{30, 12}, k47{47, 36};

// clang-format off
const PlayRun kPlayRuns[] = {
    {.name = "Scene9Pair02And03", .scene = 9, .fighters = {k02, k03}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene9IntroPhase, .stops = kPanelNotReaped,
     .unanswered = {kUndeclaredSlots, kLogoScreen}, .inPlay = 2},
    {.name = "Scene9Pair30And47", .scene = 9, .fighters = {k30, k47}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene9IntroPhase, .stops = kPanelNotReaped,
     .unanswered = {kUndeclaredSlots, kLogoScreen}, .inPlay = 2},
    {.name = "Scene9Four06To17", .scene = 9, .fighters = {k06, k07, k16, k17},
     .frames = kStopFrames, .next_scene = 0, .stop_phase = kScene9IntroPhase, .stops = kPanelNotReaped,
     .unanswered = {kUndeclaredSlots, kLogoScreen}, .inPlay = 4},
    {.name = "Scene9Four18To03", .scene = 9, .fighters = {k18, k30, k47, k03},
     .frames = kStopFrames, .next_scene = 0, .stop_phase = kScene9IntroPhase, .stops = kPanelNotReaped,
     .unanswered = {kUndeclaredSlots, kLogoScreen}, .inPlay = 4},
    {.name = "Scene9Three01And15And02", .scene = 9, .fighters = {k01, k01As15, k02},
     .frames = kStopFrames, .next_scene = 0, .stop_phase = kScene9IntroPhase, .stops = kPanelNotReaped,
     .unanswered = {kUndeclaredSlots, kLogoScreen}, .inPlay = 3},
    {.name = "Scene9Pair04And03", .scene = 9, .fighters = {k04, k03}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene9IntroPhase, .stops = kPanelNotReaped,
     .unanswered = {kUndeclaredSlots, kLogoScreen}, .inPlay = 2},
    {.name = "Scene10Pair02And47", .scene = 10, .fighters = {k02, k47}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene10ResultPhase, .stops = kWaitsForHudResult,
     .unanswered = {kUndeclaredSlots, kLogoScreen}, .inPlay = kNoneSetUp},
    {.name = "Scene11Player03", .scene = 11, .fighters = {k03}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene11IntroPhase, .stops = kPanelNotReaped,
     .unanswered = {kUndeclaredSlots, kLogoScreen}, .inPlay = kNoneSetUp},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, PlayRuns, ::testing::ValuesIn(kPlayRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf::test
