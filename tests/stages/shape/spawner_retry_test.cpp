// An event task that cannot be made, at every spawner shape (an event task made outside a phase
// latch, a phase spawner row, a wave, the intermediate stage's closing): three frames without
// memory leave no event number, so a fighter without a controller goes on reading its pad; on
// the fourth frame the task is made under its number and the event's entry does its work, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/input/input_listener.h"
#include "core/records/game_state.h"
#include "core/system/award_queue.h"
#include "rex/ppc/guest_ptr.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/shape/wave_stage.h"
#include "stages/types_00_06/stage_type_00.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "tests/stages/types_51_65/award_probe.h"

namespace qf::test {
namespace {

// The entry's work of the rows below, counted.
int g_entries = 0;
void CountEntry(Guest, GuestAddr) {
  ++g_entries;
}
GuestAddr PlainTask(Guest g, GuestAddr task, GuestAddr stage) {
  StageTask::Construct(g, task, stage, 1);
  return task;
}
std::vector<uint32_t> g_waves;  // the wave each wave task was made for
GuestAddr WaveTask(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  g_waves.push_back(wave);
  return PlainTask(g, task, stage);
}

constexpr uint32_t kAward = 7;
constexpr SpawnerRow kCountedRow{
    .event = 5, .size = 64, .construct = PlainTask, .enter = CountEntry};
// A size that no award node shares, so that failing it fails the task alone.
constexpr SpawnerRow kAwardRow{
    .event = 6, .size = 72, .construct = PlainTask, .enter = QueueAwardOnEntry<kAward>};
static_assert(kAwardRow.size != sizeof(AwardNode));
constexpr WaveStageRow kWaves{.event1 = WaveTask, .event2 = WaveTask};

uint32_t CountedSpawner(Guest g, GuestAddr stage) {
  return RunSpawner(g, stage, kCountedRow);
}
uint32_t AwardSpawner(Guest g, GuestAddr stage) {
  return RunSpawner(g, stage, kAwardRow);
}
uint32_t WaveRepetition(Guest g, GuestAddr stage) {
  return SpawnWaveEvent2(g, stage, kWaves);
}

class SpawnerRetryTest : public StageTypeTest {
 protected:
  SpawnerRetryTest() {
    g_entries = 0;
    g_waves.clear();
    MakeStage(Alloc(4 * kTableSlots), {}, {}, sizeof(IntermediateStage));
    SignInForAwards(g(), image());
    // A fighter without a controller whose listener counts its reads of the pad.
    pad_fighter_ = NewFighter();
    HandleInit(g(), rex::AddrOf(pad_fighter_, &GameObject::controlLink));
    const GuestAddr listener_table = Alloc(8), read = NextFakeAddress(), after = NextFakeAddress();
    Fake(read, [this](Guest) { ++pad_reads_; });
    Fake(after, [](Guest) {});
    g().set_u32(listener_table, read);
    g().set_u32(listener_table + 4, after);
    InputListener& l = F(pad_fighter_).input;
    l.vtable = listener_table;
    l.source = kListenerSourceVirtual;
  }
  // Whether the fighter without a controller read its pad this frame.
  bool PadAnswers() {
    const int before = pad_reads_;
    Fighter::UpdateTimersOrLinked(g(), pad_fighter_);
    return pad_reads_ == before + 1;
  }

  GuestAddr pad_fighter_ = 0;
  int pad_reads_ = 0;
};

TEST_F(SpawnerRetryTest, ATaskWithoutMemoryIsTriedEachFrameWithNoEventNumberAndItsEntryRunsOnce) {
  struct Case {
    std::string name;
    int16_t phase;
    StagePhaseHandler spawner;
    uint8_t event;
    uint32_t failedSize;  // 0: every allocation fails
    std::function<void()> setUp;
    std::function<std::string()> entry;  // the entry's work so far, as text
    std::string before, after;           // ... while the task cannot be made, and once it is
  };
  WaveStage& wave = g().ref<WaveStage>(stage_);
  auto pending = [this] { return std::to_string(S().stepLatch.pending); };
  const Case cases[] = {
      {"event task outside the latch (type 0, event 1: the next phase)", 0,
       StageType00::SpawnEventTask1, 1, 0, [] {}, pending, "0", "1"},
      {"phase spawner", 3, CountedSpawner, kCountedRow.event, 0, [] {},
       [] { return std::to_string(g_entries); }, "0", "1"},
      {"phase spawner's award, the task alone failing", 3, AwardSpawner, kAwardRow.event,
       kAwardRow.size, [] {}, [this] { return std::to_string(PendingAwards(g()).size()); }, "0",
       "1"},
      {"wave repetition (the counter, then each wave made)", 1, WaveRepetition, 2, 0,
       [&wave] { wave.waveCounter = 3; },
       [&wave] {
         std::string out = std::to_string(wave.waveCounter);
         for (uint32_t w : g_waves) out += " " + std::to_string(w);
         return out;
       },
       "3", "4 4"},
      {"intermediate stage's closing (event 8)", IntermediateStage::kClosingFirstState,
       IntermediateStage::SpawnSpecialEventTask, 8, 0, [] {}, pending, "100", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropTask();
    State().stageEvent = 0;
    AwardQueueClear(g());
    c.setUp();
    StateLatchInit(g(), rex::AddrOf(stage_, &Stage::stepLatch), c.phase);
    const EventPhaseRow phases[] = {{c.phase, c.spawner}};
    if (c.failedSize) {
      heap().FailSize(c.failedSize);
    } else {
      heap().FailAll(true);
    }
    for (int frame = 1; frame <= 3; ++frame) {
      RunEventPhases(g(), stage_, phases);
      EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
                (std::tuple{c.phase, 0u, 0}))
          << frame;
      EXPECT_EQ(c.entry(), c.before) << frame;
      EXPECT_TRUE(PadAnswers()) << frame;
    }
    heap().FailAll(false);
    RunEventPhases(g(), stage_, phases);
    ASSERT_NE(Task(), 0u);
    EXPECT_EQ(int(State().stageEvent), c.event);
    EXPECT_EQ(c.entry(), c.after);
    EXPECT_FALSE(PadAnswers());  // the event holds the pads now
    // A later frame of the same phase makes nothing more.
    const GuestAddr made = Task();
    if (Phase() == c.phase) {
      RunEventPhases(g(), stage_, phases);
      EXPECT_EQ(Task(), made);
      EXPECT_EQ(c.entry(), c.after);
    }
  }
}

}  // namespace
}  // namespace qf::test
