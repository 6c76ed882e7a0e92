/*
 * Drives the scene that posts and shows a leaderboard result, from its creation to its exit code,
 * against scripted statistics replies and held platform completions. The fixture plants the tables
 * the scene reads and a player who may go online; a test changes what it needs before it creates
 * the scene. Frame then advances the faders, the platform and the scene together, and RunTo
 * repeats it until a wanted state is reached. Results are read straight from the scene in guest
 * memory and from the calls the scripted statistics counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_request.h"
#include "core/system/session_request.h"
#include "core/system/user_signin.h"
#include "platform/xam/xstats.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/leaderboard_result/scene20.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using xam::StatsCall;

// The signed-in user, the active-user global and the player's own board row all carry this one id,
// which sets that row apart from the row of 0x1000.
constexpr uint64_t kMe = 0xE000000000000042ull;
constexpr int32_t kMode = 7, kModeBoardId = 17;

class LeaderboardResult : public FrontEndTest {
 protected:
  LeaderboardResult() {
    xam::ResetCompletions();
    xam::ResetUsers();
    // With completions held, a request ends only when Frame releases it, so states that wait for
    // an answer last long enough to be seen.
    xam::HoldCompletions(true);
    ScreenFadersCreate(g());
    // View i holds 0x700 + i, so a lookup with the wrong index gives a different value.
    for (uint32_t i = 0; i < kLeaderboardViews; ++i) {
      image().U32(kLeaderboardViewTable + 4 * i, 0x700 + i);
    }
    image().U32(kRankResultPointer, Alloc(20));
    // Mode 7 posts to board 17, every other mode to none.
    for (uint32_t m = 0; m < 46; ++m)
      image().U32(kWordTableOf46 + 4 * m, m == kMode ? kModeBoardId : 46u);
    PlantMap(4, 86, 1);
    image().WideString(addr::kOverlayDots, u".");
    for (uint32_t slot = 0; slot < 3; ++slot)
      image().U32(Scene20::kVTable + 4 * slot, NextFakeAddress());
    BindClasses();
    SetActivePad(g(), 0);
    // By default pad 0 may go online: the last member, 1, marks the user online-enabled, and bit 0
    // of the mask below marks the same pad signed in. Tests clear one or the other to reach the
    // offline paths.
    xam::SetUser(0, {xam::kSigninStateSignedInToLive, kMe, "me", 1});
    g().set_u32(kOnlineSignedInMask, 1);
    rex::StoreU64(base(), kActiveUserXuid, kMe);
    PlayerSetup& p = g().ref<PlayerSetup>(GetPlayerSetup(g()));
    // The write test finds these again in the queued entry: 500 as the rating, 9 as value1 and
    // mode 7 as value2.
    p.resultScore = 500;
    p.resultId = 9;
    p.resultTable = kMode;
    p.resultPosition = 2;
  }
  ~LeaderboardResult() override {
    // Scenes are destroyed before the resets, while the completions and users they were working
    // with still exist.
    for (GuestAddr s : scenes_) Scene20::DeletingDestructor(g(), s, 1);
    xam::ResetCompletions();
    xam::ResetUsers();
  }
  GuestAddr NewScene() {
    // EXPECT rather than ASSERT, since ASSERT cannot return from a function with a value. A null
    // scene is kept off the list so the destructor is not run on it.
    const GuestAddr scene = Scene20::Create(g());
    EXPECT_NE(scene, 0u);
    if (scene) scenes_.push_back(scene);
    return scene;
  }
  Scene20& S(GuestAddr scene) { return g().ref<Scene20>(scene); }
  // Completions are released before the platform step and the scene runs last, so an answer to a
  // request made in one update is seen by the next update at the earliest.
  void Frame(GuestAddr scene) {
    ScreenFadersUpdate(g());
    xam::ReleaseCompletions();
    PlatformStep(g());
    Scene20::Update(g(), scene);
  }
  // Frames until the scene is in `state` (at most `limit`).
  bool RunTo(GuestAddr scene, int16_t state, int limit = 60) {
    // The state is tested before each frame, so a scene already there is not advanced. A state
    // entered and left within one update is missed.
    for (int n = 0; n < limit && S(scene).state.current != state; ++n) Frame(scene);
    return S(scene).state.current == state;
  }
  // The player's own rows on both boards: `mode` and `overall` ratings.
  void OwnRatings(int64_t rating) {
    stats.SetRows({{kMe, 4, rating, "me", {}}, {0x1000, 5, 90, "other", {}}}, 2);
  }

  xam::ScriptedStats stats;
  std::vector<GuestAddr> scenes_;
};

TEST_F(LeaderboardResult, AScoreNotBelowTheStoredRatingIsWrittenToBothBoards) {
  struct Case {
    int64_t rating;
    bool written;
  } cases[] = {{501, false}, {500, true}};  // one write a test: the platform cools down after it
  // The result is 500: a stored 501 beats it and nothing is written, while an equal 500 is
  // written. The case without a write has to come first, because the write count runs on through
  // both cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating);
    OwnRatings(c.rating);
    const GuestAddr scene = NewScene();
    ASSERT_TRUE(RunTo(scene, Scene20::kModePanel, 200)) << S(scene).state.current;
    EXPECT_EQ(S(scene).display, Scene20::kShowModeBoard);
    EXPECT_EQ(S(scene).overallBoard, Scene20::kOverallBoard);
    EXPECT_EQ(S(scene).modeRating, c.rating);
    EXPECT_EQ(S(scene).overallRank, 4u);
    // The queue is a run of 24-byte entries between two pointers; two entries put last 48 bytes
    // after first, and 48 / 24 = 2.
    const uint32_t queued = (uint32_t(S(scene).writes.last) - uint32_t(S(scene).writes.first)) / 24;
    EXPECT_EQ(queued, c.written ? 2u : 0u);
    EXPECT_EQ(stats.Count(StatsCall::kWrite) > 0, c.written);
    if (c.written) {
      const SessionRequestEntry& e = g().ref<SessionRequestEntry>(S(scene).writes.first);
      EXPECT_EQ(e.viewIndex, 45u);
      EXPECT_EQ(e.rating, 500);
      EXPECT_EQ(e.value1, 9);
      EXPECT_EQ(e.value2, kMode);
    }
  }
}

TEST_F(LeaderboardResult, AModeWithoutABoardShowsTheErrorThenThePanels) {
  // The fixture planted modes 0 to 45, so 46 is one past the last.
  g().ref<PlayerSetup>(GetPlayerSetup(g())).resultTable = 46;
  const GuestAddr scene = NewScene();
  ASSERT_TRUE(RunTo(scene, Scene20::kErrorMessage));
  EXPECT_EQ(S(scene).display, Scene20::kShowError);
  S(scene).errorMessage.widget.closedByAccept = 1;
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene20::kModePanel);
}

TEST_F(LeaderboardResult, WithoutOnlineAccessOrSignInTheBoardsAreNotRead) {
  InstallVoiceBank();
  // Not online-enabled: straight to the panels.
  xam::SetUser(0, {xam::kSigninStateSignedInToLive, kMe, "me", 0});
  const GuestAddr offline = NewScene();
  ASSERT_TRUE(RunTo(offline, Scene20::kModePanel));
  EXPECT_EQ(stats.Count(StatsCall::kEnumByXuid), 0u);
  // Online-enabled but not signed in: the prompt, again while the answer is yes.
  xam::SetUser(0, {xam::kSigninStateSignedInToLive, kMe, "me", 1});
  // The user stays online-enabled and only the signed-in bit is cleared, which is what separates
  // the prompt from the offline path above.
  g().set_u32(kOnlineSignedInMask, 0);
  const GuestAddr scene = NewScene();
  ASSERT_TRUE(RunTo(scene, Scene20::kSignInPrompt));
  S(scene).signInPrompt.widget.closedByAccept = 1;
  S(scene).signInPrompt.widget.selectedIndex = 0;
  ClearSounds();
  Frame(scene);
  EXPECT_EQ(S(scene).state.first, 1) << "asked again";
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{69}) << "the answer's sound";
  // The accept byte stays set until it is cleared here; otherwise the next frame would see both
  // answers at once.
  S(scene).signInPrompt.widget.closedByAccept = 0;
  S(scene).signInPrompt.widget.closedByBack = 1;
  ClearSounds();
  Frame(scene);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333}) << "backing out of the prompt";
  // Backing out plays its sound in one frame, and the panel state is current only after another.
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene20::kModePanel);
}

TEST_F(LeaderboardResult, PanelsWithNothingToShowFallThroughToTheFade) {
  xam::SetUser(0, {xam::kSigninStateSignedInToLive, kMe, "me", 0});
  g().ref<PlayerSetup>(GetPlayerSetup(g())).resultPosition = -1;
  const GuestAddr scene = NewScene();
  EXPECT_EQ(S(scene).topListIndex, -1) << "the result is not in the empty top list";
  ASSERT_TRUE(RunTo(scene, Scene20::kFadeOut));
  ASSERT_TRUE(RunTo(scene, Scene20::kFinish));
  Frame(scene);
  EXPECT_EQ(S(scene).base.exitCode, 1u);
}

TEST_F(LeaderboardResult, TheWaitingDotsCountOneToFourEverySixteenFrames) {
  const GuestAddr scene = NewScene();
  const GuestAddr text = AddrOf(scene, &Scene20::waitingText);
  // With shadow and outline off each text is queued once, so the queue holds just the label and
  // the dots.
  g().ref<TextObject>(text).shadow = 0;
  g().ref<TextObject>(text).outline = 0;
  // The dots number frames / 16, modulo 4, plus one: 15 gives 0 and one dot, 48 gives 3 and four
  // dots, 64 gives 4, which wraps to one.
  for (auto [frames, dots] :
       {std::pair{0u, u"."}, {15u, u"."}, {16u, u".."}, {48u, u"...."}, {64u, u"."}}) {
    S(scene).dotFrames = frames;
    ClearQueue(text);
    Scene20::DrawWaitingText(g(), scene);
    const auto q = QueuedOn(text);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].text, Named(4, 86, 0));
    EXPECT_EQ(q[1].text, dots) << frames;
  }
}

}  // namespace
}  // namespace qf::test
