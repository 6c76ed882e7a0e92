// The animation data of a fighter kind, game-image data reached through the fighter's word +992
// (the address of the kind's FrameBoxTable: its AnimationEntry array and its box shape sets), and
// the frame speed of the base update.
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

// What a fighter's +992 points at (image data, 8 bytes): the kind's animations and the box shape
// sets their frames name.
struct FrameBoxTable {
  be<uint32_t> animations;  // AnimationEntry array, indexed by animation number
  be<uint32_t> shapeSets;   // u32 array of BoxShapeSet addresses (0: no set)
};
static_assert(offsetof(FrameBoxTable, shapeSets) == 4);
static_assert(sizeof(FrameBoxTable) == 8);

// The boxes of one frame slot, one element array per box list (FrameBox elements, 10 bytes each).
// Image data, 40 bytes.
struct BoxShapeSet {
  struct List {
    be<uint32_t> elements;
    be<uint32_t> count;  // unsigned
  };
  be<uint32_t> attributes;  // 12-byte HitAttributes block of the list-1 and list-2 boxes
  be<uint32_t> word4;
  List lists[4];  // box lists 1 .. 4
};
static_assert(offsetof(BoxShapeSet, lists) == 8);
static_assert(sizeof(BoxShapeSet) == 40);

// One frame of a fighter animation (the fighters' FrameRecord, also FrameBoxEntry; the sprites'
// own FrameRecord is another record), indexed by the sprite's frame index (fighter +604). Up to
// three box slots: slot i uses shape set 3 * shape_sets[i] + i of the kind's table, placed at its
// offset from the fighter.
struct FighterFrameRecord {
  static constexpr uint8_t kHitActive = 0x10;     // in the OR of the three flag bytes
  static constexpr uint8_t kSlotFlipBits = 0x03;  // of a flag byte: XORed over the facing
  static constexpr uint32_t kSlots = 3;

  be<uint16_t> shapeSets[kSlots];  // +0, +2, +4
  uint8_t unused6[2];
  be<int16_t> slotOffsets[kSlots][2];  // +8 + 4i: x, y of slot i
  uint8_t flagBytes[kSlots];           // +20 .. +22: flag byte of slot i
  uint8_t unused23;
  // +24: the fighter's frame flags (low byte); bits 5 .. 8 are the four timer flags of the
  // frame's list-1 and list-2 boxes.
  be<uint16_t> frameFlags;
  uint8_t boxes26[4];
  be<uint16_t> sounds[3];  // +30, +32, +34: played when the frame is entered; 0 none
  int8_t forwardStep;      // +36: whole units along the facing
  uint8_t boxes37[2];
  int8_t verticalStep;  // +39: whole units of y
  uint8_t boxes40[2];
};
static_assert(offsetof(FighterFrameRecord, slotOffsets) == 8);
static_assert(offsetof(FighterFrameRecord, flagBytes) == 20);
static_assert(offsetof(FighterFrameRecord, frameFlags) == 24);
static_assert(offsetof(FighterFrameRecord, sounds) == 30);
static_assert(offsetof(FighterFrameRecord, forwardStep) == 36);
static_assert(offsetof(FighterFrameRecord, verticalStep) == 39);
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
