// Pooled float words of the image that the dialog pages read, under the dialog's roles. Each is
// named once where its first reader put it; these are only aliases.
#pragma once

#include "core/composition/composition_area.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/sprites/sprite_object_a.h"
#include "core/text/overlays.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"

namespace qf::dialog {

inline constexpr GuestAddr kColour = addr::kCoordHigh;        // every colour component, c
inline constexpr GuestAddr kMessageOffset = addr::kCoordLow;  // body line offset, Vec2 default
inline constexpr GuestAddr kBodyBase = addr::kScreenCentreY;  // base of every body line
inline constexpr GuestAddr kSuffixFactor = addr::kHalf;       // line width to the suffix
inline constexpr GuestAddr kHighlight = addr::kHalf;          // g and b of a highlighted row
inline constexpr GuestAddr kDimmed = gfx::kStateC;            // r, g, b of a dimmed row
inline constexpr GuestAddr kRowGap = comp::kBlurRectNear;     // added to the scaled line height
inline constexpr GuestAddr kListStart = addr::kKernelFactor;  // first row and column gaps, by pitch
inline constexpr GuestAddr kLayoutANameX = addr::kFloat82000B68;
inline constexpr GuestAddr kLayoutAIconFactor = kGlowCoefficientD;
inline constexpr GuestAddr kIconColour = kFullColour;                 // Vec4 of icons and markers
inline constexpr GuestAddr kSkipColumns = comp::kStartSigma;          // columns a console row skips
inline constexpr GuestAddr kMemberLineRise = comp::kStartCompositeX;  // pages 2/3, by line height
inline constexpr GuestAddr kSecondRowShift = addr::kProfilerDisplayScale;  // slot rows
inline constexpr GuestAddr kSettingsNumberFormat = kGroupedNumberFormat;   // one integer
inline constexpr GuestAddr kSuffix = addr::kOverlayDots;  // one unit of the animated suffix

}  // namespace qf::dialog
