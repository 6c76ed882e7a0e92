// The arena loading: the preload's requests, the split of the missing fighter files over the three
// workers and the main thread by unpacked size, what the set keeps and releases, the arena number's
// clamp, a file the pack lacks, and the adoption once the workers are done.
#include <gtest/gtest.h>

#include "core/files/async_file_loader.h"
#include "core/files/resource_set.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/arena_fixture.h"

namespace qf::test {
namespace {

class ArenaLoadingTest : public ArenaTest {
 protected:
  ArenaLoadingTest() { Build(); }
  // A file of `name` in the set, flagged as the set leaves its files.
  void Hold(const std::string& name) {
    ResourceSet::AddFileData(g(), GetResourcePack(g()), Alloc(16), Text(name));
  }
  std::vector<uint32_t> LoadList() {
    std::vector<uint32_t> out;
    const stl::Vector v = S9().loadList.vector;
    for (GuestAddr e = v.first; e < v.last; e += 4) out.push_back(g().u32(e));
    return out;
  }
  std::vector<std::string> LoaderRequests() {
    std::vector<std::string> out;
    const auto& l = g().ref<AsyncFileLoader>(AsyncFileLoader::kGlobal);
    for (GuestAddr e = l.entriesBegin.get().addr(); e < l.entriesEnd.get().addr();
         e += sizeof(FileLoaderEntry)) {
      out.push_back(stl::String::Read(g(), rex::AddrOf(e, &FileLoaderEntry::name)));
    }
    return out;
  }
};

TEST_F(ArenaLoadingTest, MissingFilesGoToTheLeastLoadedLaneTiesToTheLowerOne) {
  InstallFighterFiles({{1, 100}, {2, 50}, {3, 50}, {4, 50}, {5, 40}, {6, 1000}, {9, 8}});
  Hold(FileOf(6));                                // held: neither loaded again nor counted
  Hold(FileOf(9));                                // held but no participant's: released
  const uint8_t kinds[] = {6, 1, 2, 1, 3, 4, 5};  // slot 3 repeats kind 1: one load
  for (uint32_t k = 0; k < std::size(kinds); ++k) Participant(k, kinds[k]);
  State().slotEntries[7] = 60;  // no fighter kind: no participant
  GameStateView(g()).arenaNumber = 30;
  const GuestAddr arena = PlantArena(21);
  EnterPhase(2);
  EXPECT_EQ(Scene9::RunLoadPhase(g(), scene_), 1u);

  const std::map<std::string, int32_t> lanes = {
      {FileOf(1), 0}, {FileOf(2), 1}, {FileOf(3), 2}, {FileOf(5), 1}};
  EXPECT_EQ(Queued(), lanes);
  EXPECT_EQ(LoadList(), std::vector<uint32_t>{4});
  // Kind 4 was unpacked at once on the main thread; kind 9's file went, kind 6's stayed.
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{FileOf(6), FileOf(4)}));
  const GuestAddr data = ResourceSet::FindFileData(g(), GetResourcePack(g()), Text(FileOf(4)));
  ASSERT_NE(data, 0u);
  EXPECT_EQ(g().u8(data), 4);  // the unpacked bytes of kind 4's file
  // The arena: number 30 is record 21, written back.
  EXPECT_EQ(GameStateView(g()).arenaNumber, 21);
  EXPECT_EQ(uint32_t(S9().sceneDefinition), arena);
  EXPECT_EQ(uint32_t(S9().base.viewRecord), 2100u);
  EXPECT_EQ(uint32_t(S9().base.placementTable), 2104u);
  EXPECT_EQ(uint32_t(S9().base.layerFadeScripts[2]), 2107u);
  EXPECT_EQ(g().u8(kNamedBufferCacheBusy), 0);  // the workers may run
  EXPECT_EQ(Pending(), 2);
}

TEST_F(ArenaLoadingTest, LaterFramesWaitForTheWorkersThenAdoptTheirFiles) {
  InstallFighterFiles({{1, 10}, {2, 20}});
  Participant(0, 1);
  Participant(5, 2);
  PlantArena(0);
  EnterPhase(2);
  EXPECT_EQ(Scene9::RunLoadPhase(g(), scene_), 1u);
  ASSERT_EQ(Queued().size(), 2u);
  EnterPhase(2, false);
  EXPECT_EQ(Scene9::RunLoadPhase(g(), scene_), 1u);  // still unpacking
  EXPECT_EQ(Pending(), 2);
  FinishWorkers();
  EXPECT_EQ(Scene9::RunLoadPhase(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 3);
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{FileOf(1), FileOf(2)}));
  EXPECT_TRUE(Queued().empty());
}

TEST_F(ArenaLoadingTest, AFileThePackLacksIsSkippedWithALogLine) {
  InstallFighterFiles({{1, 10}});
  KindName(7, "k7");  // a record, but no member of that name
  Participant(0, 7);
  Participant(1, 1);
  PlantArena(0);
  EnterPhase(2);
  EXPECT_EQ(Scene9::RunLoadPhase(g(), scene_), 1u);
  EXPECT_EQ(Queued(), (std::map<std::string, int32_t>{{FileOf(1), 0}}));
  EXPECT_TRUE(LoadList().empty());
  EXPECT_TRUE(logs().Contains(FileOf(7)));
}

TEST_F(ArenaLoadingTest, ArenaNumbersOutsideTheTableAreClampedAndWrittenBack) {
  struct Case {
    int8_t number;
    uint8_t stored;
  };
  for (const Case c : {Case{30, 21}, Case{21, 21}, Case{0, 0}, Case{-3, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(int(c.number));
    PlantArena(c.stored);
    GameStateView(g()).arenaNumber = uint8_t(c.number);
    Scene9::PrepareResourceSet(g(), scene_);
    EXPECT_EQ(GameStateView(g()).arenaNumber, c.stored);
    EXPECT_EQ(uint32_t(S9().sceneDefinition), kArenaRecords + 56u * c.stored);
  }
}

TEST_F(ArenaLoadingTest, PreloadRequestsTheArenaAndQueuesTheChosenCharactersOnce) {
  InstallFighterFiles({{1, 10}, {2, 20}, {3, 30}});
  Hold(FileOf(3));  // already in the set: not queued
  // Character codes 5, 6 and 7 stand for kinds 1, 2 and 3; code 47 for none.
  image().U16(kKindStatCodeTable + 2 * 5, 1);
  image().U16(kKindStatCodeTable + 2 * 6, 2);
  image().U16(kKindStatCodeTable + 2 * 7, 3);
  Settings& settings = g().ref<Settings>(GetSettings(g()));
  const uint8_t codes[12] = {5, 6, 5, 7, 47, 47, 47, 47, 47, 47, 47, 6};
  for (uint32_t i = 0; i < 12; ++i) settings.slots[i].fighterId = codes[i];
  GameStateView(g()).arenaNumber = 3;
  PlantArena(3);
  PreloadScene9Resources(g());
  EXPECT_EQ(LoaderRequests(), std::vector<std::string>{"ar/arena3.arn"});
  const auto queued = Queued();
  EXPECT_EQ(queued.size(), 2u);
  EXPECT_TRUE(queued.count(FileOf(1)) && queued.count(FileOf(2)));
}

}  // namespace
}  // namespace qf::test
