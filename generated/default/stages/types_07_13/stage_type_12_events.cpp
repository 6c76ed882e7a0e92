// Stage type 12's three event tasks: construction, runs and scripts.
#include <array>
#include <initializer_list>
#include <span>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_07_13/stage_type_12.h"
#include "world/attached_displays/attached_display.h"
#include "world/attacks/attack_objects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Plays three scripted scenes as state machines: a step does the work of the current state and
// moves on once its wait is over, be it a countdown, a settled scroll, an idle message window or
// idle fighters. Scripts seldom move fighters themselves; they write commands and parameters into
// stage slots, and the command handlers act on them. Event 1 spawns the cast, fires a volley and
// brings the slot-12 fighter, event 2 sizes its reinforcements by the players' gauges, and event 3
// closes with messages, a banner and the next stage's files. State that must outlast a step lives
// in the task or the stage's slot block.
static_assert(StageType12Task1::kWatched.size() == std::size(StageType12Task1{}.results));
static_assert(StageType12Task2::kWatched.size() == std::size(StageType12Task2{}.results) + 8);
static_assert(StageType12Task3::kWatched.size() == std::size(StageType12Task3{}.results));
constexpr uint32_t kHeldResult = 6;  // the slot-12 answer of events 2 and 3

// Paired with a left bound of 0 to open the scroll range while a scene plays; events 1 and 2 draw
// both bounds in around the view when they end.
constexpr int32_t kOpenRight = Fixed16(28672);
constexpr int32_t kSlot7 = 7, kSlot8 = 8, kHeld = int32_t(StageType12::kHeldSlot);

// --- Spawns --------------------------------------------------------------------------------------

// What a spawn's row does on its new fighter afterwards.
enum class After : uint8_t {
  kNone,
  kWatcher,   // +85 = 1, +320 = 255
  kLeader,    // +85 = 1, action 1, attached display 0
  kSleeper,   // action 101, +320 = 16, gauge A 0
  kGuard,     // +320 = 255, gauge A 0
  kDisplay2,  // attached display 2
  kHeldFoe,   // attached display 0, gauge floor a sixteenth of its maximum
};
// One spawn on the state's one record: the record's fields the row sets first (kKeep: as the rows
// before left them), the kind and slot, x from PlayWork's centre (read anew) and z.
constexpr int32_t kKeep = -1;
struct SpawnRow {
  int32_t flags, team, level, controller, value;
  uint32_t kind;
  int32_t slot;
  int32_t dx, z;
  After after;
};
// Row order matters, because a kept field comes from the rows above. Slot 10 sets nothing and so
// gets flags 2, team 24, level 30, controller 0 and value 5 from the rows of slots 7 and 9. Moving
// or removing a row changes the ones after it.
constexpr auto kCast = std::to_array<SpawnRow>({
    {0, kKeep, 18, 49, kKeep, 19, 8, Fixed16(48), 0, After::kWatcher},
    {2, 16, 30, 31, kKeep, 26, 7, Fixed16(176), Fixed16(96), After::kLeader},
    {kKeep, 24, kKeep, 0, 5, 15, 9, Fixed16(-64), Fixed16(-32), After::kSleeper},
    {kKeep, kKeep, kKeep, kKeep, kKeep, 15, 10, Fixed16(-64), Fixed16(80), After::kSleeper},
    {kKeep, kKeep, kKeep, kKeep, kKeep, 49, 11, Fixed16(-112), Fixed16(144), After::kSleeper},
    {kKeep, 0, 0, kKeep, 2, 23, 13, 0, Fixed16(32), After::kGuard},
    {kKeep, kKeep, kKeep, kKeep, kKeep, 23, 14, Fixed16(48), Fixed16(96), After::kGuard},
    {kKeep, kKeep, kKeep, kKeep, kKeep, 23, 15, 0, Fixed16(160), After::kGuard},
});
static_assert(kCast.size() == 8);
// These three slots are the sources of the launches in kVolley. No row sets a team, so they keep
// the one of the cleared record.
constexpr auto kThrowers = std::to_array<SpawnRow>({
    {0, kKeep, 20, 8, 5, 15, 17, Fixed16(-448), 0, After::kDisplay2},
    {kKeep, kKeep, kKeep, kKeep, kKeep, 15, 18, Fixed16(-416), Fixed16(96), After::kDisplay2},
    {kKeep, kKeep, kKeep, kKeep, kKeep, 15, 16, Fixed16(-448), Fixed16(192), After::kDisplay2},
});
// The last row brings the slot-12 fighter that events 2 and 3 depend on. It keeps flags 0 from the
// first row but replaces level, controller and value.
constexpr auto kSecondWave = std::to_array<SpawnRow>({
    {0, kKeep, 20, 39, 5, 49, 19, Fixed16(-576), 0, After::kDisplay2},
    {kKeep, kKeep, kKeep, kKeep, kKeep, 49, 20, Fixed16(-544), Fixed16(96), After::kDisplay2},
    {kKeep, kKeep, 30, 50, 0, 14, kHeld, Fixed16(-576), Fixed16(96), After::kHeldFoe},
});

void SetFields(SpawnRecord& r, const SpawnRow& row) {
  if (row.flags != kKeep) r.flags = uint8_t(row.flags);
  if (row.team != kKeep) r.team = uint8_t(row.team);
  if (row.level != kKeep) r.level = uint8_t(row.level);
  if (row.controller != kKeep) r.controller = uint16_t(row.controller);
  if (row.value != kKeep) r.spawnValue = int16_t(row.value);
}

void FinishSpawn(Guest g, GuestAddr f, After after) {
  constexpr int32_t kLeaderAction = 1, kSleepAction = 101;
  GameObject& o = g.ref<GameObject>(f);
  switch (after) {
    case After::kNone:
      break;
    case After::kWatcher:
      o.body.facing = 1;
      o.small.boxLists = 255;
      break;
    case After::kLeader:
      o.body.facing = 1;
      rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, kLeaderAction);
      CreateAttachedDisplayKind0(g, f);
      break;
    case After::kSleeper:
      rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, kSleepAction);
      // Box lists and gauge follow the action start, so the values set here are the ones that
      // stay.
      g.ref<GameObject>(f).small.boxLists = 16;
      g.ref<GameObject>(f).actor.gaugeA = 0;
      break;
    case After::kGuard:
      o.small.boxLists = 255;
      o.actor.gaugeA = 0;
      break;
    case After::kDisplay2:
      CreateAttachedDisplayKind2(g, f);
      break;
    case After::kHeldFoe:
      CreateAttachedDisplayKind0(g, f);
      g.ref<GameObject>(f).actor.gaugeFloorOn = 1;
      // The division drops the fraction: a maximum of 1000 gives a floor of 62. StepGaugeFloor
      // works out its own floor the same way.
      g.ref<GameObject>(f).actor.gaugeFloor =
          int16_t(DivS32(int16_t(g.ref<GameObject>(f).actor.gaugeAMax), 16));
      break;
  }
}

// The rows in order on one record, cleared once. A spawn that fails is passed over.
void SpawnRows(Guest g, std::span<const SpawnRow> rows) {
  // One record serves the whole batch and is not cleared between rows, which is what lets kKeep
  // carry values on. A row whose spawn fails has still set its fields for the rows after it.
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  ClearSpawnRecord(g, frame.addr());
  for (const SpawnRow& row : rows) {
    SetFields(g.ref<SpawnRecord>(frame.addr()), row);
    const int32_t x = AddW(g.ref<PlayWork>(GetPlayWork(g)).centreX, row.dx);
    const GuestAddr f = SpawnFighter(g, frame.addr(), row.kind, uint32_t(row.slot), x, row.z);
    if (f) FinishSpawn(g, f, row.after);
  }
}

// --- Common terms --------------------------------------------------------------------------------

template <typename Task>
void Commands(EventScript<Task>& e, std::initializer_list<int32_t> slots, int32_t command) {
  for (int32_t s : slots) SetSlotCommand(e.g, e.stage, s, command);
}
template <typename Task>
void Parameters(EventScript<Task>& e, std::initializer_list<int32_t> slots, int32_t value) {
  for (int32_t s : slots) SetSlotParameter(e.g, e.stage, s, value);
}
int32_t ParameterOf(Guest g, GuestAddr stage, uint32_t slot) {
  return SlotParameterOf(g, stage, slot);
}

GameObject* FighterIn(Guest g, int32_t slot) {
  const GuestAddr f = SlotFighter(g, uint32_t(slot));
  return f ? &g.ref<GameObject>(f) : nullptr;
}
// An empty slot counts as not idle, so a script waiting here also waits for the fighter to exist.
// A true result means the slot is filled.
bool Idle(Guest g, int32_t slot) {
  const GuestAddr f = SlotFighter(g, uint32_t(slot));
  return f && FighterIdle(g, f);
}
// Looks at slots 0 to 5 only. The fighters of slots 7 and 12 need their own Idle test.
bool NobodyBusy(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
// Compares the centre alone; a half-width that is still changing does not hold a script up.
template <typename Task>
bool Settled(const EventScript<Task>& e) {
  return e.w.currentCentre == e.w.targetCentre;
}

// --- Event 1's volley ----------------------------------------------------------------------------

// One launch per row, by the counter's value before it: source and target slots, the biases taken
// off dx and dz before the division, then the row's own work.
struct LaunchRow {
  int32_t count;
  int32_t source, target;
  int32_t biasX, biasZ;
  int32_t wait;  // the countdown until the next launch; kLastLaunch: the party's turn instead
};
constexpr int32_t kLastLaunch = -1;
// The counter runs from 6 down to 1 and picks the row with the same count, so the counts must stay
// without gaps and start at the table's size.
constexpr auto kVolley = std::to_array<LaunchRow>({
    {6, 17, 7, 0, Fixed16(48), 16},
    {5, 18, 13, 0, 0, 4},
    {4, 16, 15, 0, 0, 16},
    {3, 18, 14, Fixed16(64), 0, 16},
    {2, 17, 8, 0, 0, 24},
    {1, 16, 14, 0, 0, kLastLaunch},
});
static_assert(kVolley.size() == 6);
static_assert(kVolley[3].target == kVolley[5].target);  // slot 14 is aimed at twice
// Matches the arc set in Launch: starting at -6 and gaining 0.125 per pass, the vertical speed
// reaches 0 after 48 passes and the object is back at about its starting height after 96. Changing
// the lift or the acceleration means changing this too.
constexpr int32_t kVolleySpan = 96;                     // passes to cover dx and dz

void Launch(Guest g, const LaunchRow& row) {
  const GameObject* from = FighterIn(g, row.source);
  const GameObject* to = FighterIn(g, row.target);
  // A launch without its source or target is passed over (it still counts).
  if (!from || !to) {
    REX_LOG_ONCE(rex::StageLog(), info,
                 "stage type 12: launch {} from slot {} at slot {} has no fighter; passed over",
                 row.count, row.source, row.target);
    return;
  }
  const GuestAddr source = SlotFighter(g, uint32_t(row.source));
  const int32_t dx = SubW(to->body.position[0], from->body.position[0]);
  const int32_t dz = SubW(to->body.position[2], from->body.position[2]);
  const GuestAddr kind = from->actor.descriptor;
  const int32_t h = kind ? int32_t(g.ref<FighterKindRecord>(kind).height) : 0;
  GuestAddr object;
  {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    r.position[0] = int32_t(from->body.position[0]);
    // Negative y is up, so the object starts at half the source's height. Without a kind record
    // the height counts as 0 and it starts at y 0.
    r.position[1] = SubW(0, DivS32(h, 2));
    r.position[2] = int32_t(from->body.position[2]);
    // For the first row, a dx of 624 gives 6.5 per pass. With a dz of 96 the bias of 48 leaves 48,
    // so z changes by 0.5 per pass and the object comes down 48 short of the target's depth.
    r.velocity[0] = DivS32(SubW(dx, row.biasX), kVolleySpan);
    r.velocity[1] = Fixed16(-6);
    r.velocity[2] = DivS32(SubW(dz, row.biasZ), kVolleySpan);
    r.acceleration[0] = 0;
    r.acceleration[1] = Fixed16(0.125);
    r.acceleration[2] = 0;
    r.extent = 256;
    r.displayParam = 0;
    r.spriteParam = 0;
    r.halves108[0] = 128;
    object = CreateAttackObject02(g, source, frame.addr());
  }
  if (object) {
    ActorRecord& a = g.ref<GameObject>(object).actor;
    // The object gets fixed slot and team values here, not its source's as in command 9.
    a.slotCopy = 31;
    a.team = 16;
  }
}

void RunVolley(EventScript<StageType12Task1>& e) {
  constexpr int32_t kVolleySound = 998;
  // The counter lives in the stage's slot block, so it lasts from one step to the next. It is
  // lowered only after the loop, so one call matches one row at most.
  be<int32_t>& left = StageView(e.g, e.stage).slotCommandBlock.commandCounter;
  for (const LaunchRow& row : kVolley) {
    if (row.count != left) continue;
    // The last launch sets no countdown. Instead slots 0 to 2 are turned towards a point 512 left
    // of the centre, and slot 8 starts holding its input until state 10 releases it.
    if (row.wait == kLastLaunch) {
      Commands(e, {2, 1, 0}, 3);
      Parameters(e, {2, 1, 0}, SubW(e.view.centreX, Fixed16(512)));
      Commands(e, {kSlot8}, 7);
    } else {
      e.n = row.wait;
      if (row.count == kVolley[0].count) TriggerSoundEffect(e.g, kVolleySound, 0);
    }
    Launch(e.g, row);
  }
  left = SubW(left, 1);
  if (left <= 0) e.Next();
}

// --- Event 2's reinforcements --------------------------------------------------------------------

// 1 for a player fighter above a quarter of its gauge A, 2 more above half (toward zero).
int32_t GaugeShare(Guest g, int32_t slot) {
  if (PlayerByte(g, slot) < 0) return 0;
  const GameObject* f = FighterIn(g, slot);
  if (!f) return 0;
  const int32_t now = int16_t(f->actor.gaugeA), max = int16_t(f->actor.gaugeAMax);
  int32_t n = 0;
  if (now > DivS32(max, 4)) n += 1;
  // Above half is also above a quarter, so the result is 0, 1 or 3 and never 2. With a maximum of
  // 100, a gauge of 25 gives 0, 26 and 50 give 1, and 51 gives 3.
  if (now > DivS32(max, 2)) n += 2;
  return n;
}

// The reinforcements by turns: kind and controller word.
struct Reinforcement {
  uint32_t kind;
  uint16_t controller;
};
constexpr std::array<Reinforcement, 2> kReinforcements{{{49, 39}, {15, 8}}};
constexpr int32_t kFirstReinforcementSlot = 13;

void BringReinforcements(Guest g, int32_t count) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  ClearSpawnRecord(g, frame.addr());
  SpawnRecord& r = g.ref<SpawnRecord>(frame.addr());
  r.flags = 0;
  r.level = 20;
  r.spawnValue = 5;
  uint32_t turn = 0;
  for (int32_t s = kFirstReinforcementSlot; s < kFirstReinforcementSlot + count; ++s) {
    // An occupied slot is skipped without a replacement, so fewer than count may arrive. The kinds
    // alternate over free slots only: with count 3 and slot 14 taken, slot 13 gets kind 49 and
    // slot 15 gets kind 15.
    if (SlotFighter(g, uint32_t(s))) continue;
    const Reinforcement& next = kReinforcements[turn];
    g.ref<SpawnRecord>(frame.addr()).controller = next.controller;
    const int32_t x = SubW(g.ref<PlayWork>(GetPlayWork(g)).centreX, Fixed16(512));
    const GuestAddr f = SpawnFighter(g, frame.addr(), next.kind, uint32_t(s), x, Fixed16(96));
    if (f) CreateAttachedDisplayKind2(g, f);
    turn ^= 1;
  }
}

}  // namespace

// --- Event 1 -------------------------------------------------------------------------------------

GuestAddr StageType12Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType12Task1>(g, task, stage, kStageType12Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  // The targets must be set before the snap, which puts the window straight onto them so that the
  // stage does not open with a scroll.
  w.targetCentre = Fixed16(2816);
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = 0;
  view.scrollRight = kOpenRight;
  return task;
}

uint32_t StageType12Task1::Step(Guest g, GuestAddr task) {
  constexpr int32_t kTrack = 10;
  EventScript<StageType12Task1> e(g, task);
  // Looked up before the state runs, so it does not show a fighter spawned in this same step. It
  // can be null, and the states that use it test for that.
  GameObject* leader = FighterIn(g, kSlot7);
  switch (uint16_t(e.state)) {
    case 0:
      SpawnRows(g, kCast);
      Commands(e, {2, 1, 0}, 5);
      e.n = 64;
      e.Next();
      break;
    case 1:
      // The fader is tested first, so the 64 passes are counted only while it is idle.
      if (!StageView(g, e.stage).stageFader.idle || !e.ToZero()) break;
      Commands(e, {2, 1, 0}, 6);
      SpawnRows(g, kThrowers);
      // Must equal the count of the first kVolley row, or the volley would begin in the wrong
      // place.
      StageView(g, e.stage).slotCommandBlock.commandCounter = int32_t(kVolley.size());
      e.n = 0;
      e.Next();
      break;
    case 2:
      if (!NobodyBusy(g)) break;
      // Passes with a busy fighter are not counted. The launch comes when n drops below 0, so a
      // wait of 16 means the 17th counted pass, and the 0 set in state 1 fires on the first.
      e.n = SubW(e.n, 1);
      if (e.n >= 0) break;
      RunVolley(e);
      break;
    case 3:
      // The second wave waits until none of the guards in slots 13 to 15 is live. Event 2 later
      // fills free slots from 13 upwards.
      if (CountLiveSlots(g, GetGameState(g), 13, 15) != 0) break;
      SpawnRows(g, kSecondWave);
      // Looked up only now because the call above has just spawned it. If that spawn failed, the
      // scroll target stays as it was and the script still goes on.
      if (const GameObject* held = FighterIn(g, kHeld)) {
        e.w.targetCentre = AddW(held->body.position[0], Fixed16(128));
      }
      e.Next();
      break;
    case 4:
      if (!Settled(e)) break;
      e.Push({1});
      e.n = 112;
      e.Next();
      break;
    case 5:
      if (!e.WindowIdle() || !e.Faded()) break;
      RequestMusicTrack(g, kTrack, 0);
      if (leader) e.w.targetCentre = SubW(leader->body.position[0], Fixed16(128));
      e.w.centreSpeed = Fixed16(12);
      e.Next();
      break;
    case 6:
      if (!Settled(e)) break;
      Commands(e, {kSlot8}, 3);
      Commands(e, {2, 1, 0}, 3);
      if (leader) {
        Parameters(e, {kSlot8, 2, 1, 0}, leader->body.position[0]);
      }
      // Command 2 acts only on a fighter in action 1, which is the action the leader was started
      // in when it was spawned.
      Commands(e, {kSlot7}, 2);
      e.Next();
      break;
    case 7:
      if (!Idle(g, kSlot7)) break;
      e.Push({2, 3, 4, 5});
      e.Next();
      break;
    case 8:
      if (!e.WindowIdle()) break;
      // With 0, command 14 gives the second input word alone; state 9 sends it again with 1 to
      // give both.
      Parameters(e, {kSlot7}, 0);
      Commands(e, {kSlot7}, 14);
      e.n = 48;
      e.Next();
      break;
    case 9: {
      if (!e.ToZero()) break;
      const GameObject* first = FighterIn(g, 0);
      if (leader && first) {
        // Frames slots 0 and 7 together. With x7 at 3000 and x0 at 2700 the centre goes to 2802,
        // 48 left of the midpoint, and the half-width runs from 112 to 150.
        const int32_t x7 = leader->body.position[0], x0 = first->body.position[0];
        e.w.targetCentre = SubW(DivS32(AddW(x7, x0), 2), Fixed16(48));
        e.w.currentHalfWidth = Fixed16(112);
        e.w.targetHalfWidth = DivS32(SubW(x7, x0), 2);
      }
      Commands(e, {kSlot8}, 7);
      Parameters(e, {kSlot7}, 1);
      Commands(e, {kSlot7}, 14);
      e.n = 64;
      e.Next();
      break;
    }
    case 10:
      if (!e.ToZero()) break;
      // State 6 put the leader's x into these parameters, and command 4 walks to any parameter
      // other than 0, so they are cleared to make the three pose where they stand.
      Parameters(e, {2, 1, 0}, 0);
      Commands(e, {2, 1, 0}, 4);
      Commands(e, {kSlot8}, 1);
      e.n = 32;
      e.Next();
      break;
    case 11:
      if (!NobodyBusy(g) || !e.ToZero()) break;
      Commands(e, {2, 1}, 17);
      e.Next();
      break;
    case 12:
      if (!e.WindowIdle()) break;
      e.EndEvent();
      // Leaves play a limited range around the present view: edges at 2000 and 2600 give bounds of
      // 1232 and 2856.
      e.view.scrollLeft = SubW(e.view.edgeLeft, Fixed16(768));
      e.view.scrollRight = AddW(e.view.edgeRight, Fixed16(256));
      if (leader) {
        leader->actor.secondRange = 1;
        leader->actor.areaFlags = 0;
      }
      e.n = 256;
      e.Goto(kFinished);
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 2 -------------------------------------------------------------------------------------

uint32_t StageType12Task2::Step(Guest g, GuestAddr task) {
  // Slot 21's parameter serves as storage, not as an order to a fighter. The scroll target is kept
  // there in state 0, since commands 15 and 16 overwrite it, and state 4 puts it back.
  constexpr int32_t kSavedCentreSlot = 21;
  constexpr int32_t kTrack = 5;
  EventScript<StageType12Task2> e(g, task);
  GameObject* held = FighterIn(g, kHeld);
  switch (uint16_t(e.state)) {
    case 0:
      if (!NobodyBusy(g) || !Idle(g, kHeld)) break;
      e.view.scrollLeft = 0;
      e.view.scrollRight = kOpenRight;
      Parameters(e, {kSavedCentreSlot}, e.w.targetCentre);
      // Zero makes command 15 choose its own goal beyond the left view edge.
      Parameters(e, {kHeld}, 0);
      Commands(e, {kHeld}, 15);
      TriggerSoundEffect(g, 607, 0);
      e.Next();
      break;
    case 1: {
      // Command 15 goes on to 16, then 3, then 1, so an answer of 1 means that the walk, the
      // camera and the turn are all over.
      if (e.Result(kHeldResult) != 1) break;
      const int32_t n = GaugeShare(g, 1) + GaugeShare(g, 2);
      // With neither player fighter above a quarter, nobody is called: the slot-12 fighter is
      // turned to the right with its own message, and states 2 and 3 are skipped.
      if (n == 0) {
        e.Push({10});
        Parameters(e, {kHeld}, e.view.scrollRight);
        Commands(e, {kHeld}, 3);
        if (held) e.w.targetCentre = int32_t(held->body.position[0]);
        e.n = 112;
        e.Goto(4);
        break;
      }
      BringReinforcements(g, n);
      Commands(e, {kHeld}, 10);
      e.n = 128;
      e.Goto(2);
      break;
    }
    case 2:
      if (!e.ToZero()) break;
      if (held) StartFighterAction(g, SlotFighter(g, StageType12::kHeldSlot), 16);
      // Without a fighter in slot 0 the parameter keeps its last value, and command 3 uses that.
      if (const GameObject* first = FighterIn(g, 0)) {
        Parameters(e, {kHeld}, first->body.position[0]);
      }
      Commands(e, {kHeld}, 3);
      // At most six reinforcements arrive, in slots 13 to 18; slots 19 and 20 were filled by event
      // 1's second wave. The order goes to all eight so that whoever is there takes a post.
      Commands(e, {20, 19, 18, 17, 16, 15, 14, 13}, 11);
      e.n = 32;
      e.Next();
      break;
    case 3:
      if (!e.ToZero()) break;
      e.Push({11});
      if (held) e.w.targetCentre = int32_t(held->body.position[0]);
      e.n = 112;
      e.Next();
      break;
    case 4:
      if (!e.Faded() || !e.WindowIdle()) break;
      RequestMusicTrack(g, kTrack, 0);
      e.w.targetCentre = ParameterOf(g, e.stage, kSavedCentreSlot);
      e.Next();
      break;
    case 5:
      if (!Settled(e)) break;
      e.EndEvent();
      if (held) {
        held->actor.areaFlags = 0;
        held->actor.secondRange = 1;
        // The slot-12 fighter leaves the scene with a full gauge, whatever it had lost before.
        held->actor.gaugeA = int16_t(held->actor.gaugeAMax);
      }
      e.view.scrollLeft = SubW(e.view.edgeLeft, Fixed16(1024));
      e.view.scrollRight = AddW(e.view.edgeRight, Fixed16(384));
      e.Goto(kFinished);
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 3 -------------------------------------------------------------------------------------

uint32_t StageType12Task3::Step(Guest g, GuestAddr task) {
  constexpr int32_t kTrack = 4, kReturnSound = 1005, kBannerKind = 5;
  constexpr uint32_t kReturningKind = 1;
  // The kinds that event 1 spawned into slots 7 and 12; both are marked in the progress data at
  // the very end.
  constexpr int32_t kMarkedKinds[] = {26, 14};
  EventScript<StageType12Task3> e(g, task);
  const int32_t s0 = StageTask::GetPrincipalSlot0(g, task);
  GameObject* held = FighterIn(g, kHeld);
  switch (uint16_t(e.state)) {
    case 0:
      if (!e.Faded() || !NobodyBusy(g) || !Idle(g, kHeld)) break;
      // Clears the latch of command 12, so each fighter first waits to be idle and then walks to
      // its post.
      Parameters(e, {2, 1, s0, 0, kSlot8}, 0);
      Commands(e, {2, 1, s0, 0, kSlot8}, 12);
      // No null test is needed here: Idle was true for slot 12 above, and it is false for an empty
      // slot.
      held->body.facing = 1;
      e.w.targetCentre = int32_t(held->body.position[0]);
      e.Push({12});
      e.view.scrollLeft = 0;
      e.view.scrollRight = kOpenRight;
      e.Next();
      break;
    case 1:
      RequestMusicTrack(g, kTrack, 0);
      e.Next();
      break;
    case 2:
      if (!Settled(e) || !e.WindowIdle()) break;
      Parameters(e, {kHeld}, e.view.edgeLeft);
      Commands(e, {kHeld}, 3);
      // The fighter of principal role 0 comes back when its slot is empty.
      if (s0 >= 0 && uint32_t(s0) < kStageFighterSlots && !SlotFighter(g, uint32_t(s0))) {
        rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
        ClearSpawnRecord(g, frame.addr());
        SpawnRecord& r = g.ref<SpawnRecord>(frame.addr());
        r.flags = 0;
        r.level = 1;
        r.controller = 0;
        // Enters 128 beyond the left view edge, so it appears out of sight; the next state waits
        // until slots 0 to 5 are no longer busy.
        SpawnFighter(g, frame.addr(), kReturningKind, uint32_t(s0),
                     SubW(e.view.edgeLeft, Fixed16(128)), Fixed16(96));
        TriggerSoundEffect(g, kReturnSound, 0);
      }
      e.Next();
      break;
    case 3:
      if (!NobodyBusy(g)) break;
      // Command 18 shows its list only for a player's slot; for another slot it is used up in
      // silence.
      Commands(e, {2, 1, s0}, 18);
      e.Next();
      break;
    case 4:
      if (!e.WindowIdle()) break;
      Parameters(e, {kHeld}, 0);
      Commands(e, {kHeld}, 13);
      e.Next();
      break;
    case 5:
      // Here a negative answer from slot 12 ends the wait for command 13, whereas event 2 waits
      // for exactly 1.
      if (e.Result(kHeldResult) >= 0) break;
      Commands(e, {2, 1, s0}, 19);
      e.Next();
      break;
    case 6:
      if (!e.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBannerKind);
      e.n = 32;
      e.Next();
      break;
    case 7: {
      // Nothing is requested while the banner is up. After that the file request comes before the
      // countdown test, so it is made again on each pass until that test lets the state finish.
      if (StageView(g, e.stage).banner.state.current != kBannerIdle) break;
      GameState& gs = GameStateView(g);
      RequestResourceSetFiles(g, int8_t(gs.nextStageType));
      if (!e.AboveZero()) break;
      for (int32_t kind : kMarkedKinds) MarkKindInBitSet(g, GetProgressData(g), kind);
      gs.scriptByte945 = -1;
      e.Goto(kFinished);
      break;
    }
    default:
      break;
  }
  return 1;
}

}  // namespace qf
