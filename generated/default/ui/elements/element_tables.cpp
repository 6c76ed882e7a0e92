/*
 * Builds tables of routine addresses in guest memory and remembers each in an atomic that the
 * caller owns. Both public functions share one helper and differ only in whether a base table
 * fills the slots first.
 */
#include "quillfang_pch.h"

#include "ui/elements/element_tables.h"

#include "platform/host_thunk.h"
#include "rex/runtime.h"

namespace qf::ui {

namespace {

GuestAddr LayOutTable(Guest g, std::atomic<GuestAddr>& cache, GuestAddr base, uint32_t slots,
                      std::span<const SlotRow> rows) {
  rex::Runtime* rt = rex::Runtime::current();
  // No current runtime or no rows also answers 0; the cache check below reads the first row.
  if (!rt || rows.empty()) return 0;
  GuestAddr table = cache.load();
  if (table && rt->LookupFunction(g.u32(table + 4 * rows.front().slot)) == rows.front().fn) {
    return table;
  }
  table = rt->heap().Alloc(4 * slots, 4);
  if (!table) return 0;
  for (uint32_t slot = 0; slot < slots; ++slot) {
    // Writing all words first leaves 0 or the base's word in slots without a row.
    g.set_u32(table + 4 * slot, base ? g.u32(base + 4 * slot) : 0u);
  }
  for (const SlotRow& row : rows) {
    if (row.slot < slots) g.set_u32(table + 4 * row.slot, MakeHostThunk(g, row.fn));
  }
  cache.store(table);
  return table;
}

}  // namespace

GuestAddr OwnClassTable(Guest g, std::atomic<GuestAddr>& cache, uint32_t slots,
                        std::span<const SlotRow> rows) {
  return LayOutTable(g, cache, 0, slots, rows);
}

GuestAddr DerivedClassTable(Guest g, std::atomic<GuestAddr>& cache, GuestAddr base, uint32_t slots,
                           std::span<const SlotRow> rows) {
  return LayOutTable(g, cache, base, slots, rows);
}

}  // namespace qf::ui
