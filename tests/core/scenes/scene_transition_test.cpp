/*
 * Runs the scene transition as a whole: console checks for some scene ids, the scene switch, the
 * current scene's slot 1 hook and the transition timer. Scenes, creators, hook and timer tick are
 * fakes whose calls are counted, while message boxes go to a host that answers or holds them.
 * Current puts a running scene in place without going through the switch; a test then sets event
 * flags, runs the transition and compares the counters. The latch shows which id is current and
 * which is requested next.
 */
#include <functional>
#include <vector>

#include "core/flow/session_events.h"
#include "core/handles/handle.h"
#include "core/lockstep/lockstep.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/session/session_layer.h"
#include "core/session/session_service.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xapi/xoverlapped.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/session_services.h"
#include "ui/panels/online_panels.h"

namespace qf::test {
namespace {

// Answers each message box at once and counts them; while `blocking`, keeps the next box open
// instead, so that the platform refuses the ones after it.
class BoxHost : public xam::SystemUiHost {
 public:
  void ShowMessageBox(xam::MessageBoxRequest,
                      std::function<void(xam::MessageBoxAnswer)> done) override {
    if (blocking) {
      held = std::move(done);
      blocking = false;
      return;
    }
    ++shown;
    done({false, 0});
  }
  void ShowKeyboard(xam::KeyboardRequest, std::function<void(xam::KeyboardAnswer)> done) override {
    done({true, {}});
  }
  size_t shown = 0;
  bool blocking = false;
  // Nonempty while the held box is open, which is how RefuseBoxes knows its state.
  std::function<void(xam::MessageBoxAnswer)> held;
};

class SceneTransitionTest : public SessionServices<CoreTest> {
 protected:
  SceneTransitionTest() {
    HandleInit(g(), kCurrentSceneHandle);
    StateLatchInit(g(), kSceneSwitchLatch, 0);
    scene_vtable_ = Alloc(16);
    GuestAddr destroy = NextFakeAddress();
    hook_ = NextFakeAddress();
    // Slot 1 is the hook. Slot 2 has an address without a fake behind it, as no test here updates
    // a scene.
    image().VTable(scene_vtable_, {destroy, hook_, NextFakeAddress()});
    Fake(destroy, [this](rex::Guest g) {
      destroyed_.push_back(g.ctx.r3.u32);
      Scene::Destroy(g, g.ctx.r3.u32, g.ctx.r4.u32);
    });
    Fake(hook_, [](rex::Guest) {});
    for (const SceneSwitchRow& row : kSceneSwitchRows) {
      if (row.creator != 0) Fake(row.creator, [this](rex::Guest g) { g.ctx.r3.u64 = NewScene(); });
    }
    // The boxes' completions are held (and dropped at the end): none is written after the test.
    xam::ResetCompletions();
    xam::HoldCompletions(true);
    xam::ResetSystemUi();
    xam::SetSystemUiHost(&host_);
    // The result is read when the box is called for, so a test can change box_result_ between
    // runs.
    Fake(ShowLocalizedMessageBoxBAddress, [this](rex::Guest g) { g.ctx.r3.u64 = box_result_; });
    // The timer's table: a tick routine that records its calls.
    GuestAddr table = Alloc(4);
    timer_tick_ = NextFakeAddress();
    image().U32(table, timer_tick_);
    Fake(timer_tick_, [](rex::Guest) {});
    // The words are the table, the count, one the tests leave at 0, and the floor. With count and
    // floor both 0 the timer does not tick until a test sets them.
    image().Words(kTransitionTimer, {table, 0, 0, 0});
  }

  GuestAddr NewScene() {
    GuestAddr scene = crt::OperatorNew(g(), 12);
    HandleTarget::Construct(g(), scene);
    g().set_u32(scene, scene_vtable_);
    return scene;
  }
  // A running scene `id` is current.
  GuestAddr Current(int16_t id) {
    StateLatchInit(g(), kSceneSwitchLatch, id);
    // After the commit the id counts as entered, so the next transition keeps this scene instead
    // of creating one.
    StateLatchCommit(g(), kSceneSwitchLatch);
    GuestAddr scene = NewScene();
    HandleRelease(g(), kCurrentSceneHandle, scene);
    return scene;
  }
  ~SceneTransitionTest() override {
    // A held box is finished while its host is still installed; the platform then lets go of host_
    // before the member is destroyed.
    RefuseBoxes(false);
    xam::SetSystemUiHost(nullptr);
    xam::ResetSystemUi();
    xam::ResetCompletions();
  }
  // While refusing, a box of another caller stays open.
  void RefuseBoxes(bool refuse) {
    // An open held box means that boxes are refused already, so asking again changes nothing.
    if (refuse && !host_.held) {
      host_.blocking = true;
      GuestAddr text = Alloc(4), list = Alloc(8);
      image().Words(list, {0, 0});
      ASSERT_EQ(ShowMessageBox(g(), text, text, list, 0, 2), 1u);
    }
    if (!refuse && host_.held) {
      // Moved out and cleared before the call: a moved-from function is not certain to be empty,
      // and `held` would otherwise still say that a box is open.
      auto done = std::move(host_.held);
      host_.held = nullptr;
      done({false, 0});
    }
  }
  StateLatch& Latch() { return g().ref<StateLatch>(kSceneSwitchLatch); }
  void UserEvent(uint8_t set, uint8_t ui_busy) {
    g().set_u8(kUserEventFlag, set);
    g().set_u8(kSystemUiVisible, ui_busy);
  }

  GuestAddr scene_vtable_ = 0, hook_ = 0, timer_tick_ = 0;
  uint32_t box_result_ = 0;
  BoxHost host_;
  std::vector<GuestAddr> destroyed_;
};

TEST_F(SceneTransitionTest, BootRunsZeroThenOneAndTheNextRunCreatesTheLogo) {
  // The switch returns 0 for id 0 and the transition repeats it within the same run, so one call
  // gets through both ids.
  SceneTransition(g());
  EXPECT_EQ(Latch().current, 1);
  EXPECT_EQ(Latch().pending, 2);
  EXPECT_EQ(CallCount(SceneSwitchRowOf(2).creator), 0u);
  EXPECT_EQ(CallCount(hook_), 0u) << "no scene yet";

  SceneTransition(g());
  EXPECT_EQ(Latch().current, 2);
  ASSERT_EQ(CallCount(SceneSwitchRowOf(2).creator), 1u);
  ASSERT_EQ(CallCount(hook_), 1u) << "the hook also runs in the run that created the scene";
  EXPECT_EQ(calls().back().r3, GetCurrentScene(g()));
  SceneTransition(g());
  EXPECT_EQ(CallCount(SceneSwitchRowOf(2).creator), 1u);
  EXPECT_EQ(CallCount(hook_), 2u);
}

TEST_F(SceneTransitionTest, ConsoleChecksRunOnlyOutsideTheFrontEndAndLateIds) {
  // The user event with a free interface: a checked id shows the box and clears the event.
  struct Row {
    int16_t id;
    bool checked;
  };
  // The rows test both edges of the unchecked late ids: 22 and 32 are in, 21 and 33 are out. At
  // the front 2 and 3 are exempt and 4 is checked.
  const Row rows[] = {{2, false}, {3, false}, {22, false}, {32, false}, {4, true},
                      {21, true}, {-1, true}, {33, true},  {40, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    Current(row.id);
    UserEvent(1, 0);
    size_t boxes = host_.shown, hooks = CallCount(hook_);
    SceneTransition(g());
    EXPECT_EQ(host_.shown - boxes, row.checked ? 1u : 0u);
    EXPECT_EQ(CallCount(hook_) - hooks, row.checked ? 0u : 1u);
    EXPECT_EQ(g().u8(kUserEventFlag), row.checked ? 0 : 1);
    // Rows without a box still have their scene, which would otherwise carry over into the next
    // row.
    HandleDeleteTarget(g(), kCurrentSceneHandle);
  }
}

TEST_F(SceneTransitionTest, UserEventReturnsToTheMainMenuOnceTheBoxIsShown) {
  GuestAddr scene = Current(21);
  g().set_u8(kSessionLayerStarted, 1);  // an online session runs
  UserEvent(1, 1);  // the system interface is busy: the run ends after the switch
  SceneTransition(g());
  EXPECT_EQ(host_.shown, 0u);
  EXPECT_EQ(CallCount(hook_), 0u);
  EXPECT_EQ(CallCount(timer_tick_), 0u);

  g().set_u8(kSystemUiVisible, 0);
  RefuseBoxes(true);  // refused: postponed, nothing else changes
  SceneTransition(g());
  // The held box returns before it is counted, so `shown` covers just the boxes of the transition.
  EXPECT_EQ(host_.shown, 0u);
  EXPECT_EQ(g().u8(kSessionLayerStarted), 1) << "not shut down";
  EXPECT_EQ(g().u8(kUserEventFlag), 1);
  EXPECT_EQ(GetCurrentScene(g()), scene);
  EXPECT_EQ(Latch().pending, 21);

  RefuseBoxes(false);
  // Set again so that the run starts with a free interface, whatever the held box did to the flag.
  g().set_u8(kSystemUiVisible, 0);
  SceneTransition(g());
  EXPECT_EQ(host_.shown, 1u);
  EXPECT_EQ(g().u8(kUserEventFlag), 0);
  EXPECT_EQ(g().u8(kSessionLayerStarted), 0) << "the online session was shut down";
  EXPECT_EQ(g().ref<PlayerSetup>(GetPlayerSetup(g())).titleRoadRequest, 1);
  EXPECT_EQ(destroyed_, std::vector<GuestAddr>{scene});
  // The run that shows the box only requests the menu; scene 3 is created by the next run.
  EXPECT_EQ(Latch().pending, 3);
  EXPECT_EQ(Latch().first, 1);
  EXPECT_EQ(CallCount(hook_), 0u);

  SceneTransition(g());
  EXPECT_EQ(Latch().current, 3);
  EXPECT_EQ(CallCount(SceneSwitchRowOf(3).creator), 1u);
  EXPECT_EQ(CallCount(hook_), 1u);
}

TEST_F(SceneTransitionTest, PendingJoinShowsTheSecondBoxAndCarriesOn) {
  for (uint32_t shown : {0u, 1u}) {
    SCOPED_TRACE(shown);
    Current(21);
    g().set_u8(kInvitePending, 1);
    g().set_u8(kInviteFetched, 1);
    rex::StoreU64(base(), kAcceptedInviteRecord + 8, 0x1234);  // not a local user
    // With result 0 the box did not come up, so the invitation stays pending for another try;
    // result 1 clears it. The hook runs in both cases.
    box_result_ = shown;
    size_t hooks = CallCount(hook_);
    SceneTransition(g());
    EXPECT_EQ(g().u8(kInvitePending), shown ? 0 : 1);
    EXPECT_EQ(CallCount(hook_) - hooks, 1u);
    HandleDeleteTarget(g(), kCurrentSceneHandle);
  }
  EXPECT_EQ(CallCount(ShowLocalizedMessageBoxBAddress), 2u);
}

TEST_F(SceneTransitionTest, TimerTicksOnlyAboveItsFloor) {
  Current(2);
  struct Row {
    int32_t count, floor;
    size_t ticks;
    int32_t countAfter;
  };
  // The count has to exceed the floor: 2 over 1 ticks, 1 over 1 does not. The fake tick changes
  // nothing, so an equal count afterwards shows that the transition does not count down itself.
  for (const Row& row : {Row{2, 1, 1, 2}, Row{1, 1, 0, 1}, Row{0, 1, 0, 0}}) {
    g().set_u32(kTransitionTimer + 4, uint32_t(row.count));
    g().set_u32(kTransitionTimer + 12, uint32_t(row.floor));
    size_t ticks = CallCount(timer_tick_);
    SceneTransition(g());
    EXPECT_EQ(CallCount(timer_tick_) - ticks, row.ticks) << row.count;
    EXPECT_EQ(g().s32(kTransitionTimer + 4), row.countAfter) << row.count;
  }
  for (const auto& c : calls()) {
    if (c.address == timer_tick_) {
      EXPECT_EQ(c.r3, kTransitionTimer);
    }
  }
}

TEST_F(SceneTransitionTest, StartScenesClearsItsWordsDeletesTheSceneAndRegistersTheHandlers) {
  GuestAddr scene = Current(2);
  // Three nonzero words in a row and a nonzero mask, so that the zeros below must come from
  // StartScenes.
  image().Words(0x829B2118, {7, 8, 9});
  StorePeerSyncMask(g(), 0x55);
  // The listener must exist first, because StartScenes puts its handlers into it.
  InstallSessionListener();
  StartScenes(g());
  EXPECT_EQ(destroyed_, std::vector<GuestAddr>{scene});
  for (GuestAddr word : {0x829B2118u, 0x829B211Cu, 0x829B2120u}) EXPECT_EQ(g().u32(word), 0u);
  // The exchange's handlers and the flow's, in the listener.
  for (uint32_t id = 1; id < kSessionEventIds; ++id) EXPECT_NE(ListenerHandler(id), 0u) << id;
  EXPECT_EQ(LoadPeerSyncMask(g()), 0u);
  EXPECT_EQ(g().u32(kSessionSearchLimit), 20u);
}

}  // namespace
}  // namespace qf::test
