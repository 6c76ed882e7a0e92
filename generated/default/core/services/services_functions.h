// Function-table entries of the shared services (countdown slots, sequence recognisers, state
// latch, start-up platform set-up and the language word, the platform frame step and the award
// queue, text verification, stopwatch, primary random access and block checksum, vector setters,
// string routines): the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/main_loop/exit_to_dashboard.h"
#include "core/services/award_queue.h"
#include "core/services/guest_containers.h"
#include "core/services/platform_services.h"
#include "core/services/primary_random.h"
#include "core/services/sequence_records.h"
#include "core/services/shared_bodies.h"
#include "core/services/state_latch.h"
#include "core/services/string_routines.h"
#include "core/services/text_verify.h"
#include "core/services/timed_callback_slot.h"
#include "core/services/vector_routines.h"
#include "core/services/vector_setters.h"
#include "rex/ppc/function_table.h"

namespace qf {

// Pairs guest code addresses with the host routines that stand in for them, so that a call by
// address can be led to the matching function. Rows follow subject more than address: the first is
// 0x8243B0F8 and the next 0x8241ED88, so a reader of the table must not take it as sorted. Where a
// header names an entry address, as for the stopwatch, the row uses that constant and the two stay
// in step; the other rows carry the address as a literal. The array takes its length from the
// rows, so adding one needs no count changed.
inline constexpr auto kServicesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8243B0F8, CountdownTick),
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
    QF_ENTRY(kStateLatchInitEntry, StateLatchInit),
    QF_ENTRY(kStateLatchCommitEntry, StateLatchCommit),
    QF_ENTRY(0x82429C88, PlatformOverlaysCreate),
    QF_ENTRY(0x82429CB0, PlatformFrameUpdate),
    QF_ENTRY(0x82429CD8, PlatformOverlaysDraw),
    QF_ENTRY(0x82429D00, DebugHooksStep),
    QF_ENTRY(kGetLanguageIndexEntry, GetLanguageIndex),
    QF_RAW_ENTRY(0x82429D48, GetRegionAndLanguageThunk),
    QF_ENTRY(0x82429D50, XGetGameRegion),
    QF_ENTRY(0x82429D58, ExitToDashboard),
    QF_ENTRY(0x82429E80, SelectLanguageFromSystem),
    QF_ENTRY(0x82429F58, ShowAchievementsForActivePad),
    QF_ENTRY(0x82429FA8, IsSystemUiBusyThunk),
    QF_ENTRY(0x82429FB0, AwardQueueInit),
    QF_ENTRY(0x8242A030, AwardQueueClear),
    QF_ENTRY(0x8242A040, VectorFreeStorage),
    QF_ENTRY(0x8242A088, AwardListPopFront),
    QF_ENTRY(0x8242A0E8, AwardListPushBack),
    QF_ENTRY(0x8242A190, AwardQueueAdd),
    QF_ENTRY(0x8242A1DC, AwardEmptyFunction),
    QF_ENTRY(0x8242A1E0, QueueAwardKind0),
    QF_ENTRY(0x8242A268, QueueAwardKind1),
    QF_ENTRY(0x8242A2F0, QueueAwardKind2),
    QF_ENTRY(0x8242A378, AwardQueueStep),
    QF_ENTRY(0x82427D28, TextVerifyInit),
    QF_ENTRY(kTextVerifyThreadEntry, TextVerifyThread),
    QF_ENTRY(0x82427EB0, TextVerifyFinish),
    QF_ENTRY(0x82427F30, TextVerifyPoll),
    QF_ENTRY(0x82427F90, TextVerifyPassed),
    QF_ENTRY(0x82428020, TextVerifyStart),
    QF_ENTRY(kStopwatchStartEntry, StopwatchStart),
    QF_ENTRY(kStopwatchStopEntry, StopwatchStop),
    QF_ENTRY(kStopwatchReadEntry, StopwatchRead),
    QF_ENTRY(kStopwatchSecondsEntry, StopwatchSeconds),
    QF_ENTRY(kSet2FloatsEntry, Set2Floats),
    QF_RAW_ENTRY(kSetVec2DefaultEntry, SetVec2DefaultEntry),
    QF_ENTRY(0x82418EA0, MatrixIdentityReturn),
    QF_ENTRY(0x82429D68, ComputeBlockChecksum),
    QF_ENTRY(0x82429E70, PrimaryRandomTimeSeed),
    QF_ENTRY(0x82429F28, SetPrimaryRandomSeed),
    QF_ENTRY(0x82429F38, RandomBelowPrimary),
    QF_ENTRY(0x82429F48, RandomFloatPrimary),
    QF_ENTRY(0x8242A730, Set3Floats),
    QF_ENTRY(0x82424300, OrderedMapInit),
    QF_ENTRY(0x82424A10, OrderedMapEraseRange),
    QF_ENTRY(0x8242A740, SetPackedColour),
    QF_ENTRY(0x8242A758, Set4Floats),
    QF_ENTRY(0x8242A770, LerpFloat),
    QF_ENTRY(0x8242A790, LerpVec3),
    QF_ENTRY(0x8242A7E0, LerpVec4),
    QF_ENTRY(0x82427DA0, StringsEqual),
    QF_ENTRY(0x824286B8, AppendGroupedNumber),
    QF_ENTRY(0x82428850, AppendFrameCountAsTime),
    QF_ENTRY(0x824288D0, MultiByteToWideString),
    QF_ENTRY(0x8257A118, ReturnConstant7),
});

}  // namespace qf
