// A stage's event tasks: the fighter slots a task watches before its step and the result words
// their answers go to, the task's constructor and the view it sets up, the stage's slot command as
// a run asks it, the run itself (the watched slots, the step until it answers non-zero, the task's
// timer and counter, its upkeep, the scroll window eased) and the row form that makes a task
// class's constructor and run routines of the class. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "stages/shape/row_routines.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;
using rex::ppc::Fixed16;

// A slot the task watches before its step: a principal role's slot (principal 0 .. 4) or a fixed
// fighter slot, the role the interpreter is told, and the result word (task +48 + 4 * index) its
// answer goes to (kDropped: none).
struct WatchedSlot {
  static constexpr int8_t kFixedSlot = -1;
  static constexpr int8_t kDropped = -1;
  int8_t principal;
  uint8_t slot;
  uint8_t role;
  int8_t result;
};
inline constexpr uint8_t kScriptRole = 255;  // the role of the slots a script drives itself

// The five principal slots with roles 1 to 5, their answers into the result words 0 .. 4.
inline constexpr std::array<WatchedSlot, kPrincipalRoles> kPrincipalWatches{{
    {.principal = 0, .slot = 0, .role = 1, .result = 0},
    {.principal = 1, .slot = 0, .role = 2, .result = 1},
    {.principal = 2, .slot = 0, .role = 3, .result = 2},
    {.principal = 3, .slot = 0, .role = 4, .result = 3},
    {.principal = 4, .slot = 0, .role = 5, .result = 4},
}};
// A fixed slot driven by the script, its answer dropped.
constexpr WatchedSlot ScriptSlot(uint8_t slot) {
  return {WatchedSlot::kFixedSlot, slot, kScriptRole, WatchedSlot::kDropped};
}

// The result words of a task (from +48).
inline constexpr uint32_t kTaskResults = sizeof(StageTask);

// The watched slots of an event task of the usual order: slot 0 (role 0) into the first result
// word, the principal slots (roles 1 .. 5) into the next five, then the event's own.
inline constexpr uint32_t kEventOwnResults = 1 + kPrincipalRoles;  // the event's first own word
template <size_t N>
constexpr std::array<WatchedSlot, kEventOwnResults + N> EventWatches(
    std::array<WatchedSlot, N> own) {
  std::array<WatchedSlot, kEventOwnResults + N> out{};
  out[0] = {WatchedSlot::kFixedSlot, 0, 0, 0};
  for (uint32_t k = 0; k < kPrincipalRoles; ++k) {
    out[1 + k] = {int8_t(k), 0, uint8_t(k + 1), int8_t(k + 1)};
  }
  for (size_t k = 0; k < N; ++k) out[kEventOwnResults + k] = own[k];
  return out;
}
// A fixed slot driven by the script, its answer kept in result word `result`.
constexpr WatchedSlot KeptSlot(uint8_t slot, uint32_t result) {
  return {WatchedSlot::kFixedSlot, slot, kScriptRole, int8_t(result)};
}

// The fighter slots `first` .. `first` + N - 1 driven by the script, their answers kept in slot
// order from the event's first own result word.
template <size_t N>
constexpr std::array<WatchedSlot, N> KeptSlotRun(uint8_t first) {
  std::array<WatchedSlot, N> out{};
  for (size_t k = 0; k < N; ++k) out[k] = KeptSlot(uint8_t(first + k), kEventOwnResults + k);
  return out;
}

// An event task's constructor: the block cleared (where `clear`), StageTask::Construct (`reset`:
// the slot command block cleared too), the class's table, its result words cleared, and the view's
// participants captured where asked. Answers the task.
template <typename Task>
GuestAddr ConstructEventTask(Guest g, GuestAddr task, GuestAddr stage, GuestAddr table,
                             uint32_t reset, bool capture, bool clear = true) {
  if (clear) std::memset(g.host(task), 0, sizeof(Task));
  StageTask::Construct(g, task, stage, reset);
  Task& t = g.ref<Task>(task);
  t.task.vtable = table;
  for (auto& r : t.results) r = 0;
  if (capture) StageTask::CaptureScrollParticipants(g, task);
  return task;
}
template <typename Task>
GuestAddr ConstructEventTask(Guest g, GuestAddr task, GuestAddr stage, const rex::ClassTable& cls,
                             uint32_t reset, bool capture) {
  return ConstructEventTask<Task>(g, task, stage, rex::ClassTableAddress(g, cls), reset, capture);
}

// The stage's slot command (its slot 13, with r4 and r5 as given) as a task's run asks it for each
// slot it watches: the task's stage and the routine in slot 13 of the stage's table are read once
// for the run (neither changes while the task lives), then each slot is one table call. A slot 13
// that reads 0 is answered as every empty slot of a table is.
class StageSlotCommand {
 public:
  StageSlotCommand(Guest g, GuestAddr task)
      : g_(g),
        stage_(StageOfTask(g, task)),
        table_(StageView(g, stage_).scene.base.base.vtable),
        routine_(rex::LoadU32(g.base, table_ + 4 * Stage::kSlotSetSlotValue)) {}
  GuestAddr stage() const { return stage_; }
  int32_t operator()(int32_t slot, uint32_t role) const {
    return rex::CallGuestSlotWord<int32_t>(g_, table_, Stage::kSlotSetSlotValue, routine_, stage_,
                                           slot, role);
  }

 private:
  Guest g_;
  GuestAddr stage_;
  GuestAddr table_;
  GuestAddr routine_;
};

// The run of an event task: the watched slots in order, the step until it answers non-zero, the
// task's timer, its counter, the task's own upkeep where it has one (`upkeep`), the scroll window
// eased.
using TaskStep = uint32_t (*)(Guest g, GuestAddr task);
using TaskUpkeep = void (*)(Guest g, GuestAddr task);
void RunEventTask(Guest g, GuestAddr task, std::span<const WatchedSlot> watched, TaskStep step,
                  TaskUpkeep upkeep = nullptr);
// The same with the task's slot command already made (a run that asks it for slots of its own
// first).
void RunEventTask(Guest g, GuestAddr task, const StageSlotCommand& command,
                  std::span<const WatchedSlot> watched, TaskStep step, TaskUpkeep upkeep = nullptr);

// --- The view of an event ------------------------------------------------------------------------

// What an event task's constructor sets on the view: the scroll window's target centre and
// half-width (snapped at once when asked), PlayWork's first x range (left, right) and height (when
// asked), its depth from the stage's depth word (depthMax << 16) when asked, and the wait counter.
// The defaults are the view most events set up: 640.0 wide, snapped, the range 0 .. 28672.0 at
// height -160.0 and the stage's depth, no wait.
struct EventViewRow {
  int32_t centre;
  int32_t halfWidth = rex::ppc::Fixed16(320);
  bool snap = true;
  int32_t scrollLeft = 0, scrollRight = Fixed16(28672);
  int32_t heightY = rex::ppc::Fixed16(-160);
  bool height = true;  // false: PlayWork's height left as it stands
  bool depthFromMax = true;
  int32_t wait = 0;
};
void SetUpEventView(Guest g, GuestAddr task, const EventViewRow& row);
// The snapped view: the target centre snapped with no half-width, PlayWork's first x range left ..
// right; its height and depth left as they stand.
constexpr EventViewRow SnappedView(int32_t centre, int32_t left, int32_t right) {
  return {.centre = centre,
          .halfWidth = 0,
          .scrollLeft = left,
          .scrollRight = right,
          .height = false,
          .depthFromMax = false};
}

// --- The row form --------------------------------------------------------------------------------

// An event task class's constructor (ConstructEventTask with the class's table, `reset`, `capture`
// and `clear`, then the view set up and the event countdown set where the row names them; answers
// the task) and its run
// (RunEventTask over `watched` with `step`, and `upkeep` where named).
template <typename Task>
struct EventTaskRow {
  using View = Task;
  GuestAddr construct = 0;
  GuestAddr run = 0;
  GuestAddr table = 0;
  uint32_t reset = 1;
  bool capture = true;
  bool clear = true;  // false: only the task's own words are written, the rest of its block kept
  const EventViewRow* view = nullptr;
  int32_t countdown = 0;  // the event countdown (the block's tick countdown) set; 0: left cleared
  std::span<const WatchedSlot> watched = {};
  TaskStep step = nullptr;
  TaskUpkeep upkeep = nullptr;
};
template <const auto& Rows, size_t I>
struct EventTaskConstruct {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().construct;
  static GuestAddr Run(Guest g, GuestAddr task, GuestAddr stage) {
    using Task = typename std::remove_cvref_t<decltype(RowOf<Rows, I>())>::View;
    ConstructEventTask<Task>(g, task, stage, RowOf<Rows, I>().table, RowOf<Rows, I>().reset,
                             RowOf<Rows, I>().capture, RowOf<Rows, I>().clear);
    if constexpr (RowOf<Rows, I>().view != nullptr) SetUpEventView(g, task, *RowOf<Rows, I>().view);
    if constexpr (RowOf<Rows, I>().countdown != 0) {
      StageView(g, stage).slotCommandBlock.tickCountdown = RowOf<Rows, I>().countdown;
    }
    return task;
  }
};
template <const auto& Rows, size_t I>
struct EventTaskRun {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().run;
  static void Run(Guest g, GuestAddr task) {
    RunEventTask(g, task, RowOf<Rows, I>().watched, RowOf<Rows, I>().step, RowOf<Rows, I>().upkeep);
  }
};

}  // namespace qf

// A task class's one EventTaskRow (kRow) as its routines: QF_EVENT_TASK_ROUTINES(kRow), the row's
// Construct and Run; QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct) for a class whose constructor is
// its own (a QF_STATIC_ROUTINE Construct; the row names none), the row's Run alone.
#define QF_EVENT_TASK_ROUTINES(row, ...) \
  QF_EVENT_TASK_ROUTINES_OF(row __VA_OPT__(, __VA_ARGS__), RowConstruct)
#define QF_EVENT_TASK_ROUTINES_OF(row, constructor, ...) QF_EVENT_TASK_##constructor##_ROUTINES(row)
#define QF_EVENT_TASK_RowConstruct_ROUTINES(row) \
  QF_ROW_ROUTINES(row, (Construct, EventTaskConstruct), (Run, EventTaskRun))
#define QF_EVENT_TASK_OwnConstruct_ROUTINES(row) \
  QF_ROW_ROUTINES(row, (Run, EventTaskRun));     \
  static_assert(row.construct == 0, "the class's own Construct is the constructor")
