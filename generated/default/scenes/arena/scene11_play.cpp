// Scene 11's phase machine: from the intro through the play to the game over or the quit, the exit
// fade and the result (1 once an opponent was destroyed, else 2), recorded in the progress data.
#include <array>
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/handles/handle.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/progress_data.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/timing/state_latch.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/hud/hud.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "world/actions/command_dispatch.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"

namespace qf {

namespace {

// Steps the survival scene from its intro to the handing over of its result. Each phase does its
// one-time work when the latch reports a change, then returns 1 to wait or requests a follower and
// returns 0 to go on in the same frame. Quit and game over both leave exit code 2 and meet in the
// exit fade, where the game-over flag tells them apart. StartSceneMusic builds the shuffled
// playlist that the scene's update then works through.
constexpr uint32_t kScreenFader = 1;
constexpr uint32_t kQuit = 2;  // the Hud menu's answer that leaves the play
constexpr uint32_t kOpeningAction = 3;
constexpr int32_t kNeutralAction = 16;
constexpr int32_t kGameOverFrames = 120, kHoldFrames = 320;
// The hold timer is set to 320 and stepped once at the end of that frame, so the next frame sees
// 319. Matching this one value plays the sound a single time.
constexpr int32_t kHoldSoundAt = kHoldFrames - 1;
constexpr int32_t kHoldSound = 336;
constexpr uint32_t kHoldButtons = 0xC03000;  // A, B, START, BACK
constexpr uint32_t kCoverLayer = 10;
constexpr int32_t kPictureFade = 60, kQuitFade = 8, kLongFade = 50;

struct Scene11PhaseRow {
  int16_t phase;
  GuestAddr routine;
};
constexpr auto kScene11Phases = std::to_array<Scene11PhaseRow>({
    {0, ScenePhaseCancelLoadsAddress},
    {1, AdvanceSceneStateWhenWorkersIdleAddress},
    {2, Scene9::RunLoadPhaseAddress},
    {3, Scene11::RunBuildPhaseAddress},
    {4, Scene11::RunFadeInPhaseAddress},
    {5, Scene11::PhaseIntroAddress},
    {6, Scene11::PhaseReadyWaitAddress},
    {7, Scene11::RunPlayPhaseAddress},
    {8, Scene11::PhaseGameOverFadeAddress},
    {9, Scene11::PhaseGameOverHoldAddress},
    {10, Scene11::PhaseExitFadeAddress},
    {11, Scene11::PhaseFinishAddress},
});
static_assert(kScene11Phases.size() == size_t(Scene11::kPhases));
// Checks at build time that each row's phase equals its index, so a misplaced or repeated row does
// not compile.
constexpr bool PhaseRowsInOrder() {
  for (size_t i = 0; i < kScene11Phases.size(); ++i) {
    if (kScene11Phases[i].phase != int16_t(i)) return false;
  }
  return true;
}
static_assert(PhaseRowsInOrder());

// Returns 0 so that a phase can end with this call and have the requested phase start in the same
// frame.
uint32_t Request(Guest g, GuestAddr scene, int16_t phase) {
  g.ref<GamePlayScene>(scene).phase.pending = phase;
  return 0;
}
// The Hud's quit: exit code 2 and the exit fade.
bool Quit(Guest g, GuestAddr scene) {
  // Without the quit answer nothing is changed and the calling phase carries on with its own
  // tests.
  if (g.ref<GamePlayScene>(scene).hud.result != kQuit) return false;
  g.ref<Scene>(scene).exitCode = 2;
  Request(g, scene, Scene11::kFadeOutPhase);
  return true;
}
void Restart(TimedCallbackSlot& t, int32_t frames) {
  t.count = frames;
  t.total = frames;
}
// The game-over picture's level: the alpha of its colour.
void PictureLevel(Guest g, GuestAddr scene, float level) {
  Scene11View(g, scene).overlayQuad.base.colourA[3] = level;
}

constexpr int32_t kShuffleSwaps = 100;
constexpr int32_t kMaxTracks = 10000;

}  // namespace

// Refills the playlist from the track id table, shuffles it and requests its first entry. It
// serves both the scene's start and StepMusicPlaylist, which calls the hook again at the end of
// the list.
uint32_t Scene11::StartSceneMusic(Guest g, GuestAddr scene) {
  const GuestAddr list = scene + uint32_t(offsetof(Scene11, playlist));
  {
    stl::Vector& v = Scene11View(g, scene).playlist.vector;
    // Setting last back to first empties the list but keeps its storage for the new entries.
    v.last = uint32_t(v.first);
  }
  int32_t n = int32_t(g.u32(kMusicTrackCount));
  if (n > kMaxTracks) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "{} music tracks: the playlist takes the first {}", n,
                 kMaxTracks);
    n = kMaxTracks;
  }
  for (int32_t i = 0; i < n; ++i) {
    // If an entry cannot be appended, the playlist goes on with those already in it.
    if (!stl::VectorAppend(g, list, kMusicTrackIds + 2 * uint32_t(i), 2)) break;
  }
  // The vector is copied only after the appends, because growing may move its storage.
  const stl::Vector v = Scene11View(g, scene).playlist.vector;
  const int32_t size = int32_t((uint32_t(v.last) - uint32_t(v.first)) / 2);
  Scene11View(g, scene).playlistIndex = 0;
  if (size <= 0) return 0;  // no tracks: nothing to shuffle or request
  // Swapping pairs keeps each entry exactly once, whatever the draws. Drawing the same index twice
  // changes nothing.
  for (int32_t k = 0; k < kShuffleSwaps; ++k) {
    const int32_t a = RandomBelow(g, size);
    const int32_t b = RandomBelow(g, size);
    if (a < 0 || b < 0 || a >= size || b >= size) continue;
    const GuestAddr pa = v.first + 2 * uint32_t(a), pb = v.first + 2 * uint32_t(b);
    const uint16_t ta = g.u16(pa);
    g.set_u16(pa, g.u16(pb));
    g.set_u16(pb, ta);
  }
  const uint16_t first = g.u16(v.first);
  // The id is read unsigned, so this one test also covers ids that would be negative.
  if (first >= kMusicTrackChoices) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "playlist track {} has no name: not requested", first);
  } else {
    SetMusicFadeFrames(g, Scene11::kTrackStartFrames);
    RequestMusicTrack(g, int32_t(first), 0);
  }
  // A first track without a name gets 0 frames, so the next playlist step moves straight on to the
  // second entry.
  const int32_t frames =
      first < kMusicTrackChoices
          ? int16_t(g.u16(kMusicTrackLengths + 2 * uint32_t(first))) - Scene11::kTrackLead
          : 0;
  Restart(Scene11View(g, scene).trackTimer, frames);
  // Entry 0 has just been dealt with, so the playlist continues at entry 1.
  Scene11View(g, scene).playlistIndex = 1;
  return 0;
}

uint32_t Scene11::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, rex::AddrOf(scene, &GamePlayScene::phase), kScene11Phases);
}

uint32_t Scene11::PhaseIntro(Guest g, GuestAddr scene) {
  if (g.ref<GamePlayScene>(scene).phase.changed) {
    // The phase waits on this handle below, so the effect's lifetime sets the length of the intro.
    HandleRelease(g, scene + uint32_t(offsetof(Scene9, phaseEffect)), CreateEffectC28(g));
    Hud::Show(g, scene + uint32_t(offsetof(GamePlayScene, hud)));
    // An empty slot only skips the opening action; the intro still plays.
    if (const GuestAddr f = SlotFighter(g, 0)) {
      BeginAction(g, f);
      rex::CallVirtual(g, f, Fighter::kSlotStartAction, kOpeningAction);
      g.ref<Fighter>(f).object.actor.command = 2;
    }
  }
  // Tested on each frame, so the player can leave before the intro has finished.
  if (Quit(g, scene)) return 0;
  if (HandleGet(g, scene + uint32_t(offsetof(Scene9, phaseEffect)))) return 1;
  return Request(g, scene, kReadyWaitPhase);
}

uint32_t Scene11::PhaseReadyWait(Guest g, GuestAddr scene) {
  if (Quit(g, scene)) return 0;
  const GuestAddr f = SlotFighter(g, 0);
  // Play starts when the fighter reaches action 16. With no fighter there is nothing to wait for,
  // and RunPlayPhase then treats the empty slot as a defeat.
  if (f && rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) != kNeutralAction) return 1;
  return Request(g, scene, kPlayPhase);
}

// Darkens the scene over 120 frames while the sound sinks and the game-over picture rises. The
// entry frame sets the exit code, the timer and the flag that lets Draw show the picture; the
// levels are then renewed on every frame.
uint32_t Scene11::PhaseGameOverFade(Guest g, GuestAddr scene) {
  const GuestAddr timer = scene + uint32_t(offsetof(GamePlayScene, sceneTimer));
  if (g.ref<GamePlayScene>(scene).phase.changed) {
    const GuestAddr cover = scene + uint32_t(offsetof(Scene11, sceneFader));
    FaderFadeToColour(g, cover, kGameOverFrames, 0.0f, 0.0f, 0.0f, 1.0f);
    FaderSetDrawLayer(g, cover, kCoverLayer);
    g.ref<Scene>(scene).exitCode = 2;
    Restart(g.ref<GamePlayScene>(scene).sceneTimer, kGameOverFrames);
    Scene11View(g, scene).gameOverFlag = 1;
    Hud::Hide(g, scene + uint32_t(offsetof(GamePlayScene, hud)), 0);
    GamePlayScene::SetTwelveEntryFlags(g, scene, 0);
  }
  const float r = GetProgressRatio(g, timer);
  SetSoundCategoryLevelB(g, 0, 0, r);
  SetMusicLevel(g, r);
  // Picture and sound share one ratio in opposite directions: at 0.25 the sound level is a quarter
  // and the picture's alpha 0.75.
  PictureLevel(g, scene, 1.0f - r);
  // This countdown is the scene timer, which Update steps only while the world is running.
  if (g.ref<GamePlayScene>(scene).sceneTimer.count > 0) return 1;
  return Request(g, scene, kGameOverHoldPhase);
}

uint32_t Scene11::PhaseGameOverHold(Guest g, GuestAddr scene) {
  if (g.ref<GamePlayScene>(scene).phase.changed) {
    SoundStopAll(g, 1);
    // Sets the picture fully opaque, so the hold does not depend on the last ratio of the fade.
    PictureLevel(g, scene, 1.0f);
    Restart(Scene11View(g, scene).gameOverHoldTimer, kHoldFrames);
    DisplayFlagsSetModeOne(g);
  } else {
    if (Scene11View(g, scene).gameOverHoldTimer.count == kHoldSoundAt) {
      // The fade before this phase lowered the category's level, so it is raised again before the
      // hold sound is requested.
      SetSoundCategoryLevelB(g, 0, 0, 1.0f);
      RequestSoundById(g, kHoldSound, 0);
    }
    // The buttons are not read on the entry frame. A press later sets the count to 0, and the test
    // below then leaves the phase in the same frame.
    if ((Scene9::GatherPlayerPadBits(g, scene) & kHoldButtons) != 0) {
      Restart(Scene11View(g, scene).gameOverHoldTimer, 0);
    }
  }
  if (Scene11View(g, scene).gameOverHoldTimer.count > 0) return 1;
  return Request(g, scene, kFadeOutPhase);
}

uint32_t Scene11::PhaseExitFade(Guest g, GuestAddr scene) {
  if (g.ref<GamePlayScene>(scene).phase.changed) {
    Hud::Hide(g, scene + uint32_t(offsetof(GamePlayScene, hud)), 0);
    int32_t frames = kLongFade;
    // The flag must be tested before the exit code, because a game over sets code 2 as well. A
    // game over thus fades in 60 frames, a plain quit in 8 and anything else in 50.
    if (Scene11View(g, scene).gameOverFlag) {
      frames = kPictureFade;
    } else if (g.ref<Scene>(scene).exitCode == 2) {
      frames = kQuitFade;
    }
    ScreenFadeToColour(g, frames, kScreenFader, 0.0f, 0.0f, 0.0f, 1.0f);
    GameStateView(g).randomSelect = 1;
  }
  // The fader is polled here instead of counting frames, so the phase ends when the fade itself
  // does.
  if (!ScreenFaderIsIdle(g, kScreenFader)) return 1;
  return Request(g, scene, kFinishPhase);
}

uint32_t Scene11::PhaseFinish(Guest g, GuestAddr scene) {
  Scene::SettleExitCode(g, scene, 2);
  SoundStopAll(g, 1);
  // Once per play: every further frame would enter the same play into the top-ten table again.
  if (g.ref<GamePlayScene>(scene).phase.changed) RecordStageResult(g, GetProgressData(g));
  // Placed after the settling so that a defeated opponent turns the result into 1, even when a
  // quit or game over had left 2.
  if (GameStateView(g).defeatCount != 0) g.ref<Scene>(scene).exitCode = 1;
  const uint32_t code = g.ref<Scene>(scene).exitCode;
  // The code is read back and handed over last, once the override above has been applied.
  Scene::HandResultToHolder(g, scene, code, "scene 11");
  // No phase follows, so returning 1 ends the frame's loop, and this routine runs again on each
  // later update.
  return 1;
}

}  // namespace qf
