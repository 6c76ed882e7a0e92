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
    {.name = "Fighter::StartAction17", .address = 0x82470660, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 17, .crouch = 0, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction19", .address = 0x82470710, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 19, .crouch = 1, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction20", .address = 0x824707C0, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 20, .crouch = 1, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction21", .address = 0x82470870, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 21, .crouch = 0, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction26", .address = 0x82470E00, .n = 0, .bracket = FixedStartRow::kSlot112First, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 26, .crouch = 0, .command = 2, .extra = FixedStartRow::kClearFlagWord},
    {.name = "Fighter::StartAction40", .address = 0x82471278, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kAllHit, .action = 40, .crouch = 0, .command = 6, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction41", .address = 0x82471568, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kAllHit, .action = 41, .crouch = 0, .command = 6, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction42", .address = 0x824713E8, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kAllHit, .action = 42, .crouch = 0, .command = 6, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction43", .address = 0x824716D8, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kAllHit, .action = 43, .crouch = 0, .command = 6, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction44", .address = 0x82471330, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kAllHit, .action = 44, .crouch = 1, .command = 6, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction45", .address = 0x82471620, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kAllHit, .action = 45, .crouch = 1, .command = 6, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction46", .address = 0x824720F0, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 46, .crouch = 0, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction52", .address = 0x82472358, .n = 16, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 52, .crouch = 0, .command = 1, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction60", .address = 0x824714A0, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kKeep, .hit_mask = FixedStartRow::kAllHit, .action = 60, .crouch = 0, .command = 5, .extra = FixedStartRow::kCommandByRule},
    {.name = "Fighter::StartAction160", .address = 0x82471868, .n = 16, .bracket = FixedStartRow::kBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 160, .crouch = 0, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction161", .address = 0x82471A18, .n = 16, .bracket = FixedStartRow::kBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 161, .crouch = 0, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction162", .address = 0x82471790, .n = 16, .bracket = FixedStartRow::kBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 162, .crouch = 0, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction163", .address = 0x82471940, .n = 16, .bracket = FixedStartRow::kBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 163, .crouch = 0, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction168", .address = 0x82471BC8, .n = 16, .bracket = FixedStartRow::kBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 168, .crouch = 1, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction169", .address = 0x82471D78, .n = 16, .bracket = FixedStartRow::kBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 169, .crouch = 1, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction170", .address = 0x82471AF0, .n = 16, .bracket = FixedStartRow::kBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 170, .crouch = 1, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction171", .address = 0x82471CA0, .n = 16, .bracket = FixedStartRow::kBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 171, .crouch = 1, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction176", .address = 0x82471EF8, .n = 16, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kKeep, .hit_mask = FixedStartRow::kNoHit, .action = 176, .crouch = 0, .command = 5, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction177", .address = 0x82472048, .n = 16, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kKeep, .hit_mask = FixedStartRow::kNoHit, .action = 177, .crouch = 0, .command = 5, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction178", .address = 0x82471E50, .n = 16, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kKeep, .hit_mask = FixedStartRow::kNoHit, .action = 178, .crouch = 0, .command = 5, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction179", .address = 0x82471FA0, .n = 16, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kKeep, .hit_mask = FixedStartRow::kNoHit, .action = 179, .crouch = 0, .command = 5, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction184", .address = 0x82472700, .n = 16, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 184, .crouch = 0, .command = 2, .extra = FixedStartRow::kStandOnFloor},
    {.name = "Fighter::StartAction192", .address = 0x824722A8, .n = 16, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 192, .crouch = 0, .command = 2, .extra = FixedStartRow::kNoExtra},
    {.name = "Fighter::StartAction293", .address = 0x824727B8, .n = 0, .bracket = FixedStartRow::kNoBracket, .motion = FixedStartRow::kClear, .hit_mask = FixedStartRow::kNoHit, .action = 293, .crouch = 0, .command = 28, .extra = FixedStartRow::kHold},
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
// The rows of Fighter::StartAction161 and Fighter::StartAction169, which other kinds continue into.
inline constexpr size_t kFixedStart161Row = 15;
inline constexpr size_t kFixedStart169Row = 19;
static_assert(kFixedStartRows[kFixedStart161Row].action == 161);
static_assert(kFixedStartRows[kFixedStart169Row].action == 169);
// Fighter::StartAction178 (sequence 178, command 5), which kind 48's group-4 branch falls back on.
inline constexpr size_t kFixedStart178Row = 24;
static_assert(kFixedStartRows[kFixedStart178Row].action == 178 &&
              kFixedStartRows[kFixedStart178Row].command == 5);

// One fixed start: the row's sequence on `fighter`, answering 1.
uint32_t RunFixedStart(Guest g, GuestAddr fighter, const FixedStartRow& row);

template <const auto& Rows, size_t I>
struct FixedStart {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr fighter) { return RunFixedStart(g, fighter, Rows[I]); }
};

}  // namespace qf
