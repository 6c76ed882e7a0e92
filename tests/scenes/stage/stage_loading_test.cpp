// Scene phase 0 of the stage: the wait for the loader's stop, then in one frame the scene
// parameter words, the stage's files and the fighter files, and phase 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/async_file_loader.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"

namespace qf::test {
namespace {

class StageLoadingTest : public StageRoutineTest {
 protected:
  static constexpr int32_t kType = 5;
  StageLoadingTest() {
    image().String(kStageFilePrefix, "st/");
    image().String(kStageFilePrefixMode1, "st_hd/");
    image().String(kStageFileExtension, ".pak");
    image().U32(kStageFileNames + 4 * kType, Str("s5"));
    image().U32(kStageFileNames + 4 * 6, Str("s6"));
    image().U8(kStageResourceSetEntries + kType, 0xFF);  // none
    answers_[GamePlayScene::kSlotGetStageType] = kType;
    // The eight parameter getters answer words that name their slot.
    for (uint32_t slot : {18u, 19u, 20u, 21u, 23u, 24u, 25u, 26u}) answers_[slot] = 0x5100 + slot;
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase), 0);
    S().scene.hud.active = 1;
    // The stage's main file is held already, so that nothing is read from disk.
    GuestAddr r = Alloc(sizeof(LoadRequest));
    LoadRequest::Construct(g(), r, AllocMemoryOfKind(g(), 16, kMemoryKindGpu), Str("st/s5.pak"));
    Pack().mainFile = r;
  }
  // The class's list and the per-type table's are the same record.
  void List(GuestAddr list) {
    image().U32(kStageFileLists + 4 * kType, list);
    UseFileList(list);
  }
  AsyncFileLoader& Loader() { return g().ref<AsyncFileLoader>(AsyncFileLoader::kGlobal); }
  uint32_t Run() {
    StateLatchCommit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase));
    return Stage::PhaseLoad(g(), stage_);
  }
};

TEST_F(StageLoadingTest, WaitsForTheLoadersStopThenLoadsAndAsksForPhase1InOneFrame) {
  List(FileList(false, {8}, false, {9}));
  Choose(-1, 4, -1);
  HoldKinds({4, 8});
  PackMember(9, "k9.bin");
  EXPECT_EQ(Run(), 1u);  // entry: the Hud hidden, the loader told to stop
  EXPECT_EQ(S().scene.hud.active, 0);
  EXPECT_EQ(Loader().stopRequest, 1);
  EXPECT_EQ(Run(), 1u);
  EXPECT_TRUE(slot_calls_.empty());  // nothing asked of the class while waiting
  Loader().stopped = 1;
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(int16_t(S().scene.phase.pending), 1);
  EXPECT_EQ(Loader().stopRequest, 0);
  // The eight words in their order, then the per-type preparation.
  const GamePlayScene& scene = S().scene;
  EXPECT_EQ(uint32_t(scene.viewRecord), 0x5100u + 18);
  EXPECT_EQ(uint32_t(scene.layerSelection), 0x5100u + 19);
  EXPECT_EQ(uint32_t(scene.displayLayout), 0x5100u + 20);
  EXPECT_EQ(uint32_t(scene.sceneColours), 0x5100u + 21);
  EXPECT_EQ(uint32_t(scene.placementTable), 0x5100u + 23);
  EXPECT_EQ(uint32_t(scene.layerFadeScripts[0]), 0x5100u + 24);
  EXPECT_EQ(uint32_t(scene.layerFadeScripts[1]), 0x5100u + 25);
  EXPECT_EQ(uint32_t(scene.layerFadeScripts[2]), 0x5100u + 26);
  std::vector<uint32_t> first(slot_calls_.begin(), slot_calls_.begin() + 9);
  EXPECT_EQ(first, (std::vector<uint32_t>{18, 19, 20, 21, 23, 24, 25, 26, 3}));
  // The files: the held ones kept, the preload started in the background, the main file kept.
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(4), File(8)}));
  EXPECT_TRUE(Cached(File(9)));
  EXPECT_EQ(stl::String::Read(g(), rex::AddrOf(Pack().mainFile, &LoadRequest::name)), "st/s5.pak");
}

TEST_F(StageLoadingTest, TheTypesResourceSetEntryRequestsThatStagesFiles) {
  List(FileList(false, {}, false, {}));
  image().U8(kStageResourceSetEntries + kType, 6);
  image().U32(kStageFileLists + 4 * 6, FileList(false, {7, -1}, false, {}));
  PackMember(7, "k7.bin");
  Choose(-1, -1, -1);
  EXPECT_EQ(Run(), 1u);
  Loader().stopped = 1;
  EXPECT_EQ(Run(), 0u);
  EXPECT_TRUE(Cached(File(7)));  // stage 6's fighter file, in the background
  EXPECT_EQ(FileLoaderIsReady(g(), Str("st/s6.pak")), 0u);  // requested, not read yet
  // One request: the stage file of stage 6 (stage 5's own is the main file already).
  EXPECT_EQ(Loader().entriesEnd.get().addr() - Loader().entriesBegin.get().addr(),
            sizeof(FileLoaderEntry));
}

TEST_F(StageLoadingTest, ThePrincipalsOfTheLoadGroupAreLoadedWithKind6AfterKind3) {
  List(FileList(true, {}, true, {}));
  Choose(-1, -1, -1);
  SetOptionBit(true);
  for (uint32_t k : {1u, 3u, 4u, 5u, 6u, 7u}) PackMember(k, "k" + std::to_string(k) + ".bin");
  EXPECT_EQ(Run(), 1u);
  Loader().stopped = 1;
  EXPECT_EQ(Run(), 0u);
  // Loaded at once in the order 2 (as 7), 1, 3, 6, 4, 5; the preload group finds them held.
  EXPECT_EQ(HeldFiles(),
            (std::vector<std::string>{File(7), File(1), File(3), File(6), File(4), File(5)}));
  EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount);
}

}  // namespace
}  // namespace qf::test
