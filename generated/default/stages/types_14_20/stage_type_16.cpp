// Stage type 16's class: the waits of its phases and event 1's construction and one-state script.
#include "stages/types_14_20/stage_type_16.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"

namespace qf {

using rex::AddrOf;

namespace {

constexpr int32_t kWindowStart = Fixed16(768);  // event 1's window centre
constexpr int32_t kEdgeShort = Fixed16(16);
constexpr int32_t kPlace = 3, kDone = 1;

uint32_t LiveSlots(Guest g, int32_t first, int32_t last) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), first, last);
}

}  // namespace

// Event 1's wait: while enemies remain in slots 12 to 15 and the view's right edge is more than
// 16.0 short of its right limit; then the preloaded files (requested once ready).
uint32_t StageType16::OpeningWait(Guest g, GuestAddr stage) {
  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  if (LiveSlots(g, 12, 15) != 0 && rex::ppc::AddW(view.edgeRight, kEdgeShort) < view.scrollRight) {
    return 1;
  }
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

// Event 2's wait: the slot-7 fighter still there.
uint32_t StageType16::FightWait(Guest g, GuestAddr) {
  return LiveSlots(g, 7, 7) != 0 ? 1 : 0;
}

namespace {

static_assert(StageType16::kPhases.size() == StageType16::kEnd);

static_assert(StageType16Task1::kWatched.size() == std::size(StageType16Task1{}.results));

}  // namespace

GuestAddr StageType16Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType16Task1>(g, task, stage, kStageType16Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kWindowStart;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  for (int32_t slot : {2, 1, 0}) SetSlotCommand(g, stage, slot, kPlace);
  return task;
}

uint32_t StageType16Task1::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType16Task1& t = g.ref<StageType16Task1>(task);
  if (t.task.step.current == 0 && t.results[0] == kDone) {
    GameStateView(g).stageEvent = 0;
    StageTask::ReleaseScrollParticipants(g, task);
    t.task.step.pending = int16_t(t.task.step.current + 1);
  }
  return 1;
}

}  // namespace qf
