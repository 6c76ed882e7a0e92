// The saved progress record (the layout is in save_blocks.h): its defaults, the 45 ten-place score
// tables and their merge, the bit tests and counts, and the copies between the run state kept in
// its tail and the game state. Main thread only.
#pragma once

#include <cstdint>

#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr GuestAddr kScoreTableByKind = 0x82017D18;  // word: score table of a fighter kind

// A growable guest array of u32: {first, one past the last, end of storage}.
struct U32Vector {
  be<uint32_t> first;
  be<uint32_t> last;
  be<uint32_t> end;
};
static_assert(sizeof(U32Vector) == 12);

QF_ROUTINE(0x82497A20, void, SetDefaultProgressData, GuestAddr progress);
QF_ROUTINE(0x82497950, void, SetDefaultProgressTail, GuestAddr tail);
// Enters the last stage's defeat count and play time into the score table of slot 0's fighter
// kind, and notes the table and place in the player set-up.
QF_ROUTINE(0x824964B8, void, RecordStageResult, GuestAddr progress);
// The marked kind ids among 0..44, leaving out 0, 2, 3, 4 and 39 (set by default).
QF_ROUTINE(0x82497DF8, uint32_t, CountMarkedKinds, GuestAddr kind_bits);
QF_ROUTINE(0x82497828, uint32_t, AnyKindBitSet, GuestAddr progress);
QF_ROUTINE(0x82497F70, uint32_t, AnyProgressBitA, GuestAddr progress);
QF_ROUTINE(0x82497FB8, uint32_t, AnyProgressBitB, GuestAddr progress);
QF_ROUTINE(0x82498000, uint32_t, AllProgressBitsB, GuestAddr progress);
// How many of the tail's player choices 1 and 2 are set (below 128).
QF_ROUTINE(0x82496568, uint32_t, CountTailResultsFlags, GuestAddr progress);
QF_ROUTINE(0x82497B58, void, BeginRunFromSettings, GuestAddr progress);
QF_ROUTINE(0x82497C10, void, RestoreRunFromProgress, GuestAddr progress);
// Merges the 45 score tables into `table`; `list` (a U32Vector, resized to ten) gets the number of
// the table each place came from. Without memory for the list it stays empty (logged).
QF_ROUTINE(0x8249B320, void, BuildTopEntryList, GuestAddr progress, GuestAddr table,
           GuestAddr list);

inline ProgressData& ProgressDataView(Guest g) {
  return g.ref<ProgressData>(GlobalRecordAddress(GlobalRecord::kProgressData));
}

}  // namespace qf
