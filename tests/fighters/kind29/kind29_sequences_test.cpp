// Kind 29's seven further starts, the arming, kind bytes, reset and stepping of its six timers,
// the special check that consumes them, the blast, and its controller's constructor.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "fighters/kind29/fighter_kind29.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/effects/family_b_spawners.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind29;

// Drives a kind-29 fighter through its sequence timers from end to end: events arm them, the
// control step advances them, and the special check consumes them to start a move. Starts are run
// by address, and their effects are read from the fighter's fields and from the slots recorded in
// slot_calls_. The tests steer the animation with frame_, new_frame_ and finished_, and the move
// groups with open_gates_. Recorded calls pile up, so a test clears slot_calls_ before the call it
// wants to judge. The blast and the controller's constructor are checked on their own.
class Kind29SequencesTest : public KindFighterTest {
 protected:
  // Construct writes the class's own table address at +0, so the fixture's vtable_ has to be set
  // after it; the other way round, the calls would go to the real table.
  GuestAddr Kind29(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = 29;
    Body(f).facing = facing;
    return f;
  }
  SequenceTimer& Timer(GuestAddr f, int i) { return g().ref<K>(f).timers[i]; }
  // Sets the result of arming directly, without an event. The default count of 9 is simply a
  // positive one, since a timer counts as armed only above 0.
  void Arm(GuestAddr f, int i, uint8_t bits, int32_t count = 9, uint8_t side = 0) {
    Timer(f, i).output.count = count;
    Timer(f, i).buttonFlags = bits;
    Timer(f, i).outputSide = side;
  }
};

// Each case gets a new fighter, so nothing one start leaves behind can satisfy the checks of the
// next.
TEST_F(Kind29SequencesTest, TheStartsBeginTheirSequences) {
  struct Case {
    GuestAddr address;
    int32_t sequence;
    uint8_t command;
    bool before, after;
    int32_t vx, vy;
    bool clearsTimer;
  };
  // Two addresses begin the same sequence 220 with command 39 and differ only in their launch
  // speed, 4 and 4 against 6 and 3, so the sequence alone does not tell which start ran.
  const Case cases[] = {
      {0x82555120, 163, 35, true, true, Fixed16(3), 0, false},
      {0x82555258, 219, 38, false, false, 0, 0, true},
      {0x82555350, 218, 37, false, false, 0, 0, false},
      {0x82555450, 216, 2, true, false, 0, 0, false},
      {0x825554D8, 220, 39, false, false, Fixed16(4), Fixed16(4), false},
      {0x82555558, 220, 39, false, false, Fixed16(6), Fixed16(3), false},
      {0x825555E0, 222, 43, false, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    GuestAddr f = Kind29();
    // Fills the fighter with leftovers of a running action, so that a field the start should clear
    // does not pass just because it was zero already.
    SetMidAction(f);
    Body(f).actionTimer = 7;
    // Two of these starts, 0x82555258 and 0x825555E0, return 0 on an empty gauge, so the fighter
    // needs something to pay with.
    F(f).object.actor.gaugeB = 100;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.sequence, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    // The 7 set above survives every start but the one of sequence 219, which is the only case
    // with clearsTimer.
    EXPECT_EQ(Body(f).actionTimer, c.clearsTimer ? 0 : 7);
    // Only the full start keeps the push word (the others clear +172).
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.after || c.command == 2 ? kMidAction : 0);
  }
}

TEST_F(Kind29SequencesTest, TheGatedStartsPayOrRefuseUnderEitherOption) {
  image().F32(0x822641DC, 0.25f);
  image().F32(0x822641E0, 0.5f);
  for (bool ruled : {false, true}) {
    RuleOption(ruled);
    // Holds the two costs under one option in the order of the addresses: paid[0] belongs to
    // 0x82555258 and paid[1] to 0x825555E0.
    std::vector<int32_t> paid;
    for (GuestAddr address : {GuestAddr{0x82555258}, GuestAddr{0x825555E0}}) {
      SCOPED_TRACE(address);
      // An empty gauge refuses: nothing changes.
      GuestAddr f = Kind29();
      // A marker that neither start writes, so finding 9 again shows that the refusal came before
      // the command was touched.
      F(f).object.actor.command = 9;
      F(f).object.actor.gaugeBMax = 1000;
      slot_calls_.clear();
      EXPECT_EQ(RunAt(address, f), 0u);
      EXPECT_TRUE(SlotOrder().empty());
      EXPECT_EQ(F(f).object.actor.command, 9);
      F(f).object.actor.gaugeB = 1000;
      EXPECT_EQ(RunAt(address, f), 1u);
      paid.push_back(1000 - F(f).object.actor.gaugeB);
    }
    // Only the fact of payment is fixed here, not the amount, for each start under both options.
    EXPECT_GT(paid[0], 0);
    EXPECT_GT(paid[1], 0);
  }
}

TEST_F(Kind29SequencesTest, EventsArmTheirTimersWithTheirBits) {
  struct Case {
    int32_t event;
    int timer;  // -1: none
    uint32_t bits;
  };
  // The codes without a timer sit right beside the valid ones, such as 99 and 104 around 100 to
  // 103, to catch a range test that is off by one.
  const Case cases[] = {{100, 0, 512}, {101, 1, 256}, {102, 2, 512},  {103, 3, 256},
                        {200, 4, 256}, {201, 4, 512}, {300, 5, 1024}, {104, -1, 0},
                        {199, -1, 0},  {202, -1, 0},  {299, -1, 0},   {99, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // The twin receives by hand the calls the event is expected to make, and its timers then serve
    // as the expected bytes.
    GuestAddr f = Kind29(), twin = Kind29();
    for (GuestAddr x : {f, twin}) {
      for (int i = 0; i < 6; ++i) Timer(x, i).kind = 2;  // every arming bit counts
    }
    K::OnSequenceEvent(g(), f, c.event, 1);
    Fighter::ResetSequenceCounter(g(), twin, uint32_t(c.event));
    if (c.timer >= 0) {
      SequenceArmByKind(g(), (twin + offsetof(K, timers)) + 136 * uint32_t(c.timer), c.bits, 1, 9);
      // Without this check two timers that both stayed unarmed would compare equal below and the
      // case would prove nothing.
      EXPECT_EQ(Timer(f, c.timer).output.count, 9);
    }
    // Compares all 6 * 136 = 816 bytes, from 1884 up to 2700, so a write into a neighbouring timer
    // fails as well.
    EXPECT_EQ(std::memcmp(g().host(f + 1884), g().host(twin + 1884), 6 * 136), 0);
  }
}

TEST_F(Kind29SequencesTest, SetUpResetAndStepCoverTheSixTimers) {
  GuestAddr f = Kind29();
  K::SetSequenceKinds(g(), f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Timer(f, i).kind, i == 5 ? 3 : 0) << i;
  // Arms all six first, since a reset of timers that are already 0 would show nothing.
  for (int i = 0; i < 6; ++i) Arm(f, i, 1);
  K::ResetControlAndSequences(g(), f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Timer(f, i).output.count, 0) << i;
  // Each timer stepped once, in address order, with the input read anew before each.
  for (int i = 0; i < 6; ++i) {
    // Timer i's step leaves i + 1 in the held word. Had the input been read once before the loop,
    // timer 5 would have seen the 0 set below instead of 5.
    WatchTimer((f + offsetof(K, timers)) + 136 * uint32_t(i),
               [&, i] { F(f).input.pad.held = uint32_t(i + 1); });
  }
  // During a stage event the control step only calls its hook: the words stay as set here.
  Event(1);
  F(f).input.source = 1;
  F(f).input.pad.held = 0;
  K::StepSequenceMembers(g(), f);
  std::vector<GuestAddr> order;
  for (int i = 0; i < 6; ++i) order.push_back((f + offsetof(K, timers)) + 136 * uint32_t(i));
  EXPECT_EQ(stepped_, order);
  EXPECT_EQ(Timer(f, 5).current, 5u);  // timer 5 saw the word timer 4's step left
}

TEST_F(Kind29SequencesTest, TheSpecialCheckFiresTheFirstTimerWithItsBit) {
  open_gates_ = {0, 1, 2, 3};
  GuestAddr f = Kind29(0);
  // Timers 0 and 1 both armed: 0 first, with its facing; 1 on the next call.
  Arm(f, 0, 2, 9, 1);
  // The two sides differ, so the facing after each call shows whose side was taken: 1 from timer
  // 0, then 0 from timer 1.
  Arm(f, 1, 1, 9, 0);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotTimer0Move});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(Timer(f, 0).output.count, 0);
  EXPECT_EQ(Timer(f, 1).output.count, 9);
  slot_calls_.clear();
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotTimer1Move});
  EXPECT_EQ(Body(f).facing, 0);
  // Without its tested bit, or with its move refused, a timer stays armed and is not reset.
  Arm(f, 0, 1);
  // Timers 0 and 2 are tested for bit value 2 and timer 3 for value 1, so each of the three holds
  // just the wrong one. Timer 1 was used up above.
  Arm(f, 2, 1);
  Arm(f, 3, 2);
  slot_calls_.clear();
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  for (int i : {0, 2, 3}) EXPECT_EQ(Timer(f, i).output.count, 9) << i;
  // Group 1 belongs to timer 0, so its move is refused although the right bit is now set.
  open_gates_ = {0, 2, 3};
  Arm(f, 0, 2);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  EXPECT_EQ(Timer(f, 0).output.count, 9);
  // A count of 0 or below is not armed.
  open_gates_ = {0, 1, 2, 3};
  // The last pass leaves timer 0 at -3, which also keeps it from firing ahead of timers 2 and 3 in
  // the loop below.
  for (int32_t count : {0, -3}) {
    Arm(f, 0, 2, count);
    Arm(f, 2, 0, 0);
    Arm(f, 3, 0, 0);
    EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  }
  // Timers 2 and 3 leave the facing alone.
  for (auto [timer, bits, slot] : {std::tuple{2, uint8_t(2), K::kSlotTimer2Move},
                                   std::tuple{3, uint8_t(3), K::kSlotTimer3Move}}) {
    // Side 1 against a fighter facing 0: if the side were copied, the facing check would see 1.
    Arm(f, timer, bits, 9, 1);
    slot_calls_.clear();
    EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
    EXPECT_EQ(Body(f).facing, 0);
    EXPECT_EQ(Timer(f, timer).output.count, 0);
  }
}

TEST_F(Kind29SequencesTest, TheBlastFiresOnTheEntriesOfSteps3And5) {
  std::vector<TransformRecord> shots;
  Fake(SpawnEffectB22FromEmitterAddress, [&](Guest g) {
    // Stores a copy of the record, because the checks run after UpdateBlast has returned.
    shots.push_back(g.ref<TransformRecord>(g.ctx.r3.u32));
    g.ctx.r3.u64 = 0;
  });
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(facing);
    GuestAddr f = Kind29(facing);
    Place(f, Fixed16(100), Fixed16(200), Fixed16(5));
    Body(f).scale = 257;
    Body(f).scaleX = 256;
    Body(f).scaleY = 512;
    Body(f).drawLayer = -3;
    shots.clear();
    slot_calls_.clear();
    // Two of the five calls may fire, the entries of steps 3 and 5. Staying on step 3 and entering
    // steps 2 or 4 must not.
    for (auto [step, entry] : {std::pair{2, true}, {3, true}, {3, false}, {4, true}, {5, true}}) {
      frame_ = step;
      new_frame_ = entry;
      EXPECT_EQ(K::UpdateBlast(g(), f), 1u);
    }
    ASSERT_EQ(shots.size(), 2u);
    const TransformRecord& p = shots[0];
    // The blast appears 36 in front of the fighter: 100 + 36 = 136 for facing 0 and 100 - 36 = 64
    // for facing 1.
    EXPECT_EQ(p.position[0], facing ? Fixed16(64) : Fixed16(136));
    EXPECT_EQ(p.position[1], Fixed16(200 - 72));
    EXPECT_EQ(p.position[2], Fixed16(5));
    // The speed is +16 for both facings; the direction travels in the record's own facing field.
    EXPECT_EQ(p.velocity[0], Fixed16(16));
    EXPECT_EQ(p.displayParam, 3u);
    EXPECT_EQ(p.spriteParam, 3u);
    EXPECT_EQ(p.param52, 32);
    EXPECT_EQ(p.extent, 128);
    EXPECT_EQ(p.halves108[0], 16);
    EXPECT_EQ(p.drawLayer, -2);
    EXPECT_EQ(p.facing, facing);
    ASSERT_EQ(CountOf(kind_slot::kSignalAttack), 2u);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 40u);
  }
  // The end by gauge B's sign.
  GuestAddr f = Kind29();
  // The frame is still the entry of step 5 from the loop above, yet the slot order below holds no
  // attack signal: a finished animation ends the action before the blast is considered.
  finished_ = true;
  for (int16_t gauge : {0, -1}) {
    F(f).object.actor.gaugeB = gauge;
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateBlast(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{
                               kind_slot::kStepAnimation,
                               gauge < 0 ? kind_slot::kEndActionNegative : kind_slot::kEndAction}));
  }
}

// Filling the block with junk first makes a stray write past the controller's size visible.
TEST_F(Kind29SequencesTest, TheControllerWritesNothingPastItsBase) {
  // Stage controllers are 84-byte blocks built on it: their word at +80 is kept.
  GuestAddr c = JunkBlock(sizeof(ControllerKind42));
  EXPECT_EQ(ControllerKind42::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), ControllerKind42::kVTable);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind42));
}

}  // namespace
}  // namespace qf::test
