// Tools the Hud's pages share: the value sliders that the editing pages call with the owner's
// operating pad, the clamped step of a 16-bit value, and the routine that draws a built wide
// string through the global text object (the pages, the page header and other in-game text use
// it). Main thread only; nothing is locked.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The sliders' image constants. The fixed range is kCoordLow (the rest level) to kCoordHigh (the
// full level); the fine step is addr::kSpanFullFactor; kTuneCoarseStep (0x8201A654, hud.h) is the
// coarse step of AdjustUnitFloat and AdjustSignedFloat; addr::kOverlayPanelMarginY (0x820024F8)
// is kTuneScale, the factor of AdjustFloatInRange's step while a shoulder is held (and the upper
// bound of two sliders); addr::kFloat82000D98 is StepUnitLevel's step as a fraction of the range.

// The on and off texts of every page's on/off values (image data, zero-ended wide texts).
inline constexpr GuestAddr kPageSetText = 0x8201C8F0;
inline constexpr GuestAddr kPageClearText = 0x8201C8F8;

// The routines of every page class. The record is DebugPage (hud.h); `HudPage` only gathers the
// routines that all page classes call.
struct HudPage {
  // Left / Right newly pressed on the owner's operating pad move the float at `value` by the fine
  // step (the coarse step while LB or RB is held), Right winning, then hold it within the rest
  // and full levels. Nothing changes without Left or Right.
  static void AdjustUnitFloat(Guest g, GuestAddr page, GuestAddr value);
  // As AdjustUnitFloat with the caller's step (times kTuneScale while a shoulder is held) and
  // bounds.
  static void AdjustFloatInRange(Guest g, GuestAddr page, GuestAddr value, float low, float high,
                                 float step);
  // The level moved by Left / Right by a fixed fraction of the rest-to-full range and held
  // within it; then RB newly pressed gives the full level and LB the rest level (LB last).
  static float StepUnitLevel(Guest g, GuestAddr page, float level);
  // AdjustUnitFloat's twin whose lower bound is addr::kMinusOne.
  static void AdjustSignedFloat(Guest g, GuestAddr page, GuestAddr value);

  // Navigation checks on the owner's operating pad; each answers 0 when it acted, else 1. A: sound
  // 69 and `state` next. B or BACK: sound 333 and `state` next. START: the owner's
  // Hud::CloseMenuOnStart (sound 68, the closing state; the backdrop stays).
  static uint32_t CheckAcceptButton(Guest g, GuestAddr page, uint16_t state);
  static uint32_t CheckBackButton(Guest g, GuestAddr page, uint16_t state);
  static uint8_t CheckCloseButton(Guest g, GuestAddr page);
  // The left stick click fades to colour at once, re-binds the operating listener and asks for the
  // top menu; otherwise the display-flags mode is two in a frame START is pressed, else one.
  static void CheckLeaveButton(Guest g, GuestAddr page);
  // The entry of the pages drawn in the text view: fader 0 clear at once, the font flags 1.
  static void EnterWithTextMode(Guest g, GuestAddr page);
  // A table slot that does nothing.
  static void DoNothing(Guest g, GuestAddr page);
};

// value ± 1 (up non-zero: +1), then held within low..high; it does not wrap.
void StepShortWithinRange(Guest g, GuestAddr value, int32_t low, int32_t high, uint8_t up);

// Draws the wide string object at `string` (stl::WString) on the global text object at the
// default text origin, scale and colour, with the frame-globals flag word as the drawing flags.
// Nothing is drawn when the global text object is absent.
void DrawWideStringWithGlobalTextObject(Guest g, GuestAddr string);

}  // namespace qf
