/*
 * Loads the resource packs into one handle record and hands out addresses inside them. The
 * language pack is read synchronously; the main pack and both member packs come through a state
 * machine that is stepped until it has to wait, and that unpacks the main pack while the member
 * packs are being read. Each pack enters its slot through InstallPack, which checks the directory
 * first, and the lookups build on that check. Lookups give 0 for an empty slot, so callers must
 * expect 0 until loading has finished and again after FreeLoadedResources.
 */
#include "quillfang_pch.h"

#include "core/packs/resource_pack.h"

#include <string>
#include <utility>

#include "core/composition/sprite_blur.h"
#include "core/drawing/frame_begin.h"
#include "core/files/async_file_loader.h"
#include "core/files/file_loading.h"
#include "core/files/loaded_extent.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/unpack_workers.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/system/platform_services.h"
#include "core/timing/state_latch.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf {
namespace {

using Handle = ResourcePackHandle;

constexpr uint32_t kMainPackSlot = offsetof(Handle, mainPack);
constexpr uint32_t kLanguagePackSlot = offsetof(Handle, languagePack);
constexpr uint32_t kMemberPackSlot = offsetof(Handle, memberPack);
constexpr uint32_t kMemberPackMode1Slot = offsetof(Handle, memberPackMode1);
constexpr uint32_t kLatch = offsetof(Handle, loaderState);
constexpr uint32_t kNameLimit = 256;

// The data word of the LoadRequest a slot word names; 0 for an empty slot.
GuestAddr RequestData(Guest g, GuestAddr request) {
  // A request may itself hold data 0, as after a failed language pack read, so callers test the
  // result and not the slot word.
  return request ? GuestAddr(g.ref<LoadRequest>(request).data) : 0;
}

std::string Text(Guest g, GuestAddr text, uint32_t limit = kNameLimit) {
  return text ? ReadGuestString(g.base, text, limit) : std::string();
}

// What is wrong with the first `entries` directory entries of the pack at `base` (`size` bytes),
// or null when each names a block inside the pack, on a word boundary (blocks are read as words
// and records); with `members`, each block must also hold a packed blob, header and stream, that
// ends inside the pack.
const char* DirectoryFault(Guest g, GuestAddr base, uint32_t size, uint32_t entries, bool members) {
  // Entry 0 counts towards the length but is not checked below. For 55 members the pack needs 32 *
  // 56 = 1792 bytes, for 154 main-pack blocks 32 * 155 = 4960. The product is taken in 64 bits so
  // that it cannot wrap.
  if (uint64_t(size) < uint64_t(kPackDirectoryEntrySize) * (entries + 1)) {
    return "is shorter than its directory";
  }
  for (uint32_t n = 1; n <= entries; ++n) {
    uint32_t offset = g.u32(base + kPackDirectoryEntrySize * uint32_t(n));
    if (offset >= size) return "points outside itself";
    if (offset % 4 != 0) return "has a block off a word boundary";
    // The word at +4 of a blob is its stream length. The header test must come first: it keeps
    // size - offset - kPackedBlobStream from wrapping below zero, which would let a huge length
    // pass.
    if (members && (size - offset < kPackedBlobStream ||
                    g.u32(base + offset + 4) > size - offset - kPackedBlobStream)) {
      return "holds a packed member that runs past its end";
    }
  }
  return nullptr;
}

// A pack that comes in: a new LoadRequest when its directory fits, otherwise the data goes to the
// deferred free and the slot stays empty.
void InstallPack(Guest g, GuestAddr slot, GuestAddr data, uint32_t size, GuestAddr name,
                 uint32_t entries, bool members) {
  // The old pack is released before the new one is judged, so a refused pack leaves no earlier one
  // behind. Data 0 skips the check and still gets a request, one that RequestData reads as no
  // pack.
  ReleaseLoadRequestSlot(g, slot);
  const char* fault = data ? DirectoryFault(g, data, size, entries, members) : nullptr;
  if (fault) {
    rex::FileLog().error("pack \"{}\" ({} bytes) {}; it is not used",
                         rex::QuoteForLog(Text(g, name)), size, fault);
    // DeferFreeGpuBlock takes the address of a word holding the block, so the data address needs a
    // guest stack slot for the call.
    rex::GuestStackFrame frame(g, 4);
    g.set_u32(frame.addr(), data);
    DeferFreeGpuBlock(g, frame.addr());
    return;
  }
  g.set_u32(slot, NewLoadRequest(g, data, name));
}

// Only the pending state is written; current stays as it is until the StateLatchCommit at the
// start of the next step. The 0 returned makes RunResourcePackLoader take that step at once.
uint32_t Advance(Guest g, GuestAddr record) {
  auto& latch = g.ref<Handle>(record).loaderState;
  latch.pending = int16_t(latch.current + 1);
  return 0;
}

}  // namespace

// The slot words are overwritten, not released, so the handle must own no packs when this runs;
// FreeLoadedResources is the routine that gives them back.
void InitResourcePackHandle(Guest g, GuestAddr record) {
  auto& h = g.ref<Handle>(record);
  h.mainPack = 0;
  h.languagePack = 0;
  h.memberPack = 0;
  h.memberPackMode1 = 0;
  h.secondFile = 0;
  h.mainFile = 0;
  // Empties the file list but keeps its storage. filesFirst is read here, so it must already hold
  // a valid address or 0.
  h.filesLast = uint32_t(h.filesFirst);
  h.mainPackSize = 0;
  StateLatchInit(g, record + kLatch, kPackWaitSound);
  h.packedMainPack = 0;
  h.ready = 0;
}

void LoadStartupResources(Guest g, GuestAddr record) {
  StopwatchStart(g);
  LoadLanguagePackFile(g, record);
  StopwatchStop(g);
}

void LoadLanguagePackFile(Guest g, GuestAddr record) {
  ReleaseLoadRequestSlot(g, record + kLanguagePackSlot);
  uint32_t language = GetLanguageIndex(g);
  // There are six names, indices 0 to 5; an index of 6 or more takes the name at index 1.
  if (language >= kLanguagePackNames.size()) language = 1;
  LoadFileIntoSlot(g, record, kLanguagePackNames[language]);
}

// Whatever the name, the file goes into the language pack slot. A failed read is logged and still
// passed on, so the slot then holds a request without data. With 0 entries to check, the pack need
// only be 32 bytes long.
void LoadFileIntoSlot(Guest g, GuestAddr record, GuestAddr name) {
  GuestAddr data;
  uint32_t size;
  {
    rex::GuestStackFrame frame(g, 4);
    g.set_u32(frame.addr(), 0);
    data = LoadFileSync(g, name, frame.addr(), kMemoryKindGpu);
    // The size must be read before the frame closes, since the word lives on the guest stack.
    size = g.u32(frame.addr());
  }
  if (!data)
    rex::FileLog().warn("language pack \"{}\" could not be read", rex::QuoteForLog(Text(g, name)));
  // Its readers take entries by numbers from the image and check each where they read it
  // (LoadedPackBlock); here the pack must at least hold its directory's header.
  InstallPack(g, record + kLanguagePackSlot, data, size, name, 0, false);
}

void RunResourcePackLoader(Guest g, GuestAddr record) {
  // Every state waits or advances, and the last one waits: the repeat ends within ten passes.
  StepUntilDone(rex::FileLog(), "the resource pack loader",
                [&] { return ResourcePackLoaderStep(g, record) != 0; });
}

// A state that starts work does so on its entry pass and returns 1, so its result is first polled
// on the next call. States without an entry branch can pass in the same run: once the sound is
// ready, kPackWaitSound advances and the main pack is requested at once.
uint32_t ResourcePackLoaderStep(Guest g, GuestAddr record) {
  StateLatchCommit(g, record + kLatch);
  auto& h = g.ref<Handle>(record);
  const bool entry = h.loaderState.changed != 0;
  const GuestAddr main_name = g.u32(kMainPackNameWord);
  const GuestAddr other_name = g.u32(kMemberPackNameWord);
  const GuestAddr mode1_name = g.u32(kMemberPackMode1NameWord);

  switch (int16_t(h.loaderState.current)) {
    case kPackWaitSound:
      if (!IsSoundReady(g)) return 1;
      return Advance(g, record);
    case kPackReadMain:
      if (entry) {
        FileLoaderAddRequest(g, main_name);
        return 1;
      }
      if (!FileLoaderIsReady(g, main_name)) return 1;
      return Advance(g, record);
    case kPackTakeMain:
      if (entry) {
        FileLoaderSetCancel(g, 1);
        return 1;
      }
      if (!FileLoaderGetFlagA(g)) return 1;
      // The packed data stays in the handle because the unpacking queued in the next state reads
      // it; it is freed only in kPackTakeUnpacked.
      h.packedMainPack = FileLoaderTakeData(g, main_name);
      // The cancel has to be lifted before kPackReadMembers queues two more files with the same
      // loader.
      FileLoaderSetCancel(g, 0);
      return Advance(g, record);
    case kPackQueueUnpack:
      NamedBufferCacheLoad(g, h.packedMainPack, 0, main_name);
      return Advance(g, record);
    case kPackReadMembers:
      if (entry) {
        // Both member packs are read whatever the display mode, because FindMemberBlob chooses
        // between them at each lookup.
        FileLoaderAddRequest(g, other_name);
        FileLoaderAddRequest(g, mode1_name);
        return 1;
      }
      if (!FileLoaderIsReady(g, other_name) || !FileLoaderIsReady(g, mode1_name)) return 1;
      return Advance(g, record);
    case kPackTakeMembers: {
      if (entry) {
        FileLoaderSetCancel(g, 1);
        return 1;
      }
      if (!FileLoaderGetFlagA(g)) return 1;
      // The size is asked for before the data is taken out of the loader, here and for the second
      // pack.
      uint32_t size = FileLoaderDataSize(g, other_name);
      InstallPack(g, record + kMemberPackSlot, FileLoaderTakeData(g, other_name), size, other_name,
                  kPackMembers, true);
      size = FileLoaderDataSize(g, mode1_name);
      InstallPack(g, record + kMemberPackMode1Slot, FileLoaderTakeData(g, mode1_name), size,
                  mode1_name, kPackMembers, true);
      FileLoaderSetCancel(g, 0);
      return Advance(g, record);
    }
    case kPackWaitUnpack:
      if (!NamedBufferCacheAllLoaded(g)) return 1;
      return Advance(g, record);
    case kPackTakeUnpacked: {
      if (entry) {
        NamedBufferCacheSetBusy(g);
        return 1;
      }
      if (!UnpackWorkersIdle(g)) return 1;
      // The packed blob opens with the unpacked size.
      GuestAddr packed = h.packedMainPack;
      // Read before the packed block is freed below. It is the length against which the unpacked
      // directory is checked.
      uint32_t size = packed ? g.u32(packed) : 0;
      InstallPack(g, record + kMainPackSlot, NamedBufferCacheTake(g, main_name), size, main_name,
                  kMainPackNumberedBlocks, false);
      // A refused pack leaves the slot empty, and the size goes to 0 with it, so the two always
      // agree for MainPackBlock.
      h.mainPackSize = h.mainPack ? size : 0;
      if (packed) FreeMemoryOfKind(g, packed, kMemoryKindGpu);
      h.packedMainPack = 0;
      NamedBufferCacheFreeAll(g);
      NamedBufferCacheClearBusy(g);
      return Advance(g, record);
    }
    case kPackInstall:
      // Set even if the main pack was refused; the graphics slots are then loaded with block 0.
      h.ready = 1;
      for (uint32_t i = 0; i < kGraphicsSlotCount; ++i) {
        GuestAddr block = 0;
        // The table stores block numbers less one, so a stored 4 asks for block 5.
        if (h.mainPack) block = MainPackBlock(g, record, g.u32(kGraphicsSlotBlocks + 4 * i) + 1);
        GraphicsSlotLoad(g, i, block);
      }
      return Advance(g, record);
    default:
      return 1;
  }
}

// Compares the name with the prefix of the current display mode plus each of the 55 member names
// in turn; the first match decides, even if its pack is not loaded.
GuestAddr FindMemberBlob(Guest g, GuestAddr record, GuestAddr name) {
  if (!name) return 0;
  const auto& settings = g.ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings));
  const bool mode1 = settings.displayMode == 1;
  std::string prefix = mode1 ? Text(g, kMemberPrefixMode1, kMemberPrefixMode1Length)
                             : Text(g, kMemberPrefix, kMemberPrefixLength);
  for (uint32_t i = 0; i < kPackMembers; ++i) {
    std::string composed = prefix + Text(g, g.u32(kMemberNames + 4 * i));
    // Reading one character more than the composed name tells a longer name from a match: for 10
    // composed characters up to 11 are read, so an extra one makes the strings differ.
    if (Text(g, name, uint32_t(composed.size()) + 1) != composed) continue;
    const auto& h = g.ref<Handle>(record);
    GuestAddr base = RequestData(g, mode1 ? h.memberPackMode1 : h.memberPack);
    if (!base) return 0;
    // Needs no bounds check, since InstallPack has checked all 55 entries. Member 0 uses entry 1
    // at base + 32, member 54 entry 55 at base + 1760.
    return base + g.u32(base + kPackDirectoryEntrySize * (i + 1));
  }
  return 0;
}

void LoadPackMemberSync(Guest g, GuestAddr record, GuestAddr name) {
  // A member already in the set is not unpacked or added a second time.
  if (ResourceSet::HasFile(g, record, name)) return;
  GuestAddr blob = FindMemberBlob(g, record, name);
  if (!blob) {
    rex::FileLog().warn("pack member \"{}\" is not loaded; skipped",
                        rex::QuoteForLog(Text(g, name)));
    return;
  }
  GuestAddr data = UnpackToGpuMemory(g, blob);
  if (!data) {
    rex::FileLog().error("pack member \"{}\" could not be unpacked; skipped",
                         rex::QuoteForLog(Text(g, name)));
    return;
  }
  ResourceSet::AddFileData(g, record, data, name);
}

void FreeLoadedResources(Guest g, GuestAddr record) {
  for (uint32_t slot : {kMainPackSlot, kLanguagePackSlot, kMemberPackSlot, kMemberPackMode1Slot}) {
    ReleaseLoadRequestSlot(g, record + slot);
  }
  auto& h = g.ref<Handle>(record);
  h.mainPackSize = 0;
  if (h.packedMainPack) {
    FreeMemoryOfKind(g, h.packedMainPack, kMemoryKindGpu);
    h.packedMainPack = 0;
  }
  // The set is cleared while its list storage still exists; only then is the storage freed and its
  // three words zeroed, so a second call finds nothing to free.
  ResourceSet::Clear(g, record);
  if (h.filesFirst) crt::OperatorDelete(g, h.filesFirst);
  h.filesFirst = 0;
  h.filesLast = 0;
  h.filesEnd = 0;
}

GuestAddr MainPackBlock(Guest g, GuestAddr record, uint64_t n) {
  const auto& h = g.ref<Handle>(record);
  GuestAddr base = RequestData(g, h.mainPack);
  if (!base) return 0;
  uint32_t size = h.mainPackSize;
  // The entry's first word must lie inside the pack: block 101 sits at 32 * 101 = 3232 and needs a
  // size of at least 3236. As n is 64 bits wide, a huge number fails here instead of wrapping.
  if (kPackDirectoryEntrySize * n + 4 > size) {
    REX_LOG_ONCE(rex::FileLog(), warn, "main-pack block {} lies beyond its directory", n);
    return 0;
  }
  uint32_t offset = g.u32(base + kPackDirectoryEntrySize * uint32_t(n));
  // InstallPack checked blocks 1 to 154 only; this covers block 0 and those from 155 on.
  if (offset >= size || offset % 4 != 0) {
    REX_LOG_ONCE(rex::FileLog(), warn, "main-pack block {} points outside the pack or off a word",
                 n);
    return 0;
  }
  return base + offset;
}

GuestAddr LoadedPackBlock(Guest g, GuestAddr pack, uint64_t n, uint32_t bytes, const char* file) {
  // One line per file and entry: a stage shown every frame asks again and again.
  static rex::OnceKeys<std::pair<std::string, uint64_t>> refused(256);
  if (!pack) return 0;
  LoadedExtent e;
  // Both sums are kept in 64 bits, so an address past the 32-bit range fails the extent test
  // instead of wrapping back into the file. The directory word is read only once its own four
  // bytes are known to be inside.
  const uint64_t entry = uint64_t(pack) + kPackDirectoryEntrySize * n;
  const char* fault = nullptr;
  uint64_t block = 0;
  // A pack is a file loaded whole, so its bounds are that file's own: never the rest of its heap
  // block, nor memory outside the heap.
  if (!FindLoadedExtent(pack, e)) {
    fault = "no loaded file holds it";
  } else if (!e.Holds(entry, 4)) {
    fault = "its directory entry lies past the end of the file";
  } else {
    block = uint64_t(pack) + g.u32(GuestAddr(entry));
    if (!e.Holds(block, bytes)) fault = "its data lies outside the file";
  }
  if (!fault) return GuestAddr(block);
  if (refused.First(std::pair<std::string, uint64_t>(file, n))) {
    rex::FileLog().warn("{} at 0x{:08X}: entry {} is not read: {}", file, pack, n, fault);
  }
  return 0;
}

GuestAddr GetBlockAfter100(Guest g, GuestAddr record, uint32_t index) {
  // Index 0 is block 101. Widening first matters: in 32 bits, index 0xFFFFFFFF would wrap round to
  // block 100.
  return MainPackBlock(g, record, 101 + uint64_t(index));
}

// Gives the start address of the language pack's data, not a word read from it, or 0 if there is
// none.
GuestAddr GetFirstWordOfMember(Guest g, GuestAddr record) {
  return RequestData(g, g.ref<Handle>(record).languagePack);
}

GuestAddr GetFirstWordOfBlockAt16(Guest g, GuestAddr record) {
  return RequestData(g, g.ref<Handle>(record).secondFile);
}

GuestAddr GetFirstWordOfBlockAt20(Guest g, GuestAddr record) {
  return RequestData(g, g.ref<Handle>(record).mainFile);
}

// Sets releaseOnClear on the request in secondFile; with no request there the call does nothing.
void SetFlagByteOfBlockAt16(Guest g, GuestAddr record, uint8_t flag) {
  if (GuestAddr r = g.ref<Handle>(record).secondFile) g.ref<LoadRequest>(r).releaseOnClear = flag;
}

void SetFlagByteOfOwner(Guest g, GuestAddr record, uint8_t flag) {
  if (GuestAddr r = g.ref<Handle>(record).mainFile) g.ref<LoadRequest>(r).releaseOnClear = flag;
}

// Reads the ready byte, which is 0 after InitResourcePackHandle and 1 once the loader has reached
// kPackInstall.
uint8_t GetByteAt56(Guest g, GuestAddr record) {
  return g.ref<Handle>(record).ready;
}

}  // namespace qf
