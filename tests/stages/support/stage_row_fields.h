// A stage type's rows as tuples of every field (the watched slots and phases by value), so that a
// test compares a row whole against the values it writes out, the defaulted fields too.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <tuple>
#include <vector>

#include "core/shared/deleting_destructor.h"
#include "stages/shape/closing_phases.h"
#include "stages/shape/event_method_task.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/intermediate_frame.h"
#include "stages/shape/stage_controller.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/shape/thin_stage.h"
#include "stages/shape/wave_stage.h"

namespace qf::test {

inline auto Fields(const WatchedSlot& w) {
  return std::tuple(int(w.principal), int(w.slot), int(w.role), int(w.result));
}
inline auto Fields(std::span<const WatchedSlot> slots) {
  std::vector<decltype(Fields(WatchedSlot{}))> out;
  for (const WatchedSlot& w : slots) out.push_back(Fields(w));
  return out;
}
inline auto Fields(std::span<const EventPhaseRow> phases) {
  std::vector<std::tuple<int, const void*>> out;
  for (const EventPhaseRow& p : phases)
    out.push_back({p.phase, reinterpret_cast<const void*>(p.handler)});
  return out;
}
template <class Task>
auto Fields(const EventTaskRow<Task>& r) {
  return std::tuple(r.construct, r.run, r.table, r.reset, r.capture, r.clear,
                    static_cast<const void*>(r.view), r.countdown, Fields(r.watched),
                    reinterpret_cast<const void*>(r.step), reinterpret_cast<const void*>(r.upkeep));
}
inline auto Fields(const SpawnerRow& r) {
  return std::tuple(int(r.event), r.size, reinterpret_cast<const void*>(r.construct),
                    reinterpret_cast<const void*>(r.wait),
                    reinterpret_cast<const void*>(r.everyCall),
                    reinterpret_cast<const void*>(r.enter), reinterpret_cast<const void*>(r.next),
                    r.nextPhase, r.address);
}
inline auto Fields(const WaveEndRow& r) {
  return std::tuple(r.wavesNeeded, r.kinds, int(r.kindCount), r.moreFrom, r.more, r.address);
}
inline auto Fields(const ThinStageRow& r) {
  return std::tuple(int(r.type), r.table, r.construct, r.deletingDestructor, r.checkStageClear,
                    r.advanceEvents, r.wallRight, r.clearCentre, Fields(r.areaEnd), r.endsOnLeaving,
                    r.clearedKinds, int(r.clearedCount));
}
inline auto Fields(const EventViewRow& r) {
  return std::tuple(r.centre, r.halfWidth, r.snap, r.scrollLeft, r.scrollRight, r.heightY, r.height,
                    r.depthFromMax, r.wait);
}
inline auto Fields(const IntermediateEventRow& r) {
  return std::tuple(int(r.event), r.size, reinterpret_cast<const void*>(r.construct), r.slot,
                    r.part, r.address);
}
inline auto Fields(const IntermediateTypeRow& r) {
  return std::tuple(r.construct, r.deletingDestructor, r.advanceEvents, r.dispatch, r.table,
                    Fields(r.phases));
}
inline auto Fields(const WaveScriptRow& r) {
  return std::tuple(int(r.type), r.waves, int(r.nextStageOnEnd), r.onceKind, r.spawnWave,
                    r.event1Step, r.event2Step);
}
inline auto Fields(const WaveTaskRow& r) {
  return std::tuple(int(r.type), int(r.event), r.construct, r.run, r.table, r.capture,
                    reinterpret_cast<const void*>(r.step));
}
inline auto Fields(const WaveStageRow& r) {
  return std::tuple(reinterpret_cast<const void*>(r.event1),
                    reinterpret_cast<const void*>(r.event2), r.spawnEvent1, r.spawnEvent2);
}
inline auto Fields(const DeletingDestructorOf& r) {
  return std::tuple(r.address, reinterpret_cast<const void*>(r.destruct));
}
inline auto Fields(const DataGetterRow& r) {
  return std::tuple(r.address, int(r.answer), r.value);
}
inline auto Fields(const StageControllerRow& r) {
  return std::tuple(r.construct, r.think, r.retreatStep, r.table,
                    reinterpret_cast<const void*>(r.base), r.end, r.restsInEvents,
                    r.retreat.backLane, r.retreat.firstAction, r.retreat.actions);
}
inline auto Fields(const StageTypeRow& r) {
  return std::tuple(r.construct, r.deletingDestructor, r.advanceEvents, r.dispatch, r.table,
                    r.depthMax, Fields(r.phases));
}

// The slots every event task watches first, slot 0 (role 0) and the five principal slots (roles 1
// to 5) into result words 0 to 5, then the task's own.
inline std::vector<WatchedSlot> WithPrincipals(std::initializer_list<WatchedSlot> own) {
  std::vector<WatchedSlot> out{{-1, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 2, 2},
                               {2, 0, 3, 3},  {3, 0, 4, 4}, {4, 0, 5, 5}};
  out.insert(out.end(), own);
  return out;
}

// A class's own phases on the intermediate stage, then the closing phases they all hand over to:
// 100 the special event, 101 the wait for slot 8's finishing action, 102 to 106 events 13 to 17,
// and 107, where the stage rests.
inline std::vector<EventPhaseRow> WithClosing(std::initializer_list<EventPhaseRow> own) {
  std::vector<EventPhaseRow> out(own);
  out.insert(out.end(), {{100, IntermediateStage::SpawnSpecialEventTask},
                         {101, IntermediateStage::CheckSlot8FinishAction},
                         {102, IntermediateStage::SpawnEventTask13},
                         {103, IntermediateStage::SpawnEventTask14},
                         {104, IntermediateStage::SpawnEventTask15},
                         {105, IntermediateStage::SpawnEventTask16},
                         {106, IntermediateStage::SpawnEventTask17},
                         {107, StageTask::ReturnTrue}});
  return out;
}

// Each row of `rows` whole against `expected`, row by row; a plain row is a table of one.
template <class Rows, class Row, size_t N>
void ExpectStageRowsWhole(const Rows& rows, const Row (&expected)[N]) {
  if constexpr (requires { std::size(rows); }) {
    ASSERT_EQ(std::size(rows), N);
    for (size_t i = 0; i < N; ++i) EXPECT_EQ(Fields(rows[i]), Fields(expected[i])) << "row " << i;
  } else {
    ASSERT_EQ(N, 1u);
    EXPECT_EQ(Fields(rows), Fields(expected[0]));
  }
}

// An event method's task row and a task's finished test, for the types that have them.
inline auto EventMethodFields(const EventMethodTaskRow& r) {
  return std::tuple(r.size, reinterpret_cast<const void*>(r.construct), r.address);
}
inline auto FinishedFields(const FinishedTestRow& r) {
  return std::tuple(r.address, int(r.step));
}
// Each of `expected` is the one row of kFinishedTests for its final state.
template <size_t N>
void ExpectFinishedTests(const FinishedTestRow (&expected)[N]) {
  for (const FinishedTestRow& row : expected) {
    SCOPED_TRACE(testing::Message() << "state " << row.step);
    ASSERT_EQ(std::ranges::count(kFinishedTests, row.step, &FinishedTestRow::step), 1);
    EXPECT_EQ(FinishedFields(*std::ranges::find(kFinishedTests, row.step, &FinishedTestRow::step)),
              FinishedFields(row));
  }
}

// Each row of `rows` whole against `expected`, through `fields` (a type's own row shapes pass a
// lambda over the Fields of their test file); a plain row is a table of one.
template <class Rows, class Row, size_t N, class F>
void ExpectRowsWholeBy(const Rows& rows, const Row (&expected)[N], F fields) {
  if constexpr (requires { std::size(rows); }) {
    ASSERT_EQ(std::size(rows), N);
    for (size_t i = 0; i < N; ++i) EXPECT_EQ(fields(rows[i]), fields(expected[i])) << "row " << i;
  } else {
    ASSERT_EQ(N, 1u);
    EXPECT_EQ(fields(rows), fields(expected[0]));
  }
}

// A stage type's slot command interpreter row: its one row, at `address`, over the type's own
// commands, `count` of them.
template <class Rows, class Commands>
void ExpectInterpreterRow(const Rows& rows, const Commands& commands, GuestAddr address,
                          size_t count) {
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].address, address);
  EXPECT_EQ(rows[0].commands.data(), commands.data());
  EXPECT_EQ(rows[0].commands.size(), count);
}

}  // namespace qf::test
