// EffectC52: the flat square projected row by row into its two strip members every draw.
#include "quillfang_pch.h"
#include "world/effects_c/hit_and_stage_effects.h"

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/display/display_effect_constants.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/element_arrays.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using rex::ppc::Fixed16;
using rex::ppc::MulS;

constexpr uint32_t kDisplay = offsetof(EffectC52, display);
constexpr uint32_t kSprite = offsetof(EffectC52, sprite);
constexpr int32_t kUnit = Fixed16(1);

constexpr auto Mul = rex::ppc::MulW;

}  // namespace

// Builds both pictures of the strip, then copies the start values out of the block. Nothing keeps
// the block's address here, so a caller may pass a record on the guest stack, as the placed
// graphics do.
void EffectC52::Construct(Guest g, GuestAddr object, GuestAddr block) {
  EffectObject::Construct(g, object);
  g.ref<GameObject>(object).base.vtable = kVTable;
  ConstructDisplay59(g, object + kDisplay, kDisplay59Constructors[0], 0, 0);
  SpriteObjectC::Construct(g, object + kSprite);
  const TransformRecord& b = g.ref<TransformRecord>(block);
  EffectBody& o = EffectObject::Body(g, object);
  for (int i = 0; i < 3; ++i) {
    o.position[i] = b.position[i].get();
    o.velocity[i] = b.velocity[i].get();
  }
  o.scale = b.extent.get();
  // Body fields are reused for this class's own values: acceleration[2] takes param52, and the
  // life count read by Draw comes from the first of halves108.
  o.acceleration[2] = b.param52.get();
  o.facing = b.facing;
  o.life() = b.halves108[0].get();
  SpriteObjectAttachIfData(g, object + kSprite, MainPackBlock(g, GetResourcePack(g), 1), kAnimation,
                           int32_t(b.displayParam.get()));
  SetBlendAdditiveAt72(g, object + kSprite);
  EffectC52& e = g.ref<EffectC52>(object);
  e.sprite.uSpan = kSpan;
  e.sprite.vSpan = kSpan;
  e.effect.parameter = b.spriteParam.get();
}
static_assert(kDisplay59Constructors[0].address == 0x82486080);

GuestAddr CreateEffectC52(Guest g, GuestAddr block) {
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectC52));
  if (e) EffectC52::Construct(g, e, block);
  return e;
}

void EffectC52::Draw(Guest g, GuestAddr object) {
  EffectBody& o = EffectObject::Body(g, object);
  // A scale of 256 stands for one: scaleY 256 gives kBase rows and scaleY 128 half of them. The
  // half width is cut to a whole number before it is turned into 16.16. keepUnordered is left at
  // its default of true.
  LayFlatStripRows(g, object, object + kDisplayRows, object + kSpriteRows,
                   {Mul(kBase, o.scaleY) / 256, Mul(Mul(kBase, o.scaleX) / 256 / 2, kUnit),
                    g.f32(addr::kCoordLow), g.f32(addr::kCoordHigh)});

  const int16_t count = o.life().get();
  // The fade value is left alone until the count has fallen to kFadeFrom; from there it is the
  // count times the step, falling in proportion.
  if (count <= kFadeFrom)
    g.set_f32(object + kFade, MulS(float(count), g.f32(display_effects::kParticleShrinkStep)));
  const GameObject& self = g.ref<GameObject>(object);
  g.ref<GraphicsObject>(object + kDisplay).sortKey = EffectSortKey(self);
  // Both members have their rows handled after the arrays are filled, whichever of them is shown.
  rex::CallVirtual<void>(g, object + kDisplay, kSlotDisplayRows);
  g.ref<SpriteObject>(object + kSprite).sortKey = EffectSortKey(self);
  rex::CallVirtual<void>(g, object + kSprite, kSlotSpriteRows);
  const bool sprite = Settings::GetDisplayMode(g, GetSettings(g)) == 1;
  // Just one of the two members is registered for drawing: the sprite in display mode 1, the
  // display member in the other modes.
  RegisterDrawable(g, object + (sprite ? kSprite : kDisplay));
}

}  // namespace qf
