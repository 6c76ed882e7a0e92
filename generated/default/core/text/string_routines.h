// Building display texts and comparing file names (the printf-style formatting into standard
// strings is in core/text/string_format.h): a number with digit-group separators and a frame count
// as a clock time appended to a wide string, a narrow string converted from a code page to a wide
// string, and a null-safe equality of C strings. The format texts are game data. Stateless.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// UTF-16 format texts of the image.
inline constexpr GuestAddr kGroupedNumberFormat = 0x820088C4;
inline constexpr GuestAddr kGroupSeparatorText = 0x820088D0;
inline constexpr GuestAddr kTimeSecondsFormat = 0x820088D4;
inline constexpr GuestAddr kTimeMinutesAfterHoursFormat = 0x820088E0;
inline constexpr GuestAddr kTimeLeadingFormat = 0x820088EC;  // hours, or minutes without hours

inline constexpr uint32_t kFramesPerSecond = 60;
inline constexpr uint32_t kFramesPerMinute = 60 * kFramesPerSecond;
inline constexpr uint32_t kFramesPerHour = 60 * kFramesPerMinute;

// Appends `number` formatted with the image's number format, with the separator text after every
// group of three characters counted from the right (never first or last): 1234567 -> 1,234,567.
QF_ROUTINE(0x824286B8, void, AppendGroupedNumber, GuestAddr dst, int32_t number);
// Appends a frame count (60 a second) as hours (only from one hour on), minutes and seconds, each
// with its image format; the frames within the second are dropped.
QF_ROUTINE(0x82428850, void, AppendFrameCountAsTime, GuestAddr dst, uint32_t frames);

// Constructs the wide string at `dst` from the narrow string at `src` in `code_page`; an empty
// source or a text the code page yields nothing for gives an empty string.
QF_ROUTINE(0x824288D0, void, MultiByteToWideString, GuestAddr dst, GuestAddr src,
           uint32_t code_page, uint32_t flags);

// 1 when both addresses are non-zero and the texts are equal byte for byte (case matters);
// otherwise 0.
QF_ROUTINE(0x82427DA0, uint32_t, StringsEqual, GuestAddr a, GuestAddr b);

}  // namespace qf
