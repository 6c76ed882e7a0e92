// The stage event task base, the scroll window, the release of the scroll participants, the
// respawn's occupied slots and the phase switch with its exit phase.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/composition/composition_area.h"
#include "core/handles/handle.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/stage.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

// Holds a raw Stage and a StageTask in guest memory. Only the task is constructed, so a test must
// fill in whatever stage fields the code under test reads.
class StageTaskTest : public SlotFighterTest {
 protected:
  StageTaskTest() {
    stage_ = Alloc(sizeof(Stage));
    task_ = Alloc(sizeof(StageTask));
    // The last argument is 0, so the constructor leaves the stage's slot command block as it is; a
    // test that wants it cleared constructs again with 1.
    StageTask::Construct(g(), task_, stage_, 0);
  }
  Stage& S() { return g().ref<Stage>(stage_); }
  // The window lies inside the slot command block, so a construction that clears the block wipes
  // the window as well.
  ScrollWindow& Window() { return S().slotCommandBlock.scroll; }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  ActorRecord& A(GuestAddr f) { return F(f).object.actor; }
  // The mark is kept in the byte named boxLists: constructing a task sets it to 0, and releasing
  // the scroll participants sets it to 255.
  uint8_t& Mark(GuestAddr f) { return F(f).object.small.boxLists; }

  GuestAddr stage_ = 0, task_ = 0;
};

TEST_F(StageTaskTest, ConstructionClearsTheMarksOfSlots0To23AndTheBlockOnlyWhenAsked) {
  GuestAddr low = NewFighter(), high = NewFighter();
  // Slots 23 and 24 stand on either side of the end of the cleared range, so a loop one slot too
  // short or too long fails here.
  PlaceInSlot(23, low);
  PlaceInSlot(24, high);
  Mark(low) = 7;
  Mark(high) = 7;
  GuestAddr block = rex::AddrOf(stage_, &Stage::slotCommandBlock);
  // The non-zero fill makes each byte that a clear skips show up, and proves in the first half
  // that the block was left alone.
  std::memset(g().host(block), 0xA5, sizeof(SlotCommandBlock));
  S().principalSlots[0] = 77;                       // the word after the block
  // 0x100 is non-zero as a word but its low byte is 0, so the block must keep its fill. The marks
  // do not depend on this argument and are cleared in both cases.
  StageTask::Construct(g(), task_, stage_, 0x100);  // only the low byte counts
  EXPECT_EQ(S().slotCommandBlock.participants[0], 0xA5);
  EXPECT_EQ(Mark(low), 0);
  EXPECT_EQ(Mark(high), 7);
  StageTask::Construct(g(), task_, stage_, 1);
  // Every field of the block cleared: the flag, words A to D, the window, the participants, the
  // commands and the parameters, and nothing past it.
  for (uint32_t i = 0; i < sizeof(SlotCommandBlock); ++i) ASSERT_EQ(g().u8(block + i), 0) << i;
  EXPECT_EQ(int32_t(S().principalSlots[0]), 77);
  const StageTask& t = g().ref<StageTask>(task_);
  EXPECT_EQ(uint32_t(t.vtable), StageTask::kVTable);
  EXPECT_EQ(uint32_t(t.stage), stage_);
  EXPECT_EQ(uint32_t(t.timer.table), addr::kDefaultCallbackTable);
  EXPECT_EQ(t.step.first, 1);
  EXPECT_EQ(StageTask::GetMessageWindow(g(), task_), rex::AddrOf(stage_, &Stage::messageWindow));
}

TEST_F(StageTaskTest, ScrollWindowSteps) {
  struct Case {
    const char* what;
    int32_t current, target, speed;
    int32_t after, speedAfter;
  };
  // Each row is one call. In the second the distance is 1, less than the speed 0x40000, so the
  // centre lands on 0x80000 and the speed becomes the default. A negative speed keeps its sign
  // after a step, 0 to 0x30000, but a snap replaces it with the positive default. Speed 0 stops
  // everything, even the reset at the target.
  const Case cases[] = {
      {"one step away: a step", 0, 0x80000, 0x80000, 0x80000, 0x80000},
      {"then within a step: snap, default speed", 0x7FFFF, 0x80000, 0x40000, 0x80000, 0x80000},
      {"exactly one step left: a step", 0x80000, 0, 0x80000, 0, 0x80000},
      {"speed 0 holds", 0, 0x100000, 0, 0, 0},
      {"speed 0 at the target holds too", 0x10, 0x10, 0, 0x10, 0},
      {"negative speed steps by its magnitude", 0, 0x100000, -0x30000, 0x30000, -0x30000},
      {"negative speed snaps within its magnitude", 0, 0x10000, -0x30000, 0x10000, 0x80000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window().currentCentre = c.current;
    Window().targetCentre = c.target;
    Window().centreSpeed = c.speed;
    // The half-width starts at its target with a non-zero speed, so every case also takes the
    // reset path for it and ends with the half-width default of 0x20000.
    Window().currentHalfWidth = 0x100000;
    Window().targetHalfWidth = 0x100000;
    Window().halfWidthSpeed = 0x1000;
    // 9 is a value the call never leaves behind, so the 2 expected below must have been written by
    // this very step.
    View().count = 9;
    StageTask::EaseScrollWindow(g(), task_);
    EXPECT_EQ(int32_t(Window().currentCentre), c.after);
    EXPECT_EQ(int32_t(Window().centreSpeed), c.speedAfter);
    EXPECT_EQ(int32_t(Window().halfWidthSpeed), 0x20000);  // at its target: reset
    EXPECT_EQ(View().count, 2);
    // The two edges are the new centre less and plus the half-width: after the first case, 0x80000
    // gives -0x80000 and 0x180000.
    EXPECT_EQ(int32_t(View().x[0]), c.after - 0x100000);
    EXPECT_EQ(int32_t(View().x[1]), c.after + 0x100000);
  }
  // The half-width steps the same way.
  Window().currentHalfWidth = 0;
  // The distance 0x50000 is more than the speed 0x20000, so one call moves by exactly one step and
  // does not snap.
  Window().targetHalfWidth = 0x50000;
  Window().halfWidthSpeed = 0x20000;
  StageTask::EaseScrollWindow(g(), task_);
  EXPECT_EQ(int32_t(Window().currentHalfWidth), 0x20000);
}

TEST_F(StageTaskTest, ReleaseGivesSidesBackAndMarksTheListedParticipants) {
  GuestAddr f1 = NewFighter(4), f3 = NewFighter(5), f30 = NewFighter(6);
  PlaceInSlot(1, f1);
  PlaceInSlot(3, f3);
  PlaceInSlot(30, f30);
  for (GuestAddr f : {f1, f3, f30}) {
    // The side is overwritten first, so that the release has to bring it back from teamB. The
    // tracking flag starts at 0, so that only a listed fighter can end with 1.
    A(f).team = 0;
    A(f).secondRange = 0;
  }
  // Empty list: sides and marks back, no participant.
  StageTask::ReleaseScrollParticipants(g(), task_);
  // Nobody is listed yet, so the mark and the side are given back regardless of the list. Slot 30
  // shows that this reaches beyond the slots 0 to 23 that construction clears.
  for (GuestAddr f : {f1, f3, f30}) {
    EXPECT_EQ(Mark(f), 255);
    EXPECT_EQ(A(f).team, A(f).teamB);
    EXPECT_EQ(A(f).secondRange, 0);
  }
  // Slot 2 is listed but its fighter is gone: its entry is passed over and the later ones still
  // match.
  const uint8_t list[] = {3, 4, 31};  // slots 2 (gone), 3 and 30
  // Entries hold the slot number plus one, so 4 is slot 3 and 31 is slot 30. That leaves 0 free to
  // mean an empty entry, and slot 0 can still be listed as 1.
  std::memcpy(S().slotCommandBlock.participants, list, sizeof(list));
  StageTask::ReleaseScrollParticipants(g(), task_);
  EXPECT_EQ(A(f1).secondRange, 0);
  EXPECT_EQ(A(f3).secondRange, 1);
  EXPECT_EQ(A(f30).secondRange, 1);
  EXPECT_EQ(S().slotCommandBlock.participants[0], 3);  // the list stays
}

TEST_F(StageTaskTest, RespawnWithEveryPrincipalSlotOccupiedSpawnsNothing) {
  std::vector<GuestAddr> fighters;
  for (int32_t role = 0; role < 5; ++role) {
    S().principalSlots[role] = role + 1;
    fighters.push_back(NewFighter());
    PlaceInSlot(uint32_t(role + 1), fighters.back());
  }
  // Role 2 no longer points at slot 3, but the fighter placed there stays, and the loop below
  // still expects to find it untouched.
  S().principalSlots[2] = 40;  // not a fighter slot: passed over with one log line
  Stage::RespawnPrincipalFighters(g(), stage_, 3, 0x100000, 0);
  // All 32 slots are walked, so a fighter spawned into a wrong slot is caught as well as one that
  // was replaced.
  for (uint32_t slot = 0; slot < 32; ++slot) {
    GuestAddr f = HandleGet(g(), GameStateSlotHandle(slot));
    if (slot >= 1 && slot <= 5) {
      EXPECT_EQ(f, fighters[slot - 1]);
    } else {
      EXPECT_EQ(f, 0u) << slot;
    }
  }
  EXPECT_TRUE(logs().Contains("not a fighter slot"));
}

TEST_F(StageTaskTest, PhaseSwitchRunsTheTableRowAndStopsPast15) {
  for (const StagePhaseRow& row : kStagePhases) {
    if (row.phase == 9 || row.phase == 15) continue;  // built here
    // Each faked routine answers 100 plus its phase, so the result alone tells which row ran:
    // phase 14 gives 114.
    FakeReturning(row.routine, 100 + uint32_t(row.phase));
  }
  for (int16_t phase : {0, 2, 5, 14}) {
    // Only the pending phase is written, so the switch has to take up the pending phase before it
    // picks the row.
    S().scene.phase.pending = phase;
    EXPECT_EQ(Stage::RunPhase(g(), stage_), 100u + uint32_t(phase));
    EXPECT_EQ(calls().back().r3, stage_);
  }
  size_t before = calls().size();
  S().scene.phase.current = 16;
  S().scene.phase.pending = 16;
  // Phase 16 has no row: the switch answers 1 by itself, and the unchanged call count shows that
  // no routine was entered.
  EXPECT_EQ(Stage::RunPhase(g(), stage_), 1u);
  EXPECT_EQ(calls().size(), before);
}

TEST_F(StageTaskTest, ExitPhaseHandsTheResultBack) {
  GuestAddr holder = Alloc(sizeof(HandleHolder));
  S().scene.base.base.holder = holder;
  for (int32_t result : {0, 1, 2, 5}) {
    S().scene.base.exitCode = uint32_t(result);
    EXPECT_EQ(Stage::RunExitPhase(g(), stage_), 1u);
    // A result of 0 is handed back as 1, while 1, 2 and 5 pass unchanged. The corrected value must
    // be in both the stage's exit code and the holder.
    int32_t handed = result == 0 ? 1 : result;
    EXPECT_EQ(int32_t(S().scene.base.exitCode.get()), handed);
    EXPECT_EQ(uint32_t(g().ref<HandleHolder>(holder).result), uint32_t(handed));
  }
  // With no holder the phase must not write through address 0; it logs the fact and still answers
  // 1.
  S().scene.base.base.holder = 0;
  EXPECT_EQ(Stage::RunExitPhase(g(), stage_), 1u);
  EXPECT_TRUE(logs().Contains("no holder"));
}

TEST_F(StageTaskTest, NoJoinWithoutTheJoinByte) {
  S().joinInAllowed = 0;
  // The pending phase gets a known value, so that any phase request made in spite of the cleared
  // join byte would show.
  S().scene.phase.pending = 5;
  EXPECT_EQ(Stage::CheckPlayerJoin(g(), stage_), 1u);
  EXPECT_EQ(S().scene.phase.pending, 5);
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

TEST_F(StageTaskTest, TitleCardConstructionAndRun) {
  // This must be in the image before the card is constructed, because the constructor copies it
  // into the text's shadow offset.
  image().F32(comp::kBlurRectNear, 2.5f);
  GuestAddr c = Alloc(sizeof(StageTitleCard));
  StageTitleCard::Construct(g(), c, stage_);
  const StageTitleCard& card = g().ref<StageTitleCard>(c);
  EXPECT_EQ(uint32_t(card.vtable), StageTitleCard::kVTable);
  EXPECT_EQ(uint32_t(card.stage), stage_);
  EXPECT_EQ(uint32_t(card.text.layer), 9u);
  EXPECT_EQ(card.text.shadow, 1);
  EXPECT_EQ(card.text.outline, 1);
  EXPECT_EQ(float(card.text.shadowY), 2.5f);
  EXPECT_EQ(float(card.scales[7].y), 1.0f);
  EXPECT_EQ(card.visible, 1);
  EXPECT_EQ(card.state.first, 1);
  // A stage type without an intro: states 0, 3 and 4 in one run, the card hidden.
  GameStateView(g()).stageType = 12;
  StageTitleCard::Run(g(), c);
  EXPECT_EQ(int16_t(g().ref<StageTitleCard>(c).state.current), StageTitleCard::kFinished);
  EXPECT_EQ(g().ref<StageTitleCard>(c).visible, 0);
  // A type past the table reads as one without an intro too.
  StageTitleCard::Construct(g(), c, stage_);
  GameStateView(g()).stageType = 66;
  // The byte just used as the flag for type 66 says "shown", so the card can finish at once only
  // if the type is checked against the table's length before the table is read.
  image().U8(kStageIntroShown + 66, 1);
  StageTitleCard::Run(g(), c);
  EXPECT_EQ(int16_t(g().ref<StageTitleCard>(c).state.current), StageTitleCard::kFinished);
}

TEST_F(StageTaskTest, TheIntroWaits96FramesThenShowsItsPartsInTurn) {
  constexpr float kA = 1.5f, kB = 0.5f, kC = 2.0f;
  image().F32(kIntroFactorA, kA);
  image().F32(kIntroFactorB, kB);
  image().F32(display_build::kHalfScale, kC);
  image().F32(addr::kCoordHigh, 1.0f);
  image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
  // Type 7 is given an intro here; without this byte the card would finish in its first run, as
  // type 12 does above.
  image().U8(kStageIntroShown + 7, 1);
  GameStateView(g()).stageType = 7;
  GuestAddr c = Alloc(sizeof(StageTitleCard));
  StageTitleCard::Construct(g(), c, stage_);
  const StageTitleCard& card = g().ref<StageTitleCard>(c);
  int frames = 0;
  std::vector<int> part_starts;  // the frame on which each part first grows
  uint32_t shown = 0;
  // The limit of 1000 frames turns a card that never finishes into a failed expectation instead of
  // an endless loop.
  while (card.state.current != StageTitleCard::kFinished && frames < 1000) {
    StageTitleCard::Run(g(), c);
    ++frames;
    // A change of this word marks the start of a part. The frame count is raised before the check,
    // so frames count from 1 and the first part after 96 frames of waiting is recorded as 97.
    if (card.word288 != shown) {
      shown = card.word288;
      part_starts.push_back(frames);
    }
  }
  // 96 frames of lead-in, seven parts two frames apart, the eighth over 16 frames, then the
  // frame of states 3 and 4.
  EXPECT_EQ(part_starts, (std::vector<int>{97, 99, 101, 103, 105, 107, 109, 111}));
  // The eighth part starts on frame 111 and runs through 126, so the card finishes on frame 127.
  EXPECT_EQ(frames, 96 + 7 * 2 + 16 + 1);
  EXPECT_EQ(card.visible, 0);
  // Part 0 grew from frame 97 on: 30 frames of x by A and y by B; the eighth over its 16 frames,
  // x by C and y by A.
  float x = 1.0f, y = 1.0f;
  // Part 0 goes on growing while the others start: frames 97 to 126 are 30 steps. The products are
  // built by repeated float multiplication because powers of 1.5 soon need rounding, and the exact
  // comparison needs the same rounding at each step.
  for (int i = 0; i < 30; ++i) {
    x *= kA;
    y *= kB;
  }
  EXPECT_EQ(float(card.scales[0].x), x);
  EXPECT_EQ(float(card.scales[0].y), y);
  float x7 = 1.0f, y7 = 1.0f;
  for (int i = 0; i < 16; ++i) {
    x7 *= kC;
    y7 *= kA;
  }
  EXPECT_EQ(float(card.scales[7].x), x7);
  EXPECT_EQ(float(card.scales[7].y), y7);
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// Adds fighters whose current action a test can choose, for the routines that look at the fighters
// in their slots.
class StageServiceTest : public StageTaskTest {
 protected:
  StageServiceTest() {
    // The fighters' current action answers from actions_.
    table_ = Alloc(4 * 16);
    GuestAddr action = NextFakeAddress();
    // The fighter's address arrives in r3 and is the key into actions_. A fighter without an entry
    // answers 0, and the signed value is widened to the whole register.
    Fake(action,
         [this](rex::Guest t) { t.ctx.r3.u64 = uint64_t(int64_t(actions_[t.ctx.r3.u32])); });
    g().set_u32(table_ + 4 * GameObject::kSlotCurrentAction, action);
  }
  // A live fighter in `slot` at x, marked for view tracking or not.
  GuestAddr At(uint32_t slot, int32_t x, bool tracked = true) {
    GuestAddr f = NewFighter();
    // The first word of a fighter is its method table. The replacement fills only the
    // current-action entry, so code tested with these fighters must not call another method
    // through it.
    g().set_u32(f, table_);
    F(f).object.body.position[0] = x;
    A(f).secondRange = tracked ? 1 : 0;
    PlaceInSlot(slot, f);
    return f;
  }
  GuestAddr table_ = 0;
  std::map<GuestAddr, int32_t> actions_;
};

TEST_F(StageServiceTest, CaptureSpansTheMarkedFightersAroundThePlayWorkCentre) {
  constexpr int32_t c = 0x1000000;  // 256.0
  View().centreX = c;
  // The fighters stand 100.0 left and 40.0 right of the centre, a span of 140.0, hence the
  // half-width of 70.0. The window is still centred on the play work's centre and not on their
  // midpoint. The unmarked fighter is far out, so counting it would widen the window visibly.
  GuestAddr left = At(4, c - 0x640000), right = At(9, c + 0x280000),
            free = At(2, c + 0x7000000, false);
  StageTask::CaptureScrollParticipants(g(), task_);
  EXPECT_EQ(int32_t(Window().targetCentre), c);
  EXPECT_EQ(int32_t(Window().currentCentre), c);
  EXPECT_EQ(int32_t(Window().currentHalfWidth), 0x460000);  // 70.0
  EXPECT_EQ(int32_t(Window().targetHalfWidth), 0x460000);
  EXPECT_EQ(int32_t(Window().centreSpeed), kCentreSpeed);
  EXPECT_EQ(int32_t(Window().halfWidthSpeed), kHalfWidthSpeed);
  EXPECT_EQ(View().count, 2);
  EXPECT_EQ(int32_t(View().x[0]), c - 0x460000);
  EXPECT_EQ(int32_t(View().x[1]), c + 0x460000);
  const uint8_t* list = S().slotCommandBlock.participants;
  // Slot 4 is listed as 5 and slot 9 as 10. The unmarked fighter in slot 2 would have come first
  // had it been listed.
  EXPECT_EQ(list[0], 5);
  EXPECT_EQ(list[1], 10);
  EXPECT_EQ(list[2], 0);
  // Capturing takes the tracking flag from the fighters it lists; releasing the participants later
  // sets it again by that list.
  EXPECT_EQ(A(left).secondRange, 0);
  EXPECT_EQ(A(right).secondRange, 0);
  EXPECT_EQ(A(free).secondRange, 0);  // never marked
}

TEST_F(StageServiceTest, CaptureWithNoneGivesAPointAndANinthIsUnlisted) {
  constexpr int32_t c = 0x300000;
  View().centreX = c;
  // A non-zero value is put here so that the clearing by the capture can be seen.
  View().h[0] = 7;
  StageTask::CaptureScrollParticipants(g(), task_);
  EXPECT_EQ(int32_t(Window().currentHalfWidth), 0);
  EXPECT_EQ(int32_t(View().x[0]), c);
  EXPECT_EQ(int32_t(View().x[1]), c);
  EXPECT_EQ(int32_t(View().h[0]), 0);  // the two words after the list
  std::vector<GuestAddr> marked;
  // Slots 0 to 8 give nine marked fighters for a list of eight, so the entries read 1 to 8 and
  // slot 8 finds no room.
  for (uint32_t slot = 0; slot < 9; ++slot) marked.push_back(At(slot, c));
  StageTask::CaptureScrollParticipants(g(), task_);
  for (uint32_t k = 0; k < kScrollParticipants; ++k) {
    EXPECT_EQ(S().slotCommandBlock.participants[k], k + 1);
  }
  EXPECT_EQ(A(marked[8]).secondRange, 0);  // its mark is taken all the same
}

TEST_F(StageServiceTest, SnapJumpsToTheTargets) {
  Window().targetCentre = 0x500000;
  // Only the target half-width is set, so edges at 0x500000 less and plus 0x100000 prove that the
  // snap uses the target and not the current width.
  Window().targetHalfWidth = 0x100000;
  Window().currentCentre = 0;
  View().h[1] = 3;
  StageTask::SnapScrollWindow(g(), task_);
  EXPECT_EQ(int32_t(View().centreX), 0x500000);
  EXPECT_EQ(int32_t(Window().currentCentre), 0x500000);
  EXPECT_EQ(int32_t(View().x[0]), 0x400000);
  EXPECT_EQ(int32_t(View().x[1]), 0x600000);
  EXPECT_EQ(int32_t(View().h[1]), 0);
}

TEST_F(StageServiceTest, BusyFightersInTheirOrderAndThePlayers) {
  auto& actions = actions_;
  State().slotEntries[1] = -1;
  State().slotEntries[2] = -1;
  EXPECT_EQ(FindFirstBusyFighterSlot0To5(g()), -1);  // no players
  State().slotEntries[2] = 4;
  // One player is enough for the search to run. With no fighter busy it answers 0, which differs
  // from the -1 given without players.
  EXPECT_EQ(FindFirstBusyFighterSlot0To5(g()), 0);
  GuestAddr s0 = At(0, 0), s1 = At(1, 0), s3 = At(3, 0);
  // Action 16 counts as idle, while the 40 used below counts as busy.
  actions[s0] = actions[s1] = actions[s3] = 16;
  EXPECT_EQ(FindFirstBusyFighterSlot0To5(g()), 0);  // all idle
  actions[s1] = 40;
  EXPECT_EQ(FindFirstBusyFighterSlot0To5(g()), 1);
  actions[s0] = 40;
  // Slot 0 cannot be reported as 0, since that already means nobody is busy; it is reported as 6.
  EXPECT_EQ(FindFirstBusyFighterSlot0To5(g()), 6);  // slot 0 before 1, reported as 6
  actions[s3] = 40;
  // Slot 3 wins although slots 0 and 1 are still busy, so the search does not go in slot order.
  EXPECT_EQ(FindFirstBusyFighterSlot0To5(g()), 3);
  // Players by character: player 1 first when both chose it.
  State().slotEntries[1] = 4;
  EXPECT_EQ(FindPlayerUsingCharacter(g(), 4), 1u);
  State().slotEntries[1] = 5;
  EXPECT_EQ(FindPlayerUsingCharacter(g(), 4), 2u);
  EXPECT_EQ(FindPlayerUsingCharacter(g(), 6), 0u);
}

TEST_F(StageServiceTest, ScreenShakeSoundsAndSteps) {
  HearSoundEffects();
  struct Case {
    int32_t amplitude;
    int16_t frames;
    int32_t sound;  // 0: no shake
    int32_t step;
  };
  // The amplitude picks the sound: 4 gives 25, 5 and 15 give 26, 16 gives 27. The step is the
  // scaled amplitude divided by the frames and cut to a whole number, so 5 over 3 frames is 163840
  // / 3 = 54613. Negative frames still start a shake but with step 0; zero frames start none.
  const Case cases[] = {{4, 8, 25, 4 * 32768 / 8},
                        {5, 3, 26, 5 * 32768 / 3},
                        {16, 7, 27, 16 * 32768 / 7},
                        {15, 10, 26, 15 * 32768 / 10},
                        {4, -2, 25, 0},
                        {9, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amplitude);
    CountdownRecord& r = g().ref<CountdownRecord>(GetPlayCounters(g()));
    // The record is shared by all cases, so it is emptied each time; otherwise the last case would
    // still see the end-sound flag of the one before.
    r = CountdownRecord{};
    // Sound 25 is expected in two cases, so the cooldown bytes are cleared to keep an earlier case
    // from holding it back.
    for (int32_t id : {25, 26, 27}) g().set_u8(kSoundCooldownTable + uint32_t(id), 0);
    size_t before = Played().size();
    StartScreenShake(g(), c.amplitude, c.frames);
    if (!c.sound) {
      EXPECT_EQ(Played().size(), before);
      EXPECT_EQ(r.endSound, 0);
      continue;
    }
    ASSERT_EQ(Played().size(), before + 1);
    EXPECT_EQ(Played().back().id, c.sound);
    EXPECT_EQ(r.endSound, 1);
    EXPECT_EQ(int32_t(r.amplitude), c.amplitude * 32768);
    EXPECT_EQ(int16_t(r.countdown), c.frames);
    EXPECT_EQ(int32_t(r.decay), c.step);
  }
}

TEST_F(StageServiceTest, TheGettersAndTheSlotValuePassThrough) {
  // Each role gets a different slot number, so a getter that reads the wrong role gives the wrong
  // answer.
  for (int k = 0; k < 5; ++k) S().principalSlots[k] = 10 + k;
  EXPECT_EQ(StageTask::GetPrincipalSlot0(g(), task_), 10);
  EXPECT_EQ(StageTask::GetPrincipalSlot2(g(), task_), 12);
  EXPECT_EQ(StageTask::GetPrincipalSlot4(g(), task_), 14);
  EXPECT_EQ(StageTask::GetSlotCommandBlock(g(), task_),
            rex::AddrOf(stage_, &Stage::slotCommandBlock));
  EXPECT_EQ(StageTask::GetStageBanner(g(), task_), rex::AddrOf(stage_, &Stage::banner));
  EXPECT_EQ(StageTask::ReturnTrue(g(), task_), 1u);
  // Slot 13 of the stage sees the stage in r3 and the caller's r4, r5 and r6.
  GuestAddr table = Alloc(4 * 14), answer = NextFakeAddress();
  std::vector<uint64_t> seen;
  Fake(answer, [&](rex::Guest t) {
    seen = {t.ctx.r3.u64, t.ctx.r4.u64, t.ctx.r5.u64, t.ctx.r6.u64};
    t.ctx.r3.u64 = 77;
  });
  g().set_u32(table + 4 * Stage::kSlotSetSlotValue, answer);
  S().scene.base.base.vtable = table;
  // The registers are loaded by hand because the call takes the raw context. It must replace the
  // task in r3 with its stage, leave r4 to r6 alone, and hand the method's answer back in r3.
  g().ctx.r3.u64 = task_;
  g().ctx.r4.u64 = 7;
  g().ctx.r5.u64 = 255;
  g().ctx.r6.u64 = 0x1234;
  StageTask::SetStageSlotValue(g().ctx, g().base);
  EXPECT_EQ(seen, (std::vector<uint64_t>{stage_, 7, 255, 0x1234}));
  EXPECT_EQ(g().ctx.r3.u64, 77u);
}

}  // namespace
}  // namespace qf::test
