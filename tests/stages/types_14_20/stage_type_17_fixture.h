// The fixture of stage type 17's tests: a type-17 stage with its class and task tables planted at
// the image's addresses, on the event stages' fixture.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/records/global_startup.h"
#include "stages/types_14_20/stage_type_17.h"
#include "tests/stages/support/event_stage_fixture.h"

namespace qf::test {

// Image words for the tasks' finished tests that no routine answers before the tables are bound.
inline constexpr GuestAddr kType17FinishedWords[3] = {0x825951E0, 0x825951F0, 0x82595200};

class Type17Test : public EventStageTest {
 protected:
  Type17Test()
      : EventStageTest(StageType17::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType17::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType17::GetStageTypeAddress},
                        {Stage::kSlotRunSteps, StageType17::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType17::RunSlotCommandsAddress}},
                       {{StageType17Task1::kVTable,
                         TaskSlots(StageType17Task1::RunAddress, kType17FinishedWords[0])},
                        {StageType17Task2::kVTable,
                         TaskSlots(StageType17Task2::RunAddress, kType17FinishedWords[1])},
                        {StageType17Task3::kVTable,
                         TaskSlots(StageType17Task3::RunAddress, kType17FinishedWords[2])}},
                       {10, 15, 20, 24}) {}
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType17::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }

  // The fighter's table with slots 11 (answering `done_`), 151 and 253 noted in `more_calls_`.
  void WatchMore(GuestAddr f) {
    if (!more_table_) {
      more_table_ = Alloc(4 * kSlots);
      for (uint32_t s = 0; s < kSlots; ++s) {
        g().set_u32(more_table_ + 4 * s, g().u32(vtable_ + 4 * s));
      }
      for (uint32_t slot : {Fighter::kSlotActionDone, kSlotJumpOut, Fighter::kSlotStepHook}) {
        const GuestAddr fake = NextFakeAddress();
        Fake(fake, [this, slot](Guest t) {
          more_calls_.push_back(slot);
          t.ctx.r3.u64 = slot == Fighter::kSlotActionDone ? done_ : 0;
        });
        g().set_u32(more_table_ + 4 * slot, fake);
      }
    }
    g().set_u32(f, more_table_);
  }
  static constexpr uint32_t kSlotJumpOut = 151;
  // The progress bits take the kinds the stage marks (each its own code).
  void ProgressCounts(std::initializer_list<uint32_t> kinds) {
    State().difficulty = 1;
    for (uint32_t kind : kinds) image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
  }

  GuestAddr more_table_ = 0;
  uint32_t done_ = 0;
  std::vector<uint32_t> more_calls_;
};

}  // namespace qf::test
