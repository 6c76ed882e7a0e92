// Words of the game image that the menu family and its list builders read (their values come
// with the image). Image words that other modules also read keep their names there.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::ui {

using rex::GuestAddr;

// The tables of the family's classes.
inline constexpr GuestAddr kFourCellMenuVTable = 0x8201D4D0;
inline constexpr GuestAddr kSixCellMenuVTable = 0x8201D560;
inline constexpr GuestAddr kTextOnlyMenuVTable = 0x8201D5F0;
inline constexpr GuestAddr kDecoratedMenuVTable = 0x82018CF0;

// The long option lists: the help line's middle literal.
inline constexpr GuestAddr kOptionHelpJoiner = 0x82018D80;

// The status table: the title row's red and green, the row factors of rows 2 and 3 and of rows 4
// to 9, the box's extra width, and the places of sides 0 and 1 and their y.
inline constexpr GuestAddr kStatusTitleRedGreen = 0x82018D88;
inline constexpr GuestAddr kStatusRows2To3Factor = 0x82018D90;
inline constexpr GuestAddr kStatusRows4To9Factor = 0x82018D8C;
inline constexpr GuestAddr kStatusSide0X = 0x82018AF4;
inline constexpr GuestAddr kStatusSide1X = 0x82018D84;
inline constexpr GuestAddr kStatusY = 0x82018A4C;

// The service line of the connection list: its lead literal.
inline constexpr GuestAddr kServiceLineLead = 0x82018DBC;

}  // namespace qf::ui
