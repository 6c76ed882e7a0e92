// Entries of the threads the game starts with ThreadStart, owned by the sound front-end, the text
// verification and the session and QoS layers (the unpack workers are in core/files). Each takes
// the thread parameter and answers the thread's exit code.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;

uint32_t SoundThread(Guest g, uint32_t parameter);          // guest 0x824251C0
uint32_t TextVerifyThread(Guest g, uint32_t parameter);     // guest 0x82427DF0
uint32_t SessionWorkerThread(Guest g, uint32_t parameter);  // guest 0x82430B28
uint32_t QosWorkerThread(Guest g, uint32_t parameter);      // guest 0x824336B8

}  // namespace qf
