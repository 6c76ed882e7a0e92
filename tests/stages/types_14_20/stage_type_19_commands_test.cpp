// Stage type 19: the slot commands (the turn once idle, the actions, slot 7's arrival, the walks
// and the formation, the delayed walk, the push with the view ahead, the throw, the guard, the
// lines and the counted push).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_19_fixture.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

// Where the throw lays its transform record: the first local of a frame opened at the current
// stack pointer.
GuestAddr ThrowRecordAt(uint32_t r1) {
  // Follows the guest frame's own layout, so it must change along with it. The size is rounded up
  // to 16, a sum of 100 becoming 112, the new stack pointer is rounded down to 16, and the first
  // local follows the header.
  constexpr uint32_t kHeader = rex::GuestStackFrame::kHeader;
  const uint32_t total = (kHeader + sizeof(TransformRecord) + 15) & ~15u;
  return ((r1 - total) & ~15u) + kHeader;
}

TEST_F(Type19Test, EmptySlotsWordsOutsideTheTableAndSlotsPast23DoNothing) {
  // An empty slot answers -1 and keeps both its command words, so the command is still there when
  // a fighter arrives.
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // The values lie below and above the commands tested in this file, and -3 checks that a negative
  // word is not used as an index. Each is handed back as it came.
  for (int32_t a : {0, 1, 14, 29, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ(B(4), 3);
  }
  EXPECT_TRUE(SlotOrder().empty());
  for (uint32_t slot : {24u, 31u}) EXPECT_EQ(Run(slot), -1);
}

TEST_F(Type19Test, TheActionsOfCommands3And11AndSlot7sArrival) {
  // Command 4 places slot 7 at 64.0 right of this centre, 500 + 64 = 564, and at depth 0, whatever
  // its place before.
  Window().targetCentre = Fixed16(500);
  const GuestAddr f = At(7, Fixed16(9), Fixed16(40));
  Command(7, 3);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command)}),
            (std::tuple{std::vector<uint32_t>{3}, 2}));
  // The call list is emptied before each command so that ActionsStarted shows just the action of
  // the one under test.
  slot_calls_.clear();
  Command(7, 11);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{88});
  slot_calls_.clear();
  Command(7, 4);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{X(f), Z(f), int(O(f).body.facing), ActionsStarted()}),
            (std::tuple{Fixed16(564), 0, 1, std::vector<uint32_t>{1}}));
  // Another slot only finishes.
  slot_calls_.clear();
  const GuestAddr other = At(8, Fixed16(9), Fixed16(40));
  Command(8, 4);
  EXPECT_EQ(Run(8), 1);
  EXPECT_EQ((std::tuple{X(other), Z(other), ActionsStarted().size()}),
            (std::tuple{Fixed16(9), Fixed16(40), size_t(0)}));
}

TEST_F(Type19Test, TheWalkOfCommand5AndTheFormationOfCommand6) {
  Window().targetCentre = Fixed16(600);
  View().edgeLeft = Fixed16(77);
  struct Walk {
    uint32_t slot;
    int32_t x, z;
  };
  // The goals are offsets from the centre at 600: slot 0 goes 160.0 left, slots 1 and 2 go 96.0
  // left at depths 0 and 96. Slot 3 has no place of its own and is sent to where it already
  // stands.
  for (const Walk& c : {Walk{0, Fixed16(440), 0}, Walk{1, Fixed16(504), 0},
                        Walk{2, Fixed16(504), Fixed16(96)}, Walk{3, Fixed16(11), Fixed16(22)}}) {
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(11), Fixed16(22));
    AnswerConst(stage_fighter::kSlotMoveTo, 1);
    Command(c.slot, 5);
    EXPECT_EQ(Run(c.slot), 5);
    EXPECT_EQ(
        CallsOf(stage_fighter::kSlotMoveTo),
        (std::vector<SlotCall>{{stage_fighter::kSlotMoveTo, f, uint32_t(c.x), uint32_t(c.z)}}))
        << c.slot;
    // The command stays 5 while the move answers nonzero. On 0 it becomes 2, with the window's
    // centre left in the second word.
    AnswerConst(stage_fighter::kSlotMoveTo, 0);
    EXPECT_EQ(Run(c.slot), 2);
    EXPECT_EQ(B(c.slot), Fixed16(600));
  }
  struct Place {
    uint32_t slot;
    bool walks;
    int32_t x, z, b;
  };
  // Here too the places are offsets from 600, such as 600 - 128 = 472 for slots 8 and 10. Slots 0,
  // 1, 2 and 7 end with the view's left edge, 77, in the second word and the others with the
  // centre. Slots 4 and 14 have no place, yet they finish with 2 as well.
  for (const Place& c :
       {Place{0, true, Fixed16(696), Fixed16(96), Fixed16(77)},
        Place{1, true, Fixed16(600), 0, Fixed16(77)}, Place{2, true, Fixed16(664), 0, Fixed16(77)},
        Place{4, false, 0, 0, Fixed16(600)}, Place{7, true, Fixed16(600), Fixed16(96), Fixed16(77)},
        Place{8, true, Fixed16(472), Fixed16(96), Fixed16(600)},
        Place{10, true, Fixed16(472), Fixed16(192), Fixed16(600)},
        Place{13, true, Fixed16(728), Fixed16(192), Fixed16(600)},
        Place{14, false, 0, 0, Fixed16(600)}}) {
    slot_calls_.clear();
    const GuestAddr f = Put(c.slot);
    Command(c.slot, 6);
    EXPECT_EQ(Run(c.slot), 2);
    const std::vector<SlotCall> walk =
        c.walks ? std::vector<SlotCall>{{Fighter::kSlotDepthMove, f, uint32_t(c.x), uint32_t(c.z)}}
                : std::vector<SlotCall>{};
    EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove), walk) << c.slot;
    EXPECT_EQ(B(c.slot), c.b) << c.slot;
  }
}

TEST_F(Type19Test, Command7WaitsOutItsDelayWalksThenFormsOnceIdle) {
  HearSoundEffects();
  Window().targetCentre = Fixed16(300);
  for (uint32_t slot : {8u, 9u}) {
    slot_calls_.clear();
    const GuestAddr f = At(slot, 0);
    // The move's answer of 40 is kept in the second word, which held the delay until then.
    AnswerConst(Fighter::kSlotDepthMove, 40);
    // The fighter is busy from the start, so the command cannot move on to 6 before the walk has
    // been made and the action is changed to idle below.
    actions_[f] = 5;
    Command(slot, 7, -10);
    // The second word counts up from -10, which takes ten calls to reach 0 before the walk is
    // started.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(Run(slot), 7);
    EXPECT_TRUE(CallsOf(Fighter::kSlotDepthMove).empty());
    const size_t sounds = Sounds().size();
    EXPECT_EQ(Run(slot), 7);  // the 11th call: the walk
    EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove),
              (std::vector<SlotCall>{
                  {Fighter::kSlotDepthMove, f, uint32_t(Fixed16(428)), uint32_t(Fixed16(96))}}));
    EXPECT_EQ(B(slot), 40);
    // Both slots walk to the same place, 300 + 128 = 428, but only slot 8 sounds, so the pair is
    // heard once.
    EXPECT_EQ(Sounds().size() - sounds, slot == 8 ? 1u : 0u);
    if (slot == 8) {
      EXPECT_EQ(Sounds().back(), 752);
    }
    EXPECT_EQ(Run(slot), 7);  // walking
    actions_[f] = stage_fighter::kIdleAction;
    EXPECT_EQ(Run(slot), 6);
  }
}

TEST_F(Type19Test, Command8KeepsTheViewAheadAndStartsTheWalkOnAction22) {
  Window().targetCentre = Fixed16(100);
  const GuestAddr f = At(1, Fixed16(200), Fixed16(50));
  Command(1, 8);
  // The target is kept 48.0 ahead of the fighter: 200 + 48 = 248. The push is given through the
  // input word, with no action started yet.
  EXPECT_EQ(Run(1), 8);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), g().u32(Fighter::InputWordAddress(g(), f)),
                        ActionsStarted().size()}),
            (std::tuple{Fixed16(248), 0x08u, size_t(0)}));
  // Back at 150 the fighter would ask for 198, but the target stays at 248, so the command does
  // not pull the view back.
  O(f).body.position[0] = Fixed16(150);
  actions_[f] = 22;
  EXPECT_EQ(Run(1), 8);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), ActionsStarted(), X(f), Z(f),
                        int32_t(O(f).body.velocity[0])}),
            (std::tuple{Fixed16(248), std::vector<uint32_t>{2}, Fixed16(152), 0, 0x10000}));
  // Slots past the line keep their place.
  const GuestAddr other = At(9, Fixed16(150), Fixed16(50));
  actions_[other] = 22;
  Command(9, 8);
  EXPECT_EQ(Run(9), 8);
  EXPECT_EQ((std::tuple{X(other), Z(other)}), (std::tuple{Fixed16(150), Fixed16(50)}));
}

TEST_F(Type19Test, TheThrowOfCommand9AimsAtSlot0BothWays) {
  HearSoundEffects();
  struct Case {
    uint32_t slot;
    int32_t thrower, target;
    bool kind;
  };
  const GuestAddr g0 = At(0, 0);
  // The speed is (target - thrower + 128.0) / 64. Slot 10 gives (500 - 1000 + 128) / 64 = -5.8125
  // and slot 12 gives 11.375. Slot 9's gap is one raw unit below zero, which must divide to 0,
  // where a shift would give -1.
  for (const Case& c :
       {Case{10, Fixed16(1000), Fixed16(500), true}, Case{12, Fixed16(100), Fixed16(700), false},
        Case{9, Fixed16(300), Fixed16(300) - Fixed16(128) - 1, true}}) {
    const GuestAddr f = At(c.slot, c.thrower, Fixed16(30));
    O(g0).body.position[0] = c.target;
    O(f).body.scale = 0x18000;
    O(f).actor.slotCopy = 11;
    O(f).actor.team = 2;
    GuestAddr record = 0;
    if (c.kind) {
      record = Alloc(12);
      g().set_u32(record + 8, uint32_t(Fixed16(-41)));  // odd: -20.5 toward zero
    }
    O(f).actor.descriptor = record;
    Command(c.slot, 9, 1);
    // The second word is 1, so the first call only counts and the next one throws.
    EXPECT_EQ(Run(c.slot), 9);
    // The address is taken from the stack pointer as it stands before the call. The record is read
    // back after the frame has closed, so no other guest call may come between the throw and that
    // read.
    const GuestAddr rec = ThrowRecordAt(uint32_t(g().ctx.r1.u64));
    const std::vector<GuestAddr> before = Objects();
    const size_t sounds = Sounds().size();
    EXPECT_EQ(Run(c.slot), 1);
    const TransformRecord& r = g().ref<TransformRecord>(rec);
    EXPECT_EQ((std::tuple{int32_t(r.position[0]), int32_t(r.position[1]), int32_t(r.position[2]),
                          int32_t(r.velocity[1]), int32_t(r.velocity[2]),
                          int32_t(r.acceleration[0]), int32_t(r.acceleration[1]),
                          int32_t(r.acceleration[2]), int32_t(r.extent), uint32_t(r.displayParam),
                          uint32_t(r.spriteParam), int(uint16_t(r.halves108[0]))}),
              (std::tuple{c.thrower, c.kind ? Fixed16(-41) / -2 : 0, Fixed16(30),
                          int32_t(0xFFFC0000), 0, 0, 0x2000, 0, 0x18000, 0u, 0u, 256}))
        << c.slot;
    const int64_t gap = int64_t(c.target) - c.thrower + 0x800000;
    EXPECT_EQ(int32_t(r.velocity[0]), int32_t(gap / 64)) << c.slot;
    const std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 1u);
    // The slot copy and the team come from the thrower, so their values were set to ones easy to
    // tell apart.
    const GameObject& thrown = O(made[0]);
    EXPECT_EQ((std::tuple{int(thrown.actor.slotCopy), int(thrown.small.boxLists),
                          int(thrown.actor.team)}),
              (std::tuple{11, 255, 2}));
    EXPECT_EQ(Sounds().size() - sounds, c.slot == 10 ? 1u : 0u);
  }
  // Without slot 0's fighter the throw waits.
  PlaceInSlot(0, 0);
  At(11, 0);
  // With no delay left in the second word, the missing target alone keeps the command at 9.
  Command(11, 9, 0);
  EXPECT_EQ(Run(11), 9);
}

TEST_F(Type19Test, TheGuardTheLinesAndTheCountedPush) {
  const GuestAddr f = At(3, 0);
  Command(3, 10);
  EXPECT_EQ(Run(3), 10);
  EXPECT_EQ((std::tuple{int(O(f).small.boxLists), g().u32(Fighter::InputWordAddress(g(), f))}),
            (std::tuple{255, 0x1000u}));
  struct Case {
    uint32_t role;
    std::vector<uint32_t> ids;
  };
  // Roles 1 and 5 put a line of their own, role + 1, between messages 1 and 7. Roles 0 and 255 get
  // just the outer two.
  for (const Case& c :
       {Case{1, {1, 2, 7}}, Case{5, {1, 6, 7}}, Case{0, {1, 7}}, Case{255, {1, 7}}}) {
    Command(3, 12);
    EXPECT_EQ(Run(3, c.role), 1);
    EXPECT_EQ(TakeMessages(), c.ids) << c.role;
  }
  // While busy the command still finishes with 1 and adds no message, so its lines are dropped and
  // not kept for later.
  Busy();
  Command(3, 12);
  EXPECT_EQ(Run(3, 1), 1);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
  Command(3, 13, 32);
  int calls = 0;
  while (A(3) == 13 && calls < 100) {
    // The input word is cleared before each call so that finding 0x08 shows it was written again.
    // The limit of 100 stops the loop if the count does not end.
    g().set_u32(Fighter::InputWordAddress(g(), f), 0);
    Run(3);
    EXPECT_EQ(g().u32(Fighter::InputWordAddress(g(), f)), 0x08u);
    ++calls;
  }
  EXPECT_EQ((std::tuple{calls, B(3)}), (std::tuple{32, 0}));
}

}  // namespace
}  // namespace qf::test
