#include "world/fighter_services/vector_presets.h"

#include <array>

#include "core/image_constants.h"
#include "platform/guest_addresses.h"
#include "tests/world/support/slot_fighter_fixture.h"

namespace qf::test {
namespace {

class PresetTest : public SlotFighterTest {
 protected:
  PresetTest() {
    // Every constant a float of its own.
    for (uint32_t i = 0; i < kConstants.size(); ++i) image().F32(kConstants[i], float(i + 1));
    image().F32(kPaletteScale, 0.5f);
    // Palette p, entry e: bytes (16p + e, e, p).
    for (uint32_t p = 0; p < 7; ++p) {
      for (uint32_t e = 0; e < 16; ++e) {
        GuestAddr at = kTables[p] + 3 * e;
        g().set_u8(at, uint8_t(16 * p + e));
        g().set_u8(at + 1, uint8_t(e));
        g().set_u8(at + 2, uint8_t(p));
      }
    }
    v_ = Alloc(12);
  }
  std::array<float, 3> V() { return {g().f32(v_), g().f32(v_ + 4), g().f32(v_ + 8)}; }

  // C44, C48, D90, D98, DA4, DC0, E58 in that order.
  static constexpr std::array<GuestAddr, 7> kConstants = {
      0x82000B44, 0x82000B48, 0x82000D90, 0x82000D98, 0x82000DA4, 0x82000DC0, 0x82000E58};
  // Palettes 0 .. 6, written out apart from the code's table.
  static constexpr std::array<GuestAddr, 7> kTables = {
      0x8200DFF4, 0x8200DFC0, 0x8200DF90, 0x8200DF60, 0x8200DF30, 0x8200DF00, 0x8200DED0};
  GuestAddr v_;
};

TEST_F(PresetTest, PresetsPickTheirRows) {
  // Rows in the constants' numbering (C44 = 1, C48 = 2, D90 = 3, D98 = 4, DA4 = 5, DC0 = 6,
  // E58 = 7).
  const std::array<std::array<float, 3>, 7> rows = {
      {{5, 2, 2}, {2, 2, 1}, {7, 6, 1}, {2, 1, 2}, {7, 6, 4}, {3, 3, 3}, {3, 6, 3}}};
  for (uint32_t p = 0; p < 7; ++p) {
    SetVec3Preset(g(), 0, p, v_);
    EXPECT_EQ(V(), rows[p]) << p;
  }
  for (uint32_t p : {7u, 0xFFFFFFFFu}) {
    SetVec3Preset(g(), 0, p, v_);
    EXPECT_EQ(V(), rows[6]) << p << " leaves the vector";
  }
}

TEST_F(PresetTest, PalettesScaleTheirBytes) {
  struct Case {
    uint32_t palette;
    int32_t entry;
    std::array<float, 3> v;
  };
  for (const Case& c :
       {Case{0, 3, {1.5f, 1.5f, 0}}, Case{6, 15, {55.5f, 7.5f, 3}}, Case{11, 2, {33, 1, 2}},
        Case{4, 2, {33, 1, 2}}, Case{1, 16, {8, 0, 0.5f}}, Case{1, 17, {8.5f, 0.5f, 0.5f}},
        Case{2, -1, {23.5f, 7.5f, 1}}, Case{7, 3, {1, 1, 1}}, Case{10, 3, {1, 1, 1}},
        Case{12, 3, {1, 1, 1}}, Case{0xFFFFFFFF, 3, {1, 1, 1}}}) {
    SetVec3FromPalette(g(), 0, c.palette, c.entry, v_);
    EXPECT_EQ(V(), c.v) << c.palette << " " << c.entry;
  }
}

}  // namespace
}  // namespace qf::test
