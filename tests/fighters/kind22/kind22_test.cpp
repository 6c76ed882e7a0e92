// The kind-22 creature: the dispatch and starts, the free flight, the capture search, the homing
// with its catch, and the riding.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind15/fighter_kinds19_21.h"
#include "fighters/kind22/fighter_kind22.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind22;
// Positions and speeds in the body are 16.16 fixed point, so U is 1.0 and U + 1 is the smallest
// value above it; the strict limits below are tested by that one raw step.
constexpr int32_t U = Fixed16(1);
constexpr int32_t kQuarter = U / 4;
// Index 2 of the table is FighterKind21's row. The catch test recognises the new fighter by this
// table address, so the row order matters here.
constexpr GuestAddr kKind21Table = kKinds19To21Constructors[2].table;

class Kind22Test : public KindFighterTest {
 protected:
  Kind22Test() {
    ObjectRegistry::Init(g(), 2);
    WatchSlot(kind22_slot::kUpdateFlight);
    // The lambda reads the map at call time, so a test can change a fighter's action between two
    // searches. A fighter with no entry answers 0, which is the creature's own case.
    AnswerWith(kind_slot::kCurrentAction, [this](GuestAddr f) { return uint32_t(actions_[f]); });
    f_ = NewKind(sizeof(K));
    F(f_).object.actor.team = 0;
    // familyWord is the floor, a signed 16.16 height kept in an unsigned field. Y grows downward,
    // so 200.0 lies below the flights that start at 0 and does not clamp them.
    Body(f_).familyWord = uint32_t(200 * U);
  }
  // A capturable fighter in `slot` at (x, y, z) whole units: team 1, species 17, in action 114.
  GuestAddr Prey(uint32_t slot, int32_t x, int32_t y, int32_t z, int16_t species = 17) {
    GuestAddr p = NewKind(sizeof(Fighter));
    F(p).object.actor.team = 1;
    // teamB differs from team on purpose: the catch test can then tell which of the two the
    // creature takes over.
    F(p).object.actor.teamB = 6;
    F(p).object.actor.slot = uint8_t(slot);
    Kind(NewKindRecord(p)).kindCode = species;
    actions_[p] = K::kCapturableAction;
    Place(p, x * U, y * U, z * U);
    PlaceInSlot(slot, p);
    return p;
  }
  // Only the held buttons are set; speed, position and facing carry over from the previous call,
  // so successive calls act as successive frames.
  void Fly(uint32_t input) {
    F(f_).input.pad.held = input;
    K::UpdateFlight(g(), f_);
  }
  // Reads the newest request only. At least one must have been made since slot_calls_ was last
  // cleared, because back() on an empty vector is undefined.
  uint32_t LastSequence() { return CallsOf(kind_slot::kRequestAction).back().r4; }
  std::map<GuestAddr, int32_t> actions_;
  GuestAddr f_ = 0;
};

TEST_F(Kind22Test, TheDispatchRoutesItsThreeCommandsAndTheCommonOnes) {
  struct Case {
    uint8_t command;
    uint32_t slot;  // 0: answers 1, nothing called
  };
  const Case cases[] = {{35, kind22_slot::kUpdateFlight},
                        {36, kind22_slot::kUpdateHoming},
                        {37, kind22_slot::kUpdateRiding},
                        {26, kind22_slot::kUpdateFlight},
                        {38, 0},
                        {255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.command));
    slot_calls_.clear();
    // 0x55 differs from the 1 of an unrouted command, so the check on r3 proves that the slot's
    // own answer is passed through.
    if (c.slot) AnswerConst(c.slot, 0x55);
    F(f_).object.actor.command = c.command;
    ctx().r3.u64 = f_;
    K::DispatchCommand(ctx(), base());
    EXPECT_EQ(ctx().r3.u64, c.slot ? 0x55u : 1u);
    EXPECT_EQ(SlotOrder(), c.slot ? std::vector<uint32_t>{c.slot} : std::vector<uint32_t>{});
  }
}

TEST_F(Kind22Test, TheStartsClearWhatTheirRowsSay) {
  // Fills the motion words with kMidAction, so a word that a start leaves alone still shows that
  // value afterwards.
  SetMidAction(f_);
  EXPECT_EQ(K::StartFlight(g(), f_), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(f_).object.actor.command, 35);
  EXPECT_EQ(Body(f_).drawLayer, 0);  // the bias of 0, not 16
  EXPECT_EQ(Body(f_).velocity[0], 0);
  EXPECT_EQ(Body(f_).velocity[1], 0);
  EXPECT_EQ(Body(f_).acceleration[1], 0);
  // StartFlight clears x and y speed and y acceleration only; the depth speed and the other two
  // accelerations survive it.
  EXPECT_EQ(Body(f_).velocity[2], kMidAction);
  EXPECT_EQ(Body(f_).acceleration[0], kMidAction);
  EXPECT_EQ(Body(f_).acceleration[2], kMidAction);
  slot_calls_.clear();
  SetMidAction(f_);
  EXPECT_EQ(K::StartHoming(g(), f_), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{160});
  EXPECT_EQ(F(f_).object.actor.command, 36);
  EXPECT_EQ(Body(f_).drawLayer, 16);
  EXPECT_EQ(Body(f_).velocity[2], 0);
  // This 0.5 is the step by which UpdateHoming later changes each axis's speed, so homing depends
  // on StartHoming having run first.
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(Body(f_).acceleration[axis], U / 2);
  slot_calls_.clear();
  EXPECT_EQ(K::StartRiding(g(), f_), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{0});
  EXPECT_EQ(F(f_).object.actor.command, 37);
  EXPECT_EQ(F(f_).object.actor.actionStarted, 0);

  slot_calls_.clear();
  F(f_).object.actor.command = 35;
  // Already in command 35, so nothing is started and the answer is 0. Any slot call made here
  // would show in the order checked at the end.
  EXPECT_EQ(K::EnsureFlight(g(), f_), 0u);
  F(f_).object.actor.command = 36;
  EXPECT_EQ(K::EnsureFlight(g(), f_), 1u);
  F(f_).input.pad.pressed = 0x100;
  EXPECT_EQ(K::OnButtonInput(g(), f_), 0u);
  // Bit 0x200 starts the homing, while 0x100 alone is refused with 0 and no call.
  F(f_).input.pad.pressed = 0x200;
  EXPECT_EQ(K::OnButtonInput(g(), f_), 1u);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind22_slot::kStartFlight, kind22_slot::kStartHoming}));
}

TEST_F(Kind22Test, TheFlightSlowsFacesAndPicksItsSequenceBySpeed) {
  Fly(0);
  EXPECT_EQ(Body(f_).facing, 0);     // speed 0 faces right
  // Without input x loses 0.25 a frame and drops to 0 once the result is below 1.0: 1.2 gives
  // 0.95, hence 0, while 2.0 gives 1.75 and stays.
  Body(f_).velocity[0] = U + U / 5;  // 1.2: 0.95 stops at once
  Fly(0);
  EXPECT_EQ(Body(f_).velocity[0], 0);
  Body(f_).velocity[0] = 2 * U;
  Fly(0);
  EXPECT_EQ(Body(f_).velocity[0], 2 * U - kQuarter);
  // Depth has no such cut at 1.0: -0.6 goes to -0.35, then -0.1, and the third step would cross
  // zero, so it ends at exactly 0.
  const int32_t minus06 = -(3 * U / 5);
  Body(f_).velocity[2] = minus06;
  std::vector<int32_t> z;
  for (int i = 0; i < 3; ++i) {
    Fly(0);
    z.push_back(Body(f_).velocity[2]);
  }
  EXPECT_EQ(z, (std::vector<int32_t>{minus06 + kQuarter, minus06 + 2 * kQuarter, 0}));
  // Both x bits hold the speed: the sequence by the speed as it stands.
  struct Case {
    int32_t vx;
    uint32_t sequence;
    uint8_t facing;
  };
  // Both limits are strict and use the size of the speed: up to 1.0 gives 16, up to 3.0 gives 22,
  // above that 23. The sign only decides the facing, as the last case shows.
  for (const Case& c : {Case{3 * U, 22, 0}, Case{3 * U + 1, 23, 0}, Case{U, 16, 0},
                        Case{U + 1, 22, 0}, Case{-3 * U - 1, 23, 1}}) {
    SCOPED_TRACE(c.vx);
    Body(f_).velocity[0] = c.vx;
    Fly(Fighter::kInputLeft | Fighter::kInputRight);
    EXPECT_EQ(Body(f_).velocity[0], c.vx);
    EXPECT_EQ(LastSequence(), c.sequence);
    EXPECT_EQ(Body(f_).facing, c.facing);
  }
}

TEST_F(Kind22Test, TheFlightBoxAndTheFloorComeLast) {
  // One raw step inside the box on y and z, so a speed of -2.0 overshoots both edges and the
  // position must be pulled back to exactly -384.0 and -256.0.
  Place(f_, 0, -384 * U + 1, -256 * U + 1);
  Body(f_).velocity[1] = -2 * U;
  Body(f_).velocity[2] = -2 * U;
  Fly(Fighter::kInputAct | Fighter::kInputDepthNear);
  EXPECT_EQ(Body(f_).position[1], -384 * U);
  EXPECT_EQ(Body(f_).position[2], -256 * U);
  Place(f_, 0, 0, 1024 * U);
  Body(f_).velocity[2] = 2 * U;
  Fly(Fighter::kInputDepthFar);
  EXPECT_EQ(Body(f_).position[2], 1024 * U);
  // A floor above the box's top still wins.
  Body(f_).familyWord = uint32_t(-500 * U);
  // The box alone would move y from -400.0 to -384.0. Ending at -500.0 shows that the floor is
  // applied after it.
  Place(f_, 0, -400 * U, 0);
  Fly(0);
  EXPECT_EQ(Body(f_).position[1], -500 * U);
}

TEST_F(Kind22Test, TheSearchTakesTheNearestCapturableBelow1920) {
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), 0u);
  // The distance is the sum of the three axis distances, 640 + 640 + 640, and the limit itself is
  // excluded.
  GuestAddr far = Prey(3, 640, 640, 640);  // exactly 1920.0: never
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), 0u);
  GuestAddr a = Prey(5, 100, 0, 0, 36);
  // Both sums are 100. This one is made later but sits in slot 4, so slot order and not creation
  // order breaks the tie.
  GuestAddr b = Prey(4, 0, -50, 50);  // the same sum, lower slot
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), b);
  // What excludes: another action, another species, no record, the creature's team, no team.
  actions_[b] = 113;
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), a);
  actions_[b] = K::kCapturableAction;
  Kind(F(b).object.actor.descriptor).kindCode = 18;
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), a);
  // The record stays missing from here on, which keeps b out of the remaining searches.
  F(b).object.actor.descriptor = 0;
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), a);
  F(a).object.actor.team = 0;
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), 0u);
  F(a).object.actor.team = Fighter::kNoTeam;
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), 0u);
  // 639 + 640 + 640 = 1919, just inside the limit. It is found only because a and b are both
  // excluded by now.
  Place(far, 639 * U, 640 * U, 640 * U);
  EXPECT_EQ(K::FindCaptureTarget(g(), f_), far);
}

TEST_F(Kind22Test, HomingWithoutATargetFliesAgain) {
  EXPECT_EQ(K::UpdateHoming(g(), f_), 0u);
  // The start of the flight is the only slot call: no homing sequence is requested in a frame
  // without a target.
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind22_slot::kStartFlight});
}

TEST_F(Kind22Test, HomingSteersEachAxisWithinSixAndFacesLeftAtZero) {
  Prey(2, 100, 100, -100);
  Body(f_).velocity[0] = 0;
  Body(f_).velocity[1] = 6 * U;   // toward the target at 6.0: no more
  Body(f_).velocity[2] = -6 * U;  // away from... toward smaller z at -6.0: no more
  // Set by hand because StartHoming, which normally gives these values, is not run here.
  for (int axis = 0; axis < 3; ++axis) Body(f_).acceleration[axis] = U / 2;
  EXPECT_EQ(K::UpdateHoming(g(), f_), 1u);
  EXPECT_EQ(Body(f_).position[1], 6 * U);  // moved by the speed before the change
  EXPECT_EQ(Body(f_).velocity[0], U / 2);
  EXPECT_EQ(Body(f_).velocity[1], 6 * U);
  EXPECT_EQ(Body(f_).velocity[2], -6 * U);
  EXPECT_EQ(Body(f_).facing, 0);
  EXPECT_EQ(LastSequence(), 160u);
  // Past the target the axis brakes; speed 3.0 exactly is the middle sequence; 0 faces left.
  Place(f_, 200 * U, 0, 0);
  Body(f_).velocity[0] = 3 * U + U / 2;
  K::UpdateHoming(g(), f_);
  EXPECT_EQ(Body(f_).velocity[0], 3 * U);
  EXPECT_EQ(LastSequence(), 161u);
  Place(f_, 200 * U, 0, 0);
  // Braking takes 0.5 to exactly 0. Homing then faces left, whereas the free flight faces right at
  // speed 0.
  Body(f_).velocity[0] = U / 2;
  K::UpdateHoming(g(), f_);
  EXPECT_EQ(Body(f_).velocity[0], 0);
  EXPECT_EQ(Body(f_).facing, 1);
}

TEST_F(Kind22Test, TheCatchNeedsAllThreeAxesCloserThan16) {
  Prey(2, 16, 0, 0);
  EXPECT_EQ(K::UpdateHoming(g(), f_), 1u);  // 16.0 on x: still homing
  EXPECT_EQ(CountOf(kind22_slot::kStartRiding), 0u);
}

TEST_F(Kind22Test, TheCatchReplacesThePreyByAKind21FighterAndRides) {
  // Each axis is 15.0 away, under 16.0 by size whatever the sign; the sum of 45.0 plays no part in
  // the catch.
  GuestAddr p = Prey(7, 15, -15, 15);
  // A negative maximum that 4 does not divide tells the roundings apart: division toward zero
  // gives -1, rounding down would give -2.
  F(p).object.actor.gaugeAMax = -7;
  F(p).object.actor.level = 4;
  Body(p).spawnValue = 0x1234;
  Place(f_, 0, 0, 0);
  Body(f_).velocity[0] = 3 * U;
  F(f_).object.actor.bytes249[1] = 9;
  // Snapshot of the objects before the catch; MadeOf compares against it to pick out the fighter
  // made during the call.
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateHoming(g(), f_), 0u);
  EXPECT_EQ(Body(f_).position[0], 0);  // nothing moves in the frame of the catch
  EXPECT_EQ(Body(f_).velocity[0], 3 * U);
  EXPECT_EQ(F(f_).object.actor.bytes249[1], 0);
  EXPECT_EQ(F(f_).object.actor.teamB, 6);
  EXPECT_EQ(F(p).object.finished, 1);
  // The handle keeps the finished prey, not its replacement, and UpdateRiding follows whatever
  // this handle holds.
  EXPECT_EQ(HandleGet(g(), AddrOf(f_, &Fighter::handle384)), p);
  EXPECT_EQ(CountOf(kind22_slot::kStartRiding), 1u);
  std::vector<GuestAddr> made = MadeOf(before, kKind21Table);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& n = g().ref<GameObject>(made[0]);
  EXPECT_EQ(n.actor.gaugeA, -1);  // -7 / 4 toward zero
  EXPECT_EQ(n.actor.level, 4);
  EXPECT_EQ(n.actor.slot, 7);
  EXPECT_EQ(n.small.boxLists, 255);
  EXPECT_EQ(n.actor.areaFlags, 0);
  EXPECT_EQ(n.body.position[0], 15 * U);
  EXPECT_EQ(n.body.position[2], 15 * U);
  EXPECT_EQ(n.body.spawnValue, 0x1234);
  GuestAddr controller = HandleGet(g(), AddrOf(made[0], &GameObject::controlLink));
  ASSERT_NE(controller, 0u);

  // No memory for the new fighter: the prey is finished all the same and the creature rides.
  GuestAddr q = Prey(8, 0, 0, 0);
  F(f_).object.actor.team = 2;
  before = Objects();
  // The heap fails only during the catch itself; the prey was made before, and the heap is
  // restored ahead of the checks.
  heap().FailAll(true);
  EXPECT_EQ(K::UpdateHoming(g(), f_), 0u);
  heap().FailAll(false);
  EXPECT_TRUE(MadeOf(before, kKind21Table).empty());
  EXPECT_EQ(F(q).object.finished, 1);
  // The calls were not cleared since the first catch, so 2 means one more start of the riding.
  EXPECT_EQ(CountOf(kind22_slot::kStartRiding), 2u);
}

TEST_F(Kind22Test, RidingFollowsThePreyUntilItsGaugeIsNegativeOrItIsGone) {
  GuestAddr p = Prey(2, 30, 40, 50);
  // HandleRelease with an object puts that object in the handle, and with 0 it empties it, as the
  // end of this test does.
  HandleRelease(g(), AddrOf(f_, &Fighter::handle384), p);
  // team and teamB differ so that the end of the riding shows: teamB keeps the prey's 6 while
  // riding and goes back to the creature's own 3.
  F(f_).object.actor.team = 3;
  F(f_).object.actor.teamB = 6;
  EXPECT_EQ(K::UpdateRiding(g(), f_), 1u);
  EXPECT_EQ(Body(f_).position[0], 30 * U);
  EXPECT_EQ(Body(f_).position[2], 50 * U);
  EXPECT_EQ(F(f_).object.actor.teamB, 6);
  F(p).object.actor.gaugeA = -1;
  // The prey moves in the same frame its gauge turns negative, which shows that the position is
  // copied before the gauge ends the ride.
  Place(p, 1 * U, 2 * U, 3 * U);
  EXPECT_EQ(K::UpdateRiding(g(), f_), 0u);
  EXPECT_EQ(Body(f_).position[0], 1 * U);  // still taken before the end
  EXPECT_EQ(F(f_).object.actor.teamB, 3);
  EXPECT_EQ(CountOf(kind22_slot::kStartFlight), 1u);
  // An empty handle ends the riding at once.
  HandleRelease(g(), AddrOf(f_, &Fighter::handle384), 0);
  EXPECT_EQ(K::UpdateRiding(g(), f_), 0u);
  EXPECT_EQ(CountOf(kind22_slot::kStartFlight), 2u);
}

// The constructors, whole: the base's constructor, the class's table, no members of their own.
TEST(Kind22Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind22::FighterKind22", .address = 0x8256C088, .table = 0x822D6128, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKind22Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
