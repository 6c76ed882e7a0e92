// The game-play scene's frame drawing, its teardown and its pair of cue tracks.
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "world/attached_displays/attached_display.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/collision/box_view.h"
#include "world/objects/object_registry.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::SubS;

namespace {

// The display switch of background layer 1; layers 2 and 3 take the next two bits.
constexpr uint32_t kLayerSwitchFirst = 0x20;
// SceneWork: the layers' base colours are vectors 0..2, their offsets vectors 4..6.
constexpr uint32_t kSceneWorkLayerOffsets = 4;

// Only the lowest bit of the index counts, so the address stays within the two slots: track 3
// gives slot 1.
GuestAddr TrackCue(GuestAddr scene, uint32_t track) {
  return AddrOf(scene, &GamePlayScene::trackCues) + sizeof(CueSlot) * (track & 1);
}

GuestAddr ActiveTrackCue(Guest g, GuestAddr scene) {
  return TrackCue(scene, g.ref<GamePlayScene>(scene).activeTrack);
}

// Complements ActiveTrackCue as long as activeTrack is 0 or 1, the range SwitchActiveTrackCue
// keeps it in.
GuestAddr OtherTrackCue(Guest g, GuestAddr scene) {
  return TrackCue(scene, g.ref<GamePlayScene>(scene).activeTrack == 0 ? 1 : 0);
}

}  // namespace

void GamePlayScene::DrawScene(Guest g, GuestAddr scene) {
  ObjectRegistry::DrawPass(g);
  CollisionBoxViewDrawHook(g);
  AttachedDisplayDrawPass(g);
  for (uint32_t k = 0; k < kLayers; ++k) {
    // The switches are read afresh for every layer.
    const uint32_t switches = g.ref<SystemSwitches>(GetSystemSwitches(g)).displaySwitches;
    // Layer k tests 0x20, 0x40 or 0x80; with its bit clear the layer is not registered and its
    // graphic keeps its earlier colours.
    if ((switches & (kLayerSwitchFirst << k)) == 0) continue;
    const auto& work = g.ref<SceneWork>(GetSceneWork(g));
    const GuestAddr graphic = GamePlaySceneLayerGraphic(scene, k);
    auto& object = g.ref<GraphicsObject>(graphic);
    for (uint32_t c = 0; c < 4; ++c) object.colourA[c] = float(work.vectors[k][c]);
    const Vec4 placement = g.ref<GamePlayScene>(scene).layerColours[k];
    const auto& offset = work.vectors[kSceneWorkLayerOffsets + k];
    // The sum goes only into the graphic, never back into layerColours or SceneWork, so offsets do
    // not build up from frame to frame. Layer 2, for example, adds vector 6 to its own colour.
    Set4Floats(g, AddrOf(graphic, &GraphicsObject::colourB), AddS(placement.r, offset[0]),
               AddS(placement.g, offset[1]), AddS(placement.b, offset[2]),
               AddS(placement.a, offset[3]));
    // The ground goes in front of whatever its draw layer already holds, so it is drawn first.
    if (k < 2) {
      RegisterDrawable(g, graphic);
    } else {
      RegisterDrawableFront(g, graphic);
    }
  }
  Hud::Draw(g, AddrOf(scene, &GamePlayScene::hud));
  // Both hooks go through the scene's class table, so a derived scene can supply its own; they run
  // after the layers and the Hud.
  rex::CallVirtual<void>(g, scene, kSlotDrawHookA);
  rex::CallVirtual<void>(g, scene, kSlotDrawHookB);
}

void GamePlayScene::Destruct(Guest g, GuestAddr scene) {
  // The class table is set back to this class first, so virtual calls during the teardown no
  // longer reach a derived scene's routines.
  g.ref<GamePlayScene>(scene).base.base.vtable = rex::ClassTableAddress(g, kGamePlaySceneClass);
  CollisionBoxView::DestroyInstance(g);
  ObjectRegistry::Shutdown(g);
  AttachedDisplaySystemShutdown(g);
  // Layer 2 is the band strip that holds the ground's rows, so it needs its own destructor, unlike
  // layers 1 and 0.
  GraphicsObjectBandStrip::Destruct(g, GamePlaySceneLayerGraphic(scene, 2));
  GraphicsObject::Destruct(g, GamePlaySceneLayerGraphic(scene, 1));
  GraphicsObject::Destruct(g, GamePlaySceneLayerGraphic(scene, 0));
  CueStopAndReleaseB(g, TrackCue(scene, 1));
  CueStopAndReleaseB(g, TrackCue(scene, 0));
  Hud::Destruct(g, AddrOf(scene, &GamePlayScene::hud));
  // The test reads k before the decrement, so the body runs from kPadListeners - 1 down to 0
  // although k is unsigned.
  for (uint32_t k = kPadListeners; k-- > 0;) {
    InputListener::Destruct(
        g, AddrOf(scene, &GamePlayScene::padListeners) + sizeof(InputListener) * k);
  }
  Scene::Destruct(g, scene);
}

// Neither switches tracks nor starts a fade; SwitchActiveTrackCue does both.
void GamePlayScene::PlayCueOnActiveTrack(Guest g, GuestAddr scene, int32_t soundId) {
  PlaySoundEffectById(g, soundId, ActiveTrackCue(g, scene));
}

void GamePlayScene::StopActiveTrackCue(Guest g, GuestAddr scene) {
  CueStopAndRelease(g, ActiveTrackCue(g, scene));
}

// While a fade runs, the next StepTrackFade overwrites this level.
void GamePlayScene::SetActiveTrackCueLevel(Guest g, GuestAddr scene, float level) {
  CueSlotSetLevel(g, ActiveTrackCue(g, scene), level);
}

// Flips the active track before playing, so the outgoing cue becomes the other track and keeps
// sounding while StepTrackFade moves the two levels in opposite directions.
void GamePlayScene::SwitchActiveTrackCue(Guest g, GuestAddr scene, int32_t soundId,
                                         int32_t fadeSteps) {
  auto& s = g.ref<GamePlayScene>(scene);
  const uint32_t next = s.activeTrack + 1;
  s.activeTrack = next >= 2 ? 0u : next;
  // A cue the new track still holds (the outgoing one of an unfinished fade) is stopped here.
  PlaySoundEffectById(g, soundId, ActiveTrackCue(g, scene));
  CueSlotSetLevel(g, ActiveTrackCue(g, scene), g.f32(addr::kCoordLow));
  TimedCallbackSlot::Start(g, AddrOf(scene, &GamePlayScene::crossFadeTimer), fadeSteps);
}

void GamePlayScene::StepTrackFade(Guest g, GuestAddr scene) {
  const GuestAddr timer = AddrOf(scene, &GamePlayScene::crossFadeTimer);
  // An idle timer leaves both levels alone, so a level set by hand outside a fade stays.
  if (g.ref<TimedCallbackSlot>(timer).count <= 0) return;
  TimedCallbackSlot::Invoke(g, timer);
  const auto& fade = g.ref<TimedCallbackSlot>(timer);
  const float full = g.f32(addr::kCoordHigh);
  // The count is read again after Invoke. The final step sets the exact full level and releases
  // the outgoing cue; later calls return at the check above until a new fade starts.
  if (fade.count <= 0) {
    CueSlotSetLevel(g, ActiveTrackCue(g, scene), full);
    CueStopAndRelease(g, OtherTrackCue(g, scene));
    return;
  }
  // The ratio is the share of the fade still to go: with count 15 of total 60 it is 0.25, so the
  // outgoing cue gets 0.25 and the incoming one full minus 0.25. A zero total skips the division.
  const float ratio = fade.total == 0
                          ? g.f32(addr::kCoordLow)
                          : DivS(float(int32_t(fade.count)), float(int32_t(fade.total)));
  CueSlotSetLevel(g, ActiveTrackCue(g, scene), SubS(full, ratio));
  CueSlotSetLevel(g, OtherTrackCue(g, scene), ratio);
}

}  // namespace qf
