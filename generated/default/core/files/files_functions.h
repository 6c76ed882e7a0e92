// Function-table entries of file loading (the asynchronous loader, packed-resource bundles, the LZ
// unpacker, the named-buffer cache and its workers, loaded files and the file set): the routines
// that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/files/async_file_loader.h"
#include "core/files/file_loading.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/resource_set.h"
#include "core/files/unpack_workers.h"
#include "core/files/xpr2_bundle.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kFilesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kInitAsyncFileLoaderEntry, InitAsyncFileLoader),
    QF_ENTRY(kDestroyAsyncFileLoaderEntry, DestroyAsyncFileLoader),
    QF_ENTRY(0x82422FB0, Xpr2Bundle::Construct),
    QF_ENTRY(0x82422FD8, Xpr2Bundle::FindResource),
    QF_ENTRY(0x82423070, Xpr2Bundle::Destroy),
    QF_ENTRY(0x82423120, Xpr2Bundle::Destruct),
    QF_ENTRY(0x82423128, Xpr2Bundle::CreateFromMemory),
    QF_ENTRY(kLzUnpackEntry, LzUnpack),
    QF_ENTRY(kUnpackToGpuMemoryEntry, UnpackToGpuMemory),
    QF_ENTRY(0x8242AED0, StartUnpackWorkers),
    QF_ENTRY(0x8242ABE8, UnpackWorkerThread),
    QF_ENTRY(0x8242ACE0, UnpackWorkerThread1),
    QF_ENTRY(0x8242ADD8, UnpackWorkerThread2),
    QF_ENTRY(0x8242A840, NamedBufferCacheClearBusy),
    QF_ENTRY(0x8242A850, NamedBufferCacheSetBusy),
    QF_ENTRY(0x8242A860, UnpackWorkersIdle),
    QF_ENTRY(0x8242A898, NamedBufferCacheAllLoaded),
    QF_ENTRY(0x8242A8E0, NamedBufferCacheCountFree),
    QF_ENTRY(0x8242A958, NamedBufferCacheFind),
    QF_ENTRY(0x8242B0A0, NamedBufferCacheFreeAll),
    QF_ENTRY(0x8242B128, NamedBufferCacheTake),
    QF_ENTRY(0x8242B1B0, NamedBufferCacheLoad),
    QF_ENTRY(0x828ED678, InitNamedBufferNames),
    QF_ENTRY(kDestroyNamedBufferNamesEntry, DestroyNamedBufferNames),
    QF_ENTRY(0x82499118, ResourceSet::SetAllFlags),
    QF_ENTRY(0x8249AE70, ResourceSet::SetFileFlag),
    QF_ENTRY(0x8249AF18, ResourceSet::SecondFileNameEquals),
    QF_ENTRY(0x8249AF48, ResourceSet::MainFileNameEquals),
    QF_ENTRY(0x8249AF78, ResourceSet::FindFileData),
    QF_ENTRY(0x8249B020, ResourceSet::HasFile),
    QF_ENTRY(0x8249B2A8, ReleaseLoadRequestSlot),
    QF_ENTRY(0x8249B968, ResourceSet::Clear),
    QF_ENTRY(0x8249BC78, LoadRequest::Construct),
    QF_ENTRY(0x8249C128, ResourceSet::SetSecondFileData),
    QF_ENTRY(0x8249C180, ResourceSet::AddFileData),
    QF_ENTRY(0x8249C1D8, ResourceSet::SetSecondFile),
    QF_ENTRY(0x8249C248, ResourceSet::SetMainFile),
    QF_ENTRY(0x8249C2B8, ResourceSet::AddCachedFile),
    QF_ENTRY(0x8249C3D0, ResourceSet::AddComposedSecondFile),
    QF_ENTRY(0x8249C4B0, ResourceSet::AddComposedFile),
});

}  // namespace qf
