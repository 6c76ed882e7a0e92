// Function-table entries of the controller layer: pad records, input listeners, player slots, the
// synchronised-input records' readers and setters, and the sequence recognisers' patterns.
#pragma once

#include <array>

#include "core/input/input.h"
#include "core/input/input_listener.h"
#include "core/input/player_slots.h"
#include "core/input/sequence_records.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kInputFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kIsPadConnectedEntry, IsPadConnected),
    QF_ENTRY(0x82419DB0, ResetSessionMembership),
    QF_ENTRY(0x82419E30, SetSlotUserWord),
    QF_ENTRY(0x82419E78, GetMembershipEndFlag),
    QF_ENTRY(0x82419E98, MemberLanguagesDiffer),
    QF_ENTRY(0x82419F80, ResetPlayOrder),
    QF_ENTRY(0x8241A088, SetPlayOrder),
    QF_ENTRY(0x8241A170, GetPlayOrderEntry),
    QF_ENTRY(kSyncInputInitEntry, SyncInputInit),
    QF_ENTRY(kGetPadRecordEntry, GetPadRecord),
    QF_ENTRY(0x8241B950, SetInputDelayDefault),
    QF_ENTRY(0x8241BBA8, PadRecordClear),
    QF_ENTRY(0x8241BBC8, InputListener::FetchPadState),
    QF_ENTRY(0x8241BD60, InputListener::StepVibration),
    QF_ENTRY(0x8241BF18, FloatPairBlockSet),
    QF_ENTRY(0x8241BF38, FloatPairBlockReset),
    QF_ENTRY(0x8241D5E8, InputListener::BindActions),
    QF_ENTRY(0x8241D820, InputListener::Construct),
    QF_ENTRY(0x8241D8E8, InputListener::Destruct),
    QF_ENTRY(0x8241DA00, InputListener::SetActive),
    QF_ENTRY(0x8241DA78, InputListener::Update),
    QF_ENTRY(0x8241ED88, SequencePattern01),
    QF_ENTRY(0x8241EF90, SequencePattern02),
    QF_ENTRY(0x8241F198, SequencePattern03),
    QF_ENTRY(0x8241F3A0, SequencePattern04),
    QF_ENTRY(0x8241F520, SequencePattern05),
    QF_ENTRY(0x8241F6A0, SequencePattern06),
    QF_ENTRY(0x8241F8F8, SequencePattern07),
    QF_ENTRY(0x8241FB78, SequencePattern08),
    QF_ENTRY(0x8241FDC0, SequencePattern09),
    QF_ENTRY(0x8241FF90, SequencePattern10),
    QF_ENTRY(0x824201E0, SequencePattern11),
    QF_ENTRY(0x82420370, SequencePattern12),
    QF_ENTRY(0x82420500, SequencePattern13),
    QF_ENTRY(0x82420750, SequencePattern14),
});

}  // namespace qf
