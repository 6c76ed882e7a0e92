// Construction of the derived display classes. Owners build a display object in place, as a member
// or an array element, by calling its class's constructor on the member's address. Every
// constructor has one shape: the base constructor, the class's table, the vertex array, members,
// the pack block, render states, start values, in that order. The constructors whose class fits
// the shape are rows of kDisplayConstructors; the few that do more (particles, a member quad,
// growable vectors) are written out on the same helpers.
//
// Fields a constructor does not write read as zero: it clears the object first, up to the class's
// size (or to the end of its last field where no owner fixes the size).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "core/image_constants.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/display/frame_animators.h"

namespace qf {

namespace display_build {

// How a constructor chooses its block of the main pack.
enum class BlockRule : uint8_t {
  kNone,          // binds nothing
  kFixed,         // block a
  kFixedSampler,  // block a and the sampler reset, in every display mode
  kModePair,      // display mode 1: block a and the sampler reset; other modes: block b
  kSixWay,        // by kind r4: 1 -> a+1, 3 -> a+2, 5 -> a+3, 6 -> a+4, 11 -> a+5, any other -> a
  kCase28,        // by kind r4: 3 -> 45, 4 -> 47, 5 -> 46, any other -> 44
  kCase22,        // by kind r5: 0 -> 32, 3 -> 34, 5 -> 35, 11 -> 36, any other -> 33
  kFlagWord,      // r4 non-zero: block a, zero: block b
  kFlagByte,      // low byte of r4 zero: block a, alpha; else block a+1, sampler reset, additive
};
struct Block {
  BlockRule rule;
  uint8_t a;
  uint8_t b;
};

// The blend set after the block.
enum class Blend : uint8_t { kNone, kAdditive, kAlpha, kAlphaForKind11 };

enum class Op : uint8_t {
  kVec2,         // SetVec2Default on `value` vec2s from offset
  kRecords12,    // SetVec2Default on the vec2 of `value` 12-byte records from offset
  kSlot,         // TimedCallbackSlot::Init
  kLatch,        // StateLatchInit with state `value`
  kEmptyCall,    // EmptyFunction (the vec4 member's constructor)
  kQuadMember,   // GraphicsObjectQuad::Construct
  kMember18,     // DisplayObject18's constructor
  kMember19,     // DisplayObject19's constructor
  kMember60,     // DisplayObject60's constructor (the glyph string)
  kTextMember,   // TextObjectConstruct
  kTextStart,    // a text member's start values: layer 8, order -1, scale (F[value], F[other]),
                 // draw-mode bytes +161 = 0, +162 = 1
  kTextStartB,   // the same and +160 = 1
  kHalf,         // u16 = value
  kWord,         // s32 = value
  kByte,         // u8 = value
  kFloat,        // F[value]
  kFloatMode1,   // F[value], only when display mode 1 chose the block
  kFloatByMode,  // display mode read again: 1 gives F[value], any other F[other]
  kFlagByte,     // u8 = the low byte of r4
  kAnimator,     // animator start record: k = other (kFromR4: r4), frame 0, timer of frame 0 of
                 // animation k in the table at `value`
  kRandomBelow,  // s32 = RandomBelow(the s32 at value)
  kRandomHalf,   // s32 = RandomBelow(the s32 at value / 2, rounded toward zero)
  kClearPair,    // ClearWordPair
  kClampUV,      // SetAddressClampUV
  kSet3,         // Set3Floats with F[value] three times
  kSet4,         // Set4Floats with F[value] four times
};
inline constexpr uint32_t kFromR4 = 0xFFFFFFFF;

struct Step {
  Op op;
  uint16_t offset;
  uint32_t value;
  uint32_t other;
};

constexpr Step Vec2(uint16_t at, uint32_t n = 1) {
  return {Op::kVec2, at, n, 0};
}
constexpr Step Records12(uint16_t at, uint32_t n) {
  return {Op::kRecords12, at, n, 0};
}
constexpr Step Slot(uint16_t at) {
  return {Op::kSlot, at, 0, 0};
}
constexpr Step Latch(uint16_t at, uint32_t state) {
  return {Op::kLatch, at, state, 0};
}
constexpr Step EmptyCall(uint16_t at) {
  return {Op::kEmptyCall, at, 0, 0};
}
constexpr Step QuadMember(uint16_t at) {
  return {Op::kQuadMember, at, 0, 0};
}
constexpr Step Member19(uint16_t at) {
  return {Op::kMember19, at, 0, 0};
}
constexpr Step Member60(uint16_t at) {
  return {Op::kMember60, at, 0, 0};
}
constexpr Step TextMember(uint16_t at) {
  return {Op::kTextMember, at, 0, 0};
}
constexpr Step TextStart(uint16_t at, GuestAddr sx, GuestAddr sy) {
  return {Op::kTextStart, at, sx, sy};
}
constexpr Step TextStartB(uint16_t at, GuestAddr sx, GuestAddr sy) {
  return {Op::kTextStartB, at, sx, sy};
}
constexpr Step H(uint16_t at, uint16_t v) {
  return {Op::kHalf, at, v, 0};
}
constexpr Step W(uint16_t at, int32_t v) {
  return {Op::kWord, at, uint32_t(v), 0};
}
constexpr Step B(uint16_t at, uint8_t v) {
  return {Op::kByte, at, v, 0};
}
constexpr Step F(uint16_t at, GuestAddr a) {
  return {Op::kFloat, at, a, 0};
}
constexpr Step FMode1(uint16_t at, GuestAddr a) {
  return {Op::kFloatMode1, at, a, 0};
}
constexpr Step FByMode(uint16_t at, GuestAddr mode1, GuestAddr other) {
  return {Op::kFloatByMode, at, mode1, other};
}
constexpr Step Flag(uint16_t at) {
  return {Op::kFlagByte, at, 0, 0};
}
constexpr Step Anim(uint16_t at, GuestAddr table, uint32_t k) {
  return {Op::kAnimator, at, table, k};
}
constexpr Step Random(uint16_t at, GuestAddr count) {
  return {Op::kRandomBelow, at, count, 0};
}
constexpr Step RandomHalf(uint16_t at, GuestAddr count) {
  return {Op::kRandomHalf, at, count, 0};
}
constexpr Step ClearPair(uint16_t at) {
  return {Op::kClearPair, at, 0, 0};
}
constexpr Step ClampUV(uint16_t at) {
  return {Op::kClampUV, at, 0, 0};
}
constexpr Step Set3(uint16_t at, GuestAddr a) {
  return {Op::kSet3, at, a, 0};
}
constexpr Step Set4(uint16_t at, GuestAddr a) {
  return {Op::kSet4, at, a, 0};
}

// The bytes a step writes from its offset.
constexpr uint32_t StepBytes(const Step& s) {
  switch (s.op) {
    case Op::kVec2:
      return 8 * s.value;
    case Op::kRecords12:
      return 12 * s.value;
    case Op::kSlot:
      return 16;
    case Op::kLatch:
      return 12;
    case Op::kEmptyCall:
      return 16;
    case Op::kQuadMember:
      return 224;
    case Op::kMember18:
      return 212;
    case Op::kMember19:
      return 1480;
    case Op::kMember60:
      return 180;
    case Op::kTextMember:
      return 188;
    case Op::kTextStart:
    case Op::kTextStartB:
      return 163;
    case Op::kHalf:
      return 2;
    case Op::kByte:
    case Op::kFlagByte:
      return 1;
    case Op::kAnimator:
      return 12;
    case Op::kClearPair:
      return 8;
    case Op::kSet3:
      return 12;
    case Op::kSet4:
      return 16;
    default:
      return 4;
  }
}

inline constexpr size_t kMaxSteps = 25;

struct DisplayConstructor {
  GuestAddr address;
  uint8_t number;  // DisplayObjectN
  GuestAddr vtable;
  uint16_t vertices;
  uint16_t size;  // 0 where no owner fixes it
  Block block;
  Blend blend;
  uint8_t before;  // steps run before the block
  uint8_t count;
  std::array<Step, kMaxSteps> steps;
};

constexpr DisplayConstructor Row(GuestAddr address, uint8_t number, GuestAddr vtable,
                                 uint16_t vertices, uint16_t size, Block block, Blend blend,
                                 std::initializer_list<Step> before,
                                 std::initializer_list<Step> after) {
  DisplayConstructor r{address,
                       number,
                       vtable,
                       vertices,
                       size,
                       block,
                       blend,
                       uint8_t(before.size()),
                       uint8_t(before.size() + after.size()),
                       {}};
  size_t i = 0;
  for (const Step& s : before) r.steps[i++] = s;
  for (const Step& s : after) r.steps[i++] = s;
  return r;
}

// The end of the class's own part: its size, or its last written byte.
constexpr uint32_t Extent(const DisplayConstructor& r) {
  uint32_t end = 160 + 16u * r.vertices;
  for (size_t i = 0; i < r.count; ++i) {
    const Step& s = r.steps[i];
    if (s.offset >= 160) end = std::max(end, s.offset + StepBytes(s));
  }
  return r.size ? r.size : end;
}
constexpr bool FitsItsSize(const DisplayConstructor& r) {
  if (r.before > r.count || r.count > kMaxSteps) return false;
  if (r.size == 0) return true;
  uint32_t end = 160 + 16u * r.vertices;
  for (size_t i = 0; i < r.count; ++i) {
    end = std::max(end, r.steps[i].offset + StepBytes(r.steps[i]));
  }
  return end <= r.size;
}

constexpr Block Fixed(uint8_t n) {
  return {BlockRule::kFixed, n, 0};
}
constexpr Block FixedSampler(uint8_t n) {
  return {BlockRule::kFixedSampler, n, 0};
}
constexpr Block ModePair(uint8_t mode1, uint8_t other) {
  return {BlockRule::kModePair, mode1, other};
}
constexpr Block SixWay(uint8_t base) {
  return {BlockRule::kSixWay, base, 0};
}
constexpr Block FlagWord(uint8_t set, uint8_t clear) {
  return {BlockRule::kFlagWord, set, clear};
}
constexpr Block FlagByte(uint8_t a) {
  return {BlockRule::kFlagByte, a, 0};
}
inline constexpr Block kNoBlock{BlockRule::kNone, 0, 0};
inline constexpr Block kCase28{BlockRule::kCase28, 0, 0};
inline constexpr Block kCase22{BlockRule::kCase22, 0, 0};

inline constexpr GuestAddr kHalfScale = 0x82000E8C;
inline constexpr GuestAddr kStageY = 0x82012EFC;
inline constexpr GuestAddr kStageX = 0x82012F00;
inline constexpr GuestAddr kStageXWide = 0x82012F04;

using enum Blend;

// DisplayObjectN::DisplayObjectN, as the catalogue gives them. Start values are in the order the
// constructors store them.
// clang-format off
inline constexpr DisplayConstructor kDisplayConstructors[] = {
    Row(0x82481CC0, 1, 0x82012404, 60, 0, Fixed(3), kAdditive, {},
        {ClearPair(92), Set3(40, addr::kOne), W(1124, 0), F(1120, addr::kCoordLow), F(1128, addr::kCoordLow), F(1132, addr::kCoordLow)}),
    Row(0x82481D70, 2, 0x8201243C, 18, 0, kNoBlock, kAlpha, {},
        {ClampUV(92), B(452, 1), F(52, addr::kFloat82008814), F(448, addr::kCoordLow)}),
    Row(0x824820D0, 3, 0x82012474, 9, 316, Fixed(84), kNone, {},
        {W(304, 0), B(308, 1), B(309, 0), W(312, 0)}),
    Row(0x82482200, 4, 0x820124AC, 3, 208, Fixed(86), kNone, {}, {}),
    Row(0x82482280, 5, 0x820124E4, 18, 528, Fixed(86), kNone, {Records12(452, 6)}, {W(448, 0)}),
    // Its count +464 too: the draw reads it before the owner's first SetNumber.
    Row(0x82482308, 6, 0x8201251C, 15, 468, Fixed(86), kNone, {Records12(404, 5)},
        {W(400, 0), W(464, 0)}),
    Row(0x82482398, 7, 0x82012554, 3, 212, Fixed(86), kNone, {}, {B(208, 1)}),
    Row(0x82482438, 8, 0x8201258C, 21, 0, ModePair(91, 90), kNone, {Records12(500, 7)},
        {W(496, 0), W(584, 0)}),
    Row(0x82482500, 9, 0x820125C4, 15, 468, ModePair(91, 90), kNone, {Records12(404, 5)},
        {W(400, 0), W(464, 0)}),
    Row(0x824825C0, 10, 0x820125FC, 4, 0, Fixed(5), kAdditive, {},
        {F(224, addr::kCoordLow), Random(228, kWrapCounterLimit)}),
    Row(0x82482670, 11, 0x82012634, 12, 0, Fixed(5), kAdditive, {},
        {F(352, addr::kCoordLow), Random(356, kWrapCounterLimit)}),
    Row(0x82482808, 12, 0x8201266C, 4, 240, Fixed(6), kAdditive, {},
        {W(228, 0), W(232, 3), B(236, 0), F(224, addr::kCoordLow)}),
    Row(0x824828C0, 13, 0x820126A4, 4, 240, Fixed(7), kAdditive, {},
        {F(224, addr::kCoordLow), RandomHalf(228, 0x82013C3C), B(236, 0), W(232, 3)}),
    Row(0x82482988, 14, 0x820126DC, 4, 244, Fixed(8), kAdditive, {},
        {W(228, 0), W(232, -1), W(236, 4), F(224, addr::kCoordLow), B(240, 0)}),
    Row(0x82482A48, 15, 0x82012718, 3, 220, kNoBlock, kNone, {}, {W(208, 0), W(212, 1), B(216, 0)}),
    Row(0x82482C78, 16, 0x82012750, 3, 0, SixWay(9), kNone, {}, {W(208, 0), W(212, 1), B(216, 0)}),
    Row(0x82482DE8, 17, 0x82012788, 4, 228, SixWay(9), kNone, {}, {F(224, addr::kCoordLow)}),
    Row(0x82482F08, 18, 0x820127C0, 3, 212, Fixed(31), kAdditive, {}, {W(208, 0)}),
    Row(0x82483160, 20, 0x82012834, 3, 1700, Fixed(29), kAdditive, {Member19(220)},
        {W(208, 0), W(212, 2), B(216, 0)}),
    Row(0x824832C8, 21, 0x8201286C, 3, 1704, Fixed(30), kAdditive, {Member19(224)},
        {Anim(208, 0x82013C58, kFromR4), B(220, 0)}),
    Row(0x82483480, 22, 0x820128A4, 3, 224, kCase22, kAlphaForKind11, {},
        {Anim(208, 0x82013C78, kFromR4), B(220, 0)}),
    Row(0x824836E0, 23, 0x820128DC, 3, 224, Fixed(37), kAdditive, {},
        {Anim(208, 0x82013C94, 0), B(220, 0)}),
    Row(0x82483770, 24, 0x82012914, 3, 232, Fixed(4), kAdditive, {Vec2(220)},
        {W(208, 0), W(212, 16), B(216, 0), F(220, addr::kCoordLow), F(224, addr::kCoordLow), F(228, addr::kFloat82008814)}),
    Row(0x82483850, 25, 0x8201294C, 3, 0, Fixed(38), kNone, {}, {W(208, 0), W(212, 0), B(216, 0)}),
    Row(0x82483920, 26, 0x82012984, 3, 220, Fixed(42), kNone, {}, {Anim(208, 0x82013DD0, 0)}),
    Row(0x824839A8, 27, 0x820129BC, 4, 240, Fixed(43), kNone, {},
        {Anim(224, 0x82013DDC, 0), F(236, addr::kCoordLow)}),
    Row(0x82483A48, 28, 0x820129F4, 3, 224, kCase28, kNone, {},
        {Anim(208, 0x82013DE8, 0), B(220, 0)}),
    Row(0x82483B10, 29, 0x82012A2C, 4, 0, Fixed(48), kNone, {},
        {Anim(224, 0x82013DF4, 0), B(240, 0), F(236, addr::kCoordLow)}),
    Row(0x82483BA8, 30, 0x82012A64, 3, 224, Fixed(49), kNone, {},
        {Anim(208, 0x82013E00, 1), B(220, 0)}),
    Row(0x82483C38, 31, 0x82012A9C, 3, 0, Fixed(50), kNone, {},
        {Anim(208, 0x82013E14, 0), B(220, 0)}),
    Row(0x82483CC0, 32, 0x82012AD4, 3, 224, Fixed(51), kNone, {},
        {Anim(208, 0x82013E20, 0), B(220, 0)}),
    Row(0x82483D48, 33, 0x82012B0C, 3, 0, Fixed(52), kNone, {},
        {Anim(208, 0x82013E2C, 0), B(220, 0), B(221, 1)}),
    Row(0x82483DD8, 34, 0x82012B44, 3, 224, Fixed(53), kNone, {},
        {Anim(208, 0x82013E38, kFromR4), B(220, 0)}),
    Row(0x82483E70, 35, 0x82012B7C, 3, 224, Fixed(54), kNone, {},
        {Anim(208, 0x82013E64, kFromR4), B(220, 0)}),
    Row(0x82483F08, 36, 0x82012BB4, 3, 224, Fixed(55), kNone, {},
        {Anim(208, 0x82013E78, 0), B(220, 0)}),
    Row(0x82483F90, 37, 0x82012BEC, 4, 244, FlagWord(56, 57), kNone, {},
        {Anim(224, 0x82013E84, 0), B(240, 0), F(236, addr::kCoordLow)}),
    Row(0x82484040, 38, 0x82012C24, 4, 244, FlagWord(58, 59), kNone, {},
        {Anim(224, 0x82013E90, 0), B(240, 0), F(236, addr::kCoordLow)}),
    Row(0x824840F0, 39, 0x82012C5C, 3, 224, SixWay(60), kAdditive, {},
        {Anim(208, 0x82013E9C, 0), B(220, 0)}),
    Row(0x82484210, 40, 0x82012C94, 3, 224, SixWay(66), kAlphaForKind11, {},
        {Anim(208, 0x82013EA8, 0), B(220, 0), B(221, 0)}),
    Row(0x82484348, 41, 0x82012CCC, 3, 216, SixWay(72), kAlphaForKind11, {},
        {W(208, 0), W(212, 0)}),
    Row(0x82484460, 42, 0x82012D04, 3, 224, SixWay(72), kAlphaForKind11, {},
        {Anim(208, 0x82013EB4, 1), B(220, 0)}),
    Row(0x82484610, 43, 0x82012D3C, 3, 240, Fixed(78), kAlpha, {Vec2(212), Slot(224)},
        {B(208, 0), F(212, kHalfScale), F(216, kHalfScale), F(220, addr::kFloat8200F544), W(228, 20), W(232, 20)}),
    Row(0x824846D0, 44, 0x82012D74, 8, 328, FlagByte(79), kNone, {Vec2(292), Slot(308), Flag(325)},
        {B(288, 0), F(292, addr::kCoordHigh), F(296, addr::kCoordHigh),
         F(300, addr::kFloat8200F544), F(304, addr::kCoordLow), W(312, 32), W(316, 32), B(324, 0)}),
    Row(0x824847E0, 45, 0x82012DAC, 8, 332, FlagByte(79), kNone, {Vec2(292), Slot(312), Flag(329)},
        {B(288, 0), F(292, addr::kCoordHigh), F(296, addr::kCoordHigh), F(300, addr::kFloat8200F544), W(304, 0), W(308, 0), W(316, 32), W(320, 32), B(328, 0)}),
    Row(0x824849F8, 47, 0x82012E1C, 8, 332, FlagByte(81), kNone, {Vec2(292), Slot(312), Flag(329)},
        {B(288, 0), F(292, addr::kCoordHigh), F(296, addr::kCoordHigh), F(300, addr::kFloat8200F544), W(304, 0), W(308, 0), W(316, 32), W(320, 32), B(328, 0)}),
    Row(0x82484B08, 48, 0x82012E54, 3, 212, Fixed(87), kNone, {}, {W(4, 8), W(208, 0)}),
    Row(0x82484BA8, 49, 0x82012E8C, 3, 208, Fixed(85), kAlpha, {}, {}),
    Row(0x82484C30, 50, 0x82012EC4, 15, 684, Fixed(100), kAlpha,
        {EmptyCall(408), QuadMember(436), Slot(664)},
        {B(404, 0), W(400, -1), F(148, addr::kHalf), F(152, addr::kHalf), Set4(408, addr::kCoordHigh), W(424, 0), W(428, 0), W(432, 0), B(680, 0),
         F(660, addr::kCoordLow)}),
    Row(0x82485030, 51, 0x82012F08, 3, 224, ModePair(91, 90), kAlpha,
        {W(208, 0), W(212, 0), W(216, 0)},
        {FMode1(140, addr::kKernelFactor), FMode1(144, addr::kKernelFactor), W(220, 0), W(4, 9), FByMode(132, kStageXWide, kStageX), F(136, kStageY)}),
    Row(0x82485228, 52, 0x82012F40, 9, 308, ModePair(91, 90), kAlpha, {},
        {FMode1(140, addr::kKernelFactor), FMode1(144, addr::kKernelFactor), W(4, 8), F(132, kStageXWide), F(136, kStageY), W(304, 0)}),
    Row(0x82485308, 53, 0x82012F78, 12, 0, ModePair(91, 90), kAlpha, {},
        {FMode1(140, addr::kKernelFactor), FMode1(144, addr::kKernelFactor), W(4, 9), F(132, 0x820187EC), F(136, kStageY), W(352, 0), W(356, 0)}),
    Row(0x824853E8, 54, 0x82012FB4, 72, 0, ModePair(91, 90), kAlpha, {},
        {FMode1(140, addr::kKernelFactor), FMode1(144, addr::kKernelFactor), W(4, 9), F(132, 0x82012FB0), F(136, kStageY), W(1312, 0)}),
    Row(0x82485968, 56, 0x82013028, 6, 0, Fixed(78), kAlpha,
        {Vec2(260), Vec2(268), Latch(280, 0), Slot(292)},
        {B(256, 0), F(260, addr::kCoordLow), F(264, addr::kCoordLow), F(268, addr::kCoordLow), F(272, addr::kCoordHigh), F(276, addr::kCoordHigh)}),
    // The glyph string: an empty vertex vector, the base glyph set.
    Row(0x82486210, 60, 0x82013108, 0, 180, FixedSampler(93), kNone,
        {W(160, 0), W(164, 0), W(168, 0)}, {W(176, 0), W(4, 8), W(8, -1)}),
    // The status plate: an empty name, its two texts and glyph string, unit bars and alpha.
    Row(0x824862B8, 61, 0x82013140, 51, 1624, ModePair(93, 92), kNone,
        {W(1048, 0), W(1052, 7), H(1032, 0), TextMember(1068), TextMember(1256), Member60(1444)},
        {W(976, 0), W(980, 0), W(992, 0), B(1004, 0), W(4, 8), W(1008, 0), W(1012, 0), W(1016, 0), W(1020, 0), F(984, addr::kCoordHigh),
         F(988, addr::kCoordHigh), F(996, addr::kCoordHigh), F(1000, addr::kCoordHigh), B(1024, 1), F(1060, addr::kCoordHigh), W(1028, 0), W(1064, 0),
         TextStart(1068, addr::kCoordHigh, addr::kCoordHigh), TextStartB(1256, addr::kCoordHigh, addr::kCoordHigh)}),
    // The name label and the tag label (one more word at +220 moves the members up by 4).
    Row(0x82486498, 62, 0x82013178, 3, 776, Fixed(92), kNone,
        {TextMember(220), TextMember(408), Member60(596)},
        {W(208, 0), W(4, 8), W(212, -1), W(216, 0), TextStart(220, addr::kFloat82008814, addr::kFloat8200F544),
         TextStartB(408, addr::kFloat82008814, addr::kFloat8200F544), W(596 + 176, 0)}),
    Row(0x82486580, 63, 0x820131B0, 3, 780, Fixed(92), kNone,
        {TextMember(224), TextMember(412), Member60(600)},
        {W(208, 0), W(4, 8), W(212, -1), W(216, 0), W(220, 0), TextStart(224, addr::kFloat82008814, addr::kFloat8200F544),
         TextStartB(412, addr::kFloat82008814, addr::kFloat8200F544), W(600 + 176, 0)}),
};
// clang-format on

constexpr bool ConstructorsAreWellFormed() {
  for (size_t i = 0; i < std::size(kDisplayConstructors); ++i) {
    const auto& r = kDisplayConstructors[i];
    if (!FitsItsSize(r)) return false;
    if (i > 0 && (r.number <= kDisplayConstructors[i - 1].number ||
                  r.address <= kDisplayConstructors[i - 1].address))
      return false;
    // The tables of classes 1 to 63 follow the base's.
    if (r.vtable < 0x82012404 || r.vtable > 0x820131B0) return false;
  }
  return true;
}
// Classes 1 to 63 without the six written out (19, 46, 55, 57, 58, 59).
static_assert(std::size(kDisplayConstructors) == 63 - 6);
static_assert(ConstructorsAreWellFormed());

constexpr size_t RowOf(uint8_t number) {
  for (size_t i = 0; i < std::size(kDisplayConstructors); ++i) {
    if (kDisplayConstructors[i].number == number) return i;
  }
  return std::size(kDisplayConstructors);
}
static_assert(kDisplayConstructors[RowOf(3)].size == 316);
static_assert(kDisplayConstructors[RowOf(50)].size == 684);
static_assert(kDisplayConstructors[RowOf(20)].size == 220 + 1480);
static_assert(kDisplayConstructors[RowOf(21)].size == 224 + 1480);
// The members of the plate and the labels end where their classes do.
static_assert(kDisplayConstructors[RowOf(61)].size == 1444 + kDisplayConstructors[RowOf(60)].size);
static_assert(kDisplayConstructors[RowOf(62)].size == 596 + kDisplayConstructors[RowOf(60)].size);
static_assert(kDisplayConstructors[RowOf(63)].size == 600 + kDisplayConstructors[RowOf(60)].size);

}  // namespace display_build

// The shape: runs `row` on the object in r3 with the selector r4 (kind, flag or animation index)
// and, for DisplayObject22, the kind r5. Answers the object.
GuestAddr ConstructDisplay(Guest g, GuestAddr object, const display_build::DisplayConstructor& row,
                           uint32_t r4, uint32_t r5);
// The block of the main pack bound to the object (GetResourcePack, the block, the textures).
void BindDisplayBlock(Guest g, GuestAddr object, uint32_t block);

// Row I of a constructor family handed to its shape, registered at the row's address
// (rex::RowEntries<ConstructorRows<Shape>::Row, Rows>()). Constructors that take fewer arguments
// ignore r4 and r5.
template <auto Shape>
struct ConstructorRows {
  template <const auto& Rows, size_t I>
  struct Row {
    static constexpr GuestAddr kAddress = Rows[I].address;
    static GuestAddr Run(Guest g, GuestAddr object, uint32_t r4, uint32_t r5) {
      return Shape(g, object, Rows[I], r4, r5);
    }
  };
};
template <const auto& Rows, size_t I>
using DisplayConstructorRow = ConstructorRows<&ConstructDisplay>::Row<Rows, I>;
// DisplayObjectN's row constructor by class number, for the constructors that call it.
template <uint8_t N>
GuestAddr ConstructDisplayClass(Guest g, GuestAddr object, uint32_t r4 = 0, uint32_t r5 = 0) {
  constexpr size_t kRow = display_build::RowOf(N);
  static_assert(kRow < std::size(display_build::kDisplayConstructors));
  return DisplayConstructorRow<display_build::kDisplayConstructors, kRow>::Run(g, object, r4, r5);
}

// --- Variant constructors: the base constructor, its table again, a block of their own ---------

// DisplayObject2's variants: mode 1 binds `mode1` with the sampler reset and the additive blend,
// other modes `other`. ConstructWithBlock19 binds block 27 in mode 1 when r4 is 3.
enum class Variant2After : uint8_t { kNothing, kClearByte452, kAdditiveClearByte452 };
struct Display2Variant {
  GuestAddr address;
  uint8_t mode1;
  uint8_t other;
  Variant2After after;
};
// clang-format off
inline constexpr Display2Variant kDisplay2Variants[] = {
    {.address = 0x82481DF0, .mode1 = 24, .other = 19, .after = Variant2After::kNothing},  // ConstructWithBlock19
    {.address = 0x82481E98, .mode1 = 25, .other = 20, .after = Variant2After::kNothing},  // ConstructWithBlock20
    {.address = 0x82481F20, .mode1 = 26, .other = 21, .after = Variant2After::kNothing},  // ConstructWithBlock21
    {.address = 0x82481FA8, .mode1 = 25, .other = 22, .after = Variant2After::kClearByte452},  // ConstructWithBlock22
    {.address = 0x82482038, .mode1 = 25, .other = 23, .after = Variant2After::kAdditiveClearByte452},  // ConstructWithBlock23
};
// clang-format on
GuestAddr ConstructDisplay2Variant(Guest g, GuestAddr object, const Display2Variant& v, uint32_t r4,
                                   uint32_t r5);

// DisplayObject15's variants.
enum class Variant15After : uint8_t { kNothing, kColourAlpha, kAdditive };  // kColourAlpha: +52
struct Display15Variant {
  GuestAddr address;
  uint8_t block;
  Variant15After after;
};
inline constexpr Display15Variant kDisplay15Variants[] = {
    {0x82482B70, 17, Variant15After::kColourAlpha},  // ConstructWithBlock17: +52 = F[0x8200ECB4]
    {0x82482BD0, 15, Variant15After::kNothing},      // ConstructWithBlock15
    {0x82482C20, 18, Variant15After::kAdditive},     // ConstructWithBlock18
};
GuestAddr ConstructDisplay15Variant(Guest g, GuestAddr object, const Display15Variant& v,
                                    uint32_t r4, uint32_t r5);

// DisplayObject21::Construct0 .. 2 (r3 only) and DisplayObject22::Construct0 .. 2 (r4 = kind):
// the base constructor with animation index k.
struct DisplayIndexVariant {
  GuestAddr address;
  uint8_t number;
  uint32_t k;
};
inline constexpr DisplayIndexVariant kDisplayIndexVariants[] = {
    {0x82483370, 21, 0}, {0x824833B0, 21, 1}, {0x824833F0, 21, 2},
    {0x82483608, 22, 0}, {0x82483650, 22, 1}, {0x82483698, 22, 2},
};
GuestAddr ConstructDisplayIndexVariant(Guest g, GuestAddr object, const DisplayIndexVariant& v,
                                       uint32_t kind, uint32_t r5);

// DisplayObject59's three constructors: the cell pointer +192, the draw layer 2 and a block;
// block 31's constructor holds no cell while its block is bound, then the additive blend and its
// cell.
struct Display59Constructor {
  GuestAddr address;
  GuestAddr cell;
  uint8_t block;
  GuestAddr cellAfter;  // 0: none
};
// clang-format off
inline constexpr Display59Constructor kDisplay59Constructors[] = {
    {.address = 0x82486080, .cell = 0x829ABA58, .block = 10, .cellAfter = 0},  // DisplayObject59::DisplayObject59
    {.address = 0x82486100, .cell = 0x829ABA58, .block = 13, .cellAfter = 0},  // ConstructWithBlock13
    {.address = 0x82486180, .cell = 0,          .block = 31, .cellAfter = 0x829ABED8},  // ConstructWithBlock31
};
// clang-format on
GuestAddr ConstructDisplay59(Guest g, GuestAddr object, const Display59Constructor& c, uint32_t r4,
                             uint32_t r5);

}  // namespace qf
