// The kind-5 class: its members as built in a used block, the init, the reset and the timer mode,
// the command dispatch and the loop that runs it, the guard step's idle variant, the starts and
// their gates, and the sequence members' arming and checks.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/records/profile_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind05/fighter_kind05.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using K = FighterKind05;

// The draw that makes RandomBelow(n) answer v.
uint32_t DrawOf(uint32_t v, uint32_t n) {
  // Rounding up matters because the answer is the draw times n, shifted down 32 bits. For v 1 and
  // n 3 this gives 1431655766. One less would multiply to just under 2^32 and answer 0.
  uint64_t scaled = uint64_t(v) << 32;
  return uint32_t((scaled + n - 1) / n);
}

// Builds kind-5 fighters whose slot table is the fixture's recording one, so a test can read which
// slots a method called, in what order and with which registers.
class Kind05Test : public KindFighterTest {
 protected:
  Kind05Test() {
    // Gauge-B costs at the kind's rate 1.0: paid as given.
    State().profile.kinds[5].state = 1;
    // With 256 standing for 1.0, a cost of 32 takes exactly 32 from the gauge, and the later tests
    // can write the remainder as a plain subtraction.
    image().U32(kWordTableA + 4, 256);
  }
  GuestAddr Kind05() {
    GuestAddr f = NewKind(sizeof(FighterKind05));
    K::Construct(g(), f);
    // This must come after Construct, which writes the class's own table address into the same
    // word. In the other order the calls would bypass the recording slots.
    g().set_u32(f, vtable_);
    Body(f).kind = 5;
    return f;
  }
  FighterKind05& View(GuestAddr f) { return g().ref<FighterKind05>(f); }
  // A fighter whose motion fields and timer hold recognisable non-zero marks, so a start that
  // clears a field can be told from one that leaves it alone.
  GuestAddr Moving() {
    GuestAddr f = Kind05();
    SetMidAction(f);
    Body(f).actionTimer = 0x55;
    return f;
  }
  // A cue whose stop and destroy answer 0, held in the fighter's cue slot.
  GuestAddr HoldCue(GuestAddr f) {
    // Sixteen slots of four bytes, each filled with its own fake, so whichever slot the stop or
    // destroy path calls lands on code that answers 0.
    GuestAddr table = Alloc(64);
    for (uint32_t slot = 0; slot < 16; ++slot) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [](Guest g) { g.ctx.r3.u64 = 0; });
      g().set_u32(table + 4 * slot, fake);
    }
    GuestAddr cue = Alloc(16);
    g().set_u32(cue, table);
    // Only the handle is planted. Tests read it back: 0 means the cue was stopped and let go, and
    // the same address means it was kept.
    View(f).loopCue.cue = cue;
    return cue;
  }
  // The class's own slots called, in order.
  std::vector<uint32_t> Own() const {
    std::vector<uint32_t> out;
    for (uint32_t s : SlotOrder()) {
      // Calls to slots below the first own one are dropped, so expected lists name only the
      // handlers this class adds.
      if (s >= kind_slot::kFirstOwn) out.push_back(s);
    }
    return out;
  }
};

TEST_F(Kind05Test, TheConstructorBuildsTheCueTimersAndChordInAUsedBlock) {
  // The timers' table words by offset, as the class lays them out.
  const std::pair<uint32_t, GuestAddr> timers[] = {
      {1896, 0x820A9218}, {2032, 0x82089A90}, {2168, 0x82089A94}, {2380, 0x82089A90},
      {2516, 0x82089A94}, {2652, 0x820A9218}, {2788, 0x8209B044}};
  // Junk in the block exposes a field the constructor forgets to set, and the check on the tail
  // catches a write past the end of the object.
  GuestAddr block = JunkBlock(sizeof(FighterKind05));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), K::kVTable);
  ExpectJunkTailUntouched(block, sizeof(FighterKind05));
  EXPECT_EQ(g().ref<CueSlot>(block + 1884).cue, 0u);
  for (auto [offset, table] : timers) {
    SCOPED_TRACE(offset);
    const SequenceTimer& t = g().ref<SequenceTimer>(block + offset);
    EXPECT_EQ(t.vtable, table);
    EXPECT_EQ(t.kind, 0);
    EXPECT_EQ(t.outputLength, 8);
  }
  // The chord record sits between the third and fourth timers. The timers are 136 bytes apart, so
  // the third ends at 2304, and the fourth starts 76 bytes later at 2380.
  const ChordRecord& c = g().ref<ChordRecord>(block + 2304);
  EXPECT_EQ(c.maskA, 256u);
  EXPECT_EQ(c.maskB, 512u);
  EXPECT_EQ(c.mode, 0);
}

TEST_F(Kind05Test, InitResetAndTimerMode) {
  GuestAddr f = Kind05();
  // Set before Init so that the copy has a value other than 0 to show.
  F(f).object.actor.slot = 2;
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82015960u);
  EXPECT_EQ(F(f).animations, 0x8211BD60u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 2);  // InitFighterBase ran

  FighterKind05& v = View(f);
  // The order matters, because the last check goes by index: the first three entries must be
  // configured as kind 2 and the other four as kind 3.
  SequenceTimer* all[] = {&v.timerA, &v.timerB, &v.timerC, &v.timerD,
                          &v.timerE, &v.timerF, &v.timerG};
  for (SequenceTimer* t : all) {
    // Any non-zero count would do. Reset has to bring it back to 0, or a half-entered sequence
    // would carry over.
    t->output.count = 9;
    t->kind = 2;
  }
  v.chordRecord.output.count = 5;
  K::Reset(g(), f);
  for (SequenceTimer* t : all) EXPECT_EQ(t->output.count, 0);
  EXPECT_EQ(v.chordRecord.output.count, 0);

  K::ConfigureTimers(g(), f);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(all[i]->kind, i < 3 ? 2 : 3) << i;
}

TEST_F(Kind05Test, TheDispatchSendsTheOwnCommandsToTheirSlotsAnd40_52_53ToTheBase) {
  // The slots don't follow the commands by a fixed offset: 39 goes to 263 while 42 and 43 go to
  // 261 and 262, and 48 comes before 45. That is why each pair is written out.
  const std::pair<uint8_t, uint32_t> own[] = {
      {35, 257}, {36, 258}, {37, 259}, {38, 260}, {39, 263}, {41, 264},
      {42, 261}, {43, 262}, {44, 265}, {45, 267}, {46, 268}, {47, 269},
      {48, 266}, {49, 270}, {50, 271}, {51, 272}, {54, 273},
  };
  GuestAddr f = Kind05();
  auto dispatch = [&](uint8_t command) { return RunDispatch(K::DispatchCommand, f, command); };
  for (auto [command, slot] : own) {
    SCOPED_TRACE(int(command));
    // The answer has bits above the low half-word, so a dispatch that narrowed the handler's
    // result to a byte or 16 bits would fail here.
    AnswerConst(slot, 0x10002);
    EXPECT_EQ(dispatch(command), 0x10002u);
    ASSERT_EQ(slot_calls_.size(), 1u);
    EXPECT_EQ(slot_calls_[0].slot, slot);
    EXPECT_EQ(slot_calls_[0].r4, 0x1111u);
  }
  for (uint8_t command : {40, 52, 53}) {
    SCOPED_TRACE(int(command));
    EXPECT_EQ(dispatch(command), 1u);  // the base answers 1 from 35 on
    EXPECT_TRUE(Own().empty());
  }
}

TEST_F(Kind05Test, TheLoopRunsUntilSettledAndKeepsTheCueOnlyInAction223) {
  GuestAddr f = Kind05();
  int passes = 0;
  // An answer of 0 asks for another pass and 1 settles the loop. With the counter at 0 the third
  // pass is the first to answer 1.
  AnswerWith(kind_slot::kDispatchCommand, [&](GuestAddr) { return ++passes < 3 ? 0u : 1u; });
  GuestAddr cue = HoldCue(f);
  action_ = 223;
  K::RunCommandLoop(g(), f);
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(View(f).loopCue.cue, cue);
  // The counter already stands at 3, so this run settles on its first pass. Leaving action 223 is
  // what makes the loop drop the cue.
  action_ = 222;
  K::RunCommandLoop(g(), f);
  EXPECT_EQ(View(f).loopCue.cue, 0u);
  // A handler that never settles is stopped after 10,000 passes.
  passes = 0;
  AnswerConst(kind_slot::kDispatchCommand, 0);
  K::RunCommandLoop(g(), f);
  // The recorded calls haven't been cleared since the start of the test, so the sum covers all
  // three runs: three passes, then one, then the cap.
  EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), 3u + 1u + 10000u);
  // A dispatch that nothing answers ends the frame without a call.
  GuestAddr unbuilt = Alloc(4 * kKindSlots);
  // Copying the table entry by entry keeps the other slots working and leaves the shared table as
  // it was, so only the dispatch entry differs.
  for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
    g().set_u32(unbuilt + 4 * slot, g().u32(vtable_ + 4 * slot));
  }
  g().set_u32(unbuilt + 4 * kind_slot::kDispatchCommand, kImageCode);
  g().set_u32(f, unbuilt);
  slot_calls_.clear();
  K::RunCommandLoop(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), 0u);
}

TEST_F(Kind05Test, TheGuardStepGivesWayToSlot276OnceIn1024InActions22And23) {
  struct Case {
    int32_t action;
    uint8_t reaction, event;
    uint32_t draw;
    bool variant;
    size_t draws;
  };
  // The draw count shows the order of the checks: an action other than 22 or 23, a reaction code
  // or an event rules the variant out before any draw is made. DrawOf(1, 1024) is the nearest
  // miss, the lowest draw that no longer answers 0.
  const Case cases[] = {
      {22, 0, 0, 0, true, 1},  {23, 0, 0, 0, true, 1},  {22, 0, 0, DrawOf(1, 1024), false, 1},
      {24, 0, 0, 0, false, 0}, {22, 1, 0, 0, false, 0}, {22, 0, 5, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action * 100 + c.reaction * 10 + c.event);
    GuestAddr f = Kind05();
    action_ = c.action;
    F(f).object.actor.reactionCode = c.reaction;
    Event(c.event);
    ScriptDraws({c.draw});
    slot_calls_.clear();
    K::StepGuardOrIdleVariant(g(), f);
    // This is the same slot that timer B's sequence calls in the early check, so a change to its
    // handler affects both paths.
    EXPECT_EQ(CountOf(K::kSlotB), c.variant ? 1u : 0u);
    EXPECT_EQ(DrawsMade(), c.draws);
  }
}

TEST_F(Kind05Test, TheStartsRunTheirRows) {
  // These two repeat the marks Moving leaves behind. A row holding Kp or Kt says that the start
  // must not touch that field, while 0 says it must clear it.
  constexpr int32_t Kp = 0x5A5A;  // kept from before
  constexpr int32_t Kt = 0x55;
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    bool before, after;
    // The param column is compared with pushVelocityX and tick with actionTimer.
    int32_t vx, vy, ax, ay, param, tick;
  };
  // Commands 39 and 42 each have two starts, so the action number is what tells their rows apart.
  // The 216 and 217 rows give each velocity an acceleration of the opposite sign: 5.0 against
  // -0.25 for the first in x, so the motion slows down.
  const Case cases[] = {
      {0x8252D170, 160, 35, true, true, 0, 0, 0, 0, Kp, 0},
      {0x8252D210, 161, 36, true, true, 0, 0, 0, 0, Kp, 0},
      {0x8252D3B0, 177, 38, false, false, Kp, Kp, Kp, Kp, Kp, Kt},
      {0x8252D580, 216, 39, true, false, 0x50000, -0x50000, -0x4000, 0x4000, Kp, Kt},
      {0x8252D628, 217, 39, true, false, 0x80000, -0x80000, -0x4000, 0x3800, Kp, Kt},
      {0x8252D418, 224, 42, false, false, 0, 0, 0, 0, 0, 0},
      {0x8252D490, 225, 42, false, false, 0, 0, 0, 0, 0, 0},
      {0x8252D508, 218, 2, false, false, 0, 0, 0, 0, 0, Kt},
      {0x8252DB08, 54, 54, false, false, 0, 0, 0, 0, Kp, Kt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    slot_calls_.clear();
    GuestAddr f = Moving();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.action, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.param);
    EXPECT_EQ(Body(f).actionTimer, c.tick);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
  }
}

TEST_F(Kind05Test, Start44PaysThirtyTwoAndSounds357OnlyWhenGranted) {
  HearSoundEffects();
  for (int16_t gauge : {int16_t(100), int16_t(0)}) {
    SCOPED_TRACE(gauge);
    slot_calls_.clear();
    GuestAddr f = Moving();
    // The 9 is a marker: a refused start has to leave the old command in place.
    F(f).object.actor.command = 9;
    F(f).object.actor.gaugeB = gauge;
    QuietCooldowns();
    // Sounds pile up across the rounds, so the count taken here limits the check to what this
    // start played.
    size_t played = Played().size();
    EXPECT_EQ(RunAt(0x8252D788, f), gauge ? 1u : 0u);
    EXPECT_EQ(F(f).object.actor.command, gauge ? 44 : 9);
    EXPECT_EQ(PlayedIds(played), gauge ? std::vector<int32_t>{357} : std::vector<int32_t>{});
    if (gauge) {
      EXPECT_EQ(F(f).object.actor.gaugeB, 100 - 32);
      EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 222u);
    }
  }
}

TEST_F(Kind05Test, Start37TakesItsGravityFromTheRateRecordOrZeroWithoutOne) {
  GuestAddr f = Moving();
  GuestAddr rec = NewKindRecord(f);
  // The gravity is the word 16 bytes into the record's plain part. It is written by offset, so a
  // change to that layout must be followed here.
  g().set_u32(rec + offsetof(FighterKindRecord, plain) + 16, 0x1234);
  EXPECT_EQ(K::StartCommand37(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[1], 0x1234);
  EXPECT_EQ(Body(f).velocity[0], -0x20000);
  EXPECT_EQ(Body(f).velocity[1], -0x20000);
  EXPECT_EQ(F(f).object.actor.command, 37);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 176u);
  // This fighter has no kind record. Its acceleration starts at a non-zero mark, so the expected 0
  // proves the start wrote it and didn't just skip the field.
  GuestAddr none = Moving();
  EXPECT_EQ(K::StartCommand37(g(), none), 1u);
  EXPECT_EQ(Body(none).acceleration[1], 0);
}

TEST_F(Kind05Test, Start41PaysASixteenthOfGaugeA) {
  // With a maximum of 320 the cost is 20, yet a gauge of 11 is enough and ends at 0, not at -9. A
  // gauge of 10, half the cost, is refused. A maximum of -17 divides toward zero to a cost of -1,
  // so paying it raises the gauge from 1 to 2.
  struct Case {
    int16_t max, gauge;
    bool starts;
    int16_t left;
  };
  // Below 16 the cost is 0 and gauge A must still be above 0; -17 / 16 is -1.
  for (const Case& c :
       {Case{15, 0, false, 0}, Case{15, 1, true, 1}, Case{-17, 0, false, 0}, Case{-17, 1, true, 2},
        Case{320, 10, false, 10}, Case{320, 11, true, 0}, Case{320, 40, true, 20}}) {
    SCOPED_TRACE(c.max * 100 + c.gauge);
    slot_calls_.clear();
    GuestAddr f = Moving();
    F(f).object.actor.command = 9;
    F(f).object.actor.gaugeAMax = c.max;
    F(f).object.actor.gaugeA = c.gauge;
    EXPECT_EQ(K::StartCommand41(g(), f), c.starts ? 1u : 0u);
    EXPECT_EQ(F(f).object.actor.gaugeA, c.left);
    EXPECT_EQ(F(f).object.actor.command, c.starts ? 41 : 9);
    EXPECT_EQ(CountOf(kind_slot::kStartSequence), c.starts ? 1u : 0u);
  }
}

TEST_F(Kind05Test, Start45To47ChoosesByTheStatByteAndStart49To51ByADraw) {
  HearSoundEffects();
  // The rows fit two limits taken from the stat: a roll below a third of it gives 47, one below
  // the stat itself gives 46, and the rest give 45. For stat 9 that means 47 at 2, 46 at 3 and 45
  // at 9. Stat 2 has a third of 0, so it can't reach 47.
  struct Case {
    uint8_t stat;
    uint32_t r;  // RandomBelow(32)
    uint8_t command;
    int32_t sound;
  };
  const Case cases[] = {
      {0, 0, 45, 363},   {2, 0, 46, 130}, {2, 1, 46, 130}, {2, 2, 45, 363},
      {96, 31, 47, 130}, {9, 2, 47, 130}, {9, 3, 46, 130}, {9, 9, 45, 363},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stat) * 100 + int(c.r));
    GuestAddr f = Moving();
    F(f).object.actor.stats[5] = c.stat;
    // The maximum of 160 sets the cost at 10, which takes the gauge from 100 to 90.
    F(f).object.actor.gaugeBMax = 160;
    F(f).object.actor.gaugeB = 100;
    // Paying gauge B draws on the stat first (the experience), then the start draws.
    ScriptDraws(c.stat ? std::vector<uint32_t>{0, DrawOf(c.r, 32)}
                       : std::vector<uint32_t>{DrawOf(c.r, 32)});
    QuietCooldowns();
    size_t played = Played().size();
    EXPECT_EQ(K::StartCommand45To47(g(), f), 1u);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.gaugeB, 90);  // the gauge-B maximum / 16
    ASSERT_EQ(Played().size(), played + 1);
    EXPECT_EQ(Played().back().id, c.sound);
  }
  // Short of the cost: refused, nothing drawn, nothing written.
  GuestAddr poor = Moving();
  F(poor).object.actor.command = 9;
  F(poor).object.actor.gaugeBMax = 160;
  F(poor).object.actor.gaugeB = 5;
  // Scripting draws also restarts the count, so the 0 checked below belongs to this refused call
  // alone.
  ScriptDraws({0});
  EXPECT_EQ(K::StartCommand45To47(g(), poor), 0u);
  EXPECT_EQ(F(poor).object.actor.command, 9);
  EXPECT_EQ(DrawsMade(), 0u);
  // Draws 0, 1, 2 give 49, 51, 50, after sound 126.
  const uint8_t by_draw[] = {49, 51, 50};
  for (uint32_t r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    GuestAddr f = Moving();
    F(f).object.actor.gaugeB = 100;
    ScriptDraws({DrawOf(r, 3)});
    QuietCooldowns();
    EXPECT_EQ(K::StartCommand49To51(g(), f), 1u);
    EXPECT_EQ(F(f).object.actor.command, by_draw[r]);
    EXPECT_EQ(F(f).object.actor.gaugeB, 100 - 64);
    EXPECT_EQ(Body(f).actionTimer, 0);
    EXPECT_EQ(Played().back().id, 126);
  }
}

TEST_F(Kind05Test, Start48StopsTheCueOnlyWhenGranted) {
  HearSoundEffects();
  GuestAddr f = Moving();
  GuestAddr cue = HoldCue(f);
  F(f).updateCounterA.count = 20;
  F(f).updateCounterA.limit = 30;
  // A gauge of 32 is refused. The cue and both counter fields must come through unchanged, so the
  // gauge has to be settled before the start stops anything.
  F(f).object.actor.gaugeB = 32;
  EXPECT_EQ(K::StartCommand48(g(), f), 0u);
  EXPECT_EQ(View(f).loopCue.cue, cue);
  EXPECT_EQ(F(f).updateCounterA.count, 20);
  F(f).object.actor.gaugeB = 100;
  EXPECT_EQ(K::StartCommand48(g(), f), 1u);
  EXPECT_EQ(View(f).loopCue.cue, 0u);
  EXPECT_EQ(F(f).updateCounterA.count, 0);
  EXPECT_EQ(F(f).updateCounterA.limit, 0);
  EXPECT_EQ(F(f).object.actor.command, 48);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 223u);
  // The list covers the whole test, so a single 129 also shows that the refused attempt made no
  // sound.
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{129});
}

TEST_F(Kind05Test, Start2OrSlot78ByTheRuleOption) {
  GuestAddr f = Moving();
  RuleOption(false);
  // The 7 is an answer the start itself doesn't give, so getting it back shows that the slot's
  // result is passed on as it is.
  AnswerConst(kind_slot::kCommonHandlerF, 7);
  EXPECT_EQ(K::StartCommand2OrSlot78(g(), f), 7u);
  EXPECT_EQ(CountOf(kind_slot::kCommonHandlerF), 1u);
  RuleOption(true);
  slot_calls_.clear();
  EXPECT_EQ(K::StartCommand2OrSlot78(g(), f), 1u);
  EXPECT_EQ(CountOf(kind_slot::kCommonHandlerF), 0u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 169u);
  EXPECT_EQ(F(f).object.actor.command, 2);
}

// Adds one fighter with its timers already configured, since the checks depend on each timer's
// kind. The tests then set the timers' output fields directly instead of feeding input.
class Kind05SequencesTest : public Kind05Test {
 protected:
  Kind05SequencesTest() {
    f_ = Kind05();
    K::ConfigureTimers(g(), f_);
  }
  // A non-zero count makes a timer count as fired once its gate is open. The bits choose the
  // variant, and the side is the facing that a successful check hands to the body. A count still
  // at 5 afterwards means the timer was passed over.
  void Open(SequenceTimer& t, uint8_t bits, uint8_t side = 0) {
    t.output.count = 5;
    t.buttonFlags = bits;
    t.outputSide = side;
  }
  FighterKind05& V() { return View(f_); }
  GuestAddr f_ = 0;
};

TEST_F(Kind05SequencesTest, SelectorsArmTheirMembers) {
  struct Case {
    int32_t selector;
    uint32_t offset;
  };
  // The offsets are timers A to G in order, so each selector is tied to one member: 100, 103 and
  // 104 to the early three and 300 to 303 to the late four.
  for (const Case& c : {Case{100, 1896}, Case{103, 2032}, Case{104, 2168}, Case{300, 2380},
                        Case{301, 2516}, Case{302, 2652}, Case{303, 2788}}) {
    SCOPED_TRACE(c.selector);
    SequenceTimerReset(g(), f_ + c.offset);
    K::ResetSequenceCounter(g(), f_, c.selector, 1);
    // The count is the outputLength of 8 set at construction plus one, the same rule the chord
    // record follows below.
    EXPECT_EQ(g().ref<SequenceTimer>(f_ + c.offset).output.count, 9);
    EXPECT_EQ(g().ref<SequenceTimer>(f_ + c.offset).outputSide, 1);
  }
  // 106: the chord record's restart byte plus one in both counters; -1 gives 0, not fired.
  V().chordRecord.outputLength = 4;
  K::ResetSequenceCounter(g(), f_, 106, 0);
  EXPECT_EQ(V().chordRecord.output.count, 5);
  EXPECT_EQ(V().chordRecord.output.total, 5);
  V().chordRecord.outputLength = -1;
  K::ResetSequenceCounter(g(), f_, 106, 0);
  EXPECT_EQ(V().chordRecord.output.count, 0);
  // The gate is opened so that the zero count is the only thing left to hold the chord back.
  open_gates_ = {K::kGateChord};
  EXPECT_EQ(K::CheckEarlySequences(g(), f_), 0u);
  EXPECT_TRUE(Own().empty());
}

TEST_F(Kind05SequencesTest, TheEarlyCheckTakesTheChordThenBCAndA) {
  // With every gate open, the order of the calls comes from the check alone. Each call takes one
  // sequence, resets it and leaves the rest for the next call.
  open_gates_ = {K::kGateChord, K::kGateB, K::kGateC, K::kGateA};
  V().chordRecord.output.count = 3;
  Open(V().timerB, 0x01);  // bit 0 only: B is skipped and stays armed
  Open(V().timerC, 0x00);
  Open(V().timerA, 0x02);
  EXPECT_EQ(K::CheckEarlySequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotChord});
  EXPECT_EQ(V().chordRecord.output.count, 0);
  slot_calls_.clear();
  // C fired with neither bit: reset, no call, still answered 1.
  EXPECT_EQ(K::CheckEarlySequences(g(), f_), 1u);
  EXPECT_TRUE(Own().empty());
  EXPECT_EQ(V().timerC.output.count, 0);
  EXPECT_EQ(V().timerB.output.count, 5);
  // B is still armed and is looked at first, but its missing bit 1 lets the check go on to A.
  EXPECT_EQ(K::CheckEarlySequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotABit1});
  slot_calls_.clear();
  EXPECT_EQ(K::CheckEarlySequences(g(), f_), 0u);
  EXPECT_EQ(V().timerB.output.count, 5);
  // B in its bit-1 variant fires and hands back its facing.
  Open(V().timerB, 0x02, 1);
  EXPECT_EQ(K::CheckEarlySequences(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotB});
  EXPECT_EQ(Body(f_).facing, 1);
}

TEST_F(Kind05SequencesTest, TheFirstOnceCheckFiresEachVariantOnceUntilItsFlagClears) {
  // With both bits set, the bit-1 variant goes first and marks its flag, so the same input then
  // falls to bit 0. The two low bits of flagWord remember which have been used.
  open_gates_ = {K::kGateA};
  Open(V().timerA, 0x03);
  EXPECT_EQ(K::CheckFirstSequenceOnce(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotABit1});
  Open(V().timerA, 0x03);
  EXPECT_EQ(K::CheckFirstSequenceOnce(g(), f_), 1u);
  EXPECT_EQ(Own(), (std::vector<uint32_t>{K::kSlotABit1, K::kSlotABit0}));
  EXPECT_EQ(F(f_).flagWord & 3u, 3u);
  // Both used: the fired sequence is dropped.
  slot_calls_.clear();
  Open(V().timerA, 0x03);
  EXPECT_EQ(K::CheckFirstSequenceOnce(g(), f_), 0u);
  EXPECT_TRUE(Own().empty());
  // Answering 0 isn't the same as leaving the timer alone: the spent sequence is cleared, so it
  // can't fire later when the flags are reset.
  EXPECT_EQ(V().timerA.output.count, 0);
  // Option bit 0x40 reads the flags as clear.
  Options(0x40);
  Open(V().timerA, 0x01);
  EXPECT_EQ(K::CheckFirstSequenceOnce(g(), f_), 1u);
  EXPECT_EQ(Own(), std::vector<uint32_t>{K::kSlotABit0});
  // Closed gate: nothing changes.
  open_gates_.clear();
  Open(V().timerA, 0x01);
  EXPECT_EQ(K::CheckFirstSequenceOnce(g(), f_), 0u);
  EXPECT_EQ(V().timerA.output.count, 5);
}

TEST_F(Kind05SequencesTest, TheLateCheckTakesGBeforeDFAndEThenTheButton) {
  // The late members fire with no button bits at all, whereas C in the early check was reset
  // without a call. Only D and G get side 1, to show whose facing is handed back.
  open_gates_ = {6, 7, 8, 9};
  Open(V().timerD, 0, 1);
  Open(V().timerE, 0);
  Open(V().timerF, 0);
  Open(V().timerG, 0, 1);
  const uint32_t order[] = {K::kSlotG, K::kSlotD, K::kSlotF, K::kSlotE};
  for (uint32_t slot : order) {
    slot_calls_.clear();
    // Cleared before each call, so a 1 afterwards can only have come from the sequence that just
    // fired.
    Body(f_).facing = 0;
    EXPECT_EQ(K::CheckLateSequences(g(), f_), 1u);
    EXPECT_EQ(Own(), std::vector<uint32_t>{slot});
    EXPECT_EQ(Body(f_).facing, slot == K::kSlotG || slot == K::kSlotD ? 1 : 0);
  }
  // The extra button: 0x400, or 0x800 under the rule option; slot 88 then the flash, 64.0 up at
  // scale 1.0.
  ObjectRegistry::Init(g(), 2);
  int entries = 0;
  GuestAddr fake = NextFakeAddress();
  Fake(fake, [&](Guest) { ++entries; });
  // The entry slot is swapped for a counter. By now the four timers are spent, so the results
  // below depend on the button alone.
  g().set_u32(vtable_ + 4 * K::kSlotOptionEntry, fake);
  Body(f_).scaleY = 256;
  F(f_).input.pad.pressed = 0x800;
  EXPECT_EQ(K::CheckLateSequences(g(), f_), 0u);
  F(f_).input.pad.pressed = 0x400;
  // Taking the object list first lets the test pick out the flash as the one object added by this
  // call.
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::CheckLateSequences(g(), f_), 1u);
  EXPECT_EQ(entries, 1);
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  // 256 times 0x4000 is 0x400000, which is 64.0 in 16.16, and negative y is up.
  EXPECT_EQ(g().ref<GameObject>(made[0]).body.velocity[1], -256 * 0x4000);
  // The pad still holds 0x400, which worked a moment ago. Under the option it must be refused, so
  // the two buttons replace each other and are not both accepted.
  RuleOption(true);
  EXPECT_EQ(K::CheckLateSequences(g(), f_), 0u);
  F(f_).input.pad.pressed = 0x800;
  EXPECT_EQ(K::CheckLateSequences(g(), f_), 1u);
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace qf::test
