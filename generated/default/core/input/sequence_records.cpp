/*
 * Steps three kinds of input recogniser from one frame's input word, and starts an output slot
 * when a sequence is recognised. A step first deals with the output slot, even when inactive; an
 * active step then derives the pressed bits, ticks the timing windows and runs the recogniser on
 * the result. The timer and multi-press machines stage their next state in a latch that is
 * committed at the start of each pass. They answer 0 to be run again in the same frame and 1 to
 * stop until the next, so the pressed bits must be ready before the first pass.
 */
#include "core/input/sequence_records.h"

#include "core/shared/step_until_done.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

// The index is also the button slot number, and the order a, b, c, d that StepSequenceByKind
// reads.
constexpr uint32_t kButtonBits[4] = {0x100, 0x200, 0x400, 0x1000};
constexpr int32_t kButtonWindow = 6;  // frames a changed button counts
constexpr int32_t kButtonStateWindow = 16;
constexpr int32_t kMultiPressGap = 12;
constexpr int32_t kChordWindow = 6;

// Skips the 4-byte table word, then steps by the 16-byte slot size: i = 3 gives t + 52, and that
// slot ends at 68, where the current input word begins.
GuestAddr ButtonSlot(GuestAddr t, int i) {
  return t + 4 + 16 * uint32_t(i);
}
// The slot and latch routines take guest addresses, so these offsets must stay equal to those
// asserted for SequenceTimer in the header.
constexpr uint32_t kOutputSlot = 100;
constexpr uint32_t kWindowSlot = 116;
constexpr uint32_t kTimerLatch = 88;

void ZeroSlotNumbers(TimedCallbackSlot& s) {
  s.count = 0;
  s.total = 0;
  s.floor = 0;
}

// Kind 1 shares the default mask: either of 0x100 and 0x200 passes here, while StepSequenceByKind
// wants both.
uint32_t ArmingMask(uint8_t kind) {
  switch (kind) {
    case 2:
      return 0x700;
    case 3:
      return 0x400;
    case 4:
      return 0x1000;
    default:
      return 0x300;
  }
}

// The three input words of a record, updated from this frame's input.
void TakeEdges(be<uint32_t>& current, be<uint32_t>& previous, be<uint32_t>& pressed,
               uint32_t input) {
  uint32_t old = current;
  previous = old;
  current = input;
  // Keeps bits that changed and are now set. With old 0x102 and input 0x300 the change is 0x202,
  // and the result 0x200: the held 0x100 and the released 2 both drop out.
  pressed = input & (old ^ input);
}

// --- The pattern state machines --------------------------------------------------------------

using sequence::Condition;
using sequence::Pattern;
using sequence::Pick;
using sequence::Test;

// The held and new tests compare the whole four-bit code, so code 5 fails kHeld for 4. The pressed
// test needs just one bit of v to be newly set.
bool Holds(const SequenceTimer& s, Test test, uint32_t v) {
  switch (test) {
    case Test::kPressed:
      return (s.pressed & v) != 0;
    case Test::kHeld:
      return (s.current & 0xF) == v;
    case Test::kNew:
      return (s.previous & 0xF) != v && (s.current & 0xF) == v;
  }
  return false;
}

bool Check(SequenceTimer& s, const Condition& c) {
  switch (c.pick) {
    case Pick::kPlain:
      return Holds(s, c.test, c.a);
    case Pick::kBySide:
      return Holds(s, c.test, s.pendingSide ? c.a : c.b);
    case Pick::kChoose:
      // The first value wins when both hold. In row 09 a frame that newly sets both 4 and 8
      // therefore gives side 1. A failed check leaves the side as it was.
      if (Holds(s, c.test, c.a)) {
        s.pendingSide = c.sideA;
        return true;
      }
      if (Holds(s, c.test, c.b)) {
        s.pendingSide = c.sideB;
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace

// --- SequenceTimer ---------------------------------------------------------------------------

void SequenceTimer::Construct(Guest g, GuestAddr t) {
  auto& s = g.ref<SequenceTimer>(t);
  s.vtable = SequenceTimer::kVTable;
  for (int i = 0; i < 4; ++i) TimedCallbackSlot::Init(g, ButtonSlot(t, i));
  s.current = 0;
  s.previous = 0;
  s.pressed = 0;
  s.kind = 0;
  s.buttonFlags = 0;
  s.outputLength = 8;
  s.holdMode = 0;
  s.outputSide = 0;
  s.completionValue = 1;
  s.outputValue = 0;
  StateLatchInit(g, t + kTimerLatch, 0);
  TimedCallbackSlot::Init(g, t + kOutputSlot);
  TimedCallbackSlot::Init(g, t + kWindowSlot);
  s.pendingSide = 0;
}

void SetSequenceKindByte(Guest g, GuestAddr t, uint32_t kind) {
  g.ref<SequenceTimer>(t).kind = uint8_t(kind);
}

// Leaves the button slots, the pattern window, the input words and the pending side alone, so a
// recent button change can still count after the reset.
void SequenceTimerReset(Guest g, GuestAddr t) {
  StateLatchInit(g, t + kTimerLatch, 0);
  ZeroSlotNumbers(g.ref<SequenceTimer>(t).output);
}

// Packs the button bits into flags 1, 2 and 4 as the kind allows. Bits 0x600 give 6 for kind 2 but
// 2 for kinds 0 and 1, which ignore 0x400; kinds 3 and 4 give 7 whatever the bits.
void SequenceSetButtonFlags(Guest g, GuestAddr t, uint32_t bits) {
  auto& s = g.ref<SequenceTimer>(t);
  uint8_t flags;
  if (s.kind == 2) {
    flags = uint8_t(((bits & 0x100) ? 1 : 0) | ((bits & 0x200) ? 2 : 0) | ((bits & 0x400) ? 4 : 0));
  } else if (s.kind == 3 || s.kind == 4) {
    flags = 7;
  } else {
    flags = uint8_t(((bits & 0x100) ? 1 : 0) | ((bits & 0x200) ? 2 : 0));
  }
  s.buttonFlags = flags;
}

// Starts the output directly, without the pattern machine, using the caller's length in place of
// outputLength and the value 1 in place of completionValue. Nothing changes when bits holds none
// of the kind's buttons.
void SequenceArmByKind(Guest g, GuestAddr t, uint32_t bits, uint32_t side, int32_t length) {
  auto& s = g.ref<SequenceTimer>(t);
  uint32_t m = bits & ArmingMask(s.kind);
  if (!m) return;
  SequenceSetButtonFlags(g, t, m);
  TimedCallbackSlot::Start(g, t + kOutputSlot, length);
  s.pendingSide = uint8_t(side);
  s.outputSide = uint8_t(side);
  s.outputValue = 1;
}

// Tests whether the kind's buttons have open windows. With the low byte of act at 0 it is a pure
// query; otherwise a completion also records the flags, side and value.
uint32_t StepSequenceByKind(Guest g, GuestAddr t, uint32_t act) {
  auto& s = g.ref<SequenceTimer>(t);
  bool a = s.button[0].count != 0, b = s.button[1].count != 0, c = s.button[2].count != 0,
       d = s.button[3].count != 0;
  bool complete;
  uint32_t bits = 0;
  switch (s.kind) {
    case 1:
      complete = a && b;
      bits = 0x300;
      break;
    case 2:
      complete = a || b || c;
      bits = (a ? 0x100 : 0) | (b ? 0x200 : 0) | (c ? 0x400 : 0);
      break;
    case 3:
      complete = c;
      break;
    case 4:
      complete = d;
      break;
    default:
      complete = a || b;
      bits = (a ? 0x100 : 0) | (b ? 0x200 : 0);
      break;
  }
  if (!complete) return 0;
  if (!(act & 0xFF)) return 1;
  if (s.kind == 3 || s.kind == 4) {
    s.buttonFlags = 7;
  } else {
    SequenceSetButtonFlags(g, t, bits);
  }
  // The side is published only on completion, so a pattern abandoned halfway does not disturb the
  // side of the last output.
  s.outputSide = s.pendingSide;
  s.outputValue = s.completionValue;
  return 1;
}

void StepSequenceRecordA(Guest g, GuestAddr t, uint32_t input, uint32_t active, uint32_t hold_off) {
  auto& s = g.ref<SequenceTimer>(t);
  if (s.holdMode) {
    bool keep = s.output.count == int32_t(s.outputLength) && (input & ArmingMask(s.kind)) == 0;
    if (!keep) ZeroSlotNumbers(s.output);
  } else if (!(hold_off & 0xFF)) {
    TimedCallbackSlot::Invoke(g, t + kOutputSlot);
  }
  // An inactive frame does not store its input. The next active frame is compared with the last
  // active one, so a button pressed in between and still held then counts as newly pressed.
  if (!active) return;
  // Must be read before TakeEdges, which overwrites the current word.
  uint32_t old = s.current;
  TakeEdges(s.current, s.previous, s.pressed, input);
  for (int i = 0; i < 4; ++i) {
    // A release changes the bit too, so it opens the window just as a press does: going from 0x100
    // to 0x200 starts slots 0 and 1.
    if ((old ^ input) & kButtonBits[i])
      TimedCallbackSlot::Start(g, ButtonSlot(t, i), kButtonWindow);
  }
  for (int i = 0; i < 4; ++i) TimedCallbackSlot::Invoke(g, ButtonSlot(t, i));
  // Ticked before the machine runs, so a window that the machine opens in this frame gets its
  // first tick in the next.
  TimedCallbackSlot::Invoke(g, t + kWindowSlot);
  StepUntilDone(rex::InputLog(), "a sequence pattern machine", [&] {
    if (rex::CallVirtual<uint32_t>(g, t, 0) != 0) return true;
    // A pattern of the image that is not built answers 0 to every pass: the frame goes on
    // without it.
    GuestAddr pattern = g.u32(s.vtable);
    if (rex::Answered(pattern)) return false;
    REX_LOG_ONCE(rex::InputLog(), warn,
                 "the sequence pattern machine at {:08X} is not built; stopped for this frame",
                 pattern);
    return true;
  });
}

// State 0 tests the opening, states 1 to waits test the waiting conditions, then come the button
// and output states. With one wait these are states 2 and 3; with none, 1 and 2.
uint32_t sequence::RunPattern(Guest g, GuestAddr t, const Pattern& p) {
  StateLatchCommit(g, t + kTimerLatch);
  auto& s = g.ref<SequenceTimer>(t);
  int32_t state = s.latch.current;
  int32_t button_state = p.waits + 1, output_state = p.waits + 2;
  if (state == 0) {
    if (!Check(s, p.opening)) return 1;
    s.latch.pending = 1;
    return 0;
  }
  if (state > 0 && state <= button_state) {
    bool is_button = state == button_state;
    // The entry pass only opens the window and ends the frame, so one input cannot satisfy two
    // states. In row 04, where direction 2 both opens the pattern and ends the wait, a single
    // press would otherwise pass both.
    if (s.latch.changed) {
      TimedCallbackSlot::Start(g, t + kWindowSlot,
                               is_button ? kButtonStateWindow : p.wait[state - 1].window);
      return 1;
    }
    bool holds =
        is_button ? StepSequenceByKind(g, t, 1) == 1 : Check(s, p.wait[state - 1].condition);
    if (holds) {
      s.latch.pending = int16_t(state + 1);
      return 0;
    }
    if (s.window.count > 0) return 1;
    s.latch.pending = 0;
    // Answering 0 runs state 0 in this same frame, so input that arrives as the window lapses can
    // still open the pattern anew.
    return 0;
  }
  if (state == output_state) {
    TimedCallbackSlot::Start(g, t + kOutputSlot, s.outputLength);
    s.latch.pending = 0;
    return 1;
  }
  return 1;
}

// --- MultiPressRecord ------------------------------------------------------------------------

void SequenceInit(Guest g, GuestAddr record, uint32_t mask, uint32_t presses_required) {
  auto& r = g.ref<MultiPressRecord>(record);
  StateLatchInit(g, record, 0);
  TimedCallbackSlot::Init(g, record + 12);
  TimedCallbackSlot::Init(g, record + 28);
  r.outputLength = 1;
  r.holdMode = 0;
  r.mask = 0;
  r.current = 0;
  r.previous = 0;
  r.pressed = 0;
  r.pressesRequired = 2;
  r.pressesCounted = 0;
  r.mask = mask;
  // The count is compared only after a further press in state 1, so 0 and 1 behave like 2.
  r.pressesRequired = uint8_t(presses_required);
}

void LatchRecordInit(Guest g, GuestAddr record) {
  StateLatchInit(g, record, 0);
  ZeroSlotNumbers(g.ref<MultiPressRecord>(record).output);
}

void StepSequenceRecordB(Guest g, GuestAddr record, uint32_t input, uint32_t active,
                         uint32_t hold_off) {
  auto& r = g.ref<MultiPressRecord>(record);
  if (r.holdMode) {
    // In hold mode the slot is not ticked. The output lasts while its count is still the full
    // length and a button of the mask is down, and is zeroed otherwise.
    bool keep = r.output.count == int32_t(r.outputLength) && (input & r.mask) != 0;
    if (!keep) ZeroSlotNumbers(r.output);
  } else if (!(hold_off & 0xFF)) {
    TimedCallbackSlot::Invoke(g, record + 12);
  }
  if (!active) return;
  TakeEdges(r.current, r.previous, r.pressed, input);
  TimedCallbackSlot::Invoke(g, record + 28);
  StepUntilDone(rex::InputLog(), "a multi-press machine",
                [&] { return MultiPressStateStep(g, record) != 0; });
}

// With three presses required, the first sets the count to 1 and enters state 1, the second makes
// it 2 and restarts the gap, and the third enters state 2, which starts the output in the same
// frame.
uint32_t MultiPressStateStep(Guest g, GuestAddr record) {
  StateLatchCommit(g, record);
  auto& r = g.ref<MultiPressRecord>(record);
  bool pressed = (r.pressed & r.mask) != 0;
  switch (r.latch.current) {
    case 0:
      if (!pressed) return 1;
      r.pressesCounted = 1;
      r.latch.pending = 1;
      return 0;
    case 1:
      if (r.latch.changed) {
        TimedCallbackSlot::Start(g, record + 28, kMultiPressGap);
        // Ends the frame before the pressed test, so the press that led here is not counted twice.
        return 1;
      }
      if (pressed) {
        r.pressesCounted = uint8_t(r.pressesCounted + 1);
        if (r.pressesCounted >= r.pressesRequired) {
          r.latch.pending = 2;
          return 0;
        }
        r.latch.first = 1;  // the next commit enters state 1 again: the gap window restarts
        return 1;
      }
      // The count needs no clearing, since state 0 sets it to 1 on the next press.
      if (r.gap.count <= 0) r.latch.pending = 0;
      return 1;
    case 2:
      TimedCallbackSlot::Start(g, record + 12, r.outputLength);
      r.latch.pending = 0;
      return 1;
    default:
      return 1;
  }
}

// --- ChordRecord -----------------------------------------------------------------------------

void InitTripleCallbackRecord(Guest g, GuestAddr record, uint32_t mask_a, uint32_t mask_b,
                              uint32_t mode) {
  auto& r = g.ref<ChordRecord>(record);
  TimedCallbackSlot::Init(g, record);
  TimedCallbackSlot::Init(g, record + 32);
  TimedCallbackSlot::Init(g, record + 48);
  r.outputLength = 8;
  r.hold = 0;
  r.current = 0;
  r.previous = 0;
  r.pressed = 0;
  r.maskA = mask_a;
  r.maskB = mask_b;
  r.mode = uint8_t(mode);
}

// The input words stay, so buttons held across the clear are not taken for new presses.
void ClearSequenceWords(Guest g, GuestAddr record) {
  auto& r = g.ref<ChordRecord>(record);
  ZeroSlotNumbers(r.output);
  ZeroSlotNumbers(r.windowA);
  ZeroSlotNumbers(r.windowB);
}

void StepSequenceRecordC(Guest g, GuestAddr record, uint32_t input, uint32_t active,
                         uint32_t hold_off) {
  auto& r = g.ref<ChordRecord>(record);
  if (!r.hold && !(hold_off & 0xFF)) TimedCallbackSlot::Invoke(g, record);
  if (!active) return;
  TakeEdges(r.current, r.previous, r.pressed, input);
  if (r.mode) {
    // Group A may have gone down in this same frame or long before, but B must be newly pressed; B
    // held first and then A does not count.
    if ((r.current & r.maskA) && (r.pressed & r.maskB)) {
      TimedCallbackSlot::Start(g, record, r.outputLength);
    }
    return;
  }
  if (r.pressed & r.maskA) TimedCallbackSlot::Start(g, record + 32, kChordWindow);
  if (r.pressed & r.maskB) TimedCallbackSlot::Start(g, record + 48, kChordWindow);
  TimedCallbackSlot::Invoke(g, record + 32);
  TimedCallbackSlot::Invoke(g, record + 48);
  // The windows are not cleared on success, so the output is started again on each active frame
  // until one of them runs out.
  if (r.windowA.count > 0 && r.windowB.count > 0) {
    TimedCallbackSlot::Start(g, record, r.outputLength);
  }
}

}  // namespace qf
