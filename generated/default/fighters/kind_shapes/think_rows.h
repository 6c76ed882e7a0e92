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
#include "rex/ppc/numeric.h"

namespace qf {

struct ThinkTest {
  enum Kind : uint8_t {
    kNone,     // an unused place: a row's tests fill its first places, and the first unused one
               // ends them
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
    kInView,  // the own fighter inside the play work's first x range (the twin: the second)
    kDifficultyChance,  // DifficultyChanceOneIn(value): never at difficulty 0, always at 2
    kCommandIn,         // the own fighter's command byte within value .. value2
    kGaugeANotFull,     // the own fighter's gauge A below its maximum
    kGaugeAAboveShare,  // gauge A above its maximum / value (the quotient truncated)
    kState,  // the controller's state (+24) (+24, the parameter: a state machine's state, a kind's
             // mode) is `value`
    kChanceOrMode,  // RandomBelow(value) drawn: it answered 0, or the parameter is `value2`
    kColumn,        // the table runs for column `value` (a row of one routine of three)
    kProfileFlags,  // the profile's flag word (GameState +1178) has every bit of `value`
    // Without the rule option: holds. With it: gauge B covers the portion the image's float at
    // `ratio` gives (nothing is spent).
    kPortionUnderRule,
    kOwnFacingLeft,    // the own fighter's facing byte non-zero
    kDzBelow,          // strict
    kMay,              // the own fighter may use move (value, value2) now (slot 230, forwarded)
    kOwnFalling,       // the own fighter's y velocity above 0
    kGaugeBNotFull,    // the own fighter's gauge B below its maximum
    kOwnLeftOfTarget,  // the own fighter's x smaller than the target's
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
    kSpecialThenButtons,  // kSpecial, then only the second input word stored
    kSpecialByDraw,       // turned, then RandomBelow(2): `code` on 0, `codeElse` otherwise
    kHeld,                // only the first input word stored (`toward` as for kPress), no turn
    kButtons,             // only the second input word stored; the frame goes on
    kEnd,                 // nothing more this frame
    kRequest,             // special move `code` asked for without a turn
  };
  static constexpr size_t kTests = 5;

  std::array<ThinkTest, kTests> when = {};
  Outcome outcome = kEnd;
  uint32_t word = 0;
  bool toward = false;
  uint32_t word2 = 0;
  uint32_t twinWord2 = 0;    // the twin's second word (0: the same)
  uint32_t thirdWord2 = 0;   // a third column's second word (0: the first's)
  uint32_t fourthWord2 = 0;  // a fourth column's (0: the twin's)
  // The twin's first word and direction bit where they differ (kSameWord: the same).
  static constexpr uint32_t kSameWord = 0xFFFFFFFF;
  uint32_t twinWord = kSameWord;
  bool twinToward = false;
  int32_t code = 0;
  int32_t codeElse = 0;
  std::span<const ThinkRow> then = {};
  std::span<const ThinkRow> otherwise = {};  // run when a test of `when` fails
  bool ends = false;                         // a block ends the frame after its rows
};

// Builders of the decision tables' rows, distances in whole units.
namespace think {
using Tests = std::array<ThinkTest, ThinkRow::kTests>;

// Follow-up or special group n may start (slot 231).
constexpr ThinkTest Gate(int32_t n) {
  return {ThinkTest::kAvailable, n};
}
constexpr ThinkTest DxBelow(int32_t whole) {
  return {ThinkTest::kDxBelow, rex::ppc::Fixed16(whole)};
}
constexpr ThinkTest DxAbove(int32_t whole) {
  return {ThinkTest::kDxAbove, rex::ppc::Fixed16(whole)};
}
constexpr ThinkTest DyBelow(int32_t whole) {
  return {ThinkTest::kDyBelow, rex::ppc::Fixed16(whole)};
}
constexpr ThinkTest DyAbove(int32_t whole) {
  return {ThinkTest::kDyAbove, rex::ppc::Fixed16(whole)};
}
constexpr ThinkTest DzAbove(int32_t whole) {
  return {ThinkTest::kDzAbove, rex::ppc::Fixed16(whole)};
}
constexpr ThinkTest OneIn(int32_t n) {
  return {ThinkTest::kChance, n};
}
constexpr ThinkTest Is(ThinkTest::Kind kind, int32_t value = 0) {
  return {kind, value};
}
constexpr ThinkTest State(int32_t state) {
  return {ThinkTest::kState, state};
}
constexpr ThinkTest Gauge(int32_t cost, GuestAddr ratio) {
  return {ThinkTest::kGauge, cost, ratio};
}
// The own fighter's command byte within low .. high.
constexpr ThinkTest CommandIn(int32_t low, int32_t high) {
  return {.kind = ThinkTest::kCommandIn, .value = low, .value2 = high};
}
// The controller's parameter (+24) is `mode`.
constexpr ThinkTest Mode(int32_t mode) {
  return {ThinkTest::kState, mode};
}
// RandomBelow(n) drawn: it answered 0, or the parameter is `mode`.
constexpr ThinkTest OneInOrMode(int32_t n, int32_t mode) {
  return {.kind = ThinkTest::kChanceOrMode, .value = n, .value2 = mode};
}
// The profile's flag word has every bit of `bits`.
constexpr ThinkTest ProfileFlags(int32_t bits) {
  return {ThinkTest::kProfileFlags, bits};
}
constexpr ThinkTest DzBelow(int32_t whole) {
  return {ThinkTest::kDzBelow, rex::ppc::Fixed16(whole)};
}
// FighterController::ForwardSlot230 with (a, b) answered non-zero.
constexpr ThinkTest May(int32_t a, int32_t b) {
  return {.kind = ThinkTest::kMay, .value = a, .value2 = b};
}
// Gauge B covers the ratio's portion, tested only under the rule option.
constexpr ThinkTest PortionUnderRule(GuestAddr ratio) {
  return {.kind = ThinkTest::kPortionUnderRule, .ratio = ratio};
}
// `code` asked for without turning toward the target first.
constexpr ThinkRow Request(Tests when, int32_t code) {
  return {.when = when, .outcome = ThinkRow::kRequest, .code = code};
}
// Only the first input word held: `word`, with the direction bit toward the target when
// `toward`.
constexpr ThinkRow Hold(Tests when, uint32_t word, bool toward) {
  return {.when = when, .outcome = ThinkRow::kHeld, .word = word, .toward = toward};
}
constexpr ThinkRow Arm(Tests when, int32_t code) {
  return {.when = when, .outcome = ThinkRow::kSpecial, .code = code};
}
// Both words pressed; `toward` adds the direction bit of the target to the first; the twin's
// second word where it differs.
constexpr ThinkRow Move(Tests when, uint32_t word, bool toward, uint32_t word2,
                        uint32_t twin_word2 = 0) {
  return {.when = when,
          .outcome = ThinkRow::kPress,
          .word = word,
          .toward = toward,
          .word2 = word2,
          .twinWord2 = twin_word2};
}
// The same for four columns (the fourth: the twin's column of a second pair).
constexpr ThinkRow Move4(Tests when, uint32_t word, bool toward, std::array<uint32_t, 4> word2) {
  return {.when = when,
          .outcome = ThinkRow::kPress,
          .word = word,
          .toward = toward,
          .word2 = word2[0],
          .twinWord2 = word2[1],
          .thirdWord2 = word2[2],
          .fourthWord2 = word2[3]};
}
// Both words pressed, the second word of each of three columns.
constexpr ThinkRow Move3(Tests when, uint32_t word, bool toward, std::array<uint32_t, 3> word2) {
  return Move4(when, word, toward, {word2[0], word2[1], word2[2], 0});
}
constexpr ThinkRow Block(Tests when, std::span<const ThinkRow> then, bool ends = false) {
  return {.when = when, .outcome = ThinkRow::kBlock, .then = then, .ends = ends};
}
// A coin: RandomBelow(2) non-zero runs `heads`, zero runs `tails`.
constexpr ThinkRow Coin(std::span<const ThinkRow> heads, std::span<const ThinkRow> tails) {
  return {.when = {Is(ThinkTest::kDraw, 2)},
          .outcome = ThinkRow::kBlock,
          .then = heads,
          .otherwise = tails};
}
}  // namespace think

// One frame of a decision routine: both fighters taken through the controller's handles (nothing
// is written when either is empty), the difficulty roll (nothing is written when it fails), then
// the rows in order. `twin` picks each press's twin words and the twin's view range.
void RunThinkRows(Guest g, GuestAddr controller, std::span<const ThinkRow> rows, bool twin);
// The same for a table of columns: 0 the first words, 1 the twin's, 2 the third's, 3 the fourth's
// (where a row gives none, the twin's).
void RunThinkColumn(Guest g, GuestAddr controller, std::span<const ThinkRow> rows, int column);

}  // namespace qf
