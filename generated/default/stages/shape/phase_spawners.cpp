// The phase spawners, the making of an event task, the closing awards and the spawners' waits.
#include "stages/shape/phase_spawners.h"

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/session/member_queries.h"
#include "core/system/award_queue.h"
#include "core/system/system_dialogs.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {

namespace {

// The ticks after a spawner's entry: held while its task lives or the row's wait holds, then the
// next phase named (the row's, or the one after).
uint32_t AwaitSpawnedTask(Guest g, GuestAddr stage, const SpawnerRow& row) {
  Stage& s = StageView(g, stage);
  if (s.eventTask) return 1;
  if (row.wait && row.wait(g, stage)) return 1;
  if (row.next) {
    s.stepLatch.pending = row.next(g, stage);
  } else {
    s.stepLatch.pending = row.nextPhase >= 0 ? row.nextPhase : int16_t(s.stepLatch.current + 1);
  }
  return 0;
}

}  // namespace

void QueueClosingAward(Guest g, uint32_t award) {
  QueueAwardKind0(g, award);
  if (SessionServiceExists(g) != 0) SessionServiceCall10(g);
}

uint32_t RunSpawner(Guest g, GuestAddr stage, const SpawnerRow& row) {
  if (row.everyCall) row.everyCall(g, stage);
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    if (StartPhaseTask(g, stage, row.event, row.size, row.construct) && row.enter) {
      row.enter(g, stage);
    }
    return 1;
  }
  return AwaitSpawnedTask(g, stage, row);
}

GuestAddr AdoptEventTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size, GuestAddr task) {
  StageView(g, stage).eventTask = task;
  if (task) {
    GameStateView(g).stageEvent = event;
    return task;
  }
  static rex::OnceKeys<uint32_t> reported;
  if (reported.First(event | (size << 8))) {
    rex::StageLog().warn("event {}: no memory for its task ({} bytes); tried again next tick",
                         event, size);
  }
  return 0;
}

uint32_t WaitForNoEnemies(Guest g, GuestAddr stage) {
  (void)stage;
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0 ? 1 : 0;
}

uint32_t WaitForNoEnemiesThenFiles(Guest g, GuestAddr stage) {
  if (WaitForNoEnemies(g, stage) != 0) return 1;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

}  // namespace qf
