// The repel burst: paid from gauge B in a few actions, it pushes near opponents (and a kind-56
// opponent's parts) away with a push that fades with distance, pushes the fighter off an edge of
// the x range it stands near, and starts its effect, sound and broadcast.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;
using rex::ppc::Fixed16;

// Floats of the game image the burst reads.
inline constexpr GuestAddr kRepelPushScale = 0x82011B2C;  // k1: distance scale of the push fade
inline constexpr GuestAddr kRepelEdgeScale = 0x82011B28;  // k2: distance scale of the edge fade
inline constexpr GuestAddr kRepelFadeB = 0x82011B30;      // b of the fade

inline constexpr int32_t kRepelReach = Fixed16(180);      // farther opponents are not pushed
inline constexpr int32_t kRepelFullReach = Fixed16(140);  // nearer ones get the full push
inline constexpr int32_t kRepelFullPush = Fixed16(16);
inline constexpr int8_t kRepelCooldownFrames = 30;
inline constexpr int32_t kRepelSound = 1068;
inline constexpr int32_t kRepelBroadcastCount = 20;

// The fade of distance t (16.16) with scale k: u = t x k in single steps, then
// (a - u) x b + u x c fused and truncated to an integer (a and c the image's 1.0 and 0.0 words).
int32_t RepelFade(Guest g, int32_t t, float k);

}  // namespace qf
