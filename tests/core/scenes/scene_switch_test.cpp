/*
 * Drives the scene switch with fake scene creators and a fake scene class, and checks which scene
 * is created, deleted and requested next. The latch carries the control: a request sets its
 * pending id, and a later switch enters that id through the creator in its row. A scene ends when
 * a nonzero result is put in the holder behind the current-scene handle; the next switch deletes
 * it and chooses the following id from the code and the state records. Enter and End wrap these
 * two halves, so a test must call Enter before End.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/session/session_service.h"
#include "core/system/system_dialogs.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/net/xsession.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class SceneSwitchTest : public CoreTest {
 protected:
  SceneSwitchTest() {
    HandleInit(g(), kCurrentSceneHandle);
    StateLatchInit(g(), kSceneSwitchLatch, 0);
    // A scene class whose slot 0 records the deletion, then destroys and frees the scene.
    scene_vtable_ = Alloc(16);
    GuestAddr destroy = NextFakeAddress();
    update_ = NextFakeAddress();
    image().VTable(scene_vtable_, {destroy, 0, update_});
    Fake(destroy, [this](rex::Guest g) {
      // The address is noted before Destroy, as the scene's memory can be gone afterwards.
      destroyed_.push_back(g.ctx.r3.u32);
      Scene::Destroy(g, g.ctx.r3.u32, g.ctx.r4.u32);
    });
    Fake(update_, [](rex::Guest) {});
    for (const SceneSwitchRow& row : kSceneSwitchRows) {
      if (row.creator == 0) continue;
      GuestAddr creator = row.creator;
      Fake(creator, [this, creator](rex::Guest g) {
        created_.push_back({creator, g.ctx.r3.u32});
        GuestAddr scene = crt::OperatorNew(g, 12);
        HandleTarget::Construct(g, scene);
        g.set_u32(scene, scene_vtable_);
        g.ctx.r3.u64 = scene;
      });
    }
  }

  // The session library's service in `state`, published; nullopt: no service.
  void SetSession(std::optional<int32_t> state) {
    g().set_u32(kSessionService, state ? library_.service() : 0);
    if (state) library_.script().state = *state;
  }

  StateLatch& Latch() { return g().ref<StateLatch>(kSceneSwitchLatch); }
  GameState& State() { return GameStateView(g()); }
  PlayerSetup& Players() { return g().ref<PlayerSetup>(GetPlayerSetup(g())); }

  // Enters `id` as the game does after `previous` ended: the next switch creates the scene.
  void Enter(int16_t id, int16_t previous) {
    // The latch starts at `previous` because some scenes depend on where they were entered from:
    // code 1 takes scene 12 to 13 when it was entered from 13, but to 3 when it was entered from
    // 8.
    StateLatchInit(g(), kSceneSwitchLatch, previous);
    RequestScene(g(), id);
    EXPECT_EQ(SceneSwitch(g()), 1u);
  }
  // The current scene ends with `code`; the next switch acts on it.
  void End(uint32_t code) {
    // The code goes into the holder and not into the scene, so it outlives the scene's deletion.
    GuestAddr holder = g().ref<Handle>(kCurrentSceneHandle).holder;
    g().ref<HandleHolder>(holder).result = code;
    EXPECT_EQ(SceneSwitch(g()), 1u);
  }
  // The fighter kinds marked in the progress record's kind bits, among the two a won stage marks
  // (kinds 0 and 1 are given the progress codes 32 and 33; every other kind's code is 0).
  std::vector<uint32_t> MarkedKinds() {
    auto& progress = g().ref<ProgressData>(GetProgressData(g()));
    std::vector<uint32_t> kinds;
    for (uint32_t kind : {1u, 0u}) {
      if (progress.kindBits[1] & (1u << kind)) kinds.push_back(kind);
    }
    return kinds;
  }

  struct Created {
    GuestAddr creator;
    uint32_t argument;
  };
  GuestAddr scene_vtable_ = 0, update_ = 0;
  std::vector<Created> created_;
  std::vector<GuestAddr> destroyed_;
  xsession::ScriptedSession library_{g(), 0};
};

TEST_F(SceneSwitchTest, BootRunsZeroThenOneAndTheNextRunCreatesTheLogo) {
  EXPECT_EQ(GetCurrentScene(g()), 0u);
  UpdateCurrentScene(g());  // no scene: nothing is called
  EXPECT_EQ(CallCount(update_), 0u);

  // A result of 0 asks the caller to run the switch again; 1 means it is done for this run.
  EXPECT_EQ(SceneSwitch(g()), 0u);  // id 0: request 1 and run again
  EXPECT_EQ(Latch().pending, 1);
  EXPECT_EQ(SceneSwitch(g()), 1u);  // id 1: delete (nothing yet), request 2
  EXPECT_EQ(Latch().pending, 2);
  EXPECT_TRUE(created_.empty());

  EXPECT_EQ(SceneSwitch(g()), 1u);
  ASSERT_EQ(created_.size(), 1u);
  EXPECT_EQ(created_[0].creator, SceneSwitchRowOf(2).creator);
  GuestAddr logo = GetCurrentScene(g());
  EXPECT_NE(logo, 0u);
  UpdateCurrentScene(g());
  ASSERT_EQ(CallCount(update_), 1u);
  EXPECT_EQ(calls().back().r3, logo);

  // Still running: code 0 never deletes, and a commit without a change creates nothing.
  EXPECT_EQ(SceneSwitch(g()), 1u);
  EXPECT_TRUE(destroyed_.empty());
  EXPECT_EQ(created_.size(), 1u);

  // Id 1 again deletes the current scene; the holder keeps the exit code until the next scene.
  End(4);
  EXPECT_EQ(destroyed_, std::vector<GuestAddr>{logo});
  EXPECT_EQ(GetCurrentScene(g()), 0u);
  EXPECT_EQ(HandleGetResult(g(), kCurrentSceneHandle), 4u);
  EXPECT_EQ(Latch().pending, 3);
}

TEST_F(SceneSwitchTest, IdsWithoutEnterRoutineReportDone) {
  // The switch returns 1 and leaves the id pending, so a caller that repeats on 0 does not spin on
  // such an id.
  for (int16_t id : {int16_t(-1), int16_t(40), int16_t(21), int16_t(26), int16_t(32)}) {
    StateLatchInit(g(), kSceneSwitchLatch, id);
    EXPECT_EQ(SceneSwitch(g()), 1u) << id;
    EXPECT_EQ(Latch().pending, id);
  }
  EXPECT_TRUE(created_.empty());
  EXPECT_TRUE(calls().empty());
}

TEST_F(SceneSwitchTest, ExitCodesChooseTheNextScene) {
  constexpr uint8_t kAny = 0xFF;
  struct Row {
    int16_t id, previous;
    uint32_t code;
    uint8_t mode, flow;  // game mode and private-session byte before the exit; kAny: as left
    uint32_t session;    // SessionServiceExists
    int16_t next;
    uint8_t modeAfter;  // kAny: not checked
  };
  // Scene 3 stores the game mode that scene 7 reads: code 4 sets mode 2 and goes to 7, where code
  // 1 leads to 10 in mode 2, to 11 in mode 3 and to 9 in mode 0. Code 2 in scene 7 also looks at
  // the private-session byte: in mode 0 a 1 there gives 18 and a 0 gives 3.
  const Row rows[] = {
      {2, 1, 7, kAny, kAny, 0, 3, kAny},   {3, 2, 2, kAny, kAny, 0, 17, kAny},
      {3, 2, 3, kAny, kAny, 0, 15, kAny},  {3, 2, 4, kAny, kAny, 0, 7, 2},
      {3, 2, 5, kAny, kAny, 0, 7, 3},      {3, 2, 6, kAny, kAny, 0, 13, kAny},
      {3, 2, 7, kAny, kAny, 0, 18, kAny},  {3, 2, 8, kAny, kAny, 0, 3, kAny},
      {3, 2, 9, 5, kAny, 0, 6, 0},         {3, 2, 10, kAny, kAny, 0, 7, 1},
      {3, 2, 11, kAny, kAny, 0, 22, kAny}, {3, 2, 12, kAny, kAny, 0, 2, kAny},
      {4, 17, 1, kAny, 0, 0, 8, kAny},     {4, 17, 2, kAny, 0, 0, 17, kAny},
      {4, 17, 2, kAny, 1, 0, 18, kAny},    {5, 17, 2, kAny, kAny, 0, 6, kAny},
      {6, 17, 3, kAny, kAny, 0, 5, kAny},  {5, 17, 4, kAny, kAny, 0, 3, kAny},
      {5, 17, 9, kAny, kAny, 0, 8, kAny},  {7, 3, 1, 2, kAny, 0, 10, kAny},
      {7, 3, 1, 3, kAny, 0, 11, kAny},     {7, 3, 1, 0, kAny, 0, 9, kAny},
      {7, 3, 2, 0, 1, 0, 18, kAny},        {7, 3, 2, 1, 0, 0, 15, kAny},
      {7, 3, 2, 0, 0, 0, 3, kAny},         {9, 7, 1, kAny, kAny, 0, 7, kAny},
      {9, 7, 5, kAny, 1, 1, 18, kAny},     {9, 7, 2, kAny, 0, 1, 15, kAny},
      {9, 7, 3, kAny, kAny, 1, 3, kAny},   {10, 7, 2, kAny, kAny, 0, 7, kAny},
      {10, 7, 1, kAny, kAny, 0, 3, kAny},  {11, 7, 1, kAny, kAny, 0, 20, kAny},
      {11, 7, 2, kAny, kAny, 0, 3, kAny},  {12, 13, 1, kAny, kAny, 0, 13, kAny},
      {12, 8, 1, kAny, kAny, 0, 3, kAny},  {13, 3, 2, kAny, kAny, 0, 12, kAny},
      {13, 3, 1, kAny, kAny, 0, 3, kAny},  {14, 15, 9, kAny, kAny, 0, 15, kAny},
      {15, 3, 2, kAny, kAny, 0, 7, kAny},  {16, 3, 3, kAny, kAny, 0, 14, kAny},
      {15, 3, 1, kAny, kAny, 0, 3, kAny},  {17, 3, 2, kAny, kAny, 0, 4, kAny},
      {17, 3, 3, kAny, kAny, 0, 5, kAny},  {17, 3, 4, kAny, kAny, 0, 6, kAny},
      {17, 3, 1, kAny, kAny, 0, 3, kAny},  {18, 3, 2, kAny, kAny, 0, 4, kAny},
      {19, 3, 3, kAny, kAny, 0, 5, kAny},  {18, 3, 4, kAny, kAny, 0, 6, kAny},
      {19, 3, 5, 0, kAny, 0, 7, 1},        {18, 3, 9, kAny, kAny, 0, 3, kAny},
      {20, 3, 1, kAny, kAny, 0, 3, kAny},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "id " << row.id << " code " << row.code);
    // A fresh handle per row, since a holder keeps its exit code after the scene is gone.
    HandleInit(g(), kCurrentSceneHandle);
    Enter(row.id, row.previous);
    GuestAddr scene = GetCurrentScene(g());
    ASSERT_NE(scene, 0u);
    // Set only after Enter, because entering can write the game mode itself: scene 8 stores 0 and
    // scene 9 stores 1.
    if (row.mode != kAny) State().gameMode = row.mode;
    if (row.flow != kAny) Players().privateSession = row.flow;
    SetSession(row.session ? std::optional<int32_t>(0) : std::nullopt);
    End(row.code);
    EXPECT_EQ(destroyed_.back(), scene);
    EXPECT_EQ(Latch().pending, row.next);
    // `first` marks the pending id as still to be entered, which also lets a scene be followed by
    // itself.
    EXPECT_EQ(Latch().first, 1);
    if (row.modeAfter != kAny) {
      EXPECT_EQ(State().gameMode, row.modeAfter);
    }
  }
}

TEST_F(SceneSwitchTest, EveryIdCreatesTheSceneItsRowNames) {
  // Ids 0 and 1 are left out because they create nothing. Id 3 is entered here from id 3 and must
  // still create its scene.
  for (int16_t id = 2; id <= kLastEnteredSceneId; ++id) {
    created_.clear();
    HandleInit(g(), kCurrentSceneHandle);
    Enter(id, 3);
    ASSERT_EQ(created_.size(), 1u) << id;
    EXPECT_EQ(created_[0].creator, SceneSwitchRowOf(id).creator) << id;
  }
}

TEST_F(SceneSwitchTest, CreatorsGetTheirArgument) {
  struct Row {
    int16_t id, previous;
    uint32_t argument;
  };
  // Scene 3 gets the previous id itself, and scene 12 gets 1 after 13 and 0 after 8. The pairs 5
  // and 6, 15 and 16, 18 and 19 get 0 and 1.
  const Row rows[] = {
      {3, 12, 12}, {5, 3, 0},  {6, 3, 1},  {12, 13, 1}, {12, 8, 0},
      {15, 3, 0},  {16, 3, 1}, {18, 3, 0}, {19, 3, 1},
  };
  for (const Row& row : rows) {
    Enter(row.id, row.previous);
    EXPECT_EQ(created_.back().creator, SceneSwitchRowOf(row.id).creator) << row.id;
    EXPECT_EQ(created_.back().argument, row.argument) << row.id;
  }
}

TEST_F(SceneSwitchTest, StageSetUpKeepsTheFirstSlotForStageTypesWithoutOne) {
  for (uint8_t type : {27, 28, 2, 5}) {
    State().stageType = type;
    // 7 is neither of the two outcomes, so both 0 and 255 must have been written.
    State().slotEntries[0] = 7;
    Enter(8, 4);
    EXPECT_EQ(State().nextStageType, type + 1);
    EXPECT_EQ(State().gameMode, 0);
    EXPECT_EQ(uint8_t(State().slotEntries[0]), type == 27 ? 0 : 255) << int(type);
  }
}

TEST_F(SceneSwitchTest, StageChosenAheadByIndexComesFromTheStageTable) {
  auto& switches = g().ref<SystemSwitches>(GetSystemSwitches(g()));
  switches.stageOverride = 1;
  switches.stageIndex = 3;
  // Second word of record 3, at 8 bytes per record. Only its low byte is the stage type:
  // 0x12345609 gives 9, and the set-up adds 1 for the next type.
  image().U32(kStageTypeRecords + 3 * 8 + 4, 0x1234'5609);
  State().words[3] = 0x6;
  Enter(8, 4);
  EXPECT_EQ(State().stageType, 9);
  EXPECT_EQ(State().nextStageType, 10);
  EXPECT_EQ(switches.stageOverride, 0);
  EXPECT_EQ(State().words[3], 0x4u);  // type above 2: bit value 2 cleared
}

TEST_F(SceneSwitchTest, StageExitPicksTheNextStageType) {
  // 42 differs from the 11 that counting on from type 10 gives, so the result tells which source
  // was used.
  image().U8(kStageTypeProgressBytes + 10, 42);
  struct Row {
    uint32_t code;
    uint8_t type;
    uint8_t expected;
  };
  // Codes 5, 7 and 8 look the type up in the progress bytes, whereas code 2 takes the stored 10 +
  // 1 = 11. A type outside the 66 entries is not used as an index and yields 0.
  const Row rows[] = {
      {5, 10, 42},  {7, 10, 42},
      {8, 10, 42},  {2, 10, 11},  // every other code: the next stage type the set-up stored
      {5, 0xFD, 0},               // a stage type from a save or a peer outside 0..65
      {8, 66, 0},
  };
  for (const Row& row : rows) {
    // The type has to be in place before Enter, whose set-up computes the next type from it.
    State().stageType = row.type;
    Enter(8, 4);
    End(row.code);
    EXPECT_EQ(State().stageType, row.expected) << row.code << " " << int(row.type);
  }
  EXPECT_TRUE(logs().Contains("no next stage type"));
}

TEST_F(SceneSwitchTest, StageRestartAndCompletionRule) {
  Enter(8, 4);
  End(1);  // the same id again, first set: a new stage
  EXPECT_EQ(Latch().pending, 8);
  EXPECT_EQ(SceneSwitch(g()), 1u);
  EXPECT_EQ(
      std::count_if(created_.begin(), created_.end(),
                    [](const Created& c) { return c.creator == SceneSwitchRowOf(8).creator; }),
      2);

  auto& progress = g().ref<ProgressData>(GetProgressData(g()));
  // The two words differ only in bit value 4: with it kinds 1 and 0 are both marked, without it
  // only kind 1.
  for (uint32_t w : {0x37u, 0x33u}) {
    progress.bitsB = w;
    // Distinct values show which word goes where: flagWords[2] into unlockBits and flagWords[3]
    // into flags24.
    State().flagWords[2] = 11;
    State().flagWords[3] = 12;
    ProgressDataView(g()).tail.stageType = 9;
    progress.kindBits[1] = 0;
    image().U16(kKindProgressCodes, 32);
    image().U16(kKindProgressCodes + 2, 33);
    State().difficulty = 1;
    End(3);
    EXPECT_EQ(Latch().pending, 12);
    EXPECT_EQ(MarkedKinds(), (w == 0x37 ? std::vector<uint32_t>{1, 0} : std::vector<uint32_t>{1}));
    EXPECT_EQ(progress.unlockBits, 11u);
    EXPECT_EQ(progress.flags24, 12u);
    EXPECT_EQ(ProgressDataView(g()).tail.stageType, 0);
    // Code 3 deleted the stage, so the second word needs a new one to end.
    Enter(8, 4);
  }
}

TEST_F(SceneSwitchTest, SceneNineTakesItsBytesFromSettingsOrThePlayerSetUp) {
  auto& settings = g().ref<Settings>(GetSettings(g()));
  settings.arenaOption = 22;
  settings.matchOption = 5;
  State().arenaNumber = 7;
  Enter(9, 7);
  EXPECT_EQ(State().arenaNumber, 7);  // 22 leaves it
  EXPECT_EQ(State().matchOption, 5);
  EXPECT_EQ(State().gameMode, 1);

  // With a session in the playing state the player set-up replaces the settings as the source. Its
  // 3 and 4 differ from the settings' 22 and 5, so the results show which record was read.
  SetSession(kSessionStatePlaying);
  Players().arenaOption = 3;
  Players().matchOption = 4;
  Enter(9, 7);
  EXPECT_EQ(State().arenaNumber, 3);
  EXPECT_EQ(State().matchOption, 4);
}

TEST_F(SceneSwitchTest, SceneConstructionResetsTheSharedState) {
  GuestAddr scene = crt::OperatorNew(g(), 12);
  // The allocation is raw memory; 99 makes the clearing by Construct visible.
  g().ref<Scene>(scene).exitCode = 99;
  // The shared scene work starts over: its first four vectors at the image's 1.0, the rest at 0.0.
  image().F32(addr::kCoordHigh, 1.0f);
  image().F32(addr::kCoordLow, 0.0f);
  GuestAddr work = GetSceneWork(g());
  for (uint32_t i = 0; i < 36; ++i) g().set_f32(work + 4 * i, 7.0f);
  EXPECT_EQ(Scene::Construct(g(), scene), scene);
  EXPECT_EQ(g().u32(scene), Scene::kVTable);
  EXPECT_EQ(g().ref<Scene>(scene).exitCode, 0u);
  // Words 0 to 15 are the first four vectors, and word 35, the last, holds 1.0 as well.
  for (uint32_t i = 0; i < 36; ++i) {
    EXPECT_EQ(g().f32(work + 4 * i), i < 16 || i == 35 ? 1.0f : 0.0f) << i;
  }
  // Destroy puts the base class's table back, so a virtual call through the record no longer
  // reaches Scene. The record is still read on the next line, so a last argument of 0 must leave
  // its memory allocated.
  EXPECT_EQ(Scene::Destroy(g(), scene, 0), scene);
  EXPECT_EQ(g().u32(scene), HandleTarget::kVTable);
}

}  // namespace
}  // namespace qf::test
