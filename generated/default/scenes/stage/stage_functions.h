// Function-table entries of the stage framework (the stage, its tasks, message window and banner):
// the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "scenes/stage/stage_banner.h"

namespace qf {

// Collects at compile time what the guest side needs to reach the stage framework: records that
// tie guest addresses to host routines, and the list of class tables. A routine belongs here when
// it is declared with a guest address of its own; StageBanner::Show, DrawPicture and Destruct are
// listed for that reason, while StageBanner::Update, a plain static method, is not. Virtual
// methods can come in through their class table instead, as the banner's deleting destructor does
// through slot 0. The array takes its length from the rows, so a new row needs no count changed.
inline constexpr auto kStageRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(MessageWindow::Construct),
    QF_ROUTINE_ENTRY(MessageWindow::Reset),
    QF_ROUTINE_ENTRY(MessageWindow::Update),
    QF_ROUTINE_ENTRY(MessageWindow::Draw),
    QF_ROUTINE_ENTRY(StageBanner::Show),
    QF_ROUTINE_ENTRY(StageBanner::DrawPicture),
    QF_ROUTINE_ENTRY(MessageWindow::PushMessage),
    QF_ROUTINE_ENTRY(MessageWindow::IsIdle),
    QF_ROUTINE_ENTRY(MessageWindow::BindText),
    QF_ROUTINE_ENTRY(MessageWindow::IsControlUnit),
    QF_ROUTINE_ENTRY(MessageWindow::UpdateFrameExtent),
    QF_ROUTINE_ENTRY(MessageWindow::GatherPlayerPadBits),
    QF_ROUTINE_ENTRY(MessageWindow::GatherPlayerPadWord0),
    QF_ROUTINE_ENTRY(MessageWindow::IsAdvanceRequested),
    QF_ROUTINE_ENTRY(MessageWindow::Destruct),
    QF_ROUTINE_ENTRY(StageBanner::Destruct),
    QF_ROUTINE_ENTRY(StageTask::Construct),
    QF_ROUTINE_ENTRY(StageTask::GetMessageWindow),
    QF_ROUTINE_ENTRY(StageTask::EaseScrollWindow),
    QF_ROUTINE_ENTRY(StageTask::ReleaseScrollParticipants),
    QF_ROUTINE_ENTRY(StageScriptTask::Start),
    QF_ROUTINE_ENTRY(StageScriptTask::SpawnItem),
    QF_ROUTINE_ENTRY(Stage::RespawnPrincipalFighters),
    QF_ROUTINE_ENTRY(Stage::RunPhase),
    QF_ROUTINE_ENTRY(Stage::RunJoinPhase),
    QF_ROUTINE_ENTRY(Stage::RunExitPhase),
    QF_ROUTINE_ENTRY(Stage::CheckPlayerJoin),
    QF_ROUTINE_ENTRY(Stage::UpdateIdleOverlay),
    QF_ROUTINE_ENTRY(Stage::ArePreloadFilesReady),
    QF_ROUTINE_ENTRY(Stage::ArePreloadFilesReadyOfOwner),
    QF_ROUTINE_ENTRY(Stage::LoadFighterFileNow),
    QF_ROUTINE_ENTRY(RequestResourceSetFiles),
    QF_ROUTINE_ENTRY(StageTitleCard::Construct),
    QF_ROUTINE_ENTRY(StageTitleCard::Run),
    QF_ROUTINE_ENTRY(StageTitleCard::Step),
    QF_ROUTINE_ENTRY(StageTitleCard::Draw),
    QF_ROUTINE_ENTRY(Stage::Construct),
    QF_ROUTINE_ENTRY(Stage::Destruct),
    QF_ROUTINE_ENTRY(CreateStage),
    QF_ROUTINE_ENTRY(Stage::StartFighterFileLoad),
    QF_ROUTINE_ENTRY(Stage::IsFighterFileReady),
    QF_ROUTINE_ENTRY(Stage::AdoptPreloadedFiles),
    QF_ROUTINE_ENTRY(Stage::AdoptPreloadedFilesOfOwner),
    QF_ROUTINE_ENTRY(Stage::PhaseLoad),
    QF_ROUTINE_ENTRY(Stage::BuildStageFileName),
    QF_ROUTINE_ENTRY(StageScriptTask::Run),
    QF_ROUTINE_ENTRY(Stage::PhaseStart),
    QF_ROUTINE_ENTRY(SlotCommandBlock::Clear),
    QF_ROUTINE_ENTRY(Stage::RunFadeInPhase),
    QF_ROUTINE_ENTRY(Stage::RunTitlePhase),
    QF_ROUTINE_ENTRY(Stage::RunPlayPhase),
    QF_ROUTINE_ENTRY(Stage::RunFadeOutPhase),
    QF_ROUTINE_ENTRY(Stage::RunGameOverPhase),
    QF_ROUTINE_ENTRY(Stage::RunJoinDialogPhase),
    QF_ROUTINE_ENTRY(Stage::RunJoinWaitPhase),
    QF_ROUTINE_ENTRY(Stage::RunOnlineJoinPhase),
    QF_ROUTINE_ENTRY(Stage::RunResumePhase),
    QF_ROUTINE_ENTRY(Stage::RunDropPlayerPhase),
    QF_ROUTINE_ENTRY(Stage::RunEndPhase),
    QF_ROUTINE_ENTRY(Stage::Update),
    QF_ROUTINE_ENTRY(StageTask::GetSlotCommandBlock),
    QF_ROUTINE_ENTRY(StageTask::GetStageBanner),
    QF_RAW_ENTRY(StageTask::SetStageSlotValueAddress, StageTask::SetStageSlotValue),
    QF_ROUTINE_ENTRY(StageTask::CaptureScrollParticipants),
    QF_ROUTINE_ENTRY(StageTask::SnapScrollWindow),
    QF_ROUTINE_ENTRY(StageTask::ReturnTrue),
    QF_ROUTINE_ENTRY(FindFirstBusyFighterSlot0To5),
    QF_ROUTINE_ENTRY(FindPlayerUsingCharacter),
});

// The full function list: the rows above followed by entries generated from the
// kPrincipalSlotGetters table, so a getter is added in that table and not by hand here. The join
// is a constant expression, which is why kStageRoutines has to be constexpr and declared before
// it.
inline constexpr auto kStageFunctions = rex::JoinFunctionLists(
    kStageRoutines, rex::RowEntries<PrincipalSlotGetter, kPrincipalSlotGetters>());

// Holds pointers, not copies, so each class table must be an object with static storage, as the
// inline constexpr kStageBannerClass is. A table brings its guest vtable address and the slots
// answered by host code; a new stage class needs its pointer added here as well as its own table.
inline constexpr auto kStageClassTables = std::to_array<const rex::ClassTable*>({
    &kMessageWindowClass,
    &kStageBannerClass,
    &kStageClass,
    &kStageTaskClass,
    &kStageScriptTaskClass,
    &kStageTitleCardClass,
});

}  // namespace qf
