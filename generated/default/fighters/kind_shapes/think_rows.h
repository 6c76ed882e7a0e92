// The controllers' decision routines as rows: an ordered list of steps, each a few conditions
// tested in order (a random draw made only once the conditions before it hold) and an outcome.
// A step whose conditions hold acts and, unless its outcome goes on, ends the frame; a block step
// runs its own rows instead, and a step may name rows to run when its conditions fail. Twins of a
// routine that differ only in the second input word of some presses are one table with a column.
// Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/guest.h"

namespace qf {

struct ThinkTest {
  enum Kind : uint8_t {
    kNone,     // holds (an unused place)
    kAction,   // the own fighter's current action is `value`
    kDxBelow,  // distances (16.16), strict
    kDxAbove,
    kDyBelow,
    kDyAbove,
    kDzAbove,
    kAvailable,    // the follow-up group `value` may start (slot 231)
    kChance,       // RandomBelow(value) answers 0
    kDraw,         // RandomBelow(value) answers non-zero
    kGauge,        // gauge B suffices for cost `value` (the ratio float at `ratio` under the
                   // rule option)
    kOwnStanding,  // the own fighter on its ground line
    kOwnAirborne,  // above it
    kTargetStanding,
    kTargetAirborne,
    kTargetBelow,  // the target's y greater than the own fighter's
    kTargetAbove,
    kCommandIn,         // the own fighter's command byte within value .. value2
    kGaugeANotFull,     // the own fighter's gauge A below its maximum
    kGaugeAAboveShare,  // gauge A above its maximum / value (the quotient truncated)
  };
  Kind kind = kNone;
  int32_t value = 0;
  GuestAddr ratio = 0;
  int32_t value2 = 0;
};

struct ThinkRow {
  enum Outcome : uint8_t {
    kBlock,    // the rows of `then`; the frame goes on after them unless `ends`
    kPress,    // both input words stored whole (the direction bit toward the target ORed into the
               // first when `toward`), then the own fighter turned toward the target
    kSpecial,  // turned toward the target, then special move `code`
    kSpecialByDraw,  // turned, then RandomBelow(2): `code` on 0, `code_else` otherwise
    kHeld,           // only the first input word stored (`toward` as for kPress), no turn
    kButtons,        // only the second input word stored; the frame goes on
    kEnd,            // nothing more this frame
  };
  static constexpr size_t kTests = 5;

  std::array<ThinkTest, kTests> when = {};
  Outcome outcome = kEnd;
  uint32_t word = 0;
  bool toward = false;
  uint32_t word2 = 0;
  uint32_t twin_word2 = 0;  // the twin's second word (0: the same)
  int32_t code = 0;
  int32_t code_else = 0;
  std::span<const ThinkRow> then = {};
  std::span<const ThinkRow> otherwise = {};  // run when a test of `when` fails
  bool ends = false;                         // a block ends the frame after its rows
};

// One frame of a decision routine: both fighters taken through the controller's handles (nothing
// is written when either is empty), the difficulty roll (nothing is written when it fails), then
// the rows in order. `twin` picks each press's twin word.
void RunThinkRows(Guest g, GuestAddr controller, std::span<const ThinkRow> rows, bool twin);

}  // namespace qf
