#include "core/records/game_state.h"

#include <algorithm>
#include <cstring>

#include "core/records/profile_records.h"
#include "core/system/award_queue.h"
#include "platform/guest_addresses.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {
namespace {

GuestAddr SlotHandle(GuestAddr gs, uint32_t slot) {
  return (GuestPtr<GameState>(gs).field(&GameState::slot_handles) + slot).addr();
}

// Lets go of every slot handle from slot 0 upward; the fighters themselves stay.
void ReleaseSlotHandles(Guest g, GuestAddr gs) {
  for (uint32_t n = 0; n < GameState::kFighterSlots; ++n) HandleRelease(g, SlotHandle(gs, n), 0);
}

constexpr uint32_t kDefeatAwardCount = 360;
constexpr int32_t kTallyMax = 99999;

}  // namespace

void InitGameState(Guest g, GuestAddr gs) {
  auto& s = g.ref<GameState>(gs);
  for (SlotRecord& r : s.slot_records) std::memset(&r, 0, offsetof(SlotRecord, spare));
  std::memset(s.stat_records, 0, sizeof(s.stat_records));
  std::memset(&s.stage_frames, 0,
              offsetof(GameState, start_shuffle) - offsetof(GameState, stage_frames));
  for (auto& w : s.words) w = 0;
  for (uint32_t n = 0; n < GameState::kFighterSlots; ++n) {
    s.slot_entries[n] = int8_t(GameState::kNoEntry);
    s.slot_bytes_a[n] = 0;
    s.slot_bytes_b[n] = 0;
    s.slot_halfwords[n] = 0;
  }
  s.byte_1144 = 0;
  s.byte_1145 = 0;
  InitProfileRecord(g, gs + offsetof(GameState, profile));
  ReleaseSlotHandles(g, gs);
  s.defeat_count = 0;
  s.play_time = 0;
  s.flag_words[0] = 0;
  s.flag_words[1] = 0;
  for (uint32_t bits : {0x1u, 0x5u, 0xDu, 0x1Du}) s.flag_words[0] |= bits;
  for (uint32_t bits : {0x80u, 0x2080u, 0x6080u}) s.flag_words[1] |= bits;
  s.flag_words[2] = 0;
  s.flag_words[3] = 0;
  s.arena_clock = 0;
  for (auto& t : s.tallies) t = 0;
}

GuestAddr InitGameStateSlotHandles(Guest g, GuestAddr gs) {
  for (uint32_t n = 0; n < GameState::kFighterSlots; ++n) {
    HandleConstructEmpty(g, SlotHandle(gs, n));
  }
  return gs;
}

void GameState::ResetForScene(Guest g, GuestAddr gs) {
  auto& s = g.ref<GameState>(gs);
  s.stage_frames = 0;
  s.script_byte_945 = 0;
  s.scene_byte = 7;
  s.script_byte_947 = 0;
  s.stage_event = 0;
  s.effects_muted = 0;
  s.random_select = 0;
  s.words[3] &= ~1u;
  ReleaseSlotHandles(g, gs);
  s.defeat_count = 0;
  s.play_time = 0;
  s.arena_clock = 0;
  for (auto& t : s.tallies) t = 0;
}

void ScaleRecord::Reset(Guest g, GuestAddr record) {
  auto& r = g.ref<ScaleRecord>(record);
  r.divisor_base = 400;
  r.view_x = 160;
  r.view_y = 96;
  r.view_z = 0;
  r.layer1_depth = 0;
  r.layer0_depth = 0;
  r.low_bound = -256;
  r.high_bound = 1024;
  r.half_width = 400u << 16;
  g.set_u32(record + offsetof(ScaleRecord, ratio), g.u32(kScaleRecordSceneFloat));
}

uint32_t CountLiveSlots(Guest g, GuestAddr gs, int32_t first, int32_t last) {
  uint32_t live = 0;
  for (int32_t n = first; n <= last; ++n) {
    if (HandleGet(g, SlotHandle(gs, uint32_t(n))) != 0) ++live;
  }
  return live;
}

void GameState::FillRecord36FromTable(Guest g, GuestAddr gs, uint32_t slot, uint32_t entry) {
  auto& s = g.ref<GameState>(gs);
  GuestPtr<FighterKindRecord> kind(g.u32(kFighterKindRecordTable + 4 * entry));
  SlotRecord& r = s.slot_records[slot];
  r.experience = 0;
  r.level = 1;
  for (uint32_t i = 0; i < 6; ++i) r.stats[i] = kind ? uint8_t(kind.ref(g).base_stats[i]) : 0;
  std::memset(r.bonus_a, 0, sizeof(r.bonus_a));
  std::memset(r.bonus_b, 0, sizeof(r.bonus_b));
  s.slot_entries[slot] = int8_t(entry);
}

uint32_t GameState::MatchPairByte(Guest g, GuestAddr gs, int32_t value) {
  const auto& s = g.ref<GameState>(gs);
  if (value == s.slot_entries[1]) return 1;
  if (value == s.slot_entries[2]) return 2;
  return 0;
}

uint32_t GameState::CountSetPlayerChoices(Guest g) {
  const auto& s = GameStateView(g);
  return uint32_t(s.slot_entries[1] >= 0) + uint32_t(s.slot_entries[2] >= 0);
}

uint32_t GameState::AddDefeatCount(Guest g, GuestAddr gs) {
  auto& s = g.ref<GameState>(gs);
  if (s.defeat_count == kDefeatCountingOff) return 0;
  s.defeat_count += 1;
  if (s.defeat_count < kDefeatAwardCount) return 0;
  return QueueAwardKind1(g, 1);
}

void GameState::StepPlayTime(Guest g, GuestAddr gs) {
  auto& s = g.ref<GameState>(gs);
  if (s.play_time < kPlayTimeLimit) s.play_time += 1;
}

template <uint32_t T>
void GameState::SetTally(Guest g, GuestAddr gs, int32_t value) {
  g.ref<GameState>(gs).tallies[T] = uint32_t(std::clamp(value, 0, kTallyMax));
}
template void GameState::SetTally<0>(Guest, GuestAddr, int32_t);
template void GameState::SetTally<1>(Guest, GuestAddr, int32_t);
template void GameState::SetTally<2>(Guest, GuestAddr, int32_t);
template void GameState::SetTally<3>(Guest, GuestAddr, int32_t);

void GameState::SetDefaultSlot0Record(Guest g, GuestAddr gs) {
  SlotRecord& r = g.ref<GameState>(gs).slot_records[0];
  r.level = 50;
  std::memset(r.stats, 0, sizeof(r.stats));
  r.bonus_a[0] = 10;
  std::memset(r.bonus_a + 1, 8, 5);
  std::memset(r.bonus_b, 0, sizeof(r.bonus_b));
}

void GameState::DestroySlotHandles(Guest g, GuestAddr gs) {
  for (uint32_t n = GameState::kFighterSlots; n-- > 0;) Handle::Destruct(g, SlotHandle(gs, n));
}

uint32_t IsObjectCollidable(Guest g, GuestAddr profile) {
  if (GameStateView(g).stage_event != 0) return 0;
  return (g.u8(profile + offsetof(ProfileRecord, flags)) & ProfileRecord::kCollidable) ? 1 : 0;
}

}  // namespace qf
