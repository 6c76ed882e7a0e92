/*
 * Keeps the drawing state for on-screen text (scale, origin, colour and flags) at fixed guest
 * addresses and prints through one shared text object. FrameGlobalsInit has to run first, since it
 * creates that object and sets the defaults. Setters only change the stored state, and each print
 * reads it afresh, so a change affects later prints until it is replaced.
 */
#include "quillfang_pch.h"

#include "core/main_loop/frame_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/maths/vector_setters.h"
#include "core/text/text_object.h"
#include "platform/guest_string.h"

namespace qf {
namespace {

// The global text object, or 0 when it could not be allocated: every shortcut then does nothing.
GuestAddr GlobalText(Guest g) {
  return g.u32(kGlobalTextObject);
}

void SetModeBits(Guest g, uint32_t mode) {
  // Replaces the two mode bits together, so choosing one mode drops the other, and leaves bit 2
  // alone.
  g.set_u32(kFrameTextFlags, (g.u32(kFrameTextFlags) & ~3u) | mode);
}

}  // namespace

void FrameGlobalsInit(Guest g) {
  g.set_u8(kDebugHookFlag, 0);
  for (uint32_t n = 0; n < 3; ++n) {
    ProfilerSectionInit(g, kProfilerSections + uint32_t(sizeof(ProfilerSection)) * n);
  }
  GuestAddr text = crt::OperatorNew(g, sizeof(TextObject));
  if (text) TextObjectConstruct(g, text);
  // Stored even when the allocation failed; the 0 is what the other routines test for.
  g.set_u32(kGlobalTextObject, text);
  float one = g.f32(addr::kCoordHigh), zero = g.f32(addr::kCoordLow);
  g.set_f32(kTextScale, one);
  g.set_f32(kTextScale + 4, one);
  g.set_f32(kTextOrigin, zero);
  g.set_f32(kTextOrigin + 4, zero);
  g.set_u32(kFrameTextFlags, 0);
  Set4Floats(g, kTextColour, one, one, one, one);
  // Set after construction so that the constructor cannot overwrite it.
  if (text) g.ref<TextObject>(text).fixedPitch = 1;
  g.set_u8(kFrameGlobalsByteA, 0);
  g.set_u8(kFrameGlobalsByteB, 0);
}

// Answers the address, not the value, so a caller can move the text by writing there.
GuestAddr GetTextOrigin(Guest g) {
  return kTextOrigin;
}
GuestAddr GetTextScale(Guest g) {
  return kTextScale;
}

void SetTextColour(Guest g, float red, float green, float blue, float alpha) {
  Set4Floats(g, kTextColour, red, green, blue, alpha);
}

float GetTextLineHeight(Guest g) {
  GuestAddr text = GlobalText(g);
  if (!text) return g.f32(addr::kCoordLow);
  // The second float is the vertical scale, the one that applies to height.
  return rex::ppc::MulS(FontGetLineHeight(g, text), g.f32(kTextScale + 4));
}

void PrintTextFormattedV(Guest g, GuestAddr format, crt::VarArgs args) {
  GuestAddr text = GlobalText(g);
  if (!text) return;
  // Formatted once: the text is measured and written in one pass of the formatter.
  std::u16string formatted;
  if (!crt::FormatWideText(g, format, args, &formatted)) return;  // rejected: nothing queued
  // Two bytes per character plus the terminator: three characters need 8 bytes.
  GuestAddr buffer = crt::OperatorNewArray(g, 2 * (uint32_t(formatted.size()) + 1));
  if (!buffer) return;
  WriteGuestWideString(g.base, buffer, formatted);
  auto& t = g.ref<TextObject>(text);
  // The scale is copied into the object for each print, while the origin and colour are passed by
  // address.
  t.scaleX = g.f32(kTextScale);
  t.scaleY = g.f32(kTextScale + 4);
  TextObjectDrawString(g, text, kTextOrigin, kTextColour, buffer, g.u32(kFrameTextFlags));
  crt::OperatorDeleteArray(g, buffer);
}

void SetTextFontFlags(Guest g, uint8_t b) {
  GuestAddr text = GlobalText(g);
  if (!text) return;
  auto& t = g.ref<TextObject>(text);
  // Outline and shadow exclude each other: zero selects the shadow, any other value the outline.
  t.outline = b;
  t.shadow = b == 0 ? 1 : 0;
}

void ClearFrameModeBits(Guest g) {
  SetModeBits(g, 0);
}
void SetFrameModeOne(Guest g) {
  SetModeBits(g, 1);
}
void SetFrameModeTwo(Guest g) {
  SetModeBits(g, 2);
}
void SetFrameFlagBit2(Guest g) {
  // Independent of the mode bits, so it survives a mode change.
  g.set_u32(kFrameTextFlags, g.u32(kFrameTextFlags) | 4u);
}
void ClearFrameFlagBit2(Guest g) {
  g.set_u32(kFrameTextFlags, g.u32(kFrameTextFlags) & ~4u);
}
uint8_t GetDebugHookFlag(Guest g) {
  return g.u8(kDebugHookFlag);
}
uint8_t GetFrameGlobalsByteA(Guest g) {
  return g.u8(kFrameGlobalsByteA);
}
void SetFrameGlobalsByteA(Guest g, uint8_t value) {
  g.set_u8(kFrameGlobalsByteA, value);
}
uint8_t GetFrameGlobalsByteB(Guest g) {
  return g.u8(kFrameGlobalsByteB);
}

}  // namespace qf
