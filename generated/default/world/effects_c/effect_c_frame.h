// The C family of effect objects: short display-only world objects (sparks over a fighter, rings,
// flashes, bolts) on EffectObject, most of them through SpriteEffectObject (a sprite at +388).
// Every constructor is one shape over a class row: the base, the intermediate table and its
// sprite, the class table, the members in ascending order (handles empty), the handles bound to
// their targets once the display member stands, the class's start values, the sprite's data and
// blend, and last the emit block's +80 word in +384. Creators allocate the class size, construct,
// write the start values the constructor leaves to them and answer the object or 0; the registry
// owns it from then on. Destructors release the members in descending order, then the sprite,
// then the GameObject. An update ends its effect only by setting +364. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_object.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/rising_popups.h"
#include "world/objects/class_families.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;
using rex::ppc::Fixed16;

// --- Teardown ---------------------------------------------------------------------------------

namespace effect_c {

enum class Piece : uint8_t {
  kDropHandle,
  kDestroyGraphics,
  kDestroySprite,
  kQuadTable,    // QuadSprite::~QuadSprite: the quad's base table back
  kStripArrays,  // DestroyTwoArrayDisplayMember
  kStripSprite,  // SpriteObjectC::~SpriteObjectC: its vertex and point storage freed
};
struct Release {
  Piece piece;
  uint16_t offset;
};
// A destructor body: its pieces released in order, then GameObject::Destruct.
struct Teardown {
  GuestAddr address;  // 0: the body is inline in its deleting destructor
  uint8_t count;
  std::array<Release, 5> pieces;
};
using enum Piece;
// The bodies with an address of their own, then the two inline in their deleting destructors.
// clang-format off
inline constexpr Teardown kBodyTeardowns[] = {
    {0x82450430, 3, {{{kDropHandle, 1136}, {kDestroyGraphics, 916}, {kDestroySprite, 388}}}},                  // C15
    {0x82450690, 4, {{{kDestroyGraphics, 932}, {kDropHandle, 924}, {kDropHandle, 916}, {kDestroySprite, 388}}}},  // C16
    {0x824508E0, 3, {{{kDestroyGraphics, 936}, {kDropHandle, 916}, {kDestroySprite, 388}}}},                  // C17
    // EffectC18: its sprite at +1092 (nodes +1572, +1560, +1548, +1416, +1352), two displays.
    {0x82450CD8, 3, {{{kDestroySprite, 1092}, {kDestroyGraphics, 608}, {kDestroyGraphics, 388}}}},
    // DestroyOwnerDisplayEffect: the layout of the EffectC02 family, EffectC12, EffectC19,
    // EffectC32 and EffectC33.
    {0x82452AB0, 3, {{{kDestroyGraphics, 924}, {kDropHandle, 916}, {kDestroySprite, 388}}}},
    // EffectC35: DisplayObject20's two inner graphics objects, the member, the sprite.
    {0x824545F8, 4, {{{kDestroyGraphics, 2400}, {kDestroyGraphics, 1136}, {kDestroyGraphics, 916}, {kDestroySprite, 388}}}},
};
inline constexpr Teardown kInlineTeardowns[] = {
    {0, 2, {{{kDropHandle, 844}, {kDestroyGraphics, 388}}}},  // EffectC13, EffectC14
    {0, 2, {{{kDestroyGraphics, 396}, {kDropHandle, 388}}}},  // EffectC20 .. EffectC23
    {0, 1, {{{kQuadTable, 388 + 80}}}},                        // EffectC34: its fader's quad
    {0, 1, {{{kDropHandle, 388}}}},                            // EffectC38
    {0, 2, {{{kStripSprite, 584}, {kStripArrays, 388}}}},      // EffectC52
};
// clang-format on

}  // namespace effect_c

// The pieces of `row` released in order, then the GameObject.
void TearDownEffectC(Guest g, GuestAddr object, const effect_c::Teardown& row);
template <const auto& Rows, size_t I>
struct EffectCTeardownRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) { TearDownEffectC(g, object, Rows[I]); }
};
// `EffectC18::~EffectC18`.
QF_ROW_ROUTINE(DestroyEffectC18, EffectCTeardownRow, effect_c::kBodyTeardowns, 3);
// The body of the classes with a display member at +924 and their owner's handle at +916.
QF_ROW_ROUTINE(DestroyOwnerDisplayEffect, EffectCTeardownRow, effect_c::kBodyTeardowns, 4);

// --- Class views ------------------------------------------------------------------------------

// Built from an emit block (1,140 bytes): place, extent, layer, facing, the display's parameter
// (block +76) and the sprite page (block +80) all come from the block.
struct EffectC01 {
  SpriteEffectObject base;
  uint8_t display[224];  // +916: DisplayObject22 (variant 0, the block's +76)

  static constexpr GuestAddr kVTable = 0x8200F5A0;
};
inline constexpr rex::ClassTable kEffectC01Class{.name = "EffectC01", .image = EffectC01::kVTable};
static_assert(offsetof(EffectC01, display) == SpriteEffectObject::kDisplayMember);
static_assert(sizeof(EffectC01) == 1140);

// One run of its display at a point relative to an owner (or absolute without one), followed
// while the owner stands on or below its ground line (1,148 bytes). Velocity +24 .. +32 holds the
// offset from the owner; +44 the creator's sixth argument.
struct EffectC12 {
  SpriteEffectObject base;
  Handle owner;          // +916, may stay empty
  uint8_t display[224];  // +924: DisplayObject28 (the mode)

  static constexpr GuestAddr kVTable = 0x8200F6A8;
  static constexpr uint32_t kLooped = 924 + kLoopedFlagAt220;  // u8
  // Display frames up to this value draw behind (-21), later ones in front (20).
  static constexpr int32_t kLastBackFrame = 8;
  static constexpr int16_t kBackLayer = -21;
  static constexpr int16_t kFrontLayer = 20;
  QF_STATIC_ROUTINE(0x8244FFC8, void, Update, GuestAddr object);
};
inline constexpr rex::ClassTable kEffectC12Class{.name = "EffectC12", .image = EffectC12::kVTable};
static_assert(offsetof(EffectC12, owner) == 916);
static_assert(offsetof(EffectC12, display) == 924);
static_assert(sizeof(EffectC12) == 1148);

// A spark stuck to its owner at a random spot, frames 7 to 17 of its display once (1,144 bytes).
// Velocity x, y (+24, +28) hold the offset from the owner.
struct EffectC15 {
  SpriteEffectObject base;
  uint8_t display[220];  // +916: DisplayObject25
  Handle owner;          // +1136

  static constexpr GuestAddr kVTable = 0x8200F790;
  static constexpr uint32_t kFrame = 916 + 208;    // s32, 7 at construction
  static constexpr uint32_t kCounter = 916 + 212;  // s32
  static constexpr uint32_t kDone = 916 + 216;     // u8
  static constexpr int32_t kFirstFrame = 7;
  QF_STATIC_ROUTINE(0x82450500, void, Update, GuestAddr object);
  // `EffectC15::~EffectC15`.
  QF_STATIC_ROW_ROUTINE(Destruct, EffectCTeardownRow, effect_c::kBodyTeardowns, 0);
};
inline constexpr rex::ClassTable kEffectC15Class{.name = "EffectC15", .image = EffectC15::kVTable};
static_assert(offsetof(EffectC15, owner) == 1136);
static_assert(sizeof(EffectC15) == 1144);

// The same with another display, tied to a partner whose end ends it (1,160 bytes).
struct EffectC16 {
  SpriteEffectObject base;
  Handle owner;          // +916
  Handle partner;        // +924, empty without one
  uint8_t display[224];  // +932: DisplayObject22 (variant 0, parameter 1)
  uint8_t hasPartner;    // +1156: 1 when the constructor was given one
  uint8_t pad1157[3];

  static constexpr GuestAddr kVTable = 0x8200F7E8;
  static constexpr uint32_t kLooped = 932 + kLoopedFlagAt220;  // u8
  QF_STATIC_ROUTINE(0x82450768, void, Update, GuestAddr object);
  // `EffectC16::~EffectC16`.
  QF_STATIC_ROW_ROUTINE(Destruct, EffectCTeardownRow, effect_c::kBodyTeardowns, 1);
};
inline constexpr rex::ClassTable kEffectC16Class{.name = "EffectC16", .image = EffectC16::kVTable};
static_assert(offsetof(EffectC16, partner) == 924);
static_assert(offsetof(EffectC16, display) == 932);
static_assert(offsetof(EffectC16, hasPartner) == 1156);
static_assert(sizeof(EffectC16) == 1160);

// The hanging spark (1,156 bytes): on its owner at a random offset (+24, +28) while the owner
// lives, then it drops under gravity (+40), bounces once off its ground line with sound 36 at half
// its extent and a random sideways and depth speed, and ends at the ground line.
struct EffectC17 {
  SpriteEffectObject base;
  Handle owner;      // +916
  StateLatch phase;  // +924: 0 on the owner, 1 dropping, 2 bouncing
  uint8_t pad_latch[12 - sizeof(StateLatch)];
  uint8_t display[220];  // +936: DisplayObject26

  static constexpr GuestAddr kVTable = 0x8200F840;
  static constexpr int32_t kGravity = 0x3800;
  static constexpr int32_t kBounceSpeed = Fixed16(2);  // sideways and depth in [-2.0, 2.0)
  static constexpr int32_t kBounceSound = 36;
  QF_STATIC_ROUTINE(0x824547D8, void, Update, GuestAddr object);
  // `EffectC17::~EffectC17`.
  QF_STATIC_ROW_ROUTINE(Destruct, EffectCTeardownRow, effect_c::kBodyTeardowns, 2);
};
inline constexpr rex::ClassTable kEffectC17Class{.name = "EffectC17", .image = EffectC17::kVTable};
static_assert(offsetof(EffectC17, phase) == 924);
static_assert(offsetof(EffectC17, display) == 936);
static_assert(sizeof(EffectC17) == 1156);

// At a fixed offset (acceleration +36 .. +44) from its owner, one layer behind it, until its
// display's counter is done or the owner is gone (1,144 bytes).
struct EffectC19 {
  SpriteEffectObject base;
  Handle owner;          // +916
  uint8_t display[220];  // +924: DisplayObject15 (block 18)

  static constexpr GuestAddr kVTable = 0x8200F8E0;
  static constexpr uint32_t kDone = 924 + 216;  // u8
  static constexpr uint32_t kFade = 924 + 52;   // f32: the block's +144
  QF_STATIC_ROUTINE(0x82450EE8, void, Update, GuestAddr object);
};
inline constexpr rex::ClassTable kEffectC19Class{.name = "EffectC19", .image = EffectC19::kVTable};
static_assert(offsetof(EffectC19, display) == 924);
static_assert(EffectC19::kFade == 976);
static_assert(sizeof(EffectC19) == 1144);

// --- Construction -----------------------------------------------------------------------------

namespace effect_c {

// What a class's constructor takes after the object.
enum class Args : uint8_t { kNone, kBlock, kOwner, kOwnerMode, kOwnerPartner, kOwnerBlock };
// The impact classes' tables: EffectC08, C09 and C36 share one, C10, C11 and C37 the other.
inline constexpr GuestAddr kImpactTable = 0x8200F650;
inline constexpr GuestAddr kImpactVariantTable = 0x8200FE38;
// A member built in place, in ascending offset order.
enum class Part : uint8_t {
  kHandle,     // made empty, bound after the display member to the argument `arg`
  kLatch,      // StateLatchInit with 0
  kDisplay22,  // DisplayObject22::Construct0 with `arg`
  kDisplay28,  // DisplayObject28's constructor with `arg` (the mode)
  kDisplay25,
  kDisplay26,
  kDisplay15,  // DisplayObject15::ConstructWithBlock18
  kDisplay21,  // DisplayObject21::Construct<value> (0, 1 or 2)
  kDisplay20,
  kDisplay4,  // EffectC24Display
  kDisplay7,
  kDisplay48,  // DisplayObject48's constructor; `value` is the animation the start selects
  kSlot,       // TimedCallbackSlot::Init, then counting down from `value` when it is not 0
};
// Where a member's argument or the sprite's page comes from.
enum class From : uint8_t { kNothing, kFixed, kFirst, kSecond, kBlockParameter, kBlockPage };
// The start values the class's constructor writes itself.
enum class Start : uint8_t {
  kNoStart,
  kBlockPlace,
  kFirstFrame7,
  kPartnerFlag,
  kOwnerAnchor,
  kRising,   // acceleration y -3.0 and draw layer 44 (the level-up popup)
  kHitMark,  // the block's place and screen offset, rising, layer 46; the sprite by block +104
  kPanel,    // the display's animation and extents; after the sprite, its layer the display's
};

struct Member {
  uint16_t offset;
  Part part;
  From arg;
  uint32_t value;  // the fixed argument
};
struct Class {
  GuestAddr constructor;
  uint8_t number;  // EffectC<number>
  uint16_t size;
  GuestAddr table;
  Args args = Args::kNone;
  uint8_t count;
  std::array<Member, 3> members = {};
  uint8_t subBlock = 1;  // of the main pack
  uint8_t animation;
  From page = From::kFixed;
  uint32_t pageValue = 0;
  bool additive = true;
  Start start = Start::kNoStart;
  // A variant: the constructor of class EffectC<base> runs first, then this row's table and a
  // second attachment of the sprite with this row's block, animation and page (no members).
  uint8_t base = 0;
};

// Start values of the rising and panel classes.
inline constexpr int32_t kRisingAcceleration = Fixed16(-3);  // upwards
inline constexpr int16_t kLevelUpLayer = 44;
inline constexpr int16_t kHitMarkLayer = 46;
// EffectC27's u8 at its display's +208: 1 when the block's +104 is 0 (the plain picture).
inline constexpr uint32_t kHitMarkPlain = 916 + 208;

using enum Args;
using enum Part;
using enum From;
using enum Start;

// The classes of the frame, in guest order of their constructors.
// clang-format off
inline constexpr Class kClasses[] = {
    {.constructor = 0x8244F650, .number = 1, .size = 1140, .table = EffectC01::kVTable, .args = kBlock, .count = 1,
     .members = {{{916, kDisplay22, kBlockParameter, 0}}}, .subBlock = 2, .animation = 5, .page = kBlockPage, .start = kBlockPlace},
    {.constructor = 0x8244FC88, .number = 8,  .size = 2620, .table = kImpactTable, .count = 1, .members = {{{916, kDisplay21, kFixed, 1}}}, .animation = 3},
    {.constructor = 0x8244FD20, .number = 9,  .size = 2620, .table = kImpactTable, .count = 1, .members = {{{916, kDisplay21, kFixed, 2}}}, .animation = 4},
    {.constructor = 0x8244FE08, .number = 10, .size = 2620, .table = kImpactVariantTable, .count = 0, .animation = 6, .base = 8},
    {.constructor = 0x8244FE88, .number = 11, .size = 2620, .table = kImpactVariantTable, .count = 0, .animation = 7, .base = 9},
    {.constructor = 0x8244FF08, .number = 12, .size = 1148, .table = EffectC12::kVTable, .args = kOwnerMode, .count = 2,
     .members = {{{916, kHandle, kFirst, 0}, {924, kDisplay28, kSecond, 0}}}, .animation = 65, .page = kSecond},
    {.constructor = 0x82450370, .number = 15, .size = 1144, .table = EffectC15::kVTable, .args = kOwner, .count = 2,
     .members = {{{916, kDisplay25, kNothing, 0}, {1136, kHandle, kFirst, 0}}}, .subBlock = 2, .animation = 1, .start = kFirstFrame7},
    {.constructor = 0x82450598, .number = 16, .size = 1160, .table = EffectC16::kVTable, .args = kOwnerPartner, .count = 3,
     .members = {{{916, kHandle, kFirst, 0}, {924, kHandle, kSecond, 0}, {932, kDisplay22, kFixed, 1}}}, .subBlock = 2, .animation = 5, .pageValue = 1,
     .start = kPartnerFlag},
    {.constructor = 0x82450820, .number = 17, .size = 1156, .table = EffectC17::kVTable, .args = kOwner, .count = 3,
     .members = {{{916, kHandle, kFirst, 0}, {924, kLatch, kNothing, 0}, {936, kDisplay26, kNothing, 0}}}, .animation = 70, .pageValue = 1, .additive = false},
    {.constructor = 0x82450DA8, .number = 19, .size = 1144, .table = EffectC19::kVTable, .args = kOwnerBlock, .count = 2,
     .members = {{{916, kHandle, kFirst, 0}, {924, kDisplay15, kNothing, 0}}}, .subBlock = 2, .animation = 12, .pageValue = 5, .start = kOwnerAnchor},
    {.constructor = 0x824516A8, .number = 24, .size = 1152, .table = 0x8200FA58, .count = 3,
     .members = {{{916, kDisplay4, kNothing, 0}, {1124, kLatch, kNothing, 0}, {1136, kSlot, kFixed, 64}}}, .animation = 103, .additive = false,
     .start = kRising},
    {.constructor = 0x82451C30, .number = 27, .size = 1164, .table = 0x8200FB40, .args = kBlock, .count = 3,
     .members = {{{916, kDisplay7, kNothing, 0}, {1128, kLatch, kNothing, 0}, {1140, kSlot, kFixed, 0}}}, .animation = 126, .additive = false,
     .start = kHitMark},
    {.constructor = 0x82451DB0, .number = 28, .size = 1156, .table = 0x8200FB98, .count = 3,
     .members = {{{916, kDisplay48, kFixed, 0}, {1128, kLatch, kNothing, 0}, {1140, kSlot, kFixed, 0}}}, .subBlock = 2, .animation = 23, .pageValue = 13,
     .additive = false, .start = kPanel},
    {.constructor = 0x82451E90, .number = 29, .size = 1156, .table = 0x8200FBF0, .count = 3,
     .members = {{{916, kDisplay48, kFixed, 2}, {1128, kLatch, kNothing, 0}, {1140, kSlot, kFixed, 0}}}, .subBlock = 2, .animation = 25, .pageValue = 13,
     .additive = false, .start = kPanel},
    {.constructor = 0x82451F70, .number = 30, .size = 1156, .table = 0x8200FC48, .count = 3,
     .members = {{{916, kDisplay48, kFixed, 3}, {1128, kLatch, kNothing, 0}, {1140, kSlot, kFixed, 0}}}, .subBlock = 2, .animation = 26, .pageValue = 13,
     .additive = false, .start = kPanel},
    {.constructor = 0x82454560, .number = 35, .size = 2616, .table = 0x8200FDE0, .count = 1, .members = {{{916, kDisplay20, kNothing, 0}}}, .animation = 1},
    {.constructor = 0x824546C0, .number = 36, .size = 2620, .table = kImpactTable, .count = 1, .members = {{{916, kDisplay21, kFixed, 0}}}, .animation = 2},
    {.constructor = 0x82454758, .number = 37, .size = 2620, .table = kImpactVariantTable, .count = 0, .animation = 5, .base = 36},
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
    if (i > 0 && c.constructor <= kClasses[i - 1].constructor) return false;
    if ((c.count == 0) != (c.base != 0) || c.count > c.members.size()) return false;
    if (c.base != 0 && (RowOf(c.base) >= i || kClasses[RowOf(c.base)].size != c.size)) return false;
    for (size_t m = 0; m < c.count; ++m) {
      if (c.members[m].offset < SpriteEffectObject::kDisplayMember || c.members[m].offset >= c.size)
        return false;
      if (m > 0 && c.members[m].offset <= c.members[m - 1].offset) return false;
    }
  }
  return true;
}
static_assert(ClassesAreWellFormed());
static_assert(kClasses[RowOf(1)].size == sizeof(EffectC01));
static_assert(kClasses[RowOf(12)].size == sizeof(EffectC12));
static_assert(kClasses[RowOf(15)].size == sizeof(EffectC15));
static_assert(kClasses[RowOf(16)].size == sizeof(EffectC16));
static_assert(kClasses[RowOf(17)].size == sizeof(EffectC17));
static_assert(kClasses[RowOf(19)].size == sizeof(EffectC19));

// EffectC35's own table names its deleting destructor in slot 0 (its per-frame method is image
// data no table gives).
inline constexpr GuestAddr kEffectC35DeletingDestructor = 0x82454670;
inline constexpr rex::SlotRow kEffectC35Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, kEffectC35DeletingDestructor),
};
// The impact classes' two tables name the deleting destructor of their layout in slot 0 (their
// per-frame method is image data no table gives).
inline constexpr GuestAddr kImpactDeletingDestructor = 0x8244FDB8;
inline constexpr rex::SlotRow kImpactSlots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, kImpactDeletingDestructor),
};
// The level-up and knock-out popups' tables name their rising popup and its draw in the
// registry's update and draw slots.
inline constexpr rex::SlotRow kEffectC24Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectC24::UpdateAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectC24::DrawAddress),
};
inline constexpr rex::SlotRow kEffectC27Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectC27::UpdateAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectC27::DrawAddress),
};
inline constexpr ImageClassRows kClassRows[] = {
    {kClasses[RowOf(35)].table, kEffectC35Slots}, {kImpactTable, kImpactSlots},
    {kImpactVariantTable, kImpactSlots},          {kClasses[RowOf(24)].table, kEffectC24Slots},
    {kClasses[RowOf(27)].table, kEffectC27Slots},
};

// The classes' tables, one per row (EffectC<number>).
inline constexpr char kClassPrefix[] = "EffectC";
using Classes =
    ImageClassFamily<kClasses, &Class::table, &Class::number, kClassPrefix, 0, kClassRows>;

}  // namespace effect_c

// The constructor shape over `row`, with the arguments after the object. Answers the object.
GuestAddr ConstructEffectC(Guest g, GuestAddr object, const effect_c::Class& row, uint32_t first,
                           uint32_t second);
// operator new for the row's size and the constructor; 0 when no memory was had.
GuestAddr NewEffectC(Guest g, const effect_c::Class& row, uint32_t first, uint32_t second);

template <const auto& Rows, size_t I>
struct EffectCConstructorRow {
  static constexpr GuestAddr kAddress = Rows[I].constructor;
  static GuestAddr Run(Guest g, GuestAddr object, uint32_t first, uint32_t second) {
    return ConstructEffectC(g, object, Rows[I], first, second);
  }
};
template <uint8_t N>
GuestAddr ConstructEffectCClass(Guest g, GuestAddr object, uint32_t first = 0,
                                uint32_t second = 0) {
  constexpr size_t kRow = effect_c::RowOf(N);
  static_assert(kRow < std::size(effect_c::kClasses));
  return ConstructEffectC(g, object, effect_c::kClasses[kRow], first, second);
}

// --- Member accessors -------------------------------------------------------------------------

// Slot 17 (EffectObject::kSlotDisplayMember) of the classes with a display member past +916:
// rows {address, offset}, each answering the object plus its offset and touching nothing.
struct DisplayMemberAccessor {
  GuestAddr address;
  uint32_t offset;
};
inline constexpr DisplayMemberAccessor kDisplayMemberAccessors[] = {
    {0x8244F7D0, 924},  // EffectC02::GetDisplayMember: the EffectC02 family, EffectC12, EffectC19
    {0x82450688, 932},  // EffectC16::GetDisplayMember
    {0x824508D8, 936},  // EffectC17::GetDisplayMember
};
static_assert(offsetof(EffectC12, display) == kDisplayMemberAccessors[0].offset);
static_assert(offsetof(EffectC19, display) == kDisplayMemberAccessors[0].offset);
static_assert(offsetof(EffectC16, display) == kDisplayMemberAccessors[1].offset);
static_assert(offsetof(EffectC17, display) == kDisplayMemberAccessors[2].offset);
template <const auto& Rows, size_t I>
struct DisplayMemberAccessorRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest, GuestAddr object) { return object + Rows[I].offset; }
};

// The deleting destructors: rows {address, body}.
// clang-format off
inline constexpr DeletingDestructorOf kEffectCDeletingDestructors[] = {
    {effect_c::kImpactDeletingDestructor, &DestroyEffectC08},               // EffectC08 .. C11
    {0x82450308, &EffectCTeardownRow<effect_c::kInlineTeardowns, 0>::Run},  // EffectC13, C14
    {0x824504B0, &EffectC15::Destruct},
    {0x82450718, &EffectC16::Destruct},
    {0x82450960, &EffectC17::Destruct},
    {0x82450D58, &DestroyEffectC18},
    {0x82451210, &EffectCTeardownRow<effect_c::kInlineTeardowns, 1>::Run},  // EffectC20 .. C23
    {0x82452B30, &DestroyOwnerDisplayEffect},  // DeleteOwnerDisplayEffect: C02 .. C07, C12, C19, C32, C33
    {0x82453508, &EffectCTeardownRow<effect_c::kInlineTeardowns, 2>::Run},  // EffectC34
    {0x82454AD8, &EffectCTeardownRow<effect_c::kInlineTeardowns, 3>::Run},  // EffectC38
    {0x82457588, &EffectCTeardownRow<effect_c::kInlineTeardowns, 4>::Run},  // EffectC52
};
// clang-format on

// --- Creators ---------------------------------------------------------------------------------

// From an emit block (its place, extent, layer, facing, display parameter and page).
QF_ROUTINE(0x82453678, GuestAddr, CreateEffectC01, GuestAddr block);
// At (x, y, z) from the owner (absolute for owner 0) with an extent, the sign-extended low half of
// `value44` in +44, a facing and a mode (the display's block and the sprite's page).
QF_ROUTINE(0x82453AF0, GuestAddr, CreateEffectC12, GuestAddr owner, int32_t x, int32_t y, int32_t z,
           int32_t extent, int32_t value44, uint32_t facing, uint32_t mode);
// Sparks at a random spot over the upper part of the owner's body (its kind record's width and
// height); 0 for owner 0 (and for CreateEffectC17 a size record of 0) without allocating.
QF_ROUTINE(0x82453C60, GuestAddr, CreateEffectC15, GuestAddr owner);
QF_ROUTINE(0x82453D80, GuestAddr, CreateEffectC16, GuestAddr owner, GuestAddr partner);
QF_ROUTINE(0x82453E90, GuestAddr, CreateEffectC17, GuestAddr owner, GuestAddr size_record);
// At the owner plus the block's offset (+36 .. +44); 0 for owner 0 without allocating.
QF_ROUTINE(0x82454018, GuestAddr, CreateEffectC19, GuestAddr owner, GuestAddr block);

namespace effect_c {

// The start values the spark creators write, in their order. R(n) is RandomBelow(n); e the
// owner's extent, W and H its size record's width and height; divisions toward zero.
enum class Extent : uint8_t {
  kWide,     // e + e / 2 + e - R(2e)
  kOwner,    // e
  kEighths,  // (e / 8) x (R(8) + 8), low 16 bits sign-extended
};
enum class Spread : uint8_t { kFourThirds /* R(4 x (W / 3)) */, kWidth /* R(W) */ };
struct SparkStart {
  uint8_t number;  // EffectC<number>
  Extent extent;
  Spread spread;
  bool bDown;         // +28 = b (true) or -b, ...
  bool lessHalfH;     // ... - H / 2 ...
  bool lessQuarterH;  // ... - H / 4
};
// clang-format off
inline constexpr SparkStart kSparkStarts[] = {
    {.number = 15, .extent = Extent::kWide, .spread = Spread::kFourThirds, .bDown = false, .lessHalfH = false, .lessQuarterH = false},
    {.number = 16, .extent = Extent::kOwner, .spread = Spread::kFourThirds, .bDown = false, .lessHalfH = false, .lessQuarterH = true},
    {.number = 17, .extent = Extent::kEighths, .spread = Spread::kWidth, .bDown = true, .lessHalfH = true, .lessQuarterH = true},
};
// clang-format on

}  // namespace effect_c

}  // namespace qf
