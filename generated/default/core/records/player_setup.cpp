/*
 * Holds the table that says which pad plays in which of the twelve player slots, along with the
 * starting values of the menu, session and result fields around it. Code asks for a slot's pad or
 * a pad's slot, and SavePads and RestorePads swap the table out for a session and back again
 * through a second copy. A slot without a pad holds the byte 0xFF, which reads as -1 where the
 * table is taken as signed.
 */
#include "core/records/player_setup.h"

#include <algorithm>
#include <cstring>

#include "core/lockstep/lockstep.h"
#include "core/records/global_records.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "core/session/member_table.h"

namespace qf {
namespace {

constexpr uint8_t kNoPadByte = 0xFF;

}  // namespace

// Fills the record in place, and leaves the name records and the embedded profile to their own
// routines.
void InitPlayerSetup(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  s.byte0 = 0;
  s.mainMenuSelection = 0;
  std::memset(s.bytes2, 0, sizeof(s.bytes2));
  s.soundTestTrack = 0;
  s.soundTestVoice = 0;
  s.extrasKind = 0;
  s.extrasEntry = 0;
  s.profileMenuCursor = 0;
  s.firstMenuCursor = 0;
  s.sessionKind = 0;
  s.lobbyMenuCursor = 0;
  s.slotNumber = 0;
  s.lobbyTopMenuCursor = 0;
  std::memset(s.pads, kNoPadByte, sizeof(s.pads));
  std::memset(s.savedPads, kNoPadByte, sizeof(s.savedPads));
  PlayerSetup::ResetNameRecords(g, setup);
  for (ControllerSlotRecord& c : s.controllers) {
    c.word0 = 0;
    c.word8 = 0;
    c.config.pad = 0;
    c.config.outputFlag = 1;
    std::copy(kDefaultChoicesA.begin(), kDefaultChoicesA.end(), c.config.choicesA);
    std::copy(kDefaultChoicesB.begin(), kDefaultChoicesB.end(), c.config.choicesB);
  }
  s.word520 = 0;
  InitProfileRecord(g, AddrOf(setup, &PlayerSetup::profile));
  s.titleRoadRequest = 0;
  s.resultScore = 0;
  s.resultId = 0;
  // At -1 LookupWordOf46 answers -1 without reading the word table.
  s.resultTable = -1;
  s.resultPosition = -1;
  s.privateSession = 0;
  s.pulseTimer = 0;
  s.endingNumber = 0;
  s.byte1077 = 1;
  s.sessionLost = 0;
}

void PlayerSetup::ResetNameRecords(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  for (uint32_t k = 0; k < kPlayerSlots; ++k) {
    // k stays below kPlayerSlots, so the remainder changes nothing and both bytes hold the slot
    // number: slot 5 gets 45, 5, 5.
    s.slotChoices[k] = SlotEntry{45, uint8_t(k % kPlayerSlots), uint8_t(k), 0, 0, 0, 0};
  }
  s.arenaOption = 22;
  s.matchOption = 23;
}

// The game's diagnostic call for a slot outside 0..11 does nothing and is left out.
int32_t PlayerSetup::GetPad(Guest g, GuestAddr setup, int32_t slot) {
  if (slot < 0 || slot >= int32_t(kPlayerSlots)) return kNoPad;
  return g.ref<PlayerSetup>(setup).pads[slot];
}

// The slot is not tested, unlike in GetPad, so the caller has to pass 0 to 11.
void PlayerSetup::SetPad(Guest g, GuestAddr setup, int32_t slot, uint8_t pad) {
  g.set_u8(AddrOf(setup, &PlayerSetup::pads) + uint32_t(slot), pad);
}

void PlayerSetup::ClearPad(Guest g, GuestAddr setup, int32_t slot) {
  SetPad(g, setup, slot, kNoPadByte);
}

uint32_t PlayerSetup::HasPad(Guest g, GuestAddr setup, int32_t slot) {
  // Only negative slots are turned away; the caller keeps the slot below twelve.
  if (slot < 0) return 0;
  return g.u8(AddrOf(setup, &PlayerSetup::pads) + uint32_t(slot)) != kNoPadByte ? 1 : 0;
}

int32_t PlayerSetup::FindPlayerByPad(Guest g, GuestAddr setup, int32_t pad) {
  const PlayerSetup& s = g.ref<PlayerSetup>(setup);
  for (uint32_t i = 0; i < kPlayerSlots; ++i) {
    // The lowest slot wins when two slots share a pad.
    if (s.pads[i] == pad) return int32_t(i);
  }
  return 0;  // as slot 0: callers use the answer as an index
}

uint32_t PlayerSetup::CountPads(Guest g, GuestAddr setup) {
  const PlayerSetup& s = g.ref<PlayerSetup>(setup);
  return uint32_t(
      std::count_if(std::begin(s.pads), std::end(s.pads), [](int8_t p) { return p != kNoPad; }));
}

void PlayerSetup::ClearAllPads(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  std::memset(s.pads, kNoPadByte, sizeof(s.pads));
  std::memset(s.savedPads, kNoPadByte, sizeof(s.savedPads));
}

// Slot 0 keeps its pad in both tables; only the other eleven are emptied.
void PlayerSetup::ResetPads(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  std::memset(s.pads + 1, kNoPadByte, kPlayerSlots - 1);
  std::memset(s.savedPads + 1, kNoPadByte, kPlayerSlots - 1);
}

// In a session of state 6 every local user i plays in slot i on pad i. The user count comes from
// the session layer and is asked again before every step; the assignment stops at the twelve
// slots of the table.
void PlayerSetup::SavePads(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  // The copy is taken before the session test, so savedPads is refreshed even when the pads then
  // stay as they are.
  std::memcpy(s.savedPads, s.pads, sizeof(s.pads));
  s.padsSaved = 0;
  if ((SessionServiceIsState6(g) & 0xFF) == 0) return;
  std::memset(s.pads, kNoPadByte, sizeof(s.pads));
  PlayerSetup& global = g.ref<PlayerSetup>(GlobalRecordAddress(GlobalRecord::kPlayerSetup));
  for (uint32_t i = 0; i < kPlayerSlots && i < GetSessionMemberCount(g); ++i) {
    // Written through the global record while the clearing above went through setup, so the two
    // have to be the same record. Three members give pads 0, 1 and 2, and the other nine slots
    // stay empty.
    global.pads[i] = int8_t(i);
  }
  // Set once the new table is complete; without it RestorePads leaves the pads alone.
  s.padsSaved = 1;
  StartSynchronisedPlay(g);
}

void PlayerSetup::RestorePads(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  // The flag stays set, so a second call copies the same saved pads again.
  if (s.padsSaved) std::memcpy(s.pads, s.savedPads, sizeof(s.pads));
}

int32_t LookupWordOf46(Guest g, GuestAddr, int32_t index) {
  // An index outside the table answers -1, which a caller can't tell from a stored -1.
  if (index < 0 || index >= kWordsOf46) return -1;
  return g.s32(kWordTableOf46 + 4 * uint32_t(index));
}

int32_t PlayerSetup::LookupWordOf46(Guest g, GuestAddr setup) {
  // The unnamed address parameter is not used, so 0 is passed for it.
  return qf::LookupWordOf46(g, 0, g.ref<PlayerSetup>(setup).resultTable);
}

}  // namespace qf
