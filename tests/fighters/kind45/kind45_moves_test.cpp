// The kind-45 class whole: construction in junk, the init and the reset, the move request (timer
// 2's kind drops code 106), the dispatch, the scale pulse kind 33 shares, the rise, the arc, the
// starts and the returns, the command loop, and the special-move checks with their once-guards.
#include <gtest/gtest.h>

#include <vector>

#include "core/input/sequence_records.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind45/fighter_kind45.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/kind33/kind33_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind45;

// Unlike the fixture of the steering tests, this one also constructs the three sequence timers,
// which the request, reset and check tests open, read and clear.
class Kind45MovesTest : public Kind33Test {
 protected:
  // The timers are constructed in place by the plain SequenceTimer constructor, without
  // K::Construct, so a test can arm them at once. The ground is at y 200, 50 units below the
  // fighter.
  GuestAddr Kind45() {
    GuestAddr f = NewKind(sizeof(FighterKind45));
    for (auto m : {&K::specialTimer0, &K::specialTimer1, &K::specialTimer2}) {
      SequenceTimer::Construct(g(), rex::AddrOf(f, m));
    }
    Body(f).familyWord = Fixed16(200);
    Place(f, Fixed16(100), Fixed16(150), 0);
    return f;
  }
  // The index is used unchecked and must be 0 to 2. The result refers to the timer inside the
  // fighter's guest memory, so writes through it reach the code under test.
  SequenceTimer& Timer(GuestAddr f, int i) {
    SequenceTimer K::*members[] = {&K::specialTimer0, &K::specialTimer1, &K::specialTimer2};
    return g().ref<FighterKind45>(f).*members[i];
  }
  // Timer i's window open with the button bits and the stored facing.
  void Arm(GuestAddr f, int i, uint8_t bits, uint8_t side = 1) {
    // 9 is the count that RequestMove leaves in a timer, so an armed timer looks like a requested
    // one; 0 means closed. The bits replace the old ones instead of adding to them.
    Timer(f, i).output.count = 9;
    Timer(f, i).buttonFlags = bits;
    Timer(f, i).outputSide = side;
  }
  // The phase is stored as a signed 16-bit value; reading it as unsigned lets it be compared with
  // values such as 0xFFC0 without sign extension.
  uint16_t Phase(GuestAddr f) { return uint16_t(int16_t(PulsePhase(Body(f)))); }
};

TEST_F(Kind45MovesTest, ConstructionInJunkTheInitAndTheReset) {
  GuestAddr f = JunkBlock(sizeof(FighterKind45));
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), 0x822393C0u);
  // The three timers have different vtables and sit 136 bytes apart. A constructor that gave them
  // all the same one would fail here.
  EXPECT_EQ(g().u32(f + 1884), 0x82089A90u);
  EXPECT_EQ(g().u32(f + 2020), 0x8209B044u);
  EXPECT_EQ(g().u32(f + 2156), 0x820A9218u);
  ExpectJunkTailUntouched(f, sizeof(FighterKind45));
  GuestAddr c = JunkBlock(sizeof(ControllerKind32));
  EXPECT_EQ(ControllerKind32::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), 0x8223938Cu);
  EXPECT_EQ(g().ref<FighterController>(c).dropped, 0);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind32));

  GuestAddr k = Kind45();
  K::Init(g(), k);
  EXPECT_EQ(F(k).object.actor.descriptor, 0x82016740u);
  EXPECT_EQ(F(k).animations, 0x82244D18u);
  EXPECT_EQ(Body(k).scale, 256);
  // The timers are opened first so that the reset has something to clear; a count of 0 in an
  // untouched timer would prove nothing.
  for (int i = 0; i < 3; ++i) Arm(k, i, 1);
  K::ResetMembers(g(), k);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Timer(k, i).output.count, 0);
}

TEST_F(Kind45MovesTest, TheRequestArmsByCodeAndTimer2sKindDrops106) {
  GuestAddr f = Kind45();
  // The kinds are set once, before the loop. They have to survive the ResetMembers call of each
  // pass, because code 106 is dropped through timer 2's kind.
  K::ConfigureSequenceKinds(g(), f);
  EXPECT_EQ(Timer(f, 0).kind, 0);
  EXPECT_EQ(Timer(f, 1).kind, 0);
  EXPECT_EQ(Timer(f, 2).kind, 2);
  struct Case {
    int32_t code;
    int timer;  // -1: none armed
    uint8_t bits;
  };
  // Codes 100 to 105 go in pairs: the timer is (code - 100) / 2, and the even code sets bit value
  // 1, the odd one 2. So 103 opens timer 1 with 2. The neighbours 99 and 107 and the small code 3
  // open none.
  const Case cases[] = {{100, 0, 1}, {101, 0, 2},  {102, 1, 1}, {103, 1, 2},  {104, 2, 1},
                        {105, 2, 2}, {106, -1, 0}, {99, -1, 0}, {107, -1, 0}, {3, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    K::ResetMembers(g(), f);
    K::RequestMove(g(), f, c.code, 1);
    // All three timers are read in each case, so a code that also opened a second timer would
    // show.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Timer(f, i).output.count, i == c.timer ? 9 : 0) << i;
    }
    if (c.timer >= 0) {
      EXPECT_EQ(Timer(f, c.timer).buttonFlags & 3, c.bits);
      EXPECT_EQ(Timer(f, c.timer).outputSide, 1);
    }
  }
}

TEST_F(Kind45MovesTest, TheDispatchCrosses36And37) {
  GuestAddr f = Kind45();
  // Commands 36 and 37 map to slots 259 and 258, the reverse of their numeric order; evening them
  // out would make each command run the other's step.
  const std::pair<uint8_t, uint32_t> own[] = {{35, 257}, {36, 259}, {37, 258}};
  for (auto [command, slot] : own) {
    F(f).object.actor.command = command;
    slot_calls_.clear();
    // DispatchCommand takes the raw context, so the fighter goes in r3, the first argument
    // register of the PowerPC convention. It is loaded again before each call because a call may
    // leave its result there.
    g().ctx.r3.u64 = f;
    K::DispatchCommand(g().ctx, g().base);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(command);
  }
  F(f).object.actor.command = 38;
  slot_calls_.clear();
  g().ctx.r3.u64 = f;
  K::DispatchCommand(g().ctx, g().base);
  // Command 38 is not one of the class's own three. The check only rules out slots 257 to 260 and
  // leaves open which other slots run.
  for (const SlotCall& c : slot_calls_) EXPECT_TRUE(c.slot < 257 || c.slot > 260);
}

TEST_F(Kind45MovesTest, ThePulseDividesBy16384OverKTruncatingAndWrapsItsPhase) {
  // Planted entries show the truncation of negative sines.
  SetSine(0, -129);
  SetSine(512, 127);
  SetSine(64, -128);
  SetSine(576, 1100);
  struct Case {
    uint16_t phase;
    int32_t k, t;
    int32_t x, y;
    uint16_t after;
  };
  // The divisor is 16384 / k: 128 for k 128, 1,024 for 16, -1 for -16384, and 0 for 16385, which
  // must skip the pulse rather than divide. The table index wraps at 1,024 entries: phase 0xFFC0
  // reads 0x3C0 for x and 0x1C0 for y. Adding 64 to that phase wraps it to 0. With k = -1's
  // divisor, y becomes 256 - 1100 = -844, so the result isn't clamped.
  const Case cases[] = {
      {0, 128, 64, 256 - 1, 256 + 0, 64},    // d 128: -129 -> -1, 127 -> 0
      {64, 128, 64, 256 - 1, 256 + 8, 128},  // -128 -> -1, 1100 -> 8
      {0xFFC0, 16, 64, 256 + Sine(0x3C0) / 1024, 256 + Sine(0x1C0) / 1024, 0},  // d 1,024
      {64, 0, 64, 256, 256, 128},                                               // no size: no pulse
      {64, 16385, 64, 256, 256, 128},               // past the full size: no pulse
      {64, -16384, 32, 256 + 128, 256 - 1100, 96},  // d -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.k);
    GuestAddr f = Kind45();
    PulsePhase(Body(f)) = int16_t(c.phase);
    K::PulseScale(g(), f, c.k, c.t);
    EXPECT_EQ(Body(f).scaleFactorX, c.x);
    EXPECT_EQ(Body(f).scaleFactorY, c.y);
    // The phase moves on by t even in the cases without a pulse.
    EXPECT_EQ(Phase(f), c.after);
  }
}

TEST_F(Kind45MovesTest, TheCommandLoopRepeatsThenPulsesOnlyInFrame1Of178) {
  GuestAddr f = Kind45();
  int answers = 0;
  // The dispatch answers 0 twice and then 1, and the loop calls it again until the answer is
  // nonzero, so three calls are due. The counter keeps rising, so each later step needs just one
  // call.
  AnswerWith(kind_slot::kDispatchCommand,
             [&answers](GuestAddr) { return ++answers < 3 ? 0u : 1u; });
  action_ = 178;
  frame_ = 1;
  K::StepCommandsAndScale(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), 3u);
  EXPECT_EQ(Phase(f), 64);
  // The divisor 1,024 corresponds to k 16, and the phase step is 64.
  EXPECT_EQ(Body(f).scaleFactorX, 256 + Sine(0) / 1024);
  for (auto [action, frame] : {std::pair{178, 0}, {178, 2}, {177, 1}}) {
    action_ = action;
    frame_ = frame;
    // The two scales are set off 256 in opposite directions, so the checks show that both are put
    // back outside frame 1 of 178. The phase keeps its 64 there.
    Body(f).scaleFactorX = 300;
    Body(f).scaleFactorY = 200;
    K::StepCommandsAndScale(g(), f);
    EXPECT_EQ(Body(f).scaleFactorX, 256);
    EXPECT_EQ(Body(f).scaleFactorY, 256);
    EXPECT_EQ(Phase(f), 64);
  }
}

TEST_F(Kind45MovesTest, TheRiseBrakesOnlyAForwardSpeedAndFallsAtItsTop) {
  HearSoundEffects();
  struct Case {
    int32_t frame;
    int32_t vx, ax, vy;
    int32_t afterVx;
    int32_t x;
  };
  // The sign of the x speed is tested before the acceleration is added. In the second case 0.5
  // passes, becomes -0.5 and still moves the fighter back by half a unit; only a speed that is
  // already negative on entry is stopped.
  const Case cases[] = {
      {3, -0x10000, 0x1000, -0x20000, 0, Fixed16(100)},  // backward: stopped, no move
      {3, 0x8000, -0x10000, -0x20000, -0x8000, Fixed16(100) - 0x8000},
      {2, 0x8000, -0x10000, -0x20000, 0x8000, Fixed16(100)},  // frames 0 to 2 hold still
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " " << c.vx);
    GuestAddr f = Kind45();
    frame_ = c.frame;
    Body(f).velocity[0] = c.vx;
    Body(f).acceleration[0] = c.ax;
    Body(f).velocity[1] = c.vy;
    Body(f).acceleration[1] = Fixed16(0.25);
    EXPECT_EQ(K::StepRiseThenFall(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[0], c.afterVx);
    EXPECT_EQ(Body(f).position[0], c.x);
    bool moved = c.frame >= 3;
    // The y moves by the new speed: -2.0 + 0.25 = -1.75 in frame 3, and not at all in frame 2.
    EXPECT_EQ(Body(f).position[1], Fixed16(150) + (moved ? c.vy + 0x4000 : 0));
  }
  // The top of the rise in frame 3: sequence 178, command 5, falling from standstill; the frame
  // event's sound whatever the frame.
  GuestAddr f = Kind45();
  frame_events_ = {0};
  frame_ = 3;
  Body(f).velocity[0] = Fixed16(3);
  Body(f).velocity[1] = 0;
  slot_calls_.clear();
  size_t played = Played().size();
  K::StepRiseThenFall(g(), f);
  ASSERT_EQ(CallsOf(kind_slot::kStartSequence).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, 178u);
  EXPECT_EQ(F(f).object.actor.command, 5);
  // The x speed of 3.0 is dropped altogether, whereas StartAction178 keeps a quarter of it. The
  // sequence, the command 5 and the downward acceleration of 1024 are the same in both.
  EXPECT_EQ(Body(f).velocity[0], 0);
  EXPECT_EQ(Body(f).acceleration[1], 1024);
  ASSERT_EQ(Played().size(), played + 1);
  EXPECT_EQ(Played().back().id, 871);
}

TEST_F(Kind45MovesTest, TheRiseTurnsToSequence178OnTheUpdateAfterItsSpeedReachesZero) {
  GuestAddr f = Kind45();
  frame_ = 3;
  Body(f).velocity[1] = -Fixed16(0.5);
  Body(f).acceleration[1] = Fixed16(0.25);
  slot_calls_.clear();
  K::StepRiseThenFall(g(), f);  // -0.25
  K::StepRiseThenFall(g(), f);  // 0: the top, still rising this update
  EXPECT_EQ(Body(f).velocity[1], 0);
  EXPECT_TRUE(CallsOf(kind_slot::kStartSequence).empty());
  // The top is tested on the speed at entry, before the acceleration is added. The second call
  // enters at -0.25 and only leaves at 0, so the turn falls to this third call.
  K::StepRiseThenFall(g(), f);
  ASSERT_EQ(CallsOf(kind_slot::kStartSequence).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, 178u);
}

TEST_F(Kind45MovesTest, TheArcLandsExactlyOnTheFloor) {
  // With 0, the speed becomes 49 + 1 = 50 and takes y from 150 to exactly 200, which counts as
  // landed. With 1, y stops one 65,536th of a unit short, and the arc goes on.
  for (int32_t above : {0, 1}) {
    SCOPED_TRACE(above);
    GuestAddr f = Kind45();
    frame_ = 3;
    Body(f).facing = 1;
    Body(f).velocity[0] = Fixed16(1);
    Body(f).velocity[1] = Fixed16(49) - above;
    Body(f).acceleration[1] = Fixed16(1);
    slot_calls_.clear();
    EXPECT_EQ(K::StepArcToFloor(g(), f), 1u);
    EXPECT_EQ(Body(f).position[0], Fixed16(99));
    EXPECT_EQ(Body(f).position[1], Fixed16(200) - above);
    EXPECT_EQ(CountOf(kind_slot::kFinishAction), above ? 0u : 1u);
  }
}

TEST_F(Kind45MovesTest, TheFourMovesAndTheReturnsRunTheirRows) {
  HearSoundEffects();
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    int32_t vx, vy;
    int32_t sound;
  };
  // The first two moves go downward, since a positive y speed points at the ground, and get
  // command 35; the last two are level and get 37. These are the commands that the dispatch sends
  // to slots 257 and 258.
  const Case cases[] = {
      {0x8254ED20, 176, 35, 0x40000, 0x40000, -1},
      {0x8254EDA0, 177, 35, 0, 0x60000, -1},
      {0x8254EE20, 223, 37, 0x40000, 0, 1163},
      {0x8254EEA8, 224, 37, 0x80000, 0, 1163},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    QuietCooldowns();
    GuestAddr f = Kind45();
    SetMidAction(f);
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(false, c.action, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], 0);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
    // Comparing the whole list of new sounds also catches a second or unwanted one.
    EXPECT_EQ(PlayedIds(played),
              c.sound < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound});
  }
  ObjectRegistry::Init(g(), 2);
  g().ref<PlayWork>(GetPlayWork(g())).centreX = Fixed16(640);
  // These two returns stand the fighter at 640 - 192 = 448 and at the centre itself. Running both
  // facings shows that the offset isn't mirrored.
  for (auto [address, x] : {std::pair{0x8254F090u, 448}, {0x8254F120u, 640}}) {
    for (uint8_t facing : {0, 1}) {
      GuestAddr f = Kind45();
      Body(f).facing = facing;
      auto before = Objects();
      slot_calls_.clear();
      EXPECT_EQ(RunAt(address, f), 1u);
      ExpectStartSlots(false, 219, false);
      EXPECT_EQ(Body(f).position[0], Fixed16(x));
      EXPECT_EQ(F(f).object.actor.command, 2);
      EXPECT_EQ(MadeSince(before).size(), 1u);
    }
  }
}

TEST_F(Kind45MovesTest, TheChecksTakeTimer1ThenTimer0ThenTimer2) {
  GuestAddr f = Kind45();
  open_gates_ = {0, 1, 2};
  Body(f).facing = 0;
  Arm(f, 1, 0x02);
  Arm(f, 0, 0x01);
  // Both windows are open, but a call starts at most one move. Timer 1 wins, its bit 1 runs slot
  // 263, its window is closed, and the fighter takes the facing stored in it.
  EXPECT_EQ(K::TryStartSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{263});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(Timer(f, 1).output.count, 0);
  EXPECT_EQ(Timer(f, 0).output.count, 9) << "timer 0 waits for the next call";
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{260});
  // Timer 2: bit 0 before bit 2, the facing kept.
  Body(f).facing = 0;
  // 0x05 holds bits 0 and 2 together. The stored side is 1, yet the facing stays 0, because timer
  // 2 doesn't hand its side to the fighter.
  Arm(f, 2, 0x05, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{264});
  EXPECT_EQ(Body(f).facing, 0);
  // A window without bits is consumed and reported, calling nothing; a closed gate passes over.
  Arm(f, 2, 0);
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMove(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Timer(f, 2).output.count, 0);
  // Timer 0 is tied to gate 2, which is now closed. Its window isn't consumed, so it can still
  // start a move once the gate opens, and with the other two timers closed the answer is 0.
  open_gates_ = {0, 1};
  Arm(f, 0, 0x01);
  EXPECT_EQ(K::TryStartSpecialMove(g(), f), 0u);
  EXPECT_EQ(Timer(f, 0).output.count, 9);
}

TEST_F(Kind45MovesTest, TheFlaggedCheckStartsEachMoveOnce) {
  GuestAddr f = Kind45();
  open_gates_ = {2};
  // Both bits are set, and bit 1 is tried first. The start records itself in flagWord as 1 << 1,
  // which bars that move from the next call.
  Arm(f, 0, 0x03, 1);
  EXPECT_EQ(K::TryStartFlaggedSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{261});
  EXPECT_EQ(F(f).flagWord, 0x02u);
  EXPECT_EQ(Body(f).facing, 1);
  // Bit 1's move used: bit 0's.
  Arm(f, 0, 0x03);
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartFlaggedSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{260});
  EXPECT_EQ(F(f).flagWord, 0x03u);
  // Both used: the window is consumed and the check answers 0.
  Arm(f, 0, 0x03);
  slot_calls_.clear();
  // The plain check answers 1 for a consumed window that starts nothing; this one answers 0, so
  // its caller can tell that no move began.
  EXPECT_EQ(K::TryStartFlaggedSpecialMove(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Timer(f, 0).output.count, 0);
  // The profile's option 0x40 lets the moves repeat.
  State().profile.flagWord = ProfileRecord::kOptionNoFlagTest;
  Arm(f, 0, 0x02);
  EXPECT_EQ(K::TryStartFlaggedSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{261});
}

}  // namespace
}  // namespace qf::test
