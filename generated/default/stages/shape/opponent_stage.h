// What stage types 54 and 58 share around the kind-52 opponent of fighter slot 7: the slot
// commands both interpreters carry out (under their own numbers; type 52's carries out five of
// them too), the event spawners' wait on slot 7, and the script pieces that bring the opponent on
// and hand it over to play. Guest main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/stage_type_shape.h"

namespace qf::opponent {

inline constexpr uint32_t kSlot = 7;   // the opponent's fighter slot
inline constexpr uint32_t kKind = 52;  // its fighter kind
inline constexpr uint16_t kController = 43;
inline constexpr int32_t kEventCentre = rex::ppc::Fixed16(780);  // the first event's window centre
inline constexpr int32_t kIdle = stage_fighter::kIdleAction;

// --- Slot commands ------------------------------------------------------------------------------

// The turn toward B once the fighter stands idle (its slot 115 with B), then 1.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c);
// Into action 4 (counters cleared where `cleared`) and the fighter's step hook (slot 253); once it
// stands in action 4 and its slot 11 answers a non-zero byte, action 1 and the command finishes.
int32_t StepIntoAction4(Guest g, const SlotCommandCall& c, bool cleared);
// The idle action for slot 0's role (0), action 1 for the others, counters cleared; finishes.
int32_t StandOrIdle(Guest g, const SlotCommandCall& c);
// The walk right at 1.25 per frame (action 2, counters cleared), started once; the command stays.
int32_t WalkRight(Guest g, const SlotCommandCall& c);
// The stance copy (+48 takes +50), for the role-3 companion too; finishes.
int32_t ResetStance(Guest g, const SlotCommandCall& c);
// Nothing but the command finished (1).
int32_t Finish(Guest g, const SlotCommandCall& c);

// A command's place by fighter slot (x = centre + dx, z) and what follows it: the command word
// afterwards and the action the fighter starts (-1: none), with the facing byte set to 1 after
// that action unless the row keeps the facing.
struct PlaceRow {
  uint8_t slot;
  int32_t dx, z;
  int32_t next;
  int16_t action;
  bool keepFacing = false;
};
// The command word 1 first, BeginAction where `begin_first` (the row's action is then only the
// fighter's slot 9), the row of the slot placed (a slot without a row stays where it is and
// finishes), then the role-3 companion takes the fighter's x and z. Answers the command word.
int32_t PlaceBySlot(Guest g, const SlotCommandCall& c, std::span<const PlaceRow> rows,
                    bool begin_first);

// A walk target by fighter slot (x = centre + dx, z).
struct WalkTargetRow {
  uint8_t slot;
  int32_t dx, z;
};
// The fighter's slot 117 with the slot's target; on arrival (0) B = the centre and command 2
// follows, else the command stays. A slot without a target makes no walk call: the fighter stays
// where it is and the command finishes (logged once).
int32_t WalkToTarget(Guest g, const SlotCommandCall& c, std::span<const WalkTargetRow> rows);

// --- Spawners -----------------------------------------------------------------------------------

// The phases that wait for the opponent to leave: non-zero while slot 7 holds a fighter.
uint32_t WhileOpponentPresent(Guest g, GuestAddr stage);

// --- Scripts ------------------------------------------------------------------------------------

// The stage's fader has reached its colour.
bool FaderDone(Guest g, GuestAddr stage);
// Command `a` for each slot in turn.
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a);
// The colour factor (+1788) of the fighter of `slot`, when it is there.
void SetColourFactor(Guest g, uint32_t slot, float v);
// The colour-factor ramp at countdown n: the image's 1.0 - n x the ramp step (0x82014150), one
// rounding.
float ColourRamp(Guest g, int32_t n);
// The opponent's spawn: kind 52 in slot 7 at (x, 0) with controller 43 and `level` in the record's
// byte +6. Answers the fighter or 0.
GuestAddr SpawnOpponent(Guest g, int32_t x, uint8_t level);
// The opponent's hand-over to play: it leaves the play area's ranges for the second one, gets its
// attached display, the first x range becomes the scroll centre -/+ 320.0 and track 19 starts.
void HandOverOpponent(Guest g, GuestAddr opponent);
// The music fade of a countdown the step loaded: while n is above 0, n - 1 and the music at the
// new n times the step (the image float at `step`, the level per pass unless named). True once it
// has run out (or already had).
bool FadeMusicToZero(Guest g, be<int32_t>& n, GuestAddr step = kStageMusicLevelPerPass);
// The fighter of slot 7 standing idle (false without one).
bool OpponentIdle(Guest g);

}  // namespace qf::opponent
