// The game-play scene's class table, its construction and the members it builds itself.
#include "quillfang_pch.h"

#include "scenes/gameplay/gameplay_scene.h"

#include <cstring>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/settings.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/placeholder.h"
#include "scenes/gameplay/debug_hook_notice.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/collision/box_view.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/object_registry.h"

namespace qf {

// Builds a game-play scene in place in guest memory and, through Destroy, takes it down again.
// Construct clears the block, runs the base and member constructors, sets up the pad listeners and
// leaves the eight parameter words at 0 for the derived class to supply. It then resets records
// that live outside the scene (game state, scale, play work, countdown), so constructing a scene
// also ends whatever play those records described.
static_assert(GamePlayScene::kSlotCreateController == kGamePlaySceneSlotControllerMode0);
static_assert(GamePlayScene::kSlotCreateControllerMode2 == kGamePlaySceneSlotControllerMode2);

namespace {

// What every listener binds: the action mask, the repeat delay and the repeat interval.
constexpr uint32_t kListenerActions = 0x3000F;
constexpr uint16_t kListenerDelay = 32;
constexpr uint16_t kListenerInterval = 2;
// The object registry's categories after the reset.
constexpr int32_t kRegistryCategories = 2;

// Gives a member's guest address without forming a host reference, since the member constructors
// take guest addresses.
constexpr GuestAddr Member(GuestAddr scene, size_t offset) {
  return scene + uint32_t(offset);
}

}  // namespace

// The rest level is read from the image instead of relying on the zeroed block, so the projection
// can also be constructed on memory that was not cleared. The loop bound kLayers has to match the
// three-element arrays of LayerProjection.
void LayerProjection::Construct(Guest g, GuestAddr projection) {
  auto& p = g.ref<LayerProjection>(projection);
  const float rest = g.f32(addr::kCoordLow);
  for (uint32_t k = 0; k < GamePlayScene::kLayers; ++k) {
    p.depthRecords[k] = 0u;
    p.offsets[k].x = rest;
    p.offsets[k].y = rest;
    p.scales[k] = rest;
  }
  p.stripSpan = g.f32(addr::kCoordHigh);
}

// Only bit 0 of the flags matters for the memory: 1 or 3 frees the block, 0 or 2 leaves it to its
// owner. After a free the returned address is just a value and must not be read through.
GuestAddr GamePlayScene::Destroy(Guest g, GuestAddr scene, uint32_t flags) {
  Destruct(g, scene);
  if (flags & 1) crt::OperatorDelete(g, scene);
  return scene;
}

GuestAddr GamePlayScene::Construct(Guest g, GuestAddr scene) {
  // Has to come first, as it would wipe anything already built. Fields that no later step sets,
  // such as layer3Graphic.word160, keep their 0 from here.
  std::memset(g.host(scene), 0, sizeof(GamePlayScene));
  Scene::Construct(g, scene);
  // Written after Scene::Construct, so this class's table is the one that remains in the word.
  g.ref<GamePlayScene>(scene).base.base.vtable = rex::ClassTableAddress(g, kGamePlaySceneClass);

  StateLatchInit(g, Member(scene, offsetof(GamePlayScene, phase)), 0);
  TimedCallbackSlot::Init(g, Member(scene, offsetof(GamePlayScene, sceneTimer)));
  // Listeners lie back to back from +40 to +2536, 208 bytes each, so listener 3 is at 40 + 3 * 208
  // = 664.
  const auto listener = [scene](uint32_t k) {
    return Member(scene, offsetof(GamePlayScene, padListeners) + sizeof(InputListener) * k);
  };
  for (uint32_t k = 0; k < kPadListeners; ++k) InputListener::Construct(g, listener(k));
  LayerProjection::Construct(g, Member(scene, offsetof(GamePlayScene, layerProjection)));
  Hud::Construct(g, Member(scene, offsetof(GamePlayScene, hud)));
  for (uint32_t i = 0; i < kLayers; ++i) {
    StateLatchInit(
        g, Member(scene, offsetof(GamePlayScene, layerFadeStates) + sizeof(StateLatch) * i), 0);
    TimedCallbackSlot::Init(
        g, Member(scene, offsetof(GamePlayScene, layerFadeTimers) + sizeof(TimedCallbackSlot) * i));
  }
  for (uint32_t t = 0; t < 2; ++t) {
    CueSlotInit(g, Member(scene, offsetof(GamePlayScene, trackCues) + sizeof(CueSlot) * t));
  }
  TimedCallbackSlot::Init(g, Member(scene, offsetof(GamePlayScene, crossFadeTimer)));
  for (uint32_t i = 0; i < 2; ++i) {
    GraphicsObjectFixedRect::Construct(g, Member(scene, offsetof(GamePlayScene, layerGraphics) +
                                                            sizeof(GraphicsObjectFixedRect) * i));
  }
  GraphicsObjectBandStrip::Construct(g, Member(scene, offsetof(GamePlayScene, layer3Graphic)));

  // The display level replaces what Scene's constructor put into the graphics state.
  ApplyPictureFactor(g, GetSettings(g));

  // Each listener copies its first pad state while its pad index is still 0, then takes pad k.
  for (uint32_t k = 0; k < kPadListeners; ++k) {
    InputListener::SetActive(g, listener(k), 1);
    g.ref<InputListener>(listener(k)).frozenWithGame = 1;
    InputListener::FetchPadState(g, listener(k));
    InputListener::BindActions(g, listener(k), kListenerActions, kListenerDelay, kListenerInterval);
    g.ref<InputListener>(listener(k)).memberIndex = int8_t(k);
  }

  auto& s = g.ref<GamePlayScene>(scene);
  s.placedObjectGraphics = 0u;
  s.viewRecord = 0u;
  s.layerSelection = 0u;
  s.displayLayout = 0u;
  s.sceneColours = 0u;
  s.placementTable = 0u;
  const float rest = g.f32(addr::kCoordLow);
  // Layers start with no fade script and all four colour components at the rest level.
  for (uint32_t i = 0; i < kLayers; ++i) {
    s.layerFadeScripts[i] = 0u;
    s.layerColours[i] = Vec4{rest, rest, rest, rest};
  }
  s.activeTrack = 0u;

  GameState::ResetForScene(g, GetGameState(g));
  ScaleRecord::Reset(g, GetScaleRecord(g));
  PlayWork::ResetForScene(g, GetPlayWork(g));
  CountdownRecord::ClearCountdown(g, GetPlayCounters(g));

  // The four players' button configurations: the full bindings while no stage event runs and the
  // profile's option allows them, else the first group alone.
  const bool full = GameRuleFlagActive(g);
  // The configurations are consecutive records in the settings, so player p's lies p record sizes
  // after the first.
  const GuestAddr controllers = AddrOf(GetSettings(g), &Settings::controllers);
  for (uint32_t p = 0; p < 4; ++p) {
    const GuestAddr config = controllers + sizeof(ControllerConfig) * p;
    if (full) {
      ApplyButtonConfig(g, config);
    } else {
      ApplyButtonConfigGroupA(g, config);
    }
  }

  // Destruct removes these three systems again, so each constructed scene needs its matching
  // Destruct.
  CollisionBoxView::CreateInstance(g);
  ObjectRegistry::Init(g, kRegistryCategories);
  AttachedDisplaySystemInit(g);
  return scene;
}

}  // namespace qf
