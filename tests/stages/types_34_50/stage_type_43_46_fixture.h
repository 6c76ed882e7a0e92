// The fixtures of stage types 43/45 and 46: the event stage of the class with its task table
// planted, the image floats the scripts fade with planted as telling values (a fade step on which
// one rounding and two differ), the spawned kinds made as bare blocks of the fixture's table, the
// sound effects heard, the object registry up and the view's target at 1000.0.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/image_constants.h"
#include "core/records/global_startup.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/guest_addresses.h"
#include "stages/types_34_50/stage_type_43_45.h"
#include "stages/types_34_50/stage_type_46.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {

inline constexpr int32_t kSceneCentre = 1000 * 0x10000;
inline constexpr float kFull = 1.0f;     // the image's 1.0
inline constexpr float kClear = 0.125f;  // the image's 0.0, planted telling
inline constexpr float kStep = 0.0123f;  // the fades' step

// The fade at count t, computed apart from the code: full - t x step rounded once.
inline float OneRounding(int32_t t) {
  return float(double(kFull) - double(t) * double(kStep));
}
inline float TwoRoundings(int32_t t) {
  return kFull - float(t) * kStep;
}

class Type43Test : public EventStageTest {
 protected:
  Type43Test()
      : EventStageTest(
            StageType43And45::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType43And45::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType43And45::GetTypeIdAddress},
             {Stage::kSlotRunSteps, StageType43And45::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType43And45::RunSlotCommandsAddress}},
            {{StageType43And45Task1::kVTable, TaskSlots(StageType43And45Task1::RunAddress,
                                                        StageType43And45Task1::IsFinishedAddress)}},
            {10, 11, 25, 52}) {
    HearSoundEffects();
    Window().targetCentre = kSceneCentre;
    image().F32(addr::kCoordHigh, kFull);
    image().F32(addr::kCoordLow, kClear);
    image().F32(kSpriteSizeFactor, kStep);
    State().difficulty = 1;
    image().U16(kKindProgressCodes + 2 * StageType43And45::kMarkedKind,
                StageType43And45::kMarkedKind);
  }
  bool Kind25Marked() {
    return (uint32_t(ProgressDataView(g()).kindBits[0]) >> StageType43And45::kMarkedKind) & 1;
  }
  StageType43And45Task1& T43() { return TaskAs<StageType43And45Task1>(); }
  void InState(int16_t state, int32_t n = 0) {
    WithTask<StageType43And45Task1>(state);
    Block().tickCountdown = n;
  }
  void Step43() { StepOnly<StageType43And45Task1>(); }
  // The answer the script reads for fighter slot 7 .. 10.
  void Answer(uint32_t slot, int32_t value) {
    T43().results[StageType43And45Task1::ResultOf(slot)] = value;
  }
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType43And45::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  float Alpha(GuestAddr f) { return F(f).vector1776.a; }
};

class Type46Test : public EventStageTest {
 protected:
  Type46Test()
      : EventStageTest(
            StageType46::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType46::DeletingDestructorAddress},
             {Stage::kSlotRunSteps, StageType46::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType46::RunSlotCommandsAddress}},
            {{StageType46Task1::kVTable, {{StageTask::kSlotRun, StageType46Task1::RunAddress}}}},
            {10}) {
    HearSoundEffects();
    Window().targetCentre = kSceneCentre;
    image().F32(addr::kCoordHigh, kFull);
    image().F32(addr::kCoordLow, kClear);
    image().F32(addr::kFloat82014150, kStep);
  }
  StageType46Task1& T46() { return TaskAs<StageType46Task1>(); }
  void InState(int16_t state, int32_t n = 0) {
    WithTask<StageType46Task1>(state);
    Block().tickCountdown = n;
  }
  void Step46() { StepOnly<StageType46Task1>(); }
  void Answer7(int32_t value) { T46().results[StageType46Task1::kSlot7] = value; }
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType46::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  float Alpha(GuestAddr f) { return F(f).vector1776.a; }
};

}  // namespace qf::test
