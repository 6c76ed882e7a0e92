// The kind-6 companion: construction, the charge window, the charge and its sparks, the homing
// flight's steering, phases and landing, the small overrides and controller 5's think.
#include <gtest/gtest.h>

#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind06/fighter_kind06.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind06;
// U is 1.0 in 16.16 fixed point, 65536, so a bare 32768 below is 0.5, 16384 is 0.25 and 49152 is
// 0.75.
constexpr int32_t U = Fixed16(1);

// Each test builds a companion in guest memory, sets by hand the state a routine reads, calls the
// routine directly and then checks the record fields and the slots it called. Flying and Opponent
// set up the homing flight without playing the charge before it. Y grows downward here, so a
// smaller y is higher above the floor.
class Kind06Test : public KindFighterTest {
 protected:
  // The trail effect is answered with 0, so a flight step can run without building a real effect;
  // the trail test replaces this fake with its own.
  Kind06Test() {
    PlantImageTable(K::kVTable);
    FakeReturning(SpawnEffectB07FromEmitterAddress, 0);
  }
  // Construct writes the class's own table address into the first word. It is then overwritten
  // with vtable_, so virtual calls land in the slots that CountOf and CallsOf report on. The order
  // matters: constructing afterwards would undo the swap.
  GuestAddr Kind06() {
    GuestAddr f = NewKind(sizeof(FighterKind06));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).scale = 256;
    return f;
  }
  ChordRecord& Window(GuestAddr f) { return g().ref<FighterKind06>(f).callbackRecord; }
  // A flying companion at (x, y, z) with the flight's steps, its floor at 300.0.
  GuestAddr Flying(int32_t x, int32_t y, int32_t z) {
    // The timer of 64 and the steps of 0.5 are the values the flight's start routine sets, as
    // TheFlightStartsWithItsStepsAndLife checks. Velocity is left for the test to set.
    GuestAddr f = Kind06();
    Body(f).familyWord = 300 * U;
    Place(f, x, y, z);
    for (auto& a : Body(f).acceleration) a = 32768;
    Body(f).actionTimer = 64;
    F(f).object.actor.byte242 = 1;
    PlaceInSlot(6, f);
    return f;
  }
  // The flight needs a target on the other side: teamB is 1 here and slot 0 is used, while the
  // companion sits in slot 6. A test that leaves this out gets the return flight instead.
  GuestAddr Opponent(int32_t x, int32_t y, int32_t z) {
    GuestAddr o = NewKind(sizeof(FighterKind06));
    F(o).object.actor.teamB = 1;
    Place(o, x, y, z);
    PlaceInSlot(0, o);
    return o;
  }
};

TEST_F(Kind06Test, CodeHundredOpensTheWindowAndGateZeroStartsTheCharge) {
  GuestAddr f = NewKind(sizeof(FighterKind06));
  // The memory from 1884 up is dirtied before construction, so the count of 0 read below must come
  // from the constructor and not from fresh memory.
  for (uint32_t i = 1884; i < sizeof(FighterKind06); i += 4) g().set_u32(f + i, 0xDEADBEEF);
  K::Construct(g(), f);
  EXPECT_EQ(g().u32(f), K::kVTable);
  g().set_u32(f, vtable_);
  K::RequestInputSequence(g(), f, 101, 0);
  EXPECT_EQ(Window(f).output.count, 0);
  // Only code 100 opens the window: 101 above left the count at 0, while 100 loads both count and
  // total with 9.
  K::RequestInputSequence(g(), f, 100, 0);
  EXPECT_EQ(Window(f).output.count, 9);
  EXPECT_EQ(Window(f).output.total, 9);
  // A shut gate leaves the open window alone.
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
  EXPECT_EQ(Window(f).output.count, 9);
  // The gate stays open for both tries, yet only the first starts a charge: success clears the
  // count, and a closed window refuses the follow-up.
  open_gates_ = {0};
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotStartCharge), 1u);
  EXPECT_EQ(Window(f).output.count, 0);
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
  // A window byte of -1 opens nothing.
  Window(f).outputLength = -1;
  K::RequestInputSequence(g(), f, 100, 0);
  EXPECT_EQ(Window(f).output.count, 0);
}

TEST_F(Kind06Test, TheChargeMakesFourSparksAndLeapsIntoTheFlightOnStep66) {
  // The sparks are found again through the registry, so it has to be set up before the charge
  // makes them.
  ObjectRegistry::Init(g(), 2);
  GuestAddr f = Kind06();
  Place(f, 0, 100 * U, 0);
  HearSoundEffects();
  EXPECT_EQ(RunImageSlot(K::kVTable, K::kSlotStartCharge, f), 1u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{117});
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{216});
  EXPECT_EQ(F(f).object.actor.command, 35);
  EXPECT_EQ(Body(f).acceleration[2], 64);
  // Steps 1 to 65 return 1 to stay in the charge. Step 66 returns 0, has called the flight's start
  // slot once and leaves y at 84.0, which is 16.0 above the starting 100.0.
  for (int step = 1; step <= 65; ++step) ASSERT_EQ(K::UpdateCharge(g(), f), 1u) << step;
  std::vector<GuestAddr> sparks = Registered(EffectC12::kVTable);
  ASSERT_EQ(sparks.size(), 4u);
  EXPECT_EQ(g().ref<GameObject>(sparks[0]).body.scale, 128);  // half the fighter's scale
  EXPECT_EQ(CountOf(K::kSlotStartHomingFlight), 0u);
  EXPECT_EQ(K::UpdateCharge(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], 84 * U);
  EXPECT_EQ(CountOf(K::kSlotStartHomingFlight), 1u);
}

TEST_F(Kind06Test, TheFlightStartsWithItsStepsAndLife) {
  GuestAddr f = Kind06();
  HearSoundEffects();
  // The slot is run from the class's own table, so this also proves that the table entry leads to
  // the start routine.
  EXPECT_EQ(RunImageSlot(K::kVTable, K::kSlotStartHomingFlight, f), 1u);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{119, 880}));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{217});
  EXPECT_EQ(F(f).object.actor.command, 36);
  EXPECT_EQ(Body(f).actionTimer, 64);
  EXPECT_EQ(Body(f).velocity[1], -6 * U);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(Body(f).acceleration[axis], 32768);
  // Commands 35 and 36 reach the class's slots.
  F(f).object.actor.command = 36;
  K::DispatchCommand(g(), f);
  F(f).object.actor.command = 35;
  K::DispatchCommand(g(), f);
  EXPECT_EQ(CountOf(K::kSlotUpdateHomingFlight), 1u);
  EXPECT_EQ(CountOf(K::kSlotUpdateCharge), 1u);
}

TEST_F(Kind06Test, SteeringPassesTheLimitByOneStepThenHolds) {
  GuestAddr f = Flying(0, 100 * U, 0);
  Opponent(1000 * U, 100 * U, 0);
  // The limit is tested before the step and the result is not clamped: 5.75 still takes the whole
  // 0.5 and becomes 6.25, and the second call finds 6.25 over the limit and adds nothing.
  Body(f).velocity[0] = 5 * U + 49152;  // 5.75
  K::UpdateHomingFlight(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 6 * U + 16384);  // 6.25
  K::UpdateHomingFlight(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 6 * U + 16384);
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(Body(f).actionTimer, 62);
  // Past the target the step comes off; a velocity of exactly 0 faces left.
  Body(f).velocity[0] = 32768;
  // At x 2000.0 the target at 1000.0 lies behind, so 0.5 - 0.5 gives exactly 0, the boundary value
  // for the facing.
  Place(f, 2000 * U, 100 * U, 0);
  K::UpdateHomingFlight(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 0);
  EXPECT_EQ(Body(f).facing, 1);
}

TEST_F(Kind06Test, AStageEventEndsTheHomingAfterTheStep) {
  GuestAddr f = Flying(0, 100 * U, 0);
  Opponent(1000 * U, 100 * U, 0);
  // The event forces the life negative, which is what sends later steps on the return course.
  Event(3);
  K::UpdateHomingFlight(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 32768);  // the target still applied
  EXPECT_EQ(Body(f).actionTimer, -2);     // -1, then the step's count
}

TEST_F(Kind06Test, WithoutAnOpponentTheStepKeepsItsVelocitiesAndTheReturnBegins) {
  GuestAddr f = Flying(0, 100 * U, 0);
  Body(f).velocity[0] = U;
  Body(f).velocity[1] = -U;
  // With nobody to chase, the step still moves the body by its velocity, x from 0 to 1.0, but adds
  // no acceleration. The life goes negative in the same call, so the next one already steers home.
  K::UpdateHomingFlight(g(), f);
  EXPECT_EQ(Body(f).velocity[0], U);
  EXPECT_EQ(Body(f).velocity[1], -U);
  EXPECT_EQ(Body(f).position[0], U);
  EXPECT_EQ(Body(f).actionTimer, -2);
  // The return heads for the scroll centre at depth 96.0.
  g().ref<PlayWork>(GetPlayWork(g())).centreX = 500 * U;
  K::UpdateHomingFlight(g(), f);
  EXPECT_EQ(Body(f).velocity[0], U + 32768);
  EXPECT_EQ(Body(f).velocity[2], 32768);
}

TEST_F(Kind06Test, TheLandingIsStrictAndOnlyOnTheWayBack) {
  struct Case {
    int32_t y;
    int16_t life;
    uint32_t result;
  };
  // The landing line is 8.0 above the floor: 300.0 - 8.0 = 292.0. Exactly 292.0 flies on, one
  // 65536th lower lands, and 299.0 with life left does not land at all.
  const Case cases[] = {{292 * U, -1, 1}, {292 * U + 1, -1, 0}, {299 * U, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    slot_calls_.clear();
    // Depth starts at 10.0 so that the landing's snap to 96.0 shows.
    GuestAddr f = Flying(0, c.y, 10 * U);
    Opponent(0, 300 * U, 10 * U);
    Body(f).actionTimer = c.life;
    EXPECT_EQ(K::UpdateHomingFlight(g(), f), c.result);
    EXPECT_EQ(CountOf(kind_slot::kFinishAction), c.result ? 0u : 1u);
    if (!c.result) {
      EXPECT_EQ(Body(f).position[2], 96 * U);
    }
  }
}

TEST_F(Kind06Test, TheFlightTrailsOnNewFrames) {
  GuestAddr f = Flying(0, 100 * U, 0);
  Opponent(1000 * U, 100 * U, 0);
  Body(f).scale = 256;
  new_frame_ = true;
  int32_t extent = 0;
  // The extent is copied during the call, straight from the record passed in r3. It is one and a
  // half times the scale: 256 * 3 / 2 = 384.
  Fake(SpawnEffectB07FromEmitterAddress, [&](Guest g) {
    extent = g.ref<TransformRecord>(g.ctx.r3.u32).extent;
    g.ctx.r3.u64 = 0;
  });
  K::UpdateHomingFlight(g(), f);
  EXPECT_EQ(extent, 384);
  EXPECT_EQ(F(f).spawnParams.drawLayer, -20);
}

TEST_F(Kind06Test, TheSmallOverridesAndTheControllersThink) {
  GuestAddr f = Kind06();
  EXPECT_EQ(K::GetValueMinus8(g(), f), -8);
  // The factor is planted in the image, so a result of 2.5 shows that the method reads it from
  // there.
  image().F32(addr::kKernelFactor, 2.5f);
  EXPECT_EQ(K::GetFloatConstant(g(), f), 2.5f);
  // Slot 73 gets the caller's registers untouched.
  ctx().r3.u64 = f;
  // 0x1234 is only a marker: finding it in the recorded call shows that r4 passed through
  // unchanged.
  ctx().r4.u64 = 0x1234;
  K::ForwardSlot73(ctx(), g().base);
  ASSERT_EQ(CountOf(kind_slot::kCommonHandlerA), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kCommonHandlerA)[0].r4, 0x1234u);
}

}  // namespace
}  // namespace qf::test
