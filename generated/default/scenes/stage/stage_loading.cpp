// Scene phase 0 of the stage: the stage class's eight scene parameter words cached in the scene,
// the global resource set rebuilt so that it holds exactly this stage's files, the stage files and
// the fighter files of the players and of the load group loaded at once, and the background loads
// of the preload group started.
#include <iterator>

#include "core/files/async_file_loader.h"
#include "core/files/resource_set.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/system/platform_services.h"
#include "platform/crt/std_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/stage.h"
#include "scenes/stage/stage_files.h"

namespace qf {

namespace {

// Runs the stage's load phase, with PhaseLoad as the entry. It waits for the file loader, stores
// the scene words, then calls LoadStageFiles, which first rebuilds the shared resource set and
// only then adds and loads files. The rebuild works by marking: every file is flagged, the ones
// this stage needs are unflagged, and the set is cleared last. File names are built in short-lived
// guest strings, and an empty name means there is no such file.
constexpr uint32_t kPrefixMode1Length = 6;
// Append is given a character count, so these lengths have to match the prefix and extension texts
// they are used with.
constexpr uint32_t kPrefixLength = 3;
constexpr uint32_t kExtensionLength = 4;
constexpr uint32_t kChosenCharacterSlots = 3;  // fighter slots 0, 1 and 2

// Guards the per-type tables below, which are read by plain address arithmetic with no bound of
// their own.
bool IsStageType(int32_t type) {
  return type >= 0 && type < kStageTypes;
}

int32_t StageTypeOf(Guest g, GuestAddr stage) {
  return rex::CallVirtual<int32_t>(g, stage, GamePlayScene::kSlotGetStageType);
}

// The kinds of the stage's load group (or preload group), the list asked of the stage class
// again for every entry.
void ForEachStageListKind(Guest g, GuestAddr stage, bool preload,
                          const std::function<void(int32_t)>& fn) {
  auto list = [&] { return rex::CallVirtual<GuestAddr>(g, stage, Stage::kSlotGetFileList); };
  GuestAddr l = list();
  if (!l) return;
  if (preload ? g.ref<StageFileList>(l).preloadPrincipal : g.ref<StageFileList>(l).loadPrincipal) {
    for (int32_t kind : kPrincipalKinds) fn(kind);
  }
  // The loop has no fixed end: the list and its count are read again on each pass, and either a
  // null list or a reached count stops it.
  for (int32_t i = 0;; ++i) {
    l = list();
    if (!l) return;
    const StageFileList& r = g.ref<StageFileList>(l);
    if (i >= StageListCount(preload ? r.preloadCount : r.loadCount)) return;
    // Entries are signed 16-bit values two bytes apart, so a stored 0xFFFF arrives as -1, which
    // the kind routines skip.
    fn(int16_t(g.u16((preload ? r.preloadKinds : r.loadKinds) + 2 * uint32_t(i))));
  }
}

}  // namespace

void Stage::BuildStageFileName(Guest g, GuestAddr out, int32_t type) {
  // Emptied first, so a type out of range leaves an empty name and not the string's former text.
  stl::String::Assign(g, out, 0, 0);
  if (!IsStageType(type)) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "stage type {} has no stage file name: types are 0 to {}",
                 type, kStageTypes - 1);
    return;
  }
  if (Settings::GetDisplayMode(g, GetSettings(g)) == 1) {
    stl::String::Append(g, out, kStageFilePrefixMode1, kPrefixMode1Length);
  } else {
    stl::String::Append(g, out, kStageFilePrefix, kPrefixLength);
  }
  // The table holds 4-byte pointers, so type 3 reads at +12. A null pointer leaves just prefix and
  // extension.
  if (GuestAddr name = g.u32(kStageFileNames + 4 * uint32_t(type))) {
    stl::String::AppendText(g, out, name);
  }
  stl::String::Append(g, out, kStageFileExtension, kExtensionLength);
}

void RebuildResourceSetForStage(Guest g, int32_t type) {
  // A negative type returns silently, one past the end is logged; both leave the set as it was.
  if (type < 0) return;
  if (!IsStageType(type)) {
    REX_LOG_ONCE(rex::SceneLog(), warn,
                 "resource set not rebuilt for stage type {}: types are 0 to {}", type,
                 kStageTypes - 1);
    return;
  }
  const GuestAddr set = GetResourcePack(g);
  const GuestAddr list = g.u32(kStageFileLists + 4 * uint32_t(type));
  const bool principals = list && (g.ref<StageFileList>(list).loadPrincipal ||
                                   g.ref<StageFileList>(list).preloadPrincipal);
  // Each group's principal kinds are walked once for both groups, then each group's list.
  auto for_each_kind = [&](const std::function<void(int32_t)>& fn) {
    if (principals) {
      for (int32_t kind : kPrincipalKinds) fn(kind);
    }
    if (!list) return;
    const StageFileList& l = g.ref<StageFileList>(list);
    // The load list comes before the preload list. A kind found in both, or also among the
    // principals, reaches fn more than once, so fn must bear repeats.
    for (bool preload : {false, true}) {
      GuestAddr kinds = preload ? l.preloadKinds : l.loadKinds;
      int32_t count = StageListCount(preload ? l.preloadCount : l.loadCount);
      for (int32_t i = 0; i < count; ++i) fn(int16_t(g.u16(kinds + 2 * uint32_t(i))));
    }
  };

  // Adoption precedes SetAllFlags, so anything it adds to the set goes through the same marking as
  // the rest.
  for_each_kind([g](int32_t kind) { Stage::AdoptFighterFile(g, kind); });
  StageNameString main(g);
  Stage::BuildStageFileName(g, main.addr(), type);
  ResourceSet::SetMainFile(g, set, main.text());
  StageNameString second(g);
  ComposeSecondResourceFileName(g, second.addr(), type);
  const bool has_second = stl::String::Length(g, second.addr()) != 0;
  if (has_second) ResourceSet::SetSecondFile(g, set, second.text());
  FileLoaderListRequests(g);

  // From here on a file counts as unneeded until one of the steps below sets its flag back to 0.
  ResourceSet::SetAllFlags(g, set, 1);
  for (uint32_t slot = 0; slot < kChosenCharacterSlots; ++slot) {
    Stage::KeepFighterFile(g, GameStateView(g).slotEntries[slot]);
  }
  for_each_kind([g](int32_t kind) { Stage::KeepFighterFile(g, kind); });
  // The flag is lifted only if the set's main file really bears this stage's name; otherwise it
  // stays marked.
  if (ResourceSet::MainFileNameEquals(g, set, main.text())) SetFlagByteOfOwner(g, set, 0);
  if (has_second && ResourceSet::SecondFileNameEquals(g, set, second.text())) {
    SetFlagByteOfBlockAt16(g, set, 0);
  }
  // Must stay last: run before the steps above, it would find needed files still marked.
  ResourceSet::Clear(g, set);
}

void Stage::LoadStageFiles(Guest g, GuestAddr s) {
  StopwatchStart(g);
  RebuildResourceSetForStage(g, StageTypeOf(g, s));
  {
    StageNameString name(g);
    BuildStageFileName(g, name.addr(), StageTypeOf(g, s));
    ResourceSet::AddComposedFile(g, GetResourcePack(g), name.text());
  }
  {
    StageNameString name(g);
    ComposeSecondResourceFileName(g, name.addr(), StageTypeOf(g, s));
    if (stl::String::Length(g, name.addr()) != 0) {
      ResourceSet::AddComposedSecondFile(g, GetResourcePack(g), name.text());
    }
  }
  for (uint32_t slot = 0; slot < kChosenCharacterSlots; ++slot) {
    LoadFighterFileNow(g, s, GameStateView(g).slotEntries[slot]);
  }
  // The load group is loaded before this returns, while the preload group on the next line is only
  // started.
  ForEachStageListKind(g, s, false, [g, s](int32_t kind) { LoadFighterFileNow(g, s, kind); });
  ForEachStageListKind(g, s, true, [g](int32_t kind) { StartFighterFileLoad(g, kind); });
  int32_t type = StageTypeOf(g, s);
  if (IsStageType(type)) {
    // The table byte is signed, so 0xFF is passed on as -1.
    RequestResourceSetFiles(g, int8_t(g.u8(kStageResourceSetEntries + uint32_t(type))));
  }
  StopwatchStop(g);  // the elapsed time went to a debug hook that does nothing
}

uint32_t Stage::PhaseLoad(Guest g, GuestAddr s) {
  if (g.ref<Stage>(s).scene.phase.changed) {
    Hud::Hide(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::hud), 1);
    FileLoaderSetCancel(g, 1);
  }
  // Answers 1 each frame until the loader raises this flag, so the resource set is not touched
  // before then.
  if (!FileLoaderGetFlagA(g)) return 1;
  static constexpr uint32_t kParameterSlots[] = {
      kSlotGetViewRecord,           kSlotGetLayerSelection,       kSlotGetLayoutValue,
      kSlotGetSceneColours,         kSlotGetPlacementTable,       kSlotGetLayerFadeScript1,
      kSlotGetLayerFadeScript1 + 1, kSlotGetLayerFadeScript1 + 2,
  };
  // The loop below writes eight words in a row from viewRecord. The last three are the fade
  // scripts, so layerFadeScripts must begin 4 * (8 - 3) = 20 bytes after it.
  static_assert(offsetof(GamePlayScene, layerFadeScripts) - offsetof(GamePlayScene, viewRecord) ==
                4 * (std::size(kParameterSlots) - 3));
  for (size_t i = 0; i < std::size(kParameterSlots); ++i) {
    GuestAddr word = rex::CallVirtual<GuestAddr>(g, s, kParameterSlots[i]);
    g.set_u32(AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::viewRecord) + 4 * uint32_t(i), word);
  }
  rex::CallVirtual<uint32_t>(g, s, GamePlayScene::kSlotPrepareStart);
  LoadStageFiles(g, s);
  FileLoaderSetCancel(g, 0);
  StateLatch& phase = g.ref<Stage>(s).scene.phase;
  // Phase 0 thus requests phase 1.
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace qf
