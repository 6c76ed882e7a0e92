#include "core/packs/text_lookup.h"

#include "core/system/platform_services.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

// Two languages (slots 0 and 1) for every bank; string i of bank b in language l is the address
// StringAt(b, l, i), so a result names where it came from.
class TextLookupTest : public CoreTest {
 protected:
  static constexpr uint32_t kStrings = 16;
  static constexpr GuestAddr StringAt(uint32_t bank, uint32_t language, uint32_t index) {
    return 0x90000000 + (bank << 16) + (language << 12) + 2 * index;
  }

  TextLookupTest() {
    for (uint32_t bank = 0; bank < 10; ++bank) {
      for (uint32_t language = 0; language < 7; ++language) {
        GuestAddr table = Alloc(4 * kStrings);
        image().U32(kTextBankTable + 28 * bank + 4 * language, table);
        for (uint32_t i = 0; i < kStrings; ++i)
          image().U32(table + 4 * i, StringAt(bank, language, i));
      }
    }
    SetLanguage(0);
  }
  void SetLanguage(uint32_t language) { image().U32(kLanguageIndex, language); }

  // A map record at `record` whose id map holds `entries`.
  void PlantMap(GuestAddr record, std::initializer_list<int16_t> entries) {
    GuestAddr map = Alloc(2 * uint32_t(entries.size()) + 2);
    uint32_t i = 0;
    for (int16_t e : entries) image().U16(map + 2 * i++, uint16_t(e));
    image().Words(record, {map, uint32_t(entries.size())});
  }
  GuestAddr Call(GuestAddr getter, uint64_t r3, uint64_t r4 = 0) {
    ctx().r3.u64 = r3;
    ctx().r4.u64 = r4;
    runtime().LookupFunction(getter)(ctx(), base());
    return GuestAddr(ctx().r3.u64);
  }
};

TEST_F(TextLookupTest, MappedGetterFollowsTheMapIntoTheCurrentLanguage) {
  // LookupTextBank0Map3: record 0x82052a6c, code at 0x824ca210 + 3 x 88.
  constexpr GuestAddr kGetter = 0x824CA318;
  PlantMap(0x82052A6C, {5, 9, 5});
  EXPECT_EQ(Call(kGetter, 1), StringAt(0, 0, 9));
  EXPECT_EQ(Call(kGetter, 2), Call(kGetter, 0));  // equal map entries, one string
  SetLanguage(1);
  EXPECT_EQ(Call(kGetter, 1), StringAt(0, 1, 9));
  SetLanguage(6);  // never stored by the start-up, still slot 6
  EXPECT_EQ(Call(kGetter, 1), StringAt(0, 6, 9));
  EXPECT_EQ(Call(kGetter, 0xFFFFFFFF00000001ull), StringAt(0, 6, 9));  // low 32 bits
}

TEST_F(TextLookupTest, FirstEntryGettersIgnoreTheirArgument) {
  // LookupTextBank4Map89 (0x824cfa40) and LookupTextBank3Map0 (0x824cfc28).
  PlantMap(0x8205ADF4, {7, 3});
  PlantMap(0x8206B3E0, {12});
  for (uint64_t r3 : {0ull, 1ull, 0xDEADBEEFull}) {
    EXPECT_EQ(Call(0x824CFA40, r3), StringAt(4, 0, 7));
    EXPECT_EQ(Call(0x824CFC28, r3), StringAt(3, 0, 12));
  }
}

TEST_F(TextLookupTest, DirectGettersIndexTheirBank) {
  // Banks 1, 4, 5, 6 and 9; and bank 6's one mapped getter lands on the same string.
  const std::pair<GuestAddr, uint32_t> direct[] = {
      {0x824CBDC0, 1}, {0x824CDB50, 4}, {0x824D06B8, 5}, {0x824D0738, 6}, {0x824D07D8, 9}};
  for (auto [getter, bank] : direct) EXPECT_EQ(Call(getter, 11), StringAt(bank, 0, 11)) << bank;
  PlantMap(0x820250D0, {11});
  EXPECT_EQ(Call(0x824D0780, 0), Call(0x824D0738, 11));
}

TEST_F(TextLookupTest, BoundedGettersClampTheirIds) {
  PlantMap(0x8202F78C, {2, 3, 4});  // LookupTextBank2Map6: both sides
  for (int64_t id : {-1, 3, 103}) {
    EXPECT_EQ(Call(0x824CDA88, uint64_t(id)), StringAt(2, 0, 2)) << id;
  }
  EXPECT_EQ(Call(0x824CDA88, 1), StringAt(2, 0, 3));
  PlantMap(0x8205AAA4, {6, 7, 8});  // LookupTextBank4Map30: from above only
  for (int64_t id : {2, 3, 10}) EXPECT_EQ(Call(0x824CE5E8, uint64_t(id)), StringAt(4, 0, 8)) << id;
  EXPECT_EQ(Call(0x824CE5E8, 1), StringAt(4, 0, 7));
}

TEST_F(TextLookupTest, LastGettersOfEachRunAreBoundToTheirOwnMaps) {
  // The last member of the bank 8 run and of bank 1's long run, by their listed records.
  PlantMap(0x82083344, {13});     // LookupTextBank8Map7 at 0x824d0820 + 7 x 88
  PlantMap(0x82035000, {0, 14});  // LookupTextBank1Map76 at 0x824cc1c8 + 65 x 88
  EXPECT_EQ(Call(0x824D0A88, 0), StringAt(8, 0, 13));
  EXPECT_EQ(Call(0x824CD820, 1), StringAt(1, 0, 14));
}

TEST_F(TextLookupTest, TableGettersComputeTheirAddresses) {
  EXPECT_EQ(Call(GetTextTableEntry8AAddress, 0), 0x82915408u);
  EXPECT_EQ(Call(GetTextTableEntry8AAddress, 3), 0x82915420u);
  EXPECT_EQ(Call(GetTextTableEntry8BCAddress, 2, 0x100), 0x82915CE8u + 16);
  EXPECT_EQ(Call(GetTextTableEntry8BCAddress, 2, 1), 0x82915EB8u + 16);
  EXPECT_EQ(Call(GetTextTableEntry8BCAddress, 2, 2), 0x82915EB8u + 16);
  EXPECT_EQ(Call(GetStageTypeRecord12Address, 2), 0x829151A8u);
  image().U32(0x82019874, 0x1234);
  EXPECT_EQ(Call(GetStageTypeWordAddress, 65), 0x1234u);
}

}  // namespace
}  // namespace qf::test
