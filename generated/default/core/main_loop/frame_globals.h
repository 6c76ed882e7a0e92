// The frame globals: the global text object with its default origin, scale, colour and flags, the
// text shortcuts that queue on it, the debug-hook flag and two spare bytes.
#pragma once

#include <cstdint>

#include "platform/crt/crt.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kFrameGlobalsByteB = 0x8297B188;
inline constexpr GuestAddr kFrameGlobalsByteA = 0x8297B189;
inline constexpr GuestAddr kFrameTextFlags = 0x8297B18C;
inline constexpr GuestAddr kGlobalTextObject = 0x8297B190;
inline constexpr GuestAddr kDebugHookFlag = 0x8297B194;
inline constexpr GuestAddr kTextOrigin = 0x8297B240;
inline constexpr GuestAddr kTextScale = 0x8297B248;
inline constexpr GuestAddr kTextColour = 0x8297B250;

void FrameGlobalsInit(Guest g);
GuestAddr GetTextOrigin(Guest g);
GuestAddr GetTextScale(Guest g);
void SetTextColour(Guest g, float red, float green, float blue, float alpha);
float GetTextLineHeight(Guest g);
// Formats a wide text (the C runtime's formatter; floating-point values as doubles) and queues it
// on the global text object at the default origin, scale and colour with FrameTextFlags. Nothing
// is queued when the format is rejected or no memory is left.
void PrintTextFormattedV(Guest g, GuestAddr format, crt::VarArgs args);
template <class... A>
void PrintTextFormatted(Guest g, GuestAddr format, A... args) {
  auto slots = crt::ArgSlots(args...);
  PrintTextFormattedV(g, format, crt::VarArgs(slots));
}
// Outline byte = b; drop shadow on exactly when b is 0.
QF_ROUTINE(0x82410600, void, SetTextFontFlags, uint8_t b);
void ClearFrameModeBits(Guest g);
void SetFrameModeOne(Guest g);
void SetFrameModeTwo(Guest g);
void SetFrameFlagBit2(Guest g);
void ClearFrameFlagBit2(Guest g);
uint8_t GetDebugHookFlag(Guest g);
uint8_t GetFrameGlobalsByteA(Guest g);
void SetFrameGlobalsByteA(Guest g, uint8_t value);
uint8_t GetFrameGlobalsByteB(Guest g);

}  // namespace qf
