// Scene 11's fighter files: while the play runs, the first spawn group whose kind's file is not in
// the resource set has it streamed in. The unpack workers pause, every file that neither the
// player's fighter, a spawn group nor the arena needs is released, the file is loaded into the
// named-buffer cache and, once unpacked, moved into the set. One file per swap.
#include <cstdint>
#include <optional>
#include <string>

#include "core/files/named_buffer_cache.h"
#include "core/files/resource_set.h"
#include "core/files/unpack_workers.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/shared/step_until_done.h"
#include "core/timing/state_latch.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "scenes/arena/arena_scenes.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_broadcast.h"

namespace qf {

namespace {

using Path = stl::LocalString<stl::String>;

// The path of fighter kind `index`'s file on the guest stack: composed in place when it fits (the
// scan looks up nine of them every step), else built as a string.
class FilePath {
 public:
  FilePath(Guest g, int32_t index) : g_(g), frame_(g, kCapacity) {
    if (ComposeResourcePathFromTable(g, frame_.addr(), kCapacity, uint32_t(index))) {
      data_ = frame_.addr();
      return;
    }
    long_.emplace(g);
    BuildResourcePathFromTable(g, long_->addr(), uint32_t(index));
    data_ = long_->data();
  }
  GuestAddr data() const { return data_; }
  std::string Text() const { return ReadGuestString(g_.base, data_); }

 private:
  static constexpr uint32_t kCapacity = 64;
  Guest g_;
  rex::GuestStackFrame frame_;
  std::optional<Path> long_;
  GuestAddr data_ = 0;
};

int32_t GroupKind(Guest g, GuestAddr scene, uint32_t i) {
  return Scene11View(g, scene).spawnGroups[i].kind;
}
bool InSet(Guest g, int32_t index) {
  const FilePath path(g, index);
  return ResourceSet::HasFile(g, GetResourcePack(g), path.data()) != 0;
}
// A file the loaded pack lacks can never arrive: the scan passes it over.
bool InPack(Guest g, int32_t index) {
  const FilePath path(g, index);
  if (FindMemberBlob(g, GetResourcePack(g), path.data())) return true;
  REX_LOG_ONCE(rex::SceneLog(), warn, "fighter file \"{}\" is not in the loaded pack: not streamed",
               rex::QuoteForLog(path.Text()));
  return false;
}
void Keep(Guest g, int32_t index) {
  if (index < 0) return;
  const FilePath path(g, index);
  const GuestAddr pack = GetResourcePack(g);
  if (ResourceSet::HasFile(g, pack, path.data())) ResourceSet::SetFileFlag(g, pack, path.data(), 0);
}

// One state; true when the call is done.
bool StreamStep(Guest g, GuestAddr scene) {
  const GuestAddr latch = scene + uint32_t(offsetof(Scene11, streamState));
  StateLatchCommit(g, latch);
  const StateLatch& st = Scene11View(g, scene).streamState;
  switch (st.current) {
    case Scene11::kStreamScan: {
      Scene11View(g, scene).pendingFile = -1;
      for (uint32_t i = 0; i < uint32_t(SpawnGroup::kGroups); ++i) {
        const int32_t kind = GroupKind(g, scene, i);
        if (kind < 0 || InSet(g, kind) || !InPack(g, kind)) continue;
        Scene11View(g, scene).pendingFile = kind;
        break;
      }
      if (Scene11View(g, scene).pendingFile < 0) return true;
      Scene11View(g, scene).streamState.pending = Scene11::kStreamPause;
      return false;
    }
    case Scene11::kStreamPause:
      if (st.changed) {
        NamedBufferCacheSetBusy(g);
        return true;
      }
      if (!UnpackWorkersIdle(g)) return true;
      Scene11View(g, scene).streamState.pending = Scene11::kStreamSwap;
      return false;
    case Scene11::kStreamSwap: {
      const GuestAddr pack = GetResourcePack(g);
      if (st.changed) {
        NamedBufferCacheFreeAll(g);
        ResourceSet::SetAllFlags(g, pack, 1);
        if (const GuestAddr player = SlotFighter(g, 0)) {
          Keep(g, g.ref<Fighter>(player).object.body.kind);
        }
        for (uint32_t i = 0; i < uint32_t(SpawnGroup::kGroups); ++i)
          Keep(g, GroupKind(g, scene, i));
        if (const GuestAddr arena = g.ref<Scene9>(scene).sceneDefinition) {
          Path path(g);
          BuildDisplayModePath(g, path.addr(), g.ref<ArenaRecord>(arena).fileName);
          if (ResourceSet::MainFileNameEquals(g, pack, path.data())) SetFlagByteOfOwner(g, pack, 0);
        }
        ResourceSet::Clear(g, pack);
        Scene11::RequestResourceFileByIndex(g, scene, Scene11View(g, scene).pendingFile);
        NamedBufferCacheClearBusy(g);
        return true;
      }
      if (!NamedBufferCacheAllLoaded(g)) return true;
      if (const int32_t index = Scene11View(g, scene).pendingFile; index >= 0) {
        const FilePath path(g, index);
        ResourceSet::AddCachedFile(g, pack, path.data());
      }
      NamedBufferCacheFreeAll(g);
      StateLatchInit(g, latch, Scene11::kStreamScan);
      return false;
    }
    default:
      return true;
  }
}

}  // namespace

void Scene11::StreamSpawnFiles(Guest g, GuestAddr scene) {
  StepUntilDone(rex::SceneLog(), "scene 11's file streaming", [&] { return StreamStep(g, scene); });
}

void Scene11::RequestResourceFileByIndex(Guest g, GuestAddr /*scene*/, int32_t index) {
  if (index < 0 || InSet(g, index)) return;
  const FilePath path(g, index);
  const GuestAddr blob = FindMemberBlob(g, GetResourcePack(g), path.data());
  if (!blob) return;  // nothing is loaded from address 0
  NamedBufferCacheLoad(g, blob, -1, path.data());
}

uint32_t IsResourceFileByIndexLoaded(Guest g, GuestAddr /*scene*/, int32_t kind) {
  return kind < 0 || InSet(g, kind) ? 1 : 0;
}

}  // namespace qf
