#include "quillfang_pch.h"

#include "core/files/xpr2_bundle.h"

#include <algorithm>

#include "core/files/loaded_extent.h"
#include "core/files/memory_kinds.h"
#include "core/files/xpr2_format.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_string.h"
#include "rex/logging.h"

namespace qf {
namespace {

static_assert(xpr2::kTextureHeaderBytes == sizeof(d3d::TextureRecord));
static_assert(sizeof(Xpr2Entry) == xpr2::kEntryBytes);

uint8_t FoldAscii(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c;
}

bool NamesEqualFolded(Guest g, GuestAddr a, GuestAddr b) {
  // Resource names are short; a missing terminator stops at the bound instead of running on.
  for (uint32_t i = 0; i < 4096; ++i) {
    uint8_t ca = FoldAscii(g.u8(a + i)), cb = FoldAscii(g.u8(b + i));
    if (ca != cb) return false;
    if (!ca) return true;
  }
  return false;
}

// The loaded bytes from `source` on: the rest of the heap block that holds it, within the part of
// guest memory that is one host run.
uint32_t LoadedBytes(GuestAddr source) {
  LoadedExtent e;
  if (!FindLoadedExtent(source, e)) return 0;
  uint64_t end = std::min<uint64_t>(e.end(), rex::kGuestShiftedBase);
  return end > source ? uint32_t(end - source) : 0;
}

}  // namespace

void Xpr2Bundle::Construct(Guest g, GuestAddr bundle) {
  for (uint32_t i = 0; i < 7; ++i) g.set_u32(bundle + 4 * i, 0);
}

uint32_t Xpr2Bundle::CreateFromMemory(Guest g, GuestAddr bundle, GuestAddr source) {
  Construct(g, bundle);
  auto& b = g.ref<Xpr2Bundle>(bundle);
  // The bundle takes the image only once it is created: a refused image stays the caller's to
  // free, and destroying the empty bundle frees nothing.
  b.source = 0u;
  if (!source) return kXpr2Failed;
  uint32_t loaded = LoadedBytes(source);
  xpr2::Layout layout;
  xpr2::Verdict verdict = xpr2::Check(loaded ? g.host(source) : nullptr, loaded, &layout);
  if (verdict != xpr2::Verdict::kOk) {
    rex::FileLog().warn("resource bundle at 0x{:08X} ({} loaded bytes) refused: {}", source, loaded,
                        xpr2::VerdictText(verdict));
    return kXpr2Failed;
  }
  uint32_t h = layout.headerSize;
  uint32_t rounded = (h + 3) & ~3u;
  GuestAddr copy = crt::OperatorNewArray(g, rounded);
  if (!copy) {
    rex::FileLog().error("no memory for the {}-byte header of a resource bundle; it is not opened",
                         rounded);
    return kXpr2Failed;
  }
  // Rounded up to whole words, as the game copies it (up to three bytes of the data block come
  // along); what lies past the loaded bytes reads as zeros.
  uint32_t available = std::min(rounded, loaded - xpr2::kImageHeaderBytes);
  GuestMemmove(g.base, copy, source + xpr2::kImageHeaderBytes, available);
  if (available < rounded) GuestMemset(g.base, copy + available, 0, rounded - available);
  b.copy = copy;
  b.headerSize = h;
  b.data = source + xpr2::kImageHeaderBytes + h;
  b.dataSize = layout.dataSize;
  b.table = copy + 4;
  b.count = layout.count;
  GuestAddr data = b.data;
  for (uint32_t i = 0; i < layout.count; ++i) {
    auto& e = g.ref<Xpr2Entry>(copy + 4 + sizeof(Xpr2Entry) * i);
    e.name = copy + e.name;
    if (xpr2::IsTexture(e.type)) d3d::InitTextureDescriptor(g, copy + e.offset, data, data);
  }
  b.created = 1u;
  b.source = source;
  return 0;
}

GuestAddr Xpr2Bundle::FindEntry(Guest g, GuestAddr bundle, GuestAddr name) {
  const auto& b = g.ref<Xpr2Bundle>(bundle);
  GuestAddr table = b.table;
  uint32_t count = b.count;
  if (!table || !name || !count) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    GuestAddr entry = table + uint32_t(sizeof(Xpr2Entry)) * i;
    GuestAddr entry_name = g.ref<Xpr2Entry>(entry).name;
    if (entry_name && NamesEqualFolded(g, entry_name, name)) return entry;
  }
  return 0;
}

GuestAddr Xpr2Bundle::FindResource(Guest g, GuestAddr bundle, GuestAddr name) {
  GuestAddr entry = FindEntry(g, bundle, name);
  if (!entry) return 0;
  return g.ref<Xpr2Bundle>(bundle).copy + g.ref<Xpr2Entry>(entry).offset;
}

void Xpr2Bundle::Destroy(Guest g, GuestAddr bundle) {
  auto& b = g.ref<Xpr2Bundle>(bundle);
  if (b.copy) crt::OperatorDeleteArray(g, b.copy);
  if (b.source) {
    FreeMemoryOfKind(g, b.source, kMemoryKindGpu);
  } else if (b.data) {
    crt::SdkFree(g, b.data, kXpr2DataAttributes);
  }
  for (uint32_t i = 0; i < 8; ++i) g.set_u32(bundle + 4 * i, 0);
}

void Xpr2Bundle::Destruct(Guest g, GuestAddr bundle) {
  Destroy(g, bundle);
}

}  // namespace qf
