#include "core/records/player_setup.h"

#include <algorithm>
#include <cstring>

#include "core/lockstep/lockstep.h"
#include "core/records/global_records.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "core/session/session_queries.h"

namespace qf {
namespace {

constexpr uint8_t kNoPadByte = 0xFF;

}  // namespace

void InitPlayerSetup(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  std::memset(s.bytes_0, 0, sizeof(s.bytes_0));
  s.sound_test_track = 0;
  s.sound_test_voice = 0;
  s.extras_kind = 0;
  s.extras_entry = 0;
  std::memset(s.bytes_14, 0, sizeof(s.bytes_14));
  s.session_kind = 0;
  s.byte_17 = 0;
  s.slot_number = 0;
  s.byte_19 = 0;
  std::memset(s.pads, kNoPadByte, sizeof(s.pads));
  std::memset(s.saved_pads, kNoPadByte, sizeof(s.saved_pads));
  PlayerSetup::ResetNameRecords(g, setup);
  for (ControllerSlotRecord& c : s.controllers) {
    c.word_0 = 0;
    c.word_8 = 0;
    c.config.pad = 0;
    c.config.output_flag = 1;
    std::copy(kDefaultChoicesA.begin(), kDefaultChoicesA.end(), c.config.choices_a);
    std::copy(kDefaultChoicesB.begin(), kDefaultChoicesB.end(), c.config.choices_b);
  }
  s.word_520 = 0;
  InitProfileRecord(g, setup + offsetof(PlayerSetup, profile));
  s.byte_1048 = 0;
  s.result_score = 0;
  s.result_id = 0;
  s.result_table = -1;
  s.result_position = -1;
  s.private_session = 0;
  s.word_1072 = 0;
  s.ending_number = 0;
  s.byte_1077 = 1;
  s.byte_1078 = 0;
}

void PlayerSetup::ResetNameRecords(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  for (uint32_t k = 0; k < kPlayerSlots; ++k) {
    s.names[k] = SlotEntry{45, uint8_t(k % kPlayerSlots), uint8_t(k), {0, 0, 0, 0}};
  }
  s.byte_129 = 22;
  s.byte_130 = 23;
}

// The game's diagnostic call for a slot outside 0..11 does nothing and is left out.
int32_t PlayerSetup::GetPad(Guest g, GuestAddr setup, int32_t slot) {
  if (slot < 0 || slot >= int32_t(kPlayerSlots)) return kNoPad;
  return g.ref<PlayerSetup>(setup).pads[slot];
}

void PlayerSetup::SetPad(Guest g, GuestAddr setup, int32_t slot, uint8_t pad) {
  g.set_u8(setup + offsetof(PlayerSetup, pads) + uint32_t(slot), pad);
}

void PlayerSetup::ClearPad(Guest g, GuestAddr setup, int32_t slot) {
  SetPad(g, setup, slot, kNoPadByte);
}

uint32_t PlayerSetup::HasPad(Guest g, GuestAddr setup, int32_t slot) {
  if (slot < 0) return 0;
  return g.u8(setup + offsetof(PlayerSetup, pads) + uint32_t(slot)) != kNoPadByte ? 1 : 0;
}

int32_t PlayerSetup::FindPlayerByPad(Guest g, GuestAddr setup, int32_t pad) {
  const PlayerSetup& s = g.ref<PlayerSetup>(setup);
  for (uint32_t i = 0; i < kPlayerSlots; ++i) {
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
  std::memset(s.saved_pads, kNoPadByte, sizeof(s.saved_pads));
}

void PlayerSetup::ResetPads(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  std::memset(s.pads + 1, kNoPadByte, kPlayerSlots - 1);
  std::memset(s.saved_pads + 1, kNoPadByte, kPlayerSlots - 1);
}

// In a session of state 6 every local user i plays in slot i on pad i. The user count comes from
// the session layer and is asked again before every step; the assignment stops at the twelve
// slots of the table.
void PlayerSetup::SavePads(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  std::memcpy(s.saved_pads, s.pads, sizeof(s.pads));
  s.pads_saved = 0;
  if ((SessionServiceIsState6(g) & 0xFF) == 0) return;
  std::memset(s.pads, kNoPadByte, sizeof(s.pads));
  PlayerSetup& global = g.ref<PlayerSetup>(GlobalRecordAddress(GlobalRecord::kPlayerSetup));
  for (uint32_t i = 0; i < kPlayerSlots && i < SessionMemberCount(g); ++i) {
    global.pads[i] = int8_t(i);
  }
  s.pads_saved = 1;
  StartSynchronisedPlay(g);
}

void PlayerSetup::RestorePads(Guest g, GuestAddr setup) {
  PlayerSetup& s = g.ref<PlayerSetup>(setup);
  if (s.pads_saved) std::memcpy(s.pads, s.saved_pads, sizeof(s.pads));
}

int32_t LookupWordOf46(Guest g, GuestAddr, int32_t index) {
  if (index < 0 || index >= kWordsOf46) return -1;
  return g.s32(kWordTableOf46 + 4 * uint32_t(index));
}

int32_t PlayerSetup::LookupWordOf46(Guest g, GuestAddr setup) {
  return qf::LookupWordOf46(g, 0, g.ref<PlayerSetup>(setup).result_table);
}

}  // namespace qf
