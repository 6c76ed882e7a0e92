// The virtual tables of the attack object and launcher classes that this module builds, declared
// as a family: one row per class. A class whose table the image is known to hold keeps it, and the
// routines of its row answer the words in their slots where nothing answers yet. A class whose
// table no known word holds gets one of its own, laid out at run time: a copy of its base's image
// table (so what the base's slots name keeps answering), then its row. Slots 0 (the deleting
// destructor), 1 (the draw), 2 (the per-frame update), 16 (the class's step), 17 (the display
// member), 18 (the sprite update's hook) and 19 .. 21 (the members' flips and the sprite's
// rotation) are the ones the rows fill; slot 16 stays the base's where the class's step is not
// built. A class of the image whose slots are all answered at their own addresses has a row with
// no slots.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <utility>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/launcher_familiars.h"
#include "world/attacks/launcher_objects.h"
#include "world/attacks/shot_steps.h"
#include "world/objects/class_families.h"

namespace qf {

inline constexpr size_t kMaxAttackSlots = 9;
// Words a table laid out at run time has: the base tables' slots and the classes' own.
inline constexpr uint32_t kAttackTableSlots = 32;

namespace attack_slots {

template <auto F>
constexpr rex::GuestFunction E() {
  return &rex::GuestEntry<F>;
}

// A class's rows, those in use first (a slot whose routine is not built has none).
using Slots = std::array<rex::SlotRow, kMaxAttackSlots>;
constexpr Slots Rows(std::initializer_list<rex::SlotRow> rows) {
  Slots s{};
  size_t n = 0;
  for (const rex::SlotRow& row : rows) {
    if (row.fn) s[n++] = row;
  }
  return s;
}
constexpr size_t RowsInUse(const Slots& s) {
  size_t n = 0;
  while (n < s.size() && s[n].fn) ++n;
  return n;
}

constexpr uint32_t kSlotDestroy = 0;
constexpr uint32_t kSlotDraw = AttackObject::kSlotDraw;
constexpr uint32_t kSlotUpdate = 2;
constexpr uint32_t kSlotStep = AttackObject::kSlotClassLogic;
constexpr uint32_t kSlotDisplay = AttackObject::kSlotDisplayMember;
constexpr uint32_t kSlotHook = AttackObject::kSlotAfterCallback;
constexpr uint32_t kSlotRotation = AttackObject::kSlotSpriteRotation;

// The deleting destructors by layout.
constexpr auto kDestroyBare = E<&AttackObject::DeletingDestructor>();
constexpr auto kDestroyDisplay948 = E<&AttackObject36::DeletingDestructor>();
constexpr auto kDestroyDisplay788 = E<&AttackObject18::DeletingDestructor>();
constexpr auto kDestroyHeld = E<&AttackTeardownRow<kUnplacedAttackTeardowns, 0>::Run>();
constexpr auto kDestroyBeam = E<&AttackTeardownRow<kUnplacedAttackTeardowns, 1>::Run>();

// Sprite classes: their destructor, the sprite update, a step where it is built, the display at
// +948 (or +788 on the rotated sprite), the sprite update's hook where the class has one, and
// the intermediates' flips (the facing) and rotation (none) unless the class turns its sprite.
constexpr rex::SlotRow kFacingAsDisplayFlip = {AttackObject::kSlotDisplayFlip,
                                               E<&AttackObject::IsFacingLeft>()};
constexpr rex::SlotRow kFacingAsSpriteFlip = {AttackObject::kSlotSpriteFlip,
                                              E<&AttackObject::IsFacingLeft>()};
constexpr rex::GuestFunction kNoRotation = E<&SpriteAttackObject::GetSpriteRotation>();
constexpr Slots SpriteSlots(rex::GuestFunction step = nullptr, rex::GuestFunction hook = nullptr) {
  return Rows({{kSlotDestroy, kDestroyDisplay948},
               {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
               {kSlotDisplay, E<&AttackObject36::GetDisplayMember>()},
               {kSlotStep, step},
               {kSlotHook, hook},
               kFacingAsDisplayFlip,
               kFacingAsSpriteFlip,
               {kSlotRotation, kNoRotation}});
}
constexpr Slots SpriteBSlots(rex::GuestFunction step = nullptr, rex::GuestFunction hook = nullptr,
                             rex::GuestFunction rotation = kNoRotation) {
  return Rows({{kSlotDestroy, kDestroyDisplay788},
               {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
               {kSlotDisplay, E<&SpriteBAttackObject::GetDisplay>()},
               {kSlotStep, step},
               {kSlotHook, hook},
               {kSlotDraw, E<&SpriteBAttackObject::Draw>()},
               kFacingAsDisplayFlip,
               kFacingAsSpriteFlip,
               {kSlotRotation, rotation}});
}
// Classes on the base alone: the base update, or the class's own.
constexpr Slots BaseSlots(rex::GuestFunction destroy,
                          rex::GuestFunction update = E<&AttackObject::Update>()) {
  return Rows({{kSlotDestroy, destroy}, {kSlotUpdate, update}});
}

// The launchers: their destructor, the sprite update, their step, the sprite's draw.
constexpr Slots LauncherSlots(
    rex::GuestFunction step, rex::GuestFunction draw = E<&DrawAttackSprite>(),
    rex::GuestFunction destroy = E<&LauncherObject04::DeletingDestructor>()) {
  return Rows({{kSlotDestroy, destroy},
               {kSlotDraw, draw},
               {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
               {kSlotStep, step}});
}

// The familiars: the launchers' slots (no draw of their own) and the command methods their table
// is known to hold (command 0's, slot 24).
constexpr uint32_t kSlotFormation = kFamiliarCommandSlots[0];
constexpr Slots FamiliarSlots() {
  return Rows({{kSlotDestroy, E<&LauncherObject07::DeletingDestructor>()},
               {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
               {kSlotStep, E<&LauncherObject07::Update>()},
               {kSlotFormation, E<&LauncherObject07::HoverInFormation>()}});
}

// The image's table of a class the construction sequence places.
constexpr GuestAddr PlacedTable(uint8_t number) {
  return attack_build::kAttackClasses[attack_build::ClassRow(number)].vtable;
}

}  // namespace attack_slots

// The key of a class's row: AttackObjectNN is NN, LauncherObjectNN is kLauncherKey + NN.
struct AttackClassSlots {
  uint8_t key;
  const char* name;
  GuestAddr image;  // the class's table in the image; 0: laid out at run time from `base`
  GuestAddr base;   // the base class's table a table laid out at run time starts from
  attack_slots::Slots slots;
};

namespace attack_slots {

// clang-format off
inline constexpr AttackClassSlots kAttackClassSlots[] = {
    {.key = 1, .name = "AttackObject01", .image = PlacedTable(1)},
    {.key = 2, .name = "AttackObject02", .image = 0x820106D8, .base = SpriteBAttackObject::kVTable, .slots = SpriteBSlots(E<&StraightShotStep>())},
    {.key = 3, .name = "AttackObject03", .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject03::Update>())},
    {.key = 4, .name = "AttackObject04", .image = 0x82010788, .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject04Step>())},
    {.key = 5, .name = "AttackObject05", .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject05Step>())},
    {.key = 6, .name = "AttackObject06", .image = 0x82010838, .base = SpriteBAttackObject::kVTable,
     .slots = SpriteBSlots(E<&AttackObject06Step>(), nullptr, E<&AttackObject06::GetDisplayFloat>())},
    {.key = 7,
     .name = "AttackObject07",
     .base = AttackObject::kVTable,
     .slots = Rows({{kSlotDestroy, kDestroyBeam},
                    {kSlotDraw, E<&AttackObject07::Draw>()},
                    {kSlotUpdate, E<&UpdateBeamAttackObject>()},
                    {kSlotStep, E<&AttackObject07::Update>()}})},
    {.key = 8,
     .name = "AttackObject08",
     .image = AttackObject08::kVTable,
     .base = AttackObject::kVTable,
     .slots = Rows({{kSlotDestroy, E<&AttackObject08::DeletingDestructor>()},
                    {kSlotDraw, E<&AttackObject08::Draw>()},
                    {kSlotUpdate, E<&AttackObject08::Update>()},
                    {kSlotStep, E<&AttackObject08::Step>()}})},
    {.key = 9, .name = "AttackObject09", .image = AttackObject09::kVTable},
    {.key = 10, .name = "AttackObject10", .base = AttackObject::kVTable, .slots = BaseSlots(kDestroyHeld, E<&AttackObject10::Update>())},
    {.key = 11,
     .name = "AttackObject11",
     .base = AttackObject::kVTable,
     .slots = Rows({{kSlotDestroy, E<&AttackObject11::DeletingDestructor>()},
                    {kSlotDraw, E<&AttackObject11::Draw>()},
                    {kSlotUpdate, E<&AttackObject11::Update>()},
                    {kSlotStep, E<&AttackObject11::Step>()}})},
    {.key = 12, .name = "AttackObject12", .image = 0x820109F8, .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject12::Step>())},
    {.key = 13, .name = "AttackObject13", .image = PlacedTable(13)},
    {.key = 14, .name = "AttackObject14", .image = 0x82010A98, .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject14Step>())},
    {.key = 15, .name = "AttackObject15", .image = PlacedTable(15)},
    {.key = 16, .name = "AttackObject16", .image = PlacedTable(16)},
    {.key = 17, .name = "AttackObject17", .image = 0x82010B90, .base = AttackObject::kVTable,
     .slots = Rows({{kSlotDestroy, kDestroyBare}, {kSlotUpdate, E<&AttackObject::Update>()}, {kSlotStep, E<&AttackObject17::Step>()}})},
    {.key = 18, .name = "AttackObject18", .image = PlacedTable(18)},
    {.key = 19, .name = "AttackObject19", .image = 0x82010C30, .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject19Step>())},
    {.key = 20, .name = "AttackObject20", .image = PlacedTable(20)},
    {.key = 21, .name = "AttackObject21", .base = SpriteAttackObject::kVTable,
     .slots = SpriteSlots(E<&AttackObject21Step>(), E<&AttackObject21::AnimateSprite>())},
    {.key = 22, .name = "AttackObject22", .base = SpriteBAttackObject::kVTable,
     .slots = SpriteBSlots(E<&AttackObject22Step>(), E<&AttackObject22CycleSpriteFrame>(), E<&AttackObject22::GetSpriteRotation>())},
    {.key = 23, .name = "AttackObject23", .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject23::Update>())},
    {.key = 24, .name = "AttackObject24", .image = PlacedTable(24)},
    {.key = 25, .name = "AttackObject25", .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject25::Step>())},
    {.key = 26, .name = "AttackObject26", .image = PlacedTable(26)},
    {.key = 27, .name = "AttackObject27", .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject27::Step>())},
    {.key = 28, .name = "AttackObject28", .image = PlacedTable(28)},
    {.key = 29, .name = "AttackObject29", .image = PlacedTable(29)},
    {.key = 30, .name = "AttackObject30", .image = PlacedTable(30)},
    {.key = 31, .name = "AttackObject31", .image = 0x82011040, .base = AttackObject::kVTable, .slots = BaseSlots(kDestroyBare, E<&AttackObject31::Update>())},
    {.key = 32, .name = "AttackObject32", .image = 0x82011088, .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject32::Step>())},
    {.key = 33, .name = "AttackObject33", .image = AttackObject33::kVTable},
    {.key = 34, .name = "AttackObject34", .base = AttackObject::kVTable,
     .slots = Rows({{kSlotDestroy, kDestroyBare}, {kSlotUpdate, E<&AttackObject::Update>()}, {kSlotStep, E<&AttackObject34::Step>()}})},
    {.key = 35, .name = "AttackObject35", .base = AttackObject::kVTable, .slots = BaseSlots(kDestroyBare, E<&AttackObject35::Update>())},
    {.key = 36, .name = "AttackObject36", .base = SpriteAttackObject::kVTable, .slots = SpriteSlots(E<&AttackObject36::Update>())},
    {.key = 37, .name = "AttackObject37", .image = AttackObject37::kVTable, .base = AttackObject::kVTable,
     .slots = Rows({{kSlotUpdate, E<&AttackObject::Update>()}, {kSlotStep, E<&AttackObject37::Step>()}})},
    {.key = 38, .name = "AttackObject38", .base = AttackObject::kVTable, .slots = BaseSlots(kDestroyBare, E<&AttackObject38::Update>())},
    {.key = 39, .name = "AttackObject39", .image = AttackObject39::kVTable, .base = AttackObject::kVTable,
     .slots = Rows({{kSlotDraw, E<&AttackObject39::Draw>()}})},
    {.key = 40,
     .name = "AttackObject40",
     .base = AttackObject::kVTable,
     .slots = Rows({{kSlotDestroy, E<&AttackObject40::DeletingDestructor>()},
                    {kSlotDraw, E<&AttackObject39::Draw>()},
                    {kSlotUpdate, E<&AttackObject40::Update>()}})},
    {.key = kLauncherKey + 1, .name = "LauncherObject01", .image = LauncherObject01::kVTable, .base = LauncherBaseObject::kVTable,
     .slots = LauncherSlots(E<&LauncherObject01::Update>())},
    {.key = kLauncherKey + 2, .name = "LauncherObject02", .image = LauncherObject02::kVTable, .base = LauncherBaseObject::kVTable,
     .slots = LauncherSlots(E<&LauncherObject02::Update>())},
    {.key = kLauncher01BKey, .name = "LauncherObject01B", .image = LauncherObject01B::kVTable, .base = LauncherBaseObject::kVTable,
     .slots = LauncherSlots(E<&LauncherObject01::Update>())},
    {.key = kLauncherKey + 3,
     .name = "LauncherObject03",
     .image = LauncherObject03::kVTable,
     .base = SpriteAttackObject::kVTable,
     .slots = Rows({{kSlotDestroy, E<&LauncherObject03::DeletingDestructor>()},
                    {kSlotDraw, E<&LauncherObject03::Draw>()},
                    {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
                    {kSlotStep, E<&LauncherObject03::Update>()},
                    {kSlotDisplay, E<&LauncherObject03::GetDisplayMember>()}})},
    {.key = kLauncherKey + 4,
     .name = "LauncherObject04",
     .image = LauncherObject04::kVTable,
     .base = LauncherBaseObject::kVTable,
     .slots = Rows({{kSlotDestroy, E<&LauncherObject04::DeletingDestructor>()},
                    {kSlotDraw, E<&DrawAttackSprite>()},
                    {kSlotUpdate, E<&LauncherObject::Update>()},
                    {kSlotStep, E<&LauncherObject04::Step>()}})},
    {.key = kLauncherKey + 5, .name = "LauncherObject05", .image = LauncherObject05::kVTable, .base = LauncherBaseObject::kVTable,
     .slots = LauncherSlots(E<&LauncherObject05::Update>(), E<&LauncherObject05::Draw>())},
    {.key = kLauncherKey + 6, .name = "LauncherObject06", .image = LauncherObject06::kVTable, .base = LauncherBaseObject::kVTable,
     .slots = LauncherSlots(E<&LauncherObject06::Update>(), E<&LauncherObject06::Draw>())},
    {.key = kLauncherKey + 7, .name = "LauncherObject07", .image = LauncherObject07::kVTable, .base = LauncherBaseObject::kVTable, .slots = FamiliarSlots()},
};
// clang-format on

}  // namespace attack_slots
using attack_slots::kAttackClassSlots;

// The family's tables, one per row.
constexpr rex::ClassTable MakeAttackClassTable(const AttackClassSlots& c) {
  std::span<const rex::SlotRow> rows(c.slots.data(), attack_slots::RowsInUse(c.slots));
  if (c.image) return {.name = c.name, .image = c.image, .rows = rows};
  return {.name = c.name, .slots = kAttackTableSlots, .baseImage = c.base, .rows = rows};
}
template <size_t... I>
constexpr auto MakeAttackClasses(std::index_sequence<I...>) {
  return std::array<rex::ClassTable, sizeof...(I)>{MakeAttackClassTable(kAttackClassSlots[I])...};
}
inline constexpr auto kAttackClasses =
    MakeAttackClasses(std::make_index_sequence<std::size(kAttackClassSlots)>());
inline constexpr auto kAttackClassList = ClassListOf<kAttackClasses>();

// The declared table of class `key` (AttackObject's for a key the family has no row of).
constexpr const rex::ClassTable& DeclaredAttackClass(uint8_t key) {
  for (size_t i = 0; i < std::size(kAttackClassSlots); ++i) {
    if (kAttackClassSlots[i].key == key) return kAttackClasses[i];
  }
  return kAttackObjectClass;
}

// Every class a constructor row names has a row here, with the image table the constructor row
// names (or none, for a table laid out at run time).
template <typename Row>
constexpr bool DeclaresTheTablesOf(const Row* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const rex::ClassTable& t = DeclaredAttackClass(rows[i].number);
    if (&t == &kAttackObjectClass || t.image != rows[i].vtable) return false;
  }
  return true;
}
static_assert(DeclaresTheTablesOf(attack_build::kAttackClasses,
                                  std::size(attack_build::kAttackClasses)));
static_assert(DeclaresTheTablesOf(attack_build::kUnplacedAttackClasses,
                                  std::size(attack_build::kUnplacedAttackClasses)));
static_assert(DeclaresTheTablesOf(kGuardClasses, std::size(kGuardClasses)));
static_assert(DeclaresTheTablesOf(kGroundPatchClasses, std::size(kGroundPatchClasses)));
static_assert(DeclaresTheTablesOf(kBeamClasses, std::size(kBeamClasses)));
static_assert(attack_slots::RowsInUse(kAttackClassSlots[0].slots) == 0);

}  // namespace qf
