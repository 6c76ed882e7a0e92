// The scene framework: the base of every screen, the one current scene, and the switch that
// replaces it between frames. Main thread only.
#pragma once

#include <cstdint>

#include "core/handles/handle.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The Handle that holds the current scene. Its holder's result word carries the scene's exit
// code, so the code outlives the scene until the next scene is assigned.
inline constexpr GuestAddr kCurrentSceneHandle = 0x829B2190;
// StateLatch of the scene ids: current, pending (requested), previous, changed, first.
inline constexpr GuestAddr kSceneSwitchLatch = 0x829B2184;
// A countdown whose table and numbers are initial data of the image; every transition run ticks it.
inline constexpr GuestAddr kTransitionTimer = 0x82913CA8;
// Image table of 8-byte stage records whose word +4 is a stage type.
inline constexpr GuestAddr kStageTypeRecords = 0x82017B08;

struct Scene {
  static constexpr GuestAddr kVTable = 0x82016F38;

  HandleTarget base;
  be<uint32_t> exitCode;  // 0 while the scene runs

  static constexpr uint32_t kSlotDestroy = 0;         // (scene, flags)
  static constexpr uint32_t kSlotTransitionHook = 1;  // (scene), once per transition run
  static constexpr uint32_t kSlotUpdate = 2;          // (scene), once per frame

  // Every scene's constructor starts here: the display, graphics state, text flags and scene work
  // record all go back to their start values.
  QF_STATIC_ROUTINE(0x824891C0, GuestAddr, Construct, GuestAddr scene);
  QF_STATIC_ROUTINE(0x82489230, void, Destruct, GuestAddr scene);
  // Destruct, then operator delete when bit 0 of `flags` is set; answers the scene.
  static constexpr auto& Destroy = DeleteThrough<&Destruct>;

  // A scene's last state hands `result` to its handle's holder, whose result word the scene's
  // enter routine reads. A scene made outside any handle has no holder: nothing is written, and
  // one line per scene (`name`) says so. 1 when the word was written.
  static bool HandResultToHolder(Guest g, GuestAddr scene, uint32_t result, const char* name);
  // The result a last state hands on: the exit code, set to `fallback` first while it is 0.
  static uint32_t SettleExitCode(Guest g, GuestAddr scene, uint32_t fallback);
};
static_assert(offsetof(Scene, exitCode) == 8);
static_assert(sizeof(Scene) == 12);
inline constexpr rex::ClassTable kSceneClass{.name = "Scene", .image = Scene::kVTable};

// The current scene, or 0 while there is none.
QF_ROUTINE(0x82489318, GuestAddr, GetCurrentScene);
// The current scene's per-frame update; nothing while there is no scene.
QF_ROUTINE(0x8248A698, void, UpdateCurrentScene);

QF_ROUTINE(0x82489270, void, StartScenes);
QF_ROUTINE(0x8248A9B0, void, SceneTransition);
// The current scene read as the game-play scene (its class is not tested), or 0 when there is
// none.
GuestAddr GetCurrentGamePlayScene(Guest g);

// Asks for scene `id` at the next commit of the switch latch, also when it is the current id.
void RequestScene(Guest g, int16_t id);
// 1 when the switch is done for this call, 0 when the caller must run it again at once.
QF_ROUTINE(0x8248A6F0, uint32_t, SceneSwitch);

// Each id's enter routine is its row of kSceneSwitchRows (scene_switch_rows.h).

}  // namespace qf
