// The attack object classes: their layouts and constructors. The classes with sprite members or
// none are rows of one construction sequence (attack_construction.h); the box classes, which hit
// through one collision box of their own, and the directed and beam attacks are written out.
// Constructors of classes built elsewhere are reached through their declarations here, by guest
// address, until they land. Each constructor takes the fresh block in its first argument and
// answers it. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/sound/cue_slot.h"
#include "core/sprites/sprite_object_b.h"
#include "core/sprites/sprite_object_c.h"
#include "core/timing/clamped_counter.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/attacks/attack_construction.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/emitter_updates.h"
#include "world/collision/box_records.h"
#include "world/display/display_object.h"

namespace qf {

using rex::be;

// The angle factor of the turning members (image data: angle units, 1024 a turn, to the members'
// rotation).
inline constexpr GuestAddr kAttackAngleFactor = 0x8200E844;

// --- Classes of the construction sequence -------------------------------------------------------

#define QF_ATTACK_CLASS_CONSTRUCTOR(n)                                           \
  QF_STATIC_ROW_ROUTINE(Construct, AttackClassRow, attack_build::kAttackClasses, \
                        attack_build::ClassRow(n))

struct AttackObject01 {
  QF_ATTACK_CLASS_CONSTRUCTOR(1);
  // Beyond the rotated sprite: a DisplayObject27 (its animator at member +224, its rotation float
  // at member +236) and the frame-data word.
  static constexpr uint32_t kDisplayMember = 788;
  static constexpr uint32_t kRotation = kDisplayMember + 236;
  static constexpr uint32_t kFrameData = 1028;
  static constexpr int32_t kBoxAnimation = 7;
  // Slot 16: the homing shot's frame.
  QF_STATIC_ROUTINE(0x8245A0C8, void, Update, GuestAddr object);
};
struct AttackObject04 {
  QF_ATTACK_CLASS_CONSTRUCTOR(4);
};
struct AttackObject06 {
  QF_ATTACK_CLASS_CONSTRUCTOR(6);
  // The DisplayObject17 member's float at member +224, as its class's table answers it (f1).
  static constexpr uint32_t kDisplayFloat = 788 + 224;
  QF_STATIC_ROUTINE(0x82461918, float, GetDisplayFloat, GuestAddr object);
};
// A swelling flash where it was made: a DisplayObject35 that holds its last frame, then ends.
struct AttackObject12 {
  QF_ATTACK_CLASS_CONSTRUCTOR(12);
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1172;
  static constexpr int32_t kBoxAnimation = 72;
  // Slot 16.
  static void Step(Guest g, GuestAddr object);
};
// 428 bytes: the base and an empty Handle.
struct AttackObject13 {
  AttackObject attack;
  Handle held;  // +420
  QF_ATTACK_CLASS_CONSTRUCTOR(13);
  // Slot 2: carries the AttackObject08 it releases along its path.
  QF_STATIC_ROUTINE(0x82465EB0, void, Update, GuestAddr object);
};
static_assert(offsetof(AttackObject13, held) == 420);
static_assert(sizeof(AttackObject13) ==
              attack_build::kAttackClasses[attack_build::ClassRow(13)].size);
struct AttackObject14 {
  QF_ATTACK_CLASS_CONSTRUCTOR(14);
};
struct AttackObject15 {
  QF_ATTACK_CLASS_CONSTRUCTOR(15);
  // A DisplayObject35 (its animator at member +208, its ended flag at member +220) and the
  // frame-data word.
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1172;
  static constexpr int32_t kBoxAnimation = 71;
  // Slot 16: the one-shot blast's frame.
  QF_STATIC_ROUTINE(0x8245CE50, void, Update, GuestAddr object);
};
struct AttackObject16 {
  QF_ATTACK_CLASS_CONSTRUCTOR(16);
  // Slot 2: flies and drops AttackObject15 blasts (emitter_updates.h).
  QF_STATIC_ROW_ROUTINE(Update, DropperRow, kDroppers, 0);
};
struct AttackObject19 {
  QF_ATTACK_CLASS_CONSTRUCTOR(19);
};
struct AttackObject20 {
  QF_ATTACK_CLASS_CONSTRUCTOR(20);
  // A DisplayObject22 (animator at member +208), the frame-data word and the frame of the last
  // update (-1 from the constructor).
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1172;
  static constexpr uint32_t kLastFrame = 1176;
  static constexpr int32_t kBoxAnimation = 4;
  // Slot 16: the returning shot's frame.
  QF_STATIC_ROUTINE(0x8245D9C8, void, Update, GuestAddr object);
};
// 1,200 bytes: a DisplayObject14 (its frame counter: current frame member +228, the frame before
// the last step +232), the frame-data word and the homing switch.
struct AttackObject23 {
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kMemberFrame = kDisplayMember + 228;
  static constexpr uint32_t kMemberPreviousFrame = kDisplayMember + 232;
  static constexpr uint32_t kFrameData = 1192;
  static constexpr uint32_t kHoming = 1196;
  static constexpr int32_t kBoxAnimation = 22;
  // The second argument is the homing switch: non-zero, the creator's three values are
  // accelerations.
  QF_UNPLACED_CLASS_CONSTRUCTOR(23)
  // Slot 16: homing or free flight by the switch.
  QF_STATIC_ROUTINE(0x8245E2F8, void, Update, GuestAddr object);
};
// AttackObject24 to 27 share one layout: a DisplayObject15 (frame member +208, done byte member
// +216) and the frame-data word.
struct AttackObject24 {
  QF_ATTACK_CLASS_CONSTRUCTOR(24);
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1168;
  static constexpr int32_t kBoxAnimation = 20;
  // Slot 16: the flash pinned to its owner.
  QF_STATIC_ROUTINE(0x8245E6D0, void, Update, GuestAddr object);
};
struct AttackObject26 {
  QF_ATTACK_CLASS_CONSTRUCTOR(26);
  static constexpr int32_t kBoxAnimation = 12;
  // Slot 16: the aura pinned to its owner.
  QF_STATIC_ROUTINE(0x8245E9F8, void, Update, GuestAddr object);
};
// A DisplayObject12 (frame member +228, timer +232, done byte +236) and the frame-data word.
struct AttackObject28 {
  QF_ATTACK_CLASS_CONSTRUCTOR(28);
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1188;
  static constexpr int32_t kBoxAnimation = 66;
  // Slot 16: the pillar.
  QF_STATIC_ROUTINE(0x8245F008, void, Update, GuestAddr object);
};
struct AttackObject29 {
  QF_ATTACK_CLASS_CONSTRUCTOR(29);
  // Slot 2: flies and drops AttackObject28 pillars (emitter_updates.h).
  QF_STATIC_ROW_ROUTINE(Update, DropperRow, kDroppers, 1);
};
// A DisplayObject16 and the frame-data word.
struct AttackObject30 {
  QF_ATTACK_CLASS_CONSTRUCTOR(30);
  static constexpr uint32_t kFrameData = 1168;
  static constexpr int32_t kBoxAnimation = 11;
  // Slot 16: the falling bomb.
  QF_STATIC_ROUTINE(0x82466338, void, Update, GuestAddr object);
};
// A hit zone riding on its owner at the offset +24 .. +32, its DisplayObject26 looping.
struct AttackObject32 {
  QF_ATTACK_CLASS_CONSTRUCTOR(32);
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1168;
  static constexpr int32_t kBoxAnimation = 70;
  // Slot 16.
  static void Step(Guest g, GuestAddr object);
};

#undef QF_ATTACK_CLASS_CONSTRUCTOR

// --- Box classes ------------------------------------------------------------------------------

// The attribute values each box class stores (bytes +425 .. +431 in order).
struct BoxAttributeRow {
  uint8_t number;
  int16_t power, power2;
  std::array<uint8_t, 7> bytes;
};
// clang-format off
inline constexpr BoxAttributeRow kBoxAttributes[] = {
    {.number = 33, .power = 8,  .power2 = 4, .bytes = {20, 0, 0, 1, 16, 8, 0}},
    {.number = 37, .power = 4,  .power2 = 2, .bytes = {20, 0, 0, 1, 16, 8, 0}},
    {.number = 8,  .power = 4,  .power2 = 4, .bytes = {22, 0, 0, 1, 16, 9, 0}},
    {.number = 9,  .power = 4,  .power2 = 2, .bytes = {24, 0, 0, 1, 16, 10, 0}},
    {.number = 7,  .power = 8,  .power2 = 4, .bytes = {1, 0, 0, 1, 16, 8, 0}},
    {.number = 11, .power = 8,  .power2 = 4, .bytes = {1, 2, 0, 1, 16, 12, 0}},
    {.number = 21, .power = 16, .power2 = 8, .bytes = {16, 3, 0, 1, 16, 1, 0}},  // AttackObject21's and AttackObject22's
    {.number = 22, .power = 16, .power2 = 8, .bytes = {16, 3, 0, 1, 16, 1, 0}},
    {.number = 34, .power = 8,  .power2 = 4, .bytes = {22, 0, 0, 1, 16, 9, 0}},
    {.number = 35, .power = 8,  .power2 = 4, .bytes = {24, 0, 0, 1, 16, 10, 0}},
    {.number = 38, .power = 0,  .power2 = 0, .bytes = {12, 1, 0, 1, 28, 1, 0}},
    {.number = 40, .power = 6,  .power2 = 3, .bytes = {24, 0, 0, 1, 16, 10, 0}},
};
// clang-format on
// The hit shape of the shots that carry one after their members: the attribute block, the box
// offset and size (whole units, x mirrored by the facing) and a second size (its first element
// is the 2-byte pad of the box classes' layout).
struct HitShape {
  HitAttributes attributes;
  uint8_t pad12[2];
  ShortTriple offset;  // +14
  ShortTriple size;    // +20
  ShortTriple sizeB;   // +26
};
static_assert(offsetof(HitShape, offset) == offsetof(BoxAttackObject, boxOffset) - 420);
static_assert(offsetof(HitShape, size) == offsetof(BoxAttackObject, boxSize) - 420);
static_assert(sizeof(HitShape) == 32);
// The triples of those shapes, by class.
struct ShapeTriples {
  uint8_t number;
  std::array<int16_t, 3> offset, size, sizeB;
};
// clang-format off
inline constexpr ShapeTriples kShapeTriples[] = {
    {.number = 21, .offset = {-2, -2, 0}, .size = {18, 15, 16}, .sizeB = {23, 18, 16}},
    {.number = 22, .offset = {-2, -2, 0}, .size = {18, 15, 16}, .sizeB = {23, 18, 16}},
};
// clang-format on
// The profile's option gives AttackObject22's shape this reaction code and last byte.
inline constexpr uint8_t kOptionReaction = 12;
inline constexpr uint8_t kOptionLastByte = 1;
// The box classes' own tables (image data).

// The guards: a box the size of the owner's body, centred half its height above its feet, a team
// of their own, a sound, and the level +340 that the update hands on to the owner. Their
// creators complete them. One shape, a row per class.
struct GuardClass {
  GuestAddr address;  // 0: none known
  uint8_t number;
  GuestAddr vtable;  // attack_build::kOwnTable: the class's own table
  uint8_t team;
  int32_t sound;
  uint32_t level;
};
// clang-format off
inline constexpr GuardClass kGuardClasses[] = {
    {.address = 0x82464048, .number = 33, .vtable = 0x820110E0,              .team = 252, .sound = 269, .level = 1},
    {.address = 0,          .number = 34, .vtable = attack_build::kOwnTable, .team = 253, .sound = 38,  .level = 2},
    {.address = 0x82464350, .number = 35, .vtable = attack_build::kOwnTable, .team = 254, .sound = 31,  .level = 3},
};
// clang-format on
GuestAddr ConstructGuard(Guest g, GuestAddr object, GuestAddr owner, const GuardClass& row);
template <const auto& Rows, size_t I>
struct GuardClassRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr object, GuestAddr owner) {
    return ConstructGuard(g, object, owner, Rows[I]);
  }
};

// A guard with a body-sized box on its owner; its creator completes it.
struct AttackObject33 {
  static constexpr GuestAddr kVTable = 0x820110E0;
  BoxAttackObject box;
  QF_STATIC_ROW_ROUTINE(Construct, GuardClassRow, kGuardClasses, 0);
  // Slot 2: held for the duration its creator stored.
  QF_STATIC_ROUTINE(0x8245F298, void, Update, GuestAddr object);
};
static_assert(sizeof(AttackObject33) == 448);
struct AttackObject34 {
  BoxAttackObject box;
  static constexpr auto& Construct = GuardClassRow<kGuardClasses, 1>::Run;
  // Slot 16: held for the duration its creator stored (+404), read, never lowered here.
  static void Step(Guest g, GuestAddr object);
};
// A fixed box beside the owner, at the block's offset (kept in +36 .. +44); its creator makes its
// picture, a companion effect.
struct AttackObject38 {
  BoxAttackObject box;
  static GuestAddr Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block);
  // Slot 2: pinned to its owner, the box growing for its first frames.
  QF_STATIC_ROUTINE(0x82460C90, void, Update, GuestAddr object);
};
static_assert(sizeof(AttackObject34) == 448 && sizeof(AttackObject38) == 448);
// A small moving box.
struct AttackObject37 {
  static constexpr GuestAddr kVTable = 0x82011210;
  BoxAttackObject box;
  QF_STATIC_ROUTINE(0x82464658, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  // Slot 16: the flame stream, seen only through the EffectB06 it throws each frame.
  static void Step(Guest g, GuestAddr object);
};
static_assert(sizeof(AttackObject37) == 448);

// AttackObject40's three floor-level box sizes (x, y, z half sizes in whole units).
inline constexpr std::array<int16_t, 3> kStripSizes[] = {{20, 2, 12}, {12, 2, 20}, {16, 2, 16}};
// The ground patches differ in their table, their sprite's page, their team and their shape.
struct GroundPatchClass {
  GuestAddr address;  // 0: none known
  uint8_t number;
  GuestAddr vtable;  // attack_build::kOwnTable: the class's own table
  uint8_t strip;     // row of kDisplay59Constructors
  int32_t spritePage;
  bool ownTeam;  // team bytes 251, else the owner's
  bool shape;    // attributes, offset and the three sizes filled
};
// clang-format off
inline constexpr GroundPatchClass kGroundPatchClasses[] = {
    {.address = 0x82468AA8, .number = 39, .vtable = 0x820115D0,              .strip = 0, .spritePage = 6, .ownTeam = true,  .shape = false},
    {.address = 0,          .number = 40, .vtable = attack_build::kOwnTable, .strip = 0, .spritePage = 1, .ownTeam = false, .shape = true},
};
// clang-format on
GuestAddr ConstructGroundPatch(Guest g, GuestAddr object, GuestAddr owner,
                               const GroundPatchClass& row);
template <const auto& Rows, size_t I>
struct GroundPatchRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr object, GuestAddr owner) {
    return ConstructGroundPatch(g, object, owner, Rows[I]);
  }
};
// A ground patch (888 bytes): a display member and a strip sprite; its update registers no boxes.
// AttackObject40 has the same layout.
struct AttackObject39 {
  static constexpr GuestAddr kVTable = kGroundPatchClasses[0].vtable;
  AttackObject attack;
  HitAttributes attributes;  // +420: not written by the constructor, cleared
  uint8_t pad432[2];
  ShortTriple boxOffset;                // +434
  std::array<ShortTriple, 3> segments;  // +440
  uint8_t pad458[2];
  DisplayObject display;  // +460: a DisplayObject59
  uint8_t displayTail[36];
  SpriteObjectC sprite;  // +656: its spans +880 and +884 start at 44
  QF_STATIC_ROW_ROUTINE(Construct, GroundPatchRow, kGroundPatchClasses, 0);
  // Slot 1 (also AttackObject40's): the strip under the patch, drawn through the sprite in
  // display mode 1, else through the display member.
  static void Draw(Guest g, GuestAddr object);
  // Slot 2: the patch that changes the gauge A of the fighters standing on it.
  QF_STATIC_ROUTINE(0x8245D1F0, void, Update, GuestAddr object);
};
static_assert(offsetof(AttackObject39, segments) == 440);
static_assert(offsetof(AttackObject39, display) == 460);
static_assert(offsetof(AttackObject39, sprite) == 656);
static_assert(offsetof(AttackObject39, sprite) + offsetof(SpriteObjectC, uSpan) == 880);
static_assert(sizeof(AttackObject39) == 888);
struct AttackObject40 {
  // The layout of AttackObject39 with its shape filled. No address is known for its constructor.
  QF_STATIC_ROW_ROUTINE(Construct, GroundPatchRow, kGroundPatchClasses, 1);
  // Slot 2: the patch that hits with three crossing boxes.
  QF_STATIC_ROUTINE(0x8245CFF0, void, Update, GuestAddr object);
  // Slot 0: the strip sprite's buffers, the strip, the owner handle, the object.
  static constexpr auto& DeletingDestructor = AttackTeardownRow<kUnplacedAttackTeardowns, 4>::Run;
};

// --- The directed attack ---------------------------------------------------------------------
// AttackObject08 (attack_object.h): one box along one of four directions.
// Directions whose box the constructor sets, and the box of each (offset, size).
struct DirectedBox {
  uint16_t direction;
  std::array<int16_t, 3> offset, size;
};
inline constexpr DirectedBox kDirectedBoxes[] = {
    {0, {0, -96, 0}, {16, 96, 16}},
    {256, {96, 0, 0}, {96, 16, 16}},
    {512, {0, 96, 0}, {16, 96, 16}},
    {768, {-96, 0, 0}, {96, 16, 16}},
};
// Its zoom in front of the depth 0, t = z (the raw 16.16 word) x kSegmentZoomPerDepth:
// (kSegmentZoomBase - t) x A + t x kSegmentZoomNear, A the constructor's zoom
// (addr::kFloat82008814). No image words are known for these three: t runs from 0 at the depth 0
// to 1 at -256.0, the zoom from A to kSegmentZoomNear.
inline constexpr float kSegmentZoomPerDepth = -1.0f / 16777216.0f;
inline constexpr float kSegmentZoomBase = 1.0f;
inline constexpr float kSegmentZoomNear = 1.5f;

// --- The beams --------------------------------------------------------------------------------

// AttackObject09, held at an offset from its owner; AttackObject07 has the same layout. 1,320
// bytes.
struct AttackObject09 {
  static constexpr GuestAddr kVTable = 0x82010920;
  AttackObject attack;
  HitAttributes attributes;  // +420
  uint8_t pad432[2];
  ShortTriple boxOffset;  // +434
  ShortTriple boxSize;    // +440
  uint8_t pad446[2];
  DisplayObject display;  // +448: a DisplayObject02
  uint8_t displayBody[288];
  be<float> angle;  // +896: the display member's rotation (its +448), set by the constructor
  uint8_t displayTail[4];
  ClampedCounter steps;  // +904
  CueSlot cue;           // +916: the cue of the object's sound
  uint8_t cueUsed;       // +928: 1 when a sound was asked with the cue slot
  uint8_t pad929[3];
  be<int32_t> ownerOffset[3];   // +932
  be<uint32_t> firedValues[2];  // +944: the owner's action values at firing
  SpriteObjectB sprite;         // +952

  QF_STATIC_ROUTINE(0x82461FA8, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  // Follows the owner, then draws its display member, and its sprite in display mode 1, with the
  // rotation the constructor set.
  QF_STATIC_ROUTINE(0x8245C458, void, Draw, GuestAddr object);
  // Slot 16: the beam's frame (AttackObject07's differs by its rows, beam_updates.h).
  QF_STATIC_ROUTINE(0x8245BEB8, void, Update, GuestAddr object);
  // The owner's slot 10: the second action value, compared with the one at firing.
  static constexpr uint32_t kOwnerSlotActionValue = 10;
};
static_assert(offsetof(AttackObject09, display) == 448);
static_assert(offsetof(AttackObject09, angle) == 896);
static_assert(offsetof(AttackObject09, steps) == 904);
static_assert(offsetof(AttackObject09, cue) == 916);
static_assert(offsetof(AttackObject09, cueUsed) == 928);
static_assert(offsetof(AttackObject09, ownerOffset) == 932);
static_assert(offsetof(AttackObject09, firedValues) == 944);
static_assert(offsetof(AttackObject09, sprite) == kBeamAttackSprite);
static_assert(sizeof(AttackObject09) == 1320);

// The beams differ in their table, their display constructor and their hit attributes.
struct BeamClass {
  uint8_t number;
  GuestAddr vtable;   // attack_build::kOwnTable: the class's own table
  bool blockVariant;  // DisplayObject2::ConstructWithBlock19 with the block's sprite word, else
                      // DisplayObject2's own constructor
};
inline constexpr BeamClass kBeamClasses[] = {
    {7, attack_build::kOwnTable, true},
    {9, AttackObject09::kVTable, false},
};
GuestAddr ConstructBeam(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block,
                        const BeamClass& row);

struct AttackObject07 {
  // The layout of AttackObject09.
  QF_STATIC_ROUTINE(0x82461920, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  // As AttackObject09::Draw, the rotation computed afresh from +74 and the facing.
  QF_STATIC_ROUTINE(0x8245BCC0, void, Draw, GuestAddr object);
  QF_STATIC_ROUTINE(0x8245B708, void, Update, GuestAddr object);
};

// --- Constructors of classes built elsewhere ------------------------------------------------
#define QF_ATTACK_CLASS_CONSTRUCTOR(n)                                           \
  QF_STATIC_ROW_ROUTINE(Construct, AttackClassRow, attack_build::kAttackClasses, \
                        attack_build::ClassRow(n))

// --- The shots of the construction sequence, later classes -----------------------------------
struct AttackObject02 {
  QF_ATTACK_CLASS_CONSTRUCTOR(2);
};
struct AttackObject03 {
  QF_ATTACK_CLASS_CONSTRUCTOR(3);
  // A DisplayObject26 (animator at member +208) and the frame-data word.
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1168;
  static constexpr int32_t kBoxAnimation = 70;
  // Slot 16: the free shot's frame.
  QF_STATIC_ROUTINE(0x8245A9D8, void, Update, GuestAddr object);
};
struct AttackObject05 {
  QF_UNPLACED_CLASS_CONSTRUCTOR(5)
};
// The layout of AttackObject13: the Handle +420 keeps the object its countdown makes.
struct AttackObject10 {
  QF_ATTACK_CLASS_CONSTRUCTOR(10);
  // Slot 2: counts down, then roots an AttackObject07 beam at itself.
  QF_STATIC_ROUTINE(0x82465DA8, void, Update, GuestAddr object);
};
// An invisible delay: when +78 runs out, an AttackObject15 where it stands, sound 23, the end.
struct AttackObject17 {
  QF_ATTACK_CLASS_CONSTRUCTOR(17);
  // Slot 16.
  static void Step(Guest g, GuestAddr object);
};
struct AttackObject22 {
  QF_ATTACK_CLASS_CONSTRUCTOR(22);
  // A DisplayObject11 (its rotation float at member +352) and the hit shape.
  static constexpr uint32_t kDisplayMember = 788;
  static constexpr uint32_t kRotation = kDisplayMember + 352;
  static constexpr uint32_t kShape = 1148;
  // Slot of no known number: the display member's rotation.
  static float GetSpriteRotation(Guest g, GuestAddr object);
};
// An aura held at its owner at the offset +36 .. +44 (a DisplayObject15 with a two-step counter).
struct AttackObject25 {
  QF_ATTACK_CLASS_CONSTRUCTOR(25);
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1168;
  static constexpr int32_t kBoxAnimation = 12;
  // Slot 16.
  static void Step(Guest g, GuestAddr object);
};
// A growing aura with sparks on its owner at the offset +36 .. +44 (a DisplayObject16).
struct AttackObject27 {
  QF_UNPLACED_CLASS_CONSTRUCTOR(27)
  static constexpr uint32_t kDisplayMember = 948;
  static constexpr uint32_t kFrameData = 1168;
  static constexpr int32_t kBoxAnimation = 11;
  // Slot 16.
  static void Step(Guest g, GuestAddr object);
};
struct AttackObject31 {
  QF_ATTACK_CLASS_CONSTRUCTOR(31);
  // Slot 2: stays 65 frames and throws AttackObject32 pieces.
  QF_STATIC_ROUTINE(0x824667F0, void, Update, GuestAddr object);
};
struct AttackObject35 {
  BoxAttackObject box;
  QF_STATIC_ROW_ROUTINE(Construct, GuardClassRow, kGuardClasses, 2);
  // Slot 2: held while the owner runs command 12.
  QF_STATIC_ROUTINE(0x8245F5E0, void, Update, GuestAddr object);
};
#undef QF_ATTACK_CLASS_CONSTRUCTOR

}  // namespace qf
