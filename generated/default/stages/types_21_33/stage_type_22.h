// Stage type 22, a stage without events played by its script task over the stage's areas: it
// counts as cleared once the view's centre reaches 3744.0, or, short of it, once play has reached
// area 4 and no fighter is left in slots 8 to 31 (kind 45 is then marked in the progress set).
// Cleared, it marks kinds 30 and 39 to 43 and ends the stage (GameState +945 = 255) on every
// tick. Its constructor sets the play area's right wall at 3968.0. The class adds no fields.
// Guest main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: GetTable1 .. 10 (also named GetData1 .. 10):
// the area list, the word holding its entry count, then image records.
inline constexpr auto kStageType22Getters = std::to_array<DataGetterRow>({
    {0x825A2B28, GetterAnswer::kAddress, 0x82922448},
    {0x825A2B38, GetterAnswer::kWordAt, 0x82334538},
    {0x825A2B48, GetterAnswer::kAddress, 0x8233453C},
    {0x825A2B58, GetterAnswer::kAddress, 0x82334544},
    {0x825A2B68, GetterAnswer::kAddress, 0x82334554},
    {0x825A2B78, GetterAnswer::kAddress, 0x8233456C},
    {0x825A2B88, GetterAnswer::kAddress, 0x8292243C},
    {0x825A2B98, GetterAnswer::kAddress, 0x82922488},
    {0x825A2BA8, GetterAnswer::kAddress, 0x82334588},
    {0x825A2BB8, GetterAnswer::kAddress, 0x823348D0},
});
static_assert(kStageType22Getters.size() == 10);
static_assert(kStageType22Getters[9].address - kStageType22Getters[0].address == 9 * 16);

struct StageType22 {
  static constexpr GuestAddr kVTable = 0x82334078;
  static constexpr int32_t kWallRight = Fixed16(3968);
  static constexpr int32_t kClearCentre = Fixed16(3744);
  static constexpr int32_t kAreasNeeded = 4;
  static constexpr int32_t kAreaKind = 45;  // marked when the stage is cleared by its areas
  static constexpr int16_t kPlaying = 0;
  static constexpr int16_t kCleared = 1;

  Stage stage;

  // Stage::Construct, this class's table, the right wall at 3968.0 raised. Answers the stage.
  QF_STATIC_ROUTINE(0x825A2AD0, GuestAddr, Construct, GuestAddr stage);
  // Phase 0 (also named WaitForExit): 1 while the stage is not cleared; 0 once phase 1 is
  // requested.
  QF_STATIC_ROUTINE(0x825A2C28, uint32_t, CheckStageClear, GuestAddr stage);
  // Phase 1, every tick: the kinds marked again (the award queue passes over a pending duplicate)
  // and the stage result written again.
  static uint32_t MarkCleared(Guest g, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kPlaying, CheckStageClear},
      {kCleared, MarkCleared},
  });
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): phase 0
  // CheckStageClear, phase 1 the marks and the stage result on every tick, other phases idle; then
  // the stage's timer.
  static constexpr StageTypeRow kRow{.deletingDestructor = 0x825A2BC8,
                                     .advanceEvents = 0x825A2CD0,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageEventMethod));

  QF_STAGE_DATA_GETTERS(kStageType22Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);
};
static_assert(sizeof(StageType22) == kStageSize);
static_assert(kStageClassRows[22].size == sizeof(StageType22) &&
              kStageClassRows[22].constructor == StageType22::ConstructAddress);

// The kinds marked on every tick of phase 1, in order.
inline constexpr auto kStageType22ClearedKinds = std::to_array<int32_t>({30, 39, 40, 41, 42, 43});

// The destructor, the stage type (the image's routine answering 22, in type 2's code), the
// event method, and the area list with its entry count for the script task; the other getters'
// slots are the image's business.
inline constexpr auto kStageType22Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType22::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, kTypeId22Getter.address),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType22::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType22::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType22::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType22Class{
    .name = "StageType22", .image = StageType22::kVTable, .rows = kStageType22Slots};

// The function-table entries and class tables of stage type 22.
inline constexpr auto kStageType22Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType22>(), std::to_array<rex::GuestFunctionRecord>({
                                          QF_ROUTINE_ENTRY(StageType22::Construct),
                                          QF_ROUTINE_ENTRY(StageType22::CheckStageClear),
                                      }));
inline constexpr auto kStageType22ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType22Class,
});

}  // namespace qf
