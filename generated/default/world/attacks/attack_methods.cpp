#include "quillfang_pch.h"

#include "world/attacks/attack_methods.h"

#include "core/initialisers/service_globals.h"
#include "core/main_loop/thread_start.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object.h"
#include "world/attacks/shot_steps.h"
#include "world/display/display_object.h"

namespace qf {
namespace {

constexpr GuestAddr kSprite = offsetof(SpriteAttackObject, sprite);
constexpr GuestAddr kCallback = offsetof(AttackObject, callback);
// The scene's common colour: the ninth of SceneWork's vectors (+128).
constexpr uint32_t kSceneCommonColour = 8;

// (scale x factor) / 256 of the 32-bit product, towards zero.
int32_t Stretched(int32_t scale, int32_t factor) {
  return int32_t(uint32_t(scale) * uint32_t(factor)) / 256;
}

// The timed callback's tick, called only while it would do something (its count above its
// floor): most attacks run no countdown, and the test reads what the tick reads first.
void TickCallback(Guest g, GuestAddr object) {
  const TimedCallbackSlot& s = g.ref<AttackObject>(object).callback;
  if (s.count > s.floor) TimedCallbackSlot::Invoke(g, object + kCallback);
}

// What both updates begin with: unless finished, the class's step, and unless that finished the
// object, the scales and the timed callback. False when the object is finished.
[[gnu::always_inline]] inline bool StepScaleAndTick(Guest g, GuestAddr object) {
  if (g.ref<GameObject>(object).finished) return false;
  rex::CallVirtual<void>(g, object, AttackObject::kSlotClassLogic);
  GameObject& o = g.ref<GameObject>(object);
  if (o.finished) return false;
  o.body.scaleX = Stretched(o.body.scale, o.body.scaleFactorX);
  o.body.scaleY = Stretched(o.body.scale, o.body.scaleFactorY);
  TickCallback(g, object);
  return true;
}

}  // namespace

void AttackObject::Update(Guest g, GuestAddr object) {
  StepScaleAndTick(g, object);
}

void AttackObject::SetTeamVec4(Guest g, GuestAddr object, GuestAddr owner) {
  GuestAddr source;
  if (GameStateView(g).gameMode == 0) {
    source =
        AddrOf(GetSceneWork(g), &SceneWork::vectors) + sizeof(be<float>[4]) * kSceneCommonColour;
  } else {
    // The saved team read unsigned: 255 (none) is entry 3.
    uint8_t team = g.ref<GameObject>(owner).actor.teamB;
    source = kColourTable + sizeof(be<float>[4]) * (team % kColourTableCount);
  }
  auto& tint = g.ref<SpriteObjectA>(object + kSprite).glowColour;
  for (int i = 0; i < 4; ++i) tint[i] = g.f32(source + 4 * uint32_t(i));
}

void UpdateSpriteAttackObject(Guest g, GuestAddr object) {
  if (!StepScaleAndTick(g, object)) return;
  rex::CallVirtual<void>(g, object, AttackObject::kSlotAfterCallback);
  // A finished sprite's step returns at once (a held sprite, as most attacks' are once shown).
  if (!g.ref<SpriteAttackObject>(object).sprite.base.finished) {
    SpriteObjectStepAnimation(g, object + kSprite, 1);
  }
}

void UpdateBeamWithSpriteAt(Guest g, GuestAddr object, uint32_t sprite) {
  rex::CallVirtual<void>(g, object, AttackObject::kSlotClassLogic);
  if (g.ref<GameObject>(object).finished) return;
  TickCallback(g, object);
  SpriteObjectSetFrame(g, object + sprite, 0);
  SpriteObjectStepAnimation(g, object + sprite, 1);
}

void UpdateBeamAttackObject(Guest g, GuestAddr object) {
  UpdateBeamWithSpriteAt(g, object, kBeamAttackSprite);
}

void AttackObject11::Update(Guest g, GuestAddr object) {
  UpdateBeamWithSpriteAt(g, object, offsetof(AttackObject11, sprite));
}

void AttackSpriteResume(Guest g, GuestAddr object) {
  SpriteObjectResumeHold(g, object + kSprite);
}

void AttackSpriteSetFrame(Guest g, GuestAddr object, int32_t frame) {
  SpriteObjectSetFrame(g, object + kSprite, frame);
}

uint8_t AttackSpriteIsFrameStarted(Guest g, GuestAddr object, int32_t frame) {
  return uint8_t(SpriteObjectIsEnteringFrame(g, object + kSprite, frame));
}

int32_t AttackSpriteGetFrame(Guest g, GuestAddr object) {
  return g.ref<SpriteAttackObject>(object).sprite.base.frame;
}

void SyncSpriteFrameToDisplay(Guest g, GuestAddr object) {
  GuestAddr display = rex::CallVirtual<GuestAddr>(g, object, AttackObject::kSlotDisplayMember);
  int32_t n = rex::CallVirtual<int32_t>(g, display, DisplayObject::kSlotGetFrame);
  const SpriteObject& s = g.ref<SpriteAttackObject>(object).sprite.base;
  // No animation table reads as an animation without frames.
  int32_t count = 0;
  if (s.animations) {
    count = g.ref<SpritePack::Animation>(s.animations + sizeof(SpritePack::Animation) *
                                                            uint32_t(s.animation.get()))
                .count;
  }
  if (n >= count) n = count - 1;
  SpriteObjectSetFrame(g, object + kSprite, n);
}

void AttackObject21::AnimateSprite(Guest g, GuestAddr object) {
  CycleSpriteFrameByCounter(g, object, kStepCounter);
}

}  // namespace qf
