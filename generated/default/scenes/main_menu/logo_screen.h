// Scene 2, the logo screen that opens the game: up to three full-screen pages unpacked from one
// logo file, each faded in from black, shown for 300 frames (a press cuts it short once the game
// is ready for it) and faded out; then black with a loading caption until the sound engine and the
// main resource pack are ready. The first page is a notice shown once per run, and only in two
// console regions. Main thread only; the sound thread reads the start gate the constructor opens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The logo file's name (a C string of the image).
inline constexpr GuestAddr kLogoFileName = 0x8208804C;

// Three bytes that outlive the logo scenes, all 0 when the program starts.
inline constexpr GuestAddr kLogoFlags = 0x829CCE8C;
struct LogoFlags {
  uint8_t noticeDone;        // later logo scenes start at page 1
  uint8_t longNoticeRegion;  // the console's game region is 255
  uint8_t userEventCleared;  // the first logo scene's destructor cleared the user event
};
static_assert(offsetof(LogoFlags, userEventCleared) == 2);
inline LogoFlags& LogoFlagsView(Guest g) {
  return g.ref<LogoFlags>(kLogoFlags);
}

struct Scene2 {
  static constexpr GuestAddr kVTable = 0x82088040;
  static constexpr uint32_t kPages = 3;
  enum State : int16_t { kStart, kFadeIn, kShown, kFadeOut, kWait, kFinished, kStates };

  Scene base;
  StateLatch state;  // +12
  uint8_t pad22[2];
  TimedCallbackSlot displayTimer;  // +24
  TimedCallbackSlot skipLock;      // +40: presses count once it has run out
  InputListener listener;          // +56: active for the scene's lifetime
  uint8_t skipRequested;           // +264: cleared when a page starts
  uint8_t pad265[3];
  be<uint32_t> logoFile;             // +268: GPU memory, 0 when not loaded
  be<uint32_t> images[kPages];       // +272: unpacked images of the pages, GPU memory
  GraphicsObjectQuad pages[kPages];  // +284
  be<int32_t> page;                  // +956
  uint8_t waiting;                   // +960: the loading caption shows
  uint8_t pad961[3];
  be<int32_t> frameCounter;  // +964
  TextObject caption;        // +968

  // `CreateScene2`: operator new of the scene, then the constructor; 0 without memory.
  // The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x824EE038, GuestAddr, Create);
  static GuestAddr Construct(Guest g, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr scene);
  // The pages' pictures from the logo file of `size` bytes at `file`: each page's block (by the
  // console's region and locale) unpacked into GPU memory and bound to its quad. A block whose
  // directory entry or packed data lies outside the file, or that does not unpack, leaves its
  // page empty.
  static void BindPages(Guest g, GuestAddr scene, GuestAddr file, uint32_t size, uint32_t region,
                        uint32_t locale);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The current page's quad; the caption and its dots while waiting.
  static void Draw(Guest g, GuestAddr scene);
  // The state machine until it is done, the skip presses, both countdowns, the frame counter.
  static void Update(Guest g, GuestAddr scene);
  // 0 after requesting another state (run again at once), 1 when the frame's work is done.
  static uint32_t RunState(Guest g, GuestAddr scene);
};
static_assert(offsetof(Scene2, state) == 12);
static_assert(offsetof(Scene2, displayTimer) == 24);
static_assert(offsetof(Scene2, skipLock) == 40);
static_assert(offsetof(Scene2, listener) == 56);
static_assert(offsetof(Scene2, skipRequested) == 264);
static_assert(offsetof(Scene2, logoFile) == 268);
static_assert(offsetof(Scene2, images) == 272);
static_assert(offsetof(Scene2, pages) == 284);
static_assert(offsetof(Scene2, page) == 956);
static_assert(offsetof(Scene2, waiting) == 960);
static_assert(offsetof(Scene2, frameCounter) == 964);
static_assert(offsetof(Scene2, caption) == 968);
static_assert(sizeof(Scene2) == 1156);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(2).creator == Scene2::CreateAddress);

// The packed image whose offset the front-end block file of `size` bytes at `file` holds in its
// 32-byte directory entry `entry`: 0, logged with `what`, when the entry or the packed data lies
// outside the file.
GuestAddr FrontEndFileBlock(Guest g, GuestAddr file, uint32_t size, uint32_t entry,
                            const char* what);

inline constexpr rex::SlotRow kScene2Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene2::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene2::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene2::Update),
};
inline constexpr rex::ClassTable kScene2Class{
    .name = "Scene2", .image = Scene2::kVTable, .rows = kScene2Slots};

}  // namespace qf
