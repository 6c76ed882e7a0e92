// The status plate (DisplayObject61) that an attached display carries for its object: a frame
// with a badge, four bars following four ratios, two numbers in digit pictures, an indicator of
// twelve states, a value line and the player's name. Every picture is one rectangle of its
// 17-rectangle list; the texts go into its glyph-string member in display mode 1 and into its two
// text objects in the others. Also the display name of a player slot, which the plate and the
// player labels show.
//
// Each frame the owner sets the numbers (SetNumberA/B), writes the position and alpha, calls slot 9
// (UpdateGeometry) and registers the plate; UpdateGeometry registers the plate's own members.
#pragma once

#include <cstdint>

#include "core/drawing/render_states.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/display/glyph_strings.h"

namespace qf {

struct DisplayObject61 {
  DisplayObject base;
  SpriteVertex rects[51];  // +160: up to 17 rectangles
  be<int32_t> count;       // +976: rectangles written by the last UpdateGeometry
  be<int32_t> numberA;     // +980: 0 .. 9999, up to 4 digits
  be<float> bar2;          // +984: follows a falling ratio at once, a rising one smoothly
  be<float> bar1;          // +988: follows a rising ratio at once, a falling one smoothly
  be<int32_t> numberB;     // +992: -9999 .. 9999 (or 0 .. 9999), up to 5 digits and a minus
  be<float> bar4;          // +996: as bar 2
  be<float> bar3;          // +1000: as bar 1
  uint8_t highlight;       // +1004: non-zero tints the plate
  uint8_t pad1005[3];
  be<int32_t> valueC;     // +1008: formatted into the value line
  be<int32_t> valueD;     // +1012
  be<int32_t> indicator;  // +1016: the state shown, 0 .. 11 when drawn
  be<int32_t> valueE;     // +1020
  uint8_t showsValueD;    // +1024
  uint8_t pad1025[3];
  be<uint32_t> badge;      // +1028: 0 none, 1 the first badge, any other value the second
  stl::WString name;       // +1032 (length +1048, capacity +1052)
  be<float> alpha;         // +1060: of the plate and its texts
  be<uint32_t> kind;       // +1064: 0 .. 3, the layout (1, 2, or 0 and 3)
  TextObject nameText;     // +1068
  TextObject valueText;    // +1256
  DisplayObject60 glyphs;  // +1444

  static constexpr int32_t kCapacity = 17;

  // Members, then the object, by their destructor steps; the name is released.
  QF_STATIC_ROUTINE(0x82486410, void, DestroyMembers, GuestAddr object);
  // The layout of `kind`, clamped to 0 .. 3.
  QF_STATIC_ROUTINE(0x8247FAF0, void, SetKind, GuestAddr object, int32_t kind);
  // Number A (clamped to 0 .. 9999) and bars 1 and 2 towards `fill`; number B (-9999 .. 9999, or
  // 0 .. 9999 while the profile's option bit 0x0020 is set) and bars 3 and 4.
  QF_STATIC_ROUTINE(0x8247F938, void, SetNumberA, GuestAddr object, int32_t value, float fill);
  QF_STATIC_ROUTINE(0x8247F9D8, void, SetNumberB, GuestAddr object, int32_t value, float fill);
  // Slot 9: the pictures, then the texts and the members' registrations.
  QF_STATIC_ROUTINE(0x824874B8, void, UpdateGeometry, GuestAddr object);
};
static_assert(offsetof(DisplayObject61, count) == 976);
static_assert(offsetof(DisplayObject61, bar1) == 988);
static_assert(offsetof(DisplayObject61, bar3) == 1000);
static_assert(offsetof(DisplayObject61, highlight) == 1004);
static_assert(offsetof(DisplayObject61, valueE) == 1020);
static_assert(offsetof(DisplayObject61, showsValueD) == 1024);
static_assert(offsetof(DisplayObject61, badge) == 1028);
static_assert(offsetof(DisplayObject61, name) == 1032);
static_assert(offsetof(DisplayObject61, alpha) == 1060);
static_assert(offsetof(DisplayObject61, kind) == 1064);
static_assert(offsetof(DisplayObject61, nameText) == 1068);
static_assert(offsetof(DisplayObject61, valueText) == 1256);
static_assert(offsetof(DisplayObject61, glyphs) == 1444);
static_assert(sizeof(DisplayObject61) == 1624);

// The name to show for player `slot` into the wide string `name`: the session's player name in
// session state 6, else the signed-in user's name, else the slot's localized fallback. A negative
// slot gets an empty name. r3 is not read.
QF_ROUTINE(0x82485D78, void, GetPlayerDisplayName, GuestAddr unused, GuestAddr name, int32_t slot);

// --- The formats and texts of the plate's value line (wide strings of the image) ---------------
inline constexpr GuestAddr kPlateValueDFormat = 0x82013250;
inline constexpr GuestAddr kPlateFallbackFormat = 0x82013240;  // formatted with no value
inline constexpr GuestAddr kPlateValueCFormat = 0x82013238;
inline constexpr GuestAddr kPlateValueEFormat = 0x82013220;
inline constexpr GuestAddr kPlateZeroEFormat = 0x8201322C;  // value E of 0, formatted with 0
inline constexpr GuestAddr kPlateLineLead = 0x82013210;
// The first literal before value E is the pooled text at 0x8201320C (kLegendTrailer).
inline constexpr GuestAddr kPlateLineBeforeEB = 0x82013200;
inline constexpr GuestAddr kPlateLineBeforeDA = 0x820131F8;
inline constexpr GuestAddr kPlateLineBeforeDB = 0x820131EC;

}  // namespace qf
