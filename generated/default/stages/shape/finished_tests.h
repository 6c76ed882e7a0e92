// The finished tests (task slot 1) of stage tasks: each answers 1 when the task's step state is its
// final state. The compiler keeps one body per final state, so a task of any type that ends in the
// same state takes the same test. One table of them all, {address, the final state}, one row per
// state, entered once in the function list (with the list of stage types 0 to 6); a task class
// takes the row of its own final state, looked up at compile time:
//   QF_STATIC_FINISHED_TEST(IsFinished, kFinished);    // the class's slot-1 routine
//   QF_STAGE_TASK_CLASS_FINISHED(58, 1);                // the class table of StageType58Task1
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

inline constexpr auto kFinishedTests = std::to_array<FinishedTestRow>({
    // In the code of stage types 0 to 6.
    {0x8256DC58, 14},  // StageType00Task1::IsFinished: event 1 of type 0
    {0x82572358, 17},  // StageType02Task2::IsFinished: event 2 of type 2
    {0x82575358, 15},  // StageType03Task1::IsFinished: event 1 of type 3
    {0x82575370, 9},   // beside it in type 3's code; no task of type 3 ends in state 9
    {0x8257BB20, 19},  // StageType06Task2::IsFinished: event 2 of type 6
    // In the code of stage types 7 to 13.
    {0x82583D80, 5},   // StageType10Task1 (also named StageType10EventTask1)
    {0x82585F70, 8},   // StageType11Task2 (StageType11EventTask2)
    {0x82586D98, 13},  // StageType12Task1 (StageType12EventTask1)
    {0x82586DB0, 6},   // StageType12Task2 (StageType12EventTask2)
    {0x82581168, 11},  // StageType09Task2 (StageType09EventTask2)
    {0x82583D68, 2},   // StageType10Task8 (StageType10EventTask8)
    {0x8258A0D8, 12},  // StageType13TaskStateIs12 (no task of type 13 ends in it)
    // In the code of stage type 16: 1 when the task's step state is 1 (the first) or 10.
    {0x82590D70, 1},   // StageType16::TaskDoneAtState1
    {0x82590D88, 10},  // StageType16::TaskDoneAtState10
    // In the code of stage types 34 to 50.
    {0x825B0110, 29},  // StageType34Task1
    {0x825B6A50, 21},  // StageType43And45Task1
    {0x825B9878, 16},  // StageType48Task1 (its script rests in 15, never reaching 16)
    {0x825BAB88, 28},  // StageType50Task1
    // In the code of stage types 56, 61 and 64.
    {0x825C0BD0, 4},   // StageType56Task1
    {0x825C0C00, 7},   // StageType56Task3
    {0x825C62C0, 3},   // StageType61Task2
    {0x825C0BE8, 18},  // StageType56Task2
    {0x825CBDF8, 31},  // StageType64Task1
});

// How many rows of the table answer `state`, and the first of them (the table's size if none).
constexpr size_t CountFinishedTests(int16_t state) {
  size_t n = 0;
  for (const FinishedTestRow& row : kFinishedTests) n += row.step == state ? 1 : 0;
  return n;
}
constexpr size_t FindFinishedTest(int16_t state) {
  for (size_t i = 0; i < kFinishedTests.size(); ++i) {
    if (kFinishedTests[i].step == state) return i;
  }
  return kFinishedTests.size();
}
constexpr bool FinishedTestStatesAreDistinct() {
  for (const FinishedTestRow& row : kFinishedTests) {
    if (CountFinishedTests(row.step) != 1) return false;
  }
  return true;
}
static_assert(FinishedTestStatesAreDistinct(),
              "two rows of kFinishedTests answer the same final state");

// The row of final state `State`: a state with no row, or with two, does not compile.
template <int16_t State>
struct FinishedTestLookup {
  static_assert(CountFinishedTests(State) != 0,
                "no finished test in kFinishedTests answers this final state");
  static_assert(CountFinishedTests(State) < 2,
                "two finished tests in kFinishedTests answer this final state");
  static constexpr size_t kIndex = CountFinishedTests(State) == 1 ? FindFinishedTest(State) : 0;
};
template <int16_t State>
inline constexpr size_t kFinishedTestIndex = FinishedTestLookup<State>::kIndex;
template <int16_t State>
inline constexpr GuestAddr kFinishedTestAt = kFinishedTests[kFinishedTestIndex<State>].address;

// The function-table entries of the whole table (joined once, into the list of stage types 0 to 6).
inline constexpr auto kFinishedTestEntries = rex::RowEntries<TaskFinishedTest, kFinishedTests>();

// A class's routine `name` (and `name`Address): the finished test of final state STATE.
#define QF_STATIC_FINISHED_TEST(name, STATE) \
  QF_STATIC_ROW_ROUTINE(name, TaskFinishedTest, kFinishedTests, kFinishedTestIndex<STATE>)

// The class of event task N of stage type TYPE (two digits), its finished test the row of its own
// final state (StageType<TYPE>Task<N>::kFinished). A class whose final state no image routine is
// known to test binds the host's answer instead (QF_STAGE_TASK_CLASS_IN_STATE).
#define QF_STAGE_TASK_CLASS_FINISHED(TYPE, N) \
  QF_STAGE_TASK_CLASS(TYPE, N, kFinishedTestAt<StageType##TYPE##Task##N::kFinished>)

}  // namespace qf
