// The button-mash escapes: holds of a helpless fighter that pressed buttons end. Every frame on
// which the pressed words show a counted bit raises the press count +241 (cleared at each action
// start); past a threshold the fighter is handed to a follow-up method of its class. The ground
// hold is declared with the Fighter (Fighter::StepMashEscapeGround); the two air holds are one
// shape and a row each. Reached through the kinds' tables only. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

struct AirMashRow {
  enum Landing : uint8_t {
    kFloorThenSound,  // y = floor, then the hurt sound
    kSoundThenFloor,
  };
  const char* name;
  GuestAddr address;
  int16_t lateFrom;     // first frame (+78) of the late bonus, under the rule option
  uint8_t lateBonus;    // added to the count by a late press, besides its own 1
  uint8_t escapeAbove;  // the escape comes once the count exceeds it (unsigned byte)
  Landing landing;
};

// clang-format off
inline constexpr auto kAirMashRows = std::to_array<AirMashRow>({
    {.name = "Fighter::StepMashEscapeAir6", .address = 0x8246FC90, .lateFrom = 19, .lateBonus = 6, .escapeAbove = 6, .landing = AirMashRow::kFloorThenSound},
    {.name = "Fighter::StepMashEscapeAir8", .address = 0x8246FE68, .lateFrom = 25, .lateBonus = 8, .escapeAbove = 8, .landing = AirMashRow::kSoundThenFloor},
});
// clang-format on
static_assert(kAirMashRows.size() == 2);
static_assert(
    [] {
      // A late press alone escapes: 1 + B is past the threshold in both.
      for (const AirMashRow& r : kAirMashRows) {
        if (1 + r.lateBonus <= r.escapeAbove) return false;
      }
      return true;
    }(),
    "one late press escapes");

// One frame of an air hold: 1 while the fighter falls held, 0 after slot 183 or 180.
uint32_t RunAirMashEscape(Guest g, GuestAddr fighter, const AirMashRow& row);

template <const auto& Rows, size_t I>
struct AirMashEscape {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr fighter) { return RunAirMashEscape(g, fighter, Rows[I]); }
};

}  // namespace qf
