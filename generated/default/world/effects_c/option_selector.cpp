// The option selector's constructor, destructor, creator and menu method.
#include "world/effects_c/option_selector.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/sound/cue_slot.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/effects/effect_creators.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

using namespace option_selector;
using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr uint32_t kOwner = offsetof(EffectC31, owner);
constexpr uint32_t kDisplay = offsetof(EffectC31, display);

// Sprites lie back to back, 528 bytes each from +740, so index 2 is at 740 + 1056 = 1796.
GuestAddr SpriteOf(GuestAddr object, uint32_t i) {
  return object + uint32_t(offsetof(EffectC31, sprites) + sizeof(SpriteObjectA) * i);
}
// +44: the menu state, in the body's acceleration z word.
be<int32_t>& MenuState(EffectC31& e) {
  return e.effect.object.body.acceleration[2];
}
// +76: the pulse phase.
be<int16_t>& PulsePhase(EffectC31& e) {
  return e.effect.object.body.halves74[1];
}
// S(a): the sine table's entry for a & 1023, sign-extended.
int32_t Sine(Guest g, int32_t a) {
  // The mask wraps any angle into one 1024-entry turn, negative ones included: -512 becomes 512.
  // The cast restores the sign of a 16-bit entry.
  return int16_t(SinFromTable(g, a & 1023));
}
// The owner's second input word, read afresh for each test.
uint32_t InputWord(Guest g, GuestAddr owner) {
  return g.u32(Fighter::InputWord2Address(g, owner));
}
// Leaves the result on the owner and starts the shrinking; the object itself lives on until
// UpdateMenu has scaled it down to zero.
void Close(EffectC31& e, GameObject& owner, uint8_t result) {
  owner.actor.reactionCode = result;
  MenuState(e) = kClosing;
}

// Step 7: the cursor and the result, read from the owner's input.
void ReadInput(Guest g, GuestAddr object, GuestAddr owner) {
  EffectC31& e = g.ref<EffectC31>(object);
  BodyRecord& b = e.effect.object.body;
  const int32_t count = EffectC31::EntryCount(g, object);
  // The cursor stops at the ends instead of wrapping: with 3 entries it goes no further than 2.
  // Next and previous are tested separately, so with both held a cursor at 0 steps to 1 and back
  // within one call.
  if ((InputWord(g, owner) & kNextBits) != 0 && b.actionTimer < count - 1) {
    RequestSoundById(g, kMoveSound, 0);
    b.actionTimer = int16_t(b.actionTimer + 1);
    EffectC31::CheckSelectedEntry(g, object);
  }
  if ((InputWord(g, owner) & kPreviousBits) != 0 && b.actionTimer > 0) {
    RequestSoundById(g, kMoveSound, 0);
    b.actionTimer = int16_t(b.actionTimer - 1);
    EffectC31::CheckSelectedEntry(g, object);
  }
  // Read after the moves, so the digit and the entry sprite already show the new choice this
  // frame.
  const EffectC31::Entry entry = EffectC31::ReadEntry(g, object, b.actionTimer);
  e.display.digit = int32_t(entry.value.get());
  SpriteObjectPlayAnimation(g, SpriteOf(object, 1), entry.animation);
  SpriteObjectSelectPage(g, SpriteOf(object, 1), entry.page);
  GameObject& o = g.ref<GameObject>(owner);
  if ((InputWord(g, owner) & kConfirmBits) != 0) {
    const bool in_set = int32_t(e.kind.get()) > 0;
    // An unavailable entry changes only the sound; the menu still closes and reports kPicked.
    RequestSoundById(g, in_set && e.unavailable ? kRefusedSound : kConfirmSound, 0);
    // The chosen index is handed over in the owner's own actionTimer, beside the result code that
    // Close writes.
    o.body.actionTimer = b.actionTimer.get();
    Close(e, o, in_set ? kPicked : kPickedInSet0);
  }
  // Tested after confirm, so when both are pressed the cancel code replaces the picked one.
  if ((InputWord(g, owner) & kCancelBits) != 0) {
    RequestSoundById(g, kCancelSound, 0);
    Close(e, o, kCancelled);
  }
  // The state test keeps a confirm or cancel made just above from being overwritten by a stage
  // event in the same frame.
  if (GameStateView(g).stageEvent != 0 && MenuState(e) <= kOpen) {
    Close(e, o, kCancelled);
  }
}

}  // namespace

GuestAddr EffectC31::Construct(Guest g, GuestAddr object, GuestAddr owner, uint32_t option_set) {
  // The heap hands out used memory: what no step writes reads as zero.
  std::memset(g.host(object), 0, sizeof(EffectC31));
  EffectObject::Construct(g, object);
  EffectC31& e = g.ref<EffectC31>(object);
  e.effect.object.base.vtable = kVTable;
  HandleConstructEmpty(g, object + kOwner);
  ConstructDisplayClass<3>(g, object + kDisplay);
  TimedCallbackSlot::Init(g, AddrOf(object, &EffectC31::timer));
  for (uint32_t i = 0; i < std::size(e.sprites); ++i)
    SpriteObject::Construct(g, SpriteOf(object, i));
  // Points the handle, made empty above, at the owner; UpdateMenu gets the owner back through
  // HandleGet.
  HandleRelease(g, object + kOwner, owner);
  // The set and its record are stored before the first ReadEntry, which looks up an entry of this
  // object.
  e.kind = option_set;
  e.kindRecord = OptionSetRecord(option_set);
  BodyRecord& b = e.effect.object.body;
  const Entry first = ReadEntry(g, object, b.actionTimer);
  e.display.digit = int32_t(first.value.get());
  // Zero factors make the menu grow from nothing.
  b.scaleFactorX = 0;
  b.scaleFactorY = 0;
  // The creator never passes owner 0; should another caller, nothing is read at 0.
  if (owner != 0) {
    const BodyRecord& ob = g.ref<GameObject>(owner).body;
    b.scale = ob.scale.get();
    b.drawLayer = int16_t(ob.drawLayer + kLayerAbove);
  }
  // UpdateMenu reads no input while this count is above zero.
  e.timer.count = 1;
  e.timer.total = 1;
  e.unavailable = 0;
  GuestAddr pack = MainPackBlock(g, GetResourcePack(g), kSpriteBlock);
  SpriteObjectAttachData(g, SpriteOf(object, 0), pack, kFrameAnimation, kFramePage, 0, 0, 0, 0);
  // Uses the first entry's own picture, so the sprite is right even before ReadInput has run.
  SpriteObjectAttachData(g, SpriteOf(object, 1), pack, first.animation, first.page, 0, 0, 0, 0);
  SpriteObjectAttachData(g, SpriteOf(object, 2), pack, kThirdAnimation, kThirdPage, 0, 0, 0, 0);
  return object;
}

void EffectC31::Destruct(Guest g, GuestAddr object) {
  TearDownEffectC(g, object, kTeardown);
}

GuestAddr CreateEffectC31(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz,
                          uint32_t option_set) {
  if (owner == 0) return 0;
  GuestAddr object = crt::OperatorNew(g, sizeof(EffectC31));
  if (!object) return 0;
  EffectC31::Construct(g, object, owner, option_set);
  BodyRecord& b = g.ref<GameObject>(object).body;
  // These words are not a speed here: UpdateMenu adds them to the owner's position each frame as a
  // fixed offset.
  b.velocity[0] = dx;
  b.velocity[1] = dy;
  b.velocity[2] = dz;
  return object;
}

// Runs one frame: checks the owner, applies the scale, advances the open, pulse or close state,
// reads input and follows the owner. The states are tested in sequence, so a menu that reaches
// full size starts pulsing in the same call.
void EffectC31::UpdateMenu(Guest g, GuestAddr object) {
  EffectC31& e = g.ref<EffectC31>(object);
  GameObject& self = e.effect.object;
  const GuestAddr owner = HandleGet(g, object + kOwner);
  if (!owner) {
    self.finished = 1;
    return;
  }
  // A reaction closes the menu without going through Close, so no result is written to the owner.
  if (rex::CallVirtual<int32_t>(g, owner, GameObject::kSlotCurrentAction) >= kFirstReaction &&
      rex::CallVirtual<int32_t>(g, owner, GameObject::kSlotCurrentAction) < kPastReactions) {
    MenuState(e) = kClosing;
  }
  BodyRecord& b = self.body;
  // Uses the factors left by the previous frame; changes made below show one frame later. A scale
  // of 256 with a factor of 128 gives 128.
  b.scaleX = MulW(b.scale, b.scaleFactorX) / 256;
  b.scaleY = MulW(b.scale, b.scaleFactorY) / 256;
  if (MenuState(e) == kOpening) {
    // From 0, sixteen steps of 16 reach 256.
    int32_t s = AddW(b.scaleFactorX, kScaleStep);
    b.scaleFactorX = s;
    b.scaleFactorY = s;
    if (s >= kFullScale) MenuState(e) = kOpen;
  }
  if (MenuState(e) == kOpen) {
    const int16_t p = PulsePhase(e);
    // A 16-bit sine divided by 1024 lies between -32 and 31, so the factor stays within 224 to
    // 287. The half-turn offset makes the height shrink while the width grows.
    b.scaleFactorX = kFullScale + Sine(g, p) / kPulseDivisor;
    b.scaleFactorY = kFullScale + Sine(g, p - kPulseHalfTurn) / kPulseDivisor;
    // Overflow of the 16-bit phase does no harm, since 65536 is a whole number of 1024-entry
    // turns.
    PulsePhase(e) = int16_t(p + kPulseStep);
  } else if (MenuState(e) == kClosing) {
    int32_t s = SubW(b.scaleFactorX, kScaleStep);
    // Both factors take the shrunken width, which drops any difference the pulse left between
    // them.
    b.scaleFactorX = s;
    b.scaleFactorY = s;
    if (s <= 0) {
      self.finished = 1;
      return;
    }
  }
  // Input counts while the menu is still growing too, but not once it is closing.
  if (e.timer.count <= 0 && MenuState(e) <= kOpen) ReadInput(g, object, owner);
  const BodyRecord& ob = g.ref<GameObject>(owner).body;
  b.position[0] = AddW(ob.position[0], b.velocity[0]);
  b.position[1] = SubW(AddW(ob.position[1], b.velocity[1]), kLift);
  b.position[2] = AddW(ob.position[2], b.velocity[2]);
  // The state is read again because ReadInput may just have closed the menu.
  if (MenuState(e) <= kOpen) CheckSelectedEntry(g, object);
}

}  // namespace qf
