// The fixture of stage type 34: the event stage of its class with both task tables planted, the
// image floats its scripts read planted as telling values, kind 25 given a progress bit of its
// own, and the spawned kinds (10, 11, 19, 25) made as bare blocks of the fixture's table.
#pragma once

#include <cstdint>
#include <vector>

#include "core/image_constants.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/guest_addresses.h"
#include "stages/shape/finished_tests.h"
#include "stages/types_34_50/stage_type_34.h"
#include "tests/stages/support/event_stage_fixture.h"

namespace qf::test {

class Type34Test : public EventStageTest {
 protected:
  static constexpr float kFull = 1.0f;     // the image's 1.0 (the fade's colour, the ramp's end)
  static constexpr float kStart = 0.125f;  // the image's 0.0, planted telling
  static constexpr float kAlpha = 0.75f;   // the closing fade's alpha
  static constexpr float kGlow = 0.5f;     // command 21's factor
  // The ramp step: 1 - n x step differs with one rounding and with two.
  static constexpr float kRampStep = 0.0123f;

  Type34Test()
      : EventStageTest(StageType34::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType34::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType34::GetTypeIdAddress},
                        {Stage::kSlotRunSteps, StageType34::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType34::RunSlotCommandsAddress}},
                       {{StageType34Task1::kVTable, TaskSlots(StageType34Task1::RunAddress,
                                                              StageType34Task1::IsFinishedAddress)},
                        {StageType34Task2::kVTable,
                         TaskSlots(StageType34Task2::RunAddress, kFinishedTestAt<6>)}},
                       {10, 11, 19, 25}) {
    image().F32(addr::kCoordHigh, kFull);
    image().F32(addr::kCoordLow, kStart);
    image().F32(kStageType34FadeAlpha, kAlpha);
    image().F32(addr::kPortionScale, kGlow);
    image().F32(kSpriteSizeFactor, kRampStep);
    State().difficulty = 1;
    image().U16(kKindProgressCodes + 2 * StageType34::kMarkedKind, StageType34::kMarkedKind);
  }

  bool Kind25Marked() {
    return (uint32_t(ProgressDataView(g()).kindBits[0]) >> StageType34::kMarkedKind) & 1;
  }
  StageType34Task1& T1() { return TaskAs<StageType34Task1>(); }
  void Step1() { StepOnly<StageType34Task1>(); }
  void Step2() { StepOnly<StageType34Task2>(); }
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType34::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  float Glow(GuestAddr f) { return F(f).vector1776.a; }
};

}  // namespace qf::test
