// The scene framework: the base of every screen, the one current scene, and the switch that
// replaces it between frames. Main thread only.
#pragma once

#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kSceneVTable = 0x82016F38;
// The Handle that holds the current scene. Its holder's result word carries the scene's exit
// code, so the code outlives the scene until the next scene is assigned.
inline constexpr GuestAddr kCurrentSceneHandle = 0x829B2190;
// StateLatch of the scene ids: current, pending (requested), previous, changed, first.
inline constexpr GuestAddr kSceneSwitchLatch = 0x829B2184;

struct Scene {
  HandleTarget base;
  be<uint32_t> exit_code;  // 0 while the scene runs

  static constexpr uint32_t kSlotDestroy = 0;         // (scene, flags)
  static constexpr uint32_t kSlotTransitionHook = 1;  // (scene), once per transition run
  static constexpr uint32_t kSlotUpdate = 2;          // (scene), once per frame

  // Every scene's constructor starts here: the display, graphics state, text flags and scene work
  // record all go back to their start values.
  static GuestAddr Construct(Guest g, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr scene);
  // Destruct, then operator delete when bit 0 of `flags` is set; answers the scene.
  static GuestAddr Destroy(Guest g, GuestAddr scene, uint32_t flags);
};
static_assert(offsetof(Scene, exit_code) == 8);
static_assert(sizeof(Scene) == 12);

// The current scene, or 0 while there is none.
GuestAddr GetCurrentScene(Guest g);
// The current scene's per-frame update; nothing while there is no scene.
void UpdateCurrentScene(Guest g);

void StartScenes(Guest g);
void SceneTransition(Guest g);
// The current scene as the game-play scene, or 0 when there is none.
GuestAddr GetCurrentGamePlayScene(Guest g);

// Asks for scene `id` at the next commit of the switch latch, also when it is the current id.
void RequestScene(Guest g, int16_t id);
// 1 when the switch is done for this call, 0 when the caller must run it again at once.
uint32_t SceneSwitch(Guest g);

// The enter routine of each scene id: creates the scene when its id was just entered, and once the
// scene has posted an exit code deletes it, prepares the records and requests the next id. All
// answer 1.
uint32_t EnterScene1(Guest g);
uint32_t EnterScene2(Guest g);
uint32_t EnterScene3(Guest g);
uint32_t EnterScene4(Guest g);
uint32_t EnterScene5Or6(Guest g);
uint32_t EnterScene7(Guest g);
uint32_t EnterScene8(Guest g);
uint32_t EnterScene9(Guest g);
uint32_t EnterScene10(Guest g);
uint32_t EnterScene11(Guest g);
uint32_t EnterScene12(Guest g);
uint32_t EnterScene13(Guest g);
uint32_t EnterScene14(Guest g);
uint32_t EnterScene15Or16(Guest g);
uint32_t EnterScene17(Guest g);
uint32_t EnterScene18Or19(Guest g);
uint32_t EnterScene20(Guest g);

}  // namespace qf
