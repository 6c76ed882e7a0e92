// Pooled words of the image that the dialog pages read. Each has one name, where its first reader
// put it; the dialog reads them in these roles:
//   addr::kCoordHigh             every colour component (c)
//   addr::kCoordLow              body line offset, the Vec2 default
//   addr::kScreenCentreY         base of every body line
//   addr::kHalf                  line width to the suffix; g and b of a highlighted row
//   addr::kStateC                r, g, b of a dimmed row
//   comp::kBlurRectNear          added to the scaled line height (row gap)
//   addr::kKernelFactor          first row and column gaps, by pitch
//   addr::kFloat82000B68         name column of layout A
//   kGlowCoefficientD            icon column factor of layout A
//   kFullColour                  Vec4 of icons and markers
//   addr::kFloat82000E7C         columns a console row skips
//   comp::kStartCompositeX       rise of member lines on pages 2 and 3, by line height
//   addr::kProfilerDisplayScale  shift of the second slot row
//   kGroupedNumberFormat         one integer of the settings page
//   addr::kOverlayDots           one unit of the animated suffix
#pragma once

#include "core/composition/composition_area.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/sprites/sprite_object_a.h"
#include "core/text/overlays.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"
