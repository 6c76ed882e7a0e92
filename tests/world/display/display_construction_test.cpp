// The derived display constructors: the class catalogue (table, block, render set-up, start values)
// against rows written out here from the catalogue, the block rules, construction without a pack,
// the order of the random draws and the constructors with members and vectors.
#include "world/display/display_construction.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/files/resource_set.h"
#include "core/random/random_generator.h"
#include "core/records/global_records.h"
#include "core/sprites/quad_sprite.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/transition_panel.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// The float that names its own address (as the initialiser tests encode them).
float Encode(uint32_t a) {
  return 1.0f + float((a - 0x82000000u) / 4u);
}

// Every image float the constructors read.
constexpr uint32_t kFloats[] = {0x82000B44, 0x82000B48, 0x82000D80, 0x82000D84, 0x82000D90,
                                0x82000DA4, 0x82000DC0, 0x82000E58, 0x82000E8C, 0x820011B8,
                                0x82008814, 0x8200ECB4, 0x8200F544, 0x820127F8, 0x82012EFC,
                                0x82012F00, 0x82012F04, 0x82012FB0, 0x82012FEC, 0x820187EC};
// Every animation table the catalogue names.
constexpr uint32_t kAnimationTables[] = {0x82013C58, 0x82013C78, 0x82013C94, 0x82013DD0, 0x82013DDC,
                                         0x82013DE8, 0x82013DF4, 0x82013E00, 0x82013E14, 0x82013E20,
                                         0x82013E2C, 0x82013E38, 0x82013E64, 0x82013E78, 0x82013E84,
                                         0x82013E90, 0x82013E9C, 0x82013EA8, 0x82013EB4};
// Makes a different duration for each table and entry. Table 0x82013C58 with k 2 gives 3160 x 4 +
// 2 = 12642. The factor of 4 leaves room for k from 0 to 2, and the largest listed table still
// fits in 16 bits.
int16_t Duration(uint32_t table, uint32_t k) {
  return int16_t((table & 0xFFF) * 4 + k);
}

// 160 directory entries of 32 bytes take 5120 bytes, so block n starts at 5120 + 64 x n from the
// pack's start.
constexpr uint32_t kDirectory = 32 * 160;  // the blocks follow the directory, 64 bytes each
// A nonzero filler, so a field the constructor forgets to clear does not pass for a zero.
constexpr uint32_t kJunk = 0xA5A5A5A5;

// Prepares the guest memory the constructors read: encoded floats, animation tables, counts,
// random generators and two reference objects for comparing blend states. The pack is left out on
// purpose; a test that needs textures calls LoadPack itself, and the others see objects with no
// block bound.
class DisplayConstruction : public DisplayTest {
 protected:
  DisplayConstruction() {
    for (uint32_t a : kFloats) image().F32(a, Encode(a));
    for (uint32_t t : kAnimationTables) {
      // Each table gets three entries, 8 bytes apart, which point to their own frame data. The
      // halfword at +2 of that data is the duration an animator should pick up.
      for (uint32_t k = 0; k < 3; ++k) {
        GuestAddr frames = Alloc(36);
        image().U16(frames + 2, uint16_t(Duration(t, k)));
        image().U32(t + 8 * k, frames);
      }
    }
    // The counts below which the random indices are drawn; a test can overwrite one to try another
    // limit.
    image().U32(0x82013C34, 9);
    image().U32(0x82013C3C, 8);
    image().U32(0x82013C2C, 5);
    // The generators draw the scripted words (then 0: RandomBelow answers 0).
    GuestAddr draw = NextFakeAddress();
    // Replaces the generator's draw. The counter advances even after the script has run out, so it
    // tells how many draws were made, scripted or not. The hook runs inside the call, which lets a
    // test look at guest memory as it stands at the moment of a draw.
    Fake(draw, [this](rex::Guest t) {
      t.ctx.r3.u64 = next_ < draws_.size() ? draws_[next_] : 0u;
      ++next_;
      if (on_draw_) on_draw_();
    });
    GuestAddr table = Alloc(16);
    // Both generators share this table, so draws from either one consume the same script in call
    // order.
    image().VTable(table, {draw});
    for (GuestAddr gen : {kPrimaryRandomGenerator, kSecondaryRandomGenerator}) {
      g().ref<RandomGenerator>(gen).vtable = table;
    }
    // Scales a 32-bit draw to a fraction from 0 up to but not including 1: 0x80000000 becomes 0.5.
    image().F64(kRandomFractionScale, std::ldexp(1.0, -32));
    // The reference render records.
    additive_ = MakeObject(160, false);
    SetBlendAdditiveAt100(g(), additive_);
    alpha_ = MakeObject(160, false);
    SetBlendAlphaAt100(g(), alpha_);
  }

  // A main pack whose block n is a 64-byte image header of no texture type, width n and height
  // 100 + n.
  void LoadPack() {
    // Sizes the pack for the directory and all 160 blocks.
    pack_ = Alloc(kDirectory + 64 * 160);
    for (uint32_t n = 0; n < 160; ++n) {
      uint32_t block = kDirectory + 64 * n;
      image().U32(pack_ + 32 * n, block);
      // The height 100 + n reveals the block number a second time, so a test can check that the
      // header was read as well as the address bound.
      image().Words(pack_ + block, {0xFF, n, 100 + n});
    }
    GuestAddr request = Alloc(36);
    image().U32(request, pack_);
    auto& h = g().ref<ResourcePackHandle>(GetResourcePack(g()));
    // The handle refers to the request, whose first word points to the pack data, so there is one
    // more step between the handle and the blocks.
    h.mainPack = request;
    h.mainPackSize = kDirectory + 64 * 160;
  }
  // The block bound to the object, or -1.
  int32_t Block(GuestAddr o) {
    // Reverses LoadPack's layout: the word at +12 is the bound block's address, and a block at
    // 5120 + 64 x 31 from the pack gives 31. The zero check comes first because an unbound object
    // would otherwise yield a meaningless index.
    GuestAddr b = g().u32(o + 12);
    return b ? int32_t((b - pack_ - kDirectory) / 64) : -1;
  }
  bool Additive(GuestAddr o) { return SameBlend(o, additive_); }
  bool Alpha(GuestAddr o) { return SameBlend(o, alpha_); }
  bool SameBlend(GuestAddr o, GuestAddr ref) {
    // The four words from +100 to +112 hold the blend state; one difference is enough to reject.
    for (uint32_t w = 100; w < 116; w += 4) {
      if (g().u32(o + w) != g().u32(ref + w)) return false;
    }
    return true;
  }
  // Zero at +80 is the sign of a reset sampler; it is meaningful only after construction, since
  // the junk filler is nonzero.
  bool SamplerReset(GuestAddr o) { return g().u32(o + 80) == 0; }

  // A junk-filled block of `size` bytes, constructed by the routine at `routine`.
  GuestAddr Build(uint32_t routine, uint32_t size, uint32_t r4 = 0, uint32_t r5 = 0) {
    // Use BuildAt with Junk instead when the object's address is needed before its constructor
    // runs.
    return BuildAt(Junk(size), routine, r4, r5);
  }
  GuestAddr Junk(uint32_t size) {
    // The 16 extra bytes also hold junk, which lets a test read just past the object's size and
    // notice an overrun.
    GuestAddr o = Alloc(size + 16);
    for (uint32_t w = 0; w < size + 16; w += 4) image().U32(o + w, kJunk);
    return o;
  }
  GuestAddr BuildAt(GuestAddr o, uint32_t routine, uint32_t r4 = 0, uint32_t r5 = 0) {
    // The constructors return the address they were given, and this is checked for each object
    // built.
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), routine, o, r4, r5), o);
    return o;
  }

  std::vector<uint32_t> draws_;
  // Position in the script and also the number of draws so far; set it back to 0 whenever draws_
  // is replaced, or the new words are skipped.
  size_t next_ = 0;
  std::function<void()> on_draw_;
  GuestAddr pack_ = 0;
  GuestAddr additive_ = 0, alpha_ = 0;
};

// A start value: 'w' s32, 'b' u8, 'f' the float at image address v, 'a' an animator of table v
// with index k.
struct Value {
  // The offset counts bytes from the start of the object. For 'f' the expected number is
  // Encode(v), not v itself, and k matters only for 'a'.
  uint16_t offset;
  char type;
  uint32_t v;
  uint32_t k = 0;
};
// One expected construction: the inputs r4 and mode, then what the object should contain. A class
// may have several rows to cover different inputs. The values list is not a full field map; a row
// with an empty list still has its table, block, blend, sampler and layer checked.
struct CatalogueCase {
  uint8_t number;
  uint32_t constructor;
  // Passed unchanged to the constructor. For class 44 the low byte selects the variant: 0x201
  // gives block 80 and byte 1 at +325, while 0x200 and 0x100 both give block 79 and byte 0.
  uint32_t r4;
  uint8_t mode;
  uint32_t vtable;
  // The expected block number, or -1 where nothing is bound.
  int32_t block;
  char blend;  // 'D' additive, 'A' alpha (also the material's own), '-' either
  bool sampler;
  uint32_t layer;
  // Also the offset at which the untouched filler must begin, so a size set too large would check
  // the wrong word.
  uint32_t size;  // bytes the test builds in
  std::vector<Value> values;
};

// Works out to 723.0, the value the vertex default and many start fields share.
const float kZ = Encode(0x82000B48);

// Written out from the catalogue rows, not from the code's table.
const std::vector<CatalogueCase> kCatalogue = {
    {1,
     0x82481CC0,
     0,
     0,
     0x82012404,
     3,
     'D',
     false,
     5,
     1136,
     {{1124, 'w', 0},
      {1120, 'f', 0x82000B48},
      {1128, 'f', 0x82000B48},
      {1132, 'f', 0x82000B48},
      {40, 'f', 0x82000D90},
      {48, 'f', 0x82000D90},
      {92, 'w', 0},
      {96, 'w', 0}}},
    {2,
     0x82481D70,
     0,
     0,
     0x8201243C,
     -1,
     'A',
     false,
     5,
     456,
     {{452, 'b', 1}, {52, 'f', 0x82008814}, {448, 'f', 0x82000B48}, {92, 'w', 2}}},
    {3,
     0x824820D0,
     0,
     0,
     0x82012474,
     84,
     'A',
     false,
     5,
     316,
     {{304, 'w', 0}, {308, 'b', 1}, {309, 'b', 0}, {312, 'w', 0}}},
    {4, 0x82482200, 0, 0, 0x820124AC, 86, 'A', false, 5, 208, {}},
    {5,
     0x82482280,
     0,
     0,
     0x820124E4,
     86,
     'A',
     false,
     5,
     528,
     {{448, 'w', 0}, {452, 'f', 0x82000B48}, {512, 'f', 0x82000B48}, {460, 'w', 0}}},
    {6,
     0x82482308,
     0,
     0,
     0x8201251C,
     86,
     'A',
     false,
     5,
     468,
     {{400, 'w', 0}, {404, 'f', 0x82000B48}, {452, 'f', 0x82000B48}, {464, 'w', 0}}},
    {7, 0x82482398, 0, 0, 0x82012554, 86, 'A', false, 5, 212, {{208, 'b', 1}}},
    {8,
     0x82482438,
     0,
     1,
     0x8201258C,
     91,
     'A',
     true,
     5,
     588,
     {{496, 'w', 0}, {584, 'w', 0}, {500, 'f', 0x82000B48}, {572, 'f', 0x82000B48}}},
    {9, 0x82482500, 0, 2, 0x820125C4, 90, 'A', false, 5, 468, {{400, 'w', 0}, {464, 'w', 0}}},
    {12,
     0x82482808,
     0,
     0,
     0x8201266C,
     6,
     'D',
     false,
     5,
     240,
     {{228, 'w', 0}, {232, 'w', 3}, {236, 'b', 0}, {224, 'f', 0x82000B48}}},
    {14,
     0x82482988,
     0,
     0,
     0x820126DC,
     8,
     'D',
     false,
     5,
     244,
     {{228, 'w', 0}, {232, 'w', 0xFFFFFFFF}, {236, 'w', 4}, {224, 'f', 0x82000B48}, {240, 'b', 0}}},
    {15,
     0x82482A48,
     0,
     0,
     0x82012718,
     -1,
     'A',
     false,
     5,
     220,
     {{208, 'w', 0}, {212, 'w', 1}, {216, 'b', 0}}},
    {16,
     0x82482C78,
     3,
     0,
     0x82012750,
     11,
     'A',
     false,
     5,
     220,
     {{208, 'w', 0}, {212, 'w', 1}, {216, 'b', 0}}},
    {17, 0x82482DE8, 11, 0, 0x82012788, 14, 'A', false, 5, 228, {{224, 'f', 0x82000B48}}},
    {17, 0x82482DE8, 2, 0, 0x82012788, 9, 'A', false, 5, 228, {}},
    {18, 0x82482F08, 0, 0, 0x820127C0, 31, 'D', false, 5, 212, {{208, 'w', 0}}},
    {20,
     0x82483160,
     0,
     0,
     0x82012834,
     29,
     'D',
     false,
     5,
     1700,
     {{208, 'w', 0}, {212, 'w', 2}, {216, 'b', 0}, {220, 'w', 0x820127FC}}},
    {21,
     0x824832C8,
     2,
     0,
     0x8201286C,
     30,
     'D',
     false,
     5,
     1704,
     {{208, 'a', 0x82013C58, 2}, {220, 'b', 0}, {224, 'w', 0x820127FC}}},
    {23,
     0x824836E0,
     0,
     0,
     0x820128DC,
     37,
     'D',
     false,
     5,
     224,
     {{208, 'a', 0x82013C94, 0}, {220, 'b', 0}}},
    {24,
     0x82483770,
     0,
     0,
     0x82012914,
     4,
     'D',
     false,
     5,
     232,
     {{208, 'w', 0},
      {212, 'w', 16},
      {216, 'b', 0},
      {220, 'f', 0x82000B48},
      {224, 'f', 0x82000B48},
      {228, 'f', 0x82008814}}},
    {25,
     0x82483850,
     0,
     0,
     0x8201294C,
     38,
     'A',
     false,
     5,
     220,
     {{208, 'w', 0}, {212, 'w', 0}, {216, 'b', 0}}},
    {26, 0x82483920, 0, 0, 0x82012984, 42, 'A', false, 5, 220, {{208, 'a', 0x82013DD0, 0}}},
    {27,
     0x824839A8,
     0,
     0,
     0x820129BC,
     43,
     'A',
     false,
     5,
     240,
     {{224, 'a', 0x82013DDC, 0}, {236, 'f', 0x82000B48}}},
    {28,
     0x82483A48,
     6,
     0,
     0x820129F4,
     44,
     'A',
     false,
     5,
     224,
     {{208, 'a', 0x82013DE8, 0}, {220, 'b', 0}}},
    {28, 0x82483A48, 4, 0, 0x820129F4, 47, 'A', false, 5, 224, {}},
    {29,
     0x82483B10,
     0,
     0,
     0x82012A2C,
     48,
     'A',
     false,
     5,
     244,
     {{224, 'a', 0x82013DF4, 0}, {240, 'b', 0}, {236, 'f', 0x82000B48}}},
    {30,
     0x82483BA8,
     0,
     0,
     0x82012A64,
     49,
     'A',
     false,
     5,
     224,
     {{208, 'a', 0x82013E00, 1}, {220, 'b', 0}}},
    {31, 0x82483C38, 0, 0, 0x82012A9C, 50, 'A', false, 5, 224, {{208, 'a', 0x82013E14, 0}}},
    {32, 0x82483CC0, 0, 0, 0x82012AD4, 51, 'A', false, 5, 224, {{208, 'a', 0x82013E20, 0}}},
    {33,
     0x82483D48,
     0,
     0,
     0x82012B0C,
     52,
     'A',
     false,
     5,
     224,
     {{208, 'a', 0x82013E2C, 0}, {221, 'b', 1}}},
    {34, 0x82483DD8, 1, 0, 0x82012B44, 53, 'A', false, 5, 224, {{208, 'a', 0x82013E38, 1}}},
    {35, 0x82483E70, 2, 0, 0x82012B7C, 54, 'A', false, 5, 224, {{208, 'a', 0x82013E64, 2}}},
    {36, 0x82483F08, 0, 0, 0x82012BB4, 55, 'A', false, 5, 224, {{208, 'a', 0x82013E78, 0}}},
    {37,
     0x82483F90,
     2,
     0,
     0x82012BEC,
     56,
     'A',
     false,
     5,
     244,
     {{224, 'a', 0x82013E84, 0}, {240, 'b', 0}, {236, 'f', 0x82000B48}}},
    {37, 0x82483F90, 0, 0, 0x82012BEC, 57, 'A', false, 5, 244, {}},
    {38, 0x82484040, 1, 0, 0x82012C24, 58, 'A', false, 5, 244, {{224, 'a', 0x82013E90, 0}}},
    {38, 0x82484040, 0, 0, 0x82012C24, 59, 'A', false, 5, 244, {}},
    {39, 0x824840F0, 11, 0, 0x82012C5C, 65, 'D', false, 5, 224, {{208, 'a', 0x82013E9C, 0}}},
    {40,
     0x82484210,
     11,
     0,
     0x82012C94,
     71,
     'A',
     false,
     5,
     224,
     {{208, 'a', 0x82013EA8, 0}, {221, 'b', 0}}},
    {40, 0x82484210, 6, 0, 0x82012C94, 70, 'D', false, 5, 224, {}},
    {41, 0x82484348, 11, 0, 0x82012CCC, 77, 'A', false, 5, 216, {{208, 'w', 0}, {212, 'w', 0}}},
    {41, 0x82484348, 5, 0, 0x82012CCC, 75, 'D', false, 5, 216, {}},
    {42,
     0x82484460,
     1,
     0,
     0x82012D04,
     73,
     'D',
     false,
     5,
     224,
     {{208, 'a', 0x82013EB4, 1}, {220, 'b', 0}}},
    {43,
     0x82484610,
     0,
     0,
     0x82012D3C,
     78,
     'A',
     false,
     5,
     240,
     {{208, 'b', 0},
      {212, 'f', 0x82000E8C},
      {216, 'f', 0x82000E8C},
      {220, 'f', 0x8200F544},
      {224, 'w', 0x82001008},
      {228, 'w', 20},
      {232, 'w', 20},
      {236, 'w', 0}}},
    {44,
     0x824846D0,
     0x201,
     0,
     0x82012D74,
     80,
     'D',
     true,
     5,
     328,
     {{325, 'b', 1},
      {288, 'b', 0},
      {292, 'f', 0x82000B44},
      {296, 'f', 0x82000B44},
      {300, 'f', 0x8200F544},
      {304, 'f', 0x82000B48},
      {308, 'w', 0x82001008},
      {312, 'w', 32},
      {316, 'w', 32},
      {320, 'w', 0},
      {324, 'b', 0}}},
    {44, 0x824846D0, 0x200, 0, 0x82012D74, 79, 'A', false, 5, 328, {{325, 'b', 0}}},
    {44, 0x824846D0, 0x100, 0, 0x82012D74, 79, 'A', false, 5, 328, {{325, 'b', 0}}},
    {45,
     0x824847E0,
     1,
     0,
     0x82012DAC,
     80,
     'D',
     true,
     5,
     332,
     {{329, 'b', 1},
      {288, 'b', 0},
      {292, 'f', 0x82000B44},
      {300, 'f', 0x8200F544},
      {304, 'w', 0},
      {308, 'w', 0},
      {312, 'w', 0x82001008},
      {316, 'w', 32},
      {320, 'w', 32},
      {328, 'b', 0}}},
    {47,
     0x824849F8,
     0,
     0,
     0x82012E1C,
     81,
     'A',
     false,
     5,
     332,
     {{329, 'b', 0}, {304, 'w', 0}, {316, 'w', 32}, {320, 'w', 32}}},
    {48, 0x82484B08, 0, 0, 0x82012E54, 87, 'A', false, 8, 212, {{208, 'w', 0}}},
    {49, 0x82484BA8, 0, 0, 0x82012E8C, 85, 'A', false, 5, 208, {}},
    {50,
     0x82484C30,
     0,
     0,
     0x82012EC4,
     100,
     'A',
     false,
     5,
     684,
     {{404, 'b', 0},
      {400, 'w', 0xFFFFFFFF},
      {148, 'f', 0x82000E58},
      {152, 'f', 0x82000E58},
      {408, 'f', 0x82000B44},
      {420, 'f', 0x82000B44},
      {424, 'w', 0},
      {428, 'w', 0},
      {432, 'w', 0},
      {436, 'w', 0x82008920},
      {680, 'b', 0},
      {660, 'f', 0x82000B48},
      {664, 'w', 0x82001008}}},
    {51,
     0x82485030,
     0,
     1,
     0x82012F08,
     91,
     'A',
     true,
     9,
     224,
     {{140, 'f', 0x82000DA4},
      {144, 'f', 0x82000DA4},
      {132, 'f', 0x82012F04},
      {136, 'f', 0x82012EFC},
      {208, 'w', 0},
      {212, 'w', 0},
      {216, 'w', 0},
      {220, 'w', 0}}},
    {51,
     0x82485030,
     0,
     2,
     0x82012F08,
     90,
     'A',
     false,
     9,
     224,
     {{132, 'f', 0x82012F00}, {136, 'f', 0x82012EFC}}},
    {52,
     0x82485228,
     0,
     2,
     0x82012F40,
     90,
     'A',
     false,
     8,
     308,
     {{132, 'f', 0x82012F04}, {136, 'f', 0x82012EFC}, {304, 'w', 0}}},
    {53,
     0x82485308,
     0,
     1,
     0x82012F78,
     91,
     'A',
     true,
     9,
     360,
     {{140, 'f', 0x82000DA4}, {132, 'f', 0x820187EC}, {352, 'w', 0}, {356, 'w', 0}}},
    {54,
     0x824853E8,
     0,
     0,
     0x82012FB4,
     90,
     'A',
     false,
     9,
     1316,
     {{132, 'f', 0x82012FB0}, {136, 'f', 0x82012EFC}, {1312, 'w', 0}}},
    {56,
     0x82485968,
     0,
     0,
     0x82013028,
     78,
     'A',
     false,
     5,
     308,
     {{256, 'b', 0},
      {260, 'f', 0x82000B48},
      {264, 'f', 0x82000B48},
      {268, 'f', 0x82000B48},
      {272, 'f', 0x82000B44},
      {276, 'f', 0x82000B44},
      {292, 'w', 0x82001008}}},
    // The status plate: an empty name, unit bars and alpha, two texts, the glyph string member
    // (its own block 93 with the sampler reset).
    {61,
     0x824862B8,
     0,
     1,
     0x82013140,
     93,
     'A',
     true,
     8,
     1624,
     {{1032, 'w', 0},          {1048, 'w', 0},          {1052, 'w', 7},
      {976, 'w', 0},           {980, 'w', 0},           {992, 'w', 0},
      {1004, 'b', 0},          {1008, 'w', 0},          {1016, 'w', 0},
      {1020, 'w', 0},          {984, 'f', 0x82000B44},  {988, 'f', 0x82000B44},
      {996, 'f', 0x82000B44},  {1000, 'f', 0x82000B44}, {1024, 'b', 1},
      {1060, 'f', 0x82000B44}, {1028, 'w', 0},          {1064, 'w', 0},
      {1072, 'w', 8},          {1076, 'w', 0xFFFFFFFF}, {1080, 'f', 0x82000B44},
      {1084, 'f', 0x82000B44}, {1229, 'b', 0},          {1230, 'b', 1},
      {1260, 'w', 8},          {1264, 'w', 0xFFFFFFFF}, {1268, 'f', 0x82000B44},
      {1272, 'f', 0x82000B44}, {1416, 'b', 1},          {1417, 'b', 0},
      {1418, 'b', 1},          {1444, 'w', 0x82013108}, {1448, 'w', 8},
      {1452, 'w', 0xFFFFFFFF}, {1524, 'w', 0},          {1604, 'w', 0},
      {1608, 'w', 0},          {1612, 'w', 0},          {1620, 'w', 0}}},
    {61,
     0x824862B8,
     0,
     0,
     0x82013140,
     92,
     'A',
     false,
     8,
     1624,
     {{1052, 'w', 7}, {1444, 'w', 0x82013108}, {1524, 'w', 0}}},
    {62,
     0x82486498,
     0,
     1,
     0x82013178,
     92,
     'A',
     false,
     8,
     776,
     {{208, 'w', 0},
      {212, 'w', 0xFFFFFFFF},
      {216, 'w', 0},
      {224, 'w', 8},
      {228, 'w', 0xFFFFFFFF},
      {232, 'f', 0x82008814},
      {236, 'f', 0x8200F544},
      {381, 'b', 0},
      {382, 'b', 1},
      {412, 'w', 8},
      {420, 'f', 0x82008814},
      {424, 'f', 0x8200F544},
      {568, 'b', 1},
      {569, 'b', 0},
      {570, 'b', 1},
      {596, 'w', 0x82013108},
      {772, 'w', 0}}},
    {63,
     0x82486580,
     0,
     0,
     0x820131B0,
     92,
     'A',
     false,
     8,
     780,
     {{208, 'w', 0},
      {212, 'w', 0xFFFFFFFF},
      {216, 'w', 0},
      {220, 'w', 0},
      {228, 'w', 8},
      {236, 'f', 0x82008814},
      {240, 'f', 0x8200F544},
      {385, 'b', 0},
      {386, 'b', 1},
      {416, 'w', 8},
      {572, 'b', 1},
      {600, 'w', 0x82013108},
      {776, 'w', 0}}},
};

// Walks the listed start values and reports a mismatch with the class and byte offset. It uses
// EXPECT throughout, so one wrong field does not hide the others.
void ExpectValues(DisplayConstruction& t, rex::Guest g, GuestAddr o, const CatalogueCase& c,
                  const std::string& what) {
  for (const Value& v : c.values) {
    std::string at = what + " +" + std::to_string(v.offset);
    switch (v.type) {
      case 'w':
        EXPECT_EQ(g.u32(o + v.offset), v.v) << at;
        break;
      case 'b':
        EXPECT_EQ(g.u8(o + v.offset), v.v) << at;
        break;
      case 'f':
        // Exact equality is right here, because the constructors are expected to copy these
        // constants without arithmetic.
        EXPECT_EQ(g.f32(o + v.offset), Encode(v.v)) << at;
        break;
      case 'a':
        // An animator takes three words: its index, a zero, and the duration taken from the chosen
        // table entry and widened from 16 to 32 bits. Table 0x82013C94 with index 0 expects 3220 x
        // 4 = 12880.
        EXPECT_EQ(g.u32(o + v.offset), v.k) << at;
        EXPECT_EQ(g.u32(o + v.offset + 4), 0u) << at;
        EXPECT_EQ(int32_t(g.u32(o + v.offset + 8)), Duration(v.v, v.k)) << at;
        break;
    }
  }
  (void)t;
}

TEST_F(DisplayConstruction, CatalogueRowsGiveTheirTableBlockRenderStatesAndStartValues) {
  LoadPack();
  for (const CatalogueCase& c : kCatalogue) {
    std::string what = "class " + std::to_string(c.number) + " r4 " + std::to_string(c.r4) +
                       " mode " + std::to_string(c.mode);
    // Has to come before Build, since some constructors choose by display mode: class 51 binds
    // block 91 in mode 1 and block 90 in mode 2.
    SetDisplayMode(c.mode);
    GuestAddr o = Build(c.constructor, c.size, c.r4);
    EXPECT_EQ(g().u32(o), c.vtable) << what;
    EXPECT_EQ(Block(o), c.block) << what;
    // Rows without a block have no header to take a height from. Otherwise block 84 must leave 184
    // at +76.
    if (c.block >= 0) {
      EXPECT_EQ(g().u32(o + 76), 100u + uint32_t(c.block)) << what;
    }
    if (c.blend == 'D') {
      EXPECT_TRUE(Additive(o)) << what;
    } else if (c.blend == 'A') {
      EXPECT_TRUE(Alpha(o)) << what;
    }
    EXPECT_EQ(SamplerReset(o), c.sampler) << what;
    EXPECT_EQ(g().u32(o + 4), c.layer) << what;
    // Vertex 0 and the last vertex word before the class's fields hold the default.
    EXPECT_EQ(g().f32(o + 160), kZ) << what;
    ExpectValues(*this, g(), o, c, what);
    // Nothing past the class's size is touched.
    EXPECT_EQ(g().u32(o + c.size), kJunk) << what;
  }
}

// LoadPack is left out, so texture lookups find no pack. The table and start values must come out
// the same as with one, and only the block word stays zero.
TEST_F(DisplayConstruction, WithoutAPackEveryConstructorStillBuildsItsObject) {
  for (const CatalogueCase& c : kCatalogue) {
    std::string what = "class " + std::to_string(c.number);
    SetDisplayMode(c.mode);
    GuestAddr o = Build(c.constructor, c.size, c.r4);
    EXPECT_EQ(g().u32(o), c.vtable) << what;
    EXPECT_EQ(g().u32(o + 12), 0u) << what;
    ExpectValues(*this, g(), o, c, what);
  }
}

TEST_F(DisplayConstruction, SixWayKindsPickTheirBlocks) {
  LoadPack();
  // Kinds 0, 2, 12 and -1 all end at block 60, so a kind without a block of its own falls back to
  // the first instead of reading past a table.
  const std::pair<int32_t, int32_t> kinds[] = {{0, 60}, {1, 61},  {2, 60},  {3, 62}, {5, 63},
                                               {6, 64}, {11, 65}, {12, 60}, {-1, 60}};
  for (auto [kind, block] : kinds) {
    // A kind of -1 travels as 0xFFFFFFFF in the unsigned register argument.
    GuestAddr o = Build(0x824840F0, 224, uint32_t(kind));
    EXPECT_EQ(Block(o), block) << "kind " << kind;
    EXPECT_TRUE(Additive(o)) << "kind " << kind;
  }
}

TEST_F(DisplayConstruction, Class22TakesItsKindFromR5AndItsIndexFromR4) {
  LoadPack();
  struct Case {
    int32_t kind;
    int32_t block;
    bool alpha;
  };
  // Kinds 0, 3, 5 and 11 have their own blocks; 1, 12 and -1 fall back to 33. Only kind 11 leaves
  // additive blending for alpha.
  for (Case c : {Case{0, 32, false}, Case{3, 34, false}, Case{5, 35, false}, Case{11, 36, true},
                 Case{12, 33, false}, Case{1, 33, false}, Case{-1, 33, false}}) {
    // The index 2 goes in r4 and the kind in r5. Using different values for most kinds would
    // expose the two being swapped.
    GuestAddr o = Build(0x82483480, 224, 2, uint32_t(c.kind));
    EXPECT_EQ(Block(o), c.block) << "kind " << c.kind;
    EXPECT_EQ(Alpha(o), c.alpha) << "kind " << c.kind;
    EXPECT_EQ(g().u32(o + 208), 2u);
    // Index 2 picks the third table entry: 3192 x 4 + 2 = 12770.
    EXPECT_EQ(int32_t(g().u32(o + 216)), Duration(0x82013C78, 2));
  }
  // The variants pass their index and the kind they are given.
  const std::pair<uint32_t, uint32_t> variants[] = {
      {0x82483608, 0}, {0x82483650, 1}, {0x82483698, 2}};
  for (auto [address, k] : variants) {
    // These entry points take the kind in r4 and fix the index themselves. Passing 11 must give
    // block 36, the same as kind 11 passed through r5 above.
    GuestAddr o = Build(address, 224, 11);
    EXPECT_EQ(g().u32(o), 0x820128A4u);
    EXPECT_EQ(g().u32(o + 208), k);
    EXPECT_EQ(Block(o), 36);
  }
  for (auto [address, k] :
       {std::pair<uint32_t, uint32_t>{0x82483370, 0}, {0x824833B0, 1}, {0x824833F0, 2}}) {
    // The same pattern for class 21, whose index is likewise fixed by the entry point; r4 is left
    // at 0, so indices 1 and 2 cannot have come from it.
    GuestAddr o = Build(address, 1704);
    EXPECT_EQ(g().u32(o), 0x8201286Cu);
    EXPECT_EQ(g().u32(o + 208), k);
    EXPECT_EQ(int32_t(g().u32(o + 216)), Duration(0x82013C58, k));
  }
}

TEST_F(DisplayConstruction, Class2VariantsBindByDisplayMode) {
  LoadPack();
  struct Case {
    uint32_t address;
    uint32_t r4;
    uint8_t mode;
    int32_t block;
    bool additive;
    uint8_t byte452;
  };
  // The same entry point can give different blocks: 0x82481DF0 with r4 3 binds 27 in mode 1 but 19
  // in mode 0, and r4 2 in mode 1 binds 24. The last column separates the entry points that leave
  // byte 452 at 1 from those that clear it.
  const Case cases[] = {
      {0x82481DF0, 3, 1, 27, true, 1},  {0x82481DF0, 2, 1, 24, true, 1},
      {0x82481DF0, 3, 0, 19, false, 1}, {0x82481E98, 0, 1, 25, true, 1},
      {0x82481F20, 0, 2, 21, false, 1}, {0x82481FA8, 0, 1, 25, true, 0},
      {0x82481FA8, 0, 0, 22, false, 0}, {0x82482038, 0, 1, 25, true, 0},
      {0x82482038, 0, 0, 23, true, 0},
  };
  for (const Case& c : cases) {
    SetDisplayMode(c.mode);
    GuestAddr o = Build(c.address, 456, c.r4);
    std::string what = std::to_string(c.address) + " mode " + std::to_string(c.mode);
    EXPECT_EQ(g().u32(o), 0x8201243Cu) << what;
    EXPECT_EQ(Block(o), c.block) << what;
    EXPECT_EQ(Additive(o), c.additive) << what;
    // Mode 1 is the only mode here that resets the sampler, whichever entry point is used.
    EXPECT_EQ(SamplerReset(o), c.mode == 1) << what;
    EXPECT_EQ(g().u8(o + 452), c.byte452) << what;
  }
}

TEST_F(DisplayConstruction, Class15VariantsBindTheirBlocks) {
  LoadPack();
  GuestAddr a = Build(0x82482B70, 220);
  EXPECT_EQ(Block(a), 17);
  EXPECT_EQ(g().f32(a + 52), Encode(0x8200ECB4));
  GuestAddr b = Build(0x82482BD0, 220);
  EXPECT_EQ(Block(b), 15);
  EXPECT_TRUE(Alpha(b));
  GuestAddr c = Build(0x82482C20, 220);
  EXPECT_EQ(Block(c), 18);
  EXPECT_TRUE(Additive(c));
  // The three entry points differ in block and render state but build the same class, so they
  // share one table.
  for (GuestAddr o : {a, b, c}) EXPECT_EQ(g().u32(o), 0x82012718u);
}

TEST_F(DisplayConstruction, RandomDrawsFollowTheEarlierStores) {
  // Class 10: +224 is stored before the draw; the cell lies below the count word (9).
  draws_ = {0xFFFFFFFFu};
  // Allocated apart from construction so that the draw hook can already refer to the object's
  // address.
  GuestAddr o = Junk(232);
  uint32_t at_draw = 0;
  // Copies the field while the constructor is waiting for its draw, which shows that the store
  // came first and not merely that it happened.
  on_draw_ = [&] { at_draw = g().u32(o + 224); };
  BuildAt(o, 0x824825C0);
  // The hook holds references to locals, and later draws would otherwise overwrite what it
  // recorded.
  on_draw_ = nullptr;
  // Compares raw bits with the image word, since the hook read the field as an integer.
  EXPECT_EQ(at_draw, g().u32(0x82000B48));
  EXPECT_EQ(g().f32(o + 224), kZ);
  // The largest possible draw lands on the highest value below the count of 9.
  EXPECT_EQ(g().u32(o + 228), 8u);
  // Class 11 reads the same count word.
  draws_ = {0x80000000u};
  next_ = 0;
  o = Build(0x82482670, 360);
  // Half of 9 is 4.5, which is cut to 4.
  EXPECT_EQ(g().u32(o + 356), 4u);
  // Class 13 draws below half its count: 7 gives 3, 8 gives 4.
  for (auto [count, below] : {std::pair<uint32_t, uint32_t>{7, 3}, {8, 4}}) {
    image().U32(0x82013C3C, count);
    draws_ = {0xFFFFFFFFu};
    next_ = 0;
    o = Build(0x824828C0, 240);
    // The count is halved with the remainder dropped, and the largest draw gives one less than
    // that: 7 leads to 2 and 8 leads to 3.
    EXPECT_EQ(g().u32(o + 228), below - 1) << count;
    EXPECT_EQ(g().u32(o + 232), 3u);
  }
}

TEST_F(DisplayConstruction, Class19ParticlesStartWaitingAlongRandomDirections) {
  LoadPack();
  // Particle 0: delay 11 of 12, size fraction 1/2, angle fraction 1/4.
  draws_ = {0xF0000000u, 0x80000000u, 0x40000000u};
  GuestAddr o = Build(0x82482FA8, 1480);
  EXPECT_EQ(g().u32(o), 0x820127FCu);
  EXPECT_EQ(Block(o), 9);
  EXPECT_TRUE(Additive(o));
  EXPECT_EQ(g().u8(o + 928), 11);
  EXPECT_EQ(g().u8(o + 929), 0);
  EXPECT_EQ(g().u8(o + 930), 0);
  EXPECT_EQ(g().f32(o + 932), kZ);
  // With the encoded constants this is 722 x 0.5 + 919 = 1280, so the drawn fraction is scaled
  // first and the base added afterwards.
  float size = Encode(0x82000B44) * 0.5f + Encode(0x82000E58);
  float angle = Encode(0x82000D80) * 0.25f;
  EXPECT_EQ(g().f32(o + 936), size);
  EXPECT_EQ(g().f32(o + 940), angle);
  EXPECT_EQ(g().f32(o + 944), Encode(0x82000B44));
  // The angle is converted by the image constant before it reaches the cosine and sine.
  float theta = angle * g().f32(0x820011B8);
  float d = Encode(0x820127F8) * size;
  // The product is formed in double and rounded once at the end. Doing it in float could differ in
  // the last bit, and the comparison is exact.
  EXPECT_EQ(g().f32(o + 948), float(double(d) * std::cos(double(theta))));
  EXPECT_EQ(g().f32(o + 952), float(double(d) * std::sin(double(theta))));
  // The later particles drew 0 throughout.
  EXPECT_EQ(g().u8(o + 928 + 28), 0);
  // The member picture and the centre scale.
  EXPECT_EQ(g().u32(o + 1264), 0x820127C0u);
  // The member carries the table and block of class 18, as its catalogue row lists them.
  EXPECT_EQ(g().u32(o + 1264 + 12) - pack_ - kDirectory, 64u * 31);
  EXPECT_EQ(g().f32(o + 1476), Encode(0x82000B44));
  EXPECT_EQ(g().f32(o + 1304), Encode(0x82000B44));
  EXPECT_EQ(g().f32(o + 1308), Encode(0x82000DC0));
  EXPECT_EQ(g().f32(o + 1316), Encode(0x82000D90));
  // Twelve particles times three draws; the count includes those answered with 0 after the script
  // ended.
  EXPECT_EQ(next_, 36u);  // three draws a particle
}

TEST_F(DisplayConstruction, Class55BuildsItsBackdropBehindThePanel) {
  LoadPack();
  GuestAddr o = Build(0x82485638, 392);
  // The member object starts at +208, and its fields are checked below at the usual display
  // offsets from here.
  GuestAddr m = o + 208;
  EXPECT_EQ(g().u32(o), 0x82012FF0u);
  EXPECT_EQ(Block(o), 89);
  EXPECT_EQ(g().u32(o + 4), 11u);
  EXPECT_EQ(int32_t(g().u32(o + 8)), -100);
  EXPECT_EQ(g().u32(m + 4), 11u);
  // Both objects share layer 11, so the word at +8 is what tells them apart: -100 for the outer
  // object and -99 for the member.
  EXPECT_EQ(int32_t(g().u32(m + 8)), -99);
  EXPECT_EQ(g().f32(o + 132), Encode(0x82000D84));
  EXPECT_EQ(g().f32(o + 136), Encode(0x82000D80));
  EXPECT_EQ(g().f32(o + 52), kZ);
  EXPECT_EQ(g().f32(m + 124), Encode(0x82000B44));
  EXPECT_EQ(g().f32(m + 128), kZ);
  // Placed at the screen centre with the height of block 89 (189 texels).
  EXPECT_EQ(g().f32(m + 116), Encode(0x82000D84));
  EXPECT_EQ(g().f32(m + 120), Encode(0x82000D80));
  EXPECT_EQ(g().f32(m + 140), Encode(0x82012FEC));
  // The height comes from the bound block's header, so this also depends on the block having been
  // bound before the member was sized.
  EXPECT_EQ(g().f32(m + 144), 189.0f * Encode(0x82000E8C));
  EXPECT_EQ(g().u8(o + 356 + 7), 1);  // the latch's first flag: state 0's entry runs first
  EXPECT_EQ(g().u32(o + 368), 0x82001008u);
  EXPECT_EQ(g().f32(o + 384), kZ);
  EXPECT_EQ(g().u8(o + 388), 0);
  // The object ends at +392, and this first filler word must be intact.
  EXPECT_EQ(g().u32(o + 392), kJunk);
}

TEST_F(DisplayConstruction, VectorClassesStartEmpty) {
  LoadPack();
  // Class 57: untextured in display mode 1, block 3 otherwise; its allocator words are kept.
  for (uint8_t mode : {1, 0}) {
    SetDisplayMode(mode);
    // The script is refilled for each pass; the first pass has already used up its one word.
    draws_ = {0xFFFFFFFFu};
    next_ = 0;
    GuestAddr o = Build(0x82485E88, 212);
    EXPECT_EQ(g().u32(o), 0x82013060u);
    EXPECT_EQ(Block(o), mode == 1 ? -1 : 3);
    // The word at +124 follows the texture: 1 when no block is bound and 3 when one is.
    EXPECT_EQ(g().u32(o + 124), mode == 1 ? 1u : 3u);
    EXPECT_EQ(g().f32(o + 40), Encode(mode == 1 ? 0x82000B44 : 0x82000D90));
    for (uint32_t w : {160u, 164u, 168u, 176u, 184u, 192u, 200u}) EXPECT_EQ(g().u32(o + w), 0u);
    // The filler must survive here: the constructor leaves this word unwritten while it clears its
    // neighbours at +168 and +176.
    EXPECT_EQ(g().u32(o + 172), kJunk);
    EXPECT_EQ(g().u32(o + 92), 0u);
    EXPECT_TRUE(Additive(o));
    EXPECT_EQ(g().u32(o + 208), 4u);  // below the five trail styles
  }
  // Class 58 never binds a block.
  SetDisplayMode(0);
  GuestAddr l = Build(0x82485F90, 216);
  EXPECT_EQ(Block(l), -1);
  EXPECT_EQ(g().u32(l + 168), 0xFFFFFFFFu);
  EXPECT_EQ(g().u32(l + 180), 0xFFFFFFFFu);
  EXPECT_EQ(g().u32(l + 184), 0u);
  EXPECT_EQ(g().u32(l + 124), 1u);
  EXPECT_EQ(g().u32(l + 128), 0u);
  EXPECT_EQ(g().f32(l + 200), kZ);
  // Class 59's three constructors.
  struct Case {
    uint32_t address;
    int32_t block;
    uint32_t cell;
    bool additive;
  };
  // The entry points differ in block, blend and the guest address stored at +192; the first two
  // share that address.
  for (Case c : {Case{0x82486080, 10, 0x829ABA58, false}, Case{0x82486100, 13, 0x829ABA58, false},
                 Case{0x82486180, 31, 0x829ABED8, true}}) {
    GuestAddr o = Build(c.address, 196);
    EXPECT_EQ(g().u32(o), 0x820130D0u);
    EXPECT_EQ(g().u32(o + 4), 2u);
    EXPECT_EQ(Block(o), c.block);
    EXPECT_EQ(g().u32(o + 192), c.cell);
    EXPECT_EQ(Additive(o), c.additive);
    EXPECT_EQ(g().u32(o + 160), 0u);
  }
}

TEST_F(DisplayConstruction, Class46EndsWithItsBurstReset) {
  LoadPack();
  // Only the low byte of 0x101 is 1 in the sense of class 44's variants, and byte +1873 is
  // expected to be 1 as well.
  GuestAddr o = Build(0x824848F0, 1876, 0x101);
  EXPECT_EQ(g().u32(o), 0x82012DE4u);
  EXPECT_EQ(Block(o), 82);
  EXPECT_EQ(g().u8(o + 1873), 1);
  EXPECT_EQ(g().u32(o + 1856), 0x82001008u);
  EXPECT_EQ(g().f32(o + 1444), kZ);
  EXPECT_TRUE(SamplerReset(o));
  // The reset's start: mark and length 32, a cell of 1 to 6 for every spark.
  EXPECT_EQ(g().u32(o + 1860), 32u);
  EXPECT_EQ(g().u32(o + 1864), 32u);
  for (uint32_t i = 0; i < 20; ++i) {
    // Twenty words of 4 bytes run from +1776 to +1856, where the field checked above begins. The
    // test accepts any cell from 1 to 6, both ends included, and does not pin which one a draw
    // gives.
    uint32_t cell = g().u32(o + 1776 + 4 * i);
    EXPECT_TRUE(cell >= 1 && cell <= 6) << i;
  }
}

}  // namespace
}  // namespace qf::test
