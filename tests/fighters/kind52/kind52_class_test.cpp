// The kind-52 class's construction, set-up, command dispatch and action starts, and its sequence
// members: their arming by event, their stepping, and their consumption on the ground and in the
// air.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind52/fighter_kind52.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind52;

// Builds a kind-52 fighter in guest memory and takes it through construction, set-up, command
// dispatch, action starts and its sequence members. A member is pending while its count is not
// zero: a sequence event or Ready arms it, and the ground or air check then needs its gate open,
// calls the slot of a move and clears the count. The tests read the recorded slot calls rather
// than the moves' results, so slot_calls_ has to be cleared before a step whose calls are compared
// alone.
class Kind52ClassTest : public KindFighterTest {
 protected:
  Kind52ClassTest() { HearSoundEffects(); }
  // Construct writes the class's own table address into the first word, so vtable_ must be stored
  // after it; the other way round, slot calls would not go through the fixture's table.
  GuestAddr Kind52() {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  K& View(GuestAddr f) { return g().ref<K>(f); }
  // Takes a pointer to member so that a case table can name its timer, and returns a live
  // reference: writing through it changes the fighter itself.
  SequenceTimer& Timer(GuestAddr f, SequenceTimer K::*member) { return View(f).*member; }
  // Arms a member without an event. The count of 3 differs from the 9 an event leaves, so reading
  // 3 later shows that nothing consumed or re-armed it. The bits choose the move, and the side is
  // the facing it may give.
  void Ready(GuestAddr f, SequenceTimer K::*member, uint8_t bits, uint8_t side) {
    Timer(f, member).output.count = 3;
    Timer(f, member).buttonFlags = bits;
    Timer(f, member).outputSide = side;
  }
  // Bits 0 and 1 stand for member 0's two air moves, and bit 2 for the move that 4L and 4R share.
  bool Used(GuestAddr f, uint32_t bit) { return (F(f).flagWord & (1u << bit)) != 0; }
};

// The block starts as junk, so a field the constructor fails to write shows up as a wrong value
// instead of a lucky zero.
TEST_F(Kind52ClassTest, TheConstructorBuildsTheHandleAndTheEightMembersInAJunkBlock) {
  GuestAddr f = JunkBlock(sizeof(K));
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), K::kVTable);
  EXPECT_EQ(HandleGet(g(), AddrOf(f, &K::handle)), 0u);
  struct Timed {
    SequenceTimer K::*member;
    GuestAddr table;
  };
  // Six timers and the two press records below make up the eight members. specialTimer3 stands
  // before specialTimer2, and groupTimer7 before groupTimer6, as in the stepping test.
  const Timed timers[] = {{&K::specialTimer0, 0x82089A90}, {&K::specialTimer1, 0x82089A94},
                          {&K::specialTimer3, 0x820FFBA4}, {&K::specialTimer2, 0x8228D0E0},
                          {&K::groupTimer7, 0x820A9218},   {&K::groupTimer6, 0x82089A94}};
  for (const Timed& t : timers) {
    EXPECT_EQ(Timer(f, t.member).vtable, t.table);
    EXPECT_EQ(Timer(f, t.member).kind, 0);
    EXPECT_EQ(Timer(f, t.member).output.count, 0);
  }
  // The two records have different masks, 8 and 4, but ask for the same four presses.
  EXPECT_EQ(View(f).specialRecordL.mask, 8u);
  EXPECT_EQ(View(f).specialRecordL.pressesRequired, 4);
  EXPECT_EQ(View(f).specialRecordR.mask, 4u);
  EXPECT_EQ(View(f).specialRecordR.pressesRequired, 4);
  EXPECT_EQ(F(f).flagWord, 0u);  // the base's fields not written read as zero
  ExpectJunkTailUntouched(f, sizeof(K));
}

TEST_F(Kind52ClassTest, InitSetsTheRecordsAndScaleThenTheBase) {
  GuestAddr f = Kind52();
  F(f).object.actor.slot = 3;
  // A scale the set-up cannot leave by chance: reading 256 afterwards proves that it was written.
  Body(f).scale = 77;
  RunAt(kKind52Inits[0].address, f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82015FC0u);
  EXPECT_EQ(F(f).animations, 0x8229C098u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 3);  // InitFighterBase ran
}

TEST_F(Kind52ClassTest, TheDispatchRoutesItsCommandsAnd38AndTheRestToTheBase) {
  GuestAddr f = Kind52();
  struct Case {
    uint8_t command;
    uint32_t slot;
  };
  // Slot numbers do not follow command numbers (35 goes to 264 but 43 to 257), so each pair is
  // listed.
  const Case cases[] = {{35, 264}, {36, 260}, {37, 258}, {39, 259},
                        {40, 261}, {41, 262}, {42, 263}, {43, 257}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    slot_calls_.clear();
    F(f).object.actor.command = c.command;
    // An arbitrary answer: finding it in r3 afterwards shows that the dispatch hands back the
    // slot's result unchanged.
    AnswerConst(c.slot, 0x2345);
    ctx().r3.u64 = f;
    K::DispatchCommand(ctx(), base());
    EXPECT_EQ(ctx().r3.u64, 0x2345u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{c.slot});
  }
  // 38 lies inside the range but is the base's; 44 and above answer 1 there and run nothing.
  for (uint8_t command : {uint8_t(38), uint8_t(44), uint8_t(255)}) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    ctx().r3.u64 = f;
    K::DispatchCommand(ctx(), base());
    EXPECT_EQ(ctx().r3.u64, 1u) << int(command);
    EXPECT_TRUE(SlotOrder().empty()) << int(command);
  }
}

// Each start runs on a fighter already in mid-action, so a word expected as 0 has to be cleared by
// the start and one expected at its seed has to be left alone.
TEST_F(Kind52ClassTest, TheActionStartsSetTheirWords) {
  constexpr int32_t M = kMidAction;
  // Seeds the action timer and the draw layer. A case that expects timer 77 says the start leaves
  // it, while 0 says the start resets it.
  constexpr int16_t kKept = 77;
  struct Case {
    GuestAddr address;
    bool before;
    int32_t sequence;
    uint8_t command;
    int32_t vx, vy, ax, ay, w44, push;
    int16_t timer;
    bool keepsLayer;
    int32_t sound;
  };
  // Speeds are 16.16 fixed point: in the row for 217, -0x4000 is -0.25 and 0x3800 is 0.21875.
  // Sequences 218 and 219 share command 37 and the x speed 8.0, and differ in the w44 word, 10
  // against 18. Only 217 expects the mid-action push to survive.
  const Case cases[] = {
      {0x8255B7B0, false, 218, 37, Fixed16(8), 0, 0, 0, 10, 0, kKept, false, -1},
      {0x8255B838, false, 219, 37, Fixed16(8), 0, 0, 0, 18, 0, kKept, false, -1},
      {0x8255B8C0, false, 221, 39, Fixed16(8), 0, 0, 0, 0, 0, 0, false, 887},
      // 217 calls slot 110 after the draw order and keeps +172.
      {0x8255B9F8, true, 217, 36, Fixed16(8), -Fixed16(10), -0x4000, 0x3800, 0, M, 0, false, -1},
      {0x8255BAA0, false, 225, 40, Fixed16(1), -Fixed16(6), 0, 0x4000, 0, 0, kKept, false, -1},
      // 220 starts sequence 220 with the common command 2.
      {0x8255BB38, false, 220, 2, 0, 0, 0, 0, 0, 0, kKept, false, -1},
      {0x8255BDA8, false, 64, 35, 0, 0, 0, 0, 0, 0, kKept, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    QuietCooldowns();
    GuestAddr f = Kind52();
    SetMidAction(f);
    Body(f).actionTimer = kKept;
    Body(f).drawLayer = kKept;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.sequence, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).acceleration[2], c.w44);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.push);
    EXPECT_EQ(Body(f).actionTimer, c.timer);
    // Every start but sequence 64 replaces the seeded layer with the biased one; 64 must still
    // show 77.
    EXPECT_EQ(Body(f).drawLayer, c.keepsLayer ? kKept : AdjustDrawBias(g(), f, 16));
    // A sound of -1 means none, so the number played must stay the same; otherwise it grows by
    // exactly one.
    ASSERT_EQ(Played().size(), played + (c.sound >= 0 ? 1 : 0));
    if (c.sound >= 0) {
      EXPECT_EQ(Played().back().id, c.sound);
    }
  }
}

TEST_F(Kind52ClassTest, EventsArmTheirMembersAnd500AsksItsSlot) {
  GuestAddr f = Kind52();
  K::OnSequenceEvent(g(), f, 100, 1);
  // An event leaves a timer's count at 9, and its value becomes the output side.
  EXPECT_EQ(View(f).specialTimer0.output.count, 9);
  EXPECT_EQ(View(f).specialTimer0.outputSide, 1);
  K::OnSequenceEvent(g(), f, 104, 0);
  EXPECT_EQ(View(f).specialTimer1.output.count, 9);
  K::OnSequenceEvent(g(), f, 106, 1);
  EXPECT_EQ(View(f).specialTimer2.output.count, 9);
  // 102 primes 4L for a value byte other than 0 and 4R otherwise (a value of 0x100 has none).
  K::OnSequenceEvent(g(), f, 102, 0x100);
  // A primed press record holds 2, not the 9 of a timer.
  EXPECT_EQ(View(f).specialRecordR.output.count, 2);
  EXPECT_EQ(View(f).specialRecordL.output.count, 0);
  K::OnSequenceEvent(g(), f, 102, 1);
  EXPECT_EQ(View(f).specialRecordL.output.count, 2);
  EXPECT_TRUE(SlotOrder().empty());
  K::OnSequenceEvent(g(), f, 500, 0);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotEvent500});
  slot_calls_.clear();
  // The code just below 500 has no row of its own and must not reach the slot, so 500 is matched
  // exactly.
  K::OnSequenceEvent(g(), f, 499, 0);
  EXPECT_TRUE(SlotOrder().empty());
}

// Construction leaves both kinds at 0, and in that state events 300 and 301 are dropped, not
// stored for later. Once SetSequenceKinds has made them 3 the same codes arm, even with a value of
// 0.
TEST_F(Kind52ClassTest, Members300And301TakeTheirEventsOnlyAfterTheKindsAreSet) {
  GuestAddr f = Kind52();
  K::OnSequenceEvent(g(), f, 300, 1);
  K::OnSequenceEvent(g(), f, 301, 1);
  EXPECT_EQ(View(f).groupTimer7.output.count, 0);
  EXPECT_EQ(View(f).groupTimer6.output.count, 0);
  K::SetSequenceKinds(g(), f);
  EXPECT_EQ(View(f).groupTimer7.kind, 3);
  EXPECT_EQ(View(f).groupTimer6.kind, 3);
  K::OnSequenceEvent(g(), f, 300, 1);
  K::OnSequenceEvent(g(), f, 301, 0);
  EXPECT_EQ(View(f).groupTimer7.output.count, 9);
  EXPECT_EQ(View(f).groupTimer6.output.count, 9);
}

TEST_F(Kind52ClassTest, TheMembersStepInAddressOrder) {
  GuestAddr f = Kind52();
  for (auto m : {&K::specialTimer0, &K::specialTimer1, &K::specialTimer3, &K::specialTimer2,
                 &K::groupTimer7, &K::groupTimer6})
    WatchTimer(AddrOf(f, m));
  F(f).input.source = 1;
  K::StepSequenceMembers(g(), f);
  // Comparing the whole list catches a member stepped twice or left out as well as a wrong order.
  EXPECT_EQ(stepped_,
            (std::vector<GuestAddr>{AddrOf(f, &K::specialTimer0), AddrOf(f, &K::specialTimer1),
                                    AddrOf(f, &K::specialTimer3), AddrOf(f, &K::specialTimer2),
                                    AddrOf(f, &K::groupTimer7), AddrOf(f, &K::groupTimer6)}));
}

// Arming stores the side inverted and the ground check inverts it again, so the fighter ends up
// facing as the event's value says. Value 0 gives facing 0, while 1 and 5 both give 1. Dropping
// either inversion alone would turn the move round.
TEST_F(Kind52ClassTest, Event105IsInvertedAndTheGroundCheckInvertsItBack) {
  open_gates_ = {3};
  for (auto [value, facing] : {std::pair{0u, 0}, {1u, 1}, {5u, 1}}) {
    SCOPED_TRACE(value);
    GuestAddr f = Kind52();
    // Neither expected facing is 9, so the check must have written the byte.
    Body(f).facing = 9;
    K::OnSequenceEvent(g(), f, 105, value);
    slot_calls_.clear();
    EXPECT_EQ(K::TryGroundSpecial(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove3});
    EXPECT_EQ(Body(f).facing, facing);
    EXPECT_EQ(View(f).specialTimer3.output.count, 0);
  }
}

TEST_F(Kind52ClassTest, TheGroundCheckConsumesMembers0And1WithoutAMove) {
  // All four gates are open, so the member made ready is what decides the outcome.
  open_gates_ = {0, 1, 2, 3};
  struct Case {
    const char* name;
    SequenceTimer K::*member;
    uint8_t bits;
    uint32_t slot;  // 0: none
    uint8_t facing;
  };
  // With bits 3 both moves are asked for and bit 1's wins. With no bits, members 0 and 1 are still
  // consumed and the check answers 1 though no slot is called, so a caller cannot take 1 to mean
  // that a move began.
  const Case cases[] = {
      {"0 bit 1", &K::specialTimer0, 3, K::kSlotMove0Bit1, 1},
      {"0 bit 0", &K::specialTimer0, 1, K::kSlotMove0Bit0, 1},
      {"0 none", &K::specialTimer0, 0, 0, 1},
      // Member 1 keeps the facing byte.
      {"1 bit 1", &K::specialTimer1, 2, K::kSlotMove1Bit1, 7},
      {"1 bit 0", &K::specialTimer1, 1, K::kSlotMove1Bit0, 7},
      {"1 none", &K::specialTimer1, 0, 0, 7},
      {"2 bit 1", &K::specialTimer2, 2, K::kSlotMove2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind52();
    Body(f).facing = 7;
    Ready(f, c.member, c.bits, 1);
    slot_calls_.clear();
    EXPECT_EQ(K::TryGroundSpecial(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), c.slot ? std::vector<uint32_t>{c.slot} : std::vector<uint32_t>{});
    EXPECT_EQ(Body(f).facing, c.facing);
    EXPECT_EQ(Timer(f, c.member).output.count, 0);
  }
  // Members 2 and 3 without bit 1 stay pending, and a closed gate leaves its member.
  GuestAddr f = Kind52();
  Ready(f, &K::specialTimer2, 1, 0);
  Ready(f, &K::specialTimer3, 1, 0);
  EXPECT_EQ(K::TryGroundSpecial(g(), f), 0u);
  EXPECT_EQ(View(f).specialTimer2.output.count, 3);
  EXPECT_EQ(View(f).specialTimer3.output.count, 3);
  // Only member 1's gate is open now. Member 0 is ready but its gate is shut, so its count stays
  // at 3 and the check answers 0.
  open_gates_ = {1};
  Ready(f, &K::specialTimer0, 2, 0);
  EXPECT_EQ(K::TryGroundSpecial(g(), f), 0u);
  EXPECT_EQ(View(f).specialTimer0.output.count, 3);
}

TEST_F(Kind52ClassTest, Member4LWinsOver4RAndOnlyOneIsConsumed) {
  GuestAddr f = Kind52();
  for (bool air : {false, true}) {
    SCOPED_TRACE(air);
    // The same move has gate 4 on the ground and gate 5 in the air.
    open_gates_ = {air ? 5u : 4u};
    F(f).flagWord = 0;
    // Value 1 primes 4L and value 0 primes 4R, which leaves both pending at once.
    K::OnSequenceEvent(g(), f, 102, 1);
    K::OnSequenceEvent(g(), f, 102, 0);
    Body(f).facing = 1;
    slot_calls_.clear();
    EXPECT_EQ(air ? K::TryAirSpecial(g(), f) : K::TryGroundSpecial(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove4});
    EXPECT_EQ(Body(f).facing, 0);
    EXPECT_EQ(View(f).specialRecordL.output.count, 0);
    EXPECT_EQ(View(f).specialRecordR.output.count, 2);
    EXPECT_EQ(Used(f, 2), air);
    // Both records share used flag 2, which 4L's start has just set. Without this reset the air
    // check would discard 4R instead of starting it.
    if (air) F(f).flagWord = 0;
    EXPECT_EQ(air ? K::TryAirSpecial(g(), f) : K::TryGroundSpecial(g(), f), 1u);
    EXPECT_EQ(Body(f).facing, 1);
    EXPECT_EQ(View(f).specialRecordR.output.count, 0);
  }
}

TEST_F(Kind52ClassTest, TheAirCheckStartsEachMoveOnceAndDiscardsAUsedOne) {
  // Gate 0 lets member 0 through and gate 5 the two press records.
  open_gates_ = {0, 5};
  GuestAddr f = Kind52();
  Ready(f, &K::specialTimer0, 3, 1);
  EXPECT_EQ(K::TryAirSpecial(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove0Bit1});
  EXPECT_TRUE(Used(f, 1));
  EXPECT_EQ(Body(f).facing, 1);
  // Bit 1's move used: bit 0's starts.
  Ready(f, &K::specialTimer0, 3, 0);
  slot_calls_.clear();
  EXPECT_EQ(K::TryAirSpecial(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove0Bit0});
  EXPECT_TRUE(Used(f, 0));
  // Both used: the input is discarded, nothing starts.
  Ready(f, &K::specialTimer0, 3, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::TryAirSpecial(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(View(f).specialTimer0.output.count, 0);
  // The discarded input carried side 1, yet the facing stays 0: input that starts nothing does not
  // turn the fighter.
  EXPECT_EQ(Body(f).facing, 0);
  // 4L's move used: 4L and 4R are discarded and member 0 is tried after them.
  F(f).flagWord = 1u << 2;
  // Setting the flag word to bit 2 alone also cleared bits 0 and 1, so member 0's bit 0 move is
  // free to start again below.
  K::OnSequenceEvent(g(), f, 102, 1);
  K::OnSequenceEvent(g(), f, 102, 0);
  Ready(f, &K::specialTimer0, 1, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::TryAirSpecial(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove0Bit0});
  EXPECT_EQ(View(f).specialRecordL.output.count, 0);
  EXPECT_EQ(View(f).specialRecordR.output.count, 0);
  // Under the repeat option the used flags read clear: the move starts again.
  State().profile.flagWord = uint16_t(State().profile.flagWord | ProfileRecord::kOptionNoFlagTest);
  // Flag 0 is still set by the start just before, so only the option can let this one through.
  Ready(f, &K::specialTimer0, 1, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::TryAirSpecial(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMove0Bit0});
}

}  // namespace
}  // namespace qf::test
