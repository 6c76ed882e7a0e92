// The class of a stage type's event task: its table of the run and the finished test (task slot 1),
// the finished tests that answer 1 in a class's final state, and the macros that declare an event
// task's class on its image table. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/shape/row_routines.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The class of event task N of stage type TYPE (two digits): its run at its own address and the
// finished test FINISHED, on the image table kStageType<TYPE>Task<N>Table.
#define QF_STAGE_TASK_CLASS(TYPE, N, FINISHED)                                           \
  inline constexpr auto kStageType##TYPE##Task##N##Slots = std::to_array<rex::SlotRow>({ \
      QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType##TYPE##Task##N::RunAddress),        \
      QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, FINISHED),                             \
  });                                                                                    \
  inline constexpr rex::ClassTable kStageType##TYPE##Task##N##Class {                    \
    .name = "StageType" #TYPE "Task" #N, .image = StageType##TYPE##Task##N::kVTable,     \
    .rows = kStageType##TYPE##Task##N##Slots                                             \
  }

// A task class's finished test (task slot 1): 1 when its step state is the class's final state.
// One routine per final state serves every class that ends there.
struct FinishedTestRow {
  GuestAddr address;
  int16_t step;
};
template <const auto& Rows, size_t I>
struct TaskFinishedTest {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static uint32_t Run(Guest g, GuestAddr task) {
    return g.ref<StageTask>(task).step.current == RowOf<Rows, I>().step ? 1 : 0;
  }
};

// A finished test that no image routine is known to hold: 1 when the task's step state is
// `State`. It answers a task table's slot 1 only where nothing else answers the word.
template <int16_t State>
uint32_t TaskInState(Guest g, GuestAddr task) {
  return g.ref<StageTask>(task).step.current == State ? 1 : 0;
}

// The class of event task N of stage type TYPE whose finished test is TaskInState<STATE>.
#define QF_STAGE_TASK_CLASS_IN_STATE(TYPE, N, STATE)                                     \
  inline constexpr auto kStageType##TYPE##Task##N##Slots = std::to_array<rex::SlotRow>({ \
      QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType##TYPE##Task##N::RunAddress),        \
      QF_SLOT(StageTask::kSlotIsFinished, TaskInState<STATE>),                           \
  });                                                                                    \
  inline constexpr rex::ClassTable kStageType##TYPE##Task##N##Class {                    \
    .name = "StageType" #TYPE "Task" #N, .image = StageType##TYPE##Task##N::kVTable,     \
    .rows = kStageType##TYPE##Task##N##Slots                                             \
  }

}  // namespace qf
