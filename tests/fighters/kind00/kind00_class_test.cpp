// The kind-0 class and kind 24's on it: construction in a used block, the inits, the arming of the
// four windows by code, the release order and facings, the reset and the window steps, the
// command dispatch as a tail call, the command run's repeat and the six starts.
#include <gtest/gtest.h>

#include "core/records/profile_records.h"
#include "fighters/kind00/fighter_kind00.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind00;

// Each test builds a fighter in guest memory, calls the class's functions on it directly or by
// address, then reads the result two ways: from the fighter's fields, and from the slot calls that
// the fixture records. The recording depends on the fighter carrying the fixture's table, so tests
// that run moves start from Kind00() rather than from a bare constructed block.
class Kind00Test : public KindFighterTest {
 protected:
  // Construct stores the class's own table in the first word, so the fixture's table has to be
  // written after it. In the other order, calls through the slots would miss the recorder.
  GuestAddr Kind00() {
    GuestAddr f = NewKind(sizeof(FighterKind00));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  FighterKind00& View(GuestAddr f) { return g().ref<FighterKind00>(f); }
  // n counts from 1 to 4, as the windows are named; there is no bounds check on it.
  SequenceTimer& Window(GuestAddr f, int n) {
    SequenceTimer* w[] = {&View(f).window1, &View(f).window2, &View(f).window3, &View(f).window4};
    return *w[n - 1];
  }
  // Window n open with flags and side, as an arming leaves it.
  void Open(GuestAddr f, int n, uint8_t flags, uint8_t side) {
    // 9 is the count that ArmSpecialWindow leaves. A window with count 0 is closed.
    Window(f, n).output.count = 9;
    Window(f, n).buttonFlags = flags;
    Window(f, n).outputSide = side;
  }
  // Keeps only the special-move slots, in call order, so other slots called on the way don't
  // disturb the comparison. It relies on those slot numbers lying in one unbroken range; the
  // release test sees 261 to 266 through it.
  std::vector<uint32_t> Started() const {
    std::vector<uint32_t> out;
    for (uint32_t s : SlotOrder()) {
      if (s >= K::kSlotSpecial1A && s <= K::kSlotSpecial4) out.push_back(s);
    }
    return out;
  }
};

TEST_F(Kind00Test, BothConstructorsBuildTheHandleAndWindowsInAUsedBlock) {
  struct Case {
    GuestAddr (*construct)(Guest, GuestAddr);
    GuestAddr table;
  };
  for (const Case& c :
       {Case{&K::Construct, 0x8213E748}, Case{&FighterKind24::Construct, 0x8218D658}}) {
    SCOPED_TRACE(c.table);
    // The block holds junk beforehand, so a count or kind that reads 0 below was written by the
    // constructor and not left over from fresh memory.
    GuestAddr block = JunkBlock(sizeof(FighterKind00));
    EXPECT_EQ(c.construct(g(), block), block);
    ExpectJunkTailUntouched(block, sizeof(FighterKind00));
    EXPECT_EQ(g().u32(block), c.table);
    const Handle& h = g().ref<Handle>(block + 1884);
    EXPECT_EQ(h.vtable, 0x8200E040u);
    EXPECT_EQ(h.holder, 0u);
    // Offsets are spelled out instead of taken from the struct, so a shifted field fails here. The
    // windows lie 136 bytes apart: 1892 + 136 = 2028, then 2164 and 2300.
    const std::pair<uint32_t, GuestAddr> windows[] = {
        {1892, 0x82089A90}, {2028, 0x820CE88C}, {2164, 0x820A9218}, {2300, 0x8213E740}};
    for (auto [offset, table] : windows) {
      const SequenceTimer& t = g().ref<SequenceTimer>(block + offset);
      EXPECT_EQ(t.vtable, table) << offset;
      EXPECT_EQ(t.output.count, 0);
      EXPECT_EQ(t.kind, 0);
      EXPECT_EQ(t.padding87, 0);  // never written: read as zero
    }
  }
}

TEST_F(Kind00Test, TheInitsStoreTheirKindRecordsAndScaleThenTheBaseInit) {
  struct Case {
    void (*init)(Guest, GuestAddr);
    GuestAddr record, data;
  };
  for (const Case& c : {Case{&K::Init, 0x82015A20, 0x8214EEE8},
                        Case{&FighterKind24::Init, 0x82015A80, 0x821A2348}}) {
    // Both inits run on a block built by kind 0's constructor, so the differing record and
    // animation data can come only from the init.
    GuestAddr f = Kind00();
    F(f).object.actor.slot = 2;
    c.init(g(), f);
    EXPECT_EQ(F(f).object.actor.descriptor, c.record);
    EXPECT_EQ(F(f).animations, c.data);
    EXPECT_EQ(Body(f).scale, 256);
    EXPECT_EQ(F(f).object.actor.slotCopy, 2);  // InitFighterBase ran
  }
}

TEST_F(Kind00Test, CodesArmTheirWindowWithTheSideBeforeAndAfterTheWindowMode) {
  struct Case {
    int32_t code;
    int window;
    uint8_t flags;
  };
  // Codes 100 and 101 share window 1 and 103 and 104 share window 3, told apart by flag 1 or 2.
  // Windows 2 and 4 have one code each, which sets both bits.
  const Case cases[] = {{100, 1, 0x01}, {101, 1, 0x02}, {102, 2, 0x03},
                        {103, 3, 0x01}, {104, 3, 0x02}, {105, 4, 0x03}};
  for (bool configured : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.code << (configured ? " configured" : ""));
      // A new fighter for each code, so a window armed by the previous code can't be mistaken for
      // this one's.
      GuestAddr f = Kind00();
      if (configured) K::ConfigureWindows(g(), f);
      K::ArmSpecialWindow(g(), f, c.code, 1);
      for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(Window(f, n).output.count, n == c.window ? 9 : 0) << n;
      }
      EXPECT_EQ(Window(f, c.window).buttonFlags, c.flags);
      EXPECT_EQ(Window(f, c.window).outputSide, 1);
    }
  }
  // The mode: the base's sequences 4 and 5 to mode 8, kind byte 1 on windows 2 and 4 only.
  GuestAddr f = Kind00();
  K::ConfigureWindows(g(), f);
  EXPECT_EQ(F(f).sequences[3].outputLength, 8);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Window(f, n).kind, n % 2 == 0 ? 1 : 0) << n;
  // 99 and 106 arm nothing of the class; code 1 still restarts the base's first sequence.
  for (int32_t code : {99, 106}) {
    // These two codes sit just outside the range 100 to 105, which catches a bound that is off by
    // one at either end.
    K::ArmSpecialWindow(g(), f, code, 1);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Window(f, n).output.count, 0);
  }
}

TEST_F(Kind00Test, TheReleaseTriesFourThenOneTwoThreeWithTheirFacings) {
  // Window n is released through gate n - 1, so this set lets all four through.
  open_gates_ = {0, 1, 2, 3};
  GuestAddr f = Kind00();
  Open(f, 1, 0x02, 1);
  Open(f, 2, 0x03, 1);
  Open(f, 3, 0x01, 1);
  Open(f, 4, 0x03, 0);
  // One move a call, in the order 4 > 1 > 2 > 3; window 4 turns the fighter away from its side.
  const std::pair<uint32_t, uint8_t> order[] = {{266, 1}, {262, 1}, {263, 1}, {264, 1}};
  // The windows are opened once, before the loop. Each release closes the window it used, and that
  // is what lets the next call reach the next one in the order.
  for (auto [slot, facing] : order) {
    slot_calls_.clear();
    // Starting from 0 makes an expected 1 proof that this very call turned the fighter.
    Body(f).facing = 0;
    EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
    EXPECT_EQ(Started(), std::vector<uint32_t>{slot});
    // Window 3 keeps the facing as it was.
    EXPECT_EQ(Body(f).facing, slot == 264 ? 0 : facing);
  }
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Window(f, n).output.count, 0);
  // The gates are still open here, so the 0 comes from the closed windows alone.
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 0u);

  // Window 4 with side 1 turns to 0; a closed gate skips its window without a look at it.
  Open(f, 4, 0x03, 1);
  // Window 1 with flag 1 starts slot 261, where flag 2 started 262 above. Its side 0 becomes the
  // facing directly, while window 4 stores the opposite of its side.
  Open(f, 1, 0x01, 0);
  Body(f).facing = 1;
  open_gates_ = {0};
  slot_calls_.clear();
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
  EXPECT_EQ(Started(), std::vector<uint32_t>{261});
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(Window(f, 4).output.count, 9);
  open_gates_ = {3};
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
  EXPECT_EQ(Body(f).facing, 0);
}

TEST_F(Kind00Test, WindowsOneAndThreeWithoutAFlagCloseAndAnswerOneStartingNothing) {
  open_gates_ = {0, 2};
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    GuestAddr f = Kind00();
    // With no flag there is no move to choose, yet the window is still used up. An answer of 1
    // therefore means that a window was handled, not that a move began.
    Open(f, n, 0x00, 1);
    slot_calls_.clear();
    EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(Window(f, n).output.count, 0);
    EXPECT_EQ(Body(f).facing, n == 1 ? 1 : 0);  // window 1 still turns the fighter
  }
}

TEST_F(Kind00Test, TheResetClosesEveryWindowAndTheFrameStepsThem) {
  GuestAddr f = Kind00();
  // These codes reach windows 1, 2, 3 and 4 in turn, so one fighter has all four open at once.
  for (int32_t code : {100, 102, 104, 105}) K::ArmSpecialWindow(g(), f, code, 0);
  for (int n = 1; n <= 4; ++n) ASSERT_EQ(Window(f, n).output.count, 9) << n;
  K::UpdateTimersOrLinked(g(), f);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Window(f, n).output.count, 8) << n;
  K::ResetLinkedControlState(g(), f);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Window(f, n).output.count, 0) << n;
}

TEST_F(Kind00Test, TheDispatchTailCallsCommands35To38AndTheBaseForTheRest) {
  // The slots don't follow the command numbers: 35 to 37 run backwards from 259 to 257, and 38
  // takes 260.
  const std::pair<uint8_t, uint32_t> own[] = {{35, 259}, {36, 258}, {37, 257}, {38, 260}};
  GuestAddr f = Kind00();
  auto dispatch = [&](uint8_t command) { return RunDispatch(K::DispatchCommand, f, command); };
  for (auto [command, slot] : own) {
    // The answer has bits above its low 16, so a dispatch that narrowed it would return 2 and
    // fail.
    AnswerConst(slot, 0x10002);
    EXPECT_EQ(dispatch(command), 0x10002u) << int(command);
    ASSERT_EQ(slot_calls_.size(), 1u);
    EXPECT_EQ(slot_calls_[0], (SlotCall{slot, f, 0x1111, 0x2222, 0x3333}));
  }
  // 34 and 39 go to the base dispatch: the same calls and answer as the base's own.
  for (uint8_t command : {34, 39}) {
    SCOPED_TRACE(int(command));
    uint32_t answer = dispatch(command);
    // Copied before the base's dispatch runs, because that run replaces the recorded calls.
    std::vector<SlotCall> calls = slot_calls_;
    EXPECT_EQ(answer, RunDispatch(&Fighter::DispatchCommand, f, command));
    EXPECT_EQ(calls, slot_calls_);
    for (const SlotCall& c : calls) EXPECT_TRUE(c.slot < 257 || c.slot > 260);
  }
}

TEST_F(Kind00Test, TheCommandRunRepeatsSlot256UntilItsLowByteIsSet) {
  GuestAddr f = Kind00();
  // 0x100 is nonzero but its low byte is 0, so the run must go on. 0x205 has low byte 5, which
  // ends it, and the whole word is returned.
  std::vector<uint32_t> answers = {0, 0x100, 0x205};
  size_t next = 0;
  AnswerWith(K::kSlotStep, [&](GuestAddr) { return answers[next++]; });
  EXPECT_EQ(K::RunStepUntilDone(g(), f), 0x205u);
  EXPECT_EQ(CountOf(K::kSlotStep), 3u);
}

TEST_F(Kind00Test, TheSixStartsRunTheirRowsAndTheGaugeStartsPayOrRefuse) {
  HearSoundEffects();
  for (uint8_t kind : {0, 24}) State().profile.kinds[kind].state = 1;
  // With this word at 256 and both kinds in state 1, a cost is taken unscaled: the shot's 32
  // brings the gauge from 100 to 68.
  image().U32(kWordTableA + 4, 256);
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    bool before;
    int32_t vx, vy, ax, ay;
    int32_t sound0, sound24;  // -1: none
  };
  // Two addresses start action 219 with command 37; of the values checked here, only the 1 in ax
  // tells them apart.
  const Case cases[] = {
      {0x82538010, 218, 36, false, 0x60000, -0x60000, -0x2000, 0x3000, 1106, 1148},
      {0x825380C0, 216, 35, true, 0, 0, 0, 0, 1107, 1149},
      {0x82538168, 217, 35, true, 0, 0, 0, 0, 1109, 1146},
      {0x82537DE8, 219, 37, true, 0, 0, 0, 0, -1, -1},
      {0x82537EF8, 219, 37, true, 0, 0, 1, 0, -1, -1},
      {0x82538210, 220, 38, false, 0, 0, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    for (uint8_t kind : {0, 24}) {
      SCOPED_TRACE(testing::Message() << c.action << " kind " << int(kind));
      QuietCooldowns();
      slot_calls_.clear();
      GuestAddr f = Kind00();
      // The same start addresses serve both kinds, and the kind byte picks the sound: action 218
      // plays 1106 for kind 0 and 1148 for kind 24.
      Body(f).kind = kind;
      // The motion words are set to nonzero values first, so the zeros in the table show that the
      // start cleared them.
      SetMidAction(f);
      Body(f).actionTimer = 7;
      F(f).object.actor.gaugeB = 100;
      F(f).object.actor.gaugeBMax = 100;
      // The list of played sounds grows across cases, so each case compares against its length
      // just before the start.
      size_t played = Played().size();
      EXPECT_EQ(RunAt(c.address, f), 1u);
      std::vector<uint32_t> order;
      if (c.before) order.push_back(kind_slot::kBeforeStart);
      order.push_back(kind_slot::kStartSequence);
      EXPECT_EQ(SlotOrder(), order);
      EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, uint32_t(c.action));
      EXPECT_EQ(F(f).object.actor.command, c.command);
      EXPECT_EQ(F(f).object.actor.actionStarted, 0);
      EXPECT_EQ(Body(f).velocity[0], c.vx);
      EXPECT_EQ(Body(f).velocity[1], c.vy);
      EXPECT_EQ(Body(f).acceleration[0], c.ax);
      EXPECT_EQ(Body(f).acceleration[1], c.ay);
      EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
      // The full-gauge move clears its phase counter and spends exactly the whole gauge.
      if (c.action == 220) {
        EXPECT_EQ(Body(f).actionTimer, 0);
        EXPECT_EQ(F(f).object.actor.gaugeB, 0);
      }
      if (c.action == 219) {
        EXPECT_EQ(F(f).object.actor.gaugeB, 100 - 32);
      }
      int32_t sound = kind == 0 ? c.sound0 : c.sound24;
      ASSERT_EQ(Played().size(), played + (sound >= 0 ? 1 : 0));
      if (sound >= 0) {
        EXPECT_EQ(Played().back().id, sound);
      }
    }
  }
  // Refused: nothing changes and the start answers 0.
  for (GuestAddr address : {0x82537DE8u, 0x82537EF8u, 0x82538210u}) {
    SCOPED_TRACE(address);
    slot_calls_.clear();
    GuestAddr f = Kind00();
    SetMidAction(f);
    // 9 is none of the commands these starts store, so a write before the refusal would show.
    F(f).object.actor.command = 9;
    F(f).object.actor.gaugeB = 16;  // half the shot's cost, and short of the full gauge
    F(f).object.actor.gaugeBMax = 100;
    EXPECT_EQ(RunAt(address, f), 0u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(F(f).object.actor.command, 9);
    EXPECT_EQ(Body(f).velocity[0], kMidAction);
    EXPECT_EQ(F(f).object.actor.gaugeB, 16);
  }
  // Under the rule option the image's ratio float decides: an empty gauge refuses.
  RuleOption(true);
  for (auto [address, ratio] :
       {std::pair{0x82537DE8u, K::kShotRatio}, std::pair{0x82538210u, K::kFullGaugeRatio}}) {
    // The ratio has to be in the image before the start runs, since the start reads it from there
    // while the option is on.
    image().F32(ratio, 1.0f);
    GuestAddr f = Kind00();
    F(f).object.actor.command = 9;
    F(f).object.actor.gaugeBMax = 100;
    EXPECT_EQ(RunAt(address, f), 0u);
    EXPECT_EQ(F(f).object.actor.command, 9);
  }
}

}  // namespace
}  // namespace qf::test
