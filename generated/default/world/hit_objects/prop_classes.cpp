// The constructor and update shapes of the breakable props, and their break-up.
#include "quillfang_pch.h"

#include "world/hit_objects/prop_classes.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/sprites/frame_sprite.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/collision/box_owner.h"
#include "world/collision/box_records.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {
namespace {

using rex::ppc::AddW;

constexpr uint8_t kStats[6] = {0, 5, 0, 5, 0, 5};
// Kind 0 leaves nothing, this kind builds a bare hit object, and other kinds are looked up as prop
// rows.
constexpr uint8_t kRemainsPlain = 1;
constexpr uint8_t kBoxFlag = 0;
constexpr uint32_t kGraphic = offsetof(HitObject, graphic);

// Charges the penalty to the object's contact partner; when the handle resolves to 0, nothing is
// charged. The subtraction is done in 16 bits and wraps: 3 less 5 stores 65534.
void TakePenalty(Guest g, GuestAddr object, int16_t penalty) {
  if (GuestAddr attacker = ResolveOwnerHandle(g, object, ActorRecord::kContactPartner)) {
    auto& counter = g.ref<GameObject>(attacker).actor.carriedCounter;
    counter = uint16_t(counter - uint16_t(penalty));
  }
}

// The object a prop leaves: made like a placed one, bound to the prop's data and frame.
void LeaveRemains(Guest g, const DebrisSource& source, const Remains& remains) {
  GuestAddr memory = crt::OperatorNew(g, HitObject::kSize);
  GuestAddr left = 0;
  if (memory) {
    left = remains.kind == kRemainsPlain
               ? HitObject::Construct(g, memory)
               : ConstructProp(g, memory, kPropRows[PropRowIndex(remains.kind)]);
  }
  if (!left) {
    REX_LOG_ONCE(rex::WorldLog(), warn, "no memory for what a broken prop leaves; it is not made");
    return;
  }
  rex::CallVirtual<void>(g, left + kGraphic, FrameSprite::kSlotAttachData, source.frameData);
  // The offset is widened as a signed number, so it can step back from the frame shown at the
  // break: index 10 with offset -2 gives 8.
  SetFrameFromTable(g, left + kGraphic, source.frameIndex + uint32_t(int32_t(remains.frame)));
  const BodyRecord& from = g.ref<GameObject>(source.object).body;
  BodyRecord& to = g.ref<GameObject>(left).body;
  // The shift is added as it stands, neither scaled nor mirrored by the facing, unlike the debris
  // offsets.
  to.position[0] = AddW(from.position[0], remains.dx);
  to.position[1] = from.position[1].get();
  to.position[2] = from.position[2].get();
  to.scale = from.scale.get();
  to.facing = from.facing;
}

}  // namespace

void SetBreakableDefaults(Guest g, GuestAddr object, int16_t hit_points, uint16_t attributes,
                          bool option_clears_contact) {
  ActorRecord& a = g.ref<GameObject>(object).actor;
  for (size_t i = 0; i < 6; ++i) a.stats[i] = kStats[i];
  // An object breaks only once its gauge is negative, so one with 0 hit points still stands until
  // something lowers it.
  a.gaugeA = hit_points;
  a.gaugeAMax = hit_points;
  a.attributeCodes = attributes;
  // Read once: a later change of the option leaves built props as they are.
  if (option_clears_contact && GameRuleFlagBit(g)) a.grabbable = 0;
}

// While the gauge is 0 or more, this call just registers the collision boxes. Below 0 it runs the
// whole break-up in one call and marks the object finished.
void UpdateBreakable(Guest g, GuestAddr object, const BreakUp& b, const DebrisSource& source,
                     DebrisLaunch launch) {
  GameObject& o = g.ref<GameObject>(object);
  if (o.actor.gaugeA >= 0) {
    // The box routines take guest addresses, so both triples are built on the guest stack, the
    // size directly after the offset.
    rex::GuestStackFrame frame(g, 2 * sizeof(ShortTriple));
    const GuestAddr offset = frame.addr(), size = frame.addr() + sizeof(ShortTriple);
    Set3Shorts(g, offset, b.boxOffset[0], b.boxOffset[1], b.boxOffset[2]);
    Set3Shorts(g, size, b.boxSize[0], b.boxSize[1], b.boxSize[2]);
    RegisterBoxList3Record(g, object, offset, size, kBoxFlag);
    if (b.solid) RegisterBoxList4Record(g, object, offset, size);
    return;
  }
  if (b.penaltyOrder == PenaltyOrder::kBeforeSound) TakePenalty(g, object, b.penalty);
  // A negative number means a silent break; 0 is still a sound.
  if (b.sound >= 0) TriggerSoundEffect(g, b.sound, 0);
  if (b.penaltyOrder == PenaltyOrder::kAfterSound) TakePenalty(g, object, b.penalty);
  for (uint8_t i = 0; i < b.groupCount; ++i) MakeDebrisGroup(g, source, b.groups[i], launch);
  if (b.remains.kind) LeaveRemains(g, source, b.remains);
  // Set last: the debris and remains above read position, scale and facing from this object, which
  // stays in place until it is reaped.
  g.ref<GameObject>(object).finished = 1;
}

GuestAddr ConstructProp(Guest g, GuestAddr memory, const PropRow& row) {
  HitObject::Construct(g, memory);
  HitObject& h = g.ref<HitObject>(memory);
  // Replaces the class table that the base constructor installed, so it must follow that call.
  h.object.base.vtable = row.vtable;
  SetBreakableDefaults(g, memory, row.hitPoints, row.attributes, row.optionClearsContact);
  h.seeThroughMargin = row.margin;
  return memory;
}

void UpdateProp(Guest g, GuestAddr object, const PropRow& row) {
  HitObject& h = g.ref<HitObject>(object);
  BodyRecord& body = h.object.body;
  if (row.anchored) {
    // Whatever moved the prop since (a push, a carry) is undone.
    if (h.anchorTaken() == 0) {
      // The anchor is taken at the first update, not at construction, because creators position
      // the object afterwards, as LeaveRemains does. Depth is not anchored.
      h.anchorTaken() = 1;
      h.anchorX() = body.position[0].get();
      h.anchorY() = body.position[1].get();
    }
    body.position[0] = h.anchorX().get();
    body.position[1] = h.anchorY().get();
  }
  HitObject::StepScaleAndShake(g, object);
  // The gauge of a broken prop stays negative, so without this test another update before reaping
  // would break it again.
  if (h.object.finished) return;
  const DebrisSource source{object, h.graphic.base.block, h.graphic.base.tableIndex};
  UpdateBreakable(g, object, row.breakup, source, DebrisLaunch::kUpward);
}

// Puts x and y back on the anchor in the object itself before drawing, so a move made since the
// update does not show. It does not test whether the anchor was taken, so it relies on an earlier
// UpdateProp.
void DrawHitObjectAtAnchor(Guest g, GuestAddr object) {
  HitObject& h = g.ref<HitObject>(object);
  h.object.body.position[0] = h.anchorX().get();
  h.object.body.position[1] = h.anchorY().get();
  HitObject::Draw(g, object);
}

}  // namespace qf
