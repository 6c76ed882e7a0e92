// Function-table entries of the controller layer: pad records, input listeners, player slots, the
// synchronised-input records' readers and setters, and the sequence recognisers' patterns.
#pragma once

#include <array>

#include "core/input/input.h"
#include "core/input/input_listener.h"
#include "core/input/player_slots.h"
#include "core/input/sequence_records.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kInputRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(IsPadConnected),
    QF_ROUTINE_ENTRY(ResetSessionMembership),
    QF_ROUTINE_ENTRY(SetSlotUserWord),
    QF_ROUTINE_ENTRY(GetMembershipEndFlag),
    QF_ROUTINE_ENTRY(MemberLanguagesDiffer),
    QF_ROUTINE_ENTRY(ResetPlayOrder),
    QF_ROUTINE_ENTRY(SetPlayOrder),
    QF_ROUTINE_ENTRY(GetPlayOrderEntry),
    QF_ROUTINE_ENTRY(SyncInputInit),
    QF_ROUTINE_ENTRY(GetPadRecord),
    QF_ROUTINE_ENTRY(SetInputDelayDefault),
    QF_ROUTINE_ENTRY(PadRecordClear),
    QF_ROUTINE_ENTRY(InputListener::FetchPadState),
    QF_ROUTINE_ENTRY(InputListener::StepVibration),
    QF_ROUTINE_ENTRY(FloatPairBlockSet),
    QF_ROUTINE_ENTRY(FloatPairBlockReset),
    QF_ROUTINE_ENTRY(InputListener::BindActions),
    QF_ROUTINE_ENTRY(InputListener::Construct),
    QF_ROUTINE_ENTRY(InputListener::Destruct),
    QF_ROUTINE_ENTRY(InputListener::SetActive),
    QF_ROUTINE_ENTRY(InputListener::Update),
    QF_ROUTINE_ENTRY(SetSequenceKindByte),
    QF_ROUTINE_ENTRY(SequenceTimerReset),
    QF_ROUTINE_ENTRY(StepSequenceRecordA),
    QF_ROUTINE_ENTRY(SequenceArmByKind),
    QF_ROUTINE_ENTRY(LatchRecordInit),
    QF_ROUTINE_ENTRY(ClearSequenceWords),
    QF_ROUTINE_ENTRY(StepSequenceRecordC),
    QF_ROUTINE_ENTRY(StepSequenceRecordB),
    QF_ROUTINE_ENTRY(SequenceInit),
    QF_ROUTINE_ENTRY(InitTripleCallbackRecord),
    QF_ROUTINE_ENTRY(SequenceTimer::Construct),
});

// Joins the routines above with entries generated from the rows of kSequencePatterns, so a new
// pattern row reaches this list without an entry being written by hand.
inline constexpr auto kInputFunctions = rex::JoinFunctionLists(
    kInputRoutines, rex::RowEntries<sequence::PatternRow, sequence::kSequencePatterns>());

// Holds pointers, not copies, so each class table named here must be an object with static storage
// for the array to stay a constant expression.
inline constexpr auto kInputClassTables = std::to_array<const rex::ClassTable*>({
    &kInputListenerClass,
    &kSequenceTimerClass,
});

}  // namespace qf
