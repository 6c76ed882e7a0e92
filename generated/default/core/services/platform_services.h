// Start-up platform set-up, the per-frame platform step and overlays, the text-verification state,
// the language word and the millisecond stopwatch.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kLanguageIndex = 0x82991B90;
inline constexpr GuestAddr kStopwatch = 0x82991B7C;

inline constexpr GuestAddr kGetLanguageIndexEntry = 0x82429D38;
inline constexpr GuestAddr kStopwatchStartEntry = 0x82429DE0;
inline constexpr GuestAddr kStopwatchStopEntry = 0x82429E08;
inline constexpr GuestAddr kStopwatchReadEntry = 0x82429E38;
inline constexpr GuestAddr kStopwatchSecondsEntry = 0x82429E48;

void SelectLanguageFromSystem(Guest g);
void PlatformOverlaysCreate(Guest g);
void PlatformFrameUpdate(Guest g);
void PlatformOverlaysDraw(Guest g);
void TextVerifyInit(Guest g);

uint32_t GetLanguageIndex(Guest g);

// Stopwatch in milliseconds of the platform's tick count. Start and Stop keep the current tick
// count in r3, as the guest leaves it.
uint32_t StopwatchStart(Guest g);
uint32_t StopwatchStop(Guest g);
uint32_t StopwatchRead(Guest g);
float StopwatchSeconds(Guest g);

// The platform's millisecond tick count; tests replace it (nullptr restores it).
uint32_t TickCount(Guest g);
using TickCountSource = uint32_t (*)();
void SetTickCountSource(TickCountSource source);

}  // namespace qf
