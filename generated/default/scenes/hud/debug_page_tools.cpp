/*
 * Lets the debug pages change numbers with the pad and draws wide strings on the global text
 * object. The float sliders look at the newly pressed bits first and leave at once without Left or
 * Right; after that they pick a step and bounds and pass the value's address to one shared helper,
 * which clamps and writes guest memory. StepUnitLevel takes and returns its level instead, so
 * storing the result is the caller's part.
 */
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"

namespace qf {

namespace {

// 0xCC is kRightBits (0x88) plus 0x44, so a press that passes this mask without a bit of 0x88 is a
// Left press, and the sliders subtract.
constexpr uint32_t kLeftRightBits = 0xCC;
constexpr uint32_t kRightBits = 0x88;
constexpr uint32_t kShoulderBits = 0x30000;
constexpr uint32_t kLbBit = 0x10000;
constexpr uint32_t kRbBit = 0x20000;

// *value ± step (Right winning), then held within low..high; nothing without Left or Right.
void StepFloatInPlace(Guest g, uint32_t pressed, GuestAddr value, float step, float low,
                      float high) {
  if ((pressed & kLeftRightBits) == 0) return;
  float v = g.f32(value);
  v = (pressed & kRightBits) ? rex::ppc::AddS(v, step) : rex::ppc::SubS(v, step);
  // A value that was already out of range is pulled in here too, but only on a press, because the
  // function has returned before this point otherwise.
  if (v > high) {
    v = high;
  } else if (v < low) {
    v = low;
  }
  g.set_f32(value, v);
}

float UnitStep(Guest g, GuestAddr page) {
  // Held bits, not pressed ones: the shoulder may go down long before the Left or Right press it
  // modifies.
  return (DebugPage::HeldBits(g, page) & kShoulderBits) ? g.f32(kTuneCoarseStep)
                                                        : g.f32(addr::kSpanFullFactor);
}

}  // namespace

void HudPage::AdjustUnitFloat(Guest g, GuestAddr page, GuestAddr value) {
  uint32_t pressed = DebugPage::PressedBits(g, page);
  if ((pressed & kLeftRightBits) == 0) return;
  StepFloatInPlace(g, pressed, value, UnitStep(g, page), g.f32(addr::kCoordLow),
                   g.f32(addr::kCoordHigh));
}

void HudPage::AdjustSignedFloat(Guest g, GuestAddr page, GuestAddr value) {
  uint32_t pressed = DebugPage::PressedBits(g, page);
  if ((pressed & kLeftRightBits) == 0) return;
  StepFloatInPlace(g, pressed, value, UnitStep(g, page), g.f32(addr::kMinusOne),
                   g.f32(addr::kCoordHigh));
}

void HudPage::AdjustFloatInRange(Guest g, GuestAddr page, GuestAddr value, float low, float high,
                                 float step) {
  uint32_t pressed = DebugPage::PressedBits(g, page);
  if ((pressed & kLeftRightBits) == 0) return;
  if (DebugPage::HeldBits(g, page) & kShoulderBits) {
    step = rex::ppc::MulS(step, g.f32(addr::kOverlayPanelMarginY));
  }
  StepFloatInPlace(g, pressed, value, step, low, high);
}

// The guest keeps bottom, top and step from its first call; they derive from image constants
// alone, so deriving them on every call gives the same values.
float HudPage::StepUnitLevel(Guest g, GuestAddr page, float level) {
  float bottom = g.f32(addr::kCoordLow), top = g.f32(addr::kCoordHigh);
  float step = rex::ppc::MulS(g.f32(addr::kFloat82000D98), rex::ppc::SubS(top, bottom));
  uint32_t pressed = DebugPage::PressedBits(g, page);
  if (pressed & kLeftRightBits) {
    level = (pressed & kRightBits) ? rex::ppc::AddS(level, step) : rex::ppc::SubS(level, step);
    if (level > top) {
      level = top;
    } else if (level < bottom) {
      level = bottom;
    }
  }
  // Tested outside the Left / Right block, so a shoulder press overrides a step made in the same
  // call.
  if (pressed & kRbBit) level = top;
  if (pressed & kLbBit) level = bottom;
  return level;
}

void StepShortWithinRange(Guest g, GuestAddr value, int32_t low, int32_t high, uint8_t up) {
  // The sum is made in 32 bits, so 32767 + 1 is 32768 and is clamped to high instead of wrapping
  // to -32768.
  int32_t v = int32_t(g.s16(value)) + (up ? 1 : -1);
  if (v > high) {
    v = high;
  } else if (v < low) {
    v = low;
  }
  g.set_u16(value, uint16_t(int16_t(v)));
}

void DrawWideStringWithGlobalTextObject(Guest g, GuestAddr string) {
  GuestAddr text = g.u32(kGlobalTextObject);
  if (!text) return;
  auto& t = g.ref<TextObject>(text);
  GuestAddr scale = GetTextScale(g);
  // The scale is a field of the shared object and is not put back afterwards, whereas origin,
  // colour and flags are passed with the call.
  t.scaleX = g.f32(scale);
  t.scaleY = g.f32(scale + 4);
  TextObjectDrawString(g, text, GetTextOrigin(g), kTextColour, stl::WString::Data(g, string),
                       g.u32(kFrameTextFlags));
}

}  // namespace qf
