// The saved options record (the layout is in save_blocks.h): its defaults, the three sound levels
// and how they reach the sound categories, the picture option and the graphics-state factor made
// from it, and the four controller configurations turned into pad bindings. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// Image constants and tables of the options.
inline constexpr GuestAddr kSoundLevelStep = 0x8200EDBC;  // float
inline constexpr GuestAddr kPictureScale = 0x820123A0;    // float
inline constexpr GuestAddr kBindingWords = 0x82017E9C;    // word by choice 0..9
inline constexpr GuestAddr kGroupAActions = 0x82018034;   // eight s16 action codes
inline constexpr GuestAddr kGroupBActions = 0x82018044;   // ten s16 action codes

inline constexpr std::array<uint8_t, 8> kDefaultChoicesA = {2, 3, 1, 5, 7, 4, 6, 0};
inline constexpr std::array<uint8_t, 10> kDefaultChoicesB = {2, 3, 1, 0, 9, 5, 7, 4, 6, 8};

// Writes every default, gives sound categories 1..3 the maximum level and clears the four pads'
// output flags. `settings` is the live record or the settings block of a save image.
QF_ROUTINE(0x8249A548, void, SetDefaultSettings, GuestAddr settings);
QF_ROUTINE(0x82496348, void, SetDefaultChoicesA, GuestAddr config);
QF_ROUTINE(0x82496390, void, SetDefaultChoicesB, GuestAddr config);
// The ten group-B (eight group-A) bindings of the configuration's pad.
QF_ROUTINE(0x824978E0, void, ApplyButtonConfig, GuestAddr config);
QF_ROUTINE(0x82497870, void, ApplyButtonConfigGroupA, GuestAddr config);
// i for the lowest set bit 12 + i among bits 12..21; 0 when none is set.
QF_ROUTINE(0x824963E8, uint32_t, ButtonBitToChoice, uint32_t buttons);

// The graphics-state factor of a picture option value.
float PictureFactor(Guest g, int8_t option);
// Stores the picture factor of `settings` in the graphics state.
void ApplyPictureFactor(Guest g, GuestAddr settings);

inline Settings& SettingsView(Guest g) {
  return g.ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings));
}

}  // namespace qf
