// Function-table entries of the fighters: the base class, its parameter block, the controller base
// class and the spawn routines with their factories.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/transform_record.h"

namespace qf {

inline constexpr auto kFightersFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8243F198, ClearByteAt),
    QF_ENTRY(0x8243F258, TransformRecordSetDefaults),
    QF_ENTRY(0x8243F348, ResetTransformRecord),
    QF_ENTRY(0x82440230, ClearSpawnRecord),
    QF_ENTRY(0x82440270, InitTransformRecordMember),
    QF_ENTRY(0x82468ED0, Fighter::Destruct),
    QF_RAW_ENTRY(0x82468F88, Fighter::ForwardSlot122),
    QF_RAW_ENTRY(0x82468F98, Fighter::ForwardSlot157),
    QF_RAW_ENTRY(0x82468FA8, Fighter::ForwardSlot160),
    QF_RAW_ENTRY(0x82468FB8, Fighter::ForwardSlot167),
    QF_ENTRY(0x82468FC8, Fighter::GetDefaultFloat),
    QF_ENTRY(0x82477EF0, FighterController::ResetState),
    QF_ENTRY(0x82440960, ComputeFighterFrameSpeed),
    QF_ENTRY(0x82478890, Fighter::Construct),
    QF_ENTRY(0x82478B08, Fighter::FrameUpdate),
    QF_ENTRY(0x82479390, FighterController::Destruct),
    QF_ENTRY(0x82479438, FighterController::ThinkApproach),
    QF_ENTRY(0x82479730, FighterController::ThinkApproachNear),
    QF_ENTRY(0x82479A28, FighterController::ThinkApproachBehind),
    QF_ENTRY(0x82479DC8, FighterController::Construct),
    QF_ENTRY(0x82479EB0, FighterController::DeletingDestructor),
    QF_ENTRY(0x82479FE0, ControllerFactory),
    QF_ENTRY(0x8247A6B0, FighterFactory),
    QF_ENTRY(0x8247AE40, SpawnFighter),
    QF_ENTRY(0x8247AEB0, SpawnCompanionFighter),
});

}  // namespace qf
