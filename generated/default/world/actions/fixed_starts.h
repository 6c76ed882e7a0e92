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

  // A row states only what differs from the common start: no bracket, the motion words cleared,
  // no hit mask, standing, nothing extra.
  const char* name;
  GuestAddr address;
  int32_t n = 0;  // AdjustDrawBias's base
  Bracket bracket = kNoBracket;
  Motion motion = kClear;
  HitMask hitMask = kNoHit;
  int32_t action = 0;
  uint8_t crouch = 0;   // +232
  uint8_t command = 0;  // +223
  Extra extra = kNoExtra;
};

namespace fixed_start_rows {
using enum FixedStartRow::Bracket;
using enum FixedStartRow::Motion;
using enum FixedStartRow::HitMask;
using enum FixedStartRow::Extra;
// clang-format off
inline constexpr auto kFixedStartRows = std::to_array<FixedStartRow>({
    {.name = "Fighter::StartAction17",  .address = 0x82470660, .action = 17, .command = 2},
    {.name = "Fighter::StartAction19",  .address = 0x82470710, .action = 19, .crouch = 1, .command = 2},
    {.name = "Fighter::StartAction20",  .address = 0x824707C0, .action = 20, .crouch = 1, .command = 2},
    {.name = "Fighter::StartAction21",  .address = 0x82470870, .action = 21, .command = 2},
    {.name = "Fighter::StartAction26",  .address = 0x82470E00, .bracket = kSlot112First, .action = 26, .command = 2, .extra = kClearFlagWord},
    {.name = "Fighter::StartAction40",  .address = 0x82471278, .hitMask = kAllHit, .action = 40, .command = 6},
    {.name = "Fighter::StartAction41",  .address = 0x82471568, .hitMask = kAllHit, .action = 41, .command = 6},
    {.name = "Fighter::StartAction42",  .address = 0x824713E8, .hitMask = kAllHit, .action = 42, .command = 6},
    {.name = "Fighter::StartAction43",  .address = 0x824716D8, .hitMask = kAllHit, .action = 43, .command = 6},
    {.name = "Fighter::StartAction44",  .address = 0x82471330, .hitMask = kAllHit, .action = 44, .crouch = 1, .command = 6},
    {.name = "Fighter::StartAction45",  .address = 0x82471620, .hitMask = kAllHit, .action = 45, .crouch = 1, .command = 6},
    {.name = "Fighter::StartAction46",  .address = 0x824720F0, .action = 46, .command = 2},
    {.name = "Fighter::StartAction52",  .address = 0x82472358, .n = 16, .action = 52, .command = 1},
    {.name = "Fighter::StartAction60",  .address = 0x824714A0, .motion = kKeep, .hitMask = kAllHit, .action = 60, .command = 5, .extra = kCommandByRule},
    {.name = "Fighter::StartAction160", .address = 0x82471868, .n = 16, .bracket = kBracket, .action = 160, .command = 2},
    {.name = "Fighter::StartAction161", .address = 0x82471A18, .n = 16, .bracket = kBracket, .action = 161, .command = 2},
    {.name = "Fighter::StartAction162", .address = 0x82471790, .n = 16, .bracket = kBracket, .action = 162, .command = 2},
    {.name = "Fighter::StartAction163", .address = 0x82471940, .n = 16, .bracket = kBracket, .action = 163, .command = 2},
    {.name = "Fighter::StartAction168", .address = 0x82471BC8, .n = 16, .bracket = kBracket, .action = 168, .crouch = 1, .command = 2},
    {.name = "Fighter::StartAction169", .address = 0x82471D78, .n = 16, .bracket = kBracket, .action = 169, .crouch = 1, .command = 2},
    {.name = "Fighter::StartAction170", .address = 0x82471AF0, .n = 16, .bracket = kBracket, .action = 170, .crouch = 1, .command = 2},
    {.name = "Fighter::StartAction171", .address = 0x82471CA0, .n = 16, .bracket = kBracket, .action = 171, .crouch = 1, .command = 2},
    {.name = "Fighter::StartAction176", .address = 0x82471EF8, .n = 16, .motion = kKeep, .action = 176, .command = 5},
    {.name = "Fighter::StartAction177", .address = 0x82472048, .n = 16, .motion = kKeep, .action = 177, .command = 5},
    {.name = "Fighter::StartAction178", .address = 0x82471E50, .n = 16, .motion = kKeep, .action = 178, .command = 5},
    {.name = "Fighter::StartAction179", .address = 0x82471FA0, .n = 16, .motion = kKeep, .action = 179, .command = 5},
    {.name = "Fighter::StartAction184", .address = 0x82472700, .n = 16, .action = 184, .command = 2, .extra = kStandOnFloor},
    {.name = "Fighter::StartAction192", .address = 0x824722A8, .n = 16, .action = 192, .command = 2},
    {.name = "Fighter::StartAction293", .address = 0x824727B8, .action = 293, .command = 28, .extra = kHold},
});
// clang-format on
}  // namespace fixed_start_rows
using fixed_start_rows::kFixedStartRows;
static_assert(kFixedStartRows.size() == 29);
static_assert(
    [] {
      for (const FixedStartRow& r : kFixedStartRows) {
        // Only a bracketed start opens with n = 16; the hit mask is all bits for actions 40 to
        // 45 and 60, and only they; only those that keep the motion write command 5.
        if (r.bracket == FixedStartRow::kBracket && r.n != 16) return false;
        bool all_hit = (r.action >= 40 && r.action <= 45) || r.action == 60;
        if ((r.hitMask == FixedStartRow::kAllHit) != all_hit) return false;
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
