// The kind-28 class: construction on kind 27's body in a used block, the init, the set-up and
// reset of its own members only, and the release of K4 and K5.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "fighters/kind27/fighter_kind27.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/collision/box_records.h"
#include "world/fighter_services/box_builders.h"

namespace qf::test {
namespace {

using K = FighterKind28;

class Kind28Test : public KindFighterTest {
 protected:
  GuestAddr Kind28() {
    GuestAddr f = NewKind(sizeof(FighterKind28));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  K& View(GuestAddr f) { return g().ref<FighterKind28>(f); }
  // The six timers of the kind, K0 .. K5.
  std::vector<SequenceTimer*> OwnTimers(GuestAddr f) {
    K& k = View(f);
    return {&k.timersK[0], &k.timersK[1], &k.timersK[2], &k.timersK[3], &k.k4, &k.k5};
  }
};

TEST_F(Kind28Test, ConstructionBuildsTheOwnMembersInAUsedBlock) {
  GuestAddr f = JunkBlock(sizeof(FighterKind28));
  EXPECT_EQ(K::Construct(g(), f), f);
  ExpectJunkTailUntouched(f, sizeof(FighterKind28));
  EXPECT_EQ(g().u32(f), 0x82254A20u);
  const GuestAddr tables[] = {0x82089A90, 0x820A9218, 0x82089A90,
                              0x82089A94, 0x82089A90, 0x82089A94};
  std::vector<SequenceTimer*> own = OwnTimers(f);
  for (size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(own[i]->vtable, tables[i]) << i;
    EXPECT_EQ(own[i]->kind, 0) << i;
    EXPECT_EQ(own[i]->padding87, 0) << i;  // never written: read as zero
  }
  for (const ChordRecord* c : {&View(f).chordA, &View(f).chordB}) {
    EXPECT_EQ(c->maskA, 256u);
    EXPECT_EQ(c->maskB, 512u);
    EXPECT_EQ(c->mode, 0);
    EXPECT_EQ(c->padding73[0], 0);
  }
  EXPECT_EQ(View(f).base.members[0].vtable, SequenceTimerVariantM0::kVTable);  // kind 27's body
}

TEST_F(Kind28Test, InitialiseStoresTheKindFieldsBeforeTheBaseInit) {
  GuestAddr f = Kind28();
  F(f).object.actor.slot = 3;
  Body(f).scale = 99;
  K::Initialise(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82016140u);
  EXPECT_EQ(F(f).animations, 0x822641D0u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 3);  // InitFighterBase ran
}

TEST_F(Kind28Test, SetUpAndResetTouchOnlyTheKindsOwnMembers) {
  GuestAddr f = Kind28();
  K::SetupSequenceModes(g(), f);
  std::vector<SequenceTimer*> own = OwnTimers(f);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i]->kind, i >= 4 ? 3 : 0) << i;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(View(f).base.members[i].kind, 0) << i;
  EXPECT_EQ(F(f).sequences[3].outputLength, 8);  // the base's sequences 4 and 5 in mode 8
  // Every member armed, then the reset: kind 27's stay armed (+1988 .. +2940), the own close.
  for (int i = 0; i < 8; ++i) View(f).base.members[i].output.count = 9;
  for (SequenceTimer* t : own) t->output.count = 9;
  View(f).chordA.output.count = 5;
  View(f).chordB.output.count = 5;
  K::ResetMembers(g(), f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g().s32(f + 1988 + 136 * uint32_t(i)), 9) << i;
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i]->output.count, 0) << i;
  EXPECT_EQ(View(f).chordA.output.count, 0);
  EXPECT_EQ(View(f).chordB.output.count, 0);
}

TEST_F(Kind28Test, K4GoesFirstWithItsFacingAndK5KeepsTheFacing) {
  GuestAddr f = Kind28();
  View(f).k4.output.count = 9;
  View(f).k4.outputSide = 1;
  View(f).k5.output.count = 9;
  View(f).k5.outputSide = 1;
  open_gates_ = {7, 8};
  EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{273});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(View(f).k4.output.count, 0);
  EXPECT_EQ(View(f).k5.output.count, 9);
  // Group 7 ready with K4 closed falls through to K5, whose move leaves the facing.
  Body(f).facing = 0;
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{274});
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(View(f).k5.output.count, 0);
  // Nothing armed: 0, nothing called.
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  // Kind 27's members of the same moves are not kind 28's.
  View(f).base.members[6].output.count = 9;
  EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), 0u);
}

TEST_F(Kind28Test, TheUpdateStepsOnlyTheOwnMembersInOrderEachWithTheInputReadAgain) {
  GuestAddr f = Kind28();
  std::vector<SequenceTimer*> own = OwnTimers(f);
  std::vector<GuestAddr> expected;
  for (uint32_t i = 0; i < K::kTimersA; ++i) {
    expected.push_back(f + offsetof(K, timersK) + i * sizeof(SequenceTimer));
  }
  expected.push_back(f + offsetof(K, k4));
  expected.push_back(f + offsetof(K, k5));
  for (size_t i = 0; i < own.size(); ++i) {
    WatchTimer(expected[i], [this, f, i] { F(f).input.pad.held = uint32_t(0x2000 + i + 1); });
  }
  // Kind 27's eight members stay idle.
  for (size_t i = 0; i < FighterKind27::kMembers; ++i) WatchTimer(f + Kind27Member(i));
  // During a stage event the control step only calls its hook: the words stay as set here.
  Event(1);
  F(f).input.source = 1;
  F(f).input.pad.held = 0x2000;
  K::UpdateFrame(g(), f);
  EXPECT_EQ(stepped_, expected);
  // Chord A before K0, chord B after K3 (their steps leave the input alone).
  EXPECT_EQ(View(f).chordA.current, 0x2000u);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i]->current, 0x2000 + i) << i;
  EXPECT_EQ(View(f).chordB.current, 0x2004u);
}

TEST_F(Kind28Test, EventsArmOrPrimeTheOwnMembers) {
  struct Case {
    int32_t event;
    uint32_t member;  // 0: none
    uint32_t bits;    // 0: a chord record primed
  };
  const uint32_t k0 = offsetof(K, timersK), t = sizeof(SequenceTimer);
  const Case cases[] = {{100, offsetof(K, chordA), 0},
                        {101, k0, 0x100},
                        {102, k0 + t, 0x100},
                        {103, k0 + t, 0x200},
                        {104, k0 + 2 * t, 0x200},
                        {105, k0 + 3 * t, 0x100},
                        {106, k0 + 3 * t, 0x200},
                        {107, offsetof(K, chordB), 0},
                        {300, offsetof(K, k4), 0x400},
                        {301, offsetof(K, k5), 0x400},
                        {108, 0, 0},
                        {299, 0, 0},
                        {99, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    GuestAddr f = Kind28(), twin = Kind28();
    for (GuestAddr x : {f, twin}) {
      for (SequenceTimer* s : OwnTimers(x)) s->kind = 2;  // every arming bit counts
    }
    K::OnSequenceEvent(g(), f, c.event, 1);
    Fighter::ResetSequenceCounter(g(), twin, uint32_t(c.event));
    if (c.member != 0 && c.bits != 0) {
      SequenceArmByKind(g(), twin + c.member, c.bits, 1, 9);
      EXPECT_EQ(g().ref<SequenceTimer>(f + c.member).output.count, 9);
    } else if (c.member != 0) {
      // Both counter words: the restart value (8 after construction) + 1.
      ChordRecord& r = g().ref<ChordRecord>(twin + c.member);
      r.output.count = 9;
      r.output.total = 9;
      EXPECT_EQ(g().ref<ChordRecord>(f + c.member).output.total, 9);
    }
    const uint32_t own = offsetof(K, chordA);
    EXPECT_EQ(std::memcmp(g().host(f + own), g().host(twin + own), sizeof(K) - own), 0);
  }
}

TEST_F(Kind28Test, TheSpecialCheckConsumesTheFirstPendingMemberInGateOrder) {
  GuestAddr f = Kind28();
  K& k = View(f);
  open_gates_ = {0, 1, 3, 4, 5, 6};
  auto gates = [&] {
    std::vector<uint32_t> out;
    for (const SlotCall& c : CallsOf(kind_slot::kCheckActionGate)) out.push_back(c.r4);
    return out;
  };
  auto arm = [&](SequenceTimer& s, uint8_t bits, uint8_t side = 0) {
    s.output.count = 9;
    s.buttonFlags = bits;
    s.outputSide = side;
  };
  auto grab_boxes = [&] { return GuestVectorCount(g(), kBoxLists[4], kBoxListRecordBytes[4]); };
  // Nothing pending: every gate asked in order, 0.
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  EXPECT_EQ(gates(), (std::vector<uint32_t>{6, 4, 5, 0, 3, 1}));
  // A needs a direction held, B needs none.
  k.chordA.output.count = 2;
  k.chordB.output.count = 2;
  F(f).input.pad.held = 0;
  slot_calls_.clear();
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveB});
  EXPECT_EQ(k.chordB.output.count, 0);
  EXPECT_EQ(k.chordA.output.count, 2);
  k.chordB.output.count = 2;
  F(f).input.pad.held = Fighter::kInputRight;
  uint32_t boxes = grab_boxes();
  slot_calls_.clear();
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(grab_boxes(), boxes + 1);
  EXPECT_EQ(k.chordA.output.count, 0);
  EXPECT_TRUE(SlotOrder().empty());
  slot_calls_.clear();
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);  // B with a direction held stays
  EXPECT_EQ(k.chordB.output.count, 2);
  k.chordB.output.count = 0;
  // K3 and K1 without bits: reset, 1, no move.
  for (SequenceTimer* s : {&k.timersK[3], &k.timersK[1]}) {
    arm(*s, 0);
    slot_calls_.clear();
    EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(s->output.count, 0);
  }
  // K0 and K2 without their bit stay pending; the next gate is tried (K1's bit value 2).
  arm(k.timersK[0], 2);
  arm(k.timersK[2], 1);
  arm(k.timersK[1], 3);
  slot_calls_.clear();
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveK1Bit1});
  EXPECT_EQ(k.timersK[0].output.count, 9);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  EXPECT_EQ(k.timersK[2].output.count, 9);
  // With their bits: K0's and K2's moves, each with its facing.
  for (auto [timer, bits, slot] :
       {std::tuple{0, uint8_t(1), K::kSlotMoveK0}, std::tuple{2, uint8_t(2), K::kSlotMoveK2}}) {
    arm(k.timersK[timer], bits, uint8_t(1 - Body(f).facing));
    uint8_t side = k.timersK[timer].outputSide;
    slot_calls_.clear();
    EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
    EXPECT_EQ(Body(f).facing, side);
  }
  // K3's two moves, bit value 2 first.
  for (auto [bits, slot] :
       {std::pair{uint8_t(3), K::kSlotMoveK3Bit1}, std::pair{uint8_t(1), K::kSlotMoveK3Bit0}}) {
    arm(k.timersK[3], bits);
    slot_calls_.clear();
    EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
  }
  // K4 and K5 are armed elsewhere and never consumed here.
  arm(k.k4, 1);
  arm(k.k5, 1);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  EXPECT_EQ(k.k4.output.count, 9);
  EXPECT_EQ(k.k5.output.count, 9);
}

TEST_F(Kind28Test, TheGrabBoxIsTheFamilysUnderEitherOption) {
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    GuestAddr f = Kind28();
    open_gates_ = {6};
    View(f).chordA.output.count = 1;
    F(f).input.pad.held = Fighter::kInputLeft;
    auto& list = g().ref<GuestVector>(kBoxLists[4]);
    ASSERT_EQ(K::CheckSpecialInputs(g(), f), 1u);
    std::vector<uint8_t> made(g().host(list.last - sizeof(GrabBoxRecord)),
                              g().host(list.last - sizeof(GrabBoxRecord)) + sizeof(GrabBoxRecord));
    RegisterKind27GrabBox(g(), f);
    EXPECT_EQ(std::memcmp(made.data(), g().host(list.last - sizeof(GrabBoxRecord)), made.size()),
              0);
  }
}

}  // namespace
}  // namespace qf::test
