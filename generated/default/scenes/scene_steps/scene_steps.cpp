#include "scenes/scene_steps/scene_steps.h"

#include "core/files/async_file_loader.h"
#include "core/files/resource_set.h"
#include "core/records/global_records.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {

uint32_t ReleaseResourcePackAndAdvanceState(Guest g, GuestAddr scene) {
  StateLatch& state = g.ref<LatchedScene>(scene).state;
  if (state.changed) FileLoaderSetCancel(g, 1);
  if (!FileLoaderGetFlagA(g)) return 1;
  FileLoaderListRequests(g);
  const GuestAddr pack = GetResourcePack(g);
  ResourceSet::SetAllFlags(g, pack, 1);
  ResourceSet::Clear(g, pack);
  FileLoaderSetCancel(g, 0);
  StateLatch& latch = g.ref<LatchedScene>(scene).state;
  latch.pending = int16_t(latch.current + 1);
  return 0;
}

}  // namespace qf
