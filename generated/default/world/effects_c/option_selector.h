// The option selector over a fighter (EffectC31, world/effects/effect_object.h): it grows open
// over its owner, pulses while open, moves its cursor with the owner's direction bits and closes
// on confirm or cancel, leaving the result in the owner's +78 and +235 for the fighter code.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_object.h"
#include "world/effects_c/effect_c_frame.h"

namespace qf::option_selector {

using rex::GuestAddr;

// +44, the menu state.
enum State : int32_t { kOpening = 0, kOpen = 1, kClosing = 2 };
// Opening and closing change both scale factors by this much a frame; open, they pulse against
// each other around 256 with this phase step (a 32-frame period).
inline constexpr int32_t kScaleStep = 16;
inline constexpr int32_t kFullScale = 256;
inline constexpr int16_t kPulseStep = 32;
inline constexpr int32_t kPulseHalfTurn = 512;
inline constexpr int32_t kPulseDivisor = 1024;
// The owner's actions 96 .. 159 (its reactions) close the menu.
inline constexpr int32_t kFirstReaction = 96;
inline constexpr int32_t kPastReactions = 160;
// The owner's second input word: next, previous, confirm, cancel.
inline constexpr uint32_t kNextBits = 0x0A;
inline constexpr uint32_t kPreviousBits = 0x05;
inline constexpr uint32_t kConfirmBits = 0x2F00;
inline constexpr uint32_t kCancelBits = 0x1000;
// Sounds (RequestSoundById): a cursor move, confirm, confirm of an entry that cannot be taken (in
// sets above 0), cancel.
inline constexpr int32_t kMoveSound = 0;
inline constexpr int32_t kConfirmSound = 338;
inline constexpr int32_t kRefusedSound = 339;
inline constexpr int32_t kCancelSound = 334;
// The owner's +235 on confirm (set 0, sets above 0) and on cancel or a closing stage event.
inline constexpr uint8_t kPickedInSet0 = 53;
inline constexpr uint8_t kPicked = 54;
inline constexpr uint8_t kCancelled = 255;
// The menu floats 40.0 above the owner plus its offset (+24 .. +32).
inline constexpr int32_t kLift = rex::ppc::Fixed16(40);
inline constexpr int16_t kLayerAbove = 4;
// The sprites' data in main-pack block 1: the frame and the third sprite fixed, the entry
// sprite the selected entry's.
inline constexpr uint32_t kSpriteBlock = 1;
inline constexpr int32_t kFrameAnimation = 79;
inline constexpr int32_t kFramePage = 5;
inline constexpr int32_t kThirdAnimation = 99;
inline constexpr int32_t kThirdPage = 0;

using enum effect_c::Piece;
// EffectC31::Destruct: the sprites from +1796 down to +740, the display member, the handle.
inline constexpr effect_c::Teardown kTeardown = {EffectC31::DestructAddress,
                                                 5,
                                                 {{{kDestroySprite, 1796},
                                                   {kDestroySprite, 1268},
                                                   {kDestroySprite, 740},
                                                   {kDestroyGraphics, 404},
                                                   {kDropHandle, 388}}}};
static_assert(offsetof(EffectC31, sprites) == 740 && sizeof(SpriteObjectA) == 528);
static_assert(offsetof(EffectC31, display) == 404 && offsetof(EffectC31, owner) == 388);

}  // namespace qf::option_selector

namespace qf {
inline constexpr DeletingDestructorOf kOptionSelectorDeletingDestructors[] = {
    {EffectC31::kDeletingDestructorAddress, &EffectC31::Destruct},
};
}  // namespace qf
