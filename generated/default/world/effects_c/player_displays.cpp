// The player displays' constructors, creators, destructors and EffectC51's update.
#include "world/effects_c/player_displays.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/display/effect_display_members.h"
#include "world/display/player_labels.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using namespace player_display;
using rex::ppc::SubW;

constexpr uint32_t kC51Display = offsetof(EffectC51, display);
constexpr uint32_t kC53Display = offsetof(EffectC53, display);
static_assert(kC51Display == 388 && kC53Display == 388);

// The base, the class table, then the label member; the heap hands out used memory, so what no
// step writes reads as zero.
GameObject& Begin(Guest g, GuestAddr object, uint32_t size, GuestAddr table) {
  // The zeroing has to come first: done later, it would wipe what the base constructor and the
  // class table store write.
  std::memset(g.host(object), 0, size);
  EffectObject::Construct(g, object);
  GameObject& o = g.ref<GameObject>(object);
  o.base.vtable = table;
  return o;
}

}  // namespace

GuestAddr ConstructEffectC51(Guest g, GuestAddr object, GuestAddr owner, GuestAddr record) {
  GameObject& o = Begin(g, object, sizeof(EffectC51), EffectC51::kVTable);
  ConstructDisplayClass<63>(g, object + kC51Display);
  StateLatchInit(g, AddrOf(object, &EffectC51::latch), 0);
  TimedCallbackSlot::Init(g, AddrOf(object, &EffectC51::timer));
  const TransformRecord& r = g.ref<TransformRecord>(record);
  const int32_t x = r.position[0], y = r.position[1];
  BodyRecord& b = o.body;
  // The body words are reused as the slide's data: position is the current point, velocity the
  // resting point and acceleration the start. With x at 320.0 the tag starts at -320.0, while y is
  // the same in all three.
  b.position[0] = SubW(x, kSlideDistance);
  b.position[1] = y;
  b.position[2] = 0;
  b.velocity[0] = x;  // the resting point
  b.velocity[1] = y;
  b.acceleration[0] = SubW(x, kSlideDistance);  // the start of the slide
  b.acceleration[1] = y;
  const ActorRecord& w = g.ref<GameObject>(owner).actor;
  auto& tag = g.ref<DisplayObject63>(object + kC51Display);
  tag.slot = int32_t(w.slot);
  tag.plate = int32_t(w.teamB);
  // These words are copied out of the record during construction, and this constructor stores no
  // address of the record in the object.
  tag.firstText = int32_t(r.param104.get());
  // The fourth s16 of the run at +108 lies at 108 + 3 * 2 = +114, the wait the header names. It is
  // widened with its sign.
  g.ref<EffectC51>(object).wait = int32_t(r.halves108[3].get());
  b.drawLayer = kLayer;
  return object;
}

// Takes the starting point from the owner once, at construction. The owner's address is not stored
// here, only its position, slot and team byte are copied.
GuestAddr ConstructEffectC53(Guest g, GuestAddr object, GuestAddr owner) {
  GameObject& o = Begin(g, object, sizeof(EffectC53), EffectC53::kVTable);
  ConstructDisplayClass<62>(g, object + kC53Display);
  StateLatchInit(g, AddrOf(object, &EffectC53::latch), 0);
  TimedCallbackSlot::Init(g, AddrOf(object, &EffectC53::timer));
  const GameObject& w = g.ref<GameObject>(owner);
  // An owner without a kind record has no height: the label starts at its feet.
  int32_t height = 0;
  if (GuestAddr kind = w.actor.descriptor) height = g.ref<FighterKindRecord>(kind).height;
  BodyRecord& b = o.body;
  b.position[0] = w.body.position[0].get();
  // y grows downward, so subtracting raises the label. In raw units, y 1000 and height 301 give
  // 1000 - 150 = 850, as the integer division drops the half.
  b.position[1] = SubW(w.body.position[1], height / 2);
  b.position[2] = w.body.position[2].get();
  // Negative is upward. The rise speed is kept in the acceleration's y word, not in velocity.
  b.acceleration[1] = kRiseSpeed;
  EffectC53& e = g.ref<EffectC53>(object);
  e.offset[0] = 0;
  e.offset[1] = 0;
  auto& label = g.ref<DisplayObject62>(object + kC53Display);
  label.slot = int32_t(w.actor.slot);
  label.plate = int32_t(w.actor.teamB);
  b.drawLayer = kLayer;
  return object;
}

// The owner is tested before the allocation, so a refused call takes no memory. The record is read
// by the constructor without a test, so the caller must pass a filled one.
GuestAddr CreateEffectC51(Guest g, GuestAddr owner, GuestAddr record) {
  if (owner == 0) return 0;
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectC51));
  return e ? ConstructEffectC51(g, e, owner, record) : 0;
}

// A result of 0 means that no label exists, either for want of an owner or of memory. In both
// cases the constructor has not run.
GuestAddr CreateEffectC53(Guest g, GuestAddr owner) {
  if (owner == 0) return 0;
  GuestAddr e = crt::OperatorNew(g, sizeof(EffectC53));
  return e ? ConstructEffectC53(g, e, owner) : 0;
}

void UpdateEffectC51(Guest g, GuestAddr object) {
  StepPhases(g, object, &EffectC51::StepSlideIn, "EffectC51");
  // The call does not depend on the slide's phase, so the timer also runs on updates in which the
  // tag is waiting or resting.
  TimedCallbackSlot::Invoke(g, AddrOf(object, &EffectC51::timer));
}

// The display member is torn down before the base that holds it, the reverse of the construction
// order.
void DestroyEffectC51(Guest g, GuestAddr object) {
  DestroyEffectC51Display(g, object + kC51Display);
  GameObject::Destruct(g, object);
}

// Same order as for the tag: the member at kC53Display first, while the enclosing object is still
// whole, then the base.
void DestroyEffectC53(Guest g, GuestAddr object) {
  DestroyEffectC53Display(g, object + kC53Display);
  GameObject::Destruct(g, object);
}

}  // namespace qf
