/*
 * Drives SystemFlow through a fixture that keeps one flow block on the guest heap, and checks the
 * guest memory and the recorded calls afterwards. The frame tests replace state handlers with
 * fakes, latch a state with SetState, then run UpdateSystemFlow for a whole frame or
 * RunSystemFlowStates for the state step alone. The remaining tests cover posting a request,
 * filling one in, and building and tearing down the flow with its strings, menus and dialog view.
 * The fixture reserves the block without constructing it, so a test has to plant the member
 * classes or call Construct before it touches the members.
 */
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/system/user_signin.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/flow_members.h"

namespace qf::test {
namespace {

class SystemFlowTest : public CoreTest {
 protected:
  SystemFlowTest() {
    flow_ = crt::OperatorNew(g(), sizeof(SystemFlow));
    // Every member's class: slot 1 (update) records its object.
    member_vtable_ = Alloc(16);
    member_update_ = NextFakeAddress();
    // Slot 0 stays 0, so this table serves updates alone. Tests that destruct the flow run
    // Construct first, which gives the members their real tables.
    image().VTable(member_vtable_, {0, member_update_});
    // All planted members share this one address, so its call count is the total over the members,
    // not a count for one of them.
    Fake(member_update_, [](rex::Guest) {});
    // Signed in is the starting point because a lost sign-in can make the driver leave the latched
    // state for state 11.
    SignIn(true);
  }
  // Gives back the block without running Destruct, so a test that constructs the flow must
  // destruct it itself to release what the members allocated.
  ~SystemFlowTest() override { crt::OperatorDelete(g(), flow_); }

  SystemFlow& Flow() { return g().ref<SystemFlow>(flow_); }
  // The widgets, menus and panels the driver updates and closes, each with the recording class.
  void PlantMemberClasses() { SetFlowMemberClasses(g(), flow_, member_vtable_); }

  void SetState(int16_t state) {
    // This only latches the state; its handler runs when the flow is next driven.
    StateLatchInit(g(), rex::AddrOf(flow_, &SystemFlow::flowState), state);
  }

  // The active pad's user (pad 0) signed in online, or not.
  void SignIn(bool signed_in) { g().set_u32(kOnlineSignedInMask, signed_in ? 1 : 0); }

  GuestAddr flow_ = 0, member_vtable_ = 0, member_update_ = 0;
};

TEST_F(SystemFlowTest, DriverRunsAgainWhileAHandlerAnswersZero) {
  PlantMemberClasses();
  SetState(3);
  int answers = 0;
  // Calls one and two answer 0 and the third answers 1, so a single UpdateSystemFlow must call the
  // handler exactly three times.
  Fake(kFlowStateHandlers[3], [&answers](rex::Guest g) { g.ctx.r3.u64 = ++answers >= 3 ? 1 : 0; });
  UpdateSystemFlow(g(), flow_);
  EXPECT_EQ(CallCount(kFlowStateHandlers[3]), 3u);
  for (const auto& c : calls()) {
    if (c.address == kFlowStateHandlers[3]) {
      EXPECT_EQ(c.r3, flow_);
    }
  }
  // Then every member's update, dialog widgets after the menus and panels, the sprites last.
  EXPECT_EQ(CallCount(member_update_), 15u);
  // Three handler runs still count as one frame.
  EXPECT_EQ(Flow().flowFrames, 1u);
}

TEST_F(SystemFlowTest, IdleAndUnknownStatesEndTheFrameWithoutAHandler) {
  // A non-zero mark, so that idle clearing the phase can be told from a phase left alone.
  Flow().flowPhase = 9;
  SetState(0);
  EXPECT_EQ(RunSystemFlowStates(g(), flow_), 1u);
  EXPECT_EQ(Flow().flowPhase, 0u);
  // Unlike idle, these states leave the phase at 9. The negative one would index before the start
  // of the handler table if it were used unchecked.
  for (int16_t state : {int16_t(12), int16_t(-1), int16_t(300)}) {
    Flow().flowPhase = 9;
    SetState(state);
    EXPECT_EQ(RunSystemFlowStates(g(), flow_), 1u) << state;
    EXPECT_EQ(Flow().flowPhase, 9u);
  }
  // The members' updates are absent too, because RunSystemFlowStates does the state step without
  // the rest of the frame.
  EXPECT_TRUE(calls().empty()) << "no handler ran";
}

TEST_F(SystemFlowTest, LosingTheSignInClosesTheDialogsAndEntersStateElevenOnce) {
  PlantMemberClasses();
  // Every dialog widget, menu and panel is open or opening, except the first menu, which is idle.
  std::vector<GuestAddr> widgets;
  for (uint32_t k = 0; k < 4; ++k) widgets.push_back(SystemFlow::DialogWidget(flow_, k));
  // The four dialog widgets hold indices 0 to 3, so flowMenuB must come first here to land on
  // index 4, the one left idle. Reordering the list changes which widget the later checks look at.
  for (size_t offset : {offsetof(SystemFlow, flowMenuB), offsetof(SystemFlow, flowMenuA),
                        offsetof(SystemFlow, flowView), offsetof(SystemFlow, flowPanelA),
                        offsetof(SystemFlow, flowPanelB), offsetof(SystemFlow, flowPanelC),
                        offsetof(SystemFlow, flowPanelD), offsetof(SystemFlow, flowPanelE),
                        offsetof(SystemFlow, flowPanelF), offsetof(SystemFlow, flowPanelG)}) {
    widgets.push_back(FlowMember(flow_, offset));
  }
  for (size_t k = 0; k < widgets.size(); ++k) {
    // The others cycle through 1, 2 and 3: k = 0 gives 1, k = 2 gives 3, k = 3 gives 1 again. None
    // of these is the closing state, as the zero count below relies on.
    g().ref<Widget>(widgets[k]).state.current = int16_t(k == 4 ? 0 : 1 + k % 3);
    g().ref<Widget>(widgets[k]).state.pending = g().ref<Widget>(widgets[k]).state.current.get();
  }
  // Counts by the pending state, because that is where a close request shows.
  auto closing = [&] {
    size_t n = 0;
    for (GuestAddr w : widgets) n += g().ref<Widget>(w).state.pending == kWidgetClosing;
    return n;
  };
  // Both fakes answer 1, so each run ends after one handler call and the counts below equal the
  // number of runs.
  FakeReturning(kFlowStateHandlers[3], 1);
  FakeReturning(kFlowStateHandlers[11], 1);
  SignIn(false);

  Flow().flowMode = 1;  // keeps running
  SetState(3);
  // With flowMode 1 the missing sign-in changes nothing: handler 3 runs and no widget is asked to
  // close.
  EXPECT_EQ(RunSystemFlowStates(g(), flow_), 1u);
  EXPECT_EQ(CallCount(kFlowStateHandlers[3]), 1u);
  EXPECT_EQ(closing(), 0u);

  Flow().flowMode = 0;
  // With flowMode 0 the same call closes the widgets, switches from 3 to 11 and already runs
  // handler 11.
  EXPECT_EQ(RunSystemFlowStates(g(), flow_), 1u);
  EXPECT_EQ(CallCount(kFlowStateHandlers[11]), 1u);
  // 14 widgets were listed and the idle one is passed over, which leaves 13 closing.
  EXPECT_EQ(closing(), widgets.size() - 1);
  EXPECT_EQ(g().ref<Widget>(widgets[4]).state.pending, kWidgetIdle);
  EXPECT_EQ(Flow().flowLost, 1);
  EXPECT_EQ(Flow().flowState.current, 11);

  // Puts the widgets back to active so that a second forced close would be visible.
  for (GuestAddr w : widgets) g().ref<Widget>(w).state.pending = kWidgetActive;
  RunSystemFlowStates(g(), flow_);  // state 11 is not forced again
  EXPECT_EQ(closing(), 0u);
  // One call from the forced entry and one from this run; the latch reports no change, so state 11
  // simply continued.
  EXPECT_EQ(CallCount(kFlowStateHandlers[11]), 2u);
  EXPECT_EQ(Flow().flowState.changed, 0);
}

TEST_F(SystemFlowTest, TickCountersAndTimers) {
  PlantMemberClasses();
  // The idle state keeps handlers out of the frames, leaving just the counters, timers and member
  // updates.
  SetState(0);
  InitFlowTimers(g(), flow_);
  TimedCallbackSlot::Start(g(), rex::AddrOf(flow_, &SystemFlow::flowTimerA), 5);
  std::vector<uint32_t> tick4;
  for (int i = 0; i < 50; ++i) {
    UpdateSystemFlow(g(), flow_);
    // Samples after frames 10, 20, 30, 40 and 50. flowTick4 steps once per ten frames and wraps at
    // 4, so the fifth step reads 1; flowTick10 is back at 0 after 50 frames.
    if (i % 10 == 9) tick4.push_back(Flow().flowTick4);
  }
  EXPECT_EQ(tick4, (std::vector<uint32_t>{1, 2, 3, 0, 1}));
  EXPECT_EQ(Flow().flowTick10, 0u);
  EXPECT_EQ(Flow().flowFrames, 50u);
  // Timer A was started with 5 and rests at 0 rather than running below it; timer B was never
  // started.
  EXPECT_EQ(Flow().flowTimerA.count, 0);
  EXPECT_EQ(Flow().flowTimerB.count, 0);
}

TEST_F(SystemFlowTest, PostingARequestRestartsTheFlow) {
  // Each word packs two 16-bit start states, lower kind first: 0x0004'0001 gives kind 0 state 4
  // and kind 1 state 1. Kind 3 thus starts in 2 and kind 5 in 9.
  image().Words(kStateKindTable, {0x0004'0001, 0x0003'0002, 0x0007'0009});  // kinds 0..5
  // The pad number must come from the player setup, so it differs from the 0 that an untouched
  // index could hold.
  g().ref<PlayerSetup>(GetPlayerSetup(g())).pads[0] = 2;
  GuestAddr request = Alloc(sizeof(DialogRequest));
  GuestAddr indices = Alloc(8);
  struct Row {
    uint32_t kind;
    uint8_t argE;
    int16_t state;
  };
  // The last row shows argE overriding the table: kind 2 would start in state 3, but with argE set
  // it starts in 6.
  for (const Row& row : {Row{0, 0, 4}, Row{1, 0, 1}, Row{3, 0, 2}, Row{5, 0, 9}, Row{2, 1, 6}}) {
    SetState(row.state);  // also when the flow already is in the start state
    // Cleared so that the 1 expected after posting proves the latch was set afresh, even though
    // the state is the same.
    g().ref<StateLatch>(rex::AddrOf(flow_, &SystemFlow::flowState)).first = 0;
    Flow().flowResult = 2;
    Flow().flowFrames = 40;
    Flow().flowPhase = 7;
    Flow().flowLost = 1;
    // A full list of 8 bytes. Posting empties it by moving last back to first, while end stays put
    // and the storage is kept.
    Flow().flowResultIndices = {indices, indices + 8, indices + 8};
    // Supplies the fields the loop does not set: argF and argJ are 1 from this initialiser,
    // whatever kind is written over it.
    InitDialogRequestKind3(g(), request);
    auto& r = g().ref<DialogRequest>(request);
    r.kind = row.kind;
    r.argE = row.argE;
    r.argA = 0x11;
    r.mode = 1;
    r.argC = 3;
    r.argH = 4;
    r.argI = 5;
    r.argG = 0;
    SystemFlow::PostDialogRequest(g(), flow_, request);
    EXPECT_EQ(Flow().flowState.pending, row.state) << row.kind;
    EXPECT_EQ(Flow().flowState.first, 1);
    EXPECT_EQ(Flow().flowResult, 0u);
    EXPECT_EQ(Flow().flowFrames, 0u);
    EXPECT_EQ(Flow().flowPhase, 7u);  // the handlers set it
    EXPECT_EQ(Flow().flowLost, 0);
    EXPECT_EQ(Flow().flowResultIndices.last, indices);
    EXPECT_EQ(Flow().flowResultIndices.end, indices + 8);
    EXPECT_EQ(Flow().flowInput.memberIndex, 2);
    EXPECT_EQ(Flow().flowArgA, 0x11u);
    EXPECT_EQ(Flow().flowMode, 1u);
    EXPECT_EQ(Flow().flowArgC, 3);
    EXPECT_EQ(Flow().flowArgE, row.argE);
    EXPECT_EQ(Flow().flowArgF, 1);
    EXPECT_EQ(Flow().flowArgG, 0);
    EXPECT_EQ(Flow().flowArgH, 4);
    EXPECT_EQ(Flow().flowArgI, 5u);
    EXPECT_EQ(Flow().flowArgJ, 1);
  }
}

TEST_F(SystemFlowTest, RequestInitialisersWriteEveryField) {
  using Init = void (*)(rex::Guest, GuestAddr);
  struct Row {
    Init init;
    uint32_t kind, argA;
    uint8_t argD, argJ;
  };
  const Row rows[] = {
      {&InitDialogRequest, 0, 0, 0, 0},          {&InitDialogRequestKind0, 0, 0, 0, 0},
      {&InitDialogRequestKind0Arg1, 0, 1, 0, 0}, {&InitDialogRequestKind2, 2, 0, 0, 0},
      {&InitDialogRequestKind3, 3, 0, 0, 1},     {&InitDialogRequestKind4, 4, 0, 1, 0},
      {&InitDialogRequestKind5, 5, 0, 0, 0},
  };
  GuestAddr request = Alloc(sizeof(DialogRequest));
  for (const Row& row : rows) {
    // The fill exposes skipped fields: one that an initialiser forgets reads 0xAB instead of its
    // expected value, and the unwritten gaps must still hold it.
    std::fill_n(base() + request, sizeof(DialogRequest), uint8_t(0xAB));
    row.init(g(), request);
    const auto& r = g().ref<DialogRequest>(request);
    EXPECT_EQ(r.kind, row.kind);
    EXPECT_EQ(r.argA, row.argA);
    EXPECT_EQ(r.mode, 0u);
    EXPECT_EQ(r.argC, 0);
    EXPECT_EQ(r.argD, row.argD);
    EXPECT_EQ(r.argE, 0);
    EXPECT_EQ(r.argF, 1);
    EXPECT_EQ(r.argG, 1);
    EXPECT_EQ(r.argH, 0);
    EXPECT_EQ(r.unwritten18[0], 0xAB);  // not written
    EXPECT_EQ(r.argI, 0u);
    EXPECT_EQ(r.argJ, row.argJ);
    EXPECT_EQ(r.unwritten25[2], 0xAB);
  }
}

TEST_F(SystemFlowTest, ConstructionAndDestruction) {
  EXPECT_EQ(SystemFlow::Construct(g(), flow_), flow_);
  EXPECT_EQ(Flow().vtable, SystemFlow::kVTable);
  EXPECT_EQ(Flow().flowState.first, 1);
  EXPECT_EQ(Flow().flowArgF, 1);
  EXPECT_EQ(Flow().flowArgG, 1);
  EXPECT_EQ(Flow().flowTimerA.table, 0x82001008u);
  EXPECT_EQ(stl::WString::Capacity(g(), rex::AddrOf(flow_, &SystemFlow::flowText)), 7u);
  for (uint32_t k = 0; k < 4; ++k) {
    GuestAddr widget = SystemFlow::DialogWidget(flow_, k);
    EXPECT_EQ(g().u32(widget), JoinPanel::kVTable);
    // Widget k listens to member k, so the four widgets serve four different members.
    EXPECT_EQ(g().ref<Widget>(widget).input.memberIndex, int8_t(k));
  }
  EXPECT_EQ(Flow().flowTextA.layer.get(), 11u);
  EXPECT_EQ(Flow().flowTextA.sortKey.get(), -10);
  EXPECT_EQ(Flow().flowTextA.outline, 1);
  EXPECT_EQ(Flow().flowTextB.fixedPitch, 1);

  // A text that grew beyond the inline area is freed with the flow.
  GuestAddr text = rex::AddrOf(flow_, &SystemFlow::flowText);
  const char16_t long_text[] = u"twelve units";
  GuestAddr source = Alloc(32);
  // Copies the 12 units without the terminator, since Assign is given the length. Twelve exceeds
  // the inline capacity of 7 and forces a heap block.
  for (size_t i = 0; i < 12; ++i) g().set_u16(source + 2 * uint32_t(i), long_text[i]);
  ASSERT_TRUE(stl::WString::Assign(g(), text, source, 12));
  // Once the text is on the heap, the string's first word is the block's address. It has to be
  // read before Destruct resets the string.
  GuestAddr heap_text = g().u32(text);
  EXPECT_NE(heap().BlockSize(heap_text), 0u);
  SystemFlow::Destruct(g(), flow_);
  EXPECT_EQ(heap().BlockSize(heap_text), 0u);
  // Destruct leaves the flow's own block allocated, so the string can still be read here; the
  // fixture frees the block later.
  EXPECT_EQ(stl::WString::Capacity(g(), text), 7u);
  EXPECT_EQ(stl::WString::Length(g(), text), 0u);
}

// Each member menu and panel is built on its own class's table, and keeps it once its items are
// built.
TEST_F(SystemFlowTest, EachMemberMenuIsBuiltOnItsOwnClassTable) {
  struct Member {
    const char* name;
    size_t offset;
    GuestAddr table;
  };
  const Member members[] = {
      {"FlowMenuA", offsetof(SystemFlow, flowMenuA), 0x82017490},
      {"FlowMenuB", offsetof(SystemFlow, flowMenuB), 0x82017570},
      {"FlowPanelA", offsetof(SystemFlow, flowPanelA), 0x82018BF0},
      {"FlowPanelB", offsetof(SystemFlow, flowPanelB), 0x82018BF0},
      {"FlowPanelC", offsetof(SystemFlow, flowPanelC), 0x82017570},
      {"FlowPanelD", offsetof(SystemFlow, flowPanelD), 0x82017570},
      {"FlowPanelE", offsetof(SystemFlow, flowPanelE), 0x82018E80},
      {"FlowPanelF", offsetof(SystemFlow, flowPanelF), 0x820175E0},
      {"FlowPanelG", offsetof(SystemFlow, flowPanelG), 0x82089898},
  };
  // Some members share a table, such as flowMenuB, flowPanelC and flowPanelD, so the check cannot
  // tell those from one another.
  SystemFlow::Construct(g(), flow_);
  for (const Member& m : members) {
    EXPECT_EQ(g().ref<Widget>(flow_ + uint32_t(m.offset)).vtable, m.table) << m.name;
  }
  SystemFlow::Destruct(g(), flow_);
}

// The constructor builds the two dialogs' lists: with no lines in their maps, a spacer and the two
// choices each; the first dialog's lines are tinted (its spacer takes their colour), the second's
// white.
TEST_F(SystemFlowTest, ConstructionBuildsTheTintedAndThePlainDialog) {
  // Must be in the image before Construct runs, because the tint is applied while the lists are
  // built; flowPanelC's expected green is this 0.5.
  image().F32(addr::kHalf, 0.5f);
  SystemFlow::Construct(g(), flow_);
  struct Dialog {
    size_t member;
    float lineGreen;
  };
  for (const Dialog& d : {Dialog{offsetof(SystemFlow, flowPanelC), 0.5f},
                          Dialog{offsetof(SystemFlow, flowPanelD), 1.0f}}) {
    const MenuWidget& m = g().ref<MenuWidget>(flow_ + uint32_t(d.member));
    // One spacer plus two choices. A wrong count stops the test before the first item is read.
    ASSERT_EQ((m.items.last - m.items.first) / sizeof(TextItem), 3u) << d.member;
    const TextItem& spacer = g().ref<TextItem>(m.items.first);
    EXPECT_EQ(float(spacer.colour.g), d.lineGreen) << d.member;
    EXPECT_EQ(m.selectableCount, 2) << d.member << ": the two choices";
  }
  SystemFlow::Destruct(g(), flow_);
}

TEST_F(SystemFlowTest, TextItemStringsAreReleasedInlineOrOnTheHeap) {
  // An item is 80 bytes with strings at 0 and 28, so the two items' strings start at 0, 28, 80 and
  // 108.
  GuestAddr items = Alloc(2 * sizeof(TextItem));
  GuestAddr buffer = crt::OperatorNew(g(), 32);
  // Item 0's first string: capacity 8, on the heap; every other string inline (capacity 7).
  for (uint32_t s : {0u, 28u, 80u, 108u}) {
    // Within a string, the length is at 16 and the capacity at 20; offset 0 holds the text itself
    // or, above capacity 7, a heap pointer.
    g().set_u32(items + s + 16, 3);
    g().set_u32(items + s + 20, 7);
    g().set_u16(items + s, 'x');
  }
  // Overwrites the inline 'x' with the heap address; the capacity of 8 on the next line is what
  // marks it as a pointer to free.
  g().set_u32(items, buffer);
  g().set_u32(items + 20, 8);
  DestroyWideStringRange(g(), items, items);  // first == end: nothing
  EXPECT_EQ(g().u32(items + 16), 3u);
  DestroyWideStringRange(g(), items, items + 2 * sizeof(TextItem));
  EXPECT_EQ(heap().BlockSize(buffer), 0u);
  // All four strings end up empty and inline, including the one that was on the heap.
  for (uint32_t s : {0u, 28u, 80u, 108u}) {
    EXPECT_EQ(g().u32(items + s + 16), 0u);
    EXPECT_EQ(g().u32(items + s + 20), 7u);
    EXPECT_EQ(g().u16(items + s), 0u);
  }
}

TEST_F(SystemFlowTest, MenuDestructionFreesOnlyWhatItHas) {
  GuestAddr menu = Alloc(kMenuWidgetSize);
  uint32_t live = heap().live_blocks();
  MenuWidgetDestruct(g(), menu);  // never received items: nothing freed
  EXPECT_EQ(heap().live_blocks(), live);

  GuestAddr items = crt::OperatorNew(g(), sizeof(TextItem));
  std::fill_n(base() + items, sizeof(TextItem), uint8_t(0));
  // Capacity 7 at 20 and at 28 + 20 = 48 makes both strings of the item inline, so the item array
  // and the id array are the only blocks to free.
  g().set_u32(items + 20, 7);
  g().set_u32(items + 48, 7);
  GuestAddr ids = crt::OperatorNew(g(), 8);
  g().ref<GuestVector>(rex::AddrOf(menu, &MenuWidget::items)) = {items, items + sizeof(TextItem),
                                                                 items + sizeof(TextItem)};
  // One 4-byte id in use with room for two, so last and end differ.
  g().ref<GuestVector>(rex::AddrOf(menu, &MenuWidget::itemIds)) = {ids, ids + 4, ids + 8};
  MenuWidgetDestruct(g(), menu);
  EXPECT_EQ(heap().BlockSize(items), 0u);
  EXPECT_EQ(heap().BlockSize(ids), 0u);
  EXPECT_EQ(g().ref<GuestVector>(rex::AddrOf(menu, &MenuWidget::items)).first, 0u);
  EXPECT_EQ(g().ref<GuestVector>(rex::AddrOf(menu, &MenuWidget::itemIds)).end, 0u);
}

TEST_F(SystemFlowTest, DialogViewDestroysEveryGraphicsObjectOfItsElements) {
  GuestAddr view = crt::OperatorNew(g(), SystemDialogView::kSize);
  // Zeroed first, so a GraphicsObject table found later can only have been written by Destruct.
  std::fill_n(base() + view, SystemDialogView::kSize, uint8_t(0));
  SystemDialogView::Destruct(g(), view);
  uint32_t destroyed = 0;
  constexpr uint32_t kUnused = offsetof(SystemDialogView, unusedCells);
  for (uint32_t first : {kUnused, uint32_t(offsetof(SystemDialogView, gridCells))}) {
    // 12 + 45 = 57 elements with two graphics objects each give the 114 expected below.
    uint32_t count = first == kUnused ? 12 : 45;
    for (uint32_t i = 0; i < count; ++i) {
      GuestAddr element = view + first + i * SystemDialogView::kElementSize;
      destroyed += g().u32(element) == GraphicsObject::kVTable;
      destroyed +=
          g().u32(element + SystemDialogView::kElementSecondObject) == GraphicsObject::kVTable;
    }
  }
  EXPECT_EQ(destroyed, 114u);
  // The argument 1 also frees the view's block, which is why it came from OperatorNew; the old
  // address is still returned.
  EXPECT_EQ(SystemDialogView::Destroy(g(), view, 1), view);
  EXPECT_EQ(heap().BlockSize(view), 0u);
}

}  // namespace
}  // namespace qf::test
