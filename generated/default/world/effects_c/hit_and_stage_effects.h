// The C effects that mark hits and light up stages and scenes: the impact flashes and bursts
// (their constructors are rows of the frame's class table), the impact set, the placed graphics
// EffectC13, EffectC14 and EffectC18 with their updates, the number rows EffectC25 and EffectC26,
// the screen colour flash EffectC34, the screen effect point EffectC38 and the flat strip
// EffectC52 that the placed graphics leave behind. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/handles/handle.h"
#include "core/main_loop/thread_start.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_c.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_object.h"
#include "world/effects/effect_steps.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/layered_draws.h"
#include "world/effects/rising_popups.h"
#include "world/effects/screen_panels.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/objects/class_families.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// --- Impacts ----------------------------------------------------------------------------------

// EffectC08 to C11, C36 and C37 (2,620 bytes): the flash sprite and DisplayObject21, whose own
// graphics objects lie at object +1140 and +2404.
struct EffectC08 {
  SpriteEffectObject base;
  uint8_t display[1704];  // +916: DisplayObject21
};
static_assert(sizeof(EffectC08) == 2620);
// EffectC35 (2,616 bytes): the same with DisplayObject20 (inner graphics at +1136 and +2400).
struct EffectC35 {
  // its own table (the hit spark of the fighters' blows)
  static constexpr GuestAddr kVTable = effect_c::kClasses[effect_c::RowOf(35)].table;
  SpriteEffectObject base;
  uint8_t display[1700];  // +916: DisplayObject20
  // `EffectC35::~EffectC35`.
  QF_STATIC_ROW_ROUTINE(Destruct, EffectCTeardownRow, effect_c::kBodyTeardowns, 5);
};
static_assert(sizeof(EffectC35) == 2616);
// The guard effect's core (696 bytes): ImpactCoreDisplay (DisplayObject56) at +388, built in place
// by its creator.
struct EffectImpactCore {
  EffectObject effect;
  uint8_t display[308];  // +388: DisplayObject56

  static constexpr GuestAddr kVTable = 0x8200EE70;
};
// Its deleting destructor and draw, those of the display-only layout (EffectB12's).
inline constexpr rex::ClassTable kEffectImpactCoreClass{
    .name = "EffectImpactCore", .image = EffectImpactCore::kVTable, .rows = kEffectB12Slots};
static_assert(sizeof(EffectImpactCore) == 696);
static_assert(effect_c::kClasses[effect_c::RowOf(8)].size == sizeof(EffectC08));
static_assert(effect_c::kClasses[effect_c::RowOf(35)].size == sizeof(EffectC35));
static_assert(effect_c::kClasses[effect_c::RowOf(24)].size == sizeof(EffectC24));
static_assert(effect_c::kClasses[effect_c::RowOf(27)].size == sizeof(EffectC27));
static_assert(effect_c::kClasses[effect_c::RowOf(28)].size == sizeof(EffectC28));

// --- Placed graphics --------------------------------------------------------------------------

// EffectC13 (856 bytes) and EffectC14 (864): DisplayObject02 at +388, placed at the owner plus an
// offset (velocity +24 .. +32) or at the block's point; +78 the frames left, +64 its x stretch.
struct EffectC13 {
  EffectObject effect;
  uint8_t display[456];  // +388: DisplayObject02 (ConstructWithBlock22; EffectC14 23)
  Handle owner;          // +844, may be empty
  be<int16_t> frame;     // +852: counts up from 0, cycling 128 .. 255 from 256 on
  uint8_t pad854[2];

  static constexpr GuestAddr kVTable = 0x8200F700;
  static constexpr int32_t kStretchY = 0x2000;
  static constexpr int32_t kSound = 344;
  QF_STATIC_ROUTINE(0x824500B8, void, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  QF_STATIC_ROUTINE(0x824577D8, void, Update, GuestAddr object);
  // `EffectC13::DeletingDestructor`, slot 0 of EffectC14 too: the handle, the display, the
  // GameObject.
  static constexpr GuestAddr kDeletingDestructorAddress = 0x82450308;
};
// Its deleting destructor and update in the registry's slots (its draw is the image's).
inline constexpr rex::SlotRow kEffectC13Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, EffectC13::kDeletingDestructorAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectC13::UpdateAddress),
};
inline constexpr rex::ClassTable kEffectC13Class{
    .name = "EffectC13", .image = EffectC13::kVTable, .rows = kEffectC13Slots};
static_assert(offsetof(EffectC13, owner) == 844);
static_assert(offsetof(EffectC13, frame) == 852);
static_assert(sizeof(EffectC13) == 856);
struct EffectC14 {
  EffectC13 base;
  be<int32_t> action;  // +856: the owner's action number to match (block +88)
  be<int32_t> slot10;  // +860: the owner's slot-10 value to match (block +92)

  static constexpr GuestAddr kVTable = 0x8200F748;
  static constexpr uint32_t kSlotAction = 7;
  static constexpr uint32_t kSlotMatch = 10;
  QF_STATIC_ROUTINE(0x824501D8, void, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  QF_STATIC_ROUTINE(0x824579D8, void, Update, GuestAddr object);
};
inline constexpr rex::SlotRow kEffectC14Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, EffectC13::kDeletingDestructorAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectC14::UpdateAddress),
};
inline constexpr rex::ClassTable kEffectC14Class{
    .name = "EffectC14", .image = EffectC14::kVTable, .rows = kEffectC14Slots};
static_assert(offsetof(EffectC14, action) == 856);
static_assert(sizeof(EffectC14) == 864);

// --- Number rows --------------------------------------------------------------------------------

// The float the number rows' placement starts from and EffectC25's centring constant.
inline constexpr GuestAddr kNumberRowCentre = 0x8200FAAC;

namespace number_rows {
// EffectC25 and EffectC26: the digit display at +388 reports its glyph count through its slot 11;
// one sprite a glyph, from the last record down, the placement stepping by a gap each; C25 puts
// its marker sprite (animation 114) last and centres with one fused multiply-subtract, C26 scales.
struct NumberRow {
  GuestAddr constructor;
  GuestAddr destructor;
  uint8_t number;  // EffectC<number>
  uint16_t size;
  GuestAddr table;
  uint16_t latch;
  uint16_t slot;
  uint16_t sprites;
  uint8_t spriteCount;
  uint16_t count;      // s32: the glyph count
  uint16_t placement;  // f32
  int16_t layer;
  GuestAddr gap;
  bool marker = false;  // EffectC25's trailing sprite
};
// clang-format off
inline constexpr NumberRow kNumberRows[] = {
    {.constructor = 0x82451780, .destructor = 0x82451928, .number = 25, .size = 4120, .table = 0x8200FAB0, .latch = 916, .slot = 928,
     .sprites = 944, .spriteCount = 6, .count = 4112, .placement = 4116, .layer = 48, .gap = 0x820123B0, .marker = true},
    {.constructor = 0x824519E8, .destructor = 0x82451B70, .number = 26, .size = 3540, .table = 0x8200FAF8, .latch = 856, .slot = 868,
     .sprites = 892, .spriteCount = 5, .count = 3532, .placement = 3536, .layer = 46, .gap = 0x820011E4},
};
// clang-format on
static_assert(kNumberRows[0].sprites == offsetof(EffectC25, sprites) &&
              kNumberRows[0].count == offsetof(EffectC25, count) &&
              kNumberRows[0].placement == offsetof(EffectC25, firstX) &&
              kNumberRows[0].size == sizeof(EffectC25) &&
              kNumberRows[0].sprites + 528u * kNumberRows[0].spriteCount == kNumberRows[0].count);
static_assert(kNumberRows[1].sprites == offsetof(EffectC26, sprites) &&
              kNumberRows[1].count == offsetof(EffectC26, count) &&
              kNumberRows[1].placement == offsetof(EffectC26, firstX) &&
              kNumberRows[1].size == sizeof(EffectC26) &&
              kNumberRows[1].sprites + 528u * kNumberRows[1].spriteCount == kNumberRows[1].count);
inline constexpr uint32_t kSlotGlyphCount = 11;
inline constexpr int32_t kFirstGlyph = 103;
inline constexpr int32_t kMarker = 114;
// Slot 0 of each class: its deleting destructor (the body, then operator delete on bit 0 of its
// flags; answers the object), one a row; the registry's update and draw slots run the class's
// rising popup, which rises, fades and finishes the row.
inline constexpr GuestAddr kDeletingDestructors[] = {0x82451998, 0x82451BE0};
static_assert(std::size(kDeletingDestructors) == std::size(kNumberRows));
inline constexpr GuestAddr kUpdates[] = {EffectC25::UpdateAddress, EffectC26::UpdateAddress};
inline constexpr GuestAddr kDraws[] = {EffectC25::DrawAddress, EffectC26::DrawAddress};
static_assert(std::size(kUpdates) == std::size(kNumberRows) &&
              std::size(kDraws) == std::size(kNumberRows));
template <size_t I>
inline constexpr rex::SlotRow kSlots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, kDeletingDestructors[I]),
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, kUpdates[I]),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, kDraws[I]),
};
inline constexpr ImageClassRows kClassRows[] = {{kNumberRows[0].table, kSlots<0>},
                                                {kNumberRows[1].table, kSlots<1>}};
// The classes' tables, one per row (EffectC<number>).
inline constexpr char kClassPrefix[] = "EffectC";
using Classes = ImageClassFamily<kNumberRows, &NumberRow::table, &NumberRow::number, kClassPrefix,
                                 0, kClassRows>;

}  // namespace number_rows

// The constructor over a row (object, emit block) and the destructor body (object).
void ConstructNumberRow(Guest g, GuestAddr object, const number_rows::NumberRow& row,
                        GuestAddr block);
void DestroyNumberRow(Guest g, GuestAddr object, const number_rows::NumberRow& row);
template <const auto& Rows, size_t I>
struct NumberRowConstructor {
  static constexpr GuestAddr kAddress = Rows[I].constructor;
  static void Run(Guest g, GuestAddr object, GuestAddr block) {
    ConstructNumberRow(g, object, Rows[I], block);
  }
};
template <const auto& Rows, size_t I>
struct NumberRowDestructor {
  static constexpr GuestAddr kAddress = Rows[I].destructor;
  static void Run(Guest g, GuestAddr object) { DestroyNumberRow(g, object, Rows[I]); }
};
QF_ROW_ROUTINE(DestroyEffectC25, NumberRowDestructor, number_rows::kNumberRows, 0);
QF_ROW_ROUTINE(DestroyEffectC26, NumberRowDestructor, number_rows::kNumberRows, 1);

// --- Screen effects -----------------------------------------------------------------------------

// Their deleting destructors in the registry's slot 0, the one word of their tables the image is
// known to hold.
inline constexpr GuestAddr kEffectC34DeletingDestructor = 0x82453508;
inline constexpr GuestAddr kEffectC38DeletingDestructor = 0x82454AD8;
inline constexpr rex::SlotRow kEffectC34Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, kEffectC34DeletingDestructor),
};
inline constexpr rex::SlotRow kEffectC38Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, kEffectC38DeletingDestructor),
};
inline constexpr rex::ClassTable kEffectC34Class{
    .name = "EffectC34", .image = EffectC34::kVTable, .rows = kEffectC34Slots};
inline constexpr rex::ClassTable kEffectC38Class{
    .name = "EffectC38", .image = EffectC38::kVTable, .rows = kEffectC38Slots};

// `EffectC34::EffectC34` (object, emit block), its update and its deleting destructor; and the
// same of EffectC38 (object, owner or 0, emit block), with its point and owner sync.
QF_ROUTINE(0x82453430, void, ConstructEffectC34, GuestAddr object, GuestAddr block);
QF_ROUTINE(0x82453568, void, UpdateEffectC34, GuestAddr object);
QF_ROUTINE(0x824549A8, void, ConstructEffectC38, GuestAddr object, GuestAddr owner,
           GuestAddr block);
QF_ROUTINE(0x82453228, void, UpdateEffectC38, GuestAddr object);
// Projects the point and writes it and the strength into the graphics state, unless the strength
// is at rest.
QF_ROUTINE(0x82453358, void, ApplyEffectC38ScreenPoint, GuestAddr object);
// The owner's position, +86, +87 and effective scales copied while it exists.
QF_ROUTINE(0x824532A0, void, SyncEffectC38ToOwner, GuestAddr object);
// The release request byte of EffectC34 (+223): a caller writes 1, the update answers 2.
inline constexpr uint8_t kFlashRelease = 1;
inline constexpr uint8_t kFlashReleased = 2;
// Runs a phase step until it settles for the frame (answers non-zero), through StepUntilDone: a
// step that never settles is stopped after kMaxStepPasses passes with one log line naming `what`.
void StepPhases(Guest g, GuestAddr object, uint32_t (*step)(Guest, GuestAddr), const char* what);
inline constexpr int32_t kFlashLayer = 7;
inline constexpr int32_t kFlashSortKey = -9;

// --- Flat strip ---------------------------------------------------------------------------------

// EffectC52 (816 bytes): a square flat in the x-z plane, projected row by row into both strip
// members every draw; the sprite member draws in display mode 1, the display member otherwise.
struct EffectC52 {
  EffectObject effect;
  uint8_t display[196];  // +388: DisplayObject59
  SpriteObjectC sprite;  // +584

  static constexpr GuestAddr kVTable = 0x820102A0;
  static constexpr uint32_t kDisplayRows = 388 + 176;
  static constexpr uint32_t kSpriteRows = 584 + offsetof(SpriteObjectC, points);
  static constexpr uint32_t kFade = 388 + offsetof(GraphicsObject, colourA) + 12;  // f32
  static constexpr int32_t kBase = 72;  // the square's side before the scales
  static constexpr int32_t kSpan = 42;
  static constexpr int32_t kAnimation = 16;
  static constexpr int16_t kFadeFrom = 7;  // counts at or below it fade
  static constexpr uint32_t kSlotDisplayRows = 9;
  static constexpr uint32_t kSlotSpriteRows = 6;
  QF_STATIC_ROUTINE(0x824574B8, void, Construct, GuestAddr object, GuestAddr block);
  QF_STATIC_ROUTINE(0x82456848, void, Draw, GuestAddr object);
  // `EffectC52::~EffectC52`, the deleting destructor (the C family's inline teardown rows).
  static constexpr GuestAddr kDeletingDestructorAddress = 0x82457588;
};
// Its deleting destructor and draw in the registry's slots (its update is the image's).
inline constexpr rex::SlotRow kEffectC52Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, EffectC52::kDeletingDestructorAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectC52::DrawAddress),
};
inline constexpr rex::ClassTable kEffectC52Class{
    .name = "EffectC52", .image = EffectC52::kVTable, .rows = kEffectC52Slots};
static_assert(EffectC52::kDisplayRows == 564 && EffectC52::kSpriteRows == 792);
static_assert(EffectC52::kFade == 440);
static_assert(offsetof(EffectC52, sprite) + offsetof(SpriteObjectC, uSpan) == 808);
static_assert(sizeof(EffectC52) == 816);

// --- Creators -----------------------------------------------------------------------------------

QF_ROUTINE(0x82453BB0, GuestAddr, CreateEffectC13, GuestAddr owner, GuestAddr block);
QF_ROUTINE(0x82453C08, GuestAddr, CreateEffectC14, GuestAddr owner, GuestAddr block);
QF_ROUTINE(0x82453FB0, GuestAddr, CreateEffectC18, int32_t x, int32_t y, int32_t z, int32_t extent,
           int16_t layer);
// The hit mark and the three panels (which take no arguments and write no place).
QF_ROUTINE(0x824542D8, GuestAddr, CreateEffectC28);
QF_ROUTINE(0x82454320, GuestAddr, CreateEffectC29);
QF_ROUTINE(0x82454368, GuestAddr, CreateEffectC30);

// Slot 0 of the effects whose only destructible members are the sprite at +388 and one display
// at +916 (C01, C24, C27 .. C30): destroys both, detaches, frees on bit 0 of its flags. Which
// tables hold it is image data.
inline constexpr GuestAddr kDeleteSpriteDisplayEffect = 0x82452F18;

// The deleting destructors of this file's classes.
inline constexpr DeletingDestructorOf kHitEffectDeletingDestructors[] = {
    {number_rows::kDeletingDestructors[0], &DestroyEffectC25},
    {number_rows::kDeletingDestructors[1], &DestroyEffectC26},
    {kDeleteSpriteDisplayEffect, &DestroySpriteDisplayEffect},
    {effect_c::kEffectC35DeletingDestructor, &EffectC35::Destruct},
};

}  // namespace qf
