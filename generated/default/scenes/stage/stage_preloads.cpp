// The fighter files of a stage: the per-kind routines (start a background load, test, adopt,
// keep, load at once), the stage's preload group tested and adopted, and the requests for the
// files of a stage by type.
#include <string>

#include "core/files/async_file_loader.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/resource_set.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "platform/crt/std_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/sync.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/stage.h"
#include "scenes/stage/stage_files.h"
#include "world/fighters/fighter_broadcast.h"

namespace qf {

namespace {

constexpr int32_t kCompanionOf3 = 6;
// Names a damaged pack lacks are reported once each, up to this many names.
constexpr size_t kReportedNames = 64;

GuestAddr FileListOf(Guest g, GuestAddr stage) {
  return rex::CallVirtual<GuestAddr>(g, stage, Stage::kSlotGetFileList);
}

// The kind's own file, by its effective kind (the kind rules already applied).
template <class Fn>
auto WithFileName(Guest g, int32_t kind, Fn&& fn) {
  StageNameString name(g);
  BuildResourcePathFromTable(g, name.addr(), uint32_t(kind));
  return fn(name.text());
}

void StartOneFileLoad(Guest g, int32_t kind) {
  StageNameString file(g);
  BuildResourcePathFromTable(g, file.addr(), uint32_t(kind));
  {
    GuestAddr name = file.text();
    GuestAddr set = GetResourcePack(g);
    if (ResourceSet::HasFile(g, set, name)) return;
    GuestAddr packed = FindMemberBlob(g, set, name);
    if (!packed) {
      static rex::OnceKeys<std::string> reported(kReportedNames);
      std::string text = stl::String::Read(g, file.addr());
      if (reported.First(text)) {
        rex::SceneLog().warn("fighter file {} is not in the pack; its load is not started", text);
      }
      return;
    }
    NamedBufferCacheLoad(g, packed, -1, name);
  }
}

// A named buffer of that name whose unpack has finished (its worker has handed it back).
bool IsUnpacked(Guest g, GuestAddr name) {
  const GuestAddr r = NamedBufferCacheFind(g, name);
  return r && rex::ppc::LoadAcquireU8(g.base, rex::AddrOf(r, &NamedBufferRecord::done)) == 1;
}

// Ready once the set holds the file, the file loader has finished a request of its name, or the
// background load this file's start began (an unpack into a named buffer) has finished: that is
// where the start puts it, and the adoption takes it from there, so a stage that waits for its
// preloads to be ready before adopting them would otherwise wait for ever.
bool IsOneFileReady(Guest g, int32_t kind) {
  return WithFileName(g, kind, [&](GuestAddr name) {
    return ResourceSet::HasFile(g, GetResourcePack(g), name) || FileLoaderIsReady(g, name) ||
           IsUnpacked(g, name);
  });
}

}  // namespace

int32_t EffectiveFighterKind(Guest g, int32_t kind) {
  constexpr int32_t kStandInFor2 = 7;
  return kind == 2 && (GameStateView(g).words[3] & 2) ? kStandInFor2 : kind;
}

int32_t StageListCount(int32_t count) {
  if (count > kMaxStageListEntries) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "stage file list of {} entries cut to {}", count,
                 kMaxStageListEntries);
    return kMaxStageListEntries;
  }
  return count;
}

void ForEachFighterFile(Guest g, int32_t kind, const std::function<void(int32_t)>& fn) {
  if (kind < 0) return;
  fn(EffectiveFighterKind(g, kind));
  if (kind == 3) fn(kCompanionOf3);
}

StageNameString::StageNameString(Guest g) : g_(g), frame_(g, sizeof(stl::String)) {
  stl::String::Construct(g, frame_.addr());
}
StageNameString::~StageNameString() {
  stl::String::Destruct(g_, frame_.addr());
}
GuestAddr StageNameString::text() const {
  return stl::String::Data(g_, frame_.addr());
}

void Stage::StartFighterFileLoad(Guest g, int32_t kind) {
  ForEachFighterFile(g, kind, [g](int32_t k) { StartOneFileLoad(g, k); });
}

void Stage::AdoptFighterFile(Guest g, int32_t kind) {
  ForEachFighterFile(g, kind, [g](int32_t k) {
    WithFileName(g, k,
                 [g](GuestAddr name) { ResourceSet::AddCachedFile(g, GetResourcePack(g), name); });
  });
}

void Stage::KeepFighterFile(Guest g, int32_t kind) {
  ForEachFighterFile(g, kind, [g](int32_t k) {
    WithFileName(g, k, [g](GuestAddr name) {
      GuestAddr set = GetResourcePack(g);
      if (ResourceSet::HasFile(g, set, name)) ResourceSet::SetFileFlag(g, set, name, 0);
    });
  });
}

uint32_t Stage::IsFighterFileReady(Guest g, GuestAddr, int32_t kind) {
  bool ready = true;
  ForEachFighterFile(g, kind, [&](int32_t k) {
    if (ready) ready = IsOneFileReady(g, k);  // kind 6 is asked only once kind 3 is ready
  });
  return ready ? 1 : 0;
}

void Stage::LoadFighterFileNow(Guest g, GuestAddr, int32_t kind) {
  ForEachFighterFile(g, kind, [g](int32_t k) {
    WithFileName(g, k, [g](GuestAddr name) {
      LoadPackMemberSync(g, GetResourcePack(g), name);  // unless the set holds it
    });
  });
}

uint32_t Stage::ArePreloadFilesReady(Guest g, GuestAddr s) {
  GuestAddr list = FileListOf(g, s);
  if (!list) return 1;  // no list: nothing to wait for
  if (g.ref<StageFileList>(list).preloadPrincipal) {
    for (int32_t kind : kPrincipalKinds) {
      if (!IsFighterFileReady(g, s, kind)) return 0;
    }
  }
  for (int32_t i = 0;; ++i) {
    list = FileListOf(g, s);  // asked again for every entry
    if (!list || i >= StageListCount(g.ref<StageFileList>(list).preloadCount)) break;
    int32_t kind = int16_t(g.u16(g.ref<StageFileList>(list).preloadKinds + 2 * uint32_t(i)));
    if (!IsFighterFileReady(g, s, kind)) return 0;
  }
  return 1;
}

uint32_t Stage::ArePreloadFilesReadyOfOwner(Guest g, GuestAddr owner) {
  return ArePreloadFilesReady(g, g.ref<StageTask>(owner).stage);
}

void Stage::AdoptPreloadedFiles(Guest g, GuestAddr s) {
  GuestAddr list = FileListOf(g, s);
  if (!list) return;
  if (g.ref<StageFileList>(list).preloadPrincipal) {
    for (int32_t kind : kPrincipalKinds) AdoptFighterFile(g, kind);
  }
  for (int32_t i = 0;; ++i) {
    list = FileListOf(g, s);  // asked again for every entry
    if (!list || i >= StageListCount(g.ref<StageFileList>(list).preloadCount)) break;
    AdoptFighterFile(g, int16_t(g.u16(g.ref<StageFileList>(list).preloadKinds + 2 * uint32_t(i))));
  }
}

void Stage::AdoptPreloadedFilesOfOwner(Guest g, GuestAddr owner) {
  AdoptPreloadedFiles(g, g.ref<StageTask>(owner).stage);
}

void ForEachListedKind(Guest g, GuestAddr list, bool preload,
                       const std::function<void(int32_t)>& fn) {
  if (!list) return;
  const StageFileList& l = g.ref<StageFileList>(list);
  if (preload ? l.preloadPrincipal : l.loadPrincipal) {
    for (int32_t kind : kPrincipalKinds) fn(kind);
  }
  GuestAddr kinds = preload ? l.preloadKinds : l.loadKinds;
  int32_t count = StageListCount(preload ? l.preloadCount : l.loadCount);
  for (int32_t i = 0; i < count; ++i) fn(int16_t(g.u16(kinds + 2 * uint32_t(i))));
}

void RequestResourceSetFiles(Guest g, int32_t type) {
  if (type < 0) return;
  if (type >= kStageTypes) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "no files requested for stage type {}: types are 0 to {}",
                 type, kStageTypes - 1);
    return;
  }
  GuestAddr pack = GetResourcePack(g);
  {
    StageNameString name(g);
    Stage::BuildStageFileName(g, name.addr(), type);
    if (!ResourceSet::MainFileNameEquals(g, pack, name.text()))
      FileLoaderAddRequest(g, name.text());
  }
  {
    StageNameString name(g);
    ComposeSecondResourceFileName(g, name.addr(), type);
    if (stl::String::Length(g, name.addr()) != 0 &&
        !ResourceSet::SecondFileNameEquals(g, pack, name.text())) {
      FileLoaderAddRequest(g, name.text());
    }
  }
  GuestAddr list = g.u32(kStageFileLists + 4 * uint32_t(type));
  auto start = [g](int32_t kind) { Stage::StartFighterFileLoad(g, kind); };
  ForEachListedKind(g, list, false, start);
  ForEachListedKind(g, list, true, start);
}

}  // namespace qf
