/*
 * Resets, presets and queries profile records that live in guest memory. InitProfileRecord is the
 * common base: the table defaults, the started and plain profiles and the presets run it first and
 * then change a few fields, so earlier contents are lost. It also zeroes the flags, which makes a
 * record free, and the table operations find free and used records by that in-use bit. Kind
 * entries are reached by kind directly, or by id through an image table. The remaining routines
 * look small values up in image tables or build a name from the clock.
 */
#include "core/records/profile_records.h"

#include <algorithm>
#include <cstring>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/text/string_format.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"

namespace qf {
namespace {

constexpr uint8_t kDefaultSlotByte = 45;
// Bits 4, 6, 7 and 8 of flagWord. Clearing them turns the fresh value 0xFFFF into 0xFE2F.
constexpr uint16_t kStartedClears = 0x01D0;
constexpr uint32_t kLastPreset = 11;
// Presets form two banks of six. Preset 8, for example, is base 2 in the shifted bank.
constexpr uint32_t kPresetShift = 6;

KindEntry& KindById(Guest g, GuestAddr record, uint32_t id) {
  return g.ref<KindEntry>(ProfileRecord::GetKindEntryById(g, record, id));
}

// Presets 0 and 6: every kind id gets its preset values, and some kinds are switched off.
void ApplyFullPreset(Guest g, GuestAddr record, bool shifted) {
  // Mode 5 gives the slots positions 0 to 11. Bases 3 to 5 choose a smaller group after this
  // function returns.
  SetProfileGroupMode(g, record, 5);
  ProfileRecord& r = g.ref<ProfileRecord>(record);
  r.rate = 2;
  r.flags = shifted ? 7 : 5;
  r.flagWord &= uint16_t(~kStartedClears);
  for (uint32_t id = 0; id < kKindIds; ++id) {
    KindEntry& k = KindById(g, record, id);
    k.valueA = 45;
    k.valueB = 55;
  }
  // These lines only clear the enabled bit, so they rely on InitProfileRecord having set every
  // kind's flags to 255. Id 19 and the ids from 23 up are switched off.
  KindById(g, record, 19).flags &= uint8_t(~KindEntry::kEnabled);
  for (uint32_t id = 23; id < kKindIds; ++id) {
    KindById(g, record, id).flags &= uint8_t(~KindEntry::kEnabled);
  }
}

bool InUse(const ProfileRecord& r) {
  return (r.flags & ProfileRecord::kInUse) != 0;
}

bool IsBlankUnit(uint16_t unit) {
  return unit == 0 || unit == 0x0020 || unit == 0x3000;
}

}  // namespace

void InitProfileRecord(Guest g, GuestAddr record) {
  ProfileRecord& r = g.ref<ProfileRecord>(record);
  r.option0 = r.option1 = r.groupMode = r.option3 = r.rate = 0;
  r.levelSelector = 4;
  r.option6 = 0;
  for (uint32_t i = 0; i < kPlayerSlots; ++i) {
    r.slotBytes[i] = kDefaultSlotByte;
    // Positions 0 to 11, the same as group mode 5 gives, although groupMode itself starts at 0.
    r.groupPositions[i] = uint8_t(i);
  }
  r.flags = 0;
  r.flagWord = 0xFFFF;
  for (auto& unit : r.name) unit = 0;
  for (KindEntry& k : r.kinds) {
    k.valueA = 0;
    k.valueB = 200;
    // State 2 with both halfwords none is the combination for which KindEntryCheck returns 0,
    // whichever halfword is selected.
    k.state = 2;
    k.flags = 255;
    k.halfwordA = KindEntry::kNone;
    k.halfwordB = KindEntry::kNone;
  }
}

void SetDefaultProfileTable(Guest g, GuestAddr table) {
  for (uint32_t i = 0; i < ProfileTable::kRecords; ++i) {
    InitProfileRecord(g, table + sizeof(ProfileRecord) * i);
  }
}

void SetProfileGroupMode(Guest g, GuestAddr record, uint8_t mode) {
  ProfileRecord& r = g.ref<ProfileRecord>(record);
  r.groupMode = mode;
  // Modes 2..5 split the twelve slots into groups of 2, 4, 6 and 12 positions.
  static constexpr uint8_t kGroupSize[] = {2, 4, 6, 12};
  // Other modes are stored, but the positions already in the record stay. Preset base 2 uses mode
  // 1 this way and keeps 0 to 11 from the reset.
  if (mode < 2 || mode > 5) return;
  // In mode 3 the group size is 4, so slot 6 gets position 6 % 4 = 2.
  for (uint32_t i = 0; i < kPlayerSlots; ++i)
    r.groupPositions[i] = uint8_t(i % kGroupSize[mode - 2]);
}

void MarkProfileStarted(Guest g, GuestAddr record) {
  InitProfileRecord(g, record);
  ProfileRecord& r = g.ref<ProfileRecord>(record);
  // The reset left the flags at 0, so they end as exactly 7.
  r.flags |= 7;
  r.flagWord &= uint16_t(~kStartedClears);
}

void InitPlainProfile(Guest g, GuestAddr record) {
  InitProfileRecord(g, record);
  ProfileRecord& r = g.ref<ProfileRecord>(record);
  r.rate = 2;
  r.flags |= 3;
}

void ApplyProfilePreset(Guest g, GuestAddr record, uint32_t preset) {
  // The reset comes before the range check, so a preset above 11 still leaves a blank, free
  // record.
  InitProfileRecord(g, record);
  if (preset > kLastPreset) return;
  bool shifted = preset >= kPresetShift;
  uint32_t base = preset % kPresetShift;
  ProfileRecord& r = g.ref<ProfileRecord>(record);
  switch (base) {
    case 0:
      ApplyFullPreset(g, record, shifted);
      break;
    case 1:
      r.rate = 2;
      r.flags = shifted ? 3 : 1;
      break;
    case 2:
      r.option1 = 1;
      SetProfileGroupMode(g, record, 1);
      r.option3 = 1;
      r.rate = 2;
      r.flags = shifted ? 3 : 1;
      break;
    default:  // 3, 4, 5: the full preset with groups of 2, 4 or 6
      ApplyFullPreset(g, record, shifted);
      // Must follow ApplyFullPreset, which sets mode 5. Base 3 becomes mode 2 (groups of 2), base
      // 4 mode 3 and base 5 mode 4.
      SetProfileGroupMode(g, record, uint8_t(base - 1));
      break;
  }
}

void ApplyProfilePresetShifted(Guest g, GuestAddr record, uint32_t selector, uint32_t preset) {
  // With a nonzero selector only presets 0 to 5 stay in range: 6 would become 12, which just
  // resets the record.
  ApplyProfilePreset(g, record, selector ? preset + kPresetShift : preset);
}

GuestAddr ProfileRecord::GetKindEntry(Guest, GuestAddr record, uint32_t kind) {
  return AddrOf(record, &ProfileRecord::kinds) + sizeof(KindEntry) * kind;
}

GuestAddr ProfileRecord::GetKindEntryById(Guest g, GuestAddr record, uint32_t id) {
  // The id is not range-checked here; the loops and constants in this file stay below kKindIds.
  int16_t kind = g.s16(kKindIdTable + 2 * id);
  return AddrOf(record, &ProfileRecord::kinds) + uint32_t(int32_t(sizeof(KindEntry)) * kind);
}

uint32_t KindEntryCheck(Guest g, GuestAddr entry, uint32_t selector) {
  const auto& k = g.ref<KindEntry>(entry);
  uint16_t chosen = selector ? k.halfwordB : k.halfwordA;
  return (k.state == 2 && chosen == KindEntry::kNone) ? 0 : 1;
}

uint32_t RecordEnablesNoUnlockedCharacter(Guest g, GuestAddr record) {
  const auto& progress = g.ref<ProgressData>(GlobalRecordAddress(GlobalRecord::kProgressData));
  for (uint32_t id = 0; id < kKindIds; ++id) {
    // Locked kinds are passed over, so a progress record with nothing unlocked also ends in the
    // result 1.
    if (!TestBit(progress.kindBits, id)) continue;
    if (KindById(g, record, id).flags & KindEntry::kEnabled) return 0;
  }
  return 1;
}

int32_t FindFreeProfile(Guest g, GuestAddr table) {
  const auto& t = g.ref<ProfileTable>(table);
  for (uint32_t i = 0; i < ProfileTable::kRecords; ++i) {
    if (!InUse(t.records[i])) return int32_t(i);
  }
  return -1;
}

uint32_t HasTwoProfilesInUse(Guest g, GuestAddr table) {
  const auto& t = g.ref<ProfileTable>(table);
  uint32_t used = 0;
  for (const ProfileRecord& r : t.records) {
    if (InUse(r) && ++used == 2) return 1;
  }
  return 0;
}

// The records above `index` move down one place until the first free record has been moved (or
// the end of the table is reached). Only when the move reached the last record is that record, now
// doubled, reset: a table with a gap keeps the records above the gap.
void ProfileTable::RemoveAt(Guest g, GuestAddr table, int32_t index) {
  constexpr int32_t kLast = int32_t(kRecords) - 1;
  if (index < 0 || index > kLast) return;
  auto& t = g.ref<ProfileTable>(table);
  int32_t j = index;
  // With records 0 to 4 used and 5 free, removing 2 copies 3, 4 and 5 into 2, 3 and 4, then stops
  // at 5. The free record that moved down ends the used run, so no reset is needed. A free record
  // at the index itself moves nothing.
  for (; j < kLast; ++j) {
    if (!InUse(t.records[j])) break;
    std::memcpy(&t.records[j], &t.records[j + 1], sizeof(ProfileRecord));
  }
  if (j == kLast) InitProfileRecord(g, table + sizeof(ProfileRecord) * kLast);
}

uint32_t LookupWordByByte2(Guest g, GuestAddr record) {
  // The address is read as a kind entry, not as a whole profile record.
  return g.u32(kWordTableA + 4 * g.ref<KindEntry>(record).state);
}

uint32_t LookupWordTableB(Guest g, uint32_t index) {
  return g.u32(kWordTableB + 4 * index);
}

uint32_t LookupWordTableBByByte4(Guest g, GuestAddr record) {
  return LookupWordTableB(g, g.ref<ProfileRecord>(record).rate);
}

uint32_t MapRecordByte5ThroughTable(Guest g, GuestAddr record) {
  return g.u8(kLevelSelectorTable + g.ref<ProfileRecord>(record).levelSelector);
}

int32_t LookupKindStatCode(Guest g, GuestAddr record) {
  uint8_t code = g.u8(record);
  // The table has 47 entries, so 46 is the last code that may index it.
  if (code >= kKindStatCodes) return -1;
  return g.s16(kKindStatCodeTable + 2 * code);
}

uint32_t IsSecondWordValid(Guest g, GuestAddr pair) {
  return g.s32(pair + 4) != -1 ? 1 : 0;
}

uint32_t GetByteIfGameModeOne(Guest g, GuestAddr byte) {
  return GameStateView(g).gameMode == 1 ? g.u8(byte) : 0;
}

void ClearStatBytes(Guest g, GuestAddr stats) {
  for (uint32_t i = 0; i < 6; ++i) g.set_u8(stats + i, 0);
}

void SetDefaultStatBytes(Guest g, GuestAddr stats) {
  static constexpr uint8_t kDefaults[6] = {8, 6, 4, 4, 6, 10};
  for (uint32_t i = 0; i < 6; ++i) g.set_u8(stats + i, kDefaults[i]);
}

void FillBlankProfileName(Guest g, GuestAddr record) {
  ProfileRecord& r = g.ref<ProfileRecord>(record);
  // A single unit that is not blank keeps the existing name untouched.
  for (const auto& unit : r.name) {
    if (!IsBlankUnit(unit)) return;
  }
  // {year, month, weekday, day, hour, minute, second, milliseconds}, then the text.
  rex::GuestStackFrame frame(g, 16 + sizeof(stl::WString));
  GuestAddr time = frame.addr(), text = frame.addr() + 16;
  // The platform's clock: the host may stand in for it.
  rex::CallGuest<void>(g, addr::kGetLocalTime, time);
  stl::WString::Construct(g, text);
  // The year is cut to two digits, so 2024 gives 24. Offset 4, the weekday, is skipped.
  FormatWideString(g, text, kProfileNameFormat, uint32_t(g.u16(time) % 100),
                   uint32_t(g.u16(time + 2)), uint32_t(g.u16(time + 6)), uint32_t(g.u16(time + 8)),
                   uint32_t(g.u16(time + 10)));
  // Longer text is cut to the name's size. With shorter text the remaining units keep the blanks
  // they had.
  uint32_t units = std::min(stl::WString::Length(g, text), ProfileRecord::kNameUnits);
  GuestAddr data = stl::WString::Data(g, text);
  for (uint32_t i = 0; i < units; ++i) r.name[i] = g.u16(data + 2 * i);
  stl::WString::Destruct(g, text);
}

}  // namespace qf
