// The kind-4 class: its members as built in a used block, the init, the reset and the timer mode,
// the command dispatch as a tail call, and the twenty-two starts at their addresses.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/records/profile_records.h"
#include "fighters/kind04/fighter_kind04.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind04;

// Builds a kind-4 fighter in guest memory and checks what its constructor, init, reset, timer
// setup, dispatch and starts leave there. Each helper-made fighter gets the fixture's vtable, so
// virtual calls are recorded in slot_calls_ instead of running the class's handlers. The start
// tests first fill the fighter with known nonzero values, run a start by its guest address, then
// compare fields, calls and sounds, which shows both what a start writes and what it leaves alone.
// Calls and sounds collect in shared lists, so a loop clears the first and notes the size of the
// second before each run.
class Kind04Test : public KindFighterTest {
 protected:
  GuestAddr Kind04() {
    GuestAddr f = NewKind(sizeof(FighterKind04));
    K::Construct(g(), f);
    // Must follow Construct, which stores kVTable in this same word; in the other order the
    // class's own table would replace the recording one.
    g().set_u32(f, vtable_);
    return f;
  }
  FighterKind04& View(GuestAddr f) { return g().ref<FighterKind04>(f); }
  // A fighter mid-action: motion words, the action parameter and the crouch flag all set.
  GuestAddr Moving() {
    GuestAddr f = Kind04();
    SetMidAction(f);
    // Differs from the 0x5A5A the motion words hold, so an expected value in the start table shows
    // which field was left alone.
    Body(f).actionTimer = 0x55;
    F(f).object.actor.jumpAllowance = 2;
    return f;
  }
};

TEST_F(Kind04Test, TheConstructorBuildsHandlesRecordsAndTimersInAUsedBlock) {
  // The member tables as the class gives them: the timers' table words, the records' arguments.
  const GuestAddr timers[] = {0x820A9218, 0x82089A94, 0x82089A90, 0x82089A94, 0x820CE88C,
                              0x82089A90, 0x82089A90, 0x820CE888, 0x820A9218, 0x82089A94};
  const std::pair<uint32_t, uint32_t> records[] = {{2020, 8}, {2088, 4}};
  // The block holds junk beforehand, so each zero checked below must have been written by the
  // constructor. The members lie back to back: 17 handles of 8 bytes from 1884 end at 2020, two
  // records of 68 bytes end at 2156, where the timers begin.
  GuestAddr block = JunkBlock(sizeof(FighterKind04));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), K::kVTable);
  ExpectJunkTailUntouched(block, sizeof(FighterKind04));
  // Seventeen handles, every one empty.
  for (uint32_t i = 0; i < 17; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g().u32(block + 1884 + 8 * i), 0x8200E040u);
    EXPECT_EQ(HandleGet(g(), block + 1884 + 8 * i), 0u);
  }
  for (auto [offset, mask] : records) {
    SCOPED_TRACE(offset);
    const MultiPressRecord& r = g().ref<MultiPressRecord>(block + offset);
    EXPECT_EQ(r.mask, mask);
    EXPECT_EQ(r.pressesRequired, 4);
    EXPECT_EQ(r.padding66[0], 0);
  }
  for (uint32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const SequenceTimer& t = g().ref<SequenceTimer>(block + 2156 + 136 * i);
    EXPECT_EQ(t.vtable, timers[i]);
    // Zero for all ten here: the modes 2 and 3 come only with ConfigureTimers, so a fighter that
    // skips that call has no timer mode set.
    EXPECT_EQ(t.kind, 0);
    EXPECT_EQ(t.outputLength, 8);
    EXPECT_EQ(t.padding87, 0);
  }
}

TEST_F(Kind04Test, InitResetAndTimerMode) {
  GuestAddr f = Kind04();
  F(f).object.actor.slot = 3;
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82015900u);
  EXPECT_EQ(F(f).animations, 0x820E02C0u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 3);  // InitFighterBase ran

  FighterKind04& v = View(f);
  for (SequenceTimer& t : v.timers) {
    // Nonzero counts in the timers and in both records make the zeros after Reset its own work.
    t.output.count = 9;
    t.kind = 2;
  }
  for (MultiPressRecord* r : {&v.directionD0, &v.directionD1}) r->output.count = 5;
  // The last argument is what the handle holds afterwards, so this fills the first handle with the
  // fighter itself; an empty one could not show that Reset leaves it alone.
  HandleRelease(g(), f + 1884, f);
  K::Reset(g(), f);
  for (SequenceTimer& t : v.timers) EXPECT_EQ(t.output.count, 0);
  EXPECT_EQ(v.directionD0.output.count, 0);
  EXPECT_EQ(v.directionD1.output.count, 0);
  EXPECT_EQ(HandleGet(g(), f + 1884), f);  // the handles are not the reset's

  K::ConfigureTimers(g(), f);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(v.timers[i].kind, i < 6 ? 2 : 3) << i;
  EXPECT_EQ(F(f).sequences[3].outputLength, 8);
  EXPECT_EQ(F(f).sequences[4].outputLength, 8);
}

TEST_F(Kind04Test, TheDispatchTailCallsTheClassHandlersAndTheBase) {
  // The fifteen commands cover slots 257 to 271 once each but not in order: 37 goes to 258, 38 to
  // 260 and 39 to 259. The slot therefore can't be computed from the command by adding a constant.
  const std::pair<uint8_t, uint32_t> own[] = {
      {35, 271}, {36, 257}, {37, 258}, {38, 260}, {39, 259}, {40, 262}, {41, 263}, {42, 261},
      {43, 264}, {44, 265}, {45, 266}, {46, 267}, {47, 269}, {48, 270}, {49, 268},
  };
  GuestAddr f = Kind04();
  auto dispatch = [&](uint8_t command) { return RunDispatch(K::DispatchCommand, f, command); };
  for (auto [command, slot] : own) {
    SCOPED_TRACE(int(command));
    // The answer is wider than 16 bits, so a dispatch that narrowed the handler's result would
    // return 2 and fail.
    AnswerConst(slot, 0x10002);
    EXPECT_EQ(dispatch(command), 0x10002u);
    ASSERT_EQ(slot_calls_.size(), 1u);
    // The three arguments must reach the handler unchanged, as a tail call passes them on.
    EXPECT_EQ(slot_calls_[0], (SlotCall{slot, f, 0x1111, 0x2222, 0x3333}));
  }
  // 34 and 50 reach the base dispatch: 34 its common handler, 50 past its table answers 1.
  dispatch(34);
  ASSERT_EQ(slot_calls_.size(), 1u);
  EXPECT_EQ(slot_calls_[0].slot, kOther);
  EXPECT_EQ(dispatch(50), 1u);
  EXPECT_TRUE(slot_calls_.empty());
}

TEST_F(Kind04Test, TheStartsRunTheirRows) {
  // The start table as the class gives it (K: kept from before).
  constexpr int32_t Kp = 0x5A5A;
  constexpr int32_t Kt = 0x55;  // +78 is no motion word: only the rows that store it change it
  // Some fields are compared with members of another name: crouch with actionStarted, param with
  // pushVelocityX, tick with actionTimer. The flags before and after say whether the hook on that
  // side of the sequence start is expected.
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command, crouch;
    bool before, after;
    int32_t vx, vy, ax, ay, param, tick;
    uint8_t jumps;
    std::vector<int32_t> sounds;
  };
  // Speeds are 16.16 fixed point and negative y is upwards. Action 160 starts at -0x50000 (-5.0)
  // with 0x4000 (0.25) added per step, so its rise ends after 20 steps. Action 226 has two starts,
  // told apart by velocity and sound.
  const Case cases[] = {
      {0x82524DB8, 160, 36, 0, true, false, 0, -0x50000, 0, 0x4000, Kp, Kt, 2, {}},
      {0x82524E58, 161, 37, 0, false, true, 0x80000, -0x20000, 0, 0x1400, 0, Kt, 2, {}},
      {0x82524F28, 171, 25, 1, true, true, 0x60000, 0, -0x3000, 0, Kp, 4, 2, {}},
      {0x82524FD8, 169, 25, 1, true, true, 0x80000, 0, -0x3000, 0, Kp, 0, 2, {}},
      {0x82525088, 178, 39, 0, false, false, Kp, Kp, Kp, Kp, Kp, Kt, 2, {}},
      {0x825250F0, 176, 38, 0, false, false, Kp, Kp, Kp, Kp, Kp, Kt, 2, {}},
      {0x82525158, 220, 42, 0, false, false, 0x60000, 0, 0, 0, 0, Kt, 2, {912, 913}},
      {0x825251F0, 222, 5, 0, false, false, 0x60000, -0x50000, 0, 0x3000, 0, Kt, 3, {911}},
      {0x82525290, 223, 5, 0, false, false, 0x40000, -0xA0000, 0, 0x4000, 0, Kt, 3, {910}},
      {0x82525330, 216, 36, 0, false, false, 0x40000, -0x50000, 0, 0x4000, 0, Kt, 2, {}},
      {0x825253C0, 217, 36, 0, false, false, 0x40000, -0x80000, 0, 0x3800, 0, Kt, 2, {}},
      {0x82525450, 218, 40, 0, false, false, 0, 0, 0, 0, 0, Kt, 2, {}},
      {0x825254C8, 219, 41, 0, false, false, 0x60000, 0, 0, 0, 0, Kt, 2, {}},
      {0x82525548, 224, 43, 0, false, false, 0x40000, 0x60000, 0, 0, 0, Kt, 2, {}},
      {0x825255D0, 225, 44, 0, false, false, 0x20000, 0xA0000, 0, 0, 0, Kt, 2, {}},
      {0x82525658, 226, 45, 0, false, false, 0x60000, 0x60000, 0, 0, 0, 0, 2, {136}},
      {0x825256E8, 226, 45, 0, false, false, 0xA0000, 0x40000, 0, 0, 0, 0, 2, {375}},
      {0x82525B80, 54, 35, 0, false, false, 0, 0, 0, 0, Kp, Kt, 2, {}},
  };
  HearSoundEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    slot_calls_.clear();
    GuestAddr f = Moving();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.action, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, c.crouch);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.param);
    EXPECT_EQ(Body(f).actionTimer, c.tick);
    EXPECT_EQ(F(f).object.actor.jumpAllowance, c.jumps);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    std::vector<int32_t> heard = PlayedIds(played);
    EXPECT_EQ(heard, c.sounds);
  }
}

TEST_F(Kind04Test, Start161TakesTheSlowerArcUnderTheRuleOption) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    RuleOption(option);
    GuestAddr f = Moving();
    int32_t vx_in_hook = 0;
    // Samples the velocity while the start is still running; a check after the return sees just
    // the final value and can't show the order of the writes.
    AnswerWith(kind_slot::kAfterStart, [&](GuestAddr) {
      vx_in_hook = Body(f).velocity[0];
      return 0u;
    });
    EXPECT_EQ(RunAt(0x82524E58, f), 1u);
    EXPECT_EQ(vx_in_hook, 0x80000);  // the option's values come after slot 111
    EXPECT_EQ(Body(f).velocity[0], option ? 0x40000 : 0x80000);
    EXPECT_EQ(Body(f).velocity[1], option ? -0x1A000 : -0x20000);  // -1.625
    // Both arcs share this acceleration, so the option's smaller upward speed also shortens the
    // rise: 0x1A000 / 0x1400 is about 21 steps against about 26.
    EXPECT_EQ(Body(f).acceleration[1], 0x1400);
    EXPECT_EQ(F(f).object.actor.command, 37);
  }
}

TEST_F(Kind04Test, TheGaugeStartsPayOrRefuseWithoutASound) {
  HearSoundEffects();
  State().profile.kinds[4].state = 1;
  image().U32(kWordTableA + 4, 256);
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    int16_t cost;
    GuestAddr ratio;
    int32_t sound;
  };
  const Case cases[] = {
      {0x82525780, 228, 46, 32, 0x820CE844, 917},
      {0x82525880, 231, 49, 64, 0x820CE848, 367},
      {0x82525980, 229, 47, 128, 0x820CE84C, 384},
      {0x82525A80, 230, 48, 192, 0x820CE850, 383},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // The previous pass ends with the option on, which would switch this one to the ratio cost.
    RuleOption(false);
    slot_calls_.clear();
    GuestAddr f = Moving();
    Body(f).kind = 4;
    F(f).object.actor.command = 9;
    // Exactly half the cost is refused and one more is enough. For cost 32, a gauge of 16 fails
    // while 17 pays and drops to -15, so the gauge may go below zero.
    F(f).object.actor.gaugeB = int16_t(c.cost / 2);
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 0u);
    // A refusal must come before any virtual call or field write, which is why the same fighter
    // can try again below.
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(F(f).object.actor.command, 9);
    EXPECT_EQ(Body(f).velocity[0], 0x5A5A);
    EXPECT_EQ(Played().size(), played);
    F(f).object.actor.gaugeB = int16_t(c.cost / 2 + 1);
    EXPECT_EQ(RunAt(c.address, f), 1u);
    EXPECT_EQ(F(f).object.actor.gaugeB, c.cost / 2 + 1 - c.cost);
    EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, uint32_t(c.action));
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).velocity[0], 0);
    ASSERT_EQ(Played().size(), played + 1);
    EXPECT_EQ(Played().back().id, c.sound);
    // Under the rule option the image's ratio float pays instead: an empty gauge refuses.
    RuleOption(true);
    image().F32(c.ratio, 1.0f);
    // A fresh fighter, since the first has already paid and started its action.
    GuestAddr h = Moving();
    F(h).object.actor.command = 9;
    F(h).object.actor.gaugeB = 0;
    F(h).object.actor.gaugeBMax = 100;
    EXPECT_EQ(RunAt(c.address, h), 0u);
    EXPECT_EQ(F(h).object.actor.command, 9);
  }
}

}  // namespace
}  // namespace qf::test
