// The small operations that the two sprite intermediates (SpriteAttackObject, SpriteBAttackObject)
// share, on the sprite member at +420 (the base SpriteObject of either sprite layout): starting an
// animation, reading its state, stopping its loop. No class table is known to place them; they
// are called by name. The facing query, the re-arm test, the base rotation and the frame
// alignment are AttackObject's, SpriteAttackObject's and the classes' (attack_object.h,
// attack_methods.h). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/sprites/sprite_object.h"
#include "rex/ppc/guest.h"
#include "world/attacks/attack_object.h"

namespace qf::sprite_ops {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kSpriteAt = offsetof(SpriteAttackObject, sprite);
static_assert(kSpriteAt == offsetof(SpriteBAttackObject, sprite));

// A sprite routine handed the member and an animation.
struct AnimationCall {
  void (*call)(Guest, GuestAddr, int32_t);
};
inline constexpr AnimationCall kAnimationCalls[] = {
    {&SpriteObjectPlayAnimation},     // PlayAnimation: starts it unless it is the current one
    {&SpriteObjectRestartAnimation},  // RestartAnimation: from frame 0 even when current
};
template <const auto& Rows, size_t I>
struct AnimationCallRow {
  static void Run(Guest g, GuestAddr object, int32_t animation) {
    Rows[I].call(g, object + kSpriteAt, animation);
  }
};

// A field of the member's SpriteObject, read as a word or a byte.
struct StateField {
  uint16_t offset;
};
inline constexpr StateField kWordFields[] = {
    {offsetof(SpriteObject, animation)},  // GetAnimation
    {offsetof(SpriteObject, page)},       // GetPage
};
inline constexpr StateField kByteFields[] = {
    {offsetof(SpriteObject, finished)},  // IsAnimationFinished
    {offsetof(SpriteObject, hold)},      // IsAnimationHeld
    {offsetof(SpriteObject, entered)},   // HasFrameAdvanced
};
template <const auto& Rows, size_t I>
struct WordFieldRow {
  static uint32_t Run(Guest g, GuestAddr object) {
    return g.u32(object + kSpriteAt + Rows[I].offset);
  }
};
template <const auto& Rows, size_t I>
struct ByteFieldRow {
  static uint8_t Run(Guest g, GuestAddr object) {
    return g.u8(object + kSpriteAt + Rows[I].offset);
  }
};

// SpriteAttackObject::PlayAnimation .. HasFrameAdvanced (the same for SpriteBAttackObject).
inline constexpr auto& PlayAnimation = AnimationCallRow<kAnimationCalls, 0>::Run;
inline constexpr auto& RestartAnimation = AnimationCallRow<kAnimationCalls, 1>::Run;
inline constexpr auto& GetAnimation = WordFieldRow<kWordFields, 0>::Run;
inline constexpr auto& GetPage = WordFieldRow<kWordFields, 1>::Run;
inline constexpr auto& IsAnimationFinished = ByteFieldRow<kByteFields, 0>::Run;
inline constexpr auto& IsAnimationHeld = ByteFieldRow<kByteFields, 1>::Run;
inline constexpr auto& HasFrameAdvanced = ByteFieldRow<kByteFields, 2>::Run;
// The loop byte cleared: the running animation stops on its last frame and finishes.
void StopLooping(Guest g, GuestAddr object);

}  // namespace qf::sprite_ops
