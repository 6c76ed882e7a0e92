// The finished tests (task slot 1) that stage types 7 to 13 hold for their event tasks: each
// answers 1 when the task's step state is its final state. The compiler keeps one body per final
// state, so the tasks of other types that end in the same state share them. The task classes
// themselves are laid out with their types (StageType10Task1's and StageType11Task2's beside
// their classes).
#pragma once

#include <array>

#include "rex/ppc/routine.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

inline constexpr auto kTypes07To13FinishedTests = std::to_array<FinishedTestRow>({
    {0x82583D80, 5},   // StageType10Task1 (also named StageType10EventTask1)
    {0x82585F70, 8},   // StageType11Task2 (StageType11EventTask2)
    {0x82586D98, 13},  // StageType12Task1 (StageType12EventTask1)
    {0x82586DB0, 6},   // StageType12Task2 (StageType12EventTask2)
    {0x82581168, 11},  // StageType09Task2 (StageType09EventTask2)
    {0x82583D68, 2},   // StageType10Task8 (StageType10EventTask8)
    {0x8258A0D8, 12},  // StageType13TaskStateIs12 (no task of type 13 ends in it)
});

}  // namespace qf

// The tasks of type 12 hold two of these tests as their own.
#include "stages/types_07_13/stage_type_12_tasks.h"  // IWYU pragma: export
