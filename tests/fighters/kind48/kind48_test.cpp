// The kind-48 class: the command dispatch, the starts and the dash, the per-frame refill and
// trail, the input trigger, the triggers of the armed members, the members' kind bytes, the jump,
// leap and warp actions, and its controller's constructor.
#include <gtest/gtest.h>

#include <vector>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind48/fighter_kind48.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/owner_sprite_copies.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind48;

// These tests follow the fighter from request to motion: a trigger spends an armed member and
// starts a move, the start stores a command and its motion, and the dispatch sends that command to
// the slot which runs it each tick. The jump, leap and warp actions are then stepped directly,
// with the animation step, new-frame flag, gates and landing answer set by the test. Slot calls
// and played sounds are recorded, so many checks compare the order of calls as well as the final
// fields. Recorded calls pile up until slot_calls_ is cleared, which is why that is done just
// before the call under test.
class Kind48Test : public KindFighterTest {
 protected:
  Kind48Test() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
  }
  // Unlike a fully constructed fighter, this one has no position, scale or floor set; a test that
  // moves it sets familyWord and the position itself.
  GuestAddr Kind48(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    Body(f).kind = 48;
    Body(f).facing = facing;
    return f;
  }
  SequenceTimer& Timer(GuestAddr f, uint32_t offset) { return g().ref<SequenceTimer>(f + offset); }
  // Puts a timer in the state a finished input leaves. The non-zero count marks it as armed, the
  // bits choose between the start slots, and the side is the facing that some moves take over.
  void Arm(GuestAddr f, uint32_t offset, uint8_t bits, uint8_t side = 0) {
    Timer(f, offset).output.count = 9;
    Timer(f, offset).buttonFlags = bits;
    Timer(f, offset).outputSide = side;
  }
};

TEST_F(Kind48Test, CommandsGoToTheClassWith38And39Crossed) {
  GuestAddr f = Kind48();
  // Commands 35 to 41 map to slots in rising order except for 38 and 39, which go to 261 and 260.
  const std::pair<uint8_t, uint32_t> own[] = {{35, 257}, {36, 258}, {37, 259}, {38, 261},
                                              {39, 260}, {40, 262}, {41, 263}};
  for (auto [command, slot] : own) {
    // The answer is wider than 16 bits, so a dispatch that cut it short would be noticed.
    AnswerConst(slot, 0x10004);
    F(f).object.actor.command = command;
    slot_calls_.clear();
    // The dispatch is called with a register context: the fighter's address goes in through r3 and
    // the answer comes back in r3, so r3 has to be loaded again before each call.
    ctx().r3.u64 = f;
    K::DispatchCommand(ctx(), base());
    EXPECT_EQ(ctx().r3.u32, 0x10004u) << int(command);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
  }
  // 34 is the common dispatch's, 42 falls through it: 1, no handler.
  for (uint8_t command : {34, 42}) {
    F(f).object.actor.command = command;
    slot_calls_.clear();
    ctx().r3.u64 = f;
    K::DispatchCommand(ctx(), base());
    // The common dispatch may call slots of its own for these commands; only the class's range,
    // from 257 up, must stay untouched.
    for (const SlotCall& c : slot_calls_) {
      EXPECT_FALSE(c.slot >= 257 && c.slot < kKindSlots) << int(command);
    }
  }
  // Checked after the loop, so this holds for the last command, 42, alone.
  EXPECT_EQ(ctx().r3.u32, 1u);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Kind48Test, TheStartsStoreTheirMotion) {
  // Speeds are 16.16 fixed point: 0x28000 is 2.5, 0xFFFE0000 is -2.0 and 0xFFFFC000 is -0.25. The
  // before and after flags say whether the start also calls the hook slot on that side.
  struct Case {
    GuestAddr address;
    int32_t sequence;
    uint8_t command;
    bool before, after;
    int32_t vx, vy, ax, ay;
  };
  const Case cases[] = {
      {0x8255EC88, 163, 35, true, true, 0, 0, 0, 0},
      {0x8255ED20, 161, 36, true, true, 0x28000, int32_t(0xFFFE0000), 0, 0x1400},
      {0x8255F058, 217, 38, true, false, 0x80000, int32_t(0xFFF80000), int32_t(0xFFFFC000), 0x3800},
      {0x8255F100, 224, 2, true, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    GuestAddr f = Kind48();
    // Fills the motion fields with a marker first, so the rows of zeros prove that the start
    // clears them.
    SetMidAction(f);
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.sequence, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_TRUE(Played().empty());
  }
  // Under the option 36's fall is stronger; the option is read after the after-start hook.
  RuleOption(true);
  GuestAddr f = Kind48();
  // The hook must still see 0x1400. If the option were read before the hook ran, 0x1A00 would
  // already be there.
  AnswerWith(kind_slot::kAfterStart, [&](GuestAddr) {
    EXPECT_EQ(Body(f).acceleration[1], 0x1400);
    return 0u;
  });
  RunAt(0x8255ED20, f);
  EXPECT_EQ(Body(f).acceleration[1], 0x1A00);
}

TEST_F(Kind48Test, TheWarpStartsAimAtTheViewCentre) {
  // The two starts aim 128.0 to either side of the view centre: a centre of 0 gives -128.0
  // (0xFF800000) for the first, and a centre of 300.0 gives 428.0 for the second.
  PlayWork& w = g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  for (auto [address, centre, x] :
       {std::tuple{GuestAddr{0x8255F188}, 0, int32_t(0xFF800000)},
        std::tuple{GuestAddr{0x8255F2C0}, Fixed16(300), Fixed16(428)}}) {
    w.centreX = centre;
    GuestAddr f = Kind48();
    Place(f, Fixed16(50), Fixed16(60), Fixed16(7));
    SetMidAction(f);
    slot_calls_.clear();
    EXPECT_EQ(RunAt(address, f), 1u);
    ExpectStartSlots(false, 220, false);
    EXPECT_EQ(F(f).object.actor.command, 40);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
    // The velocity fields hold a destination here, not a speed. The fighter's own y and z are
    // stored beside the new x, so the warp changes only x.
    EXPECT_EQ(Body(f).velocity[0], x);
    EXPECT_EQ(Body(f).velocity[1], Fixed16(60));
    EXPECT_EQ(Body(f).velocity[2], Fixed16(7));
  }
}

TEST_F(Kind48Test, TheDashPlaysTwoSoundsAndClearsTheTickCounter) {
  for (uint8_t facing : {0, 1}) {
    GuestAddr f = Kind48(facing);
    // Count and limit start non-zero so that the zeros below show a real reset.
    F(f).stepCounter.count = 5;
    F(f).stepCounter.limit = 9;
    QuietCooldowns();
    size_t heard = Played().size();
    slot_calls_.clear();
    EXPECT_EQ(K::StartCommand37(g(), f), 1u);
    ExpectStartSlots(false, 219, true);
    EXPECT_EQ(F(f).object.actor.command, 37);
    // The speed is stored without a sign for the side, so both facings expect the same 4.0.
    EXPECT_EQ(Body(f).velocity[0], Fixed16(4));
    EXPECT_EQ(Body(f).velocity[1], 0x8000);
    EXPECT_EQ(F(f).stepCounter.count, 0);
    EXPECT_EQ(F(f).stepCounter.limit, 0);
    std::vector<int32_t> ids = PlayedIds();
    EXPECT_EQ(std::vector<int32_t>(ids.begin() + long(heard), ids.end()),
              (std::vector<int32_t>{788, 687}));
  }
}

TEST_F(Kind48Test, TheFrameRefillsGaugeAEvery64TicksAndTrailsOnEvenOnes) {
  // The frame repeats the dispatch for as long as it answers 0, so a constant 1 makes it run once
  // per frame here.
  AnswerConst(kind_slot::kDispatchCommand, 1);
  struct Case {
    int16_t tick, gauge, max;
    int16_t after;
    bool trail;
  };
  // Ticks 0 and -64 divide by 64 and raise the gauge from 5 to 6, while 32 is even and only
  // trails, and 65 does neither. At 128 the gauge is already at its maximum of 10 and stays there.
  // A gauge of -1 stops both the refill and the trail, even on tick 0.
  const Case cases[] = {
      {0, 5, 10, 6, true},   {32, 5, 10, 5, true},    {65, 5, 10, 5, false},
      {-64, 5, 10, 6, true}, {128, 10, 10, 10, true}, {0, -1, 10, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    GuestAddr f = Kind48();
    F(f).object.actor.frameCounter = c.tick;
    F(f).object.actor.gaugeA = c.gauge;
    F(f).object.actor.gaugeAMax = c.max;
    std::vector<GuestAddr> before = Objects();
    slot_calls_.clear();
    K::RunFrame(g(), f);
    EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), 1u);
    EXPECT_EQ(F(f).object.actor.gaugeA, c.after);
    std::vector<GuestAddr> made = MadeSince(before);
    // Stops the test on a wrong count, because the next check reads the first new object.
    ASSERT_EQ(made.size(), c.trail ? 1u : 0u);
    if (c.trail) {
      // An EffectC39 of the fighter counting 4, 20 layers below it.
      EXPECT_EQ(g().ref<EffectC39>(made[0]).count.total, 4);
    }
  }
  // The dispatch runs again in the same frame until it answers.
  int passes = 0;
  // Two zeros and then a 1 give exactly three passes.
  AnswerWith(kind_slot::kDispatchCommand, [&](GuestAddr) { return ++passes < 3 ? 0u : 1u; });
  K::RunFrame(g(), Kind48());
  EXPECT_EQ(passes, 3);
}

TEST_F(Kind48Test, TheInputTriggerNeedsItsGateAndBothBits) {
  struct Case {
    bool gate;
    uint32_t word, word2;
    uint32_t answer;
  };
  // The held word needs 0x02 and the pressed word 0x100. Each later row takes away one condition,
  // and the special must then not be called at all.
  const Case cases[] = {{true, 0x02, 0x100, 1},
                        {false, 0x02, 0x100, 0},
                        {true, 0x00, 0x100, 0},
                        {true, 0x02, 0x200, 0}};
  for (const Case& c : cases) {
    GuestAddr f = Kind48();
    open_gates_ = c.gate ? std::set<uint32_t>{4} : std::set<uint32_t>{};
    F(f).input.pad.held = c.word;
    F(f).input.pad.pressed = c.word2;
    slot_calls_.clear();
    EXPECT_EQ(K::CheckInputTrigger(g(), f), c.answer);
    EXPECT_EQ(CountOf(K::kSlotSpecial), c.answer);
  }
}

TEST_F(Kind48Test, TheTimerTriggersFireInOrderAndConsumeTheirMember) {
  constexpr uint32_t kA = offsetof(K, timerA), kB = offsetof(K, timerB), kC = offsetof(K, timerC);
  GuestAddr f = Kind48();
  // With all four gates open, the order of the moves depends only on the table and on what is
  // armed.
  open_gates_ = {0, 1, 2, 3};
  // Both bits on timer B: only 268, with its facing; timer A waits its turn.
  Arm(f, kB, 3, 1);
  Arm(f, kA, 1, 0);
  EXPECT_EQ(K::TriggerMovesFromTimers(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove1Bit1});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(Timer(f, kB).output.count, 0);
  // One call starts at most one move. Timer A keeps its count, so the second call can fire it.
  EXPECT_EQ(Timer(f, kA).output.count, 9);
  slot_calls_.clear();
  EXPECT_EQ(K::TriggerMovesFromTimers(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove0Bit0});
  EXPECT_EQ(Body(f).facing, 0);
  // A refused move leaves its member armed, to fire on a later call.
  open_gates_ = {0, 2, 3};
  // Only timer B is armed and its gate, 1, is shut, so the answer is 0. Opening that gate alone
  // lets the same armed timer fire.
  Arm(f, kB, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::TriggerMovesFromTimers(g(), f), 0u);
  EXPECT_EQ(Timer(f, kB).output.count, 9);
  open_gates_ = {1};
  EXPECT_EQ(K::TriggerMovesFromTimers(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove1Bit0});
  // The chord record: 269 and cleared.
  open_gates_ = {2};
  g().ref<K>(f).record.output.count = 3;
  slot_calls_.clear();
  EXPECT_EQ(K::TriggerMovesFromTimers(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove2});
  EXPECT_EQ(g().ref<K>(f).record.output.count, 0);
  // Timer C: bit value 4 alone starts 272, no bits start nothing, the facing stays.
  open_gates_ = {3};
  // Value 4 is tested after the lower two bits: 5 is 4 + 1 and starts the bit-0 slot, 6 is 4 + 2
  // and starts the bit-1 slot. With no bits the timer is still spent and the answer is still 1,
  // though no slot is called.
  for (auto [bits, slot] :
       {std::pair<uint8_t, uint32_t>{4, K::kSlotMove3Bit2},
        std::pair<uint8_t, uint32_t>{5, K::kSlotMove3Bit0},
        std::pair<uint8_t, uint32_t>{6, K::kSlotMove3Bit1}, std::pair<uint8_t, uint32_t>{0, 0}}) {
    // Armed with side 1 while the fighter faces 0, so a move that took over the facing would show.
    Arm(f, kC, bits, 1);
    slot_calls_.clear();
    EXPECT_EQ(K::TriggerMovesFromTimers(g(), f), 1u) << int(bits);
    EXPECT_EQ(SlotOrder(), slot ? std::vector<uint32_t>{slot} : std::vector<uint32_t>{});
    EXPECT_EQ(Timer(f, kC).output.count, 0);
    EXPECT_EQ(Body(f).facing, 0);
  }
  // Timer D's move 5 takes its facing.
  open_gates_ = {5};
  // Armed without bits: this move starts whichever bits are set.
  Arm(f, offsetof(K, timerD), 0, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::TriggerMove5FromTimer(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove5});
  EXPECT_EQ(Body(f).facing, 1);
  // The first call spent the timer, so a second finds nothing to start.
  EXPECT_EQ(K::TriggerMove5FromTimer(g(), f), 0u);
}

TEST_F(Kind48Test, TheSetUpGivesTimersCAndDTheirKinds) {
  GuestAddr f = Kind48();
  K::SetSequenceKinds(g(), f);
  EXPECT_EQ(g().ref<K>(f).timerC.kind, 2);
  EXPECT_EQ(g().ref<K>(f).timerD.kind, 3);
  // Timer A is not given a kind and keeps the 0 of a new fighter.
  EXPECT_EQ(g().ref<K>(f).timerA.kind, 0);
}

TEST_F(Kind48Test, TheJumpDriftsRisesAndHandsOverAtItsTop) {
  GuestAddr f = Kind48(0);
  Body(f).familyWord = uint32_t(Fixed16(100));
  Place(f, 0, Fixed16(50), 0);
  // The pull is added before the move: 0.375 - 0.25 leaves 0.125, so x becomes 0x2000. The next
  // tick gives -0.125 and brings x back to 0. The speed has then changed sign and is dropped, so
  // the last two ticks do not drift backwards.
  Body(f).velocity[0] = Fixed16(0.375);
  Body(f).acceleration[0] = Fixed16(-0.25);
  Body(f).velocity[1] = -Fixed16(1);
  frame_ = 1;
  std::vector<int32_t> xs;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(K::UpdateJumpAction(g(), f), 1u);
    xs.push_back(Body(f).position[0]);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{0x2000, 0, 0, 0}));
  EXPECT_EQ(Body(f).velocity[0], 0);
  EXPECT_TRUE(Played().empty());  // step 1
  // One unit of vy is the top of the rise: the special when its gate is open, else slot 63.
  for (bool gate : {true, false}) {
    open_gates_ = gate ? std::set<uint32_t>{4} : std::set<uint32_t>{};
    // The smallest positive speed, 1/65536, is enough to count as past the top.
    Body(f).velocity[1] = 1;
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateJumpAction(g(), f), 0u);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{kind_slot::kStepAnimation,
                                     gate ? K::kSlotSpecial : kind_slot::kFinishActionAirborne}));
  }
  // Started still on the floor with a downward pull: lands at once.
  GuestAddr s = Kind48();
  Body(s).familyWord = uint32_t(Fixed16(100));
  Place(s, 0, Fixed16(100), 0);
  // From rest, one tick adds 0.0625 and would carry the fighter below the floor at 100.0, so y is
  // set back to exactly 100.0 and the finish slot is called.
  Body(s).acceleration[1] = Fixed16(0.0625);
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateJumpAction(g(), s), 0u);
  EXPECT_EQ(Body(s).position[1], Fixed16(100));
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
  // The jump sound on step 0's entry only.
  for (bool entry : {false, true}) {
    GuestAddr j = Kind48();
    Body(j).familyWord = uint32_t(Fixed16(100));
    Body(j).velocity[1] = -Fixed16(1);
    Place(j, 0, Fixed16(50), 0);
    frame_ = 0;
    // Both passes are at step 0; only the one that has just entered it may play the sound, or the
    // sound would repeat on each tick of the step.
    new_frame_ = entry;
    QuietCooldowns();
    size_t heard = Played().size();
    K::UpdateJumpAction(g(), j);
    EXPECT_EQ(Played().size() - heard, entry ? 1u : 0u);
    if (entry) {
      EXPECT_EQ(Played().back().id, 686);
    }
  }
}

TEST_F(Kind48Test, TheLeapFliesFromStep5AndLandsWhenTheLandingIsAllowed) {
  GuestAddr f = Kind48(1);
  Body(f).familyWord = uint32_t(Fixed16(100));
  Place(f, Fixed16(10), Fixed16(90), 0);
  // One tick at step 5 gives vy -2 + 1 = -1, so y goes from 90 to 89, and facing 1 turns the drift
  // of 1.0 into a move from 10 to 9.
  Body(f).velocity[0] = Fixed16(1);
  Body(f).velocity[1] = -Fixed16(2);
  Body(f).acceleration[1] = Fixed16(1);
  // Steps 0 to 4: nothing moves.
  frame_ = 4;
  EXPECT_EQ(K::UpdateLeapAction(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], Fixed16(10));
  EXPECT_EQ(Body(f).position[1], Fixed16(90));
  // Rising: drift (facing left) and fall.
  frame_ = 5;
  EXPECT_EQ(K::UpdateLeapAction(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], Fixed16(9));
  EXPECT_EQ(Body(f).velocity[1], -Fixed16(1));
  EXPECT_EQ(Body(f).position[1], Fixed16(89));
  // Falling: the fixed gravity, no drift.
  Body(f).velocity[1] = Fixed16(11);
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateLeapAction(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[1], 0x3000);
  EXPECT_EQ(Body(f).position[0], Fixed16(9));
  // While falling, the pull is replaced by 0x3000 (0.1875) and added before the move: 89 + 11.1875
  // is 100.1875, just past the floor at 100.0.
  const int32_t landed = Fixed16(89) + Fixed16(11) + 0x3000;
  EXPECT_EQ(Body(f).position[1], landed);
  // At the floor the refused landing goes on to the end test and tries again next tick.
  EXPECT_EQ(CountOf(kind_slot::kCheckLanding), 1u);
  EXPECT_EQ(CountOf(kind_slot::kLand), 0u);
  may_land_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateLeapAction(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kLand,
                                                kind_slot::kAfterLand}));
  EXPECT_GT(Body(f).position[1], landed);  // not clamped
  // This byte marks the landing as done. Later ticks read it and skip the motion, so the landing
  // slots are not called a second time.
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  // Landed: only the end test.
  int32_t y = Body(f).position[1];
  // The animation end is what closes the action after landing: the step then calls the end slot
  // and answers 0.
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateLeapAction(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], y);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction}));
}

TEST_F(Kind48Test, TheWarpMovesOnStep4BeforeItsFlash) {
  std::vector<std::array<int32_t, 3>> flashes;
  GuestAddr f = Kind48();
  Place(f, Fixed16(1), Fixed16(2), Fixed16(3));
  // The action uses the velocity fields as a destination and copies them into the position: x ends
  // at 70.0, not at 1 + 70.
  Body(f).velocity[0] = Fixed16(70);
  Body(f).velocity[1] = Fixed16(80);
  Body(f).velocity[2] = Fixed16(90);
  new_frame_ = true;
  for (int32_t step : {2, 3, 4}) {
    frame_ = step;
    // The same sound, 693, is expected twice within these three steps.
    QuietCooldowns();
    std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(K::UpdateWarpAction(g(), f), 1u);
    for (GuestAddr o : MadeSince(before)) {
      const BodyRecord& b = g().ref<GameObject>(o).body;
      flashes.push_back({b.position[0], b.position[1], b.position[2]});
    }
  }
  using P = std::array<int32_t, 3>;
  // The first flash appears at the old place and the second already at the new one, so on step 4
  // the move has to come before the flash. Three steps give two flashes, so one of the earlier
  // steps makes none.
  EXPECT_EQ(flashes, (std::vector<P>{P{Fixed16(1), Fixed16(2), Fixed16(3)},
                                     P{Fixed16(70), Fixed16(80), Fixed16(90)}}));
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{693, 693}));
  // A later tick of step 4 does nothing; the end hands over.
  new_frame_ = false;
  // Changing the destination to 0 exposes a repeated move: x would jump to 0 if step 4 acted on
  // more than its first tick.
  Body(f).velocity[0] = 0;
  K::UpdateWarpAction(g(), f);
  EXPECT_EQ(Body(f).position[0], Fixed16(70));
  finished_ = true;
  EXPECT_EQ(K::UpdateWarpAction(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind48Test, TheControllerIsTheBaseWithItsTable) {
  // Built on junk, so the tail check shows that the constructor writes nothing beyond the
  // controller's size.
  GuestAddr c = JunkBlock(sizeof(ControllerKind38));
  EXPECT_EQ(ControllerKind38::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), ControllerKind38::kVTable);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind38));
  // The constant leaf.
  EXPECT_EQ(int32_t(RunAt(0x8255F678, 0)), -48);
}

}  // namespace
}  // namespace qf::test
