// The developer page classes of the Hud that add no members to DebugPage, or only bytes in its
// tail, and the updates (slot 5) and draws (slot 6) built for them. Page k serves Hud state
// 33 + k; which page carries which class is chosen once in hud.h (DebugPages). Every update first
// asks the three gates (slots 7, 9, 8 in that order) and edits nothing in a frame where one of them
// requested a state. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_page_draws.h"

namespace qf {

// Page 0 (also SwitchPageA): the collision switch bits 0 to 5 and the collision passes' byte.
struct DebugCollisionPage {
  DebugPage base;
  static constexpr int16_t kLines = 7;
  static void Update(Guest g, GuestAddr page);
  // Slot 6: rows 0 to 5 the collision switch bits, row 6 the collision passes' byte.
  static void Draw(Guest g, GuestAddr page);
};
static_assert(sizeof(DebugCollisionPage) == sizeof(DebugPage));

// Page 1 (also SwitchPageB): display switch bits 0 to 4, 8 and 9, the continue count (0..99) and
// switch bytes D and E.
struct DebugDisplaySwitchPage {
  DebugPage base;
  static constexpr int16_t kLines = 10;
  static void Update(Guest g, GuestAddr page);
  // Slot 6: the bits, the continue count as a number, switch byte D inverted, switch byte E.
  static void Draw(Guest g, GuestAddr page);
};
static_assert(sizeof(DebugDisplaySwitchPage) == sizeof(DebugPage));

// Page 5: the composition parameters, two graphics-state floats, nine floats and the switch word
// of the graphics auxiliary object, the four screen flags and frame-globals byte A.
struct DebugGraphicsPage {
  DebugPage base;
  static constexpr int16_t kLines = 20;
  static void Update(Guest g, GuestAddr page);
  static void Draw(Guest g, GuestAddr page);
};
static_assert(sizeof(DebugGraphicsPage) == sizeof(DebugPage));

// Page 6: the background layers' switches, the strip start depth (0..999) and the current scene's
// strip span.
struct DebugScalePage {
  DebugPage base;
  static constexpr int16_t kLines = 5;
  static void Update(Guest g, GuestAddr page);
  static void Draw(Guest g, GuestAddr page);
};
static_assert(sizeof(DebugScalePage) == sizeof(DebugPage));

// Page 7 (also SceneWorkPage): seven vectors of SceneWork, three lines each.
struct DebugSceneWorkPage {
  DebugPage base;
  static constexpr int16_t kLines = 21;
  static void Draw(Guest g, GuestAddr page);
  // Slot 5: Up / Down move the cursor (and edit nothing that frame); else Left / Right step the
  // row's value, vectors 4, 1, 2, 3 within the unit range, 5 to 7 within -1..1. A gate that
  // fires sets fader 0 and the font flags back first. Slot 0: HudPage::EnterWithTextMode.
  static void Update(Guest g, GuestAddr page);
};
static_assert(sizeof(DebugSceneWorkPage) == sizeof(DebugPage));

// Page 8 (also ProfileOptionsPage): the flags of GameState's profile record.
struct DebugProfilePage {
  DebugPage base;
  static constexpr int16_t kLines = 15;
  static void Draw(Guest g, GuestAddr page);
  // Slot 5: Left / Right toggle flag bit 1 or 2, flag word bit 0 to 10, or step the rate byte
  // (0..6, wrapping) on the row under the cursor, after the cursor moved.
  static void Update(Guest g, GuestAddr page);
};
static_assert(sizeof(DebugProfilePage) == sizeof(DebugPage));

// Page 9 (also SoundPage): category 1's mute, the levels of categories 1 to 3, and the stop of the
// scene's active track. Its two bytes sit in DebugPage's tail (zero after construction).
struct DebugSoundPage {
  be<uint32_t> vtable;
  be<uint32_t> owner;
  be<int16_t> cursor;
  uint8_t stopMark;  // +10: 1 after line 4's stop, 0 after a cursor move (the draw's row 4 flag)
  uint8_t flagB;     // +11: SoundPage's second flag; nothing here reads it
  static constexpr int16_t kLines = 5;
  static void Update(Guest g, GuestAddr page);
  // Slot 6: category 1's mute, the levels of categories 1 to 3, the stop mark.
  static void Draw(Guest g, GuestAddr page);
};
static_assert(offsetof(DebugSoundPage, cursor) == offsetof(DebugPage, cursor));
static_assert(offsetof(DebugSoundPage, stopMark) == 10);
static_assert(sizeof(DebugSoundPage) == sizeof(DebugPage));

// Page 11: ten bits of GameState's flag words, named by the image's descriptor table
// (word index << 16 | bit number). Its update toggles the bit of the row under the cursor; its
// draw shows each row's bit. A word index past the four words edits and shows nothing.
struct GameFlagsPage {
  DebugPage base;
  static constexpr int16_t kLines = 10;
  static constexpr GuestAddr kDescriptors = 0x8201A36C;
  static void Update(Guest g, GuestAddr page);
  static void Draw(Guest g, GuestAddr page);
};
static_assert(sizeof(GameFlagsPage) == sizeof(DebugPage));

// The page classes' tables (no word of the image is known for them), laid out at run time. Every
// page class answers the entry and the three gates alike; each adds its update (slot 5) and draw
// (slot 6) where they are built, page 2 also its mark reset. Slots without a row answer as
// routines not built.
namespace debug_page_slots {

inline constexpr rex::SlotRow kCommon[] = {
    QF_SLOT(DebugPage::kSlotEnter, DebugPage::EnterClearFade),
    QF_SLOT(DebugPage::kSlotGateA, DebugPage::CheckReturnToMenu),
    QF_SLOT(DebugPage::kSlotGateB, DebugPage::StepPageCycle),
    QF_SLOT(DebugPage::kSlotGateC, DebugPage::CheckJumpToLastPage),
};
template <auto Fn>
constexpr rex::SlotRow Update() {
  return QF_SLOT_RAW(DebugPage::kSlotUpdate, &rex::GuestEntry<Fn>);
}
template <auto Fn>
constexpr rex::SlotRow Draw() {
  return QF_SLOT_RAW(DebugPage::kSlotDraw, &rex::GuestEntry<Fn>);
}
template <class... Own>
constexpr std::array<rex::SlotRow, 4 + sizeof...(Own)> Rows(Own... own) {
  return {kCommon[0], kCommon[1], kCommon[2], kCommon[3], own...};
}

inline constexpr auto kCollision =
    Rows(Update<&DebugCollisionPage::Update>(), Draw<&DebugCollisionPage::Draw>());
inline constexpr auto kDisplaySwitch =
    Rows(Update<&DebugDisplaySwitchPage::Update>(), Draw<&DebugDisplaySwitchPage::Draw>());
inline constexpr auto kSwitch =
    Rows(Update<&DebugSwitchPage::Update>(), Draw<&DebugSwitchPage::Draw>(),
         QF_SLOT(DebugSwitchPage::kSlotClearMarkA, DebugSwitchPage::ClearMarkA));
inline constexpr auto kFighterEdit =
    Rows(Update<&DebugFighterEditPage::Update>(), Draw<&DebugFighterEditPage::Draw>());
inline constexpr auto kFighterStatus =
    Rows(Update<&DebugFighterStatusPage::Update>(), Draw<&DrawFighterStatusPage>());
inline constexpr auto kGraphics =
    Rows(Update<&DebugGraphicsPage::Update>(), Draw<&DebugGraphicsPage::Draw>());
inline constexpr auto kScale =
    Rows(Update<&DebugScalePage::Update>(), Draw<&DebugScalePage::Draw>());
// The scene values page is drawn in the text view: its own entry.
inline constexpr rex::SlotRow kSceneWork[] = {
    QF_SLOT(DebugPage::kSlotEnter, HudPage::EnterWithTextMode),
    kCommon[1],
    kCommon[2],
    kCommon[3],
    Update<&DebugSceneWorkPage::Update>(),
    Draw<&DebugSceneWorkPage::Draw>()};
inline constexpr auto kProfile =
    Rows(Update<&DebugProfilePage::Update>(), Draw<&DebugProfilePage::Draw>());
inline constexpr auto kSound =
    Rows(Update<&DebugSoundPage::Update>(), Draw<&DebugSoundPage::Draw>());
inline constexpr auto kSceneValue = Rows();
inline constexpr auto kGameFlags =
    Rows(Update<&GameFlagsPage::Update>(), Draw<&GameFlagsPage::Draw>());

}  // namespace debug_page_slots

// Page k's class (the page order of DebugPages).
constexpr rex::ClassTable DebugPageClass(const char* name, std::span<const rex::SlotRow> rows) {
  return {.name = name, .slots = DebugPage::kTableSlots, .rows = rows};
}
inline constexpr std::array<rex::ClassTable, kDebugPageCount> kDebugPageClasses = {
    DebugPageClass("DebugCollisionPage", debug_page_slots::kCollision),
    DebugPageClass("DebugDisplaySwitchPage", debug_page_slots::kDisplaySwitch),
    DebugPageClass("DebugSwitchPage", debug_page_slots::kSwitch),
    DebugPageClass("DebugFighterEditPage", debug_page_slots::kFighterEdit),
    DebugPageClass("DebugFighterStatusPage", debug_page_slots::kFighterStatus),
    DebugPageClass("DebugGraphicsPage", debug_page_slots::kGraphics),
    DebugPageClass("DebugScalePage", debug_page_slots::kScale),
    DebugPageClass("DebugSceneWorkPage", debug_page_slots::kSceneWork),
    DebugPageClass("DebugProfilePage", debug_page_slots::kProfile),
    DebugPageClass("DebugSoundPage", debug_page_slots::kSound),
    DebugPageClass("DebugPage10", debug_page_slots::kSceneValue),
    DebugPageClass("GameFlagsPage", debug_page_slots::kGameFlags),
};
// The family's tables, one entry each, for the module's list.
inline constexpr auto kDebugPageClassList = [] {
  std::array<const rex::ClassTable*, kDebugPageCount> out{};
  for (size_t k = 0; k < kDebugPageCount; ++k) out[k] = &kDebugPageClasses[k];
  return out;
}();

// The pages' layout (no word of the image is known for them): the text scale, the colour
// components of a line (the selected line takes the highlight in its second and third), the
// first line's reference height and the unit of the pages' own factors (the first line sits
// factor x line height x unit above the reference), and the scale of the profile page's rate.
inline constexpr float kPageTextScale = 0.75f;
inline constexpr float kPageNormalColour = 1.0f;
inline constexpr float kPageHighlightColour = 0.25f;
inline constexpr float kPageTopY = 360.0f;
inline constexpr float kPageFactorUnit = 1.0f;
inline constexpr float kProfileRateScale = 0.01f;
// The upper bounds of the graphics page's sliders of lines 6, 9, 10 and 11, 12, 13.
inline constexpr float kGraphicsLimitA = 8.0f;
inline constexpr float kGraphicsLimitB = 4.0f;
inline constexpr float kGraphicsLimitC = 16.0f;
inline constexpr float kGraphicsLimitD = 2.0f;
inline constexpr float kGraphicsLimitE = 2.0f;

}  // namespace qf
