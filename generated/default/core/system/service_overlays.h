// The console services layer's two overlays (the save and load indicator, the session notice)
// and the session layer's start-up, as the start-up and the frame's platform steps reach them.
// The overlays are declared here (storage_indicator.cpp, session_notice_overlay.cpp); the session
// layer, not built yet, is reached by its address.
#pragma once

#include "core/session/session_layer.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

void CreateStorageIndicator(Guest g);
void CreateSessionNoticeOverlay(Guest g);
void UpdateStorageIndicator(Guest g);
void UpdateSessionNoticeOverlay(Guest g);

}  // namespace qf
