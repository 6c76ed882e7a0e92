// The fighters a stage's scripts drive: the fighter slots the scripts call besides the ones Fighter
// names, the scripts' spawns, the principal fighters and the slots' player bytes, the fighter's
// current action and the start of a new one, and the upkeep that keeps the first principal fighter
// in play. Guest main thread only.
#pragma once

#include <cstdint>

#include "core/records/game_state.h"
#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Fighter slots the stage scripts call besides the ones Fighter names (the fighter classes decide
// what they do with the arguments).
namespace stage_fighter {
inline constexpr uint32_t kSlotWalkToX = 115;  // (fighter, x): walk to x once idle
inline constexpr uint32_t kSlotPose = 119;     // (fighter, number: 3, 4, 101 or 300)
inline constexpr uint32_t kSlotMoveTo = 117;   // (fighter, x, z): 0 once it stands there
inline constexpr int32_t kIdleAction = 16;     // slot 7's answer while the fighter stands idle
}  // namespace stage_fighter

// The scripts' spawns: a cleared record with flags 0, the spawn byte, the controller word and the
// spawn value, then SpawnFighter. Answers the fighter or 0.
GuestAddr SpawnStageFighter(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z,
                            uint8_t level, uint16_t controller, int16_t value = 0);
// As SpawnStageFighter, the fighter kept on `team` (the record's keep-team flag) in place of its
// kind's team, with no spawn value.
GuestAddr SpawnTeamFighter(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z,
                           uint8_t level, uint8_t team, uint16_t controller);

// The fighter's current action (its slot 7) and whether it is the idle action.
int32_t CurrentAction(Guest g, GuestAddr fighter);
bool FighterIdle(Guest g, GuestAddr fighter);
// Start action n: BeginAction, then the fighter's slot 9 with n; cleared: BeginAction, the motion
// and the crouch flag cleared, then slot 9.
void StartFighterAction(Guest g, GuestAddr fighter, int32_t action);
void StartFighterActionCleared(Guest g, GuestAddr fighter, int32_t action);

// The fighter of the principal slot word `role_index` (0 .. 4), 0 when none (or the word names no
// fighter slot).
GuestAddr PrincipalFighter(Guest g, GuestAddr stage, uint32_t role_index);
// The player byte of fighter slot `slot` (negative: no player).
int8_t PlayerByte(Guest g, int32_t slot);

// --- Upkeep of the first principal fighter -------------------------------------------------------

// Per type: the fighter slot the reset asks for its action 105, and whether the fighter leaves the
// play area's hold (+240).
struct PrincipalUpkeepRow {
  uint32_t actionSlot;
  bool leaveArea;
};
// While a controller drives the first principal fighter its gauge A stays full; unplayed and
// without a controller it is reset and gets a kind-2 controller.
void RunPrincipalUpkeep(Guest g, GuestAddr stage, const PrincipalUpkeepRow& row);
// The types that keep it: type 0 starts action 105 outright and keeps the play area's hold; types
// 1 and 2 ask for it and let the fighter leave the area.
inline constexpr PrincipalUpkeepRow kType00Upkeep{.actionSlot = Fighter::kSlotStartAction,
                                                  .leaveArea = false};
inline constexpr PrincipalUpkeepRow kType01Upkeep{.actionSlot = Fighter::kSlotRequestAction,
                                                  .leaveArea = true};
inline constexpr PrincipalUpkeepRow kType02Upkeep{.actionSlot = Fighter::kSlotRequestAction,
                                                  .leaveArea = true};

}  // namespace qf
