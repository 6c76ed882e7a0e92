// The intermediate stages' closing sequence: the special event, the wait for slot 8's fighter to
// finish, then the closing events chosen by the branch byte (GameState +944).
#include <array>
#include <span>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/system/award_queue.h"
#include "stages/intermediate_stage/closing_events.h"
#include "stages/intermediate_stage/event8_task.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "world/actions/command_dispatch.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

// A branch value and the state it leads to.
struct BranchRow {
  uint8_t branch;
  int16_t next;
};
// The branch rows of one decision, with the state to take when no row matches.
struct ClosingBranch {
  std::span<const BranchRow> rows;
  int16_t otherwise;
};
// Branch 35 leads to state 105 and 37 to 106; any other, such as 31, goes to 101. After slot 8's
// finish, 31 leads to 103, 32 to 104 and the rest to 102.
constexpr auto kAfterSpecialRows = std::to_array<BranchRow>({{35, 105}, {37, 106}});
constexpr auto kAfterFinishRows = std::to_array<BranchRow>({{31, 103}, {32, 104}});
constexpr ClosingBranch kAfterSpecial{kAfterSpecialRows, 101};
constexpr ClosingBranch kAfterFinish{kAfterFinishRows, 102};

// Stores the chosen state as pending and returns 0, where the callers return 1 to stay. The loop
// has no early exit, so branch values must be unique within a table; a repeated one would take its
// last row.
uint32_t TakeBranch(Guest g, GuestAddr stage, const ClosingBranch& branch) {
  const uint8_t b = GameStateView(g).nextStageType;
  int16_t next = branch.otherwise;
  for (const BranchRow& row : branch.rows) {
    if (row.branch == b) next = row.next;
  }
  StageView(g, stage).stepLatch.pending = next;
  return 0;
}

static_assert(IntermediateStage::kClosingSpawners[0].size == 76 &&
              IntermediateStage::kClosingSpawners[1].size == 88);

constexpr uint8_t kSpecialEvent = 8;
constexpr int32_t kFinishSignal = 114;  // slot 8's action that lets the closing events start
constexpr int32_t kFinishAction = 101;
constexpr uint32_t kFinishAward = 2;
constexpr uint32_t kSignalSlot = 8;

}  // namespace

uint32_t IntermediateStage::SpawnSpecialEventTask(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  // The task is started only on the pass that enters this state. Later passes wait until eventTask
  // is 0 again.
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, kSpecialEvent, sizeof(IntermediateStageSpecialEventTask),
                   IntermediateStageSpecialEventTask::Construct);
    return 1;
  }
  if (s.eventTask) return 1;
  return TakeBranch(g, stage, kAfterSpecial);
}

uint32_t IntermediateStage::CheckSlot8FinishAction(Guest g, GuestAddr stage) {
  const uint32_t role0 = uint32_t(StageView(g, stage).principalSlots[0]);
  // The unsigned cast turns a negative slot into a huge number, so one comparison rejects both
  // ends of the range.
  const GuestAddr p = role0 < GameState::kFighterSlots ? SlotFighter(g, role0) : 0;
  if (p && HandleGet(g, rex::AddrOf(p, &GameObject::controlLink))) {
    GameObject& o = g.ref<GameObject>(p);
    // The principal's gauge is refilled on every pass of the wait, including the one on which the
    // signal comes.
    o.actor.gaugeA = o.actor.gaugeAMax;
  }
  const GuestAddr q = SlotFighter(g, kSignalSlot);
  // An empty slot 8 also keeps the state waiting. The steps below run on the same pass that picks
  // the next state, so the award is queued once.
  if (!q || CurrentAction(g, q) != kFinishSignal) return 1;
  StartFighterAction(g, q, kFinishAction);
  GameObject& o = g.ref<GameObject>(q);
  o.actor.gaugeA = -1;
  o.actor.command = 1;
  QueueAwardKind0(g, kFinishAward);
  return TakeBranch(g, stage, kAfterFinish);
}

}  // namespace qf
