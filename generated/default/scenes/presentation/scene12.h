// Scene 12, the presentation screen: a frame around one presentation (chosen by PlayerSetup's
// byte 0) that fades in over 180 frames, lets the presentation run until it finishes or a player
// presses START, fades the screen and the music out (8 frames after a skip, else 90) and hands
// exit code 1 to its holder. Its enter routine goes back to scene 13 when it came from there, else
// to scene 3. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/input/input_listener.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Scene12 {
  static constexpr GuestAddr kVTable = 0x82089104;
  enum State : int16_t { kStart, kFadeIn, kPlay, kFadeOut, kPublish, kStates };
  static constexpr int32_t kFadeInFrames = 180, kSkipFadeFrames = 8, kEndFadeFrames = 90;
  static constexpr uint32_t kStartButton = 0x400000;
  static constexpr uint32_t kSlotEmpty = 3;

  Scene base;
  StateLatch state;  // +12
  uint8_t pad22[2];
  TimedCallbackSlot callbackSlot;  // +24: nothing arms it
  InputListener input;             // +40: fed once; the skip scan reads the pad records
  uint8_t skipRequested;           // +248
  uint8_t pad249[3];
  be<uint32_t> layer;   // +252: the presentation, 0 without one
  uint8_t fromScene13;  // +256
  uint8_t pad257[3];

  // `CreateScene12`: operator new of the scene, then the constructor; 0 without memory.
  QF_STATIC_ROUTINE(0x82505460, GuestAddr, Create, uint32_t from_scene13);
  static GuestAddr Construct(Guest g, GuestAddr scene, uint32_t from_scene13);
  static GuestAddr DeletingDestructor(Guest g, GuestAddr scene, uint32_t flags);
  static void Update(Guest g, GuestAddr scene);
  static void Draw(Guest g, GuestAddr scene);
  static uint32_t RunState(Guest g, GuestAddr scene);
};
static_assert(offsetof(Scene12, state) == 12);
static_assert(offsetof(Scene12, callbackSlot) == 24);
static_assert(offsetof(Scene12, input) == 40);
static_assert(offsetof(Scene12, skipRequested) == 248);
static_assert(offsetof(Scene12, layer) == 252);
static_assert(offsetof(Scene12, fromScene13) == 256);
static_assert(sizeof(Scene12) == 260);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(12).creator == Scene12::CreateAddress);

// The empty operation of the scene's table: takes the scene and does nothing.
void Scene12EmptyVirtual(Guest g, GuestAddr scene);

inline constexpr rex::SlotRow kScene12Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene12::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene12::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene12::Update),
    QF_SLOT(Scene12::kSlotEmpty, Scene12EmptyVirtual),
};
inline constexpr rex::ClassTable kScene12Class{
    .name = "Scene12", .image = Scene12::kVTable, .rows = kScene12Slots};

}  // namespace qf
