// Image values that the display effects read (the fade-spin and burst members, the bar, ribbon,
// trail and dot builders, the countdown fades), for the words no other module names. Words that
// other modules read too keep the name they have there. Values come with the image.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::display_effects {

using rex::GuestAddr;

// Floats. (A spark's base speed and speed range is the pooled word kBannerLabelGapMode1 of the
// number layouts.)
inline constexpr GuestAddr kSparkSpacing = 0x820123B8;  // a spark's angle spacing and jitter base
inline constexpr GuestAddr kSparkSpeedDecay = 0x820123BC;  // a spark's speed factor per step
inline constexpr GuestAddr kBarCapLength = 0x82012380;     // the bar's cap length per unit of scale
inline constexpr GuestAddr kRibbonSegment = 0x8201237C;    // the ribbon's step per cross-section
// The ribbon's half-width cap and second-edge angle offset; the trail's second-edge angle offset.
inline constexpr GuestAddr kFloat82012378 = 0x82012378;
inline constexpr GuestAddr kParticleShrinkStep =
    0x8200F344;  // a particle's shrinking step; a flat strip's fade per count
inline constexpr GuestAddr kParticleSizeFactor = 0x820123A4;  // a particle's size per frame
inline constexpr GuestAddr kCentreScaleFactor = 0x820123A8;   // the burst centre's scale per frame
inline constexpr GuestAddr kParticleStretchScale = 0x82012394;  // every fourth particle's y scale
inline constexpr GuestAddr kParticleScale = 0x82012398;         // the other particles' scale
inline constexpr GuestAddr kTrailAngleFactor = 0x8200E840;      // on the trail's segment angle
inline constexpr GuestAddr kDotStepBack = 0x820131E8;  // a dot step where the coordinate falls

// Tables and limits.
inline constexpr GuestAddr kBarStripCells = 0x829ABA98;    // the bar's body cell, then its cap cell
inline constexpr GuestAddr kTrailStyleCells = 0x829AB3F8;  // the ribbon's and the trail's styles
inline constexpr GuestAddr kBurstIndexLimit = 0x82013C50;  // s32: DisplayObject20's last index
inline constexpr GuestAddr kBurstAnimationTable = 0x82013C58;  // DisplayObject21's animations
// The small glow cell: the burst particles' sprite, the default ribbon cell, and the picture of
// DisplayObject16 and DisplayObject17.
inline constexpr GuestAddr kGlowCell = 0x829ABA58;
inline constexpr GuestAddr kFadeSpinCellA = 0x829AD8D8;  // DisplayObject44 with selector 0
inline constexpr GuestAddr kFadeSpinCellB = 0x829AD918;  // DisplayObject44 otherwise

}  // namespace qf::display_effects
