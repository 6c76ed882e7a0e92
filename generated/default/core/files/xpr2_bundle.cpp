#include "quillfang_pch.h"

#include "core/files/xpr2_bundle.h"

namespace qf {
namespace {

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

}  // namespace

void Xpr2BundleConstruct(Guest g, GuestAddr bundle) {
  for (uint32_t i = 0; i < 7; ++i) g.set_u32(bundle + 4 * i, 0);
}

GuestAddr Xpr2BundleFindEntry(Guest g, GuestAddr bundle, GuestAddr name) {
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

GuestAddr Xpr2BundleFindResource(Guest g, GuestAddr bundle, GuestAddr name) {
  GuestAddr entry = Xpr2BundleFindEntry(g, bundle, name);
  if (!entry) return 0;
  return g.ref<Xpr2Bundle>(bundle).copy + g.ref<Xpr2Entry>(entry).offset;
}

QF_PLACEHOLDER(uint32_t, Xpr2BundleCreateFromMemory, Guest g, GuestAddr bundle, GuestAddr source)

}  // namespace qf
