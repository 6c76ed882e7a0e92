// Stage type 4: a thin stage type with no event task, no slot commands and no controller of its
// own. Its one event phase watches the view: once the view centre is past 6144.0 it marks fighter
// kinds 36 and 35 in the progress set and ends the stage, choosing the next stage by the depth of
// the first three fighters (5 while every present one stands at 192.0, else 6), again every tick
// until the stage is left. Guest main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters, in guest address order; the first getter of the table, at 0x8257A118,
// is the shared body ReturnConstant7.
inline constexpr auto kStageType04Getters = std::to_array<DataGetterRow>({
    {0x8257A120, GetterAnswer::kAddress, 0x82921A10},
    {0x8257A130, GetterAnswer::kWordAt, 0x82329DF4},
    {0x8257A140, GetterAnswer::kAddress, 0x82329F14},
    {0x8257A150, GetterAnswer::kAddress, 0x82329F1C},
    {0x8257A160, GetterAnswer::kAddress, 0x82329F2C},
    {0x8257A170, GetterAnswer::kAddress, 0x82329F44},
    {0x8257A180, GetterAnswer::kAddress, 0x82921A04},
    {0x8257A190, GetterAnswer::kAddress, 0x82921A70},
    {0x8257A1A0, GetterAnswer::kAddress, 0x82329F58},
    {0x8257A1B0, GetterAnswer::kAddress, 0x8232B068},
});
static_assert(kStageType04Getters.size() == 10);

// No fields of its own: the Stage.
struct StageType04 {
  static constexpr GuestAddr kVTable = 0x82329918;
  static constexpr int32_t kExitCentre = Fixed16(6144);
  static constexpr int32_t kFrontDepth = Fixed16(192);
  static constexpr uint8_t kNextAllInFront = 5;
  static constexpr uint8_t kNextOtherwise = 6;

  Stage stage;

  // Phase 0, every tick: layer 2's sampler address word cleared on entry; past 6144.0 the marks
  // and the exit bytes. Always 1.
  QF_STATIC_ROUTINE(0x8257A220, uint32_t, RunPhase0, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, RunPhase0}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named UpdateEventPhase): phase 0, then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x8257A0D8,
                                     .deletingDestructor = 0x8257A1C0,
                                     .advanceEvents = 0x8257A320,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType04Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);
};
static_assert(sizeof(StageType04) == kStageSize);
static_assert(kStageClassRows[4].size == sizeof(StageType04) &&
              kStageClassRows[4].constructor == StageType04::ConstructAddress);

// Every slot is answered by a routine at its own address; the rows say which (the data getters'
// slots are the image's business).
inline constexpr auto kStageType04Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType04::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType04::AdvanceEventsAddress),
});
inline constexpr rex::ClassTable kStageType04Class{
    .name = "StageType04", .image = StageType04::kVTable, .rows = kStageType04Slots};

// The function-table entries and class tables of stage type 4.
inline constexpr auto kStageType04Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType04>(), std::to_array<rex::GuestFunctionRecord>({
                                          QF_ROUTINE_ENTRY(StageType04::RunPhase0),
                                      }));
inline constexpr auto kStageType04ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType04Class,
});

}  // namespace qf
