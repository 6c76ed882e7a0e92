// Scene 11, the survival arena: its per-frame update, the build, fade-in and play phases, the
// music playlist step, the player's spawn and the destructor body.
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/sprites/quad_sprite.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/hud/hud.h"
#include "world/attached_displays/attached_display.h"
#include "world/collision/box_view.h"
#include "world/effects/family_b_spawn_rows.h"
#include "world/fighters/fighter.h"
#include "world/objects/object_registry.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::SubW;

namespace {

// Carries the survival arena from its build through the play, one update a frame. The build phase
// narrows the scroll range that the player's spawn position is computed from, and the fade-in
// lifts the cover before play begins. During play the spawn groups and the play clock advance
// until the Hud's quit or the player's defeat requests another phase. The playlist runs beside the
// phases on its own countdown and calls the music hook again when its entries are used up.
constexpr uint32_t kScreenFader = 1;
constexpr int32_t kFadeInFrames = 8;

// EffectB23's creator among the family-B spawn rows (it reads no argument).
constexpr size_t kEffectB23Row = family_b::SpawnerRowOf(&family_b::ConstructB23);
// An index outside the spawn table stops the build here instead of reading a wrong row at run
// time.
static_assert(kEffectB23Row < std::size(family_b::kSpawners));

}  // namespace

void Scene11::Update(Guest g, GuestAddr scene) {
  StepUntilDone(rex::SceneLog(), "scene 11's phases",
                [&] { return (RunState(g, scene) & 0xFF) != 0; });
  // Phases before the fade-in are still loading or building, so the Hud and the world wait.
  if (g.ref<GamePlayScene>(scene).phase.current < kFadeInPhase) return;
  Hud::Update(g, scene + uint32_t(offsetof(GamePlayScene, hud)));
  if (DisplayFlagsNoneOf0And3(g)) {
    ObjectRegistry::UpdatePass(g);
    GamePlayScene::RunWorldPasses(g, scene);
    rex::CallVirtual(g, scene, GamePlayScene::kSlotLateUpdate);  // one step a frame: its layers
    FaderUpdate(g, scene + uint32_t(offsetof(Scene11, sceneFader)));
    TimedCallbackSlot::Invoke(g, scene + uint32_t(offsetof(GamePlayScene, sceneTimer)));
    TimedCallbackSlot::Invoke(g, scene + uint32_t(offsetof(Scene9, matchClock)));
    CounterIncrementClamped(g, scene + uint32_t(offsetof(Scene11, frameCounter)));
    // Inside the display-flag test, so the playlist's countdown pauses together with the world.
    StepMusicPlaylist(g, scene);
  }
  // Stepped outside the test, so the game-over hold runs out even while a display flag stops the
  // world.
  TimedCallbackSlot::Invoke(g, scene + uint32_t(offsetof(Scene11, gameOverHoldTimer)));
}

uint32_t Scene11::RunBuildPhase(Guest g, GuestAddr scene) {
  // The start sequence runs first; the limits written below then replace whatever it left in the
  // scroll and wall fields.
  Scene9::RunStartSequence(g, scene);
  SpawnFamilyBEffect(g, family_b::kSpawners[kEffectB23Row], {});
  if (const GuestAddr arena = g.ref<Scene9>(scene).sceneDefinition) {
    // The scroll limits span the middle three fifths of the arena. 32-bit as the guest forms
    // them: an arena wider than about 10,900 px overflows 3 x its width.
    const ArenaRecord& r = g.ref<ArenaRecord>(arena);
    const int32_t left = r.leftLimit, right = r.rightLimit;
    const int32_t middle = AddW(left, right) / 2;
    // For an arena from 0 to 1000 the middle is 500 and half is 3000 / 5 / 2 = 300, giving limits
    // of 200 and 800. The unsigned product wraps on overflow, where a signed one would be
    // undefined.
    const int32_t half = int32_t(3u * (uint32_t(right) - uint32_t(left))) / 5 / 2;
    PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
    w.scrollLeft = SubW(middle, half);
    w.scrollRight = AddW(middle, half);
    // The walls are put exactly at the new scroll limits, so both sets must be changed together.
    w.wallLeft = int32_t(w.scrollLeft);
    w.wallLeftActive = 1;
    w.wallRight = int32_t(w.scrollRight);
    w.wallRightActive = 1;
  }
  g.ref<GamePlayScene>(scene).phase.pending =
      int16_t(g.ref<GamePlayScene>(scene).phase.current + 1);
  return 0;
}

// Clears both covers on entry: the scene fader at once, with 0 frames, and the screen fader over
// 8. The phase then waits on the screen fader alone.
uint32_t Scene11::RunFadeInPhase(Guest g, GuestAddr scene) {
  if (g.ref<GamePlayScene>(scene).phase.changed) {
    ScreenFadeToClear(g, kFadeInFrames, kScreenFader);
    FaderFadeToClear(g, scene + uint32_t(offsetof(Scene11, sceneFader)), 0);
  }
  if (!ScreenFaderIsIdle(g, kScreenFader)) return 1;
  g.ref<GamePlayScene>(scene).phase.pending =
      int16_t(g.ref<GamePlayScene>(scene).phase.current + 1);
  return 0;
}

uint32_t Scene11::RunPlayPhase(Guest g, GuestAddr scene) {
  if (g.ref<GamePlayScene>(scene).phase.changed) GameStateView(g).stageEvent = 0;
  // The quit is tested before the defeat, so it wins when both happen in one frame.
  if (g.ref<GamePlayScene>(scene).hud.result == 2) {
    g.ref<Scene>(scene).exitCode = 2;
    g.ref<GamePlayScene>(scene).phase.pending = kFadeOutPhase;
    return 0;
  }
  const GuestAddr player = SlotFighter(g, 0);
  // Defeat needs a gauge below zero: a player at exactly 0 plays on, one at -1 has lost. A missing
  // fighter counts as defeated too.
  if (!player || g.ref<Fighter>(player).object.actor.gaugeA < 0) {
    g.ref<GamePlayScene>(scene).phase.pending = kDefeatPhase;
    return 0;
  }
  // Spawning and the play time stop with the world, while the streaming of spawn files below goes
  // on regardless.
  if (DisplayFlagsNoneOf0And3(g)) {
    for (uint32_t i = 0; i < uint32_t(SpawnGroup::kGroups); ++i) {
      SpawnGroup::Step(g,
                       scene + uint32_t(offsetof(Scene11, spawnGroups) + sizeof(SpawnGroup) * i));
    }
    GameState::StepPlayTime(g, GlobalRecordAddress(GlobalRecord::kGameState));
  }
  StreamSpawnFiles(g, scene);
  return 1;
}

void Scene11::StepMusicPlaylist(Guest g, GuestAddr scene) {
  TimedCallbackSlot::Invoke(g, scene + uint32_t(offsetof(Scene11, trackTimer)));
  Scene11& s = Scene11View(g, scene);
  // The current track still has time left, so the playlist stays where it is.
  if (s.trackTimer.count > 0) return;
  const stl::Vector list = s.playlist.vector;
  // Entries are two bytes each, so the byte distance is halved.
  const uint32_t entries = (uint32_t(list.last) - uint32_t(list.first)) / 2;
  // With five entries, index 5 means the list is used up. An empty list lands here as well, as 0
  // >= 0.
  if (s.playlistIndex >= entries) {
    rex::CallVirtual(g, scene, kSlotStartSceneMusic);  // refills the playlist
    return;
  }
  const int16_t track = int16_t(g.u16(list.first + 2 * uint32_t(s.playlistIndex)));
  int32_t frames = 0;  // a track without a name is passed over on the next step
  if (track < 0 || track >= int32_t(kMusicTrackChoices)) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "playlist track {} has no name: not requested", track);
  } else {
    SetMusicFadeFrames(g, kTrackStartFrames);
    RequestMusicTrack(g, track, 0);
    // The wait is the track's length less kTrackLead, so the next step is timed by the table and
    // does not ask the sound system.
    frames = int16_t(g.u16(kMusicTrackLengths + 2 * uint32_t(int32_t(track)))) - kTrackLead;
  }
  Scene11& after = Scene11View(g, scene);
  after.trackTimer.count = frames;
  after.trackTimer.total = frames;
  // The index moves on even for a track that was not requested; otherwise the playlist would stay
  // stuck on it.
  after.playlistIndex = uint32_t(after.playlistIndex) + 1;
}

void Scene11::SpawnPlayerFighter(Guest g, GuestAddr scene) {
  SpawnParticipantFighter(g, scene);
  const GuestAddr f = SlotFighter(g, 0);
  if (!f) return;
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  // Places the player midway between the scroll limits: 200 and 800 give 500. The limits must
  // therefore be set before this runs.
  g.ref<Fighter>(f).object.body.position[0] = AddW(w.scrollLeft, w.scrollRight) / 2;
  g.ref<Fighter>(f).input.memberIndex = int8_t(PlayerSetup::GetPad(g, GetPlayerSetup(g), 0));
}

void Scene11::Destruct(Guest g, GuestAddr scene) {
  // The list's storage belongs to the scene. It is freed only if it was allocated, and the vector
  // is then emptied so that it no longer points at freed memory.
  if (const GuestAddr storage = Scene11View(g, scene).playlist.vector.first) {
    crt::OperatorDelete(g, storage);
    Scene11View(g, scene).playlist.vector = {};
  }
  GraphicsObject::Destruct(g, scene + uint32_t(offsetof(Scene11, overlayQuad)));
  QuadSprite::Destruct(g, AddrOf(AddrOf(scene, &Scene11::sceneFader), &Fader::quad));
  // Scene 9's part goes last because it was constructed first.
  Scene9::Destruct(g, scene);
}

}  // namespace qf
