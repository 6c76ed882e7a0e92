/*
 * Defines the session and QoS worker entries through the placeholder macro.
 */
#include "core/main_loop/thread_entries.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(uint32_t, SessionWorkerThread, Guest g, uint32_t parameter)
QF_PLACEHOLDER(uint32_t, QosWorkerThread, Guest g, uint32_t parameter)

}  // namespace qf
