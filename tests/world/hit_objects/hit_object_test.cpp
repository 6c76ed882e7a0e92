#include <cmath>
#include <cstring>
#include <limits>

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/world/hit_objects/hit_object_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using rex::ppc::MulAddS;

class HitObjectBasicsTest : public HitObjectTest {
 protected:
  HitObjectBasicsTest() {
    image().F32(addr::kScreenWidth, 640.0f);
    image().F32(addr::kFloat8200F544, 0.5f);     // K
    image().F32(addr::kFloat82000D98, 0.5f);     // target with nobody behind
    image().F32(kSeeThroughFadeTarget, -0.25f);  // target with a fighter behind
    image().F32(addr::kFloat82000E7C, 2.0f);
    o_ = Place(HitObject::ConstructAddress, HitObject::kSize, 1, 100 << 16, 0, 10 << 16);
  }
  GuestAddr o_;
};

TEST_F(HitObjectBasicsTest, ConstructionInUsedMemory) {
  const HitObject& h = Hit(o_);
  EXPECT_EQ(h.object.base.vtable, HitObject::kVTable);
  EXPECT_EQ(h.latch.current, 0);
  EXPECT_EQ(h.latch.first, 1);
  EXPECT_EQ(h.graphic.base.vtable, FrameSpriteRect::kVTable);
  EXPECT_EQ(h.graphic.base.layer, 5u);
  EXPECT_EQ(h.object.body.familyWord, 0u);
  EXPECT_EQ(h.object.body.acceleration[2], 0);
  EXPECT_EQ(h.object.body.scaleFactorX, 256);
  EXPECT_EQ(h.object.actor.slotCopy, 31);
  EXPECT_EQ(h.object.actor.team, 31);
  EXPECT_EQ(h.object.actor.teamB, 31);
  EXPECT_EQ(h.object.actor.descriptor, kHitObjectDescriptor);
  EXPECT_EQ(h.object.actor.grabbable, 1);
  EXPECT_EQ(h.object.small.boxLists, 255);
  EXPECT_EQ(h.seeThroughMargin, 0);
  EXPECT_EQ(h.fade, 1.0f);
  EXPECT_EQ(h.unused390[0], 0);  // the earlier bytes are gone
  EXPECT_EQ(Category(1), std::vector<GuestAddr>{o_});

  Obj(o_).finished = 1;
  ObjectRegistry::ReapPass(g());
  EXPECT_TRUE(Category(1).empty());
  EXPECT_EQ(heap().BlockSize(o_), 0u);
}

// Drawn, then finished and reaped in the same frame, its block handed out again before the
// dispatch to an object that never registered: the dispatch reaches neither.
TEST_F(HitObjectBasicsTest, AnObjectReapedAfterItsDrawIsNotDrawnInThatFrame) {
  InitDrawLayerLists(g());
  InitDrawPassLists(g());
  const GuestAddr graphic = rex::AddrOf(o_, &HitObject::graphic);
  HitObject::Draw(g(), o_);
  ASSERT_EQ(registered_, std::vector<GuestAddr>{graphic});
  Obj(o_).finished = 1;
  ObjectRegistry::ReapPass(g());
  ASSERT_EQ(heap().BlockSize(o_), 0u);
  ASSERT_EQ(crt::OperatorNew(g(), HitObject::kSize), o_);
  std::vector<GuestAddr> reached;
  GuestAddr table = Alloc(4 * 5);
  for (uint32_t slot = 0; slot < 5; ++slot) {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [&reached](Guest g) {
      reached.push_back(g.ctx.r3.u32);
      g.ctx.r3.u64 = 0;
    });
    g().set_u32(table + 4 * slot, fake);
  }
  g().ref<Drawable>(graphic) = {table, 5, 0};
  DrawDispatch(g());
  EXPECT_TRUE(reached.empty());
}

TEST_F(HitObjectBasicsTest, ScaleAndShakeStep) {
  struct Case {
    const char* name;
    uint8_t code;
    int16_t points, timer;
    uint8_t amplitude;
    int8_t offset;
    // after the step
    uint8_t codeAfter;
    int16_t timerAfter;
    uint8_t amplitudeAfter;
    int8_t offsetAfter;
  };
  for (const Case& c : {
           Case{"an idle counter starts at 8", 64, 5, 0, 10, 0, 0, 7, 10, 5},
           Case{"a hit while counting keeps the counter", 65, 5, 4, 9, 0, 0, 3, 9, 5},
           Case{"the last frame", 0, 5, 1, 9, 3, 0, 0, 9, -4},
           Case{"after the shake the offset stays", 0, 5, 0, 9, -4, 0, 0, 0, -4},
           Case{"broken: the code waits", 66, -1, 0, 7, 2, 66, 0, 0, 2},
       }) {
    SCOPED_TRACE(c.name);
    GameObject& o = Obj(o_);
    o.actor.reactionCode = c.code;
    o.actor.gaugeA = c.points;
    o.actor.freezeTimer = c.timer;
    o.actor.shakeAmplitude = c.amplitude;
    o.body.shakeOffset = c.offset;
    HitObject::StepScaleAndShake(g(), o_);
    EXPECT_EQ(o.actor.reactionCode, c.codeAfter);
    EXPECT_EQ(o.actor.freezeTimer, c.timerAfter);
    EXPECT_EQ(o.actor.shakeAmplitude, c.amplitudeAfter);
    EXPECT_EQ(o.body.shakeOffset, c.offsetAfter);
  }

  // Effective scales round toward zero; the team comes from its source.
  GameObject& o = Obj(o_);
  o.body.scale = -300;
  o.body.scaleFactorX = 255;
  o.body.scaleFactorY = 256;
  o.actor.teamB = 7;
  HitObject::StepScaleAndShake(g(), o_);
  EXPECT_EQ(o.body.scaleX, -298);
  EXPECT_EQ(o.body.scaleY, -300);
  EXPECT_EQ(o.actor.team, 7);

  // Through the guest entries: PlayWork's address, and the twin leaves r3 as it came.
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), HitObject::StepScaleAndShakeAddress, o_),
            GetPlayWork(g()));
  rex::CallGuest<void>(g(), HitObject::StepScaleAndShakeBAddress, o_);
  EXPECT_EQ(ctx().r3.u32, o_);
}

TEST_F(HitObjectBasicsTest, DebrisFallsBouncesOnceAndEndsAtTheSecondLanding) {
  GuestAddr d = Junk(HitObjectDebris::kSize);
  HitObject::Construct(g(), d);
  Obj(d).base.vtable = HitObjectDebris::kVTable;
  BodyRecord& b = Obj(d).body;
  b.position[1] = -0x100;
  b.velocity[0] = Fixed16(0.5625);
  b.velocity[1] = Fixed16(0.5);
  b.velocity[2] = Fixed16(-0.5625);
  b.acceleration[1] = Fixed16(0.5);
  b.facing = 1;
  auto visible = [&] { return g().ref<HitObjectDebris>(d).visible; };

  HitObject::Update(g(), d);  // lands falling: two thirds back up, not pushed out of the ground
  EXPECT_EQ(visible(), 0);
  EXPECT_EQ(b.position[0], -0x9000);  // facing mirrors x
  EXPECT_EQ(b.position[1], 0xFF00);
  EXPECT_EQ(b.velocity[0], 0x6000);
  EXPECT_EQ(b.velocity[1], -43690);
  EXPECT_EQ(b.velocity[2], -0x6000);
  EXPECT_EQ(b.acceleration[2], 1);

  HitObject::Update(g(), d);  // below the ground but rising: neither bounce nor end
  EXPECT_EQ(visible(), 1);
  EXPECT_EQ(b.velocity[1], -10922);
  EXPECT_EQ(b.acceleration[2], 1);
  EXPECT_EQ(Obj(d).finished, 0);

  HitObject::Update(g(), d);  // falling again below the ground after a bounce
  EXPECT_EQ(visible(), 0);
  EXPECT_EQ(Obj(d).finished, 1);
  int32_t y = b.position[1];
  HitObject::Update(g(), d);
  EXPECT_EQ(b.position[1], y);
}

TEST_F(HitObjectBasicsTest, APlainObjectNeverWritesPastItsEnd) {
  GuestAddr m = Junk(HitObjectDebris::kSize);
  HitObject::Construct(g(), m);
  Obj(m).body.acceleration[2] = 1;  // bouncing, so it blinks
  Obj(m).body.velocity[1] = 0x100;
  HitObject::Update(g(), m);
  EXPECT_EQ(Obj(m).body.actionTimer, 1);
  EXPECT_EQ(g().u8(m + HitObject::kSize), 0xA5);
}

TEST_F(HitObjectBasicsTest, DrawCullsOutsideTheScreenAndFadesOtherwise) {
  struct Case {
    const char* name;
    HitObjectTest::Rect rect;
    bool drawn;
  };
  for (const Case& c : {
           Case{"left of the screen", {-50.0f, 0.0f, -0.5f, 10.0f}, false},
           Case{"right of the screen", {640.5f, 0.0f, 700.0f, 10.0f}, false},
           Case{"touching the left edge", {-50.0f, 0.0f, 0.0f, 10.0f}, true},
           Case{"touching the right edge", {640.0f, 0.0f, 700.0f, 10.0f}, true},
       }) {
    SCOPED_TRACE(c.name);
    registered_.clear();
    rect_ = c.rect;
    Hit(o_).fade = 0.0f;
    HitObject::Draw(g(), o_);
    EXPECT_EQ(registered_.size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(Hit(o_).fade, c.drawn ? 0.5f : 0.0f);  // no step while culled
  }
}

TEST_F(HitObjectBasicsTest, FighterBehindTheObjectFadesIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int32_t dz;  // fighter z minus object z, whole units
    float left, right, top, bottom;
    bool behind;
  };
  Hit(o_).seeThroughMargin = 16 << 16;
  for (const Case& c : {
           Case{"overlapping, far enough behind", 16, 150, 250, 150, 250, true},
           Case{"edges in either order", 20, 250, 150, 150, 250, true},
           Case{"too near", 15, 150, 250, 150, 250, false},
           Case{"beside it", 20, 201, 300, 150, 250, false},
           Case{"above it", 20, 150, 250, 0, 99, false},
           Case{"a NaN edge keeps nothing apart", 20, 150, 250, 0, nan, true},
       }) {
    SCOPED_TRACE(c.name);
    rect_ = {100.0f, 100.0f, 200.0f, 200.0f};
    GuestAddr f = NewFighter();
    F(f).object.body.position[2] = (10 + c.dz) << 16;
    auto* e = F(f).sprite.spriteRect;
    e[0].x = c.left, e[1].x = c.right, e[0].y = c.top, e[2].y = c.bottom;
    PlaceInSlot(7, f);
    Hit(o_).fade = 1.0f;
    HitObject::Draw(g(), o_);
    EXPECT_EQ(Hit(o_).fade, c.behind ? 0.25f : 1.0f);
  }
}

// The slots lead through holders to fighters wherever they lie: records from 0xE0000000 up are
// 4 KiB further on in the host's image, and a destroyed fighter's holder leads nowhere.
TEST_F(HitObjectBasicsTest, FightersBehindFoundThroughEveryHolder) {
  constexpr GuestAddr kHighFighter = 0xE0100000, kHighHolder = 0xE0200000;
  constexpr uint32_t kSlot = 30;
  Hit(o_).seeThroughMargin = 16 << 16;
  rect_ = {100.0f, 100.0f, 200.0f, 200.0f};
  enum class At { kHeap, kHigh, kGone };
  struct Case {
    const char* name;
    At fighter;
    bool highHolder;  // else a holder HandleRelease made
    bool fades;
  };
  for (const Case& c : {Case{"a fighter from 0xE0000000 up", At::kHigh, false, true},
                        Case{"a holder from 0xE0000000 up", At::kHeap, true, true},
                        Case{"both from 0xE0000000 up", At::kHigh, true, true},
                        Case{"a destroyed fighter", At::kGone, true, false}}) {
    SCOPED_TRACE(c.name);
    GuestAddr f = c.fighter == At::kHigh ? kHighFighter : c.fighter == At::kHeap ? NewFighter() : 0;
    if (f) {  // far enough behind, overlapping
      std::memset(g().host(f), 0, sizeof(Fighter));
      F(f).object.body.position[2] = 30 << 16;
      auto* e = F(f).sprite.spriteRect;
      e[0].x = 150.0f, e[1].x = 250.0f, e[0].y = 150.0f, e[2].y = 250.0f;
    }
    Handle& slot = g().ref<Handle>(GameStateSlotHandle(kSlot));
    if (c.highHolder) {
      HandleHolder& holder = g().ref<HandleHolder>(kHighHolder);
      holder.target = f;
      holder.count = 1;
      slot.holder = kHighHolder;
    } else {
      PlaceInSlot(kSlot, f);
    }
    Hit(o_).fade = 1.0f;
    HitObject::Draw(g(), o_);
    EXPECT_EQ(Hit(o_).fade, c.fades ? 0.25f : 1.0f);
    if (c.highHolder) {
      slot.holder = 0;  // a stand-in, no heap block: nothing to let go of
    } else {
      PlaceInSlot(kSlot, 0);
    }
  }
}

// Every slot of the table is asked, whatever the fighters in the slots beside it: each of 32
// fighters (the others beside the object) fades it alone, and not once it is destroyed.
TEST_F(HitObjectBasicsTest, AFighterBehindIsFoundInEverySlot) {
  Hit(o_).seeThroughMargin = 16 << 16;
  rect_ = {100.0f, 100.0f, 200.0f, 200.0f};
  std::vector<GuestAddr> fighters;
  auto place = [&](GuestAddr f, float left) {
    F(f).object.body.position[2] = 30 << 16;
    auto* e = F(f).sprite.spriteRect;
    e[0].x = left, e[1].x = left + 100.0f, e[0].y = 150.0f, e[2].y = 250.0f;
  };
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    fighters.push_back(NewFighter());
    place(fighters.back(), 201.0f);  // beside it
    PlaceInSlot(slot, fighters.back());
  }
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    SCOPED_TRACE(slot);
    place(fighters[slot], 150.0f);
    Hit(o_).fade = 1.0f;
    HitObject::Draw(g(), o_);
    EXPECT_EQ(Hit(o_).fade, 0.25f);
    HandleHolder& holder = g().ref<HandleHolder>(g().ref<Handle>(GameStateSlotHandle(slot)).holder);
    holder.target = 0;
    Hit(o_).fade = 1.0f;
    HitObject::Draw(g(), o_);
    EXPECT_EQ(Hit(o_).fade, 1.0f);
    holder.target = fighters[slot];
    place(fighters[slot], 201.0f);
  }
}

// With the object so far forward that every depth is far enough behind, an empty slot still
// holds nobody, beside a fighter in its group or not.
TEST_F(HitObjectBasicsTest, EmptySlotsHoldNobodyAtTheLowestDepth) {
  Hit(o_).seeThroughMargin = 16 << 16;
  Obj(o_).body.position[2] = int32_t(0x80000000u - (16u << 16));  // z + margin: INT32_MIN
  rect_ = {-10.0f, -10.0f, 10.0f, 10.0f};                         // around a zeroed record's edges
  Hit(o_).fade = 1.0f;
  HitObject::Draw(g(), o_);
  EXPECT_EQ(Hit(o_).fade, 1.0f);
  GuestAddr f = NewFighter();
  F(f).object.body.position[2] = Fixed16(-32768);
  auto* e = F(f).sprite.spriteRect;
  e[0].x = 20.0f, e[1].x = 30.0f, e[0].y = -5.0f, e[2].y = 5.0f;  // beside it
  PlaceInSlot(13, f);
  HitObject::Draw(g(), o_);
  EXPECT_EQ(Hit(o_).fade, 1.0f);
  e[0].x = 5.0f;  // now overlapping
  HitObject::Draw(g(), o_);
  EXPECT_EQ(Hit(o_).fade, 0.25f);
  PlaceInSlot(13, 0);
}

// The two builds of the draw give the same fade over random tables of 32 slots: empty slots,
// destroyed fighters, depths on either side of the margin and at the ends of the range, x and y
// edges on, inside and outside the object's, either way round, NaN edges.
TEST_F(HitObjectBasicsTest, BothBuildsOfTheDrawFindTheSameFighters) {
#if QF_FMA_CLONES
  if (!kHostTakesDrawClone) GTEST_SKIP() << "this host takes the plain draw only";
  Hit(o_).seeThroughMargin = 16 << 16;
  rect_ = {100.0f, 100.0f, 200.0f, 200.0f};
  uint32_t seed = 2024;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // The object's edges are 100 and 200: a fighter's edges at, just inside and just outside them.
  const float edges[] = {99.0f, 100.0f, 101.0f, 150.0f, 199.0f, 200.0f, 201.0f, NAN};
  auto edge = [&] { return edges[next(std::size(edges))]; };
  // The object's depth and margin: 26 << 16. Most fighters are too near, so that both answers come.
  const int32_t far[] = {26 << 16, 30 << 16, INT32_MAX}, near[] = {(26 << 16) - 1, 0, INT32_MIN};
  std::vector<GuestAddr> fighters;
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) fighters.push_back(NewFighter());
  uint32_t behind = 0;
  constexpr uint32_t kTables = 400;
  for (uint32_t table = 0; table < kTables; ++table) {
    SCOPED_TRACE(table);
    const uint32_t kinds = next(3);  // 0: mostly empty slots, 1: mixed, 2: all held
    std::vector<std::pair<HandleHolder*, GuestAddr>> destroyed;  // restored after the draws
    for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
      const GuestAddr f = fighters[slot];
      const uint32_t roll = next(8);
      const bool empty = kinds == 0 ? roll != 0 : kinds == 1 && roll < 3;
      PlaceInSlot(slot, empty ? 0 : f);
      if (empty) continue;
      if (next(16) == 0) {  // destroyed: the holder outlives its fighter
        HandleHolder& h = g().ref<HandleHolder>(g().ref<Handle>(GameStateSlotHandle(slot)).holder);
        destroyed.emplace_back(&h, f);
        h.target = 0;
        continue;
      }
      F(f).object.body.position[2] = next(6) == 0 ? far[next(3)] : near[next(3)];
      auto* e = F(f).sprite.spriteRect;
      e[0].x = edge(), e[1].x = edge(), e[0].y = edge(), e[2].y = edge();
    }
    float fades[2];
    for (int build = 0; build < 2; ++build) {
      Hit(o_).fade = 1.0f;
      build ? DrawHitObjectMovbe(g(), o_) : DrawHitObjectPlain(g(), o_);
      fades[build] = Hit(o_).fade;
    }
    EXPECT_EQ(fades[0], fades[1]);
    behind += fades[0] == 0.25f;
    for (auto [h, f] : destroyed) h->target = f;
  }
  EXPECT_GT(behind, kTables / 8);  // both answers are asked for often
  EXPECT_LT(behind, kTables - kTables / 8);
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) PlaceInSlot(slot, 0);
#else
  GTEST_SKIP() << "built without the clone";
#endif
}

TEST_F(HitObjectBasicsTest, DrawFillsTheGraphic) {
  auto& scene = g().ref<SceneWork>(GetSceneWork(g()));
  for (int i = 0; i < 4; ++i) {
    scene.vectors[2][i] = float(1 + i);
    scene.vectors[6][i] = float(5 + i);
  }
  // The fade in one rounding: operands on which a rounded product would differ.
  const float a = 1.0f + 0x1p-12f;
  image().F32(addr::kFloat8200F544, a);
  image().F32(addr::kFloat82000D98, -1.0f);
  ASSERT_NE(std::fmaf(a, a, -1.0f), MulAddS(a, a, -1.0f));
  Hit(o_).fade = a;
  Obj(o_).body.drawLayer = 3;
  Obj(o_).body.facing = 2;
  HitObject::Draw(g(), o_);
  const HitObject& h = Hit(o_);
  EXPECT_EQ(h.fade, std::fmaf(a, a, -1.0f));
  EXPECT_EQ(h.graphic.base.colour[0], 1.0f);
  EXPECT_EQ(h.graphic.base.colour[3], rex::ppc::MulS(4.0f, h.fade));
  EXPECT_EQ(h.graphic.base.colour2[3], 8.0f);
  EXPECT_EQ(h.graphic.base.sortKey, (10 << 16) - 3);
  EXPECT_EQ(h.graphic.flipX, 1);
  EXPECT_EQ(registered_, std::vector<GuestAddr>{o_ + uint32_t(offsetof(HitObject, graphic))});

  // Display mode 1 scales the screen scale once more.
  auto& record = g().ref<ScaleRecord>(GetScaleRecord(g()));
  record.ratio = 1.0f;
  record.halfWidth = 0x100;
  image().F32(kDepthScale, 1.0f);
  HitObject::Draw(g(), o_);
  const float w = h.graphic.scale[0], ht = h.graphic.scale[1];
  ASSERT_NE(w, 0.0f);
  g().ref<Settings>(GetSettings(g())).displayMode = 1;
  HitObject::Draw(g(), o_);
  EXPECT_EQ(h.graphic.scale[0], 2.0f * w);
  EXPECT_EQ(h.graphic.scale[1], 2.0f * ht);
}

TEST_F(HitObjectBasicsTest, DebrisIsDrawnWhileVisible) {
  GuestAddr d = Junk(HitObjectDebris::kSize);
  HitObject::Construct(g(), d);
  for (uint8_t visible : {0, 1}) {
    registered_.clear();
    g().ref<HitObjectDebris>(d).visible = visible;
    rex::CallGuest<void>(g(), HitObjectDebris::DrawAddress, d);
    EXPECT_EQ(registered_.size(), visible);
  }
}

}  // namespace
}  // namespace qf::test
