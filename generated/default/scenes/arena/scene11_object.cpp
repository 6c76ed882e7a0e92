// Scene 11's object: its creator, its constructor on scene 9's, its draw, and the empty start hook
// of its class table.
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"

namespace qf {

namespace {

// Constructs the survival arena on scene 9's object and draws it. Construct gives each member a
// valid empty state, covers the screen, prepares the game-over picture, and only then binds the
// spawn groups to the scene. Draw relies on that state: it shows the scene once the build phase is
// past, and adds the picture when the game-over flag is up.
constexpr uint32_t kCoverLayer = 7;
constexpr int32_t kCoverSortKey = -9;

// A group before its Init: the default countdown, state 0, every word 0.
void ClearSpawnGroup(Guest g, GuestAddr group) {
  // The zeroing must come first; done afterwards it would wipe out what the timer and latch set-up
  // writes.
  std::memset(g.host(group), 0, sizeof(SpawnGroup));
  TimedCallbackSlot::Init(g, group + uint32_t(offsetof(SpawnGroup, timer)));
  StateLatchInit(g, group + uint32_t(offsetof(SpawnGroup, state)), 0);
}

GuestAddr GroupAt(GuestAddr scene, uint32_t i) {
  return scene + uint32_t(offsetof(Scene11, spawnGroups) + sizeof(SpawnGroup) * i);
}

}  // namespace

GuestAddr Scene11::Create(Guest g) {
  return NewArenaScene(g, sizeof(Scene11), &Construct);
}

GuestAddr Scene11::Construct(Guest g, GuestAddr scene) {
  ConstructOnScene9(g, scene, sizeof(Scene11), Scene11::kVTable);
  Scene11View(g, scene).frameCounter = {};
  const GuestAddr cover = scene + uint32_t(offsetof(Scene11, sceneFader));
  FaderInit(g, cover);
  TimedCallbackSlot::Init(g, scene + uint32_t(offsetof(Scene11, gameOverHoldTimer)));
  GraphicsObjectQuad::Construct(g, scene + uint32_t(offsetof(Scene11, overlayQuad)));
  StateLatchInit(g, scene + uint32_t(offsetof(Scene11, streamState)), 0);
  Scene11View(g, scene).playlist = {};
  TimedCallbackSlot::Init(g, scene + uint32_t(offsetof(Scene11, trackTimer)));
  // Groups are only cleared here; SpawnGroup::Init follows in a second loop, once the scene's
  // counters and arrays are zeroed.
  for (uint32_t i = 0; i < uint32_t(SpawnGroup::kGroups); ++i)
    ClearSpawnGroup(g, GroupAt(scene, i));

  // The scene starts covered: the cover fader opaque black at once.
  const float low = g.f32(addr::kCoordLow);
  FaderSetDrawLayer(g, cover, kCoverLayer);
  FaderSetSortKey(g, cover, kCoverSortKey);
  FaderFadeToColour(g, cover, 0, low, low, low, g.f32(addr::kCoordHigh));

  SetUpGameOverPicture(g, scene + uint32_t(offsetof(Scene11, overlayQuad)));

  Scene11& s = Scene11View(g, scene);
  s.gameOverFlag = 0;
  s.opponentScaleCounter = 0;
  for (auto& words : s.arrays) {
    for (auto& w : words) w = 0;
  }
  s.playlistIndex = 0;
  for (uint32_t i = 0; i < uint32_t(SpawnGroup::kGroups); ++i) {
    // Each group is told its scene and its own index, from 0 up to kGroups - 1.
    SpawnGroup::Init(g, GroupAt(scene, i), scene, int32_t(i));
  }
  Scene11View(g, scene).pendingFile = 0;
  return scene;
}

void Scene11::Draw(Guest g, GuestAddr scene) {
  // The build phase itself is excluded, so drawing starts with the phase after it, when the world
  // is in place.
  if (g.ref<GamePlayScene>(scene).phase.current <= kBuildPhase) return;
  GamePlayScene::DrawScene(g, scene);
  // Submitted whatever the fader's state, so this method has no test for whether the cover is
  // visible.
  FaderSubmitQuad(g, scene + uint32_t(offsetof(Scene11, sceneFader)));
  // PhaseGameOverFade raises this flag; until then the picture is neither updated nor registered.
  if (!Scene11View(g, scene).gameOverFlag) return;
  const GuestAddr picture = scene + uint32_t(offsetof(Scene11, overlayQuad));
  rex::CallVirtual<void>(g, picture, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, picture);
}

void Scene11::PrepareStart(Guest, GuestAddr) {}

}  // namespace qf
