// The class of kinds 9 and 56: construction in a used block, the init by kind byte, the command
// dispatch as a tail call, the eighteen starts against their table, the sequence events and the
// kinds they install, the timers' triggers and the double-tap dash.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>
#include <utility>

#include "core/input/sequence_records.h"
#include "fighters/kind09/fighter_kind09.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind09;

// Fighters here live in guest memory and run the real class code, but their virtual calls land in
// the fixture's log, slot_calls_. A test sets up timers, taps or a command, calls one routine,
// then reads the log and the fighter's fields. Slot 230 is the permission question, answered from
// allowed_; the move slots it guards are picked out of the log by Moves.
class Kind09Test : public KindFighterTest {
 protected:
  Kind09Test() {
    // Slot 230 answers by its two numbers.
    AnswerWith(Fighter::kSlot230, [this](GuestAddr) {
      // The call being answered is already the last entry of the log, so its two arguments are
      // read from there. A pair missing from allowed_ gets 0, so a test that sets nothing has
      // every request refused.
      const SlotCall& c = slot_calls_.back();
      return allowed_.count({c.r4, c.r5}) ? 1u : 0u;
    });
  }
  GuestAddr Kind09(uint8_t kind = 9) {
    GuestAddr f = NewKind(sizeof(FighterKind09));
    K::Construct(g(), f);
    // This has to follow Construct, which writes the class's own table address at offset 0 (the
    // constructor test reads it there). Set earlier, the fixture's table would be overwritten and
    // the calls would not be logged.
    g().set_u32(f, vtable_);
    Body(f).kind = kind;
    return f;
  }
  SequenceTimer& Timer(GuestAddr f, int i) { return g().ref<FighterKind09>(f).sequenceTimers[i]; }
  // Timer i armed with bits and side, as an arming leaves it.
  void Arm(GuestAddr f, int i, uint8_t bits, uint8_t side) {
    // Armed tests only for a count above zero, so 9 is just a clearly armed value; a consumed
    // timer shows as a count of 0 or less.
    Timer(f, i).output.count = 9;
    Timer(f, i).buttonFlags = bits;
    Timer(f, i).outputSide = side;
  }
  bool Armed(GuestAddr f, int i) { return Timer(f, i).output.count > 0; }
  // The class's own move slots called, in order.
  std::vector<uint32_t> Moves() const {
    std::vector<uint32_t> out;
    for (uint32_t s : SlotOrder()) {
      // The bounds keep other logged calls, such as the slot 230 requests, out of the list, so
      // tests can compare the moves alone and in order.
      if (s >= K::kSlotAir0A && s <= K::kSlotMove4) out.push_back(s);
    }
    return out;
  }
  std::vector<std::pair<uint32_t, uint32_t>> Permissions() const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const SlotCall& c : CallsOf(Fighter::kSlot230)) out.push_back({c.r4, c.r5});
    return out;
  }
  uint32_t Dispatch(GuestAddr f, uint8_t command) {
    // The command travels in the fighter, not in a register: r3 carries the fighter, and 0x1111
    // and 0x2222 are markers that must reach the called slot unchanged. The log is emptied first,
    // so entry 0 is the first call of this dispatch.
    F(f).object.actor.command = command;
    slot_calls_.clear();
    g().ctx.r3.u64 = f;
    g().ctx.r4.u64 = 0x1111;
    g().ctx.r5.u64 = 0x2222;
    K::DispatchCommand(g().ctx, g().base);
    return g().ctx.r3.u32;
  }
  uint32_t ReadDash(GuestAddr f) {
    // The log is cleared on entry, so a later CountOf counts calls of the latest read only and not
    // those of earlier reads in the same test.
    slot_calls_.clear();
    g().ctx.r3.u64 = f;
    K::ReadDashInputs(g().ctx, g().base);
    return g().ctx.r3.u32;
  }

  std::set<std::pair<uint32_t, uint32_t>> allowed_;
};

TEST_F(Kind09Test, TheConstructorBuildsFiveTimersWithTheirTablesInAUsedBlock) {
  // The block starts full of junk, so a field the constructor forgot would not read as the
  // expected zero. The tail check adds that nothing is written beyond the size of the class.
  GuestAddr block = JunkBlock(sizeof(FighterKind09));
  EXPECT_EQ(K::Construct(g(), block), block);
  ExpectJunkTailUntouched(block, sizeof(FighterKind09));
  EXPECT_EQ(g().u32(block), 0x822BB898u);
  const GuestAddr tables[] = {0x820CE888, 0x82089A90, 0x8209B044, 0x820A9218, 0x82089A94};
  for (int i = 0; i < 5; ++i) {
    // Timers are found by raw offset instead of the array member, which pins the layout: 136 bytes
    // apart from 1884, so timer 4 sits at 1884 + 544 = 2428.
    const SequenceTimer& t = g().ref<SequenceTimer>(block + 1884 + 136 * i);
    EXPECT_EQ(t.vtable, tables[i]) << i;
    EXPECT_EQ(t.output.count, 0);
    EXPECT_EQ(t.kind, 0);
    EXPECT_EQ(t.padding87, 0);  // never written: read as zero
  }
}

TEST_F(Kind09Test, TheInitPicksTheRecordByKindByte) {
  // Kind 0 is neither of the two kinds and still gets the record of kind 9, so 9's record also
  // serves as the fallback for it.
  for (auto [kind, record] :
       {std::pair{uint8_t(9), 0x82015D20u}, std::pair{uint8_t(56), 0x82015D80u},
        std::pair{uint8_t(0), 0x82015D20u}}) {
    GuestAddr f = Kind09(kind);
    K::Init(g(), f);
    EXPECT_EQ(F(f).object.actor.descriptor, record) << int(kind);
    EXPECT_EQ(F(f).animations, 0x822C9498u);
    EXPECT_EQ(Body(f).scale, 256);
  }
}

TEST_F(Kind09Test, TheDispatchTailCallsCommands36To50AndTheBaseForTheRest) {
  // The mapping follows no formula: 36 goes to slot 35, far from the others, and 37, 38 and 39 go
  // to 258, 259 and 257. Adding an offset to the command would therefore call the wrong slot.
  const std::pair<uint8_t, uint32_t> own[] = {
      {36, 35},  {37, 258}, {38, 259}, {39, 257}, {40, 261}, {41, 262}, {42, 260}, {43, 263},
      {44, 265}, {45, 266}, {46, 267}, {47, 268}, {48, 264}, {49, 269}, {50, 270}};
  GuestAddr f = Kind09();
  for (auto [command, slot] : own) {
    // The answer has bits above its low half, so a dispatch that narrowed or rebuilt the result
    // would fail. It must come back whole, as a tail call leaves it.
    AnswerConst(slot, 0x10002);
    uint32_t answer = Dispatch(f, command);
    ASSERT_FALSE(slot_calls_.empty()) << int(command);
    EXPECT_EQ(slot_calls_[0].slot, slot);
    EXPECT_EQ(slot_calls_[0].r4, 0x1111u);
    EXPECT_EQ(slot_calls_[0].r5, 0x2222u);
    EXPECT_EQ(answer, 0x10002u);
  }
  // Command 36 runs what the common dispatch runs for command 29.
  Dispatch(f, 36);
  // The log is copied because it is emptied before the second dispatch. The comparison covers
  // whole entries, arguments included, which is why the same registers are loaded again below.
  std::vector<SlotCall> own36 = slot_calls_;
  F(f).object.actor.command = 29;
  slot_calls_.clear();
  g().ctx.r3.u64 = f;
  g().ctx.r4.u64 = 0x1111;
  g().ctx.r5.u64 = 0x2222;
  Fighter::DispatchCommand(g().ctx, g().base);
  EXPECT_EQ(slot_calls_, own36);
  // 35, 51 and 255 reach the common dispatch, which answers 1 and calls nothing.
  for (uint8_t command : {35, 51, 255}) {
    // 35 and 51 are the direct neighbours of the range 36 to 50, and 255 is the largest command
    // byte, so an off-by-one at either end of the range shows here.
    EXPECT_EQ(Dispatch(f, command), 1u) << int(command);
    EXPECT_TRUE(slot_calls_.empty());
  }
}

// The starts' expected values, written out apart from the rows: address, hooks, sequence, command,
// flag, counters cleared, vx, vy, ax, ay, +78 cleared, +172 cleared, sound.
struct StartCase {
  GuestAddr address;
  bool full;
  int32_t sequence;
  uint8_t command;
  uint8_t flag;
  // When this is false the start leaves the motion alone: the row for sequence 178 expects M in
  // both velocities and both accelerations, and the test expects M in velocity[2] as well.
  bool clears;
  int32_t vx, vy, ax, ay;
  // True means the start zeroes the field. False means the old value must survive: 7 in
  // actionTimer for tick, M in pushVelocityX for param.
  bool tick, param;
  int32_t sound;
};
constexpr int32_t M = 0x5A5A;  // the fixture's mid-action value
// Speeds are 16.16 fixed point, so 0x60000 is 6.0 and -0x4000 is -0.25. The three rows with
// sequence 222 share everything but ax, which holds the raw numbers 0, 1 and 2 and not a
// fixed-point acceleration.
constexpr StartCase kStartCases[] = {
    {0x82568170, true, 162, 39, 0, true, 0, 0, 0, 0, false, false, -1},
    {0x82568208, true, 160, 37, 0, true, 0, 0, 0, 0, true, false, -1},
    {0x825682A8, true, 161, 38, 0, true, 0, 0, 0, 0, false, false, -1},
    {0x82568340, true, 170, 42, 1, true, 0, 0, 0, 0, false, false, -1},
    {0x825683D8, true, 168, 40, 1, true, 0, 0, 0, 0, false, false, -1},
    {0x82568470, true, 169, 41, 1, true, 0, 0, 0, 0, false, false, -1},
    {0x82568508, false, 178, 43, 0, false, M, M, M, M, false, false, -1},
    {0x82568570, false, 221, 48, 0, true, 0x60000, 0, 0, 0, false, true, -1},
    {0x825685F0, false, 221, 48, 0, true, 0xC0000, 0, 0, 0, false, true, -1},
    {0x82568670, false, 216, 44, 0, true, 0x80000, 0, -0x4000, 0, true, true, 746},
    {0x82568708, false, 217, 45, 0, true, 0, 0, 0, 0, false, true, 750},
    {0x82568788, false, 218, 46, 0, true, 0x20000, -0x80000, 0, 0x4000, true, false, 747},
    {0x82568820, false, 219, 47, 0, true, 0xC0000, -0x30000, 0, 0x3000, false, false, -1},
    {0x825688A8, false, 222, 49, 0, true, 0, 0, 0, 0, false, true, -1},
    {0x82568920, false, 222, 49, 0, true, 0, 0, 1, 0, false, true, -1},
    {0x825689A0, false, 222, 49, 0, true, 0, 0, 2, 0, false, true, -1},
    {0x82568A20, false, 223, 50, 0, true, 0, 0, 0, 0, false, true, -1},
    {K::StartCommand36Address, false, 220, 36, 0, true, 0x80000, 0, 0, 0, false, true, -1},
};

TEST_F(Kind09Test, TheEighteenStartsMatchTheirTable) {
  HearSoundEffects();
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address);
    QuietCooldowns();
    GuestAddr f = Kind09();
    SetMidAction(f);
    Body(f).actionTimer = 7;
    // The start at 0x82568A20 is gated on this gauge and refuses at 0, as the next test shows; 100
    // lets it through, so all rows can run in one loop.
    F(f).object.actor.gaugeB = 100;
    F(f).stepCounter.count = 5;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.full, c.sequence, c.full);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, c.flag);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).velocity[2], c.clears ? 0 : M);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).actionTimer, c.tick ? 0 : 7);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.param ? 0 : M);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    // This check is fatal because back() below must not run on an empty list. It also catches a
    // sound played by a row that expects none, where the size must stay the same.
    ASSERT_EQ(Played().size(), played + (c.sound >= 0 ? 1 : 0));
    if (c.sound >= 0) {
      EXPECT_EQ(Played().back().id, c.sound);
    }
  }
}

TEST_F(Kind09Test, TheGatedStartRefusedChangesNothing) {
  GuestAddr f = Kind09();
  SetMidAction(f);
  F(f).object.actor.command = 9;
  // The command 9 and layer 33 are markers. A start that wrote its fields before asking the gate
  // would answer 0 but leave these changed.
  Body(f).drawLayer = 33;
  F(f).object.actor.gaugeB = 0;
  EXPECT_EQ(RunAt(0x82568A20, f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(F(f).object.actor.command, 9);
  EXPECT_EQ(Body(f).drawLayer, 33);
  EXPECT_EQ(Body(f).velocity[0], M);
  // Under the rule option the image's ratio decides.
  RuleOption(true);
  // The ratio is written into the image because the rule option makes the gate read it from there.
  // With 1.0, a gauge of 0 is still refused.
  image().F32(K::kGaugeRatio, 1.0f);
  EXPECT_EQ(RunAt(0x82568A20, f), 0u);
  EXPECT_EQ(F(f).object.actor.command, 9);
}

TEST_F(Kind09Test, StartCommand36ClearsTheTickAndHandsOverUnderTheRuleOption) {
  RuleOption(true);
  GuestAddr f = Kind09();
  GuestAddr common = Kind09();
  // Both fighters get the same state, so the common start run on one gives the expected answer and
  // command for the other. The counters hold 5, 6 and 7 so that the clearing of each shows.
  for (GuestAddr v : {f, common}) {
    SetMidAction(v);
    F(v).stepCounter.count = 5;
    F(v).stepCounter.unused4 = 6;
    F(v).stepCounter.limit = 7;
  }
  uint32_t expected = Fighter::StartAction294(g(), common);
  slot_calls_.clear();
  EXPECT_EQ(K::StartCommand36(g(), f), expected);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  EXPECT_EQ(F(f).stepCounter.unused4, 0);
  EXPECT_EQ(F(f).stepCounter.limit, 0);
  EXPECT_EQ(F(f).object.actor.command, F(common).object.actor.command);
  // The table test expects 36 from this start without the option. Any other value shows that the
  // class's own start was skipped and the common one ran in its place.
  EXPECT_NE(F(f).object.actor.command, 36);
}

TEST_F(Kind09Test, TheRiseSpeedAndTheConstantLeaves) {
  GuestAddr f = Kind09();
  EXPECT_EQ(K::GetRiseSpeed(g(), f), -Fixed16(9));
  RuleOption(true);
  EXPECT_EQ(K::GetRiseSpeed(g(), f), -Fixed16(4));
  for (auto [address, value] : {std::pair{0x82568E50u, 0x90000u}, std::pair{0x82568E58u, 28u},
                                std::pair{0x82568E60u, uint32_t(-64)}}) {
    // A four-byte block is far smaller than a fighter, so these routines are expected to return
    // constants without reading one. The -64 is compared as an unsigned word, the way it comes
    // back in a register.
    EXPECT_EQ(RunAt(address, Alloc(4)), value);
  }
}

TEST_F(Kind09Test, TheSequenceEventsArmTheirTimersThroughTheKinds) {
  struct Case {
    int32_t event;
    int timer;  // -1: nothing armed
    uint8_t bits;
  };
  // Events 100 to 107 come in pairs: the timer is (event - 100) / 2, with bit 1 for even events
  // and bit 2 for odd ones, so 105 arms timer 2 with bit 2. Event 300 stands apart, and the other
  // rows probe the edges of both ranges.
  const Case cases[] = {{100, 0, 1}, {101, 0, 2},  {102, 1, 1},  {103, 1, 2},  {104, 2, 1},
                        {105, 2, 2}, {106, 3, 1},  {107, 3, 2},  {108, -1, 0}, {300, 4, 7},
                        {99, -1, 0}, {109, -1, 0}, {299, -1, 0}, {301, -1, 0}, {-5, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    GuestAddr f = Kind09();
    // The constructor leaves each timer's kind at 0, so the 2 and 3 checked next come from this
    // call. It runs before the event, which arms a timer through its kind.
    K::SetSequenceKinds(g(), f);
    EXPECT_EQ(Timer(f, 3).kind, 2);
    EXPECT_EQ(Timer(f, 4).kind, 3);
    F(f).sequences[0].output.count = 5;  // event 1's record, restarted only by event 1
    K::OnSequenceEvent(g(), f, c.event, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Armed(f, i), i == c.timer) << i;
    if (c.timer >= 0) {
      EXPECT_EQ(Timer(f, c.timer).buttonFlags, c.bits);
      EXPECT_EQ(Timer(f, c.timer).outputSide, 1);
    }
  }
  // The base's restarts run first for the common events.
  GuestAddr f = Kind09();
  GuestAddr base = Kind09();
  K::OnSequenceEvent(g(), f, 1, 0);
  Fighter::ResetSequenceCounter(g(), base, 1);
  // The compared span is five records of 68 bytes, from 1352 up to 1692. It ends before the
  // class's own timers at 1884, so only the common sequence state is compared.
  EXPECT_EQ(std::memcmp(g().host(f + 1352), g().host(base + 1352), 5 * 68), 0);
}

TEST_F(Kind09Test, TheResetDisarmsAllFiveTimers) {
  GuestAddr f = Kind09();
  for (int i = 0; i < 5; ++i) Arm(f, i, 1, 0);
  K::ResetControlAndSequences(g(), f);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Armed(f, i)) << i;
}

TEST_F(Kind09Test, FireReadyTimersServesZeroTwoOneThreeInOrder) {
  allowed_ = {{4, 4}, {2, 2}, {1, 1}, {0, 0}, {3, 3}};
  GuestAddr f = Kind09();
  Body(f).facing = 0;
  Arm(f, 0, 2, 1);
  Arm(f, 1, 1, 1);
  Arm(f, 2, 1, 1);
  Arm(f, 3, 4, 1);
  Arm(f, 4, 7, 1);
  std::vector<uint32_t> started;
  // One call serves at most one timer, so four armed timers need four calls. Timer 0 gives 272,
  // timer 2 gives 275, timer 1 gives 273 and timer 3 gives 279; the fifth call finds only timer 4
  // and answers 0.
  for (int frame = 0; frame < 5; ++frame) {
    slot_calls_.clear();
    uint32_t answer = K::FireReadyTimers(g(), f);
    EXPECT_EQ(answer, frame < 4 ? 1u : 0u);
    for (uint32_t s : Moves()) started.push_back(s);
  }
  EXPECT_EQ(started, (std::vector<uint32_t>{272, 275, 273, 279}));
  EXPECT_TRUE(Armed(f, 4));  // timer 4 is another trigger's
  // The facing was 0 and the timers were armed with side 1, so firing turned the fighter to the
  // timer's side.
  EXPECT_EQ(Body(f).facing, 1);
}

// Each ready timer's move by its bits: bit 0x02 first, then 0x01 (then 0x04 for timer 3), the
// numbers written out.
TEST_F(Kind09Test, EachReadyTimerStartsTheMoveOfItsBits) {
  allowed_ = {{4, 4}, {2, 2}, {1, 1}, {0, 0}, {3, 3}};
  struct Case {
    int timer;
    uint8_t bits;
    uint32_t move;
  } cases[] = {{0, 2, 272}, {0, 1, 271}, {0, 3, 272}, {1, 2, 274}, {1, 1, 273},
               {1, 3, 274}, {2, 2, 276}, {2, 1, 275}, {3, 2, 278}, {3, 1, 277},
               {3, 3, 278}, {3, 4, 279}, {3, 5, 277}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer " << c.timer << " bits " << int(c.bits));
    GuestAddr f = Kind09();
    Arm(f, c.timer, c.bits, 0);
    slot_calls_.clear();
    EXPECT_EQ(K::FireReadyTimers(g(), f), 1u);
    EXPECT_EQ(Moves(), std::vector<uint32_t>{c.move});
    EXPECT_FALSE(Armed(f, c.timer));
  }
}

TEST_F(Kind09Test, TimerTwoRefusedStaysArmedAndTimerOneIsStillTried) {
  allowed_ = {{1, 1}, {0, 0}};
  GuestAddr f = Kind09();
  Arm(f, 2, 2, 1);  // bit 0x02, but (2, 2) refuses; (1, 1) is not asked for a bit-0x02 timer
  Arm(f, 1, 2, 0);
  EXPECT_EQ(K::FireReadyTimers(g(), f), 1u);
  EXPECT_EQ(Moves(), std::vector<uint32_t>{274});
  EXPECT_TRUE(Armed(f, 2));
  EXPECT_FALSE(Armed(f, 1));
  // With both bits and (2, 2) refusing, bit 0x01's move is not taken either.
  Arm(f, 2, 3, 1);
  slot_calls_.clear();
  // Timer 1 was spent by the first call, so nothing is left to fall back on when timer 2 is
  // refused, and the answer is 0.
  EXPECT_EQ(K::FireReadyTimers(g(), f), 0u);
  EXPECT_TRUE(Moves().empty());
  EXPECT_TRUE(Armed(f, 2));
  // Bit 0x01 alone asks (1, 1).
  Arm(f, 2, 1, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::FireReadyTimers(g(), f), 1u);
  EXPECT_EQ(Moves(), std::vector<uint32_t>{275});
}

TEST_F(Kind09Test, ABitlessTimerZeroIsConsumedWithOneByTheReadyTriggerAndZeroInTheAir) {
  allowed_ = {{4, 4}};
  GuestAddr f = Kind09();
  Arm(f, 0, 0, 1);
  EXPECT_EQ(K::FireReadyTimers(g(), f), 1u);
  EXPECT_FALSE(Armed(f, 0));
  EXPECT_TRUE(Moves().empty());
  // The first trigger consumed the timer, so it is armed again for the second. Both triggers
  // consume it without a move, but they answer differently: 1 above, 0 here.
  Arm(f, 0, 0, 1);
  EXPECT_EQ(K::FireAirTimer0(g(), f), 0u);
  EXPECT_FALSE(Armed(f, 0));
  // With no bits there is no move, and so no once flag may be set either.
  EXPECT_EQ(F(f).flagWord, 0u);
}

TEST_F(Kind09Test, TheAirTriggerSetsItsOnceFlagWithoutTestingIt) {
  allowed_ = {{4, 4}};
  // Bit 2 wins over bit 1, as in the ready trigger: bits 3 start 272 and use flag 1, and bit 1
  // alone starts 271 and uses flag 0.
  for (auto [bits, slot, flag] :
       {std::tuple{uint8_t(2), 272u, 1u}, std::tuple{uint8_t(3), 272u, 1u},
        std::tuple{uint8_t(1), 271u, 0u}}) {
    GuestAddr f = Kind09();
    // The flag already set does not hold the move back.
    Fighter::SetFlag1860(g(), f, flag, 1);
    Arm(f, 0, bits, 1);
    slot_calls_.clear();
    EXPECT_EQ(K::FireAirTimer0(g(), f), 1u);
    EXPECT_EQ(Moves(), std::vector<uint32_t>{slot});
    EXPECT_NE(Fighter::TestFlag1860(g(), f, flag), 0u);
    EXPECT_EQ(Body(f).facing, 1);
    EXPECT_FALSE(Armed(f, 0));
  }
  // Refused: nothing consumed.
  allowed_.clear();
  GuestAddr f = Kind09();
  Arm(f, 0, 1, 1);
  EXPECT_EQ(K::FireAirTimer0(g(), f), 0u);
  EXPECT_TRUE(Armed(f, 0));
}

TEST_F(Kind09Test, TimerFourAsksSixFiveAndKeepsTheFacing) {
  GuestAddr f = Kind09();
  Arm(f, 4, 7, 1);
  EXPECT_EQ(K::FireTimer4(g(), f), 0u);
  // Exactly one request is made, and the timer survives the refusal: the second call below fires
  // it without arming it again.
  EXPECT_EQ(Permissions(), (std::vector<std::pair<uint32_t, uint32_t>>{{6, 5}}));
  allowed_ = {{6, 5}};
  slot_calls_.clear();
  EXPECT_EQ(K::FireTimer4(g(), f), 1u);
  EXPECT_EQ(Moves(), std::vector<uint32_t>{280});
  EXPECT_FALSE(Armed(f, 4));
  // The timer was armed with side 1, yet the facing stays 0. This trigger, unlike FireReadyTimers,
  // does not turn the fighter.
  EXPECT_EQ(Body(f).facing, 0);
}

TEST_F(Kind09Test, TheDashTakesADoubleTapOnceAndSwallowsTheRest) {
  open_gates_ = {5};
  GuestAddr f = Kind09();
  // The fighter starts out facing the other way, so the 0 expected after the right tap can only
  // come from the dash.
  Body(f).facing = 1;
  F(f).sequences[1].output.count = 3;  // right
  EXPECT_EQ(ReadDash(f), 1u);
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(CountOf(K::kSlotStartDash), 1u);
  EXPECT_NE(Fighter::TestFlag1860(g(), f, 2), 0u);
  EXPECT_EQ(F(f).sequences[1].output.count, 0);
  // With the flag set, both taps of one frame are consumed and the common routine runs.
  F(f).sequences[1].output.count = 3;
  F(f).sequences[2].output.count = 3;
  GuestAddr twin = Kind09();
  Fighter::SetFlag1860(g(), twin, 2, 1);
  // The twin has the flag set but no taps, and it runs the common routine directly. Its answer is
  // what ReadDash must return once the dash is barred, so the comparison shows the hand-over.
  uint32_t common =
      (slot_calls_.clear(), g().ctx.r3.u64 = twin,
       rex::GuestEntry<&Fighter::ChooseAirActionFromInput>(g().ctx, g().base), g().ctx.r3.u32);
  EXPECT_EQ(ReadDash(f), common);
  EXPECT_EQ(CountOf(K::kSlotStartDash), 0u);
  EXPECT_EQ(F(f).sequences[1].output.count, 0);
  EXPECT_EQ(F(f).sequences[2].output.count, 0);
  // A left tap with the flag clear faces -x.
  GuestAddr left = Kind09();
  F(left).sequences[2].output.count = 3;
  EXPECT_EQ(ReadDash(left), 1u);
  EXPECT_EQ(Body(left).facing, 1);
}

TEST_F(Kind09Test, TheDashIsSkippedInAction23WithoutGate5OrUnderTheRuleOption) {
  auto run = [&](int32_t action, bool gate, bool rule) {
    action_ = action;
    open_gates_ = gate ? std::set<uint32_t>{5} : std::set<uint32_t>{};
    RuleOption(rule);
    GuestAddr f = Kind09();
    F(f).sequences[1].output.count = 3;
    ReadDash(f);
    EXPECT_EQ(CountOf(K::kSlotStartDash), 0u);
    EXPECT_EQ(F(f).sequences[1].output.count, 3);  // neither used nor consumed
  };
  // Each run breaks one condition and keeps the other two favourable: first the action, then the
  // gate, then the rule option. A failure therefore points at a single test in the routine.
  run(23, true, false);
  run(0, false, false);
  run(0, true, true);
}

}  // namespace
}  // namespace qf::test
