// The three event tasks of stage type 12 (StageType12EventTask1 to 3 by their stage): event 1's
// opening with the volley, event 2's reinforcements and event 3's closing. Their finished tests
// are the shared tests of their final states. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"

namespace qf {

// Event 1 (80 bytes): slot 0, the principals, slots 7 and 8.
struct StageType12Task1 {
  static constexpr GuestAddr kVTable = 0x8232F35C;
  static constexpr int16_t kFinished = 13;

  StageTask task;
  be<int32_t> results[8];  // +48

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured and the view snapped to 2816.0 (half-width 0),
  // PlayWork's x range from 0 to 28672.0.
  QF_STATIC_ROUTINE(0x82586C10, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82587DB0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches(std::to_array({KeptSlot(7, 6), KeptSlot(8, 7)}));
  static constexpr EventTaskRow<StageType12Task1> kRow{
      .run = 0x825899E8, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
};
static_assert(offsetof(StageType12Task1, results) == 48);
static_assert(sizeof(StageType12Task1) == 80);

// Event 2 (76 bytes): slot 0, the principals and slot 12; slots 13 to 20 are driven, their
// answers dropped.
struct StageType12Task2 {
  static constexpr GuestAddr kVTable = 0x8232F368;
  static constexpr int16_t kFinished = 6;

  StageTask task;
  be<int32_t> results[7];  // +48

  QF_STATIC_ROUTINE(0x82588BC0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches(std::to_array({
      KeptSlot(12, 6),
      ScriptSlot(13),
      ScriptSlot(14),
      ScriptSlot(15),
      ScriptSlot(16),
      ScriptSlot(17),
      ScriptSlot(18),
      ScriptSlot(19),
      ScriptSlot(20),
  }));
  // As event 1's, without the view's set-up.
  static constexpr EventTaskRow<StageType12Task2> kRow{.construct = 0x82586CB8,
                                                       .run = 0x82589B40,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
};
static_assert(offsetof(StageType12Task2, results) == 48);
static_assert(sizeof(StageType12Task2) == 76);

// Event 3 (80 bytes): slot 0, the principals, slots 12 and 8. It rests in state 8, which the
// shared test of state 8 (StageType11Task2's) answers.
struct StageType12Task3 {
  static constexpr GuestAddr kVTable = 0x8232F374;
  static constexpr int16_t kFinished = 8;

  StageTask task;
  be<int32_t> results[8];  // +48

  QF_STATIC_ROUTINE(0x82589198, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches(std::to_array({KeptSlot(12, 6), KeptSlot(8, 7)}));
  // As event 1's, without the view's set-up; the countdown 112 for the opening fade.
  static constexpr EventTaskRow<StageType12Task3> kRow{.construct = 0x82586D20,
                                                       .run = 0x82589D00,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType12Task3, results) == 48);
static_assert(sizeof(StageType12Task3) == 80);

}  // namespace qf
