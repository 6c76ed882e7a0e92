// The finished tests (task slot 1) of stage types 56, 61 and 64's event tasks: each answers 1 when
// the task's step state is its final state. The compiler keeps one body per final state, so the
// tasks of other types that end in the same state share them. The task classes themselves are laid
// out with their type; stage type 56's tasks, which name their rows, follow from its header.
#pragma once

#include <array>

#include "rex/ppc/routine.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

inline constexpr auto kTypes51To65FinishedTests = std::to_array<FinishedTestRow>({
    {0x825C0BD0, 4},   // StageType56Task1
    {0x825C0C00, 7},   // StageType56Task3
    {0x825C62C0, 3},   // StageType61Task2
    {0x825C0BE8, 18},  // StageType56Task2
    {0x825CBDF8, 31},  // StageType64Task1
});

}  // namespace qf

// The task classes of stage types 56, 61 and 64 (after the rows, which they name).
#include "stages/types_51_65/stage_type_56.h"  // IWYU pragma: export
#include "stages/types_51_65/stage_type_61.h"  // IWYU pragma: export
#include "stages/types_51_65/stage_type_64.h"  // IWYU pragma: export
