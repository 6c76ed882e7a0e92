// The fixture of the stage types that run event tasks (types 14 to 65): a stage of the type with
// its class and task tables planted at the image's addresses, principal slots 1 to 5, a player on
// slot 1, the registry and the display system up, the spawned kinds made as bare blocks of the
// fixture's table (noted in order with their spawn records), per-fighter action answers, and the
// stage's file list (ready unless `preload_waits_`).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/progress_data.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {

using rex::ppc::Fixed16;

class EventStageTest : public StageTypeTest {
 protected:
  struct Spawn {
    uint32_t kind;
    GuestAddr fighter;
    uint32_t slot;
    int32_t x, z;
    uint8_t level;
    int16_t value;
    uint8_t team;
    GuestAddr controller;  // its behaviour object, 0 for none
  };

  // The stage of class `table` with its slots and task tables; `kinds` the fighter kinds its
  // scripts spawn.
  EventStageTest(GuestAddr table, std::initializer_list<PlantedSlot> slots,
                 std::initializer_list<std::pair<GuestAddr, std::vector<PlantedSlot>>> tasks,
                 std::initializer_list<uint32_t> kinds)
      : StageTypeTest({Fighter::kSlotShownFrame, Fighter::kSlotSpawned}) {
    MakeStage(table, slots, tasks, kStageSize);
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    TakeMessages();
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    View().edgeLeft = Fixed16(100);
    View().edgeRight = Fixed16(1000);
    for (uint32_t kind : kinds) {
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({.kind = kind, .fighter = t.ctx.r3.u32});
      });
    }
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    const GuestAddr preload = Alloc(4);
    g().set_u16(preload, 15);
    file_list_ = Alloc(sizeof(StageFileList));
    g().ref<StageFileList>(file_list_).preloadKinds = preload;
    g().ref<StageFileList>(file_list_).preloadCount = 1;
    const GuestAddr list = NextFakeAddress();
    Fake(list, [this](Guest t) { t.ctx.r3.u64 = preload_waits_ ? file_list_ : 0; });
    g().set_u32(table + 4 * Stage::kSlotGetFileList, list);
  }
  ~EventStageTest() override { AttachedDisplaySystemShutdown(g()); }

  static std::vector<PlantedSlot> TaskSlots(GuestAddr run, GuestAddr finished) {
    return {{StageTask::kSlotRun, run}, {StageTask::kSlotIsFinished, finished}};
  }

  void Command(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }
  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0, int8_t player = -1) {
    const GuestAddr f = Put(slot, player);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  int32_t Z(GuestAddr f) { return O(f).body.position[2]; }
  std::vector<int32_t> Sounds() { return PlayedIds(); }
  // The spawns, with where they landed and what their fighter was given at the spawn.
  std::vector<Spawn> Spawns() {
    std::vector<Spawn> out = spawned_;
    for (Spawn& s : out) {
      const GameObject& o = O(s.fighter);
      s.slot = o.actor.slot;
      s.x = o.body.position[0];
      s.z = o.body.position[2];
      s.level = o.actor.level;
      s.value = o.body.spawnValue;
      s.team = o.actor.team;
      s.controller = HandleGet(g(), rex::AddrOf(s.fighter, &GameObject::controlLink));
    }
    return out;
  }
  std::vector<uint32_t> Kinds() {
    std::vector<uint32_t> out;
    for (const Spawn& s : spawned_) out.push_back(s.kind);
    return out;
  }
  bool Marked(uint32_t kind) {
    return (uint32_t(ProgressDataView(g()).kindBits[kind >> 5]) >> (kind & 31)) & 1;
  }
  // The attached displays listed by the display system.
  size_t Displays() {
    size_t n = 0;
    for (GuestAddr at = g().ref<OrderedListHead>(AttachedDisplaySystemView(g()).displays).first;
         at && n < 256; at = g().ref<ListNode>(at).next) {
      ++n;
    }
    return n;
  }
  void Busy() { MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99); }
  std::vector<int32_t> As(std::initializer_list<uint32_t> slots) {
    std::vector<int32_t> out;
    for (uint32_t s : slots) out.push_back(A(s));
    return out;
  }
  std::vector<int32_t> Bs(std::initializer_list<uint32_t> slots) {
    std::vector<int32_t> out;
    for (uint32_t s : slots) out.push_back(B(s));
    return out;
  }
  int32_t N() { return Block().tickCountdown; }
  int32_t Track() { return g().s32(kCurrentMusicTrack); }
  // The step alone (the slot commands as the test sets them).
  template <typename Task>
  void StepOnly() {
    EXPECT_EQ(Task::Step(g(), S().eventTask), 1u);
  }
  template <typename Task>
  int StepsIn(int16_t state, int limit = 2000) {
    int n = 0;
    while (Requested() == state && n < limit) {
      StepOnly<Task>();
      ++n;
    }
    return n;
  }
  template <typename Task>
  std::vector<int32_t> Results() {
    std::vector<int32_t> out;
    for (const auto& r : TaskAs<Task>().results) out.push_back(r);
    return out;
  }

  // Each task table's finished test answers 1 in its final state only (the task of `task`
  // borrowed for every table).
  void ExpectFinishedIn(GuestAddr task, std::initializer_list<std::pair<GuestAddr, int16_t>> rows) {
    for (const auto& [table, finished] : rows) {
      g().set_u32(task, table);
      for (int16_t state : {int16_t(finished - 1), finished, int16_t(finished + 1)}) {
        GoTo(state);
        EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), task, StageTask::kSlotIsFinished),
                  state == finished ? 1u : 0u)
            << finished;
      }
    }
  }
  // Each event task built over junk: its words from +48 cleared and nothing past its size
  // written, the slot command block cleared, the countdown as its constructor leaves it.
  struct TaskBuild {
    uint32_t size;
    GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage);
    int32_t countdown;
  };
  void ExpectTasksBuiltOverJunk(std::initializer_list<TaskBuild> rows) {
    for (const TaskBuild& c : rows) {
      Block().commands[5] = 9;
      Block().tickCountdown = 77;
      const GuestAddr t = crt::OperatorNew(g(), c.size + 4);
      std::memset(g().host(t), 0xA5, c.size + 4);
      EXPECT_EQ(c.construct(g(), t, stage_), t);
      for (uint32_t at = 48; at < c.size; at += 4) EXPECT_EQ(g().u32(t + at), 0u) << at;
      EXPECT_EQ(g().u32(t + c.size), 0xA5A5A5A5u);
      EXPECT_EQ((std::tuple{A(5), N()}), (std::tuple{0, c.countdown})) << c.size;
    }
  }
  // The same for the last event, event 3, the sole writer of the stage result.
  void ExpectLastEventTriedAgain(int16_t closing, GuestAddr table) {
    ExpectEventTriedAgain(closing, 3, table);
  }

  // Ticks without memory under variant `variant`: event 1 has no task, no number and no mark
  // (`mark` in game-state word `word`) until memory is back, when its task (of table `first`) is
  // made under event number 1 and the mark written; event 2 (of table `second`) is tried again
  // the same way.
  void ExpectMarkedEventsTriedAgain(uint8_t variant, uint32_t word, uint32_t mark, GuestAddr first,
                                    GuestAddr second) {
    State().nextStageType = variant;
    heap().FailAll(true);
    Advance();
    Advance();
    heap().FailAll(false);
    EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent), uint32_t(State().words[word])}),
              (std::tuple{int16_t(0), 0u, 0, 0u}));
    Advance();
    ASSERT_NE(Task(), 0u);
    EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), uint32_t(State().words[word])}),
              (std::tuple{first, 1, mark}));
    ExpectEventTriedAgain(1, 2, second);
  }

  // The interpreter `run` (slot, role) answers -1 for an empty slot and leaves its words alone, and
  // answers a rest value (outside 2 to 11) as it stands.
  template <typename Run>
  void ExpectEmptySlotsAndRestValues(Run run) {
    Command(4, 5, 3);
    EXPECT_EQ(run(4), -1);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
    Put(4);
    for (int32_t a : {0, 1, 12, 13, -3}) {
      Command(4, a, 3);
      EXPECT_EQ(run(4), a);
      EXPECT_EQ(B(4), 3);
    }
    EXPECT_TRUE(SlotOrder().empty());
  }

  std::vector<Spawn> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  GuestAddr file_list_ = 0;
  bool preload_waits_ = false;
};

}  // namespace qf::test
