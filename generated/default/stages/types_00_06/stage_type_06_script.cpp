// Stage type 6's event scripts: the herd and the drop-in (event 1), the kind-32 visitor (event 2),
// the kind-13 fight (event 3) and the closing banner (event 4). Each step commits its state latch,
// acts on its state and answers 1; a state that is done requests the next one. A fighter a state
// reads or writes that is not there is passed over; a wait on it does not hold.
#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "core/timing/state_latch.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_00_06/stage_type_06.h"
#include "world/attached_displays/attached_display.h"
#include "world/attacks/attack_objects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::FmsubS;
using rex::ppc::SubW;

namespace {

// The largest whole number a signed 16.16 value holds, which in effect means no right limit.
constexpr int32_t kOpenRight = Fixed16(32767);
constexpr uint32_t kHerdKind = 36, kDropKind = 33, kVisitorKind = 32, kMessengerKind = 10,
                   kEscortKind = 15, kFighterKind = 13, kGuardKind = 49, kSuccessorKind = 34;
constexpr uint32_t kWithCharacter = 1;  // the character whose player changes the lines

namespace cmd {
// The same numbers serve for giving and for waiting: the steps give a slot a command and later
// compare its result with one. kDone is compared here but not given, and event 4 also waits for
// the bare values 38, 39 and 40 from slot 9.
constexpr int32_t kDone = 1, kTurnToB = 2, kFaceB = 3, kEnterAtEdge = 4, kAction3 = 6, kStand = 7,
                  kAction4 = 8, kWaitCounter = 9, kDropIn = 10, kLeaveLeft = 12,
                  kBesideVisitor = 13, kRoleLines = 14, kWalkRightAt = 15, kApproach = 16,
                  kWarpBeside = 17, kWarpBehind = 18, kFaceLeft = 19, kWalkOut = 20, kRunOut = 21,
                  kAction3Follow = 22, kWarpIn = 23, kTurnAndWalk = 26, kWalkOn = 27,
                  kAction64Left = 28, kCountToAction53 = 29, kFinishAfterB = 31, kAction16 = 32,
                  kLeftOfB = 33, kBesideDropped = 34, kAction65 = 35, kIdle16 = 36,
                  kWarpToDropped = 37, kDrawBehind = 41, kMount = 42, kRide = 44, kWarpOut = 45,
                  kLeftOfVisitor = 47, kLines1 = 48, kLines2 = 49, kWarpAway = 50;
}  // namespace cmd

PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
// Neither this nor O tests for address 0, so the caller has to check the fighter first.
int32_t X(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body.position[0];
}
GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}
void Param(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t b) {
  for (int32_t slot : slots) SetSlotParameter(g, stage, slot, b);
}
bool AllIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
bool WithCharacter(Guest g) {
  return FindPlayerUsingCharacter(g, int32_t(kWithCharacter)) != 0;
}
// Passes 0 where the other spawns name their controller kind.
GuestAddr SpawnPlain(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z) {
  return SpawnStageFighter(g, kind, slot, x, z, 1, 0);
}
// Accepts 0, so the result of a spawn can be passed straight in.
void FaceLeft(Guest g, GuestAddr f) {
  if (f) O(g, f).body.facing = 1;
}
// A fighter whose gauge A may not fall below a quarter of its maximum.
void HoldQuarterGauge(Guest g, GuestAddr f) {
  // The watch of the stage's controllers ends at a quarter or less, with the same truncating
  // division, so a gauge held at this floor still triggers it. With a maximum of 1000 the floor is
  // 250. A higher floor would keep the controller in its watch for good.
  ActorRecord& a = O(g, f).actor;
  a.gaugeFloorOn = 1;
  a.gaugeFloor = int16_t(a.gaugeAMax / 4);
}

// The step's frame, with this stage's own terms.
template <typename Task>
struct Script : EventScript<Task> {
  using EventScript<Task>::EventScript;
  // Reads the view's right edge afresh on each call, so two calls can differ if the view has moved
  // between them.
  int32_t R() const { return this->view.edgeRight; }
  // Lifts the scroll limits for the length of an event. Events 2 and 3 set narrower ones when they
  // end.
  void OpenPlayArea() {
    this->view.scrollLeft = 0;
    this->view.scrollRight = kOpenRight;
  }
};

float MusicLevelPerPass(Guest g) {
  return g.f32(kStageMusicLevelPerPass);
}

// A sound countdown that plays its two sounds on the frame it runs out.
void CountSounds(Guest g, be<int32_t>& c, int32_t first, int32_t second) {
  // A counter set to 15 plays on the 15th call and then rests at 0, so the sounds come once. The
  // caller has to keep calling: a state left earlier drops the sounds.
  if (c <= 0) return;
  c = SubW(c, 1);
  if (c > 0) return;
  TriggerSoundEffect(g, first, 0);
  TriggerSoundEffect(g, second, 0);
}

// Event 2's attack object at 1792.0, 96.0 deep.
void PlaceVisitorsObject(Guest g) {
  // The record is built on the guest stack and lasts for this call alone. It is initialised first
  // and then filled, so the values set here are the ones that stand.
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  const GuestAddr rec = frame.addr();
  InitTransformRecordMember(g, rec);
  TransformRecord& r = g.ref<TransformRecord>(rec);
  r.position[0] = Fixed16(1792);
  r.position[1] = 0;
  r.position[2] = Fixed16(96);
  r.extent = 256;
  r.param64 = 0;
  r.float68 = g.f32(addr::kCoordLow);
  r.displayParam = 1;
  r.spriteParam = 2;
  r.halves108[0] = 48;
  // If no object is made, nothing more is done. The slot number 8 is that of the visitor, which
  // state 1 of the event puts at the same x and depth.
  if (const GuestAddr o = CreateAttackObject08(g, 0, rec)) {
    O(g, o).actor.team = 0;
    O(g, o).actor.slotCopy = 8;
  }
}

// Event 2's newcomers after the escort has gone: kind 13 in slot 10, two kind-49 fighters with
// controller 39 in slots 11 and 12 (x from R, read again for each).
struct Arrival {
  uint32_t kind;
  uint8_t slot;
  int32_t dx, z;
};
constexpr auto kArrivals = std::to_array<Arrival>({
    {kFighterKind, 10, Fixed16(192), 0},
    {kGuardKind, 11, Fixed16(256), Fixed16(96)},
    {kGuardKind, 12, Fixed16(320), Fixed16(192)},
});
constexpr uint16_t kGuardController = 39;

}  // namespace

// --- Event 1: the herd and the drop-in -----------------------------------------------------------

uint32_t StageType06Task1::Step(Guest g, GuestAddr task) {
  Script<StageType06Task1> s(g, task);
  const GuestAddr stage = s.stage;
  // A second countdown next to the script's own. It is kept in the stage's command block, so it
  // lasts from step to step.
  be<int32_t>& second = StageView(g, stage).slotCommandBlock.commandCounter;
  switch (s.state) {
    case 0:
      StageTask::CaptureScrollParticipants(g, task);
      s.w.targetCentre = Fixed16(1536);
      s.w.targetHalfWidth = 0;
      StageTask::SnapScrollWindow(g, task);
      Give(g, stage, {2, 1, 0}, cmd::kEnterAtEdge);
      Param(g, stage, {2, 1, 0}, 8);
      second = 32;
      s.n = 272;
      s.Next();
      break;
    case 1:
      // The two countdowns run one after the other. The first ends on pass 272, which shakes the
      // screen and already takes the second from 32 to 31. Later passes skip this block, and the
      // herd comes on pass 303, provided nothing else changes the counter.
      if (s.n != 0) {
        s.n = SubW(s.n, 1);
        if (s.n > 0) break;
        StartScreenShake(g, 8, 48);
        Give(g, stage, {2, 1}, cmd::kStand);
      }
      second = SubW(second, 1);
      if (second > 0) break;
      StartScreenShake(g, 8, 96);
      // The herd is spawned before its slots are told to leave, and its places count from the
      // right edge as it is at that moment.
      for (const Type06HerdPlace& p : kType06Herd) {
        SpawnPlain(g, kHerdKind, p.slot, AddW(s.R(), p.dx), p.z);
      }
      Give(g, stage, {16, 15, 14, 13, 12, 11, 10}, cmd::kLeaveLeft);
      SetSlotCommand(g, stage, 0, cmd::kStand);
      Give(g, stage, {2, 1}, cmd::kAction3);
      TriggerSoundEffect(g, 1024, 0);
      s.Next();
      break;
    case 2: {
      // Slot 10 stands for the whole herd; the other six slots that were sent off are not tested.
      if (s.Result(kSlot10) >= 0) break;
      // The kind-49 controller does not watch or fight while an event is running. Its
      // quarter-gauge floor, set below, is what later lets the watch end in the escape jump.
      const GuestAddr f = SpawnStageFighter(g, kDropKind, 7, AddW(s.R(), Fixed16(128)), 0, 50,
                                            StageType06::kController49);
      if (f) {
        FaceLeft(g, f);
        CreateAttachedDisplayKind0(g, f);
        HoldQuarterGauge(g, f);
      }
      // Given whether or not the spawn worked; the next state copes with an empty slot.
      SetSlotCommand(g, stage, 7, cmd::kDropIn);
      s.Next();
      break;
    }
    case 3:
      // A drop-in that was never made (or is gone) is not waited for.
      if (s.Result(kSlot7) < 0 && SlotFighter(g, 7) != 0) break;
      s.n = 64;
      Give(g, stage, {2, 1}, cmd::kWaitCounter);
      s.Next();
      break;
    case 4: {
      const GuestAddr dropped = SlotFighter(g, 7);
      // The 64 passes are counted only while the drop-in is done and the displacement is 0, so
      // they are a pause after both, not a time limit on them.
      if (dropped && SlotCommandOf(g, stage, 7) != cmd::kDone) break;
      if (g.ref<CountdownRecord>(GetPlayCounters(g)).displacement != 0) break;
      s.n = SubW(s.n, 1);
      if (s.n > 0) break;
      // The controller's escape sets this back to 0 when it starts.
      if (dropped) O(g, dropped).actor.secondRange = 1;
      s.EndEvent();
      s.Next();
      break;
    }
    default:
      break;
  }
  return 1;
}

// --- Event 2: the kind-32 visitor -------------------------------------------------------------

uint32_t StageType06Task2::Step(Guest g, GuestAddr task) {
  Script<StageType06Task2> s(g, task);
  const GuestAddr stage = s.stage;
  // Leaves before the character search below, so a finished event does no more work.
  if (s.state >= kFinished) return 1;
  // Looked up just for the three states that choose between two sets of lines, and again on each
  // pass, including passes that go on waiting.
  const bool c1 = s.state == 9 || s.state == 11 || s.state == 14 ? WithCharacter(g) : false;
  switch (s.state) {
    case 0:
      if (!s.Faded()) break;
      if (!AllIdle(g)) break;
      RequestMusicTrack(g, 21, 0);
      s.OpenPlayArea();
      PlaceVisitorsObject(g);
      s.w.targetCentre = Fixed16(1792);
      s.w.targetHalfWidth = 0;
      s.n = 63;
      s.Next();
      break;
    case 1: {
      if (!s.ToZero()) break;
      // The visitor starts with its fourth vector component at the low value; the next state
      // raises it step by step.
      if (const GuestAddr f = SpawnPlain(g, kVisitorKind, 8, Fixed16(1792), Fixed16(96))) {
        g.ref<Fighter>(f).vector1776.a = g.f32(addr::kCoordLow);
        FaceLeft(g, f);
        O(g, f).body.drawLayer = -8;
      }
      TriggerSoundEffect(g, 266, 0);
      Give(g, stage, {2, 1, 0}, cmd::kBesideVisitor);
      s.n = 60;
      s.t.fadeIn = 60;
      s.Next();
      break;
    }
    case 2:
      // Runs before the waits below, so the fade goes on while the party is still moving. At a
      // count of 0 the product vanishes and the value is exactly the high constant.
      if (s.t.fadeIn > 0) {
        s.t.fadeIn = SubW(s.t.fadeIn, 1);
        // K1 - n K2 in one rounding.
        const float a =
            -FmsubS(float(int32_t(s.t.fadeIn)), g.f32(kFadeOutColourStep), g.f32(addr::kCoordHigh));
        if (const GuestAddr f = SlotFighter(g, 8)) g.ref<Fighter>(f).vector1776.a = a;
      }
      if (!AllIdle(g)) break;
      if (!s.AboveZero()) break;
      Give(g, stage, {2, 1}, cmd::kAction4);
      s.Next();
      break;
    case 3:
      for (uint32_t slot : {1u, 2u}) {
        const GuestAddr f = SlotFighter(g, slot);
        // Returns from the whole step, since a break would leave just this loop and let the state
        // go on. An empty slot is passed over.
        if (f && CurrentAction(g, f) != 1) return 1;
      }
      Give(g, stage, {2, 1}, cmd::kRoleLines);
      s.Next();
      break;
    case 4:
      if (!s.WindowIdle()) break;
      // The visitor walks to the right scroll limit, which is handed over as the parameter before
      // the command that uses it.
      SetSlotParameter(g, stage, 8, View(g).scrollRight);
      SetSlotCommand(g, stage, 8, cmd::kWalkRightAt);
      Param(g, stage, {2, 1, 0}, 0);
      Give(g, stage, {2, 1, 0}, cmd::kApproach);
      s.n = 256;
      s.Next();
      break;
    case 5: {
      const GuestAddr f8 = SlotFighter(g, 8);
      // The view follows once the visitor is more than 128.0 right of the centre, and until then
      // the target stays. With the centre at 1792.0 and the visitor at 1930.0, the target becomes
      // 1802.0.
      if (f8 && X(g, f8) > AddW(View(g).centreX, Fixed16(128)))
        s.w.targetCentre = SubW(X(g, f8), Fixed16(128));
      // From 111 down the music level is the count times a fixed amount, so it falls in step with
      // the count.
      if (s.n <= 111) SetMusicLevel(g, rex::ppc::MulS(float(int32_t(s.n)), MusicLevelPerPass(g)));
      if (!s.AboveZero()) break;
      // The newcomers come beside the visitor; without it there is nowhere to place them.
      if (f8) {
        SpawnPlain(g, kMessengerKind, 9, AddW(X(g, f8), Fixed16(192)), 0);
        SpawnStageFighter(g, kEscortKind, 10, AddW(X(g, f8), Fixed16(192)), Fixed16(96), 1, 0, 3);
      }
      SetSlotCommand(g, stage, 8, cmd::kStand);
      SetSlotCommand(g, stage, 9, cmd::kWarpBeside);
      SetSlotCommand(g, stage, 10, cmd::kWarpBehind);
      s.w.targetCentre = AddW(s.w.targetCentre, Fixed16(32));
      // Starts the sound countdown that the next state runs; its two sounds come on the 15th pass
      // there.
      s.t.soundCountdown = 15;
      s.Next();
      break;
    }
    case 6:
      CountSounds(g, s.t.soundCountdown, 952, 990);
      if (s.Result(Slot(9)) != cmd::kDone) break;
      SetSlotCommand(g, stage, 0, cmd::kStand);
      // The table holds slot numbers, so the command goes to whichever slots it names, in this
      // order. If it names slot 0, this replaces the stand command given just above.
      for (uint32_t k : {2u, 1u, 0u, 4u, 3u}) {
        SetSlotCommand(g, stage, StageView(g, stage).principalSlots[k], cmd::kAction3);
      }
      SetSlotCommand(g, stage, 8, cmd::kFaceLeft);
      s.Push({15});
      RequestMusicTrack(g, 17, 0);
      s.Next();
      break;
    case 7:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 8, cmd::kWalkOut);
      SetSlotCommand(g, stage, 10, cmd::kRunOut);
      s.Next();
      break;
    case 8:
      // The escort has to be out of slot 10 first, because the kind-13 newcomer takes the same
      // slot.
      if (s.Result(Slot(10)) >= 0) break;
      s.Push({16});
      for (const Arrival& a : kArrivals) {
        const bool guard = a.kind == kGuardKind;
        const GuestAddr f =
            SpawnStageFighter(g, a.kind, a.slot, AddW(s.R(), a.dx), a.z, guard ? 15 : 1,
                              guard ? kGuardController : 0, guard ? 1 : 0);
        // A newcomer that could not be made is skipped and the others still come.
        if (!f) continue;
        if (guard) {
          CreateAttachedDisplayKind0(g, f);
        } else {
          O(g, f).actor.bytes249[0] = 1;
        }
      }
      s.Next();
      break;
    case 9:
      if (!s.WindowIdle()) break;
      s.Push({c1 ? 41u : 17u});
      RequestMusicTrack(g, 5, 0);
      SetSlotCommand(g, stage, 9, cmd::kAction3Follow);
      s.Next();
      break;
    case 10:
      if (!s.WindowIdle()) break;
      Give(g, stage, {12, 11, 10}, cmd::kWarpIn);
      s.t.soundCountdown = 15;
      s.Next();
      break;
    case 11:
      CountSounds(g, s.t.soundCountdown, 955, 990);
      // Slot 12 answers for all three newcomers; slots 11 and 10 are not tested.
      if (s.Result(Slot(12)) != cmd::kDone) break;
      if (c1) {
        s.Push({42, 43});
      } else {
        s.Push({18, 19});
      }
      SetSlotCommand(g, stage, 9, cmd::kStand);
      s.Next();
      break;
    case 12:
      // The wait here asks that the shown message be 19 and also 42, which no message is: the
      // state never waits (the next one waits for the window).
      Give(g, stage, {12, 11}, cmd::kAction3);
      s.Next();
      break;
    case 13:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 9, cmd::kTurnAndWalk);
      SetSlotParameter(g, stage, 9, 16);
      SetSlotCommand(g, stage, 10, cmd::kWalkOn);
      Give(g, stage, {12, 11}, cmd::kAction64Left);
      s.n = 64;
      s.Next();
      break;
    case 14: {
      const GuestAddr f10 = SlotFighter(g, 10);
      if (f10) {
        // The pause below counts only on passes where the fighter is at least 80.0 right of the
        // centre, and on those the view is led after it. With slot 10 empty, the pause starts at
        // once.
        if (X(g, f10) < AddW(View(g).centreX, Fixed16(80))) break;
        s.w.targetCentre = SubW(X(g, f10), Fixed16(80));
      }
      if (!s.ToZero()) break;
      s.Push({c1 ? 44u : 20u});
      SetSlotCommand(g, stage, 10, cmd::kCountToAction53);
      SetSlotParameter(g, stage, 10, 32);
      s.Next();
      break;
    }
    case 15:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 10, cmd::kWalkOn);
      Give(g, stage, {12, 11}, cmd::kAction16);
      s.n = 32;
      s.Next();
      break;
    case 16:
      // The count starts to run after slot 12 is done, so it adds a pause behind the action.
      if (s.Result(Slot(12)) != cmd::kDone) break;
      if (!s.ToZero()) break;
      s.Next();
      break;
    case 17: {
      // R plus 64 raw units, as the script has it.
      const GuestAddr f10 = SlotFighter(g, 10);
      // Against positions in 16.16 the addition is below 0.001, so in effect the wait ends when
      // the fighter reaches the right edge.
      if (f10 && X(g, f10) < AddW(s.R(), 0x40)) break;
      Give(g, stage, {9, 10}, cmd::kFinishAfterB);
      Param(g, stage, {10, 9}, 1);
      if (const GuestAddr f0 = SlotFighter(g, 0)) s.w.targetCentre = AddW(X(g, f0), Fixed16(48));
      s.n = 48;
      s.Next();
      break;
    }
    case 18:
      if (!s.ToZero()) break;
      s.EndEvent();
      // Written after the event has been ended, these limits replace the open ones from state 0
      // and hold the play area between 1024.0 and 3072.0.
      View(g).scrollLeft = Fixed16(1024);
      View(g).scrollRight = Fixed16(3072);
      GameStateView(g).scriptByte947 = 255;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 3: the kind-13 fight ------------------------------------------------------------------

uint32_t StageType06Task3::Step(Guest g, GuestAddr task) {
  Script<StageType06Task3> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      if (!s.Faded()) break;
      if (!AllIdle(g)) break;
      RequestMusicTrack(g, 1, 0);
      s.OpenPlayArea();
      FaceLeft(g, SpawnPlain(g, kMessengerKind, 9, AddW(s.R(), Fixed16(256)), 0));
      // The kind-50 controller begins its watch once no event is running. The quarter-gauge floor
      // set below stops the gauge at the very value that starts its last stand.
      const GuestAddr f7 = SpawnStageFighter(g, kFighterKind, 7, AddW(s.R(), Fixed16(192)), 0, 30,
                                             StageType06::kController50);
      if (f7) {
        FaceLeft(g, f7);
        CreateAttachedDisplayKind0(g, f7);
        HoldQuarterGauge(g, f7);
      }
      if (WithCharacter(g)) {
        s.Push({45, 46});
      } else {
        s.Push({21, 22});
      }
      // Without the slot-7 fighter the view stays where it is and the party lines up by it.
      if (f7) s.w.targetCentre = SubW(X(g, f7), Fixed16(64));
      Give(g, stage, {2, 1, 0}, cmd::kLeftOfB);
      Param(g, stage, {2, 1, 0}, s.w.targetCentre);
      Give(g, stage, {7, 9}, cmd::kStand);
      s.w.targetHalfWidth = 0;
      s.Next();
      break;
    }
    case 1:
      if (!s.WindowIdle()) break;
      s.Push({WithCharacter(g) ? 47u : 23u});
      SetSlotCommand(g, stage, 7, cmd::kAction3);
      s.Next();
      break;
    case 2:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 9, 1);
      SetSlotCommand(g, stage, 9, cmd::kWarpAway);
      s.Next();
      break;
    case 3: {
      // Both waits must hold in the same pass: slot 9 gone, and slot 7 through with its action.
      if (s.Result(kSlot9) >= 0) break;
      if (s.Result(kSlot7) != cmd::kDone) break;
      s.EndEvent();
      if (const GuestAddr f7 = SlotFighter(g, 7)) {
        O(g, f7).actor.areaFlags = 0;
        O(g, f7).actor.secondRange = 1;
      }
      PlayWork& v = View(g);
      // The fight area reaches 512.0 to either side of where the view stands now: a centre of
      // 2000.0 gives 1488.0 to 2512.0.
      v.scrollLeft = SubW(v.centreX, Fixed16(512));
      v.scrollRight = AddW(v.centreX, Fixed16(512));
      s.Next();
      break;
    }
    default:
      break;
  }
  return 1;
}

// --- Event 4: the closing banner ---------------------------------------------------------------

uint32_t StageType06Task4::Step(Guest g, GuestAddr task) {
  Script<StageType06Task4> s(g, task);
  const GuestAddr stage = s.stage;
  if (s.state >= kFinished) return 1;
  switch (s.state) {
    case 0:
      if (!s.Faded()) break;
      if (!AllIdle(g)) break;
      RequestMusicTrack(g, 4, 0);
      s.OpenPlayArea();
      Give(g, stage, {2, 1, 0}, cmd::kBesideDropped);
      if (const GuestAddr f7 = SlotFighter(g, 7)) s.w.targetCentre = X(g, f7);
      s.w.targetHalfWidth = 0;
      s.n = 128;
      s.Next();
      break;
    case 1: {
      // Waits until the view has arrived, because the newcomers below are placed from its right
      // edge.
      if (s.w.currentCentre != s.w.targetCentre) break;
      if (!AllIdle(g)) break;
      if (!s.ToZero()) break;
      if (const GuestAddr f = SpawnPlain(g, kVisitorKind, 8, AddW(s.R(), Fixed16(128)), 0)) {
        FaceLeft(g, f);
        O(g, f).body.drawLayer = 2;
      }
      if (const GuestAddr f = SpawnPlain(g, kMessengerKind, 9, AddW(s.R(), Fixed16(96)), 0)) {
        FaceLeft(g, f);
        O(g, f).body.drawLayer = 0;
      }
      s.Push({24, 25, 26});
      // The edge is read once, so the party's parameter and the view's target are the same point.
      // Making the edge the new centre moves the view on to the newcomers.
      const int32_t r = s.R();
      Param(g, stage, {2, 1}, r);
      Give(g, stage, {2, 1}, cmd::kTurnToB);
      SetSlotCommand(g, stage, 9, cmd::kAction65);
      SetSlotCommand(g, stage, 8, cmd::kIdle16);
      s.w.targetCentre = r;
      s.Next();
      break;
    }
    case 2:
      if (!s.WindowIdle()) break;
      // Slot 9 now goes to the fighter in slot 7, and its results 38, 39 and 40 pace the next two
      // states.
      SetSlotCommand(g, stage, 9, cmd::kWarpToDropped);
      SetSlotCommand(g, stage, 7, cmd::kDrawBehind);
      s.Next();
      break;
    case 3: {
      const GuestAddr f9 = SlotFighter(g, 9);
      // While slot 9 reports 38 the view is led after it; at 39 the scene moves on with the view
      // where it was last sent.
      if (s.Result(kSlot9) == 38 && f9) s.w.targetCentre = X(g, f9);
      if (s.Result(kSlot9) != 39) break;
      Give(g, stage, {2, 1}, cmd::kFaceB);
      if (f9) Param(g, stage, {2, 1}, X(g, f9));
      s.n = 4;
      s.Next();
      break;
    }
    case 4:
      // The short count runs only while slot 9 reports 40, so mounting follows that report by a
      // small pause.
      if (s.Result(kSlot9) != 40) break;
      if (!s.ToZero()) break;
      SetSlotCommand(g, stage, 7, cmd::kMount);
      s.n = 24;
      s.Next();
      break;
    case 5:
      if (!s.ToZero()) break;
      SetSlotCommand(g, stage, 7, cmd::kRide);
      SetSlotCommand(g, stage, 9, cmd::kWarpOut);
      s.n = 80;
      s.Next();
      break;
    case 6:
      // Waits for slot 7 to ride off before the party and the view turn to the visitor.
      if (s.Result(kSlot7) >= 0) break;
      if (!s.ToZero()) break;
      Give(g, stage, {2, 1, 0}, cmd::kLeftOfVisitor);
      if (const GuestAddr f8 = SlotFighter(g, 8)) s.w.targetCentre = SubW(X(g, f8), Fixed16(128));
      s.w.centreSpeed = Fixed16(1);
      s.n = 64;
      s.Next();
      break;
    case 7:
      if (!s.AboveZero()) break;
      Give(g, stage, {2, 1}, cmd::kLines1);
      s.Next();
      break;
    case 8:
      // Slot 0 last received the command to go left of the visitor, so this waits for it to get
      // there before the party's next action.
      if (s.Result(0) != cmd::kDone) break;
      if (!s.AboveZero()) break;
      Give(g, stage, {2, 1}, cmd::kAction4);
      s.n = 64;
      s.Next();
      break;
    case 9:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 3);
      s.Next();
      break;
    case 10: {
      const GuestAddr banner = StageTask::GetStageBanner(g, task);
      // The next stage's files are requested only after the banner has come back to idle.
      if (uint16_t(g.ref<StageBanner>(banner).state.current.get()) != StageBanner::kIdle) break;
      const uint8_t next = GameStateView(g).nextStageType;
      // The byte is passed on as signed, so 255 asks for -1, while the comparison below reads it
      // as unsigned.
      RequestResourceSetFiles(g, int32_t(int8_t(next)));
      if (next == 13) {
        // Stage type 13 gets no closing lines: this skips the state that waits for the message
        // window and goes straight to the marking.
        s.Goto(12);
      } else {
        Give(g, stage, {2, 1}, cmd::kLines2);
        s.Next();
      }
      break;
    }
    case 11:
      if (!s.WindowIdle()) break;
      s.Next();
      break;
    case 12:
      // Marks the stage's three slot-7 opponents: the drop-in, the successor it hands over to, and
      // the kind-13 fighter. The herd, the visitor and the guards are not marked here.
      for (uint32_t kind : {kDropKind, kSuccessorKind, kFighterKind}) {
        MarkKindInBitSet(g, GetProgressData(g), kind);
      }
      GameStateView(g).scriptByte945 = -1;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
