// Stage type 34's slot command interpreter: the rest values, and commands 2 to 22 with their
// places, messages, sounds, effects and countdowns.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/sound/sound_globals.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_34_50/stage_type_34_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

// Drives the slot command interpreter one call at a time and compares what each command leaves
// behind. A test places bare fighters in stage slots with Put or At, plants a command and its B
// word with Command, then calls Run. The answer is checked against the slot's A and B words, the
// fighter's fields and the fixture's logs of calls, actions, sounds and messages. Many commands
// end by answering another command's number, so one command's answer is often where the next one
// starts. The logs keep growing within a test, so expected lists cover all runs so far.
constexpr int32_t kCentre = Fixed16(1000);

class Type34CommandsTest : public Type34Test {
 protected:
  // The window's target is planted at 1000.0 so that each expected place reads as an offset from
  // the centre, not as an absolute number.
  Type34CommandsTest() {
    Window().targetCentre = kCentre;
    HearSoundEffects();
  }
  // The fighter slot `slot`'s calls of fighter slot `fighter_slot`.
  std::vector<SlotCall> CallsFrom(uint32_t fighter_slot, GuestAddr f) {
    // Keeps one fighter's calls, in order. Tests that loop over slots share one log, so without
    // this filter a later case would also count the calls of earlier fighters.
    std::vector<SlotCall> out;
    for (const SlotCall& c : CallsOf(fighter_slot)) {
      if (c.fighter == f) out.push_back(c);
    }
    return out;
  }
};

TEST_F(Type34CommandsTest, EmptySlotsAnswerMinus1AndRestValuesAnswerThemselves) {
  Command(4, 5, 3);
  // An empty slot answers -1 and leaves the planted words 5 and 3 alone, so the command is not
  // consumed.
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // The values sit just outside the commands 2 to 22 on both sides (1 and 23), with 99 and -3 far
  // outside. Each comes back unchanged with B untouched.
  for (int32_t a : {0, 1, 23, 24, 99, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type34CommandsTest, Command2TurnsTowardBOnceIdleAnd3And4CallTheirSlots) {
  const GuestAddr f = Put(4);
  // Action 30 is not the idle one, so command 2 answers itself and makes no walk call. It stays in
  // the slot and is tried again on the next Run without being planted anew.
  actions_[f] = 30;
  Command(4, 2, Fixed16(640));
  EXPECT_EQ(Run(4), 2);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(4), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  // The planted B travels through as the call's r4, the x to walk to.
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(640)));
  Command(4, 3);
  EXPECT_EQ(Run(4), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 4u);
  Command(4, 4);
  EXPECT_EQ(Run(4), 1);
  EXPECT_EQ(SlotOrder().back(), kOther);  // slot 53, which the fixture does not name
}

TEST_F(Type34CommandsTest, Command5StartsAction3WithCommandByte2OnlyFromAction1) {
  const GuestAddr f = Put(1);
  actions_[f] = 5;
  Command(1, 5);
  // From action 5 the command still answers 1 but starts nothing. It does not wait for action 1,
  // so it has to be planted again for the second half.
  EXPECT_EQ(Run(1), 1);
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f] = 1;
  Command(1, 5);
  EXPECT_EQ(Run(1), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{3});
  EXPECT_EQ(O(f).actor.command, 2);
}

TEST_F(Type34CommandsTest, Command6PlacesBySlotAndStartsAction23MovingRight) {
  const struct {
    uint32_t slot;
    // Slots 0, 1 and 2 have places of their own around the centre: 904.0, 1000.0 and 1000.0 at
    // depth 96.0. Slot 3 has none and must keep its planted 5.0, though it still starts the action
    // and moves.
    int32_t x, z;
  } cases[] = {{0, kCentre - Fixed16(96), 0},
               {1, kCentre, 0},
               {2, kCentre, Fixed16(96)},
               {3, Fixed16(5), Fixed16(5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(5));
    // Facing and command are planted as nonzero so that their reset to 0 can be seen.
    O(f).body.facing = 1;
    O(f).actor.command = 9;
    Command(c.slot, 6);
    EXPECT_EQ(Run(c.slot), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f)}), (std::tuple{c.x, c.z}));
    EXPECT_EQ((std::tuple{O(f).body.facing, O(f).actor.command}),
              (std::tuple{uint8_t(0), uint8_t(0)}));
    // 0x50000 is 5.0 in 16.16 fixed point, and the positive sign means rightward.
    EXPECT_EQ(O(f).body.velocity[0], 0x50000);
  }
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{23, 23, 23, 23}));
  // Already in action 23: nothing but done.
  const GuestAddr f = At(0, Fixed16(7));
  // A repeat of the placement would move the fighter from 7.0 to 904.0 and add a fifth start to
  // the list.
  actions_[f] = 23;
  Command(0, 6);
  EXPECT_EQ(Run(0), 1);
  EXPECT_EQ(X(f), Fixed16(7));
  EXPECT_EQ(ActionsStarted().size(), 4u);
}

TEST_F(Type34CommandsTest, Command7WalksEachSlotToItsTargetAndRecordsTheCentre) {
  const struct {
    uint32_t slot;
    int32_t x, z;
  } cases[] = {{0, kCentre - Fixed16(128), 0},          {1, kCentre - Fixed16(64), 0},
               {2, kCentre - Fixed16(64), Fixed16(96)}, {11, kCentre + Fixed16(144), Fixed16(96)},
               {12, kCentre + Fixed16(144), 0},         {13, kCentre + Fixed16(96), Fixed16(192)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = Put(c.slot);
    Command(c.slot, 7);
    EXPECT_EQ(Run(c.slot), 2);
    const auto calls = CallsFrom(Fighter::kSlotDepthMove, f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>{calls[0].r4, calls[0].r5, calls[0].r6}),
              (std::vector<uint32_t>{uint32_t(c.x), uint32_t(c.z), 0}));
    // The slot is left holding command 2 with the centre as B, so after the walk the fighter waits
    // until idle and then turns toward the centre.
    EXPECT_EQ((std::tuple{A(c.slot), B(c.slot)}), (std::tuple{2, kCentre}));
    // Only slot 11 among these cases has its box lists set to 255; the others keep 0.
    EXPECT_EQ(O(f).small.boxLists, c.slot == 11 ? 255 : 0);
  }
  // Another slot only records the centre.
  const GuestAddr f = Put(5);
  Command(5, 7);
  // The change to command 2 does not depend on the slot having a walk target.
  EXPECT_EQ(Run(5), 2);
  EXPECT_TRUE(CallsFrom(Fighter::kSlotDepthMove, f).empty());
  EXPECT_EQ(B(5), kCentre);
}

TEST_F(Type34CommandsTest, Command8SetsUpSlots7And8) {
  const GuestAddr seven = Put(7), eight = Put(8), other = At(3, Fixed16(9));
  // Both gauges start at 50 so that the clearing to 0 for slot 8 shows.
  O(eight).actor.gaugeA = 50;
  O(eight).actor.gaugeB = 50;
  for (uint32_t slot : {7u, 8u, 3u}) {
    Command(slot, 8);
    EXPECT_EQ(Run(slot), 1);
  }
  EXPECT_EQ((std::tuple{X(seven), Z(seven), O(seven).body.drawLayer.get()}),
            (std::tuple{kCentre + Fixed16(32), Fixed16(96), int16_t(-16)}));
  EXPECT_EQ((std::tuple{X(eight), Z(eight), O(eight).body.facing, O(eight).small.boxLists}),
            (std::tuple{kCentre + Fixed16(112), Fixed16(96), uint8_t(1), uint8_t(255)}));
  EXPECT_EQ((std::tuple{O(eight).actor.gaugeA.get(), O(eight).actor.gaugeB.get()}),
            (std::tuple{int16_t(0), int16_t(0)}));
  // Three slots ran the command but only two starts are logged, so slot 3 answered 1 without being
  // set up.
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(X(other), Fixed16(9));
}

TEST_F(Type34CommandsTest, Commands9To12PushTheRolesMessagesAndABusyWindowDropsThem) {
  const struct {
    // The role picks the first message by adding to a base: command 9 gives 3 + role, so role 1
    // gets 4 and role 5 gets 8. Commands 10, 11 and 12 use bases 9, 16 and 22. Role 0 gets no
    // message of its own, but commands 11 and 12 still push their shared 22 and 28.
    int32_t command;
    std::vector<uint32_t> role1, role5, role0;
  } cases[] = {{9, {4}, {8}, {}},
               {10, {10}, {14}, {}},
               {11, {17, 22}, {21, 22}, {22}},
               {12, {23, 28}, {27, 28}, {28}}};
  Put(4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::pair<uint32_t, std::vector<uint32_t>> by_role[] = {
        {1, c.role1}, {5, c.role5}, {0, c.role0}};
    for (const auto& [role, want] : by_role) {
      Command(4, c.command);
      EXPECT_EQ(Run(4, role), 1);
      EXPECT_EQ(TakeMessages(), want);
    }
    // Busy leaves message 99 in the window. Finding 99 alone afterwards shows that nothing was
    // queued behind it, while the answer 1 shows that the command will not try again.
    Busy();
    Command(4, c.command);
    EXPECT_EQ(Run(4, 2), 1);  // consumed, its messages dropped
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
  }
}

TEST_F(Type34CommandsTest, Commands13And14WalkOffAndCountTheWalkLess8) {
  // The depth move's answer is planted as 40, the length of the walk, from which B is derived: 40
  // - 8 = 32.
  AnswerConst(Fighter::kSlotDepthMove, 40);
  const GuestAddr f = Put(7);
  Command(7, 14);
  EXPECT_EQ(Run(7), 15);
  Command(7, 13);
  EXPECT_EQ(Run(7), 15);
  EXPECT_EQ(B(7), 32);
  const auto calls = CallsFrom(Fighter::kSlotDepthMove, f);
  ASSERT_EQ(calls.size(), 2u);
  // Command 14 leaves to the right, to 1384.0, and command 13 to the left, to 616.0, both at depth
  // 96.0.
  EXPECT_EQ((std::tuple{calls[0].r4, calls[0].r5}),
            (std::tuple{uint32_t(kCentre + Fixed16(384)), uint32_t(Fixed16(96))}));
  EXPECT_EQ((std::tuple{calls[1].r4, calls[1].r5}),
            (std::tuple{uint32_t(kCentre - Fixed16(384)), uint32_t(Fixed16(96))}));
}

TEST_F(Type34CommandsTest, Command13PlaysTheKindsVoiceWhileTheRegistryWordIsNotAbove0) {
  const struct {
    uint8_t kind;
    int32_t sound;  // 0: none
  } cases[] = {{1, 697}, {2, 946}, {3, 108}, {4, 133}, {5, 353}, {6, 0}, {7, 946}, {8, 0}};
  ObjectRegistry::Init(g(), 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    // A case with a voice leaves the registry word at 15, so it goes back to 0 before the next
    // kind.
    SetObjectRegistryWord(g(), 0);
    // Kinds 2 and 7 share sound 946. Its cooldown entry is cleared so that kind 2's voice cannot
    // silence kind 7's.
    if (c.sound) g().ref<int8_t>(kSoundCooldownTable + uint32_t(c.sound)) = 0;
    const size_t before = Played().size();
    const GuestAddr f = Put(7);
    O(f).body.kind = c.kind;
    Command(7, 13);
    EXPECT_EQ(Run(7), 15);
    if (c.sound) {
      ASSERT_EQ(Played().size(), before + 1);
      EXPECT_EQ(Played().back().id, c.sound);
      EXPECT_EQ(GetObjectRegistryWord(g()), 15);
    } else {
      EXPECT_EQ(Played().size(), before);
      EXPECT_EQ(GetObjectRegistryWord(g()), 0);
    }
  }
  SetObjectRegistryWord(g(), 1);
  Command(7, 13);
  const size_t before = Played().size();
  EXPECT_EQ(Run(7), 15);
  EXPECT_EQ((std::tuple{Played().size(), GetObjectRegistryWord(g())}), (std::tuple{before, 1}));
}

TEST_F(Type34CommandsTest, Command15CountsBDownThenMarksTheFighterFinishedAndParks) {
  const GuestAddr f = Put(7);
  Command(7, 15, 3);
  // B goes 3, 2, 1, 0: the first two calls answer 15, and the third reaches 0, sets the finished
  // mark and parks the slot in the rest value 23.
  EXPECT_EQ(Run(7), 15);
  EXPECT_EQ(Run(7), 15);
  EXPECT_EQ(O(f).finished, 0);
  EXPECT_EQ(Run(7), 23);
  EXPECT_EQ((std::tuple{O(f).finished, A(7), B(7)}), (std::tuple{uint8_t(1), 23, 0}));
  // A B already at 0 or below ends on the first call.
  O(f).finished = 0;
  Command(7, 15, -4);
  EXPECT_EQ(Run(7), 23);
  EXPECT_EQ(O(f).finished, 1);
}

TEST_F(Type34CommandsTest, Command16PutsAnEffectAtTheFightersMiddleOneLayerUp) {
  ObjectRegistry::Init(g(), 2);
  const GuestAddr f = At(8, Fixed16(300), Fixed16(50));
  O(f).body.position[1] = Fixed16(-20);
  O(f).body.drawLayer = 7;
  // The odd extra unit tests the rounding: 61.0 plus one unit halves to exactly 30.5, so the
  // effect stands at -20.0 - 30.5 = -50.5.
  g().ref<FighterKindRecord>(NewKindRecord(f)).height = Fixed16(61) + 1;  // halved toward 0
  const struct {
    bool record;
    int32_t y;
  } cases[] = {{true, Fixed16(-20) - (Fixed16(61) + 1) / 2}, {false, Fixed16(-20)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // With the descriptor cleared there is no height to halve, and the effect goes to the
    // fighter's own y.
    if (!c.record) O(f).actor.descriptor = 0;
    const auto before = Objects();
    Command(8, 16);
    EXPECT_EQ(Run(8), 15);
    // The command goes on into command 15 with a count of 16, so the fighter is marked finished on
    // the sixteenth call after this one.
    EXPECT_EQ((std::tuple{A(8), B(8)}), (std::tuple{15, 16}));
    const auto made = MadeSince(before);
    ASSERT_EQ(made.size(), 1u);
    const BodyRecord& e = O(made[0]).body;
    EXPECT_EQ((std::tuple{e.position[0].get(), e.position[1].get(), e.position[2].get()}),
              (std::tuple{Fixed16(300), c.y, Fixed16(50)}));
    EXPECT_EQ(e.drawLayer, 8);
  }
}

TEST_F(Type34CommandsTest, Command17EndsIn1Or3ByBAndWithTheWindowIdleCentresOnTheFighter) {
  const GuestAddr f = At(2, Fixed16(1234));
  // B is tested only for zero, so the negative -2 takes the same way as 1.
  const std::pair<int32_t, int32_t> by_b[] = {{0, 1}, {1, 3}, {-2, 3}};
  for (const auto& [b, want] : by_b) {
    // The round before moved the target to the fighter at 1234.0, so it is put back to let the
    // next move show.
    Window().targetCentre = kCentre;
    Command(2, 17, b);
    EXPECT_EQ(Run(2, 3), want);
    EXPECT_EQ(A(2), want);
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{34});
    EXPECT_EQ(Window().targetCentre, X(f));
  }
  Window().targetCentre = kCentre;
  Busy();
  Command(2, 17, 1);
  // A busy window costs the message and the centring, but the slot still moves on to 3.
  EXPECT_EQ(Run(2, 3), 3);
  EXPECT_EQ(Window().targetCentre, kCentre);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
}

TEST_F(Type34CommandsTest, Command18FollowsSlot7WhileItIsThere) {
  const GuestAddr f = Put(1);
  Command(1, 18);
  // With slot 7 empty the command neither ends nor calls, and it keeps answering 18 once a fighter
  // is there, so it follows until another command replaces it.
  EXPECT_EQ(Run(1), 18);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  At(7, Fixed16(777));
  EXPECT_EQ(Run(1), 18);
  const auto calls = CallsFrom(stage_fighter::kSlotWalkToX, f);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].r4, uint32_t(Fixed16(777)));
}

TEST_F(Type34CommandsTest, Command19WaitsWhileGaugeAIsFullThenStartsAction67) {
  const GuestAddr f = Put(8);
  O(f).actor.gaugeA = 300;
  O(f).actor.gaugeAMax = 300;
  O(f).small.boxLists = 255;
  O(f).actor.reactionCode = 6;
  Command(8, 19);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(8), 19);
  EXPECT_TRUE(ActionsStarted().empty());
  // One point below the maximum is enough to end the wait; the rest of gauge A is then cleared by
  // the command itself.
  O(f).actor.gaugeA = 299;
  EXPECT_EQ(Run(8), 23);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{67});
  EXPECT_EQ((std::tuple{O(f).actor.gaugeA.get(), O(f).small.boxLists, O(f).actor.reactionCode,
                        O(f).actor.command}),
            (std::tuple{int16_t(0), uint8_t(0), uint8_t(0), uint8_t(1)}));
}

TEST_F(Type34CommandsTest, Commands20To22RiseWithTwoEffectsFadeTheGlowAndWaitForTheEffect) {
  ObjectRegistry::Init(g(), 2);
  const GuestAddr f = At(7, Fixed16(400), Fixed16(30));
  O(f).body.position[1] = Fixed16(-8);
  O(f).body.drawLayer = 20;
  const auto before = Objects();
  Command(7, 20);
  EXPECT_EQ(Run(7), 21);
  EXPECT_EQ((std::tuple{A(7), B(7)}), (std::tuple{21, 256}));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{100});
  // 0xFFFE4000 read as signed is -0x1C000, or -1.75 a step, and a negative y is upward.
  EXPECT_EQ((std::tuple{O(f).body.velocity[1].get(), O(f).actor.command}),
            (std::tuple{int32_t(0xFFFE4000), uint8_t(0)}));
  std::vector<int32_t> sounds = PlayedIds();
  EXPECT_EQ(sounds, (std::vector<int32_t>{553, 581}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{40});
  const auto made = MadeSince(before);
  EXPECT_EQ(made.size(), 2u);
  // The second effect is held in the fighter's +384, at the fighter, four layers down.
  const GuestAddr held = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  ASSERT_NE(held, 0u);
  EXPECT_EQ(held, made.back());
  const BodyRecord& e = O(held).body;
  EXPECT_EQ((std::tuple{e.position[0].get(), e.position[1].get(), e.position[2].get()}),
            (std::tuple{Fixed16(400), Fixed16(-8), Fixed16(30)}));
  EXPECT_EQ(e.drawLayer, 16);

  // 21: B falls by 2 a call, the glow C x B; the window is asked to advance exactly at 128.
  std::vector<float> glows;
  int asked_at = -1;
  // From 256 in steps of 2 the fade takes 128 calls. The limit of 200 ends the loop if the command
  // never leaves 21.
  while (A(7) == 21 && glows.size() < 200) {
    Run(7);
    glows.push_back(Glow(f));
    if (asked_at < 0 && S().messageWindow.advanceRequested) asked_at = B(7);
  }
  ASSERT_EQ(glows.size(), 128u);
  // B is lowered before the glow is written, so the first value uses 254 and the full 256 is never
  // shown.
  EXPECT_EQ(glows.front(), kGlow * 254);
  EXPECT_EQ(glows.back(), 0.0f);
  EXPECT_EQ(asked_at, 128);
  EXPECT_EQ((std::tuple{A(7), B(7)}), (std::tuple{22, 0}));
  // Action 0 is started once, when the fade reaches 0.
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{100, 0}));

  // 22: held while the effect is there.
  EXPECT_EQ(Run(7), 22);
  EXPECT_EQ(O(f).finished, 0);
  HandleRelease(g(), rex::AddrOf(f, &Fighter::handle384), 0);
  // Once the handle is empty the next call ends the chain as command 15 does, in 23 with the
  // finished mark set.
  EXPECT_EQ(Run(7), 23);
  EXPECT_EQ(O(f).finished, 1);
}

}  // namespace
}  // namespace qf::test
