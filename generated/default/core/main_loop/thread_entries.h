// Entries of the threads the session and QoS layers start with ThreadStart (the sound thread is in
// core/sound, the text-verification thread in core/services, the unpack workers in core/files).
// Each takes the thread parameter and answers the thread's exit code.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;

uint32_t SessionWorkerThread(Guest g, uint32_t parameter);  // guest 0x82430B28
uint32_t QosWorkerThread(Guest g, uint32_t parameter);      // guest 0x824336B8

}  // namespace qf
