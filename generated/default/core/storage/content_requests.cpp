#include "core/storage/content_requests.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(uint32_t, RequestContentSaveEntry, Guest g, GuestAddr name, GuestAddr display_name,
               GuestAddr data, uint32_t size)
QF_PLACEHOLDER(uint32_t, RequestContentLoad, Guest g, GuestAddr name, GuestAddr destination,
               uint32_t capacity)
QF_PLACEHOLDER(uint32_t, RequestContentDelete, Guest g, GuestAddr name)

}  // namespace qf
