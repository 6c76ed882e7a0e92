// The kind-29 class: its timers and initialisation, the command dispatch, the starts, the five
// steps and the special-move starts of timers 4 and 5.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind29/fighter_kind29.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind29;

// Follows a kind-29 fighter from construction and command dispatch through its starts to the step
// functions that run each frame, and on to the moves started by timers 4 and 5. A test sets
// frame_, new_frame_, finished_ or open_gates_, calls one function, and reads the fighter's fields
// and the recorded slots. Kind29() constructs first and only then sets the fixture's vtable_,
// because the constructor writes its own table address over that word. Step functions return 1
// while the action goes on and 0 once it has ended. State carries over between calls on the same
// fighter, so the order of calls within a test matters.
class Kind29Test : public KindFighterTest {
 protected:
  Kind29Test() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
  }
  GuestAddr Kind29(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = 29;
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    return f;
  }
  SequenceTimer& Timer(GuestAddr f, int i) { return g().ref<K>(f).timers[i]; }
  // Always arms with a positive count of 9, so a later 0 means that the code under test consumed
  // the timer.
  void Arm(GuestAddr f, int i, uint8_t bits, uint8_t side = 0) {
    Timer(f, i).output.count = 9;
    Timer(f, i).buttonFlags = bits;
    Timer(f, i).outputSide = side;
  }
  // DispatchCommand works on the raw register context: the fighter goes in through r3 and the
  // answer comes back in the same register. The recorded calls are cleared first, so SlotOrder
  // shows this dispatch alone.
  uint32_t Dispatch(GuestAddr f, uint8_t command) {
    F(f).object.actor.command = command;
    slot_calls_.clear();
    g().ctx.r3.u64 = f;
    K::DispatchCommand(g().ctx, g().base);
    return g().ctx.r3.u32;
  }
};

TEST_F(Kind29Test, ConstructGivesEachTimerItsVariant) {
  // Starts from junk and not from NewKind, so the tables and zero counts checked below must have
  // been written by the constructor itself.
  GuestAddr f = JunkBlock(sizeof(K));
  EXPECT_EQ(K::Construct(g(), f), f);
  ExpectJunkTailUntouched(f, sizeof(K));
  EXPECT_EQ(g().u32(f), K::kVTable);
  const GuestAddr variants[] = {SequenceTimerVariantA::kVTable, SequenceTimerVariantA::kVTable,
                                SequenceTimerVariantB::kVTable, SequenceTimerVariantB::kVTable,
                                SequenceTimerVariantB::kVTable, SequenceTimerVariantA::kVTable};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g().u32(f + 1884 + 136 * i), variants[i]) << i;
    EXPECT_EQ(Timer(f, i).output.count, 0);
  }
}

TEST_F(Kind29Test, CommandsGoToTheClassWith37And38Crossed) {
  GuestAddr f = Kind29();
  // Slots rise with the commands except for one swap: 37 goes to 260 and 38 to 259.
  const std::pair<uint8_t, uint32_t> own[] = {{35, 257}, {36, 258}, {37, 260},
                                              {38, 259}, {39, 261}, {43, 262}};
  for (auto [command, slot] : own) {
    // An answer that cannot be mistaken for the base's 1 and that does not fit in 16 bits, so it
    // also shows that the slot's result comes back whole.
    AnswerConst(slot, 0x10004);
    EXPECT_EQ(Dispatch(f, command), 0x10004u) << int(command);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
  }
  // 40 to 42 and 44 fall to the base, which answers 1 for them and calls nothing.
  for (uint8_t command : {40, 41, 42, 44}) {
    EXPECT_EQ(Dispatch(f, command), 1u) << int(command);
    EXPECT_TRUE(SlotOrder().empty());
  }
}

TEST_F(Kind29Test, TheStartsBeginTheirSequences) {
  struct Case {
    GuestAddr address;
    int32_t sequence;
    uint8_t command;
    bool after;
  };
  // The second start sets command 2 and lacks the closing slot calls that the first one has, which
  // is what the after flag tells ExpectStartSlots.
  for (const Case& c : {Case{0x825551C0, 161, 36, true}, Case{0x825553C8, 217, 2, false}}) {
    GuestAddr f = Kind29();
    SetMidAction(f);
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(true, c.sequence, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], 0);
  }
}

TEST_F(Kind29Test, TheDashTakesItsSpeedFromTheStepAndKeepsItPastASkippedThree) {
  GuestAddr f = Kind29(1);
  Place(f, Fixed16(100), 0, 0);
  std::vector<int32_t> speeds;
  // Step 4 comes before step 3 on purpose. The speed of 2 from step 2 is still held at step 4, so
  // skipping 3 does not stop the dash; step 3 itself sets 0, and steps 5 and -1 then keep that 0.
  for (int32_t step : {0, 2, 4, 3, 5, -1}) {
    frame_ = step;
    EXPECT_EQ(K::StepDash(g(), f), 1u);
    speeds.push_back(Body(f).velocity[0]);
  }
  // -1 reads as a large step: no change.
  EXPECT_EQ(speeds, (std::vector<int32_t>{Fixed16(4), Fixed16(2), Fixed16(2), 0, 0, 0}));
  // Facing 1 moves toward smaller x, and the speed set in a call already applies in that call: 100
  // - 4 - 2 - 2 = 92.
  EXPECT_EQ(Body(f).position[0], Fixed16(100 - 4 - 2 - 2));
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::StepDash(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind29Test, TheSlideAndTheHitSoundActOnStepTwo) {
  GuestAddr f = Kind29();
  Body(f).velocity[0] = Fixed16(3);
  for (int32_t step : {1, 2, 3}) {
    frame_ = step;
    K::StepSlideOnStep2(g(), f);
  }
  // Three calls at speed 3 move the fighter by 3 and not by 9, since only step 2 slides.
  EXPECT_EQ(Body(f).position[0], Fixed16(3));
  // PlayHitSound(f, 8, 64, 1) on step 2's new frame only: the same as calling it.
  GuestAddr twin = Kind29();
  // Cooldowns are quieted before every play that is measured, so that an earlier sound cannot hold
  // back a later one and change the count.
  QuietCooldowns();
  size_t before = Played().size();
  // Played directly on a twin to learn how many effects one call yields, so the test does not fix
  // that number itself.
  PlayHitSound(g(), twin, 8, 64, 1);
  std::vector<PlayedEffect> expected(Played().begin() + before, Played().end());
  for (bool fresh : {false, true}) {
    QuietCooldowns();
    frame_ = 2;
    new_frame_ = fresh;
    size_t at = Played().size();
    EXPECT_EQ(K::StepHitSoundAtStep2(g(), f), 1u);
    EXPECT_EQ(Played().size() - at, fresh ? expected.size() : 0u);
  }
}

TEST_F(Kind29Test, TheBounceHopsWhileItsBitsHoldAndElseFliesStraight) {
  std::vector<uint32_t> trios;
  // Keeps only the second argument, which the landing check below compares with the floor height.
  Fake(SpawnEffectB01TrioAddress, [&](Guest g) { trios.push_back(g.ctx.r4.u32); });
  GuestAddr f = Kind29();
  frame_ = 1;
  // 0x0A & 7 is 2, so one of the low three bits is set and the first call takes the hop instead of
  // the straight flight.
  F(f).object.actor.actionFlags = 0x0A;
  frame_events_ = {0};
  EXPECT_EQ(K::StepBounce(g(), f), 1u);
  // Dropped at once, or the later calls would meet event 0 again and play sound 901 once more.
  frame_events_ = {};
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{901}) << "frame event 0";
  EXPECT_EQ(F(f).object.actor.command, 5);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).back().r4, 221u);
  EXPECT_EQ(Body(f).velocity[0], Fixed16(-2));
  EXPECT_EQ(Body(f).velocity[1], Fixed16(-4));
  EXPECT_EQ(Body(f).acceleration[1], 0x4000);
  // BeginAction cleared +248: straight on without the y acceleration, landing at the floor.
  ASSERT_EQ(F(f).object.actor.actionFlags & 7, 0);
  // Serves as the floor height in this test. Larger y is lower, so the fighter placed at 8 starts
  // just above the floor at 10.
  Body(f).familyWord = uint32_t(Fixed16(10));
  Place(f, Fixed16(100), Fixed16(8), 0);
  EXPECT_EQ(K::StepBounce(g(), f), 1u);
  // Still -4 although the hop left an acceleration of 0x4000, which shows that the straight flight
  // does not apply it. The move is 100 - 2 = 98 and 8 - 4 = 4.
  EXPECT_EQ(Body(f).velocity[1], Fixed16(-4));
  EXPECT_EQ(Body(f).position[0], Fixed16(98));
  EXPECT_EQ(Body(f).position[1], Fixed16(4));
  Body(f).velocity[1] = Fixed16(7);
  slot_calls_.clear();
  EXPECT_EQ(K::StepBounce(g(), f), 1u);
  // 4 + 7 = 11 would pass the floor at 10, so the position is held at 10 and the landing calls
  // follow.
  EXPECT_EQ(Body(f).position[1], Fixed16(10));
  ASSERT_EQ(CallsOf(kind_slot::kLandWithImpact).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 2u);
  EXPECT_EQ(trios, std::vector<uint32_t>{uint32_t(Fixed16(10))});
  EXPECT_EQ(Played().back().id, 900) << "the landing";
  // Neither step 1 nor a landing: no motion.
  frame_ = 3;
  EXPECT_EQ(K::StepBounce(g(), f), 1u);
  // The landing call had still moved x from 98 to 96; the call at step 3 adds nothing.
  EXPECT_EQ(Body(f).position[0], Fixed16(96));
}

TEST_F(Kind29Test, TheSprayThrowsAShardOnEvenTicksBelowStep16) {
  auto shards = [&] {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(36))).size();
  };
  GuestAddr f = Kind29(1);
  Place(f, Fixed16(100), Fixed16(200), Fixed16(30));
  std::vector<bool> thrown;
  // The action timer counts every call, whatever the step. Calls one and three fall on even ticks
  // and throw; call five is even too, but step 16 stops the spray and calls kSlotShardDone
  // instead, as does call six.
  for (int32_t step : {0, 0, 15, 15, 16, 16}) {
    frame_ = step;
    // Shards stay registered between calls, so a throw shows as growth of the count and not as a
    // count of one.
    size_t before = shards();
    EXPECT_EQ(K::StepShardSpray(g(), f), 1u);
    thrown.push_back(shards() > before);
  }
  EXPECT_EQ(thrown, (std::vector<bool>{true, false, true, false, false, false}));
  EXPECT_EQ(Body(f).actionTimer, 6);
  EXPECT_EQ(CountOf(K::kSlotShardDone), 2u);
  // The draws in order kx, ky, vx, vy: the last shard lies within its box.
  GuestAddr shard = Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(36))).back();
  // The positions are drawn at random, so only the bounds are checked: x from 84 to 116 and y from
  // 121 to 184, above the fighter's own 200.
  const BodyRecord& s = g().ref<GameObject>(shard).body;
  EXPECT_GE(s.position[0], Fixed16(100 - 16));
  EXPECT_LE(s.position[0], Fixed16(100 + 16));
  EXPECT_GE(s.position[1], Fixed16(200 - 79));
  EXPECT_LE(s.position[1], Fixed16(200 - 16));
  // The end by gauge B's sign.
  finished_ = true;
  // The frame is still at step 16, but the finished animation wins: the order holds the animation
  // step and the end slot, with no further kSlotShardDone. A gauge of exactly 0 takes the ordinary
  // end.
  for (int16_t gauge : {0, -1}) {
    F(f).object.actor.gaugeB = gauge;
    slot_calls_.clear();
    EXPECT_EQ(K::StepShardSpray(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{
                               kind_slot::kStepAnimation,
                               gauge < 0 ? kind_slot::kEndActionNegative : kind_slot::kEndAction}));
  }
}

TEST_F(Kind29Test, TimerFourStartsEachMoveOnceUntilItsFlagClears) {
  open_gates_ = {4};
  GuestAddr f = Kind29();
  // Marks bit 1's move as used. With both bits armed the choice then falls to bit 0's move, which
  // sets its own flag when it starts.
  Fighter::SetFlag1860(g(), f, K::kFlagTimer4Bit1, 1);
  Arm(f, 4, 3, 1);
  EXPECT_EQ(K::TryStartFlaggedSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotTimer4Bit0});
  EXPECT_NE(Fighter::TestFlag1860(g(), f, K::kFlagTimer4Bit0), 0u);
  // Timer 4 was armed with side 1, yet the facing stays 0: unlike timer 5, it does not hand its
  // side on.
  EXPECT_EQ(Body(f).facing, 0);
  Arm(f, 4, 3);
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartFlaggedSpecialMove(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  // With both moves used nothing starts, but the timer is consumed all the same. The closed group
  // at the end of this test also returns 0 and yet keeps the count at 9, so the return value alone
  // does not tell the two apart.
  EXPECT_EQ(Timer(f, 4).output.count, 0);
  // Option bit 0x40 of +1178 reads every flag clear: bit 1's move again.
  State().profile.flagWord = State().profile.flagWord | 0x40;
  Arm(f, 4, 3);
  // Both flags are still stored, and the option only makes them read as clear. Bit 1's move is
  // then the one started, so it comes before bit 0's.
  EXPECT_EQ(K::TryStartFlaggedSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotTimer4Bit1});
  // A closed group leaves the timer armed.
  open_gates_ = {};
  Arm(f, 4, 3);
  EXPECT_EQ(K::TryStartFlaggedSpecialMove(g(), f), 0u);
  EXPECT_EQ(Timer(f, 4).output.count, 9);
}

TEST_F(Kind29Test, TimerFiveTakesItsFacing) {
  open_gates_ = {5};
  GuestAddr f = Kind29(0);
  // An open group is not enough: the timer has not been armed yet, so nothing starts.
  EXPECT_EQ(K::TryStartTimer5Move(g(), f), 0u);
  // Armed without any button bit, because timer 5's move starts on the count and the group alone.
  Arm(f, 5, 0, 1);
  EXPECT_EQ(K::TryStartTimer5Move(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotTimer5});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(Timer(f, 5).output.count, 0);
}

}  // namespace
}  // namespace qf::test
