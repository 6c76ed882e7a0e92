/*
 * Bounds-checked lookups that lead from a fighter kind to its command table entry, then to one of
 * its groups, then to that group's record count. Each step passes a 0 on, so a bad kind or index
 * ends as address 0 or a count of 0.
 */
#include "quillfang_pch.h"

#include "ui/menu_pages/command_tables.h"

#include "scenes/stage/stage_banner.h"

namespace qf {

GuestAddr KindCommandEntry(Guest g, int32_t kind) {
  if (kind < 0 || kind >= CommandTableEntry::kKinds) return 0;
  return GetPageSetRecord(g, uint32_t(kind));
}

GuestAddr KindCommandGroup(Guest g, int32_t kind, int32_t index) {
  GuestAddr entry = KindCommandEntry(g, kind);
  if (!entry) return 0;
  const auto& e = g.ref<CommandTableEntry>(entry);
  // A missing group array reads as no groups.
  if (e.groups == 0 || index < 0 || index >= e.groupCount) return 0;
  // Groups lie 8 bytes apart, so index 2 is 16 bytes past `groups`.
  return e.groups + sizeof(CommandGroup) * uint32_t(index);
}

int32_t KindGroupCount(Guest g, int32_t kind) {
  GuestAddr entry = KindCommandEntry(g, kind);
  return entry ? int32_t(g.ref<CommandTableEntry>(entry).groupCount) : 0;
}

int32_t KindRecordCount(Guest g, int32_t kind, int32_t index) {
  GuestAddr group = KindCommandGroup(g, kind, index);
  return group ? int32_t(g.ref<CommandGroup>(group).recordCount) : 0;
}

}  // namespace qf
