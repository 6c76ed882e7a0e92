// The finished tests (task slot 1) that this module's stage types hold and no other type's task
// shares: one row each, {address, the final state}. Each type's header checks its row's state
// against its task.
#pragma once

#include <array>

#include "stages/types_07_13/task_finished_tests.h"

namespace qf {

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

}  // namespace qf
