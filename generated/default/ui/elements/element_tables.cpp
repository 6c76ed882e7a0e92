#include "quillfang_pch.h"

#include "ui/elements/element_tables.h"

#include "platform/guest_string.h"
#include "platform/host_thunk.h"
#include "rex/runtime.h"

namespace qf::ui {

GuestAddr OwnClassTable(Guest g, std::atomic<GuestAddr>& cache, uint32_t slots,
                        std::span<const SlotRow> rows) {
  rex::Runtime* rt = rex::Runtime::current();
  if (!rt || rows.empty()) return 0;
  GuestAddr table = cache.load();
  if (table && rt->LookupFunction(g.u32(table + 4 * rows.front().slot)) == rows.front().fn) {
    return table;
  }
  table = rt->heap().Alloc(4 * slots, 4);
  if (!table) return 0;
  GuestMemset(g.base, table, 0, 4 * slots);
  for (const SlotRow& row : rows) {
    if (row.slot < slots) g.set_u32(table + 4 * row.slot, MakeHostThunk(g, row.fn));
  }
  cache.store(table);
  return table;
}

}  // namespace qf::ui
