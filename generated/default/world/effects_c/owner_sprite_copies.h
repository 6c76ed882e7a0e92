// Effects that copy a picture from their owner fighter's own sprite file (the file its kind
// record names, at the page of its sprite): EffectC39 .. EffectC48. Each class picks one animation
// of the file (fixed, given by its creator or the owner's current one) and stands at or relative to
// the owner. Their constructors are one shape over class rows. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/shared/deleting_destructor.h"
#include "core/shared/table_only_class.h"
#include "core/sprites/sprite_object_b.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/attacks/attack_classes.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_object.h"
#include "world/effects/family_b_effects.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/objects/class_families.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The base of the classes with a plain sprite: the EffectObject and its sprite (916 bytes).
// EffectC40 is this and nothing more; the others add their owner's handle.
struct OwnerSpriteEffectObject : TableOnlyClass<0x8200E890> {};
inline constexpr rex::ClassTable kOwnerSpriteEffectObjectClass{
    .name = "OwnerSpriteEffectObject", .image = OwnerSpriteEffectObject::kVTable};

// The sprite-and-handle layout: EffectC43 .. C46 and C48 (924 bytes), EffectC39 with its counter
// and its owner's view scale (944 bytes).
struct OwnerSpriteEffect {
  SpriteEffectObject base;  // the sprite at +388 (the SpriteObject view; +900 its tint colour)
  Handle owner;             // +916
};
static_assert(offsetof(OwnerSpriteEffect, owner) == 916);
static_assert(sizeof(OwnerSpriteEffect) == 924);

struct EffectC39 {
  OwnerSpriteEffect base;
  TimedCallbackSlot count;  // +924: count and total the creator's
  be<float> viewScale;      // +940: the owner's float +1856

  // The sprite's material colour: three copies of the image's 1.0 (addr::kCoordHigh).
  static constexpr uint32_t kMaterialColour = 388 + 36;
  // Straight on at its velocity while its owner lives and its count is above 0, its sprite's
  // colour alpha fading with the count's share of the total.
  QF_STATIC_ROUTINE(0x82450AF8, void, Update, GuestAddr object);
};
// Its update in the registry's slot and its draw, the sprite's with the size factor at +940 (its
// destructor is the image's).
inline constexpr rex::SlotRow kEffectC39Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectC39::UpdateAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, DrawScaledSpriteAt388Address),
};
static_assert(offsetof(EffectC39, count) == 924);
static_assert(offsetof(EffectC39, viewScale) == 940);
static_assert(EffectC39::kMaterialColour == 424);
static_assert(sizeof(EffectC39) == 944);

// The rotated layout (1,008 bytes): EffectC41, C47 (one behaviour) and C42. `SpriteObjectB` is
// `SpriteEffectObjectB`'s sprite; the object is also called `RotatedSpriteEffectObject`.
struct RotatedOwnerSpriteEffect {
  SpriteEffectObjectB base;  // the sprite at +388, its rotation at +752
  Handle owner;              // +756
  uint8_t display[244];      // +764: DisplayObject37 (C41, C47) or DisplayObject38 (C42)

  // The display's float +236: the rotation as the sprite's, written over the display's start.
  static constexpr uint32_t kAngleWord = 764 + 236;

  // A turn is 1,024 units; kAttackAngleFactor turns units into the sprite's rotation.
  static constexpr uint32_t kRotation = 388 + offsetof(SpriteObjectB, angle);
};
static_assert(offsetof(RotatedOwnerSpriteEffect, owner) == 756);
static_assert(offsetof(RotatedOwnerSpriteEffect, display) == 764);
static_assert(RotatedOwnerSpriteEffect::kAngleWord == 1000);
static_assert(RotatedOwnerSpriteEffect::kRotation == 752);
static_assert(sizeof(RotatedOwnerSpriteEffect) == 1008);

namespace owner_sprite {

enum class Layout : uint8_t { kSpriteOnly, kHandle, kCounter, kRotated };
// The constructor's argument after the owner.
enum class Takes : uint8_t { kNothing, kCount, kAnimation, kAngle };
// The sprite's animation: the row's, the argument, or the owner's slot 244.
enum class Animation : uint8_t { kFixed, kArgument, kOwners };
// SpriteObjectAttachData's last four arguments, m being 1 unless the display mode is 1.
enum class Flags : uint8_t { kNone, kModeOnly /* m, 0, 0, 0 */, kModeAndOne /* m, 1, m, m */ };
inline constexpr int8_t kLayerNotSet = 127;

struct Class {
  GuestAddr constructor;
  uint8_t number;  // EffectC<number>
  uint16_t size;
  GuestAddr table;
  Layout layout;
  Takes takes;
  Animation animation;
  uint8_t fixedAnimation = 0;
  Flags flags;
  int8_t layer = 1;  // added to the owner's, or kLayerNotSet
  bool atOwner = false;
  uint8_t display = 0;  // the rotated layout's: DisplayObject<display> ...
  uint8_t variant = 0;  // ... with this variant flag
};

using enum Layout;
using enum Takes;
using enum Animation;
using enum Flags;
// clang-format off
inline constexpr Class kClasses[] = {
    {.constructor = 0x82454E80, .number = 39, .size = 944,  .table = 0x8200FED8, .layout = kCounter,    .takes = kCount,     .animation = kOwners,
                            .flags = kModeOnly,   .layer = kLayerNotSet, .atOwner = true},
    {.constructor = 0x82455090, .number = 40, .size = 916,  .table = 0x8200FF38, .layout = kSpriteOnly, .takes = kAnimation, .animation = kArgument,
                            .flags = kModeAndOne},
    {.constructor = 0x824551A0, .number = 41, .size = 1008, .table = 0x82010110, .layout = kRotated,    .takes = kAngle,     .animation = kFixed,
     .fixedAnimation = 255, .flags = kNone,                                             .display = 37, .variant = 1},
    {.constructor = 0x824552F0, .number = 42, .size = 1008, .table = 0x8200FF98, .layout = kRotated,    .takes = kAngle,     .animation = kFixed,
     .fixedAnimation = 255, .flags = kNone,                                             .display = 38, .variant = 1},
    {.constructor = 0x82455440, .number = 43, .size = 924,  .table = 0x8200FFF0, .layout = kHandle,     .takes = kAnimation, .animation = kArgument,
                            .flags = kModeAndOne},
    {.constructor = 0x82455668, .number = 44, .size = 924,  .table = 0x82010050, .layout = kHandle,     .takes = kNothing,   .animation = kFixed,
     .fixedAnimation = 218, .flags = kModeAndOne,                        .atOwner = true},
    {.constructor = 0x824557D8, .number = 45, .size = 924,  .table = 0x82010050, .layout = kHandle,     .takes = kNothing,   .animation = kFixed,
     .fixedAnimation = 255, .flags = kModeAndOne},
    {.constructor = 0x82455930, .number = 46, .size = 924,  .table = 0x820100B0, .layout = kHandle,     .takes = kNothing,   .animation = kFixed,
     .fixedAnimation = 255, .flags = kNone,       .layer = -4,           .atOwner = true},
    {.constructor = 0x82455A78, .number = 47, .size = 1008, .table = 0x82010110, .layout = kRotated,    .takes = kAngle,     .animation = kFixed,
     .fixedAnimation = 250, .flags = kNone,                                             .display = 37},
    {.constructor = 0x82455C38, .number = 48, .size = 924,  .table = 0x82010168, .layout = kHandle,     .takes = kNothing,   .animation = kFixed,
     .fixedAnimation = 251, .flags = kModeAndOne},
};
// clang-format on
constexpr size_t RowOf(uint8_t number) {
  for (size_t i = 0; i < std::size(kClasses); ++i) {
    if (kClasses[i].number == number) return i;
  }
  return std::size(kClasses);
}
constexpr bool ClassesAreWellFormed() {
  for (size_t i = 0; i < std::size(kClasses); ++i) {
    const Class& c = kClasses[i];
    if (c.number != 39 + i) return false;
    if (i > 0 && c.constructor <= kClasses[i - 1].constructor) return false;
    uint32_t size = c.layout == kSpriteOnly ? 916
                    : c.layout == kCounter  ? sizeof(EffectC39)
                    : c.layout == kRotated  ? sizeof(RotatedOwnerSpriteEffect)
                                            : sizeof(OwnerSpriteEffect);
    if (c.size != size) return false;
    if ((c.layout == kRotated) != (c.takes == kAngle) || (c.layout == kRotated) != (c.display != 0))
      return false;
  }
  return true;
}
static_assert(std::size(kClasses) == 10 && ClassesAreWellFormed());
// Pairs of one behaviour: C44 and C45, C41 and C47.
static_assert(kClasses[RowOf(44)].table == kClasses[RowOf(45)].table);
static_assert(kClasses[RowOf(41)].table == kClasses[RowOf(47)].table);

// The destructor body of the sprite-and-handle layout.
inline constexpr effect_c::Teardown kTeardowns[] = {
    {0x824555A0, 2, {{{effect_c::kDropHandle, 916}, {effect_c::kDestroySprite, 388}}}},
};

// The classes' tables, one per row (EffectC<number>), EffectC39's with its update.
inline constexpr ImageClassRows kClassRows[] = {{kClasses[RowOf(39)].table, kEffectC39Slots}};
inline constexpr char kClassPrefix[] = "EffectC";
using Classes =
    ImageClassFamily<kClasses, &Class::table, &Class::number, kClassPrefix, 0, kClassRows>;

}  // namespace owner_sprite

// The constructor shape over `row`: (object, owner, the class's argument). Answers the object.
GuestAddr ConstructOwnerSpriteEffect(Guest g, GuestAddr object, const owner_sprite::Class& row,
                                     GuestAddr owner, uint32_t argument);
template <const auto& Rows, size_t I>
struct OwnerSpriteConstructorRow {
  static constexpr GuestAddr kAddress = Rows[I].constructor;
  static GuestAddr Run(Guest g, GuestAddr object, GuestAddr owner, uint32_t argument) {
    return ConstructOwnerSpriteEffect(g, object, Rows[I], owner, argument);
  }
};

// `DestroyOwnerSpriteEffect`: the owner's handle, the sprite, the GameObject.
QF_ROW_ROUTINE(DestroyOwnerSpriteEffect, EffectCTeardownRow, owner_sprite::kTeardowns, 0);
// The rotated layout's body: the display member, the handle, the sprite, the GameObject.
void DestroyRotatedOwnerSpriteEffect(Guest g, GuestAddr object);
inline constexpr DeletingDestructorOf kOwnerSpriteDeletingDestructors[] = {
    {0x82455618, &DestroyOwnerSpriteEffect},         // DeleteOwnerSpriteEffect
    {0x82455BD8, &DestroyRotatedOwnerSpriteEffect},  // DeleteRotatedOwnerSpriteEffect
};
// The rotated layout's slot 17, `GetEffectDisplayMember`.
inline constexpr DisplayMemberAccessor kRotatedDisplayMemberAccessors[] = {
    {0x82455BC8, offsetof(RotatedOwnerSpriteEffect, display)},
};
// The rotated layout's angle float.
QF_ROUTINE(0x82455BD0, float, GetEffectAngle, GuestAddr object);

// --- Per-frame methods ------------------------------------------------------------------------

// Every update ends its effect at once when the owner is gone, before it calls anything else.
namespace owner_sprite {

// The rotated layout's: the display's animator stepped, the effect ended once it has run out (the
// looped byte behind the animator, +1004).
struct RotatedUpdate {
  GuestAddr address;
  uint8_t number;  // EffectC<number>; its display's step below
  void (*step)(Guest, GuestAddr);
};
inline constexpr uint32_t kRotatedDone = 764 + kLoopedFlagAt240;
static_assert(kRotatedDone == 1004 && kRotatedDone < sizeof(RotatedOwnerSpriteEffect));
inline constexpr RotatedUpdate kRotatedUpdates[] = {
    {0x82452760, 41, &StepFrameAnimationM},  // also EffectC47's (DisplayObject37)
    {0x824527B8, 42, &StepFrameAnimationN},  // DisplayObject38
};

// The sprite-and-handle layout's: the object's own slots 22 and 11 (a non-zero low byte of 11's
// answer ends it), then the class's motion.
enum class Motion : uint8_t {
  kStill,     // EffectC44 and EffectC45
  kAtOwner,   // EffectC46: the owner's position, four layers behind it
  kVelocity,  // EffectC48: +24 .. +32 each frame, x against the facing
};
struct HandleUpdate {
  GuestAddr address;
  uint8_t number;
  Motion motion;
};
// clang-format off
inline constexpr HandleUpdate kHandleUpdates[] = {
    {0x82452940, 44, Motion::kStill},
    {0x82452B80, 46, Motion::kAtOwner},
    {0x82452E40, 48, Motion::kVelocity},
};
// clang-format on
inline constexpr int16_t kLayersBehindOwner = 4;
static_assert(kClasses[RowOf(46)].layer == -kLayersBehindOwner);

// EffectC43's: while its owner keeps action 163, it shows the pose the owner's slot 10 picks
// (0, 1, 2: 251, 252, 253 through its own slot 8) at its offset (+36 .. +44) from the owner, for
// as many updates as its counter +80 allows (1 from its constructor).
inline constexpr int32_t kPoseAction = 163;
inline constexpr uint32_t kFirstPose = 251;
inline constexpr uint32_t kPoses = 3;

}  // namespace owner_sprite

void UpdateRotatedOwnerSprite(Guest g, GuestAddr object, const owner_sprite::RotatedUpdate& row);
void UpdateHandleOwnerSprite(Guest g, GuestAddr object, const owner_sprite::HandleUpdate& row);
template <const auto& Rows, size_t I>
struct RotatedOwnerSpriteUpdate {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) { UpdateRotatedOwnerSprite(g, object, Rows[I]); }
};
template <const auto& Rows, size_t I>
struct HandleOwnerSpriteUpdate {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) { UpdateHandleOwnerSprite(g, object, Rows[I]); }
};

// The classes by their updates (their layouts are the views above).
struct EffectC41 {
  RotatedOwnerSpriteEffect base;
  QF_STATIC_ROW_ROUTINE(Update, RotatedOwnerSpriteUpdate, owner_sprite::kRotatedUpdates, 0);
};
struct EffectC42 {
  RotatedOwnerSpriteEffect base;
  QF_STATIC_ROW_ROUTINE(Update, RotatedOwnerSpriteUpdate, owner_sprite::kRotatedUpdates, 1);
};
struct EffectC43 {
  OwnerSpriteEffect base;
  // The object's slot 8 with the pose (251 .. 253): named here, its routine is the class table's.
  static constexpr uint32_t kSlotShowPose = 8;
  QF_STATIC_ROUTINE(0x82452810, void, Update, GuestAddr object);
};
struct EffectC44 {
  OwnerSpriteEffect base;
  QF_STATIC_ROW_ROUTINE(Update, HandleOwnerSpriteUpdate, owner_sprite::kHandleUpdates, 0);
};
struct EffectC46 {
  OwnerSpriteEffect base;
  QF_STATIC_ROW_ROUTINE(Update, HandleOwnerSpriteUpdate, owner_sprite::kHandleUpdates, 1);
};
struct EffectC48 {
  OwnerSpriteEffect base;
  QF_STATIC_ROW_ROUTINE(Update, HandleOwnerSpriteUpdate, owner_sprite::kHandleUpdates, 2);
};
static_assert(sizeof(EffectC41) == 1008 && sizeof(EffectC43) == 924);

// Creators: the owner must be a live fighter, except for CreateEffectC39 (in effect_creators.h),
// which answers 0 for owner 0 or a count whose low half is 0.
QF_ROUTINE(0x82455E10, GuestAddr, CreateEffectC40, GuestAddr owner, int32_t x, int32_t y, int32_t z,
           int32_t animation);
QF_ROUTINE(0x82455E78, GuestAddr, CreateEffectC41, GuestAddr owner, int32_t x, int32_t y, int32_t z,
           int32_t angle);
QF_ROUTINE(0x82455EE0, GuestAddr, CreateEffectC42, GuestAddr owner, int32_t x, int32_t y, int32_t z,
           int32_t angle);
// At the owner's position plus (dx, dy, dz), the offset kept in the acceleration words.
QF_ROUTINE(0x82455F48, GuestAddr, CreateEffectC43, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz, int32_t animation);
QF_ROUTINE(0x82455FD0, GuestAddr, CreateEffectC44, GuestAddr owner);
QF_ROUTINE(0x82456020, GuestAddr, CreateEffectC45, GuestAddr owner, int32_t x, int32_t y,
           int32_t z);
QF_ROUTINE(0x82456080, GuestAddr, CreateEffectC46, GuestAddr owner);
QF_ROUTINE(0x824560D0, GuestAddr, CreateEffectC47, GuestAddr owner, int32_t x, int32_t y, int32_t z,
           int32_t angle);
QF_ROUTINE(0x82456138, GuestAddr, CreateEffectC48, GuestAddr owner, int32_t x, int32_t y, int32_t z,
           int32_t vx, int32_t vy, int32_t vz);

}  // namespace qf
