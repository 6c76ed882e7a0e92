/*
 * Runs single methods of effect objects in emulated guest memory and compares the members they
 * leave with values worked out by hand. A test takes an object from the fixture or a constructor,
 * sets the members the method reads, calls it by its C++ name or its guest address, and reads the
 * members back. Draws are followed through the slot calls they cause, so that record is cleared
 * between draws. The image floats are stored by the fixture's constructor before a test body runs.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/maths/vector_routines.h"
#include "core/records/settings.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/display/display_construction.h"
#include "world/display/display_effect_constants.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawn_rows.h"
#include "world/fighter_services/view_projection.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using rex::ppc::MulS;

class FamilyBMethodTest : public EffectTest {
 protected:
  // The expected values below rest on these numbers, so both change together: the level step of
  // 0.2 makes a fade over five updates start at 5 * 0.2 = 1, and the shrink step of 0.125 gives
  // 0.875 with seven updates left.
  FamilyBMethodTest() {
    image().F32(kSoundLevelStep, 0.2f);
    image().F32(kAttackAngleFactor, 0.25f);
    image().F32(display_effects::kParticleShrinkStep, 0.125f);
    image().F32(addr::kHalf, 0.5f);
    image().F32(addr::kOne, 1.0f);
    image().F32(kScaledSpriteGlowLevel, 0.625f);
  }
  float DisplayAlpha(GuestAddr o) { return Display(o).base.colourA[3]; }
  size_t ObjectsInCategory0() {
    size_t n = 0;
    GuestAddr node = g().ref<OrderedListHead>(g().u32(kCategoryArrayAddress)).first;
    for (; node != 0; node = g().ref<ListNode>(node).next) ++n;
    return n;
  }
  // The object of the last node of category 0 (effects register last).
  GuestAddr LastInCategory0() {
    // The list must hold a node, because the last address found is read as one; the caller asserts
    // the count first.
    GuestAddr node = g().ref<OrderedListHead>(g().u32(kCategoryArrayAddress)).first, last = 0;
    for (; node != 0; node = g().ref<ListNode>(node).next) last = node;
    return g().ref<ListNode>(last).owner;
  }
};

// --- Member access and the remap syncs ---------------------------------------------------------

TEST_F(FamilyBMethodTest, RemapSyncsClampTheDisplayFrameBothWaysThenToTheAnimation) {
  struct Row {
    GuestAddr address, table;
    int32_t last;
  };
  // Written out by hand from the classes' image tables.
  const Row rows[] = {{0x82449C30, 0x8200EAC4, 29},
                      {0x8244AF60, 0x8200F130, 17},
                      {0x8244B120, 0x8200F1E0, 17},
                      {0x8244B280, 0x8200F294, 7}};
  int32_t display_frame = 0;
  AnswerSlot(DisplayObject::kSlotGetFrame, [&](GuestAddr) { return uint32_t(display_frame); });
  for (const Row& r : rows) {
    SCOPED_TRACE(r.address);
    // Entry i holds i % 4; the last entry 6; a word before the table would hold 2.
    for (int32_t i = 0; i <= r.last; ++i) g().set_u16(r.table + 2u * uint32_t(i), uint16_t(i % 4));
    // The fill has to come first, since i % 4 would leave 1 or 3 here. The 6 occurs nowhere else
    // in the table, so a result of 4 shows both clamps at work: first to the last entry, then from
    // 6 to the highest of five frames.
    g().set_u16(r.table + 2u * uint32_t(r.last), 6);
    g().set_u16(r.table - 2, 2);
    GuestAddr o = NewSpriteEffect();
    GiveSpriteAnimations(o + 388, {5, 0});
    struct Case {
      int32_t animation, display, expected;
    };
    // Above the clamp: the last entry (6, past the 5 frames: frame 4); the last entry itself; a
    // negative frame reads entry 0; an empty animation leaves the frame (9).
    for (const Case& c : {Case{0, 3, 3}, Case{0, r.last + 5, 4}, Case{0, r.last, 4}, Case{0, -1, 0},
                          Case{1, 1, 9}}) {
      auto& s = Sprite(o).base;
      s.animation = c.animation;
      s.frame = 9;
      display_frame = c.display;
      rex::CallGuest<void>(g(), r.address, o);
      EXPECT_EQ(s.frame, c.expected) << "display frame " << c.display;
    }
  }
}

TEST_F(FamilyBMethodTest, GettersAnswerTheirMembersAndTheLayerWritesTwoWordsOnly) {
  GuestAddr o = NewSpriteEffect();
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), GetDisplayAt916Address, o), o + 916);
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), GetDisplayAt756Address, o), o + 756);
  std::vector<uint8_t> before(g().host(o), g().host(o) + 1140);
  rex::CallGuest<void>(g(), SetMembersDrawLayerAddress, o, 0xA1B2C3D4u);
  std::vector<uint8_t> after(g().host(o), g().host(o) + 1140);
  EXPECT_EQ(g().u32(o + 920), 0xA1B2C3D4u);
  EXPECT_EQ(g().u32(o + 392), 0xA1B2C3D4u);
  for (uint32_t i = 0; i < 1140; ++i) {
    // The two stores cover bytes 392 to 395 and 920 to 923, the second words of the members at 388
    // and 916; the other 1132 bytes must match the copy taken before the call.
    if ((i >= 920 && i < 924) || (i >= 392 && i < 396)) continue;
    ASSERT_EQ(after[i], before[i]) << "+" << i;
  }
  g().ref<EffectB16Rotation>(o).rotation = 1.5f;
  EXPECT_EQ(rex::CallGuest<double>(g(), EffectB16::GetRotationAddress, o), 1.5);
}

// --- Draws --------------------------------------------------------------------------------------

TEST_F(FamilyBMethodTest, DisplayOnlyAndB13DrawsNeverShowInTheSameMode) {
  // 628 bytes leave 240 after offset 388, exactly the range cleared next. The table word is stored
  // after the clearing, or the member would have no table for the draw's slot calls.
  GuestAddr d = NewEffect(628);
  std::memset(g().host(d + 388), 0, 240);
  g().set_u32(d + 388, display_table_);
  GuestAddr b13 = NewSpriteEffect();
  for (GuestAddr o : {d, b13}) {
    Body(o).position[2] = 0x300;
    Body(o).drawLayer = -1;
  }
  for (uint8_t mode : {0, 1, 2}) {
    for (uint8_t facing : {0, 2, 255}) {
      SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " facing " << int(facing));
      SetDisplayMode(mode);
      Body(d).facing = facing;
      Body(b13).facing = facing;
      object_calls_.clear();
      DrawDisplayAt388UnlessMode1(g(), d);
      EffectB13::Draw(g(), b13);
      DrawDisplayAt388(g(), d);
      // The draws register in call order. Mode 1 gives the sprite and then the display; modes 0
      // and 2 give the display twice, because the B13 draw then registers nothing.
      std::vector<GuestAddr> want;
      if (mode != 1) want.push_back(d + 388);
      if (mode == 1) want.push_back(b13 + 388);
      want.push_back(d + 388);
      EXPECT_EQ(Registered(), want);
      EXPECT_EQ(ObjectCallsOf(GraphicsObject::kSlotUpdateVertices).size(), 2u)
          << "the member is placed also when not registered";
      EXPECT_EQ(ObjectCallsOf(Fighter::kSpriteSlotPrepareDraw).size(), 1u);
      // A facing of 2 or 255 also gives 1, so the flag tells zero from non-zero and does not copy
      // the facing.
      EXPECT_EQ(g().u8(d + 544), facing != 0 ? 1 : 0);
      EXPECT_EQ(Sprite(b13).flipX, facing != 0 ? 1 : 0);
      EXPECT_EQ(g().u32(d + 396), 0x301u) << "z + 1 for a bias of -1";
      EXPECT_EQ(Sprite(b13).base.sortKey, 0x301);
    }
  }
  GuestAddr out = Alloc(8);
  ComputeObjectViewPositionB(g(), b13, out);
  EXPECT_EQ(Sprite(b13).scale.x, MulS(g().ref<Vec2>(out).x, kK2));
}

TEST_F(FamilyBMethodTest, ScaledSpriteTakesItsFactorAndInModeOneTheScalesAndAHalfWhite) {
  GuestAddr o = NewSpriteEffect();
  g().ref<ScaledSpriteEffect>(o).sizeFactor = 2.0f;
  Body(o).scaleX = 512;
  Body(o).scaleY = 128;
  GuestAddr out = Alloc(8);
  ComputeObjectViewPositionB(g(), o, out);
  const Vec2 p = g().ref<Vec2>(out);
  const float px = MulS(p.x, 2.0f), py = MulS(p.y, 2.0f);

  SetDisplayMode(0);
  DrawScaledSpriteAt388(g(), o);
  EXPECT_EQ(Sprite(o).scale.x, px);
  EXPECT_EQ(Sprite(o).colourB[0], 0.625f);
  EXPECT_EQ(Sprite(o).colourB[2], 1.0f);
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{o + 388});

  SetDisplayMode(1);
  object_calls_.clear();
  DrawScaledSpriteAt388(g(), o);
  // The comparison is exact, so the factors are multiplied in this order, rounding after each
  // step; another grouping could differ in the last bit.
  EXPECT_EQ(Sprite(o).scale.x, MulS(MulS(MulS(512.0f, kK1), px), kK2));
  EXPECT_EQ(Sprite(o).scale.y, MulS(MulS(MulS(128.0f, kK1), py), kK2));
  EXPECT_EQ(Sprite(o).base.colour[0], 1.0f);
  EXPECT_EQ(Sprite(o).base.colour[3], 0.5f);
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{o + 388});
}

// --- Steps --------------------------------------------------------------------------------------

TEST_F(FamilyBMethodTest, B09GrowsForFifteenUpdatesFadesInTheLastFiveAndEndsAtTheSixteenth) {
  // The timer counts down from 16 while both scale factors gain 16 an update, reaching 240 at the
  // fifteenth. The sixteenth brings the timer to 0, which ends the effect before the scales are
  // touched.
  GuestAddr o = NewSpriteEffect();
  Body(o).actionTimer = 16;
  Body(o).scaleFactorX = 0;
  Body(o).scaleFactorY = 0;
  for (int u = 1; u <= 16; ++u) {
    // Reset before each update, so that a 7 afterwards means no fade was written. At update 10 the
    // timer is 6 and the 7 stays; at update 11 it is 5 and the alpha is 1; at update 15 the alpha
    // is 0.2.
    Display(o).base.colourA[3] = 7.0f;
    EffectB09::Step(g(), o);
    int t = 16 - u;
    if (u == 16) {
      EXPECT_EQ(Obj(o).finished, 1);
      EXPECT_EQ(Body(o).scaleFactorX, 240) << "the last update leaves the scales";
      break;
    }
    EXPECT_EQ(Obj(o).finished, 0) << u;
    EXPECT_EQ(Body(o).scaleFactorX, 16 * u);
    EXPECT_EQ(Body(o).scaleFactorY, 16 * u);
    float want = t <= 5 ? MulS(float(t), 0.2f) : 7.0f;  // LerpFloat from 0 toward 1
    EXPECT_NEAR(DisplayAlpha(o), want, 1e-6) << "update " << u;
  }
  // The end is tested after the decrement and takes in values below 0: a start of 1 becomes 0, a
  // start of 0 becomes -1, and both finish with the scale left at 5.
  for (int16_t start : {1, 0}) {
    GuestAddr e = NewSpriteEffect();
    Body(e).actionTimer = start;
    Body(e).scaleFactorX = 5;
    EffectB09::Step(g(), e);
    EXPECT_EQ(Obj(e).finished, 1);
    EXPECT_EQ(Body(e).scaleFactorX, 5);
  }
  GuestAddr w = NewSpriteEffect();
  // Taking 1 from the lowest 16-bit value wraps to 32767, which is above 0, so the effect runs on.
  Body(w).actionTimer = -32768;
  EffectB09::Step(g(), w);
  EXPECT_EQ(Body(w).actionTimer, 32767);
  EXPECT_EQ(Obj(w).finished, 0);
}

TEST_F(FamilyBMethodTest, B14AndB26FadeOverTheirLengthMoveAndStopAtTheFloor) {
  for (bool b14 : {true, false}) {
    SCOPED_TRACE(b14 ? "B14" : "B26");
    auto step = [&](GuestAddr o) {
      if (b14) {
        EffectB14::Step(g(), o);
      } else {
        EffectB26::Update(g(), o);
      }
    };
    // Life 0: finished before any fade or motion.
    GuestAddr z = NewSpriteEffect();
    Body(z).actionTimer = 0;
    Body(z).velocity[0] = Fixed16(1);
    step(z);
    EXPECT_EQ(Obj(z).finished, 1);
    EXPECT_EQ(Body(z).position[0], 0);

    GuestAddr o = NewSpriteEffect();
    auto& f = g().ref<EffectB14Fade>(o);
    f.fade = 1;
    f.length = 4;
    // The alpha is the decremented timer over the length: 3 / 4 = 0.75, then 2 / 4 = 0.5.
    Body(o).actionTimer = 4;
    Body(o).facing = 255;
    Body(o).velocity[0] = Fixed16(1);
    Body(o).acceleration[0] = Fixed16(1);
    // Acceleration joins the velocity before the velocity moves the object. The y speed is 0x8000,
    // 0x10000, 0x18000, so y runs 0x8000, 0x18000, 0x30000: level with the floor the effect goes
    // on, and past it the effect finishes although the timer still stands at 1.
    Body(o).acceleration[1] = Fixed16(0.5);
    EffectBody::Of(Body(o)).floorHeight() = 0x18000;  // the floor
    Sprite(o).base.colour[3] = 9.0f;
    step(o);
    EXPECT_EQ(DisplayAlpha(o), 0.75f);
    EXPECT_EQ(Sprite(o).base.colour[3], b14 ? 1.0f : 9.0f);
    EXPECT_EQ(Body(o).position[0], -0x20000) << "x mirrored by any facing";
    EXPECT_EQ(Body(o).position[1], 0x8000);
    step(o);
    EXPECT_EQ(DisplayAlpha(o), 0.5f);
    EXPECT_EQ(Sprite(o).base.colour[3], b14 ? 0.0f : 9.0f);
    EXPECT_EQ(Body(o).position[1], 0x18000) << "on the floor";
    EXPECT_EQ(Obj(o).finished, 0);
    step(o);
    EXPECT_EQ(Obj(o).finished, 1) << "below the floor";

    // The fade flag with no length: the alpha stays as it was.
    GuestAddr n = NewSpriteEffect();
    g().ref<EffectB14Fade>(n).fade = 1;
    Body(n).actionTimer = 3;
    Display(n).base.colourA[3] = 0.25f;
    step(n);
    EXPECT_EQ(DisplayAlpha(n), 0.25f);
  }
}

TEST_F(FamilyBMethodTest, B16TurnsTowardItsVelocityBeforeAccelerationAndShrinksLate) {
  struct Case {
    int32_t vx, vy, ax;
    int16_t life;
  };
  // The first two cases have an acceleration that would turn the angle if it were added first. The
  // last two stand on either side of the shrink limit: a life of 16 takes 16 off the scale of 256,
  // a life of 17 takes nothing.
  for (const Case& c : {Case{0, 0, 0x50000, 40}, Case{0, 0x10000, 0x50000, 40},
                        Case{0x30000, -0x30000, 0, 16}, Case{-0x10000, 0, 0, 17}}) {
    GuestAddr o = NewEffect(984);
    EffectBody& b = EffectBody::Of(Body(o));
    b.velocity[0] = c.vx;
    b.velocity[1] = c.vy;
    b.acceleration[0] = c.ax;
    b.actionTimer = c.life;
    b.scale = 256;
    b.facing = 1;
    b.floorHeight() = 0x7FFFFFFF;
    // The angle uses the whole parts of the 16.16 velocity, so -0x30000 counts as -3, and the mask
    // brings a negative result into 0 to 1023.
    int32_t a = ComputeShortRatioSteps(g(), int16_t(c.vx >> 16), int16_t(c.vy >> 16)) & 1023;
    EffectB16::Step(g(), o);
    EXPECT_EQ(g().ref<EffectB16Rotation>(o).rotation, MulS(float(a), 0.25f));
    EXPECT_EQ(b.position[0], c.vx + c.ax) << "x not mirrored";
    EXPECT_EQ(b.scale, c.life <= 16 ? 240 : 256);
  }
  EXPECT_EQ(ComputeShortRatioSteps(g(), 0, 0), 0);
}

TEST_F(FamilyBMethodTest, B22ScalesAQuarterInXFadesOverSevenAndHoldsFrameZero) {
  GuestAddr o = NewEffect(EffectB22::kSize);
  for (uint32_t s : EffectB22::kSprites) {
    SpriteObject::Construct(g(), o + s);
    GiveSpriteAnimations(o + s, {4});
    g().ref<SpriteObject>(o + s).frame = 3;
  }
  EffectBody& b = EffectBody::Of(Body(o));
  b.life() = 8;
  b.scale = 256;
  // The third acceleration word is the change of scale here: 256 - 300 = -44. The scale factors
  // count 256 as one, so x gets -44 * 64 / 256 = -11 and y gets -44. The z position moves by the
  // velocity's 2.0 alone.
  b.acceleration[2] = -300;
  b.scaleFactorX = 64;
  b.scaleFactorY = 256;
  b.velocity[0] = Fixed16(1);
  b.velocity[2] = Fixed16(2);
  b.facing = 1;
  EffectB22::Update(g(), o);
  EXPECT_EQ(b.scale, -44) << "may pass below 0";
  EXPECT_EQ(b.scaleX, -11);
  EXPECT_EQ(b.scaleY, -44);
  EXPECT_EQ(g().ref<GraphicsObject>(o + 388).colourA[3], MulS(7.0f, 0.125f));
  EXPECT_EQ(g().ref<GraphicsObject>(o + 600).colourA[3], MulS(7.0f, 0.125f));
  EXPECT_EQ(b.position[0], -0x10000);
  EXPECT_EQ(b.position[2], 0x20000);
  for (uint32_t s : EffectB22::kSprites) EXPECT_EQ(g().ref<SpriteObject>(o + s).frame, 0);
  b.life() = 0;
  EffectB22::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
}

// --- B25 .. B27, B12 and B29 -------------------------------------------------------------------

TEST_F(FamilyBMethodTest, B27FallsFromItsOwnStartAndB26StartsWithoutFade) {
  GuestAddr o = crt::OperatorNew(g(), 1156);
  // Filling with 0xCD makes a member the constructor leaves unset stand out, since none of the
  // expected values is made of that byte.
  std::memset(g().host(o), 0xCD, 1156);
  EffectB27::Construct(g(), o, 0x55);
  const GameObject& go = Obj(o);
  EXPECT_EQ(go.actor.team, 24);
  EXPECT_EQ(go.actor.teamB, 24);
  EXPECT_EQ(go.actor.slotCopy, 31);
  EXPECT_EQ(go.small.boxLists, 255);
  EXPECT_EQ(go.body.acceleration[1], 4096);
  EXPECT_EQ(go.body.scale, 256);
  EXPECT_EQ(EffectBody::Of(go.body).life(), 512);
  EXPECT_EQ(g().u32(o + 920), 3u);
  EXPECT_EQ(g().u32(o + 392), 3u);
  GuestAddr b26 = crt::OperatorNew(g(), 1140);
  std::memset(g().host(b26), 0xCD, 1140);
  EffectB26::Construct(g(), b26, 2);
  // The constructor has to clear both, because bytes left over in the flag and the length would
  // start a fade in the update.
  EXPECT_EQ(g().ref<EffectB14Fade>(b26).fade, 0);
  EXPECT_EQ(g().ref<EffectB14Fade>(b26).length, 0);
}

TEST_F(FamilyBMethodTest, B12AtHalvesTheScaleTowardMinusInfinity) {
  GuestAddr p = Alloc(12);
  g().set_u32(p, 0x10000);
  g().set_u32(p + 4, 0x20000);
  g().set_u32(p + 8, 0x30000);
  // Odd scales tell the two kinds of halving apart: -3 gives -2 when rounded down, where division
  // toward zero would give -1.
  for (auto [scale, want] : {std::pair{3, 1}, {-3, -2}, {5, 2}, {-5, -3}}) {
    GuestAddr o = rex::CallGuest<GuestAddr>(g(), 0x8244E790, p, scale, -7);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(Obj(o).base.vtable, EffectB12::kVTable);
    EXPECT_EQ(g().u32(o + 388),
              display_build::kDisplayConstructors[display_build::RowOf(43)].vtable);
    EXPECT_EQ(Body(o).scale, want) << scale;
    EXPECT_EQ(Body(o).drawLayer, -7);
    EXPECT_EQ(Body(o).position[2], 0x30000);
  }
}

TEST_F(FamilyBMethodTest, B29MakesThreeAtOneXWithLifeFromBitZeroAndStopsAtNoMemory) {
  for (uint32_t flags : {2u, 3u}) {
    GuestAddr last = SpawnEffectB29(g(), 0x50000, flags);
    ASSERT_NE(last, 0u);
    EXPECT_EQ(Obj(last).base.vtable, EffectB29::kVTable);
    EXPECT_EQ(Body(last).actionTimer, int16_t(flags & 1));
    EXPECT_EQ(Body(last).position[0], 0x50000);
    EXPECT_EQ(Body(last).position[1], 0);
    EXPECT_EQ(uint32_t(Body(last).position[2]), 0x012B0000u);
    EXPECT_EQ(Body(last).scale, 32);
    EXPECT_EQ(g().ref<GraphicsObject>(last + 916).colourA[3], 1.0f);
    EXPECT_EQ(Sprite(last).base.colour[3], 1.0f);
  }
  // The first is in front at half alpha; a failed second allocation answers 0 and keeps it.
  size_t before = ObjectsInCategory0();
  // One allocation succeeds and the next fails, which leaves the first of the three objects
  // registered. FailAll(false) then restores the allocator for what follows.
  heap().FailAfter(1);
  EXPECT_EQ(SpawnEffectB29(g(), 0, 0), 0u);
  heap().FailAll(false);
  ASSERT_EQ(ObjectsInCategory0(), before + 1);
  GuestAddr first = LastInCategory0();
  // In 16.16 this is -96, against 299 for the last object's 0x012B0000.
  EXPECT_EQ(uint32_t(Body(first).position[2]), 0xFFA00000u);
  EXPECT_EQ(g().ref<GraphicsObject>(first + 916).colourA[3], 0.5f);
  EXPECT_EQ(Sprite(first).base.colour[3], 0.5f);
}

}  // namespace
}  // namespace qf::test
