// The commands many stage types' interpreters share: the turn once idle, the growth and dissolve
// sequences and the effects they grow, the strike-down of a held fighter, the messages by role, the
// later types' actions 3 and 4, the hover and the effect burst, the role-3 companion that moves
// with its fighter, and the place by slot row. Guest main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rex/ppc/guest.h"
#include "stages/shape/slot_command_interpreter.h"
#include "stages/shape/stage_fighters.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The turn toward B once the fighter stands idle (its slot 115 with B), then finish to `next`;
// until then the command stays.
int32_t TurnToParameterWhenIdle(Guest g, const SlotCommandCall& c, int32_t next);

// The growth sequence of a fighter's last effect, one call per tick with B its progress from 0:
// action 70 and sound 486 at the start, action 0 once B is above 767, B + 4 below 128, + 2 below
// 384, then + (B - 368) / 8; the effects across the fighter (level B / 32, at most 3, 0 from 384
// on) and a growing EffectC19 on the fighter's draw layer (+ 2, - 2 on odd frames), sound 487 at
// 384. Once B passes 1023 the fighter is finished and the command becomes `end`. The effect's
// scale words follow B up to 128; then, up to 384, the first keeps following B and the second
// stays 128 (`steadyBoth`: both stay 128). Answers the command word.
int32_t RunGrowthSequence(Guest g, const SlotCommandCall& c, int32_t end, bool steadyBoth = false);

// The object `held` out of the hit passes (every box list off, gauge A 0), and an attack object
// without owner at its feet just behind it (its x, depth less 1, its scale, display 1, sprite 2,
// half 64). Answers the attack object, or 0.
GuestAddr DropOutWithAttackAtFeet(Guest g, GuestAddr held);
// The fighter `held` struck down: DropOutWithAttackAtFeet; a new object takes team 0, every box
// list and the hit slot of `hitter`.
void StrikeDownHeld(Guest g, GuestAddr hitter, GuestAddr held);

// A growing EffectC19 on the fighter, built from a transform record of `extent` at the high
// coordinate with no offset; 0 when none could be made.
GuestAddr CreateGrowingEffect(Guest g, GuestAddr fighter, int32_t extent);

// A fighter's dissolve, one call per tick with B counting ticks from 0: the effects across the
// fighter at level B / `levelStep` (at most 3, 0 past 224), action 0 past 384, B growing by
// (B - 224) / 8 more a tick past 224; a growing EffectC19 on the fighter's draw layer (+ 2 on odd
// frames, - 2 on even ones) whose scale words are 512 - B and 2 B. Once B reaches 512 the fighter
// is finished and the command becomes `parked` (that tick still spawns). The command stays.
int32_t RunDissolveSequence(Guest g, const SlotCommandCall& c, int32_t levelStep, int32_t parked);

// The messages a command pushes by the slot's role (the window idle and the slot's player byte not
// negative): the ids of the role's row, or `others` for a role without one.
struct RoleMessagesRow {
  uint32_t role;
  std::array<uint32_t, 3> ids;
};
void PushRoleMessages(Guest g, const SlotCommandCall& c, std::span<const RoleMessagesRow> rows,
                      std::span<const uint32_t> others);

// Command 3's action of the later types: the command finished (A = 1), and a fighter in action 1
// begins action 3 with its byte +249 cleared and its command byte 2. Answers 1.
int32_t StartAction3FromAction1(Guest g, const SlotCommandCall& c);

// Command 4's action of the later types: into action 4 with the fighter's step hook; once action
// 4's step reports done, action 1 with command byte 1 and the command finished (1).
int32_t RunAction4UntilDone(Guest g, const SlotCommandCall& c);

// The hover of the later types, one call per tick: the y speed takes the pull and y the speed; the
// pull turns round once the speed is 0.25 either way. The effects across the fighter (selector 1):
// count 1 while B is above 0, 0 at 0, and below 0 count 0 only on the frames whose count has a
// bit of 0x18 set. The command stays.
int32_t RunHover(Guest g, const SlotCommandCall& c);

// The effect burst around the fighter, one call per tick with B its countdown: level 3 while B is
// above 127, else B / 32 toward zero; B - 1 stored, and the command finished (A = 1) once it is 0
// or below. Answers the command word.
int32_t RunEffectBurst(Guest g, const SlotCommandCall& c);

// The fighter a slot command's role-3 call also moves: the fighter of kCompanionSlot (the kind-6
// companion of role 3's principal character). 0 for any other role, or when that slot is empty
// (logged once).
inline constexpr uint32_t kCompanionRole = 3;
GuestAddr RoleCompanion(Guest g, const SlotCommandCall& c);

// The stance copy: the fighter's s16 +48 takes its +50, for the role-3 companion too.
void ResetStanceWithCompanion(Guest g, const SlotCommandCall& c);

// A command's place by fighter slot, around the scroll window's target centre: x = centre + dx,
// the depth z, the command word afterwards, and what the fighter starts first (action -1: none;
// facing -1: kept).
struct SlotPlaceRow {
  uint8_t slot;
  int32_t dx, z;
  int32_t next;
  int16_t action;
  int8_t facing;
};
// The row of the call's slot, placed (A = the row's next); a slot without a row is not moved and
// the command finishes (A = 1; logged once). The role-3 companion then takes the fighter's x and
// z. Answers the command word.
int32_t PlaceBySlotRow(Guest g, const SlotCommandCall& c, std::span<const SlotPlaceRow> rows);

}  // namespace qf
