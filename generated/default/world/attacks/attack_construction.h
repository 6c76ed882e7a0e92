// The class constructors of the attack objects with sprite members or none: one construction
// sequence, and one row per class saying where the class differs. The sequence, in order:
//   AttackObject::Construct; the intermediate table and the sprite member (sprite layouts); the
//   class's own table and its display member (or, for the Handle layout, its empty Handle); the
//   owner handle; +84 and the frame-data word; facing +85, draw layer +72 (the owner's plus the
//   row's delta), slot +219, team +221 and saved team +222 from the owner; the motion words and
//   the base scale, life or action timer from the emit block; the row's other writes;
//   AttackObject::InheritOwner; the sprite bound to its pack block; the sprite page +416.
// Owner fields are read through the owner handle, which the creators guarantee set. Fields the
// sequence does not write read as zero: the block is cleared first (the heap hands out used
// memory). Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/image_constants.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_placement.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

namespace attack_build {

// Frame-data records the updates hand to RegisterFrameBoxes (image data), by the pack block the
// class's sprite is bound to.
inline constexpr GuestAddr kBlock2FrameData = 0x8213E668;
inline constexpr GuestAddr kBlock1FrameData = 0x82138EB0;

enum class Layout : uint8_t {
  kSprite,   // SpriteAttackObject: SpriteObject at +420
  kSpriteB,  // SpriteBAttackObject: SpriteObjectB at +420
  kHandle,   // an empty Handle at +420
  kBase,     // nothing beyond the base
};
// The arguments after the object: (owner, block), (owner), or (source, target) where the target
// is held in the owner handle and the source gives the inherited owner.
enum class Form : uint8_t { kOwnerBlock, kOwner, kSourceTarget };

enum class Display : uint8_t {
  kNone,
  kClass,    // DisplayObjectN's constructor with the row's argument
  kBlock15,  // DisplayObject15::ConstructWithBlock15
  kBlock17,  // DisplayObject15::ConstructWithBlock17
  kIndex1,   // DisplayObject22::Construct1
};
enum class DisplayBlend : uint8_t { kNone, kAdditive, kAlpha };  // SetBlend...At100 on the member
inline constexpr uint32_t kArgFromBlockMode = 0xFFFFFFFF;  // the emit block's display mode +76

enum class Bind : uint8_t { kNone, kAttach, kTexture };  // SpriteObjectAttachData / CreateTexture64
inline constexpr int32_t kPageFromBlock = -2;            // the emit block's page +80

// `words` words of the block from +from copied to the object from +to.
struct Copy {
  uint16_t to = 0, from = 0, words = 0;
};

enum class Op : uint8_t {
  kNone,
  kWord,              // u32 at offset = value
  kHalf,              // s16 at offset = value
  kOwnerZ,            // z +20 = the owner's z
  kSlotLess4,         // slot +219 = the owner's slot - 4, 8-bit
  kVec3Preset,        // SetVec3Preset `value` on the three floats at offset
  kOwnerOffset,       // position = the owner's position plus the offset words +36 .. +44
  kFloatAtMost,       // float at offset = the block's float +144, or F[value] when that is greater
  kSpriteFloat,       // after the bind: float at offset = F[value]
  kShotFromOwner,     // the free shot's start from the owner and the block's start words
  kShape,             // the hit shape at offset: the attribute row `value`, its triples
  kShapeOption,       // with the profile's option: the shape's first byte 12, its seventh 1
  kRandomRotation,    // float at offset = RandomBelow(20) - 10
  kBlockHalf,         // s16 at offset = the block's s16 at value
  kOneAndAHalf,       // scale +52 = the owner's v + v / 2
  kByteFromArgument,  // u8 at offset = the second argument's low byte
  kSlotUnwritten,     // +219 keeps the base's value
};
struct Extra {
  Op op = Op::kNone;
  uint16_t offset = 0;
  uint32_t value = 0;
};

inline constexpr int16_t kNotWritten = -1;
inline constexpr size_t kMaxCopies = 2;
inline constexpr size_t kMaxExtras = 7;

struct AttackClass {
  GuestAddr address;
  uint8_t number;  // AttackObjectNN
  uint16_t size;
  Layout layout;
  Form form;
  GuestAddr vtable;
  Display display;
  uint16_t displayAt;
  uint8_t displayNumber;
  uint32_t displayArg;
  DisplayBlend displayBlend;
  uint16_t frameWordAt;  // 0: none
  GuestAddr frameData;
  bool frameWordLate;  // stored after InheritOwner rather than with +84
  int16_t kind;        // +84: kNotWritten or the value
  int8_t layerDelta;
  std::array<Copy, kMaxCopies> copies;
  bool scaleFromBlock;   // +52 = B +48
  uint16_t blockHalfAt;  // 0, or +80 (life) / +78 (action timer) = B s16 +108
  bool pageFromBlock;    // +416 = B +80
  Bind bind;
  uint8_t packBlock;
  int32_t animation;
  int32_t page;
  bool spriteAdditive;  // SetBlendAdditiveAt72 after the bind
  std::array<Extra, kMaxExtras> extras;
};
// The vtable word of a row whose class has no table the image is known to hold: the class's own
// table (attack_tables.h) is taken at construction.
inline constexpr GuestAddr kOwnTable = 0;

struct Member {
  Display kind = Display::kNone;
  uint16_t at = 0;
  uint8_t number = 0;
  uint32_t arg = 0;
  DisplayBlend blend = DisplayBlend::kNone;
};
struct Motion {
  std::array<Copy, kMaxCopies> copies{};
  bool scale = false;
  uint16_t halfAt = 0;
  bool page = false;
};
struct SpriteBind {
  Bind bind = Bind::kNone;
  uint8_t block = 0;
  int32_t animation = 0;
  int32_t page = 0;
  bool additive = false;
};
struct FrameWord {
  uint16_t at = 0;
  GuestAddr data = 0;
  bool late = false;
};

constexpr AttackClass Class(GuestAddr address, uint8_t number, uint16_t size, Layout layout,
                            Form form, GuestAddr vtable, Member display, FrameWord frame,
                            int16_t kind, int8_t layer, Motion motion, SpriteBind bind,
                            std::initializer_list<Extra> extras = {}) {
  AttackClass c{
      address,       number,      size,           layout,      form,           vtable,
      display.kind,  display.at,  display.number, display.arg, display.blend,  frame.at,
      frame.data,    frame.late,  kind,           layer,       motion.copies,  motion.scale,
      motion.halfAt, motion.page, bind.bind,      bind.block,  bind.animation, bind.page,
      bind.additive, {}};
  size_t i = 0;
  for (const Extra& e : extras) c.extras[i++] = e;
  return c;
}

constexpr Member Dc(uint16_t at, uint8_t n, uint32_t arg = 0,
                    DisplayBlend b = DisplayBlend::kNone) {
  return {Display::kClass, at, n, arg, b};
}
constexpr FrameWord Block2Word(uint16_t at, bool late = false) {
  return {at, kBlock2FrameData, late};
}
constexpr FrameWord Block1Word(uint16_t at) {
  return {at, kBlock1FrameData, false};
}
constexpr SpriteBind Attach(uint8_t block, int32_t animation, int32_t page, bool additive = true) {
  return {Bind::kAttach, block, animation, page, additive};
}
constexpr SpriteBind Texture(uint8_t block, int32_t animation, bool additive = false) {
  return {Bind::kTexture, block, animation, kPageFromBlock, additive};
}
constexpr Extra W(uint16_t at, int32_t v) {
  return {Op::kWord, at, uint32_t(v)};
}
constexpr Extra H(uint16_t at, int16_t v) {
  return {Op::kHalf, at, uint32_t(uint16_t(v))};
}
inline constexpr Extra kOwnerZ{Op::kOwnerZ, 20, 0};
inline constexpr Extra kSlotLess4{Op::kSlotLess4, 219, 0};
inline constexpr Extra kShotFromOwner{Op::kShotFromOwner, 12, 0};
inline constexpr Extra kOneAndAHalf{Op::kOneAndAHalf, 52, 0};
inline constexpr Extra kSlotUnwritten{Op::kSlotUnwritten, 219, 0};
constexpr Extra Shape(uint16_t at, uint8_t row) {
  return {Op::kShape, at, row};
}
constexpr Extra ShapeOption(uint16_t at) {
  return {Op::kShapeOption, at, 0};
}
constexpr Extra RandomRotation(uint16_t at) {
  return {Op::kRandomRotation, at, 0};
}
constexpr Extra BlockHalf(uint16_t at, uint16_t from) {
  return {Op::kBlockHalf, at, from};
}
constexpr Extra ArgumentByte(uint16_t at) {
  return {Op::kByteFromArgument, at, 0};
}
// The block's words the shots take: +36 the start angle's low half, +114 the delay.
inline constexpr uint16_t kBlockAngleHalf = 66;
inline constexpr uint16_t kBlockDelay = 114;

inline constexpr Motion kNoMotion{};
inline constexpr SpriteBind kNoBind{};
inline constexpr FrameWord kNoFrameWord{};
inline constexpr Member kNoDisplay{};

// AttackObject24's display alpha is capped by the image float kMirrorShrink, its sprite alpha is
// addr::kOne.

using enum Layout;
using enum Form;

// The classes, in guest order.
// clang-format off
inline constexpr AttackClass kAttackClasses[] = {
    Class(0x82461018, 1, 1032, kSpriteB, kOwnerBlock, 0x82010680, Dc(788, 27), Block2Word(1028), 1,
          1, {{{{12, 0, 9}}}, true, 80, true}, Texture(2, 7)),
    Class(0x82461180, 2, 1032, kSpriteB, kOwnerBlock, 0x820106D8, Dc(788, 27), Block2Word(1028),
          kNotWritten, 1, {{{{12, 0, 9}}}, true, 80, true}, Texture(2, 7), {kSlotUnwritten}),
    Class(0x824612D0, 3, 1172, kSprite, kOwnerBlock, kOwnTable, Dc(948, 26), Block1Word(1168), 0, 1,
          {{}, false, 0, true}, Attach(1, 70, kPageFromBlock, false), {kShotFromOwner}),
    Class(0x82461500, 4, 1172, kSprite, kOwnerBlock, 0x82010788, Dc(948, 16, 1), Block2Word(1168),
          1, 1, {{{{12, 0, 3}, {36, 24, 3}}}, true, 80, true}, Attach(2, 15, kPageFromBlock)),
    Class(0x824617D0, 6, 1032, kSpriteB, kOwnerBlock, 0x82010838, Dc(788, 17, 0),
          Block2Word(1016, true), kNotWritten, 1, {{{{12, 0, 3}}}, true, 80, true}, Texture(2, 11),
          {W(1020, 0), W(1024, 0), W(1028, 0)}),
    Class(0x82462260, 10, 428, kHandle, kOwnerBlock, kOwnTable, kNoDisplay, kNoFrameWord, 0, 0,
          {{{{12, 0, 3}}}, true, 0, true}, kNoBind, {BlockHalf(78, kBlockDelay)}),
    Class(0x82462600, 12, 1176, kSprite, kOwner, 0x820109F8, Dc(948, 35, 1), Block1Word(1172), 1, 0,
          kNoMotion, Attach(1, 72, 0)),
    Class(0x82462710, 13, 428, kHandle, kOwnerBlock, 0x82010A50, kNoDisplay, kNoFrameWord, 1, 0,
          {{{{12, 0, 6}}}, true, 78, true}, kNoBind),
    Class(0x82462898, 14, 1176, kSprite, kOwnerBlock, 0x82010A98,
          Dc(948, 31, 0, DisplayBlend::kAdditive), Block2Word(1172), 1, 0,
          {{{{12, 0, 6}}}, true, 0, true}, Attach(2, 17, kPageFromBlock),
          {W(40, rex::ppc::Fixed16(-0.25)), H(80, 64), kSlotLess4}),
    Class(0x82462A20, 15, 1176, kSprite, kOwner, 0x82010AF0, Dc(948, 35, 0), Block1Word(1172), 0, 0,
          kNoMotion, Attach(1, 71, 0), {kOwnerZ}),
    Class(0x82462B40, 16, 420, kBase, kOwner, 0x82010B48, kNoDisplay, kNoFrameWord, 0, 0, kNoMotion,
          kNoBind),
    Class(0x82462BF0, 17, 420, kBase, kOwner, 0x82010B90, kNoDisplay, kNoFrameWord, 0, 0, kNoMotion,
          kNoBind),
    Class(0x82462CA0, 18, 1036, kSpriteB, kOwnerBlock, 0x82010BD8,
          Dc(788, 29, 0, DisplayBlend::kAdditive), Block2Word(1032), 1, 1,
          {{{{12, 0, 2}, {24, 12, 2}}}, true, 0, true}, Texture(2, 1, true), {kOwnerZ}),
    Class(0x82462E60, 19, 1176, kSprite, kOwner, 0x82010C30,
          {Display::kIndex1, 948, 22, 0, DisplayBlend::kAlpha}, Block2Word(1172), 1, 1, kNoMotion,
          Attach(2, 4, 1), {kOwnerZ, H(80, 32)}),
    Class(0x82462FA0, 20, 1180, kSprite, kOwner, 0x82010C88,
          {Display::kIndex1, 948, 22, 0, DisplayBlend::kAlpha}, Block2Word(1172), 1, 1, kNoMotion,
          Attach(2, 4, 1),
          {kOwnerZ, W(36, 0x8000), W(40, 0x8000), W(44, 0x8000), H(80, 256), W(1176, -1)}),
    Class(0x824632D8, 22, 1192, kSpriteB, kOwnerBlock, kOwnTable,
          Dc(788, 11, 0, DisplayBlend::kAlpha), kNoFrameWord, 1, 0,
          {{{{12, 0, 3}, {24, 12, 1}}}, false, 0, true}, Texture(2, 10, true),
          {H(80, 64), BlockHalf(74, kBlockAngleHalf), kOneAndAHalf, Shape(1148, 22), ShapeOption(1148)}),
    Class(0x82463618, 24, 1172, kSprite, kOwnerBlock, 0x82010DE8, {Display::kBlock17, 948, 15},
          Block2Word(1168), kNotWritten, -1, {{{{36, 36, 3}}}, true, 0, true}, Attach(2, 20, 3),
          {{Op::kOwnerOffset, 12, 0}, {Op::kFloatAtMost, 1000, kMirrorShrink}, {Op::kSpriteFloat, 468, addr::kOne}}),
    Class(0x824637A8, 25, 1172, kSprite, kOwner, kOwnTable, {Display::kBlock15, 948, 15},
          Block2Word(1168), kNotWritten, -1, kNoMotion, Attach(2, 12, 0)),
    Class(0x824638B8, 26, 1172, kSprite, kOwner, 0x82010E98, {Display::kBlock15, 948, 15},
          Block2Word(1168, true), kNotWritten, 1, kNoMotion, Attach(2, 12, 0)),
    Class(0x82463AD8, 28, 1192, kSprite, kOwner, 0x82010F48, Dc(948, 12), Block1Word(1188),
          kNotWritten, -1, kNoMotion, Attach(1, 66, 0), {{Op::kVec3Preset, 1004, 0}}),
    Class(0x82463BF8, 29, 420, kBase, kOwner, 0x82010FA0, kNoDisplay, kNoFrameWord, 0, 0, kNoMotion,
          kNoBind),
    Class(0x82463D08, 30, 1172, kSprite, kOwnerBlock, 0x82010FE8, Dc(948, 16, kArgFromBlockMode),
          Block2Word(1168), 1, 1, {{{{12, 0, 9}}}, true, 0, true}, Attach(2, 11, kPageFromBlock),
          {H(80, 0x3FFF)}),
    Class(0x82463E88, 31, 420, kBase, kOwner, 0x82011040, kNoDisplay, kNoFrameWord, 0, 0, kNoMotion,
          kNoBind, {H(80, 0), W(28, rex::ppc::Fixed16(-16))}),
    Class(0x82463F40, 32, 1172, kSprite, kSourceTarget, 0x82011088, Dc(948, 26), Block1Word(1168),
          0, 1, kNoMotion, Attach(1, 70, 1, false)),
};
// clang-format on

// The classes whose constructors the image is not known to place: their creators call them
// directly.
inline constexpr AttackClass kUnplacedAttackClasses[] = {
    Class(0, 5, 1172, kSprite, kOwnerBlock, kOwnTable, Dc(948, 16, 0), Block2Word(1168), 1, 1,
          {{{{12, 0, 3}, {24, 12, 3}}}, true, 80, true}, Attach(2, 11, kPageFromBlock)),
    Class(0, 21, 1228, kSprite, kOwner, kOwnTable, Dc(948, 10, 0, DisplayBlend::kAlpha),
          Block2Word(1212), kNotWritten, 1, kNoMotion, Attach(2, 10, 4),
          {H(80, 32), RandomRotation(948 + 224), Shape(1180, 21), kSlotLess4}),
    Class(0, 23, 1200, kSprite, kOwner, kOwnTable, Dc(948, 14, 0, DisplayBlend::kAlpha),
          Block1Word(1192), kNotWritten, 1, kNoMotion, Attach(1, 22, 5),
          {H(80, 32), ArgumentByte(1196)}),
    Class(0, 27, 1172, kSprite, kOwner, kOwnTable, Dc(948, 16, 0), Block2Word(1168), kNotWritten, 1,
          kNoMotion, Attach(2, 11, 0)),
    Class(0, 36, 1168, kSprite, kOwner, kOwnTable, Dc(948, 41, 1), Block1Word(1164), 0, 1,
          kNoMotion, Attach(1, 75, 1)),
};
// The unplaced class of number `number`.
constexpr const AttackClass& UnplacedClass(uint8_t number) {
  for (const AttackClass& c : kUnplacedAttackClasses) {
    if (c.number == number) return c;
  }
  return kUnplacedAttackClasses[0];
}

constexpr size_t ClassRow(uint8_t number) {
  for (size_t i = 0; i < std::size(kAttackClasses); ++i) {
    if (kAttackClasses[i].number == number) return i;
  }
  return std::size(kAttackClasses);
}

template <size_t N>
constexpr bool ClassesAreWellFormed(const AttackClass (&classes)[N], bool placed) {
  for (size_t i = 0; i < N; ++i) {
    const AttackClass& c = classes[i];
    if (i > 0 &&
        (c.number <= classes[i - 1].number || (placed && c.address <= classes[i - 1].address)))
      return false;
    if (placed != (c.address != 0)) return false;
    // The members lie where their layout puts them, the frame word ends the class.
    uint16_t members = c.layout == kSprite ? 948 : c.layout == kSpriteB ? 788 : 420;
    if (c.display != Display::kNone && c.displayAt != members) return false;
    if (c.frameWordAt && (c.frameWordAt < members || c.frameWordAt + 4 > c.size)) return false;
    if ((c.layout == kSprite || c.layout == kSpriteB) != (c.bind != Bind::kNone)) return false;
    if (c.layout == kBase && c.size != 420) return false;
    // A shape lies inside the class, after its members.
    for (const Extra& e : c.extras) {
      if (e.op == Op::kShape && (e.offset < members || e.offset + 32 > c.size)) return false;
    }
    if (c.layout == kHandle && c.size != 428) return false;
    // Block-1 data goes with the block-1 sprites, block-2 data with the block-2 sprites.
    if (c.frameWordAt && c.frameData != (c.packBlock == 1 ? kBlock1FrameData : kBlock2FrameData))
      return false;
    // Only classes that take a block read it.
    bool reads_block = c.copies[0].words || c.scaleFromBlock || c.blockHalfAt || c.pageFromBlock ||
                       c.page == kPageFromBlock || c.displayArg == kArgFromBlockMode;
    if (reads_block && c.form != kOwnerBlock) return false;
    for (const Copy& k : c.copies) {
      if (k.words && (k.to < 12 || k.to + 4 * k.words > 48 || k.from + 4 * k.words > 148))
        return false;
    }
  }
  return true;
}
static_assert(std::size(kAttackClasses) == 24);
static_assert(std::size(kUnplacedAttackClasses) == 5);
static_assert(ClassesAreWellFormed(kAttackClasses, true));
static_assert(ClassesAreWellFormed(kUnplacedAttackClasses, false));
static_assert(kAttackClasses[ClassRow(32)].form == kSourceTarget);

}  // namespace attack_build

// The sequence for `row`: `a` and `b` are (owner, block), (owner, unused) or (source, target) by
// the row's form. Answers the object.
GuestAddr ConstructAttackClass(Guest g, GuestAddr object, const attack_build::AttackClass& row,
                               GuestAddr a, GuestAddr b);

// Row I of the class constructors, registered at the row's address
// (rex::RowEntries<AttackClassRow, attack_build::kAttackClasses>()). Classes of the owner form
// ignore `b`.
// The constructor of an unplaced class, called directly by its creator.
#define QF_UNPLACED_CLASS_CONSTRUCTOR(n)                                                     \
  static GuestAddr Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr second) { \
    return ConstructAttackClass(g, object, attack_build::UnplacedClass(n), owner, second);   \
  }

template <const auto& Rows, size_t I>
struct AttackClassRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr object, GuestAddr a, GuestAddr b) {
    return ConstructAttackClass(g, object, Rows[I], a, b);
  }
};

}  // namespace qf
