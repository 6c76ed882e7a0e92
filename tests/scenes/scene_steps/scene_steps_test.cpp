/*
 * Checks two scene steps on a bare latched scene. The first stops the file loader, polls it over
 * later frames, then releases the resource pack's files and requests the next state; it answers 1
 * while waiting and 0 when done. The second turns the profile source and index in the settings
 * into a record of the profile table, or into 0 if they name none.
 */
#include "scenes/scene_steps/scene_steps.h"

#include <gtest/gtest.h>

#include "core/files/async_file_loader.h"
#include "core/files/memory_kinds.h"
#include "core/files/resource_set.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class SceneSteps : public CoreTest {
 protected:
  SceneSteps() {
    image().U8(kComposedFileSuffix, 'z');
    scene_ = Alloc(sizeof(LatchedScene));
    StateLatchInit(g(), Latch(), 4);  // any state: the step asks for the next one
  }
  GuestAddr Latch() { return rex::AddrOf(scene_, &LatchedScene::state); }
  StateLatch& L() { return g().ref<StateLatch>(Latch()); }
  AsyncFileLoader& Loader() { return g().ref<AsyncFileLoader>(AsyncFileLoader::kGlobal); }
  ResourcePackHandle& Pack() { return g().ref<ResourcePackHandle>(GetResourcePack(g())); }

  GuestAddr scene_ = 0;
};

TEST_F(SceneSteps, TheReleaseStepStopsTheLoaderOnEntryAndWaitsUntilItHasStopped) {
  for (int i = 0; i < 3; ++i) {
    ResourceSet::AddFileData(g(), GetResourcePack(g()), AllocMemoryOfKind(g(), 64, kMemoryKindGpu),
                             Text("f" + std::to_string(i)));
  }
  ResourceSet::SetAllFlags(g(), GetResourcePack(g()), 0);  // none marked for release yet
  Loader().stopped = 1;  // left over from an earlier stop: it does not count
  // The commit marks the state as just entered, which is when the step makes its stop request; the
  // second commit below clears that mark.
  StateLatchCommit(g(), Latch());
  ASSERT_EQ(L().changed, 1);
  EXPECT_EQ(ReleaseResourcePackAndAdvanceState(g(), scene_), 1u);
  EXPECT_EQ(Loader().stopRequest, 1);
  EXPECT_EQ(Loader().stopped, 0);
  // Later frames poll only: no new request.
  StateLatchCommit(g(), Latch());
  // A marker value: a repeated request would overwrite the 7 with 1.
  Loader().stopRequest = 7;
  EXPECT_EQ(ReleaseResourcePackAndAdvanceState(g(), scene_), 1u);
  EXPECT_EQ(Loader().stopRequest, 7);
  EXPECT_EQ(L().pending, 4);

  Loader().stopped = 1;
  EXPECT_EQ(ReleaseResourcePackAndAdvanceState(g(), scene_), 0u);
  EXPECT_EQ(L().pending, 5);
  EXPECT_EQ(Loader().stopped, 0);
  EXPECT_EQ(Loader().stopRequest, 0);
  EXPECT_EQ(Pack().filesLast, Pack().filesFirst) << "every file released";
}

TEST_F(SceneSteps, TheSelectedProfileRecordIsNineRecordsAGroupFromGroupTwo) {
  struct Case {
    uint8_t group, slot;
    int32_t index;  // -1: no profile
  };
  const GuestAddr table = GetProfileTable(g());
  const GuestAddr out = Alloc(4);
  // The index is (group - 2) * 9 + slot, so 3/4 gives 13 and 11/8 gives 89, the last record. 12/0
  // would be 90 and 11/200 would be 281, both past the table; 1/8 would be -1, and 0x80 is
  // negative as a signed byte.
  for (const Case c : {Case{2, 0, 0}, Case{11, 8, 89}, Case{3, 4, 13}, Case{0x80, 0, -1},
                       Case{1, 8, -1}, Case{11, 200, -1}, Case{12, 0, -1}}) {
    Settings& s = g().ref<Settings>(GetSettings(g()));
    s.profileSource = int8_t(c.group);
    s.profileIndex = c.slot;
    // A value no valid index can have, so an unwanted store would show.
    g().set_u32(out, 0xDEAD);
    const GuestAddr record = GetSelectedProfileRecord(g(), scene_, out);
    if (c.index < 0) {
      EXPECT_EQ(record, 0u) << int(c.group) << "/" << int(c.slot);
      EXPECT_EQ(g().u32(out), 0xDEADu) << "nothing stored";
      continue;
    }
    EXPECT_EQ(record, table + 524u * uint32_t(c.index)) << int(c.group) << "/" << int(c.slot);
    EXPECT_EQ(g().u32(out), uint32_t(c.index));
    EXPECT_EQ(GetSelectedProfileRecord(g(), scene_, 0), record) << "the same without the pointer";
  }
}

}  // namespace
}  // namespace qf::test
