/*
 * Answers small questions about an attack object and its sprite, and can clear that sprite's loop
 * byte, the one write made here.
 */
#include "quillfang_pch.h"

#include "world/attacks/sprite_operations.h"

#include "world/attacks/step_blocks.h"

namespace qf {

void sprite_ops::StopLooping(Guest g, GuestAddr object) {
  g.ref<SpriteObject>(object + kSpriteAt).loop = 0;
}

uint8_t AttackObject::IsFacingLeft(Guest g, GuestAddr object) {
  return g.ref<GameObject>(object).body.facing != 0 ? 1 : 0;
}

// Animation and frame are read from the sprite, so the answer follows its current picture.
uint8_t AttackObject::FrameRearmsHits(Guest g, GuestAddr data, GuestAddr sprite) {
  const SpriteObject& s = g.ref<SpriteObject>(sprite);
  return attack_steps::FrameRearms(g, data, s.animation, s.frame) ? 1 : 0;
}

float SpriteAttackObject::GetSpriteRotation(Guest, GuestAddr) {
  return 0.0f;
}

}  // namespace qf
