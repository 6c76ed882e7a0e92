// The family-B effect classes: sparks, dust, smoke and glows that fighters, attacks, stages and
// the collision passes emit through the spawn functions. Every class but two derives through
// SpriteEffectObject (display member at +916) or SpriteEffectObjectB (+756), and its constructor
// is one shape over a row: the base, the intermediate table, the sprite, the class table, the
// display member, the class's set-up, the sprite's data and blend, then the parameter word.
// EffectB13 has a sprite and no display member; EffectB22 builds its four members in an order of
// its own. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_object.h"
#include "world/fighters/transform_record.h"
#include "world/objects/class_families.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The record a writer fills to describe one effect (position, velocity, scale, display variant,
// palette page, lifetime, draw-order bias, facing) and hands to a block-form spawn function. The
// constructors read it while they run and keep nothing.
using EffectEmitBlock = TransformRecord;  // the fighter's own record at +996, or one on the stack

// Class fields past the display member.
struct EffectB14Fade {
  uint8_t head[1136];
  uint8_t fade;  // +1136: non-zero fades the alpha out over the life counter
  uint8_t pad1137;
  be<int16_t> length;  // +1138: the frames of the fade
};
static_assert(offsetof(EffectB14Fade, length) == 1138);
struct EffectRandomAngle {  // EffectB07, EffectB17
  uint8_t head[1140];
  be<float> angle;  // +1140: RandomBelow(360) at construction
};
static_assert(offsetof(EffectRandomAngle, angle) == 1140);
// The 944-byte layout of a sprite alone at +388 with a size factor (DrawScaledSpriteAt388).
struct ScaledSpriteEffect {
  uint8_t head[940];
  be<float> sizeFactor;  // +940: multiplies the projected scale
};
static_assert(offsetof(ScaledSpriteEffect, sizeFactor) == 940);
// The glow level of DrawScaledSpriteAt388 outside display mode 1 (its sprite's +496 red and green).
inline constexpr GuestAddr kScaledSpriteGlowLevel = 0x8200F2FC;
struct EffectB16Rotation {
  uint8_t head[980];
  be<float> rotation;  // +980: the display member's angle (its +224), toward the motion
};
static_assert(offsetof(EffectB16Rotation, rotation) == 756 + 224);

namespace family_b {

// What r4 of the constructor is.
enum class R4 : uint8_t { kNoArgument, kBlock, kVariant, kFixed6 };
// Where the display member's argument and the sprite's page come from.
enum class Arg : uint8_t { kNoValue, kFixed, kBlockVariant, kBlockPage, kR4 };
// Which intermediate class, which sprite and where the display member lies.
enum class Layout : uint8_t {
  kSpriteA,     // SpriteEffectObject, display member at +916
  kSpriteB,     // SpriteEffectObjectB, display member at +756, the sprite through a 64 texture
  kSpriteOnly,  // no intermediate, a sprite and no display member (EffectB13)
  kTwin,  // no intermediate, two displays and two sprites in an order of their own (EffectB22)
};
// The block-form copies of step 6.
enum class Copies : uint8_t { kNoCopies, kPlace, kPlaceAndVelocity, kPlaceWithoutFacing };
// The class's own set-up.
enum class SetUp : uint8_t {
  kNoSetUp,
  kSceneColour,   // B01: display colour from SceneWork +48
  kScatter,       // B02: scale 1.5 times, three random velocity draws
  kImageAlpha,    // B03: display alpha from 0x82008814
  kAmplitudes,    // B06: random x and y velocity, second colour preset
  kAlphaGlow,     // B07: second colour preset, alpha blend and alpha, a random angle
  kGrowFromZero,  // B09: scales 0, life 16, bias 6
  kNarrow,        // B13: life 16, base scales 64 and 256, effective scales at once
  kNoFade,        // B14: fade flag and length 0
  kLooping,       // B15: the sprite loops
  kTintedGlow,    // B17: colour preset, additive display, a random angle
  kFalling,       // B27: falls from scale 1.0 with life 512, both members on draw layer 3
};

struct Constructor {
  GuestAddr address;
  uint8_t number;  // EffectB<number>
  R4 r4;
  uint16_t size;
  GuestAddr table;
  Layout layout;
  uint8_t display;      // DisplayObject<display>, 0: none
  uint8_t displayKind;  // DisplayObject22's constructor 1 or 2, 0: the class constructor
  Arg displayArg;
  uint32_t displayValue;  // the fixed argument
  uint8_t subBlock;       // 1 or 2 of the main pack
  uint8_t animation;
  Arg page;
  uint32_t pageValue;  // the fixed page
  bool additive;
  Copies copies;
  SetUp setUp;
};

using enum R4;
using enum Arg;
using enum Layout;
using enum Copies;
using enum SetUp;

// `EffectB01::EffectB01` .. `EffectB28::EffectB28` in guest order of the classes.
// clang-format off
inline constexpr Constructor kConstructors[] = {
    {.address = 0x82449B70, .number = 1, .r4 = kNoArgument, .size = 1140, .table = 0x8200EA40, .layout = kSpriteA, .display = 32, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 1, .animation = 67, .page = kFixed, .pageValue = 4, .additive = false, .copies = kPlace,
     .setUp = kSceneColour},
    {.address = 0x82449CD8, .number = 2, .r4 = kBlock, .size = 1140, .table = 0x8200EB00, .layout = kSpriteA, .display = 42, .displayKind = 0,
     .displayArg = kBlockVariant, .displayValue = 0, .subBlock = 1, .animation = 24, .page = kBlockPage, .pageValue = 0, .additive = true, .copies = kPlace,
     .setUp = kScatter},
    {.address = 0x82449E08, .number = 3, .r4 = kBlock, .size = 1140, .table = 0x8200EB58, .layout = kSpriteA, .display = 23, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 2, .animation = 6, .page = kBlockPage, .pageValue = 0, .additive = false,
     .copies = kPlaceAndVelocity, .setUp = kImageAlpha},
    {.address = 0x82449EE8, .number = 4, .r4 = kBlock, .size = 1140, .table = 0x8200EBB0, .layout = kSpriteA, .display = 22, .displayKind = 1,
     .displayArg = kBlockVariant, .displayValue = 0, .subBlock = 2, .animation = 4, .page = kBlockPage, .pageValue = 0, .additive = true, .copies = kPlace,
     .setUp = kNoSetUp},
    {.address = 0x82449FB0, .number = 5, .r4 = kBlock, .size = 1140, .table = 0x8200EC08, .layout = kSpriteA, .display = 22, .displayKind = 2,
     .displayArg = kBlockVariant, .displayValue = 0, .subBlock = 2, .animation = 9, .page = kBlockPage, .pageValue = 0, .additive = true, .copies = kPlace,
     .setUp = kNoSetUp},
    {.address = 0x8244A078, .number = 6, .r4 = kBlock, .size = 1156, .table = 0x8200EC60, .layout = kSpriteA, .display = 12, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 1, .animation = 66, .page = kBlockPage, .pageValue = 0, .additive = true, .copies = kPlace,
     .setUp = kAmplitudes},
    {.address = 0x8244A1A8, .number = 7, .r4 = kBlock, .size = 1156, .table = 0x8200ECB8, .layout = kSpriteA, .display = 13, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 2, .animation = 8, .page = kBlockPage, .pageValue = 0, .additive = true, .copies = kPlace,
     .setUp = kAlphaGlow},
    {.address = 0x8244A2C0, .number = 8, .r4 = kNoArgument, .size = 1140, .table = 0x8200ED10, .layout = kSpriteA, .display = 35, .displayKind = 0,
     .displayArg = kFixed, .displayValue = 0, .subBlock = 1, .animation = 71, .page = kFixed, .pageValue = 0, .additive = false, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244A358, .number = 9, .r4 = kNoArgument, .size = 1124, .table = 0x8200ED68, .layout = kSpriteA, .display = 49, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 1, .animation = 21, .page = kFixed, .pageValue = 5, .additive = false, .copies = kNoCopies,
     .setUp = kGrowFromZero},
    {.address = 0x8244A530, .number = 10, .r4 = kNoArgument, .size = 1140, .table = 0x8200EDC0, .layout = kSpriteA, .display = 36, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 1, .animation = 23, .page = kFixed, .pageValue = 0, .additive = false, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244AB20, .number = 11, .r4 = kVariant, .size = 1140, .table = 0x8200EE18, .layout = kSpriteA, .display = 40, .displayKind = 0,
     .displayArg = kR4, .displayValue = 0, .subBlock = 1, .animation = 17, .page = kR4, .pageValue = 0, .additive = true, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244A5C0, .number = 11, .r4 = kFixed6, .size = 1140, .table = 0x8200EE18, .layout = kSpriteA, .display = 40, .displayKind = 0,
     .displayArg = kR4, .displayValue = 0, .subBlock = 1, .animation = 17, .page = kR4, .pageValue = 0, .additive = true, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244A758, .number = 13, .r4 = kNoArgument, .size = 916, .table = 0x8200EF00, .layout = kSpriteOnly, .display = 0, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 1, .animation = 17, .page = kFixed, .pageValue = 1, .additive = true, .copies = kNoCopies,
     .setUp = kNarrow},
    {.address = 0x8244A958,
     .number = 14,
     .r4 = kVariant,
     .size = 1140,
     .table = 0x8200EF48,
     .layout = kSpriteA,
     .display = 16,
     .displayKind = 0,
     .displayArg = kR4,
     .displayValue = 0,
     .subBlock = 1,
     .animation = 17,
     .page = kR4,
     .pageValue = 0,
     .additive = true,
     .copies = kNoCopies,
     .setUp = kNoFade},
    {.address = 0x8244ABA8, .number = 15, .r4 = kVariant, .size = 1140, .table = 0x8200EFA0, .layout = kSpriteA, .display = 40, .displayKind = 0,
     .displayArg = kR4, .displayValue = 0, .subBlock = 1, .animation = 17, .page = kR4, .pageValue = 0, .additive = true, .copies = kNoCopies,
     .setUp = kLooping},
    {.address = 0x8244AC40, .number = 16, .r4 = kVariant, .size = 984, .table = 0x8200EFF8, .layout = kSpriteB, .display = 17, .displayKind = 0,
     .displayArg = kR4, .displayValue = 0, .subBlock = 1, .animation = 17, .page = kR4, .pageValue = 0, .additive = true, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244AE18, .number = 17, .r4 = kVariant, .size = 1160, .table = 0x8200F050, .layout = kSpriteA, .display = 14, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 1, .animation = 22, .page = kR4, .pageValue = 0, .additive = true, .copies = kNoCopies,
     .setUp = kTintedGlow},
    {.address = 0x8244AED8, .number = 18, .r4 = kVariant, .size = 1140, .table = 0x8200F0A8, .layout = kSpriteA, .display = 40, .displayKind = 0,
     .displayArg = kR4, .displayValue = 0, .subBlock = 1, .animation = 17, .page = kR4, .pageValue = 0, .additive = true, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244B008, .number = 19, .r4 = kVariant, .size = 1132, .table = 0x8200F158, .layout = kSpriteA, .display = 41, .displayKind = 0,
     .displayArg = kR4, .displayValue = 0, .subBlock = 1, .animation = 75, .page = kR4, .pageValue = 0, .additive = true, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244B1C8, .number = 20, .r4 = kBlock, .size = 1148, .table = 0x8200F208, .layout = kSpriteA, .display = 24, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 2, .animation = 3, .page = kBlockPage, .pageValue = 0, .additive = true,
     .copies = kPlaceWithoutFacing, .setUp = kNoSetUp},
    {.address = 0x8244B328, .number = 21, .r4 = kNoArgument, .size = 1136, .table = 0x8200F2A8, .layout = kSpriteA, .display = 26, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 1, .animation = 70, .page = kFixed, .pageValue = 1, .additive = false, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244B528, .number = 22, .r4 = kBlock, .size = 1868, .table = 0x8200F300, .layout = kTwin, .display = 18, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 1, .animation = 129, .page = kBlockPage, .pageValue = 0, .additive = true,
     .copies = kPlaceAndVelocity, .setUp = kNoSetUp},
    {.address = 0x8244A8D0, .number = 28, .r4 = kVariant, .size = 1140, .table = 0x8200F548, .layout = kSpriteA, .display = 39, .displayKind = 0,
     .displayArg = kR4, .displayValue = 0, .subBlock = 1, .animation = 16, .page = kR4, .pageValue = 0, .additive = true, .copies = kNoCopies,
     .setUp = kNoSetUp},
    // The three classes only their own spawn functions make.
    {.address = 0x8244D970, .number = 25, .r4 = kNoArgument, .size = 1132, .table = 0x8200F3E8, .layout = kSpriteA, .display = 41, .displayKind = 0,
     .displayArg = kFixed, .displayValue = 5, .subBlock = 1, .animation = 75, .page = kFixed, .pageValue = 4, .additive = true, .copies = kNoCopies,
     .setUp = kNoSetUp},
    {.address = 0x8244DA68,
     .number = 26,
     .r4 = kVariant,
     .size = 1140,
     .table = 0x8200F440,
     .layout = kSpriteA,
     .display = 16,
     .displayKind = 0,
     .displayArg = kR4,
     .displayValue = 0,
     .subBlock = 2,
     .animation = 11,
     .page = kR4,
     .pageValue = 0,
     .additive = true,
     .copies = kNoCopies,
     .setUp = kNoFade},
    {.address = 0x8244DC78, .number = 27, .r4 = kNoArgument, .size = 1156, .table = 0x8200F4F0, .layout = kSpriteA, .display = 27, .displayKind = 0,
     .displayArg = kNoValue, .displayValue = 0, .subBlock = 2, .animation = 7, .page = kFixed, .pageValue = 0, .additive = false, .copies = kNoCopies,
     .setUp = kFalling},
};
// clang-format on
static_assert(std::size(kConstructors) == 26);

constexpr size_t RowOf(uint8_t number, R4 r4 = kNoArgument) {
  for (size_t i = 0; i < std::size(kConstructors); ++i) {
    if (kConstructors[i].number == number && (r4 != kFixed6) == (kConstructors[i].r4 != kFixed6)) {
      return i;
    }
  }
  return std::size(kConstructors);
}
// Each class's size covers its members: the display member (or the sprite) ends inside it.
static_assert(kConstructors[RowOf(13)].size == sizeof(SpriteEffectObject));
static_assert(kConstructors[RowOf(16)].size > sizeof(SpriteEffectObjectB));
static_assert(kConstructors[RowOf(14)].size >= sizeof(EffectB14Fade) &&
              kConstructors[RowOf(26)].size >= sizeof(EffectB14Fade));
static_assert(kConstructors[RowOf(16)].size == sizeof(EffectB16Rotation));
static_assert(kConstructors[RowOf(7)].size >= sizeof(EffectRandomAngle) &&
              kConstructors[RowOf(17)].size >= sizeof(EffectRandomAngle));
static_assert(kConstructors[RowOf(22)].size == 1868);

}  // namespace family_b

// The shape: the row's class built on the raw memory in r3 with r4 as its row says. Answers it.
GuestAddr ConstructFamilyBEffect(Guest g, GuestAddr object, const family_b::Constructor& row,
                                 uint32_t r4);

template <const auto& Rows, size_t I>
struct FamilyBConstructorRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr object, uint32_t r4) {
    return ConstructFamilyBEffect(g, object, Rows[I], r4);
  }
};

namespace family_b {

// The sprite-frame syncs (slot 18) that map the display frame through a table of the image: s16
// sprite frames, one per display frame.
struct RemapSync {
  GuestAddr address;
  GuestAddr table;
  uint8_t entries;
  uint8_t clamp;  // the last display frame the table serves
};
// clang-format off
inline constexpr RemapSync kRemapSyncs[] = {
    {.address = 0x82449C30, .table = 0x8200EAC4, .entries = 30, .clamp = 29},  // EffectB01
    {.address = 0x8244AF60, .table = 0x8200F130, .entries = 18, .clamp = 17},  // EffectB18
    {.address = 0x8244B120, .table = 0x8200F1E0, .entries = 18, .clamp = 17},  // EffectB19
    {.address = 0x8244B280, .table = 0x8200F294, .entries = 8,  .clamp = 7},  // EffectB20
};
// clang-format on
constexpr bool RemapsFit() {
  for (const RemapSync& r : kRemapSyncs) {
    if (r.clamp + 1 != r.entries) return false;
  }
  return true;
}
static_assert(std::size(kRemapSyncs) == 4 && RemapsFit());

}  // namespace family_b

template <const auto& Rows, size_t I>
struct FrameRemapSync {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) {
    SyncSpriteFrameToDisplay(g, object, Rows[I].table, Rows[I].clamp);
  }
};

// Slot 17: the display member of the classes that hold it at +916, and of EffectB16 (+756).
QF_ROUTINE(0x82449C28, GuestAddr, GetDisplayAt916, GuestAddr object);
QF_ROUTINE(0x8244ACC0, GuestAddr, GetDisplayAt756, GuestAddr object);
// SpriteEffectObject::kSlotMembersDrawLayer: the layer words of the display member (+920) and of
// the sprite (+392), nothing else.
QF_ROUTINE(0x8244A2B0, void, SetMembersDrawLayer, GuestAddr object, uint32_t layer);

// The draws of the classes with a single member at +388. A display member: projected position and
// scale, flip (1 for any facing), sort key (z minus the bias), its slot 9, then registered, either
// in every display mode or in all but mode 1 (EffectB12 and the display-only collision effects).
QF_ROUTINE(0x8244A6C0, void, DrawDisplayAt388UnlessMode1, GuestAddr object);
QF_ROUTINE(0x8244B090, void, DrawDisplayAt388, GuestAddr object);
// A sprite scaled by the float at +940 (in display mode 1 by the 8.8 scales once more, white at
// half alpha and additive; in the others with the glow level of the image): registered in every
// mode.
QF_ROUTINE(0x8244B3B8, void, DrawScaledSpriteAt388, GuestAddr object);
// The body of the destructor of the classes whose members are a sprite at +388 and a display
// member at +916 (EffectB25 .. B27 among them): the display, the sprite's resource nodes and the
// sprite, then the registry. Its deleting form is the shared one of the effect classes.
QF_ROUTINE(0x8244DC00, void, DestroySpriteDisplayEffect, GuestAddr object);

// The constructors by class (r4: the emit block, the variant, or unread), each registered at its
// row's address.
#define QF_FAMILY_B(name, index) \
  QF_STATIC_ROW_ROUTINE(name, FamilyBConstructorRow, family_b::kConstructors, index)
struct EffectB01 {
  QF_FAMILY_B(Construct, 0);
  QF_STATIC_ROW_ROUTINE(SyncSpriteFrame, FrameRemapSync, family_b::kRemapSyncs, 0);
};
struct EffectB02 {
  QF_FAMILY_B(Construct, 1);
};
struct EffectB03 {
  QF_FAMILY_B(Construct, 2);
};
struct EffectB04 {
  QF_FAMILY_B(Construct, 3);
};
struct EffectB05 {
  QF_FAMILY_B(Construct, 4);
};
struct EffectB06 {
  QF_FAMILY_B(Construct, 5);
};
struct EffectB07 {
  QF_FAMILY_B(Construct, 6);
};
struct EffectB08 {
  QF_FAMILY_B(Construct, 7);
};
struct EffectB09 {
  QF_FAMILY_B(Construct, 8);
  // Slot 16: life +78; the base scales grow by 16 a frame; the display fades over the last 5.
  QF_STATIC_ROUTINE(0x8244A408, void, Step, GuestAddr object);
};
struct EffectB10 {
  QF_FAMILY_B(Construct, 9);
};
struct EffectB11 {
  QF_FAMILY_B(Construct, 10);
  QF_FAMILY_B(ConstructVariant6, 11);  // `EffectB11::EffectB11Variant6`
};
struct EffectB13 {
  QF_FAMILY_B(Construct, 12);
  // Its sprite, narrowed, registered in display mode 1 only.
  QF_STATIC_ROUTINE(0x8244A818, void, Draw, GuestAddr object);
};
struct EffectB14 {
  QF_FAMILY_B(Construct, 13);
  // Slot 16: life +78; with the fade flag the display fades linearly over the fade length and the
  // sprite shows only in the first frame; accelerated motion, x mirrored; finished below the floor.
  QF_STATIC_ROUTINE(0x8244A9F0, void, Step, GuestAddr object);
};
struct EffectB15 {
  QF_FAMILY_B(Construct, 14);
};
struct EffectB16 {
  QF_FAMILY_B(Construct, 15);
  // Slot 16: life +78; shrinks in the last 16 frames; turned toward the motion (the velocity before
  // this frame's acceleration); accelerated motion, x not mirrored; finished below the floor.
  QF_STATIC_ROUTINE(0x8244AD28, void, Step, GuestAddr object);
  // Slot 21: the rotation +980.
  QF_STATIC_ROUTINE(0x8244ACC8, double, GetRotation, GuestAddr object);
};
struct EffectB17 {
  QF_FAMILY_B(Construct, 16);
};
struct EffectB18 {
  QF_FAMILY_B(Construct, 17);
  QF_STATIC_ROW_ROUTINE(SyncSpriteFrame, FrameRemapSync, family_b::kRemapSyncs, 1);
};
struct EffectB19 {
  QF_FAMILY_B(Construct, 18);
  QF_STATIC_ROW_ROUTINE(SyncSpriteFrame, FrameRemapSync, family_b::kRemapSyncs, 2);
};
struct EffectB20 {
  QF_FAMILY_B(Construct, 19);
  QF_STATIC_ROW_ROUTINE(SyncSpriteFrame, FrameRemapSync, family_b::kRemapSyncs, 3);
};
// Debris (1,136 bytes): falls under its gravity (+40) with a DisplayObject26 at +916; a piece
// whose generation (+80) is not 0 bursts into two on its ground line.
struct EffectB21 {
  QF_FAMILY_B(Construct, 20);
  static constexpr uint32_t kDisplay = 916;
  // Built with the C family's updates (world/effects_c/debris_and_mover.cpp).
  QF_STATIC_ROUTINE(0x824509B0, void, Update, GuestAddr object);
};
struct EffectB28 {
  QF_FAMILY_B(Construct, 22);
};
struct EffectB25 {
  QF_FAMILY_B(Construct, 23);
};
struct EffectB26 {
  QF_FAMILY_B(Construct, 24);
  // The update: EffectB14's step without the sprite alpha.
  QF_STATIC_ROUTINE(0x8244DB00, void, Update, GuestAddr object);
};
// The falling piece (1,156 bytes): a DisplayObject27 at +916 turned along its flight, puffs while
// in the air, four spray pieces on its ground line.
struct EffectB27 {
  QF_FAMILY_B(Construct, 25);
  static constexpr uint32_t kDisplay = 916;
  // Built with the C family's updates (world/effects_c/falling_fragment.cpp).
  QF_STATIC_ROUTINE(0x82452F68, void, Update, GuestAddr object);
};

// EffectB22 (1,868 bytes, table 0x8200F300): two DisplayObject18 at +388 and +600 and two sprites
// at +812 and +1340, copied from an emit block with its lifetime and scale change.
struct EffectB22 {
  static constexpr GuestAddr kVTable = 0x8200F300;
  static constexpr uint32_t kDisplays[2] = {388, 600};
  static constexpr uint32_t kSprites[2] = {812, 1340};
  static constexpr uint32_t kSize = 1868;
  static constexpr uint32_t kPicture = 208;  // the DisplayObject18's picture number
  static_assert(kSprites[1] + sizeof(SpriteObjectA) == kSize);
  static_assert(kDisplays[1] + 212 == kSprites[0]);
  QF_FAMILY_B(Construct, 21);
  // The whole update: life +80; the overall scale changes by +44 (it may pass below 0); the
  // displays fade over the last 7 frames; constant velocity, x mirrored; its own effective scales;
  // both sprites held on frame 0.
  QF_STATIC_ROUTINE(0x8244B768, void, Update, GuestAddr object);
  // One picture drawn twice from display A's projection: A (or sprite C) sorted 20 raw units
  // behind the depth, B (or D) 20 in front, all four flipped with the facing.
  QF_STATIC_ROUTINE(0x8244B8B8, void, Draw, GuestAddr object);
  static constexpr int32_t kLayerSpread = 20;
};
inline constexpr rex::ClassTable kEffectB22Class{.name = "EffectB22", .image = EffectB22::kVTable};

#undef QF_FAMILY_B

namespace family_b {

// The slots the image's tables give each class: the display member (17) by the layout, and
// the class's own step (16), sprite-frame sync (18), rotation (21) and draw (4).
struct OwnSlot {
  uint8_t number;  // EffectB<number>
  uint32_t slot;
  GuestAddr routine;
};
inline constexpr OwnSlot kOwnSlots[] = {
    {9, EffectObject::kSlotStep, EffectB09::StepAddress},
    {14, EffectObject::kSlotStep, EffectB14::StepAddress},
    {16, EffectObject::kSlotStep, EffectB16::StepAddress},
    {16, EffectObject::kSlotSpriteExtra, EffectB16::GetRotationAddress},
    {1, EffectObject::kSlotFrameSync, EffectB01::SyncSpriteFrameAddress},
    {18, EffectObject::kSlotFrameSync, EffectB18::SyncSpriteFrameAddress},
    {19, EffectObject::kSlotFrameSync, EffectB19::SyncSpriteFrameAddress},
    {20, EffectObject::kSlotFrameSync, EffectB20::SyncSpriteFrameAddress},
    {13, GameObject::kSlotDraw, EffectB13::DrawAddress},
};
inline constexpr size_t kMaxClassSlots = 3;
struct ClassSlots {
  std::array<rex::SlotRow, kMaxClassSlots> rows{};
  size_t count = 0;
};
constexpr ClassSlots SlotsOf(const Constructor& c) {
  ClassSlots s;
  if (c.layout == kSpriteA) {
    s.rows[s.count++] = QF_SLOT_ADDRESS(EffectObject::kSlotDisplayMember, GetDisplayAt916Address);
  } else if (c.layout == kSpriteB) {
    s.rows[s.count++] = QF_SLOT_ADDRESS(EffectObject::kSlotDisplayMember, GetDisplayAt756Address);
  }
  for (const OwnSlot& o : kOwnSlots) {
    if (o.number == c.number) s.rows[s.count++] = QF_SLOT_ADDRESS(o.slot, o.routine);
  }
  return s;
}
inline constexpr auto kClassSlots = [] {
  std::array<ClassSlots, std::size(kConstructors)> all{};
  for (size_t i = 0; i < all.size(); ++i) all[i] = SlotsOf(kConstructors[i]);
  return all;
}();
inline constexpr auto kClassRows = [] {
  std::array<ImageClassRows, std::size(kConstructors)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = {kConstructors[i].table,
               std::span<const rex::SlotRow>(kClassSlots[i].rows.data(), kClassSlots[i].count)};
  }
  return rows;
}();
static_assert(SlotsOf(kConstructors[RowOf(16)]).count == 3 &&
              SlotsOf(kConstructors[RowOf(19)]).count == 2 &&
              SlotsOf(kConstructors[RowOf(13)]).count == 1);

// The classes' tables, one per row (EffectB<number>), with the slots above.
inline constexpr char kClassPrefix[] = "EffectB";
using Classes = ImageClassFamily<kConstructors, &Constructor::table, &Constructor::number,
                                 kClassPrefix, 0, kClassRows>;

}  // namespace family_b

// `DeleteDisplayEffectAt388`, the deleting destructor of the display-only layout (the first row of
// family_b::kTeardowns below).
inline constexpr GuestAddr DeleteDisplayEffectAt388Address = 0x8244A660;

// EffectB12 (628 bytes, table 0x8200EEB8): a DisplayObject43 at +388 and nothing else, built by its
// spawn function only.
struct EffectB12 {
  static constexpr GuestAddr kVTable = 0x8200EEB8;
  static constexpr uint32_t kSize = 628;
  static constexpr uint32_t kDisplay = 388;
  // The base, the class table and the display member on raw memory; answers it.
  static GuestAddr Construct(Guest g, GuestAddr object);
};
// EffectB12's deleting destructor and draw, the display-only layout's.
inline constexpr rex::SlotRow kEffectB12Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, DeleteDisplayEffectAt388Address),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, DrawDisplayAt388UnlessMode1Address),
};
inline constexpr rex::ClassTable kEffectB12Class{
    .name = "EffectB12", .image = EffectB12::kVTable, .rows = kEffectB12Slots};
// EffectB29 (1,140 bytes, table 0x8200F498): a SpriteEffectObject with a DisplayObject30 at +916,
// built by SpawnEffectB29 only.
struct EffectB29 {
  static constexpr GuestAddr kVTable = 0x8200F498;
  static constexpr uint32_t kSize = 1140;
};
inline constexpr rex::ClassTable kEffectB29Class{.name = "EffectB29", .image = EffectB29::kVTable};
// Three EffectB29 at x (16.16), scale 0.125, life bit 0 of `flags`: the first in front (z -96.0)
// at the image's half alpha, the other two behind (z 299.0) at full alpha. Answers the third, or 0
// at the first allocation that failed (those made stay).
QF_ROUTINE(0x8244F238, GuestAddr, SpawnEffectB29, int32_t x, uint32_t flags);

// --- Destructors ---------------------------------------------------------------------------------

namespace family_b {

// A member released on teardown: a display (the graphics teardown), a full sprite (its five
// resource nodes, then the sprite) or a rotated one (its effect node, then the sprite).
enum class Member : uint8_t { kDisplay, kSpriteA, kSpriteB };
struct Release {
  Member member;
  uint16_t offset;
};
struct Teardown {
  GuestAddr address;  // of the deleting destructor, or of the body (EffectC08)
  uint8_t count;
  std::array<Release, 4> members;  // in the order released
};
// clang-format off
inline constexpr Teardown kTeardowns[] = {
    // DeleteDisplayEffectAt388: EffectB12 and the 696-byte display effect of table 0x8200EE70.
    {DeleteDisplayEffectAt388Address, 1, {{{Member::kDisplay, 388}}}},
    // EffectB16::DeletingDestructor
    {0x8244ACD0, 2, {{{Member::kDisplay, 756}, {Member::kSpriteB, 388}}}},
    // EffectB22::DeletingDestructor (the body EffectB22::~EffectB22 is 0x8244B668)
    {0x8244B718, 4, {{{Member::kSpriteA, 1340}, {Member::kSpriteA, 812}, {Member::kDisplay, 600}, {Member::kDisplay, 388}}}},
    // EffectC08::~EffectC08 (2,620 bytes, table 0x8200F650): two graphics objects inside the
    // display member, the member, then the sprite. Its deleting destructor belongs to its class.
    {0x8244A4B8, 4, {{{Member::kDisplay, 2404}, {Member::kDisplay, 1140}, {Member::kDisplay, 916}, {Member::kSpriteA, 388}}}},
    // DestroySpriteDisplayEffect
    {0x8244DC00, 2, {{{Member::kDisplay, 916}, {Member::kSpriteA, 388}}}},
};
// clang-format on

}  // namespace family_b

// The members of `row` released in order, then the object unlinked from the registry.
void TearDownFamilyBEffect(Guest g, GuestAddr object, const family_b::Teardown& row);
template <size_t I>
void TearDownRow(Guest g, GuestAddr object) {
  TearDownFamilyBEffect(g, object, family_b::kTeardowns[I]);
}
// The body of EffectB22's destructor, without the free.
QF_ROUTINE(0x8244B668, void, DestroyEffectB22, GuestAddr object);  // `EffectB22::~EffectB22`
// `EffectC08::~EffectC08`, called by that class's deleting destructor.
QF_ROUTINE(0x8244A4B8, void, DestroyEffectC08, GuestAddr object);

}  // namespace qf
