/*
 * Checks how declared class tables are joined to guest virtual tables, and how the runtime hands
 * out its own guest data. A test writes image words, runs a binding pass through Bind, then
 * compares the report's counts with what the guest words hold and what calls through them return.
 * Image tables stay where they are and the addresses in their words get answered; run-time tables
 * are laid out in the runtime's data range from a base plus rows. The pass reads the image as it
 * stands, so words and fakes must be in place before it runs.
 */
#include "rex/ppc/class_table.h"

#include <gtest/gtest.h>

#include <array>

#include "rex/runtime.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

using rex::ClassTable;
using rex::GuestAddr;
using rex::SlotRow;

// The three routines differ only in their result, so the number a call returns tells which row won
// the slot.
uint32_t Seven(rex::Guest) {
  return 7;
}
uint32_t Eight(rex::Guest) {
  return 8;
}
uint32_t Nine(rex::Guest) {
  return 9;
}

constexpr GuestAddr kImageTable = 0x82008000;
constexpr GuestAddr kBaseTable = 0x82008100;

// Slots are word indexes: these rows concern the words at 0x82008004 and 0x8200800C.
constexpr SlotRow kImageRows[] = {QF_SLOT(1, Seven), QF_SLOT(3, Eight)};
constexpr ClassTable kImageClass{.name = "Image", .image = kImageTable, .rows = kImageRows};
// A second class of the same image table that would answer slot 3 with another routine.
constexpr SlotRow kRivalRows[] = {QF_SLOT(3, Nine)};
constexpr ClassTable kRivalClass{.name = "Rival", .image = kImageTable, .rows = kRivalRows};

// An image table naming the guest routine of slot 2 by address.
constexpr SlotRow kNamedRows[] = {QF_SLOT_ADDRESS(2, 0x82400010)};
constexpr ClassTable kNamedClass{.name = "Named", .image = kImageTable, .rows = kNamedRows};

constexpr SlotRow kOwnRows[] = {QF_SLOT(2, Nine), QF_SLOT_ADDRESS(4, 0x82400010)};
// Six slots over four base words: slot 2 replaces a copied word, slot 4 lies past the base, and
// slot 5 has no source and stays 0.
constexpr ClassTable kOwnClass{
    .name = "Own", .slots = 6, .baseImage = kBaseTable, .baseSlots = 4, .rows = kOwnRows};
// Built on the declared table above, listed before it: the pass lays the base out first.
constexpr SlotRow kDerivedRows[] = {QF_SLOT(0, Seven)};
constexpr ClassTable kDerivedClass{
    .name = "Derived", .slots = 8, .base = &kOwnClass, .rows = kDerivedRows};
// One good row, a second row for the same slot, and slot 5 in a table of four: one each of bound,
// clash and unbound.
constexpr SlotRow kFaultyRows[] = {QF_SLOT(1, Seven), QF_SLOT(1, Eight), QF_SLOT(5, Nine)};
constexpr ClassTable kFaultyClass{.name = "Faulty", .slots = 4, .rows = kFaultyRows};

class ClassTableTest : public GuestTest {
 protected:
  // Reads the slot's word from guest memory and calls that address, so both the table word and the
  // routine registered for it must be right. Slot 3 is at byte 12.
  uint32_t CallSlot(GuestAddr table, uint32_t slot) {
    return rex::CallGuest<uint32_t>(g(), g().u32(table + 4 * slot));
  }
  rex::ClassBindReport Bind(std::initializer_list<const ClassTable*> tables) {
    // The span views the initializer list's own array, which lasts only for the call. The pass
    // sees the classes in the order listed.
    return rex::BindClassTables(base(), std::span(tables.begin(), tables.size()));
  }
};

TEST_F(ClassTableTest, ImageWordsAnswerTheirRowsAndAWordAnsweredAlreadyKeepsTheFirst) {
  image().VTable(kImageTable, {0x82410000, 0x82410004, 0, 0x82410008});
  Fake(0x82410008, [](rex::Guest g) { g.ctx.r3.u64 = 1; });  // answered before the pass
  rex::ClassBindReport r = Bind({&kImageClass, &kRivalClass});
  EXPECT_EQ(CallSlot(kImageTable, 1), 7u);
  EXPECT_EQ(CallSlot(kImageTable, 3), 1u);  // the fake came first
  EXPECT_EQ(r.bound, 1u);
  EXPECT_EQ(r.clashes, 2u);  // slot 3 of both classes
  EXPECT_EQ(r.unbound, 0u);
  EXPECT_TRUE(rex::Answered(0x82410004));
  // Slot 0 holds a routine address but no row names it, so the pass leaves it unanswered.
  EXPECT_FALSE(rex::Answered(0x82410000));
  EXPECT_FALSE(rex::Answered(0));
  // Logged once per word, however often the pass runs.
  Bind({&kImageClass, &kRivalClass});
  EXPECT_EQ(logs().Count("0x82410008 is answered by another routine"), 1u);
}

TEST_F(ClassTableTest, TwoClassesOfOneWordKeepTheFirstDeclared) {
  // With no fake in the way, Image is listed first and its Eight takes 0x82410008; Rival's Nine
  // for that word is the single clash.
  image().VTable(kImageTable, {0, 0x82410004, 0, 0x82410008});
  rex::ClassBindReport r = Bind({&kImageClass, &kRivalClass});
  EXPECT_EQ(CallSlot(kImageTable, 3), 8u);
  EXPECT_EQ(r.clashes, 1u);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("class Rival slot 3"), std::string::npos) << r.problems[0];
}

TEST_F(ClassTableTest, AnImageWordOfZeroIsReportedNotBound) {
  // No table was written, so the words of both rows read 0 and there is no address to answer.
  rex::ClassBindReport r = Bind({&kImageClass});
  EXPECT_EQ(r.bound, 0u);
  EXPECT_EQ(r.unbound, 2u);
  EXPECT_EQ(logs().Count("class Image"), 0u);  // only clashes are logged
}

TEST_F(ClassTableTest, AnImageRowByAddressChecksTheWordAndLeavesItAlone) {
  // The word agrees: bound, and nothing is registered for it.
  image().VTable(kImageTable, {0, 0, 0x82400010});
  rex::ClassBindReport agrees = Bind({&kNamedClass});
  EXPECT_EQ(agrees.bound, 1u);
  EXPECT_EQ(agrees.clashes + agrees.unbound, 0u);
  EXPECT_FALSE(rex::Answered(0x82400010));
  // The word holds another routine: a clash, logged once with both addresses, the word kept.
  image().U32(kImageTable + 8, 0x82400020);
  rex::ClassBindReport differs = Bind({&kNamedClass});
  EXPECT_EQ(differs.bound, 0u);
  EXPECT_EQ(differs.clashes, 1u);
  ASSERT_EQ(differs.problems.size(), 1u);
  EXPECT_NE(differs.problems[0].find("class Named slot 2: the image holds 0x82400020 where the "
                                     "class names 0x82400010"),
            std::string::npos)
      << differs.problems[0];
  EXPECT_EQ(g().u32(kImageTable + 8), 0x82400020u);
  Bind({&kNamedClass});
  EXPECT_EQ(logs().Count("the image holds 0x82400020"), 1u);
  // The word is 0: reported, not a clash.
  image().U32(kImageTable + 8, 0);
  rex::ClassBindReport zero = Bind({&kNamedClass});
  EXPECT_EQ(zero.unbound, 1u);
  EXPECT_EQ(zero.clashes, 0u);
}

TEST_F(ClassTableTest, RunTimeTablesCopyTheirBaseThenTheRowsAndBasesComeFirst) {
  // Own copies only four words and fills slot 4 from a row, so the fifth word here, 0x82400014, is
  // expected in neither table.
  image().VTable(kBaseTable, {0x82400000, 0x82400004, 0x82400008, 0x8240000C, 0x82400014});
  rex::ClassBindReport r = Bind({&kDerivedClass, &kOwnClass});
  EXPECT_EQ(r.unbound + r.clashes, 0u);
  GuestAddr own = rex::ClassTableAddress(kOwnClass);
  GuestAddr derived = rex::ClassTableAddress(kDerivedClass);
  ASSERT_NE(own, 0u);
  ASSERT_NE(derived, 0u);
  EXPECT_GE(own, rex::kRuntimeDataBegin);
  EXPECT_LT(derived, rex::kRuntimeDataEnd);
  // Four base words, the host row at 2, the guest routine at 4, 0 past the base's four.
  EXPECT_EQ(g().u32(own + 0), 0x82400000u);
  EXPECT_EQ(g().u32(own + 4), 0x82400004u);
  EXPECT_EQ(CallSlot(own, 2), 9u);
  EXPECT_EQ(g().u32(own + 12), 0x8240000Cu);
  EXPECT_EQ(g().u32(own + 16), 0x82400010u);
  EXPECT_EQ(g().u32(own + 20), 0u);
  // The derived table: its own row, then the declared base's six words, then 0.
  EXPECT_EQ(CallSlot(derived, 0), 7u);
  // Slot 0 is left out because Derived's own row replaces it. Slot 2 must match too: the copy
  // carries the address of Own's host routine.
  for (uint32_t slot = 1; slot < 6; ++slot) {
    EXPECT_EQ(g().u32(derived + 4 * slot), g().u32(own + 4 * slot)) << slot;
  }
  EXPECT_EQ(g().u32(derived + 24), 0u);
  // A table's one host routine has one guest address.
  EXPECT_EQ(g().u32(derived), rex::HostRoutineAddress(&rex::GuestEntry<&Seven>));
}

TEST_F(ClassTableTest, APassAgainTakesTheBaseWrittenSinceInPlaceAndTheHeapIsUntouched) {
  uint64_t heap_before = heap().bytes_in_use();
  Bind({&kOwnClass});
  GuestAddr own = rex::ClassTableAddress(kOwnClass);
  // The base image is still empty on the first pass, so the copied slot 0 is 0.
  EXPECT_EQ(g().u32(own), 0u);
  image().VTable(kBaseTable, {0x82400000});
  Bind({&kOwnClass});
  EXPECT_EQ(rex::ClassTableAddress(kOwnClass), own);
  EXPECT_EQ(g().u32(own), 0x82400000u);
  // The base's slot 2 is still 0, so a pass that copied the base over the rows would lose Nine
  // here.
  EXPECT_EQ(CallSlot(own, 2), 9u);
  EXPECT_EQ(heap().bytes_in_use(), heap_before);
}

TEST_F(ClassTableTest, ARowPastTheTableOrTwoRowsOfOneSlotAreReportedAndTheFirstKept) {
  rex::ClassBindReport r = Bind({&kFaultyClass});
  EXPECT_EQ(r.bound, 1u);
  EXPECT_EQ(r.clashes, 1u);
  EXPECT_EQ(r.unbound, 1u);
  EXPECT_EQ(CallSlot(rex::ClassTableAddress(kFaultyClass), 1), 7u);
}

TEST_F(ClassTableTest, ATableNotLaidOutAnswersZeroAndAnImageTableItsAddress) {
  EXPECT_EQ(rex::ClassTableAddress(kFaultyClass), 0u);
  EXPECT_EQ(rex::ClassTableAddress(g(), kImageClass), kImageTable);
}

// Counts runs of the fill routine across calls; the test resets it first, since a global outlives
// a single test.
int g_fills = 0;
void FillBlock(rex::Guest g, GuestAddr block) {
  ++g_fills;
  // Writes only the second word, so the words around it show whether the block was zeroed.
  g.set_u32(block + 4, 0xCAFE);
}
constexpr rex::DataBlock kBlock{.name = "test block", .bytes = 64, .fill = &FillBlock};

TEST_F(ClassTableTest, ADataBlockIsZeroedFilledOnceAndKeptForTheRuntime) {
  g_fills = 0;
  GuestAddr b = rex::DataBlockAddress(g(), kBlock);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(b % 16, 0u);
  EXPECT_EQ(g().u32(b), 0u);
  EXPECT_EQ(g().u32(b + 4), 0xCAFEu);
  EXPECT_EQ(g().u32(b + 60), 0u);
  EXPECT_EQ(rex::DataBlockAddress(g(), kBlock), b);
  EXPECT_EQ(g_fills, 1);
}

TEST_F(ClassTableTest, TheRuntimesOwnDataRefusesWhatDoesNotFit) {
  rex::RuntimeData& data = runtime().data();
  GuestAddr a = data.Allocate(16, 16);
  ASSERT_NE(a, 0u);
  // The first 16 bytes are already taken, so a request for the whole range cannot fit and gets 0.
  // The small request after it must still succeed: a refusal uses up no space.
  EXPECT_EQ(data.Allocate(rex::kRuntimeDataEnd - rex::kRuntimeDataBegin, 4), 0u);
  EXPECT_NE(data.Allocate(16, 16), 0u);
}

}  // namespace
}  // namespace qf::test
