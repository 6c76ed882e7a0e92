// Target searches over the game state's 32 fighter slots: the nearest fighter of another team,
// a random one of another team inside the play area's x ranges, and the nearest of the three
// player slots. All three skip a fighter already out of play (gauge A negative in an action of
// 96 .. 159) and every fighter without a team. Declared here, below the fighters; the bodies read
// the fighters and live with them (world/fighters/opponent_search.cpp). Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The distance a candidate must beat: a fighter at this distance or more is never chosen.
inline constexpr int32_t kSearchDistanceLimit = rex::ppc::Fixed16(32766);

// |dx| + |dy| + |dz| over the two positions, in 32-bit wrap-around arithmetic.
int32_t FighterDistance(Guest g, GuestAddr a, GuestAddr b);
// The nearest fighter of another team, the lower slot on a tie; 0 when there is none.
QF_ROUTINE(0x82440FF0, GuestAddr, FindNearestOpponent, GuestAddr searcher);
// A fighter of another team inside the first x range (and the visible window unless the
// searcher's byte +240 is set), drawn like RandomBelow; 0 without a draw when there is none.
QF_ROUTINE(0x824410D0, GuestAddr, PickRandomOpponentInView, GuestAddr searcher);
// The nearest fighter of player slots 0 .. 2 whatever its team, other than the searcher, leaving
// out slots whose per-slot byte has bit 7 set; 0 when there is none.
QF_ROUTINE(0x82441218, GuestAddr, FindNearestPlayerFighter, GuestAddr searcher);

}  // namespace qf
