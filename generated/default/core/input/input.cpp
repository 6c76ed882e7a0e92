/*
 * Turns raw controller states into the per-frame button words and edge sets that listeners and
 * pad-record readers work from. InputUpdate fixes the order: PollControllers fills
 * kMemberInputWords, RunSessionMembership may rewrite those words or close kFrameGate, and with
 * the gate open DerivePadRecords computes the edges before UpdateActiveListeners runs the
 * listeners. SendVibration comes last and runs with the gate closed too. The steps hand data on
 * through fixed guest globals rather than arguments, so moving one changes which frame's values
 * the next one sees.
 */
#include "quillfang_pch.h"

#include "core/input/input.h"
#include "core/input/input_globals.h"
#include "core/input/input_listener.h"
#include "core/main_loop/display_flags.h"
#include "platform/xam/xinput.h"
#include "rex/input/input_types.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

using rex::input::X_INPUT_STATE;

// D-pad and face buttons keep the platform's bit positions and are simply masked through.
// Shoulders, stick presses, Start and Back are moved, because their platform bits fall in the
// range this word uses for stick directions. A thumb_ly of 16000 sets nothing, 16001 sets
// kLeftStickUp, and a diagonal sets one bit per axis.
uint32_t ButtonWord(const X_INPUT_STATE& state) {
  namespace pad = rex::input;
  const auto& s = state.gamepad;
  uint16_t buttons = s.buttons;
  auto bit = [](bool on, uint32_t value) { return on ? value : 0u; };
  auto below = [](int16_t axis) { return axis < -kStickThreshold; };
  auto above = [](int16_t axis) { return axis > kStickThreshold; };
  return (buttons & (pad::kDpadUp | pad::kDpadDown | pad::kDpadLeft | pad::kDpadRight)) |
         bit(below(s.thumb_lx), kLeftStickLeft) | bit(above(s.thumb_lx), kLeftStickRight) |
         bit(above(s.thumb_ly), kLeftStickUp) | bit(below(s.thumb_ly), kLeftStickDown) |
         bit(below(s.thumb_rx), kRightStickLeft) | bit(above(s.thumb_rx), kRightStickRight) |
         bit(above(s.thumb_ry), kRightStickUp) | bit(below(s.thumb_ry), kRightStickDown) |
         (buttons & (pad::kButtonA | pad::kButtonB | pad::kButtonX | pad::kButtonY)) |
         bit(buttons & pad::kLeftShoulder, kButtonLeftShoulder) |
         bit(buttons & pad::kRightShoulder, kButtonRightShoulder) |
         bit(s.left_trigger > kTriggerThreshold, kButtonLeftTrigger) |
         bit(s.right_trigger > kTriggerThreshold, kButtonRightTrigger) |
         bit(buttons & pad::kLeftThumb, kButtonLeftStickPress) |
         bit(buttons & pad::kRightThumb, kButtonRightStickPress) |
         bit(buttons & pad::kStart, kButtonStart) | bit(buttons & pad::kBack, kButtonBack) |
         bit(buttons & 0x0800, kButtonExtra);
}

void PollControllers(Guest g) {
  rex::GuestStackFrame frame(g, sizeof(X_INPUT_STATE));
  GuestAddr state = frame.addr();
  for (uint32_t i = 0; i < kMembers; ++i) {
    GuestAddr status = kPadStatusWords + 4 * i, word = kMemberInputWords + 4 * i;
    g.set_u32(status, 0);
    // Members 4-11 have no local controller, so they take the failure value 1 without a call and
    // leave the poll with status and word both 0.
    uint32_t result = i < kLocalPads ? xinput::XamInputGetState(g, i, 1, state) : 1;
    // Cleared before the result is tested, so a pad that stops answering reads as no buttons and
    // its held ones later come out as released.
    g.set_u32(word, 0);
    if (result != 0) continue;
    g.set_u32(status, g.u32(status) | 1);
    const auto& s = g.ref<X_INPUT_STATE>(state);
    auto& analog = g.ref<PadAnalogRecord>(kPadAnalogRecords + sizeof(PadAnalogRecord) * i);
    analog.leftX = s.gamepad.thumb_lx.get();
    analog.leftY = s.gamepad.thumb_ly.get();
    analog.rightX = s.gamepad.thumb_rx.get();
    analog.rightY = s.gamepad.thumb_ry.get();
    analog.leftTrigger = s.gamepad.left_trigger;
    analog.rightTrigger = s.gamepad.right_trigger;
    g.set_u32(word, ButtonWord(s));
  }
}

void DerivePadRecords(Guest g) {
  for (uint32_t i = 0; i < kMembers; ++i) {
    auto& r = g.ref<PadRecord>(PadRecordAt(i));
    // With previous 0x1001 and a new word 0x1010, changed is 0x0011, pressed 0x0010 and released
    // 0x0001. Since previous moves on only when this runs, a button that goes down while the gate
    // is closed and stays down still counts as pressed on the next played frame.
    uint32_t word = g.u32(kMemberInputWords + 4 * i), changed = word ^ r.previous;
    r.changed = changed;
    r.pressed = word & changed;
    r.released = changed & ~word;
    r.held = word;
    r.previous = word;
  }
}

// The next link is read after each update, so a listener that leaves the list in its own update
// still leads the walk on; one that joins goes in front and waits for the next frame.
void UpdateActiveListeners(Guest g) {
  GuestAddr head = g.u32(kActiveListenerList);
  if (!head) return;
  // Sampled once before the walk, so a listener that alters the display flags does not change who
  // is skipped in the same frame.
  bool frozen = DisplayFlagsAnyOf0And3(g) != 0;
  uint32_t walked = 0;
  for (GuestAddr node = g.u32(head); node; node = g.ref<ListNode>(node).next) {
    // Skipped listeners count as well: 10000 nodes are handled and the next one ends the walk.
    if (++walked > kListenerWalkLimit) {
      REX_LOG_ONCE(rex::InputLog(), error,
                   "the active input listeners do not end after {} nodes; the walk stops",
                   kListenerWalkLimit);
      return;
    }
    GuestAddr listener = g.ref<ListNode>(node).owner;
    if (frozen && g.ref<InputListener>(listener).frozenWithGame) continue;
    InputListener::Update(g, listener);
  }
}

void SendVibration(Guest g) {
  rex::GuestStackFrame frame(g, 16);
  GuestAddr handle = frame.addr(0), extra = frame.addr(4), value = frame.addr(8);
  bool played = g.u8(kFrameGate) != 0;
  for (uint32_t port = 0; port < kLocalPads; ++port) {
    g.set_u32(handle, 0);
    if (!xinput::XInputUpdateDevices(g, port, handle, extra)) continue;
    GuestAddr record = PadVibrationRecordAt(port);
    // The levels travel as raw 32-bit words, with no float conversion. A closed gate leaves both
    // at the pooled 0.0, so a stalled frame does not keep the motors running.
    uint32_t level_a = g.u32(addr::kCoordLow), level_b = level_a;
    if (played) {
      level_a = g.u32(AddrOf(record, &PadVibrationRecord::levelA));
      level_b = g.u32(AddrOf(record, &PadVibrationRecord::levelB));
    }
    uint32_t device = g.u32(handle);
    xinput::InputDeviceBeginOutput(g, device);
    g.set_u32(value, level_a);
    g.set_u32(value + 4, level_b);
    xinput::InputDeviceSetProperty(g, device, xinput::kVibrationPropertyId, value);
    xinput::InputDeviceSendOutput(g, device, 0);
  }
}

}  // namespace

void InputUpdate(Guest g) {
  g.set_u8(kFrameNotPlayed, 0);
  g.set_u32(kFrameWaitStatus, 1);
  PollControllers(g);
  RunSessionMembership(g);
  // Tested after RunSessionMembership, which may have closed the gate in this same frame.
  if (g.u8(kFrameGate)) {
    DerivePadRecords(g);
    UpdateActiveListeners(g);
  }
  SendVibration(g);
}

// The index is used as given, so member must be 0-11; member 2 yields kPadRecords + 44.
GuestAddr GetPadRecord(Guest g, uint32_t member) {
  return AddrOf(PadRecordAt(member), &PadRecord::pressed);
}

uint32_t IsPadConnected(Guest g, uint32_t member) {
  return member < kMembers ? g.u32(kPadStatusWords + 4 * member) & 1 : 0;
}

}  // namespace qf
