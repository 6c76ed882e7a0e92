/*
 * Defines the storage indicator's create and update routines through QF_PLACEHOLDER.
 */
#include "quillfang_pch.h"

#include "core/system/service_overlays.h"

namespace qf {

QF_PLACEHOLDER(void, CreateStorageIndicator, Guest g)
QF_PLACEHOLDER(void, UpdateStorageIndicator, Guest g)

}  // namespace qf
