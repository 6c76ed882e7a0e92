// Profile records (the layout is in save_blocks.h): their defaults and presets, the kind-entry
// accessors, the table operations of the 90-record profile table, the small lookups through the
// image's tables, and the name a blank profile gets. Main thread only.
#pragma once

#include <cstdint>

#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"

namespace qf {

// Image tables the profile routines read.
inline constexpr GuestAddr kKindIdTable = 0x82017A30;         // s16 fighter kind of each id
inline constexpr GuestAddr kKindStatCodeTable = 0x82017E00;   // s16, 47 entries
inline constexpr GuestAddr kWordTableA = 0x82017E60;          // words by state or group mode
inline constexpr GuestAddr kWordTableB = 0x82017E78;          // words by option 4
inline constexpr GuestAddr kLevelSelectorTable = 0x82017E94;  // bytes by level selector
inline constexpr GuestAddr kProfileNameFormat = 0x82018078;   // wide: five integers
inline constexpr uint32_t kKindStatCodes = 47;

void InitProfileRecord(Guest g, GuestAddr record);
void SetDefaultProfileTable(Guest g, GuestAddr table);
void SetProfileGroupMode(Guest g, GuestAddr record, uint8_t mode);
void MarkProfileStarted(Guest g, GuestAddr record);
void InitPlainProfile(Guest g, GuestAddr record);
void ApplyProfilePreset(Guest g, GuestAddr record, uint32_t preset);
void ApplyProfilePresetShifted(Guest g, GuestAddr record, uint32_t selector, uint32_t preset);
// 0 when the entry's state is 2 and the selected halfword (B when `selector` is set) is none.
uint32_t KindEntryCheck(Guest g, GuestAddr entry, uint32_t selector);
// 1 when every kind id marked in the live progress record has its kind enabled in `record`.
uint32_t AllMarkedKindsFlagged(Guest g, GuestAddr record);
int32_t FindFreeProfile(Guest g, GuestAddr table);
uint32_t HasTwoProfilesInUse(Guest g, GuestAddr table);

uint32_t LookupWordByByte2(Guest g, GuestAddr record);
uint32_t LookupWordTableB(Guest g, uint32_t index);
uint32_t LookupWordTableBByByte4(Guest g, GuestAddr record);
uint32_t MapRecordByte5ThroughTable(Guest g, GuestAddr record);
int32_t LookupKindStatCode(Guest g, GuestAddr record);
uint32_t IsSecondWordValid(Guest g, GuestAddr pair);
uint32_t GetByteIfGameModeOne(Guest g, GuestAddr byte);
void ClearStatBytes(Guest g, GuestAddr stats);
void SetDefaultStatBytes(Guest g, GuestAddr stats);

// Gives a profile whose 17 name units are all blank (0, space or ideographic space) a name made of
// the local date and time.
void FillBlankProfileName(Guest g, GuestAddr record);

}  // namespace qf
