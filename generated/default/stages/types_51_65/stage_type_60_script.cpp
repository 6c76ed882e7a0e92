// Stage type 60's event script (StageType60Task1::Step). Each step commits the step latch, acts on
// the current step and answers 1; a step that is done requests the next one. A wait on a fighter
// that is not there does not hold.
#include <cstdint>
#include <initializer_list>

#include "core/records/game_state.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "stages/types_51_65/stage_type_60.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

namespace {

using opponent::Give;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr uint8_t kSpawnLevel = 55;
constexpr uint32_t kSkipLinesBit = 0x80;  // GameState +968: the party says nothing in step 2
constexpr int8_t kStageResult = -1;       // 0xFF

namespace cmd {
constexpr int32_t kTurn = 2, kAction3 = 3, kPlace = 4, kMark = 5, kGreeting = 8, kCloseIn = 9,
                  kRunOff = 10, kPose = 12, kParting = 13, kMoveOff = 14, kFollow = 15;
}  // namespace cmd

// The seven fighters of the show, in the order they are made.
struct CastRow {
  uint32_t kind;
  uint32_t slot;
  int32_t x, z;
};
// Slots 11, 12 and 13 are made on one spot, x 0 and z 96.0; step 0 gives all seven cast slots
// command 4 in the same call that spawns them.
constexpr CastRow kCast[] = {
    {9, 7, Fixed16(1024), 0}, {12, 8, Fixed16(1024), 0}, {10, 9, Fixed16(1024), Fixed16(96)},
    {44, 10, 0, 0},           {44, 11, 0, Fixed16(96)},  {44, 12, 0, Fixed16(96)},
    {44, 13, 0, Fixed16(96)},
};

// One spawn record on the stack, cleared once, for the whole cast.
void SpawnCast(Guest g) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = kSpawnLevel;
  r.controller = 0;
  // Flags, level 55 and controller 0 stay in the shared record, so a row supplies just what
  // differs: kind, slot, x and z.
  for (const CastRow& c : kCast) SpawnFighter(g, rec, c.kind, c.slot, c.x, c.z);
}

}  // namespace

// The script object is rebuilt on every call, so a local does not last from one step to the next.
// A wait returns before Next, which leaves the step to be tried again on the next call.
uint32_t StageType60Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType60Task1> s(g, task);
  const GuestAddr stage = s.stage;
  auto param = [&](int32_t slot, int32_t v) { SetSlotParameter(g, stage, slot, v); };
  // Used by steps 3 and 9. Slots 11, 12 and 13 get the parameters 0, 80 and 32 before the shared
  // command; slot 10 is left out.
  auto closeIn = [&] {
    param(11, 0);
    param(12, 80);
    param(13, 32);
    Give(g, stage, {13, 12, 11}, cmd::kCloseIn);
  };
  // The party's marks around the centre for command 2.
  auto toCentre = [&] {
    // The centre is read at the time of the call, so a step that moves it must do so first. Slot 1
    // copies slot 2's parameter and both get the same mark.
    param(2, s.w.targetCentre);
    param(1, SlotParameterOf(g, stage, 2));
    Give(g, stage, {2, 1}, cmd::kTurn);
  };
  switch (s.state) {
    case 0:
      SpawnCast(g);
      Give(g, stage, {7, 9, 8, 2, 1, 0, 13, 12, 11, 10}, cmd::kPlace);
      s.Next();
      return 1;
    case 1:
      if (!opponent::FaderDone(g, stage)) return 1;
      Give(g, stage, {2, 1, 0}, cmd::kMark);
      s.Next();
      return 1;
    case 2:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      // The wait for step 3 is 64 when no line is spoken. With the greeting it is 8, because step
      // 3 then also waits for the message window.
      s.n = 64;
      if ((GameStateView(g).words[4] & kSkipLinesBit) == 0) {
        Give(g, stage, {2, 1}, cmd::kGreeting);
        s.n = 8;
      }
      s.Next();
      return 1;
    case 3:
      if (!s.WindowIdle()) return 1;
      if (!s.AboveZero()) return 1;
      // Slot 14 is outside the cast and gets no command here; its parameter just keeps the old
      // centre for step 4. From 1024.0, slots 1 and 2 are sent to 736.0 now and back to 1024.0 in
      // step 4.
      param(14, s.w.targetCentre);
      s.w.targetCentre = SubW(s.w.targetCentre, Fixed16(288));
      toCentre();
      closeIn();
      s.n = 160;
      s.Next();
      return 1;
    case 4:
      if (!s.AboveZero()) return 1;
      s.w.targetCentre = int32_t(SlotParameterOf(g, stage, 14));
      toCentre();
      param(9, 0);
      SetSlotCommand(g, stage, 9, cmd::kPose);
      s.n = 32;
      s.Next();
      return 1;
    case 5:
      if (s.Result(kSlot9) != 1) return 1;
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, 7, cmd::kRunOff);
      s.n = 32;
      s.Next();
      return 1;
    case 6:
      if (s.Result(kSlot7) >= 0) return 1;  // until slot 7 is empty
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, 9, cmd::kMark);
      s.n = 64;
      s.Next();
      return 1;
    case 7:
      if (s.Result(kSlot9) != 1) return 1;
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kParting);
      s.Next();
      return 1;
    case 8:
      if (!s.WindowIdle()) return 1;
      // These replace the centre that toCentre left in the parameters of slots 1 and 2, so they
      // must come before command 14.
      param(0, 16);
      param(1, 0);
      param(2, 4);
      Give(g, stage, {2, 1, 0}, cmd::kMoveOff);
      SetSlotCommand(g, stage, 9, cmd::kFollow);
      s.n = 128;
      s.Next();
      return 1;
    case 9:
      if (!s.AboveZero()) return 1;
      closeIn();
      // The centre moves without toCentre, so slots 1 and 2 get no new command: 1024.0 restored in
      // step 4 becomes 960.0.
      s.w.targetCentre = SubW(s.w.targetCentre, Fixed16(64));
      s.n = 160;
      s.Next();
      return 1;
    case 10:
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, 9, cmd::kAction3);
      s.n = 32;
      s.Next();
      return 1;
    case 11: {
      const GuestAddr f = SlotFighter(g, StageType60::kActorSlot);
      // With slot 9 empty the step stays at 11 and the stage result is not written.
      if (!f) {
        REX_LOG_ONCE(rex::StageLog(), warn,
                     "stage type 60: the last step waits for the fighter of slot 9, which is "
                     "not there");
        return 1;
      }
      if (!FighterIdle(g, f)) return 1;
      if (!s.AboveZero()) return 1;
      // Command 2 takes the view's left edge here, where toCentre passes the centre.
      param(9, s.view.edgeLeft);
      SetSlotCommand(g, stage, 9, cmd::kTurn);
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      return 1;
    }
    // Step 12, requested by step 11, lands here and the script rests.
    default:
      return 1;
  }
}

}  // namespace qf
