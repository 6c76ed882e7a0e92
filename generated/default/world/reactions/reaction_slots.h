// The fighter's virtual slots that the reactions to a hit call, and the reaction codes: the code
// that a hit leaves in +235 and the reaction method of the class that each one reaches. What each
// slot does is the kinds' business; these routines fix only when it is called.
#pragma once

#include <array>
#include <cstdint>

#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"

namespace qf::reaction_slot {

// Refusal tests of the dispatch, byte answers: 142 refuses at once; 223 (224 under the rule
// option) asks 205 (206), which refuses.
inline constexpr uint32_t kRefuse = 142;
inline constexpr uint32_t kGuard = 223;
inline constexpr uint32_t kGuardRuled = 224;
inline constexpr uint32_t kGuardRefuse = 205;
inline constexpr uint32_t kGuardRefuseRuled = 206;

// Ends of the flight and the escapes.
inline constexpr uint32_t kLandedOnBack = 179;  // a flight of action 99 landed; a ground hold ended
inline constexpr uint32_t kLanded = 180;        // a flight or an air hold landed
inline constexpr uint32_t kFollowUp = 183;      // the fighter acts out of a flight or an air hold
inline constexpr uint32_t kHurtSound = 186;     // s32: the class's sound of a hurt fighter, 0 none
inline constexpr uint32_t kRecover = Fighter::kSlotStepOver;  // 98: the recovery out of action 105
inline constexpr uint32_t kMayRecover = Fighter::kSlotMayLand;  // 246, byte
inline constexpr uint32_t kAirExit = input_slot::kAirReaction;  // 69: action 117's exit

// A reaction code and the slot of the class's reaction method it calls; after the methods of the
// codes that track the action, the action number slot 7 reports is kept in +292.
struct ReactionCodeRow {
  uint8_t code;
  uint16_t slot;
  bool tracksAction = false;
};

// clang-format off
inline constexpr auto kReactionCodeRows = std::to_array<ReactionCodeRow>({
    {2, 143}, {3, 146}, {4, 145}, {5, 144}, {6, 147}, {7, 148}, {8, 149}, {9, 150}, {10, 151},
    {11, 152}, {12, 153}, {13, 154}, {14, 155}, {15, 156}, {16, 158}, {17, 159}, {18, 161},
    {19, 162}, {20, 163}, {21, 164}, {22, 165}, {23, 166}, {24, 168}, {25, 169}, {26, 170},
    {27, 170}, {28, 171}, {29, 171}, {34, 172}, {35, 172}, {36, 173}, {37, 173}, {53, 174},
    {54, 92}, {64, 175}, {65, 176}, {66, 177}, {67, 178},
    {184, 91, true}, {186, 94, true}, {220, 93}, {255, 53},
});
// clang-format on

// The codes that call no reaction method.
struct CodeRange {
  uint8_t first, last;
};
inline constexpr auto kSilentCodes = std::to_array<CodeRange>(
    {{0, 1}, {30, 33}, {38, 52}, {55, 63}, {68, 183}, {185, 185}, {187, 219}, {221, 254}});

// Codes 2 to 67 are one switch of 66 cases; the others are compared one by one.
inline constexpr uint8_t kSwitchFirst = 2;
inline constexpr uint8_t kSwitchLast = 67;
inline constexpr uint32_t kSwitchCases = 66;

namespace detail {
constexpr bool Silent(uint32_t code) {
  for (const CodeRange& r : kSilentCodes) {
    if (code >= r.first && code <= r.last) return true;
  }
  return false;
}
constexpr uint32_t RowsOf(uint32_t code) {
  uint32_t n = 0;
  for (const ReactionCodeRow& r : kReactionCodeRows) n += r.code == code ? 1 : 0;
  return n;
}
}  // namespace detail

static_assert(kSwitchLast - kSwitchFirst + 1 == kSwitchCases);
static_assert(
    [] {
      for (uint32_t code = 0; code < 256; ++code) {
        if (detail::RowsOf(code) + (detail::Silent(code) ? 1 : 0) != 1) return false;
      }
      return true;
    }(),
    "every code calls one method or none");
static_assert(
    [] {
      uint32_t outside = 0;
      for (const ReactionCodeRow& r : kReactionCodeRows) {
        if (r.slot == Fighter::kSlot157 || r.slot == Fighter::kSlot160 ||
            r.slot == Fighter::kSlot167) {
          return false;
        }
        if (r.tracksAction != (r.code == 184 || r.code == 186)) return false;
        if (r.code < kSwitchFirst || r.code > kSwitchLast) ++outside;
      }
      return outside == 4;  // 184, 186, 220 and 255 lie outside the switch
    }(),
    "no code reaches slots 157, 160 or 167; only 184 and 186 track the action");

}  // namespace qf::reaction_slot
