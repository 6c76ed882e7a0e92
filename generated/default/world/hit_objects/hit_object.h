// HitObject, the stage's placed props and the debris they scatter: a world object in registry
// category 1 with one textured frame rectangle, the collision-facing fields of a fighter (team
// bytes, hit points in gauge A, the hit slot, stat bytes) so that the collision passes hit it like
// one, a shake while its freeze timer runs, and a see-through fade while a fighter stands behind
// it. HitObjectDebris is the 644-byte piece a breaking prop throws: it falls, bounces once with two
// thirds of its speed, blinks while falling and ends at its second landing.
//
// The registry owns every hit object from its construction (it registers itself) until the reaping
// pass destroys it through slot 0; creators keep no pointer. Which method sits in which virtual
// slot is the class table's business (image data). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "core/sprites/frame_sprite.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Data of the image.
// The descriptor every hit and strip object points +168 at; its kind code is what the collision
// passes compare.
inline constexpr GuestAddr kHitObjectDescriptor = 0x82016DA0;
// The fade's target while a fighter stands behind the object (float). The other target, the
// factor and the cull bounds are pooled image constants (core/image_constants.h).
inline constexpr GuestAddr kSeeThroughFadeTarget = 0x8200E5E8;

// The collision-facing fields live in the GameObject's records under the fighter's names:
// actor.gauge_a / gauge_a_max are the hit points (negative: broken), actor.freeze_timer the shake
// counter, actor.reaction_code the hit code of this frame, actor.shake_amplitude the shake's
// amplitude, actor.attribute_codes the damage-type response word, actor.slot_copy the hit slot,
// actor.team / team_b the team bytes, actor.stats the stat bytes, actor.grabbable the body-contact
// flag. body.acceleration[1] is the fall's acceleration, body.acceleration[2] (+44) the bounce
// count, body.action_timer (+78) the blink counter, body.draw_layer (+72) the draw-order bias.
// The anchored props keep their anchor and whether it is taken in actor words of their own
// (anchorX, anchorY, anchorTaken below).
struct HitObject {
  static constexpr GuestAddr kVTable = 0x8200E0A8;
  static constexpr uint32_t kSize = 640;
  static constexpr uint8_t kHitSlot = 31;
  static constexpr uint8_t kTeam = 31;
  static constexpr int16_t kShakeFrames = 8;

  GameObject object;  // +0
  StateLatch latch;   // +380: initialised, not used further
  uint8_t unused390[2];
  FrameSpriteRect graphic;  // +392
  // +632: how far (16.16) a fighter must stand behind the object before it fades; 0 for plain
  // hit objects
  be<int32_t> seeThroughMargin;
  be<float> fade;  // +636: the see-through fade factor, applied to the alpha

  // The anchor of the anchored props: +172 x and +176 y (16.16), +242 non-zero once taken.
  be<int32_t>& anchorX() { return object.actor.pushVelocityX; }
  WordAs<int32_t, be<uint32_t>> anchorY() {
    return WordAs<int32_t, be<uint32_t>>(object.actor.word176);
  }
  uint8_t& anchorTaken() { return object.actor.byte242; }

  // `HitObject::HitObject`: a plain hit object in `memory` (at least 640 bytes), registered last
  // in category 1. Answers the object.
  QF_STATIC_ROUTINE(0x824439C8, GuestAddr, Construct, GuestAddr memory);
  // The graphic's destructor body, then GameObject::Destruct. The deleting destructor (slot 0 of
  // every hit object class) is a row of the module's entry list.
  static void Destruct(Guest g, GuestAddr object);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The class's update: the shake step, then the fall and bounce of an object that moves.
  QF_STATIC_ROUTINE(0x824437C0, void, Update, GuestAddr object);
  // The class's draw: the frame rectangle at the object's view position, culled outside the
  // screen, its alpha times the see-through fade, registered for this frame.
  QF_STATIC_ROUTINE(0x824447F0, void, Draw, GuestAddr object);
  // Effective scales, the team byte and the hit shake. Answers PlayWork's address (no caller
  // reads it); the B twin answers nothing and leaves r3 as it came.
  QF_STATIC_ROUTINE(0x82443708, GuestAddr, StepScaleAndShake, GuestAddr object);
  QF_STATIC_ROUTINE(0x82443910, void, StepScaleAndShakeB, GuestAddr object);
};
// Its slots are answered at their own addresses, as the debris's are.
inline constexpr rex::ClassTable kHitObjectClass{.name = "HitObject", .image = HitObject::kVTable};
static_assert(offsetof(HitObject, latch) == 380);
// The anchor words where the base lays them.
static_assert(offsetof(GameObject, actor) + offsetof(ActorRecord, pushVelocityX) == 172);
static_assert(offsetof(GameObject, actor) + offsetof(ActorRecord, word176) == 176);
static_assert(offsetof(GameObject, actor) + offsetof(ActorRecord, byte242) == 242);
static_assert(offsetof(HitObject, graphic) == 392);
static_assert(offsetof(HitObject, graphic) + offsetof(FrameSpriteRect, vertex) == 568);
static_assert(offsetof(HitObject, seeThroughMargin) == 632);
static_assert(offsetof(HitObject, fade) == 636);
static_assert(sizeof(HitObject) == HitObject::kSize);

struct HitObjectDebris {
  static constexpr GuestAddr kVTable = 0x8200E528;
  static constexpr uint32_t kSize = 644;

  HitObject hit;
  uint8_t visible;  // +640: the blink; drawn while set
  uint8_t unused641[3];

  // Draws the piece through HitObject::Draw while it is visible.
  QF_STATIC_ROUTINE(0x82447E30, void, Draw, GuestAddr debris);
};
inline constexpr rex::ClassTable kHitObjectDebrisClass{.name = "HitObjectDebris",
                                                       .image = HitObjectDebris::kVTable};
static_assert(offsetof(HitObjectDebris, visible) == 640);
static_assert(sizeof(HitObjectDebris) == HitObjectDebris::kSize);

// HitObject::Draw is built twice: plainly, and for hosts that load and swap a word in one
// instruction (MOVBE), have fused multiply-add and 256-bit integer vectors (AVX2: the fighter
// slots eight at a time). The draw takes the host's; both give the same bits.
void DrawHitObjectPlain(Guest g, GuestAddr object);
#if QF_FMA_CLONES
extern const bool kHostTakesDrawClone;
__attribute__((target("movbe,fma,avx2"))) void DrawHitObjectMovbe(Guest g, GuestAddr object);
#endif

// The construction both placed families share (hit objects and strip objects), in its order: the
// block cleared, GameObject::Construct, the class table, the family's members (`members`), the
// three records, registration last in category 1, then the collision-facing defaults (no shake
// or draw offset, ground 0, hit slot and teams 31, box lists 255, the shared descriptor).
void ConstructPlacedObject(Guest g, GuestAddr memory, uint32_t size, GuestAddr vtable,
                           void (*members)(Guest g, GuestAddr object));
// The scene's two colours (SceneWork +32 and +96) into the sprite's, as every placed object's
// draw does.
void CopySceneColours(Guest g, FrameSprite& sprite);

// Where a breaking object's pieces come from: the object (its position, scales and facing), the
// frame data its graphic holds and the frame index that graphic shows.
struct DebrisSource {
  GuestAddr object;
  GuestAddr frameData;
  uint32_t frameIndex;
};

// A piece's vertical start speed: upward for the props, up or down for the strip.
enum class DebrisLaunch : uint8_t { kUpward, kEither };

// One axis of a piece's offset in pixels: RandomBelow(range) when range is positive, plus
// constant, plus step times the piece's number in its group.
struct DebrisAxis {
  int16_t range;
  int16_t constant;
  int16_t step;
};

// The pieces' frame: a fixed index, or the source's index plus `frame`; either plus a spread over
// the piece number k (k AND 3, or k >> 1).
enum class DebrisFrameBase : uint8_t { kFixed, kSource };
enum class DebrisSpread : uint8_t { kNone, kLowTwoBits, kHalf };

// A group of alike pieces of a break-up. `at`: the pieces start at the source's position exactly
// (no offset); otherwise at the position offset by the axes times the source's scales, x mirrored
// by its facing. `facingRange` 0 copies the source's facing; otherwise the facing is
// RandomBelow(facingRange), drawn after the speed.
struct DebrisGroup {
  uint8_t count;
  DebrisFrameBase frameBase;
  int16_t frame;
  DebrisSpread spread;
  bool at;
  DebrisAxis axis[3];
  uint8_t facingRange;
};

// Makes the group's pieces in order, each registered last in category 1: a 644-byte debris
// object on the source's frame data, placed (offset draws x, y, z), launched (three draws), scaled
// like the source and faced. A piece without memory is skipped with its draws; the rest are made.
void MakeDebrisGroup(Guest g, const DebrisSource& source, const DebrisGroup& group,
                     DebrisLaunch launch);

}  // namespace qf
