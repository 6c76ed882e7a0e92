// Function-table entries of the attack objects: the base class, its destructor family, the frame
// boxes and the methods the classes' tables share.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/attack_object.h"

namespace qf {

inline constexpr auto kAttackRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(AttackObject::Construct),
    QF_ROUTINE_ENTRY(AttackObject::InheritOwner),
    QF_ROUTINE_ENTRY(AttackObject::RegisterFrameBoxes),
    QF_ROUTINE_ENTRY(AttackObject::StepFall),
    QF_ROUTINE_ENTRY(AttackObject36::GetDisplayMember),
    QF_ROUTINE_ENTRY(UpdateSpriteAttackObject),
    QF_ROUTINE_ENTRY(UpdateBeamAttackObject),
    QF_ROUTINE_ENTRY(AttackSpriteResume),
    QF_ROUTINE_ENTRY(AttackSpriteSetFrame),
    QF_ROUTINE_ENTRY(AttackSpriteIsFrameStarted),
    QF_ROUTINE_ENTRY(AttackSpriteGetFrame),
    QF_ROUTINE_ENTRY(SyncSpriteFrameToDisplay),
    QF_ROUTINE_ENTRY(AttackObject21::AnimateSprite),
});

inline constexpr auto kAttacksFunctions = rex::JoinFunctionLists(
    kAttackRoutines, rex::RowEntries<AttackTeardownRow, kAttackTeardowns>(),
    rex::RowEntries<AttackCommandRow, kAttackCommandEntries>(),
    rex::RowEntries<AttackLaunchRow, kAttackLaunchEntries>());
static_assert(kAttacksFunctions.size() == 25);

}  // namespace qf
