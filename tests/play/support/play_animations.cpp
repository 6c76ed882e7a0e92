#include "tests/play/support/play_animations.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/sprites/sprite_object.h"
#include "fighters/kind00/fighter_kind00.h"
#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind02/fighter_kind54.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind06/fighter_kind34.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind09/fighter_kind09.h"
#include "fighters/kind10/fighter_kind10.h"
#include "fighters/kind11/fighter_kind11.h"
#include "fighters/kind12/fighter_kind12.h"
#include "fighters/kind14/fighter_kind14.h"
#include "fighters/kind15/fighter_kind15.h"
#include "fighters/kind15/fighter_kinds19_21.h"
#include "fighters/kind22/fighter_kind22.h"
#include "fighters/kind23/fighter_kind23.h"
#include "fighters/kind25/fighter_kind25.h"
#include "fighters/kind26/fighter_kind26.h"
#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind29/fighter_kind29.h"
#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind32/fighter_kind32.h"
#include "fighters/kind33/fighter_kind33.h"
#include "fighters/kind35/fighter_kind35.h"
#include "fighters/kind36/fighter_kind36.h"
#include "fighters/kind38/fighter_kind38.h"
#include "fighters/kind39/fighter_kind39.h"
#include "fighters/kind40/fighter_kind40.h"
#include "fighters/kind41/fighter_kind41.h"
#include "fighters/kind42/fighter_kind42.h"
#include "fighters/kind43/fighter_kind43.h"
#include "fighters/kind44/fighter_kind44.h"
#include "fighters/kind45/fighter_kind45.h"
#include "fighters/kind46/fighter_kind46.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/fighter_kind53.h"
#include "fighters/kind48/fighter_kind48.h"
#include "fighters/kind49/fighter_kind49.h"
#include "fighters/kind50/fighter_kind50.h"
#include "fighters/kind51/fighter_kind51.h"
#include "fighters/kind52/fighter_kind52.h"
#include "fighters/kind55/fighter_kind55.h"
#include "platform/d3d/graphics_support.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_00_06/stage_type_00.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_02.h"
#include "stages/types_00_06/stage_type_03.h"
#include "stages/types_00_06/stage_type_06.h"
#include "stages/types_07_13/stage_type_09.h"
#include "stages/types_07_13/stage_type_10.h"
#include "stages/types_07_13/stage_type_13.h"
#include "stages/types_14_20/stage_type_14.h"
#include "stages/types_14_20/stage_type_15.h"
#include "stages/types_14_20/stage_type_16.h"
#include "stages/types_14_20/stage_type_17.h"
#include "stages/types_14_20/stage_type_18.h"
#include "stages/types_14_20/stage_type_19.h"
#include "stages/types_14_20/stage_type_20.h"
#include "stages/types_21_33/stage_type_21.h"
#include "stages/types_21_33/stage_type_23.h"
#include "stages/types_21_33/stage_type_24.h"
#include "stages/types_21_33/stage_type_25.h"
#include "stages/types_21_33/stage_type_26.h"
#include "stages/types_21_33/stage_type_27.h"
#include "stages/types_21_33/stage_type_29.h"
#include "stages/types_34_50/stage_type_36.h"
#include "stages/types_34_50/stage_type_37.h"
#include "stages/types_34_50/stage_type_48.h"
#include "stages/types_34_50/stage_type_50.h"
#include "stages/types_51_65/stage_type_54.h"
#include "stages/types_51_65/stage_type_56.h"
#include "stages/types_51_65/stage_type_58.h"
#include "stages/types_51_65/stage_type_60.h"
#include "stages/types_51_65/stage_type_61.h"
#include "stages/types_51_65/stage_type_62.h"
#include "stages/types_51_65/stage_type_63.h"
#include "stages/types_51_65/stage_type_64.h"
#include "stages/types_51_65/stage_type_65.h"
#include "world/attacks/attack_construction.h"
#include "world/collision/box_records.h"
#include "world/fighters/fighter_animation.h"

namespace qf::test {
namespace {

// The ranges follow one another from action 0 to the last action of the set.
constexpr bool RangesCoverTheSet() {
  int32_t next = 0;
  for (const PlayAnimationRange& r : kPlayAnimations) {
    if (r.first != next || r.last < r.first || r.frames == 0 || r.steps == 0) return false;
    if (r.attack && r.frames <= kStrikeTo) return false;
    next = r.last + 1;
  }
  return next == kPlayActions;
}
static_assert(RangesCoverTheSet());

constexpr uint32_t AlignUp(uint32_t v, uint32_t a) {
  return (v + a - 1) / a * a;
}

// Big-endian stores into the file, bounds-checked.
void Put16(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
  b.at(at) = uint8_t(v >> 8);
  b.at(at + 1) = uint8_t(v);
}
void Put32(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}

// The sprite pack's one cell: 32 x 32 texels, drawn from the middle of its bottom edge.
constexpr int16_t kCellSize = 32;
// Palette pages 0 to 18: the pages the kinds' spawn values and their options select (the tint is
// page 12, the alternatives 13 to 15).
constexpr uint32_t kPalettePages = 19;

// The frame records' flags: the follow-up requests a frame on the ground asks for (those the
// fighters get without frame data), or in the air on the movements through the air (those a
// fighter in the air gets without frame data), none while an attack winds up or strikes.
constexpr uint16_t kGroundFrameFlags = kFrameFlagsAtBody;
constexpr uint16_t kAirFrameFlags = kFrameFlagsBelowBody;
constexpr uint16_t kCommittedFrameFlags = 0;

// The boxes (whole units, before the fighter's scale): the body of the kind records' 32 x 64
// fighter, standing on its position, and the strike's box held ahead of it at chest height. The
// vulnerable box reaches a unit past the body's sides: the image's own reach past them, as stage
// type 2's launch shows (command 17 lays its box attack 32.0 in front of its fighter, reaching
// 16.0 to either side, to strike that fighter), and boxes that only touch do not collide.
// The strike's box reaches from 12.0 to 112.0 ahead, so that it lands on a fighter whose centre
// stands up to 128.0 away: the computer players' decisions press their attacks at every distance
// below 128.0 (the nearest rows below 48.0 to 64.0, the farthest below 96.0 and 128.0), and the
// play data's one attack stands for all of them, so it reaches as far as the farthest they press
// it from.
const FrameBox kBodyBox{0, {16, 32, 16}, {0, -32, 0}};
const FrameBox kHurtBox{0, {17, 32, 16}, {0, -32, 0}};
const FrameBox kStrikeBox{0, {50, 12, 16}, {0, 0, 0}};
constexpr int16_t kStrikeOffset[2] = {62, -40};
// The strike's hit (the fighters' and the shots'): power 8, the list-1 enable, a plain hit
// reaction (1), a short pause, strength 1.
HitAttributes StrikeAttributes() {
  HitAttributes a{};
  a.power = 8;
  a.power2 = 8;
  a.listOneEnable = 1;
  a.hitReaction = 1;
  a.pause = 6;
  a.strength = 1;
  return a;
}
// The shape sets of the frame slots: slot i of a frame uses set 3 x n + i of the table for the
// frame's number n in that slot. Slot 0 takes set 0 (the body) or, lying, set 3 (its number 1: the
// body without its vulnerable box), slot 1 of a striking frame set 4 (its number 1: the strike);
// the other entries name none.
constexpr uint32_t kBodySet = 0;
constexpr uint8_t kLyingNumber = 1;
constexpr uint32_t kLyingSet = 3 * kLyingNumber + 0;
constexpr uint32_t kStrikeSet = 3 * 1 + 1;
constexpr uint32_t kShapeSetEntries = 6;

// Zeroed guest memory of the play image's records.
rex::GuestAddr ZeroedBlock(rex::Guest g, rex::GuestHeap& heap, uint32_t bytes) {
  const rex::GuestAddr a = heap.Alloc(bytes);
  std::memset(g.host(a), 0, bytes);
  return a;
}
rex::GuestAddr PlacedBox(rex::Guest g, rex::GuestHeap& heap, const FrameBox& b) {
  const rex::GuestAddr a = ZeroedBlock(g, heap, sizeof(FrameBox));
  g.ref<FrameBox>(a) = b;
  return a;
}
// A shape set of one list-1 hit box with the strike's attributes.
rex::GuestAddr StrikeShapeSet(rex::Guest g, rex::GuestHeap& heap, const FrameBox& hit) {
  const rex::GuestAddr set = ZeroedBlock(g, heap, sizeof(BoxShapeSet));
  const rex::GuestAddr attributes = ZeroedBlock(g, heap, sizeof(HitAttributes));
  g.ref<HitAttributes>(attributes) = StrikeAttributes();
  auto& shapes = g.ref<BoxShapeSet>(set);
  shapes.attributes = attributes;
  shapes.lists[0] = {PlacedBox(g, heap, hit), 1u};
  return set;
}

}  // namespace

const PlayAnimationRange& PlayAnimationOf(int32_t animation) {
  const int32_t action = animation % kPlayActions;
  for (const PlayAnimationRange& r : kPlayAnimations) {
    if (action >= r.first && action <= r.last) return r;
  }
  return kPlayAnimations[std::size(kPlayAnimations) - 1];
}

std::vector<uint8_t> FighterFile(uint32_t file) {
  // Header, the cell, the animation table, then the frames: the animations of one range share
  // their run of frames.
  constexpr uint32_t kCells = sizeof(SpritePack);
  constexpr uint32_t kAnimations = AlignUp(kCells + sizeof(SpritePack::Cell), 16);
  constexpr uint32_t kFrames = kAnimations + kPlayAnimationCount * sizeof(SpritePack::Animation);
  uint32_t frame_count = 0;
  for (const PlayAnimationRange& r : kPlayAnimations) frame_count += r.frames;
  const uint32_t palettes =
      AlignUp(kFrames + frame_count * uint32_t(sizeof(SpritePack::Frame)), SpritePack::kPageBytes);
  const uint32_t image = palettes + kPalettePages * SpritePack::kPageBytes;
  const uint32_t image_bytes = d3d::TextureLevelSize(kSpriteCellFormat, kCellSize, kCellSize);

  std::vector<uint8_t> b(AlignUp(image + image_bytes, SpritePack::kPageBytes), 0);
  Put32(b, offsetof(SpritePack, cells), kCells);
  Put32(b, offsetof(SpritePack, animations), kAnimations);
  Put32(b, offsetof(SpritePack, frames), kFrames);
  Put32(b, offsetof(SpritePack, palettes), palettes);
  Put16(b, kCells + offsetof(SpritePack::Cell, width), uint16_t(kCellSize));
  Put16(b, kCells + offsetof(SpritePack::Cell, height), uint16_t(kCellSize));
  Put16(b, kCells + offsetof(SpritePack::Cell, originX), uint16_t(kCellSize / 2));
  Put16(b, kCells + offsetof(SpritePack::Cell, originY), uint16_t(kCellSize));
  Put32(b, kCells + offsetof(SpritePack::Cell, image), image);

  uint32_t first = 0;
  for (const PlayAnimationRange& r : kPlayAnimations) {
    for (int32_t a = r.first; a <= r.last; ++a) {
      for (int32_t set : {0, kPlayActions}) {
        const uint32_t at =
            kAnimations + uint32_t(a + set) * uint32_t(sizeof(SpritePack::Animation));
        Put16(b, at + offsetof(SpritePack::Animation, first), first);
        Put16(b, at + offsetof(SpritePack::Animation, count), r.frames);
      }
    }
    for (uint32_t f = 0; f < r.frames; ++f) {
      const uint32_t at = kFrames + (first + f) * uint32_t(sizeof(SpritePack::Frame));
      Put16(b, at + offsetof(SpritePack::Frame, cell), 0);
      Put16(b, at + offsetof(SpritePack::Frame, duration), r.steps);
    }
    first += r.frames;
  }
  // The cell's texels and every palette page are the file's own, so that a draw shows which
  // kind's cell and which page it took: texel i is (7 i + 13 file) mod 256, and entry n of page p
  // is the opaque colour (n, 17 p + n, 31 file + n) mod 256.
  for (uint32_t i = 0; i < image_bytes; ++i) b.at(image + i) = uint8_t(7 * i + 13 * file);
  for (uint32_t p = 0; p < kPalettePages; ++p) {
    for (uint32_t n = 0; n < 256; ++n) {
      const uint32_t red = n & 0xFF, green = (17 * p + n) & 0xFF, blue = (31 * file + n) & 0xFF;
      Put32(b, palettes + p * SpritePack::kPageBytes + 4 * n,
            0xFF000000u | (red << 16) | (green << 8) | blue);
    }
  }
  return b;
}

std::vector<rex::GuestAddr> FighterFrameTableAddresses(rex::Guest g) {
  // The frame tables the kinds' set-ups name in the image.
  std::vector<rex::GuestAddr> out = {
      FighterKind00::kInit.data,
      FighterKind24::kInit.data,
      FighterKind01::kAnimationTable,
      FighterKind04::kAnimationTable,
      FighterKind05::kAnimationTable,
      FighterKind09::kFrameTable,
      FighterKind10::kAnimationTable,
      FighterKind14::kAnimationTable,
      FighterKind15::kAnimationTable,
      FighterKind44::kAnimationTable,
      FighterKind46::kAnimationTable,
      FighterKind48::kSecondRecord,
      FighterKind49::kAnimationTable,
      FighterKind51::kSecondRecord,
      FighterKind53::kFrameTable,
      FighterKind54::kAnimationTable,
      kKind38Init.data,
      kKind50Init.data,
      kKind55Init.data,
  };
  for (std::span<const KindInitRow> rows :
       {std::span<const KindInitRow>(kKind08Inits),      std::span<const KindInitRow>(kKind11Inits),
        std::span<const KindInitRow>(kKind12Inits),      std::span<const KindInitRow>(kKind13Inits),
        std::span<const KindInitRow>(kKinds19To21Inits), std::span<const KindInitRow>(kKind22Inits),
        std::span<const KindInitRow>(kKind23Inits),      std::span<const KindInitRow>(kKind25Inits),
        std::span<const KindInitRow>(kKind26Inits),      std::span<const KindInitRow>(kKind27Inits),
        std::span<const KindInitRow>(kKind28Inits),      std::span<const KindInitRow>(kKind29Inits),
        std::span<const KindInitRow>(kKind31Inits),      std::span<const KindInitRow>(kKind32Inits),
        std::span<const KindInitRow>(kKind33Inits),      std::span<const KindInitRow>(kKind34Inits),
        std::span<const KindInitRow>(kKind35Inits),      std::span<const KindInitRow>(kKind36Inits),
        std::span<const KindInitRow>(kKind39Inits),      std::span<const KindInitRow>(kKind40Inits),
        std::span<const KindInitRow>(kKind41Inits),      std::span<const KindInitRow>(kKind42Inits),
        std::span<const KindInitRow>(kKind43Inits),      std::span<const KindInitRow>(kKind45Inits),
        std::span<const KindInitRow>(kKind52Inits)}) {
    for (const KindInitRow& r : rows) out.push_back(r.data);
  }
  // The tables the built code lays out at run time beside the records (once it has).
  const Kind02Records k02 = GetKind02Records(g);
  for (rex::GuestAddr t :
       {k02.standardData, k02.alternateData, GetKind03Records(g).table, GetKind06Records(g).table,
        GetKind30Records(g).table, GetKind47Records(g).data}) {
    out.push_back(t);
  }
  out.erase(std::remove(out.begin(), out.end(), rex::GuestAddr(0)), out.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void PlantFighterFrameTables(rex::Guest g, rex::GuestHeap& heap) {
  auto alloc = [&](uint32_t bytes) { return ZeroedBlock(g, heap, bytes); };
  // The shape sets: the body's vulnerable (list 3) and body (list 4) boxes, the strike's hit box
  // (list 1) with its attributes.
  const rex::GuestAddr body = alloc(sizeof(BoxShapeSet));
  auto& body_set = g.ref<BoxShapeSet>(body);
  body_set.lists[2] = {PlacedBox(g, heap, kHurtBox), 1u};
  body_set.lists[3] = {PlacedBox(g, heap, kBodyBox), 1u};
  const rex::GuestAddr lying = alloc(sizeof(BoxShapeSet));
  g.ref<BoxShapeSet>(lying).lists[3] = {PlacedBox(g, heap, kBodyBox), 1u};
  const rex::GuestAddr strike = StrikeShapeSet(g, heap, kStrikeBox);
  const rex::GuestAddr sets = alloc(4 * kShapeSetEntries);
  g.set_u32(sets + 4 * kBodySet, body);
  g.set_u32(sets + 4 * kLyingSet, lying);
  g.set_u32(sets + 4 * kStrikeSet, strike);

  // The frame records, one array per range.
  const rex::GuestAddr animations = alloc(kPlayAnimationCount * sizeof(AnimationEntry));
  for (const PlayAnimationRange& r : kPlayAnimations) {
    const rex::GuestAddr frames = alloc(r.frames * uint32_t(sizeof(FighterFrameRecord)));
    for (uint32_t f = 0; f < r.frames; ++f) {
      auto& rec = g.ref<FighterFrameRecord>(frames + f * uint32_t(sizeof(FighterFrameRecord)));
      const bool striking = r.attack && f >= kStrikeFrom && f <= kStrikeTo;
      rec.frameFlags = r.attack && f <= kStrikeTo ? kCommittedFrameFlags
                       : r.airborne               ? kAirFrameFlags
                                                  : kGroundFrameFlags;
      if (r.lies) rec.shapeSets[0] = kLyingNumber;
      if (striking) {
        rec.shapeSets[1] = 1;
        rec.slotOffsets[1][0] = kStrikeOffset[0];
        rec.slotOffsets[1][1] = kStrikeOffset[1];
        // The first striking frame opens the fighter to its hit: one strike, one hit on each
        // fighter it reaches, however many of its frames hold the strike's box. The strike holds
        // its place (no frame steps its fighter).
        if (f == kStrikeFrom) rec.flagBytes[1] = FighterFrameRecord::kHitActive;
      }
    }
    for (int32_t a = r.first; a <= r.last; ++a) {
      for (int32_t set : {0, kPlayActions}) {
        g.ref<AnimationEntry>(animations + uint32_t(a + set) * uint32_t(sizeof(AnimationEntry)))
            .frames = frames;
      }
    }
  }
  for (rex::GuestAddr table : FighterFrameTableAddresses(g)) {
    auto& t = g.ref<FrameBoxTable>(table);
    t.animations = animations;
    t.shapeSets = sets;
  }
}

namespace {

// The frame data of the attack objects whose sprites are bound to pack block 2 (image data that
// their updates hand the frame-box routine with the animation their sprite plays and its display's
// frame): the animations those classes play, each with kShotFrames frames that all carry the
// shot's hit box (a shot strikes all through its flight). The block's other animations name none.
struct ShotBoxAnimation {
  int32_t animation;
};
constexpr ShotBoxAnimation kBlock2BoxAnimations[] = {
    {1},   // AttackObject18's graphic
    {4},   // AttackObject19's and AttackObject20's
    {7},   // AttackObject01's and AttackObject02's (the thrown shots of stage type 12's volleys)
    {10},  // AttackObject21's
    {11},  // AttackObject05's, 06's, 27's and 30's
    {12},  // AttackObject25's and 26's
    {15},  // AttackObject04's
    {17},  // AttackObject14's
    {20},  // AttackObject24's
};
constexpr int32_t kBlock2Animations = 21;  // 0 .. the highest above
static_assert(std::ranges::all_of(kBlock2BoxAnimations, [](const ShotBoxAnimation& a) {
  return a.animation >= 0 && a.animation < kBlock2Animations;
}));
constexpr uint32_t kShotFrames = 8;
// The shot's hit box (list 1), centred on its position, before its scale.
const FrameBox kShotBox{0, {8, 8, 8}, {0, 0, 0}};

}  // namespace

void PlantShotFrameData(rex::Guest g, rex::GuestHeap& heap) {
  auto alloc = [&](uint32_t bytes) { return ZeroedBlock(g, heap, bytes); };
  // Its hit is the fighters' strike's.
  const rex::GuestAddr shot = StrikeShapeSet(g, heap, kShotBox);
  // Shape set 0 (slot 0 of a frame whose first number is 0): the shot's.
  const rex::GuestAddr sets = alloc(4 * FighterFrameRecord::kSlots);
  g.set_u32(sets, shot);

  const rex::GuestAddr frames = alloc(kShotFrames * uint32_t(sizeof(FighterFrameRecord)));
  for (uint32_t f = 0; f < kShotFrames; ++f) {
    g.ref<FighterFrameRecord>(frames + f * uint32_t(sizeof(FighterFrameRecord))).flagBytes[0] =
        FighterFrameRecord::kHitActive;
  }
  const rex::GuestAddr animations = alloc(kBlock2Animations * uint32_t(sizeof(AnimationEntry)));
  for (const ShotBoxAnimation& a : kBlock2BoxAnimations) {
    g.ref<AnimationEntry>(animations + uint32_t(a.animation) * uint32_t(sizeof(AnimationEntry)))
        .frames = frames;
  }
  auto& t = g.ref<FrameBoxTable>(attack_build::kBlock2FrameData);
  t.animations = animations;
  t.shapeSets = sets;
}

// The stages' fighter file lists: for a stage type, the kinds it brings on beside the party (the
// principal kinds, whose files every listed stage loads as well), in the record that one of the
// class's table getters answers; the per-type table names the same record. The stage's loading
// asks the class (slot 22) for the list of the files it loads at once, and of the getters the
// image's code places nowhere known, the one that answers a 24-byte record, the size of a file
// list, is taken for it: type 20's third (24 bytes before the record its fourth answers) and type
// 37's fifth (the record just before the class's table).
struct StageFighterFiles {
  const rex::ClassTable* cls;
  uint8_t type;
  const DataGetterRow& list;
  std::vector<int16_t> kinds;
  // The kinds loaded in the background, which the stage adopts before it spawns them.
  std::vector<int16_t> preload = {};
};
// clang-format off
const StageFighterFiles kStageFighterFiles[] = {
    // Type 20's duellists (kinds 27 and 10), the kind-28 fighter of slot 9 and the kind-29 five.
    {&kStageType20Class, 20, kStageType20Getters[2], {27, 10, 28, 29}},
    // Type 23's kind-10 opponent of slot 7. Its fourth getter answers the 24-byte record before
    // the fifth's, as type 20's third does.
    {&kStageType23Class, 23, kStageType23Getters[3], {10}},
    // Type 25's kind-15 fighters at once, and its kind-54 boss, which its second event brings on
    // once the field is clear and the files it preloads are ready, in the background. Its fourth
    // getter answers the 24-byte record before the fifth's.
    {&kStageType25Class, 25, kStageType25Getters[3], {15}, {54}},
    // Type 37's scene: the kind-8 walker of slot 8 and the kind-11 striker of slot 7.
    {&kStageType37Class, 37, kStageType37Getters[4], {int16_t(StageType37::kSlot8Kind), int16_t(StageType37::kSlot7Kind)}},
    // Type 61's kind-51 fighter of slot 8. Its getters answer records of 8, 16 and 24 bytes in a
    // row from its third on, as types 20, 23 and 25's from their first: the fifth's is the list.
    {&kStageType61Class, 61, kStageType61Getters[5], {51}},
    // Type 63's kind-51 opponent of slot 7. Of its three getters the third answers a read-only
    // record after the class's tables, where types 23 and 25 keep theirs (the other two answer a
    // 12-byte pair in the data section, as the pairs of types 20, 23 and 25 that are not lists).
    {&kStageType63Class, 63, kStageType63Getters[3], {51}},
    // Type 3's kind-14 fighter of slot 7 and the kind-20 three of slots 16 to 18. Its getters
    // answer records of 8, 16 and 24 bytes in a row from its third on: the fifth's is the list.
    {&kStageType03Class, 3, kStageType03Getters[4], {14, 20}},
    // Types 0, 1, 6 and 21 load the principals (the party of types 0, 1 and 21 and type 21's
    // partner are principal kinds) and the kinds their first events bring on: type 0's kind-15
    // enemies, type 1's kind-49 leader and kind-15 three, type 6's kind-36 herd, its kind-33 drop
    // and the drop's kind-34 successor, type 21's kind-10 guide and kind-8 newcomer. Types 0,
    // 1 and 6 keep the 8, 16 and 24-byte records in a row as type 3 does: the list is the third
    // of them. Type 21's getters answer no such row; its third table, the one record of the class
    // that no code of the stage reads, is taken for the list.
    {&kStageType00Class, 0, kStageType00Getters[5], {int16_t(StageType00::kEnemyKind)}},
    {&kStageType01Class, 1, kStageType01Getters[4], {49, 15}},
    {&kStageType06Class, 6, kStageType06Getters[5], {36, 33, 34}},
    {&kStageType21Class, 21, kStageType21Getters[3], {10, 8, 50}},
    // Type 29's kind-10 guide, kind-8 newcomer and kind-12 escort, in its row of 8, 16 and 24-byte
    // records as types 0, 1, 3 and 6 keep theirs.
    {&kStageType29Class, 29, kStageType29Getters[5], {10, 8, 12, 50}},
    // Type 9's kind-15 three, its kind-8 guide, its kind-9 foe and the kind-44 fighters it drops.
    // Of its two constant tables after the class's tables the second is taken for the list, as
    // type 63's last getter answers its list.
    {&kStageType09Class, 9, kStageType09Getters[4], {15, 8, 9, 44}},
    // Types 54 and 58's kind-52 opponent of slot 7, type 62's kind-10 sleeper and kind-55 giant
    // (slots 7 and 8). Each list is the read-only record after the class's tables that one getter
    // answers, as type 63's is.
    {&kStageType54Class, 54, kStageType54Getters[1], {52}},
    {&kStageType58Class, 58, kStageType58Getters[4], {52}},
    {&kStageType62Class, 62, kStageType62Getters[2], {10, 55}},
    {&kStageType64Class, 64, kStageType64Getters[4], {10, 55}},
    {&kStageType48Class, 48, kStageType48Getters[0], {25, 52, 10}},
    // Type 2's kind-0 fighter, which its second event brings into slot 0, its kind-10 guide and
    // its kind-44 fighter.
    {&kStageType02Class, 2, kStageType02Getters[3], {0, 10, 44}},
    // The stages whose first events bring on opponents to be worn down or cleared away: type 10's
    // kind-19 fighter and kind-15 three, type 15's kind-44 companions, type 16's kind-26 fighter
    // and its group (kinds 14 and 23), type 17's kind-15 five and kind-20 three, type 18's kind-10
    // opponent and its special event's kind-8 newcomer and kind-50 four (as type 21's), type 24's
    // kind-10 opponent and its second event's group (kinds 14 and 23), type
    // 19's kind-22 and kind-15 fighters, type 26's kind-29 leader and group and its kind-12
    // fighter, type 27's kind-44 three, type 56's kind-14 fighter and type 65's kind-56 fighter.
    // Types 10, 15, 16, 17, 18, 24, 26 and 27 keep the 8, 16 and 24-byte records in a row as types
    // 0, 1 and 6 do: the list is the third of them. Types 56 and 65's list is the
    // read-only record after the class's tables that one getter answers, as type 63's is; type
    // 19's getters answer three 24-byte records in a row after its tables, and the first is taken.
    {&kStageType10Class, 10, kStageType10Getters[5], {19, 15}},
    // Type 13's kind-27 fighter of slot 7, its kind-28 fighter of slot 8 and the kind-29 four,
    // in its row of 8, 16 and 24-byte records as type 10 keeps its own.
    {&kStageType13Class, 13, kStageType13Getters[2], {27, 28, 29}},
    {&kStageType15Class, 15, kStageType15Getters[5], {44}},
    {&kStageType16Class, 16, kStageType16Getters[4], {26, 14, 23}},
    {&kStageType17Class, 17, kStageType17Getters[5], {15, 20, 10, 24}},
    {&kStageType18Class, 18, kStageType18Getters[3], {10, 8, 50}},
    {&kStageType19Class, 19, kStageType19Getters[1], {22, 15, 10}},
    {&kStageType24Class, 24, kStageType24Getters[3], {10, 14, 23}},
    {&kStageType26Class, 26, kStageType26Getters[2], {29, 12}},
    {&kStageType27Class, 27, kStageType27Getters[5], {44}},
    {&kStageType56Class, 56, kStageType56Getters[3], {14}},
    {&kStageType65Class, 65, kStageType65Getters[4], {56}},
    // Type 14's kind-14 fighter of slot 7, its kind-15 escorts and the party's kind-1 fighter,
    // in the row of 8, 16 and 24-byte records that types 0, 1 and 6 keep: the third is the list.
    {&kStageType14Class, 14, kStageType14Getters[5], {14, 15, 1}},
    // Type 36's scene: its kind-8 fighter of slot 7 and kind-10 fighter of slot 8. Its first
    // getter answers a 24-byte record before the second's.
    {&kStageType36Class, 36, kStageType36Getters[0], {8, 10}},
    // Type 50's opening: its kind-9, kind-12 and kind-44 fighters of slots 7, 8 and 10, and the
    // kind-10 fighter its route 57 brings into slot 9. Its one getter answers the read-only
    // record after the class's tables, as type 63's does.
    {&kStageType50Class, 50, kStageType50Getters[1], {9, 12, 44, 10}},
    // Type 60's show: its kind-9, kind-12 and kind-10 fighters of slots 7 to 9 and the kind-44
    // four, in the row of 8, 16 and 24-byte records that types 0, 1 and 6 keep: the third is the
    // list.
    {&kStageType60Class, 60, kStageType60Getters[3], {9, 12, 10, 44}},
};
// clang-format on
static_assert(kStageType00Getters[6].value - kStageType00Getters[5].value == sizeof(StageFileList));
static_assert(kStageType01Getters[5].value - kStageType01Getters[4].value == sizeof(StageFileList));
static_assert(kStageType06Getters[6].value - kStageType06Getters[5].value == sizeof(StageFileList));
static_assert(kStageType29Getters[6].value - kStageType29Getters[5].value == sizeof(StageFileList));
static_assert(kStageType20Getters[3].value - kStageType20Getters[2].value == sizeof(StageFileList));
static_assert(kStageType23Getters[4].value - kStageType23Getters[3].value == sizeof(StageFileList));
static_assert(kStageType25Getters[4].value - kStageType25Getters[3].value == sizeof(StageFileList));
static_assert(kStageType61Getters[6].value - kStageType61Getters[5].value == sizeof(StageFileList));
static_assert(StageType37::kVTable - kStageType37Getters[4].value == sizeof(StageFileList));
static_assert(kStageType03Getters[5].value - kStageType03Getters[4].value == sizeof(StageFileList));
static_assert(kStageType14Getters[6].value - kStageType14Getters[5].value == sizeof(StageFileList));
static_assert(kStageType36Getters[1].value - kStageType36Getters[0].value == sizeof(StageFileList));
static_assert(kStageType60Getters[4].value - kStageType60Getters[3].value == sizeof(StageFileList));

void PlantStageFighterFiles(rex::Guest g, rex::GuestHeap& heap) {
  for (const StageFighterFiles& s : kStageFighterFiles) {
    const rex::GuestAddr kinds = heap.Alloc(uint32_t(2 * s.kinds.size()));
    for (size_t i = 0; i < s.kinds.size(); ++i) {
      g.set_u16(kinds + 2 * uint32_t(i), uint16_t(s.kinds[i]));
    }
    const rex::GuestAddr record = s.list.value;
    std::memset(g.host(record), 0, sizeof(StageFileList));
    auto& l = g.ref<StageFileList>(record);
    l.loadPrincipal = 1;
    l.loadKinds = kinds;
    l.loadCount = int32_t(s.kinds.size());
    if (!s.preload.empty()) {
      const rex::GuestAddr later = heap.Alloc(uint32_t(2 * s.preload.size()));
      for (size_t i = 0; i < s.preload.size(); ++i) {
        g.set_u16(later + 2 * uint32_t(i), uint16_t(s.preload[i]));
      }
      l.preloadKinds = later;
      l.preloadCount = int32_t(s.preload.size());
    }
    g.set_u32(kStageFileLists + 4 * uint32_t(s.type), record);
    const rex::GuestAddr slot = s.cls->image + 4 * Stage::kSlotGetFileList;
    if (g.u32(slot) == 0) g.set_u32(slot, s.list.address);
  }
}

}  // namespace qf::test
