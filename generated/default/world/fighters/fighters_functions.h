// Function-table entries of the fighters: the base class, its parameter block, the controller base
// class and the spawn routines with their factories.
#pragma once

#include <array>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"
#include "world/fighters/fighter_setup.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

// Gathers the fighter code's guest-callable routines and class tables into constant lists that are
// built at compile time. The routine rows are joined with rows made from the deleting destructors,
// and the base class tables with those of the controller kinds, so each kind of list ends in one
// joined constant. A row names a routine that one of the headers above must declare; the four
// ForwardSlot rows spell out their guest address instead. Helpers declared as plain functions,
// such as FighterAttributeCode, have no row. The array's length is deduced, so a new row needs no
// count changed.
inline constexpr auto kFightersRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ClearByteAt),
    QF_ROUTINE_ENTRY(TransformRecordSetDefaults),
    QF_ROUTINE_ENTRY(ResetTransformRecord),
    QF_ROUTINE_ENTRY(ClearSpawnRecord),
    QF_ROUTINE_ENTRY(FighterCostWaivedSetting),
    QF_ROUTINE_ENTRY(ComputeGaugeAMax),
    QF_ROUTINE_ENTRY(ComputeGaugeCMax),
    QF_ROUTINE_ENTRY(Fighter::SetGaugeA),
    QF_ROUTINE_ENTRY(Fighter::SetGaugeC),
    QF_ROUTINE_ENTRY(ClearActionCounters),
    QF_ROUTINE_ENTRY(GetKindRecord),
    QF_ROUTINE_ENTRY(GetKindRateRecordField),
    QF_ROUTINE_ENTRY(Fighter::ComputeStat288),
    QF_ROUTINE_ENTRY(FighterCanAffordGaugeB),
    QF_ROUTINE_ENTRY(FighterCanAffordGaugeBPortion),
    QF_ROUTINE_ENTRY(ComputeGaugeBMax),
    QF_ROUTINE_ENTRY(Fighter::SetGaugeB),
    QF_ROUTINE_ENTRY(Fighter::SetGaugesAB),
    QF_ROUTINE_ENTRY(SetAccelerationFromKindRecord),
    QF_ROUTINE_ENTRY(ScoreAddClamped),
    QF_ROUTINE_ENTRY(ComputeHitValueFromState),
    QF_ROUTINE_ENTRY(ComputeFighterValueFromState),
    QF_ROUTINE_ENTRY(RequestGlobalEffect),
    QF_ROUTINE_ENTRY(RequestGlobalEffectDefault),
    QF_ROUTINE_ENTRY(FighterSpendGaugeA),
    QF_ROUTINE_ENTRY(Fighter::SetupStatsRandom),
    QF_ROUTINE_ENTRY(Fighter::SetupStatsFromStatRecord),
    QF_ROUTINE_ENTRY(RequestGlobalEffect260),
    QF_ROUTINE_ENTRY(Fighter::AddExperience),
    QF_ROUTINE_ENTRY(Fighter::SetupStatsEven),
    QF_ROUTINE_ENTRY(Fighter::SetupStatsFromSlot),
    QF_ROUTINE_ENTRY(Fighter::RegenerateGaugeB),
    QF_ROUTINE_ENTRY(FighterSpendGaugeB),
    QF_ROUTINE_ENTRY(FighterSpendGaugeBPortion),
    QF_ROUTINE_ENTRY(BuildResourcePath),
    QF_ROUTINE_ENTRY(InitTransformRecordMember),
    QF_ROUTINE_ENTRY(Fighter::Destruct),
    QF_RAW_ENTRY(0x82468F88, Fighter::ForwardSlot122),
    QF_RAW_ENTRY(0x82468F98, Fighter::ForwardSlot157),
    QF_RAW_ENTRY(0x82468FA8, Fighter::ForwardSlot160),
    QF_RAW_ENTRY(0x82468FB8, Fighter::ForwardSlot167),
    QF_ROUTINE_ENTRY(Fighter::GetDefaultFloat),
    QF_ROUTINE_ENTRY(RollGaugeCarryFraction),
    QF_ROUTINE_ENTRY(SaveFighterSlotRecord),
    QF_ROUTINE_ENTRY(FighterController::ResetState),
    QF_ROUTINE_ENTRY(ComputeFighterFrameSpeed),
    QF_ROUTINE_ENTRY(Fighter::Construct),
    QF_ROUTINE_ENTRY(Fighter::FrameUpdate),
    QF_ROUTINE_ENTRY(FighterController::Destruct),
    QF_ROUTINE_ENTRY(FighterController::ThinkApproach),
    QF_ROUTINE_ENTRY(FighterController::ThinkApproachNear),
    QF_ROUTINE_ENTRY(FighterController::ThinkApproachBehind),
    QF_ROUTINE_ENTRY(Fighter::BindGraphics),
    QF_ROUTINE_ENTRY(FighterController::Construct),
    QF_ROUTINE_ENTRY(InitFighterBase),
    QF_ROUTINE_ENTRY(ControllerFactory),
    QF_ROUTINE_ENTRY(FighterFactory),
    QF_ROUTINE_ENTRY(BuildResourcePathFromTable),
    QF_ROUTINE_ENTRY(SpawnFighter),
    QF_ROUTINE_ENTRY(SpawnCompanionFighter),
    QF_ROUTINE_ENTRY(FighterActionIn96To159),
    QF_ROUTINE_ENTRY(FighterActionIn108To110Or117),
    QF_ROUTINE_ENTRY(FighterActionIn40To45Or60),
    QF_ROUTINE_ENTRY(DifficultyChanceOneIn),
});

// Deleting destructors of the fighter classes: rows {address, destructor}.
inline constexpr DeletingDestructorOf kFighterDeletingDestructors[] = {
    {FighterController::kDeletingDestructorAddress, &FighterController::Destruct},
};

// DeletingDestructorRow turns each {address, destructor} pair into a function entry, so a class
// added to kFighterDeletingDestructors reaches this list without a row of its own above. That
// array is passed as a template argument, which is why it has to be a constant with static
// storage.
inline constexpr auto kFightersFunctions = rex::JoinFunctionLists(
    kFightersRoutines, rex::RowEntries<DeletingDestructorRow, kFighterDeletingDestructors>());

// Holds pointers, not copies, so the tables named here must have static storage. The element type
// is written out because to_array would otherwise have to deduce one common type from the
// addresses in the braces.
inline constexpr auto kFighterClasses = std::to_array<const rex::ClassTable*>({
    &kFighterClass,
    &kFighterControllerClass,
});
// The controller kinds keep their own list in ControllerKindClasses; a new kind added there
// arrives here through the join, while a class outside that list needs a line in kFighterClasses.
inline constexpr auto kFightersClassTables =
    rex::JoinClassLists(kFighterClasses, ControllerKindClasses::kList);

}  // namespace qf
