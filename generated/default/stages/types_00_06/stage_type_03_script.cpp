// Stage type 3's event scripts: the opening (event 1), the second stretch and the reinforcements
// (events 2 and 3), the arrival of the six enemies (event 4), the power-up (event 5), the end of
// the timed fight (event 6) and the closing scene (event 7). Each step commits its state latch,
// acts on its state and answers 1; a state that is done requests the next one. A fighter a state
// reads or writes that is not there is passed over; a wait on it does not hold.
#include <array>
#include <initializer_list>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_00_06/stage_type_03.h"
#include "world/attached_displays/attached_display.h"
#include "world/attacks/attack_objects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Places (16.16).
constexpr int32_t kOpeningCentre = Fixed16(640);
constexpr int32_t kOpeningRight = Fixed16(4096);
constexpr int32_t kFinalLeft = Fixed16(384);
constexpr int32_t kFinalRight = Fixed16(1536);
constexpr int32_t kFront = Fixed16(96);  // the front depth line
constexpr int32_t kBack = Fixed16(192);
// As 16.16 this is 28672 * 65536 = 1,879,048,192, which still fits a signed 32-bit value; 32768
// and above would not.
constexpr int32_t kOpenRight = Fixed16(28672);  // event 6 opens the play area

// The spawns' kinds, spawn bytes and controller words.
constexpr uint32_t kHerald = 14, kEnemy = 15, kGuard = 20, kMessenger = 10, kChief = 30,
                   kGuardian = 23;
constexpr uint16_t kNoController = 0, kEnemyController = 8, kGuardController = 0x1009,
                   kChiefController = 12;

// The slot commands the scripts give (the interpreter's).
namespace cmd {
// The scripts also read kDone back: event 1 takes it in slot 0 as the sign that the previous
// command has ended.
constexpr int32_t kDone = 1, kTurnToB = 2, kPlace = 4, kPlaceAtEdge = 5, kStation = 7, kFormAtB = 8,
                  kHoldRight = 9, kStepBack = 10, kRun = 11, kFollow = 12, kLeave = 13,
                  kCountToAction = 14, kAction66 = 15, kCheer = 16, kTurnAway = 17, kWalkOut = 18,
                  kSpeak = 20, kFaceAndAct = 21, kGlow = 22, kFollowRight = 23, kEffects = 24,
                  kHoldLeft = 27, kAction88 = 28, kPose = 29, kFormLeft = 30, kFinish = 31,
                  kRemoveAfterB = 32;
}  // namespace cmd

Stage& S(Guest g, GuestAddr stage) {
  return StageView(g, stage);
}
// A reference into the stage's own block, so writing a target here lasts beyond the step that made
// it.
ScrollWindow& Window(Guest g, GuestAddr stage) {
  return S(g, stage).slotCommandBlock.scroll;
}
// One counter shared by the events. A value left by one state or event stays until another store,
// so a state that counts relies on an earlier one having set it.
be<int32_t>& Countdown(Guest g, GuestAddr stage) {
  return S(g, stage).slotCommandBlock.tickCountdown;
}
PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
// Compares the centres only, not the half width. If the target was not changed, for instance
// because the fighter it follows is missing, this holds at once.
bool Settled(Guest g, GuestAddr stage) {
  const ScrollWindow& w = Window(g, stage);
  return w.currentCentre == w.targetCentre;
}
// The countdown lowered by one (stored); true when it reached exactly 0.
bool CountDown(Guest g, GuestAddr stage) {
  // Tests for exactly 0, so the counter must start at 1 or more: 64 answers true on the 64th call,
  // while 0 would go to -1 and keep answering false.
  be<int32_t>& n = Countdown(g, stage);
  n = SubW(n, 1);
  return n == 0;
}
// Turns a role index into a slot number, not a fighter; PrincipalFighter is the call the scripts
// use for the fighter itself.
int32_t Principal(Guest g, GuestAddr stage, uint32_t k) {
  return S(g, stage).principalSlots[k];
}
bool WindowIdle(Guest g, GuestAddr task) {
  return MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task)) != 0;
}
void Push(Guest g, GuestAddr task, std::initializer_list<uint32_t> ids) {
  const GuestAddr window = StageTask::GetMessageWindow(g, task);
  for (uint32_t id : ids) MessageWindow::PushMessage(g, window, id);
}
// Covers the low slots only. Newcomers in slot 7 and above need their own wait, through a task
// result or FighterIdle.
bool AllIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
int32_t X(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body.position[0];
}
GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
// Keeps both team fields equal and accepts 0, so the result of a spawn can be passed in without a
// test.
void Teams(Guest g, GuestAddr f, uint8_t team) {
  if (!f) return;
  O(g, f).actor.team = team;
  O(g, f).actor.teamB = team;
}
// The command `a` for each slot in order.
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}
void Param(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t b) {
  for (int32_t slot : slots) SetSlotParameter(g, stage, slot, b);
}
// The principal slots in the order given (indexes 0 .. 4).
std::array<int32_t, kPrincipalRoles> Principals(Guest g, GuestAddr stage,
                                                std::array<uint32_t, kPrincipalRoles> order) {
  std::array<int32_t, kPrincipalRoles> out{};
  for (uint32_t k = 0; k < kPrincipalRoles; ++k) out[k] = Principal(g, stage, order[k]);
  return out;
}
void GivePrincipals(Guest g, GuestAddr stage, std::array<uint32_t, kPrincipalRoles> order,
                    int32_t a) {
  // The slots are all read into an array before the first command goes out, so the commands cannot
  // change which slots are addressed.
  for (int32_t slot : Principals(g, stage, order)) SetSlotCommand(g, stage, slot, a);
}
// A newcomer of the script's own (flags 0, no controller, spawn byte 1), facing left.
GuestAddr SpawnFacingLeft(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z) {
  const GuestAddr f = SpawnStageFighter(g, kind, slot, x, z, 1, kNoController);
  if (f) O(g, f).body.facing = 1;
  return f;
}
// Event 3's and 6's kind-10 fighter: action 1 without BeginAction, facing left, free of the
// play area's hold.
GuestAddr SpawnMessenger(Guest g, int32_t slot, int32_t x, int32_t z) {
  const GuestAddr f = SpawnStageFighter(g, kMessenger, slot, x, z, 1, kNoController);
  if (!f) return 0;
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 1);
  O(g, f).body.facing = 1;
  O(g, f).actor.areaExempt = 1;
  return f;
}

template <typename Task>
using Script = EventScript<Task>;

}  // namespace

// --- Event 1: the opening -----------------------------------------------------------------------

uint32_t StageType03Task1::Step(Guest g, GuestAddr task) {
  Script<StageType03Task1> s(g, task);
  const GuestAddr stage = s.stage;
  ScrollWindow& w = s.w;
  // Read anew on each step. State 0 respawns the principals after this read, but uses p0 nowhere;
  // the later states that do use it get a fresh value.
  const int32_t p0 = Principal(g, stage, 0);
  // Principal indexes in the order the script gives them commands: 2, 1, 0, 4, 3.
  constexpr std::array<uint32_t, kPrincipalRoles> kOrder = {2, 1, 0, 4, 3};
  switch (s.state) {
    case 0:
      StageTask::CaptureScrollParticipants(g, task);
      // The centre and half width are stored before the snap call, so that it works from the
      // opening targets and not from those left by earlier play.
      w.targetCentre = kOpeningCentre;
      w.targetHalfWidth = 0;
      StageTask::SnapScrollWindow(g, task);
      View(g).scrollLeft = 0;
      View(g).scrollRight = kOpeningRight;
      Stage::RespawnPrincipalFighters(g, stage, 10, 0, 0);
      GivePrincipals(g, stage, kOrder, cmd::kPlace);
      SetSlotCommand(g, stage, 0, cmd::kPlace);
      Countdown(g, stage) = 64;
      s.Next();
      break;
    case 1:
      // Counted only on ticks the stage's fade has finished.
      if (!S(g, stage).stageFader.idle) break;
      if (!CountDown(g, stage)) break;
      SetSlotCommand(g, stage, p0, cmd::kHoldRight);
      // The task's own timer, not the stage countdown. Nothing in this method lowers it; state 2
      // only waits until it is no longer above 0.
      s.t.task.timer.count = 48;
      s.t.task.timer.total = 48;
      s.Next();
      break;
    case 2:
      if (s.t.task.timer.count > 0) break;
      SetSlotCommand(g, stage, 0, cmd::kStepBack);
      SetSlotParameter(g, stage, 0, 8);
      SetSlotCommand(g, stage, p0, cmd::kRun);
      Push(g, task, {1});
      s.Next();
      break;
    case 3: {
      const GuestAddr f0 = SlotFighter(g, 0);
      // Needs the command to be finished and the fighter to be present and idle on the same tick.
      // An empty slot 0 keeps the script in this state.
      if (SlotCommandOf(g, stage, 0) != cmd::kDone || !f0 || !FighterIdle(g, f0)) break;
      if (const GuestAddr p = PrincipalFighter(g, stage, 0))
        SetSlotParameter(g, stage, p0, X(g, p));
      SetSlotCommand(g, stage, 0, cmd::kFollow);
      Push(g, task, {2});
      s.Next();
      break;
    }
    case 4:
      if (!WindowIdle(g, task)) break;
      SetSlotCommand(g, stage, 0, cmd::kDone);
      Countdown(g, stage) = 96;
      s.Next();
      break;
    case 5: {
      const GuestAddr f0 = SlotFighter(g, 0);
      // The countdown stands behind this test, so the 96 ticks are those on which slot 0 is idle;
      // a busy tick pauses the count without restarting it.
      if (!f0 || !FighterIdle(g, f0)) break;
      SetSlotCommand(g, stage, p0, cmd::kDone);
      if (!CountDown(g, stage)) break;
      Teams(g, f0, 0);
      s.Next();
      break;
    }
    case 6:
      // The files have to be ready before they are adopted, and both come before the first spawn
      // of the new kinds.
      if (Stage::ArePreloadFilesReadyOfOwner(g, task) == 0) break;
      Stage::AdoptPreloadedFilesOfOwner(g, task);
      Push(g, task, {3, 4, 5});
      Teams(g, SlotFighter(g, 0), 0);
      SpawnStageFighter(g, kHerald, 7, 0, kFront, 1, kNoController);
      for (int32_t slot : {9, 10, 11}) {
        // The enemies are created at x 0; the kPlace commands given below, in this same step, are
        // what deals with their position.
        SpawnStageFighter(g, kEnemy, slot, 0, kFront, 5, kEnemyController, 5);
      }
      Give(g, stage, {11, 10, 9, 7}, cmd::kPlace);
      s.Next();
      break;
    case 7:
      if (!WindowIdle(g, task)) break;
      // Slot 9 stands for the whole group. If it is empty the target stays as it was, and state 8
      // passes as soon as the window is settled.
      if (const GuestAddr f = SlotFighter(g, 9)) w.targetCentre = X(g, f);
      s.Next();
      break;
    case 8:
      if (!Settled(g, stage)) break;
      SetSlotCommand(g, stage, 7, cmd::kAction66);
      Push(g, task, {6});
      s.Next();
      break;
    case 9:
      if (!WindowIdle(g, task)) break;
      // Brings the view back to the first principal before message 7 is pushed in the next state.
      if (const GuestAddr p = PrincipalFighter(g, stage, 0)) w.targetCentre = X(g, p);
      s.Next();
      break;
    case 10:
      if (!Settled(g, stage)) break;
      Push(g, task, {7});
      s.Next();
      break;
    case 11:
      if (!WindowIdle(g, task)) break;
      SetSlotParameter(g, stage, 7, 1);
      SetSlotCommand(g, stage, 7, cmd::kRemoveAfterB);
      GivePrincipals(g, stage, kOrder, cmd::kLeave);
      Countdown(g, stage) = 112;
      TriggerSoundEffect(g, 989, 0);
      s.Next();
      break;
    case 12:
      // The fade takes the 112 stored by state 11. Its answer and the idle test must hold on the
      // same tick; until then the fade is called again.
      if (!FadeStageMusic(g, Countdown(g, stage))) break;
      if (!AllIdle(g)) break;
      s.Next();
      break;
    case 13:
      RequestMusicTrack(g, 3, 0);
      s.Next();
      break;
    case 14:
      s.EndEvent();
      // Narrows the opening's 0 to 4096.0 limits to 384.0 to 1536.0, the area for play after the
      // event.
      View(g).scrollLeft = kFinalLeft;
      View(g).scrollRight = kFinalRight;
      s.Next();
      break;
    // A finished script lands here: its last Next leaves the states listed above, and further
    // steps do nothing but answer 1.
    default:
      break;
  }
  return 1;
}

// --- Events 2 and 3: the second stretch and the reinforcements -----------------------------------

// Slots 0, 1 and 2 (and B[19], the saved centre) given the current target centre as their B, and
// command 8 (their formation around it).
void FormAtTheCentre(Guest g, GuestAddr stage) {
  const int32_t c = Window(g, stage).targetCentre;
  // Entry 19 gets a parameter but no command; it serves as storage for the centre. Call this
  // before moving targetCentre, or the later return to SlotParameterOf(19) would go to the wrong
  // place.
  Param(g, stage, {2, 1, 0, 19}, c);
  Give(g, stage, {2, 1, 0}, cmd::kFormAtB);
}

// Brings on a newcomer in slot 7 and three more in slots 16 to 18, moves along with the message
// window's current id, then sends the view back to the saved centre before ending the event.
uint32_t StageType03Task2::Step(Guest g, GuestAddr task) {
  Script<StageType03Task2> s(g, task);
  const GuestAddr stage = s.stage;
  ScrollWindow& w = s.w;
  switch (s.state) {
    case 0: {
      if (!AllIdle(g)) break;
      PlayWork& view = View(g);
      // Measured from the view's right edge: with the edge at 1408.0 the limit becomes 2304.0 and
      // the newcomer appears at 1664.0, just outside the view.
      view.scrollRight = AddW(view.edgeRight, Fixed16(896));
      const GuestAddr herald =
          SpawnFacingLeft(g, kHerald, 7, AddW(view.edgeRight, Fixed16(256)), kFront);
      FormAtTheCentre(g, stage);
      // Halfway between the newcomer and the old centre, 128.0 to the right.
      if (herald) {
        // The 128.0 is added before the halving and so shifts the result by 64.0. A newcomer at
        // 1664.0 and an old centre at 1024.0 give 1408.0, against a plain midpoint of 1344.0.
        w.targetCentre = DivS32(AddW(AddW(X(g, herald), w.targetCentre), Fixed16(128)), 2);
      }
      s.Next();
      break;
    }
    case 1:
      if (!Settled(g, stage)) break;
      Push(g, task, {8, 9, 10});
      for (int32_t slot : {16, 17, 18}) {
        SpawnStageFighter(g, kGuard, slot, 0, kFront, 3, kGuardController);
      }
      Give(g, stage, {18, 17, 16}, cmd::kPlace);
      Countdown(g, stage) = 0;
      s.Next();
      break;
    case 2:
      // As soon as the window has moved past message 8.
      if (S(g, stage).messageWindow.currentId == 8) break;
      SetSlotParameter(g, stage, 16, 1);
      SetSlotCommand(g, stage, 16, cmd::kCountToAction);
      SetSlotCommand(g, stage, 7, cmd::kCheer);
      s.Next();
      break;
    case 3: {
      if (S(g, stage).messageWindow.currentId == 9) break;
      // The wait holds for slot 16 to be present and idle, so its action is over before slots 17
      // and 18 get theirs.
      const GuestAddr f16 = SlotFighter(g, 16);
      if (!f16 || !FighterIdle(g, f16)) break;
      SetSlotParameter(g, stage, 17, 8);
      SetSlotParameter(g, stage, 18, 64);
      Give(g, stage, {18, 17}, cmd::kCountToAction);
      Countdown(g, stage) = 128;
      s.Next();
      break;
    }
    case 4:
      if (!CountDown(g, stage)) break;
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kTurnAway);
      s.Next();
      break;
    case 5:
      // Only a negative result lets the script go on; 0 and 1 both keep waiting.
      if (s.t.results[kSlot7] >= 0) break;
      w.targetCentre = SlotParameterOf(g, stage, 19);
      Countdown(g, stage) = 16;
      s.Next();
      break;
    case 6:
      // Both tests guard the countdown, so its 16 ticks are counted only while the low slots are
      // idle and the view rests.
      if (!AllIdle(g) || !Settled(g, stage)) break;
      if (!CountDown(g, stage)) break;
      Give(g, stage, {2, 1}, cmd::kSpeak);
      s.Next();
      break;
    case 7:
      if (!WindowIdle(g, task)) break;
      s.EndEvent();
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// Shows a group beyond the old right limit, plays its messages there, then returns the view to the
// centre saved in entry 19. The enemies in slots 12 to 14 stay in place, while slot 7 gets the
// removal command before the event ends.
uint32_t StageType03Task3::Step(Guest g, GuestAddr task) {
  Script<StageType03Task3> s(g, task);
  const GuestAddr stage = s.stage;
  ScrollWindow& w = s.w;
  PlayWork& view = s.view;
  switch (s.state) {
    case 0: {
      if (!AllIdle(g)) break;
      FormAtTheCentre(g, stage);
      // Past the old right limit; the newcomers placed around the new centre.
      w.targetCentre = AddW(view.scrollRight, Fixed16(512));
      w.targetHalfWidth = 0;
      // Raised only after the centre was taken from the old limit. From 2304.0 the centre becomes
      // 2816.0 and the new limit 3072.0, which leaves 256.0 to the right of the centre.
      view.scrollRight = AddW(view.scrollRight, Fixed16(768));
      // Taken after the target moved, so the spawns stand around the new centre: at 2816.0, slot 7
      // is at 2784.0, slot 8 at 2944.0 and slot 12 at 2688.0.
      const int32_t c = w.targetCentre;
      SpawnStageFighter(g, kHerald, 7, SubW(c, Fixed16(32)), kFront, 1, kNoController);
      SpawnMessenger(g, 8, AddW(c, Fixed16(128)), kFront);
      const struct {
        int32_t slot, dx, z;
      } enemies[] = {{12, Fixed16(-128), kFront}, {13, Fixed16(-96), 0}, {14, Fixed16(-96), kBack}};
      for (const auto& e : enemies) {
        const GuestAddr f =
            SpawnStageFighter(g, kEnemy, e.slot, AddW(c, e.dx), e.z, 5, kEnemyController, 5);
        if (f) CreateAttachedDisplayKind2(g, f);
      }
      s.Next();
      break;
    }
    case 1:
      if (!Settled(g, stage)) break;
      Push(g, task, {16, 17, 18, 19});
      s.Next();
      break;
    case 2:
      if (!WindowIdle(g, task)) break;
      SetSlotCommand(g, stage, 8, cmd::kWalkOut);
      TriggerSoundEffect(g, 445, 0);
      TriggerSoundEffect(g, 543, 0);
      s.Next();
      break;
    case 3:
      // State 2 gave slot 8 its walk; the messages and slot 7's reaction wait until that result
      // turns negative.
      if (s.t.results[kSlot8] >= 0) break;
      Push(g, task, {20});
      SetSlotParameter(g, stage, 7, view.scrollLeft);
      SetSlotCommand(g, stage, 7, cmd::kFaceAndAct);
      s.Next();
      break;
    case 4:
      if (!WindowIdle(g, task)) break;
      // The left limit serves as the point to turn to, so the three face back along the stage.
      Param(g, stage, {14, 13, 12}, view.scrollLeft);
      Give(g, stage, {14, 13, 12}, cmd::kTurnToB);
      w.targetCentre = SlotParameterOf(g, stage, 19);
      s.Next();
      break;
    case 5:
      if (!Settled(g, stage)) break;
      SetSlotParameter(g, stage, 7, 1);
      SetSlotCommand(g, stage, 7, cmd::kRemoveAfterB);
      s.Next();
      break;
    case 6:
      if (s.t.results[kSlot7] >= 0) break;
      s.EndEvent();
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 4: the arrival -----------------------------------------------------------------------

uint32_t StageType03Task4::Step(Guest g, GuestAddr task) {
  Script<StageType03Task4> s(g, task);
  const GuestAddr stage = s.stage;
  ScrollWindow& w = s.w;
  PlayWork& view = s.view;
  switch (s.state) {
    case 0: {
      // The length handed to the fade is whatever the shared countdown holds on entry; this event
      // stores its own value only in state 3.
      if (!FadeStageMusic(g, Countdown(g, stage))) break;
      if (!AllIdle(g)) break;
      // Kept aside because targetCentre is limited further down, while the spawns have to stand
      // around the unlimited centre.
      const int32_t c = w.targetCentre;
      SpawnStageFighter(g, kChief, 7, AddW(c, Fixed16(512)), kFront, 15, kChiefController);
      if (const GuestAddr f = SlotFighter(g, 7)) O(g, f).body.facing = 1;
      const struct {
        int32_t slot, dx, z;
      } enemies[] = {{9, Fixed16(336), kFront}, {10, Fixed16(384), 0}, {11, Fixed16(384), kBack}};
      for (const auto& e : enemies) {
        SpawnStageFighter(g, kEnemy, e.slot, AddW(c, e.dx), e.z, 5, kNoController, 5);
      }
      // The spawn's result goes straight to Teams, which ignores 0, so a failed spawn needs no
      // test here.
      Teams(
          g,
          SpawnStageFighter(g, kGuardian, 12, SubW(c, Fixed16(336)), kFront, 10, kNoController, 3),
          255);
      const GuestAddr right =
          SpawnStageFighter(g, kGuardian, 13, AddW(c, Fixed16(336)), kFront, 10, kNoController, 3);
      Teams(g, right, 255);
      if (right) O(g, right).body.facing = 1;
      Give(g, stage, {11, 10, 9, 7}, cmd::kPlaceAtEdge);
      // The placements above used the old centre; the view goes no further left than 384.0.
      if (w.targetCentre < Fixed16(384)) w.targetCentre = Fixed16(384);
      // Saved after the limit was applied, so state 3 returns to a centre the new scroll limits
      // allow.
      SetSlotParameter(g, stage, 19, w.targetCentre);
      w.targetHalfWidth = 0;
      // With the centre held at 384.0 or more, the left limit cannot fall below 0. A centre of
      // 300.0 becomes 384.0 and gives limits of 0 and 768.0.
      view.scrollLeft = SubW(w.targetCentre, Fixed16(384));
      view.scrollRight = AddW(w.targetCentre, Fixed16(384));
      RequestMusicTrack(g, 2, 0);
      s.Next();
      break;
    }
    case 1:
      // Nothing is waited for here; the step after the spawns starts slot 12's effects and moves
      // the view toward it.
      SetSlotParameter(g, stage, 12, 0);
      SetSlotCommand(g, stage, 12, cmd::kEffects);
      if (const GuestAddr f = SlotFighter(g, 12)) w.targetCentre = AddW(X(g, f), Fixed16(128));
      s.Next();
      break;
    case 2:
      // Waits for exactly 1, unlike the waits of events 2 and 3, which look for a negative result.
      // The two sides thus appear one after the other.
      if (s.t.results[kSlot12] != 1) break;
      SetSlotParameter(g, stage, 13, 0);
      SetSlotCommand(g, stage, 13, cmd::kEffects);
      Give(g, stage, {11, 10, 9, 7}, cmd::kHoldLeft);
      // Mirrors state 1: slot 13 stands 336.0 right of the old centre, so the view aims 208.0
      // right of it, as it aimed 208.0 left for slot 12.
      if (const GuestAddr f = SlotFighter(g, 13)) w.targetCentre = SubW(X(g, f), Fixed16(128));
      s.Next();
      break;
    case 3:
      if (s.t.results[kSlot13] != 1) break;
      SetSlotCommand(g, stage, 9, cmd::kAction88);
      Give(g, stage, {11, 10, 7}, cmd::kDone);
      Give(g, stage, {2, 1, 0}, cmd::kFormLeft);
      w.targetCentre = SlotParameterOf(g, stage, 19);
      Countdown(g, stage) = 48;
      s.Next();
      break;
    case 4:
      // The 48 ticks start only once the view is back at the saved centre.
      if (!Settled(g, stage)) break;
      if (!CountDown(g, stage)) break;
      SetSlotCommand(g, stage, 7, cmd::kPose);
      Countdown(g, stage) = 8;
      s.Next();
      break;
    case 5: {
      be<int32_t>& frames = s.t.frames;
      // Counts each tick of this state. The sounds are tested with equality, so they need the
      // counter to climb one by one through 36 and 96 from a lower start.
      frames = AddW(frames, 1);
      if (frames == 36) TriggerSoundEffect(g, 428, 0);
      if (frames == 96) TriggerSoundEffect(g, 427, 0);
      if (frames < 96 || !AllIdle(g)) break;
      const GuestAddr chief = SlotFighter(g, 7);
      if (!chief || !FighterIdle(g, chief)) break;
      // Reached from frame 96 on, when the low slots and the chief are idle. The 8 ticks make
      // frame 103 the earliest on which the event can end.
      if (!CountDown(g, stage)) break;
      s.EndEvent();
      CreateAttachedDisplayKind0(g, chief);
      O(g, chief).actor.areaFlags = 0;
      O(g, chief).actor.secondRange = 1;
      // Not counted by this script any more; it is the value the shared countdown holds when the
      // event is over.
      Countdown(g, stage) = 112;
      s.Next();
      break;
    }
    default:
      break;
  }
  return 1;
}

// --- Event 5: the power-up ----------------------------------------------------------------------

uint32_t StageType03Task5::Step(Guest g, GuestAddr task) {
  Script<StageType03Task5> s(g, task);
  const GuestAddr stage = s.stage;
  ScrollWindow& w = s.w;
  PlayWork& view = s.view;
  switch (s.state) {
    case 0: {
      if (!AllIdle(g)) break;
      const GuestAddr herald =
          SpawnFacingLeft(g, kHerald, 7, AddW(view.edgeRight, Fixed16(256)), 0);
      // Slot 0 and the principals turn toward the newcomer.
      const auto party = Principals(g, stage, {4, 3, 2, 1, 0});
      // Without the newcomer the parameters keep their old values, yet the turn commands below are
      // still given.
      if (herald) {
        for (int32_t slot : party) SetSlotParameter(g, stage, slot, X(g, herald));
        SetSlotParameter(g, stage, 0, X(g, herald));
      }
      for (int32_t slot : party) SetSlotCommand(g, stage, slot, cmd::kTurnToB);
      SetSlotCommand(g, stage, 0, cmd::kTurnToB);
      // Must come before targetCentre moves to the newcomer, since state 3 reads it back to return
      // the view.
      SetSlotParameter(g, stage, 19, w.targetCentre);
      view.scrollRight = AddW(view.edgeRight, Fixed16(640));
      if (herald) w.targetCentre = SubW(X(g, herald), Fixed16(64));
      s.Next();
      break;
    }
    case 1:
      if (!Settled(g, stage)) break;
      Push(g, task, {21});
      s.Next();
      break;
    case 2:
      if (!WindowIdle(g, task)) break;
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kGlow);
      Countdown(g, stage) = 64;
      s.Next();
      break;
    case 3:
      if (s.t.results[kSlot7] >= 0) break;
      // Counts only after slot 7's result has turned negative, so the 64 ticks are a pause after
      // the glow, not a limit on it.
      if (!CountDown(g, stage)) break;
      w.targetCentre = SlotParameterOf(g, stage, 19);
      s.Next();
      break;
    case 4:
      if (!Settled(g, stage)) break;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 6: the end of the timed fight --------------------------------------------------------

namespace {

// The attack object each remaining fighter leaves: at its place, one unit in front of it.
void FillFarewellRecord(Guest g, GuestAddr record, GuestAddr f) {
  // The record is initialised first and the fields below are then set over it; in the other order
  // the initialisation could undo them.
  InitTransformRecordMember(g, record);
  TransformRecord& r = g.ref<TransformRecord>(record);
  const BodyRecord& b = O(g, f).body;
  r.position[0] = b.position[0];
  r.position[1] = 0;
  // One raw step, 1/65536 and not 1.0. Smaller z is nearer the front, so the object sorts just
  // before the fighter without visibly moving.
  r.position[2] = SubW(b.position[2], 1);
  r.extent = b.scale;
  r.param64 = 0;
  r.float68 = g.f32(addr::kCoordLow);
  r.displayParam = 1;
  r.spriteParam = 2;
  r.halves108[0] = 48;
}

}  // namespace

uint32_t StageType03Task6::Step(Guest g, GuestAddr task) {
  Script<StageType03Task6> s(g, task);
  const GuestAddr stage = s.stage;
  ScrollWindow& w = s.w;
  PlayWork& view = s.view;
  switch (s.state) {
    case 0:
      if (!AllIdle(g)) break;
      view.scrollLeft = 0;
      view.scrollRight = kOpenRight;
      // Checked before the loop ends the remaining fights: the kind is marked only when both of
      // its slots are already empty.
      if (!SlotFighter(g, 12) && !SlotFighter(g, 13)) {
        MarkKindInBitSet(g, GetProgressData(g), kGuardian);
      }
      // A short wait for the case that nothing is left to clear. Each attack object made below
      // replaces it with 96, so several objects do not add up.
      Countdown(g, stage) = 16;
      for (uint32_t slot = 9; slot <= 13; ++slot) {
        const GuestAddr f = SlotFighter(g, slot);
        if (!f) continue;
        GameObject& o = O(g, f);
        // The fields are set before the virtual call, so that the fighter's own handling already
        // sees them.
        o.actor.gaugeA = -1;
        o.actor.reactionCode = 22;
        o.small.boxLists = 255;
        rex::CallVirtual<void>(g, f, stage03_fighter::kSlotFightOver);
        GuestAddr a;
        {
          // The record lives in this guest stack frame, which the inner block releases once the
          // object is made. Only the address in a outlives it, hence its declaration outside.
          rex::GuestStackFrame frame(g, sizeof(TransformRecord));
          FillFarewellRecord(g, frame.addr(), f);
          a = CreateAttackObject08(g, f, frame.addr());
        }
        if (!a) continue;
        O(g, a).actor.team = 0;
        O(g, a).actor.slotCopy = uint8_t(O(g, f).actor.slotCopy);
        Countdown(g, stage) = 96;
      }
      s.Next();
      break;
    case 1: {
      if (!CountDown(g, stage)) break;
      // Created 192.0 past the right edge; the view then aims 48.0 left of it. If the spawn fails
      // the target stays and the next state passes once the view is settled.
      const GuestAddr f = SpawnMessenger(g, 8, AddW(view.edgeRight, Fixed16(192)), 0);
      if (f) w.targetCentre = SubW(X(g, f), Fixed16(48));
      s.Next();
      break;
    }
    case 2:
      if (!Settled(g, stage)) break;
      // With slot 8 empty the three slots still get the turn command, using the parameters they
      // had before.
      if (const GuestAddr f = SlotFighter(g, 8)) Param(g, stage, {2, 1, 0}, X(g, f));
      Give(g, stage, {2, 1, 0}, cmd::kTurnToB);
      w.targetHalfWidth = 0;
      Push(g, task, {30});
      s.Next();
      break;
    case 3:
      if (!WindowIdle(g, task)) break;
      SetSlotCommand(g, stage, 8, cmd::kWalkOut);
      TriggerSoundEffect(g, 445, 0);
      TriggerSoundEffect(g, 543, 0);
      s.Next();
      break;
    case 4:
      // Waits for the walk given in state 3 to report a negative result; the messages ended before
      // that walk began.
      if (s.t.results[kSlot8] >= 0) break;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 7: the closing scene -----------------------------------------------------------------

uint32_t StageType03Task7::Step(Guest g, GuestAddr task) {
  Script<StageType03Task7> s(g, task);
  const GuestAddr stage = s.stage;
  ScrollWindow& w = s.w;
  switch (s.state) {
    case 0:
      if (!AllIdle(g)) break;
      // The station commands are given one state before the principals are respawned, so they are
      // already in the slots when the respawn happens.
      GivePrincipals(g, stage, {1, 2, 4, 3, 0}, cmd::kStation);
      SetSlotCommand(g, stage, 0, cmd::kStation);
      s.Next();
      break;
    case 1:
      RequestMusicTrack(g, 4, 0);
      // The x lies 512.0 left of the view's left edge, so the principals start out of sight.
      Stage::RespawnPrincipalFighters(g, stage, 10, SubW(View(g).edgeLeft, Fixed16(512)),
                                      Fixed16(96));
      w.targetHalfWidth = 0;
      s.Next();
      break;
    case 2:
      // The first principal's walk to its station answered 1 (finished).
      if (!Settled(g, stage) || s.t.results[1] != 1) break;
      s.Next();
      break;
    case 3:
      // The view and one principal have arrived by now; this holds the dialogue until the other
      // low slots are idle too.
      if (!AllIdle(g)) break;
      Push(g, task, {22, 23, 24, 25, 26});
      s.Next();
      break;
    case 4:
      if (!WindowIdle(g, task)) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 2);
      s.Next();
      break;
    case 5: {
      // The banner shown in state 4 has to return to idle before the next stage is announced.
      if (S(g, stage).banner.state.current != StageBanner::kIdle) break;
      const uint8_t next = GameStateView(g).nextStageType;
      // The files are requested for whatever type comes next, before the choice of message. The
      // byte is passed as signed, so 128 and above would arrive as negative.
      RequestResourceSetFiles(g, int8_t(next));
      // Types 4, 7 and 10 have a message of their own. For another type none is pushed, and state
      // 6 goes on as soon as the window is idle.
      if (next == 4) {
        Push(g, task, {27});
      } else if (next == 7) {
        Give(g, stage, {2, 1}, cmd::kFinish);
        Push(g, task, {28});
      } else if (next == 10) {
        Push(g, task, {29});
      }
      s.Next();
      break;
    }
    case 6:
      if (!WindowIdle(g, task)) break;
      SetSlotCommand(g, stage, 0, cmd::kFollowRight);
      // The last movement starts only after the message is gone; the 160 ticks set below give it
      // time before the progress is marked.
      GivePrincipals(g, stage, {2, 1, 4, 3, 0}, cmd::kHoldRight);
      Countdown(g, stage) = 160;
      s.Next();
      break;
    case 7:
      if (!CountDown(g, stage)) break;
      // Reached once, on the tick the countdown hits 0, because the state moves on in the same
      // step.
      MarkKindInBitSet(g, GetProgressData(g), kGuard);
      GameStateView(g).scriptByte945 = -1;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
