// Function-table entries of the fighters: the base class, its parameter block, the controller base
// class and the spawn routines with their factories.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

inline constexpr auto kFightersFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8243F198, ClearByteAt),
    QF_ENTRY(0x8243F258, TransformRecordSetDefaults),
    QF_ENTRY(0x8243F348, ResetTransformRecord),
    QF_ENTRY(0x82440230, ClearSpawnRecord),
    QF_ENTRY(0x8243F370, FighterCostWaivedSetting),
    QF_ENTRY(0x8243F3F0, ComputeGaugeAMax),
    QF_ENTRY(0x8243F410, ComputeGaugeCMax),
    QF_ENTRY(0x8243F7F8, Fighter::SetGaugeA),
    QF_ENTRY(0x8243F808, Fighter::SetGaugeC),
    QF_ENTRY(0x8243F818, ClearActionCounters),
    QF_ENTRY(0x8243FDC8, GetKindRecord),
    QF_ENTRY(0x8243FDD0, GetKindRateRecordField),
    QF_ENTRY(0x82440318, Fighter::ComputeStat288),
    QF_ENTRY(0x824405B0, FighterCanAffordGaugeB),
    QF_ENTRY(0x82440668, FighterCanAffordGaugeBPortion),
    QF_ENTRY(0x82440778, ComputeGaugeBMax),
    QF_ENTRY(0x824407E8, Fighter::SetGaugeB),
    QF_ENTRY(0x82440858, Fighter::SetGaugesAB),
    QF_ENTRY(0x824408D0, SetAccelerationFromKindRecord),
    QF_ENTRY(0x82440A00, ScoreAddClamped),
    QF_ENTRY(0x82440C68, ComputeHitValueFromState),
    QF_ENTRY(0x82440DE8, ComputeFighterValueFromState),
    QF_ENTRY(0x82441310, RequestGlobalEffect),
    QF_ENTRY(0x824413C0, RequestGlobalEffectDefault),
    QF_ENTRY(0x82441760, FighterSpendGaugeA),
    QF_ENTRY(0x82442268, RequestGlobalEffect260),
    QF_ENTRY(0x82442A38, Fighter::AddExperience),
    QF_ENTRY(0x82443310, FighterSpendGaugeB),
    QF_ENTRY(0x82443478, FighterSpendGaugeBPortion),
    QF_ENTRY(0x82443648, BuildResourcePath),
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
    QF_ENTRY(0x82479CB0, Fighter::BindGraphics),
    QF_ENTRY(0x82479DC8, FighterController::Construct),
    QF_ENTRY(0x82479EB0, FighterController::DeletingDestructor),
    QF_ENTRY(0x82479F00, InitFighterBase),
    QF_ENTRY(0x82479FE0, ControllerFactory),
    QF_ENTRY(0x8247A6B0, FighterFactory),
    QF_ENTRY(0x8247AF60, BuildResourcePathFromTable),
    QF_ENTRY(0x8247AE40, SpawnFighter),
    QF_ENTRY(0x8247AEB0, SpawnCompanionFighter),
});

}  // namespace qf
