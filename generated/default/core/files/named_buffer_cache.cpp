/*
 * Runs the main thread's side of a fixed table of unpack jobs. A record is in use exactly while
 * `packed` is nonzero: a load fills the first free one and hands it over by storing `done` 0 last,
 * and a take gives the data away once `done` reads 1 and frees the record. Lookups scan the table
 * by name. Everything that can fail in a load comes before the first store a worker could act on.
 */
#include "quillfang_pch.h"

#include "core/files/named_buffer_cache.h"

#include "core/files/lz_stream.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/text/string_routines.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kName = offsetof(NamedBufferRecord, name);
constexpr uint32_t kDone = offsetof(NamedBufferRecord, done);
constexpr uint32_t kWorker = offsetof(NamedBufferRecord, worker);

uint8_t Done(Guest g, GuestAddr r) {
  return rex::ppc::LoadAcquireU8(g.base, r + kDone);
}

// Empties a name and keeps its heap text; a name never constructed is constructed.
void EmptyName(Guest g, GuestAddr s) {
  // A constructed string has at least the inline capacity, so a smaller value, as in zeroed
  // memory, marks a name whose constructor has not run.
  if (stl::String::Capacity(g, s) < stl::String::kInline) {
    stl::String::Construct(g, s);
    return;
  }
  g.ref<stl::String>(s).length = 0;
  g.set_u8(stl::String::Data(g, s), 0);
}

}  // namespace

void MakeNamedBufferRecordFree(Guest g, GuestAddr r) {
  auto& rec = g.ref<NamedBufferRecord>(r);
  rec.packed = 0;
  rec.data = 0;
  rec.size = 0;
  rex::ppc::StoreReleaseU32(g.base, r + kWorker, 0);
  // Worker 0 is a real index, so the 0 stored above does not mean "nobody"; it is `done` 1 that
  // keeps that worker off a free record.
  rex::ppc::StoreReleaseU8(g.base, r + kDone, 1);
  EmptyName(g, r + kName);
}

GuestAddr NamedBufferCacheFind(Guest g, GuestAddr name) {
  if (!name) return 0;
  for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
    GuestAddr r = NamedBufferRecordAt(i);
    // Records queued without a name have length 0 and are skipped here, so even an empty search
    // string finds none of them.
    if (!g.ref<NamedBufferRecord>(r).packed || stl::String::Length(g, r + kName) == 0) continue;
    if (StringsEqual(g, stl::String::Data(g, r + kName), name)) return r;
  }
  return 0;
}

GuestAddr NamedBufferCacheLoad(Guest g, GuestAddr blob, int32_t worker, GuestAddr name) {
  // A hit returns before `blob` is looked at: the caller's blob is then neither queued nor freed.
  // A name of 0 never hits, so each such call takes a new record.
  if (GuestAddr found = NamedBufferCacheFind(g, name)) return found;
  GuestAddr r = 0;
  for (uint32_t i = 0; i < kNamedBufferCount && !r; ++i) {
    if (!g.ref<NamedBufferRecord>(NamedBufferRecordAt(i)).packed) r = NamedBufferRecordAt(i);
  }
  if (!r) {
    rex::FileLog().error(
        "the named-buffer cache is full; \"{}\" is not loaded",
        rex::QuoteForLog(name ? ReadGuestString(g.base, name, 256) : std::string()));
    return 0;
  }
  if (!blob) {
    rex::FileLog().error(
        "no packed blob for \"{}\"",
        rex::QuoteForLog(name ? ReadGuestString(g.base, name, 256) : std::string()));
    return 0;
  }
  // The worker reads the whole stream the blob claims: it must lie inside the loaded file.
  if (!PackedBlobFits(g, blob)) return 0;
  uint32_t unpacked = g.u32(blob);
  // An unpacked size of 0xFFFFFFFD rounds up to 0x100000000, whose low 32 bits are 0; the shift
  // below catches this before the cast could ask for an empty block.
  uint64_t size = lz::OutputSize(unpacked);
  // The destination and the name are had before anything is stored, so that a failure leaves the
  // record free and nothing reaches a worker without its destination.
  GuestAddr data = size >> 32 ? 0 : AllocMemoryOfKind(g, uint32_t(size), kMemoryKindGpu);
  if (!data) {
    rex::FileLog().error(
        "no GPU memory of {} bytes for the named buffer \"{}\"", size,
        rex::QuoteForLog(name ? ReadGuestString(g.base, name, 256) : std::string()));
    return 0;
  }
  GuestAddr text = r + kName;
  EmptyName(g, text);
  if (name && !stl::String::Assign(g, text, name, crt::Strlen(g, name))) {
    FreeMemoryOfKind(g, data, kMemoryKindGpu);
    EmptyName(g, text);
    rex::FileLog().error("no memory for the name of a named buffer");
    return 0;
  }
  // With three workers the turn runs 0, 1, 2, 0: at 2, 2 + 1 reaches the count and 0 is stored. An
  // explicit worker leaves the turn alone.
  if (worker < 0) {
    worker = g.s32(kNamedBufferCacheNextWorker);
    g.set_u32(kNamedBufferCacheNextWorker,
              worker + 1 >= int32_t(kUnpackWorkerCount) ? 0 : worker + 1);
  }
  auto& rec = g.ref<NamedBufferRecord>(r);
  rec.packed = blob;
  rec.data = data;
  rec.size = unpacked;
  rex::ppc::StoreReleaseU32(g.base, r + kWorker, uint32_t(worker));
  rex::ppc::StoreReleaseU8(g.base, r + kDone, 0);  // the record goes to its worker
  return r;
}

GuestAddr NamedBufferCacheTake(Guest g, GuestAddr name) {
  GuestAddr r = NamedBufferCacheFind(g, name);
  if (!r || Done(g, r) != 1) return 0;
  // Must be read before the record is made free, which zeroes `data`.
  GuestAddr data = g.ref<NamedBufferRecord>(r).data;
  MakeNamedBufferRecordFree(g, r);
  return data;
}

uint32_t NamedBufferCacheAllLoaded(Guest g) {
  for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
    GuestAddr r = NamedBufferRecordAt(i);
    // Zeroed memory has `done` 0 as well, so without the `packed` test a record not yet set up
    // would count as pending.
    if (g.ref<NamedBufferRecord>(r).packed && !Done(g, r)) return 0;
  }
  return 1;
}

uint32_t NamedBufferCacheCountFree(Guest g) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < kNamedBufferCount; ++i)
    n += g.ref<NamedBufferRecord>(NamedBufferRecordAt(i)).packed == 0;
  return n;
}

void NamedBufferCacheFreeAll(Guest g) {
  for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
    GuestAddr r = NamedBufferRecordAt(i);
    // Tests `data`, not `done`, so a record still waiting loses its block too; a running worker
    // would go on writing into freed memory.
    if (GuestAddr data = g.ref<NamedBufferRecord>(r).data)
      FreeMemoryOfKind(g, data, kMemoryKindGpu);
    MakeNamedBufferRecordFree(g, r);
  }
}

void InitNamedBufferNames(Guest g) {
  for (uint32_t i = 0; i < kNamedBufferCount; ++i)
    stl::String::Construct(g, NamedBufferRecordAt(i) + kName);
  crt::Atexit(g, DestroyNamedBufferNamesAddress);
}

void DestroyNamedBufferNames(Guest g) {
  // The test comes before the decrement, so the unsigned index runs from 49 down to 0 inside the
  // loop.
  for (uint32_t i = kNamedBufferCount; i-- > 0;)
    stl::String::Destruct(g, NamedBufferRecordAt(i) + kName);
}

}  // namespace qf
