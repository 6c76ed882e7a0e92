// Stage type 62's event scripts (the two tasks' Step). Each step commits the step latch, acts on
// the current step and answers 1; a step that is done requests the next one. A fighter a step
// reads or writes that is not there is passed over (its writes skipped, the step's other actions
// run); a wait on it does not hold.
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "stages/types_51_65/stage_type_54.h"
#include "stages/types_51_65/stage_type_62.h"
#include "world/attached_displays/attached_display.h"
#include "world/collision/box_owner.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using opponent::Give;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubW;

constexpr uint32_t kWoken = StageType62::kWokenSlot;
constexpr uint32_t kGiant = StageType62::kGiantSlot;
constexpr int32_t kIdle = stage_fighter::kIdleAction;

// Event 1.
constexpr uint32_t kWokenKind = 10;
constexpr uint8_t kWokenLevel = 80;
constexpr uint16_t kWokenController = 14;
constexpr int16_t kWokenSpawnValue = 1;
constexpr int32_t kWokenAt = Fixed16(496);
// Both limits are the distance from slot 0's fighter up to the target centre, so the window starts
// to narrow at 320.0 and snaps shut at 128.0.
constexpr int32_t kApproach = Fixed16(320);  // slot 0's fighter begins closing the window
constexpr int32_t kClose = Fixed16(128);     // the window closes
constexpr int32_t kWakeFrames = 192;
constexpr int32_t kWakeSound = 615;
constexpr int32_t kTrack = 17;
constexpr int32_t kHandOverRange = Fixed16(400);

// Event 2.
constexpr uint32_t kGiantKind = 55;
constexpr uint8_t kGiantLevel = 50;
constexpr int32_t kGiantAhead = Fixed16(256);
constexpr uint8_t kRespawnCode = 10;
constexpr int32_t kRespawnBehind = Fixed16(320);
constexpr int32_t kRespawnDepth = Fixed16(192);
constexpr int32_t kGiantStepSound = 543;
constexpr int32_t kFadeFrames = 180;
constexpr int8_t kStageResult = -2;  // 0xFE

namespace cmd {
// These number the rows of StageType62::kCommands, whose first row is command 2: kWake, 10, is row
// 8, WakeAttacks. kAwait and kRamming are not given here, only compared with a slot's result, as
// commands 16 and 20 lead to them.
constexpr int32_t kStep4 = 3, kStand = 4, kTurnAway = 5, kEnter = 6, kLineUp = 7, kHold = 9,
                  kWake = 10, kLine1 = 13, kLine2 = 14, kAbsorb = 15, kGrow = 16, kAwait = 17,
                  kRunRight = 18, kRunLeft = 19, kRamming = 21, kLeave = 22;
}  // namespace cmd

float Image(Guest g, GuestAddr at) {
  return g.ref<be<float>>(at);
}

}  // namespace

uint32_t StageType62Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType62Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (uint16_t(s.state)) {
    case 0:
      SpawnStageFighter(g, kWokenKind, int32_t(kWoken), kWokenAt, 0, kWokenLevel, kWokenController,
                        kWokenSpawnValue);
      // Command 6 puts each of these slots at its kPlaces row; slots 0 to 2 go on to command 8
      // from there, which keeps them walking until step 1 stops them.
      Give(g, stage, {7, 2, 1, 0}, cmd::kEnter);
      s.Next();
      return 1;
    case 1: {
      const GuestAddr f = SlotFighter(g, 0);
      if (!f) return 1;
      // Slot 0 starts 512.0 left of the centre, so d begins above kApproach and shrinks as it
      // walks. At d = 200.0 the half-width is 200.0; at 128.0 or less, or past the centre where d
      // is negative, it becomes 0. An empty slot 0 keeps the script here.
      const int32_t d = SubW(s.w.targetCentre, g.ref<GameObject>(f).body.position[0]);
      if (d > kApproach) return 1;
      s.w.targetHalfWidth = d;
      if (d > kClose) return 1;
      s.w.targetHalfWidth = 0;
      Give(g, stage, {2, 1, 0}, cmd::kStand);
      s.Push({1});
      s.Next();
      return 1;
    }
    case 2:
      if (!s.WindowIdle()) return 1;
      Give(g, stage, {2, 1}, cmd::kHold);
      // Command 10 counts this parameter down and ends at once if it is 0, so it has to be set
      // along with the command. The whole waking takes about 512 frames: 192 of attacks, 64 of
      // effects and 255 of the ramp.
      SetSlotParameter(g, stage, int32_t(kWoken), kWakeFrames);
      SetSlotCommand(g, stage, int32_t(kWoken), cmd::kWake);
      TriggerSoundEffect(g, kWakeSound, 0);
      // Step 3 needs s.n for the music fade, so the pause after the waking has its own counter.
      StageView(g, stage).slotCommandBlock.commandCounter = 32;
      s.n = 112;
      s.Next();
      return 1;
    case 3: {
      if (!opponent::FadeMusicToZero(g, s.n)) return 1;
      // The second counter moves only on frames where the music has faded out and slot 7's chain
      // of commands 10, 11 and 12 has finished with 1. The 32nd such frame lets the step go on.
      if (s.Result(kSlot7) != 1) return 1;
      be<int32_t>& second = StageView(g, stage).slotCommandBlock.commandCounter;
      second = SubW(second, 1);
      if (second > 0) return 1;
      RequestMusicTrack(g, kTrack, 0);
      // Command 9 never finishes by itself; command 1 is what releases slots 1 and 2 from holding
      // their input.
      Give(g, stage, {2, 1}, 1);
      s.n = 64;
      s.Next();
      return 1;
    }
    case 4:
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kLine1);
      s.Next();
      return 1;
    case 5:
      if (!s.WindowIdle()) return 1;
      SetSlotCommand(g, stage, int32_t(kWoken), cmd::kTurnAway);
      s.n = 32;
      s.Next();
      return 1;
    case 6: {
      const GuestAddr f = SlotFighter(g, kWoken);
      // Frames count only while slot 7's fighter stands in its idle action, so the turn begun in
      // step 5 is not part of the 32. An empty slot 7 also keeps the script here.
      if (!f || CurrentAction(g, f) != kIdle) return 1;
      s.n = SubW(s.n, 1);
      if (s.n >= 1) return 1;
      s.EndEvent();
      ActorRecord& a = g.ref<GameObject>(f).actor;
      a.areaFlags = 0;
      a.secondRange = 1;
      CreateAttachedDisplayKind0(g, f);
      // Play gets a range of 800.0 around the current view centre: a centre of 1000.0 gives 600.0
      // to 1400.0.
      s.view.scrollLeft = SubW(s.view.centreX, kHandOverRange);
      s.view.scrollRight = AddW(s.view.centreX, kHandOverRange);
      s.Next();
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t StageType62Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType62Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (uint16_t(s.state)) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      s.view.scrollLeft = 0;
      s.view.scrollRight = Fixed16(28672);
      Give(g, stage, {5, 4, 3, 2, 1, 0}, cmd::kLineUp);
      s.w.targetHalfWidth = 0;
      s.Next();
      return 1;
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      // Command 15 uses this parameter as its "already started" mark. Left over from an earlier
      // command, a nonzero value would skip the absorb call and the turn to the left, and only
      // wait for idle before the walk.
      SetSlotParameter(g, stage, int32_t(kWoken), 0);
      SetSlotCommand(g, stage, int32_t(kWoken), cmd::kAbsorb);
      // The principals come back 320.0 beyond the left edge of the view, outside the picture: an
      // edge at 1000.0 gives x 680.0.
      Stage::RespawnPrincipalFighters(g, stage, kRespawnCode, SubW(s.view.edgeLeft, kRespawnBehind),
                                      kRespawnDepth);
      s.n = 64;
      s.Next();
      return 1;
    case 2:
      if (FindFirstBusyFighterSlot0To5(g) != 0 || s.Result(kSlot7) != 1) return 1;
      if (!s.AboveZero()) return 1;
      Give(g, stage, {7, 5, 4, 3, 2, 1}, cmd::kStep4);
      s.Push({7});
      s.n = 64;
      s.Next();
      return 1;
    case 3: {
      if (!s.WindowIdle()) return 1;
      const GuestAddr f = SpawnStageFighter(g, kGiantKind, int32_t(kGiant),
                                            AddW(s.view.edgeRight, kGiantAhead), 0, kGiantLevel, 0);
      if (f) g.ref<Fighter>(f).sprite.shadow = 0;  // no shadow pass
      SetSlotParameter(g, stage, int32_t(kGiant), 0);
      SetSlotCommand(g, stage, int32_t(kGiant), cmd::kGrow);
      s.n = 64;
      s.Next();
      return 1;
    }
    case 4: {
      // The count runs while slot 8 grows in or has finished its command: an early end of the
      // wait on its reaction (17 to 1) does not hold the count for ever.
      const int32_t giant = s.Result(kSlot8);
      // During the growth (command 16) the result is neither value, so the 64 frames are not
      // touched until slot 8 has reached command 17 or has already finished with 1.
      if (giant != cmd::kAwait && giant != 1) return 1;
      if (!s.AboveZero()) return 1;
      s.Push({8, 9});
      s.Next();
      return 1;
    }
    case 5:
      if (!s.WindowIdle()) return 1;
      SetSlotCommand(g, stage, int32_t(kWoken), cmd::kTurnAway);
      TriggerSoundEffect(g, kGiantStepSound, 0);
      s.Next();
      return 1;
    case 6: {
      const GuestAddr f = SlotFighter(g, kWoken);
      if (!f || CurrentAction(g, f) != kIdle) return 1;
      // Command 14 speaks only for a slot with a player and a principal role, as message role + 9,
      // so role 1 gives message 10. It finishes even when nothing was pushed.
      Give(g, stage, {2, 1}, cmd::kLine2);
      s.Next();
      return 1;
    }
    case 7:
      if (!s.WindowIdle()) return 1;
      Give(g, stage, {5, 4, 3, 2, 1}, cmd::kTurnAway);
      // For commands 18 and 19 the parameter is a delay before the run. Slot 7 sets off after 32
      // frames and slot 0 after 128; at 4.0 per frame that is a lead of 384.0.
      SetSlotParameter(g, stage, 0, 128);
      SetSlotCommand(g, stage, 0, cmd::kRunLeft);
      SetSlotParameter(g, stage, int32_t(kWoken), 32);
      SetSlotCommand(g, stage, int32_t(kWoken), cmd::kRunRight);
      s.n = 128;
      s.Next();
      return 1;
    case 8:
      // Slot 0 reaches command 21 only after its run has touched the slot-8 fighter and dealt a
      // full hit. Slot 7's progress is not waited for.
      if (s.Result(0) != cmd::kRamming) return 1;
      if (!s.AboveZero()) return 1;
      StageView(g, stage).exitFadeAlternate = 1;
      if (const GuestAddr f = SlotFighter(g, kWoken)) {
        // Command 20 stored slot 7's clash attack object in this handle. It is ended here through
        // its finished flag; if the handle yields no object, nothing is written.
        const GuestAddr held = HandleGet(g, OwnerHandle(f, ActorRecord::kAttachedAttack));
        if (held) g.ref<GameObject>(held).finished = 1;
      }
      s.Next();
      return 1;
    case 9: {
      const GuestAddr giant = SlotFighter(g, kGiant);
      // An empty slot 8 lets the step pass at once; otherwise the fade waits until the fighter's
      // shown frame is at least 1.
      if (giant && rex::CallVirtual<int32_t>(g, giant, Fighter::kSlotShownFrame) < 1) return 1;
      // The same 180 frames drive the screen fade and the music countdown of step 10, so changing
      // one length alone would pull them apart.
      s.n = kFadeFrames;
      const float c = Image(g, addr::kCoordHigh);
      FaderFadeToColour(g, rex::AddrOf(stage, &Stage::stageFader), kFadeFrames, c, c, c, c);
      s.Next();
      return 1;
    }
    case 10:
      // The level is set before the count drops, so the factor runs from 180 down to 1 and the
      // last level written is one step, not zero.
      SetMusicLevel(g, MulS(float(int32_t(s.n)), Image(g, addr::kStageFadeLevelPerPass)));
      s.n = SubW(s.n, 1);
      if (s.n > 0) return 1;
      // Slots 0 and 7 get no new command and stay in command 21, which renews their freeze timer
      // on each pass.
      Give(g, stage, {5, 4, 3, 2, 1}, cmd::kLeave);
      // The kind marked is that of slot 7's fighter, 10, not the slot-8 fighter's 55.
      MarkKindInBitSet(g, GetProgressData(g), int32_t(kWokenKind));
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
