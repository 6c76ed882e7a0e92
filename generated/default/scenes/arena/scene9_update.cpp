// Scene 9's per-frame update: the online-session watch, the phase machine, the Hud, the
// fast-forward toggle and its step count, the simulation steps and the skip prompt; and the start
// phases: the cancel of stale loads, the set-up once the resources are in, the online barrier.
#include <array>

#include "core/files/async_file_loader.h"
#include "core/files/unpack_workers.h"
#include "core/image_constants.h"
#include "core/input/player_slots.h"
#include "core/lockstep/lockstep.h"
#include "core/main_loop/display_flags.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "core/sound/sound.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/placeholder.h"
#include "rex/runtime.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/hud/hud.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "ui/panels/message_boxes.h"
#include "ui/panels/panel_values.h"
#include "world/attached_displays/attached_display.h"
#include "world/collision/box_view.h"
#include "world/display/display_object.h"
#include "world/effects/family_b_spawn_rows.h"
#include "world/objects/object_registry.h"

namespace qf {

namespace {

// Advances the scene by one displayed frame. The session watch comes first, so its request for
// phase 12 is in the latch before the phase handlers run; the handlers then run until one returns
// non-zero. From phase 5 on the Hud is updated, then one or more simulation steps run, then the
// skip prompt. Two words of the game state steer this: `effectsMuted` is the fast-forward switch,
// and a non-zero `stageEvent` holds the match clock and bars the toggle. Phases 0 and 3 prepare
// that state, and the clock must be set there before the first simulation step reads it.
constexpr int16_t kFirstWatchedPhase = 4, kLastWatchedPhase = 11;
constexpr int16_t kHudPhase = 5;  // the Hud and the simulation run from this phase on
constexpr int16_t kFadeOutPhase = 12;
constexpr uint32_t kSessionLost = 5;
constexpr uint32_t kBackButton = 0x800000;
constexpr int32_t kMatchMinute = 3600;  // frames
constexpr uint32_t kScoreRulesText = 48, kNormalRulesText = 49;
constexpr GuestAddr kTextOffsetY = 0x8201E0FC;
constexpr GuestAddr kOverlayTop = 0x82914B3C;  // less the name column's width
constexpr uint32_t kOverlayLayer = 7;

// Steps per displayed frame while fast-forward runs: from the frame count on.
struct FastForwardRow {
  uint32_t fromFrame;
  int32_t steps;
};
// The last row whose `fromFrame` has been reached wins, so the rows must stay in ascending order.
// Frame 179 still gives 20 steps, frame 180 gives 40 and frame 600 gives 160.
constexpr auto kFastForwardSteps = std::to_array<FastForwardRow>({
    {1, 20},
    {180, 40},
    {360, 80},
    {600, 160},
});
// Holding the count at the last row's start keeps that row selected and the counter from growing
// without end; the assertion ties the two together.
constexpr uint32_t kFastForwardHeld = 600;  // the frame count stays here
static_assert(kFastForwardSteps.back().fromFrame == kFastForwardHeld);

struct Scene9PhaseRow {
  int16_t phase;
  GuestAddr routine;
};
// A phase's number must equal its row's index. The assertions below stop the build when a row is
// missing or out of place.
constexpr auto kScene9Phases = std::to_array<Scene9PhaseRow>({
    {0, ScenePhaseCancelLoadsAddress},
    {1, AdvanceSceneStateWhenWorkersIdleAddress},
    {2, Scene9::RunLoadPhaseAddress},
    {3, Scene9::PhaseSetUpStageAddress},
    {4, AdvanceSceneStepUnlessSessionWaitAddress},
    {5, Scene9::RunFadeInPhaseAddress},
    {6, Scene9::RunIntroPhaseAddress},
    {7, Scene9::RunReadyWaitPhaseAddress},
    {8, Scene9::RunJudgePhaseAddress},
    {9, Scene9::PhaseNoWinnerAddress},
    {10, Scene9::PhaseStandingsAddress},
    {11, Scene9::PhaseVictoryAddress},
    {12, Scene9::RunFadeOutPhaseAddress},
    {13, Scene9::PhaseFinishAddress},
});
static_assert(kScene9Phases.size() == size_t(Scene9::kPhases));
constexpr bool PhasesInOrder() {
  for (size_t i = 0; i < kScene9Phases.size(); ++i) {
    if (kScene9Phases[i].phase != int16_t(i)) return false;
  }
  return true;
}
static_assert(PhasesInOrder());

// EffectB24's creator among the family-B spawn rows (it reads no argument).
constexpr size_t kEffectB24Row = family_b::SpawnerRowOf(&family_b::ConstructB24);
static_assert(kEffectB24Row < std::size(family_b::kSpawners));

// Writes only the request. `current` keeps the old phase for the rest of the calling handler.
void RequestNext(Guest g, GuestAddr scene) {
  Scene9View(g, scene).base.phase.pending = int16_t(Scene9View(g, scene).base.phase.current + 1);
}

// The warning's go-ahead once the session is lost: non-zero moves the scene to its fade-out.
uint32_t SessionGoAhead(Guest g) {
  if (!SessionServiceQuery26State(g)) return ShowSessionNoticeMessageBox(g);
  if (IsActivePadSignedIn(g) && IsEthernetLinkUp(g)) return CheckOnlineConnectionAndWarn(g, 0);
  if (!IsSessionModeOne(g)) return 1;
  return CheckOnlineConnectionAndWarn(g, 0);
}

// Looks for a lost session by three signs: a non-zero query 26, a failed sync, or an existing
// service in state 0 or 3. The state is read only when a service exists, so play without one does
// not count as a loss.
void WatchSession(Guest g, GuestAddr scene) {
  bool lost = SessionServiceQuery26State(g) != 0 || IsSyncFailed(g) != 0;
  if (!lost && SessionServiceExists(g)) {
    const int32_t state = SessionServiceGetState(g);
    lost = state == 0 || state == 3;
  }
  if (!lost) return;
  // Set before the go-ahead is asked, so the exit code already stands while the warning is still
  // waiting for its answer.
  Scene9View(g, scene).base.base.exitCode = kSessionLost;
  if (!SessionGoAhead(g)) return;  // asked again next frame
  Scene9View(g, scene).base.phase.pending = kFadeOutPhase;
  if (SessionServiceIsState6(g)) ResetSessionMembership(g);
  ResetSessionMembershipAndResume(g);
  g.ref<PlayerSetup>(GetPlayerSetup(g)).byte1077 = 1;  // the session-loss byte
}

// Counts displayed frames, not simulation steps. The count is raised before the lookup, so the
// first fast-forwarded frame has number 1 and meets the first row. With fast-forward off the count
// is left alone and the answer is one step.
int32_t FastForwardStepCount(Guest g, GuestAddr scene) {
  if (!GameStateView(g).effectsMuted) return 1;
  Scene9& s = Scene9View(g, scene);
  uint32_t f = uint32_t(s.fastForwardFrames) + 1;
  if (f >= kFastForwardHeld) f = kFastForwardHeld;
  s.fastForwardFrames = f;
  int32_t steps = kFastForwardSteps.front().steps;
  for (const FastForwardRow& r : kFastForwardSteps) {
    if (f >= r.fromFrame) steps = r.steps;
  }
  return steps;
}

void ToggleFastForward(Guest g, GuestAddr scene) {
  if (!(Scene9::GatherPlayerPadBits(g, scene) & kBackButton)) return;
  const bool online = SessionServiceIsState6(g) != 0;
  GameState& gs = GameStateView(g);
  if (online && gs.effectsMuted) return;  // online it can be switched on, not off
  gs.effectsMuted = gs.effectsMuted ? 0 : 1;
  if (!gs.effectsMuted) return;
  // Switching on starts the ramp again from 20 steps, however far an earlier run had got.
  Scene9View(g, scene).fastForwardFrames = 0;
  if (online) ResetSessionMembership(g);
}

// The camera follows the formation centre and the music fades as the scene timer runs down.
void StepResultBlend(Guest g, GuestAddr scene) {
  Scene9& s = Scene9View(g, scene);
  const TimedCallbackSlot& t = s.base.sceneTimer;
  const float c48 = g.f32(addr::kCoordLow), c44 = g.f32(addr::kCoordHigh);
  const int32_t total = t.total;
  // A timer with no length takes the low constant, which avoids a division by zero.
  const float r = total == 0 ? c48 : float(int32_t(t.count)) / float(total);
  const float w = c44 - r;
  const float x = float(int32_t(s.formationCentreX)) * w + float(int32_t(s.blendStartX)) * r;
  PushScaledEntry(g, GetPlayWork(g), rex::ppc::ToInt32(x), 0, 0);
  SetMusicLevel(g, r);
}

// The overlay's level float, its fade value: the alpha of the quad's colour.
rex::be<float>& OverlayLevel(Scene9& s) {
  return s.overlay.header.colour[3];
}

// Out, or up towards its rest, by the image's ramp factor and step.
void StepOverlayFade(Guest g, GuestAddr scene) {
  Scene9& s = Scene9View(g, scene);
  if (!s.overlayFadeOut && !s.overlayFadeIn) return;
  const float k = g.f32(addr::kFloat8200F544);
  const float level = OverlayLevel(s);
  OverlayLevel(s) = s.overlayFadeOut ? rex::ppc::MulS(level, k)
                                     : rex::ppc::MulAddS(level, k, g.f32(addr::kFloat82000D98));
}

// The overlay covers the screen's lower part in black, at level 0 until the victory fades it in.
void SetUpOverlay(Guest g, GuestAddr scene) {
  const float c48 = g.f32(addr::kCoordLow), c44 = g.f32(addr::kCoordHigh);
  const GuestAddr quad = scene + uint32_t(offsetof(Scene9, overlay));
  // The 24 bytes hold the position's two floats, then the colour's four.
  rex::GuestStackFrame frame(g, 24);
  const GuestAddr place = frame.addr(), colour = frame.addr() + 8;
  g.set_f32(place, g.f32(addr::kScreenCentreX));
  g.set_f32(place + 4, g.f32(kOverlayTop) - g.f32(panel_values::kNameColumnWidth));
  QuadSpriteB::Place(g, quad, place, g.f32(addr::kScreenWidth), g.f32(addr::kScreenCentreY));
  QuadSpriteB& q = g.ref<QuadSpriteB>(quad);
  q.header.layer = kOverlayLayer;
  q.rectangle.scale.x = g.f32(addr::kHalf);
  q.rectangle.scale.y = g.f32(addr::kHalf);
  for (uint32_t i = 0; i < 4; ++i) g.set_f32(colour + 4 * i, i == 3 ? c44 : c48);
  QuadSpriteB::SetColour(g, quad, colour);
  // The same buffer serves twice: the whole quad was given the high alpha, its top and bottom
  // colours get the low one.
  g.set_f32(colour + 12, c48);
  QuadSpriteB::SetTopColour(g, quad, colour);
  QuadSpriteB::SetBottomColour(g, quad, colour);
  Scene9& s = Scene9View(g, scene);
  OverlayLevel(s) = c48;
  s.overlayVisible = 0;
}

}  // namespace

uint32_t Scene9::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, rex::AddrOf(scene, &GamePlayScene::phase), kScene9Phases);
}

// Plays one step of the match. Several may run in one displayed frame, so whatever must happen
// once per frame belongs in `Update`.
void Scene9::RunSimulationStep(Guest g, GuestAddr scene) {
  // While the clock runs, the survivors are counted afresh in each step. Once it has reached 0
  // this reset stops, and the last count is no longer cleared here.
  if (Scene9View(g, scene).matchClock.count > 0) {
    Scene9& s = Scene9View(g, scene);
    s.aliveSides = 0;
    // Moving the end back to the start empties the list but keeps its storage for the next count.
    s.teamList.vector.last = uint32_t(s.teamList.vector.first);
  }
  TrackSurvivors(g, scene);
  ScoreModeStep(g, scene);
  ObjectRegistry::UpdatePass(g);
  MessageWindow::Update(g, scene + uint32_t(offsetof(Scene9, messageWindow)));
  if (Scene9View(g, scene).walksActive) StepResultWalks(g, scene);
  GamePlayScene::RunWorldPasses(g, scene);
  if (Scene9View(g, scene).blendActive) StepResultBlend(g, scene);
  StepOverlayFade(g, scene);
  TimedCallbackSlot::Invoke(g, scene + uint32_t(offsetof(GamePlayScene, sceneTimer)));
  // A stage event stops the match clock but not the scene timer above it. `arenaClock` is the copy
  // of the clock kept in the game state and is refreshed only here, after the tick.
  if (GameStateView(g).stageEvent == 0) {
    TimedCallbackSlot::Invoke(g, scene + uint32_t(offsetof(Scene9, matchClock)));
    GameStateView(g).arenaClock = uint32_t(int32_t(Scene9View(g, scene).matchClock.count));
  }
}

// Runs the frame in a fixed order: watch, phases, Hud, simulation, late update, prompt.
void Scene9::Update(Guest g, GuestAddr scene) {
  const int16_t phase = Scene9View(g, scene).base.phase.current;
  // Phases 12 and 13 are left out because the scene is already leaving; watching them would
  // request the fade-out again.
  if ((phase >= kFirstWatchedPhase && phase <= kLastWatchedPhase) || phase >= kPhases) {
    WatchSession(g, scene);
  }
  // A handler that returns 0 has asked for another phase, and that phase runs within this same
  // frame. A non-zero return ends the frame's phase work.
  StepUntilDone(rex::SceneLog(), "scene 9's phase machine",
                [&] { return RunState(g, scene) != 0; });
  // Read again, since the machine may just have moved on. The first frame of phase 5 therefore
  // already gets its Hud and simulation.
  if (Scene9View(g, scene).base.phase.current < kHudPhase) return;
  Hud::Update(g, scene + uint32_t(offsetof(GamePlayScene, hud)));
  // On a zero answer the Hud has been updated, but the match, the layers and the prompt stand
  // still for this frame.
  if (!DisplayFlagsNoneOf0And3(g)) return;
  const bool human = IsHumanInPlay(g, scene) != 0;
  if (GameStateView(g).stageEvent == 0 && !human) ToggleFastForward(g, scene);
  const int32_t steps = FastForwardStepCount(g, scene);
  for (int32_t i = 0; i < steps; ++i) {
    RunSimulationStep(g, scene);
    // Fast-forward ends within the frame in which the match ends. If the clock reaches 0 in the
    // 13th of 80 steps, the other 67 are dropped and the switch goes off, so the result is shown
    // at normal speed.
    if (GameStateView(g).stageEvent == 0 && Scene9View(g, scene).matchClock.count > 0) continue;
    GameState& gs = GameStateView(g);
    // Noted before the switch is cleared; afterwards nothing would tell that the match was
    // fast-forwarded.
    if (gs.effectsMuted == 1) Scene9View(g, scene).fastForwardUsed = 1;
    gs.effectsMuted = 0;
    break;
  }
  // The layers follow the view of the frame's last step, once however many steps ran.
  rex::CallVirtual(g, scene, GamePlayScene::kSlotLateUpdate);
  // The prompt's animation: 2 while fast-forward runs, 1 while it is on offer, 0 when a stage
  // event or a human player rules it out.
  int32_t mode = 0;
  if (GameStateView(g).effectsMuted == 1) {
    mode = 2;
  } else if (GameStateView(g).stageEvent == 0 && !human) {
    mode = 1;
  }
  const GuestAddr prompt = scene + uint32_t(offsetof(Scene9, skipPrompt));
  SetAnimationSetClamped(g, prompt, mode);
  DisplayObject51::StepBlink(g, prompt);
}

// --- Start phases -------------------------------------------------------------------------------

uint32_t ScenePhaseCancelLoads(Guest g, GuestAddr scene) {
  if (Scene9View(g, scene).base.phase.changed) {
    GameStateView(g).stageEvent = 1;
    Hud::Hide(g, scene + uint32_t(offsetof(GamePlayScene, hud)), 1);
    FileLoaderSetCancel(g, 1);
  }
  if (!FileLoaderGetFlagA(g)) return 1;
  RequestNext(g, scene);
  return 0;
}

// Brings the stage up from the scene's own fields. The preparing call comes first, and `words`
// reads the record anew at each use, so a field written by an earlier step is seen by the later
// ones.
void Scene9::RunStartSequence(Guest g, GuestAddr scene) {
  rex::CallVirtual(g, scene, GamePlayScene::kSlotPrepareStart);
  auto words = [&]() -> const GamePlayScene& { return g.ref<GamePlayScene>(scene); };
  GamePlayScene::BindLayerGraphics(g, scene, words().layerSelection);
  GamePlayScene::ApplyLayerOptions(g, scene);
  GamePlayScene::ApplyDisplayModeLayout(g, scene, words().displayLayout);
  GamePlayScene::ApplySceneColours(g, scene, words().sceneColours);
  LayerProjection::ApplyStageParameters(
      g, scene + uint32_t(offsetof(GamePlayScene, layerProjection)), words().viewRecord);
  rex::CallVirtual(g, scene, GamePlayScene::kSlotGetMusicTrack);
  GamePlayScene::CreatePlacedObjects(g, scene, words().placementTable);
}

uint32_t Scene9::PhaseSetUpStage(Guest g, GuestAddr scene) {
  RunStartSequence(g, scene);

  // The profile's byte counts minutes: 3 gives 10800 frames.
  const int32_t length = int32_t(MapRecordByte5ThroughTable(g, GameStateProfile())) * kMatchMinute;
  // Set by hand because the simulation step does not refresh this copy while a stage event holds
  // the clock.
  GameStateView(g).arenaClock = uint32_t(length);
  TimedCallbackSlot& clock = Scene9View(g, scene).matchClock;
  clock.count = length;
  clock.total = length;

  SpawnFamilyBEffect(g, family_b::kSpawners[kEffectB24Row], {});

  const uint32_t item =
      GetByteIfGameModeOne(g, GameStateProfile()) ? kScoreRulesText : kNormalRulesText;
  GuestAddr text = 0;
  if (const GuestAddr data = GetFirstWordOfMember(g, GetResourcePack(g))) {
    // Records are asked for one past the text number, so text 48 is record 49. Without a language
    // pack `text` stays 0 and is bound as 0.
    text = LoadedPackBlock(g, data, uint64_t(item) + 1, 4, "the language pack");
  }
  const GuestAddr window = scene + uint32_t(offsetof(Scene9, messageWindow));
  MessageWindow::BindText(g, window, text, 0, 0);
  MessageWindow& w = g.ref<MessageWindow>(window);
  w.useBackdrop = 0;
  w.markerEnabled = 0;
  w.textOffset.y = g.f32(kTextOffsetY);
  w.centreVertically = 1;
  SetUpOverlay(g, scene);
  RequestNext(g, scene);
  return 0;
}

// The start barrier for session state 6. The local members are marked as answered in each waiting
// frame, and the phase holds until the sync is ready. In other states it passes straight on.
uint32_t AdvanceSceneStepUnlessSessionWait(Guest g, GuestAddr scene) {
  StateLatch& phase = g.ref<GamePlayScene>(scene).phase;
  if (SessionServiceIsState6(g)) {
    MarkLocalMembersAnswered(g);
    if (!IsSyncReady(g)) return 1;
  }
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace qf
