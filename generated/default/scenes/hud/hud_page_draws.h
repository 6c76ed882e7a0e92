// The developer pages' shared drawing: the page-number line of every numbered page, the fighter
// status page (page 4) with its second and fourth record-view columns, and the one line shape that
// every record-view column prints with. Main thread; nothing is locked.
#pragma once

#include <cstdint>
#include <span>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The page-number line: the page's place (1-based) in the page cycle when the owner's state is in
// it, then the total, drawn as one wide string with the global text object.
void DrawHudStateHeader(Guest g, GuestAddr page);

// Page 4's draw: the header; then, only while its fighter slot's handle resolves, the fighter line
// and either the detail view (statusView 1: DrawDetailViewColumn1, DrawDetailViewColumn2) or the
// four record-view columns (DrawRecordViewColumn1 to DrawRecordViewColumn4).
void DrawFighterStatusPage(Guest g, GuestAddr page);
// The record view's second column (handles to the byte before the level) and fourth column (the
// members after the level and stat bytes). Their caller has found the fighter live this frame.
void DrawRecordViewColumn2(Guest g, GuestAddr page);
void DrawRecordViewColumn4(Guest g, GuestAddr page);
// The other columns of the two views (built with the developer pages).
void DrawRecordViewColumn1(Guest g, GuestAddr page);
void DrawRecordViewColumn3(Guest g, GuestAddr page);
void DrawDetailViewColumn1(Guest g, GuestAddr page);
void DrawDetailViewColumn2(Guest g, GuestAddr page);
// The fighter of page 4's slot; 0 for none or a slot past 31.
GuestAddr StatusPageFighter(Guest g, GuestAddr page);
// Page 4's slot moves on (31 wraps to 0) until it holds a fighter, 32 tries at most; a slot that
// holds one already stays.
void SeekLiveFighter(Guest g, GuestAddr page);

// The header's layout (no word of the image is known for it): its text scale and the point its
// line starts from (one line height below kPageHeaderY).
inline constexpr float kPageHeaderScale = 1.0f;
inline constexpr float kPageHeaderX = 64.0f;
inline constexpr float kPageHeaderY = 24.0f;
// Texts of the image: the total after the page number (the number is kGroupedNumberFormat), and
// the fighter line (the slot and the kind record's name word).
inline constexpr GuestAddr kPageTotalFormat = 0x8201C880;
inline constexpr GuestAddr kFighterLineFormat = 0x8201C898;

// --- the column line shape ------------------------------------------------------------------

// The top-left point of the columns (two floats the start-up initialisers derive).
inline constexpr GuestAddr kStatusTextOriginX = 0x829CCCB8;
inline constexpr GuestAddr kStatusTextOriginY = 0x829CCCBC;
// The x offsets of columns 2 (also the detail view's second column), 3 and 4 (floats).
inline constexpr GuestAddr kStatusColumn2Offset = 0x8201A368;
inline constexpr GuestAddr kStatusColumn3Offset = 0x820189C0;
inline constexpr GuestAddr kStatusColumn4Offset = 0x8201BA70;

// How one member is handed to its line's format.
enum class StatusField : uint8_t {
  kHandle64,   // a handle whole: first word high, second word low, one 64-bit argument
  kWord,       // u32, once
  kWordTwice,  // u32, twice
  kFixed16,    // 16.16: the integer part (arithmetic shift), then the raw word
  kS16,        // sign-extended, twice
  kS8,         // sign-extended, twice
  kU16,        // zero-extended, once
  kU8,         // zero-extended, twice
  kFlag,       // the set text when non-zero, else the clear text (one string argument)
  kU16Twice,   // zero-extended, twice
};
// One line: the member's offset in the fighter, its form, its format text (image data).
struct StatusLine {
  uint16_t offset;
  StatusField kind;
  GuestAddr format;
};
// The flag texts of kFlag lines.
inline constexpr GuestAddr kStatusFlagSetText = 0x8201BA64;
inline constexpr GuestAddr kStatusFlagClearText = 0x8201BA58;

// Prints `lines` for the fighter of the page's slot, top to bottom from the column origin
// (statusTextOrigin plus `xOffset`), one line height apart, with the text state the page set.
void DrawStatusColumn(Guest g, GuestAddr page, float xOffset, std::span<const StatusLine> lines);

}  // namespace qf
