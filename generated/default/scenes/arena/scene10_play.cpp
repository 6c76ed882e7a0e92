// Scene 9's start hooks (the arena's view bounds, its music, the skip prompt) and scene 10's play:
// the per-frame update, the set-up, result and leave phases, the draw, and the two player watches
// that refill the fighters' gauges while they rest and publish the partner's tallies.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/handles/handle.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/sound/sound_globals.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/message_window.h"
#include "world/attached_displays/attached_display.h"
#include "world/attacks/launcher_familiars.h"
#include "world/collision/box_view.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/objects/object_registry.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Prepares the arena's limits, view and music, then drives the two-fighter play frame by frame.
// Scene10::Update first runs phases until one returns nonzero, then updates the Hud, the world,
// the timers and the two watches in that order. Phases talk through the latch's pending field and
// the scene's exit code: the Hud's answer becomes an exit code, which in turn picks the length of
// the closing fade. The watches read the fighters after the world has moved and write gauges and
// tallies back.
constexpr uint32_t kScreenFader = 1;
// The view edges lie this far either side of the centre, so the view spans 426 units.
constexpr int32_t kViewHalfWidth = Fixed16(213);
constexpr int32_t kViewCue = 664;
constexpr int8_t kArenaMusic = 23, kRandomMusic = 24;
constexpr int16_t kSetUpPhase = 3, kPlayPhase = 4, kLeavePhase = 6;
constexpr int32_t kShortFade = 8, kLongFade = 50;
constexpr int32_t kRestFrames = 60, kTallyFrames = 120;
constexpr uint8_t kLauncherKind = 56;
constexpr int32_t kGetUpAction = 107;  // the end of kDownAction (option_driven_controller.h)
constexpr auto kRestingActions = std::to_array<int32_t>({16, 18, 20, 21, 25, 26, 27, 40, 44, 60});
constexpr uint8_t kRefillWhenRested = 1, kRefillAlways = 2;

void RequestPhase(Guest g, GuestAddr scene, int16_t p) {
  g.ref<GamePlayScene>(scene).phase.pending = p;
}
// Count and total are set together, so the countdown starts from its full length.
void Restart(TimedCallbackSlot& t, int32_t frames) {
  t.count = frames;
  t.total = frames;
}

}  // namespace

// --- Scene 9's start hooks ----------------------------------------------------------------------

uint32_t Scene9::ApplySceneView(Guest g, GuestAddr scene) {
  const GuestAddr arena = g.ref<Scene9>(scene).sceneDefinition;
  // Without an arena there are no limits to copy, so the participants, the cue and the view are
  // skipped as well.
  if (!arena) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "arena view applied before an arena was chosen");
    return 0;
  }
  const ArenaRecord r = g.ref<ArenaRecord>(arena);
  {
    PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
    // Scroll limits and walls take the same arena limits here, and they are in place before the
    // participant hook below runs.
    w.scrollLeft = int32_t(r.leftLimit);
    w.scrollRight = int32_t(r.rightLimit);
    w.depthMax = uint16_t(r.viewHalfword);
    w.wallLeft = int32_t(r.leftLimit);
    w.wallLeftActive = 1;
    w.wallRight = int32_t(r.rightLimit);
    w.wallRightActive = 1;
    ScaleRecord& scale = g.ref<ScaleRecord>(GetScaleRecord(g));
    scale.lowBound = int16_t(r.scaleLow);
    scale.highBound = int16_t(r.scaleHigh);
  }
  rex::CallVirtual(g, scene, Scene9::kSlotSetUpParticipants);
  GamePlayScene::PlayCueOnActiveTrack(g, scene, kViewCue);
  // The centre is formed from the limits as they stand after the hook, so a change the hook makes
  // to them counts.
  PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  const int32_t c = ArenaViewCentre(w.scrollLeft, w.scrollRight);
  w.centreX = c;
  // The edges are derived from the centre alone: with the centre at 500 they fall at 287 and 713.
  w.edgeLeft = SubW(c, kViewHalfWidth);
  w.edgeRight = AddW(c, kViewHalfWidth);
  return 0;
}

// Turns the music option into a choice number and the choice into a track. Option 23 takes the
// arena's own choice, or 0 without an arena, and 24 draws one from the track id list. Another
// value is the choice itself, so option 5 reads the sixth word of the choice table.
uint32_t Scene9::StartSceneMusic(Guest g, GuestAddr scene) {
  const int8_t m = int8_t(GameStateView(g).matchOption);  // the music choice
  int32_t t = m;
  if (m == kArenaMusic) {
    const GuestAddr arena = g.ref<Scene9>(scene).sceneDefinition;
    t = arena ? int8_t(g.ref<ArenaRecord>(arena).musicChoice) : 0;
  } else if (m == kRandomMusic) {
    const int32_t n = int32_t(g.u32(kMusicTrackCount));
    const int32_t pick = RandomBelow(g, n);
    t = int16_t(g.u16(kMusicTrackIds + 2 * uint32_t(pick)));
  }
  // The option is read as a signed byte, so a stored 200 becomes -56 and is turned away here
  // instead of indexing before the table.
  if (t < 0 || t >= int32_t(kMusicTrackChoices)) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "music choice {} is not one of the {} tracks", t,
                 kMusicTrackChoices);
    return 0;
  }
  const uint32_t track = g.u32(kMusicChoiceTracks + 4 * uint32_t(t));
  // The comparison is unsigned, so one test also rejects a table word that would be negative.
  if (track >= kMusicTrackChoices) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "music choice {} names track {}, which has no name", t,
                 track);
    return 0;
  }
  return RequestMusicTrack(g, int32_t(track), 0);
}

void Scene9::DrawSkipPrompt(Guest g, GuestAddr scene) {
  const GuestAddr prompt = scene + uint32_t(offsetof(Scene9, skipPrompt));
  // Mode 0 means there is no prompt to show, so nothing is registered for drawing.
  if (g.ref<DisplayObject51>(prompt).mode == 0) return;
  rex::CallVirtual(g, prompt, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, prompt);
}

// --- Scene 10 -----------------------------------------------------------------------------------

void Scene10::Update(Guest g, GuestAddr scene) {
  // Only the low byte of a phase's result counts, and zero means run again. PhaseSetUp requests
  // phase 4 and returns 0, so phase 4 starts within the same frame.
  StepUntilDone(rex::SceneLog(), "scene 10's phases",
                [&] { return (RunPhase(g, scene) & 0xFF) != 0; });
  // Before phase 4 the set-up has not finished, so neither the Hud nor the world is touched.
  if (g.ref<GamePlayScene>(scene).phase.current < kPlayPhase) return;
  Hud::Update(g, scene + uint32_t(offsetof(GamePlayScene, hud)));
  // With display flag 0 or 3 set, the world, both scene timers and the watches stand still, while
  // the Hud above has already been updated.
  if (!DisplayFlagsNoneOf0And3(g)) return;
  ObjectRegistry::UpdatePass(g);
  GamePlayScene::RunWorldPasses(g, scene);
  rex::CallVirtual(g, scene, GamePlayScene::kSlotLateUpdate);  // one step a frame: its layers
  TimedCallbackSlot::Invoke(g, scene + uint32_t(offsetof(GamePlayScene, sceneTimer)));
  TimedCallbackSlot::Invoke(g, scene + uint32_t(offsetof(Scene9, matchClock)));
  for (uint32_t i = 0; i < 2; ++i) {
    const GuestAddr watch =
        scene + uint32_t(offsetof(Scene10, watches) + sizeof(Scene10PlayerWatch) * i);
    // The watches come last so that they judge the actions and gauges this frame's world passes
    // left behind.
    rex::CallVirtual(g, watch, Scene10PlayerWatch::kSlotUpdate);
  }
}

uint32_t Scene10::PhaseSetUp(Guest g, GuestAddr scene) {
  Scene9::RunStartSequence(g, scene);
  Scene10& s = g.ref<Scene10>(scene);
  // The constructor leaves both slots at 0, so without these lines both watches would follow the
  // first fighter.
  s.watches[0].slot = 0;
  s.watches[1].slot = 1;
  RequestPhase(g, scene, kSetUpPhase + 1);
  return 0;
}

// Holds the scene in play until the Hud gives an answer. The entry frame shows the Hud and clears
// the stage event; answer 3 then gives exit code 2, answer 2 gives exit code 3, and other values
// keep the phase waiting.
uint32_t Scene10::PhaseResult(Guest g, GuestAddr scene) {
  const GuestAddr hud = scene + uint32_t(offsetof(GamePlayScene, hud));
  if (g.ref<GamePlayScene>(scene).phase.changed) {
    Hud::Show(g, hud);
    GameStateView(g).stageEvent = 0;
  }
  uint32_t code = 0;
  switch (uint32_t(g.ref<Hud>(hud).result)) {
    case 3:
      code = 2;
      break;
    case 2:
      code = 3;
      break;
    default:
      return 1;
  }
  g.ref<Scene>(scene).exitCode = code;
  RequestPhase(g, scene, kLeavePhase);
  return 0;
}

uint32_t Scene10::PhaseLeave(Guest g, GuestAddr scene) {
  // The fade is started on the entry frame only; later frames just wait for it. Restarting it each
  // time would keep the fader from going idle.
  if (g.ref<GamePlayScene>(scene).phase.changed) {
    Hud::Hide(g, scene + uint32_t(offsetof(GamePlayScene, hud)), 0);
    const uint32_t code = g.ref<Scene>(scene).exitCode;
    // Exit codes 2 and 3, the ones PhaseResult sets, fade in 8 frames; another code takes 50.
    const int32_t frames = code == 2 || code == 3 ? kShortFade : kLongFade;
    const float c = g.f32(addr::kCoordLow);
    ScreenFadeToColour(g, frames, kScreenFader, c, c, c, g.f32(addr::kCoordHigh));
    GameStateView(g).randomSelect = 1;  // the fighters stop their own stepping
  }
  if (!ScreenFaderIsIdle(g, kScreenFader)) return 1;
  RequestPhase(g, scene, kLeavePhase + 1);
  return 0;
}

void Scene10::Draw(Guest g, GuestAddr scene) {
  // Uses the same threshold as Update, so nothing is drawn before the set-up is through.
  if (g.ref<GamePlayScene>(scene).phase.current < kPlayPhase) return;
  GamePlayScene::DrawScene(g, scene);
  const GuestAddr display = scene + uint32_t(offsetof(Scene10, extensionDisplay));
  rex::CallVirtual(g, display, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, display);
}

// Refills one fighter's gauges after rest or a get-up, and for slot 1 also publishes the combo
// tallies. A slot out of range or without a fighter leaves everything as it is, timers included.
void Scene10PlayerWatch::Update(Guest g, GuestAddr watch) {
  const uint32_t slot = g.ref<Scene10PlayerWatch>(watch).slot;
  if (slot >= GameState::kFighterSlots) return;
  const GuestAddr f = SlotFighter(g, slot);
  if (!f) return;
  const int32_t action = rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
  Scene10PlayerWatch& w = g.ref<Scene10PlayerWatch>(watch);
  const bool resting =
      std::find(kRestingActions.begin(), kRestingActions.end(), action) != kRestingActions.end();
  // The count can only run out over an unbroken rest: being down, or an action outside the list,
  // puts it back to 60.
  if (g.ref<Fighter>(f).down != 0 || !resting) Restart(w.restTimer, kRestFrames);
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  if (g.ref<Fighter>(f).object.body.kind == kLauncherKind) {
    // A launcher's familiars count as part of the fighter: one of them with a nonzero command
    // restarts the rest. Handles that resolve to nothing are passed over.
    for (size_t i = 0; i < kFamiliars; ++i) {
      const GuestAddr o =
          HandleGet(g, AddrOf(AddrOf(f, &GameObject::actor), &ActorRecord::handles) +
                           uint32_t(sizeof(Handle) * (kFamiliarOwnerHandle + i)));
      if (o && g.ref<GameObject>(o).actor.command != 0) {
        Restart(w.restTimer, kRestFrames);
        break;
      }
    }
  }
  // The flag remembers an empty gauge A until the fighter gets up. A fighter at 0 in kDownAction
  // sets it, and action 107 then refills the gauge at once, without the 60-frame rest.
  if (a.gaugeA <= 0 && action == kDownAction) w.downFlag = 1;
  const bool done = w.downFlag != 0 && action == kGetUpAction;
  if (w.restTimer.count <= 0 || done) {
    a.gaugeA = int16_t(a.gaugeAMax);
    w.downFlag = 0;
  }
  const Settings& options = g.ref<Settings>(GetSettings(g));
  // Slot 0 has its own option. Value 1 refills gauge B after a full rest, 2 refills it on every
  // update, and other values leave it alone.
  const uint8_t refill = slot == 0 ? options.costOptionSlot0 : options.costOptionOthers;
  if ((refill == kRefillWhenRested && w.restTimer.count <= 0) || refill == kRefillAlways) {
    a.gaugeB = int16_t(a.gaugeBMax);
  }
  // Stepped after the tests above, so they see the count left by the previous update or a restart
  // made in this one.
  TimedCallbackSlot::Invoke(g, watch + uint32_t(offsetof(Scene10PlayerWatch, restTimer)));
  if (slot == 1) {
    const GuestAddr gs = GetGameState(g);
    const ActorRecord& t = g.ref<Fighter>(f).object.actor;
    const int32_t tally_a = t.comboDamage, tally_b = t.comboCount;
    // Tallies 0 and 1 hold the running combo. Each update with damage above 0 restarts the
    // 120-frame timer, so the figures stay up for a while after the combo ends.
    if (tally_a > 0) {
      GameState::SetTally<0>(g, gs, tally_a);
      GameState::SetTally<1>(g, gs, tally_b);
      Restart(g.ref<Scene10PlayerWatch>(watch).tallyTimer, kTallyFrames);
    }
    // Tallies 2 and 3 keep the highest damage and count separately: with 250 stored, a combo of
    // 300 replaces it and a later 120 does not. The two highs may come from different combos.
    if (int32_t(uint32_t(GameStateView(g).tallies[2])) < tally_a) {
      GameState::SetTally<2>(g, gs, tally_a);
    }
    if (int32_t(uint32_t(GameStateView(g).tallies[3])) < tally_b) {
      GameState::SetTally<3>(g, gs, tally_b);
    }
    // Only the running pair is cleared when the timer runs out; the highs in tallies 2 and 3
    // remain.
    if (g.ref<Scene10PlayerWatch>(watch).tallyTimer.count <= 0) {
      GameState::SetTally<0>(g, gs, 0);
      GameState::SetTally<1>(g, gs, 0);
    }
  }
  TimedCallbackSlot::Invoke(g, watch + uint32_t(offsetof(Scene10PlayerWatch, tallyTimer)));
}

}  // namespace qf
