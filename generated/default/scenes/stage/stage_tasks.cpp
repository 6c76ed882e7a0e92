// The stage event task base and the scroll window, the script task's start and item spawn,
// the principal fighters' respawn, and the stage's phase sequence around the phase routines.
#include <cstdlib>

#include "core/drawing/draw_lists.h"
#include "core/handles/handle.h"
#include "core/input/input.h"
#include "core/main_loop/display_flags.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/session/member_queries.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/system/system_dialogs.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "rex/runtime.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/stage.h"
#include "scenes/stage/stage_files.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Holds the parts of a stage that outlast its start: tasks that steer scrolling and spawn
// fighters, and the routines that move the stage between phases. Tasks reach their stage through
// the address stored at construction, and share its slot command block, where the scroll window
// and the participant list live. EaseScrollWindow publishes the window's edges to the play work,
// whose view edges SpawnItem uses to place fighters out of sight. The phase routines change phase
// by writing the latch's pending value, and return 0 after such a request.
Stage& StageOf(Guest g, GuestAddr task) {
  return g.ref<Stage>(g.ref<StageTask>(task).stage);
}

// One step of `current` towards `target` by at most `speed`; the speed goes back to `reset` once
// the target is within one step. A negative speed (a task's fault: it would move away for ever)
// steps by its magnitude.
void EaseTowards(be<int32_t>& current, int32_t target, be<int32_t>& speed, int32_t reset) {
  int32_t d = SubW(target, current);
  int32_t v = speed;
  if (v < 0) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "scroll speed {:#x} is negative; its magnitude is used",
                 uint32_t(v));
    // INT32_MIN has no positive counterpart in 32 bits, so it is replaced by INT32_MAX where a
    // plain negation would overflow.
    v = v == INT32_MIN ? INT32_MAX : -v;
  }
  // The magnitude is taken in 64 bits because a difference of INT32_MIN has none in 32 bits.
  int64_t distance = std::llabs(int64_t(d));
  // The comparison is strict, so a distance equal to the speed takes an ordinary step. From 90 to
  // 100 at speed 10 the value lands on 100 with the speed unchanged, and the next call, at
  // distance 0, resets the speed. A speed of 0 never passes this test and holds the value where it
  // is.
  if (distance < v) {
    current = target;
    speed = reset;
    return;
  }
  // The step is done on unsigned values, so that passing the 32-bit limit wraps instead of being a
  // signed overflow.
  current = int32_t(d < 0 ? uint32_t(current.get()) - uint32_t(v)
                          : uint32_t(current.get()) + uint32_t(v));
}

}  // namespace

// --- Event tasks --------------------------------------------------------------------------------

void SlotCommandBlock::Clear(Guest g, GuestAddr block) {
  SlotCommandBlock& b = g.ref<SlotCommandBlock>(block);
  b.flag = 0;
  for (uint8_t& p : b.pad1) p = 0;  // the whole 244 bytes
  b.wordA = 0;
  b.wordB = 0;
  b.commandCounter = 0;
  b.tickCountdown = 0;
  b.scroll = ScrollWindow{};
  for (uint8_t& p : b.participants) p = 0;
  for (auto& c : b.commands) c = 0;
  for (auto& p : b.parameters) p = 0;
}

// Sets up the part shared by the event tasks: latch, timer, run counters and the link to the
// stage. It also writes to the world, since it takes the command-owner byte of the first
// kTaskClearedSlots fighters to 0; ReleaseScrollParticipants later sets that byte to 255.
void StageTask::Construct(Guest g, GuestAddr t, GuestAddr stage, uint32_t reset) {
  g.ref<StageTask>(t).vtable = StageTask::kVTable;
  StateLatchInit(g, AddrOf(t, &StageTask::step), 0);
  StageTask& task = g.ref<StageTask>(t);
  task.timer.table = addr::kDefaultCallbackTable;
  task.timer.count = 0;
  task.timer.total = 0;
  task.timer.floor = 0;
  task.runs = 0;
  task.runsWord = 0;
  task.runsLimit = 0;
  task.stage = stage;
  // Only the low byte of reset counts: 1 clears the block, while 0x100 leaves the scroll window
  // and participants of the stage as they were.
  if (reset & 0xFF) SlotCommandBlock::Clear(g, AddrOf(stage, &Stage::slotCommandBlock));
  for (uint32_t slot = 0; slot < kTaskClearedSlots; ++slot) {
    if (GuestAddr f = SlotFighter(g, slot)) g.ref<GameObject>(f).small.boxLists = 0;
  }
}

GuestAddr StageTask::GetMessageWindow(Guest g, GuestAddr t) {
  return AddrOf(g.ref<StageTask>(t).stage, &Stage::messageWindow);
}

// Moves centre and half width separately, each at its own speed, then derives the two edges from
// the results. A centre of 500 with a half width of 200 gives edges 300 and 700. The window lives
// in the stage, so a task built without the reset carries on from the values already there.
void StageTask::EaseScrollWindow(Guest g, GuestAddr t) {
  ScrollWindow& w = StageOf(g, t).slotCommandBlock.scroll;
  EaseTowards(w.currentCentre, w.targetCentre, w.centreSpeed, kCentreSpeed);
  EaseTowards(w.currentHalfWidth, w.targetHalfWidth, w.halfWidthSpeed, kHalfWidthSpeed);
  PlayWork& p = g.ref<PlayWork>(GetPlayWork(g));
  p.x[0] = SubW(w.currentCentre, w.currentHalfWidth);
  p.x[1] = AddW(w.currentCentre, w.currentHalfWidth);
  p.count = 2;
}

// Walks the slots and the participant list together in one pass. Entries are slot numbers plus 1,
// in rising order, and a 0 ends the list. With 2, 4, 0 the marks go to slots 1 and 3. If slot 1 is
// empty, entry 2 is still pending at slot 2, where 2 is less than 3, so it is passed over and slot
// 3 still matches entry 4.
void StageTask::ReleaseScrollParticipants(Guest g, GuestAddr t) {
  const uint8_t* list = StageOf(g, t).slotCommandBlock.participants;
  uint32_t j = 0;
  for (uint32_t slot = 0; slot < kStageFighterSlots; ++slot) {
    // Entries of slots below this one belong to fighters that are gone: passed over, so that
    // the later participants still get their mark back.
    while (j < kScrollParticipants && list[j] != 0 && list[j] < slot + 1) ++j;
    GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    g.ref<GameObject>(f).small.boxLists = 255;
    ActorRecord& a = g.ref<GameObject>(f).actor;
    // Every fighter present gets its team back from teamB, whether or not it is in the list; only
    // the view-tracking mark depends on the list.
    a.team = a.teamB;
    if (j < kScrollParticipants && list[j] == slot + 1) {
      ++j;
      a.secondRange = 1;
    }
  }
}

// --- Script task --------------------------------------------------------------------------------

void StageScriptTask::Start(Guest g, GuestAddr t, GuestAddr records, int32_t count) {
  StageScriptTask& task = g.ref<StageScriptTask>(t);
  // Cleared before the test, so a start without records leaves the task with none instead of the
  // previous set. The other fields are not touched in that case.
  task.records = 0;
  if (!records || !count) return;
  StateLatchInit(g, AddrOf(t, &StageScriptTask::state), 0);
  StageScriptTask& started = g.ref<StageScriptTask>(t);
  started.records = records;
  started.recordCount = count;
  started.recordIndex = 0;
  started.itemIndex = 0;
  started.limit = 0;
  started.hold = 0;
  started.counter = 0;
  started.flag = 0;
  // The first record's limit becomes the left scroll value at once, before the task has run. The
  // count is tested because the record is read here.
  if (count > 0) g.ref<PlayWork>(GetPlayWork(g)).scrollLeft = g.ref<ScriptRecord>(records).limit;
}

void StageScriptTask::SpawnItem(Guest g, GuestAddr, GuestAddr item) {
  constexpr int32_t kMargin = Fixed16(192);  // beyond the view
  constexpr uint8_t kFreeKind = 20;          // placed where its record says, even inside the view
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  // The item is copied out of guest memory, so the values used after the spawn are the ones read
  // before it.
  const ScriptItem p = g.ref<ScriptItem>(item);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = p.level;
  r.controller = p.controller;
  r.team = p.side;
  r.spawnValue = int16_t(p.spawnValue);
  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  // Both limits lie 192 units outside the view edges. With edges at 1000 and 1640 they are 808 and
  // 1832.
  int32_t left = SubW(view.edgeLeft, kMargin);
  int32_t right = AddW(view.edgeRight, kMargin);
  int32_t x;
  if (p.spawnX == ScriptItem::kLeftOfView) {
    x = left;
  } else if (p.spawnX == ScriptItem::kRightOfView) {
    x = right;
  } else {
    x = Fixed16(p.spawnX);
    // A position strictly between the limits is moved to the left one, so that the fighter does
    // not appear in sight. With limits 808 and 1832, a spawnX of 1200 becomes 808, while 1832
    // itself is kept. The two side markers above need no such test.
    if (p.fighterKind != kFreeKind && x > left && x < right) x = left;
  }
  // An item that names a side also sets the keep-team flag; the default side leaves the flags at
  // 0.
  if (r.team != ScriptItem::kDefaultSide) r.flags = r.flags | SpawnRecord::kFlagKeepTeam;
  GuestAddr f = SpawnFighter(g, rec, p.fighterKind, p.slot, x, p.z);
  if (!f) return;
  if (p.gaugeA != ScriptItem::kKeepGauge) Fighter::SetGaugeA(g, f, p.gaugeA);
  if (p.gaugeB != ScriptItem::kKeepGauge) Fighter::SetGaugeB(g, f, p.gaugeB);
  g.ref<GameObject>(f).small.boxLists = 255;
  // Comes after SetGaugeA on purpose: with the switch on, gauge A ends at 0 whatever the item
  // asked for.
  if (g.ref<SystemSwitches>(GetSystemSwitches(g)).switchByteC)
    g.ref<GameObject>(f).actor.gaugeA = 0;
  if (p.marker == ScriptItem::kNoMarker) return;
  // Markers 1 and 3 share display kind 0, and every other value except kNoMarker gets kind 2.
  if (p.marker == 1 || p.marker == 3) {
    CreateAttachedDisplayKind0(g, f);
  } else {
    CreateAttachedDisplayKind2(g, f);
  }
}

// --- Principal fighters -------------------------------------------------------------------------

void Stage::RespawnPrincipalFighters(Guest g, GuestAddr s, uint8_t code, int32_t x, int32_t z) {
  constexpr uint32_t kCompanionKind = 3;
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.level = code;
  r.flags = 0;
  r.controller = 0;
  // Role 3 is last, so its companion is spawned after the other four roles have had their turn at
  // their slots.
  for (uint32_t kind : {1u, 2u, 4u, 5u, 3u}) {
    uint32_t slot = uint32_t(g.ref<Stage>(s).principalSlots[kind - 1].get());
    // The stored number was cast to unsigned, so this one comparison also rejects a negative
    // value.
    if (slot >= kStageFighterSlots) {
      REX_LOG_ONCE(rex::SceneLog(), warn, "principal slot {} of role {} is not a fighter slot",
                   slot, kind);
      continue;
    }
    // An occupied slot is left alone, so calling this again only fills the gaps.
    if (SlotFighter(g, slot)) continue;
    uint32_t spawned = uint32_t(EffectiveFighterKind(g, int32_t(kind)));
    GuestAddr f = SpawnFighter(g, rec, spawned, slot, x, z);
    if (kind == kCompanionKind) SpawnCompanionFighter(g, f, x, z);
  }
}

// --- Phases -------------------------------------------------------------------------------------

uint32_t Stage::RunPhase(Guest g, GuestAddr s) {
  return RunStateTable(g, s, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::phase), kStagePhases);
}

// The first call after the phase change does the set-up. With an online session it goes straight
// to phase 11 without a notice; otherwise it starts a 20-frame timer, the notice and its sound.
// Each call that gets past this then tests the notice display: shown leads to phase 10, not shown
// returns 1 and the phase stays.
uint32_t Stage::RunJoinPhase(Guest g, GuestAddr s) {
  constexpr int32_t kBannerFrames = 20;
  constexpr int32_t kJoinSound = 335;
  if (g.ref<Stage>(s).scene.phase.changed) {
    Hud::Hide(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::hud), 0);
    DisplayFlagsSetModeOne(g);
    PauseSoundCategory(g);
    CueStopAndRelease(g, AddrOf(s, &Stage::noticeCue));
    if (SessionServiceExists(g)) {
      g.ref<Stage>(s).scene.phase.pending = 11;
      return 0;
    }
    Stage& st = g.ref<Stage>(s);
    st.scene.sceneTimer.count = kBannerFrames;
    st.scene.sceneTimer.total = kBannerFrames;
    DisplayObject55::Show(g, AddrOf(s, &Stage::noticeDisplay));
    RequestSoundById(g, kJoinSound, 0);
  }
  if (DisplayObject55::IsShown(g, AddrOf(s, &Stage::noticeDisplay))) {
    g.ref<Stage>(s).scene.phase.pending = 10;
    return 0;
  }
  return 1;
}

// The exit code is settled first because both later steps depend on it: codes 1, 3 and 4 pass 0 to
// the sound stop and all others pass 1, then the same code goes to the holder.
uint32_t Stage::RunExitPhase(Guest g, GuestAddr s) {
  const int32_t r = int32_t(Scene::SettleExitCode(g, s, 1));
  SoundStopAll(g, (r == 1 || r == 3 || r == 4) ? 0 : 1);
  Scene::HandResultToHolder(g, s, uint32_t(r), "stage");
  return 1;
}

// Returns 0 once a join has been accepted and a phase requested, and 1 when the stage should carry
// on. Local pads are tried first, and the session is asked only if none of them joined.
uint32_t Stage::CheckPlayerJoin(Guest g, GuestAddr s) {
  constexpr uint32_t kJoinButton = 0x00400000;  // START newly pressed
  if (DisplayFlagsAnyOf0And3(g)) return 1;
  if (!g.ref<Stage>(s).joinInAllowed) return 1;
  GuestAddr setup = GetPlayerSetup(g);
  int32_t own = PlayerSetup::GetPad(g, setup, 0);
  for (uint32_t pad = 0; pad < 4; ++pad) {
    // The first player's own pad is skipped, or pressing START on it would join that player a
    // second time. Pads are tried from 0 to 3, so the lowest one wins if two press in the same
    // frame.
    if (int32_t(pad) == own || !IsPadConnected(g, pad)) continue;
    if (!(g.u32(GetPadRecord(g, pad)) & kJoinButton)) continue;
    // Entry 1 holds the second player's pad, the same entry SpawnStartFighters reads for slot 2.
    PlayerSetup::SetPad(g, setup, 1, uint8_t(pad));
    g.ref<PlayerSetup>(setup).padsSaved = 0;
    g.ref<Stage>(s).scene.phase.pending = SessionServiceExists(g) ? 8 : 9;
    return 0;
  }
  if (!SessionServiceExists(g)) return 1;
  // Online join: taken as the session answers (its second member is not checked further).
  if (SessionServiceIsState6(g)) {
    SessionServiceGetMemberCount(g);
    return 1;
  }
  if (SessionServiceSlot11IsOne(g) && SessionServiceGetMemberCount(g) >= 2 &&
      !SessionServiceSlot22Check(g)) {
    // No local button is involved here, so the second player's pad is fixed at 1. The phase is 9,
    // where a local join during a session asks for 8.
    PlayerSetup::SetPad(g, setup, 1, 1);
    g.ref<Stage>(s).scene.phase.pending = 9;
    return 0;
  }
  return 1;
}

void Stage::UpdateIdleOverlay(Guest g, GuestAddr s) {
  if (GameStateView(g).stageEvent != 0) return;
  GuestAddr overlay = AddrOf(s, &Stage::idleDisplay);
  // The vertices are brought up to date before the overlay is registered for drawing. Both are
  // skipped while a stage event runs.
  rex::CallVirtual<void>(g, overlay, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, overlay);
}

}  // namespace qf
