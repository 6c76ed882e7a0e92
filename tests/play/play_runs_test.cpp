// The play runs: the built game played from the scene switch on, frame after frame, on the play
// image and the play data. Each row is one run: the scene, its fighters by kind and who controls
// them, the frames it may take, what must happen, and every address its guest calls may reach that
// nothing answers, each with its reason. Every later fighter kind, stage type and scene adds rows.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/scenes/scene.h"
#include "core/system/user_signin.h"
#include "platform/guest_addresses.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/arena/option_driven_controller.h"
#include "scenes/extras/scene13.h"
#include "scenes/fighter_setup/scene5or6.h"
#include "scenes/lobbies/scene15or16.h"
#include "scenes/lobbies/scene17.h"
#include "scenes/lobbies/scene18or19.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/profile_names/scene14.h"
#include "scenes/scene_steps/scene_steps.h"
#include "scenes/stage/stage.h"
#include "tests/play/support/play_game.h"
#include "ui/panels/online_panels.h"
#include "ui/widgets/widget.h"
#include "world/fighters/fighter_controller.h"
#include "world/lists/list_node.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

// An address a run may reach that nothing answers, and why.
struct Unanswered {
  rex::GuestAddr address;
  const char* reason;
};

// Player 1's pad holding `buttons` (the controller state's bits) for `frames` frames from frame
// `from` of the run (counted from 0, the frame of the scene switch).
struct PadHold {
  int from;
  int frames;
  uint16_t buttons;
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
  // The game mode the run plays in (GameState +940), and the slot whose fighter the scene's
  // option-driven controller drives in it (-1: none).
  uint8_t gameMode = 0;
  int optionDrivenSlot = -1;
  // The stage type scene 8 makes (GameState +945); -1 for the other scenes.
  int16_t stageType = -1;
  // The run's presses on player 1's pad; without any, no pad is plugged in.
  std::vector<PadHold> presses = {};
  // Player 1 plays on that pad from the start, as the title screen leaves it (for a run that
  // starts past the title).
  bool player1Pad = false;
  // For a stage row: the stage type scene 8 plays at the end, and the state its event task's
  // script holds in at a listed stop (kNoEventTask: no event runs); -1: not checked. A row whose
  // stage ends ends with its scene asking for scene 8 again (next_scene 8): its end stage type is
  // then the route's next one, which that scene will play.
  int16_t endStageType = -1;
  int16_t stopEventState = -1;
  // The rules' time option (the active profile's level selector) as the options menu sets it;
  // -1 leaves the profile's own.
  int timeOption = -1;
};

constexpr int16_t kNoEventTask = -2;

// What a run did, compared between two runs of one row.
struct Outcome {
  int frames = 0;
  int16_t scene = 0;
  uint32_t exit_code = 0;
  int16_t phase = -1;
  std::vector<rex::GuestAddr> unanswered;
  // Where each participant's fighter stands at the end (x, y, z of its body), in slot order.
  std::vector<int32_t> positions;
  // The class table of each participant's controller at the end, in slot order (0: none).
  std::vector<GuestAddr> controllers;
  // In scene 8: the stage type, and its event task's state (kNoEventTask: none).
  int16_t stageType = -1;
  int16_t eventState = -1;
  // The objects and controllers still listed in the registry once the run is over; after a
  // scene's teardown, none.
  size_t leftOver = 0;
  // The most objects the registry listed at the end of any frame of the run.
  size_t mostListed = 0;
  bool operator==(const Outcome&) const = default;
};

// The nodes of a registry list (bounded: a list that loops counts as left over whole).
size_t ListedNodes(Guest g, GuestAddr first) {
  size_t n = 0;
  for (GuestAddr node = first; node && n < 100000; node = g.ref<ListNode>(node).next) ++n;
  return n;
}

size_t ListedObjects(Guest g) {
  const auto& registry = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock);
  return registry.allObjects ? ListedNodes(g, g.ref<PlainListHead>(registry.allObjects).first) : 0;
}

size_t RegistryLeftOver(Guest g) {
  const auto& registry = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock);
  size_t n = ListedObjects(g);
  if (registry.controllers) n += ListedNodes(g, g.ref<PlainListHead>(registry.controllers).first);
  return n;
}

// The run's scene has ended and asked for a new scene of its own id, which the next frame makes.
bool SwitchedToItself(const PlayRun& run, PlayGame& game) {
  return game.SwitchAsked() && game.AskedScene() == run.scene;
}

Outcome Play(const PlayRun& run, PlayGame& game) {
  game.Start();
  game.Seat(run.fighters);
  GameStateView(game.g()).gameMode = run.gameMode;
  if (run.stageType >= 0) GameStateView(game.g()).stageType = uint8_t(run.stageType);
  if (run.player1Pad) game.BindPlayer1Pad();
  if (run.timeOption >= 0) GameStateView(game.g()).profile.levelSelector = uint8_t(run.timeOption);
  game.SwitchTo(run.scene);
  Outcome out;
  // The switch happens in the first frame's transition.
  do {
    if (!run.presses.empty()) {
      uint16_t buttons = 0;
      for (const PadHold& p : run.presses) {
        if (out.frames >= p.from && out.frames < p.from + p.frames) buttons |= p.buttons;
      }
      game.HoldPad(buttons);
    }
    game.Frame();
    ++out.frames;
    out.mostListed = std::max(out.mostListed, ListedObjects(game.g()));
  } while (out.frames < run.frames && game.SceneId() == run.scene && !SwitchedToItself(run, game));
  // A scene that asks for its own id again has ended too (a stage that ends goes on with the
  // route's next stage type in a new scene 8).
  out.scene = game.SceneId();
  if (out.scene == 8 && SwitchedToItself(run, game)) {
    out.stageType = GameStateView(game.g()).stageType;
  }
  if (GuestAddr scene = GetCurrentScene(game.g())) {
    out.phase = game.g().ref<LatchedScene>(scene).state.current;
    if (out.scene == 8) {
      out.stageType = GameStateView(game.g()).stageType;
      const GuestAddr task = game.g().ref<Stage>(scene).eventTask;
      out.eventState = task ? game.g().ref<StageTask>(task).step.current.get() : kNoEventTask;
    }
  }
  out.exit_code = HandleGetResult(game.g(), kCurrentSceneHandle);
  out.leftOver = RegistryLeftOver(game.g());
  for (rex::GuestAddr a : game.UnansweredAddresses()) out.unanswered.push_back(a);
  for (uint32_t k = 0; k < run.fighters.size(); ++k) {
    if (const GuestAddr f = SlotFighter(game.g(), k)) {
      for (const auto& p : game.g().ref<GameObject>(f).body.position) out.positions.push_back(p);
      const GuestAddr c = HandleGet(game.g(), rex::AddrOf(f, &GameObject::controlLink));
      out.controllers.push_back(c ? GuestAddr(game.g().ref<FighterController>(c).base.vtable) : 0);
    }
  }
  return out;
}

void PrintTo(const PlayRun& run, std::ostream* os) {
  *os << run.name;
}

// A run's fighters, their attacks and the effects they make at most, at the end of any frame: every
// effect ends by its own rules (its life, its animation, its owner), so the registry's list stays
// short; an effect class whose table holds no update piles up, one more object every few frames.
constexpr size_t kMostListed = 128;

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
    // A listing the run no longer reaches is stale: what it named has been built.
    for (const Unanswered& u : run.unanswered) {
      bool reached = false;
      for (rex::GuestAddr a : first.unanswered) reached |= u.address == a;
      EXPECT_TRUE(reached) << run.name << ": lists 0x" << std::hex << u.address << " (" << u.reason
                           << "), which the run no longer reaches";
    }
    if (run.next_scene != 0) {
      EXPECT_EQ(first.scene, run.next_scene) << run.name << " after " << first.frames << " frames";
      EXPECT_EQ(first.leftOver, 0u) << run.name << ": registry entries after the teardown";
    } else {
      EXPECT_EQ(first.scene, run.scene) << run.name << ": listed as stopping: " << run.stops;
      EXPECT_EQ(first.frames, run.frames) << run.name;
      EXPECT_EQ(first.phase, run.stop_phase) << run.name << ": " << run.stops;
      if (run.stopEventState != -1) {
        EXPECT_EQ(first.eventState, run.stopEventState) << run.name << ": " << run.stops;
      }
    }
    if (run.endStageType >= 0) {
      EXPECT_EQ(first.stageType, run.endStageType) << run.name;
    }
    EXPECT_EQ(first.positions.size(), 3 * run.inPlay) << run.name << ": fighters in play";
    EXPECT_LE(first.mostListed, kMostListed)
        << run.name << ": objects the registry listed at once (effects that never end pile up)";
    if (run.optionDrivenSlot >= 0) {
      ASSERT_LT(size_t(run.optionDrivenSlot), first.controllers.size()) << run.name;
      EXPECT_EQ(first.controllers[size_t(run.optionDrivenSlot)],
                rex::ClassTableAddress(game.g(), kOptionDrivenControllerClass))
          << run.name << ": the partner's controller is the option-driven one";
    }
  }
  PlayGame again;
  EXPECT_EQ(Play(run, again), first) << run.name << ": the same run twice";
}

// The image tables of the built classes hold words only for the slots their declarations name;
// the slots no description places (by slot and routine address) read 0 on the play image. Those
// the runs reach: the menu widget's fixed width (slot 15 of 0x82018BF0), the input listener's
// after-source step (slot 1 of 0x820024C0), scene 9's late update (slot 5 of 0x8201E100), the
// Hud panels' and the leaderboard panel's update (slot 1), the
// UI elements' state step, the portrait's vertex update (GraphicsObject slot 9), the sprite's
// attach hook (slot 3), the world objects' second step, and the fighters' command handlers below.
constexpr Unanswered kUndeclaredSlots{
    0x00000000, "image-table slots no description places, 0 on the play image"};
// The start-up asks for the logo screen first, and the front-end's frames before a run's scene run
// it. It asks the platform for the console's locale (the country table behind its
// configuration query), which no stand-in answers: the locale reads 0, so page 1 shows its second
// picture.
constexpr Unanswered kConsoleLocale{addr::kGetConsoleLocale,
                                    "the platform's console locale query is not built"};
// The main menu scene's system-service flow builds its dialog pages on construction; two of their
// builders (the online panels) are not built.
constexpr Unanswered kFlowPanelC{BuildFlowPanelCAddress, "BuildFlowPanelC: not built"};
constexpr Unanswered kFlowPanelD{BuildFlowPanelDAddress, "BuildFlowPanelD: not built"};
// The main menu opens on the title screen (the play data holds no title images: the quads stay
// unbound) and waits there for a press; the runs press none, so after 4800 frames it gives up and
// hands over to the logo scene.
constexpr const char* kTitleWaitsForAPress =
    "the title screen waits for a press on a pad, and the run presses none";
constexpr int16_t kMainMenuTitleState = Scene3::kTitleState;
constexpr int kTitleGivesUpFrames = 5000;
// Player 1's A on the title takes the pad for player 1 (signed in offline) and opens the save-data
// notice, which waits for a storage device to be chosen; the play data offers none.
constexpr uint16_t kPadA = 0x1000;
constexpr uint16_t kPadStart = 0x0010, kPadDown = 0x0002;
// A press in the middle of a match, well after its intro.
constexpr int kPauseFrame = 300;
constexpr const char* kSaveNoticeWaitsForADevice =
    "the save-data notice waits for a storage device, and the play data has none to choose";
constexpr int16_t kSaveNoticeState = 8;
// The logo scene of a run's switch is the run's second: pages 1 and 2, 316 frames each without a
// press, then the wait for sound and pack, which are ready by then.
constexpr int kLogoFrames = 1200;
// After the intro and the ready wait (every fighter back in its ready action, 16, once its opening
// action has ended), the match plays (phase 8 of scene 9, 7 of scene 11) until the clock runs out
// or one side is left. The fighters stand where they were placed (the handler of the neutral
// command, 1, from which a fighter chooses its moves by the input its controller writes, is not
// built), so nobody is knocked out: the scene 9 rows play the rules' shortest time, one minute, to
// the judging (a draw, or the best gauge A wins) and the fade out to the selection.
// The stage character of kind 15 under its walk-in controller (controller kind 8, state 0) walks in
// with action 65 under the neutral command (1), whose handler is not built: the walk never ends,
// the fighter never comes back to its ready action, and the ready wait (phase 7) holds.
constexpr const char* kKind15NotReady =
    "the ready wait holds: kind 15's walk-in (action 65, command 1) never ends, the neutral "
    "command's handler is not built";
constexpr int16_t kScene9ReadyWaitPhase = 7;
constexpr int16_t kScene11PlayPhase = 7;
// The rules' time option that gives the shortest match (one minute, 3,600 frames), and the frames
// a run of it takes with the intro before it, and the judging, a victory shown and the fade out
// after it.
constexpr int kShortestTime = 0;
constexpr int kMatchFrames = 4600;
// Scene 9 ends by handing over to the fighter selection.
constexpr int16_t kAfterMatchScene = 7;
// Scene 10's phase 5 is the match itself, until the Hud's menu answers (result 2 or 3). The runs
// press no pad; where a run takes player 1's pad and presses START, the Hud pauses the match and
// opens its top menu, whose list never becomes active on the play image (the menu widget's image
// table holds none of the widget's own slots: its update, state step and Active input), so no
// choice reaches the menu.
constexpr const char* kWaitsForHudResult =
    "phase 5 plays until the Hud's menu gives a result, and the run presses no pad";
constexpr const char* kHudMenuNeverActive =
    "phase 5 holds with the Hud's menu open on START: its list never becomes active on the play "
    "image, so no choice reaches it";
// Scene 11 plays (phase 7) until its player's fighter is defeated or the Hud's menu quits: the
// waves' opponents stand as every fighter does, and the run presses no pad.
constexpr const char* kSurvivalPlaysOn =
    "scene 11 plays on: the waves' opponents stand (the neutral command's handler is not built), "
    "and the run presses no pad";
constexpr int16_t kScene10ResultPhase = 5;
// The fighter choice screen chooses by pad presses, and the runs press no pad: player 1's panel
// waits in its input state, and the scene in its choosing state.
constexpr const char* kChoiceWaitsForAPress =
    "the choosing state waits for player 1's panel, and the run presses no pad";
constexpr int16_t kChoiceChoosingState = 2;
// The stage (scene 8) loads its files, fades in, shows its title and plays its first event; the
// event waits until the opponents it brings on are gone, and the fighters cannot fight them (their
// command handlers are not placed, as in scene 9).
constexpr const char* kStageEventHolds =
    "the stage's first event waits until its opponents are gone, and no fighter can fight them";
constexpr int16_t kStagePlayPhase = 5;
// Stage type 13 opens with a wait for the view to scroll to 1024.0, which no seated fighter moves.
constexpr const char* kStageWaitsForTheScroll =
    "stage type 13 waits for the view to scroll to 1024.0 before its first event";
// Stage type 15's first event places the fighters and brings its three companions on, then waits
// for the fighters of slots 0 to 5 to stand idle, which the seated fighter never does here.
constexpr const char* kType15WaitsForIdle =
    "the stage's first event brings its companions on and waits for fighter 0 to stand idle";
// Stage type 16's first event places the fighters and ends at once; the second waits for the
// fighters of slots 0 to 5 to stand idle before it brings its group on.
constexpr const char* kType16WaitsForIdle =
    "the stage's second event waits for fighter 0 to stand idle before its group comes on";
// Stage type 21's event brings its guide on, then waits for the fighters of slots 0 to 5 to stand
// still before its messages.
constexpr const char* kType21WaitsForIdle =
    "stage type 21's event brings its guide on and waits for the fighters to stand still";
// The stage's message window takes a page's advance from the pads of the players who have one (A,
// B or BACK newly pressed, once the page is typed); the stage rows whose events show messages
// press A on player 1's pad, bound as the title leaves it, at frames the window has completed the
// page by (the play data's texts are typed at a character a frame).
constexpr PadHold PressA(int frame) {
  return {.from = frame, .frames = 4, .buttons = kPadA};
}
// Stage type 18 brings its kind-10 opponent into slot 7 and shows message 40, which a press
// closes; the event then waits for the view to reach the opponent and the fighters of slots 0 to 5
// to stand idle, and with no participant in slot 1 or 2 the busy check answers -1.
constexpr const char* kType18WaitsForIdle =
    "stage type 18's first event closes message 40 on a press, then waits for the fighters of "
    "slots 0 to 5 to stand idle, and no participant is seated";
// Stage type 24 brings its kind-10 opponent into slot 7 and shows message 40, which a press
// closes; the event ends, and phase 0 holds until the opponent is worn down to an eighth of its
// gauge A, which no seated fighter does.
constexpr const char* kType24WaitsForTheOpponent =
    "stage type 24's first event closes message 40 on a press and ends; the stage then waits for "
    "its opponent to be worn down, and no fighter is seated to fight it";
// Stage type 23's first event brings its opponent on and walks the line in, then waits for the
// fighters of slots 0 to 5 to stand still, which the busy check never grants without a player.
constexpr const char* kType23WaitsForPlayers =
    "stage type 23's first event brings its opponent on and waits for a player to stand still";
// Stage type 27's opening brings its three kind-44 fighters on and hands the fighters of slots 0
// to 2 their places, then waits for the fighters of slots 0 to 5 to stand idle; with no player
// seated the busy check answers -1, and it waits.
constexpr const char* kType27WaitsForIdle =
    "stage type 27's opening waits for the fighters of slots 0 to 5 to stand idle";
// Stage type 12's first event brings its cast and throwers on, then throws only once no principal
// fighter is busy; with no player and no principal fighter the busy check answers -1, and it waits.
constexpr const char* kType12WaitsToThrow =
    "stage type 12's first event waits to throw until the principal fighters stand, and none is "
    "seated";
// Stage type 51 has no event driver of its own: the area task works through its waves (the play
// data's, with nobody in them) and nothing of the class ends the stage.
constexpr const char* kType51HasNoDriver =
    "stage type 51 works through its waves, and it has no event driver that could end the stage";
// Stage type 59 works through its waves and then waits for the view's centre to reach 2304.0; the
// view follows the fighters, and none moves.
constexpr const char* kType59WaitsForTheView =
    "stage type 59 works through its waves and waits for the view to reach 2304.0, which no "
    "fighter moves";
// Stage type 61 works through its four waves, then its first event waits until no fighter of
// slots 0 to 5 is busy; with no player seated the busy check answers -1.
constexpr const char* kType61WaitsForThePrincipals =
    "stage type 61 works through its waves, and its first event waits for the principal fighters "
    "to stand, and none is seated";
// Stage type 52's event brings its fighters on, then waits for slot 0's fighter to near the centre;
// the run seats no fighter in slot 0.
constexpr const char* kType52WaitsForSlot0 =
    "stage type 52's event waits for slot 0's fighter, and the run seats none";
// Stage types 54 and 58 open the same way: the kind-52 opponent's first event waits for slot 0's
// fighter to near the centre.
constexpr const char* kOpponentEventWaitsForSlot0 =
    "the kind-52 opponent's first event waits for slot 0's fighter, and the run seats none";
// Stage type 56's opening brings the kind-14 fighter into slot 7, walks everyone in and shows
// message 1, which a press closes; the fighter is handed to play, and phase 0 holds until it is
// worn down to a quarter of its gauge A, which no seated fighter does.
constexpr const char* kType56WaitsForTheOpponent =
    "stage type 56's opening closes message 1 on a press and hands its kind-14 fighter to play; "
    "the stage then waits for it to be worn down, and no fighter is seated to fight it";
// Stage type 20's first event brings the duellists on and shows messages 1, then 2 and 4, each
// closed by a press; then it releases slot 8's duellist into its action 3, hands it back once it
// stands idle and ends. The duel then runs until one duellist is down to an eighth of its gauge A,
// and on the play data neither wears the other down (3,000 frames tried).
constexpr const char* kType20DuelHolds =
    "stage type 20's first event closes messages 1, 2 and 4 on presses and ends; the duel then "
    "runs until one duellist is worn down, which neither is on the play data";
// Stage type 25's first event brings its three fighters on and waits for the fighters of slots 0
// to 5 to stand idle; with no player and no principal fighter the busy check answers -1.
constexpr const char* kType25WaitsForIdle =
    "stage type 25's first event brings its fighters on and waits for the fighters to stand idle";
// Stage type 34's opening brings its two fighters on, then keeps the view's target ahead of slot
// 0's fighter until it reaches 1136.0; the run seats no fighter in slot 0.
constexpr const char* kType34WaitsForSlot0 =
    "stage type 34's opening waits for slot 0's fighter, and the run seats none";
// Stage type 36's scene brings its kind-8 and kind-10 fighters on and walks the party in, then
// waits for the fighters of slots 0 to 5 to stand; with no player seated the busy check answers -1.
constexpr const char* kType36WaitsForThePrincipals =
    "stage type 36's scene walks its party in and waits for the principal fighters to stand, and "
    "none is seated";
// Stage type 37's scene walks its kind-8 fighter in (command byte 0 and 1.0 per tick), brings the
// party in and the kind-11 fighter into slot 7, and shows messages 1 to 4, which presses close
// (player 1's A every half second while they show); then slot 7 strikes (its action 66), and the
// strike lands once that action shows its frame 5, which releases slot 8's fall. The play data's
// fighter files hold no animation, so the frame shown stays 0: the scene waits in its state 6 for
// slot 8's fighter to go.
constexpr const char* kType37WaitsForTheStrike =
    "stage type 37's scene walks its fighters in and closes its messages, then waits for slot 7's "
    "strike to land on frame 5 of its action, which the play data's animations never show";
constexpr int kType37Frames = 900;
const std::vector<PadHold> kType37Presses = {PressA(150), PressA(180), PressA(210), PressA(240),
                                             PressA(270), PressA(300), PressA(330), PressA(360),
                                             PressA(390), PressA(420), PressA(450), PressA(480),
                                             PressA(510), PressA(540), PressA(570)};
// Stage type 40's event brings its kind-11 and kind-10 fighters on, then keeps the view's target
// ahead of slot 0's fighter until it reaches 1152.0; with slot 0 empty the target stays at 128.0.
constexpr const char* kType40WaitsForSlot0 =
    "stage type 40's event waits for slot 0's fighter to take the view to 1152.0, and the run "
    "seats none";
// Stage type 48's event brings its three kind-25 fighters on, then lets the view's target follow
// slot 0's fighter to 960.0; with slot 0 empty the target stays at 768.0.
constexpr const char* kType48WaitsForSlot0 =
    "stage type 48's event waits for slot 0's fighter to take the view to 960.0, and the run "
    "seats none";
// Stage type 50's opening brings its three opponents on, then keeps the view's target ahead of
// slot 0's fighter until it reaches 1152.0; the run seats no fighter in slot 0.
constexpr const char* kType50WaitsForSlot0 =
    "stage type 50's opening waits for slot 0's fighter, and the run seats none";
// Stage types 43 and 45 (one class) open with their kind-10 fighter, then keep the view's target
// ahead of slot 0's fighter until it reaches 1152.0; with slot 0 empty the target stays at 128.0.
constexpr const char* kType43And45WaitForSlot0 =
    "stage types 43 and 45's event waits for slot 0's fighter to take the view to 1152.0, and the "
    "run seats none";
// Stage type 46's event waits for the stage's fade, walks the party in under effects while the
// view narrows and shows message 1, which a press closes; its kind-10 guide then comes down
// through its scripted effect (the effect's own 408 frames) to hover, message 2 follows (closed by
// a press), then the banner; the stage ends and names stage type 47.
constexpr int kType46Frames = 1500;
// Stage type 26's first event brings its group on, then sends it in only once no principal fighter
// is busy; with no player seated the busy check answers -1, and it waits.
constexpr const char* kType26WaitsForThePrincipals =
    "stage type 26's first event brings its group on and waits for the principal fighters to "
    "stand, and none is seated";
// Stage type 29's play reaches area 3, and its event then waits until no fighter of slots 0 to 5
// is busy; with no player seated the busy check answers -1.
constexpr const char* kType29WaitsForThePrincipals =
    "stage type 29 reaches area 3, and its event waits for the principal fighters to stand, and "
    "none is seated";
// Stage type 30's first event narrows the view while the party fades in and shows message 1,
// which a press closes; the stage then ends and names stage type 31.
constexpr int kType30Frames = 900;
// Stage type 31's first event walks the party in and hands play over; play reaches area 4, and
// the second event then waits until no fighter of slots 0 to 5 is busy (-1 without a player).
constexpr const char* kType31WaitsForThePrincipals =
    "stage type 31 reaches area 4, and its second event waits for the principal fighters to "
    "stand, and none is seated";
// Stage type 62's first event brings the kind-10 fighter into slot 7 and walks slots 0 to 2 in,
// then waits for slot 0's fighter to near the centre; the run seats none.
constexpr const char* kType62WaitsForSlot0 =
    "stage type 62's first event waits for slot 0's fighter, and the run seats none";
// Stage type 64's ceremony brings its fighters of slots 0 to 5 on and shows messages 1 and 2, each
// closed by a press; the kind-55 fighter grows in, message 3 (closed by a press) follows, and slot
// 0's fighter is sent walking to it (action 22 at 1.0 a tick): the ceremony waits for it to get
// within 64.0, and in the run it keeps its place, as type 37's walker does.
constexpr const char* kType64WaitsForSlot0 =
    "stage type 64's ceremony closes messages 1 to 3 on presses, then waits for slot 0's fighter "
    "to walk up to the kind-55 fighter, and in the run it keeps its place";
constexpr int kType64Frames = 1300;
// Stage type 65's opening brings the kind-56 fighter into slot 7 and sends the party to points
// near the centre, then waits for the principal fighters to stand idle; the run seats none.
constexpr const char* kType65WaitsForTheParty =
    "stage type 65's opening waits for its party to stand idle, and the run seats none";
// Stage type 60's show brings its seven fighters on and places them, then waits after the
// fade for the principal fighters to stand; with no player seated the busy check answers -1.
constexpr const char* kType60WaitsForThePrincipals =
    "stage type 60's show brings its cast on and waits for the principal fighters to stand, "
    "and none is seated";
// Stage type 63's first event fades its party in while the view closes, brings the kind-51
// opponent into slot 7, fades it in and turns it into its opening action 3; the hand-over then
// waits for the opponent to stand idle again, and on the play data its action 3 does not end.
constexpr const char* kType63WaitsForTheOpponent =
    "stage type 63's first event waits for its opponent to end its opening action, which it does "
    "not on the play data";
// The fighter selection screen loads (the play data has no container: nothing is bound), builds
// its grid and banner, fades in and opens the rules page, which waits for the controlling pad.
constexpr const char* kSelectionRulesWaitForAPress =
    "the rules page waits for the controlling player's choice, and the run presses no pad";
constexpr int16_t kSelectionRulesState = 5;
// The fighter setup screen requests the stage type's files, fades in, writes the save and waits in
// its setup state until every player's panel is ready. Scene 6 makes both players' panels (player
// 2's starts choosing a fighter), and the runs press no pad. Scene 5 makes a panel only for a
// player who has chosen a fighter, and the play's game state holds none: its setup has no panel to
// wait for, so it ends at once with exit code 1 and the stage (scene 8) follows. Its system flow
// builds the dialog pages as the main menu's does (kFlowPanelC, kFlowPanelD).
constexpr const char* kSetupWaitsForThePanels =
    "the setup state waits for the players' panels, and the run presses no pad";
constexpr int16_t kSetupState = Scene5Or6::kSetup;
// The lobby (scenes 18 and 19) releases the previous screen's files, fades in and opens its top
// menu, which waits for a choice; id 19 differs only without a session service, so both runs end
// alike. Its system flow builds the dialog pages as the main menu's does (kFlowPanelC,
// kFlowPanelD).
constexpr const char* kLobbyTopMenuWaits =
    "the lobby's top menu waits for a choice, and the run presses no pad";
constexpr int16_t kLobbyTopMenuState = Scene18Or19::kTopMenu;
// The profile name screen fades in and opens its menu, which waits for a choice.
constexpr const char* kProfileMenuWaits =
    "the profile name screen's menu waits for a choice, and the run presses no pad";
constexpr int16_t kProfileMenuState = Scene14::kMenu;
// The lobby of scene 17 releases the previous screen's files, fades in and opens its lobby menu,
// which waits for a choice.
constexpr const char* kLobby17MenuWaits =
    "the lobby menu of scene 17 waits for a choice, and the run presses no pad";
constexpr int16_t kLobby17MenuState = Scene17::kLobbyMenu;
// The lobby of scenes 15 and 16 releases the previous screen's files, fades in and opens its first
// menu, which waits for a choice; id 16 presets the cursors where id 15 restores them, so both runs
// end alike.
constexpr const char* kLobby15MenuWaits =
    "the first menu of the lobby of scenes 15 and 16 waits for a choice, and the run presses no "
    "pad";
constexpr int16_t kLobby15MenuState = Scene15Or16::kTopMenu;
// The extras screen loads its gallery archive (none in the play data), requests the viewer's,
// fades in and opens its top menu, which waits for a choice; the draw runs every frame on the menu
// screen.
constexpr const char* kExtrasTopMenuWaits =
    "the extras' top menu waits for a choice, and the run presses no pad";
constexpr int16_t kExtrasTopMenuState = Scene13::kTopMenu;
// Long enough for the intro's panel (135 frames) to have run its course several times over.
constexpr int kStopFrames = 600;
// Stage type 63's first event takes about 770 frames to reach its hand-over.
constexpr int kType63Frames = 1200;

// Computer-controlled participants: each built kind with the controller kind of its class.
constexpr Participant k01{1, 2}, k01As15{1, 15}, k02{2, 3}, k03{3, 4}, k04{4, 33}, k05{5, 40},
    k06{6, 5}, k07{7, 3}, k16{16, 3}, k17{17, 3}, k18{18, 3}, k30{30, 12}, k47{47, 36},
    k02As45{2, 45}, k47As44{47, 44};
// A kind-3 partner whose controller the scene makes (a controller kind from 47 on).
constexpr Participant kPartner03{3, 47};
// Kind 30 under controller kind 13, which builds controller 12's class again.
constexpr Participant k30As13{30, 13};
// The stage character of kind 15 with its own controller (state 0: the walk-in), and kind 49.
constexpr Participant k15{15, 8}, k49{49, 39};
// Kinds 0 and 24 under controller kind 1, and kind 0 under kind 22 (controller 1's class with its
// own table).
constexpr Participant k00{0, 1}, k24{24, 1}, k00As22{0, 22};
// Kind 13 (kind 1's class with its own table) under controller kind 2, kind 1's computer player.
constexpr Participant k13{13, 2};
// Kind 14 under controller kind 37, kind 46 under 35, and kind 54 (kind 2's class with its own
// start) under kind 2's controller.
constexpr Participant k14{14, 37}, k46{46, 35}, k54{54, 3};
// The supporting cast: kinds 19 to 21 under controller kinds of the kind-8 family, 35 and 36 under
// controller kinds 7 and 6, 40 under controller kind 25, and 39, 41, 42 and 43 without one.
constexpr Participant k19{19, 9}, k20{20, 20}, k21{21, 19}, k35{35, 7}, k36{36, 6}, k39{39, 0},
    k40{40, 25}, k41{41, 0}, k42{42, 0}, k43{43, 0};
// Kind 10 under controller 14, kind 44 under controller 30 (state 0: normal play).
constexpr Participant k10{10, 14}, k44{44, 30};
// Kind 27 under controller kind 18, and under kind 46 (controller 18's class with its table
// stored again).
constexpr Participant k27{27, 18}, k27As46{27, 46};
constexpr Participant k23{23, 16}, k25{25, 23};
// Kind 26 under controller kind 31.
constexpr Participant k26{26, 31};
// Kind 33 under controller kind 17 and kind 45 under controller kind 32.
constexpr Participant k33{33, 17}, k45{45, 32};
// Kinds 9 and 56 (one class) under controller kind 34.
constexpr Participant k09{9, 34}, k56{56, 34};
// Kind 29 under its controller kind 42.
constexpr Participant k29{29, 42};
// Kind 31 (kind 30's body under its own table) under kind 30's controller kind 12, and kind 28
// (kind 27's body with members of its own) under kind 27's controller kind 18.
constexpr Participant k31{31, 12}, k28{28, 18};
// Kind 8 under its controller kind 24.
constexpr Participant k08{8, 24};
// Kind 51 under its controller kind 41, and kind 53 (kind 47's body under its own table) under
// kind 47's controller kind 36.
constexpr Participant k51{51, 41}, k53{53, 36};
// The flying creatures under their own controllers (kind 37 under 10, kind 22 under 21), the
// growing attacker (kind 38 under 11), the destructible fixture of kind 55 and the plain classes
// of kinds 34, 32, 12 and 50 without a controller.
constexpr Participant k37{37, 10}, k38{38, 11}, k22{22, 21}, k55{55, 0}, k34{34, 0}, k32{32, 0},
    k12{12, 0}, k50{50, 0};
// Kind 48 under its controller kind 38, and kind 53 under controller kind 44, as kind 52's
// transformation brings it.
constexpr Participant k48{48, 38}, k53As44{53, 44};
// Kind 52 under its controller kind 43, and kind 11 (the egg that hatches into kind 52) without a
// controller.
constexpr Participant k52{52, 43}, k11{11, 0};

// clang-format off
const PlayRun kPlayRuns[] = {
    // The rules' shortest time (one minute): the clock runs out on a draw (every fighter keeps
    // its full gauge A), the judge finds no winner, and the scene fades out to the selection.
    {.name = "Scene9Pair02And03", .scene = 9, .fighters = {k02, k03}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair30And47", .scene = 9, .fighters = {k30, k47}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    // Kind 7 (kind 2's alternate form) starts with the default stat bytes: when the clock runs
    // out its gauge A is the highest, and it wins; the victory is shown for ten seconds.
    {.name = "Scene9Four06To17", .scene = 9, .fighters = {k06, k07, k16, k17},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 4, .timeOption = kShortestTime},
    {.name = "Scene9Four18To03", .scene = 9, .fighters = {k18, k30, k47, k03},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 4, .timeOption = kShortestTime},
    {.name = "Scene9Three01And15And02", .scene = 9, .fighters = {k01, k01As15, k02},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 3, .timeOption = kShortestTime},
    {.name = "Scene9Pair13And01", .scene = 9, .fighters = {k13, k01}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene10Pair13And02", .scene = 10, .fighters = {k13, k02}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene10ResultPhase, .stops = kWaitsForHudResult,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2},
    {.name = "Scene9Pair15And49", .scene = 9, .fighters = {k15, k49}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene9ReadyWaitPhase, .stops = kKind15NotReady,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2},
    {.name = "Scene9Four19To21And35", .scene = 9, .fighters = {k19, k20, k21, k35},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 4, .timeOption = kShortestTime},
    {.name = "Scene9Four36To41", .scene = 9, .fighters = {k36, k39, k40, k41},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 4, .timeOption = kShortestTime},
    {.name = "Scene9Pair42And43", .scene = 9, .fighters = {k42, k43}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair10And44", .scene = 9, .fighters = {k10, k44}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair14And46", .scene = 9, .fighters = {k14, k46}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene10Pair54And14", .scene = 10, .fighters = {k54, k14}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene10ResultPhase, .stops = kWaitsForHudResult,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2},
    {.name = "Scene9Pair27And27As46", .scene = 9, .fighters = {k27, k27As46},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair23And25", .scene = 9, .fighters = {k23, k25}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair26And46", .scene = 9, .fighters = {k26, k46}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair33And45", .scene = 9, .fighters = {k33, k45}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair31And28", .scene = 9, .fighters = {k31, k28}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair08And03", .scene = 9, .fighters = {k08, k03}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair51And53", .scene = 9, .fighters = {k51, k53}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair48And53As44", .scene = 9, .fighters = {k48, k53As44},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair52And11", .scene = 9, .fighters = {k52, k11}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair09And56", .scene = 9, .fighters = {k09, k56}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair37And38", .scene = 9, .fighters = {k37, k38}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair22And55", .scene = 9, .fighters = {k22, k55}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Four34To50", .scene = 9, .fighters = {k34, k32, k12, k50},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 4, .timeOption = kShortestTime},
    {.name = "Scene9Pair29And03", .scene = 9, .fighters = {k29, k03}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene10Pair09And02", .scene = 10, .fighters = {k09, k02}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene10ResultPhase, .stops = kHudMenuNeverActive,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2,
     .presses = {{.from = kPauseFrame, .frames = 4, .buttons = kPadStart},
                 {.from = kPauseFrame + 40, .frames = 4, .buttons = kPadDown},
                 {.from = kPauseFrame + 80, .frames = 4, .buttons = kPadA}},
     .player1Pad = true},
    {.name = "Scene9Pair04And03", .scene = 9, .fighters = {k04, k03}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Three30As13And06And03", .scene = 9, .fighters = {k30As13, k06, k03},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 3, .timeOption = kShortestTime},
    {.name = "Scene9Pair02As45And47As44", .scene = 9, .fighters = {k02As45, k47As44},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Pair05And04", .scene = 9, .fighters = {k05, k04}, .frames = kMatchFrames,
     .next_scene = kAfterMatchScene, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2, .timeOption = kShortestTime},
    {.name = "Scene9Three00And24And00As22", .scene = 9, .fighters = {k00, k24, k00As22},
     .frames = kMatchFrames, .next_scene = kAfterMatchScene, .stop_phase = 0,
     .stops = "", .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 3, .timeOption = kShortestTime},
    {.name = "Scene10Pair00And24", .scene = 10, .fighters = {k00, k24}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene10ResultPhase, .stops = kWaitsForHudResult,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2},
    {.name = "Scene10Pair02And47", .scene = 10, .fighters = {k02, k47}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene10ResultPhase, .stops = kWaitsForHudResult,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2},
    // Game mode 2: the partner in slot 1 asks the scene for its controller (controller kinds from
    // 47 on), and scene 10 gives it the option-driven one, which plays by the Settings' options.
    {.name = "Scene10OptionDrivenPartner", .scene = 10, .fighters = {k02, kPartner03},
     .frames = kStopFrames, .next_scene = 0, .stop_phase = kScene10ResultPhase,
     .stops = kWaitsForHudResult, .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 2,
     .gameMode = 2, .optionDrivenSlot = 1},
    {.name = "Scene11Player03", .scene = 11, .fighters = {k03}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kScene11PlayPhase, .stops = kSurvivalPlaysOn,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 1},
    {.name = "Scene8StageType00", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 0},
    {.name = "Scene8StageType01", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 1},
    {.name = "Scene8StageType02", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD},
     .inPlay = 0, .stageType = 2},
    {.name = "Scene8StageType03", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD},
     .inPlay = 0, .stageType = 3},
    {.name = "Scene8StageType04", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD},
     .inPlay = 0, .stageType = 4},
    {.name = "Scene8StageType05", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD},
     .inPlay = 0, .stageType = 5, .endStageType = 6},
    {.name = "Scene8StageType06", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD},
     .inPlay = 0, .stageType = 6},
    {.name = "Scene8StageType07", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 7},
    {.name = "Scene8StageType08", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 8},
    {.name = "Scene8StageType09", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 9},
    {.name = "Scene8StageType10", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 10},
    {.name = "Scene8StageType12", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType12WaitsToThrow,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 12},
    {.name = "Scene8StageType13", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageWaitsForTheScroll,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 13},
    {.name = "Scene8StageType14", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 14},
    {.name = "Scene8StageType15", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType15WaitsForIdle,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 15},
    {.name = "Scene8StageType16", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType16WaitsForIdle,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 16},
    {.name = "Scene8StageType17", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 17},
    {.name = "Scene8StageType19", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kStageEventHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 19},
    {.name = "Scene8StageType21", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType21WaitsForIdle,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 21},
    {.name = "Scene8StageType22", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 22, .endStageType = 23},
    {.name = "Scene8StageType32", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 32, .endStageType = 33},
    {.name = "Scene8StageType33", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 33, .endStageType = 34},
    {.name = "Scene8StageType27", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType27WaitsForIdle,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 27},
    {.name = "Scene8StageType28", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 28, .endStageType = 29},
    {.name = "Scene8StageType20", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType20DuelHolds,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 20,
     .presses = {PressA(119), PressA(209), PressA(239)}, .player1Pad = true,
     .stopEventState = kNoEventTask},
    {.name = "Scene8StageType25", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType25WaitsForIdle,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 25},
    {.name = "Scene8StageType11", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD},
     .inPlay = 0, .stageType = 11, .endStageType = 12},
    {.name = "Scene8StageType51", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType51HasNoDriver,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 51},
    {.name = "Scene8StageType53", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 53, .endStageType = 54},
    {.name = "Scene8StageType55", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 55, .endStageType = 56},
    {.name = "Scene8StageType57", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 57, .endStageType = 58},
    {.name = "Scene8StageType59", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType59WaitsForTheView,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 59},
    {.name = "Scene8StageType52", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType52WaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 52},
    {.name = "Scene8StageType54", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kOpponentEventWaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 54},
    {.name = "Scene8StageType58", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kOpponentEventWaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 58},
    {.name = "Scene8StageType56", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType56WaitsForTheOpponent,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 56,
     .presses = {PressA(179)}, .player1Pad = true,
     .stopEventState = kNoEventTask},
    {.name = "Scene8StageType18", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType18WaitsForIdle,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 18, .presses = {PressA(149)}, .player1Pad = true,
     .stopEventState = 3},
    {.name = "Scene8StageType23", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType23WaitsForPlayers,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 23},
    {.name = "Scene8StageType24", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType24WaitsForTheOpponent,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 24,
     .presses = {PressA(119)}, .player1Pad = true,
     .stopEventState = kNoEventTask},
    {.name = "Scene8StageType34", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType34WaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 34},
    {.name = "Scene8StageType36", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType36WaitsForThePrincipals,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 36},
    {.name = "Scene8StageType37", .scene = 8, .fighters = {}, .frames = kType37Frames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType37WaitsForTheStrike,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 37, .presses = kType37Presses, .player1Pad = true, .stopEventState = 6},
    {.name = "Scene8StageType40", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType40WaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 40},
    {.name = "Scene8StageType48", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType48WaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 48},
    {.name = "Scene8StageType35", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 35, .endStageType = 36},
    {.name = "Scene8StageType39", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 39, .endStageType = 40},
    {.name = "Scene8StageType47", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 47, .endStageType = 48},
    {.name = "Scene8StageType38", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 38, .endStageType = 39},
    {.name = "Scene8StageType41", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 41, .endStageType = 42},
    {.name = "Scene8StageType42", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 42, .endStageType = 43},
    {.name = "Scene8StageType44", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 44, .endStageType = 45},
    {.name = "Scene8StageType49", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 49, .endStageType = 50},
    {.name = "Scene8StageType50", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType50WaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 50},
    {.name = "Scene8StageType43", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType43And45WaitForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 43},
    {.name = "Scene8StageType45", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType43And45WaitForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 45},
    {.name = "Scene8StageType46", .scene = 8, .fighters = {}, .frames = kType46Frames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 46,
     .presses = {PressA(509), PressA(1349)}, .player1Pad = true,
     .endStageType = 47},
    {.name = "Scene8StageType62", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType62WaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 62},
    {.name = "Scene8StageType64", .scene = 8, .fighters = {}, .frames = kType64Frames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType64WaitsForSlot0,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 64,
     .presses = {PressA(989), PressA(1019), PressA(1199)}, .player1Pad = true,
     .stopEventState = 15},
    {.name = "Scene8StageType61", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType61WaitsForThePrincipals,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 61},
    {.name = "Scene8StageType65", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType65WaitsForTheParty,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 65},
    {.name = "Scene8StageType60", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType60WaitsForThePrincipals,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 60},
    {.name = "Scene8StageType63", .scene = 8, .fighters = {}, .frames = kType63Frames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType63WaitsForTheOpponent,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 63},
    {.name = "Scene2LogoToMainMenu", .scene = 2, .fighters = {}, .frames = kLogoFrames,
     .next_scene = 3, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene3MainMenu", .scene = 3, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kMainMenuTitleState, .stops = kTitleWaitsForAPress,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene3TitleTakesAPress", .scene = 3, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kSaveNoticeState, .stops = kSaveNoticeWaitsForADevice,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .presses = {{.from = 200, .frames = 4, .buttons = kPadA}}},
    {.name = "Scene3TitleGivesUpToLogo", .scene = 3, .fighters = {}, .frames = kTitleGivesUpFrames,
     .next_scene = 2, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene4FighterChoice", .scene = 4, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kChoiceChoosingState, .stops = kChoiceWaitsForAPress,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene5FighterSetupToStage", .scene = 5, .fighters = {}, .frames = kStopFrames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene6FighterSetup", .scene = 6, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kSetupState, .stops = kSetupWaitsForThePanels,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene7FighterSelection", .scene = 7, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kSelectionRulesState, .stops = kSelectionRulesWaitForAPress,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 0},
    // The presentation of selector 0 plays its 3,000 frames after the fade-in (no picture file in
    // the play data: its pictures stay empty) and the screen goes back to the title.
    {.name = "Scene12Presentation", .scene = 12, .fighters = {}, .frames = 3600,
     .next_scene = 3, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    // Offline the result screen skips the boards; the play's last result is in no table and not
    // in the local top ten, so both panels fall through to the fade and the title follows.
    {.name = "Scene20LeaderboardResult", .scene = 20, .fighters = {}, .frames = kStopFrames,
     .next_scene = 3, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    // In game mode 3 the screen fades in straight to the players' choosing (one panel); the run
    // seats no pad, so every present pad is done at once: the panel's choices are resolved, the
    // match starts (result 1) and the game switches on to scene 11.
    {.name = "Scene7SelectFightersMode3", .scene = 7, .fighters = {}, .frames = kStopFrames,
     .next_scene = 11, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 0, .gameMode = 3},
    {.name = "Scene13Extras", .scene = 13, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kExtrasTopMenuState, .stops = kExtrasTopMenuWaits,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 0},
    {.name = "Scene14ProfileNames", .scene = 14, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kProfileMenuState, .stops = kProfileMenuWaits,
     .unanswered = {kUndeclaredSlots, kConsoleLocale}, .inPlay = 0},
    {.name = "Scene15Lobby", .scene = 15, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kLobby15MenuState, .stops = kLobby15MenuWaits,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene16Lobby", .scene = 16, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kLobby15MenuState, .stops = kLobby15MenuWaits,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene17Lobby", .scene = 17, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kLobby17MenuState, .stops = kLobby17MenuWaits,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene18Lobby", .scene = 18, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kLobbyTopMenuState, .stops = kLobbyTopMenuWaits,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene19Lobby", .scene = 19, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kLobbyTopMenuState, .stops = kLobbyTopMenuWaits,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0},
    {.name = "Scene8StageType26", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType26WaitsForThePrincipals,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 26},
    {.name = "Scene8StageType29", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType29WaitsForThePrincipals,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 29},
    {.name = "Scene8StageType30", .scene = 8, .fighters = {}, .frames = kType30Frames,
     .next_scene = 8, .stop_phase = 0, .stops = "",
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 30,
     .presses = {PressA(509)}, .player1Pad = true,
     .endStageType = 31},
    {.name = "Scene8StageType31", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .next_scene = 0, .stop_phase = kStagePlayPhase, .stops = kType31WaitsForThePrincipals,
     .unanswered = {kUndeclaredSlots, kConsoleLocale, kFlowPanelC, kFlowPanelD}, .inPlay = 0,
     .stageType = 31},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, PlayRuns, ::testing::ValuesIn(kPlayRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf::test
