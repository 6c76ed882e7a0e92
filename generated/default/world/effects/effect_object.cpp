// The effect base, the sprite-owning classes' update templates, frame syncs, destructors and the
// small sprite operations their steps reach through the class tables. Main thread only.
#include "world/effects/effect_object.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/drawing/frame_begin.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_object.h"
#include "world/objects/object_registry.h"

namespace qf {
namespace {

// Builds the effect base and runs the classes that own a sprite at one shared offset. An update
// runs the class's step first, then derives the scales from what the step left and advances the
// sprite's animation; the synced variant copies the display member's frame to the sprite just
// before that. The remaining operations act on the sprite directly or pass a raw register call on
// to it.
constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);
// SyncFrame serves both sprite classes through this one offset, so the two layouts must agree on
// it.
static_assert(offsetof(SpriteEffectObjectB, sprite) == kSprite);

// r3 moved to the sprite, then on to `target`; every other register as the caller left it.
void OnSprite(PPCContext& ctx, uint8_t* base, GuestAddr target) {
  ctx.r3.u64 = uint32_t(ctx.r3.u32 + kSprite);
  rex::CallIndirect(ctx, base, target);
}

// Multiplies two 8.8 values: 384 (1.5) by 128 (0.5) is 49152, and over 256 that gives 192 (0.75).
// The product is formed unsigned so that an overflow wraps instead of being undefined.
int32_t EffectiveScale(int32_t scale, int32_t factor) {
  return rex::ppc::DivS32(int32_t(uint32_t(scale) * uint32_t(factor)), 256);
}

// The bodies of SyncSpriteFrameToDisplay and UpdateEffectScales, inlined into the update templates
// and slot 18 that run them for every effect every frame.
[[gnu::always_inline]] inline void SyncFrame(Guest g, GuestAddr object, GuestAddr remap,
                                             int32_t clamp) {
  GuestAddr display = rex::CallVirtual<GuestAddr>(g, object, EffectObject::kSlotDisplayMember);
  int32_t n = rex::CallVirtual<int32_t>(g, display, DisplayObject::kSlotGetFrame);
  if (n < 0) n = 0;
  if (remap != 0) {
    // The clamp is the table's last usable index and must not be negative: with a clamp of 3,
    // frame 7 reads entry 3, at remap + 6. Entries are signed 16-bit, so 0xFFFF reads as -1.
    if (n > clamp) n = clamp;
    n = int16_t(g.u16(remap + 2u * uint32_t(n)));
  }
  // The clamp to the current animation's last frame is SetFrame's own, on the count it reads
  // within the pack; an empty animation (or one outside the pack) leaves the sprite as it is.
  SpriteObjectSetFrame(g, object + kSprite, n);
}

// Both results are recomputed from the base scale and the factors, so nothing accumulates between
// frames and a value written straight to scaleX or scaleY is lost at the next update.
[[gnu::always_inline]] inline void UpdateScales(Guest g, GuestAddr object) {
  BodyRecord& b = g.ref<GameObject>(object).body;
  b.scaleX = EffectiveScale(b.scaleFactorX, b.scale);
  b.scaleY = EffectiveScale(b.scale, b.scaleFactorY);
}

}  // namespace

// Clears the base part alone: a derived constructor calls this first, then sets its own vtable and
// must initialise its own fields, which may still hold old heap contents.
GuestAddr EffectObject::Construct(Guest g, GuestAddr object) {
  // The heap hands out used memory: the base part starts from zeros.
  std::memset(g.host(object), 0, sizeof(EffectObject));
  GameObject::Construct(g, object);
  EffectObject& e = g.ref<EffectObject>(object);
  e.object.base.vtable = EffectObject::kVTable;
  GameObject::InitRecord8(g, AddrOf(object, &GameObject::body));
  GameObject::InitRecord88(g, AddrOf(object, &GameObject::actor));
  GameObject::InitRecord308(g, AddrOf(object, &GameObject::small));
  RegisterObjectLast(g, object, kCategoryFightersAndEffects);
  e.object.body.shakeOffset = 0;
  e.object.body.drawOffsetB = 0;
  EffectBody::Of(e.object.body).floorHeight() = 0;
  // While this is set, DrawSprite takes the sprite's scale from the body's scales; a class that
  // wants the projected scale has to clear it.
  e.fixedScale = 1;
  e.parameter = 0;
  return object;
}

void EffectObject::Destruct(Guest g, GuestAddr object) {
  GameObject::Destruct(g, object);
}

uint32_t EffectObject::IsUnmirrored(Guest g, GuestAddr object) {
  return g.ref<GameObject>(object).body.facing == 0 ? 1u : 0u;
}

// A remap of 0 uses the display's frame number as it stands and ignores the clamp.
void SyncSpriteFrameToDisplay(Guest g, GuestAddr object, GuestAddr remap, int32_t clamp) {
  SyncFrame(g, object, remap, clamp);
}

void UpdateEffectScales(Guest g, GuestAddr object) {
  UpdateScales(g, object);
}

// --- SpriteEffectObject --------------------------------------------------------------------------

void DestroySpriteMember(Guest g, GuestAddr sprite) {
  // The sprite's own resources are released before the base destructor runs on the same memory.
  // The offsets are SpriteObjectA's, so this does not suit a SpriteObjectB.
  ReleaseResourceNodeThunk(g, sprite + offsetof(SpriteObjectA, altPalette[2]));
  ReleaseResourceNodeThunk(g, sprite + offsetof(SpriteObjectA, altPalette[1]));
  ReleaseResourceNodeThunk(g, sprite + offsetof(SpriteObjectA, altPalette[0]));
  ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObjectA::effectTexture));
  ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObjectA::tintPalette));
  SpriteObject::Destruct(g, sprite);
}

void SpriteEffectObject::Destruct(Guest g, GuestAddr object) {
  DestroySpriteMember(g, object + kSprite);
  GameObject::Destruct(g, object);
}

// The step comes first so that scale changes it makes show in the same frame. A finished object
// still gets its scales and animation here, unlike in UpdateFrameSynced.
void SpriteEffectObject::Update(Guest g, GuestAddr object) {
  rex::CallVirtual<void>(g, object, EffectObject::kSlotStep);
  UpdateScales(g, object);
  SpriteObjectStepAnimation(g, object + kSprite, 0);
}

void SpriteEffectObject::UpdateFrameSynced(Guest g, GuestAddr object) {
  rex::CallVirtual<void>(g, object, EffectObject::kSlotStep);
  // The step may have just finished the effect; the display member is then no longer asked for a
  // frame.
  if (g.ref<GameObject>(object).finished) return;
  UpdateScales(g, object);
  rex::CallVirtual<void>(g, object, EffectObject::kSlotFrameSync);
  SpriteObjectStepAnimation(g, object + kSprite, 1);
}

void SpriteEffectObject::SyncSpriteFrame(Guest g, GuestAddr object) {
  SyncFrame(g, object, 0, 0);
}

// This and the four forwarders below take the raw context because the sprite routine's further
// arguments and its result stay in the registers, untouched on the way through.
void SpriteEffectObject::PlayAnimation(PPCContext& ctx, uint8_t* base) {
  OnSprite(ctx, base, SpriteObjectPlayAnimationAddress);
}
void SpriteEffectObject::RestartAnimation(PPCContext& ctx, uint8_t* base) {
  OnSprite(ctx, base, SpriteObjectRestartAnimationAddress);
}
void SpriteEffectObject::ResumeAnimation(PPCContext& ctx, uint8_t* base) {
  OnSprite(ctx, base, SpriteObjectResumeHoldAddress);
}
void SpriteEffectObject::SetFrame(PPCContext& ctx, uint8_t* base) {
  OnSprite(ctx, base, SpriteObjectSetFrameAddress);
}
void SpriteEffectObject::IsFrameReached(PPCContext& ctx, uint8_t* base) {
  OnSprite(ctx, base, SpriteObjectIsEnteringFrameAddress);
}

void SpriteEffectObject::SetFrame0(Guest g, GuestAddr object) {
  SpriteObjectSetFrame(g, object + kSprite, 0);
}
void SpriteEffectObject::SetFrame1(Guest g, GuestAddr object) {
  SpriteObjectSetFrame(g, object + kSprite, 1);
}
void SpriteEffectObject::SetFrame5(Guest g, GuestAddr object) {
  SpriteObjectSetFrame(g, object + kSprite, 5);
}

uint8_t SpriteEffectObject::IsAnimationFinished(Guest g, GuestAddr object) {
  return g.ref<SpriteEffectObject>(object).sprite.base.finished;
}
uint8_t SpriteEffectObject::IsAnimationHeld(Guest g, GuestAddr object) {
  return g.ref<SpriteEffectObject>(object).sprite.base.hold;
}
uint8_t SpriteEffectObject::IsFrameAdvanced(Guest g, GuestAddr object) {
  return g.ref<SpriteEffectObject>(object).sprite.base.entered;
}
// Clears the loop flag alone; the current frame and the hold flag stay as they are.
void SpriteEffectObject::SetPlayOnce(Guest g, GuestAddr object) {
  g.ref<SpriteEffectObject>(object).sprite.base.loop = 0;
}

// --- SpriteEffectObjectB -------------------------------------------------------------------------

void SpriteEffectObjectB::Destruct(Guest g, GuestAddr object) {
  GuestAddr sprite = object + kSprite;
  // This sprite class has one resource of its own to release here, where SpriteObjectA has five.
  ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObjectB::effectTexture));
  SpriteObject::Destruct(g, sprite);
  GameObject::Destruct(g, object);
}

void SpriteEffectObjectB::SyncSpriteFrame(Guest g, GuestAddr object) {
  SyncFrame(g, object, 0, 0);
}

}  // namespace qf
