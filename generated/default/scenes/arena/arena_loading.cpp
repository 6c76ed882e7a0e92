// The arena scenes' resources: the preload started by the session player list, and phase 2 of
// scenes 9, 10 and 11, which adopts what was preloaded, releases what the arena does not need and
// spreads the missing fighter files over the three unpack workers and the main thread by their
// unpacked sizes (the lane with the smallest total takes the next file, ties to the lower lane),
// so that the phase lasts about as long as its longest lane.
#include <array>
#include <cstdint>

#include "core/files/async_file_loader.h"
#include "core/files/lz_unpack.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/resource_set.h"
#include "core/files/unpack_workers.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/system/platform_services.h"
#include "platform/crt/std_string.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "scenes/arena/arena_scenes.h"
#include "world/fighters/fighter_broadcast.h"

namespace qf {

using rex::ppc::AddW;

namespace {

using Path = stl::LocalString<stl::String>;

// Distinct fighter kinds in the order first met.
class KindList {
 public:
  void Add(int32_t kind) {
    for (uint32_t i = 0; i < size_; ++i) {
      if (kinds_[i] == kind) return;
    }
    if (size_ < kinds_.size()) kinds_[size_++] = kind;
  }
  const int32_t* begin() const { return kinds_.data(); }
  const int32_t* end() const { return kinds_.data() + size_; }

 private:
  std::array<int32_t, kFighterKinds> kinds_{};
  uint32_t size_ = 0;
};

// A kind outside 0..56 (a damaged save or message) names no fighter.
bool IsFighterKind(int32_t kind) {
  return kind >= 0 && kind < int32_t(kFighterKinds);
}

// The arena number clamped to 0..21 and stored back; its record.
GuestAddr ChosenArena(Guest g) {
  GameState& gs = GameStateView(g);
  int32_t n = int8_t(gs.arenaNumber);
  if (n > kLastArena) n = kLastArena;
  if (n < 0) {
    rex::SceneLog().warn("arena number {} read as 0", n);
    n = 0;
  }
  gs.arenaNumber = uint8_t(n);
  return kArenaRecords + uint32_t(sizeof(ArenaRecord)) * uint32_t(n);
}

// The kinds of the character records the game mode chose (the session's own list while a session
// runs, where `session` allows it).
KindList ChosenKinds(Guest g, bool session) {
  GuestAddr first = GetSettings(g);
  uint32_t count = kCharacterRecords;
  if (session && SessionServiceIsState6(g)) {
    first = GetPlayerSetup(g) + uint32_t(offsetof(PlayerSetup, slotChoices));
  } else if (GameStateView(g).gameMode == 2) {
    first += uint32_t(offsetof(Settings, mode2Choices));
    count = 2;
  } else if (GameStateView(g).gameMode == 3) {
    first += uint32_t(offsetof(Settings, mode3Choice));
    count = 1;
  }
  KindList kinds;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t kind = LookupKindStatCode(g, first + uint32_t(sizeof(SlotEntry)) * i);
    if (IsFighterKind(kind)) kinds.Add(kind);
  }
  return kinds;
}

// The kinds of the participant slots 0..11.
KindList ParticipantKinds(Guest g) {
  KindList kinds;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const int32_t kind = GameStateView(g).slotEntries[k];
    if (IsFighterKind(kind)) kinds.Add(kind);
  }
  return kinds;
}

void KindPath(Guest g, const Path& path, int32_t kind) {
  BuildResourcePathFromTable(g, path.addr(), uint32_t(kind));
}

// The packed block of a fighter file in the loaded pack; 0, with a log line, when the pack has
// no member of that name (nothing is then read, queued or counted for it).
GuestAddr PackedBlock(Guest g, const Path& path) {
  const GuestAddr blob = FindMemberBlob(g, GetResourcePack(g), path.data());
  if (!blob) {
    rex::SceneLog().warn("fighter file \"{}\" is not in the loaded pack; skipped",
                         rex::QuoteForLog(stl::String::Read(g, path.addr())));
  }
  return blob;
}

}  // namespace

void PreloadScene9Resources(Guest g) {
  const GuestAddr pack = GetResourcePack(g);
  const GuestAddr arena = ChosenArena(g);
  {
    Path path(g);
    BuildDisplayModePath(g, path.addr(), g.ref<ArenaRecord>(arena).fileName);
    if (!ResourceSet::MainFileNameEquals(g, pack, path.data())) {
      FileLoaderAddRequest(g, path.data());
    }
  }
  for (int32_t kind : ChosenKinds(g, true)) {
    Path path(g);
    KindPath(g, path, kind);
    if (ResourceSet::HasFile(g, pack, path.data())) continue;
    if (const GuestAddr blob = PackedBlock(g, path)) {
      NamedBufferCacheLoad(g, blob, -1, path.data());
    }
  }
}

void Scene9::PrepareResourceSet(Guest g, GuestAddr scene) {
  StopwatchStart(g);
  const GuestAddr pack = GetResourcePack(g);
  const GuestAddr arena = ChosenArena(g);
  {
    Scene9& s = g.ref<Scene9>(scene);
    s.sceneDefinition = arena;
    const ArenaRecord& r = g.ref<ArenaRecord>(arena);
    s.base.viewRecord = r.words[0];
    s.base.layerSelection = r.words[1];
    s.base.displayLayout = r.words[2];
    s.base.sceneColours = r.words[3];
    s.base.placementTable = r.words[4];
    for (uint32_t i = 0; i < GamePlayScene::kLayers; ++i)
      s.base.layerFadeScripts[i] = r.words[5 + i];
  }
  Path arena_path(g);
  BuildDisplayModePath(g, arena_path.addr(), g.ref<ArenaRecord>(arena).fileName);
  ResourceSet::SetMainFile(g, pack, arena_path.data());
  for (int32_t kind : ChosenKinds(g, false)) {
    Path path(g);
    KindPath(g, path, kind);
    ResourceSet::AddCachedFile(g, pack, path.data());
  }
  FileLoaderListRequests(g);
  NamedBufferCacheFreeAll(g);

  const KindList participants = ParticipantKinds(g);
  ResourceSet::SetAllFlags(g, pack, 1);
  for (int32_t kind : participants) {
    Path path(g);
    KindPath(g, path, kind);
    if (ResourceSet::HasFile(g, pack, path.data()))
      ResourceSet::SetFileFlag(g, pack, path.data(), 0);
  }
  if (ResourceSet::MainFileNameEquals(g, pack, arena_path.data())) SetFlagByteOfOwner(g, pack, 0);
  ResourceSet::Clear(g, pack);

  Scene9& s = g.ref<Scene9>(scene);
  s.loadList.vector.last = uint32_t(s.loadList.vector.first);
  constexpr int32_t kMainThread = 3;
  std::array<int32_t, 4> totals{};
  for (int32_t kind : participants) {
    Path path(g);
    KindPath(g, path, kind);
    if (ResourceSet::HasFile(g, pack, path.data())) continue;
    const GuestAddr blob = PackedBlock(g, path);
    if (!blob) continue;
    const uint32_t size = g.u32(blob);  // the block's unpacked size
    int32_t lane = 0;
    for (int32_t l = 1; l < int32_t(totals.size()); ++l) {
      if (totals[size_t(l)] < totals[size_t(lane)]) lane = l;
    }
    totals[size_t(lane)] = AddW(totals[size_t(lane)], size);
    if (lane == kMainThread) {
      stl::VectorAppendWord(g, scene + uint32_t(offsetof(Scene9, loadList)), uint32_t(kind));
    } else {
      NamedBufferCacheLoad(g, blob, lane, path.data());
    }
  }
  FileLoaderSetCancel(g, 0);
  NamedBufferCacheClearBusy(g);
}

uint32_t Scene9::RunLoadPhase(Guest g, GuestAddr scene) {
  const GuestAddr pack = GetResourcePack(g);
  if (g.ref<Scene9>(scene).base.phase.changed) {
    PrepareResourceSet(g, scene);
    const stl::Vector list = g.ref<Scene9>(scene).loadList.vector;
    for (GuestAddr e = list.first; e < list.last; e += 4) {
      Path path(g);
      KindPath(g, path, int32_t(g.u32(e)));
      const GuestAddr blob = PackedBlock(g, path);
      if (!blob) continue;
      ResourceSet::AddFileData(g, pack, UnpackToGpuMemory(g, blob), path.data());
    }
    return 1;
  }
  if (!NamedBufferCacheAllLoaded(g)) return 1;
  for (int32_t kind : ParticipantKinds(g)) {
    Path path(g);
    KindPath(g, path, kind);
    ResourceSet::AddCachedFile(g, pack, path.data());
  }
  NamedBufferCacheFreeAll(g);
  StopwatchStop(g);
  StateLatch& phase = g.ref<Scene9>(scene).base.phase;
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace qf
