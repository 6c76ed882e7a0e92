// The stage's script task: one pass over its state machine each world pass of the stage update,
// and the back limit of the view kept in step while no event runs.
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/step_until_done.h"
#include "core/timing/state_latch.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "scenes/stage/stage.h"

namespace qf {

using rex::ppc::Fixed16Whole;

namespace {

constexpr int32_t kLastSlot = 31;

const ScriptRecord& RecordOf(Guest g, GuestAddr t) {
  const StageScriptTask& task = g.ref<StageScriptTask>(t);
  return g.ref<ScriptRecord>(task.records +
                             sizeof(ScriptRecord) * uint32_t(task.recordIndex.get()));
}

// A record whose item list is 0 has no items.
int32_t ItemCount(const ScriptRecord& rec) {
  return rec.items ? int32_t(rec.itemCount) : 0;
}

void Request(Guest g, GuestAddr t, int16_t state) {
  g.ref<StageScriptTask>(t).state.pending = state;
}

// The first enemy slot is GameState's byte +946, which every scene start sets to 7.
int32_t FirstEnemySlot(Guest g) {
  return GameStateView(g).sceneByte;
}

// One state's action: true when it requested a state (the loop runs again), false to stop.
bool Step(Guest g, GuestAddr t) {
  using S = StageScriptTask;
  StateLatchCommit(g, AddrOf(t, &StageScriptTask::state));
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  switch (g.ref<StageScriptTask>(t).state.current) {
    case S::kWaitHold:
      if (view.scrollRight != 0) return false;  // the hold word
      g.ref<StageScriptTask>(t).counter = 0;
      g.ref<StageScriptTask>(t).flag = 0;
      Request(g, t, S::kOpenRecord);
      return true;
    case S::kOpenRecord: {
      if (g.ref<StageScriptTask>(t).recordIndex >= g.ref<StageScriptTask>(t).recordCount) {
        Request(g, t, S::kFinished);
        return true;
      }
      const ScriptRecord& rec = RecordOf(g, t);
      StageScriptTask& task = g.ref<StageScriptTask>(t);
      task.itemIndex = 0;
      task.limit = rec.limit.get();
      task.hold = rec.hold.get();
      view.scrollRight = task.hold.get();
      Request(g, t, S::kWalkItems);
      return true;
    }
    case S::kWalkItems: {
      const ScriptRecord& rec = RecordOf(g, t);
      StageScriptTask& task = g.ref<StageScriptTask>(t);
      if (task.itemIndex >= ItemCount(rec)) {
        task.recordIndex = task.recordIndex + 1;
        Request(g, t, S::kWaitClear);
        return true;
      }
      GuestAddr item = rec.items + sizeof(ScriptItem) * uint32_t(task.itemIndex.get());
      const ScriptItem& it = g.ref<ScriptItem>(item);
      if (it.kind == ScriptItem::kAdoptFiles) {
        task.itemIndex = task.itemIndex + 1;
        Request(g, t, S::kAdoptFiles);
        return true;
      }
      if (it.kind == ScriptItem::kWaitForEvent) {
        task.itemIndex = task.itemIndex + 1;
        Request(g, t, S::kWaitEvent);
        return true;
      }
      int32_t x = it.x;
      if (Fixed16Whole(view.edgeRight) < x && Fixed16Whole(view.centreX) < x)
        return false;  // not yet
      StageScriptTask::SpawnItem(g, t, item);
      g.ref<StageScriptTask>(t).state.first =
          1;  // the next commit reports this state as entered anew
      g.ref<StageScriptTask>(t).itemIndex = g.ref<StageScriptTask>(t).itemIndex + 1;
      return true;
    }
    case S::kWaitEvent: {
      GameState& gs = GameStateView(g);
      if (g.ref<StageScriptTask>(t).state.changed) gs.scriptByte947 = 0;  // the event result byte
      if (int8_t(gs.scriptByte947) >= 0) return false;
      StageScriptTask& task = g.ref<StageScriptTask>(t);
      if (task.itemIndex < ItemCount(RecordOf(g, t))) {
        Request(g, t, S::kWalkItems);
      } else {
        task.recordIndex = task.recordIndex + 1;
        Request(g, t, S::kOpenRecord);
      }
      return true;
    }
    case S::kWaitClear:
      if (CountLiveSlots(g, GetGameState(g), FirstEnemySlot(g), kLastSlot) != 0) return false;
      Request(g, t, S::kOpenRecord);
      return true;
    case S::kAdoptFiles: {
      GuestAddr stage = g.ref<StageScriptTask>(t).stage;
      if (!Stage::ArePreloadFilesReady(g, stage)) return false;
      Stage::AdoptPreloadedFiles(g, stage);
      Request(g, t, S::kWalkItems);
      return true;
    }
    default:  // finished, and any state past it
      return false;
  }
}

}  // namespace

void StageScriptTask::Run(Guest g, GuestAddr t) {
  if (!g.ref<StageScriptTask>(t).records) return;
  StepUntilDone(rex::SceneLog(), "the stage script", [&] { return !Step(g, t); });
  if (GameStateView(g).stageEvent != 0) return;  // an event runs: the back limit is its own
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  if (view.scrollLeft < view.edgeLeft) view.scrollLeft = view.edgeLeft.get();
  if (view.edgeLeft >= g.ref<StageScriptTask>(t).limit)
    view.scrollLeft = g.ref<StageScriptTask>(t).limit.get();
}

}  // namespace qf
