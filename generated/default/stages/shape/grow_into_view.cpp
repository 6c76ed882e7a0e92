// The growth into view of stage types 62 and 64.
#include "stages/shape/grow_into_view.h"

#include "core/handles/handle.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

// Sets the fighter up on the first call and enlarges it by one step on every call, the first
// included. The command's parameter word is the only progress kept between calls, so it must be 0
// when the growth starts, or the placing, the effect and the sound are all skipped.
bool GrowIntoView(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFrames = 64, kSound = 619, kExtent = 384;
  const GuestAddr f = c.fighter;
  GameObject& o = g.ref<GameObject>(f);
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    const int32_t centre = StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
    GuestAddr effect;
    {
      // The record is needed only until the effect is created; the block closes its guest stack
      // frame before the handle and sound calls.
      rex::GuestStackFrame frame(g, sizeof(TransformRecord));
      InitTransformRecordMember(g, frame.addr());
      TransformRecord& r = g.ref<TransformRecord>(frame.addr());
      r.extent = kExtent;
      r.offset[1] = 0;
      r.offset[2] = 0;
      r.offset[0] = centre;
      r.halves108[0] = -1;  // 0xFFFF
      r.defaultSound = 0;
      r.drawLayer = int16_t(o.body.drawLayer - 4);
      effect = CreateEffectC13(g, 0, frame.addr());
    }
    HandleRelease(g, rex::AddrOf(f, &Fighter::handle384), effect);
    TriggerSoundEffect(g, kSound, 0);
    o.body.position[2] = 0;
    o.small.boxLists = 255;
    o.body.position[0] = centre;
    o.actor.word176 = uint32_t(centre);
    o.actor.word184 = uint32_t(o.body.familyWord);
  }
  b = rex::ppc::AddW(b, 1);
  // B has already been raised, so the first frame shows scale 4, not 0, and the 64th shows 256.
  o.body.scaleFactorX = int32_t(uint32_t(b) * 4);
  return b >= kFrames;
}

}  // namespace qf
