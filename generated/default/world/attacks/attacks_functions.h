// Function-table entries of the attack objects: the base class, its destructor family, the frame
// boxes and the methods the classes' tables share.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_construction.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/attack_tables.h"
#include "world/attacks/launcher_familiars.h"
#include "world/attacks/launcher_objects.h"

namespace qf {

inline constexpr auto kAttackRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(AttackObject::Construct),
    QF_ROUTINE_ENTRY(AttackObject::InheritOwner),
    QF_ROUTINE_ENTRY(AttackObject::RegisterFrameBoxes),
    QF_ROUTINE_ENTRY(AttackObject::StepFall),
    QF_ROUTINE_ENTRY(AttackObject::SetTeamVec4),
    QF_ROUTINE_ENTRY(AttackObject36::GetDisplayMember),
    QF_ROUTINE_ENTRY(UpdateSpriteAttackObject),
    QF_ROUTINE_ENTRY(UpdateBeamAttackObject),
    QF_ROUTINE_ENTRY(AttackSpriteResume),
    QF_ROUTINE_ENTRY(AttackSpriteSetFrame),
    QF_ROUTINE_ENTRY(AttackSpriteIsFrameStarted),
    QF_ROUTINE_ENTRY(AttackSpriteGetFrame),
    QF_ROUTINE_ENTRY(SyncSpriteFrameToDisplay),
    QF_ROUTINE_ENTRY(AttackObject21::AnimateSprite),
    // The classes' constructors that are written out, and the small virtual of AttackObject06.
    QF_ROUTINE_ENTRY(AttackObject06::GetDisplayFloat),
    QF_ROUTINE_ENTRY(AttackObject07::Construct),
    QF_ROUTINE_ENTRY(AttackObject08::Construct),
    QF_ROUTINE_ENTRY(AttackObject09::Construct),
    QF_ROUTINE_ENTRY(AttackObject11::Construct),
    QF_ROUTINE_ENTRY(AttackObject33::Construct),
    QF_ROUTINE_ENTRY(AttackObject35::Construct),
    QF_ROUTINE_ENTRY(AttackObject37::Construct),
    QF_ROUTINE_ENTRY(AttackObject39::Construct),
    // The creators.
    QF_ROUTINE_ENTRY(CreateAttackObject01FromTemplate),
    QF_ROUTINE_ENTRY(CreateAttackObject02FromTemplate),
    QF_ROUTINE_ENTRY(CreateAttackObject15),
    QF_ROUTINE_ENTRY(CreateAttackObject20),
    QF_ROUTINE_ENTRY(CreateAttackObject21),
    QF_ROUTINE_ENTRY(CreateAttackObject23),
    QF_ROUTINE_ENTRY(CreateAttackObject27),
    QF_ROUTINE_ENTRY(CreateAttackObject28),
    QF_ROUTINE_ENTRY(CreateAttackObject32),
    QF_ROUTINE_ENTRY(CreateAttackObject34),
    QF_ROUTINE_ENTRY(CreateAttackObject36),
    QF_ROUTINE_ENTRY(CreateAttackObject38),
    QF_ROUTINE_ENTRY(CreateAttackObject12),
    QF_ROUTINE_ENTRY(CreateAttackObject16),
    QF_ROUTINE_ENTRY(CreateAttackObject17),
    QF_ROUTINE_ENTRY(CreateAttackObject19),
    QF_ROUTINE_ENTRY(CreateAttackObject25),
    QF_ROUTINE_ENTRY(CreateAttackObject26),
    QF_ROUTINE_ENTRY(CreateAttackObject29),
    QF_ROUTINE_ENTRY(CreateAttackObject31),
    QF_ROUTINE_ENTRY(CreateAttackObject33),
    QF_ROUTINE_ENTRY(CreateAttackObject35),
    QF_ROUTINE_ENTRY(CreateAttackObject39),
    QF_ROUTINE_ENTRY(CreateAttackObject40),
    // The draws written out.
    QF_ROUTINE_ENTRY(DrawAttackSpriteAndDisplayMember),
    QF_ROUTINE_ENTRY(AttackObject07::Draw),
    QF_ROUTINE_ENTRY(AttackObject09::Draw),
    // The class logic of the shots and beams.
    QF_ROUTINE_ENTRY(AttackObject01::Update),
    QF_ROUTINE_ENTRY(AttackObject03::Update),
    QF_ROUTINE_ENTRY(AttackObject07::Update),
    QF_ROUTINE_ENTRY(AttackObject09::Update),
    QF_ROUTINE_ENTRY(AttackObject18::Update),
    QF_ROUTINE_ENTRY(AttackObject20::Update),
    QF_ROUTINE_ENTRY(AttackObject23::Update),
    QF_ROUTINE_ENTRY(AttackObject36::Update),
    // The launchers' constructors and creators.
    QF_ROUTINE_ENTRY(LauncherObject01::Construct),
    QF_ROUTINE_ENTRY(LauncherObject03::Construct),
    QF_ROUTINE_ENTRY(LauncherObject04::Construct),
    QF_ROUTINE_ENTRY(CreateLauncherObject02),
    QF_ROUTINE_ENTRY(CreateLauncherObject04),
    QF_ROUTINE_ENTRY(CreateLauncherObject05),
    QF_ROUTINE_ENTRY(CreateLauncherObject06),
});

// The launchers' other constructors and creators, their class logic and the familiars'
// behaviours.
inline constexpr auto kLauncherRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(LauncherObject02::Construct),
    QF_ROUTINE_ENTRY(LauncherObject05::Construct),
    QF_ROUTINE_ENTRY(LauncherObject06::Construct),
    QF_ROUTINE_ENTRY(LauncherObject07::Construct),
    QF_ROUTINE_ENTRY(CreateLauncherObject01B),
    QF_ROUTINE_ENTRY(CreateLauncherObject03),
    QF_ROUTINE_ENTRY(CreateLauncherObject07),
    QF_ROUTINE_ENTRY(LauncherObject03::GetDisplayMember),
    QF_ROUTINE_ENTRY(LauncherObject01::Update),
    QF_ROUTINE_ENTRY(LauncherObject02::Update),
    QF_ROUTINE_ENTRY(LauncherObject03::Update),
    QF_ROUTINE_ENTRY(LauncherObject05::Update),
    QF_ROUTINE_ENTRY(LauncherObject06::Update),
    QF_ROUTINE_ENTRY(LauncherObject07::Update),
    QF_ROUTINE_ENTRY(LauncherObject07::HoverBeam),
    QF_ROUTINE_ENTRY(LauncherObject07::HoverDrop),
});

// The updates of the attacks that stay, guard, release and explode (the droppers are rows).
inline constexpr auto kStayingAttackRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(AttackObject15::Update),
    QF_ROUTINE_ENTRY(AttackObject24::Update),
    QF_ROUTINE_ENTRY(AttackObject26::Update),
    QF_ROUTINE_ENTRY(AttackObject28::Update),
    QF_ROUTINE_ENTRY(AttackObject30::Update),
    QF_ROUTINE_ENTRY(AttackObject10::Update),
    QF_ROUTINE_ENTRY(AttackObject13::Update),
    QF_ROUTINE_ENTRY(AttackObject31::Update),
    QF_ROUTINE_ENTRY(AttackObject33::Update),
    QF_ROUTINE_ENTRY(AttackObject35::Update),
    QF_ROUTINE_ENTRY(AttackObject38::Update),
    QF_ROUTINE_ENTRY(AttackObject39::Update),
    QF_ROUTINE_ENTRY(AttackObject40::Update),
});
static_assert(kStayingAttackRoutines.size() + std::size(kDroppers) == 15);

inline constexpr auto kAttacksFunctions = rex::JoinFunctionLists(
    kLauncherRoutines, rex::RowEntries<AttackTeardownRow, kLauncherTeardowns>(),
    kStayingAttackRoutines, rex::RowEntries<DropperRow, kDroppers>(), kAttackRoutines,
    rex::RowEntries<AttackTeardownRow, kAttackTeardowns>(),
    rex::RowEntries<AttackCommandRow, kAttackCommandEntries>(),
    rex::RowEntries<AttackLaunchRow, kAttackLaunchEntries>(),
    rex::RowEntries<AttackClassRow, attack_build::kAttackClasses>(),
    rex::RowEntries<SpriteDrawRow, kSpriteDraws>(),
    rex::RowEntries<TwoMemberDrawRow, kTwoMemberDraws>(),
    rex::RowEntries<BlockCreator, kBlockCreators>());
// The core's 25, and 63 routines of the classes: 17 + 6 constructors, GetDisplayFloat, 23
// creators, 9 draws, 8 updates; then the team tint, 7 + 3 constructors, 19 creators and the
// launchers' 3 constructors and 4 creators. 18 of the creators are the block creators' rows.
static_assert(kAttacksFunctions.size() == 25 + 63 + 1 + 10 + 19 + 7 + 16 + 2 + 15);

// The base classes, then the family of the attack and launcher classes (attack_tables.h).
inline constexpr auto kAttackBaseClasses = std::to_array<const rex::ClassTable*>({
    &kAttackObjectClass,
    &kSpriteAttackObjectClass,
    &kSpriteBAttackObjectClass,
    &kLauncherBaseObjectClass,
});
inline constexpr auto kAttacksClassTables =
    rex::JoinClassLists(kAttackBaseClasses, kAttackClassList);

}  // namespace qf
