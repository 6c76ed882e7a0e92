// The fixed action starts: twenty-nine Fighter methods, each putting the fighter into one fixed
// action. They share one sequence (draw-order bias, optional bracket slots, the per-action reset,
// optional motion clear, hit mask, slot 9, crouch flag and command byte, extras) and differ only
// in the constants of their row. Reached through the kinds' tables; every one answers 1.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

struct FixedStartRow {
  enum Bracket : uint8_t {
    kNoBracket,
    kBracket,       // slot 110 (r4 = n) before the resets, slot 111 last
    kSlot112First,  // slot 112 (r4 = n) before the resets, nothing last
  };
  enum Motion : uint8_t { kKeep, kClear };
  enum HitMask : uint8_t { kNoHit, kAllHit };  // +188 left 0, or -1 after the resets
  enum Extra : uint8_t {
    kNoExtra,
    kClearFlagWord,  // +1860 = 0, +1864 = 0, +1872 = 0
    kCommandByRule,  // command 31 under the rule option, else the row's command (5)
    kStandOnFloor,   // +172 = 0, y = the floor height
    kHold,           // vx = 0, +172 = 0, +78 = 12, +1864 = 60
  };

  const char* name;
  GuestAddr address;
  int32_t n;  // AdjustDrawBias's base
  Bracket bracket;
  Motion motion;
  HitMask hit_mask;
  int32_t action;
  uint8_t crouch;   // +232
  uint8_t command;  // +223
  Extra extra;
};

// clang-format off
inline constexpr auto kFixedStartRows = std::to_array<FixedStartRow>({
    {"Fighter::StartAction17", 0x82470660, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 17, 0, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction19", 0x82470710, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 19, 1, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction20", 0x824707C0, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 20, 1, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction21", 0x82470870, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 21, 0, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction26", 0x82470E00, 0, FixedStartRow::kSlot112First, FixedStartRow::kClear, FixedStartRow::kNoHit, 26, 0, 2, FixedStartRow::kClearFlagWord},
    {"Fighter::StartAction40", 0x82471278, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kAllHit, 40, 0, 6, FixedStartRow::kNoExtra},
    {"Fighter::StartAction41", 0x82471568, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kAllHit, 41, 0, 6, FixedStartRow::kNoExtra},
    {"Fighter::StartAction42", 0x824713E8, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kAllHit, 42, 0, 6, FixedStartRow::kNoExtra},
    {"Fighter::StartAction43", 0x824716D8, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kAllHit, 43, 0, 6, FixedStartRow::kNoExtra},
    {"Fighter::StartAction44", 0x82471330, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kAllHit, 44, 1, 6, FixedStartRow::kNoExtra},
    {"Fighter::StartAction45", 0x82471620, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kAllHit, 45, 1, 6, FixedStartRow::kNoExtra},
    {"Fighter::StartAction46", 0x824720F0, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 46, 0, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction52", 0x82472358, 16, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 52, 0, 1, FixedStartRow::kNoExtra},
    {"Fighter::StartAction60", 0x824714A0, 0, FixedStartRow::kNoBracket, FixedStartRow::kKeep, FixedStartRow::kAllHit, 60, 0, 5, FixedStartRow::kCommandByRule},
    {"Fighter::StartAction160", 0x82471868, 16, FixedStartRow::kBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 160, 0, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction161", 0x82471A18, 16, FixedStartRow::kBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 161, 0, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction162", 0x82471790, 16, FixedStartRow::kBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 162, 0, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction163", 0x82471940, 16, FixedStartRow::kBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 163, 0, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction168", 0x82471BC8, 16, FixedStartRow::kBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 168, 1, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction169", 0x82471D78, 16, FixedStartRow::kBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 169, 1, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction170", 0x82471AF0, 16, FixedStartRow::kBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 170, 1, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction171", 0x82471CA0, 16, FixedStartRow::kBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 171, 1, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction176", 0x82471EF8, 16, FixedStartRow::kNoBracket, FixedStartRow::kKeep, FixedStartRow::kNoHit, 176, 0, 5, FixedStartRow::kNoExtra},
    {"Fighter::StartAction177", 0x82472048, 16, FixedStartRow::kNoBracket, FixedStartRow::kKeep, FixedStartRow::kNoHit, 177, 0, 5, FixedStartRow::kNoExtra},
    {"Fighter::StartAction178", 0x82471E50, 16, FixedStartRow::kNoBracket, FixedStartRow::kKeep, FixedStartRow::kNoHit, 178, 0, 5, FixedStartRow::kNoExtra},
    {"Fighter::StartAction179", 0x82471FA0, 16, FixedStartRow::kNoBracket, FixedStartRow::kKeep, FixedStartRow::kNoHit, 179, 0, 5, FixedStartRow::kNoExtra},
    {"Fighter::StartAction184", 0x82472700, 16, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 184, 0, 2, FixedStartRow::kStandOnFloor},
    {"Fighter::StartAction192", 0x824722A8, 16, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 192, 0, 2, FixedStartRow::kNoExtra},
    {"Fighter::StartAction293", 0x824727B8, 0, FixedStartRow::kNoBracket, FixedStartRow::kClear, FixedStartRow::kNoHit, 293, 0, 28, FixedStartRow::kHold},
});
// clang-format on
static_assert(kFixedStartRows.size() == 29);
static_assert(
    [] {
      for (const FixedStartRow& r : kFixedStartRows) {
        // Only a bracketed start opens with n = 16; the hit mask is all bits for actions 40 to
        // 45 and 60, and only they; only those that keep the motion write command 5.
        if (r.bracket == FixedStartRow::kBracket && r.n != 16) return false;
        bool all_hit = (r.action >= 40 && r.action <= 45) || r.action == 60;
        if ((r.hit_mask == FixedStartRow::kAllHit) != all_hit) return false;
        if ((r.motion == FixedStartRow::kKeep) != (r.command == 5)) return false;
      }
      return true;
    }(),
    "rows keep the family's pairings");

// The row of Fighter::StartAction170, which a kind's own start hands over to as a tail call.
inline constexpr size_t kStartAction170Row = 20;
static_assert(kFixedStartRows[kStartAction170Row].action == 170);

// One fixed start: the row's sequence on `fighter`, answering 1.
uint32_t RunFixedStart(Guest g, GuestAddr fighter, const FixedStartRow& row);

template <const auto& Rows, size_t I>
struct FixedStart {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr fighter) { return RunFixedStart(g, fighter, Rows[I]); }
};

}  // namespace qf
