// Profile records (the layout is in save_blocks.h): their defaults and presets, the kind-entry
// accessors, the table operations of the 90-record profile table, the small lookups through the
// image's tables, and the name a blank profile gets. Main thread only.
#pragma once

#include <cstdint>

#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// Image tables the profile routines read.
inline constexpr GuestAddr kKindIdTable = 0x82017A30;         // s16 fighter kind of each id
inline constexpr GuestAddr kKindStatCodeTable = 0x82017E00;   // s16, 47 entries
inline constexpr GuestAddr kWordTableA = 0x82017E60;          // words by state or group mode
inline constexpr GuestAddr kWordTableB = 0x82017E78;          // words by option 4
inline constexpr GuestAddr kLevelSelectorTable = 0x82017E94;  // bytes by level selector
inline constexpr GuestAddr kProfileNameFormat = 0x82018078;   // wide: five integers
inline constexpr uint32_t kKindStatCodes = 47;

QF_ROUTINE(0x82495F48, void, InitProfileRecord, GuestAddr record);
QF_ROUTINE(0x824965B8, void, SetDefaultProfileTable, GuestAddr table);
QF_ROUTINE(0x82496020, void, SetProfileGroupMode, GuestAddr record, uint8_t mode);
QF_ROUTINE(0x824976E8, void, MarkProfileStarted, GuestAddr record);
QF_ROUTINE(0x82497770, void, InitPlainProfile, GuestAddr record);
QF_ROUTINE(0x824971C0, void, ApplyProfilePreset, GuestAddr record, uint32_t preset);
QF_ROUTINE(0x82496220, void, ApplyProfilePresetShifted, GuestAddr record, uint32_t selector,
           uint32_t preset);
// 0 when the entry's state is 2 and the selected halfword (B when `selector` is set) is none.
QF_ROUTINE(0x82495F00, uint32_t, KindEntryCheck, GuestAddr entry, uint32_t selector);
// 1 when no kind id unlocked in the live progress record has its kind enabled in `record` (none
// of the unlocked characters can be played with it), 0 as soon as one has.
QF_ROUTINE(0x82497140, uint32_t, RecordEnablesNoUnlockedCharacter, GuestAddr record);
QF_ROUTINE(0x82498328, int32_t, FindFreeProfile, GuestAddr table);
QF_ROUTINE(0x82498360, uint32_t, HasTwoProfilesInUse, GuestAddr table);

QF_ROUTINE(0x82495EE0, uint32_t, LookupWordByByte2, GuestAddr record);
QF_ROUTINE(0x824960F8, uint32_t, LookupWordTableB, uint32_t index);
QF_ROUTINE(0x82496110, uint32_t, LookupWordTableBByByte4, GuestAddr record);
QF_ROUTINE(0x82496130, uint32_t, MapRecordByte5ThroughTable, GuestAddr record);
QF_ROUTINE(0x82495EB0, int32_t, LookupKindStatCode, GuestAddr record);
QF_ROUTINE(0x82496238, uint32_t, IsSecondWordValid, GuestAddr pair);
QF_ROUTINE(0x82495FF8, uint32_t, GetByteIfGameModeOne, GuestAddr byte);
QF_ROUTINE(0x82495E60, void, ClearStatBytes, GuestAddr stats);
QF_ROUTINE(0x82495E80, void, SetDefaultStatBytes, GuestAddr stats);

// Gives a profile whose 17 name units are all blank (0, space or ideographic space) a name made of
// the local date and time.
QF_ROUTINE(0x8249B0C0, void, FillBlankProfileName, GuestAddr record);

}  // namespace qf
