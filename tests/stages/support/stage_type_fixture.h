// The fixture of the stage types: the slot fighters' fixture with the fighter slots the stage code
// calls watched, a stage block of the type under test with its class table planted at the image
// address (the event method, the controller maker, the slot command interpreter and the
// destructor at their own addresses) and the stage current, the type's task tables, the
// countdown's table, the message window, banner and services of the stage run for real, fakes
// only at the addresses of routines not built, a heap that fails on request, and a tick driver
// that runs a tick as the stage update does (slot 11, then the event task's slots 0 and 1, the
// finished task freed).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/scenes/scene.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound_globals.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/audio/xact3.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf::test {

// One stage class's image table as the fixture plants it: the routine at each slot.
struct PlantedSlot {
  uint32_t slot;
  GuestAddr routine;
};

class StageTypeTest : public SlotFighterTest {
 protected:
  static constexpr uint32_t kTableSlots = 31;

  // `more`: fighter slots watched besides the ones every stage type calls.
  explicit StageTypeTest(std::initializer_list<uint32_t> more = {})
      : SlotFighterTest(Watched(more)) {
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    AnswerConst(Fighter::kSlotActionNumber, uint32_t(stage_fighter::kIdleAction));
  }
  static std::vector<uint32_t> Watched(std::initializer_list<uint32_t> more) {
    std::vector<uint32_t> slots{
        Fighter::kSlotActionNumber,  Fighter::kSlotRequestAction, Fighter::kSlotStartAction,
        stage_fighter::kSlotWalkToX, Fighter::kSlotDepthMove,     stage_fighter::kSlotPose,
        stage_fighter::kSlotMoveTo,  Fighter::kSlotFallStarted,   Fighter::kSlotBeforeThink};
    slots.insert(slots.end(), more.begin(), more.end());
    return slots;
  }
  ~StageTypeTest() override {
    if (stage_) HandleRelease(g(), kCurrentSceneHandle, 0);
  }

  // Plants the class tables (`stage_table` with `stage_slots`, and each task table with its
  // slots), binds the classes, and makes a zeroed stage block of `size` bytes of that class the
  // current scene. The stage's event phase starts at 0 with first set, as Stage::Construct leaves
  // it.
  void MakeStage(GuestAddr stage_table, std::initializer_list<PlantedSlot> stage_slots,
                 std::initializer_list<std::pair<GuestAddr, std::vector<PlantedSlot>>> tasks = {},
                 uint32_t size = sizeof(Stage)) {
    for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
      image().U32(stage_table + 4 * slot, 0);
    }
    for (const PlantedSlot& p : stage_slots) image().U32(stage_table + 4 * p.slot, p.routine);
    for (const auto& [table, slots] : tasks) {
      for (const PlantedSlot& p : slots) image().U32(table + 4 * p.slot, p.routine);
    }
    BindClasses();
    stage_ = Alloc(size);
    S().scene.base.base.vtable = stage_table;
    StateLatchInit(g(), rex::AddrOf(stage_, &Stage::stepLatch), 0);
    S().stepTimer.table = addr::kDefaultCallbackTable;
    S().stageFader.idle = 1;
    HandleRelease(g(), kCurrentSceneHandle, stage_);
  }

  // One tick as the stage update runs it: the class's slot 4 once (where its table answers it),
  // then one pass of slot 11 and the event task (unless the stage holds it).
  void Tick() {
    if (g().u32(g().u32(stage_) + 4 * GamePlayScene::kSlotEarlyUpdate) != 0) {
      rex::CallVirtual<void>(g(), stage_, GamePlayScene::kSlotEarlyUpdate);
    }
    rex::CallVirtual<void>(g(), stage_, Stage::kSlotRunSteps);
    if (S().gameOverFlag) return;  // the event-task hold
    if (const GuestAddr task = S().eventTask) {
      rex::CallVirtual<void>(g(), task, StageTask::kSlotRun);
      if (rex::CallVirtual<uint32_t>(g(), task, StageTask::kSlotIsFinished) != 0) {
        crt::OperatorDelete(g(), task);
        S().eventTask = 0;
      }
    }
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  // A fighter (idle, see the fixture's slot 7) in slot `slot`; `player` its player byte.
  GuestAddr Put(uint32_t slot, int8_t player = -1) {
    const GuestAddr f = NewFighter();
    PlaceInSlot(slot, f);
    State().slotEntries[slot] = player;
    return f;
  }
  GameObject& O(GuestAddr f) { return g().ref<GameObject>(f); }

  // The message ids queued in the stage's window, then taken: the window rests idle.
  std::vector<uint32_t> TakeMessages() {
    MessageWindow& w = S().messageWindow;
    std::vector<uint32_t> ids;
    for (GuestAddr at = w.messageIds.first; at < w.messageIds.last; at += 4) {
      ids.push_back(g().u32(at));
    }
    w.messageIds.last = uint32_t(w.messageIds.first);
    w.state.current = kMessageIdle;
    return ids;
  }

  // The sound effects (by id, in order) that `act` plays, every cooldown cleared first.
  template <typename Act>
  std::vector<int32_t> SoundsHeardIn(Act act) {
    QuietCooldowns();
    const size_t before = Played().size();
    act();
    return PlayedIds(before);
  }

  // The music heard at a stand-in cue: every level applied, in order (music_levels_), the image's
  // 1.0 and 0.0 and the level per pass (`step`) planted.
  void HearMusicLevels(float step) {
    StoreSoundMode(g(), kSoundModeReady);
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(kStageMusicLevelPerPass, step);
    const GuestAddr slot = Alloc(sizeof(CueSlot));
    const GuestAddr cue = Alloc(16), table = Alloc(4 * (xact3::kCueSetVariable + 1));
    const GuestAddr set = NextFakeAddress();
    Fake(set, [this, slot](Guest t) {
      music_levels_.push_back(t.ref<CueSlot>(slot).level);
      t.ctx.r3.u64 = 0;
    });
    g().set_u32(table + 4 * xact3::kCueSetVariable, set);
    g().set_u32(cue, table);
    g().ref<CueSlot>(slot).cue = cue;
    g().ref<CueSlot>(slot).variableIndex = 0;
    g().set_u32(kActiveMusicSlot, 0);
    g().set_u32(kMusicCueSlots, slot);
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  }
  // The levels n x step for n from `from` to `to` (either way).
  static std::vector<float> MusicLevels(int from, int to, float step) {
    std::vector<float> out;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1) {
      out.push_back(float(n) * step);
    }
    return out;
  }

  // A stand-in cue in `slot`: its level variable records every level set, its stop is counted.
  void StandInCue(GuestAddr slot) {
    const GuestAddr cue = Alloc(16), table = Alloc(4 * (xact3::kCueSetVariable + 1));
    const GuestAddr set = NextFakeAddress(), stop = NextFakeAddress(), none = NextFakeAddress();
    Fake(none, [](Guest t) { t.ctx.r3.u64 = 0; });
    Fake(set, [this, slot](Guest t) {
      cue_levels_.push_back(t.ref<CueSlot>(slot).level);
      t.ctx.r3.u64 = 0;
    });
    Fake(stop, [this](Guest t) {
      ++cue_stops_;
      t.ctx.r3.u64 = 0;
    });
    for (uint32_t k = 0; k <= xact3::kCueSetVariable; ++k) g().set_u32(table + 4 * k, none);
    g().set_u32(table + 4 * xact3::kCueStop, stop);
    g().set_u32(table + 4 * xact3::kCueSetVariable, set);
    g().set_u32(cue, table);
    g().ref<CueSlot>(slot).cue = cue;
    g().ref<CueSlot>(slot).variableIndex = 0;
  }

  Stage& S() { return g().ref<Stage>(stage_); }
  // The event task and its state.
  GuestAddr Task() { return S().eventTask; }
  StageTask& T() { return g().ref<StageTask>(Task()); }
  template <typename Task>
  Task& TaskAs() {
    return g().ref<Task>(S().eventTask);
  }
  void InPhase(int16_t phase) {
    S().stepLatch.current = phase;
    S().stepLatch.pending = phase;
    S().stepLatch.first = 0;
    S().stepLatch.changed = 0;
  }
  void Advance() { rex::CallVirtual<void>(g(), stage_, Stage::kSlotRunSteps); }
  // Each of slots `first` to `last`, holding a fighter alone, keeps the stage's steps in their
  // phase for one advance.
  void ExpectEachSlotAloneHoldsThePhase(uint32_t first, uint32_t last) {
    const int16_t phase = Phase();
    for (uint32_t slot = first; slot <= last; ++slot) {
      SCOPED_TRACE(slot);
      Put(slot);
      Advance();
      EXPECT_EQ(Phase(), phase);
      PlaceInSlot(slot, 0);
    }
  }
  void DropTask() {
    if (Task()) crt::OperatorDelete(g(), Task());
    S().eventTask = 0;
  }
  // Event `event` (phase `phase`) entered without memory: no task and no event number on that
  // tick and the next two (the stage's steps alone, or with `wholeTicks` the whole tick), the
  // phase kept; once memory is back its task (of table `table`) is made under its number on the
  // next tick.
  void ExpectEventTriedAgain(int16_t phase, uint8_t event, GuestAddr table,
                             bool wholeTicks = false) {
    const auto tick = [&] { wholeTicks ? Tick() : Advance(); };
    SCOPED_TRACE(int(event));
    DropTask();
    State().stageEvent = 0;
    InPhase(phase);
    S().stepLatch.first = 1;  // entered on this tick
    heap().FailAll(true);
    for (int i = 0; i < 3; ++i) tick();
    heap().FailAll(false);
    EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}), (std::tuple{phase, 0u, 0}));
    tick();
    ASSERT_NE(Task(), 0u);
    EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
              (std::tuple{table, int(event)}));
  }
  void GoTo(int16_t state) {
    T().step.pending = state;
    T().step.current = state;
    T().step.first = 0;
    T().step.changed = 0;
  }
  template <typename Task>
  void WithTask(int16_t state) {
    DropTask();
    const GuestAddr t = crt::OperatorNew(g(), sizeof(Task));
    Task::Construct(g(), t, stage_);
    S().eventTask = t;
    GoTo(state);
  }
  // One run of the task (the watched slots' commands, then the step).
  void Step() { rex::CallVirtual<void>(g(), Task(), StageTask::kSlotRun); }
  // The state the task is in or has just requested.
  int16_t Requested() { return T().step.pending; }
  // Runs until the task requests a state other than `state`; the runs taken (at most `limit`).
  int RunsIn(int16_t state, int limit = 2000) {
    int n = 0;
    while (T().step.pending == state && n < limit) {
      Step();
      ++n;
    }
    return n;
  }
  SlotCommandBlock& Block() { return S().slotCommandBlock; }
  ScrollWindow& Window() { return S().slotCommandBlock.scroll; }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  int16_t Phase() { return S().stepLatch.current; }
  int32_t A(uint32_t slot) { return Block().commands[slot]; }
  int32_t B(uint32_t slot) { return Block().parameters[slot]; }

  GuestAddr stage_ = 0;
  std::vector<float> music_levels_;
  std::vector<float> cue_levels_;
  int cue_stops_ = 0;
};

}  // namespace qf::test
