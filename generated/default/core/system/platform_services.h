// Start-up platform set-up (the language from the console's, the start-up date and time, the
// services the game relies on), the per-frame platform step and overlays, thin forwarders to the
// platform (region, locale, achievements view), the language word and the millisecond stopwatch.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;
using rex::PPCContext;

inline constexpr GuestAddr kLanguageIndex = 0x82991B90;
inline constexpr GuestAddr kStopwatch = 0x82991B7C;
// The local date and time at start-up, a 16-byte SYSTEMTIME.
inline constexpr GuestAddr kStartupDateTime = 0x82991B80;

// Language index values: the slot of every text bank's per-language tables.
inline constexpr uint32_t kLanguageIndexJapanese = 0;
inline constexpr uint32_t kLanguageIndexEnglish = 1;
inline constexpr uint32_t kLanguageIndexFrench = 2;
inline constexpr uint32_t kLanguageIndexItalian = 3;
inline constexpr uint32_t kLanguageIndexGerman = 4;
inline constexpr uint32_t kLanguageIndexSpanish = 5;
inline constexpr uint32_t kLanguageCount = 6;

// Once, early in start-up: the language index from the console's language, the start-up date and
// time, the primary generator's seed, then the unpack workers, the notification listener, the
// keyboard request, the session layer and the award queue.
QF_ROUTINE(0x82429E80, void, SelectLanguageFromSystem);
// The language index of a console language code (English for any the game does not carry).
uint32_t LanguageIndexFromConsole(uint32_t language);
// Last in start-up: the two console-services overlays.
QF_ROUTINE(0x82429C88, void, PlatformOverlaysCreate);
// Each frame after the sound update: notifications, the platform request step, the award queue.
QF_ROUTINE(0x82429CB0, void, PlatformFrameUpdate);
// Each frame after the scene update: the two console-services overlays.
QF_ROUTINE(0x82429CD8, void, PlatformOverlaysDraw);
// Reads the debug-hook flag; the two hooks it would then call are empty.
QF_ROUTINE(0x82429D00, void, DebugHooksStep);

QF_ROUTINE(0x82429D38, uint32_t, GetLanguageIndex);
// Forwards every argument register to the platform's console-locale routine and returns its r3;
// it places no argument of its own, so the registers reach the platform as the caller left them.
QF_ROUTINE(0x82429D48, uint32_t, GetRegionAndLanguageThunk);
uint32_t XGetGameRegion(Guest g);
// 1 when the console's achievements view opened for the active pad's signed-in user, else 0.
QF_ROUTINE(0x82429F58, uint32_t, ShowAchievementsForActivePad);
QF_ROUTINE(0x82429FA8, uint32_t, IsSystemUiBusyThunk);

// Stopwatch in milliseconds of the platform's tick count. Start and Stop keep the current tick
// count in r3, as the guest leaves it.
QF_ROUTINE(0x82429DE0, uint32_t, StopwatchStart);
QF_ROUTINE(0x82429E08, uint32_t, StopwatchStop);
QF_ROUTINE(0x82429E38, uint32_t, StopwatchRead);
QF_ROUTINE(0x82429E48, float, StopwatchSeconds);

// The platform's millisecond tick count; tests replace it (nullptr restores it).
uint32_t TickCount(Guest g);
using TickCountSource = uint32_t (*)();
void SetTickCountSource(TickCountSource source);

}  // namespace qf
