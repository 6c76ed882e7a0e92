// Stage type 40's slot command interpreter: the rest values and empty slots, and commands 2 to 19
// with their places, the fighters they wait for, the sine-driven float, the growing effect and the
// walks off to the right.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_34_50/dissolve_command_fixture.h"
#include "tests/stages/types_34_50/event_method_fixture.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

constexpr int32_t kIdle = stage_fighter::kIdleAction;

class Type40CommandsTest : public DissolveCommandTest<Type40Test> {
 protected:
  Type40CommandsTest() { ObjectRegistry::Init(g(), 2); }
  // Reads a raw word of the fighter by its offset. Command 11 is expected to put the input value 4
  // there while the fighter walks.
  uint32_t Input(GuestAddr f) { return g().u32(f + 1168); }
};

TEST_F(Type40CommandsTest, EmptySlotsAnswerMinus1AndValuesOutside2To19AnswerThemselves) {
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // 20 is the first value past the last command, 19, and also where commands 16 and 17 leave a
  // slot, so it must answer itself on every later call.
  for (int32_t a : {0, 1, 20, 21, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type40CommandsTest, Commands2And3TurnTowardBAnd3ReportsDoneAtOnce) {
  const GuestAddr f = Put(4);
  // Action 30 is simply one that is not idle. Command 2 then stays pending, while command 3
  // answers 1 without turning the fighter, so a caller cannot take that 1 as proof that the turn
  // happened.
  actions_[f] = 30;
  Command(4, 2, Fixed16(640));
  EXPECT_EQ(Run(4), 2);
  Command(4, 3, Fixed16(640));
  EXPECT_EQ(Run(4), 1);  // not idle: done all the same, nothing called
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  actions_[f] = kIdle;
  Command(4, 3, Fixed16(640));
  EXPECT_EQ(Run(4), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
  Command(4, 2, Fixed16(640));
  EXPECT_EQ(Run(4), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).back().r4, uint32_t(Fixed16(640)));
}

TEST_F(Type40CommandsTest, Commands6And7PlaceBySlot) {
  // Slots 8 to 11 have no place in command 6, so they keep the 5, 5 they start from, yet still get
  // the facing, the speed 5.0 and action 23. In command 7 slot 8 alone has no walk, but it goes on
  // to command 2 like the rest.
  const struct {
    uint32_t slot;
    int32_t x6, z6;  // command 6, written
    bool walks;      // command 7
    int32_t x7, z7;
  } cases[] = {{0, kEventCentre - Fixed16(96), 0, true, kEventCentre - Fixed16(128), 0},
               {1, kEventCentre, 0, true, kEventCentre - Fixed16(64), 0},
               {2, kEventCentre, Fixed16(96), true, kEventCentre - Fixed16(112), Fixed16(96)},
               {9, Fixed16(5), Fixed16(5), true, kEventCentre + Fixed16(48), Fixed16(192)},
               {10, Fixed16(5), Fixed16(5), true, kEventCentre + Fixed16(128), Fixed16(96)},
               {11, Fixed16(5), Fixed16(5), true, kEventCentre + Fixed16(64), Fixed16(96)},
               {8, Fixed16(5), Fixed16(5), false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(5));
    O(f).body.facing = 1;
    Command(c.slot, 6);
    EXPECT_EQ(Run(c.slot), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), O(f).body.facing, O(f).body.velocity[0].get()}),
              (std::tuple{c.x6, c.z6, uint8_t(0), 0x50000}));
    EXPECT_EQ(ActionsStarted().back(), 23u);
    const size_t walks = CallsOf(Fighter::kSlotDepthMove).size();
    Command(c.slot, 7);
    EXPECT_EQ(Run(c.slot), 2);
    // B is left at the centre for the command 2 that follows, so after its walk the fighter turns
    // toward the middle of the scene.
    EXPECT_EQ(B(c.slot), kEventCentre);
    const auto calls = CallsOf(Fighter::kSlotDepthMove);
    ASSERT_EQ(calls.size(), walks + (c.walks ? 1 : 0));
    if (c.walks) {
      EXPECT_EQ((std::tuple{calls.back().r4, calls.back().r5, calls.back().r6}),
                (std::tuple{uint32_t(c.x7), uint32_t(c.z7), 0u}));
    }
  }
}

TEST_F(Type40CommandsTest, Commands9And11WaitForSlot7AndThenActOnIt) {
  const GuestAddr f = At(10, Fixed16(400));
  O(f).actor.slotCopy = 10;
  Command(10, 9);
  EXPECT_EQ(Run(10), 9);  // slot 7 empty: pending, nothing written
  EXPECT_EQ(O(f).small.boxLists, 0);
  Command(10, 11, Fixed16(32));
  EXPECT_EQ(Run(10), 11);
  EXPECT_TRUE(ActionsStarted().empty());
  // Slot 7 is the guide for both commands. Command 9 places its object at the guide's position,
  // not at the caller's 400, but gives it the caller's slot number, 10.
  const GuestAddr guide = At(7, Fixed16(300), Fixed16(96));
  O(guide).body.scale = Fixed16(2);
  const auto before = Objects();
  Command(10, 9);
  EXPECT_EQ(Run(10), 1);
  EXPECT_EQ((std::tuple{O(f).small.boxLists, O(guide).small.boxLists}),
            (std::tuple{uint8_t(255), uint8_t(255)}));
  const auto made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& o = O(made[0]);
  EXPECT_EQ((std::tuple{o.body.position[0].get(), o.body.position[2].get()}),
            (std::tuple{Fixed16(300), Fixed16(96) - 1}));
  EXPECT_EQ((std::tuple{o.actor.team, o.small.boxLists, o.actor.slotCopy}),
            (std::tuple{uint8_t(0), uint8_t(255), uint8_t(10)}));
  // 11: input 4 each frame while the fighter is right of slot 7 + B; then action 16 and 2.
  Command(10, 11, Fixed16(32));
  EXPECT_EQ(Run(10), 11);
  EXPECT_EQ((std::tuple{Input(f), ActionsStarted().back(), O(f).body.velocity[0].get()}),
            (std::tuple{4u, 22u, 0x10000}));
  actions_[f] = 22;
  // The goal is the guide's x plus B, 300 + 32 = 332. The fighter is no longer right of it, so the
  // walk ends and B becomes 1000.0, the point that command 2 turns toward.
  O(f).body.position[0] = Fixed16(332);
  EXPECT_EQ(Run(10), 2);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), B(10)}), (std::tuple{16u, Fixed16(1000)}));
}

TEST_F(Type40CommandsTest, Command13FloatsBesideSlot10OnTheSignedSine) {
  const GuestAddr f = Put(7);
  Command(7, 13, 5);
  EXPECT_EQ(Run(7), 13);  // slot 10 empty: pending, B untouched
  EXPECT_EQ(B(7), 5);
  const GuestAddr h = At(10, Fixed16(600));
  g().ref<FighterKindRecord>(NewKindRecord(h)).height = Fixed16(40);
  // The table entry is a signed 16-bit value: 0x8000 must swing by 20 * -32768, not +32768. An
  // unsigned read would pass the first case and fail this one.
  const struct {
    uint16_t entry;
    int32_t swing;
  } cases[] = {{0x7FFF, 20 * 0x7FFF}, {0x8000, 20 * -0x8000}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // B is the index into the table of 16-bit entries, so 5 lies at byte 10. Each call moves it on
    // by 32, to 37.
    g().set_u16(addr::kSineTable + 2 * 5, c.entry);
    Command(7, 13, 5);
    EXPECT_EQ(Run(7), 13);
    // The fighter sits 32 left of slot 10, 600 - 32 = 568, and at -4 - 40 = -44 plus the swing,
    // where 40 is the height in slot 10's kind record.
    EXPECT_EQ((std::tuple{X(f), O(f).body.position[1].get(), O(f).body.drawLayer.get(), B(7)}),
              (std::tuple{Fixed16(568), Fixed16(-4) - Fixed16(40) + c.swing, int16_t(-8), 37}));
  }
  O(h).actor.descriptor = 0;  // no kind record: height 0
  // The last case left the sine entry at 0, so with no height either only the fixed -4.0 remains.
  Command(7, 13, 5);
  Run(7);
  EXPECT_EQ(O(f).body.position[1], Fixed16(-4));
}

TEST_F(Type40CommandsTest, Command15TurnsFirstThenFlipsOnceIdleWithTwoSounds) {
  const GuestAddr f = At(7, Fixed16(500), Fixed16(30));
  O(f).body.velocity[0] = 0x18000;
  actions_[f] = 30;
  // B is the flag for the turn: the first call asks for it and sets B to 1, and later calls only
  // wait for the idle action.
  Command(7, 15, 0);
  EXPECT_EQ(Run(7), 15);
  EXPECT_EQ((std::tuple{CallsOf(stage_fighter::kSlotWalkToX).back().r4, B(7)}),
            (std::tuple{uint32_t(Fixed16(1000)), 1}));
  EXPECT_EQ(Run(7), 15);  // not idle
  actions_[f] = kIdle;
  EXPECT_EQ(Run(7), 1);
  const auto walk = CallsOf(Fighter::kSlotDepthMove).back();
  // The walk goes 64 to the left, 500 - 64 = 436, at the same depth. The speed of 1.5 given above
  // changes sign to match the new facing.
  EXPECT_EQ((std::tuple{walk.r4, walk.r5}),
            (std::tuple{uint32_t(Fixed16(436)), uint32_t(Fixed16(30))}));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{29});
  EXPECT_EQ((std::tuple{O(f).body.facing, O(f).body.velocity[0].get()}),
            (std::tuple{uint8_t(1), -0x18000}));
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{543, 990}));
}

TEST_F(Type40CommandsTest, Command16GrowsItsEffectAndEndsBeforeFrame512StillSpawning) {
  ASSERT_NO_FATAL_FAILURE(RunDissolve(8, 16));
  const GuestAddr f = dissolve_.fighter;
  const std::vector<size_t>& bolts = dissolve_.bolts;
  const std::vector<int32_t>& bs = dissolve_.bs;
  const int frames = dissolve_.frames;
  EXPECT_EQ(A(8), 20);
  EXPECT_EQ(O(f).finished, 1);
  // B gains one a frame at first, but from 232 on it gains more, so it passes 512 in fewer than
  // 512 frames.
  EXPECT_LT(frames, 512);
  EXPECT_GE(bs.back(), 512);
  // Level k = B / 16 before the step, at most 3; 0 once B has passed 224 (k + 1 bolts).
  for (int i : {0, 15}) EXPECT_EQ(bolts[size_t(i)], 1u) << i;
  EXPECT_EQ(bolts[16], 2u);
  EXPECT_EQ(bolts[32], 3u);
  // 48 / 16 = 3 is the highest level, so four bolts appear from frame 48 until B passes 224.
  for (int i : {48, 100, 223}) EXPECT_EQ(bolts[size_t(i)], 4u) << i;
  EXPECT_EQ(bolts[224], 1u);  // B 225: past 224
  EXPECT_EQ(bs[224], 225 + 0);
  EXPECT_EQ(bs[225], 226 + 0);  // (226 - 224) >> 3 = 0
  // Action 0 past 384 (the fixture's fighter stays idle, so each frame asks again).
  ASSERT_FALSE(ActionsStarted().empty());
  for (uint32_t a : ActionsStarted()) EXPECT_EQ(a, 0u);
}

TEST_F(Type40CommandsTest, Command19HandsOverTo17WithB8AndTheFighterIsMarkedEightFramesLater) {
  const GuestAddr f = At(9, Fixed16(1000));
  Command(9, 19, 0);
  EXPECT_EQ(Run(9), 19);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), O(f).body.velocity[0].get(), O(f).body.facing}),
            (std::tuple{2u, 0x10000, uint8_t(0)}));
  // Far enough along the walk, command 19 gives way to 17 and leaves 8 in B. Command 17 counts
  // that down, so the fighter is marked finished on the eighth call and the slot rests at 20.
  O(f).body.position[0] = Fixed16(1128);
  EXPECT_EQ(Run(9), 17);
  EXPECT_EQ(B(9), 8);
  int frames = 0;
  while (A(9) == 17 && frames < 20) {
    Run(9);
    ++frames;
  }
  EXPECT_EQ((std::tuple{frames, A(9), O(f).finished}), (std::tuple{8, 20, uint8_t(1)}));
  EXPECT_EQ(Run(9), 20);
}

TEST_F(Type40CommandsTest, Commands10_12_14And18) {
  const GuestAddr f = At(1, Fixed16(1000));
  Command(1, 10);
  EXPECT_EQ(Run(1), 10);
  // Command 10 does nothing until the fighter is in action 114. It then starts action 101 and
  // clears the command byte, which is set to 3 here to make the clearing visible.
  actions_[f] = 114;
  O(f).actor.command = 3;
  EXPECT_EQ(Run(1), 1);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), O(f).actor.command}),
            (std::tuple{101u, uint8_t(0)}));
  Command(1, 12);
  EXPECT_EQ(Run(1), 12);
  EXPECT_EQ(ActionsStarted().back(), 65u);
  O(f).body.position[0] = Fixed16(1096);
  EXPECT_EQ(Run(1), 1);
  Command(1, 14, 0);
  EXPECT_EQ(Run(1), 14);
  EXPECT_EQ((std::tuple{CallsOf(stage_fighter::kSlotPose).back().r4, B(1)}), (std::tuple{500u, 1}));
  O(f).actor.command = 1;
  EXPECT_EQ(Run(1), 1);
  // The pose was requested on the first call only, because B had become 1; the second call just
  // read the command byte.
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  const size_t started = ActionsStarted().size();
  // B is a delay: two calls bring it from 2 to 0 without starting anything, and the third starts
  // action 23 at speed 4.0. The word stays 18 afterwards, so this command does not report itself
  // done here.
  Command(1, 18, 2);
  EXPECT_EQ(Run(1), 18);
  EXPECT_EQ(Run(1), 18);
  EXPECT_EQ(ActionsStarted().size(), started);
  EXPECT_EQ(Run(1), 18);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), O(f).body.velocity[0].get()}),
            (std::tuple{23u, 0x40000}));
}

}  // namespace
}  // namespace qf::test
