// Screen-space displays that stage events and game-play scenes put up: the unfolding panels
// (EffectC28, C29, C30: a display that unfolds from a line with a sound, holds, fades and ends;
// EffectC28 plays two in a row) and the slide-in display EffectC51 (waits, slides in from 640
// pixels to the left of its resting place along an eased curve, then rests). Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/effects/effect_object.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The image float the panels' sprite scale is multiplied by after the copy from the display.
using addr::kPanelSpriteScale;

namespace panels {

// What a panel state does: the axis that unfolds (from zero scale at ratio 1 to full at ratio 0),
// a wait, a fade of the display's alpha (full at ratio 1, out at ratio 0), or the end. Timed
// states last their frames + 1 update frames and advance when the countdown has run out.
enum class Step : uint8_t { kUnfoldY, kUnfoldX, kHold, kFade, kFinish };
// When a state's sound plays: before the entry's field stores, after them, or in the frame whose
// countdown reads `mark`.
enum class SoundAt : uint8_t { kNone, kBeforeEntry, kAfterEntry, kAtMark };

// A state states only what differs from a silent one: its sound, when it plays, the picture.
struct State {
  Step step;
  int16_t frames;
  int16_t sound = 0;
  SoundAt soundAt = SoundAt::kNone;
  int16_t mark = 0;
  // EffectC28's second panel: picture 1 before the entry's stores, sprite animation 24 after.
  bool secondPicture = false;
};
inline constexpr int32_t kSecondAnimation = 24;

using enum Step;
using enum SoundAt;
// clang-format off
inline constexpr State kEffectC28[] = {
    {.step = kUnfoldY, .frames = 64, .sound = 175, .soundAt = kBeforeEntry},
    {.step = kHold,    .frames = 16},
    {.step = kFade,    .frames = 8},
    {.step = kUnfoldX, .frames = 16, .sound = 176, .soundAt = kBeforeEntry, .secondPicture = true},
    {.step = kHold,    .frames = 16},
    {.step = kFade,    .frames = 8},
    {.step = kFinish,  .frames = 0},
};
// clang-format on
// clang-format off
inline constexpr State kEffectC29[] = {
    {.step = kUnfoldY, .frames = 64, .sound = 882, .soundAt = kAtMark, .mark = 34},
    {.step = kHold,    .frames = 16},
    {.step = kFade,    .frames = 32},
    {.step = kFinish,  .frames = 0},
};
// clang-format on
// clang-format off
inline constexpr State kEffectC30[] = {
    {.step = kUnfoldY, .frames = 64, .sound = 881, .soundAt = kAfterEntry},
    {.step = kHold,    .frames = 16},
    {.step = kFade,    .frames = 32},
    {.step = kFinish,  .frames = 0},
};
// clang-format on

// Update frames from the first to the finishing one.
template <size_t N>
constexpr int32_t Lifetime(const State (&states)[N]) {
  int32_t frames = 0;
  for (const State& s : states) frames += s.step == kFinish ? 1 : s.frames + 1;
  return frames;
}
static_assert(Lifetime(kEffectC28) == 135 && Lifetime(kEffectC29) == 116 &&
              Lifetime(kEffectC30) == 116);
// A sound at a mark plays once only when the state's countdown passes the mark.
static_assert(kEffectC29[0].mark > 0 && kEffectC29[0].mark <= kEffectC29[0].frames);

}  // namespace panels

// EffectC28, C29 and C30 (1,156 bytes each): a sprite, the display it stands in for (pictures 0,
// 2 and 3 as constructed), a state latch and the countdown of the state.
struct EffectC28 {
  static constexpr GuestAddr kVTable = 0x8200FB98;
  SpriteEffectObject base;
  DisplayObject display;  // +916
  uint8_t display_rest[1124 - 916 - sizeof(DisplayObject)];
  be<uint32_t> picture;  // +1124: the display's picture number (its +208)
  StateLatch latch;      // +1128
  uint8_t pad1138[2];
  TimedCallbackSlot timer;  // +1140

  QF_STATIC_ROUTINE(0x8244D060, void, Update, GuestAddr object);
  // The draw of all three: the display's slot 9, the sprite from it, one of them registered. The
  // panels stay where and how their constructor sorted them.
  QF_STATIC_ROUTINE(0x8244D400, void, Draw, GuestAddr object);
};
static_assert(offsetof(EffectC28, display) == 916);
static_assert(offsetof(EffectC28, picture) == 916 + 208);
static_assert(offsetof(EffectC28, latch) == 1128);
static_assert(offsetof(EffectC28, timer) == 1140);
static_assert(sizeof(EffectC28) == 1156);

struct EffectC29 {
  static constexpr GuestAddr kVTable = 0x8200FBF0;
  EffectC28 panel;
  QF_STATIC_ROUTINE(0x8244D270, void, Update, GuestAddr object);
};
struct EffectC30 {
  static constexpr GuestAddr kVTable = 0x8200FC48;
  EffectC28 panel;
  QF_STATIC_ROUTINE(0x8244D4C0, void, Update, GuestAddr object);
};
static_assert(sizeof(EffectC29) == 1156 && sizeof(EffectC30) == 1156);

// The three panels' image tables: the registry's update slot holds the class's update and its
// draw slot the shared draw, both routines of the image at their own addresses.
template <GuestAddr Update>
inline constexpr std::array<rex::SlotRow, 2> kScreenPanelSlots{{
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, Update),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectC28::DrawAddress),
}};
inline constexpr rex::ClassTable kEffectC28Class{
    .name = "EffectC28",
    .image = EffectC28::kVTable,
    .rows = kScreenPanelSlots<EffectC28::UpdateAddress>};
inline constexpr rex::ClassTable kEffectC29Class{
    .name = "EffectC29",
    .image = EffectC29::kVTable,
    .rows = kScreenPanelSlots<EffectC29::UpdateAddress>};
inline constexpr rex::ClassTable kEffectC30Class{
    .name = "EffectC30",
    .image = EffectC30::kVTable,
    .rows = kScreenPanelSlots<EffectC30::UpdateAddress>};

// EffectC51 (1,200 bytes): a screen display that slides in. Its resting position is the velocity
// words (+24, +28) and its start position the acceleration words (+36, +40).
struct EffectC51 {
  static constexpr GuestAddr kVTable = 0x82010258;
  EffectObject effect;
  DisplayObject display;  // +388
  uint8_t display_rest[1168 - 388 - sizeof(DisplayObject)];
  StateLatch latch;  // +1168
  uint8_t pad1178[2];
  TimedCallbackSlot timer;  // +1180
  be<int32_t> wait;         // +1196: frames before the slide

  static constexpr int32_t kSlideFrames = 20;
  // Wait, slide, rest: 0 when it asked for the next state (its update runs it again at once), 1
  // when the frame's work is done.
  QF_STATIC_ROUTINE(0x8244CCD8, uint32_t, StepSlideIn, GuestAddr object);
  // The display at the integer parts of the position, sorted, slot 9, registered.
  QF_STATIC_ROUTINE(0x8244CE98, void, Draw, GuestAddr object);
};
static_assert(offsetof(EffectC51, latch) == 1168);
static_assert(offsetof(EffectC51, timer) == 1180);
static_assert(offsetof(EffectC51, wait) == 1196);
static_assert(sizeof(EffectC51) == 1200);

}  // namespace qf
