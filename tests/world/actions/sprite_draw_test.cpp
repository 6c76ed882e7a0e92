/*
 * Checks what Fighter::PrepareSpriteDraw writes into a fighter's sprite (colours, sort key, flip,
 * palette word and scale) and that it then registers the sprite for drawing. The fixture plants
 * the float constants in the image and gives the sprite a table of recording fakes, so tests see
 * both the stored fields and the order of the virtual calls. Inputs are mostly powers of two,
 * which keeps the float comparisons exact.
 */
#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/actions/fighter_colour.h"
#include "world/fighters/fighter_progress.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using rex::ppc::MulS;

// These are 1/16 and 1/64, so a burst of 3 gives 0.1875 and a wait of 40 gives 0.625 without
// rounding.
constexpr float kBurstStep = 0.0625f, kWaitStep = 0.015625f;

// A fighter whose sprite's table records slot 6 and the two pass questions RegisterDrawable
// asks, with the sort key as slot 6 saw it.
class SpriteDrawTest : public SlotFighterTest {
 protected:
  SpriteDrawTest() {
    image().F32(kBurstFlashStep, kBurstStep);
    image().F32(kWaitFlashStep, kWaitStep);
    image().F32(addr::kPortionScale, 0.5f);
    image().F32(addr::kFloat82000E7C, 0.75f);
    f_ = NewFighter();
    // Just three of the eight entries are filled, so a call through another slot would not reach a
    // fake.
    GuestAddr table = Alloc(4 * 8);
    for (uint32_t slot : {Drawable::kSlotInFirstPass, Drawable::kSlotInSecondPass,
                          Fighter::kSpriteSlotPrepareDraw}) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, slot](Guest g) {
        sprite_calls_.push_back(slot);
        EXPECT_EQ(g.ctx.r3.u32, rex::AddrOf(f_, &Fighter::sprite));
        // Copied during the call, which shows whether the key was already stored when slot 6 ran.
        if (slot == Fighter::kSpriteSlotPrepareDraw) key_at_slot6_ = F(f_).sprite.base.sortKey;
        // A zero answers no to both pass questions; the second is asked all the same.
        g.ctx.r3.u64 = 0;
      });
      g().set_u32(table + 4 * slot, fake);
    }
    F(f_).sprite.base.vtable = table;
    F(f_).object.body.scale = 256;
    F(f_).object.body.scaleX = 256;
    F(f_).object.body.scaleY = 256;
    F(f_).viewScale = 1.0f;
    F(f_).darkeningFactor = 0.5f;
    F(f_).greyLevel = 0.375f;
    Vec4& base = F(f_).vector1776;
    base.r = base.g = base.b = base.a = 0.5f;
    // The material is this vector times vector1776: (2, 4, 8, 1) * 0.5 = (1, 2, 4, 0.5).
    auto& scene = g().ref<SceneWork>(GetSceneWork(g())).vectors[3];
    scene[0] = 2.0f, scene[1] = 4.0f, scene[2] = 8.0f, scene[3] = 1.0f;
  }
  void Draw() { Fighter::PrepareSpriteDraw(g(), f_); }
  std::array<float, 4> Material() {
    const auto& c = F(f_).sprite.base.colour;
    return {c[0], c[1], c[2], c[3]};
  }
  std::array<float, 3> SpriteRgb() {
    const auto& c = F(f_).sprite.colourB;
    return {c[0], c[1], c[2]};
  }

  GuestAddr f_;
  std::vector<uint32_t> sprite_calls_;
  int32_t key_at_slot6_ = 0;
};

// The cases go down the priority order: grey, down, burst, wait. Each leaves the lower ones set,
// so a win shows that the rest were ignored. Down halves the material's RGB by darkeningFactor and
// keeps its alpha. A negative wait (0xFFF0 is -16) counts as none.
TEST_F(SpriteDrawTest, OneColourOverrideByPriority) {
  const std::array<float, 4> material = {1.0f, 2.0f, 4.0f, 0.5f};
  const std::array<float, 3> faded = {0.25f, 0.25f, 0.25f};
  struct Case {
    const char* name;
    uint8_t grey, down;
    int8_t burst;
    int16_t wait;
    std::array<float, 4> material;
    std::array<float, 3> rgb;
  };
  const float b3 = MulS(3.0f, kBurstStep), w40 = MulS(40.0f, kWaitStep);
  for (const Case& c : {
           Case{"grey", 1, 1, 3, 40, material, {0.375f, 0.375f, 0.375f}},
           Case{"down scales the material RGB only", 0, 1, 3, 40, {0.5f, 1.0f, 2.0f, 0.5f}, faded},
           Case{"burst", 0, 0, 3, 40, material, {b3, b3, b3}},
           Case{"wait", 0, 0, 0, 40, material, {w40, w40, w40}},
           Case{"negative wait", 0, 0, 0, int16_t(0xFFF0), material, faded},
       }) {
    // Draw() may overwrite these, so they are reset for each case; 0.25 afterwards means that no
    // override touched them.
    auto& s = F(f_).sprite.colourB;
    s[0] = s[1] = s[2] = 0.25f;
    F(f_).greyOverride = c.grey;
    F(f_).down = c.down;
    F(f_).countdown1865 = c.burst;
    F(f_).countdown1866 = c.wait;
    Draw();
    EXPECT_EQ(Material(), c.material) << c.name;
    EXPECT_EQ(SpriteRgb(), c.rgb) << c.name;
  }
}

TEST_F(SpriteDrawTest, SortKeyFlipAndPaletteWordBeforeSlotSixThenRegistered) {
  F(f_).object.body.position[2] = Fixed16(16);
  F(f_).object.body.drawLayer = -1;
  F(f_).object.body.facing = 2;
  F(f_).object.word340 = 0xABCD;
  Draw();
  // Depth 16 is 0x100000 in 16.16, and the layer is subtracted: 0x100000 - (-1) = 0x100001.
  EXPECT_EQ(F(f_).sprite.base.sortKey, 0x100001);
  EXPECT_EQ(key_at_slot6_, 0x100001);
  // Facing 2 is stored as 1, not copied.
  EXPECT_EQ(F(f_).sprite.flipX, 1);
  EXPECT_EQ(F(f_).sprite.paletteSelect, 0xABCDu);
  EXPECT_EQ(sprite_calls_,
            (std::vector<uint32_t>{Fighter::kSpriteSlotPrepareDraw, Drawable::kSlotInFirstPass,
                                   Drawable::kSlotInSecondPass}));
  F(f_).object.body.facing = 0;
  Draw();
  EXPECT_EQ(F(f_).sprite.flipX, 0);
}

TEST_F(SpriteDrawTest, DisplayModeOneScalesByTheScaleWordThenTheMultiplier) {
  // A view in which the projected scale is a number.
  image().F32(kDepthScale, 0.001f);
  auto& view = g().ref<ScaleRecord>(GlobalRecordAddress(GlobalRecord::kScaleRecord));
  view.halfWidth = 512 * 0x10000;
  view.ratio = 300.0f;
  F(f_).object.body.position[2] = Fixed16(32);
  // The first draw, in the default display mode, gives the baseline that mode 1 is measured
  // against.
  Draw();
  const float x0 = F(f_).sprite.scale.x, y0 = F(f_).sprite.scale.y;
  // With a zero baseline both sides below would be 0 and the comparison would prove nothing.
  ASSERT_NE(x0, 0.0f);
  g().ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings)).displayMode = 1;
  F(f_).viewScale = 2.0f;
  Draw();
  // This is 0.75 * (256 * 0.5) = 96, and the view scale of 2 is applied last. MulS rounds to
  // single precision at each step, so the grouping has to match the code's.
  const float s = MulS(0.75f, MulS(256.0f, 0.5f));
  EXPECT_EQ(F(f_).sprite.scale.x, MulS(MulS(x0, s), 2.0f));
  EXPECT_EQ(F(f_).sprite.scale.y, MulS(MulS(y0, s), 2.0f));
}

}  // namespace
}  // namespace qf::test
