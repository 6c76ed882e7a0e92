// The two records routines that read the fighters: a game-state slot record filled from a fighter
// kind's data record, and the run state stored in the progress record after the listed slots take
// their fighters' experience and level. Declared with their records (core/records), whose layer
// sits below the fighters'. Main thread only.
#include "quillfang_pch.h"

#include <cstring>

#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf {

void GameState::FillRecord36FromTable(Guest g, GuestAddr gs, uint32_t slot, uint32_t entry) {
  auto& s = g.ref<GameState>(gs);
  GuestPtr<FighterKindRecord> kind(g.u32(kFighterKindRecordTable + 4 * entry));
  SlotRecord& r = s.slotRecords[slot];
  r.experience = 0;
  r.level = 1;
  for (uint32_t i = 0; i < 6; ++i) r.stats[i] = kind ? uint8_t(kind.ref(g).baseStats[i]) : 0;
  std::memset(r.bonusA, 0, sizeof(r.bonusA));
  std::memset(r.bonusB, 0, sizeof(r.bonusB));
  s.slotEntries[slot] = int8_t(entry);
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
      if (gs.slotEntries[slot] < 0) continue;
      GuestAddr fighter = SlotFighter(g, slot);
      if (!fighter) continue;
      const ActorRecord& actor = g.ref<GameObject>(fighter).actor;
      SlotRecord& r = gs.slotRecords[slot];
      r.experience = uint32_t(actor.experience);
      r.counter = actor.carriedCounter;
      r.level = actor.level;
    }
  }
  tail.stageType = g.u8(kStageTypeProgressBytes + uint32_t(int32_t(int8_t(gs.stageType))));
  for (uint32_t i = 0; i < 8; ++i) tail.words[i] = uint32_t(gs.words[i]);
  for (uint32_t k = 0; k < 3; ++k) {
    std::memcpy(&tail.records[k], &gs.slotRecords[k], sizeof(SlotRecord));
    tail.slotEntries[k] = uint8_t(gs.slotEntries[k]);
    tail.slotBytesA[k] = gs.slotBytesA[k];
    tail.slotBytesB[k] = gs.slotBytesB[k];
    tail.slotHalfwords[k] = uint16_t(gs.slotHalfwords[k]);
  }
  tail.runByte = gs.runByte;
}

}  // namespace qf
