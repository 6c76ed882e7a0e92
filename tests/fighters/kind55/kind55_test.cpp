// The kind-55 fixture: its init and pin, the destruction's start, the smoke and sparks of its
// damage, and the destruction's sparks, explosion and end.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind55/fighter_kind55.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind55;
constexpr int32_t U = Fixed16(1);
constexpr uint32_t kNo = 0xFFFFFFFF;
// RandomBelow(n) answers 0 with this draw for n up to 128 and 1 from 129 on; the next draw
// answers 1 from 128 on.
constexpr uint32_t kZeroTo128 = 0x01FFFFFF, kOneFrom128 = 0x02000000;

class Kind55Test : public KindFighterTest {
 protected:
  Kind55Test() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
    WatchSlot(kind_slot::kDispatchCommand);
    AnswerConst(kind_slot::kDispatchCommand, 1);
    for (GuestAddr spawner : {SpawnEffectB04FromEmitterAddress, SpawnEffectB05FromEmitterAddress,
                              SpawnEffectB06FromEmitterAddress}) {
      Fake(spawner, [this, spawner](Guest g) {
        spawned_.push_back(spawner);
        blocks_.push_back(g.ref<TransformRecord>(g.ctx.r3.u32));
        g.ctx.r3.u64 = 0;
      });
    }
    f_ = NewKind(sizeof(K));
    Place(f_, 100 * U, 200 * U, 10 * U);
    for (auto* s : {&Body(f_).scale, &Body(f_).scaleX, &Body(f_).scaleY}) *s = 256;
    Body(f_).drawLayer = 4;
    F(f_).object.actor.gaugeAMax = 100;
  }
  void Gauge(int16_t cur) { F(f_).object.actor.gaugeA = cur; }
  size_t Bolts(const std::vector<GuestAddr>& before) {
    return MadeOf(before, EffectC49::kVTable).size();
  }
  GuestAddr f_ = 0;
  std::vector<GuestAddr> spawned_;
  std::vector<TransformRecord> blocks_;
};

TEST_F(Kind55Test, InitTakesTheAnchorAndThePinHoldsOnlyWhileGaugeAIsNotNegative) {
  g().set_u32(f_, vtable_);
  K::Init(g(), f_);
  EXPECT_EQ(F(f_).object.actor.descriptor, 0x82016CE0u);
  EXPECT_EQ(F(f_).animations, 0x82327D68u);
  EXPECT_EQ(int32_t(F(f_).object.actor.word176), Body(f_).position[0]);
  EXPECT_EQ(int32_t(F(f_).object.actor.word184), Body(f_).position[1]);
  F(f_).object.actor.word176 = uint32_t(5 * U);
  F(f_).object.actor.word184 = uint32_t(6 * U);
  F(f_).object.actor.teamB = 9;
  Gauge(0);
  K::HoldAnchorOrFall(g(), f_);
  EXPECT_EQ(Body(f_).position[0], 5 * U);
  EXPECT_EQ(F(f_).object.actor.team, 9);
  // Negative with no reaction pending: neither pinned nor destroyed.
  Place(f_, 1 * U, 2 * U, 0);
  Gauge(-1);
  K::HoldAnchorOrFall(g(), f_);
  EXPECT_EQ(Body(f_).position[0], 1 * U);
  EXPECT_TRUE(ActionsStarted().empty());
  // With one: the destruction starts.
  F(f_).object.actor.reactionCode = 3;
  F(f_).object.actor.pushVelocityX = 77;
  F(f_).object.actor.actionStarted = 1;
  K::HoldAnchorOrFall(g(), f_);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
  EXPECT_EQ(F(f_).object.actor.command, 17);
  EXPECT_EQ(F(f_).object.actor.pushVelocityX, 0);
  EXPECT_EQ(F(f_).object.actor.actionStarted, 0);
}

TEST_F(Kind55Test, AFullGaugeNeitherSmokesNorSparks) {
  for (int16_t cur : {int16_t(100), int16_t(150)}) {
    Gauge(cur);
    ScriptDraws({0, 0, 0, 0});
    K::RunFrame(g(), f_);
    EXPECT_EQ(DrawsMade(), 0u);
  }
  EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), 2u);
}

TEST_F(Kind55Test, HalfDamageSmokesOneIn128AndSparksOneIn128) {
  Gauge(50);
  std::vector<GuestAddr> before = Objects();
  ScriptDraws({kZeroTo128, 0, kOneFrom128, kOneFrom128});
  K::RunFrame(g(), f_);
  EXPECT_EQ(DrawsMade(), 4u);  // smoke, its colour, smoke, sparks
  EXPECT_EQ(Bolts(before), 1u);
  EXPECT_TRUE(spawned_.empty());
  EXPECT_TRUE(PlayedIds().empty());
}

TEST_F(Kind55Test, AnEmptyGaugeSmokesEveryDrawAndSparksOneIn8) {
  Gauge(0);
  std::vector<GuestAddr> before = Objects();
  // Both smokes (limit 1), their colours, then the spark's 1 in 8: 0x1FFFFFFF answers 0 for 8.
  ScriptDraws({kNo, kNo, kNo, kNo, 0x1FFFFFFF, 0, kNo, 0});
  K::RunFrame(g(), f_);
  EXPECT_EQ(Bolts(before), 2u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{30});
  ASSERT_EQ(spawned_, std::vector<GuestAddr>{SpawnEffectB04FromEmitterAddress});
  const TransformRecord& r = blocks_[0];
  EXPECT_EQ(r.position[0], 100 * U - 16 * U);  // jx -16, facing right
  EXPECT_EQ(r.position[1], 200 * U - 95 * U);  // jy 95
  EXPECT_EQ(r.position[2], 10 * U);
  EXPECT_EQ(r.extent, 256);
  EXPECT_EQ(r.displayParam, 1u);
  EXPECT_EQ(r.spriteParam, 1u);
  EXPECT_EQ(r.drawLayer, 5);
  EXPECT_EQ(r.facing, 0);
  // Facing left mirrors x; the coin's other side is the B05 spark.
  Body(f_).facing = 1;
  Gauge(99);  // ratio 253: no smoke, sparks 1 in 253
  ScriptDraws({kNo, kNo, 0, 0, 0, kNo});
  K::RunFrame(g(), f_);
  ASSERT_EQ(spawned_.size(), 2u);
  EXPECT_EQ(spawned_[1], SpawnEffectB05FromEmitterAddress);
  EXPECT_EQ(blocks_[1].position[0], 100 * U + 16 * U);  // m = +1, jx = -16
  EXPECT_EQ(blocks_[1].position[1], 200 * U - 48 * U);
  EXPECT_EQ(blocks_[1].facing, 1);
}

TEST_F(Kind55Test, TheDestructionSparksOnStep0AndExplodesOnEnteringStep1) {
  F(f_).object.actor.slotCopy = 12;
  frame_ = 0;
  new_frame_ = true;
  F(f_).stepCounter.count = 9;
  EXPECT_EQ(K::UpdateDestruction(g(), f_), 1u);
  EXPECT_EQ(F(f_).stepCounter.count, 0);  // cleared on the entry, then a multiple of 4
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{23});
  ASSERT_EQ(spawned_.size(), 3u);
  EXPECT_EQ(blocks_[0].velocity[0], 0xC000);
  EXPECT_EQ(blocks_[0].velocity[1], 0xC000);
  EXPECT_EQ(blocks_[0].displayParam, 0u);
  new_frame_ = false;
  F(f_).stepCounter.count = 6;
  K::UpdateDestruction(g(), f_);
  EXPECT_EQ(spawned_.size(), 3u);
  EXPECT_EQ(CountOf(kind_slot::kStepAnimation), 2u);

  frame_ = 1;
  new_frame_ = true;
  QuietCooldowns();
  std::vector<GuestAddr> before = Objects();
  K::UpdateDestruction(g(), f_);
  EXPECT_EQ(PlayedIds().back(), 623);
  GuestAddr explosion = 0;
  for (GuestAddr o : MadeSince(before)) {
    if (g().ref<GameObject>(o).actor.team == K::kExplosionTeam) explosion = o;
  }
  ASSERT_NE(explosion, 0u);
  EXPECT_EQ(g().ref<GameObject>(explosion).actor.slotCopy, 12);
  EXPECT_EQ(F(f_).object.finished, 0);
  finished_ = true;
  EXPECT_EQ(K::UpdateDestruction(g(), f_), 1u);
  EXPECT_EQ(F(f_).object.finished, 1);
}

// Kind 55's constructor, whole: the base's constructor, the class's table, no members of its own.
TEST(Kind55Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind55::FighterKind55", .address = 0x8256D420, .table = 0x82322C18, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  // clang-format on
  ExpectRowsWhole(kKind55Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
