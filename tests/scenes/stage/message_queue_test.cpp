// The message window's queue, text binding, control-unit test, frame extent, pad words, advance
// test and destructors.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records/settings.h"
#include "core/session/session_service.h"
#include "tests/scenes/support/stage_fixture.h"

namespace qf::test {
namespace {

using MessageQueueTest = StageTest;

// IsIdle needs both the idle state and an empty queue. States are written by hand and Update is
// not run, so the results come from Push and IsIdle alone.
TEST_F(MessageQueueTest, PushRestartsAnIdleWindowOnceAndIsIdleWaitsForTheMachine) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A"), Units(u"B")}));
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 0u);  // bound: state 0 until the machine rests
  // Both fields are set so that no state change is left outstanding.
  W(w).state.current = kMessageIdle;
  W(w).state.pending = kMessageIdle;
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 1u);
  Push(w, 1);
  EXPECT_EQ(State(w), 0);
  EXPECT_EQ(W(w).state.first, 1);
  // Clearing the flag lets a wrong restart show: it would set first to 1 and the state to 0 again,
  // as the first push did.
  W(w).state.first = 0;
  W(w).state.current = 3;  // typing
  Push(w, 2);              // onto a queue that holds one: the state is left alone
  EXPECT_EQ(State(w), 3);
  EXPECT_EQ(W(w).state.first, 0);
  auto& ids = W(w).messageIds;
  // The queue's pointers are guest byte addresses and an id takes 4 bytes, so two ids span 8.
  ASSERT_EQ(ids.last - ids.first, 8u);
  EXPECT_EQ(g().u32(ids.first), 1u);
  EXPECT_EQ(g().u32(ids.first + 4), 2u);
  W(w).state.current = kMessageIdle;
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 0u);  // ids left: not idle
}

// A restart without a stored id would leave the machine running with nothing to show. The idle
// state and the cleared first flag make one visible.
TEST_F(MessageQueueTest, APushTheQueueCannotHoldIsDroppedWithoutARestart) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  W(w).state.current = kMessageIdle;
  W(w).state.first = 0;
  heap().FailAll(true);
  Push(w, 1);
  heap().FailAll(false);
  EXPECT_EQ(W(w).messageIds.last, W(w).messageIds.first);
  EXPECT_EQ(State(w), kMessageIdle);
  EXPECT_EQ(W(w).state.first, 0);
  EXPECT_TRUE(logs().Contains("dropped"));
}

// The fields are first given values that differ from their reset ones, so a field that the binding
// skips is noticed.
TEST_F(MessageQueueTest, BindTextResetsAndStoresTheSources) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  Push(w, 1);
  W(w).textCursor = 5;
  W(w).messageText = 9;
  W(w).inputEnabled = 0;
  W(w).holdPage = 1;
  // Three distinct addresses would expose swapped arguments. They are only stored here, since no
  // update follows to read them.
  MessageWindow::BindText(g(), w, 0x1000, 0x2000, 0x3000);
  const MessageWindow& m = W(w);
  EXPECT_EQ(uint32_t(m.textBlock), 0x1000u);
  EXPECT_EQ(uint32_t(m.portraitPack), 0x2000u);
  EXPECT_EQ(uint32_t(m.portraitTable), 0x3000u);
  EXPECT_EQ(uint32_t(m.textCursor), 0u);
  EXPECT_EQ(uint32_t(m.messageText), 0u);
  EXPECT_EQ(m.messageIds.last, m.messageIds.first);
  EXPECT_EQ(m.state.current, 0);
  EXPECT_EQ(m.inputEnabled, 1);
  EXPECT_EQ(m.holdPage, 0);
}

TEST_F(MessageQueueTest, ControlUnits) {
  struct Case {
    uint32_t unit, control;
  };
  // Neighbours mark the edges: 0xE2AB is a control unit and 0xE3AB is not, 0xF9AB is and 0xFA00 is
  // not. 0xFFFF counts although 0xFFFE does not, and 0xFF0C, the fullwidth comma, is text.
  const Case cases[] = {{0xFFFF, 1}, {0xFF0C, 0}, {0xFFFE, 0}, {0xE000, 1}, {0xE1FF, 1},
                        {0xE2AB, 1}, {0xE3AB, 0}, {0xEF00, 0}, {0xF012, 1}, {0xF600, 1},
                        {0xF800, 1}, {0xF9AB, 1}, {0xFA00, 0}, {0xFE00, 0}, {0x0041, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    // r3 is not read: any window address answers the same.
    EXPECT_EQ(MessageWindow::IsControlUnit(g(), 0xDEADBEEF, c.unit), c.control);
    // The same function reached through its guest address must agree with the direct call, here
    // with a null window.
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), MessageWindow::IsControlUnitAddress, 0u, c.unit),
              c.control);
  }
}

TEST_F(MessageQueueTest, FrameExtentByModeAndMouthFrame) {
  // The step scales only mode 1's divisor. For mouth frame 3, mode 1 gives (9 + 0.5) / 2 = 4.75 at
  // the top, while the other modes give (4.5 + 0.5) / 4 = 1.25.
  image().F32(comp::kTintStep, 0.5f);
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  struct Case {
    uint32_t mode, frame;
    float top, bottom;
  };
  // Mode 1: (n * 3 + 0.5) / (0.5 * 4) and ((n + 1) * 3 + 0.5) / 2; others: (n * 1.5 + 0.5) / 4
  // and ((n + 1) * 1.5 - 0.5) / 4.
  const Case cases[] = {{1, 0, 0.25f, 1.75f},
                        {1, 3, 4.75f, 6.25f},
                        {0, 0, 0.125f, 0.25f},
                        {0, 3, 1.25f, 1.375f},
                        {2, 3, 1.25f, 1.375f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.frame);
    g().ref<Settings>(GetSettings(g())).displayMode = c.mode;
    W(w).mouthFrame = c.frame;
    MessageWindow::UpdateFrameExtent(g(), w);
    // Exact comparison works because the expected values are binary fractions that a float holds
    // without rounding.
    EXPECT_EQ(float(W(w).portrait.uv0.x), c.top);
    EXPECT_EQ(float(W(w).portrait.uv1.x), c.bottom);
  }
}

// n * step + half rounds once: 3 * (1 + 2^-23) - 3 is 3 * 2^-23 fused, 2^-21 with the product
// rounded first.
TEST_F(MessageQueueTest, FrameExtentProductsAreFused) {
  // Floats between 2 and 4 lie 2^-22 apart, so 3 + 3 * 2^-23 falls midway between two of them.
  // Rounding the product alone would go to the even neighbour, 3 + 2^-21, and the subtraction
  // would expose that error.
  image().F32(kPortraitFrameStep, 1.0f + 0x1p-23f);
  image().F32(kPortraitFrameDivisor, 1.0f);
  image().F32(addr::kHalf, -3.0f);
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  // Any mode but 1 keeps the tint step out of the divisor, which is then exactly 1.
  g().ref<Settings>(GetSettings(g())).displayMode = 0;
  W(w).mouthFrame = 3;
  MessageWindow::UpdateFrameExtent(g(), w);
  EXPECT_EQ(float(W(w).portrait.uv0.x), 3 * 0x1p-23f);
}

TEST_F(MessageQueueTest, PadWordsOfThePlayersPads) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  rex::GuestAddr setup = GetPlayerSetup(g());
  // Each listener gets its own bit in both words, so the combined result tells which pads were
  // read.
  for (uint32_t k = 0; k < kMessageListeners; ++k) {
    W(w).listeners[k].pad.pressed = 1u << k;
    W(w).listeners[k].pad.held = 0x10000u << k;
  }
  PlayerSetup::SetPad(g(), setup, 3, 5);
  // The words are combined with OR, so a pad shared by two players adds its bit once: pads 0 and 5
  // give 0x21, not 0x41.
  PlayerSetup::SetPad(g(), setup, 4, 5);  // the same pad twice
  EXPECT_EQ(MessageWindow::GatherPlayerPadBits(g(), w), 1u | (1u << 5));
  EXPECT_EQ(MessageWindow::GatherPlayerPadWord0(g(), w), 0x10000u | (0x10000u << 5));
  // A pad number past the listeners must be skipped, not used as an index, and adds no bits.
  PlayerSetup::SetPad(g(), setup, 6, 12);  // no listener reads pad 12
  EXPECT_EQ(MessageWindow::GatherPlayerPadBits(g(), w), 1u | (1u << 5));
}

TEST_F(MessageQueueTest, AdvanceRequests) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  auto advance = [&] { return MessageWindow::IsAdvanceRequested(g(), w); };
  EXPECT_EQ(advance(), 0u);
  // One bit at a time, so each is shown to be enough by itself.
  for (uint32_t bits : {0x800000u, 0x2000u, 0x1000u}) {
    W(w).listeners[0].pad.pressed = bits;
    EXPECT_EQ(advance(), 1u) << bits;
  }
  W(w).listeners[0].pad.pressed = 0x4000;  // newly pressed X is not enough
  EXPECT_EQ(advance(), 0u);
  W(w).listeners[0].pad.pressed = 0;
  // Held bits are a separate set: 0x4000 counts here although it did not as a new press.
  for (uint32_t bits : {0x80000u, 0x4000u}) {
    W(w).listeners[0].pad.held = bits;
    EXPECT_EQ(advance(), 1u) << bits;
  }
  // With the pads cleared, only the fast-forward byte can answer.
  W(w).listeners[0].pad.held = 0;
  GS().effectsMuted = 1;
  EXPECT_EQ(advance(), 1u);
  GS().effectsMuted = 0;
  // Input off: the pads are not read, the hold byte answers.
  W(w).inputEnabled = 0;
  W(w).listeners[0].pad.pressed = 0x1000;
  EXPECT_EQ(advance(), 0u);
  W(w).holdPage = 1;
  EXPECT_EQ(advance(), 1u);
}

TEST_F(MessageQueueTest, DestructorFreesTheQueueAndTheHeapStrings) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  // Counted after the window and its text block exist, so the queue's storage and the line's heap
  // buffer must both be gone for the count to match again.
  uint32_t live = heap().live_blocks();
  Push(w, 1);
  rex::GuestAddr line = MessageLine(w, 1, 8);
  rex::GuestAddr src = Alloc(2 * 20);
  for (uint32_t i = 0; i < 20; ++i) g().set_u16(src + 2 * i, u'x');
  // Twenty units exceed the 7 that fit inside the string object, which forces a heap buffer.
  ASSERT_TRUE(stl::WString::Assign(g(), line, src, 20));
  ASSERT_GT(heap().live_blocks(), live);
  // Cleared so that the check below proves the destructor writes the class table back.
  W(w).vtable = 0;
  MessageWindow::Destruct(g(), w);
  EXPECT_EQ(heap().live_blocks(), live + 1);  // the source text of the test stays
  EXPECT_EQ(uint32_t(W(w).vtable), MessageWindow::kVTable);
  EXPECT_EQ(W(w).messageIds.first, 0u);
  EXPECT_EQ(W(w).messageIds.end, 0u);
  // Capacity 7 means the line is back on its internal buffer and no longer refers to the freed
  // block.
  EXPECT_EQ(stl::WString::Capacity(g(), line), 7u);
  EXPECT_EQ(stl::WString::Length(g(), line), 0u);
}

}  // namespace
}  // namespace qf::test
