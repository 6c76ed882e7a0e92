// The stage's draw gate, the online-session notice sounds, the status text with its pulse, and
// the frame's draw call reaching every draw of the stage through its class table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "core/drawing/fader.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/session/member_table.h"
#include "core/system/system_dialogs.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/gameplay/debug_hook_notice.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"
#include "world/display/display_placement.h"
#include "world/display/number_layouts.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

class StageDrawTest : public StageRoutineTest {
 protected:
  StageDrawTest() { ConstructStage(); }
  // An online session service answering `state`, mode query 1 and `members`.
  void Session(int32_t state, int32_t members) {
    GuestAddr table = Alloc(4 * (xsession::kServiceState + 1));
    auto answer = [&](uint32_t slot, int64_t value) {
      GuestAddr at = NextFakeAddress();
      Fake(at, [value](rex::Guest t) { t.ctx.r3.u64 = uint64_t(value); });
      g().set_u32(table + 4 * slot, at);
    };
    answer(xsession::kServiceState, state);
    answer(xsession::kServiceQuery11, 1);
    answer(xsession::kServiceMemberCount, members);
    GuestAddr service = Alloc(16);
    g().set_u32(service, table);
    g().set_u32(kSessionService, service);
  }
  void HudMenuOpen() {
    StateLatchInit(g(),
                   rex::AddrOf(rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::hud),
                               &Hud::state),
                   5);
  }
  size_t StatusTexts() { return Strings(rex::AddrOf(stage_, &Stage::stageText)).size(); }
};

TEST_F(StageDrawTest, NothingIsDrawnBeforePhase3) {
  for (int16_t phase : {0, 1, 2}) {
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase),
                   phase);
    slot_calls_.clear();
    Stage::Draw(g(), stage_);
    EXPECT_TRUE(slot_calls_.empty()) << phase;  // not even the type's draw hooks
  }
  StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase), 5);
  slot_calls_.clear();
  Stage::Draw(g(), stage_);
  std::vector<uint32_t> hooks;
  for (uint32_t s : slot_calls_) {
    if (s >= Stage::kSlotDrawHookC) hooks.push_back(s);
  }
  EXPECT_EQ(hooks, (std::vector<uint32_t>{28, 29, 30}));
}

TEST_F(StageDrawTest, BothNoticeFlagsAreTakenInOneFrame) {
  Session(2, 2);
  HudMenuOpen();
  g().set_u8(kSessionEventByteA, 1);
  g().set_u8(kSessionEventByteB, 1);
  S().noticeTimer.count = 5;
  Stage::UpdateSessionNotices(g(), stage_);
  EXPECT_EQ(g().u8(kSessionEventByteA), 0);
  EXPECT_EQ(g().u8(kSessionEventByteB), 0);
  EXPECT_EQ(int32_t(S().noticeTimer.count), 60);
  // In play (the Hud's state 1) the flags wait.
  StateLatchInit(g(),
                 rex::AddrOf(rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::hud),
                             &Hud::state),
                 1);
  g().set_u8(kSessionEventByteA, 1);
  Stage::UpdateSessionNotices(g(), stage_);
  EXPECT_EQ(g().u8(kSessionEventByteA), 1);
}

TEST_F(StageDrawTest, TheNoticeFlagsPlayTheJoinedAndLeftVoices) {
  Session(2, 2);
  HudMenuOpen();
  struct Case {
    uint8_t joined, left;
    std::vector<uint32_t> voices;
  };
  // Both in one frame: the left voice follows (and replaces) the joined one in the notice cue.
  for (const Case& c :
       {Case{1, 0, {362}}, Case{0, 1, {363}}, Case{1, 1, {362, 363}}, Case{0, 0, {}}}) {
    SCOPED_TRACE(testing::Message() << int(c.joined) << int(c.left));
    ClearSounds();
    g().set_u8(kSessionEventByteA, c.joined);
    g().set_u8(kSessionEventByteB, c.left);
    Stage::UpdateSessionNotices(g(), stage_);
    EXPECT_EQ(Sounds(), c.voices);
  }
}

TEST_F(StageDrawTest, TheStatusTextNeedsTwoMembersAndItsPulseStaysAtMostC1) {
  constexpr float kC1 = 1.0f;
  image().F32(addr::kCoordHigh, kC1);
  image().F32(kMirrorShrink, 0.75f);         // P1
  image().F32(kSessionPulseFallRate, 4.0f);  // P2
  image().F32(addr::kLevelWeight, 0.25f);    // P3
  image().F32(kBannerLabelGapMode1, 4.0f);   // P4
  image().F32(addr::kFloat82000D98, 0.5f);   // P5
  HudMenuOpen();
  Session(2, 1);
  Stage::DrawSessionText(g(), stage_);
  EXPECT_EQ(StatusTexts(), 0u);
  Session(2, 2);
  struct Case {
    int32_t count, total;
    float alpha;
  };
  // r = count / total (C0 = 0 when the total is 0, which takes the rising branch).
  const Case cases[] = {
      {60, 60, 0.5f},
      {55, 60, std::fma(1.0f - (1.0f - 55.0f / 60) * 4, 0.5f, (1.0f - 55.0f / 60) * 4)},
      {30, 60, 1.0f},
      {6, 60, std::fma(1.0f - 0.4f, 0.5f, 0.4f)},
      {0, 0, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    g().ref<TextObject>(rex::AddrOf(stage_, &Stage::stageText)).nodesEnd =
        g().ref<TextObject>(rex::AddrOf(stage_, &Stage::stageText)).nodesBegin;
    S().noticeTimer.count = c.count;
    S().noticeTimer.total = c.total;
    Stage::DrawSessionText(g(), stage_);
    auto strings = Strings(rex::AddrOf(stage_, &Stage::stageText));
    ASSERT_FALSE(strings.empty());
    for (const auto& q : strings) {
      EXPECT_FLOAT_EQ(q.alpha, c.alpha);
      EXPECT_LE(q.alpha, kC1);
    }
  }
}

// A stage built over the image's class table whose draw words are known: the frame's call of the
// stage's draw slot (SceneTransition's) reaches the draw, and the draw its overlays and texts and
// the game-play scene's debug text through the slots the class pass binds.
class StageFrameDrawTest : public StageDrawTest {
 protected:
  static constexpr uint32_t kBoundSlots[] = {Stage::kSlotDraw,
                                             GamePlayScene::kSlotDrawHookA,
                                             GamePlayScene::kSlotDrawHookB,
                                             Stage::kSlotDrawNoticeOverlay,
                                             Stage::kSlotDrawSessionText,
                                             Stage::kSlotDrawDebugText};

  StageFrameDrawTest() {
    for (uint32_t slot : kBoundSlots) image().U32(Stage::kVTable + 4 * slot, NextFakeAddress());
    ConstructStage();
    S().scene.base.base.vtable = Stage::kVTable;
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase), 5);
    FrameGlobalsInit(g());
    text_ = g().u32(kGlobalTextObject);
    T(text_).shadow = 0;
  }
  std::vector<std::u16string> GlobalTexts() {
    std::vector<std::u16string> out;
    for (const auto& q : Strings(text_)) out.push_back(q.text);
    return out;
  }
  bool Has(const std::u16string& text) {
    const auto texts = GlobalTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  void Frame() { rex::CallVirtual<void>(g(), stage_, Stage::kSlotDraw); }

  GuestAddr text_ = 0;
};

TEST_F(StageFrameDrawTest, TheFramesDrawCallReachesEveryDrawOfTheStage) {
  // Nothing is switched on: none of the overlays or texts shows.
  Frame();
  EXPECT_TRUE(GlobalTexts().empty());
  EXPECT_EQ(StatusTexts(), 0u);

  // The skip prompt's per-frame update, which its overlay calls before registering it.
  uint32_t prompt_updates = 0;
  GuestAddr update = NextFakeAddress();
  Fake(update, [&](rex::Guest) { ++prompt_updates; });
  g().set_u32(g().u32(rex::AddrOf(stage_, &Stage::skipPrompt)) + 4 * 9, update);
  S().skipPrompt.mode = 1;
  Session(2, 2);
  HudMenuOpen();
  g().ref<SystemSwitches>(GetSystemSwitches(g())).displaySwitches = 1u << 27;
  g().ref<SystemSwitches>(GetSystemSwitches(g())).debugSwitches = 1;
  InitGameStateSlotHandles(g(), GlobalRecordAddress(GlobalRecord::kGameState));
  GuestAddr fighter = Alloc(sizeof(Fighter));
  GuestAddr kind = Alloc(sizeof(FighterKindRecord));
  g().ref<FighterKindRecord>(kind).name = Str("kindname");
  g().ref<Fighter>(fighter).object.actor.descriptor = kind;
  HandleRelease(g(), GameStateSlotHandle(0), fighter);
  g().set_u8(kDebugHookFlag, 1);
  image().WideString(kDebugHookNoticeText, u"HOOK");
  S().slotCommandBlock.flag = 1;

  Frame();
  EXPECT_EQ(prompt_updates, 1u);        // the notice overlay (slot 28)
  EXPECT_GT(StatusTexts(), 0u);         // the session text (slot 29)
  EXPECT_TRUE(Has(u"slot 1 0 0 0 0"));  // the stage's debug text (slot 30)
  EXPECT_TRUE(Has(u"kindname"));        // the fighter listing (slot 6, from the scene's draw)
  EXPECT_TRUE(Has(u"HOOK"));            // the debug-hook notice (slot 7)
}

}  // namespace
}  // namespace qf::test
