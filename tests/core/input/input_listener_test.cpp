/*
 * Exercises an input listener from construction to destruction: linking into the active list,
 * binding buttons to action records with key repeat, reading its input source and fading vibration
 * on a controller port. Update drives the input side, refreshing the held, pressed and released
 * words and then running the bindings. StepVibration is a separate call that advances a running
 * request and writes the port's levels. The tests steer both through fixture state such as member
 * words, session state and the local member mask.
 */
#include <vector>

#include "core/input/input.h"
#include "core/input/input_listener.h"
#include "tests/core/input/input_fixture.h"

namespace qf::test {
namespace {

class Listener : public InputTest {
 protected:
  Listener() { InputInit(g()); }
  std::vector<GuestAddr> Active() {
    std::vector<GuestAddr> out;
    // The global leads to the list head, whose first word is the first node. The limit of ten
    // turns a list linked into a loop into a wrong answer instead of a hang.
    for (GuestAddr n = g().u32(g().u32(kActiveListenerList)); n && out.size() < 10;
         n = g().ref<ListNode>(n).next) {
      out.push_back(g().ref<ListNode>(n).owner);
    }
    return out;
  }
  GuestAddr Action(GuestAddr l, uint32_t slot) { return listener(l).actions[slot].get().addr(); }
  // Runs `updates` updates of `l` with `word` held on member 0 and answers the updates on which
  // `bit` was newly pressed.
  std::vector<int> Edges(GuestAddr l, uint32_t word, uint32_t bit, int updates) {
    // Update numbers restart at 0 on each call, but the listener keeps its repeat state between
    // calls, so a caller can test a release and then a new press.
    std::vector<int> edges;
    SetWord(0, word);
    for (int u = 0; u < updates; ++u) {
      InputListener::Update(g(), l);
      if (listener(l).pad.pressed & bit) edges.push_back(u);
    }
    return edges;
  }
  void StepTimes(GuestAddr l, int n) {
    for (int i = 0; i < n; ++i) InputListener::StepVibration(g(), l);
  }
};

TEST_F(Listener, ConstructionLeavesItIdleAndReadyToLink) {
  image().F32(addr::kCoordLow, 0.25f);
  GuestAddr l = Alloc(sizeof(InputListener));
  // The non-zero fill makes each zero below proof of a write by the constructor.
  for (uint32_t i = 0; i < sizeof(InputListener); ++i) g().set_u8(l + i, 0x5A);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), InputListener::ConstructAddress, l), l);
  const auto& v = listener(l);
  EXPECT_EQ(v.vtable, InputListener::kVTable);
  EXPECT_EQ(v.node.list, 0u);
  EXPECT_EQ(v.node.owner, l);
  EXPECT_EQ(v.node.prev, 0u);
  EXPECT_EQ(v.source, 0);
  EXPECT_EQ(v.memberIndex, 0);
  EXPECT_EQ(v.pad.previous, 0u);
  EXPECT_EQ(v.unused48[5], 0u);
  EXPECT_EQ(v.unused72, 0);
  EXPECT_EQ(v.actions[24].get().addr(), 0u);
  EXPECT_EQ(v.mapped, 0);
  EXPECT_EQ(v.levelA, 0.25f);
  EXPECT_EQ(v.levelB, 0.25f);
  EXPECT_EQ(v.vibrationTimer.table, addr::kDefaultCallbackTable);
  EXPECT_EQ(v.vibrationTimer.floor, 0);
  EXPECT_EQ(v.vibrationActive, 0);
}

TEST_F(Listener, ActivatingTwiceKeepsOneNodeAndTheNewestComesFirst) {
  GuestAddr a = NewListener(0, false), b = NewListener(1, false);
  InputListener::SetActive(g(), b, 0);  // not linked: nothing
  EXPECT_EQ(Active(), std::vector<GuestAddr>{});
  InputListener::SetActive(g(), a, 1);
  InputListener::SetActive(g(), b, 1);
  InputListener::SetActive(g(), b, 1);
  EXPECT_EQ(Active(), (std::vector<GuestAddr>{b, a}));
  InputListener::SetActive(g(), a, 1);  // already in: it does not move
  EXPECT_EQ(Active(), (std::vector<GuestAddr>{b, a}));
  InputListener::SetActive(g(), b, 0);
  EXPECT_EQ(Active(), (std::vector<GuestAddr>{a}));
  EXPECT_EQ(listener(b).node.list, 0u);
}

TEST_F(Listener, BindingCreatesRecordsForTheMaskAndReplacesOldOnes) {
  GuestAddr l = NewListener(0);
  uint32_t before = heap().live_blocks();
  // Binding takes a table entry when it shares a bit with the mask, so an entry of zero can never
  // be chosen.
  image().U32(kActionTable + 4 * 24, 0);  // an action no mask meets
  InputListener::BindActions(g(), l, 0x01000000, 32, 2);
  EXPECT_EQ(heap().live_blocks(), before) << "no table entry meets the mask";

  // Entry 3 is 0x8; a mask meeting it binds the whole entry.
  image().U32(kActionTable + 4 * 3, 0x18);
  // Mask 0x11 meets three entries: 0 (0x1), 3 (now 0x18, through bit 0x10) and 4 (0x10). Record 3
  // still gets the full 0x18, not just the shared bit.
  InputListener::BindActions(g(), l, 0x10 | 0x1, 32, 2);
  GuestAddr first = Action(l, 3);
  ASSERT_NE(first, 0u);
  ASSERT_NE(Action(l, 0), 0u);
  EXPECT_NE(Action(l, 4), 0u) << "entry 4 (0x10) is met too";
  const auto& r = g().ref<ActionRecord>(first);
  EXPECT_EQ(r.mask, 0x18u);
  EXPECT_EQ(r.delay, 32);
  EXPECT_EQ(r.interval, 2);
  EXPECT_EQ(r.state, kActionIdle);
  EXPECT_EQ(r.repeatTimer.table, addr::kDefaultCallbackTable);

  g().ref<ActionRecord>(first).state = kActionRepeating;
  InputListener::BindActions(g(), l, 0x8, 16, 4);
  // Fetched again through the slot, because r refers to the record that the rebinding freed.
  const auto& again = g().ref<ActionRecord>(Action(l, 3));
  EXPECT_EQ(again.state, kActionIdle) << "a new binding restarts";
  EXPECT_EQ(again.delay, 16);
  EXPECT_NE(Action(l, 0), 0u) << "slots the mask does not meet stay";
  EXPECT_EQ(heap().live_blocks(), before + 3) << "the old record was freed";

  heap().FailAll(true);
  // A failed allocation loses the old binding too; it is not kept as a fallback.
  InputListener::BindActions(g(), l, 0x8, 16, 4);
  EXPECT_EQ(Action(l, 3), 0u) << "no memory: the slot stays empty";
  heap().FailAll(false);
}

TEST_F(Listener, KeyRepeatEdges) {
  // The press is an edge at update 0, the first repeat comes at delay + interval, and later ones
  // follow at each interval: 32 + 2 = 34, then 36 and 38; 4 + 3 = 7, then 10 and 13. A delay of 0
  // acts like 1, because repeating starts no sooner than the update after the press: 1 + 2 = 3,
  // then 5 and 7.
  struct Case {
    uint16_t delay, interval;
    int updates;
    std::vector<int> edges;
  } cases[] = {
      {32, 2, 40, {0, 34, 36, 38}},
      {4, 3, 16, {0, 7, 10, 13}},
      {5, 0, 20, {0}},          // interval 0: held without further edges once repeating
      {0, 2, 8, {0, 3, 5, 7}},  // delay 0: repeating from the update after the press
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delay << "/" << c.interval);
    GuestAddr l = NewListener(0);
    InputListener::BindActions(g(), l, kButtonA, c.delay, c.interval);
    EXPECT_EQ(Edges(l, kButtonA | kButtonB, kButtonA, c.updates), c.edges);
    // Bits of other actions are untouched by the repeat.
    EXPECT_EQ(listener(l).pad.held & kButtonB, kButtonB);
    // Releasing returns to idle; the next press is an edge at once.
    EXPECT_EQ(Edges(l, 0, kButtonA, 1), std::vector<int>{});
    EXPECT_EQ(Edges(l, kButtonA, kButtonA, 1), std::vector<int>{0});
    InputListener::Destruct(g(), l);
  }
}

TEST_F(Listener, SuppressedNoneAndVirtualSources) {
  GuestAddr l = NewListener(0);
  SetWord(0, kButtonA | kButtonB);
  InputListener::Update(g(), l);
  ASSERT_EQ(listener(l).pad.held, kButtonA | kButtonB);

  listener(l).suppressed = 1;
  InputListener::Update(g(), l);
  // Suppression turns the held bits into one update of releases and then silence, so a user of the
  // listener sees the buttons go up rather than vanish.
  EXPECT_EQ(listener(l).pad.released, kButtonA | kButtonB);
  EXPECT_EQ(listener(l).pad.held, 0u);
  InputListener::Update(g(), l);
  EXPECT_EQ(listener(l).pad.released, 0u);
  EXPECT_EQ(CallCount(after_source_), 1u) << "no slot 1 call while suppressed";

  // Source 0: the owner keeps the words; the bindings and slot 1 still run.
  listener(l).suppressed = 0;
  listener(l).source = kListenerSourceNone;
  listener(l).pad.held = 0x77;
  InputListener::Update(g(), l);
  EXPECT_EQ(listener(l).pad.held, 0x77u);
  EXPECT_EQ(CallCount(after_source_), 2u);

  listener(l).source = kListenerSourceVirtual;
  virtual_input_ = kButtonY;
  InputListener::Update(g(), l);
  EXPECT_EQ(CallCount(read_source_), 1u);
  EXPECT_EQ(listener(l).pad.held, kButtonY);
  EXPECT_EQ(listener(l).pad.pressed, kButtonY);
}

TEST_F(Listener, MappedInputIsTheActionWordOfTheConfiguration) {
  GuestAddr l = NewListener(1);
  listener(l).mapped = 1;
  // Local configuration of controller 1: action 0 = A, action 1 = B, action 14 = Start or Back.
  SetWord(1, kRightStickUp | kButtonExtra);
  InputListener::Update(g(), l);
  EXPECT_EQ(listener(l).input, 0u) << "no configured bit held";
  SetWord(1, kButtonA | kButtonBack);
  InputListener::Update(g(), l);
  // Bit i is set when a held button is in configuration word i. Word 14 names two buttons and one
  // is enough, so A and Back give 0x0001 | 0x4000 = 0x4001.
  EXPECT_EQ(listener(l).input, (1u << 0) | (1u << 14));

  // In a session the member's received configuration is used instead.
  g().set_u32(MemberButtonConfigAt(1) + 4 * 2, kButtonA);
  SetSessionState(6);
  InputListener::Update(g(), l);
  // A now also appears in the member's word 2, so one button raises two actions: 0x4001 | 0x0004 =
  // 0x4005.
  EXPECT_EQ(listener(l).input, (1u << 0) | (1u << 2) | (1u << 14));
}

TEST_F(Listener, FetchCopiesThePadRecordAndAnIndexOutsideTheTableReadsNothing) {
  // Filled before the listener is made, as no Update follows: the fixture's NewListener already
  // leaves the record copied.
  pad(3) = PadRecord{1, 2, 3, 4, 5};
  GuestAddr l = NewListener(3);
  EXPECT_EQ(listener(l).source, kListenerSourcePad);
  EXPECT_EQ(listener(l).pad.released, 3u);
  EXPECT_EQ(listener(l).pad.previous, 5u);
  // The address answered holds 2, the record's second value, so it points one word past the
  // record's start.
  EXPECT_EQ(g().u32(rex::CallGuest<uint32_t>(g(), GetPadRecordAddress, 3u)), 2u);

  GuestAddr wild = NewListener(-1);
  // Held on member 0 so that an index of -1 treated as 0 would show up as a held button.
  SetWord(0, kButtonA);
  InputListener::Update(g(), wild);
  EXPECT_EQ(listener(wild).pad.held, 0u);
}

TEST_F(Listener, VibrationFadesOverItsDurationAndEnds) {
  GuestAddr l = NewListener(2);
  // Step n writes level * (4 - n) / 4, so 1.0 goes through 0.75, 0.5 and 0.25 to 0, and the fourth
  // step also ends the request.
  FloatPairBlockSet(g(), l, 1.0f, 0.5f, 4);
  struct Step {
    float a, b;
    uint8_t active;
  } steps[] = {{0.75f, 0.375f, 1}, {0.5f, 0.25f, 1}, {0.25f, 0.125f, 1}, {0.0f, 0.0f, 0}};
  for (const auto& s : steps) {
    InputListener::StepVibration(g(), l);
    EXPECT_EQ(vibration(2).levelA, s.a);
    EXPECT_EQ(vibration(2).levelB, s.b);
    EXPECT_EQ(listener(l).vibrationActive, s.active);
  }
  vibration(2).levelA = 9.0f;
  StepTimes(l, 3);
  EXPECT_EQ(vibration(2).levelA, 9.0f) << "an ended request writes nothing";
  EXPECT_EQ(vibration(1).levelA, 0.0f);
}

TEST_F(Listener, EmptyOrResetRequestWritesTheDefaultTimesTheEmptySpanValueOnce) {
  image().F32(addr::kCoordLow, 0.25f);
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    GuestAddr l = NewListener(0);
    FloatPairBlockSet(g(), l, 1.0f, 1.0f, reset ? 10 : 0);
    if (reset) {
      InputListener::StepVibration(g(), l);
      FloatPairBlockReset(g(), l);
    }
    InputListener::StepVibration(g(), l);
    // Both factors come from kCoordLow: 0.25 * 0.25 = 0.0625. The default level alone would read
    // 0.25, so the value tells the product from a plain copy.
    EXPECT_EQ(vibration(0).levelA, 0.0625f);
    EXPECT_EQ(vibration(0).levelB, 0.0625f);
    EXPECT_EQ(listener(l).vibrationActive, 0);
  }
}

TEST_F(Listener, VibrationNeedsTheSettingAndAPortOfItsOwn) {
  vibration(1).enabled = 0;
  GuestAddr off = NewListener(1);
  FloatPairBlockSet(g(), off, 1.0f, 1.0f, 2);
  InputListener::StepVibration(g(), off);
  EXPECT_EQ(vibration(1).levelA, 0.0f) << "vibration switched off for that controller";
  // The request lasts 2 steps and keeps counting although nothing is written, so this second step
  // ends it.
  InputListener::StepVibration(g(), off);
  EXPECT_EQ(listener(off).vibrationActive, 0) << "the ending still runs";

  // Offline, members 4-11 and listeners that do not read their pad have no port.
  for (int8_t member : {4, 11, -1}) {
    GuestAddr l = NewListener(member);
    // The first step of a 5-step request would write 1.0 * 4 / 5 = 0.8, so a write to any port
    // shows up in the final loop.
    FloatPairBlockSet(g(), l, 1.0f, 1.0f, 5);
    InputListener::StepVibration(g(), l);
  }
  GuestAddr virtual_source = NewListener(0);
  listener(virtual_source).source = kListenerSourceVirtual;
  FloatPairBlockSet(g(), virtual_source, 1.0f, 1.0f, 5);
  InputListener::StepVibration(g(), virtual_source);
  for (uint32_t port = 0; port < kLocalPads; ++port) EXPECT_EQ(vibration(port).levelA, 0.0f);
}

TEST_F(Listener, InASessionALocalMemberVibratesItsPlayerSlotsPort) {
  SetSessionState(6);
  // Member 5 is the second set bit of the local mask, which makes it local number 1, and entry 1
  // of the player slots leads to port 3. Its own index does not choose the port in a session.
  SetMembers(6, (1u << 1) | (1u << 5));
  g().set_u32(kLocalPlayerSlots + 4 * 1, 3);  // the second local member plays on port 3
  GuestAddr l = NewListener(5);
  FloatPairBlockSet(g(), l, 1.0f, 1.0f, 2);
  InputListener::StepVibration(g(), l);
  EXPECT_EQ(vibration(3).levelA, 0.5f);

  GuestAddr remote = NewListener(2);
  FloatPairBlockSet(g(), remote, 1.0f, 1.0f, 2);
  InputListener::StepVibration(g(), remote);
  EXPECT_EQ(vibration(2).levelA, 0.0f);
  SetMembers(5, (1u << 1) | (1u << 5));  // member 5 is past the count: no port
  FloatPairBlockSet(g(), l, 1.0f, 1.0f, 2);
  // The earlier step left 0.5 here; it is cleared so that a zero afterwards means nothing was
  // written.
  vibration(3).levelA = 0.0f;
  InputListener::StepVibration(g(), l);
  EXPECT_EQ(vibration(3).levelA, 0.0f);
}

TEST_F(Listener, DestructionAndResetReleaseEverything) {
  image().F32(addr::kCoordLow, 0.25f);
  GuestAddr l = NewListener(2);
  uint32_t before = heap().live_blocks();
  InputListener::BindActions(g(), l, 0xFFFFFFFF, 32, 2);
  EXPECT_EQ(heap().live_blocks(), before + kActions);
  listener(l).mapped = 1;
  listener(l).unused72 = 9;
  // Differs from the default 0.25, which separates Reset, which keeps the port's level, from
  // Destruct, which writes the default.
  vibration(2).levelA = 0.9f;

  InputListener::Reset(g(), l);
  EXPECT_EQ(heap().live_blocks(), before);
  EXPECT_EQ(listener(l).node.list, 0u);
  EXPECT_EQ(listener(l).node.owner, l);
  EXPECT_EQ(listener(l).mapped, 0);
  EXPECT_EQ(listener(l).unused72, 0);
  EXPECT_EQ(listener(l).memberIndex, 0);
  EXPECT_EQ(vibration(2).levelA, 0.9f) << "a reset leaves the port alone";

  // Reset set the index to 0 and unlinked the node. Both are restored so that Destruct has port 2
  // to write, a node to unlink and, after the binding, a record to free.
  listener(l).memberIndex = 2;
  InputListener::SetActive(g(), l, 1);
  InputListener::BindActions(g(), l, kButtonA, 32, 2);
  rex::CallGuest(g(), InputListener::DestructAddress, l);
  EXPECT_EQ(heap().live_blocks(), before);
  EXPECT_TRUE(Active().empty());
  EXPECT_EQ(vibration(2).levelA, 0.25f);
  EXPECT_EQ(vibration(2).levelB, 0.25f);
}

}  // namespace
}  // namespace qf::test
