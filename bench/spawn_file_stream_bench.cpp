// Scene 11's spawn-file streaming in its scan with the nine groups' files all held, against its
// floor: nine lookups of those files' names in the resource set.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"

#include "core/files/resource_set.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "platform/crt/std_string.h"
#include "scenes/arena/arena_scenes.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_kind_record.h"

namespace {

using namespace qf;

// Sets up nine spawn groups whose files are already in the resource set, so a scan finds nothing
// to load. For each group the constructor makes a kind record, builds the file's path from the
// kind, and adds a data block under that path. The paths are also kept in names, which lets the
// floor look up the same strings that were registered. Each benchmark builds its own copy before
// its timed loop.
struct HeldFiles : bench::BenchGuest {
  uint32_t scene = 0, pack = 0;
  std::vector<uint32_t> names;

  // Copies the string with its terminator into the guest heap and returns the guest address.
  uint32_t Text(const std::string& s) {
    const uint32_t a = rt.heap().Alloc(uint32_t(s.size()) + 1);
    std::memcpy(g.host(a), s.c_str(), s.size() + 1);
    return a;
  }

  HeldFiles() {
    pack = GetResourcePack(g);
    InitResourcePackHandle(g, pack);
    // The sizes here and below count the terminating zero: six characters and one, four and one.
    std::memcpy(g.host(kMemberPrefix), "abcdef", 7);
    std::memcpy(g.host(kResourcePathSuffix), ".bin", 5);
    scene = rt.heap().Alloc(sizeof(Scene11));
    std::memset(g.host(scene), 0, sizeof(Scene11));
    for (int32_t i = 0; i < SpawnGroup::kGroups; ++i) {
      // Kinds start at 1: group 0 gets kind 1, name "k1" and the table entry at offset 4.
      const uint32_t kind = uint32_t(i + 1);
      const uint32_t record = rt.heap().Alloc(sizeof(FighterKindRecord));
      std::memset(g.host(record), 0, sizeof(FighterKindRecord));
      g.ref<FighterKindRecord>(record).name = Text("k" + std::to_string(kind));
      rex::StoreU32(g.base, kFighterKindRecordTable + 4 * kind, record);
      g.ref<Scene11>(scene).spawnGroups[i].kind = int32_t(kind);
      stl::LocalString<stl::String> path(g);
      BuildResourcePathFromTable(g, path.addr(), kind);
      const std::string name = stl::String::Read(g, path.addr());
      // The path string lives only for this pass of the loop, so a lasting copy is made for the
      // set and the floor.
      names.push_back(Text(name));
      ResourceSet::AddFileData(g, pack, rt.heap().Alloc(16), names.back());
    }
  }
};

void BM_SpawnFileScanAllHeld(benchmark::State& state) {
  HeldFiles b;
  for (auto _ : state) {
    Scene11::StreamSpawnFiles(b.g, b.scene);
    benchmark::ClobberMemory();
  }
  // The scene was zeroed, so pendingFile begins at 0 and reads -1 only once a scan has set it.
  if (b.g.ref<Scene11>(b.scene).pendingFile != -1) state.SkipWithError("a file was missing");
}
BENCHMARK(BM_SpawnFileScanAllHeld);

void BM_SpawnFileScanAllHeldFloor(benchmark::State& state) {
  HeldFiles b;
  for (auto _ : state) {
    // The sum is handed to DoNotOptimize so that the lookups' results count as used.
    uint32_t found = 0;
    for (uint32_t name : b.names) found += ResourceSet::HasFile(b.g, b.pack, name);
    benchmark::DoNotOptimize(found);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpawnFileScanAllHeldFloor);

QF_BENCH_RATIO("Scene 11 spawn-file scan, nine files held / nine resource-set lookups",
               "BM_SpawnFileScanAllHeld", "BM_SpawnFileScanAllHeldFloor");

}  // namespace
