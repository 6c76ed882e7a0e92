// Stage type 10's slot command interpreter (stage slot 13, commands 2 to 5): the turn once idle,
// the party's placing, the walk up to the slot-7 fighter, and that fighter's send-off.
#include <array>
#include <cstdint>

#include "core/records/game_state.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_07_13/stage_type_10.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_values.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kTurnCommand = 2;

// A place by fighter slot: x relative to a reference, z absolute.
struct Place {
  uint32_t slot;
  int32_t dx, z;
};
// Command 3: around the scroll window's target centre.
constexpr auto kOpeningPlaces = std::to_array<Place>({
    {0, Fixed16(-160), 0},
    {1, Fixed16(-96), 0},
    {2, Fixed16(-96), Fixed16(96)},
});
// Command 4: beside the slot-7 fighter (slot 0's z is its own case).
constexpr int32_t kBesideLeft = Fixed16(-32);
constexpr int32_t kBesideRight = Fixed16(64);
constexpr int32_t kBesideFar = Fixed16(-64);
constexpr int32_t kMiddleLane = Fixed16(96);
constexpr int32_t kBackLane = Fixed16(192);
constexpr int32_t kSendOffAction = StageType10ControllerKind49::kSentOffAction;
constexpr uint8_t kSendOffCommandByte = 17;

BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}

int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}

int32_t PlaceForOpening(Guest g, const SlotCommandCall& c) {
  for (const Place& p : kOpeningPlaces) {
    if (p.slot != c.slot) continue;
    BodyRecord& b = Body(g, c.fighter);
    b.position[0] = AddW(StageView(g, c.stage).slotCommandBlock.scroll.targetCentre, p.dx);
    b.position[2] = p.z;
  }
  return FinishCommand(g, c, kDone);
}

int32_t WalkToFoe(Guest g, const SlotCommandCall& c) {
  const GuestAddr foe = SlotFighter(g, StageType10::kFoeSlot);
  // Without the slot-7 fighter there is nothing to walk to yet.
  if (!foe) return StayCommand(g, c);
  const BodyRecord& fb = Body(g, foe);
  const int32_t fx = fb.position[0], fz = fb.position[2];
  int32_t x, z;
  switch (c.slot) {
    case 0:
      x = AddW(fx, kBesideLeft);
      z = fz == kMiddleLane ? kBackLane : kMiddleLane;
      break;
    case 1:
      x = AddW(fx, kBesideRight);
      z = fz;
      break;
    case 2:
      x = AddW(fx, kBesideFar);
      z = fz;
      break;
    default:
      // A slot without a place stays where it is; the walk is over.
      REX_LOG_ONCE(rex::StageLog(), warn,
                   "stage type 10: command 4 has no place for slot {}; the fighter stays", c.slot);
      return FinishCommand(g, c, kDone);
  }
  if (rex::CallVirtual<uint32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, z) != 0) {
    return StayCommand(g, c);
  }
  CommandParameter(g, c) = fx;
  return FinishCommand(g, c, kTurnCommand);
}

int32_t SendOff(Guest g, const SlotCommandCall& c) {
  BeginAction(g, c.fighter);
  ClearActionCounters(g, c.fighter);
  rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStartAction, kSendOffAction);
  ActorRecord& a = g.ref<GameObject>(c.fighter).actor;
  a.command = kSendOffCommandByte;
  a.actionStarted = 0;
  return FinishCommand(g, c, kDone);
}

}  // namespace

// Commands 2 to 5.
const std::array<SlotCommand, 4> StageType10::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,
    PlaceForOpening,
    WalkToFoe,
    SendOff,
});

}  // namespace qf
