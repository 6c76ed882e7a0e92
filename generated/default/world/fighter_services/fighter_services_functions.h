// Function-table entries of the world's fighter services: sound-effect requests and the hit
// sound, random numbers, target searches, view projections, box registration and vector presets.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/vector_presets.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighter_services/world_random.h"

namespace qf {

// Gathers this folder's routines and class tables into two compile-time arrays. The first names
// each routine through its entry macro; TriggerSoundEffect is declared under core/sound and
// arrives through sound_trigger.h. KindHitSound and FighterDistance have no entry, being ordinary
// C++ helpers declared without the routine macro. std::to_array takes the length from the list, so
// adding or dropping an entry needs no count kept in step.
inline constexpr auto kFighterServicesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(TriggerSoundEffect),
    QF_ROUTINE_ENTRY(PlayHitSound),
    QF_ROUTINE_ENTRY(ComputeObjectViewPositionC),
    QF_ROUTINE_ENTRY(SetVec3Preset),
    QF_ROUTINE_ENTRY(SetVec3FromPalette),
    QF_ROUTINE_ENTRY(RandomBelow),
    QF_ROUTINE_ENTRY(RandomFloat),
    QF_ROUTINE_ENTRY(RegisterBoxList2Record),
    QF_ROUTINE_ENTRY(RegisterBoxList3Record),
    QF_ROUTINE_ENTRY(RegisterBoxList4Record),
    QF_ROUTINE_ENTRY(RegisterFighterBoxList5),
    QF_ROUTINE_ENTRY(ComputeObjectViewPosition),
    QF_ROUTINE_ENTRY(ComputeObjectViewPositionB),
    QF_ROUTINE_ENTRY(RecordSpanToFloat),
    QF_ROUTINE_ENTRY(FindNearestOpponent),
    QF_ROUTINE_ENTRY(PickRandomOpponentInView),
    QF_ROUTINE_ENTRY(FindNearestPlayerFighter),
    QF_ROUTINE_ENTRY(RegisterBoxList1Record),
});

// Holds pointers, not copies, so the four tables need static storage for their addresses to be
// usable in this constant array.
inline constexpr auto kFighterServicesClassTables = std::to_array<const rex::ClassTable*>({
    &kHitBoxRecordClass,
    &kHurtBoxRecordClass,
    &kBoxRecordClass,
    &kGrabBoxRecordClass,
});

}  // namespace qf
