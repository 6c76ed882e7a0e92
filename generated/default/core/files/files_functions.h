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
#include "rex/ppc/routine.h"

namespace qf {

// std::to_array takes the length from the list, so a new entry needs no count changed. An entry
// gives only the routine's name; for the asynchronous loader, the guest address stands in the
// QF_ROUTINE declaration in its header. Functions declared there without QF_ROUTINE, such as
// FileLoaderTakeData and FileLoaderClearRequests, have no entry. The entries are not in address
// order: InitAsyncFileLoader at 0x828ED380 comes before FileLoaderAddRequest at 0x82416A38, so a
// search that needs sorted addresses must sort them first. Being inline, the table is one object
// however many source files include this header.
inline constexpr auto kFilesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(InitAsyncFileLoader),
    QF_ROUTINE_ENTRY(DestroyAsyncFileLoader),
    QF_ROUTINE_ENTRY(FileLoaderAddRequest),
    QF_ROUTINE_ENTRY(FileLoaderIsReady),
    QF_ROUTINE_ENTRY(FileLoaderSetCancel),
    QF_ROUTINE_ENTRY(FileLoaderGetFlagA),
    QF_ROUTINE_ENTRY(FileLoaderListRequests),
    QF_ROUTINE_ENTRY(Xpr2Bundle::Construct),
    QF_ROUTINE_ENTRY(Xpr2Bundle::FindResource),
    QF_ROUTINE_ENTRY(Xpr2Bundle::Destroy),
    QF_ROUTINE_ENTRY(Xpr2Bundle::Destruct),
    QF_ROUTINE_ENTRY(Xpr2Bundle::CreateFromMemory),
    QF_ROUTINE_ENTRY(LzUnpack),
    QF_ROUTINE_ENTRY(UnpackToGpuMemory),
    QF_ROUTINE_ENTRY(StartUnpackWorkers),
    QF_ROUTINE_ENTRY(UnpackWorkerThread),
    QF_ROUTINE_ENTRY(UnpackWorkerThread1),
    QF_ROUTINE_ENTRY(UnpackWorkerThread2),
    QF_ROUTINE_ENTRY(NamedBufferCacheClearBusy),
    QF_ROUTINE_ENTRY(NamedBufferCacheSetBusy),
    QF_ROUTINE_ENTRY(UnpackWorkersIdle),
    QF_ROUTINE_ENTRY(NamedBufferCacheAllLoaded),
    QF_ROUTINE_ENTRY(NamedBufferCacheCountFree),
    QF_ROUTINE_ENTRY(NamedBufferCacheFind),
    QF_ROUTINE_ENTRY(NamedBufferCacheFreeAll),
    QF_ROUTINE_ENTRY(NamedBufferCacheTake),
    QF_ROUTINE_ENTRY(NamedBufferCacheLoad),
    QF_ROUTINE_ENTRY(InitNamedBufferNames),
    QF_ROUTINE_ENTRY(DestroyNamedBufferNames),
    QF_ROUTINE_ENTRY(ResourceSet::SetAllFlags),
    QF_ROUTINE_ENTRY(ResourceSet::SetFileFlag),
    QF_ROUTINE_ENTRY(ResourceSet::SecondFileNameEquals),
    QF_ROUTINE_ENTRY(ResourceSet::MainFileNameEquals),
    QF_ROUTINE_ENTRY(ResourceSet::FindFileData),
    QF_ROUTINE_ENTRY(ResourceSet::HasFile),
    QF_ROUTINE_ENTRY(ReleaseLoadRequestSlot),
    QF_ROUTINE_ENTRY(ResourceSet::Clear),
    QF_ROUTINE_ENTRY(LoadRequest::Construct),
    QF_ROUTINE_ENTRY(ResourceSet::SetSecondFileData),
    QF_ROUTINE_ENTRY(ResourceSet::AddFileData),
    QF_ROUTINE_ENTRY(ResourceSet::SetSecondFile),
    QF_ROUTINE_ENTRY(ResourceSet::SetMainFile),
    QF_ROUTINE_ENTRY(ResourceSet::AddCachedFile),
    QF_ROUTINE_ENTRY(ResourceSet::AddComposedSecondFile),
    QF_ROUTINE_ENTRY(ResourceSet::AddComposedFile),
});

}  // namespace qf
