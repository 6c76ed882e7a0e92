/*
 * Checks what an effect's draw writes into its sprite and display members before one of them is
 * registered: position, scale, flip, sort key and tint. The fixture builds a sprite effect whose
 * table slots answer set values, and Projected runs the view projections on their own, so a draw
 * is compared with what those routines give for the same body. The display mode decides which
 * member is registered and, in the plain sprite draw, whether the body's scale is multiplied in.
 */
#include <cstdint>
#include <vector>

#include "core/initialisers/service_globals.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object_b.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/effects/effect_object.h"
#include "world/fighter_services/view_projection.h"

namespace qf::test {
namespace {

using rex::ppc::MulS;

class EffectDrawTest : public EffectTest {
 protected:
  static constexpr float kExtra = 0.375f;

  EffectDrawTest() {
    GuestAddr extra = NextFakeAddress();
    // The answer lies slightly above kExtra in double precision. Floats near 0.375 are about 3e-8
    // apart, so storing it as a single gives exactly kExtra, which the angle test relies on.
    Fake(extra, [](Guest g) { g.ctx.f[1].f64 = double(kExtra) + 1e-9; });
    o_ = NewSpriteEffect({{EffectObject::kSlotSpriteExtra, extra}});
    BodyRecord& b = Body(o_);
    b.position[0] = 0x40000, b.position[1] = -0x20000, b.position[2] = 0x100;
    b.drawLayer = 0x200;  // more than the depth: a negative sort key
    b.scaleX = 512, b.scaleY = 256;
    // Both answers have a bit above the low byte and differ within it: a one-byte flip reads 1
    // from slot 19 and 2 from slot 20, so a test can tell which slot was used.
    AnswerSlot(EffectObject::kSlotDisplayFlip, [](GuestAddr) { return 0x101u; });
    AnswerSlot(EffectObject::kSlotSpriteFlip, [](GuestAddr) { return 0x102u; });
  }
  // What the projections give for the effect, apart from the draw.
  Vec2 Projected(bool scale, GuestAddr o = 0) {
    GuestAddr out = Alloc(8);
    if (scale) {
      ComputeObjectViewPositionB(g(), o ? o : o_, out);
    } else {
      ComputeObjectViewPosition(g(), o ? o : o_, out, 0, 0);
    }
    return g().ref<Vec2>(out);
  }
  // The body's depth less its draw layer, -256; it has to stay in step with the values the
  // constructor sets.
  static constexpr int32_t kSortKey = 0x100 - 0x200;
  GuestAddr o_;
};

TEST_F(EffectDrawTest, DrawSpriteTakesTheFixedOrThePerspectiveScale) {
  const Vec2 at = Projected(false), perspective = Projected(true);
  struct Case {
    uint8_t fixed, mode;
    float x, y;
  };
  // With kK1 = 0.5 these are 256 and 128.
  const float fx = MulS(512.0f, kK1), fy = MulS(256.0f, kK1);
  // Modes 0 and 2 take the fixed or the perspective scale as it is. Mode 1 multiplies it by the
  // body's scale and then by kK2: for the fixed x, 0.75 * (256 * 256) = 49152. The inner product
  // is rounded first, so the grouping matters to an exact comparison.
  for (const Case& c :
       {Case{1, 0, fx, fy}, Case{1, 2, fx, fy}, Case{0, 0, perspective.x, perspective.y},
        Case{1, 1, MulS(kK2, MulS(fx, fx)), MulS(kK2, MulS(fy, fy))},
        Case{0, 1, MulS(kK2, MulS(fx, perspective.x)), MulS(kK2, MulS(perspective.y, fy))}}) {
    Effect(o_).fixedScale = c.fixed;
    SetDisplayMode(c.mode);
    // A facing of 3 must not reach the sprite as it stands: flipX is expected to be 1.
    Body(o_).facing = 3;
    object_calls_.clear();
    SpriteEffectObject::DrawSprite(g(), o_);
    const SpriteObjectA& s = Sprite(o_);
    EXPECT_EQ(s.position.x, at.x);
    EXPECT_EQ(s.position.y, at.y);
    EXPECT_EQ(s.scale.x, c.x) << int(c.fixed) << " mode " << int(c.mode);
    EXPECT_EQ(s.scale.y, c.y) << int(c.fixed) << " mode " << int(c.mode);
    EXPECT_EQ(s.flipX, 1);
    EXPECT_EQ(s.base.sortKey, kSortKey);
    EXPECT_EQ(ObjectCallsOf(Fighter::kSpriteSlotPrepareDraw).size(), 1u);
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{o_ + 388});
  }
}

TEST_F(EffectDrawTest, TheSpriteAndDisplayDrawsRefreshBothAndRegisterOneByMode) {
  // The SpriteObjectB classes' draw on a rotated sprite, the others' on the full one.
  GuestAddr b = NewEffect(
      kSpriteEffectSize, {{EffectObject::kSlotSpriteExtra, g().u32(Obj(o_).base.vtable + 4 * 21)}});
  // NewSpriteEffect builds the full sprite, so the rotated sprite and the display double are set
  // up by hand here. The recording table goes in after Construct.
  SpriteObjectB::Construct(g(), b + 388);
  g().ref<SpriteObject>(b + 388).vtable = sprite_table_;
  std::memset(g().host(b + kDisplay), 0, sizeof(DisplayObject));
  g().set_u32(b + kDisplay, display_table_);
  // The same position and layer as o_, so that kSortKey holds for both objects.
  for (int i = 0; i < 3; ++i) Body(b).position[i] = Body(o_).position[i].get();
  Body(b).drawLayer = Body(o_).drawLayer.get();
  Body(b).scaleX = 640;
  for (GuestAddr o : {o_, b}) {
    const Vec2 at = Projected(false, o), scale = Projected(true, o);
    for (uint8_t mode : {0, 1, 2}) {
      SetDisplayMode(mode);
      object_calls_.clear();
      // Cleared before each draw, so a kExtra found afterwards was written by that draw. In the
      // rounds for o_ the angle read is still b's, which must stay 0.
      g().ref<SpriteObjectB>(b + 388).angle = 0.0f;
      if (o == b) {
        SpriteEffectObjectB::Draw(g(), o);
      } else {
        DrawSpriteDisplayEffect(g(), o);
      }
      const DisplayObject& d = g().ref<DisplayObject>(o + kDisplay);
      // Sprite position, scale and flip sit at the same offsets in both sprite classes.
      const SpriteObjectA& s = g().ref<SpriteObjectA>(o + 388);
      EXPECT_EQ(d.position.x, at.x);
      EXPECT_EQ(d.position.y, at.y);
      EXPECT_EQ(d.scale.x, scale.x);
      EXPECT_EQ(d.base.sortKey, kSortKey);
      EXPECT_EQ(d.flipX, 1) << "the low byte of slot 19";
      EXPECT_EQ(s.position.x, at.x);
      EXPECT_EQ(s.position.y, at.y);
      // The sprite gets the display's scale times kK2, 0.75, on both axes.
      EXPECT_EQ(s.scale.x, MulS(kK2, scale.x));
      EXPECT_EQ(s.scale.y, MulS(scale.y, kK2));
      EXPECT_EQ(s.base.sortKey, kSortKey);
      EXPECT_EQ(s.flipX, 2) << "the low byte of slot 20";
      EXPECT_EQ(g().ref<SpriteObjectB>(b + 388).angle, o == b ? kExtra : 0.0f);
      EXPECT_EQ(ObjectCallsOf(GraphicsObject::kSlotUpdateVertices).size(), 1u);
      EXPECT_EQ(ObjectCallsOf(Fighter::kSpriteSlotPrepareDraw).size(), 1u);
      EXPECT_GT(ObjectCallsOf(EffectObject::kSlotDisplayMember).size(), 1u)
          << "the display member is asked for at each use";
      // Both members are refreshed in all three modes; the mode only picks the one to register,
      // the sprite in mode 1 and the display in 0 and 2.
      EXPECT_EQ(Registered(), std::vector<GuestAddr>{mode == 1 ? o + 388 : o + kDisplay})
          << "mode " << int(mode);
    }
  }
}

TEST_F(EffectDrawTest, EffectC31DrawsItsDisplayOrItsEnabledSpritesUnmirrored) {
  GuestAddr c = NewEffect(sizeof(EffectC31));
  GuestAddr d = rex::AddrOf(c, &EffectC31::display);
  std::memset(g().host(d), 0, sizeof(DisplayObject));
  g().set_u32(d, display_table_);
  const GuestAddr sprites[3] = {c + 740, c + 1268, c + 1796};
  for (GuestAddr at : sprites) {
    SpriteObject::Construct(g(), at);
    g().ref<SpriteObject>(at).vtable = sprite_table_;
    // A value of 7 is neither of the usual flip values, so a write of 0 or 1 would show.
    g().ref<SpriteObjectA>(at).flipX = 7;
  }
  // Turning the digit off takes the second sprite out of the registered list; the mark's flag
  // keeps the third in it.
  g().ref<EffectC31>(c).display.showDigit = 0;
  g().ref<EffectC31>(c).display.showMark = 1;
  const GuestAddr s0 = sprites[0], s2 = sprites[2];
  for (uint8_t mode : {1, 0}) {
    SetDisplayMode(mode);
    object_calls_.clear();
    EffectC31::Draw(g(), c);
    EXPECT_EQ(Registered(),
              mode == 1 ? (std::vector<GuestAddr>{s0, s2}) : std::vector<GuestAddr>{d});
    // All three are prepared in both modes, the second one too, although it is not registered.
    EXPECT_EQ(ObjectCallsOf(Fighter::kSpriteSlotPrepareDraw).size(), 3u);
    const DisplayObject& disp = g().ref<DisplayObject>(d);
    for (GuestAddr at : sprites) {
      const SpriteObjectA& s = g().ref<SpriteObjectA>(at);
      EXPECT_EQ(s.position.x, disp.position.x);
      EXPECT_EQ(s.scale.y, MulS(disp.scale.y, kK2));
      EXPECT_EQ(s.flipX, 7) << "no flip written";
    }
  }
}

TEST_F(EffectDrawTest, SceneTintColoursTheSpriteThenDrawsIt) {
  auto& scene = g().ref<SceneWork>(GetSceneWork(g())).vectors[3];
  // The 2.0 lies above 1 and must arrive unclamped.
  scene[0] = 0.5f, scene[1] = 0.25f, scene[2] = 2.0f, scene[3] = 0.125f;
  DrawWithSceneTint(g(), o_);
  const auto& colour = Sprite(o_).base.colour;
  EXPECT_EQ(std::vector<float>({colour[0], colour[1], colour[2], colour[3]}),
            (std::vector<float>{0.5f, 0.25f, 2.0f, 0.125f}));
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{o_ + 388});
}

TEST_F(EffectDrawTest, OwnerTintComesFromTheSceneInModeZeroElseFromTheTeamRecord) {
  // Record r of the colour table holds 10 r + 0 .. 10 r + 3; the scene's team colour 100 .. 103.
  for (uint32_t r = 0; r < 12; ++r) {
    for (uint32_t i = 0; i < 4; ++i) image().F32(kColourTable + 16 * r + 4 * i, float(10 * r + i));
  }
  auto& team = g().ref<SceneWork>(GetSceneWork(g())).vectors[8];
  for (int i = 0; i < 4; ++i) team[i] = float(100 + i);
  GuestAddr owner = NewOwner();
  struct Case {
    uint8_t mode, team;
    GuestAddr owner;
    float first;
  };
  // Outside mode 0 the record is the team modulo 12: 13 gives record 1, 255 gives 3 and 5 gives 5,
  // and record r starts at 10 r. Mode 0 ignores the team and takes the scene's colour.
  for (const Case& c : {Case{0, 13, owner, 100}, Case{1, 13, owner, 10}, Case{2, 255, owner, 30},
                        Case{1, 5, owner, 50}, Case{1, 13, 0, 0}}) {
    State().gameMode = c.mode;
    // Written in the ownerless case too: a draw that still reached this owner would give record 1,
    // while the expected one is record 0.
    Obj(owner).actor.teamB = c.team;
    SetEffectTintFromOwner(g(), o_, c.owner);
    const auto& glow = Sprite(o_).glowColour;
    EXPECT_EQ(std::vector<float>({glow[0], glow[1], glow[2], glow[3]}),
              (std::vector<float>{c.first, c.first + 1, c.first + 2, c.first + 3}))
        << int(c.mode) << " " << int(c.team) << (c.owner ? "" : " without an owner");
  }
}

}  // namespace
}  // namespace qf::test
