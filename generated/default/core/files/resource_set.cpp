/*
 * Wraps loaded file data in records that own it, and keeps them in a pack's two single slots and
 * its vector. Data comes from the asynchronous loader, the named-buffer cache, a synchronous read
 * followed by unpacking, or straight from the caller. Replacing a slot or clearing the set sends
 * the old record through ReleaseLoadRequestSlot, which defers the free of its data but deletes the
 * record at once. The flag in each record decides whether Clear drops it, so it has to be set
 * before that call.
 */
#include "quillfang_pch.h"

#include "core/files/resource_set.h"

#include "core/drawing/frame_begin.h"
#include "core/files/async_file_loader.h"
#include "core/files/file_loading.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/text/string_routines.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_string.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kName = offsetof(LoadRequest, name);
constexpr uint32_t kSecondFile = offsetof(ResourcePackHandle, secondFile);
constexpr uint32_t kMainFile = offsetof(ResourcePackHandle, mainFile);
// The vector is addressed by its first word, so filesFirst, filesLast and filesEnd must stay
// adjacent and in this order.
constexpr uint32_t kFiles = offsetof(ResourcePackHandle, filesFirst);

// Whether the record `r` (0: none) is named `name`.
bool NameIs(Guest g, GuestAddr r, GuestAddr name) {
  return r && StringsEqual(g, stl::String::Data(g, r + kName), name);
}

// The slot of the first record of the vector named `name`, or 0.
GuestAddr FindInFiles(Guest g, GuestAddr pack, GuestAddr name) {
  // The answer is the address of a 4-byte entry, not the record; callers read through it once
  // more. An append may move the entries, so it must not be kept across one.
  const auto& p = g.ref<ResourcePackHandle>(pack);
  for (GuestAddr e = p.filesFirst; e < p.filesLast; e += 4) {
    if (NameIs(g, g.u32(e), name)) return e;
  }
  return 0;
}

// Appends a new record {data, name}; a record the vector cannot take is released again.
void AppendFile(Guest g, GuestAddr pack, GuestAddr data, GuestAddr name) {
  GuestAddr r = NewLoadRequest(g, data, name);
  // Nothing to clean up here: NewLoadRequest has already handed the data to the deferred free.
  if (!r) return;
  if (!stl::VectorAppendWord(g, pack + kFiles, r)) {
    rex::GuestStackFrame frame(g, 4);
    // The release routine takes the address of a slot in guest memory, so the orphaned record gets
    // a temporary one on the guest stack.
    g.set_u32(frame.addr(), r);
    ReleaseLoadRequestSlot(g, frame.addr());
  }
}

void ReplaceSlot(Guest g, GuestAddr slot, GuestAddr data, GuestAddr name) {
  // The old record goes first, so `name` must not point into its text, which is freed before the
  // new record copies it. If the new record cannot be made, the slot ends up 0.
  ReleaseLoadRequestSlot(g, slot);
  g.set_u32(slot, NewLoadRequest(g, data, name));
}

// Reads "<name><suffix>" with LoadFileSync and unpacks it; 0 when it cannot be had.
GuestAddr LoadComposedFile(Guest g, GuestAddr name) {
  stl::LocalString<stl::String> local(g);
  GuestAddr path = local.addr();
  GuestAddr data = 0;
  if (stl::String::Assign(g, path, name, crt::Strlen(g, name)) &&
      stl::String::Append(g, path, kComposedFileSuffix, 1)) {
    if (GuestAddr packed = LoadFileSync(g, stl::String::Data(g, path), 0, kMemoryKindGpu)) {
      data = UnpackToGpuMemory(g, packed);
      // UnpackToGpuMemory leaves its input alone, so the packed block is freed here whether or not
      // unpacking worked. It needs no deferral, as only the unpacker has read it.
      FreeMemoryOfKind(g, packed, kMemoryKindGpu);
    }
  } else {
    rex::FileLog().error("no memory for the path of \"{}\"",
                         rex::QuoteForLog(ReadGuestString(g.base, name, 256)));
  }
  return data;
}

}  // namespace

GuestAddr LoadRequest::Construct(Guest g, GuestAddr memory, GuestAddr data, GuestAddr name) {
  // `memory` is raw, so the string has to be constructed before anything is assigned to it.
  stl::String::Construct(g, memory + kName);
  g.ref<LoadRequest>(memory).data = data;
  if (name && !stl::String::Assign(g, memory + kName, name, crt::Strlen(g, name))) {
    rex::FileLog().error("no memory for the name \"{}\" of a loaded file",
                         rex::QuoteForLog(ReadGuestString(g.base, name, 256)));
  }
  g.ref<LoadRequest>(memory).releaseOnClear = 1;
  return memory;
}

GuestAddr NewLoadRequest(Guest g, GuestAddr data, GuestAddr name) {
  GuestAddr memory = crt::OperatorNew(g, sizeof(LoadRequest));
  if (!memory) {
    rex::FileLog().error(
        "no memory for the record of loaded file \"{}\"; its data is freed",
        rex::QuoteForLog(name ? ReadGuestString(g.base, name, 256) : std::string()));
    if (data) {
      rex::GuestStackFrame frame(g, 4);
      // DeferFreeGpuBlock takes the address of a word holding the block; with no record to hold
      // it, a guest stack word serves.
      g.set_u32(frame.addr(), data);
      DeferFreeGpuBlock(g, frame.addr());
    }
    return 0;
  }
  return LoadRequest::Construct(g, memory, data, name);
}

void ReleaseLoadRequestSlot(Guest g, GuestAddr slot) {
  if (GuestAddr r = g.u32(slot)) {
    // `data` is the record's first field, so the record's address is also the address of the word
    // holding the block. This has to come before the record is deleted.
    DeferFreeGpuBlock(g, r);
    stl::String::Destruct(g, r + kName);
    crt::OperatorDelete(g, r);
  }
  g.set_u32(slot, 0);
}

void ResourceSet::SetMainFile(Guest g, GuestAddr pack, GuestAddr name) {
  if (GuestAddr data = FileLoaderTakeData(g, name)) ReplaceSlot(g, pack + kMainFile, data, name);
}

void ResourceSet::SetSecondFile(Guest g, GuestAddr pack, GuestAddr name) {
  if (GuestAddr data = FileLoaderTakeData(g, name)) ReplaceSlot(g, pack + kSecondFile, data, name);
}

void ResourceSet::SetSecondFileData(Guest g, GuestAddr pack, GuestAddr data, GuestAddr name) {
  ReplaceSlot(g, pack + kSecondFile, data, name);
}

void ResourceSet::AddComposedFile(Guest g, GuestAddr pack, GuestAddr name) {
  if (!name || MainFileNameEquals(g, pack, name)) return;
  GuestAddr data = LoadComposedFile(g, name);
  // A failed load still replaces the slot: the old file is gone and the new name is held with data
  // 0. The name test above then matches, so asking again for the same file does not retry it.
  ReplaceSlot(g, pack + kMainFile, data, name);
}

void ResourceSet::AddComposedSecondFile(Guest g, GuestAddr pack, GuestAddr name) {
  if (!name || SecondFileNameEquals(g, pack, name)) return;
  SetSecondFileData(g, pack, LoadComposedFile(g, name), name);
}

uint32_t ResourceSet::MainFileNameEquals(Guest g, GuestAddr pack, GuestAddr name) {
  return NameIs(g, g.ref<ResourcePackHandle>(pack).mainFile, name);
}

uint32_t ResourceSet::SecondFileNameEquals(Guest g, GuestAddr pack, GuestAddr name) {
  return NameIs(g, g.ref<ResourcePackHandle>(pack).secondFile, name);
}

void ResourceSet::AddCachedFile(Guest g, GuestAddr pack, GuestAddr name) {
  // Taking frees the cache record and moves the block to the new one. A pending buffer yields 0
  // and changes nothing, so the call can be repeated until the data is there.
  if (GuestAddr data = NamedBufferCacheTake(g, name)) AppendFile(g, pack, data, name);
}

void ResourceSet::AddFileData(Guest g, GuestAddr pack, GuestAddr data, GuestAddr name) {
  // A name already in the vector is not looked for: a second record is appended behind the first,
  // and lookups keep answering the first.
  AppendFile(g, pack, data, name);
}

uint32_t ResourceSet::HasFile(Guest g, GuestAddr pack, GuestAddr name) {
  return FindInFiles(g, pack, name) != 0;
}

GuestAddr ResourceSet::FindFileData(Guest g, GuestAddr pack, GuestAddr name) {
  GuestAddr e = FindInFiles(g, pack, name);
  // 0 means either no such record or a record whose data is 0; HasFile tells the two apart.
  return e ? GuestAddr(g.ref<LoadRequest>(g.u32(e)).data) : 0;
}

void ResourceSet::SetFileFlag(Guest g, GuestAddr pack, GuestAddr name, uint8_t flag) {
  // Reaches only the vector's first match; the main and second file change their flags through
  // SetAllFlags.
  if (GuestAddr e = FindInFiles(g, pack, name)) g.ref<LoadRequest>(g.u32(e)).releaseOnClear = flag;
}

void ResourceSet::SetAllFlags(Guest g, GuestAddr pack, uint8_t flag) {
  const auto& p = g.ref<ResourcePackHandle>(pack);
  if (p.secondFile) g.ref<LoadRequest>(p.secondFile).releaseOnClear = flag;
  if (p.mainFile) g.ref<LoadRequest>(p.mainFile).releaseOnClear = flag;
  for (GuestAddr e = p.filesFirst; e < p.filesLast; e += 4) {
    g.ref<LoadRequest>(g.u32(e)).releaseOnClear = flag;
  }
}

void ResourceSet::Clear(Guest g, GuestAddr pack) {
  auto& p = g.ref<ResourcePackHandle>(pack);
  if (p.secondFile && g.ref<LoadRequest>(p.secondFile).releaseOnClear) {
    ReleaseLoadRequestSlot(g, pack + kSecondFile);
  }
  if (p.mainFile && g.ref<LoadRequest>(p.mainFile).releaseOnClear) {
    ReleaseLoadRequestSlot(g, pack + kMainFile);
  }
  // The kept records move to the front in their order; compacting in place needs no memory, so a
  // clear can never lose a record it keeps.
  GuestAddr kept = p.filesFirst;
  // With flags 1, 0, 1, 0 the first and third records are released, the second moves to entry 0
  // and the fourth to entry 1, and filesLast becomes filesFirst + 8.
  for (GuestAddr e = p.filesFirst; e < p.filesLast; e += 4) {
    GuestAddr r = g.u32(e);
    if (g.ref<LoadRequest>(r).releaseOnClear) {
      ReleaseLoadRequestSlot(g, e);
    } else {
      // `kept` never passes `e`, so this overwrites only an entry already dealt with, or the same
      // one with its own value.
      g.set_u32(kept, r);
      kept += 4;
    }
  }
  // Only the end moves; the vector keeps its storage for later appends.
  p.filesLast = kept;
}

}  // namespace qf
