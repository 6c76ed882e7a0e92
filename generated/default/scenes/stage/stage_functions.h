// Function-table entries of the stage framework's message window and banner: the routines that
// guest data or guest code reaches by address.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"

namespace qf {

inline constexpr auto kStageFunctions = std::to_array<rex::GuestFunctionRecord>({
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
});

}  // namespace qf
