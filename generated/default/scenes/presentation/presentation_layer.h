// The presentations of scene 12: a base class with a message window, a fader over the pictures, a
// frame counter and two countdowns, and five classes of two, three or five pictures that differ
// by one row each (their picture file, message, music, state machine and motion). Main thread
// only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/shared/deleting_destructor.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/message_window.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct PresentationLayer {
  static constexpr GuestAddr kVTable = 0x8208913C;
  be<uint32_t> vtable;
  StateLatch state;  // +4
  uint8_t pad14[2];
  TimedCallbackSlot countdown;  // +16
  ClampedCounter frameCounter;  // +32: frames since construction
  TimedCallbackSlot musicRamp;  // +44: the music's fade-in
  uint8_t finished;             // +60: read by the scene
  uint8_t skip;                 // +61: the scene's skip request, copied in every frame
  uint8_t pad62[2];
  MessageWindow messageWindow;  // +64
  Fader fader;                  // +4304: over the pictures
  uint8_t fromScene13;          // +4532
  uint8_t pad4533[3];
  be<uint32_t> imageBlock;         // +4536: GPU memory of the picture file
  GraphicsObjectQuad pictures[1];  // +4540: as many as the class has

  static constexpr uint32_t kSlotDestroy = 0, kSlotUpdate = 1, kSlotRunState = 2, kSlotAnimate = 3,
                            kSlotDraw = 4;
  static constexpr int32_t kFadeInFrames = 120, kClearFrames = 120;

  static void Construct(Guest g, GuestAddr layer, uint32_t from_scene13);
  // The base part's teardown (the fader's quad table back, the window destroyed).
  static void Destruct(Guest g, GuestAddr layer);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // Slot 1: the class's states until one ends the frame, its motion, the window, the fader, the
  // countdowns and the music level.
  static void Update(Guest g, GuestAddr layer);
  // Slot 4 of the base table: the window and the fader.
  static void Draw(Guest g, GuestAddr layer);
  static void DrawTwoPictures(Guest g, GuestAddr layer);
  static void DrawThreePictures(Guest g, GuestAddr layer);
  static void DrawFivePictures(Guest g, GuestAddr layer);
};
static_assert(offsetof(PresentationLayer, state) == 4);
static_assert(offsetof(PresentationLayer, countdown) == 16);
static_assert(offsetof(PresentationLayer, frameCounter) == 32);
static_assert(offsetof(PresentationLayer, musicRamp) == 44);
static_assert(offsetof(PresentationLayer, finished) == 60);
static_assert(offsetof(PresentationLayer, skip) == 61);
static_assert(offsetof(PresentationLayer, messageWindow) == 64);
static_assert(offsetof(PresentationLayer, fader) == 4304);
static_assert(offsetof(PresentationLayer, fromScene13) == 4532);
static_assert(offsetof(PresentationLayer, imageBlock) == 4536);
static_assert(offsetof(PresentationLayer, pictures) == 4540);
inline constexpr uint32_t kPresentationLayerBaseSize = offsetof(PresentationLayer, pictures);

// A presentation's steps: what a state does on entry, what it waits for, and what it does then.
enum class PresentationEntry : uint8_t { kNone, kCountdown, kPushMessage };
enum class PresentationWait : uint8_t { kNone, kCountdownOver, kWindowIdle, kFrames };
enum class PresentationAction : uint8_t { kOpaque, kClear, kOpaqueThenClear, kNext, kFinish };
struct PresentationStateRow {
  PresentationEntry entry = PresentationEntry::kNone;
  int32_t entryValue = 0;  // the countdown's frames, or the message
  // With the selector at `altSelector` the pushed message is `altValue` (-1: no other choice).
  int32_t altSelector = -1, altValue = 0;
  PresentationWait wait = PresentationWait::kNone;
  int32_t waitFrames = 0;
  PresentationAction action = PresentationAction::kNext;
};

// One presentation class.
struct PresentationClassRow {
  const char* name;
  GuestAddr vtable;
  uint32_t pictures;
  GuestAddr fileName;      // a C string of the image
  GuestAddr pictureTable;  // u32 block numbers, one per picture
  uint32_t message;        // pushed at construction; 0 none
  int32_t track;
  bool fadeInAlways;   // else only when entered from scene 13
  GuestAddr rate;      // k of the progress ratio
  uint32_t textBlock;  // n of the language pack's block n + 1
  std::array<PresentationStateRow, 5> states;
  uint32_t stateCount;
  constexpr uint32_t bytes() const {
    return kPresentationLayerBaseSize + uint32_t(sizeof(GraphicsObjectQuad)) * pictures;
  }
};

enum PresentationClass : uint32_t { kLayerA, kLayerB, kLayerC, kLayerD, kLayerE, kLayerClasses };
extern const std::array<PresentationClassRow, kLayerClasses> kPresentationClasses;
// The class a presentation selector (PlayerSetup's byte 0) plays.
PresentationClass PresentationClassOf(uint32_t selector);

// The five classes: a constructor, a state dispatcher and a picture motion each, and the
// deleting destructor of their pictures and base.
#define QF_PRESENTATION_CLASS(X)                                                   \
  struct PresentationLayer##X {                                                    \
    static GuestAddr Construct(Guest g, GuestAddr layer, uint32_t from_scene13);   \
    static GuestAddr DeletingDestructor(Guest g, GuestAddr layer, uint32_t flags); \
    static uint32_t RunState(Guest g, GuestAddr layer);                            \
    static void Animate(Guest g, GuestAddr layer);                                 \
  };
QF_PRESENTATION_CLASS(A)
QF_PRESENTATION_CLASS(B)
QF_PRESENTATION_CLASS(C)
QF_PRESENTATION_CLASS(D)
QF_PRESENTATION_CLASS(E)
#undef QF_PRESENTATION_CLASS

// The picture file's name: the display mode's prefix, the class's name, the suffix.
void ComposeLayerFileName(Guest g, GuestAddr string, GuestAddr name);

inline constexpr rex::SlotRow kPresentationLayerSlots[] = {
    QF_SLOT(PresentationLayer::kSlotDestroy, PresentationLayer::DeletingDestructor),
    QF_SLOT(PresentationLayer::kSlotUpdate, PresentationLayer::Update),
    QF_SLOT(PresentationLayer::kSlotDraw, PresentationLayer::Draw),
};
inline constexpr rex::ClassTable kPresentationLayerClass{.name = "PresentationLayer",
                                                         .image = PresentationLayer::kVTable,
                                                         .rows = kPresentationLayerSlots};

#define QF_PRESENTATION_TABLE(X, VTABLE, DRAW)                                            \
  inline constexpr rex::SlotRow kPresentationLayer##X##Slots[] = {                        \
      QF_SLOT(PresentationLayer::kSlotDestroy, PresentationLayer##X::DeletingDestructor), \
      QF_SLOT(PresentationLayer::kSlotUpdate, PresentationLayer::Update),                 \
      QF_SLOT(PresentationLayer::kSlotRunState, PresentationLayer##X::RunState),          \
      QF_SLOT(PresentationLayer::kSlotAnimate, PresentationLayer##X::Animate),            \
      QF_SLOT(PresentationLayer::kSlotDraw, PresentationLayer::DRAW),                     \
  };                                                                                      \
  inline constexpr rex::ClassTable kPresentationLayer##X##Class{                          \
      .name = "PresentationLayer" #X, .image = VTABLE, .rows = kPresentationLayer##X##Slots};
QF_PRESENTATION_TABLE(A, 0x82089150, DrawTwoPictures)
QF_PRESENTATION_TABLE(B, 0x82089168, DrawFivePictures)
QF_PRESENTATION_TABLE(C, 0x82089180, DrawTwoPictures)
QF_PRESENTATION_TABLE(D, 0x82089198, DrawTwoPictures)
QF_PRESENTATION_TABLE(E, 0x820891B0, DrawThreePictures)
#undef QF_PRESENTATION_TABLE

}  // namespace qf
