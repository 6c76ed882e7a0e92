// AttackObject, the base of every object that carries a fighter's attack through the world
// (shots, beams, blasts, hit areas, guards, emitters and the launchers that release further
// attacks): a world object on GameObject that holds its owner in a Handle, its own state latch, a
// timed callback slot and the sprite page it hands on to what it spawns. Three intermediate
// classes add a sprite member at +420; they have no constructor of their own: a class constructor
// runs AttackObject::Construct, stores the intermediate table, builds the sprite, then stores its
// own table.
//
// Life: the base constructor registers the object (category 0, last), so the registry owns it from
// then on. Each frame the registry's update pass calls slot 2 (for the sprite classes a shared
// update that calls slot 16, the class logic), the second pass slot 1 (the draw), the collision
// passes read the boxes the update registered and write the contact bytes +235, +236 and +248,
// and the reaping pass destroys the object through slot 0 with 1 once its finished byte +364 is
// set. An object that finishes in its update is still drawn and still collides in that frame.
//
// Main thread only; nothing locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/attacks/attack_construction.h"
#include "world/collision/box_records.h"
#include "world/display/display_object.h"
#include "world/display/strip_builders.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The kind descriptor every attack object starts with (image data; collision and the kind-record
// services read it through +168).
inline constexpr GuestAddr kAttackKindDescriptor = 0x82016D40;

// --- Teardown: one shape for the destructor family ---------------------------------------------

// A member a destructor destroys: a full sprite (its five extra resource nodes released, then
// the sprite), a rotated sprite (its effect texture node, then the sprite) or a display member.
// A Handle or a cue slot (its sound stopped and released) are members too, and the ground
// patches' strip sprite (its buffers released) and strip display (its two arrays freed).
enum class AttackMember : uint8_t {
  kNone,
  kSpriteA,
  kSpriteB,
  kDisplay,
  kHandle,
  kCue,
  kStripSprite,
  kStripDisplay
};
struct AttackMemberAt {
  AttackMember kind = AttackMember::kNone;
  uint32_t offset = 0;
};
// One destructor: its address, whether it frees (bit 0 of its second argument), and its members
// in the order destroyed (highest offset first). Every one then ends with Handle::Destruct on the
// owner +380 and GameObject::Destruct.
struct AttackTeardown {
  GuestAddr address;
  bool deleting;
  std::array<AttackMemberAt, 3> members;
};

// Members of the classes, as the destructor family names them.
inline constexpr AttackMemberAt kSpriteAt420 = {AttackMember::kSpriteA, 420};
inline constexpr AttackMemberAt kSpriteBAt420 = {AttackMember::kSpriteB, 420};

// clang-format off
inline constexpr auto kAttackTeardowns = std::to_array<AttackTeardown>({
    // SpriteAttackObject::~SpriteAttackObject: the SpriteAttackObject and LauncherBaseObject
    // classes (through their deleting destructors).
    {0x82457EA0, false, {kSpriteAt420}},
    // SpriteBAttackObject::DeletingDestructor.
    {0x82460FC0, true, {kSpriteBAt420}},
    // AttackObject08::~AttackObject08: its two rotated sprites, +1964 first, then its display.
    {0x82461F00, false, {{{AttackMember::kSpriteB, 1964}, {AttackMember::kSpriteB, 1596}, {AttackMember::kDisplay, 448}}}},
    // AttackObject11::DeletingDestructor.
    {0x824625A0, true, {{{AttackMember::kSpriteB, 916}, {AttackMember::kDisplay, 448}}}},
    // AttackObject18::DeletingDestructor: the SpriteBAttackObject classes with a display member
    // at +788 (AttackObject01, 02, 06, 18, 22).
    {0x82462E00, true, {{{AttackMember::kDisplay, 788}, kSpriteBAt420}}},
    // AttackObject::DeletingDestructor: every class whose members need no destruction.
    {0x82463CA8, true, {}},
    // AttackObject36::DeletingDestructor: the SpriteAttackObject classes with a display member
    // at +948; its display, then what SpriteAttackObject::~SpriteAttackObject destroys.
    {0x824645F8, true, {{{AttackMember::kDisplay, 948}, kSpriteAt420}}},
});
// clang-format on

// Destructors the image is not known to place; the classes' own tables reach them.
// clang-format off
inline constexpr auto kUnplacedAttackTeardowns = std::to_array<AttackTeardown>({
    // AttackObject13::DeletingDestructor: AttackObject10 and 13, their held Handle.
    {0, true, {{{AttackMember::kHandle, 420}}}},
    // AttackObject07::DeletingDestructor: AttackObject07 and 09, the rotated sprite, the cue of
    // their sound, the display member.
    {0, true, {{{AttackMember::kSpriteB, 952}, {AttackMember::kCue, 916}, {AttackMember::kDisplay, 448}}}},
    // AttackObject08::DeletingDestructor: what AttackObject08::~AttackObject08 destroys.
    {0, true, kAttackTeardowns[2].members},
    // LauncherObject03::DeletingDestructor: its display member, its owner link, its sprite.
    {0, true, {{{AttackMember::kDisplay, 960}, {AttackMember::kHandle, 948}, kSpriteAt420}}},
    // AttackObject40::~AttackObject40 (AttackObject39's layout): the strip sprite, the strip.
    {0, true, {{{AttackMember::kStripSprite, 656}, {AttackMember::kStripDisplay, 460}}}},
});
// clang-format on

template <size_t N>
constexpr bool AttackTeardownsAreWellFormed(const std::array<AttackTeardown, N>& rows) {
  for (const AttackTeardown& t : rows) {
    uint32_t last = ~0u;
    bool ended = false;
    for (const AttackMemberAt& m : t.members) {
      if (m.kind == AttackMember::kNone) {
        ended = true;
        continue;
      }
      // Members come first, without gaps, highest offset first, none inside the base.
      if (ended || m.offset >= last || m.offset < 420) return false;
      last = m.offset;
    }
  }
  return true;
}
static_assert(kAttackTeardowns.size() == 7);
static_assert(AttackTeardownsAreWellFormed(kAttackTeardowns));
static_assert(AttackTeardownsAreWellFormed(kUnplacedAttackTeardowns));

// Destroys the members of `row`, then the owner handle and the GameObject part.
void TearDownAttackObject(Guest g, GuestAddr object, const AttackTeardown& row);

template <bool Deleting, void (&D)(Guest, GuestAddr)>
struct AttackTeardownEntry {
  static constexpr auto& Run = D;
};
template <void (&D)(Guest, GuestAddr)>
struct AttackTeardownEntry<true, D> {
  static constexpr auto& Run = DeleteThrough<&D>;
};
// Row I of the destructor family (rex::RowEntries<AttackTeardownRow, kAttackTeardowns>()).
template <const auto& Rows, size_t I>
struct AttackTeardownRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Destruct(Guest g, GuestAddr object) { TearDownAttackObject(g, object, Rows[I]); }
  static constexpr auto& Run = AttackTeardownEntry<Rows[I].deleting, Destruct>::Run;
};

// --- Command entries: one shape, a command number and a magnitude ----------------------------

// Entries 1, 2 and 4: ClearActionCounters, the frame counter +78 and +172 cleared, the command
// byte, all three decelerations (+44, +40, +36) the magnitude, +232 and +242 cleared.
struct AttackCommandEntry {
  GuestAddr address;
  uint8_t command;
  int32_t magnitude;  // 16.16
};
inline constexpr auto kAttackCommandEntries = std::to_array<AttackCommandEntry>({
    {0x82458340, 1, 0x2000},  // AttackObject::EnterCommand1
    {0x82458398, 2, 0x2000},  // AttackObject::EnterCommand2
    {0x82458448, 4, 0x8000},  // AttackObject::EnterCommand4
});
static_assert(kAttackCommandEntries.size() == 3);
void EnterAttackCommand(Guest g, GuestAddr object, const AttackCommandEntry& row);
template <const auto& Rows, size_t I>
struct AttackCommandRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) { EnterAttackCommand(g, object, Rows[I]); }
};

// Entry 5, thrown left or right by the hit strength.
struct AttackLaunchEntry {
  GuestAddr address;
  bool right;
};
inline constexpr auto kAttackLaunchEntries = std::to_array<AttackLaunchEntry>({
    {0x824581F8, false},  // AttackObject::EnterCommand5Left
    {0x82458290, true},   // AttackObject::EnterCommand5Right
});
void EnterAttackLaunch(Guest g, GuestAddr object, const AttackLaunchEntry& row);
template <const auto& Rows, size_t I>
struct AttackLaunchRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) { EnterAttackLaunch(g, object, Rows[I]); }
};

// --- The base class ---------------------------------------------------------------------------

// The GameObject body as the attack objects read it: the same record, with the words the family
// reads its own way under the family's names. The other fields keep the base's meaning: +78 the
// frame counter of the current command (cleared by its entry), +85 the facing (bit 0 mirrors box
// x, bit 1 box y; any non-zero value the sprite).
struct AttackBody : BodyReading<AttackBody> {
  // +8: the ground line, the y at which falling stops (16.16); most shots burst past it.
  auto groundLine() { return groundWord(); }
  auto groundLine() const { return groundWord(); }
  // +74: the angle, 1024 units a turn (classes with a turning sprite).
  be<int16_t>& angle() { return halves74[0]; }
  const be<int16_t>& angle() const { return halves74[0]; }
  // +80: the lifetime timer; below 0 the object finishes.
  be<int16_t>& life() { return half80; }
  const be<int16_t>& life() const { return half80; }
};
static_assert(sizeof(AttackBody) == sizeof(BodyRecord));
// The family's words where the base lays them (object offsets).
static_assert(offsetof(GameObject, body) + offsetof(BodyRecord, familyWord) == 8);
static_assert(offsetof(GameObject, body) + offsetof(BodyRecord, halves74) == 74);
static_assert(offsetof(GameObject, body) + offsetof(BodyRecord, half80) == 80);
static_assert(offsetof(GameObject, small) + offsetof(SmallRecord, bytes312) + 5 == 317);

// 420 bytes.
struct AttackObject {
  static constexpr GuestAddr kVTable = 0x82010528;
  GameObject object;
  Handle owner;      // +380: the object that created this one
  StateLatch state;  // +388: the object's own state machine
  uint8_t pad398[2];
  TimedCallbackSlot callback;  // +400: run once a frame by the shared updates
  be<uint32_t> spritePage;     // +416: handed on in the emit blocks of what the object spawns

  static constexpr uint8_t kAllBoxLists = 255;

  // The GameObject fields of an attack object, as the family reads them: +112
  // (actor.handles[kRootOwner]) the fighter at the start of the chain (InheritOwner), +168 the
  // kind descriptor (its s16 +12 the weight), +221 the team (255 none) and +222 the saved team,
  // +223 the command entry last run, +226 .. +231 the owner's attribute bytes; the collision
  // passes write +235 (the hit result), +236 (the hit strength) and +248 (the contact flags), and
  // +320 holds the box-list bits (0x40 list 1 .. 0x08 list 4).
  static AttackBody& Body(Guest g, GuestAddr object) {
    return AttackBody::Of(GameObject::Body(g, object));
  }
  // +317: a collision result, compared with the hit strength +236 on contact.
  uint8_t& collisionResult() { return object.small.bytes312[5]; }

  // Virtual slots (the registry's 0 .. 2 are GameObject's; slot 1 is these classes' draw).
  static constexpr uint32_t kSlotDraw = GameObject::kSlotSecondStep;
  static constexpr uint32_t kSlotClassLogic = 16;      // the class's own per-frame method
  static constexpr uint32_t kSlotDisplayMember = 17;   // answers the display member's address
  static constexpr uint32_t kSlotAfterCallback = 18;   // the sprite update's hook
  static constexpr uint32_t kSlotDisplayFlip = 19;     // flip byte of the display member
  static constexpr uint32_t kSlotSpriteFlip = 20;      // flip byte of the sprite member
  static constexpr uint32_t kSlotSpriteRotation = 21;  // rotation (float) of the sprite member
  static constexpr uint32_t kSlotLanding = 30;         // the fall reached the ground line

  // `AttackObject::AttackObject`: the GameObject part, the empty owner handle, the latch on 0,
  // the default callback table, the three records, the registration (category 0, last), then all
  // four box lists on, the kind descriptor and sprite page 0. The class's other bytes of the base
  // read 0.
  QF_STATIC_ROUTINE(0x82460D90, void, Construct, GuestAddr object);
  // With a source: its six attribute bytes and the target of its +112 handle (for a fighter the
  // fighter itself), so a chain of attack objects all name the fighter at its start. Nothing for
  // a source of 0.
  QF_STATIC_ROUTINE(0x82459A30, void, InheritOwner, GuestAddr object, GuestAddr source);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kAttackTeardowns, 5);

  // Registers the boxes of frame `frame` of animation `animation` of the frame-box data at
  // `data` (animation table, shape table) for this frame's collision passes: up to three slots,
  // each in the lists 1 .. 4 its shape names and +320 allows. A positive `a` or `b` replaces the
  // first or second attribute value of the slot's list-1 and list-2 boxes (-1 keeps them).
  QF_STATIC_ROUTINE(0x82459AA8, void, RegisterFrameBoxes, GuestAddr object, GuestAddr data,
                    int32_t animation, int32_t frame, int16_t a, int16_t b);

  // The fall: x by vx, gravity 0x3000 while vy is above -1.0, y by the new vy, down to the
  // ground line, where slot 30 runs. Always 1.
  QF_STATIC_ROUTINE(0x824580F0, uint32_t, StepFall, GuestAddr object);
  // Command entries (slots of the classes' tables): counters and motion cleared, the command
  // byte, and one deceleration on all three axes (0.125 for 1 and 2, 0.5 for 4).
  QF_STATIC_ROW_ROUTINE(EnterCommand1, AttackCommandRow, kAttackCommandEntries, 0);
  QF_STATIC_ROW_ROUTINE(EnterCommand2, AttackCommandRow, kAttackCommandEntries, 1);
  QF_STATIC_ROW_ROUTINE(EnterCommand4, AttackCommandRow, kAttackCommandEntries, 2);
  // Command 5: thrown up and away by the hit strength +236, left or right, its deceleration and
  // gravity from the kind record's weight.
  QF_STATIC_ROW_ROUTINE(EnterCommand5Left, AttackLaunchRow, kAttackLaunchEntries, 0);
  QF_STATIC_ROW_ROUTINE(EnterCommand5Right, AttackLaunchRow, kAttackLaunchEntries, 1);

  // Slot 2 of the classes without an update of their own: nothing for a finished object; else
  // slot 16 (the class's step), and unless that finished it: the effective scales +56 and +60
  // from +52 and the stretch factors (32-bit products, towards zero), then the timed callback.
  // (No address is known: the classes' own tables reach it.)
  static void Update(Guest g, GuestAddr object);
  // Mode entries 0 and 3 (tables' slots; their callers lie outside the attack objects): counters
  // and motion cleared, the mode in the command byte, 0.125 on all three decelerations. Mode 0
  // also clears +232 and puts the saved team +222 back into +221; mode 3 clears +232 and +242
  // and leaves the team.
  static void EnterMode0(Guest g, GuestAddr object);
  static void EnterMode3(Guest g, GuestAddr object);
  // The launcher's sprite tint (its four floats +932 .. +944) from the owner: the scene's
  // common colour while the game mode is 0, else entry (owner +222 mod 12) of the team colours.
  QF_STATIC_ROUTINE(0x82459E38, void, SetTeamVec4, GuestAddr object, GuestAddr owner);
  // 1 for every non-zero facing, else 0: the sprite classes' slots 19 and 20 unless a class
  // mirrors its members otherwise.
  static uint8_t IsFacingLeft(Guest g, GuestAddr object);
  // 1 when the sprite's current frame (animation and frame of the sprite at `sprite`) re-arms
  // hits in the frame-box data at `data` (bit 0x10 in one of its three flag bytes). Absent data
  // and a sprite showing no frame answer 0.
  static uint8_t FrameRearmsHits(Guest g, GuestAddr data, GuestAddr sprite);
};
// Every slot the base and its intermediate classes answer is registered at its own address.
inline constexpr rex::ClassTable kAttackObjectClass{.name = "AttackObject",
                                                    .image = AttackObject::kVTable};
// Mode 3 is the shape of the command entries 1, 2 and 4.
inline constexpr AttackCommandEntry kEnterMode3 = {0, 3, 0x2000};
static_assert(offsetof(AttackObject, owner) == 380);
static_assert(offsetof(AttackObject, state) == 388);
static_assert(offsetof(AttackObject, callback) == 400);
static_assert(offsetof(AttackObject, spritePage) == 416);
static_assert(sizeof(AttackObject) == 420);

// The full sprite at +420; the class's own members start at +948. (No objects of its own.)
struct SpriteAttackObject {
  static constexpr GuestAddr kVTable = 0x820105D0;
  AttackObject attack;
  SpriteObjectA sprite;  // +420

  QF_STATIC_ROW_ROUTINE(Destruct, AttackTeardownRow, kAttackTeardowns, 0);
  // Slot 21 of the classes that do not turn their sprite: 0.0.
  static float GetSpriteRotation(Guest g, GuestAddr object);
};
inline constexpr rex::ClassTable kSpriteAttackObjectClass{.name = "SpriteAttackObject",
                                                          .image = SpriteAttackObject::kVTable};
static_assert(offsetof(SpriteAttackObject, sprite) == 420);
static_assert(sizeof(SpriteAttackObject) == 948);

// The rotated sprite at +420; the class's own members start at +788. (No objects of its own.)
struct SpriteBAttackObject {
  static constexpr GuestAddr kVTable = 0x82010628;
  AttackObject attack;
  SpriteObjectB sprite;  // +420

  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kAttackTeardowns, 1);
  // Slot 17 of the classes on it, which all keep their display member right after the sprite:
  // its address (+788).
  static GuestAddr GetDisplay(Guest g, GuestAddr object);
  // Slot 1: the display member (slot 17, asked afresh for each use) at the object's view position
  // and scale, its flip from slot 19, prepared; the sprite at the same position, scaled by
  // addr::kFloat82000E7C, its flip from slot 20 and its rotation from slot 21, prepared; then
  // the sprite registered in display mode 1, the display member otherwise.
  static void Draw(Guest g, GuestAddr object);
};
inline constexpr rex::ClassTable kSpriteBAttackObjectClass{.name = "SpriteBAttackObject",
                                                           .image = SpriteBAttackObject::kVTable};
static_assert(offsetof(SpriteBAttackObject, sprite) == 420);
static_assert(sizeof(SpriteBAttackObject) == 788);

// The launchers' base: the full sprite and a word; the launcher's members start at +952.
struct LauncherBaseObject {
  static constexpr GuestAddr kVTable = 0x82010570;
  AttackObject attack;
  SpriteObjectA sprite;  // +420
  be<uint32_t> word948;  // 0
};
inline constexpr rex::ClassTable kLauncherBaseObjectClass{.name = "LauncherBaseObject",
                                                          .image = LauncherBaseObject::kVTable};
static_assert(offsetof(LauncherBaseObject, word948) == 948);
static_assert(sizeof(LauncherBaseObject) == 952);

// The rows' members where the views lay them.
static_assert(kSpriteAt420.offset == offsetof(SpriteAttackObject, sprite));
static_assert(kSpriteBAt420.offset == offsetof(SpriteBAttackObject, sprite));
static_assert(kAttackTeardowns[6].members[0].offset == sizeof(SpriteAttackObject));
static_assert(kAttackTeardowns[4].members[0].offset == sizeof(SpriteBAttackObject));

// The attribute block and box triples after the base part, which the updates of the 448-byte
// classes hand to RegisterBoxList1Record and RegisterBoxList2Record (offset, size, attributes).
struct BoxAttackObject {
  AttackObject attack;
  HitAttributes attributes;  // +420: its +424 is never written, cleared here
  uint8_t pad432[2];
  ShortTriple boxOffset;  // +434: integer units
  ShortTriple boxSize;    // +440
  uint8_t pad446[2];
};
static_assert(offsetof(BoxAttackObject, attributes) == 420);
static_assert(offsetof(BoxAttackObject, boxOffset) == 434);
static_assert(offsetof(BoxAttackObject, boxSize) == 440);
static_assert(sizeof(BoxAttackObject) == 448);

// Classes whose own layouts come with their constructors; here their destructors and the members
// the shared methods reach.
struct AttackObject08 {
  static constexpr GuestAddr kVTable = 0x820108D8;
  // 2,332 bytes: the box of one direction, laid twice along it (two segments), a display member
  // and two rotated sprites, one a segment.
  AttackObject attack;
  HitAttributes attributes;  // +420: its +424 is never written, cleared
  uint8_t pad432[2];
  ShortTriple boxOffset;  // +434: set for directions 0, 256, 512 and 768 only
  ShortTriple boxSize;    // +440
  uint8_t pad446[2];
  // +448: its angle (+1568) is the direction mirrored by the facing, times the angle factor, the
  // rotation both sprites take; its style counter and two scroll words (+1572 .. +1580, the second
  // the emit block's float +68) advance each step; its +52 is the zoom.
  DisplayObject1 display;
  ClampedCounter steps;      // +1584: no limit
  SpriteObjectB sprites[2];  // +1596, +1964
  QF_STATIC_ROW_ROUTINE(Destruct, AttackTeardownRow, kAttackTeardowns, 2);
  // Slot 0 (no address is known: the class's table reaches it).
  static constexpr auto& DeletingDestructor = AttackTeardownRow<kUnplacedAttackTeardowns, 2>::Run;
  // Accepts an owner of 0: the object then takes only the block's values.
  QF_STATIC_ROUTINE(0x82461C38, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  // Slot 2: AttackObject::Update (the step), then while it lives both sprites blink between
  // frames 0 and 1, two counts each.
  static void Update(Guest g, GuestAddr object);
  // Slot 16: the life +78 counted down; on every fourth count hits re-armed and, on the floor,
  // dust and debris; the display's cycle; the box at both segments (list 1); the depth clamped
  // and, in front of the depth 0, the zoom from the depth. The object's x and y are kept.
  static void Step(Guest g, GuestAddr object);
  // Slot 1: the display at the object, each sprite at its segment with the display's rotation;
  // both sprites registered in display mode 1, the display in the others. x and y are kept.
  static void Draw(Guest g, GuestAddr object);
};
static_assert(offsetof(AttackObject08, display) == 448);
static_assert(offsetof(AttackObject08, display) + offsetof(DisplayObject1, angle) == 1568);
static_assert(offsetof(AttackObject08, display) + offsetof(DisplayObject1, phase) == 1580);
static_assert(offsetof(AttackObject08, steps) == 1584);
static_assert(offsetof(AttackObject08, sprites) == 1596);
static_assert(sizeof(AttackObject08) == 2332);
static_assert(offsetof(AttackObject08, sprites) + sizeof(SpriteObjectB) ==
              kAttackTeardowns[2].members[0].offset);
struct AttackObject11 {
  // 1,284 bytes: the hit shape, a DisplayObject02 (its rotation float at member +448), a step
  // counter and a rotated sprite.
  BoxAttackObject box;
  DisplayObject display;  // +448
  uint8_t displayBody[288];
  be<float> rotation;  // +896
  uint8_t displayTail[4];
  ClampedCounter steps;  // +904
  SpriteObjectB sprite;  // +916
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kAttackTeardowns, 3);
  // At the block's x and y and the owner's depth.
  QF_STATIC_ROUTINE(0x82462368, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  // Slot 2: its step even when finished; while it lives its callback slot and its sprite, held on
  // frame 0. The scales stay as the step set them.
  static void Update(Guest g, GuestAddr object);
  // Slot 1: AttackObject09's draw where it stands (attack_draws.h).
  static void Draw(Guest g, GuestAddr object);
  // Slot 16: up to 48 boxes along the beam to the floor (beam_updates.cpp).
  static void Step(Guest g, GuestAddr object);
};
static_assert(offsetof(AttackObject11, display) == 448);
static_assert(offsetof(AttackObject11, rotation) == 896);
static_assert(offsetof(AttackObject11, steps) == 904);
static_assert(offsetof(AttackObject11, sprite) == kAttackTeardowns[3].members[0].offset);
static_assert(sizeof(AttackObject11) == 1284);
struct AttackObject18 {
  // A DisplayObject29 (animator at member +224, rotation float +236, done byte +240) and the
  // frame-data word.
  static constexpr uint32_t kDisplayMember = 788;
  static constexpr uint32_t kRotation = kDisplayMember + 236;
  static constexpr uint32_t kFrameData = 1032;
  static constexpr int32_t kBoxAnimation = 1;
  // Slot 16: the thrown shot's frame.
  QF_STATIC_ROUTINE(0x8245D4E8, void, Update, GuestAddr object);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kAttackTeardowns, 4);
  QF_STATIC_ROW_ROUTINE(Construct, AttackClassRow, attack_build::kAttackClasses,
                        attack_build::ClassRow(18));
};
struct AttackObject36 {
  QF_UNPLACED_CLASS_CONSTRUCTOR(36)
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1164;
  static constexpr int32_t kBoxAnimation = 75;
  // Slot 16: the short shot's frame (always frame 0 of its box animation).
  QF_STATIC_ROUTINE(0x8245FDF8, void, Update, GuestAddr object);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kAttackTeardowns, 6);
  // Slot 17: the object's address plus 948.
  QF_STATIC_ROUTINE(0x824645F0, GuestAddr, GetDisplayMember, GuestAddr object);
};
static_assert(AttackObject36::kDisplayMember == sizeof(SpriteAttackObject));

}  // namespace qf
