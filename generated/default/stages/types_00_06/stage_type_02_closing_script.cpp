// Stage type 2's event 2, the closing cinematic: the dialogue with the view on each speaker, the
// role-2 fighter brought in (spawned when nobody plays it), the kind-0 fighter's arrival with its
// sounds in the task's cue slot, the music faded and changed, the two colour fades, the kind-44
// fighter defeated, the kind-0 fighter's effect, and the stage result.
#include <algorithm>
#include <array>

#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "core/sprites/sprite_object_a.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_02.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubS;
using rex::ppc::SubW;

namespace {

namespace k = stage02_constants;

// Places and speeds (16.16).
constexpr int32_t kOpenRight = Fixed16(32767);
constexpr int32_t kSpawnMargin = Fixed16(384);  // left of the view's left edge
// The role-2 fighter walks this far in: the scroll target is set to its spawn x plus 240.0, and
// command 15 walks to the scroll target.
constexpr int32_t kSpawnLead = Fixed16(240);
constexpr int32_t kFrontZ = Fixed16(96);
constexpr int32_t kCentre = Fixed16(1120);
constexpr int32_t kToCentreSpeed = Fixed16(3);
constexpr int32_t kBesideFoe = Fixed16(48);
constexpr int32_t kFinalSpeed = Fixed16(2);
constexpr int32_t kEffectLift = Fixed16(-61);
// The value of PlayWork's depthMin at which state 9 stops. It is a count, unlike k::kFadeEnd,
// which is the address of a colour float.
constexpr int16_t kFadeEnd = -128;

constexpr uint32_t kRole2Character = 2;
constexpr uint32_t kRole2KindFlag = 2;  // GameState words[3]: role 2 is played by kind 7
constexpr uint8_t kHeraldSlot = StageType02::kHeraldSlot;
constexpr uint8_t kFoeSlot = StageType02::kFoeSlot;

// The dialogue's speakers: the message on show and the principal role index the view follows.
struct SpeakerRow {
  uint32_t message;
  uint32_t principal;
};
// These are the lines that command 7 pushes for roles 1, 3, 4 and 5, and the index is the role
// less one. Index 1 has no row, as command 7 gives role 2 no line.
constexpr auto kSpeakers = std::to_array<SpeakerRow>({{5, 0}, {7, 2}, {8, 3}, {9, 4}});

float ImageFloat(Guest g, GuestAddr at) {
  return g.ref<be<float>>(at);
}

// The fighter must not be null, so callers test the slot's answer first. The result is 16.16.
int32_t X(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body.position[0];
}
int32_t Principal(Guest g, GuestAddr stage, uint32_t index) {
  return StageView(g, stage).principalSlots[index];
}
// A null fighter counts as not in the action, so a state waiting on it keeps waiting.
bool InAction(Guest g, GuestAddr f, int32_t action) {
  return f && rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) == action;
}

// The event countdown's step: true on the step that takes it from 1 to 0.
bool CountdownEnds(Guest g, GuestAddr stage) {
  // The block's one countdown is shared by the states, so a state must load it before a later one
  // counts. Loaded with 64, it answers true on the 64th call. Started from 0 it goes to -1 and
  // does not end.
  be<int32_t>& n = StageView(g, stage).slotCommandBlock.tickCountdown;
  const int32_t before = n;
  n = SubW(before, 1);
  return before == 1;
}

// The nine colour floats of the scene's three vectors, each the interpolation of the fades' ends.
void FadeColours(Guest g, float t) {
  const float from = ImageFloat(g, k::kFadeStart), to = ImageFloat(g, k::kFadeEnd);
  // The vectors lie 16 bytes apart and only their first three floats are written. Vector 2,
  // component 1 is at 32 + 4 = 36.
  for (uint32_t v = 0; v < 3; ++v) {
    for (uint32_t c = 0; c < 3; ++c) {
      LerpFloat(g, from, AddrOf(GetSceneWork(g), &SceneWork::vectors) + 16 * v + 4 * c, to, t);
    }
  }
}

// Nobody plays character 2: it comes in from the left, at least 384.0 beyond the view's left edge
// and as far again as the furthest of slots 1, 2 and 7 stands left of the target.
void BringInRole2(Guest g, GuestAddr stage) {
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  int32_t d = 0;
  // d grows to the largest distance left of the target. With the target at 1000.0 and fighters at
  // 900.0 and 950.0, the first sets d to 100.0 and the second fails the test. Fighters right of
  // the target leave d alone, and empty slots are skipped.
  for (uint32_t slot : {1u, 2u, uint32_t(kFoeSlot)}) {
    const GuestAddr f = SlotFighter(g, slot);
    if (f && X(g, f) < SubW(w.targetCentre, d)) d = SubW(w.targetCentre, X(g, f));
  }
  const int32_t r = AddW(d, kSpawnMargin);
  // Continuing with d = 100.0 and the view's left edge at 800.0: r is 484.0, the spawn x is 316.0
  // and the new scroll target is 556.0.
  const int32_t x = SubW(g.ref<PlayWork>(GetPlayWork(g)).edgeLeft, r);
  const int32_t slot = Principal(g, stage, 1);
  if (const GuestAddr f = SpawnStageFighter(g, 7, slot, x, kFrontZ, 1, 0)) {
    const GuestAddr foe = SlotFighter(g, kFoeSlot);
    // On the kind-44 fighter's exact depth the newcomer is moved to depth 0, so the two do not
    // share a line.
    if (foe && g.ref<GameObject>(f).body.position[2] == g.ref<GameObject>(foe).body.position[2]) {
      g.ref<GameObject>(f).body.position[2] = 0;
    }
  }
  // Command 15 reads parameter 0 as a walk not yet begun. A value left from an earlier command
  // would make it skip the walk and finish as soon as the fighter is idle.
  SetSlotParameter(g, stage, slot, 0);
  SetSlotCommand(g, stage, slot, 15);
  w.targetCentre = AddW(x, kSpawnLead);
}

void FocusOnRole2(Guest g, GuestAddr stage, GuestAddr f) {
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  // Both callers have checked f through InAction, so it is not null here. Command 16 starts action
  // 65, and the countdown loaded below is the one state 5 runs down.
  SetSlotCommand(g, stage, Principal(g, stage, 1), 16);
  w.targetCentre = X(g, f);
  w.targetHalfWidth = 0;
  StageView(g, stage).slotCommandBlock.tickCountdown = 64;
}

void MakeTheHeraldsEffect(Guest g, GuestAddr herald) {
  // The record lives in a guest stack frame that ends with this function, so it is filled and used
  // within it.
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  const GuestAddr rec = frame.addr();
  InitTransformRecordMember(g, rec);
  TransformRecord& r = g.ref<TransformRecord>(rec);
  r.offset[0] = 0;
  r.offset[1] = kEffectLift;
  r.halves108[1] = 4;
  r.halves108[0] = 40;
  r.halves108[2] = 180;
  CreateEffectC38(g, herald, rec);
}

void EndTheStage(Guest g, GuestAddr task, GuestAddr stage) {
  GameState& gs = GameStateView(g);
  gs.scriptByte945 = -1;
  // Only this one flag is cleared; the other bits of the word are kept.
  gs.words[3] = uint32_t(gs.words[3]) & ~kRole2KindFlag;
  if (FindPlayerUsingCharacter(g, int32_t(kRole2Character)) != 0) {
    const int32_t slot = Principal(g, stage, 1);
    // The principal slot is signed and may lie outside the records, so both ends are checked
    // before it is used as an index.
    if (slot >= 0 && uint32_t(slot) < GameState::kSlotRecords) {
      for (uint8_t& b : gs.slotRecords[slot].bonusB) b = 0;
    }
  }
  // The stage frees the task without a destructor: nothing may go on playing from its cue slot.
  CueStopAndRelease(g, AddrOf(task, &StageType02Task2::cueSlot));
}

}  // namespace

uint32_t StageType02Task2::Step(Guest g, GuestAddr task) {
  // This must come first: the states write only the pending step, which becomes current here on
  // the next call. The rest of a case therefore still runs in the old state after next() or go().
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType02Task2& t = g.ref<StageType02Task2>(task);
  const GuestAddr stage = t.task.stage;
  Stage& s = StageView(g, stage);
  ScrollWindow& w = s.slotCommandBlock.scroll;
  be<int32_t>& countdown = s.slotCommandBlock.tickCountdown;
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  const GuestAddr window = StageTask::GetMessageWindow(g, task);
  const GuestAddr cue = AddrOf(task, &StageType02Task2::cueSlot);
  const int32_t leader = Principal(g, stage, 0);
  const int32_t role2 = Principal(g, stage, 1);
  // The commands end with 1, so this is true when the role-2 slot's last command has finished.
  const bool role2Done = t.results[1] == 1;
  auto next = [&] { t.task.step.pending = int16_t(t.task.step.current + 1); };
  auto go = [&](int16_t state) { t.task.step.pending = state; };
  switch (t.task.step.current) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      // The scroll range is opened to 0 through 32767.0 and both walls are switched off, as the
      // later states move the view to places outside the fight's bounds.
      view.scrollLeft = 0;
      view.scrollRight = kOpenRight;
      view.wallLeft = 0;
      view.wallLeftActive = 0;
      view.wallRight = 0;
      view.wallRightActive = 0;
      // Command 6 leads into command 7, which pushes the line of the fighter's role. The dialogue
      // is thus filled by the fighters, not by this script.
      for (int32_t slot : {2, 1, leader}) SetSlotCommand(g, stage, slot, 6);
      next();
      return 1;
    case 1:
      // Waits for the first line to arrive. Without this state, state 2 could find the window
      // still empty and take the dialogue as over. Answering 0 lets state 2 run at once.
      if (MessageWindow::IsIdle(g, window)) return 1;
      next();
      return 0;
    case 2: {
      if (MessageWindow::IsIdle(g, window)) {
        next();
        return 1;
      }
      const uint32_t shown = s.messageWindow.currentId;
      // A message without a row, or a speaker without a fighter, leaves the view on its last
      // target. Message 7 picks index 2, the fighter of role 3.
      for (const SpeakerRow& row : kSpeakers) {
        if (row.message != shown) continue;
        if (const GuestAddr f = PrincipalFighter(g, stage, row.principal)) {
          w.targetCentre = X(g, f);
        }
      }
      return 1;
    }
    case 3: {
      // The paths split here. When nobody plays character 2 it is spawned and state 4 waits for
      // its walk; otherwise the present fighter is used once idle and state 4 is skipped. They
      // also show different messages, 10 and 6.
      if (FindPlayerUsingCharacter(g, int32_t(kRole2Character)) == 0) {
        BringInRole2(g, stage);
        go(4);
        return 1;
      }
      const GuestAddr f = PrincipalFighter(g, stage, 1);
      if (!InAction(g, f, stage_fighter::kIdleAction)) return 1;
      MessageWindow::PushMessage(g, window, 6);
      FocusOnRole2(g, stage, f);
      go(5);
      return 1;
    }
    case 4: {
      // Both the view and the walk must have arrived, since the next steps centre the view on the
      // fighter's resting place.
      if (w.currentCentre != w.targetCentre || !role2Done) return 1;
      const GuestAddr f = PrincipalFighter(g, stage, 1);
      if (!InAction(g, f, stage_fighter::kIdleAction)) return 1;
      MessageWindow::PushMessage(g, window, 10);
      const int32_t x = X(g, f);
      // Command 2 turns a fighter toward its parameter, so the x is stored before the command is
      // given.
      for (int32_t slot : {leader, 2, 1}) SetSlotParameter(g, stage, slot, x);
      for (int32_t slot : {leader, 2, 1}) SetSlotCommand(g, stage, slot, 2);
      FocusOnRole2(g, stage, f);
      next();
      return 1;
    }
    case 5:
      // The order of the tests matters: the 64 passes are counted only while the view is in place
      // and the window is empty.
      if (w.currentCentre != w.targetCentre || !MessageWindow::IsIdle(g, window)) return 1;
      if (!CountdownEnds(g, stage)) return 1;
      // The place given here is provisional: command 17 moves the kind-0 fighter to the attack
      // object's x and the role-2 fighter's depth. It must therefore be spawned before that
      // command runs. A failed spawn is passed over.
      if (const GuestAddr herald = SpawnStageFighter(g, 0, kHeraldSlot, 0, 0, 30, 0)) {
        g.ref<GameObject>(herald).actor.command = 0;
        rex::CallVirtual<void>(g, herald, Fighter::kSlotStartAction, 40);
      }
      SetSlotCommand(g, stage, role2, 17);
      countdown = 112;
      // This sound is given the task's cue slot so that it can be stopped later. The sounds
      // started with 0 are not tracked.
      TriggerSoundEffect(g, 332, cue);
      next();
      return 1;
    case 6:
      if (!role2Done || !MessageWindow::IsIdle(g, window)) return 1;
      // The countdown still holds its loaded 112 only on the first counting pass, so the sound
      // starts once. The number must match the one state 5 loads.
      if (countdown == 112) TriggerSoundEffect(g, 333, 0);
      // The level is set before the decrement, so the factor runs from 112 down to 1 and does not
      // reach 0 here.
      SetMusicLevel(g, MulS(float(int32_t(countdown)), ImageFloat(g, kStageMusicLevelPerPass)));
      if (!CountdownEnds(g, stage)) return 1;
      SetSlotParameter(g, stage, kHeraldSlot, 0);
      SetSlotCommand(g, stage, kHeraldSlot, 19);
      countdown = 32;
      TriggerSoundEffect(g, 334, 0);
      // State 9 uses the same cue slot for sound 332 again, so it is released first.
      CueStopAndRelease(g, cue);
      next();
      return 1;
    case 7:
      // Commands 19, 20 and 21 follow one another and only the last answers 1. The 32 passes are
      // counted after that.
      if (t.heraldResult != 1) return 1;
      if (!CountdownEnds(g, stage)) return 1;
      w.targetCentre = kCentre;
      w.centreSpeed = kToCentreSpeed;
      w.targetHalfWidth = 0;
      next();
      return 1;
    case 8:
      if (w.currentCentre != w.targetCentre) return 1;
      for (int32_t slot : {role2, leader, 2, 1}) SetSlotCommand(g, stage, slot, 22);
      // Command 24 moves the kind-44 fighter away if it stands near the centre, where command 26
      // later puts the kind-0 fighter.
      SetSlotCommand(g, stage, kFoeSlot, 24);
      countdown = 0;
      RequestMusicTrack(g, 10, 0);
      next();
      return 1;
    case 9: {
      // depthMin serves as the fade's counter and is read as signed 16 bits: one below 0 is stored
      // as 65535 and read as -1. From 0 the fade takes 128 passes.
      view.depthMin = uint16_t(int16_t(int16_t(uint16_t(view.depthMin)) - 1));
      const int16_t depth = int16_t(uint16_t(view.depthMin));
      FadeColours(g, MulS(float(depth), ImageFloat(g, k::kFadePerDepthStep)));
      if (depth > kFadeEnd) return 1;
      SetSlotCommand(g, stage, kHeraldSlot, 26);
      TriggerSoundEffect(g, 332, cue);
      TriggerSoundEffect(g, 335, 0);
      countdown = 192;
      next();
      return 1;
    }
    case 10: {
      const float base = ImageFloat(g, k::kFadeStart);
      const float step = MulS(float(int32_t(countdown)), ImageFloat(g, kStageAlphaPerFrame));
      const float scaled = MulS(ImageFloat(g, addr::kKernelFactor), SubS(base, step));
      // The subtracted step shrinks as the countdown runs from 192 to 1, and the result is capped
      // at the base value.
      const float alpha = scaled < base ? scaled : base;
      const GuestAddr herald = SlotFighter(g, kHeraldSlot);
      if (herald) g.ref<Fighter>(herald).vector1776.a = alpha;
      if (!CountdownEnds(g, stage)) return 1;
      // The last pass writes the base itself, so the end value does not depend on the factors.
      if (herald) g.ref<Fighter>(herald).vector1776.a = base;
      // Parameter 1 makes command 27 set the starting speed on its first pass; 0 would leave that
      // out.
      SetSlotParameter(g, stage, kHeraldSlot, 1);
      SetSlotCommand(g, stage, kHeraldSlot, 27);
      next();
      return 1;
    }
    case 11:
      // Command 28 starts action 12 at the landing. The flag keeps the release to one pass while
      // that action lasts.
      if (!t.cueStopped && InAction(g, SlotFighter(g, kHeraldSlot), 12)) {
        CueStopAndRelease(g, cue);
        t.cueStopped = 1;
      }
      if (t.heraldResult != 1) return 1;
      countdown = 64;
      next();
      return 1;
    case 12:
      // The lowered value is used here, so the factor runs from 63 to exactly 0, unlike the states
      // that use CountdownEnds.
      countdown = SubW(countdown, 1);
      FadeColours(g, MulS(float(int32_t(countdown)), ImageFloat(g, kSpriteSizeFactor)));
      if (countdown > 0) return 1;
      SetSlotCommand(g, stage, kHeraldSlot, 29);
      next();
      return 1;
    case 13:
      // Commands 29 and 30 must finish first, so the kind-44 fighter is defeated only after the
      // kind-0 fighter's pose.
      if (t.heraldResult != 1) return 1;
      SetSlotCommand(g, stage, kFoeSlot, 31);
      if (const GuestAddr foe = SlotFighter(g, kFoeSlot)) {
        const int32_t x = X(g, foe);
        // The view aims at the centre's side of the fighter: from 992.0 it goes to 1040.0, from
        // 1248.0 to 1200.0. Exactly at 1120.0 it takes the left, 1072.0.
        w.targetCentre = x < kCentre ? AddW(x, kBesideFoe) : SubW(x, kBesideFoe);
      }
      // Takes back the 255 that command 17 stored in this field.
      if (const GuestAddr f = PrincipalFighter(g, stage, 1))
        g.ref<GameObject>(f).small.boxLists = 0;
      w.centreSpeed = kFinalSpeed;
      next();
      return 1;
    case 14:
      // A negative result means slot 7 is empty, so this waits until the defeated fighter is gone.
      if (t.foeResult >= 0) return 1;
      if (const GuestAddr herald = SlotFighter(g, kHeraldSlot)) w.targetCentre = X(g, herald);
      next();
      return 1;
    case 15:
      if (w.currentCentre != w.targetCentre) return 1;
      SetSlotCommand(g, stage, kHeraldSlot, 32);
      countdown = 128;
      next();
      return 1;
    case 16: {
      const GuestAddr herald = SlotFighter(g, kHeraldSlot);
      // Testing for 4 or more still catches the moment if the value 4 itself is skipped, and the
      // flag keeps it to one effect. The countdown below runs on regardless, so the stage also
      // ends if the moment is not reached.
      if (!t.effectMade && herald &&
          rex::CallVirtual<int32_t>(g, herald, Fighter::kSlotMotionGate) >= 4) {
        MakeTheHeraldsEffect(g, herald);
        t.effectMade = 1;
        RequestGlobalEffectDefault(g, 130);
      }
      if (!CountdownEnds(g, stage)) return 1;
      EndTheStage(g, task, stage);
      next();
      // Answering 0 runs the script again at once, which commits state 17, the one the finished
      // test looks for.
      return 0;
    }
    default:
      return 1;
  }
}

}  // namespace qf
