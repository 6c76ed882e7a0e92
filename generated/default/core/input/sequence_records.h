// Recognisers of timed sequences in an owner's input word, stepped once per frame by fighters:
// the SequenceTimer (a direction pattern then a button; the pattern is the first virtual entry of
// the owner's table, one of fourteen state machines), the MultiPressRecord (presses of the same
// buttons, each within a gap window) and the ChordRecord (two button groups together). Each is
// embedded in its owner and owns nothing; main thread only.
//
// Input word: bits 0-3 the direction code, 0x100, 0x200, 0x400 and 0x1000 the buttons. Each record
// keeps the current and previous word and the pressed bits (newly set this frame).
#pragma once

#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct SequenceTimer {
  be<uint32_t> vtable;
  TimedCallbackSlot button[4];  // A, B, C, D: follow 0x100, 0x200, 0x400, 0x1000
  be<uint32_t> current;
  be<uint32_t> previous;
  be<uint32_t> pressed;
  uint8_t kind;          // 1-4 as in the kind table; others behave as 0
  uint8_t button_flags;  // of the last completion (bits 1, 2, 4)
  int8_t output_length;  // frames
  uint8_t hold_mode;
  uint8_t output_side;
  uint8_t completion_value;
  uint8_t output_value;
  uint8_t padding87;
  StateLatch latch;  // of the pattern state machine
  uint8_t padding98[2];
  TimedCallbackSlot output;  // E: active while its count is above 0
  TimedCallbackSlot window;  // F: the window of the pattern's waiting state
  uint8_t pending_side;      // set by the patterns; copied to output_side on completion
  uint8_t padding133[3];

  static void Construct(Guest g, GuestAddr timer);
};
static_assert(offsetof(SequenceTimer, button) == 4);
static_assert(offsetof(SequenceTimer, current) == 68);
static_assert(offsetof(SequenceTimer, previous) == 72);
static_assert(offsetof(SequenceTimer, pressed) == 76);
static_assert(offsetof(SequenceTimer, kind) == 80);
static_assert(offsetof(SequenceTimer, output_length) == 82);
static_assert(offsetof(SequenceTimer, output_value) == 86);
static_assert(offsetof(SequenceTimer, latch) == 88);
static_assert(offsetof(SequenceTimer, output) == 100);
static_assert(offsetof(SequenceTimer, window) == 116);
static_assert(offsetof(SequenceTimer, pending_side) == 132);
static_assert(sizeof(SequenceTimer) == 136);

struct MultiPressRecord {
  StateLatch latch;
  uint8_t padding10[2];
  TimedCallbackSlot output;  // slot 1
  TimedCallbackSlot gap;     // slot 2: 12 frames from each press
  int8_t output_length;
  uint8_t hold_mode;
  uint8_t padding46[2];
  be<uint32_t> mask;
  be<uint32_t> current;
  be<uint32_t> previous;
  be<uint32_t> pressed;
  uint8_t presses_required;
  uint8_t presses_counted;
  uint8_t padding66[2];
};
static_assert(offsetof(MultiPressRecord, output) == 12);
static_assert(offsetof(MultiPressRecord, gap) == 28);
static_assert(offsetof(MultiPressRecord, output_length) == 44);
static_assert(offsetof(MultiPressRecord, mask) == 48);
static_assert(offsetof(MultiPressRecord, pressed) == 60);
static_assert(offsetof(MultiPressRecord, presses_required) == 64);
static_assert(sizeof(MultiPressRecord) == 68);

struct ChordRecord {
  TimedCallbackSlot output;  // slot 1
  int8_t output_length;
  uint8_t hold;  // while set the output slot is not ticked
  uint8_t padding18[2];
  be<uint32_t> current;
  be<uint32_t> previous;
  be<uint32_t> pressed;
  TimedCallbackSlot window_a;  // slot 2
  TimedCallbackSlot window_b;  // slot 3
  be<uint32_t> mask_a;
  be<uint32_t> mask_b;
  uint8_t mode;  // 0: both groups pressed within 6 frames; else B pressed while A is held
  uint8_t padding73[3];
};
static_assert(offsetof(ChordRecord, output_length) == 16);
static_assert(offsetof(ChordRecord, current) == 20);
static_assert(offsetof(ChordRecord, window_a) == 32);
static_assert(offsetof(ChordRecord, window_b) == 48);
static_assert(offsetof(ChordRecord, mask_a) == 64);
static_assert(offsetof(ChordRecord, mode) == 72);
static_assert(sizeof(ChordRecord) == 76);

// SequenceTimer.
void SetSequenceKindByte(Guest g, GuestAddr timer, uint32_t kind);
void SequenceTimerReset(Guest g, GuestAddr timer);
void StepSequenceRecordA(Guest g, GuestAddr timer, uint32_t input, uint32_t active,
                         uint32_t hold_off);
void SequenceArmByKind(Guest g, GuestAddr timer, uint32_t bits, uint32_t side, int32_t length);
uint32_t StepSequenceByKind(Guest g, GuestAddr timer, uint32_t act);
void SequenceSetButtonFlags(Guest g, GuestAddr timer, uint32_t bits);

// MultiPressRecord.
void SequenceInit(Guest g, GuestAddr record, uint32_t mask, uint32_t presses_required);
void LatchRecordInit(Guest g, GuestAddr record);
void StepSequenceRecordB(Guest g, GuestAddr record, uint32_t input, uint32_t active,
                         uint32_t hold_off);
uint32_t MultiPressStateStep(Guest g, GuestAddr record);

// ChordRecord.
void InitTripleCallbackRecord(Guest g, GuestAddr record, uint32_t mask_a, uint32_t mask_b,
                              uint32_t mode);
void ClearSequenceWords(Guest g, GuestAddr record);
void StepSequenceRecordC(Guest g, GuestAddr record, uint32_t input, uint32_t active,
                         uint32_t hold_off);

// The fourteen pattern state machines, reached only as the first virtual entry of a
// SequenceTimer: 0 to be stepped again in this frame, 1 when done for it.
QF_ROUTINE(0x8241ED88, uint32_t, SequencePattern01, GuestAddr timer);  // guest 0x8241ED88
QF_ROUTINE(0x8241EF90, uint32_t, SequencePattern02, GuestAddr timer);  // guest 0x8241EF90
QF_ROUTINE(0x8241F198, uint32_t, SequencePattern03, GuestAddr timer);  // guest 0x8241F198
QF_ROUTINE(0x8241F3A0, uint32_t, SequencePattern04, GuestAddr timer);  // guest 0x8241F3A0
QF_ROUTINE(0x8241F520, uint32_t, SequencePattern05, GuestAddr timer);  // guest 0x8241F520
QF_ROUTINE(0x8241F6A0, uint32_t, SequencePattern06, GuestAddr timer);  // guest 0x8241F6A0
QF_ROUTINE(0x8241F8F8, uint32_t, SequencePattern07, GuestAddr timer);  // guest 0x8241F8F8
QF_ROUTINE(0x8241FB78, uint32_t, SequencePattern08, GuestAddr timer);  // guest 0x8241FB78
QF_ROUTINE(0x8241FDC0, uint32_t, SequencePattern09, GuestAddr timer);  // guest 0x8241FDC0
QF_ROUTINE(0x8241FF90, uint32_t, SequencePattern10, GuestAddr timer);  // guest 0x8241FF90
QF_ROUTINE(0x824201E0, uint32_t, SequencePattern11, GuestAddr timer);  // guest 0x824201E0
QF_ROUTINE(0x82420370, uint32_t, SequencePattern12, GuestAddr timer);  // guest 0x82420370
QF_ROUTINE(0x82420500, uint32_t, SequencePattern13, GuestAddr timer);  // guest 0x82420500
QF_ROUTINE(0x82420750, uint32_t, SequencePattern14, GuestAddr timer);  // guest 0x82420750

}  // namespace qf
