#include "quillfang_pch.h"

#include "core/system/service_overlays.h"

namespace qf {

QF_PLACEHOLDER(void, CreateSessionNoticeOverlay, Guest g)
QF_PLACEHOLDER(void, UpdateSessionNoticeOverlay, Guest g)

}  // namespace qf
