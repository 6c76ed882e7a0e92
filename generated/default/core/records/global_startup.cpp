#include "quillfang_pch.h"

#include "core/records/global_startup.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_image.h"
#include "core/records/settings.h"
#include "core/system/award_queue.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/objects/game_object.h"

namespace qf {
namespace {

GuestAddr Record(GlobalRecord r) {
  return GlobalRecordAddress(r);
}

void InitScaleRecordAtStartup(Guest g) {
  GuestAddr a = Record(GlobalRecord::kScaleRecord);
  auto& r = g.ref<ScaleRecord>(a);
  r.divisor_base = 0;
  r.view_x = 0;
  r.view_y = 0;
  r.view_z = 0;
  r.screen_base_y = 0;
  r.stage_value_b = 0u;
  r.strip_start_depth = 0u;
  r.layer1_depth = 0u;
  r.layer0_depth = 0u;
  r.low_bound = -256;
  r.high_bound = 1024;
  r.half_width = 0;
  g.set_u32(a + offsetof(ScaleRecord, ratio), g.u32(addr::kCoordLow));  // the bits as they are
}

void InitSystemSwitches(Guest g) {
  auto& s = g.ref<SystemSwitches>(Record(GlobalRecord::kSystemSwitches));
  s.word_0 = 0;
  s.display_switches = 992;
  s.word_8 = 0;
  s.refill_gauge_a = 0;
  s.refill_gauge_b = 0;
  s.byte_14 = 0;
  s.stage_override = 0;
  s.word_16 = 0;
  s.byte_20 = 0;
  s.collision_enabled = 1;
  std::memset(s.bytes_22, 0, sizeof(s.bytes_22));
}

// Award ids of the kind codes that earn one.
struct CodeAward {
  int16_t code;
  uint32_t id;
};
constexpr CodeAward kCodeAwards[] = {{10, 6}, {11, 7}, {15, 2}, {16, 3}, {20, 4}, {22, 5}};
constexpr uint32_t kAllKindsAward = 11;
constexpr uint32_t kKindBitWords = 2;  // the bit set the codes index

}  // namespace

void InitGlobalsAtStartup(Guest g) {
  InitPlayerSetup(g, Record(GlobalRecord::kPlayerSetup));
  SetDefaultProgressData(g, Record(GlobalRecord::kProgressData));
  SetDefaultSettings(g, Record(GlobalRecord::kSettings));
  SetDefaultProfileTable(g, Record(GlobalRecord::kProfileTable));
  BuildDefaultSaveImage(g, Record(GlobalRecord::kSaveImage));
  InitGameState(g, Record(GlobalRecord::kGameState));
  InitScaleRecordAtStartup(g);
  InitPlayWork(g, Record(GlobalRecord::kPlayWork));
  for (GuestAddr c : kCountdownRecords) {
    auto& r = g.ref<CountdownRecord>(c);
    r.displacement = 0;
    r.amplitude = 0;
    r.decay = 0;
    r.countdown = 0;
    r.end_sound = 0;
  }
  InitResourcePackHandle(g, Record(GlobalRecord::kResourcePackHandle));
  InitSceneWork(g, Record(GlobalRecord::kSceneWork));
  InitSystemSwitches(g);
}

void StoreRunStateInProgress(Guest g, GuestAddr progress, uint8_t refresh) {
  auto& gs = GameStateView(g);
  auto& tail = g.ref<ProgressData>(progress).tail;
  if (refresh) {
    for (uint32_t j = 0; j < 3; ++j) {
      uint32_t slot = g.u32(kRefreshedSlots + 4 * j);
      if (slot >= GameState::kSlotRecords) {
        REX_LOG_ONCE(rex::RecordLog(), warn, "progress slot number {} is out of range", slot);
        continue;
      }
      if (gs.slot_entries[slot] < 0) continue;
      GuestAddr fighter = SlotFighter(g, slot);
      if (!fighter) continue;
      const ActorRecord& actor = g.ref<GameObject>(fighter).actor;
      SlotRecord& r = gs.slot_records[slot];
      r.experience = uint32_t(actor.experience);
      r.counter = actor.carried_counter;
      r.level = actor.level;
    }
  }
  tail.stage_type = g.u8(kStageTypeProgressBytes + uint32_t(int32_t(int8_t(gs.stage_type))));
  for (uint32_t i = 0; i < 8; ++i) tail.words[i] = uint32_t(gs.words[i]);
  for (uint32_t k = 0; k < 3; ++k) {
    std::memcpy(&tail.records[k], &gs.slot_records[k], sizeof(SlotRecord));
    tail.slot_entries[k] = uint8_t(gs.slot_entries[k]);
    tail.slot_bytes_a[k] = gs.slot_bytes_a[k];
    tail.slot_bytes_b[k] = gs.slot_bytes_b[k];
    tail.slot_halfwords[k] = uint16_t(gs.slot_halfwords[k]);
  }
  tail.run_byte = gs.run_byte;
}

void MarkKindInBitSet(Guest g, GuestAddr progress, int32_t kind) {
  if (kind < 0 || kind >= int32_t(kFighterKinds)) return;
  int16_t code = int16_t(g.u16(kKindProgressCodes + 2 * uint32_t(kind)));
  if (code < 0) return;
  for (const CodeAward& a : kCodeAwards) {
    if (a.code == code) QueueAwardKind0(g, a.id);
  }
  if (GameStateView(g).difficulty <= 0) return;
  auto& p = g.ref<ProgressData>(progress);
  if (uint32_t(code) >= 32 * kKindBitWords) {
    // The code comes from the image; the bit set holds 64 bits.
    REX_LOG_ONCE(rex::RecordLog(), warn, "progress code {} of kind {} is beyond the bit set", code,
                 kind);
  } else {
    p.kind_bits[code >> 5] = uint32_t(p.kind_bits[code >> 5]) | (1u << (code & 31));
  }
  bool all = true;
  for (uint32_t id = 0; id < kKindIds; ++id) all = all && TestBit(p.kind_bits, id);
  if (all) QueueAwardKind0(g, kAllKindsAward);
  uint32_t marked = CountMarkedKinds(g, progress);
  if (marked >= 20) {
    QueueAwardKind2(g, 1);
    if (marked >= 30) QueueAwardKind1(g, 0);
  }
}

uint32_t HasAnyProgressBitSet(Guest g, GuestAddr profile) {
  return (RecordEnablesNoUnlockedCharacter(g, profile) & 0xFF) ? 1 : 0;
}

}  // namespace qf
