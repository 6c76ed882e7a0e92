/*
 * Gives the address of the guest virtual table for an attack or launcher class, picked by a
 * numeric key. A compile-time list of rows ties a key to host routines for some slots and to
 * either a table in the image or a base table to copy. For an image table, the routines are
 * registered at the guest addresses its words already hold, so the table itself is not written.
 * For the other rows a table is laid out on the guest heap, its address is cached, and it is built
 * again if its first routine no longer resolves. Without a current runtime nothing is registered
 * or built, and the caller gets the image or base address as it is.
 */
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
#include "world/attacks/launcher_familiars.h"
#include "world/attacks/launcher_objects.h"
#include "world/attacks/shot_steps.h"

namespace qf {
namespace {

// The routine is a template argument, so the result is a compile-time constant and the same F
// gives the same pointer everywhere. OwnTable relies on that when it compares a looked-up function
// with a row's.
template <auto F>
constexpr rex::GuestFunction E() {
  return &rex::GuestEntry<F>;
}

using Slots = std::array<AttackSlot, kMaxAttackSlots>;
// Slot numbers count 32-bit words, not bytes: the update in slot 2 lies 8 bytes into a table.
constexpr uint8_t kSlotDestroy = 0;
constexpr uint8_t kSlotDraw = AttackObject::kSlotDraw;
constexpr uint8_t kSlotUpdate = 2;
constexpr uint8_t kSlotStep = AttackObject::kSlotClassLogic;
constexpr uint8_t kSlotDisplay = AttackObject::kSlotDisplayMember;
constexpr uint8_t kSlotHook = AttackObject::kSlotAfterCallback;
constexpr uint8_t kSlotRotation = AttackObject::kSlotSpriteRotation;

// The deleting destructors by layout.
constexpr auto kDestroyBare = E<&AttackObject::DeletingDestructor>();
constexpr auto kDestroyDisplay948 = E<&AttackObject36::DeletingDestructor>();
constexpr auto kDestroyDisplay788 = E<&AttackObject18::DeletingDestructor>();
// The number is an index into kUnplacedAttackTeardowns. Reordering that array would change which
// teardown keys 10 and 7 run here.
constexpr auto kDestroyHeld = E<&AttackTeardownRow<kUnplacedAttackTeardowns, 0>::Run>();
constexpr auto kDestroyBeam = E<&AttackTeardownRow<kUnplacedAttackTeardowns, 1>::Run>();

// Sprite classes: their destructor, the sprite update, a step where it is built, the display at
// +948 (or +788 on the rotated sprite), the sprite update's hook where the class has one, and
// the intermediates' flips (the facing) and rotation (none) unless the class turns its sprite.
constexpr AttackSlot kFacingAsDisplayFlip = {AttackObject::kSlotDisplayFlip, E<&AttackObject::IsFacingLeft>()};
// Both flip slots answer from the same facing test, so the two flips cannot disagree unless a
// class replaces one of them.
constexpr AttackSlot kFacingAsSpriteFlip = {AttackObject::kSlotSpriteFlip, E<&AttackObject::IsFacingLeft>()};
constexpr rex::GuestFunction kNoRotation = E<&SpriteAttackObject::GetSpriteRotation>();
// A null step or hook may stay in the list: both users of a row skip entries without a routine, so
// that slot keeps the word the image or base table has there.
constexpr Slots SpriteSlots(rex::GuestFunction step = nullptr, rex::GuestFunction hook = nullptr) {
  return {{{kSlotDestroy, kDestroyDisplay948},
           {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
           {kSlotDisplay, E<&AttackObject36::GetDisplayMember>()},
           {kSlotStep, step},
           {kSlotHook, hook},
           kFacingAsDisplayFlip,
           kFacingAsSpriteFlip,
           {kSlotRotation, kNoRotation}}};
}
// These nine entries fill kMaxAttackSlots exactly. Another slot here needs a larger limit first.
constexpr Slots SpriteBSlots(rex::GuestFunction step = nullptr, rex::GuestFunction hook = nullptr,
                             rex::GuestFunction rotation = kNoRotation) {
  return {{{kSlotDestroy, kDestroyDisplay788},
           {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
           {kSlotDisplay, E<&SpriteBAttackObject::GetDisplay>()},
           {kSlotStep, step},
           {kSlotHook, hook},
           {kSlotDraw, E<&SpriteBAttackObject::Draw>()},
           kFacingAsDisplayFlip,
           kFacingAsSpriteFlip,
           {kSlotRotation, rotation}}};
}
// Classes on the base alone: the base update, or the class's own.
constexpr Slots BaseSlots(rex::GuestFunction destroy,
                          rex::GuestFunction update = E<&AttackObject::Update>()) {
  return {{{kSlotDestroy, destroy}, {kSlotUpdate, update}}};
}

// The launchers: their destructor, the sprite update, their step, the sprite's draw.
constexpr Slots LauncherSlots(
    rex::GuestFunction step, rex::GuestFunction draw = E<&DrawAttackSprite>(),
    rex::GuestFunction destroy = E<&LauncherObject04::DeletingDestructor>()) {
  return {{{kSlotDestroy, destroy},
           {kSlotDraw, draw},
           {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
           {kSlotStep, step}}};
}

// The familiars: the launchers' slots and the command methods their table is known to hold
// (command 0's, slot 24).
constexpr uint8_t kSlotFormation = kFamiliarCommandSlots[0];
constexpr Slots FamiliarSlots() {
  Slots s = LauncherSlots(E<&LauncherObject07::Update>(), nullptr,
                          E<&LauncherObject07::DeletingDestructor>());
  // The index is a place in the row's list, not a slot number. LauncherSlots fills places 0 to 3,
  // so 4 is the first free one; the null draw stays at place 1 and is skipped.
  s[4] = {kSlotFormation, E<&LauncherObject07::HoverInFormation>()};
  return s;
}

// Fields are key, image table, base table and slots. An image of 0 asks for a table laid out at
// run time; otherwise the base is not read here. Keys must be unique because the lookup stops at
// the first match. A row with image 0 must have a routine in its first entry, since OwnTable tests
// its cached table through that one.
constexpr AttackClassTableRow kRows[] = {
    {2, 0x820106D8, kSpriteBAttackObjectVTable, SpriteBSlots(E<&StraightShotStep>())},
    {3, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject03::Update>())},
    {4, 0x82010788, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject04Step>())},
    {5, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject05Step>())},
    {6, 0x82010838, kSpriteBAttackObjectVTable,
     SpriteBSlots(E<&AttackObject06Step>(), nullptr, E<&AttackObject06::GetDisplayFloat>())},
    {7, 0, kAttackObjectVTable,
     {{{kSlotDestroy, kDestroyBeam},
       {kSlotDraw, E<&AttackObject07::Draw>()},
       {kSlotUpdate, E<&UpdateBeamAttackObject>()},
       {kSlotStep, E<&AttackObject07::Update>()}}}},
    {8, kAttackObject08VTable, kAttackObjectVTable,
     {{{kSlotDestroy, E<&AttackObject08::DeletingDestructor>()},
       {kSlotDraw, E<&AttackObject08::Draw>()},
       {kSlotUpdate, E<&AttackObject08::Update>()},
       {kSlotStep, E<&AttackObject08::Step>()}}}},
    {10, 0, kAttackObjectVTable, BaseSlots(kDestroyHeld, E<&AttackObject10::Update>())},
    {11, 0, kAttackObjectVTable,
     {{{kSlotDestroy, E<&AttackObject11::DeletingDestructor>()},
       {kSlotDraw, E<&AttackObject11::Draw>()},
       {kSlotUpdate, E<&AttackObject11::Update>()},
       {kSlotStep, E<&AttackObject11::Step>()}}}},
    {12, 0x820109F8, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject12::Step>())},
    {14, 0x82010A98, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject14Step>())},
    {17, 0x82010B90, kAttackObjectVTable,
     {{{kSlotDestroy, kDestroyBare}, {kSlotUpdate, E<&AttackObject::Update>()}, {kSlotStep, E<&AttackObject17::Step>()}}}},
    {19, 0x82010C30, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject19Step>())},
    {21, 0, kSpriteAttackObjectVTable,
     SpriteSlots(E<&AttackObject21Step>(), E<&AttackObject21::AnimateSprite>())},
    {22, 0, kSpriteBAttackObjectVTable,
     SpriteBSlots(E<&AttackObject22Step>(), E<&AttackObject22CycleSpriteFrame>(),
                  E<&AttackObject22::GetSpriteRotation>())},
    {23, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject23::Update>())},
    {25, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject25::Step>())},
    {27, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject27::Step>())},
    {31, 0x82011040, kAttackObjectVTable, BaseSlots(kDestroyBare, E<&AttackObject31::Update>())},
    {32, 0x82011088, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject32::Step>())},
    {34, 0, kAttackObjectVTable,
     {{{kSlotDestroy, kDestroyBare}, {kSlotUpdate, E<&AttackObject::Update>()}, {kSlotStep, E<&AttackObject34::Step>()}}}},
    {35, 0, kAttackObjectVTable, BaseSlots(kDestroyBare, E<&AttackObject35::Update>())},
    {36, 0, kSpriteAttackObjectVTable, SpriteSlots(E<&AttackObject36::Update>())},
    {37, kAttackObject37VTable, kAttackObjectVTable,
     {{{kSlotUpdate, E<&AttackObject::Update>()}, {kSlotStep, E<&AttackObject37::Step>()}}}},
    {38, 0, kAttackObjectVTable, BaseSlots(kDestroyBare, E<&AttackObject38::Update>())},
    {39, kAttackObject39VTable, kAttackObjectVTable, {{{kSlotDraw, E<&AttackObject39::Draw>()}}}},
    {40, 0, kAttackObjectVTable,
     {{{kSlotDestroy, E<&AttackObject40::DeletingDestructor>()},
       {kSlotDraw, E<&AttackObject39::Draw>()},
       {kSlotUpdate, E<&AttackObject40::Update>()}}}},
    {kLauncherKey + 1, kLauncherObject01VTable, kLauncherBaseObjectVTable,
     LauncherSlots(E<&LauncherObject01::Update>())},
    {kLauncherKey + 2, kLauncherObject02VTable, kLauncherBaseObjectVTable,
     LauncherSlots(E<&LauncherObject02::Update>())},
    {kLauncher01BKey, kLauncherObject01BVTable, kLauncherBaseObjectVTable,
     LauncherSlots(E<&LauncherObject01::Update>())},
    {kLauncherKey + 3, kLauncherObject03VTable, kSpriteAttackObjectVTable,
     {{{kSlotDestroy, E<&LauncherObject03::DeletingDestructor>()},
       {kSlotDraw, E<&LauncherObject03::Draw>()},
       {kSlotUpdate, E<&UpdateSpriteAttackObject>()},
       {kSlotStep, E<&LauncherObject03::Update>()},
       {kSlotDisplay, E<&LauncherObject03::GetDisplayMember>()}}}},
    {kLauncherKey + 4, kLauncherObject04VTable, kLauncherBaseObjectVTable,
     {{{kSlotDestroy, E<&LauncherObject04::DeletingDestructor>()},
       {kSlotDraw, E<&DrawAttackSprite>()},
       {kSlotUpdate, E<&LauncherObject::Update>()},
       {kSlotStep, E<&LauncherObject04::Step>()}}}},
    {kLauncherKey + 5, kLauncherObject05VTable, kLauncherBaseObjectVTable,
     LauncherSlots(E<&LauncherObject05::Update>(), E<&LauncherObject05::Draw>())},
    {kLauncherKey + 6, kLauncherObject06VTable, kLauncherBaseObjectVTable,
     LauncherSlots(E<&LauncherObject06::Update>(), E<&LauncherObject06::Draw>())},
    {kLauncherKey + 7, kLauncherObject07VTable, kLauncherBaseObjectVTable,
     FamiliarSlots()},
};
constexpr size_t kRowCount = std::size(kRows);
// A row whose class's constructor names an image table names the same one.
constexpr bool RowsMatchTheirClasses() {
  for (const AttackClassTableRow& row : kRows) {
    for (const attack_build::AttackClass& c : attack_build::kAttackClasses) {
      if (c.number == row.key && c.vtable != attack_build::kOwnTable && c.vtable != row.image) return false;
    }
  }
  return true;
}
static_assert(RowsMatchTheirClasses());
// Runs parallel to kRows, one cached address per row, with 0 meaning not built yet. Entries of
// rows with an image table stay 0.
std::atomic<GuestAddr> own_tables[kRowCount];

// The image's words of the row's slots bound where nothing answers them yet.
void BindImageTable(rex::Runtime& rt, Guest g, const AttackClassTableRow& row) {
  // For key 4 the image table is at 0x82010788, so its update word is read at 0x82010790.
  for (const AttackSlot& s : row.slots) {
    if (!s.fn) continue;
    GuestAddr word = g.u32(row.image + 4 * uint32_t(s.slot));
    // A zero word has no address to bind. An address that already has a function keeps it, which
    // makes repeated calls harmless and means that the first routine bound wins where classes
    // share an address.
    if (word && !rt.LookupFunction(word)) rt.RegisterFunction(word, s.fn);
  }
}

GuestAddr OwnTable(rex::Runtime& rt, Guest g, const AttackClassTableRow& row, std::atomic<GuestAddr>& cache) {
  const AttackSlot& first = row.slots[0];
  GuestAddr table = cache.load();
  // The cache is static and can outlast the runtime whose heap and thunks it refers to. The cached
  // table is used only if its first filled slot still resolves to this row's routine; otherwise a
  // new one is built.
  if (table && rt.LookupFunction(g.u32(table + 4 * uint32_t(first.slot))) == first.fn) return table;
  table = rt.heap().Alloc(4 * kAttackTableSlots, 4);
  // Nothing is cached on a failed allocation, so the next request tries again.
  if (!table) return 0;
  // The whole base table is copied first, so slots the row leaves out go on answering as the base
  // does. Doing this after the next loop would overwrite the class's own routines.
  for (uint32_t slot = 0; slot < kAttackTableSlots; ++slot) {
    g.set_u32(table + 4 * slot, g.u32(row.base + 4 * slot));
  }
  for (const AttackSlot& s : row.slots) {
    // The table holds guest addresses, so a host routine needs a thunk with an address of its own
    // before it can go into a slot.
    if (s.fn) g.set_u32(table + 4 * uint32_t(s.slot), MakeHostThunk(g, s.fn));
  }
  // Stored only once every word is written, so a reader of the cache never gets a half-filled
  // table.
  cache.store(table);
  return table;
}

}  // namespace

// A caller that already knows the table gets the same address back in every case; the call only
// makes sure its routines are bound. Binding happens when the key's row names that very table and
// a runtime is current. A zero vtable hands the choice to the overload that goes by key.
GuestAddr AttackClassTable(Guest g, uint8_t key, GuestAddr vtable) {
  if (!vtable) return AttackClassTable(g, key);
  const AttackClassTableRow* row = FindAttackClassTableRow(key);
  rex::Runtime* rt = rex::Runtime::current();
  if (row && row->image == vtable && rt) BindImageTable(*rt, g, *row);
  return vtable;
}

// Returns null for a key without a row, which both callers here must handle.
const AttackClassTableRow* FindAttackClassTableRow(uint8_t key) {
  for (const AttackClassTableRow& row : kRows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

GuestAddr AttackClassTable(Guest g, uint8_t key) {
  const AttackClassTableRow* row = FindAttackClassTableRow(key);
  rex::Runtime* rt = rex::Runtime::current();
  // An unknown key gets the plain attack object's table, so the result is usable even for classes
  // not listed.
  if (!row) return kAttackObjectVTable;
  // The image address is valid without a runtime too; only the binding is left out then.
  if (row->image) {
    if (rt) BindImageTable(*rt, g, *row);
    return row->image;
  }
  if (!rt) return row->base;
  // The row's distance from the start of kRows picks its cache entry: key 3 is the second row and
  // uses own_tables[1]. The pointer must therefore come from kRows itself, not from a copy of the
  // row.
  GuestAddr table = OwnTable(*rt, g, *row, own_tables[size_t(row - kRows)]);
  // If no table could be allocated, the object runs with its base class's behaviour instead of a
  // zero table.
  return table ? table : row->base;
}

}  // namespace qf
