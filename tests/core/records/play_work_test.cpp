/*
 * Per-frame view work is driven here: points are pushed with a perspective scale, then
 * UpdateViewTracking consumes the list, moves the centre, derives the edges and applies limits,
 * walls and shake. Positions are 16.16 fixed point. The fixture plants image constants that make
 * the arithmetic come out in round numbers, and resets the scale record and the play work for each
 * test. The remaining tests cover the scene pulse, the start-up contents of the global records,
 * and the progress data written for kinds and runs.
 */
#include "core/records/play_work.h"

#include "core/clamps/word_clamps.h"
#include "core/files/resource_set.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/save_blocks.h"
#include "core/sound/cue_slot.h"
#include "core/system/award_queue.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/core/records/records_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class PlayWorkTest : public RecordsTest {
 protected:
  GuestAddr work = Live(GlobalRecord::kPlayWork);
  GuestAddr scale = Live(GlobalRecord::kScaleRecord);
  PlayWork& w() { return g().ref<PlayWork>(work); }
  CountdownRecord& counters() { return LiveView<CountdownRecord>(GlobalRecord::kPlayCounters); }

  PlayWorkTest() {
    // The sound routine is replaced, so requests show only in the cooldown table that Effects()
    // reads.
    FakeReturning(PlaySoundEffectByIdAddress, 0);
    // The view's constants: smoothing weights 3/4 and 1/4, a depth scale that keeps the depth at
    // 0 for small spreads, and a half-width of 213.0 at the scene's depth.
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(0x8200F544, 0.75f);
    image().F32(0x82000D98, 0.25f);
    image().F32(kViewDepthScale, 0.0f);
    image().F32(kViewSpreadFactorX, 1.0f);
    image().F32(kViewSpreadFactorH, 1.0f);
    image().F32(0x8201802C, 400.0f);
    image().F32(kDepthScale, 1.0f / 65536.0f);
    image().F32(kViewHalfWidthScale, 213.0f * 65536.0f);
    // The reset gives the scale record the divisor base of 400 that the projections below rely on;
    // start-up alone leaves it at 0.
    ScaleRecord::Reset(g(), scale);
    PlayWork::ResetForScene(g(), work);
  }
  // Half the view's width, which must stay the same when limits or walls push the view sideways.
  int32_t Half() { return w().edgeRight - w().centreX; }
  // The sound effects requested: each one's cooldown has started.
  std::vector<uint32_t> Effects() {
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id < kSoundEffectIds; ++id)
      if (g().ref<int8_t>(kSoundCooldownTable + id) > 0) ids.push_back(id);
    return ids;
  }
};

TEST_F(PlayWorkTest, PushScaledEntryProjectsAndDropsThe65thPoint) {
  PushScaledEntry(g(), work, Fixed16(10), 1000, Fixed16(100));   // 1000 x 400 / 500
  PushScaledEntry(g(), work, Fixed16(11), 1000, Fixed16(-400));  // divisor 0 -> 1
  EXPECT_EQ(w().h[0], 800);
  EXPECT_EQ(w().h[1], 400000);
  EXPECT_EQ(w().z[1], Fixed16(-400));
  // Sixty-two more points fill the list to its capacity of 64. The next push must leave both the
  // count and entry 63 alone.
  for (uint32_t i = 2; i < 64; ++i) PushScaledEntry(g(), work, Fixed16(i), 1, 0);
  PushScaledEntry(g(), work, Fixed16(99), 1, 0);
  EXPECT_EQ(w().count, 64);
  EXPECT_EQ(w().x[63], Fixed16(63));
}

TEST_F(PlayWorkTest, ProjectionAndClampRoutines) {
  // The depth here is in whole units: 0x10000 x 400 / (400 + 400) = 0x8000.
  EXPECT_EQ(ScaleByRatio(g(), scale, 0x10000, 400), 0x8000);
  EXPECT_EQ(RecordValueRatio(g(), scale, 0x10000, 0), 1.0f);  // (1 x 400) / 400
  // In this routine the depth is 16.16, so -400.0 cancels the base exactly. The zero divisor is
  // replaced by one raw unit, 1/65536, which is why the result is 65536 times larger than 400.
  EXPECT_EQ(RecordValueRatio(g(), scale, 0x10000, Fixed16(-400)), 400.0f * 65536.0f);  // divisor 1
  GuestAddr word = Alloc(4);
  // The bounds are the record's 1024 and -256 in 16.16: 1280.0 drops to 1024.0 and -512.0 rises to
  // -256.0.
  const std::pair<uint32_t, uint32_t> clamps[] = {
      {0x05000000, 0x04000000}, {0xFE000000, 0xFF000000}, {0, 0}};
  for (auto [in, out] : clamps) {
    g().set_u32(word, in);
    ClampWordToRange(g(), scale, word);
    EXPECT_EQ(g().u32(word), out) << std::hex << in;
  }
  g().set_u32(word, 0xFE000000);
  ClampWordAboveFloor(g(), 0, word);
  // This floor is -384.0 and does not come from the scale record, since 0 is passed in its place.
  EXPECT_EQ(g().u32(word), 0xFE800000u);
  auto& settings = LiveView<Settings>(GlobalRecord::kSettings);
  const struct {
    uint8_t option;
    int32_t in, out;
  } options[] = {{1, -3, -1}, {1, 7, 1}, {2, -3, -3}, {0, 7, 0}};
  // Option 2 returns the word unchanged and option 0 returns zero. For option 1, halving would
  // turn 7 into 3, and a division by four that truncates would turn -3 into 0; neither fits the
  // table.
  for (const auto& c : options) {
    settings.scaleOption = c.option;
    g().set_u32(word, uint32_t(c.in));
    EXPECT_EQ(ScaleBySettingOption(g(), word), c.out) << int(c.option) << " " << c.in;
  }
}

TEST_F(PlayWorkTest, ShakeCountsDownAndPlaysTheEndSound) {
  counters() = {};
  counters().countdown = 3;
  counters().amplitude = 1000;
  counters().decay = 100;
  counters().endSound = 1;
  UpdateViewTracking(g(), work);
  // The decay is taken off before the amplitude is used, so the first displacement is already 900
  // in size and not 1000.
  EXPECT_EQ(counters().displacement, -900);
  EXPECT_EQ(counters().amplitude, 900);
  EXPECT_EQ(counters().countdown, 2);
  UpdateViewTracking(g(), work);
  UpdateViewTracking(g(), work);
  EXPECT_EQ(counters().countdown, 0);
  // The third step brings the countdown to 0, which requests the three effects once and clears
  // endSound.
  EXPECT_EQ(Effects(), (std::vector<uint32_t>{43, 44, 45}));
  EXPECT_EQ(counters().endSound, 0);
  UpdateViewTracking(g(), work);
  EXPECT_EQ(counters().displacement, 0);
  // The step from -256 gives -1 and not -257: the low byte goes from 00 to FF without borrowing
  // from the rest.
  counters().countdown = -256;
  UpdateViewTracking(g(), work);
  EXPECT_EQ(counters().countdown, -1);
  EXPECT_EQ(counters().displacement, counters().amplitude);
}

TEST_F(PlayWorkTest, FirstPointsSnapTheViewAndTheListEmpties) {
  w().scrollLeft = 0;
  w().scrollRight = Fixed16(2000);
  // Without points there is nothing to snap to, so the request has to survive until a frame that
  // has some.
  UpdateViewTracking(g(), work);  // no points: the snap request stays
  EXPECT_EQ(w().snap, 1);
  EXPECT_EQ(w().count, 0);
  PushScaledEntry(g(), work, Fixed16(500), 0, 0);
  PushScaledEntry(g(), work, Fixed16(700), 0, 0);
  UpdateViewTracking(g(), work);
  EXPECT_EQ(w().snap, 0);
  // The target is the middle of the outermost points, (500 + 700) / 2, and the snap skips the
  // smoothing.
  EXPECT_EQ(w().centreX, Fixed16(600));
  EXPECT_EQ(w().heightY, Fixed16(-96));
  EXPECT_EQ(w().count, 0);
  EXPECT_EQ(Half(), Fixed16(213));
  EXPECT_EQ(w().edgeLeft, Fixed16(600 - 213));
  // Smoothing toward a new middle: 3/4 old + 1/4 new.
  PushScaledEntry(g(), work, Fixed16(1000), 0, 0);
  UpdateViewTracking(g(), work);
  // 3/4 x 600 + 1/4 x 1000 = 700.
  EXPECT_EQ(w().centreX, Fixed16(700));
}

TEST_F(PlayWorkTest, StageEventsStepTheView) {
  GameStateView(g()).stageEvent = 1;
  // With the snap request off, the view has to travel to its target in steps.
  w().snap = 0;
  w().scrollLeft = 0;
  w().scrollRight = Fixed16(2000);
  w().centreX = Fixed16(250);
  w().heightY = Fixed16(-96);
  PushScaledEntry(g(), work, Fixed16(350), 0, 0);
  UpdateViewTracking(g(), work);
  EXPECT_EQ(w().centreX, Fixed16(266));  // 100 / 4 clamped to 16.0
  w().centreX = Fixed16(299.5);
  PushScaledEntry(g(), work, Fixed16(300), 0, 0);
  UpdateViewTracking(g(), work);
  EXPECT_EQ(w().centreX, Fixed16(300));  // under 1.0: straight to the target
}

TEST_F(PlayWorkTest, LimitsAndWallsShiftTheCentreAndEdgesTogether) {
  w().snap = 0;
  w().scrollLeft = Fixed16(300);
  w().scrollRight = Fixed16(400);
  w().centreX = Fixed16(350);
  UpdateViewTracking(g(), work);
  // The view is 426 wide and the limits are only 100 apart. The left limit shifts it from 137..563
  // to 300..726, then the right limit shifts it to -26..400.
  EXPECT_EQ(w().edgeRight, Fixed16(400));  // the last shift wins
  EXPECT_EQ(Half(), Fixed16(213));

  w().scrollLeft = 0;
  w().scrollRight = Fixed16(5000);
  w().wallLeftActive = 1;
  w().wallLeft = Fixed16(500);
  w().centreX = Fixed16(425.75);
  w().x[0] = Fixed16(425.75);
  UpdateViewTracking(g(), work);
  // The left edge starts at 425.75 - 213 = 212.75, so edge and centre both move right by 287.25
  // and the centre ends at 713.
  EXPECT_EQ(w().edgeLeft, Fixed16(500));
  EXPECT_EQ(w().centreX, Fixed16(500) + Half());
}

TEST_F(PlayWorkTest, ScenePulseFlipsEvery300Frames) {
  GuestAddr scene = Alloc(1080);
  // A zero rate keeps the weight fixed whatever the counter says, so the change in output below
  // comes from the flag.
  image().F32(kPulseRate, 0.0f);  // s = 0: the weight w is 1
  image().F32(0x82000E58, 0.5f);
  InitScenePulseAndScreen(g(), scene);
  g().set_u32(scene + kScenePulseCounter, 298);
  AdvanceScenePulse(g(), scene);
  EXPECT_EQ(g().u32(scene + kScenePulseCounter), 299u);
  EXPECT_EQ(g().u8(scene + kScenePulseFlag), 0);
  EXPECT_EQ(g().f32(gfx::kGraphicsStateBlock + 4), 0.5f);
  // Reaching 300 wraps the counter to 0 and flips the flag in the same call.
  AdvanceScenePulse(g(), scene);
  EXPECT_EQ(g().u32(scene + kScenePulseCounter), 0u);
  EXPECT_EQ(g().u8(scene + kScenePulseFlag), 1);
  EXPECT_EQ(g().f32(gfx::kGraphicsStateBlock + 4), 0.75f);
}

TEST_F(PlayWorkTest, StartUpGivesTheRecordsTheirInitialContents) {
  // Stale values are planted first, so the zeros and the snap request found later must come from
  // start-up.
  for (GuestAddr c : kCountdownRecords) g().set_u32(c + 4, 77);
  w().snap = 0;
  InitGlobalsAtStartup(g());
  EXPECT_EQ(w().snap, 1);
  EXPECT_EQ(w().x[0], 0);
  for (GuestAddr c : kCountdownRecords) EXPECT_EQ(g().u32(c + 4), 0u);
  const auto& s = LiveView<ScaleRecord>(GlobalRecord::kScaleRecord);
  EXPECT_EQ(s.divisorBase, 0);
  EXPECT_EQ(s.lowBound, -256);
  EXPECT_EQ(s.highBound, 1024);
  EXPECT_EQ(LiveView<SystemSwitches>(GlobalRecord::kSystemSwitches).displaySwitches, 992u);
  EXPECT_EQ(LiveView<SystemSwitches>(GlobalRecord::kSystemSwitches).collisionEnabled, 1);
  EXPECT_EQ(g().f32(Live(GlobalRecord::kSceneWork) + 16 * 8 + 12), 1.0f);
  EXPECT_EQ(g().f32(Live(GlobalRecord::kSceneWork) + 16 * 8), 0.0f);
  EXPECT_EQ(LiveView<ResourcePackHandle>(GlobalRecord::kResourcePackHandle).loaderState.first, 1);
}

TEST_F(PlayWorkTest, MarkingKindsSetsBitsFromDifficultyOneAndRequestsAwards) {
  GuestAddr progress = Live(GlobalRecord::kProgressData);
  image().U16(kKindProgressCodes + 2 * 3, 10);  // kind 3 -> code 10 (award 6)
  image().U16(kKindProgressCodes + 2 * 4, 0xFFFF);
  // Difficulty 0 still requests the award but leaves the bit set alone.
  GameStateView(g()).difficulty = 0;
  MarkKindInBitSet(g(), progress, 3);
  EXPECT_EQ(Awards(kAwardKindAchievement), (std::vector<uint32_t>{6}));
  EXPECT_EQ(g().u32(progress), 0u);
  GameStateView(g()).difficulty = 1;
  MarkKindInBitSet(g(), progress, 3);
  EXPECT_EQ(g().u32(progress), 1u << 10);
  AwardQueueClear(g());
  // Code 0xFFFF, a negative kind and kind 57, one past the last, must neither set a bit nor
  // request an award.
  for (int32_t kind : {4, -1, 57}) MarkKindInBitSet(g(), progress, kind);
  EXPECT_EQ(g().u32(progress), 1u << 10);
  EXPECT_EQ(PendingAwards(), 0u);
}

TEST_F(PlayWorkTest, RunStateGoesIntoTheProgressTail) {
  GuestAddr progress = Live(GlobalRecord::kProgressData);
  auto& gs = GameStateView(g());
  gs.stageType = 4;
  // The stage type is translated through a byte table before it is stored, so 4 becomes 0x33; the
  // other fields checked here are copied as they are.
  image().U8(kStageTypeProgressBytes + 4, 0x33);
  gs.runByte = 9;
  gs.words[7] = 0x01020304;
  gs.slotRecords[2].experience = 1234;
  gs.slotEntries[1] = 17;
  gs.slotHalfwords[2] = 0xBEEF;
  StoreRunStateInProgress(g(), progress, 0);
  const auto& tail = g().ref<ProgressData>(progress).tail;
  EXPECT_EQ(tail.stageType, 0x33);
  EXPECT_EQ(tail.runByte, 9);
  EXPECT_EQ(tail.words[7], 0x01020304u);
  EXPECT_EQ(tail.records[2].experience, 1234u);
  EXPECT_EQ(tail.slotEntries[1], 17);
  EXPECT_EQ(tail.slotHalfwords[2], 0xBEEF);
}

}  // namespace
}  // namespace qf::test
