/*
 * A profile is a 524-byte record: option bytes, two arrays of twelve, flags, a name of seventeen
 * 16-bit units and 57 kind entries of 8 bytes from offset 68. Ninety of them form the profile
 * table. The tests cover the defaults, the group modes and presets that rewrite parts of a record,
 * the table's allocation and removal by the in-use bit, small lookups through image tables, and
 * naming a blank profile after the local time. Most expectations are exact bytes, so a change in
 * layout shows up at once.
 */
#include "core/records/profile_records.h"
#include "core/records/global_startup.h"

#include <string>

#include "platform/guest_addresses.h"
#include "tests/core/records/records_fixture.h"

namespace qf::test {
namespace {

class ProfileTest : public RecordsTest {
 protected:
  GuestAddr table = Live(GlobalRecord::kProfileTable);
  GuestAddr Record(uint32_t i) { return table + 524 * i; }
  ProfileRecord& R(uint32_t i) { return g().ref<ProfileRecord>(Record(i)); }
  std::vector<uint8_t> Bytes(GuestAddr a, uint32_t n = 524) {
    return std::vector<uint8_t>(g().host(a), g().host(a) + n);
  }
  // Id n stands for kind 56 - n.
  void PlantKindIds() {
    // Ids 0 to 44 cover kinds 56 down to 12. Kinds 0 to 11 have no id, which the preset test uses
    // to check that they stay untouched.
    for (uint32_t n = 0; n < 45; ++n) image().U16(kKindIdTable + 2 * n, uint16_t(56 - n));
  }
  // Record i in use, told apart by its first byte.
  void Use(uint32_t i) {
    // Init comes first because it clears the flags and option0 set below.
    InitProfileRecord(g(), Record(i));
    R(i).flags = ProfileRecord::kInUse;
    R(i).option0 = uint8_t(i);
  }
};

TEST_F(ProfileTest, DefaultRecord) {
  GuestAddr r = Alloc(524);
  // None of the expected bytes is 0xEE by accident of the fill, so the comparison also proves that
  // each byte of the record is written.
  std::memset(g().host(r), 0xEE, 524);
  InitProfileRecord(g(), r);
  std::vector<uint8_t> want = {0, 0, 0, 0, 0, 4, 0};
  want.insert(want.end(), 12, 45);
  for (uint8_t i = 0; i < 12; ++i) want.push_back(i);
  want.insert(want.end(), {0, 0xFF, 0xFF});
  want.insert(want.end(), 34, 0);
  for (int k = 0; k < 57; ++k) want.insert(want.end(), {0, 200, 2, 255, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(Bytes(r), want);

  SetDefaultProfileTable(g(), table);
  for (uint32_t i = 0; i < 90; ++i) ASSERT_EQ(Bytes(Record(i)), want) << i;
  EXPECT_EQ(FindFreeProfile(g(), table), 0);
}

TEST_F(ProfileTest, GroupModesAndPresets) {
  PlantKindIds();
  GuestAddr r = Alloc(524);
  struct Mode {
    // Modes 2, 3, 4 and 5 number the twelve positions modulo 2, 4, 6 and 12. Modes 1 and 6 are
    // stored but do not renumber.
    uint8_t mode;
    std::vector<uint8_t> positions;
  } modes[] = {
      {2, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}}, {3, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
      {4, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}}, {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {1, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},  // left as mode 3 made them
      {6, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}}};
  for (const auto& m : modes) {
    InitProfileRecord(g(), r);
    // Mode 3 is applied first so that unchanged positions can be told from the default 0 to 11.
    if (m.mode == 1 || m.mode == 6) SetProfileGroupMode(g(), r, 3);
    SetProfileGroupMode(g(), r, m.mode);
    EXPECT_EQ(g().u8(r + 2), m.mode);
    EXPECT_EQ(Bytes(r + 19, 12), m.positions) << int(m.mode);
  }

  InitProfileRecord(g(), r);
  std::vector<uint8_t> plain = Bytes(r);
  // Presets end at 11; a higher number leaves the record as it is.
  ApplyProfilePreset(g(), r, 12);
  EXPECT_EQ(Bytes(r), plain);

  // A preset and the one six above it differ only in flag value 2, such as 5 for preset 0 and 7
  // for preset 6. Flag value 4 goes together with the flag word 0xFE2F and the changed kind
  // entries.
  struct Preset {
    uint32_t p;
    uint8_t option1, mode, option3, flags;
    uint16_t flagWord;
    bool kinds;  // the kind entries get the preset values
  } presets[] = {{0, 0, 5, 0, 5, 0xFE2F, true},  {6, 0, 5, 0, 7, 0xFE2F, true},
                 {1, 0, 0, 0, 1, 0xFFFF, false}, {7, 0, 0, 0, 3, 0xFFFF, false},
                 {2, 1, 1, 1, 1, 0xFFFF, false}, {8, 1, 1, 1, 3, 0xFFFF, false},
                 {3, 0, 2, 0, 5, 0xFE2F, true},  {4, 0, 3, 0, 5, 0xFE2F, true},
                 {11, 0, 4, 0, 7, 0xFE2F, true}};
  for (const auto& c : presets) {
    // The record is not reinitialised between rounds. Preset 1 follows 6 and must therefore put
    // the kind entries back to 0, 200 and 255 itself.
    ApplyProfilePreset(g(), r, c.p);
    const auto& v = g().ref<ProfileRecord>(r);
    EXPECT_EQ(v.option1, c.option1) << c.p;
    EXPECT_EQ(v.groupMode, c.mode) << c.p;
    EXPECT_EQ(v.option3, c.option3) << c.p;
    EXPECT_EQ(v.rate, 2) << c.p;
    EXPECT_EQ(v.flags, c.flags) << c.p;
    EXPECT_EQ(v.flagWord, c.flagWord) << c.p;
    for (uint32_t id = 0; id < 45; ++id) {
      const KindEntry& k = v.kinds[56 - id];
      EXPECT_EQ(k.valueA, c.kinds ? 45 : 0) << c.p << " id " << id;
      EXPECT_EQ(k.valueB, c.kinds ? 55 : 200) << c.p << " id " << id;
      // These presets clear bit 0, the enable bit, for id 19 and for ids from 23 up, which turns
      // 255 into 254.
      bool off = c.kinds && (id == 19 || id >= 23);
      EXPECT_EQ(k.flags, off ? 254 : 255) << c.p << " id " << id;
    }
    for (uint32_t kind = 0; kind < 12; ++kind) EXPECT_EQ(v.kinds[kind].valueB, 200);
  }
  // A nonzero third argument adds flag value 2 to the preset's result, 5 becoming 7, as the higher
  // six presets do.
  ApplyProfilePresetShifted(g(), r, 1, 4);
  EXPECT_EQ(g().ref<ProfileRecord>(r).flags, 7);
  EXPECT_EQ(g().ref<ProfileRecord>(r).groupMode, 3);
  ApplyProfilePresetShifted(g(), r, 0, 4);
  EXPECT_EQ(g().ref<ProfileRecord>(r).flags, 5);

  // Only flag value 2 is added here, 5 becoming 7; the flag word keeps its preset value.
  MarkProfileStarted(g(), r);
  EXPECT_EQ(g().ref<ProfileRecord>(r).flags, 7);
  EXPECT_EQ(g().ref<ProfileRecord>(r).flagWord, 0xFE2F);
  InitPlainProfile(g(), r);
  EXPECT_EQ(g().ref<ProfileRecord>(r).flags, 3);
  EXPECT_EQ(g().ref<ProfileRecord>(r).rate, 2);
}

TEST_F(ProfileTest, KindEntriesAndMarkedKinds) {
  PlantKindIds();
  GuestAddr r = Record(0);
  InitProfileRecord(g(), r);
  EXPECT_EQ(ProfileRecord::GetKindEntry(g(), r, 56), r + 68 + 8 * 56);
  EXPECT_EQ(ProfileRecord::GetKindEntryById(g(), r, 3), r + 68 + 8 * 53);

  GuestAddr e = r + 68;
  // In state 2 the selector picks a halfword, 0 for the first and 1 for the second, and 0xFFFF
  // there means no; a stored 0 still counts as present. State 3 passes although both are 0xFFFF.
  struct Case {
    uint8_t state;
    uint16_t a, b;
    uint32_t selector, ok;
  } cases[] = {{2, 0xFFFF, 0xFFFF, 0, 0}, {2, 0xFFFF, 0xFFFF, 5, 0}, {2, 1, 0xFFFF, 0, 1},
               {2, 1, 0xFFFF, 1, 0},      {3, 0xFFFF, 0xFFFF, 0, 1}, {2, 0xFFFF, 0, 1, 1}};
  for (const auto& c : cases) {
    g().ref<KindEntry>(e) = KindEntry{0, 0, c.state, 0, c.a, c.b};
    EXPECT_EQ(KindEntryCheck(g(), e, c.selector), c.ok);
  }

  auto& progress = LiveView<ProgressData>(GlobalRecord::kProgressData);
  // The bits are indexed by id and not by kind, so bit 3 is matched with entry 56 - 3. Id 44 falls
  // in the second word at 44 - 32 = 12.
  progress.kindBits[0] = (1u << 3) | (1u << 30);
  progress.kindBits[1] = 1u << 12;  // id 44
  // Every unlocked kind enabled: the record enables some.
  EXPECT_EQ(RecordEnablesNoUnlockedCharacter(g(), r), 0u);
  EXPECT_EQ(HasAnyProgressBitSet(g(), r), 0u);
  // One unlocked kind still enabled is enough.
  R(0).kinds[56 - 3].flags = 0;
  R(0).kinds[56 - 30].flags = 0;
  EXPECT_EQ(RecordEnablesNoUnlockedCharacter(g(), r), 0u);
  // Only bit 0 matters: 0xFE disables the last unlocked kind although its other bits are set.
  R(0).kinds[56 - 44].flags = 0xFE;
  EXPECT_EQ(RecordEnablesNoUnlockedCharacter(g(), r), 1u);
  EXPECT_EQ(HasAnyProgressBitSet(g(), r), 1u);
  // An enabled kind that is not unlocked does not count.
  R(0).kinds[56 - 5].flags = 1;
  EXPECT_EQ(RecordEnablesNoUnlockedCharacter(g(), r), 1u);
}

TEST_F(ProfileTest, FreeRecordsAndRecordsInUse) {
  SetDefaultProfileTable(g(), table);
  EXPECT_EQ(HasTwoProfilesInUse(g(), table), 0u);
  Use(40);
  EXPECT_EQ(HasTwoProfilesInUse(g(), table), 0u);
  // The two records need not be neighbours.
  Use(89);
  EXPECT_EQ(HasTwoProfilesInUse(g(), table), 1u);
  for (uint32_t i = 0; i < 90; ++i) Use(i);
  EXPECT_EQ(FindFreeProfile(g(), table), -1);
  // A record is free when bit 0 is clear, whatever the other flag bits hold.
  R(63).flags = 0xFE;
  EXPECT_EQ(FindFreeProfile(g(), table), 63);
}

// Removal moves the records above the index down to the first free one; only a move that reached
// the last record resets it.
TEST_F(ProfileTest, RemovalKeepsTheRecordsAboveAGap) {
  // Removing 1 from 0..4 copies 2, 3 and 4 down and then the free record 5 onto 4, which ends the
  // move. With a gap at 3, removing 0 stops once the free record 3 has been copied to 2, so 4, 88
  // and 89 stay in place. A free index or one outside the table moves nothing.
  struct Case {
    std::string name;
    std::vector<uint32_t> used;
    int32_t index;
    std::vector<int> after;  // option0 of records 0..6 and 88, 89 (-1: a default record)
  } cases[] = {
      {"records 0..4", {0, 1, 2, 3, 4}, 1, {0, 2, 3, 4, -1, -1, -1, -1, -1}},
      {"a free index", {0, 2, 3}, 1, {0, -1, 2, 3, -1, -1, -1, -1, -1}},
      {"a gap below the last record", {0, 1, 2, 4, 88, 89}, 0, {1, 2, -1, -1, 4, -1, -1, 88, 89}},
      {"the last record", {0, 89}, 89, {0, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"outside the table", {0, 89}, 90, {0, -1, -1, -1, -1, -1, -1, -1, 89}},
      {"a negative index", {0, 89}, -1, {0, -1, -1, -1, -1, -1, -1, -1, 89}},
  };
  for (const auto& c : cases) {
    SetDefaultProfileTable(g(), table);
    for (uint32_t i : c.used) Use(i);
    ProfileTable::RemoveAt(g(), table, c.index);
    const uint32_t records[] = {0, 1, 2, 3, 4, 5, 6, 88, 89};
    for (uint32_t k = 0; k < 9; ++k) {
      const ProfileRecord& r = R(records[k]);
      // A free record may still hold an old option0, so the in-use bit is checked first.
      int got = (r.flags & 1) ? r.option0 : -1;
      EXPECT_EQ(got, c.after[k]) << c.name << ": record " << records[k];
    }
  }
  // Every record in use: all move down and the doubled last record is reset.
  for (uint32_t i = 0; i < 90; ++i) Use(i);
  ProfileTable::RemoveAt(g(), table, 1);
  EXPECT_EQ(R(1).option0, 2);
  EXPECT_EQ(R(88).option0, 89);
  EXPECT_EQ(R(89).flags, 0);
}

TEST_F(ProfileTest, LookupsThroughImageTables) {
  for (uint32_t i = 0; i < 47; ++i) image().U16(kKindStatCodeTable + 2 * i, uint16_t(-100 - i));
  for (uint32_t i = 0; i < 6; ++i) image().U32(kWordTableA + 4 * i, 0xA0 + i);
  for (uint32_t i = 0; i < 7; ++i) image().U32(kWordTableB + 4 * i, 0xB0 + i);
  for (uint32_t i = 0; i < 8; ++i) image().U8(kLevelSelectorTable + i, uint8_t(0xC0 + i));
  GuestAddr r = Alloc(8);
  image().Words(r, {0x2E000504, 0x05000000});  // byte +0 46, +2 5, +3 4, +4 5, +5 0
  // The table has 47 signed halfwords, so 46 is the last valid index and gives -100 - 46; 47 gives
  // -1 without a read.
  EXPECT_EQ(LookupKindStatCode(g(), r), -146);
  g().set_u8(r, 47);
  EXPECT_EQ(LookupKindStatCode(g(), r), -1);
  EXPECT_EQ(LookupWordByByte2(g(), r), 0xA5u);
  EXPECT_EQ(LookupWordTableBByByte4(g(), r), 0xB5u);
  EXPECT_EQ(LookupWordTableB(g(), 6), 0xB6u);
  EXPECT_EQ(MapRecordByte5ThroughTable(g(), r), 0xC0u);

  EXPECT_EQ(IsSecondWordValid(g(), r), 1u);
  // The whole word must be 0xFFFFFFFF to be invalid; the 0x05000000 before it counted as valid.
  g().set_u32(r + 4, 0xFFFFFFFF);
  EXPECT_EQ(IsSecondWordValid(g(), r), 0u);
  auto& gs = LiveView<uint8_t>(GlobalRecord::kGameState);
  (&gs)[940] = 1;
  EXPECT_EQ(GetByteIfGameModeOne(g(), r + 3), 4u);
  (&gs)[940] = 2;
  EXPECT_EQ(GetByteIfGameModeOne(g(), r + 3), 0u);

  GuestAddr stats = Alloc(8);
  SetDefaultStatBytes(g(), stats);
  EXPECT_EQ(Bytes(stats, 7), (std::vector<uint8_t>{8, 6, 4, 4, 6, 10, 0}));
  ClearStatBytes(g(), stats);
  EXPECT_EQ(Bytes(stats, 7), std::vector<uint8_t>(7, 0));
}

class ProfileNameTest : public ProfileTest {
 protected:
  ProfileNameTest() {
    image().WideString(kProfileNameFormat, u"%02d%02d%02d-%d:%02d");
    // The eight halfwords are year, month, weekday, day, hour, minute, second and milliseconds.
    // The lambda reads year_ when it is called, so a test can change the year between calls.
    Fake(addr::kGetLocalTime, [this](rex::Guest t) {
      uint16_t fields[8] = {year_, 3, 0, 15, 12, 7, 59, 999};
      for (uint32_t i = 0; i < 8; ++i) t.set_u16(uint32_t(t.ctx.r3.u64) + 2 * i, fields[i]);
    });
  }
  std::u16string Name(GuestAddr r) {
    std::u16string name;
    // The name has no terminator of its own, so all seventeen units are taken, including zeros.
    for (uint32_t i = 0; i < 17; ++i) name.push_back(char16_t(g().u16(r + 34 + 2 * i)));
    return name;
  }
  void SetName(GuestAddr r, std::u16string_view name) {
    for (uint32_t i = 0; i < 17; ++i) g().set_u16(r + 34 + 2 * i, name[i]);
  }
  uint16_t year_ = 2009;
};

TEST_F(ProfileNameTest, BlankNamesGetTheDateAndTime) {
  GuestAddr r = Alloc(524);
  // Spaces, zeros and the wide space U+3000 count as blank, also when mixed, but one other
  // character anywhere, even in the last unit, keeps the name. The text takes 12 units with the
  // year cut to two digits, and the last five units keep what they held.
  struct Case {
    uint16_t year;
    std::u16string before, after;
  } cases[] = {
      {2009, std::u16string(17, u' '), u"090315-12:07     "},
      {2010, std::u16string(17, u'\0'), std::u16string(u"100315-12:07") + std::u16string(5, 0)},
      {2009, std::u16string(16, u'\x3000') + u" ", u"090315-12:07\x3000\x3000\x3000\x3000 "},
      {2009, u"A" + std::u16string(16, u'\0'), u"A" + std::u16string(16, u'\0')},
      {2009, std::u16string(16, u' ') + u"z", std::u16string(16, u' ') + u"z"},
  };
  for (const auto& c : cases) {
    year_ = c.year;
    SetName(r, c.before);
    FillBlankProfileName(g(), r);
    EXPECT_EQ(Name(r), c.after);
  }
  // Only the three blank names ask for the time.
  EXPECT_EQ(CallCount(addr::kGetLocalTime), 3u);
}

TEST_F(ProfileNameTest, ALongTextFillsTheSeventeenUnitsAndIsFreed) {
  image().WideString(kProfileNameFormat, u"%d-%d-%d-%d-%d-and-more-text");
  GuestAddr r = Alloc(524);
  SetName(r, std::u16string(17, u' '));
  uint32_t blocks = heap().live_blocks();
  FillBlankProfileName(g(), r);
  // The formatted text is 25 characters long and is cut after seventeen, so nothing spills into
  // the kind entries that start right behind the name.
  EXPECT_EQ(Name(r), u"9-3-15-12-7-and-m");
  // An equal block count shows that memory taken while formatting has been given back.
  EXPECT_EQ(heap().live_blocks(), blocks);
}

}  // namespace
}  // namespace qf::test
