// The finished tests (task slot 1) of stage tasks that the tasks of several stage types share:
// each answers 1 when the task's step state is its final state. The compiler keeps one body per
// final state, so a task of any type that ends in the same state takes the same test. One table
// per part of the image's code that holds them, {address, the final state}; each table is entered
// in the function list of the stage types whose code holds it, and each task's header checks its
// row's state against its task.
#pragma once

#include <array>
#include <cstddef>

#include "rex/ppc/routine.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// In the code of stage types 0 to 6.
inline constexpr auto kTypes00To06FinishedTests = std::to_array<FinishedTestRow>({
    {0x8256DC58, 14},  // StageType00Task1::IsFinished: event 1 of type 0
    {0x82572358, 17},  // StageType02Task2::IsFinished: event 2 of type 2
    {0x82575358, 15},  // StageType03Task1::IsFinished: event 1 of type 3
    {0x82575370, 9},   // beside it in type 3's code; no task of type 3 ends in state 9
    {0x8257BB20, 19},  // StageType06Task2::IsFinished: event 2 of type 6
});
inline constexpr size_t kType00Event1Finished = 0;
inline constexpr size_t kType02Event2Finished = 1;
inline constexpr size_t kType03Event1Finished = 2;
inline constexpr size_t kType03State9Finished = 3;
inline constexpr size_t kType06Event2Finished = 4;

// In the code of stage types 7 to 13.
inline constexpr auto kTypes07To13FinishedTests = std::to_array<FinishedTestRow>({
    {0x82583D80, 5},   // StageType10Task1 (also named StageType10EventTask1)
    {0x82585F70, 8},   // StageType11Task2 (StageType11EventTask2)
    {0x82586D98, 13},  // StageType12Task1 (StageType12EventTask1)
    {0x82586DB0, 6},   // StageType12Task2 (StageType12EventTask2)
    {0x82581168, 11},  // StageType09Task2 (StageType09EventTask2)
    {0x82583D68, 2},   // StageType10Task8 (StageType10EventTask8)
    {0x8258A0D8, 12},  // StageType13TaskStateIs12 (no task of type 13 ends in it)
});

// In the code of stage type 16: 1 when the task's step state is 1 (the first) or 10.
inline constexpr auto kTypes14To20FinishedTests = std::to_array<FinishedTestRow>({
    {0x82590D70, 1},   // StageType16::TaskDoneAtState1
    {0x82590D88, 10},  // StageType16::TaskDoneAtState10
});

// In the code of stage types 56, 61 and 64.
inline constexpr auto kTypes51To65FinishedTests = std::to_array<FinishedTestRow>({
    {0x825C0BD0, 4},   // StageType56Task1
    {0x825C0C00, 7},   // StageType56Task3
    {0x825C62C0, 3},   // StageType61Task2
    {0x825C0BE8, 18},  // StageType56Task2
    {0x825CBDF8, 31},  // StageType64Task1
});

}  // namespace qf
