// Kind 0's action updates: the jump's creep and landing, the shot's emitter, pulse and attack
// object by frame, the burst and the pulse ticks; and the charge move's three phases.
#include <gtest/gtest.h>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind00/fighter_kind00.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind00;

// One whole unit in 16.16 fixed point, 0x10000. A bare number beside it is a raw fraction: 0x2000
// is 0.125.
constexpr int32_t U = Fixed16(1);

class Kind00ActionTest : public KindFighterTest {
 protected:
  GuestAddr Kind00(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind00));
    K::Construct(g(), f);
    // The fixture's table goes in after Construct, so the ticks' virtual calls reach the slots
    // that the tests record.
    g().set_u32(f, vtable_);
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).facing = facing;
    // The jump test uses this word as the ground height, 100.0; y grows downward.
    Body(f).familyWord = uint32_t(100 * U);
    Place(f, 200 * U, 100 * U, 10 * U);
    return f;
  }
  // The objects made by one call, in order.
  template <class Run>
  std::vector<GuestAddr> Made(Run run) {
    const std::vector<GuestAddr> before = Objects();
    run();
    return MadeSince(before);
  }
};

TEST_F(Kind00ActionTest, TheJumpCreepsAtOneRawUnitAndLandsAtTheGround) {
  struct Case {
    int32_t vxIn, vxOut;
  };
  // The incoming speed decides: at 0 or 1 it becomes 1, above that the acceleration of -0x2000 is
  // added. So 2 passes the test and ends the tick negative, at 2 - 0x2000.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2 - 0x2000}, Case{6 * U, 6 * U - 0x2000}}) {
    SCOPED_TRACE(c.vxIn);
    for (uint8_t facing : {0, 1}) {
      GuestAddr f = Kind00(facing);
      Body(f).velocity[0] = c.vxIn;
      Body(f).acceleration[0] = Fixed16(-0.125);
      Body(f).velocity[1] = -6 * U;
      Body(f).acceleration[1] = Fixed16(0.1875);
      Place(f, 200 * U, 50 * U, 0);
      EXPECT_EQ(K::JumpTick(g(), f), 1u);
      EXPECT_EQ(Body(f).velocity[0], c.vxOut);
      // The move uses the speed already updated in this tick, and facing 1 mirrors it. The
      // vertical axis does the same with 0x3000, which is 0.1875.
      EXPECT_EQ(Body(f).position[0], 200 * U + (facing ? -c.vxOut : c.vxOut));
      EXPECT_EQ(Body(f).velocity[1], -6 * U + 0x3000);
      EXPECT_EQ(Body(f).position[1], 50 * U - 6 * U + 0x3000);
    }
  }
  // Reaching y == ground exactly lands on that tick, unclamped.
  GuestAddr f = Kind00();
  // Speed 0 + 8 carries y from 100.0 - 8 to exactly 100.0, so this pins the landing test as "at or
  // past", not "past".
  Place(f, 0, 100 * U - 8, 0);
  Body(f).velocity[1] = 0;
  Body(f).acceleration[1] = 8;
  slot_calls_.clear();
  EXPECT_EQ(K::JumpTick(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], 100 * U);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kFinishAction}));
}

TEST_F(Kind00ActionTest, TheShotSpawnsItsEmitterPulseAndOneAttackObjectByFrame) {
  ObjectRegistry::Init(g(), 2);
  // Frame k's offsets encode k: (k, -2k, 3k).
  for (int16_t k = 0; k < 15; ++k) {
    image().U16(K::kShotOffsets + 6 * k, uint16_t(k));
    image().U16(K::kShotOffsets + 6 * k + 2, uint16_t(-2 * k));
    image().U16(K::kShotOffsets + 6 * k + 4, uint16_t(3 * k));
  }
  std::vector<GuestAddr> emitted;
  // The fake notes which parameter block it was given and makes no object, so emitter calls never
  // add to the counts taken by Made.
  Fake(SpawnEffectB06FromEmitterAddress, [&](Guest g) {
    emitted.push_back(g.ctx.r3.u32);
    g.ctx.r3.u64 = 0;
  });
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(int(facing));
    emitted.clear();
    GuestAddr f = Kind00(facing);
    Body(f).drawLayer = 30;
    // -1 for facing 0 and 1 for facing 1. Offsets are subtracted along it: frame 5's x offset of 5
    // gives 205.0 for facing 0 and 195.0 for facing 1.
    int32_t dir = 2 * facing - 1;
    new_frame_ = true;
    frame_ = 5;
    EXPECT_TRUE(Made([&] { EXPECT_EQ(K::ShotTick(g(), f), 1u); }).empty());
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0], rex::AddrOf(f, &Fighter::spawnParams));
    const TransformRecord& e = F(f).spawnParams;
    EXPECT_EQ(e.position[0], 200 * U - dir * 5 * 256 * 256);
    EXPECT_EQ(e.position[1], 100 * U - 10 * 256 * 256);
    EXPECT_EQ(e.position[2], 10 * U + 15 * 256 * 256);
    EXPECT_EQ(e.velocity[0], U);
    EXPECT_EQ(e.velocity[1], U);
    EXPECT_EQ(e.extent, 512);
    EXPECT_EQ(e.drawLayer, 31);
    EXPECT_EQ(e.facing, facing);
    // Frame 15 and later: no emitter; a tick that is not the frame's first: nothing at all.
    frame_ = 15;
    K::ShotTick(g(), f);
    frame_ = 14;
    // Frame 14 would make the attack object on its first tick; with the flag off, the same frame
    // must make nothing.
    new_frame_ = false;
    EXPECT_TRUE(Made([&] { K::ShotTick(g(), f); }).empty());
    EXPECT_EQ(emitted.size(), 1u);
    // Frame 1's first tick: the pulse effect; frame 14's: the attack object, fast with mode 1.
    new_frame_ = true;
    frame_ = 1;
    EXPECT_EQ(Made([&] { K::ShotTick(g(), f); }).size(), 1u);
    for (int32_t mode : {0, 1}) {
      // The shot reads its mode from acceleration[0], as a raw 0 or 1 and not as a fixed-point
      // value.
      Body(f).acceleration[0] = mode;
      frame_ = 14;
      slot_calls_.clear();
      std::vector<GuestAddr> made = Made([&] { K::ShotTick(g(), f); });
      ASSERT_EQ(made.size(), 1u);
      const GameObject& a = g().ref<GameObject>(made[0]);
      EXPECT_EQ(a.body.position[0], 200 * U - dir * 72 * U);
      // The speed is positive for both facings, while the start position is mirrored: 272.0 for
      // facing 0, 128.0 for facing 1.
      EXPECT_EQ(a.body.velocity[0], mode ? 8 * U : 4 * U);
      EXPECT_EQ(a.body.scale, 3 * 64);
      EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, 40u);
    }
  }
  finished_ = true;
  frame_ = 20;
  GuestAddr f = Kind00();
  EXPECT_EQ(K::ShotTick(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind00ActionTest, TheBurstScattersThirteenShardsAndHandsOverToStanding) {
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  for (int16_t i = 0; i < 13; ++i) {
    // Each row is two halfwords, x then y, and row i holds (i, -i), so a shard's place tells which
    // row it was read from.
    image().U16(K::kBurstOffsets + 4 * i, uint16_t(i));
    image().U16(K::kBurstOffsets + 4 * i + 2, uint16_t(-i));
  }
  GuestAddr f = Kind00(1);
  frame_ = 6;
  new_frame_ = true;
  EXPECT_EQ(K::PieceBurstTick(g(), f), 1u);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played().back().id, 489);
  finished_ = true;
  slot_calls_.clear();
  // The finishing tick still returns 1, where the shot and pulse ticks return 0: it starts action
  // 0 itself.
  std::vector<GuestAddr> shards = Made([&] { EXPECT_EQ(K::PieceBurstTick(g(), f), 1u); });
  ASSERT_EQ(shards.size(), 13u);
  for (int32_t i = 0; i < 13; ++i) {
    const BodyRecord& p = g().ref<GameObject>(shards[i]).body;
    // With facing 1 the x offset is subtracted and y is added as stored: shard 12 starts at
    // (188.0, 88.0).
    EXPECT_EQ(p.position[0], 200 * U - i * 256 * 256) << i;
    EXPECT_EQ(p.position[1], 100 * U - i * 256 * 256) << i;
  }
  EXPECT_EQ(Played().back().id, 490);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{0});
  EXPECT_EQ(F(f).object.actor.command, 1);
}

TEST_F(Kind00ActionTest, ThePulseSpawnsOnEveryTickOfFrames2_10And18) {
  ObjectRegistry::Init(g(), 2);
  GuestAddr f = Kind00();
  // Frame 2 comes twice on purpose: both ticks must spawn, unlike the shot, which acts on a
  // frame's first tick only.
  for (int32_t frame : {1, 2, 2, 3, 10, 17, 18}) {
    frame_ = frame;
    bool pulse = frame == 2 || frame == 10 || frame == 18;
    EXPECT_EQ(Made([&] { EXPECT_EQ(K::PulseTick(g(), f), 1u); }).size(), pulse ? 1u : 0u) << frame;
  }
  finished_ = true;
  EXPECT_EQ(K::PulseTick(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

class Kind00ChargeTest : public Kind00ActionTest {
 protected:
  Kind00ChargeTest() {
    ObjectRegistry::Init(g(), 2);
    Fake(SpawnEffectB18AtAddress, [this](Guest g) {
      // Registers r3 to r10 carry the first eight arguments, so the ninth is on the stack; its
      // 32-bit value is the low half of a big-endian eight-byte slot, 4 bytes in.
      uint32_t variant = g.u32(rex::detail::StackArgSlot(g.ctx.r1.u32, 8) + 4);
      sparks_.push_back({int32_t(g.ctx.r3.u32), int32_t(g.ctx.r4.u32), int32_t(g.ctx.r6.u32),
                         int32_t(g.ctx.r7.u32), int32_t(g.ctx.r9.u32), int32_t(g.ctx.r10.u32),
                         variant});
      g.ctx.r3.u64 = 0;
    });
    PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
    // The release clamps its pushes against these edges, so its expected positions depend on 0 and
    // 400.0.
    w.edgeLeft = 0;
    w.edgeRight = 400 * U;
  }
  struct Spark {
    // x and y are where the spark starts, ax and ay the point it is drawn toward.
    int32_t x, y, ax, ay, extent, order;
    uint32_t variant;
  };
  PlayWork& Work() { return g().ref<PlayWork>(GetPlayWork(g())); }
  std::vector<Spark> sparks_;
};

TEST_F(Kind00ChargeTest, TheChargeSparksEveryOtherTickGlowsEveryTickAndHandsOver) {
  HearSoundEffects();
  GuestAddr f = Kind00();
  Body(f).drawLayer = 40;
  ScriptDraws({0, 0, 0});  // the first spark at the lowest corner
  size_t glows = 0;
  // The charge takes 144 ticks: these 143 return 1, and the one after the loop returns 0 and hands
  // over. A spark every other tick makes 72, a glow every tick 144.
  for (int tick = 0; tick < 143; ++tick) {
    glows += Made([&] { ASSERT_EQ(K::RunChargeRelease(g(), f), 1u) << tick; }).size();
    if (tick == 127) {
      EXPECT_EQ(Body(f).acceleration[2], 512);
    }
  }
  // The level reached 512 on the 128th tick and has since dropped 32 on each of 15 ticks, leaving
  // 32 for the last tick to bring to 0.
  EXPECT_EQ(Body(f).acceleration[2], 512 - 15 * 32);
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 143u);
  // Cleared so that SlotOrder below shows the final tick alone, which does not hold the frame.
  slot_calls_.clear();
  glows += Made([&] { EXPECT_EQ(K::RunChargeRelease(g(), f), 0u); }).size();
  EXPECT_EQ(glows, 144u);
  EXPECT_EQ(sparks_.size(), 72u);
  EXPECT_EQ(Played().front().id, 46);
  // The first spark: 96.0 below the centre's corner, drawn toward the centre 56.0 up.
  const Spark& s = sparks_.front();
  // The centre is (200.0, 44.0), and zero draws give the lowest value on both axes, 96.0 less: the
  // spark starts at (104.0, -52.0).
  EXPECT_EQ(s.x, 200 * U - 96 * U);
  EXPECT_EQ(s.y, 100 * U - 56 * U - 96 * U);
  EXPECT_EQ(s.ax, 200 * U);
  EXPECT_EQ(s.ay, 100 * U - 56 * U);
  EXPECT_EQ(s.extent, 64);
  EXPECT_EQ(s.order, 41);
  EXPECT_EQ(s.variant, 0u);
  // The hand-over: the release's sequence, the step, phase 1 and the counter back at 0.
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kStartSequence, kind_slot::kStepAnimation}));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{221});
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  EXPECT_EQ(Body(f).actionTimer, 0);
  EXPECT_EQ(Body(f).acceleration[2], 0);
}

TEST_F(Kind00ChargeTest, TheReleaseKeepsOneAttackObjectAndPushesItsReachInsideTheEdges) {
  HearSoundEffects();
  image().F32(addr::kCoordHigh, 1.0f);
  image().F32(K::kReleaseAlpha, 0.5f);
  GuestAddr f = Kind00();
  // byte242 selects the phase of RunChargeRelease: 0 charges, 1 releases, 2 fades.
  F(f).object.actor.byte242 = 1;
  // The release appends to this list of x positions, so the test empties it before each tick whose
  // pushes it checks.
  Work().count = 0;
  std::vector<GuestAddr> first = Made([&] { EXPECT_EQ(K::RunChargeRelease(g(), f), 1u); });
  // The glow and the first attack object; the colours of the glow's block.
  ASSERT_EQ(first.size(), 2u);
  GuestAddr glow = HandleGet(g(), rex::AddrOf(f, &K::glow));
  EXPECT_EQ(glow, first[0]);
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.halves108[0], 255);
  EXPECT_EQ(e.halves108[1], 120);
  EXPECT_EQ(e.halves108[2], 60);
  EXPECT_EQ(float(e.colour.a), 0.5f);
  EXPECT_EQ(float(e.colour.r), 1.0f);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, 286u);
  EXPECT_EQ(Played().back().id, 38);
  GuestAddr a1 = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  EXPECT_EQ(a1, first[1]);
  EXPECT_EQ(g().ref<GameObject>(a1).body.scale, 256);
  // Reach 256 << 13 = 32.0 each side of x = 200.0.
  ASSERT_EQ(Work().count, 2);
  EXPECT_EQ(Work().x[0], 232 * U);
  EXPECT_EQ(Work().x[1], 168 * U);
  // acceleration[2] serves as the growth of the attack object: its scale is 256 plus this value,
  // which gains 32 a tick.
  EXPECT_EQ(Body(f).acceleration[2], 32);
  // The next tick finishes the old object and keeps the new one, 32 bigger.
  std::vector<GuestAddr> second = Made([&] { K::RunChargeRelease(g(), f); });
  // One object and not two: the glow belongs to the first tick, and later ticks replace just the
  // attack object.
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(g().ref<GameObject>(a1).finished, 1);
  EXPECT_EQ(g().ref<GameObject>(second[0]).body.scale, 256 + 32);

  // Near the edges the pushes clamp at L + 16.0 and R - 16.0; at x <= L nothing is pushed.
  struct Case {
    int32_t x;
    int count;
    int32_t right, left;
  };
  // At x = 20.0 the left push would be -16.0 and becomes 16.0; at 390.0 the right one would be
  // 426.0 and becomes 384.0. Standing exactly on an edge already counts as outside.
  const Case cases[] = {{20 * U, 2, 20 * U + 36 * U, 16 * U},
                        {390 * U, 2, 384 * U, 390 * U - 36 * U},
                        {0, 0, 0, 0},
                        {400 * U, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Every tick grows the size, so each case sets it back to have the same reach: 288 << 13 is
    // 36.0.
    Body(f).acceleration[2] = 32;  // w = 288: reach 36.0
    // A timer between the first and last tick: no glow is made and the phase does not change.
    Body(f).actionTimer = 5;
    Work().count = 0;
    Body(f).position[0] = c.x;
    EXPECT_EQ(Made([&] { K::RunChargeRelease(g(), f); }).size(), 1u);
    ASSERT_EQ(Work().count, c.count);
    if (c.count) {
      EXPECT_EQ(Work().x[0], c.right);
      EXPECT_EQ(Work().x[1], c.left);
    }
  }
  // The size stops at 6144; the last tick hands over to the fade.
  Body(f).acceleration[2] = 6144;
  // Timer 255 is the release's last tick; the phase moves to 2 and the timer restarts at 0 for the
  // fade.
  Body(f).actionTimer = 255;
  EXPECT_EQ(K::RunChargeRelease(g(), f), 0u);
  EXPECT_EQ(Body(f).acceleration[2], 6144);
  EXPECT_EQ(F(f).object.actor.byte242, 2);
  EXPECT_EQ(Body(f).actionTimer, 0);
}

TEST_F(Kind00ChargeTest, TheFadeTellsTheGlowOnceAndEndsAfterSixtyFourTicks) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held);
    GuestAddr f = Kind00();
    F(f).object.actor.byte242 = 2;
    GuestAddr glow = NewKind(sizeof(GameObject));
    // This call puts the glow into the fighter's handle. In the other round the handle stays
    // empty, and the fade must run its full length without writing to the glow.
    if (held) HandleRelease(g(), rex::AddrOf(f, &K::glow), glow);
    slot_calls_.clear();
    for (int tick = 0; tick < 63; ++tick) {
      ASSERT_EQ(K::RunChargeRelease(g(), f), 1u);
      // Told on the first tick only.
      EXPECT_EQ(g().ref<GameObject>(glow).actor.command, held && tick == 0 ? 1 : 0);
      // Put back to 0 by the test, so that a second write on a later tick would show.
      g().ref<GameObject>(glow).actor.command = 0;
    }
    EXPECT_EQ(K::RunChargeRelease(g(), f), 0u);
    // The slot calls were cleared before the loop, so this also proves that the 63 earlier ticks
    // called no slot.
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kEndAction});
    // Phase 3 and above idle.
    F(f).object.actor.byte242 = 3;
    EXPECT_EQ(K::RunChargeRelease(g(), f), 1u);
  }
}

}  // namespace
}  // namespace qf::test
