// Function-table entries of the world's fighter services: sound-effect requests and the hit
// sound, random numbers, target searches, view projections, box registration and vector presets.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/vector_presets.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighter_services/world_random.h"

namespace qf {

inline constexpr auto kFighterServicesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8243F0A0, TriggerSoundEffect),
    QF_ENTRY(0x8243F430, PlayHitSound),
    QF_ENTRY(0x8243F838, ComputeObjectViewPositionC),
    QF_ENTRY(0x8243F8D0, SetVec3Preset),
    QF_ENTRY(0x8243F9B0, SetVec3FromPalette),
    QF_ENTRY(0x82440168, RandomBelow),
    QF_ENTRY(0x824401D0, RandomFloat),
    QF_ENTRY(0x824403D0, RegisterBoxList2Record),
    QF_ENTRY(0x82440488, RegisterBoxList3Record),
    QF_ENTRY(0x824404F0, RegisterBoxList4Record),
    QF_ENTRY(0x82440548, RegisterFighterBoxList5),
    QF_ENTRY(0x82440A80, ComputeObjectViewPosition),
    QF_ENTRY(0x82440B80, ComputeObjectViewPositionB),
    QF_ENTRY(0x82440BF0, RecordSpanToFloat),
    QF_ENTRY(0x82440FF0, FindNearestOpponent),
    QF_ENTRY(0x824410D0, PickRandomOpponentInView),
    QF_ENTRY(0x82441218, FindNearestPlayerFighter),
    QF_ENTRY(0x824416A8, RegisterBoxList1Record),
});

}  // namespace qf
