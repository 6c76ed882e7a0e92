// The fighter's virtual slots that the input decisions and follow-ups call: start methods of the
// actions they choose and queries that gate their rules. What each does is the kinds' business;
// these routines fix only when it is called. A query answers by its low byte (non-zero: go on).
// Also the chain bits of +1872: one bit per attack slot started in the current chain.
#pragma once

#include <array>
#include <cstdint>

#include "world/fighters/fighter.h"

namespace qf::input_slot {

// Follow-ups by request bit of +233.
inline constexpr uint32_t kFollowUp01 = 198;
inline constexpr uint32_t kFollowUp04Ground = 199;  // also a chain step's ground follow-up
inline constexpr uint32_t kFollowUp10Air = 200;     // also a chain step's air follow-up
inline constexpr uint32_t kFollowUp04Second = 201;
inline constexpr uint32_t kFollowUp02 = 203;
inline constexpr uint32_t kFollowUp08 = 204;
inline constexpr uint32_t kFollowUp04Sequence = 220;  // the first sequence member may restart
inline constexpr uint32_t kFollowUpSequenceStart = 85;
// Tried in this order under the rule option after the request bits.
inline constexpr std::array<uint32_t, 5> kRuledFollowUps = {211, 212, 208, 209, 210};

// Queries.
inline constexpr uint32_t kAirButtonAllowed = 218;
inline constexpr uint32_t kBoxAllowed = 219;
inline constexpr uint32_t kSpecialAllowed = 221;
inline constexpr uint32_t kGestureAllowed = 222;
inline constexpr uint32_t kUpAllowed = Fighter::kSlotRandomInputAct;  // 215
inline constexpr uint32_t kCrouchAllowed = 213;
inline constexpr uint32_t kForwardAllowed = 214;
inline constexpr uint32_t kLaneAllowed = 216;
inline constexpr uint32_t kReactionButtonAllowed = 217;
inline constexpr uint32_t kRepeat101 = 227;
inline constexpr uint32_t kRepeat104 = 228;
inline constexpr uint32_t kRepeat107 = 229;
// Box queries, answers taken as signed halfwords: attribute bytes a and b, offset x, y, z, size
// x, y, z, the third vector.
inline constexpr uint32_t kBoxA = 232, kBoxB = 233;
inline constexpr uint32_t kBoxOffsetX = 234, kBoxOffsetY = 235, kBoxOffsetZ = 236;
inline constexpr uint32_t kBoxSizeX = 237, kBoxSizeY = 238, kBoxSizeZ = 239;
inline constexpr uint32_t kBoxThirdX = 240, kBoxThirdY = 241, kBoxThirdZ = 242;

// Starts.
inline constexpr uint32_t kStandUpNoInput = Fighter::kSlotEndStanding;  // 53, in action 22
inline constexpr uint32_t kTurn = Fighter::kSlotTurning;                // 55
inline constexpr uint32_t kTurnCrouching = 56;
inline constexpr uint32_t kCrouch = 57;
inline constexpr uint32_t kStandUp = 58;
inline constexpr uint32_t kForward = 59;
inline constexpr uint32_t kUp = 60;
inline constexpr uint32_t kAirUp = Fighter::kSlotAirAction;  // 62
inline constexpr uint32_t kLane = 65;
inline constexpr uint32_t kReaction = 66, kReactionDown = 67, kReactionUp = 68;
inline constexpr uint32_t kAirReaction = 69;
inline constexpr uint32_t kEffect = 88;
inline constexpr uint32_t kGesture = 89;
inline constexpr uint32_t kSpecial = 90;
inline constexpr uint32_t kAirGesture = 95;
inline constexpr uint32_t kGestureRuled = 97;
inline constexpr uint32_t kReactionButton = 87;
inline constexpr uint32_t kReactionSpecial = 99;
inline constexpr uint32_t kBeforeReactionStart = Fighter::kSlotActionOpen;  // 110, with 0

// Attack slots of the rule-option scheme and their chain bits (+1872).
struct ChainAttack {
  uint32_t slot;
  uint16_t bit;
};
inline constexpr std::array<ChainAttack, 9> kChainAttacks = {{
    {101, 0x0001},
    {104, 0x0002},
    {102, 0x0004},
    {105, 0x0008},
    {103, 0x0010},
    {106, 0x0020},
    {107, 0x0040},
    {108, 0x0080},
    {109, 0x0100},
}};
static_assert([] {
  uint32_t bits = 0;
  for (const ChainAttack& a : kChainAttacks) {
    if (a.slot < 101 || a.slot > 109 || (bits & a.bit)) return false;
    bits |= a.bit;
  }
  return bits == 0x01FF;
}());
constexpr uint16_t ChainBit(uint32_t slot) {
  for (const ChainAttack& a : kChainAttacks) {
    if (a.slot == slot) return a.bit;
  }
  return 0;
}

}  // namespace qf::input_slot
