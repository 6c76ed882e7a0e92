// The saved progress record (the layout is in save_blocks.h): its defaults, the 45 ten-place score
// tables and their merge, the bit tests and counts, and the copies between the run state kept in
// its tail and the game state. Main thread only.
#pragma once

#include <cstdint>

#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"

namespace qf {

inline constexpr GuestAddr kScoreTableByKind = 0x82017D18;  // word: score table of a fighter kind

// A growable guest array of u32: {first, one past the last, end of storage}.
struct U32Vector {
  be<uint32_t> first;
  be<uint32_t> last;
  be<uint32_t> end;
};
static_assert(sizeof(U32Vector) == 12);

void SetDefaultProgressData(Guest g, GuestAddr progress);
void SetDefaultProgressTail(Guest g, GuestAddr tail);
// Enters the last stage's defeat count and play time into the score table of slot 0's fighter
// kind, and notes the table and place in the player set-up.
void RecordStageResult(Guest g, GuestAddr progress);
// The marked kind ids among 0..44, leaving out 0, 2, 3, 4 and 39 (set by default).
uint32_t CountMarkedKinds(Guest g, GuestAddr kind_bits);
uint32_t AnyKindBitSet(Guest g, GuestAddr progress);
uint32_t AnyProgressBitA(Guest g, GuestAddr progress);
uint32_t AnyProgressBitB(Guest g, GuestAddr progress);
uint32_t AllProgressBitsB(Guest g, GuestAddr progress);
// How many of the tail's player choices 1 and 2 are set (below 128).
uint32_t CountTailResultsFlags(Guest g, GuestAddr progress);
void BeginRunFromSettings(Guest g, GuestAddr progress);
void RestoreRunFromProgress(Guest g, GuestAddr progress);
// Merges the 45 score tables into `table`; `list` (a U32Vector, resized to ten) gets the number of
// the table each place came from. Without memory for the list it stays empty (logged).
void BuildTopEntryList(Guest g, GuestAddr progress, GuestAddr table, GuestAddr list);

}  // namespace qf
