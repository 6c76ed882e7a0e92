// Stage type 17: the slot commands (the places and walks, the scripted actions, the pushes, the
// lines by role, the drop from above, the hand-over and the retirement).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_17_fixture.h"

namespace qf::test {
namespace {

// Drives the slot commands one call at a time: a test plants a fighter with At or Put, writes a
// command word A and its argument B with Command, calls Run, and reads back the answer, the two
// words and what the fighter was asked to do. For an occupied slot the answer is the command it
// holds after the call, so the same number means it waits and another means it moved on. Started
// actions, noted calls and messages pile up in lists the whole test shares, so loops clear or
// drain them between cases. The fighter's own reactions (arrival, end of an action, landing) are
// staged by hand.
TEST_F(Type17Test, EmptySlotsAndWordsOutsideTheTableDoNothing) {
  Command(4, 5, 3);
  // Slot 4 has no fighter yet: the answer is -1 and both words stay as written, so a command given
  // early is not lost.
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // Each of these words answers itself on two calls running and leaves B at 3. Word 1 matters
  // most, because it is where finished commands leave their slot.
  for (int32_t a : {0, 1, 29, 30, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ(B(4), 3);
  }
  Command(4, 24, 3);  // the wait: it stays
  EXPECT_EQ(Run(4), 24);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type17Test, ThePlaceOfCommand5BySlotWithTheStartOfSlots13To15) {
  // The places are offsets from this centre: slot 0 expects 680 = 1000 - 320, slot 8 expects 728 =
  // 1000 - 272 and slot 13 expects 1032 = 1000 + 32. Slots 5 and 16 have no place and keep the 7.0
  // and 3.0 they are planted with.
  Window().targetCentre = Fixed16(1000);
  struct Case {
    uint32_t slot;
    int32_t x, z;
    // `stands` expects action 0 to be started, which only slots 13 to 15 do. `display` expects one
    // more display call from slot 8 upward, even for slot 16, which is not moved.
    bool stands, display;
  };
  for (const Case& c :
       {Case{0, Fixed16(680), 0, false, false}, Case{1, Fixed16(680), 0, false, false},
        Case{2, Fixed16(680), Fixed16(96), false, false}, Case{8, Fixed16(728), 0, false, true},
        Case{9, Fixed16(680), 0, false, true}, Case{10, Fixed16(600), 0, false, true},
        Case{11, Fixed16(696), Fixed16(96), false, true},
        Case{12, Fixed16(632), Fixed16(96), false, true}, Case{13, Fixed16(1032), 0, true, true},
        Case{14, Fixed16(1128), 0, true, true}, Case{15, Fixed16(1064), Fixed16(192), true, true},
        Case{5, Fixed16(7), Fixed16(3), false, false},
        Case{16, Fixed16(7), Fixed16(3), false, true}}) {
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(7), Fixed16(3));
    const size_t displays = Displays();
    Command(c.slot, 5);
    EXPECT_EQ(Run(c.slot), 1);
    EXPECT_EQ(
        (std::tuple{X(f), Z(f), A(c.slot), ActionsStarted(), Displays()}),
        (std::tuple{c.x, c.z, 1, c.stands ? std::vector<uint32_t>{0} : std::vector<uint32_t>{},
                    displays + (c.display ? 1 : 0)}))
        << c.slot;
  }
}

TEST_F(Type17Test, TheWalksOfCommands6And7EndOnTheCentreAndOtherSlotsWalkWhereTheyStand) {
  // With the centre at 600.0, command 6 sends slot 0 to 440 = 600 - 160, and command 7 sends slots
  // 1 and 2 to 488 and 712, 112 to either side.
  Window().targetCentre = Fixed16(600);
  struct Case {
    int32_t command;
    uint32_t slot;
    int32_t x, z;
  };
  // Command 7 takes only the z of this fighter: 150.0 turns up in its goals, the x of 2.0 does
  // not.
  const GuestAddr f7 = At(7, Fixed16(2), Fixed16(150));
  for (const Case& c :
       {Case{6, 0, Fixed16(440), 0}, Case{6, 1, Fixed16(536), 0},
        Case{6, 2, Fixed16(536), Fixed16(96)}, Case{6, 9, Fixed16(11), Fixed16(22)},
        Case{7, 0, Fixed16(440), Fixed16(150)}, Case{7, 1, Fixed16(488), Fixed16(150)},
        Case{7, 2, Fixed16(712), Fixed16(150)}, Case{7, 4, Fixed16(11), Fixed16(22)}}) {
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(11), Fixed16(22));
    AnswerConst(stage_fighter::kSlotMoveTo, 1);
    Command(c.slot, c.command);
    EXPECT_EQ(Run(c.slot), c.command);
    EXPECT_EQ(
        CallsOf(stage_fighter::kSlotMoveTo),
        (std::vector<SlotCall>{{stage_fighter::kSlotMoveTo, f, uint32_t(c.x), uint32_t(c.z)}}))
        << c.command << " " << c.slot;
    AnswerConst(stage_fighter::kSlotMoveTo, 0);
    // An answer of 0 from the move means arrival. The slot then goes to command 2 with the view's
    // target centre in B, also when the goal was just the fighter's own 11.0 and 22.0.
    EXPECT_EQ(Run(c.slot), 2);
    EXPECT_EQ(B(c.slot), Fixed16(600));
  }
  // Without the slot-7 fighter command 7 waits.
  PlaceInSlot(7, 0);
  (void)f7;
  slot_calls_.clear();
  Command(0, 7);
  EXPECT_EQ(Run(0), 7);
  // The answer 7 alone would not prove the wait, since a walk under way answers 7 as well; the
  // empty call list does.
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
}

TEST_F(Type17Test, TheBurstOfCommand9FiresWhenBRunsOutFromOneOrZero) {
  // B drops by one before it is tested, so 3 fires on the third call and 1 on the first, both
  // ending at 0, while 0 also fires on the first and ends at -1.
  for (int32_t start : {1, 0, 3}) {
    const GuestAddr f = At(8, Fixed16(300), Fixed16(20));
    O(f).body.position[1] = Fixed16(-10);
    // WatchMore changes the table word of this one fighter, so it has to follow each At.
    WatchMore(f);
    more_calls_.clear();
    Command(8, 9, start);
    int calls = 0;
    const std::vector<GuestAddr> before = Objects();
    while (A(8) == 9 && calls < 10) {
      Run(8);
      ++calls;
    }
    EXPECT_EQ((std::tuple{calls, A(8), B(8)}),
              (std::tuple{start > 1 ? start : 1, 10, start - calls}))
        << start;
    // The whole list is compared, so the countdown calls may not use the other two watched slots
    // either.
    EXPECT_EQ(more_calls_, std::vector<uint32_t>{kSlotJumpOut});
    const std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 1u);
    // The new object takes the fighter's x and z but lies 72.0 lower in y: -10 - 72 = -82.
    EXPECT_EQ(
        (std::tuple{int32_t(O(made[0]).body.position[0]), int32_t(O(made[0]).body.position[1]),
                    int32_t(O(made[0]).body.position[2])}),
        (std::tuple{Fixed16(300), Fixed16(-82), Fixed16(20)}));
  }
}

TEST_F(Type17Test, Command10TurnsAndRunsFromIdleOnly) {
  const GuestAddr f = At(8, 0);
  O(f).body.facing = 1;
  actions_[f] = 3;
  Command(8, 10);
  // Action 3 is not idle, so the command holds and starts nothing. From idle it starts action 65,
  // turns the facing from 1 to 0 and sets a speed of 2.5 (0x28000), still answering 10.
  EXPECT_EQ(Run(8), 10);
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(8), 10);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).body.facing), int32_t(O(f).body.velocity[0])}),
            (std::tuple{std::vector<uint32_t>{65}, 0, 0x28000}));
}

TEST_F(Type17Test, TheLinesByRole) {
  const GuestAddr f = Put(2);
  (void)f;
  struct Case {
    int32_t command;
    uint32_t role;
    std::vector<uint32_t> ids;
  };
  // Role 255 stands for a slot without a role. Command 13 says 6 and 12 for the roles tried here
  // and puts 9 between them for role 3; the other commands speak only for the roles they know and
  // are silent for the rest.
  for (const Case& c :
       {Case{13, 3, {6, 9, 12}}, Case{13, 0, {6, 12}}, Case{13, 255, {6, 12}}, Case{14, 5, {18}},
        Case{14, 255, {}}, Case{15, 1, {22}}, Case{15, 2, {}}, Case{15, 3, {23}}, Case{15, 5, {25}},
        Case{15, 0, {}}, Case{12, 4, {4}}, Case{12, 0, {}}, Case{12, 255, {}}}) {
    Command(2, c.command, 5);
    const int32_t next = c.command == 12 ? 16 : 1;
    EXPECT_EQ(Run(2, c.role), next);
    EXPECT_EQ((std::tuple{A(2), TakeMessages()}), (std::tuple{next, c.ids}))
        << c.command << " " << c.role;
    // A busy window: the command moves on, nothing is said.
    Busy();
    Command(2, c.command, 5);
    EXPECT_EQ(Run(2, c.role), next);
    // Drops what Busy left in the window, so the next case starts with an idle window and its own
    // ids only.
    TakeMessages();
    // Command 12 moves on to command 16 and loads 48 as that command's countdown, also when its
    // line could not be said. The others end and leave B alone.
    EXPECT_EQ(B(2), c.command == 12 ? 48 : 5);
  }
}

TEST_F(Type17Test, Command16CountsBDownThenPushesRight) {
  // Here B is tested before it is lowered, unlike command 9: a start of 2 gives two silent calls
  // and pushes on the third, while 0 and -4 push at once.
  for (int32_t start : {0, -4, 2}) {
    const GuestAddr f = At(13, 0);
    const GuestAddr input = Fighter::InputWordAddress(g(), f);
    Command(13, 16, start);
    int silent = 0;
    while (g().u32(input) == 0 && silent < 10) {
      EXPECT_EQ(Run(13), 16);
      if (g().u32(input) == 0) ++silent;
    }
    EXPECT_EQ((std::tuple{silent, g().u32(input), int32_t(O(f).body.velocity[0])}),
              (std::tuple{start > 0 ? start : 0, 0x08u, 0x18000}))
        << start;
  }
}

TEST_F(Type17Test, Command17MarksTheFighterAndCommand21PushesBothWords) {
  const GuestAddr f = At(13, 0);
  O(f).actor.gaugeA = 40;
  O(f).body.facing = 1;
  // A two-byte B shows that only its low byte reaches hitStrength: 0x1234 gives 0x34.
  Command(13, 17, 0x1234);
  EXPECT_EQ(Run(13), 1);
  EXPECT_EQ((std::tuple{int(int16_t(O(f).actor.gaugeA)), int(O(f).body.facing),
                        int(O(f).actor.reactionCode), int(O(f).actor.hitStrength)}),
            (std::tuple{-1, 0, 14, 0x34}));
  Command(13, 21);
  EXPECT_EQ(Run(13), 1);
  EXPECT_EQ((std::tuple{uint32_t(g().u32(Fighter::InputWordAddress(g(), f))),
                        uint32_t(g().u32(Fighter::InputWord2Address(g(), f)))}),
            (std::tuple{0x08u, 0x200u}));
}

TEST_F(Type17Test, TheDropFromAboveLandsAndRecovers) {
  HearSoundEffects();
  const GuestAddr f = At(7, Fixed16(500), Fixed16(30));
  WatchMore(f);
  O(f).body.position[1] = Fixed16(4);
  O(f).actor.command = 5;
  const std::vector<GuestAddr> before = Objects();
  Command(7, 18);
  EXPECT_EQ(Run(7), 19);
  const std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  // The object's y is 4.0, the fighter's old height, so it must be made before the fighter is
  // lifted to -256.0; the other order would put it up in the air.
  const BodyRecord& e = O(made[0]).body;
  EXPECT_EQ((std::tuple{int32_t(e.position[0]), int32_t(e.position[1]), int32_t(e.position[2]),
                        int32_t(e.scale), int(int16_t(e.drawLayer))}),
            (std::tuple{Fixed16(500), Fixed16(4), Fixed16(30), 512, -4}));
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command), int32_t(O(f).body.position[1]),
                        int32_t(O(f).body.velocity[1])}),
            (std::tuple{std::vector<uint32_t>{40}, 0, Fixed16(-256), 0x10000}));
  // 19: in the air nothing; landed, B = 32 and 20.
  O(f).body.familyWord = 0;
  // Negative y is up, and nothing moves the body between these calls, so the fighter hangs at
  // -256.0 until the test writes 0 to land it.
  EXPECT_EQ(Run(7), 19);
  O(f).body.position[1] = 0;
  EXPECT_EQ(Run(7), 20);
  EXPECT_EQ(B(7), 32);
  // B = 32 gives 32 calls that only count; the 33rd, after the loop, starts action 12.
  for (int k = 0; k < 32; ++k) EXPECT_EQ(Run(7), 20);
  // 20: action 12 started with its sound, then done once the action ends.
  slot_calls_.clear();
  EXPECT_EQ(Run(7), 20);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{12});
  // Starting an action is only noted, so the test has to make it the current one. The command then
  // holds until done_ is set, and ends by starting action 16.
  actions_[f] = 12;
  EXPECT_EQ(Run(7), 20);
  done_ = 1;
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{12, 16}));
  EXPECT_EQ(Sounds().back(), 1062);
}

TEST_F(Type17Test, Command22KeepsTheViewOnTheFighterAlsoWhenItEnds) {
  const GuestAddr f = At(18, Fixed16(900));
  O(f).actor.reactionCode = 3;
  Command(18, 22);
  EXPECT_EQ(Run(18), 22);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int(O(f).actor.reactionCode),
                        int(int16_t(O(f).actor.gaugeA))}),
            (std::tuple{Fixed16(900), 14, -1}));
  // Moved before the ending call: a command that ended without following first would leave the
  // centre at 900.0.
  O(f).body.position[0] = Fixed16(950);
  actions_[f] = StageType17::kHandOverAction;
  EXPECT_EQ(Run(18), 1);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), ActionsStarted(), int(O(f).actor.command)}),
            (std::tuple{Fixed16(950), std::vector<uint32_t>{101}, 1}));
}

TEST_F(Type17Test, TheHandOverOfCommand23WaitsForTheCommandByte) {
  for (int8_t chosen : {int8_t(2), int8_t(5)}) {
    slot_calls_.clear();
    State().slotEntries[1] = chosen;  // the first player's choice (+985)
    const GuestAddr f = At(7, 0);
    // B is the step of this command. At 0 the call starts action 114, writes 17 to the command
    // byte and sets B to 1; at 1 it waits for that byte to become 0, and only the choice 2 then
    // adds action 40.
    Command(7, 23, 0);
    EXPECT_EQ(Run(7), 23);
    EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command), B(7)}),
              (std::tuple{std::vector<uint32_t>{114}, 17, 1}));
    EXPECT_EQ(Run(7), 23);
    O(f).actor.command = 0;
    EXPECT_EQ(Run(7), 1);
    EXPECT_EQ(ActionsStarted(),
              chosen == 2 ? (std::vector<uint32_t>{114, 40}) : std::vector<uint32_t>{114});
  }
}

TEST_F(Type17Test, Command25EndsInItsFirstCallWithin62) {
  const GuestAddr f7 = At(7, Fixed16(1000));
  for (int32_t x : {Fixed16(938), Fixed16(1062), Fixed16(937)}) {
    slot_calls_.clear();
    const GuestAddr f = At(2, x);
    Command(2, 25);
    const int32_t r = Run(2);
    // The reach of 62.0 is inclusive: 938 and 1062 both lie 62 from 1000 and end in the first
    // call, 937 lies 63 away and goes on. Even a fighter already within reach starts action 2 and
    // the walk before action 1.
    EXPECT_EQ(r, x == Fixed16(937) ? 25 : 1) << x;
    const std::vector<uint32_t> started =
        x == Fixed16(937) ? std::vector<uint32_t>{2} : std::vector<uint32_t>{2, 1};
    EXPECT_EQ(ActionsStarted(), started);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX),
              (std::vector<SlotCall>{{stage_fighter::kSlotWalkToX, f, uint32_t(Fixed16(1000))}}));
  }
  // In action 2 the walk is not started again.
  actions_[SlotFighter(g(), 2)] = 2;
  slot_calls_.clear();
  EXPECT_EQ(Run(2), 25);
  EXPECT_TRUE(ActionsStarted().empty());
  // Without the slot-7 fighter it waits.
  PlaceInSlot(7, 0);
  (void)f7;
  EXPECT_EQ(Run(2), 25);
}

TEST_F(Type17Test, Command27TakesRole2sPlaceAndCommand28Retires) {
  const GuestAddr p = At(2, Fixed16(640));
  O(p).body.facing = 1;
  const GuestAddr f = At(7, 0);
  Command(7, 27);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{X(f), int(O(f).body.facing), ActionsStarted()}),
            (std::tuple{Fixed16(640), 1, std::vector<uint32_t>{64}}));
  PlaceInSlot(2, 0);
  Command(7, 27);
  EXPECT_EQ(Run(7), 27);  // role 2's fighter absent: it waits
  Command(7, 28, 3);
  EXPECT_EQ(Run(7), 28);
  EXPECT_EQ(Run(7), 28);
  EXPECT_EQ(O(f).finished, 0);
  // B = 3 holds two calls, and the third sets `finished` and moves on to 29, which then answers
  // itself.
  EXPECT_EQ(Run(7), 29);
  EXPECT_EQ((std::tuple{int(O(f).finished), Run(7)}), (std::tuple{1, 29}));
}

}  // namespace
}  // namespace qf::test
