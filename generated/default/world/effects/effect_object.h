// Effect objects: the display-only world objects (sparks, dust, smoke, popups, counters) that
// fighters, attacks, stages and scenes create. An effect registers itself last in category 0 when
// it is constructed, is updated and drawn by the registry's passes, marks itself finished and is
// deleted by the reaping pass of that frame. Creators keep no pointer: the registry owns it.
//
// Most classes derive through one of two intermediate classes that own a sprite at +388
// (SpriteEffectObject, SpriteEffectObjectB) and show their picture through it in display mode 1
// and through a display member in the other modes. The intermediate classes have no constructor
// of their own: each final constructor runs EffectObject::Construct, stores the intermediate
// table, builds the sprite, then its own table and members. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/digit_displays.h"
#include "world/display/display_placement.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The GameObject body as the effects read it: the same record, with the words the family reads
// its own way under the family's names. +36 .. +44 are the acceleration or a class's target
// point, bounce count or growth; +78 (actionTimer) is the life of some classes and the age of
// the homing steps; +72 (drawLayer) the draw-order bias.
struct EffectBody : BodyReading<EffectBody> {
  // +8: the floor height (16.16); the falling updates treat a y past it as on the floor.
  auto floorHeight() { return groundWord(); }
  auto floorHeight() const { return groundWord(); }
  // +80: the life counter of the other classes.
  be<int16_t>& life() { return half80; }
  const be<int16_t>& life() const { return half80; }
};
static_assert(sizeof(EffectBody) == sizeof(BodyRecord));
// The family's words where the base lays them (object offsets).
static_assert(offsetof(GameObject, body) + offsetof(BodyRecord, familyWord) == 8);
static_assert(offsetof(GameObject, body) + offsetof(BodyRecord, half80) == 80);

// 388 bytes.
struct EffectObject {
  static constexpr GuestAddr kVTable = 0x8200E848;
  GameObject object;
  // +380: 1 after construction: the sprite draw takes its scale from the effective scales (+56,
  // +60) instead of the perspective scale at the object's depth.
  uint8_t fixedScale;
  uint8_t pad381[3];
  be<uint32_t> parameter;  // +384: the emit block's word +80; nothing reads it back

  // Slots of the effect classes beside the GameObject ones (0, 1, 2, 4). Slot 11 is the
  // GameObject's push slot number, which effects never receive (they are in no box list).
  static constexpr uint32_t kSlotFinishedTest = 11;   // (object): low byte non-zero ends it
  static constexpr uint32_t kSlotStep = 16;           // the class's own per-frame step
  static constexpr uint32_t kSlotDisplayMember = 17;  // answers the display member's address
  static constexpr uint32_t kSlotFrameSync = 18;      // sprite frame from the display frame
  static constexpr uint32_t kSlotDisplayFlip = 19;    // answers the display's flip byte
  static constexpr uint32_t kSlotSpriteFlip = 20;     // answers the sprite's flip byte
  static constexpr uint32_t kSlotSpriteExtra = 21;    // answers the sprite's +364 float in f1
  static constexpr uint32_t kSlotPreStep = 22;        // (object), before the bounce step

  static EffectBody& Body(Guest g, GuestAddr object) {
    return EffectBody::Of(GameObject::Body(g, object));
  }

  // `EffectObject::EffectObject`: the GameObject, the base table, the three records, registered
  // last in category 0, screen offsets and floor 0, fixed scale on, parameter 0. Answers it.
  QF_STATIC_ROUTINE(0x82449530, GuestAddr, Construct, GuestAddr object);
  // `EffectObject::~EffectObject` without the free: GameObject::Destruct.
  static void Destruct(Guest g, GuestAddr object);
  static constexpr GuestAddr kDeletingDestructorAddress = 0x824495C8;
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;

  // 1 when the facing byte is 0.
  QF_STATIC_ROUTINE(0x82448778, uint32_t, IsUnmirrored, GuestAddr object);
};
// The base, as the two intermediate classes below: its slots are answered at their own addresses.
inline constexpr rex::ClassTable kEffectObjectClass{.name = "EffectObject",
                                                    .image = EffectObject::kVTable};
static_assert(offsetof(EffectObject, fixedScale) == 380);
static_assert(offsetof(EffectObject, parameter) == 384);
static_assert(sizeof(EffectObject) == 388);

// The sort key of an effect's members: z minus the draw-order bias, as a 32-bit value.
inline int32_t EffectSortKey(const GameObject& o) {
  return int32_t(uint32_t(o.body.position[2].get()) - uint32_t(int32_t(o.body.drawLayer.get())));
}

// The effective scales from the overall and base scales: (+64 x +52) / 256 and (+52 x +68) / 256,
// 32-bit products divided toward zero.
void UpdateEffectScales(Guest g, GuestAddr object);

// The sprite's frame set from the display member's (slot 13 of slot 17's member): through the
// remap table of s16 sprite frames when one is given (the display frame above `clamp` taken as
// `clamp`), then clamped to the current animation's last frame. A negative display frame is taken
// as 0 (the display frames are 0 or more; the table must not be read before its start).
void SyncSpriteFrameToDisplay(Guest g, GuestAddr object, GuestAddr remap = 0, int32_t clamp = 0);

// A sprite member torn down: its five derived resource nodes (+480, +468, +456, +324, +260), then
// the sprite.
void DestroySpriteMember(Guest g, GuestAddr sprite);

// The sprite-owning class (table 0x8200E8F0); its final classes put their display member at +916.
struct SpriteEffectObject {
  static constexpr GuestAddr kVTable = 0x8200E8F0;
  EffectObject effect;
  SpriteObjectA sprite;  // +388

  static constexpr uint32_t kDisplayMember = 916;
  // Slot 14 of the final classes: both members' draw layer words (SetMembersDrawLayer).
  static constexpr uint32_t kSlotMembersDrawLayer = 14;

  // `SpriteEffectObject::~SpriteEffectObject` without the free: the sprite's five derived
  // resource nodes (+480, +468, +456, +324, +260), the sprite, the GameObject.
  static void Destruct(Guest g, GuestAddr object);
  static constexpr GuestAddr kDeletingDestructorAddress = 0x824497A8;
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;

  // The update templates: slot 16, the effective scales and the sprite's own timer (even when
  // slot 16 finished the object); or slot 16, and unless finished the scales, slot 18 and a
  // sprite step that keeps the synced frame.
  QF_STATIC_ROUTINE(0x82448158, void, Update, GuestAddr object);
  QF_STATIC_ROUTINE(0x824481F0, void, UpdateFrameSynced, GuestAddr object);
  // Slot 18: the sprite's frame set to the display's (slot 13 of slot 17's member), clamped to the
  // current animation's last frame; a negative display frame is taken as 0.
  QF_STATIC_ROUTINE(0x82449818, void, SyncSpriteFrame, GuestAddr object);
  // The draw of the classes without a display member: projected position, fixed or perspective
  // scale (scaled again by the 8.8 scales in display mode 1), flip, sort key, slot 6, registered.
  QF_STATIC_ROUTINE(0x82449618, void, DrawSprite, GuestAddr object);

  // Thunks on the sprite (r3 + 388, every other register as the caller left it).
  static void PlayAnimation(rex::PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr PlayAnimationAddress = 0x824481C8;
  static void RestartAnimation(rex::PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr RestartAnimationAddress = 0x824481D0;
  static void ResumeAnimation(rex::PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ResumeAnimationAddress = 0x824481D8;
  static void SetFrame(rex::PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr SetFrameAddress = 0x824481E0;
  static void IsFrameReached(rex::PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr IsFrameReachedAddress = 0x824481E8;
  // The sprite's frame set to 0, 1 or 5.
  QF_STATIC_ROUTINE(0x82449400, void, SetFrame0, GuestAddr object);
  QF_STATIC_ROUTINE(0x82448AB8, void, SetFrame1, GuestAddr object);
  QF_STATIC_ROUTINE(0x824493F0, void, SetFrame5, GuestAddr object);
  // The sprite's finished, hold and frame-advanced bytes; SetPlayOnce clears its loop byte.
  QF_STATIC_ROUTINE(0x82449780, uint8_t, IsAnimationFinished, GuestAddr object);
  QF_STATIC_ROUTINE(0x82449788, uint8_t, IsAnimationHeld, GuestAddr object);
  QF_STATIC_ROUTINE(0x82449790, uint8_t, IsFrameAdvanced, GuestAddr object);
  QF_STATIC_ROUTINE(0x82449798, void, SetPlayOnce, GuestAddr object);
};
inline constexpr rex::ClassTable kSpriteEffectObjectClass{.name = "SpriteEffectObject",
                                                          .image = SpriteEffectObject::kVTable};
static_assert(offsetof(SpriteEffectObject, sprite) == 388);
static_assert(sizeof(SpriteEffectObject) == SpriteEffectObject::kDisplayMember);

// The rotated-sprite class (table 0x8200E9B0), such as EffectB16 (display member at +756).
struct SpriteEffectObjectB {
  static constexpr GuestAddr kVTable = 0x8200E9B0;
  EffectObject effect;
  SpriteObjectB sprite;  // +388

  // `SpriteEffectObjectB::~SpriteEffectObjectB` without the free: the sprite's effect texture
  // node (+276), the sprite, the GameObject.
  static void Destruct(Guest g, GuestAddr object);
  static constexpr GuestAddr kDeletingDestructorAddress = 0x824498A0;
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;

  // Slot 18 of these classes; the same rule as SpriteEffectObject's.
  QF_STATIC_ROUTINE(0x824498F0, void, SyncSpriteFrame, GuestAddr object);
  // Both members brought up to date (slot 17 fetched afresh for each use; flips from slots 19 and
  // 20, the sprite's +364 from slot 21), then the sprite registered in display mode 1 and the
  // display member in the others.
  QF_STATIC_ROUTINE(0x82449978, void, Draw, GuestAddr object);
};
inline constexpr rex::ClassTable kSpriteEffectObjectBClass{.name = "SpriteEffectObjectB",
                                                           .image = SpriteEffectObjectB::kVTable};
static_assert(offsetof(SpriteEffectObjectB, sprite) == 388);
static_assert(sizeof(SpriteEffectObjectB) == 756);

// The draw of the SpriteEffectObject classes with a display member (their tables end at slot 20):
// SpriteEffectObjectB::Draw without the slot-21 value.
QF_ROUTINE(0x8244F470, void, DrawSpriteDisplayEffect, GuestAddr object);
// The sprite tinted with the scene colour (SceneWork +48), then SpriteEffectObject::DrawSprite.
QF_ROUTINE(0x8244DA10, void, DrawWithSceneTint, GuestAddr object);
// The colour at +900 (the sprite's +512) from the scene record (SceneWork +128) while the game
// mode is 0, else from the colour table's record (owner's team byte +222) mod 12. An owner of 0
// reads as team 0.
QF_ROUTINE(0x8244F3C0, void, SetEffectTintFromOwner, GuestAddr object, GuestAddr owner);

// The counter effect (980 bytes, table 0x8200F358): the seven-digit display follows the game
// state's defeat count at one unit a frame, from 0.
struct EffectB23 {
  EffectObject effect;
  DisplayObject8 display;  // +388
  be<uint32_t> shown;      // +976: what the display shows

  static constexpr GuestAddr kVTable = 0x8200F358;
  QF_STATIC_ROUTINE(0x8244CF30, GuestAddr, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x82448F28, void, Update, GuestAddr object);
  QF_STATIC_ROUTINE(0x82448F90, void, Draw, GuestAddr object);
};
// Its update and draw in the registry's slots.
inline constexpr rex::SlotRow kEffectB23Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectB23::UpdateAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectB23::DrawAddress),
};
inline constexpr rex::ClassTable kEffectB23Class{
    .name = "EffectB23", .image = EffectB23::kVTable, .rows = kEffectB23Slots};
static_assert(offsetof(EffectB23, display) == 388);
static_assert(offsetof(EffectB23, shown) == 976);
static_assert(sizeof(EffectB23) == 980);

// The clock effect (856 bytes, table 0x8200F3A0): the arena clock (GameState +1952), hidden while
// a stage event runs.
struct EffectB24 {
  EffectObject effect;
  DisplayObject9 display;  // +388

  static constexpr GuestAddr kVTable = 0x8200F3A0;
  QF_STATIC_ROUTINE(0x8244CFC8, GuestAddr, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x82448FD8, void, Update, GuestAddr object);
  QF_STATIC_ROUTINE(0x82449010, void, Draw, GuestAddr object);
};
inline constexpr rex::SlotRow kEffectB24Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectB24::UpdateAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectB24::DrawAddress),
};
inline constexpr rex::ClassTable kEffectB24Class{
    .name = "EffectB24", .image = EffectB24::kVTable, .rows = kEffectB24Slots};
static_assert(offsetof(EffectB24, display) == 388);
static_assert(sizeof(EffectB24) == 856);

// Where both counter displays stand (screen x, y) and the draw layer they take.
inline constexpr GuestAddr kCounterEffectX = 0x8200F350;
inline constexpr GuestAddr kCounterEffectY = 0x8200F34C;
inline constexpr uint32_t kCounterEffectLayer = 8;

// EffectC31 (2,324 bytes): the option selector a fighter opens over itself. A kind (the option set)
// picks an entry table of the image; the menu moves the entry index with the owner's input and
// asks after each move whether the owner can use the entry. The display member (a DisplayObject3)
// shows the unavailable mark; the second and third sprites are drawn in display mode 1 only while
// the display's digit and mark bytes are set. Opening, open and closing are +44 (the body's
// acceleration z word); the menu's scale factors are +64 and +68, its pulse phase +76 and the
// cursor +78 (action_timer). The owner reads the result from its +78 and +235.
struct EffectC31 {
  EffectObject effect;
  Handle owner;             // +388: the fighter
  be<uint32_t> kind;        // +396: the option set number, 0 .. 5; kind 0 is never checked
  be<uint32_t> kindRecord;  // +400: the set's OptionSet record of the image
  DisplayObject3 display;   // +404; its digit word (+708) holds the selected entry's value
  // +720: +724 (count) is the input lock: the menu reads input only while it is 0 or less.
  TimedCallbackSlot timer;
  uint8_t unavailable;  // +736: the selected entry cannot be used
  uint8_t pad737[3];
  SpriteObjectA sprites[3];  // +740 frame, +1268 entry, +1796 third

  // An option set's record in the image: its entry table and entry count.
  struct OptionSet {
    be<uint32_t> entries;
    be<uint32_t> count;
  };
  // The records of sets 0 .. 5, one after another; a larger number (unsigned) takes set 1's.
  static constexpr GuestAddr kOptionSets = 0x8200E810;
  static constexpr uint32_t kOptionSetCount = 6;
  static constexpr uint32_t kFallbackSet = 1;
  // An entry of a kind's table (16 bytes; only these fields are read).
  struct Entry {
    be<int16_t> value;      // +0: the menu's result value while selected
    be<int16_t> animation;  // +2: the entry sprite's animation
    be<int16_t> page;       // +4: the entry sprite's palette page
    be<int16_t> action;     // +6: asked of the owner's slot 231
    be<uint16_t> costKind;  // +8: 1 a share of the gauge-B maximum, else a fixed cost
    be<uint16_t> cost;      // +10: the fixed cost, or the share's divisor
    be<float> factor;       // +12: the cost factor of the ratio check
  };
  static constexpr uint16_t kCostShare = 1;

  // The owner's slot 16 (its step), and unless that finished the effect the timer's tick and the
  // three sprites reset to frame 0 and stepped.
  QF_STATIC_ROUTINE(0x8244D650, void, Update, GuestAddr object);
  // Clears both unavailable bytes, then sets them when the owner refuses the selected entry or
  // cannot pay it. An owner that is gone leaves them clear.
  QF_STATIC_ROUTINE(0x8244D708, void, CheckSelectedEntry, GuestAddr object);
  QF_STATIC_ROUTINE(0x8244D818, void, Draw, GuestAddr object);

  // (object, owner, option set): the base, the members, the owner bound, the set's record, the
  // first entry's value, scale factors 0, the owner's extent, its layer + 4, the input lock 1,
  // the three sprites from main-pack block 1.
  QF_STATIC_ROUTINE(0x82452050, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    uint32_t option_set);
  // The sprites from the last down, the display member, the handle, the GameObject.
  QF_STATIC_ROUTINE(0x82452270, void, Destruct, GuestAddr object);
  static constexpr GuestAddr kDeletingDestructorAddress = 0x824522E8;
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // Slot 16: opening, the pulse and closing, the owner's input, the result written into the
  // owner, the place over the owner.
  QF_STATIC_ROUTINE(0x82452338, void, UpdateMenu, GuestAddr object);
  // The record of option set `set` (set 1's for a number above 5).
  static constexpr GuestAddr OptionSetRecord(uint32_t set) {
    return kOptionSets + uint32_t(sizeof(OptionSet)) * (set < kOptionSetCount ? set : kFallbackSet);
  }
  static constexpr GuestAddr kVTable = 0x8200FCA0;
  // Entry `index` of the object's set, and the set's entry count. A record or entry table of 0
  // reads as a set without entries whose entries are zeros.
  static Entry ReadEntry(Guest g, GuestAddr object, int32_t index);
  static int32_t EntryCount(Guest g, GuestAddr object);
};
inline constexpr rex::ClassTable kEffectC31Class{.name = "EffectC31", .image = EffectC31::kVTable};
static_assert(sizeof(EffectC31::OptionSet) == 8);
static_assert(EffectC31::OptionSetRecord(5) == 0x8200E838 &&
              EffectC31::OptionSetRecord(7) == 0x8200E818);
static_assert(offsetof(EffectC31, owner) == 388);
static_assert(offsetof(EffectC31, kind) == 396);
static_assert(offsetof(EffectC31, kindRecord) == 400);
static_assert(offsetof(EffectC31, display) == 404);
static_assert(offsetof(EffectC31, display) + offsetof(DisplayObject3, showDigit) == 712);
static_assert(offsetof(EffectC31, display) + offsetof(DisplayObject3, showMark) == 713);
static_assert(offsetof(EffectC31, timer) == 720);
static_assert(offsetof(EffectC31, unavailable) == 736);
static_assert(offsetof(EffectC31, sprites) == 740);
static_assert(sizeof(EffectC31) == 2324);
static_assert(offsetof(EffectC31::Entry, animation) == 2 && offsetof(EffectC31::Entry, page) == 4);
static_assert(offsetof(EffectC31::Entry, action) == 6 && offsetof(EffectC31::Entry, cost) == 10 &&
              offsetof(EffectC31::Entry, factor) == 12 && sizeof(EffectC31::Entry) == 16);

}  // namespace qf
