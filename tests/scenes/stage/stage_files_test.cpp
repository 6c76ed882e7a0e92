// The stage's fighter files: the kind rules in every routine, readiness and adoption of the
// preload group, a name the pack lacks, and the resource set rebuilt for a stage type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/named_buffer_cache.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"

namespace qf::test {
namespace {

using StageFilesTest = StageRoutineTest;

TEST_F(StageFilesTest, UnderTheOptionBitKind2IsKind7InEveryRoutine) {
  for (uint32_t k : {2u, 7u}) PackMember(k, "k" + std::to_string(k) + ".bin");
  SetOptionBit(true);
  Stage::StartFighterFileLoad(g(), 2);
  EXPECT_TRUE(Cached(File(7)));
  EXPECT_FALSE(Cached(File(2)));
  Hold(File(2));
  EXPECT_EQ(Stage::IsFighterFileReady(g(), stage_, 2), 0u);  // kind 2's own file does not count
  Hold(File(7));
  EXPECT_EQ(Stage::IsFighterFileReady(g(), stage_, 2), 1u);
  ResourceSet::SetAllFlags(g(), kPack, 1);
  Stage::KeepFighterFile(g(), 2);
  EXPECT_EQ(Flag(File(7)), 0);
  EXPECT_EQ(Flag(File(2)), 1);
  ResourceSet::Clear(g(), kPack);
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(7)}));
  ResourceSet::SetAllFlags(g(), kPack, 1);
  ResourceSet::Clear(g(), kPack);
  NamedBufferCacheFreeAll(g());
  Cache(File(2));
  Cache(File(7));
  Stage::AdoptFighterFile(g(), 2);
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(7)}));
  EXPECT_TRUE(Cached(File(2)));  // left in the cache
  // Without the bit, kind 2 is itself.
  SetOptionBit(false);
  NamedBufferCacheFreeAll(g());
  Stage::StartFighterFileLoad(g(), 2);
  EXPECT_TRUE(Cached(File(2)));
}

TEST_F(StageFilesTest, Kind3BringsKind6) {
  for (uint32_t k : {3u, 6u}) PackMember(k, "k" + std::to_string(k) + ".bin");
  Stage::StartFighterFileLoad(g(), 3);
  EXPECT_TRUE(Cached(File(3)));
  EXPECT_TRUE(Cached(File(6)));
  NamedBufferCacheFreeAll(g());
  Hold(File(3));
  EXPECT_EQ(Stage::IsFighterFileReady(g(), stage_, 3), 0u);  // ready only with kind 6
  Hold(File(6));
  EXPECT_EQ(Stage::IsFighterFileReady(g(), stage_, 3), 1u);
  ResourceSet::SetAllFlags(g(), kPack, 1);
  ResourceSet::Clear(g(), kPack);
  Cache(File(6));
  Cache(File(3));
  Stage::AdoptFighterFile(g(), 3);
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(3), File(6)}));  // 3, then 6
  Stage::AdoptFighterFile(g(), 6);  // again on its own: nothing waits, nothing changes
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(3), File(6)}));
}

TEST_F(StageFilesTest, NegativeKindsNameNoFile) {
  PackMember(0, "k0.bin");
  for (int32_t kind : {-1, -128}) {
    EXPECT_EQ(Stage::IsFighterFileReady(g(), stage_, kind), 1u);
    Stage::StartFighterFileLoad(g(), kind);
    Stage::AdoptFighterFile(g(), kind);
    Stage::KeepFighterFile(g(), kind);
  }
  EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount);
  EXPECT_TRUE(HeldFiles().empty());
}

TEST_F(StageFilesTest, ANameThePackLacksStartsNoLoadAndIsLoggedOnce) {
  for (int i = 0; i < 3; ++i) Stage::StartFighterFileLoad(g(), 4);
  EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount);
  EXPECT_EQ(logs().Count("fighter file " + File(4) + " is not in the pack"), 1u);
  Stage::StartFighterFileLoad(g(), 5);
  EXPECT_EQ(logs().Count("fighter file " + File(5) + " is not in the pack"), 1u);
  // A held file starts nothing either.
  PackMember(8, "k8.bin");
  Hold(File(8));
  Stage::StartFighterFileLoad(g(), 8);
  EXPECT_FALSE(Cached(File(8)));
}

TEST_F(StageFilesTest, PreloadGroupReadinessAndAdoptionInListOrder) {
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 1u);  // no list
  UseFileList(FileList(true, {9}, false, {}));              // only a load group
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 1u);
  Stage::AdoptPreloadedFiles(g(), stage_);
  EXPECT_TRUE(HeldFiles().empty());
  UseFileList(FileList(false, {}, false, {-1, 8, -3}));
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 0u);
  Hold(File(8));
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 1u);  // negative entries count as ready

  ResourceSet::SetAllFlags(g(), kPack, 1);
  ResourceSet::Clear(g(), kPack);
  UseFileList(FileList(false, {}, true, {0, -1, 9}));
  for (uint32_t k : {9u, 0u, 5u, 4u, 6u, 3u, 1u, 2u}) Cache(File(k));
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 1u);  // finished, not yet adopted
  Stage::AdoptPreloadedFiles(g(), stage_);
  // The principals 2, 1, 3 (with 6), 4, 5, then the list.
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(2), File(1), File(3), File(6), File(4),
                                                   File(5), File(0), File(9)}));
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 1u);
  // The owner form reads the stage from the task's word +4.
  GuestAddr task = Alloc(sizeof(StageTask));
  g().ref<StageTask>(task).stage = stage_;
  EXPECT_EQ(Stage::ArePreloadFilesReadyOfOwner(g(), task), 1u);
  Cache(File(9));
  Stage::AdoptPreloadedFilesOfOwner(g(), task);
  EXPECT_FALSE(Cached(File(9)));
}

// A background load is ready once its unpack has finished, before it is adopted: the stages wait
// for that before they adopt their preloads, and the file is in no other place by then.
TEST_F(StageFilesTest, ABackgroundLoadIsReadyOnceItsUnpackHasFinished) {
  PackMember(8, "k8.bin");
  UseFileList(FileList(false, {}, false, {8}));
  Stage::StartFighterFileLoad(g(), 8);
  const GuestAddr record = NamedBufferCacheFind(g(), Str(File(8)));
  ASSERT_NE(record, 0u);
  NamedBufferRecord& r = g().ref<NamedBufferRecord>(record);
  ASSERT_EQ(r.done, 0);  // with its worker
  EXPECT_EQ(Stage::IsFighterFileReady(g(), stage_, 8), 0u);
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 0u);
  r.done = 1;  // the worker hands it back
  EXPECT_EQ(Stage::IsFighterFileReady(g(), stage_, 8), 1u);
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 1u);
  Stage::AdoptPreloadedFiles(g(), stage_);
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(8)}));
  EXPECT_FALSE(Cached(File(8)));
  EXPECT_EQ(Stage::ArePreloadFilesReady(g(), stage_), 1u);  // now held
}

TEST_F(StageFilesTest, RequestsForAStageTypeStartBothGroupsAndNothingOutsideTheTable) {
  for (uint32_t k = 1; k <= 9; ++k) PackMember(k, "k" + std::to_string(k) + ".bin");
  for (int32_t type : {-1, 66, 1000}) RequestResourceSetFiles(g(), type);
  EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount);
  EXPECT_TRUE(logs().Contains("no files requested for stage type 66"));
  image().U32(kStageFileLists + 4 * 65, FileList(false, {9, -1}, false, {8}));
  HoldKinds({9});  // held: not started again
  RequestResourceSetFiles(g(), 65);
  EXPECT_FALSE(Cached(File(9)));
  EXPECT_TRUE(Cached(File(8)));
  EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount - 1);
  image().U32(kStageFileLists + 4 * 64, FileList(true, {}, false, {}));
  RequestResourceSetFiles(g(), 64);  // the principals 2, 1, 3 with 6, 4, 5
  for (uint32_t k : {1u, 2u, 3u, 4u, 5u, 6u}) EXPECT_TRUE(Cached(File(k))) << k;
  RequestResourceSetFiles(g(), 3);  // no list for the type: the stage files only
  EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount - 7);
}

class StageRebuildTest : public StageRoutineTest {
 protected:
  static constexpr int32_t kType = 5;
  StageRebuildTest() {
    image().String(kStageFilePrefix, "st/");
    image().String(kStageFilePrefixMode1, "st_hd/");
    image().String(kStageFileExtension, ".pak");
    image().U32(kStageFileNames + 4 * kType, Str("s5"));
  }
  void MainFile(const std::string& name) {
    GuestAddr r = Alloc(sizeof(LoadRequest));
    LoadRequest::Construct(g(), r, AllocMemoryOfKind(g(), 16, kMemoryKindGpu), Str(name));
    Pack().mainFile = r;
  }
};

TEST_F(StageRebuildTest, TheSameStageAgainKeepsEverythingItNames) {
  image().U32(kStageFileLists + 4 * kType, FileList(false, {8}, false, {9, -1}));
  Choose(0, 4, -1);
  HoldKinds({0, 4, 8, 9, 1});  // kind 1 is named by nothing of this stage
  MainFile("st/s5.pak");
  GuestAddr main = Pack().mainFile;
  std::vector<GuestAddr> before;
  for (GuestAddr e = Pack().filesFirst; e < Pack().filesLast; e += 4) before.push_back(g().u32(e));
  RebuildResourceSetForStage(g(), kType);
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(0), File(4), File(8), File(9)}));
  EXPECT_EQ(Pack().mainFile, main);  // the same record: nothing is loaded again
  EXPECT_EQ(g().ref<LoadRequest>(main).releaseOnClear, 0);
  std::vector<GuestAddr> after;
  for (GuestAddr e = Pack().filesFirst; e < Pack().filesLast; e += 4) after.push_back(g().u32(e));
  EXPECT_EQ(after, (std::vector<GuestAddr>{before[0], before[1], before[2], before[3]}));
}

TEST_F(StageRebuildTest, WithBothPrincipalFlagsClearThePrincipalFilesGo) {
  image().U32(kStageFileLists + 4 * kType, FileList(false, {}, false, {}));
  Choose(-1, 2, -1);
  HoldKinds({1, 2, 3, 4, 5, 6});
  MainFile("st/s4.pak");  // another stage's: released
  RebuildResourceSetForStage(g(), kType);
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(2)}));  // player 1's character only
  EXPECT_EQ(Pack().mainFile, 0u);
  // With a principal flag set they are all kept, kind 7 in place of 2 under the option bit.
  image().U32(kStageFileLists + 4 * kType, FileList(false, {}, true, {}));
  Choose(-1, -1, -1);
  SetOptionBit(true);
  HoldKinds({1, 2, 3, 4, 5, 6, 7});
  RebuildResourceSetForStage(g(), kType);
  EXPECT_EQ(HeldFiles(),
            (std::vector<std::string>{File(1), File(3), File(4), File(5), File(6), File(7)}));
}

TEST_F(StageRebuildTest, TypesOutsideTheTablesRebuildNothingAndNameNothing) {
  HoldKinds({1});
  for (int32_t type : {-1, 66, 400}) RebuildResourceSetForStage(g(), type);
  EXPECT_EQ(HeldFiles(), (std::vector<std::string>{File(1)}));
  EXPECT_TRUE(logs().Contains("resource set not rebuilt for stage type 66"));
  GuestAddr out = Alloc(sizeof(stl::String));
  stl::String::Construct(g(), out);
  stl::String::AssignText(g(), out, Str("old"));
  Stage::BuildStageFileName(g(), out, 66);
  EXPECT_EQ(stl::String::Read(g(), out), "");
  struct Case {
    uint8_t mode;
    int32_t type;
    std::string name;
  };
  for (const Case& c : {Case{0, kType, "st/s5.pak"}, Case{1, kType, "st_hd/s5.pak"},
                        Case{2, kType, "st/s5.pak"}, Case{0, 6, "st/.pak"}}) {
    g().ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings)).displayMode = c.mode;
    Stage::BuildStageFileName(g(), out, c.type);
    EXPECT_EQ(stl::String::Read(g(), out), c.name) << int(c.mode) << " " << c.type;
  }
  stl::String::Destruct(g(), out);
}

}  // namespace
}  // namespace qf::test
