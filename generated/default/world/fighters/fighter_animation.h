// The animation data of a fighter kind, game-image data reached through the fighter's word +992
// (the address of a word holding the address of the kind's AnimationEntry array), and the frame
// speed of the base update.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// One animation of a kind, indexed by the animation number of the fighter's slot 244.
struct AnimationEntry {
  be<uint32_t> frames;  // the animation's FighterFrameRecord array, 0: no frame data
  be<uint32_t> word4;
};
static_assert(sizeof(AnimationEntry) == 8);

// One frame of a fighter animation (the fighters' FrameRecord; the sprites' own FrameRecord is
// another record), indexed by the sprite's frame index (fighter +604). The bytes before
// +20 and after +39 describe the frame's collision boxes.
struct FighterFrameRecord {
  static constexpr uint8_t kHitActive = 0x10;  // in the OR of the three flag bytes

  uint8_t boxes0[20];
  uint8_t flag_bytes[3];  // +20 .. +22
  uint8_t unused23;
  be<uint16_t> frame_flags;  // +24: the fighter's frame flags (low byte)
  uint8_t boxes26[4];
  be<uint16_t> sounds[3];  // +30, +32, +34: played when the frame is entered; 0 none
  int8_t forward_step;     // +36: whole units along the facing
  uint8_t boxes37[2];
  int8_t vertical_step;  // +39: whole units of y
  uint8_t boxes40[2];
};
static_assert(offsetof(FighterFrameRecord, flag_bytes) == 20);
static_assert(offsetof(FighterFrameRecord, frame_flags) == 24);
static_assert(offsetof(FighterFrameRecord, sounds) == 30);
static_assert(offsetof(FighterFrameRecord, forward_step) == 36);
static_assert(offsetof(FighterFrameRecord, vertical_step) == 39);
static_assert(sizeof(FighterFrameRecord) == 42);

// Frame flags a step takes when its animation has no frame data: above or at the body word.
inline constexpr uint8_t kFrameFlagsBelowBody = 0x18;
inline constexpr uint8_t kFrameFlagsAtBody = 0x07;

// Animation speed in 1/32 steps per update (32: one step): 32 during a stage event, else from the
// speed stat (+230), 32 .. 157.
QF_ROUTINE(0x82440960, int32_t, ComputeFighterFrameSpeed, GuestAddr fighter);
// Which of the five gauge C effects a draining gauge of `gauge_c` (below 0) creates: 3 for -64
// and below, 4, 5, 6 for the next steps of 16, 7 for -15 .. -1.
uint32_t GaugeCEffectNumber(int16_t gauge_c);

}  // namespace qf
