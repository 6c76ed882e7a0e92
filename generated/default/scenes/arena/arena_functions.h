// Function-table entries of the arena scenes 9, 10 and 11: the routines that guest data or guest
// code reaches by address.
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/stage/stage.h"

namespace qf {

// The array's size is deduced from its entries, so a routine is added or removed without a count
// to update; kGameFunctions then takes the whole list in. Most entries name only the routine,
// while the three deleting destructors go through QF_ENTRY, which is given the address beside the
// function. Entries are grouped by scene and role, not sorted: those three addresses run
// 0x824EB108, 0x824E90E8, 0x8243E8E0, so nothing may rely on address order here. A direct C++ call
// does not replace an entry: Scene9::RunLoadPhase calls PrepareResourceSet itself, yet both are
// listed.
inline constexpr auto kArenaFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene9::Create),
    QF_ROUTINE_ENTRY(Scene9::Construct),
    QF_ENTRY(0x824EB108, Scene9::DeletingDestructor),
    QF_ROUTINE_ENTRY(Scene9::Draw),
    QF_ROUTINE_ENTRY(Scene9::GatherPlayerPadBits),
    QF_ROUTINE_ENTRY(Scene9::RunLoadPhase),
    QF_ROUTINE_ENTRY(Scene9::PrepareResourceSet),
    QF_ROUTINE_ENTRY(PreloadScene9Resources),
    QF_ROUTINE_ENTRY(Scene9::RunFadeInPhase),
    QF_ROUTINE_ENTRY(Scene9::RunIntroPhase),
    QF_ROUTINE_ENTRY(Scene9::RunReadyWaitPhase),
    QF_ROUTINE_ENTRY(Scene9::RunJudgePhase),
    QF_ROUTINE_ENTRY(Scene9::CountLiveParticipants),
    QF_ROUTINE_ENTRY(Scene9::IsTeamListed),
    QF_ROUTINE_ENTRY(Scene9::RunFadeOutPhase),
    QF_ROUTINE_ENTRY(ResultEntryScoreGreater),
    QF_ROUTINE_ENTRY(Scene10::Create),
    QF_ROUTINE_ENTRY(Scene10::Construct),
    QF_ROUTINE_ENTRY(Scene10::Destruct),
    QF_ENTRY(0x824E90E8, Scene10::DeletingDestructor),
    QF_ROUTINE_ENTRY(Scene10::RunPhase),
    QF_ROUTINE_ENTRY(Scene10::SpawnParticipantsAndStart),
    QF_ROUTINE_ENTRY(Scene10::RunExitPhase),
    QF_ROUTINE_ENTRY(Scene11::Update),
    QF_ROUTINE_ENTRY(Scene11::RunBuildPhase),
    QF_ROUTINE_ENTRY(Scene11::RunFadeInPhase),
    QF_ROUTINE_ENTRY(Scene11::RunPlayPhase),
    QF_ROUTINE_ENTRY(Scene11::StepMusicPlaylist),
    QF_ROUTINE_ENTRY(Scene11::SpawnPlayerFighter),
    QF_ROUTINE_ENTRY(Scene11::Destruct),
    QF_ROUTINE_ENTRY(Scene11::SpawnEnemyFighter),
    QF_ROUTINE_ENTRY(SpawnGroup::Init),
    QF_ROUTINE_ENTRY(SpawnGroup::Step),
    QF_ROUTINE_ENTRY(SpawnGroup::RunState),
    // Participants and scene 10's play.
    QF_ROUTINE_ENTRY(SpawnParticipantFighter),
    QF_ROUTINE_ENTRY(Scene10::Update),
    QF_ROUTINE_ENTRY(Scene10::Draw),
    QF_ROUTINE_ENTRY(Scene10::PhaseSetUp),
    QF_ROUTINE_ENTRY(Scene10::PhaseResult),
    QF_ROUTINE_ENTRY(Scene10::PhaseLeave),
    QF_ROUTINE_ENTRY(Scene10PlayerWatch::Update),
    // Scene 11's phase machine.
    QF_ROUTINE_ENTRY(Scene11::RunState),
    QF_ROUTINE_ENTRY(Scene11::PhaseIntro),
    QF_ROUTINE_ENTRY(Scene11::PhaseReadyWait),
    QF_ROUTINE_ENTRY(Scene11::PhaseGameOverFade),
    QF_ROUTINE_ENTRY(Scene11::PhaseGameOverHold),
    QF_ROUTINE_ENTRY(Scene11::PhaseExitFade),
    QF_ROUTINE_ENTRY(Scene11::PhaseFinish),
    QF_ROUTINE_ENTRY(Scene11::StreamSpawnFiles),
    QF_ROUTINE_ENTRY(Scene11::StartSceneMusic),
    QF_ROUTINE_ENTRY(IsResourceFileByIndexLoaded),
    // Scene 9's update, phases, rules, destructor and file path.
    QF_ROUTINE_ENTRY(Scene9::Update),
    QF_ROUTINE_ENTRY(Scene9::RunState),
    QF_ROUTINE_ENTRY(ScenePhaseCancelLoads),
    QF_ROUTINE_ENTRY(Scene9::PhaseSetUpStage),
    QF_ROUTINE_ENTRY(AdvanceSceneStepUnlessSessionWait),
    QF_ROUTINE_ENTRY(Scene9::PhaseNoWinner),
    QF_ROUTINE_ENTRY(Scene9::PhaseStandings),
    QF_ROUTINE_ENTRY(Scene9::PhaseVictory),
    QF_ROUTINE_ENTRY(Scene9::PhaseFinish),
    QF_ROUTINE_ENTRY(Scene9::Destruct),
    QF_ROUTINE_ENTRY(BuildDisplayModePath),
    // Scene 11's object.
    QF_ROUTINE_ENTRY(Scene11::Create),
    QF_ROUTINE_ENTRY(Scene11::Construct),
    QF_ENTRY(0x8243E8E0, Scene11::DeletingDestructor),
});

// Holds pointers, not copies, so each table named here must have static storage for this constant
// to compile. The list is joined into kGameClassTables, through which BindGameClasses passes these
// tables on. It does not mirror the routines above: SpawnGroup has entries there but no table
// here, while kOptionDrivenControllerClass is listed here without a routine of that class above. A
// class added to the arena therefore needs its table added here separately from its routine
// entries.
inline constexpr auto kArenaClassTables = std::to_array<const rex::ClassTable*>({
    &kScene9Class,
    &kScene10Class,
    &kScene10PlayerWatchClass,
    &kScene11Class,
    &kOptionDrivenControllerClass,
});

}  // namespace qf
