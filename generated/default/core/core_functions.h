// Function-table entries of the core folder (main loop, frame services, handles and sound, global
// records, input and console services, scene framework, static initialisers): the routines that
// guest data reaches by address.
#pragma once

#include <array>

#include "core/async_file_loader.h"
#include "core/sequence_records.h"
#include "core/thread_entries.h"
#include "core/timed_callback_slot.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kCoreFunctions = std::to_array<rex::GuestFunctionRecord>({
    // The tick routine of the default countdown callback table.
    QF_ENTRY(0x8243B0F8, CountdownTick),
    // Pattern machines of the sequence recogniser, first entries of the image's virtual tables.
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
    // Entries of the threads started through ThreadStart.
    QF_ENTRY(0x824251C0, SoundThread),
    QF_ENTRY(0x8242ABE8, UnpackWorkerThread),
    QF_ENTRY(0x8242ACE0, UnpackWorkerThread1),
    QF_ENTRY(0x8242ADD8, UnpackWorkerThread2),
    QF_ENTRY(0x82427DF0, TextVerifyThread),
    QF_ENTRY(0x82430B28, SessionWorkerThread),
    QF_ENTRY(0x824336B8, QosWorkerThread),
    // The asynchronous loader's global initialiser and the exit-time destructor it registers.
    QF_ENTRY(kInitAsyncFileLoaderEntry, InitAsyncFileLoader),
    QF_ENTRY(kDestroyAsyncFileLoaderEntry, DestroyAsyncFileLoader),
});

}  // namespace qf
