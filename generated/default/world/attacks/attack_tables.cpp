#include "quillfang_pch.h"

#include "world/attacks/attack_tables.h"

#include <atomic>

#include "platform/host_thunk.h"
#include "rex/ppc/function_table.h"
#include "rex/runtime.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/launcher_objects.h"

namespace qf {
namespace {

template <auto F>
constexpr rex::GuestFunction E() {
  return &rex::GuestEntry<F>;
}

using Slots = std::array<AttackSlot, kMaxAttackSlots>;
constexpr uint8_t kSlotDestroy = 0;
constexpr uint8_t kSlotDraw = AttackObject::kSlotDraw;
constexpr uint8_t kSlotUpdate = 2;
constexpr uint8_t kSlotStep = AttackObject::kSlotClassLogic;
constexpr uint8_t kSlotDisplay = AttackObject::kSlotDisplayMember;

// The deleting destructors by layout.
constexpr auto kDestroyBare = E<&AttackObject::DeletingDestructor>();
constexpr auto kDestroyDisplay948 = E<&AttackObject36::DeletingDestructor>();
constexpr auto kDestroyDisplay788 = E<&AttackObject18::DeletingDestructor>();
constexpr auto kDestroyHeld = E<&AttackTeardownRow<kUnplacedAttackTeardowns, 0>::Run>();
constexpr auto kDestroyBeam = E<&AttackTeardownRow<kUnplacedAttackTeardowns, 1>::Run>();

// Sprite classes: their destructor, the sprite update, a step where it is built, the display at
// +948 (or +788 on the rotated sprite).
constexpr Slots SpriteSlots(rex::GuestFunction step = nullptr) {
  return {{{kSlotDestroy, kDestroyDisplay948},
           {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
           {kSlotDisplay, E<&AttackObject36::GetDisplayMember>()},
           {kSlotStep, step}}};
}
constexpr Slots SpriteBSlots() {
  return {{{kSlotDestroy, kDestroyDisplay788},
           {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
           {kSlotDisplay, E<&SpriteBAttackObject::GetDisplay>()}}};
}
// Classes on the base alone: the base update, or the class's own.
constexpr Slots BaseSlots(rex::GuestFunction destroy,
                          rex::GuestFunction update = E<&AttackObject::Update>()) {
  return {{{kSlotDestroy, destroy}, {kSlotUpdate, update}}};
}

const AttackClassTableRow kRows[] = {
    {2, 0x820106D8, kSpriteBAttackObjectVTable, SpriteBSlots()},
    {3, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject03::Update>())},
    {5, 0, kSpriteAttackObjectVTable, SpriteSlots()},
    {7, 0, kAttackObjectVTable,
     {{{kSlotDestroy, kDestroyBeam},
       {kSlotDraw, E<&AttackObject07::Draw>()},
       {kSlotUpdate, E<&UpdateBeamAttackObject>()},
       {kSlotStep, E<&AttackObject07::Update>()}}}},
    {10, 0, kAttackObjectVTable, BaseSlots(kDestroyHeld, E<&AttackObject10::Update>())},
    {11, 0, kAttackObjectVTable, BaseSlots(E<&AttackObject11::DeletingDestructor>())},
    {17, 0x82010B90, kAttackObjectVTable, BaseSlots(kDestroyBare)},
    {21, 0, kSpriteAttackObjectVTable, SpriteSlots()},
    {22, 0, kSpriteBAttackObjectVTable, SpriteBSlots()},
    {23, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject23::Update>())},
    {25, 0, kSpriteAttackObjectVTable, SpriteSlots()},
    {27, 0, kSpriteAttackObjectVTable, SpriteSlots()},
    {31, 0x82011040, kAttackObjectVTable, BaseSlots(kDestroyBare, E<&AttackObject31::Update>())},
    {34, 0, kAttackObjectVTable, BaseSlots(kDestroyBare)},
    {35, 0, kAttackObjectVTable, BaseSlots(kDestroyBare, E<&AttackObject35::Update>())},
    {36, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject36::Update>())},
    {38, 0, kAttackObjectVTable, BaseSlots(kDestroyBare, E<&AttackObject38::Update>())},
    {kLauncherKey + 1, kLauncherObject01VTable, kLauncherBaseObjectVTable,
     {{{kSlotDraw, E<&DrawAttackSprite>()}}}},
    {kLauncherKey + 3, kLauncherObject03VTable, kSpriteAttackObjectVTable,
     {{{kSlotDestroy, E<&LauncherObject03::DeletingDestructor>()},
       {kSlotDraw, E<&LauncherObject03::Draw>()}}}},
    {kLauncherKey + 4, kLauncherObject04VTable, kLauncherBaseObjectVTable,
     {{{kSlotDraw, E<&DrawAttackSprite>()}}}},
};
constexpr size_t kRowCount = std::size(kRows);
std::atomic<GuestAddr> own_tables[kRowCount];

// The image's words of the row's slots bound where nothing answers them yet.
void BindImageTable(rex::Runtime& rt, Guest g, const AttackClassTableRow& row) {
  for (const AttackSlot& s : row.slots) {
    if (!s.fn) continue;
    GuestAddr word = g.u32(row.image + 4 * uint32_t(s.slot));
    if (word && !rt.LookupFunction(word)) rt.RegisterFunction(word, s.fn);
  }
}

GuestAddr OwnTable(rex::Runtime& rt, Guest g, const AttackClassTableRow& row, std::atomic<GuestAddr>& cache) {
  const AttackSlot& first = row.slots[0];
  GuestAddr table = cache.load();
  if (table && rt.LookupFunction(g.u32(table + 4 * uint32_t(first.slot))) == first.fn) return table;
  table = rt.heap().Alloc(4 * kAttackTableSlots, 4);
  if (!table) return 0;
  for (uint32_t slot = 0; slot < kAttackTableSlots; ++slot) {
    g.set_u32(table + 4 * slot, g.u32(row.base + 4 * slot));
  }
  for (const AttackSlot& s : row.slots) {
    if (s.fn) g.set_u32(table + 4 * uint32_t(s.slot), MakeHostThunk(g, s.fn));
  }
  cache.store(table);
  return table;
}

}  // namespace

const AttackClassTableRow* FindAttackClassTableRow(uint8_t key) {
  for (const AttackClassTableRow& row : kRows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

GuestAddr AttackClassTable(Guest g, uint8_t key) {
  const AttackClassTableRow* row = FindAttackClassTableRow(key);
  rex::Runtime* rt = rex::Runtime::current();
  if (!row) return kAttackObjectVTable;
  if (row->image) {
    if (rt) BindImageTable(*rt, g, *row);
    return row->image;
  }
  if (!rt) return row->base;
  GuestAddr table = OwnTable(*rt, g, *row, own_tables[size_t(row - kRows)]);
  return table ? table : row->base;
}

}  // namespace qf
