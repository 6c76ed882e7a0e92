// The fades a stage's scripts run: the music fade out and in one pass per tick, the fade level by a
// count, and the shift of SceneWork's colour floats between two sets of image floats. Guest main
// thread only.
#pragma once

#include <cstdint>
#include <span>

#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The music level per pass of the scripts' fades (an image float).
inline constexpr GuestAddr kStageMusicLevelPerPass = 0x82328978;
// The closing fades' alpha step per countdown frame (an image float; type 2's closing steps its
// alpha by it, type 15's closing fades the music by it).
inline constexpr GuestAddr kStageAlphaPerFrame = 0x8201407C;

// The scripts' music fade, one pass per tick: while the countdown n is above 0, the music level
// n times the level per pass (the image float at `per_pass`), then n - 1 stored. True once it has
// run out (the new n is 0 or below, or it already was).
bool FadeStageMusic(Guest g, be<int32_t>& countdown, GuestAddr per_pass = kStageMusicLevelPerPass);

// The scripts' music fade-in, one pass per tick: while the countdown n is below `until`, the
// music level n times the level per pass, then n + 1 stored (nothing else runs in such a tick).
// True once n has reached `until`.
bool RaiseStageMusic(Guest g, be<int32_t>& countdown, int32_t until);

// The scripts' fades by a count: 1.0 less n times the image's fade step (its float at 0x82014150),
// in one rounding (the negated fused multiply-subtract).
float FadeAtCount(Guest g, int32_t n);

// --- Scene colours -------------------------------------------------------------------------------

// One SceneWork colour float a stage shifts: its byte offset, its start in display mode 1 and in
// the other modes, and its end (image float addresses).
struct SceneColourShiftRow {
  uint32_t offset;
  GuestAddr mode1From, otherFrom, to;
};
// Each row's float set to start x (1 - t) + end x t, in row order.
void ShiftSceneColours(Guest g, std::span<const SceneColourShiftRow> rows, float t);

}  // namespace qf
