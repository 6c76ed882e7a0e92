// The draw methods (slot 1) of the attack objects and launchers: each frame they place their
// sprite and display members on the screen from the object (view position and scale, mirror flag,
// the sort word z - the draw layer), let each member prepare itself, and register what is drawn
// this frame. Both members are prepared every frame, whatever the display mode, so a change of
// mode shows on the next frame. Reached only through the classes' tables. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The sprite's own slot that prepares it for drawing (the fighters' kSpriteSlotPrepareDraw).
inline constexpr uint32_t kAttackSpritePrepareSlot = 6;
// Image floats of the draws (the others are addr::kPortionScale, addr::kFloat82000E7C,
// display_build::kHalfScale, kAttackAngleFactor and comp::kStartCompositeX).
inline constexpr GuestAddr kLauncher03DisplayScale = 0x8201051C;
// The display scale factor of the twin of DrawAttackSpriteAndDisplay948: no image word is known
// for it, so the member is drawn at its view scale.
inline constexpr float kTwinDisplayScale = 1.0f;

// The sprite at +420 alone, its view scale times the object's scale in display mode 1; the
// launchers' forms tint it with the scene colour and one also scales it by its float +960.
struct SpriteDraw {
  GuestAddr address;
  bool sceneColour;
  uint16_t scaleFloatAt;  // 0: none
};
inline constexpr SpriteDraw kSpriteDraws[] = {
    {0x82458580, false, 0},   // DrawAttackSprite
    {0x82459788, true, 960},  // LauncherObject05::Draw
    {0x824598E0, true, 0},    // LauncherObject06::Draw
};
void DrawSpriteOnly(Guest g, GuestAddr object, const SpriteDraw& row);
template <const auto& Rows, size_t I>
struct SpriteDrawRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) { DrawSpriteOnly(g, object, Rows[I]); }
};

// A display member and the sprite at +420 at one position: the display scaled by a factor, the
// sprite by the unscaled view scale times addr::kFloat82000E7C; mode 1 registers the sprite, the
// other modes the display member.
struct TwoMemberDraw {
  GuestAddr address;
  uint16_t displayAt;
  GuestAddr factor;  // 0: kTwinDisplayScale
};
inline constexpr TwoMemberDraw kTwoMemberDraws[] = {
    {0x824593A0, 948, 0},                        // DrawAttackSpriteAndDisplay948Twin
    {0x824594F0, 948, 0x82000E8C},               // DrawAttackSpriteAndDisplay948
    {0x82459640, 960, kLauncher03DisplayScale},  // LauncherObject03::Draw
};
void DrawSpriteAndDisplay(Guest g, GuestAddr object, const TwoMemberDraw& row);
template <const auto& Rows, size_t I>
struct TwoMemberDrawRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) { DrawSpriteAndDisplay(g, object, Rows[I]); }
};

// The beams: follow the owner, the display member at +448 always, the rotated sprite at +952 in
// mode 1 as well, sized for one call from +52 x (+64 + 32) / 256 and turned by +896.
struct BeamDraw {
  GuestAddr address;  // 0: none known
  bool turn;          // the rotation +896 computed afresh from +74 and the facing
  bool follow;        // placed at its owner's position plus the offset +932 first
  uint32_t sprite;    // the rotated sprite's offset
};
inline constexpr BeamDraw kBeamDraws[] = {
    {.address = 0x8245BCC0, .turn = true, .follow = true, .sprite = 952},   // AttackObject07::Draw
    {.address = 0x8245C458, .turn = false, .follow = true, .sprite = 952},  // AttackObject09::Draw
    {.address = 0, .turn = false, .follow = false, .sprite = 916},          // AttackObject11::Draw
};
void DrawBeam(Guest g, GuestAddr object, const BeamDraw& row);

QF_ROW_ROUTINE(DrawAttackSprite, SpriteDrawRow, kSpriteDraws, 0);
QF_ROW_ROUTINE(DrawAttackSpriteAndDisplay948Twin, TwoMemberDrawRow, kTwoMemberDraws, 0);
QF_ROW_ROUTINE(DrawAttackSpriteAndDisplay948, TwoMemberDrawRow, kTwoMemberDraws, 1);
// The display member answered by slot 17 (asked afresh for each use), its mirror flag by slot 19
// and the sprite's by slot 20; no display scale factor.
QF_ROUTINE(0x82459EE8, void, DrawAttackSpriteAndDisplayMember, GuestAddr object);

}  // namespace qf
