/*
 * Binds host functions to freshly allocated guest words and builds tables from the addresses of
 * those words.
 */
#include "platform/host_thunk.h"

#include "platform/guest_string.h"
#include "rex/runtime.h"

namespace qf {

rex::GuestAddr MakeHostThunk(rex::Guest g, rex::GuestFunction fn) {
  rex::Runtime* rt = rex::Runtime::current();
  if (!rt) return 0;
  rex::GuestAddr a = rt->heap().Alloc(4, 4);
  if (!a) return 0;
  g.set_u32(a, 0);
  rt->RegisterFunction(a, fn);
  return a;
}

rex::GuestAddr MakeVirtualTable(
    rex::Guest g, uint32_t slots,
    std::initializer_list<std::pair<uint32_t, rex::GuestFunction>> entries) {
  rex::Runtime* rt = rex::Runtime::current();
  if (!rt) return 0;
  rex::GuestAddr table = rt->heap().Alloc(4 * slots, 4);
  if (!table) return 0;
  // Unlisted slots keep this 0; a listed slot also ends up 0 if its thunk cannot be allocated.
  GuestMemset(g.base, table, 0, 4 * slots);
  for (const auto& [slot, fn] : entries) {
    // Entries beyond the table are skipped, before a thunk is spent on them.
    if (slot < slots) g.set_u32(table + 4 * slot, MakeHostThunk(g, fn));
  }
  return table;
}

}  // namespace qf
