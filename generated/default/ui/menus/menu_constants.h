// Words of the game image that the menu family and its list builders read (their values come
// with the image). Image words that other modules also read keep their names there.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::ui {

using rex::GuestAddr;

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

// The framed menus' text pages: the first row's y, the group and section gaps and the prefix of
// a status suffix (the separator in front of a value is panel_values::kProfileLineLead; the
// status box's extra width, addr::kStatusBoxExtraWidth, is also the selector row's y).
inline constexpr GuestAddr kPageFirstRowY = 0x82089280;
inline constexpr GuestAddr kPageGroupGap = 0x820187E8;
inline constexpr GuestAddr kPageSectionGap = 0x82018764;
inline constexpr GuestAddr kPageStatusPrefix = 0x823825C8;
// The reference height of the framed menus' hint lines and of the description notes.
inline constexpr GuestAddr kHintBaseY = 0x82913E2C;
// The selector row's right inner glyph (the left one is kDialogIcons' first icon).
inline constexpr GuestAddr kSelectorRightGlyph = 0x82017398;

// The selection cells: the column most cells stand in, and the vertical offset of the decorated
// menu's effect display objects from their cell.
inline constexpr GuestAddr kCellColumnX = 0x82018694;
// The second column of the decorated menu's row 0, and the height of the six-cell menu's row 2.
inline constexpr GuestAddr kCellColumnX2 = 0x82018B34;
inline constexpr GuestAddr kSixCellRowY = 0x82018B24;
inline constexpr GuestAddr kCellEffectOffsetY = 0x820127F8;
// The guard words of the three set-ups' position pairs (one bit per pair, built once).
inline constexpr GuestAddr kFourCellPairGuards = 0x829CCB50;
inline constexpr GuestAddr kDecoratedPairGuards = 0x829CCBD4;
inline constexpr GuestAddr kSixCellPairGuards = 0x829CCC20;

// The status table's draw: the marker inset of its header, and its value formats (current and
// maximum, total and gain, a signed value) and the zero literal; its top-level text is the
// status plates' format without a value (kPlateFallbackFormat).
inline constexpr GuestAddr kStatusHeaderInset = 0x82018684;
inline constexpr GuestAddr kStatusPairFormat = 0x820188D0;
inline constexpr GuestAddr kStatusGainFormat = 0x820188E4;
inline constexpr GuestAddr kStatusSignedFormat = 0x820188FC;
inline constexpr GuestAddr kStatusZeroText = 0x820188F8;

}  // namespace qf::ui
