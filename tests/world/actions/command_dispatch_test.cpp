/*
 * Drives a fighter's command byte through the dispatcher and records which class slot gets called,
 * then checks the draw bias sum and the reset made when an action begins. The fixture puts a
 * recorder behind the command slots, so a test writes the command byte, calls the guest routine
 * and compares the recorded calls with the returned r3. The recorded calls pile up in slot_calls_,
 * so the loops clear it before each new command. The later tests read fighter memory directly
 * instead.
 */
#include "world/actions/command_dispatch.h"
#include "tests/world/support/slot_fighter_fixture.h"

namespace qf::test {
namespace {

std::vector<uint32_t> CommandSlots() {
  std::vector<uint32_t> slots;
  for (uint32_t slot = Fighter::kSlotFirstCommand; slot <= Fighter::kSlotLastCommand; ++slot) {
    slots.push_back(slot);
  }
  return slots;
}

class CommandDispatchTest : public SlotFighterTest {
 protected:
  // The answer is 1000 plus the slot number, so the returned value names the slot that ran: slot
  // 21 answers 1021.
  CommandDispatchTest() : SlotFighterTest(CommandSlots()) {
    for (uint32_t slot : CommandSlots()) AnswerConst(slot, 1000 + slot);
    f_ = NewFighter();
  }
  GuestAddr f_;
};

TEST_F(CommandDispatchTest, EachCommandReachesItsSlotAndAnswersWhatTheSlotAnswers) {
  // Command -> slot, as the dispatcher's table gives it.
  const uint32_t expected[35] = {21, 18, 19, 20, 22, 23, 25, 40, 46, 41, 47, 48,
                                 49, 50, 42, 43, 44, 45, 24, 29, 30, 31, 28, 26,
                                 51, 27, 32, 33, 34, 35, 36, 37, 38, 39, 52};
  // Command 0 goes to slot 21 and must return 1021. The 35 entries are a permutation of slots 18
  // to 52, so two swapped entries in the dispatcher's table would fail here.
  for (uint32_t command = 0; command < 35; ++command) {
    slot_calls_.clear();
    F(f_).object.actor.command = uint8_t(command);
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), Fighter::DispatchCommandAddress, f_),
              1000 + expected[command])
        << command;
    // Ends the test when nothing was recorded, because the next lines index the first element.
    ASSERT_EQ(slot_calls_.size(), 1u) << command;
    EXPECT_EQ(slot_calls_[0].slot, expected[command]) << command;
    EXPECT_EQ(slot_calls_[0].fighter, f_);
  }
  // 35 is the first command past the table and 255 the largest the byte can hold. They must return
  // 1 without calling a slot.
  for (uint32_t command : {35u, 200u, 255u}) {
    slot_calls_.clear();
    F(f_).object.actor.command = uint8_t(command);
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), Fighter::DispatchCommandAddress, f_), 1u) << command;
    EXPECT_TRUE(slot_calls_.empty()) << command;
  }
}

TEST_F(CommandDispatchTest, EveryOtherRegisterReachesTheSlotUntouched) {
  F(f_).object.actor.command = 25;  // slot 27
  ctx().r3.u64 = f_;
  ctx().r4.u64 = 0x11111111;
  ctx().r5.u64 = 0x22222222;
  ctx().r6.u64 = 0x33333333;
  ctx().f[1].f64 = 1.5;
  ctx().f[2].f64 = -2.25;
  // Called on the raw context instead of through CallGuest, so the registers loaded above are
  // exactly what the dispatcher receives. Afterwards r3 holds the slot's answer in place of the
  // fighter.
  Fighter::DispatchCommand(ctx(), base());
  EXPECT_EQ(slot_calls_,
            (std::vector<SlotCall>{{27, f_, 0x11111111, 0x22222222, 0x33333333, 1.5, -2.25}}));
  EXPECT_EQ(ctx().r3.u64, 1027u);
}

// The offset is added first and the sum is then cut to a signed 16-bit value: 0x7FFF + 2 = 0x8001,
// which reads as -32767, and -32768 - 1 comes out as 32767. Even with offset 0, 0x18000 loses its
// upper bits and gives -32768.
TEST_F(CommandDispatchTest, DrawBiasShiftsByModeAndSlotAndWrapsTo16Bits) {
  struct Case {
    uint8_t mode;
    uint8_t slot;
    int32_t n;
    int32_t bias;
  } cases[] = {
      {0, 0, 16, 16},         {0, 1, 16, 18},  {0, 2, 16, 17},          {0, 3, 16, 15},
      {0, 7, 16, 15},         {0, 255, 0, -1}, {3, 0, 16, 18},          {3, 1, 16, 15},
      {3, 5, 0, -1},          {1, 1, 16, 16},  {2, 0, 16, 16},          {4, 3, 16, 16},
      {0, 1, 0x7FFF, -32767}, {1, 0, -1, -1},  {1, 0, 0x18000, -32768}, {3, 9, -32768, 32767},
  };
  for (const Case& c : cases) {
    Mode(c.mode);
    F(f_).object.actor.slot = c.slot;
    EXPECT_EQ(AdjustDrawBias(g(), f_, c.n), c.bias)
        << int(c.mode) << " " << int(c.slot) << " " << c.n;
    // Through the table the result is sign-extended into all of r3.
    EXPECT_EQ(int64_t(rex::CallGuest<uint64_t>(g(), AdjustDrawBiasAddress, f_, c.n)), c.bias);
  }
}

// The whole grid, every mode and slot byte, against the offset table as its rows are written:
// {modes, slots, d}, each a closed range.
TEST_F(CommandDispatchTest, DrawBiasOffsetsOverEveryModeAndSlot) {
  struct Row {
    int modeLo, modeHi, slotLo, slotHi, d;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 0},  {0, 0, 1, 1, +2},   {0, 0, 2, 2, +1},  {0, 0, 3, 255, -1},
      {3, 3, 0, 0, +2}, {3, 3, 1, 255, -1}, {1, 2, 0, 255, 0}, {4, 255, 0, 255, 0},
  };
  for (int mode = 0; mode < 256; ++mode) {
    Mode(uint8_t(mode));
    for (int slot = 0; slot < 256; ++slot) {
      // 1000 is no row's offset, and counting the matches catches a gap or an overlap in the rows
      // themselves before the code is judged by them.
      int expected = 1000, matches = 0;
      for (const Row& r : rows) {
        if (mode >= r.modeLo && mode <= r.modeHi && slot >= r.slotLo && slot <= r.slotHi) {
          expected = r.d, ++matches;
        }
      }
      ASSERT_EQ(matches, 1) << "the rows cover each cell once";
      F(f_).object.actor.slot = uint8_t(slot);
      // A base of 100 keeps offsets from -1 to +2 far from the 16-bit wrap, so a mismatch here
      // means a wrong offset.
      ASSERT_EQ(AdjustDrawBias(g(), f_, 100), 100 + expected) << mode << " " << slot;
    }
  }
}

TEST_F(CommandDispatchTest, BeginActionResetsThePerActionStateWhateverItHeld) {
  Fighter& f = F(f_);
  ActorRecord& a = f.object.actor;
  a.hitMask = 0xDEADBEEF;
  // The fields to be reset start with values other than the expected ones, so a field left alone
  // fails. That is why loop and first start at 0: they must end at 1.
  a.byte241 = a.byte242 = a.actionFlags = 0xC3;
  for (auto& w : a.actionWindows) w = -7;
  a.repelWindow = 9;
  f.actionByte1870 = 5;
  f.sprite.base.loop = 0;
  f.object.body.velocity[0] = 77;
  auto& latch = f.actionState;
  latch.current = 4;
  latch.pending = 5;
  latch.previous = 6;
  latch.changed = 1;
  latch.first = 0;
  BeginAction(g(), f_);
  EXPECT_EQ(a.hitMask, 0u);
  EXPECT_EQ(a.byte241, 0);
  EXPECT_EQ(a.byte242, 0);
  EXPECT_EQ(a.actionFlags, 0);
  for (int16_t w : a.actionWindows) EXPECT_EQ(w, 0);
  EXPECT_EQ(f.actionByte1870, 0);
  EXPECT_EQ(f.sprite.base.loop, 1);
  EXPECT_EQ(latch.current, 0);
  EXPECT_EQ(latch.pending, 0);
  EXPECT_EQ(latch.previous, 0);
  EXPECT_EQ(latch.changed, 0);
  EXPECT_EQ(latch.first, 1);
  EXPECT_EQ(a.repelWindow, 9) << "not a per-action field";
  EXPECT_EQ(f.object.body.velocity[0], 77) << "motion is the starts' business";
}

TEST_F(CommandDispatchTest, InputWordAccessors) {
  F(f_).input.pad.held = 0x1234;
  // These two return guest addresses, four bytes apart, while GetInputWord returns the held word
  // itself.
  EXPECT_EQ(Fighter::InputWordAddress(g(), f_), f_ + 1168);
  EXPECT_EQ(Fighter::InputWord2Address(g(), f_), f_ + 1172);
  EXPECT_EQ(Fighter::GetInputWord(g(), f_), 0x1234u);
}

}  // namespace
}  // namespace qf::test
