/*
 * Checks that options written into the settings record reach the parts of the game they control. A
 * test sets bytes through a setter, or a whole block through the default routines, and then reads
 * the result where it lands: sound category levels, the picture factor in the graphics state, the
 * per-pad binding words or the pad output flags. The fixture plants the float constants first, so
 * the expected numbers follow from them.
 */
#include "core/records/settings.h"
#include "core/records/save_blocks.h"

#include "core/image_constants.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/records/records_fixture.h"

namespace qf::test {
namespace {

class SettingsTest : public RecordsTest {
 protected:
  GuestAddr st = Live(GlobalRecord::kSettings);
  Settings& s() { return g().ref<Settings>(st); }

  SettingsTest() {
    image().F32(addr::kCoordLow, 0.0625f);  // the minimum level, told apart from 0 steps
    // Quarters and halves are exact in binary, which lets the picture factors be compared with
    // plain equality.
    image().F32(kPictureScale, 0.25f);
    image().F32(addr::kFloat82000D98, 0.5f);  // picture weight
  }
};

TEST_F(SettingsTest, DefaultsOfEveryByteAndTheirLiveEffects) {
  // {first, last, value}: the rows of the options table.
  struct Row {
    uint32_t first, last;
    uint8_t value;
  } rows[] = {
      {84, 84, 1},   {85, 85, 0},    {86, 86, 22},  {87, 87, 23},   {88, 90, 0},    {91, 91, 100},
      {92, 95, 0},   {96, 96, 1},    {97, 97, 1},   {98, 98, 100},  {99, 101, 0},   {102, 102, 1},
      {103, 103, 2}, {104, 106, 1},  {107, 113, 0}, {114, 114, 1},  {115, 122, 0},  {123, 123, 1},
      {124, 124, 1}, {125, 125, 2},  {126, 126, 2}, {127, 127, 2},  {128, 130, 5},  {211, 211, 1},
      {212, 212, 1}, {213, 214, 0},  {215, 215, 3}, {216, 216, 2},  {217, 218, 0},  {219, 219, 1},
      {220, 220, 0}, {221, 221, 12}, {222, 225, 0}, {226, 226, 45}, {227, 227, 45}, {228, 228, 0}};
  // Nothing clears this array, so its parts must cover it without a gap: twelve 7-byte entries
  // fill 0 to 83, the rows 84 to 130 and 211 to 228, and four 20-byte controller records 131 to
  // 210.
  uint8_t want[229];
  for (uint32_t k = 0; k < 12; ++k) {
    const uint8_t entry[7] = {45, uint8_t(k), uint8_t(k), 0, 0, 0, 0};
    std::memcpy(want + 7 * k, entry, 7);
  }
  for (const Row& r : rows) std::memset(want + r.first, r.value, r.last - r.first + 1);
  const uint8_t config[18] = {0, 2, 3, 1, 5, 7, 4, 6, 0, 2, 3, 1, 0, 9, 5, 7, 4, 6};
  for (uint32_t k = 0; k < 4; ++k) {
    want[131 + 20 * k] = uint8_t(k);
    std::memcpy(want + 132 + 20 * k, config, 18);
    want[150 + 20 * k] = 8;
  }
  for (uint32_t pad = 0; pad < 4; ++pad) g().set_u8(kPadVibrationRecords + 12 * pad, 1);
  // 0xEE matches no default, so a byte left unwritten fails the comparison.
  std::memset(g().host(st), 0xEE, 229);
  SetSoundLevelsTo(0.5f);

  SetDefaultSettings(g(), st);
  for (uint32_t i = 0; i < 229; ++i) ASSERT_EQ(g().u8(st + i), want[i]) << "+" << i;
  EXPECT_EQ(SoundLevels(), (std::vector<float>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(GetSoundCategoryLevel(g(), 0), 0.5f) << "category 0 is not the settings'";
  for (uint32_t pad = 0; pad < 4; ++pad) EXPECT_EQ(PadOutputFlag(pad), 0);
  EXPECT_EQ(Settings::GetDisplayMode(g(), st), 2u);
  EXPECT_EQ(Settings::GetByte126(g(), st), 2u);
  EXPECT_EQ(g().f32(gfx::kGraphicsStateBlock + 12), 0.0f);  // the picture factor waits for a load
}

// A level byte v reaches its category as (v + 1) steps, 0 as the minimum; what falls below the
// minimum is raised to it.
TEST_F(SettingsTest, SoundLevelsReachTheirCategories) {
  using Levels = std::vector<float>;
  SetSoundLevelsTo(0.5f);
  Settings::SetSoundLevel<2>(g(), st, 0);
  EXPECT_EQ(SoundLevels(), (Levels{0.5f, 0.0625f, 0.5f}));
  Settings::SetSoundLevel<2>(g(), st, 4);
  EXPECT_EQ(s().soundLevels[1], 4);
  // The template number counts from 1, so level 1 is soundLevels[0]. A level of 9 counts as ten
  // steps and is not cut at 1.0, which six steps already reach.
  Settings::SetSoundLevel<1>(g(), st, 9);
  Settings::SetSoundLevel<3>(g(), st, 1);
  EXPECT_EQ(SoundLevels(), (Levels{10 * kLevelStep, 5 * kLevelStep, 2 * kLevelStep}));

  // The bytes are signed: -1 gives zero steps, and both it and 0 end at the 0.0625 minimum.
  const int8_t stored[][3] = {{1, 2, 3}, {0, -1, 5}};
  const Levels applied[] = {{2 * kLevelStep, 3 * kLevelStep, 4 * kLevelStep},
                            {0.0625f, 0.0625f, 6 * kLevelStep}};
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < 3; ++i) s().soundLevels[i] = stored[c][i];
    SetSoundLevelsTo(0.5f);
    Settings::ApplySoundLevels(g(), st);
    EXPECT_EQ(SoundLevels(), applied[c]);
  }

  Settings::ResetSoundLevels(g(), st);
  for (int8_t level : s().soundLevels) EXPECT_EQ(level, 5);
  EXPECT_EQ(SoundLevels(), (Levels{1.0f, 1.0f, 1.0f}));
}

TEST_F(SettingsTest, PictureFactorGoesToTheGraphicsState) {
  struct Case {
    uint8_t option;
    float factor;  // x = option / 4; (1 - x) / 2 + x
  } cases[] = {{2, 0.75f}, {0, 0.5f}, {255, 0.375f}, {4, 1.0f}};
  // Option 255 is taken as -1: x = -0.25, and 1.25 / 2 - 0.25 = 0.375.
  for (const auto& c : cases) {
    Settings::SetByte126(g(), st, c.option);
    EXPECT_EQ(Settings::GetByte126(g(), st), c.option);
    EXPECT_EQ(g().f32(gfx::kGraphicsStateBlock + 12), c.factor) << int(c.option);
    g().ctx.r3.u64 = st;
    runtime().LookupFunction(Settings::GetByte126FactorAddress)(g().ctx, base());
    EXPECT_EQ(g().ctx.f[1].f64, double(c.factor));
  }
}

TEST_F(SettingsTest, ButtonConfigurationsBecomePadBindings) {
  for (uint32_t c = 0; c < 10; ++c) image().U32(kBindingWords + 4 * c, 0xB000 + c);
  for (uint32_t i = 0; i < 8; ++i) image().U16(kGroupAActions + 2 * i, uint16_t(14 - i));
  for (uint32_t i = 0; i < 10; ++i) image().U16(kGroupBActions + 2 * i, uint16_t(i));
  GuestAddr config = rex::AddrOf(st, &Settings::controllers) + 20 * 2;
  // Byte 0 is the pad, byte 1 the output flag, bytes 2 to 9 the group A choices and bytes 10 to 19
  // those of group B. A choice indexes the binding words, and its position picks the action.
  const uint8_t bytes[20] = {2, 0, 9, 8, 7, 6, 5, 4, 3, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::memcpy(g().host(config), bytes, 20);
  auto word = [&](uint32_t pad, uint32_t action) {
    return g().u32(kLocalButtonConfig + 4 * (15 * pad + action));
  };
  ApplyButtonConfig(g(), config);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(word(2, i), 0xB000 + i);
  EXPECT_EQ(word(2, 10), 0u);
  ApplyButtonConfigGroupA(g(), config);
  // The two groups overlap here in actions 7 to 9, where the later call wins: action 7 goes from
  // 0xB007 to 0xB002.
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(word(2, 14 - i), 0xB000 + 9 - i);
  for (uint32_t pad : {0u, 1u, 3u})
    for (uint32_t a = 0; a < 15; ++a) EXPECT_EQ(word(pad, a), 0u);

  SetDefaultChoicesA(g(), config);
  SetDefaultChoicesB(g(), config);
  const uint8_t defaults[18] = {2, 3, 1, 5, 7, 4, 6, 0, 2, 3, 1, 0, 9, 5, 7, 4, 6, 8};
  for (uint32_t i = 0; i < 18; ++i) EXPECT_EQ(g().u8(config + 2 + i), defaults[i]);
  EXPECT_EQ(g().u8(config), 2);

  ControllerConfig::SetOutputFlag(g(), config, 1);
  EXPECT_EQ(g().u8(config + 1), 1);
  EXPECT_EQ(PadOutputFlag(2), 1);
  g().set_u8(config, 4);  // no such pad: no binding or output record changes
  // The copy spans everything from the first binding word to the end of the four 12-byte output
  // records.
  std::vector<uint8_t> before(g().host(kLocalButtonConfig), g().host(kPadVibrationRecords + 48));
  ControllerConfig::SetOutputFlag(g(), config, 7);
  ApplyButtonConfig(g(), config);
  EXPECT_EQ(g().u8(config + 1), 7);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), g().host(kLocalButtonConfig)));
}

// Bits 12 to 21 stand for choices 0 to 9 and the lowest set bit wins, so 0x180000 (bits 19 and 20)
// gives 7. Without a bit in that range the choice is 0, the same answer as for bit 12.
TEST_F(SettingsTest, ButtonBitToChoice) {
  struct Case {
    uint32_t buttons, choice;
  } cases[] = {{0x3000, 0}, {0x2000, 1}, {0x200000, 9}, {0x400000, 0},
               {0, 0},      {0xFFF, 0},  {0x180000, 7}, {0xFFFFF000, 0}};
  for (const auto& c : cases) EXPECT_EQ(ButtonBitToChoice(g(), c.buttons), c.choice) << c.buttons;
}

}  // namespace
}  // namespace qf::test
