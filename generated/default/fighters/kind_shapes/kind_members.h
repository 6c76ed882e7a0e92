// The sequence members of the kind classes at work: a timer built with its variant's table, what
// the steppers hand every member, the arming of a member by request code, the follow-up windows
// and press-record follow-ups that start a class's moves through its table, and the follow-up
// countdown. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fighters/kind_shapes/kind_slots.h"
#include "rex/ppc/guest.h"

namespace qf {

// A SequenceTimer member built with its variant's table.
void ConstructTimer(Guest g, GuestAddr member, GuestAddr variant);
// What the kinds' steppers hand every member: the input word, the listener's source byte (+1166,
// unsigned) and 1 while the fighter is in hit pause.
struct MemberStep {
  uint32_t input;
  uint32_t step;
  uint32_t gate;
};
MemberStep MemberStepOf(Guest g, GuestAddr f);
// The kinds' follow-up countdown: +44 counted down; on reaching 0 or below the action ends
// (slot 53) and, with the chain counter +78 read unsigned below `follow_ups`, follow-up k starts
// through slot `first_start` + k when gate `first_gate` + k is open. 1 while counting, else 0.
uint32_t RunFollowUpCountdown(Guest g, GuestAddr f, uint32_t follow_ups, uint32_t first_gate,
                              uint32_t first_start);
// The arming of a class's sequence members by request code: a timer through SequenceArmByKind
// with the mask (the window open kArmFrames frames), a press or chord record by its restart (both
// counter words = its count byte + 1). `ruledOffset` is the member under the rule option.
struct ArmingRow {
  enum Member : uint8_t { kTimer, kPressRecord, kChordRecord };
  static constexpr int32_t kArmFrames = 9;

  int32_t code;
  Member member;
  uint32_t offset;
  uint32_t mask;
  uint32_t ruledOffset = 0;  // 0: `offset` either way
  // `ruledOffset` is the member when the request's value byte (a facing) is non-zero, whatever
  // the rule option.
  bool alternateByValue = false;
  // The window's value byte: the request's, its inverse (1 for 0, else 0), or a fixed 0 or 1.
  enum Value : uint8_t { kGiven, kInverted, kFixed0, kFixed1 };
  Value value = kGiven;
};
// A kind's special-move request: the base's restarts (Fighter::ResetSequenceCounter, codes 1 to
// 4), then the row of `code`, if any, armed with `value` as the window's value byte; true when a
// row matched.
bool ArmByCode(Guest g, GuestAddr fighter, std::span<const ArmingRow> rows, int32_t code,
               uint32_t value);

// One follow-up window of a class: while its gate is open and its timer's window is open (and the
// window saw the `needs` variant bits), the start of its variant bits (bit 1 first, then bit 0,
// else `startNone`; 0: no start) runs through the table, the facing the window stored comes back
// where the row says, and the window is consumed.
//
// The further columns, defaulted for the plain rows: the member may be a press record or a chord
// record (no button bits, its own countdown and reset, never a facing); a start of bit 2 comes
// after bits 1 and 0; a start with a one-shot flag of +1860 is passed over while the flag is set
// (Fighter::TestFlag1860) and sets it; a window that starts nothing may be consumed and the next
// row tried; a row may need option bits of GameState +1178, or no direction held unless the
// profile option holds; the permission may be slot 230's with two numbers, or one for each bit;
// the flags may be set without a test.
struct WindowRow {
  static constexpr uint32_t kNoStart = 0;
  static constexpr uint8_t kNoFlag = 0xFF;
  enum Record : uint8_t { kTimer, kPressRecord, kChordRecord };

  uint32_t gate;
  uint32_t member;  // a SequenceTimer unless `record` says otherwise
  uint32_t startBit1;
  uint32_t startBit0;
  uint32_t startNone;
  bool restoreFacing;
  uint8_t needs = 0;
  Record record = kTimer;
  uint32_t startBit2 = kNoStart;
  uint8_t flagBit1 = kNoFlag;
  uint8_t flagBit0 = kNoFlag;
  uint8_t flagNone = kNoFlag;
  bool passUnstarted = false;
  uint16_t options = 0;
  bool stillUnlessRuled = false;
  // A window that starts nothing (every start used or none for its bits) is consumed, and the rows
  // answer false.
  bool failUnstarted = false;
  // The facing restored inverted: 1 when the window stored 0, else 0.
  bool invertFacing = false;
  // The permission asked of slot 230 with (gate, gate2) in place of slot 231's gate.
  bool pairGate = false;
  uint32_t gate2 = 0;
  // A member whose two moves are permitted apart (slot 230 with each bit's pair, asked only when
  // the member is open and has the bit): bit 1's move, else bit 0's when bit 1 is clear; when
  // neither starts the member stays open and the next row is tried.
  bool perBitGates = false;
  std::array<uint32_t, 2> gateBit1 = {};
  std::array<uint32_t, 2> gateBit0 = {};
  // The one-shot flags set after their start without being tested first.
  bool flagsUntested = false;
  // When the start leaves the command byte at this value (0: never), the window is consumed but
  // the next row is tried.
  uint8_t goOnCommand = 0;
  // The facing written after the start, whatever the window stored (kNoFlag: not written).
  uint8_t setFacing = kNoFlag;
};
// The rows in order: true when one consumed its window.
bool TryWindowRows(Guest g, GuestAddr fighter, std::span<const WindowRow> rows);

// The follow-up of a press record while `gate` is open: under the rule option from the second
// record in any action but 164; otherwise from the first in action 162 with a contact and no
// direction held. The start runs through the table and the record is consumed: true.
struct RecordFollowUpRow {
  uint32_t gate;
  uint32_t record;       // a MultiPressRecord
  uint32_t ruledRecord;  // the one under the rule option
  uint32_t start;
};
bool TryRecordFollowUp(Guest g, GuestAddr fighter, const RecordFollowUpRow& row);

}  // namespace qf
