// Function-table entries of file loading (the asynchronous loader, packed-resource bundles, the
// named-buffer cache): the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/files/async_file_loader.h"
#include "core/files/file_loading.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/strings_equal.h"
#include "core/files/xpr2_bundle.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kFilesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kInitAsyncFileLoaderEntry, InitAsyncFileLoader),
    QF_ENTRY(kDestroyAsyncFileLoaderEntry, DestroyAsyncFileLoader),
    QF_ENTRY(0x82422FB0, Xpr2BundleConstruct),
    QF_ENTRY(kXpr2BundleFindResourceEntry, Xpr2BundleFindResource),
    QF_ENTRY(kNamedBufferCacheCountFreeEntry, NamedBufferCacheCountFree),
});

}  // namespace qf
