/*
 * Runs a family of action start routines by guest address and checks them against a table with one
 * row per routine. The shared sequence is an optional opening slot, the resets and hit mask, slot
 * 9, the command byte, and an optional closing slot. Final memory alone cannot prove that order,
 * so the slot handlers also copy the fighter's state at the moment they are called. Rows that do
 * more than the shared sequence are left out of some common checks and covered by the second test.
 */
#include "world/actions/fixed_starts.h"
#include "rex/ppc/numeric.h"
#include "tests/world/actions/action_start_fixture.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// The family as its table describes it (not the code's rows): entry, AdjustDrawBias base, the slot
// called before the resets (0 none), slot 111 last, motion kept, hit mask, action, +232, command.
struct Expected {
  GuestAddr address;
  int32_t n;
  uint32_t opening;
  bool closing;
  bool keep;
  int32_t mask;
  int32_t action;
  uint8_t crouch;
  uint8_t command;
};
constexpr Expected kExpected[] = {
    {0x82470660, 0, 0, false, false, 0, 17, 0, 2},
    {0x82470710, 0, 0, false, false, 0, 19, 1, 2},
    {0x824707C0, 0, 0, false, false, 0, 20, 1, 2},
    {0x82470870, 0, 0, false, false, 0, 21, 0, 2},
    {0x82470E00, 0, 112, false, false, 0, 26, 0, 2},
    {0x82471278, 0, 0, false, false, -1, 40, 0, 6},
    {0x82471568, 0, 0, false, false, -1, 41, 0, 6},
    {0x824713E8, 0, 0, false, false, -1, 42, 0, 6},
    {0x824716D8, 0, 0, false, false, -1, 43, 0, 6},
    {0x82471330, 0, 0, false, false, -1, 44, 1, 6},
    {0x82471620, 0, 0, false, false, -1, 45, 1, 6},
    {0x824720F0, 0, 0, false, false, 0, 46, 0, 2},
    {0x82472358, 16, 0, false, false, 0, 52, 0, 1},
    {0x824714A0, 0, 0, false, true, -1, 60, 0, 5},
    {0x82471868, 16, 110, true, false, 0, 160, 0, 2},
    {0x82471A18, 16, 110, true, false, 0, 161, 0, 2},
    {0x82471790, 16, 110, true, false, 0, 162, 0, 2},
    {0x82471940, 16, 110, true, false, 0, 163, 0, 2},
    {0x82471BC8, 16, 110, true, false, 0, 168, 1, 2},
    {0x82471D78, 16, 110, true, false, 0, 169, 1, 2},
    {0x82471AF0, 16, 110, true, false, 0, 170, 1, 2},
    {0x82471CA0, 16, 110, true, false, 0, 171, 1, 2},
    {0x82471EF8, 16, 0, false, true, 0, 176, 0, 5},
    {0x82472048, 16, 0, false, true, 0, 177, 0, 5},
    {0x82471E50, 16, 0, false, true, 0, 178, 0, 5},
    {0x82471FA0, 16, 0, false, true, 0, 179, 0, 5},
    {0x82472700, 16, 0, false, false, 0, 184, 0, 2},
    {0x824722A8, 16, 0, false, false, 0, 192, 0, 2},
    {0x824727B8, 0, 0, false, false, 0, 293, 0, 28},
};

class FixedStartTest : public ActionStartTest {
 protected:
  // What the fighter held when each slot was called.
  struct Seen {
    uint32_t hitMask = 0;
    int32_t motion[6] = {};
    uint8_t command = 0;
  };
  FixedStartTest() {
    for (uint32_t slot : {Fighter::kSlotActionOpen, Fighter::kSlotBeforeReset,
                          Fighter::kSlotStartAction, Fighter::kSlotActionClose}) {
      // slot is captured by value, because the handler runs long after this loop has ended. Each
      // call overwrites the earlier record for the same slot.
      AnswerWith(slot, [this, slot](GuestAddr f) {
        Seen& s = seen_[slot];
        const Fighter& v = F(f);
        s.hitMask = v.object.actor.hitMask;
        for (int i = 0; i < 3; ++i) {
          s.motion[i] = v.object.body.velocity[i];
          s.motion[3 + i] = v.object.body.acceleration[i];
        }
        s.command = v.object.actor.command;
        // Stored after the copy was taken, so the record shows the motion before slot 9. The 5
        // then reveals whether later steps keep the speed or clear it.
        if (slot == Fighter::kSlotStartAction) F(f).object.body.velocity[0] = 5;
        return 0u;
      });
    }
  }
  std::map<uint32_t, Seen> seen_;
};

TEST_F(FixedStartTest, EveryMemberRunsTheSequenceOfItsRow) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.action);
    slot_calls_.clear();
    seen_.clear();
    GuestAddr f = Primed();
    Fighter& v = F(f);
    // 99 is no row's command, so finding it inside a slot proves that the new command was not yet
    // written.
    v.object.actor.command = 99;
    v.flagWord = 0x1234;
    v.countdown1864 = 7;
    v.chainBits = 8;
    v.object.body.position[1] = Fixed16(1);
    v.object.body.actionTimer = 9;
    ASSERT_EQ(rex::CallGuest<uint32_t>(g(), e.address, f), 1u);

    // The base has the draw bias offset of +2 added here, so a base of 16 gives layer 18.
    EXPECT_EQ(v.object.body.drawLayer, e.n + 2);
    std::vector<uint32_t> order;
    if (e.opening) order.push_back(e.opening);
    order.push_back(Fighter::kSlotStartAction);
    if (e.closing) order.push_back(Fighter::kSlotActionClose);
    EXPECT_EQ(SlotOrder(), order);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{uint32_t(e.action)});
    if (e.opening) {
      // The opening slot receives the plain base, 16 or 0, without the +2 that went into the draw
      // layer.
      EXPECT_EQ(slot_calls_.front().r4, uint32_t(e.n));
      EXPECT_EQ(seen_[e.opening].hitMask, uint32_t(kJunk)) << "before the resets";
    }
    const Seen& at9 = seen_[Fighter::kSlotStartAction];
    EXPECT_EQ(at9.hitMask, uint32_t(e.mask));
    // The motion must already be settled when slot 9 runs: cleared in most rows, still junk in
    // those that keep it. Clearing it later would wipe the speed that slot 9 stores.
    for (int32_t w : at9.motion) EXPECT_EQ(w, e.keep ? kJunk : 0);
    EXPECT_EQ(at9.command, 99) << "the command byte follows slot 9";
    if (e.closing) {
      // The closing slot already sees the new command, so the byte is written between slot 9 and
      // slot 111.
      EXPECT_EQ(seen_[Fighter::kSlotActionClose].command, e.command);
    }
    EXPECT_EQ(v.object.actor.hitMask, uint32_t(e.mask));
    EXPECT_EQ(v.object.actor.actionStarted, e.crouch);
    EXPECT_EQ(v.object.actor.command, e.command);
    ExpectReset(f);
    // Actions 26 and 293 change some of these fields themselves, so the untouched check is for the
    // other rows.
    if (e.action != 26 && e.action != 293) {
      EXPECT_EQ(v.flagWord, 0x1234u);
      EXPECT_EQ(v.countdown1864, 7);
      EXPECT_EQ(v.chainBits, 8);
    }
    if (e.action != 184) {
      EXPECT_EQ(v.object.body.position[1], 0x10000);
    }
    if (e.action != 293) {
      EXPECT_EQ(v.object.body.actionTimer, 9);
      EXPECT_EQ(v.object.body.velocity[0], 5) << "slot 9's speed stays";
    }
  }
}

// One fighter goes through the calls in turn, so the fields a row should change are loaded with
// other values just before it runs.
TEST_F(FixedStartTest, ExtrasOfTheirRows) {
  GuestAddr f = Primed();
  Fighter& v = F(f);
  v.flagWord = 0xFFFFFFFF;
  v.countdown1864 = 7;
  v.chainBits = 8;
  rex::CallGuest<uint32_t>(g(), 0x82470E00, f);  // action 26
  EXPECT_EQ(v.flagWord, 0u);
  EXPECT_EQ(v.countdown1864, 0);
  EXPECT_EQ(v.chainBits, 0);

  // The option changes the command of action 60 from 5 to 31. Running it both ways on the same
  // fighter shows that the choice is made at each call.
  RuleOption(true);
  rex::CallGuest<uint32_t>(g(), 0x824714A0, f);  // action 60
  EXPECT_EQ(v.object.actor.command, 31);
  RuleOption(false);
  rex::CallGuest<uint32_t>(g(), 0x824714A0, f);
  EXPECT_EQ(v.object.actor.command, 5);

  v.object.body.familyWord = 0x123456;  // the floor
  v.object.body.position[0] = 11;
  v.object.body.position[1] = Fixed16(-80);
  v.object.body.position[2] = 33;
  v.object.actor.pushVelocityX = 0x7777;
  rex::CallGuest<uint32_t>(g(), 0x82472700, f);  // action 184
  // y jumps from -80 to the floor height held in familyWord, while x and z stay where they were.
  EXPECT_EQ(v.object.body.position[1], 0x123456);
  EXPECT_EQ(v.object.body.position[0], 11);
  EXPECT_EQ(v.object.body.position[2], 33);
  EXPECT_EQ(v.object.actor.pushVelocityX, 0);

  v.object.actor.pushVelocityX = 0x7777;
  rex::CallGuest<uint32_t>(g(), 0x824727B8, f);  // action 293: slot 9 stores vx 5
  // Slot 9 stored 5 during this call, so 0 means that this row clears the speed after slot 9,
  // unlike the rows in the table test that keep it.
  EXPECT_EQ(v.object.body.velocity[0], 0);
  EXPECT_EQ(v.object.actor.pushVelocityX, 0);
  EXPECT_EQ(v.object.body.actionTimer, 12);
  EXPECT_EQ(v.countdown1864, 60);
}

}  // namespace
}  // namespace qf::test
