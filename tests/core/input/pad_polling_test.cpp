/*
 * Runs the input update one call per frame against a fake driver and checks what each call leaves
 * behind. A test sets fields on a fake device and calls InputUpdate; the buttons then show up in
 * the member words, in the pad records with their press and release edges, and in the active
 * listeners, while vibration levels go the other way, to the device. Edges come from comparison
 * with the previous call, so the number and order of updates in a test matter. The last suite runs
 * InputUpdate with no fake driver attached.
 */
#include <vector>

#include "core/lockstep/lockstep.h"
#include "core/main_loop/display_flags.h"
#include "core/session/member_table.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/input/input_fixture.h"

namespace qf::test {
namespace {

namespace pad = rex::input;

class PadPolling : public InputTest {
 protected:
  // The fake driver is attached in the initializer list, so it is already in place when InputInit
  // runs in the body.
  PadPolling() : pads_(AttachFakeInput(runtime())) { InputInit(g()); }
  // Tests hold the returned reference while they add further devices and write to it between
  // updates, so a device must not move when another is added.
  FakeDriver::Device& Pad(uint64_t id) { return pads_.Add(id, "pad"); }
  uint32_t Word(uint32_t member) { return g().u32(kMemberInputWords + 4 * member); }
  uint32_t Status(uint32_t member) { return g().u32(kPadStatusWords + 4 * member); }

  FakeDriver& pads_;
};

// Thresholds are exclusive: a stick at 16000 or a trigger at 60 gives no bit, 16001 and 61 do. All
// rows run on one device with no reset between them.
TEST_F(PadPolling, ButtonWordFollowsTheTableWithStrictThresholds) {
  auto& p = Pad(1);
  struct Case {
    uint16_t buttons;
    int16_t lx, ly, rx, ry;
    uint8_t lt, rt;
    uint32_t word;
  } cases[] = {
      {0, 16000, 16000, -16000, -16000, 60, 60, 0},
      {0, 16001, 16001, -16001, -16001, 61, 61,
       kLeftStickRight | kLeftStickUp | kRightStickLeft | kRightStickDown | kButtonLeftTrigger |
           kButtonRightTrigger},
      {0, -16001, -16001, 16001, 16001, 255, 0,
       kLeftStickLeft | kLeftStickDown | kRightStickRight | kRightStickUp | kButtonLeftTrigger},
      // The D-pad and the same stick direction are different bits; both can be set.
      {pad::kDpadUp, 0, 20000, 0, 0, 0, 0, kButtonUp | kLeftStickUp},
      {pad::kDpadDown | pad::kDpadLeft | pad::kDpadRight, 0, 0, 0, 0, 0, 0,
       kButtonDown | kButtonLeft | kButtonRight},
      {pad::kButtonA | pad::kButtonB | pad::kButtonX | pad::kButtonY, 0, 0, 0, 0, 0, 0,
       kButtonA | kButtonB | kButtonX | kButtonY},
      {pad::kLeftShoulder | pad::kRightShoulder | pad::kLeftThumb | pad::kRightThumb, 0, 0, 0, 0, 0,
       0,
       kButtonLeftShoulder | kButtonRightShoulder | kButtonLeftStickPress | kButtonRightStickPress},
      {pad::kStart | pad::kBack | 0x0800, 0, 0, 0, 0, 0, 0,
       kButtonStart | kButtonBack | kButtonExtra},
      {0x0400, 0, 0, 0, 0, 0, 0, 0},  // a button bit the word has no place for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    p.buttons = c.buttons;
    // Each row overwrites all the inputs, so nothing is left over from the row before.
    p.lx = c.lx, p.ly = c.ly, p.rx = c.rx, p.ry = c.ry, p.lt = c.lt, p.rt = c.rt;
    InputUpdate(g());
    EXPECT_EQ(Word(0), c.word);
    EXPECT_EQ(Status(0), 1u);
    // The analog record takes the raw values, even those too small for a button bit: the first row
    // gives word 0 but still stores 16000.
    const auto& a = g().ref<PadAnalogRecord>(kPadAnalogRecords);
    EXPECT_EQ(a.leftX, c.lx);
    EXPECT_EQ(a.rightY, c.ry);
    EXPECT_EQ(a.leftTrigger, c.lt);
    EXPECT_EQ(a.rightTrigger, c.rt);
  }
}

TEST_F(PadPolling, HeldButtonGivesOnePressAndOneReleaseThroughTheRuntimesInput) {
  auto& p = Pad(1);
  p.buttons = pad::kButtonA;
  struct Frame {
    uint32_t held, pressed, released, changed;
  } frames[] = {{0x1000, 0x1000, 0, 0x1000},
                {0x1000, 0, 0, 0},
                {0x1000, 0, 0, 0},
                {0, 0, 0x1000, 0x1000},
                {0, 0, 0, 0}};
  for (int f = 0; f < 5; ++f) {
    // The button goes up before the fourth update, so frame 3 carries the single release edge and
    // frame 4 is quiet again.
    if (f == 3) p.buttons = 0;
    InputUpdate(g());
    SCOPED_TRACE(f);
    EXPECT_EQ(pad(0).held, frames[f].held);
    EXPECT_EQ(pad(0).pressed, frames[f].pressed);
    EXPECT_EQ(pad(0).released, frames[f].released);
    EXPECT_EQ(pad(0).changed, frames[f].changed);
    // By the time the update returns, previous already holds this frame's word, ready for the next
    // comparison.
    EXPECT_EQ(pad(0).previous, frames[f].held);
    EXPECT_EQ(g().u32(GetPadRecord(g(), 0)), frames[f].pressed) << "readers get the pressed word";
  }
  EXPECT_EQ(g().u8(kFrameNotPlayed), 0);
  EXPECT_EQ(g().u32(kFrameWaitStatus), 1u);
}

TEST_F(PadPolling, AControllerThatGoesAwayReadsAsReleasedAndKeepsItsSticks) {
  auto& p = Pad(1);
  auto& second = Pad(2);
  p.buttons = pad::kButtonB;
  p.lx = 1234;
  second.buttons = pad::kButtonY;
  InputUpdate(g());
  EXPECT_EQ(IsPadConnected(g(), 1), 1u);
  EXPECT_EQ(Word(1), kButtonY);

  // The device's button and stick fields stay set, so the zero word below comes from the lost
  // connection and not from the driver's data.
  p.info.connected = false;
  InputUpdate(g());
  // The second pad stays player 2; player 1 has no device now.
  EXPECT_EQ(IsPadConnected(g(), 0), 0u);
  EXPECT_EQ(Word(0), 0u);
  EXPECT_EQ(pad(0).released, kButtonB);
  EXPECT_EQ(g().ref<PadAnalogRecord>(kPadAnalogRecords).leftX, 1234);
  EXPECT_EQ(Word(1), kButtonY);
  for (uint32_t i = 2; i < kMembers; ++i) {
    EXPECT_EQ(Status(i), 0u) << i;
    EXPECT_EQ(Word(i), 0u) << i;
  }
  EXPECT_EQ(IsPadConnected(g(), 12), 0u);
}

TEST_F(PadPolling, MenuGateNeutralisesButtonsAndVibration) {
  auto& p = Pad(1);
  p.buttons = pad::kButtonA;
  GuestAddr l = NewListener(0);
  FloatPairBlockSet(g(), l, 1.0f, 0.5f, 10);
  InputUpdate(g());
  EXPECT_EQ(pad(0).held, kButtonA);
  EXPECT_GT(p.vibration.left_motor_speed, 0) << "the request reaches the driver";
  EXPECT_GT(p.vibration.right_motor_speed, 0);

  bool open = true;
  // The callback returns false, and the update must then report no buttons although the device
  // still has A down. That drop from A to 0 is what gives the release edge.
  runtime().input_system()->SetActiveCallback([&] { return !open; });
  InputUpdate(g());
  EXPECT_EQ(Status(0), 1u) << "still connected";
  EXPECT_EQ(pad(0).held, 0u);
  EXPECT_EQ(pad(0).released, kButtonA);
  EXPECT_EQ(p.vibration.left_motor_speed, 0);
  EXPECT_EQ(p.vibration.right_motor_speed, 0);
}

TEST_F(PadPolling, VibrationLevelsReachTheirPortScaled) {
  auto& p = Pad(1);
  Pad(2);
  vibration(0).levelA = 0.5f;
  vibration(0).levelB = 1.0f;
  InputUpdate(g());
  // Half of 65535 is 32767.5, so the expected 32768 rules out a scaling by 65535 that truncates.
  EXPECT_EQ(p.vibration.left_motor_speed, 32768);
  EXPECT_EQ(p.vibration.right_motor_speed, 65535);
  EXPECT_EQ(pads_.devices[1].vibration.left_motor_speed, 0);
}

TEST_F(PadPolling, ClosedGateFreezesRecordsAndListenersAndSendsTheDefaultLevel) {
  auto& p = Pad(1);
  p.buttons = pad::kButtonA;
  GuestAddr l = NewListener(0);
  InputUpdate(g());
  ASSERT_EQ(pad(0).pressed, kButtonA);
  ASSERT_EQ(listener(l).pad.pressed, kButtonA);
  // Both levels are at full, so the zero speeds checked at the end can only come from the closed
  // gate.
  vibration(0).levelA = 1.0f;
  vibration(0).levelB = 1.0f;

  // The membership machine closes the gate: a remote member of the match whose input for the frame
  // does not come (the tick count runs 50 ms a call, so the wait gives up at once).
  SetSessionState(6);
  // A fake member object: its first word points to a table of function addresses, where the one
  // queried entry answers 1. The service's lookup entry is then patched to return this member.
  GuestAddr member = Alloc(8), member_table = Alloc(4 * xsession::kMemberSlots);
  GuestAddr in_session = NextFakeAddress(), by_xuid = NextFakeAddress();
  FakeReturning(in_session, 1);
  FakeReturning(by_xuid, member);
  g().set_u32(member_table + 4 * xsession::kMemberQuery15, in_session);
  g().set_u32(member, member_table);
  // Two reads lead to the service's table: the global holds the service, and the service's first
  // word holds the table. The service has to exist first, hence the call to SetSessionState above.
  g().set_u32(g().u32(g().u32(kSessionService)) + 4 * xsession::kServiceMemberByXuid, by_xuid);
  g().ref<SessionMemberTable>(kSessionMemberTable).memberCount = 1;
  g().set_u32(kPlayOrderMode, 0);
  g().set_u32(kLastServiceState, 6);
  StateLatchInit(g(), kSessionMembershipLatch, 3);
  // The source is a plain function pointer, so the lambda cannot capture and keeps its count in a
  // static: 50, 100, 150 and so on.
  SetTickCountSource(+[] {
    static uint32_t now = 0;
    return now += 50;
  });
  // A different button from the first frame tells the fresh poll (B) apart from the frozen records
  // (A).
  p.buttons = pad::kButtonB;
  InputUpdate(g());
  SetTickCountSource(nullptr);
  EXPECT_EQ(g().u8(kFrameGate), 0);
  EXPECT_EQ(Word(0), kButtonB) << "the poll still runs";
  EXPECT_EQ(Status(0), 1u);
  EXPECT_EQ(pad(0).pressed, kButtonA) << "the last open frame's record stays";
  EXPECT_EQ(listener(l).pad.held, kButtonA);
  // The one call dates from the first update, when the gate was still open.
  EXPECT_EQ(CallCount(after_source_), 1u) << "no listener ran";
  EXPECT_EQ(p.vibration.left_motor_speed, 0);
  EXPECT_EQ(p.vibration.right_motor_speed, 0);
}

TEST_F(PadPolling, FrozenDisplaySkipsOnlyListenersFrozenWithTheGame) {
  Pad(1).buttons = pad::kButtonX;
  GuestAddr frozen = NewListener(0), free = NewListener(0);
  listener(frozen).frozenWithGame = 1;
  g().set_u16(kDisplayFlagsWord, 1);
  InputUpdate(g());
  EXPECT_EQ(listener(frozen).pad.held, 0u);
  EXPECT_EQ(listener(free).pad.held, kButtonX);
  g().set_u16(kDisplayFlagsWord, 0);
  // X is still down, so the listener that was skipped picks it up in the first update after the
  // display flag is cleared.
  InputUpdate(g());
  EXPECT_EQ(listener(frozen).pad.held, kButtonX);
}

TEST_F(PadPolling, ListenersLeavingOrJoiningDuringTheWalk) {
  GuestAddr late = NewListener(0, false);
  // A new listener joins at the front, so creating them as c, b, a gives the walk a, b, c.
  GuestAddr c = NewListener(0), b = NewListener(0), a = NewListener(0);  // walked a, b, c
  std::vector<GuestAddr> order;
  on_after_source_ = [&](GuestAddr l) {
    order.push_back(l);
    // The walk must still reach b after a has unlinked itself in the middle of its own call.
    if (l == a) InputListener::SetActive(g(), a, 0);     // leaves in its own update
    if (l == b) InputListener::SetActive(g(), late, 1);  // joins in front: next frame
  };
  InputUpdate(g());
  EXPECT_EQ(order, (std::vector<GuestAddr>{a, b, c}));
  order.clear();
  // Here b activates late a second time, although it is already linked; the walk must not run it
  // twice.
  InputUpdate(g());
  EXPECT_EQ(order, (std::vector<GuestAddr>{late, b, c}));
}

TEST_F(PadPolling, NoHeadCellIsAnEmptyList) {
  NewListener(0);
  // The word holds the address of the list head. With 0 there, the listener created above can no
  // longer be reached.
  g().set_u32(kActiveListenerList, 0);
  InputUpdate(g());
  EXPECT_EQ(CallCount(after_source_), 0u);
  GuestAddr other = NewListener(1);
  EXPECT_EQ(listener(other).node.list, 0u) << "nothing to join";
}

TEST_F(PadPolling, ABrokenListenerListEndsTheWalkWithOneLogLine) {
  GuestAddr b = NewListener(0), a = NewListener(0);
  // The next link holds the address of the node inside the listener, not of the listener itself,
  // hence AddrOf.
  listener(b).node.next = rex::AddrOf(a, &InputListener::node);  // a -> b -> a -> ...
  InputUpdate(g());
  InputUpdate(g());
  // Each of the two updates stops at the limit, while the log line appears once for both.
  EXPECT_EQ(CallCount(after_source_), 2 * kListenerWalkLimit);
  EXPECT_EQ(logs().Count("do not end"), 1u);
}

using NoInputSystem = InputTest;

TEST_F(NoInputSystem, NoControllerIsConnectedAndNoPortHasADevice) {
  InputInit(g());
  GuestAddr l = NewListener(0);
  // A vibration request with no device to take it must not keep the update from finishing.
  FloatPairBlockSet(g(), l, 1.0f, 1.0f, 5);
  InputUpdate(g());
  for (uint32_t i = 0; i < kLocalPads; ++i) EXPECT_EQ(IsPadConnected(g(), i), 0u) << i;
  EXPECT_EQ(pad(0).held, 0u);
}

}  // namespace
}  // namespace qf::test
