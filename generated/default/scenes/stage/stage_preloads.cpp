// The fighter files of a stage: the readiness of its preload list, the synchronous load of one
// kind's file, and the requests for the files of a stage by index.
#include "core/files/async_file_loader.h"
#include "core/files/resource_set.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "platform/crt/std_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/stage.h"
#include "world/fighters/fighter_broadcast.h"

namespace qf {

namespace {

constexpr int32_t kStandInFor2 = 7;  // when bit 1 of the game state's word +964 is set
constexpr int32_t kCompanionOf3 = 6;
constexpr int32_t kMaxListEntries = 10000;
constexpr int32_t kPrincipalKinds[] = {2, 1, 3, 4, 5};

int32_t FileKind(Guest g, int32_t kind) {
  return kind == 2 && (GameStateView(g).words[3] & 2) ? kStandInFor2 : kind;
}

// A list count past kMaxListEntries is cut there (a damaged record), with one log line.
int32_t ListCount(int32_t count) {
  if (count > kMaxListEntries) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "stage file list of {} entries cut to {}", count,
                 kMaxListEntries);
    return kMaxListEntries;
  }
  return count;
}

// A standard string on the guest stack, released on every way out.
class NameString {
 public:
  explicit NameString(Guest g) : g_(g), frame_(g, sizeof(stl::String)) {
    stl::String::Construct(g, frame_.addr());
  }
  ~NameString() { stl::String::Destruct(g_, frame_.addr()); }
  GuestAddr addr() const { return frame_.addr(); }

 private:
  Guest g_;
  rex::GuestStackFrame frame_;
};

GuestAddr FileRecordOf(Guest g, GuestAddr stage) {
  return rex::CallVirtual<GuestAddr>(g, stage, Stage::kSlotFileRecord);
}

}  // namespace

uint32_t Stage::ArePreloadFilesReady(Guest g, GuestAddr s) {
  GuestAddr rec = FileRecordOf(g, s);
  if (!rec) return 1;  // no record: nothing to wait for
  if (g.ref<StageFileRecord>(rec).principalsB) {
    for (int32_t kind : kPrincipalKinds) {
      if (!IsFighterFileReady(g, s, kind)) return 0;
    }
  }
  for (int32_t i = 0;; ++i) {
    rec = FileRecordOf(g, s);  // asked again for every entry
    if (!rec || i >= ListCount(g.ref<StageFileRecord>(rec).countB)) break;
    int32_t kind = int16_t(g.u16(g.ref<StageFileRecord>(rec).listB + 2 * uint32_t(i)));
    if (kind < 0) continue;
    NameString name(g);
    BuildResourcePathFromTable(g, name.addr(), uint32_t(FileKind(g, kind)));
    bool ready = ResourceSet::HasFile(g, GetResourcePack(g), name.addr()) ||
                 FileLoaderIsReady(g, name.addr());
    if (ready && kind == 3) ready = IsFighterFileReady(g, s, kCompanionOf3) != 0;
    if (!ready) return 0;
  }
  return 1;
}

uint32_t Stage::ArePreloadFilesReadyOfOwner(Guest g, GuestAddr owner) {
  return ArePreloadFilesReady(g, g.ref<StageTask>(owner).stage);
}

void Stage::LoadFighterFileNow(Guest g, GuestAddr s, int32_t kind) {
  if (kind < 0) return;
  {
    NameString name(g);
    BuildResourcePathFromTable(g, name.addr(), uint32_t(FileKind(g, kind)));
    LoadPackMemberSync(g, GetResourcePack(g), name.addr());  // unless the set holds it
  }
  if (kind == 3) LoadFighterFileNow(g, s, kCompanionOf3);
}

void RequestResourceSetFiles(Guest g, int32_t index) {
  if (index < 0) return;
  if (index >= kStageIndices) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "no files requested for stage index {}: indices are 0 to {}",
                 index, kStageIndices - 1);
    return;
  }
  GuestAddr pack = GetResourcePack(g);
  {
    NameString name(g);
    Stage::BuildStageFileName(g, name.addr(), index);
    if (!ResourceSet::MainFileNameEquals(g, pack, name.addr())) FileLoaderAddRequest(g, name.addr());
  }
  {
    NameString name(g);
    ComposeSecondResourceFileName(g, name.addr(), index);
    if (stl::String::Length(g, name.addr()) != 0 &&
        !ResourceSet::SecondFileNameEquals(g, pack, name.addr())) {
      FileLoaderAddRequest(g, name.addr());
    }
  }
  GuestAddr rec = g.u32(kStageFileRecords + 4 * uint32_t(index));
  if (!rec) return;
  auto request_list = [&](bool principals, GuestAddr list, int32_t count) {
    if (principals) {
      for (int32_t kind : kPrincipalKinds) Stage::RequestFighterFile(g, kind);
    }
    count = ListCount(count);
    for (int32_t i = 0; i < count; ++i) {
      Stage::RequestFighterFile(g, int16_t(g.u16(list + 2 * uint32_t(i))));
    }
  };
  const StageFileRecord r = g.ref<StageFileRecord>(rec);
  request_list(r.principalsA != 0, r.listA, r.countA);
  request_list(r.principalsB != 0, r.listB, r.countB);
}

}  // namespace qf
