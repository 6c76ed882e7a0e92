// Scene 11's fighter-file streaming over the real resource set and named-buffer cache: nothing to
// do, one swap for two groups of one kind, what a swap keeps and releases, a file the pack lacks,
// and the file lookup by kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/files/named_buffer_cache.h"
#include "core/files/resource_set.h"
#include "core/files/unpack_workers.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/arena_fixture.h"

namespace qf::test {
namespace {

class Scene11StreamingTest : public ArenaTest {
 protected:
  Scene11StreamingTest() {
    Build<Scene11>();
    std::memset(g().host(scene_ + Scene9::kSize), 0, sizeof(Scene11) - Scene9::kSize);
    for (SpawnGroup& grp : S11().spawnGroups) grp.kind = -1;
    InstallFighterFiles({{1, 40}, {2, 40}, {3, 40}, {5, 40}});
    KindName(7, "k7");  // a kind whose file the pack lacks
  }
  void Hold(const std::string& name) {
    ResourceSet::AddFileData(g(), GetResourcePack(g()), Alloc(16), Text(name));
  }
  bool Busy() { return g().u8(kNamedBufferCacheBusy) != 0; }
  // The workers notice the pause (they report idle while the busy byte is set).
  void WorkersIdle() {
    for (uint32_t j = 0; j < kUnpackWorkerCount; ++j)
      g().set_u8(rex::AddrOf(UnpackJobAt(j), &UnpackJob::idle), 1);
  }
  void Stream() { Scene11::StreamSpawnFiles(g(), scene_); }
  int16_t State11() { return S11().streamState.current; }
};

TEST_F(Scene11StreamingTest, WithEveryKindNegativeTheScanFindsNothingAndNeverPauses) {
  for (int i = 0; i < 3; ++i) Stream();
  EXPECT_EQ(State11(), Scene11::kStreamScan);
  EXPECT_EQ(S11().pendingFile, -1);
  EXPECT_FALSE(Busy());
  EXPECT_TRUE(Queued().empty());
}

TEST_F(Scene11StreamingTest, TwoGroupsOfOneMissingKindTakeOneSwapThatKeepsWhatIsNeeded) {
  Participant(0, 1);  // the player's fighter, kind 1
  S9().sceneDefinition = PlantArena(4);
  Hold(FileOf(1));
  Hold(FileOf(2));
  Hold(FileOf(5));  // no longer needed: released by the swap
  S11().spawnGroups[2].kind = 2;
  S11().spawnGroups[4].kind = 3;
  S11().spawnGroups[8].kind = 3;
  Stream();  // the scan finds kind 3 missing; the pause starts
  EXPECT_EQ(S11().pendingFile, 3);
  EXPECT_EQ(State11(), Scene11::kStreamPause);
  EXPECT_TRUE(Busy());
  Stream();  // the workers have not stopped yet
  EXPECT_EQ(State11(), Scene11::kStreamPause);
  WorkersIdle();
  Stream();  // the swap: release, request, resume
  EXPECT_EQ(State11(), Scene11::kStreamSwap);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{FileOf(1), FileOf(2)}));
  EXPECT_EQ(Queued().size(), 1u);
  EXPECT_EQ(Queued().count(FileOf(3)), 1u);
  EXPECT_EQ(IsResourceFileByIndexLoaded(g(), scene_, 3), 0u);
  Stream();  // still unpacking
  EXPECT_EQ(State11(), Scene11::kStreamSwap);
  FinishWorkers();
  Stream();  // adopted; the fresh scan finds both groups' file present
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{FileOf(1), FileOf(2), FileOf(3)}));
  EXPECT_EQ(State11(), Scene11::kStreamScan);
  EXPECT_EQ(S11().pendingFile, -1);
  EXPECT_EQ(IsResourceFileByIndexLoaded(g(), scene_, 3), 1u);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(Scene11StreamingTest, AFileThePackLacksIsPassedOverWithoutAPause) {
  S11().spawnGroups[0].kind = 7;
  S11().spawnGroups[1].kind = 5;
  Stream();
  EXPECT_EQ(S11().pendingFile, 5);  // the next missing file the pack has
  S11().streamState = {};
  S11().spawnGroups[1].kind = -1;
  NamedBufferCacheClearBusy(g());
  Stream();
  Stream();
  EXPECT_EQ(State11(), Scene11::kStreamScan);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(IsResourceFileByIndexLoaded(g(), scene_, 7), 0u);
}

TEST_F(Scene11StreamingTest, TheLookupByKind) {
  EXPECT_EQ(IsResourceFileByIndexLoaded(g(), scene_, -1), 1u);
  EXPECT_EQ(IsResourceFileByIndexLoaded(g(), scene_, 2), 0u);
  Hold(FileOf(2));
  EXPECT_EQ(IsResourceFileByIndexLoaded(g(), scene_, 2), 1u);
  // A request for a file in the set or of a negative index loads nothing.
  Scene11::RequestResourceFileByIndex(g(), scene_, 2);
  Scene11::RequestResourceFileByIndex(g(), scene_, -1);
  Scene11::RequestResourceFileByIndex(g(), scene_, 7);  // not in the pack: nothing from 0
  EXPECT_TRUE(Queued().empty());
  // A name too long for the composed path is looked up through the built one.
  const std::string longName(70, 'q');
  KindName(9, longName);
  EXPECT_EQ(IsResourceFileByIndexLoaded(g(), scene_, 9), 0u);
  Hold("abcdef" + longName + ".bin");
  EXPECT_EQ(IsResourceFileByIndexLoaded(g(), scene_, 9), 1u);
}

}  // namespace
}  // namespace qf::test
