/*
 * Tests a fighter's input step, UpdateTimersOrLinked, and the matching reset. Without a linked
 * controller the listener reads its source and the word goes to the sequence records and the
 * chord; with one, slot 189 runs first and the controller then thinks. Fake guest functions supply
 * the word and record the output callbacks, so the counters and lists on the fixture show which
 * path ran.
 */
#include "core/input/input_listener.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/support/slot_fighter_fixture.h"

namespace qf::test {
namespace {

// A fighter whose listener reads its word from a fake source (kWord) and whose six gesture members
// tick a recording callback while their output counts run.
class InputStepTest : public SlotFighterTest {
 protected:
  static constexpr uint32_t kWord = 0x0123;

  InputStepTest() : SlotFighterTest({Fighter::kSlotBeforeThink}) {
    f_ = NewFighter();
    HandleInit(g(), rex::AddrOf(f_, &GameObject::controlLink));
    GuestAddr listener_table = Alloc(8), read = NextFakeAddress(), after = NextFakeAddress();
    Fake(read, [this](Guest g) {
      ++source_reads_;
      g.ref<InputListener>(g.ctx.r3.u32).input = kWord;
    });
    Fake(after, [](Guest) {});
    g().set_u32(listener_table, read);
    g().set_u32(listener_table + 4, after);
    InputListener& l = F(f_).input;
    l.vtable = listener_table;
    l.source = kListenerSourceVirtual;
    GuestAddr tick_table = Alloc(4), tick = NextFakeAddress();
    Fake(tick, [this](Guest g) { ticks_.push_back(g.ctx.r3.u32); });
    g().set_u32(tick_table, tick);
    for (GuestAddr slot : OutputSlots()) {
      // A count of 1 leaves each output running, so an unfrozen step calls its table entry, and
      // the address passed in r3 tells which member ticked.
      g().ref<TimedCallbackSlot>(slot).table = tick_table;
      g().ref<TimedCallbackSlot>(slot).count = 1;
    }
  }
  std::vector<GuestAddr> OutputSlots() const {
    std::vector<GuestAddr> out;
    for (uint32_t i = 0; i < Fighter::kSequenceRecords; ++i) {
      // Guest addresses are built from the record size and the offset of output, sequences first
      // and the chord last. The tick list is compared with this one, so the order of stepping is
      // tested too.
      out.push_back(rex::AddrOf(f_, &Fighter::sequences) + i * sizeof(MultiPressRecord) +
                    offsetof(MultiPressRecord, output));
    }
    out.push_back(rex::AddrOf(rex::AddrOf(f_, &Fighter::chord), &ChordRecord::output));
    return out;
  }
  GuestAddr Link(GuestAddr controller) {
    // The same call sets and clears the link: a non-zero third argument becomes the new target,
    // and 0 leaves the link empty.
    HandleRelease(g(), rex::AddrOf(f_, &GameObject::controlLink), controller);
    return controller;
  }

  GuestAddr f_;
  int source_reads_ = 0;
  std::vector<GuestAddr> ticks_;
};

TEST_F(InputStepTest, WithoutAControllerTheListenerAndTheSixMembersStep) {
  struct Case {
    int16_t freeze;
    bool ticked;
  };
  // A freeze timer other than 0 stops the ticks, and 0x8000 and 0xFFFF show that negative values
  // freeze too. The listener and the members' current words are still refreshed, so a frozen
  // fighter keeps up with its input.
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{int16_t(0x8000), false},
                        Case{int16_t(0xFFFF), false}}) {
    F(f_).object.actor.freezeTimer = c.freeze;
    ticks_.clear();
    Fighter::UpdateTimersOrLinked(g(), f_);
    EXPECT_EQ(F(f_).input.pad.held, kWord);
    for (const MultiPressRecord& m : F(f_).sequences) EXPECT_EQ(m.current, kWord);
    EXPECT_EQ(F(f_).chord.current, kWord);
    EXPECT_EQ(ticks_, c.ticked ? OutputSlots() : std::vector<GuestAddr>{}) << c.freeze;
  }
  EXPECT_TRUE(CallsOf(Fighter::kSlotBeforeThink).empty());
}

TEST_F(InputStepTest, StageEventsAndTheSecondGeneratorOnlyCallSlot189) {
  // Event 1 or selector 1 leads to slot 189 alone. Selector 2 steps normally, so a non-zero
  // selector is not enough to skip the step.
  for (auto [event, selector, stepped] :
       {std::tuple{1, 0, false}, std::tuple{0, 1, false}, std::tuple{0, 2, true}}) {
    State().stageEvent = uint8_t(event);
    State().randomSelect = uint8_t(selector);
    slot_calls_.clear();
    ticks_.clear();
    source_reads_ = 0;
    Fighter::UpdateTimersOrLinked(g(), f_);
    EXPECT_EQ(CallsOf(Fighter::kSlotBeforeThink).size(), stepped ? 0u : 1u);
    EXPECT_EQ(source_reads_, stepped ? 1 : 0);
    EXPECT_EQ(ticks_.size(), stepped ? 6u : 0u);
  }
}

TEST_F(InputStepTest, ALinkedControllerThinksAfterSlot189AndNothingIsStepped) {
  GuestAddr c = Link(NewController(f_, 0));
  Fighter::UpdateTimersOrLinked(g(), f_);
  EXPECT_EQ(CallsOf(Fighter::kSlotBeforeThink).size(), 1u);
  // The expected r4 is copied from the recorded call, so this checks that one call reached this
  // controller and leaves r4 open.
  EXPECT_EQ(controller_calls_, (std::vector<ControllerCall>{{1, c, controller_calls_[0].r4}}));
  EXPECT_EQ(source_reads_, 0);
  EXPECT_TRUE(ticks_.empty());
  // Slot 189 drops the controller: no think this frame.
  AnswerWith(Fighter::kSlotBeforeThink, [this](GuestAddr) {
    HandleRelease(g(), rex::AddrOf(f_, &GameObject::controlLink), 0);
    return 0u;
  });
  controller_calls_.clear();
  Fighter::UpdateTimersOrLinked(g(), f_);
  EXPECT_TRUE(controller_calls_.empty());
  EXPECT_TRUE(ticks_.empty());
}

TEST_F(InputStepTest, ResetClearsTheWordsTheBranchOwnsAndRestartsTheMembers) {
  auto prime = [this] {
    Fighter& v = F(f_);
    // 0x77 differs from both 0 and kWord, so a word shows whether it was cleared, rewritten by a
    // read or left alone.
    v.input.pad = PadRecord{};
    for (auto* w : {&v.input.pad.held, &v.input.pad.pressed, &v.input.pad.released,
                    &v.input.pad.changed, &v.input.pad.previous, &v.input.input}) {
      *w = 0x77;
    }
    for (MultiPressRecord& m : v.sequences) {
      m.output.count = 5;
      m.latch.current = 3;
    }
    v.chord.output.count = v.chord.windowA.count = 5;
  };
  auto members_at_rest = [this] {
    for (const MultiPressRecord& m : F(f_).sequences) {
      EXPECT_EQ(m.output.count, 0);
      EXPECT_EQ(m.latch.current, 0);
    }
    EXPECT_EQ(F(f_).chord.output.count, 0);
    EXPECT_EQ(F(f_).chord.windowA.count, 0);
  };
  // Without a controller: a fresh read, then only the two input words cleared.
  prime();
  Fighter::ResetLinkedControlState(g(), f_);
  EXPECT_EQ(source_reads_, 1);
  EXPECT_EQ(F(f_).input.pad.held, 0u);
  EXPECT_EQ(F(f_).input.pad.pressed, 0u);
  EXPECT_EQ(F(f_).input.pad.previous, kWord) << "the rest keeps what the read wrote";
  EXPECT_EQ(F(f_).input.input, kWord);
  members_at_rest();
  // With a controller: the whole pad copy and the held-bits word, no read.
  Link(NewController(f_, 0));
  prime();
  Fighter::ResetLinkedControlState(g(), f_);
  // Still the 1 from the first half, so this reset made no read of its own.
  EXPECT_EQ(source_reads_, 1);
  const PadRecord& pad = F(f_).input.pad;
  for (uint32_t w : {pad.held.get(), pad.pressed.get(), pad.released.get(), pad.changed.get(),
                     pad.previous.get(), F(f_).input.input.get()}) {
    EXPECT_EQ(w, 0u);
  }
  members_at_rest();
}

}  // namespace
}  // namespace qf::test
