// Recognisers of timed sequences in an owner's input word, stepped once per frame by fighters:
// the SequenceTimer (a direction pattern then a button; the pattern is the first virtual entry of
// the owner's table, one of fourteen state machines), the MultiPressRecord (presses of the same
// buttons, each within a gap window) and the ChordRecord (two button groups together). Each is
// embedded in its owner and owns nothing; main thread only.
//
// Input word: bits 0-3 the direction code, 0x100, 0x200, 0x400 and 0x1000 the buttons. Each record
// keeps the current and previous word and the pressed bits (newly set this frame).
#pragma once

#include <cstddef>
#include <iterator>

#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct SequenceTimer {
  static constexpr GuestAddr kVTable = 0x820024FC;
  be<uint32_t> vtable;
  TimedCallbackSlot button[4];  // A, B, C, D: follow 0x100, 0x200, 0x400, 0x1000
  be<uint32_t> current;
  be<uint32_t> previous;
  be<uint32_t> pressed;
  uint8_t kind;         // 1-4 as in the kind table; others behave as 0
  uint8_t buttonFlags;  // of the last completion (bits 1, 2, 4)
  int8_t outputLength;  // frames
  uint8_t holdMode;
  uint8_t outputSide;
  uint8_t completionValue;
  uint8_t outputValue;
  uint8_t padding87;
  StateLatch latch;  // of the pattern state machine
  uint8_t padding98[2];
  TimedCallbackSlot output;  // E: active while its count is above 0
  TimedCallbackSlot window;  // F: the window of the pattern's waiting state
  uint8_t pendingSide;       // set by the patterns; copied to output_side on completion
  uint8_t padding133[3];

  QF_STATIC_ROUTINE(0x82420E90, void, Construct, GuestAddr timer);
};
static_assert(offsetof(SequenceTimer, button) == 4);
static_assert(offsetof(SequenceTimer, current) == 68);
static_assert(offsetof(SequenceTimer, previous) == 72);
static_assert(offsetof(SequenceTimer, pressed) == 76);
static_assert(offsetof(SequenceTimer, kind) == 80);
static_assert(offsetof(SequenceTimer, outputLength) == 82);
static_assert(offsetof(SequenceTimer, outputValue) == 86);
static_assert(offsetof(SequenceTimer, latch) == 88);
static_assert(offsetof(SequenceTimer, output) == 100);
static_assert(offsetof(SequenceTimer, window) == 116);
static_assert(offsetof(SequenceTimer, pendingSide) == 132);
static_assert(sizeof(SequenceTimer) == 136);
inline constexpr rex::ClassTable kSequenceTimerClass{.name = "SequenceTimer",
                                                     .image = SequenceTimer::kVTable};

struct MultiPressRecord {
  StateLatch latch;
  uint8_t padding10[2];
  TimedCallbackSlot output;  // slot 1
  TimedCallbackSlot gap;     // slot 2: 12 frames from each press
  int8_t outputLength;
  uint8_t holdMode;
  uint8_t padding46[2];
  be<uint32_t> mask;
  be<uint32_t> current;
  be<uint32_t> previous;
  be<uint32_t> pressed;
  uint8_t pressesRequired;
  uint8_t pressesCounted;
  uint8_t padding66[2];
};
static_assert(offsetof(MultiPressRecord, output) == 12);
static_assert(offsetof(MultiPressRecord, gap) == 28);
static_assert(offsetof(MultiPressRecord, outputLength) == 44);
static_assert(offsetof(MultiPressRecord, mask) == 48);
static_assert(offsetof(MultiPressRecord, pressed) == 60);
static_assert(offsetof(MultiPressRecord, pressesRequired) == 64);
static_assert(sizeof(MultiPressRecord) == 68);

struct ChordRecord {
  TimedCallbackSlot output;  // slot 1
  int8_t outputLength;
  uint8_t hold;  // while set the output slot is not ticked
  uint8_t padding18[2];
  be<uint32_t> current;
  be<uint32_t> previous;
  be<uint32_t> pressed;
  TimedCallbackSlot windowA;  // slot 2
  TimedCallbackSlot windowB;  // slot 3
  be<uint32_t> maskA;
  be<uint32_t> maskB;
  uint8_t mode;  // 0: both groups pressed within 6 frames; else B pressed while A is held
  uint8_t padding73[3];
};
static_assert(offsetof(ChordRecord, outputLength) == 16);
static_assert(offsetof(ChordRecord, current) == 20);
static_assert(offsetof(ChordRecord, windowA) == 32);
static_assert(offsetof(ChordRecord, windowB) == 48);
static_assert(offsetof(ChordRecord, maskA) == 64);
static_assert(offsetof(ChordRecord, mode) == 72);
static_assert(sizeof(ChordRecord) == 76);

// SequenceTimer.
QF_ROUTINE(0x8241E780, void, SetSequenceKindByte, GuestAddr timer, uint32_t kind);
QF_ROUTINE(0x8241E838, void, SequenceTimerReset, GuestAddr timer);
QF_ROUTINE(0x8241E880, void, StepSequenceRecordA, GuestAddr timer, uint32_t input, uint32_t active,
           uint32_t hold_off);
QF_ROUTINE(0x8241EB38, void, SequenceArmByKind, GuestAddr timer, uint32_t bits, uint32_t side,
           int32_t length);
uint32_t StepSequenceByKind(Guest g, GuestAddr timer, uint32_t act);
void SequenceSetButtonFlags(Guest g, GuestAddr timer, uint32_t bits);

// MultiPressRecord.
QF_ROUTINE(0x82420CC0, void, SequenceInit, GuestAddr record, uint32_t mask,
           uint32_t presses_required);
QF_ROUTINE(0x82420A18, void, LatchRecordInit, GuestAddr record);
QF_ROUTINE(0x82420D28, void, StepSequenceRecordB, GuestAddr record, uint32_t input, uint32_t active,
           uint32_t hold_off);
uint32_t MultiPressStateStep(Guest g, GuestAddr record);

// ChordRecord.
QF_ROUTINE(0x82420E28, void, InitTripleCallbackRecord, GuestAddr record, uint32_t mask_a,
           uint32_t mask_b, uint32_t mode);
QF_ROUTINE(0x82420B88, void, ClearSequenceWords, GuestAddr record);
QF_ROUTINE(0x82420BB8, void, StepSequenceRecordC, GuestAddr record, uint32_t input, uint32_t active,
           uint32_t hold_off);

// The fourteen pattern state machines, reached only as the first virtual entry of a
// SequenceTimer: 0 to be stepped again in this frame, 1 when done for it. Each is one row of
// kSequencePatterns: the opening condition (state 0), then up to three waiting states, each with
// its window in frames and its condition; the button state (waits + 1) and the output state
// (waits + 2) follow. `pending_side` is the side c the conditions set and read.
namespace sequence {

enum class Test : uint8_t {
  kPressed,  // the value's bits among the pressed bits
  kHeld,     // the direction code equals the value
  kNew,      // the direction code equals the value, and did not the frame before
};
enum class Pick : uint8_t {
  kPlain,   // test a
  kBySide,  // test a when the pending side is set, b when it is 0
  kChoose,  // test a, setting the side to sideA; else test b, setting it to sideB
};
struct Condition {
  Test test;
  Pick pick;
  uint32_t a, b;
  uint8_t sideA, sideB;
};
struct Waiting {
  int32_t window;
  Condition condition;
};
struct Pattern {
  GuestAddr address;
  Condition opening;
  int waits;
  Waiting wait[3];
};

constexpr Condition Plain(Test t, uint32_t v) {
  return {t, Pick::kPlain, v, 0, 0, 0};
}
constexpr Condition BySide(Test t, uint32_t when_set, uint32_t when_clear) {
  return {t, Pick::kBySide, when_set, when_clear, 0, 0};
}
constexpr Condition Choose(Test t, uint32_t a, uint8_t side_a, uint32_t b, uint8_t side_b) {
  return {t, Pick::kChoose, a, b, side_a, side_b};
}
inline constexpr Test P = Test::kPressed, H = Test::kHeld, N = Test::kNew;

// clang-format off
inline constexpr Pattern kSequencePatterns[] = {
    /* 01 */ {.address = 0x8241ED88, .opening = Plain(P, 2), .waits = 1, .wait = {{16, Choose(N, 4, 1, 8, 0)}}},
    /* 02 */ {.address = 0x8241EF90, .opening = Choose(H, 4, 1, 8, 0), .waits = 2, .wait = {{16, Plain(P, 2)}, {16, BySide(P, 4, 8)}}},
    /* 03 */ {.address = 0x8241F198, .opening = Choose(H, 8, 1, 4, 0), .waits = 2, .wait = {{16, Plain(P, 2)}, {16, BySide(P, 4, 8)}}},
    /* 04 */ {.address = 0x8241F3A0, .opening = Plain(N, 2), .waits = 1, .wait = {{16, Plain(P, 2)}}},
    /* 05 */ {.address = 0x8241F520, .opening = Plain(N, 2), .waits = 1, .wait = {{16, Plain(P, 1)}}},
    /* 06 */ {.address = 0x8241F6A0, .opening = Choose(H, 4, 1, 8, 0), .waits = 3, .wait = {{24, BySide(P, 8, 4)}, {16, Plain(P, 2)}, {16, Plain(P, 1)}}},
    /* 07 */ {.address = 0x8241F8F8, .opening = Choose(H, 4, 1, 8, 0), .waits = 3, .wait = {{16, Plain(P, 2)}, {16, BySide(P, 8, 4)}, {16, BySide(P, 4, 8)}}},
    /* 08 */ {.address = 0x8241FB78, .opening = Choose(H, 4, 0, 8, 1), .waits = 3, .wait = {{16, Plain(P, 2)}, {16, BySide(P, 4, 8)}, {16, Plain(P, 1)}}},
    /* 09 */ {.address = 0x8241FDC0, .opening = Choose(P, 4, 1, 8, 0), .waits = 1, .wait = {{16, BySide(P, 4, 8)}}},
    /* 10 */ {.address = 0x8241FF90, .opening = Choose(H, 8, 1, 4, 0), .waits = 2, .wait = {{24, BySide(P, 4, 8)}, {16, BySide(P, 4, 8)}}},
    /* 11 */ {.address = 0x824201E0, .opening = Choose(N, 5, 1, 9, 0), .waits = 0, .wait = {}},
    /* 12 */ {.address = 0x82420370, .opening = Choose(N, 6, 1, 10, 0), .waits = 0, .wait = {}},
    /* 13 */ {.address = 0x82420500, .opening = Choose(N, 10, 1, 6, 0), .waits = 1, .wait = {{16, BySide(N, 10, 6)}}},
    /* 14 */ {.address = 0x82420750, .opening = Choose(N, 8, 1, 4, 0), .waits = 1, .wait = {{16, BySide(N, 10, 6)}}},
};
// clang-format on

// Fourteen machines, in address order; each waiting state in use has a window, the others none.
constexpr bool PatternsAreWellFormed() {
  for (size_t i = 0; i < std::size(kSequencePatterns); ++i) {
    const Pattern& p = kSequencePatterns[i];
    if (i > 0 && !(kSequencePatterns[i - 1].address < p.address)) return false;
    if (p.waits < 0 || p.waits > 3) return false;
    for (int w = 0; w < 3; ++w) {
      if ((w < p.waits) != (p.wait[w].window > 0)) return false;
    }
  }
  return true;
}
static_assert(std::size(kSequencePatterns) == 14);
static_assert(PatternsAreWellFormed());

// One step of a pattern machine on the timer.
uint32_t RunPattern(Guest g, GuestAddr timer, const Pattern& pattern);

// Row I of the pattern machines (rex::RowEntries<PatternRow, kSequencePatterns>()).
template <const auto& Rows, size_t I>
struct PatternRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr timer) { return RunPattern(g, timer, Rows[I]); }
};

}  // namespace sequence

}  // namespace qf
