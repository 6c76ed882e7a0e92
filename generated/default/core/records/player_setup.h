// The player set-up record: which pad each of the twelve player slots uses (and a saved copy of
// that table), twelve name entries, twelve controller records, a profile record, and words and
// bytes of the front-end scenes and the system-service flow. Main thread only.
#pragma once

#include <cstdint>

#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr GuestAddr kWordTableOf46 = 0x82017F70;  // 46 words
inline constexpr int32_t kWordsOf46 = 46;

struct ControllerSlotRecord {
  be<uint64_t> word0;
  be<uint32_t> word8;
  ControllerConfig config;
};
static_assert(offsetof(ControllerSlotRecord, config) == 12);
static_assert(sizeof(ControllerSlotRecord) == 32);

struct PlayerSetup {
  static constexpr int8_t kNoPad = -1;

  uint8_t byte0;
  uint8_t mainMenuSelection;  // +1: the main menu's selection, kept between visits (signed)
  uint8_t bytes2[5];
  uint8_t byte7;
  // The extras menu's values (its lists' cursor rows are the four bytes before them).
  be<int16_t> soundTestTrack;  // +8: 0..22
  be<int16_t> soundTestVoice;  // +10: 0..N-1
  uint8_t extrasKind;          // +12: the chosen fighter kind, 0..44
  uint8_t extrasEntry;         // +13: the chosen entry, 0..29
  uint8_t profileMenuCursor;   // +14: the profile scene's menu selection, kept between visits
  uint8_t firstMenuCursor;     // +15: the lobby scenes' first menu selection, kept between visits
  uint8_t sessionKind;         // +16: how this console joined the session
  uint8_t lobbyMenuCursor;     // +17: the lobby menu's selection, kept between visits
  int8_t slotNumber;           // +18: this console's player-slot number in the session
  uint8_t lobbyTopMenuCursor;  // +19: the lobby top menu's selection, kept between visits
  int8_t pads[kPlayerSlots];   // the pad of player slot i; -1: none
  int8_t savedPads[kPlayerSlots];       // the table SavePads replaced
  uint8_t padsSaved;                    // 1 while the table holds an automatic assignment
  SlotEntry slotChoices[kPlayerSlots];  // +45: the slot choice records of an online session
  // +129, +130: the arena option (0..21, 22 random) and the second match option during an online
  // session (the settings' scene sources otherwise).
  uint8_t arenaOption;
  uint8_t matchOption;
  uint8_t bytes131[5];
  ControllerSlotRecord controllers[kPlayerSlots];
  be<uint32_t> word520;
  ProfileRecord profile;
  uint8_t titleRoadRequest;  // +1048: set: the main menu's next construction takes the title road
  uint8_t pad1049[3];
  be<uint32_t> resultScore;    // +1052
  be<uint32_t> resultId;       // +1056
  be<int32_t> resultTable;     // +1060: score table of the last result, -1 none
  be<int32_t> resultPosition;  // +1064: its place in that table, -1 none
  uint8_t privateSession;      // +1068: set on the main menu's way into the lobby (the "flow byte")
  uint8_t pad1069[3];
  be<uint32_t> pulseTimer;  // +1072: the scene pulse's frames, wrapping after 300
  uint8_t endingNumber;  // +1076: the game's ending, 0..6, written by the stage end (placed here)
  uint8_t byte1077;
  uint8_t sessionLost;  // +1078: set when the fighter selection screen lost its session
  uint8_t bytes1079[9];

  QF_STATIC_ROUTINE(0x82496A68, void, ResetNameRecords, GuestAddr setup);
  QF_STATIC_ROUTINE(0x82496980, int32_t, GetPad, GuestAddr setup, int32_t slot);
  QF_STATIC_ROUTINE(0x824969E8, void, SetPad, GuestAddr setup, int32_t slot, uint8_t pad);
  QF_STATIC_ROUTINE(0x824967F8, void, ClearPad, GuestAddr setup, int32_t slot);
  QF_STATIC_ROUTINE(0x824967C8, uint32_t, HasPad, GuestAddr setup, int32_t slot);
  QF_STATIC_ROUTINE(0x824969F8, int32_t, FindPlayerByPad, GuestAddr setup, int32_t pad);
  QF_STATIC_ROUTINE(0x82496808, uint32_t, CountPads, GuestAddr setup);
  QF_STATIC_ROUTINE(0x82496730, void, ClearAllPads, GuestAddr setup);
  QF_STATIC_ROUTINE(0x82496760, void, ResetPads, GuestAddr setup);
  QF_STATIC_ROUTINE(0x824986C0, void, SavePads, GuestAddr setup);
  QF_STATIC_ROUTINE(0x82496790, void, RestorePads, GuestAddr setup);
  QF_STATIC_ROUTINE(0x82496B10, int32_t, LookupWordOf46, GuestAddr setup);
};
static_assert(offsetof(PlayerSetup, soundTestTrack) == 8);
static_assert(offsetof(PlayerSetup, soundTestVoice) == 10);
static_assert(offsetof(PlayerSetup, extrasKind) == 12);
static_assert(offsetof(PlayerSetup, extrasEntry) == 13);
static_assert(offsetof(PlayerSetup, mainMenuSelection) == 1);
static_assert(offsetof(PlayerSetup, profileMenuCursor) == 14);
static_assert(offsetof(PlayerSetup, sessionKind) == 16);
static_assert(offsetof(PlayerSetup, lobbyTopMenuCursor) == 19);
static_assert(offsetof(PlayerSetup, slotNumber) == 18);
static_assert(offsetof(PlayerSetup, pads) == 20);
static_assert(offsetof(PlayerSetup, savedPads) == 32);
static_assert(offsetof(PlayerSetup, padsSaved) == 44);
static_assert(offsetof(PlayerSetup, slotChoices) == 45);
static_assert(offsetof(PlayerSetup, arenaOption) == 129);
static_assert(offsetof(PlayerSetup, controllers) == 136);
static_assert(offsetof(PlayerSetup, word520) == 520);
static_assert(offsetof(PlayerSetup, profile) == 524);
static_assert(offsetof(PlayerSetup, titleRoadRequest) == 1048);
static_assert(offsetof(PlayerSetup, resultScore) == 1052);
static_assert(offsetof(PlayerSetup, resultTable) == 1060);
static_assert(offsetof(PlayerSetup, privateSession) == 1068);
static_assert(offsetof(PlayerSetup, pulseTimer) == 1072);
static_assert(offsetof(PlayerSetup, endingNumber) == 1076);
static_assert(sizeof(PlayerSetup) == GlobalRecordSize(GlobalRecord::kPlayerSetup));

QF_ROUTINE(0x82498568, void, InitPlayerSetup, GuestAddr setup);

inline PlayerSetup& PlayerSetupView(Guest g) {
  return g.ref<PlayerSetup>(GlobalRecordAddress(GlobalRecord::kPlayerSetup));
}
// The word of the 46-word table at `index`; -1 outside 0..45. The first argument is not read.
QF_ROUTINE(0x82496AE0, int32_t, LookupWordOf46, GuestAddr unused, int32_t index);

}  // namespace qf
