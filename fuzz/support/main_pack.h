// The main pack of a fuzz input installed as the pack loader leaves it: its data in the handle's
// main-pack slot with its size, so that the block accessors read it where it lies (between the
// guards of a GuardedFile).
#pragma once

#include "core/files/resource_set.h"
#include "core/records/global_records.h"
#include "fuzz/support/guarded_file.h"
#include "rex/ppc/guest.h"

namespace qf::fuzz {

// `request` is a block of sizeof(LoadRequest) bytes the caller owns. Answers the handle.
inline GuestAddr UseAsMainPack(rex::Guest g, const GuardedFile& pack, GuestAddr request) {
  const GuestAddr record = GlobalRecordAddress(GlobalRecord::kResourcePackHandle);
  g.ref<LoadRequest>(request).data = pack.addr();
  auto& h = g.ref<ResourcePackHandle>(record);
  h.mainPack = request;
  h.mainPackSize = pack.size();
  return record;
}

// Takes the pack out of the handle again, before the file goes.
inline void DropMainPack(rex::Guest g) {
  auto& h = g.ref<ResourcePackHandle>(GlobalRecordAddress(GlobalRecord::kResourcePackHandle));
  h.mainPack = 0;
  h.mainPackSize = 0;
}

}  // namespace qf::fuzz
