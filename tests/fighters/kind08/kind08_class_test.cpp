// The kind-8 class's own routines: the init, the command dispatch, the reset and the per-frame
// hook, the command starts, the lane change and the walk switch, the members' arming and steps and
// the three trigger routines.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "fighters/kind08/fighter_kind08.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind08;

// Runs the kind-8 routines on a fighter in guest memory and checks the slots they call, the fields
// they write and the value they return. Kind08 constructs the fighter and then installs the
// fixture's vtable, so virtual calls are logged in slot_calls_ and answered from what a test
// scripted through AnswerConst, AnswerWith, open_gates_ and action_. Log, scripts and played
// sounds outlive a single fighter, so loops clear the log or note its length before each call. The
// command starts run by guest address from tables of expected results, while the other routines
// are called through K.
class Kind08ClassTest : public KindFighterTest {
 protected:
  Kind08ClassTest() { HearSoundEffects(); }
  GuestAddr Kind08(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    // Construct stores the class's own vtable here, so this write has to follow it. In the other
    // order the calls would bypass the fixture's recording slots.
    g().set_u32(f, vtable_);
    Body(f).kind = 8;
    Body(f).facing = facing;
    Body(f).scale = 256;
    // This is the floor height: y grows downward, so a fighter at 250.0 is 50.0 above it.
    Body(f).familyWord = uint32_t(Fixed16(300));
    return f;
  }
  K& View(GuestAddr f) { return g().ref<K>(f); }
  // Index 0 is timerA and 1 to 4 are timers[0] to timers[3], which lets the tests loop over all
  // five timers.
  SequenceTimer& Timer(GuestAddr f, int i) {
    return i == 0 ? View(f).timerA : View(f).timers[i - 1];
  }
  // The dispatcher works on the raw register context, taking the fighter in r3 and leaving its
  // answer there. The log is cleared first, so SlotOrder afterwards holds this command's calls
  // alone.
  uint32_t Dispatch(GuestAddr f, uint8_t command) {
    F(f).object.actor.command = command;
    slot_calls_.clear();
    g().ctx.r3.u64 = f;
    K::DispatchCommand(g().ctx, g().base);
    return g().ctx.r3.u32;
  }
  // A gate's number travels in r4. The result keeps the order of asking, which shows the priority
  // between triggers.
  std::vector<uint32_t> GatesAsked() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : CallsOf(kind_slot::kCheckActionGate)) out.push_back(c.r4);
    return out;
  }
};

TEST_F(Kind08ClassTest, TheInitSetsTheKindsRecordsAndScale) {
  GuestAddr f = Kind08();
  Body(f).scale = 0;
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82015AE0u);
  EXPECT_EQ(F(f).animations, 0x822BB850u);
}

TEST_F(Kind08ClassTest, CommandsReachTheirSlotsOutOfOrder) {
  GuestAddr f = Kind08();
  // The dispatch table as written: command, slot.
  const std::pair<uint8_t, uint32_t> routes[] = {
      {35, 257}, {36, 259}, {37, 258}, {38, 268}, {39, 269}, {40, 261}, {41, 263},
      {42, 260}, {43, 262}, {44, 264}, {45, 265}, {46, 267}, {47, 266}, {48, 272},
      {49, 271}, {50, 270}, {51, 273}, {52, 274}, {53, 275}, {54, 276}, {55, 277},
  };
  for (auto [command, slot] : routes) {
    // The answer has a bit above the low 16, so a dispatcher that cut it to a halfword or turned
    // it into 0 or 1 would fail.
    AnswerConst(slot, 0x10007);
    EXPECT_EQ(Dispatch(f, command), 0x10007u) << int(command);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(command);
  }
  // Past the class's range the base answers 1 and runs nothing.
  EXPECT_EQ(Dispatch(f, 56), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  // The forwarders keep the caller's registers.
  for (auto [forward, slot] :
       {std::pair{&K::ForwardCommand51, 273u}, {&K::ForwardCommand52, 274u}}) {
    slot_calls_.clear();
    g().ctx.r3.u64 = f;
    // A marker value: finding it in the recorded call shows that r4 was not overwritten on the
    // way.
    g().ctx.r4.u64 = 0x2222;
    forward(g().ctx, g().base);
    ASSERT_EQ(CallsOf(slot).size(), 1u);
    EXPECT_EQ(CallsOf(slot)[0].r4, 0x2222u);
  }
}

TEST_F(Kind08ClassTest, TheFrameHookTakesTheExtraButtonOnlyBelowAFullGauge) {
  struct Case {
    int16_t gauge;
    uint32_t input;
    bool gate;
    uint32_t result;
  };
  // The first case meets all three conditions: gauge below its maximum, held bit 0x200 and gate 2
  // open. Each later case breaks one of them, and 100 of 100 shows that the gauge comparison is
  // strict.
  const Case cases[] = {
      {50, 0x200, true, 1}, {100, 0x200, true, 0}, {50, 0x100, true, 0}, {50, 0x200, false, 0}};
  for (const Case& c : cases) {
    GuestAddr f = Kind08();
    F(f).object.actor.gaugeB = c.gauge;
    F(f).object.actor.gaugeBMax = 100;
    F(f).input.pad.held = c.input;
    open_gates_ = c.gate ? std::set<uint32_t>{2} : std::set<uint32_t>{};
    slot_calls_.clear();
    EXPECT_EQ(K::FrameUpdate(g(), f), c.result) << c.gauge;
    // The result doubles as the call count: 1 means that the slot ran once, 0 that it was not
    // reached.
    EXPECT_EQ(CountOf(K::kSlotExtraButton), c.result);
  }
}

TEST_F(Kind08ClassTest, TheResetClosesEveryMember) {
  GuestAddr f = Kind08();
  // A count above 0 is an open window. The members are opened first because a new fighter's counts
  // may already be 0, and the reset would then prove nothing.
  for (int i = 0; i < 5; ++i) Timer(f, i).output.count = 9;
  View(f).chordRecord.output.count = 9;
  K::ResetControlAndSequences(g(), f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Timer(f, i).output.count, 0) << i;
  EXPECT_EQ(View(f).chordRecord.output.count, 0);
}

TEST_F(Kind08ClassTest, TheStartsPayClearAndBeginTheirSequences) {
  State().profile.kinds[8].state = 1;
  // The start table as written: address, sequence, command, counters cleared, layer base, cost
  // (0: none), sound.
  struct Case {
    GuestAddr address;
    int32_t sequence;
    uint8_t command;
    bool clears;
    int32_t layer;
    bool paid;
    int32_t sound;
  };
  const Case cases[] = {
      {0x825628F8, 184, 36, true, 16, false, -1},  {0x82562880, 192, 37, true, 16, false, -1},
      {0x82562A70, 160, 40, false, 16, true, -1},  {0x82562C38, 161, 41, false, 16, true, -1},
      {0x82562B40, 163, 43, false, 16, true, 499}, {0x82562D08, 168, 44, false, 16, true, -1},
      {0x82562DF0, 169, 45, false, 16, true, -1},  {0x82563010, 176, 46, false, 16, true, -1},
      {0x82562ED8, 178, 47, false, 16, true, 498}, {0x825633A0, 224, 48, true, 16, true, -1},
      {0x82563230, 216, 50, true, 0, false, -1},   {0x82563508, 220, 52, true, 16, true, -1},
      {0x82564B98, 226, 55, true, 16, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.command));
    QuietCooldowns();
    GuestAddr f = Kind08();
    // Loads the motion fields with kMidAction, so a start that clears them can be told from one
    // that keeps them.
    SetMidAction(f);
    F(f).object.actor.gaugeB = 100;
    F(f).object.actor.gaugeBMax = 100;
    // Puts the fighter 50.0 above the floor, so that command 36, which sets it on the floor, has
    // something to change.
    Body(f).position[1] = Fixed16(250);
    slot_calls_.clear();
    // Played sounds pile up over the cases; this length marks where the current case begins.
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(false, c.sequence, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.clears ? 0 : kMidAction);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, c.layer));
    // Both sides are booleans: a paying start must leave less than 100 and a free one must not.
    // The amount itself is not pinned here.
    EXPECT_EQ(F(f).object.actor.gaugeB < 100, c.paid);
    EXPECT_EQ(PlayedIds(played),
              c.sound < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound});
    if (c.command == 36) {
      EXPECT_EQ(Body(f).position[1], Fixed16(300));
    }
    // Command 55 is among the clearing starts and still ends with 48.0 here, so this value has to
    // be written after the clear, which would otherwise wipe it.
    if (c.command == 55) {
      EXPECT_EQ(Body(f).acceleration[2], Fixed16(48));
      EXPECT_EQ(F(f).updateCounterA.count, 0);
    }
    if (!c.paid) continue;
    // Refused: nothing written.
    GuestAddr r = Kind08();
    SetMidAction(r);
    // 9 and 77 are values that no case writes. With the gauge at 0 they must survive, so payment
    // has to be settled before the command, the layer or any slot is touched.
    F(r).object.actor.command = 9;
    Body(r).drawLayer = 77;
    F(r).object.actor.gaugeB = 0;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, r), 0u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(F(r).object.actor.command, 9);
    EXPECT_EQ(Body(r).drawLayer, 77);
  }
}

TEST_F(Kind08ClassTest, UnderTheOptionFortyAndFortyOneOnlyTestTheGauge) {
  RuleOption(true);
  // These are the starts of commands 40, 41 and 44. The last is the contrast: it spends under the
  // option, while the first two compare and leave the 80 alone.
  for (GuestAddr start : {0x82562A70u, 0x82562C38u, 0x82562D08u}) {
    SCOPED_TRACE(start);
    GuestAddr f = Kind08();
    F(f).object.actor.gaugeB = 80;
    F(f).object.actor.gaugeBMax = 100;
    EXPECT_EQ(RunAt(start, f), 1u);
    if (start == 0x82562D08u) {
      EXPECT_LT(F(f).object.actor.gaugeB, 80);  // the spend form takes its portion
    } else {
      EXPECT_EQ(F(f).object.actor.gaugeB, 80);
    }
    // An empty gauge: the test refuses with 0 and nothing starts.
    GuestAddr r = Kind08();
    F(r).object.actor.gaugeB = 0;
    F(r).object.actor.gaugeBMax = 100;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(start, r), 0u);
    EXPECT_EQ(CountOf(kind_slot::kStartSequence), 0u);
  }
}

TEST_F(Kind08ClassTest, InAction225FortySixAndFortySevenPayThenHandOver) {
  State().profile.kinds[8].state = 1;
  // The pairs cross over: 0x82562ED8 starts command 47 and goes to slot 282, while 0x82563010
  // starts command 46 and goes to slot 283.
  for (auto [start, slot] : {std::pair{0x82562ED8u, 282u}, {0x82563010u, 283u}}) {
    SCOPED_TRACE(slot);
    QuietCooldowns();
    GuestAddr f = Kind08();
    F(f).object.actor.gaugeB = 100;
    F(f).object.actor.gaugeBMax = 100;
    F(f).object.actor.command = 9;
    // 225 is the sequence that command 49's start begins, so this is 46 or 47 arriving during that
    // action.
    action_ = 225;
    AnswerConst(slot, 0x10005);
    slot_calls_.clear();
    size_t played = Played().size();
    // The slot's answer comes back whole, in place of the 1 that an ordinary start returns.
    EXPECT_EQ(RunAt(start, f), 0x10005u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
    EXPECT_LT(F(f).object.actor.gaugeB, 100);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    // The hand-over writes no command and plays nothing, although an ordinary start of 47 plays
    // sound 498. Payment and draw layer are the parts that still happen.
    EXPECT_EQ(F(f).object.actor.command, 9);
    EXPECT_TRUE(PlayedIds(played).empty());
  }
  action_ = 0;
}

TEST_F(Kind08ClassTest, ThirtyEightKeepsMinusSixteenInEverySlotAndMode) {
  for (uint8_t mode : {0, 2}) {
    for (uint8_t slot : {0, 1, 3}) {
      Mode(mode);
      GuestAddr f = Kind08();
      F(f).object.actor.slot = slot;
      F(f).object.actor.pushVelocityX = 5;
      slot_calls_.clear();
      EXPECT_EQ(K::StartCommand38(g(), f), 1u);
      // The raw -16 is expected here, not a value from AdjustDrawBias as in the other starts, so
      // mode and slot must not alter it.
      EXPECT_EQ(Body(f).drawLayer, -16);
      ExpectStartSlots(false, 64, false);
      EXPECT_EQ(F(f).object.actor.command, 38);
      EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
      EXPECT_EQ(F(f).down, 1);
      // Either this byte or down is enough to make CheckDepletedOnFloor answer 0, so the depleted
      // slot cannot run after this start until both are cleared.
      EXPECT_EQ(View(f).blockDepleted, 1);
    }
  }
}

TEST_F(Kind08ClassTest, TheLaneChangeStepsTheLanesByTheDepthBitsAndButtons) {
  const int32_t mid = Fixed16(96), far = Fixed16(192), off = Fixed16(50);
  struct Case {
    int32_t z;
    uint32_t input;
    bool ruled;
    int32_t target;
  };
  // Stepping down is the default: no input takes 96.0 to 0, and 0x10 wins when both depth bits are
  // held. Of the buttons, 0x40 steps up without the option and 0x80 with it, each stepping down in
  // the opposite setting. Adding bit 0x02 to 0x40 turns its step down, so 0x42 takes 0 to 192.0.
  const Case cases[] = {
      {mid, 0x10, false, 0},     {mid, 0x20, false, far}, {mid, 0, false, 0},
      {0, 0x10, false, far},     {far, 0x20, false, 0},   {far, 0x10, false, mid},
      {0, 0x20, false, mid},     {off, 0x10, false, 0},   {off, 0x20, false, 0},
      {off, 0x30, false, 0},     {mid, 0x30, false, 0},   {mid, 0x42, false, 0},
      {mid, 0x40, false, far},   {mid, 0x40, true, 0},    {mid, 0x80, true, far},
      {mid, 0x80, false, 0},     {-1, 0x42, false, 0},    {0, 0x42, false, far},
      {far + 1, 0x40, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z << " input " << c.input << " ruled " << c.ruled);
    RuleOption(c.ruled);
    GuestAddr f = Kind08();
    Body(f).position[2] = c.z;
    F(f).input.pad.held = c.input;
    slot_calls_.clear();
    EXPECT_EQ(K::StartLaneChange(g(), f), 1u);
    // The field receives the target lane's absolute depth, not a change. A depth that matches no
    // lane exactly, such as 50.0 or one raw unit past 192.0, gives 0.
    EXPECT_EQ(Body(f).acceleration[2], c.target);
    ExpectStartSlots(false, 31, false);
    EXPECT_EQ(F(f).object.actor.command, 35);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 0));
  }
}

TEST_F(Kind08ClassTest, TheWalkSwitchSwapsOnlyStandAndWalk) {
  struct Case {
    int32_t speed;
    int32_t action;
    std::vector<uint32_t> started;
  };
  // Action 33 is standing and 34 walking. Speed 2.0 while standing starts 34, and speed 0 while
  // walking starts 33. An action that already fits the speed stays, and so does an unrelated one
  // such as 40.
  const Case cases[] = {
      {Fixed16(2), 33, {34}}, {0, 34, {33}}, {Fixed16(2), 34, {}}, {0, 33, {}}, {0, 40, {}}};
  for (const Case& c : cases) {
    GuestAddr f = Kind08();
    Body(f).velocity[0] = c.speed;
    action_ = c.action;
    AnswerConst(kind_slot::kStartSequence, 0x10009);
    slot_calls_.clear();
    uint32_t answer = K::SyncWalkAction(g(), f);
    EXPECT_EQ(ActionsStarted(), c.started);
    // Without a swap the routine answers the current action number; with one it passes on the
    // answer of the start.
    EXPECT_EQ(answer, c.started.empty() ? uint32_t(c.action) : 0x10009u);
  }
  action_ = 0;
}

TEST_F(Kind08ClassTest, EventsArmTheirMembersOnlyAfterTheKindBytesAreSet) {
  GuestAddr f = Kind08();
  K::OnSequenceEvent(g(), f, 300, 1);
  EXPECT_EQ(Timer(f, 1).output.count, 0);  // kind byte unset: nothing armed
  K::ConfigureSequences(g(), f);
  // Together the four events open members 1 to 4 with a count of 9, and the last argument becomes
  // their output side.
  for (int32_t event : {300, 301, 302, 303}) K::OnSequenceEvent(g(), f, event, 1);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(Timer(f, i).output.count, 9) << i;
    EXPECT_EQ(Timer(f, i).outputSide, 1) << i;
  }
  // The chord opens one above its output length, so the first step brings it down to exactly that
  // length.
  K::OnSequenceEvent(g(), f, 101, 0);
  EXPECT_EQ(View(f).chordRecord.output.count, View(f).chordRecord.outputLength + 1);
  // Ids between and beyond arm nothing.
  GuestAddr other = Kind08();
  K::ConfigureSequences(g(), other);
  // 102 and 299 sit at the edges of the gap between the two id groups, and 304 is the first id
  // past the second.
  for (int32_t event : {102, 299, 304}) K::OnSequenceEvent(g(), other, event, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Timer(other, i).output.count, 0) << i;
  EXPECT_EQ(View(other).chordRecord.output.count, 0);
}

// Trigger 1 is asked before trigger 0. Member 0 feeds trigger 1 and the chord feeds trigger 0, and
// a trigger that fires closes its own source while leaving the other open.
TEST_F(Kind08ClassTest, TriggerOneNeedsTheOptionBitAndFallsToTriggerZero) {
  GuestAddr f = Kind08();
  // Unarmed: both slots asked, nothing starts.
  open_gates_ = {0, 1};
  EXPECT_EQ(K::TryTriggers01(g(), f), 0u);
  EXPECT_EQ(GatesAsked(), (std::vector<uint32_t>{1, 0}));
  // Member 0 armed with bit 0x02 and the chord armed: without +1178's bit 0x80, trigger 0.
  Timer(f, 0).output.count = 9;
  Timer(f, 0).buttonFlags = 0x02;
  View(f).chordRecord.output.count = 9;
  Options(0);
  slot_calls_.clear();
  EXPECT_EQ(K::TryTriggers01(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotSpecialT0});
  EXPECT_EQ(View(f).chordRecord.output.count, 0);
  EXPECT_EQ(Timer(f, 0).output.count, 9);
  // With the bit: trigger 1, no facing copied.
  Options(0x80);
  // The side differs from the fighter's facing of 0, so an unwanted copy would show up as 1.
  Timer(f, 0).outputSide = 1;
  slot_calls_.clear();
  EXPECT_EQ(K::TryTriggers01(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotSpecialT1});
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(Timer(f, 0).output.count, 0);
  // A refused trigger stays ready.
  Timer(f, 0).output.count = 9;
  Timer(f, 0).buttonFlags = 0x02;
  open_gates_ = {};
  EXPECT_EQ(K::TryTriggers01(g(), f), 0u);
  EXPECT_EQ(Timer(f, 0).output.count, 9);
}

TEST_F(Kind08ClassTest, TriggersFiveFourAndThreeCopyTheFacingAfterTheSlot) {
  struct Case {
    int member;
    uint32_t slot;
    bool copies;
  };
  for (const Case& c : {Case{3, K::kSlotSpecialT5, true}, Case{2, K::kSlotSpecialT4, true},
                        Case{1, K::kSlotSpecialT3, false}}) {
    SCOPED_TRACE(c.slot);
    GuestAddr f = Kind08();
    Timer(f, c.member).output.count = 9;
    Timer(f, c.member).outputSide = 1;
    // All three gates are open, so the armed member alone decides which slot runs.
    open_gates_ = {3, 4, 5};
    int facing_in_slot = -1;
    // Reads the facing from inside the slot: it must still be 0 there, though the member's side is
    // 1. The slot answers 0 and the routine still returns 1, so that answer is not what decides
    // the result.
    AnswerWith(c.slot, [&](GuestAddr a) {
      facing_in_slot = Body(a).facing;
      return 0u;
    });
    slot_calls_.clear();
    EXPECT_EQ(K::TryTriggers345(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{c.slot});
    EXPECT_EQ(facing_in_slot, 0);
    EXPECT_EQ(Body(f).facing, c.copies ? 1 : 0);
    EXPECT_EQ(Timer(f, c.member).output.count, 0);
  }
}

// The sources are tried in order: trigger 6, pressed bit 0x100, pressed bit 0x200. After each slot
// the routine reads the command back; 26 sends it to the next source, and another value ends it
// with 1.
TEST_F(Kind08ClassTest, TriggerSixGoesOnWhileTheCommandReads26) {
  auto to26 = [&](GuestAddr a) {
    F(a).object.actor.command = 26;
    return 0u;
  };
  GuestAddr f = Kind08();
  Timer(f, 4).output.count = 9;
  Timer(f, 4).outputSide = 1;
  open_gates_ = {6};
  AnswerWith(K::kSlotSpecialT6, to26);
  AnswerWith(K::kSlotSpecialBit100, [&](GuestAddr a) {
    F(a).object.actor.command = 40;
    return 0u;
  });
  // Both input bits are pressed, yet the 0x200 slot must not run, because the 0x100 slot leaves
  // the command at 40.
  F(f).input.pad.pressed = 0x300;
  EXPECT_EQ(K::TryTrigger6OrInputBits(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{K::kSlotSpecialT6, K::kSlotSpecialBit100}));
  // The member is closed and its side copied even though trigger 6 left the command at 26.
  EXPECT_EQ(Timer(f, 4).output.count, 0);
  EXPECT_EQ(Body(f).facing, 1);
  // Every source leaving 26: all three tried, then 0.
  AnswerWith(K::kSlotSpecialBit100, to26);
  AnswerWith(K::kSlotSpecialBit200, to26);
  Timer(f, 4).output.count = 9;
  slot_calls_.clear();
  EXPECT_EQ(K::TryTrigger6OrInputBits(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{K::kSlotSpecialT6, K::kSlotSpecialBit100,
                                                K::kSlotSpecialBit200}));
  // A trigger that starts a special of its own ends the routine.
  answers_.erase(K::kSlotSpecialT6);
  Timer(f, 4).output.count = 9;
  // The part before left 26 here. Without this write the routine would read it after the slot and
  // go on to the input bits.
  F(f).object.actor.command = 0;
  slot_calls_.clear();
  EXPECT_EQ(K::TryTrigger6OrInputBits(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotSpecialT6});
}

TEST_F(Kind08ClassTest, TheStepRunsEveryMemberWithTheInputs) {
  GuestAddr f = Kind08();
  K::ConfigureSequences(g(), f);
  // Event 100 opens member 0, which the kind-byte set-up leaves alone, so all five timers are open
  // before the step.
  for (int32_t event : {100, 300, 301, 302, 303}) K::OnSequenceEvent(g(), f, event, 0);
  K::OnSequenceEvent(g(), f, 101, 0);
  K::StepSequences(g(), f);
  // Each open window counted down once.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Timer(f, i).output.count, 8) << i;
  EXPECT_EQ(View(f).chordRecord.output.count, View(f).chordRecord.outputLength);
}

}  // namespace
}  // namespace qf::test
