/*
 * Builds launchers in guest memory from an owner fighter, and for some of them a transform record
 * that supplies the start position and delay. A creator allocates, runs the class's constructor,
 * then fills in position or swaps the table where its class needs it. The constructors clear the
 * memory, build the attack object and sprite, install the class's table, link the owner and copy
 * its fields. Anything a creator or derived constructor adds must come after that, because the
 * clear would wipe it. Constructors read the owner without testing it, so the shared allocation
 * step refuses an owner of 0.
 */
#include "quillfang_pch.h"

#include "world/attacks/launcher_objects.h"

#include <cstring>

#include "core/files/resource_set.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "world/attacks/attack_tables.h"
#include "world/display/display_construction.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

constexpr GuestAddr kSprite = offsetof(LauncherBaseObject, sprite);
constexpr GuestAddr kLink = offsetof(LauncherObject04, ownerLink);
constexpr GuestAddr kRootOwner = offsetof(GameObject, actor) + offsetof(ActorRecord, handles) +
                                 sizeof(Handle) * ActorRecord::kRootOwner;
// The display mode whose picture leaves out the tint and the shadows.
constexpr uint32_t kModeWithoutTint = 1;

// An empty embedded handle, then pointed at the owner.
void LinkOwner(Guest g, GuestAddr link, GuestAddr owner) {
  // HandleRelease also serves as assignment: its third argument is the new target, and 0 leaves
  // the handle empty.
  HandleInit(g, link);
  HandleRelease(g, link, 0);
  HandleRelease(g, link, owner);
}

// The owner's picture: the file its kind record names, at its sprite's page. An owner without a
// kind record names no file: the launcher has no picture. `flags` picks the attach flags from
// the display mode (m, 1, m, m) or none.
void AttachOwnerPicture(Guest g, GuestAddr sprite, GuestAddr owner, int32_t animation, bool flags) {
  // Leaving here skips only the picture; the calling constructor carries on with its remaining
  // steps.
  GuestAddr record = g.ref<GameObject>(owner).actor.descriptor;
  if (record == 0) return;
  stl::LocalString<stl::String> path(g);
  BuildResourcePath(g, path.addr(), 0, g.ref<FighterKindRecord>(record).name);
  GuestAddr data = ResourceSet::FindFileData(g, GetResourcePack(g), path.data());
  int32_t page = g.ref<Fighter>(owner).sprite.base.page;
  uint8_t m = 0, one = 0;
  if (flags) {
    // With `flags` set, display mode 1 gives the attach flags (0, 1, 0, 0) and any other mode (1,
    // 1, 1, 1). Without it all four stay 0, as LauncherObject03 asks.
    m = Settings::GetDisplayMode(g, GetSettings(g)) == kModeWithoutTint ? 0 : 1;
    one = 1;
  }
  SpriteObjectAttachData(g, sprite, data, animation, page, m, one, m, m);
}

// Facing, the draw layer one above, scale, slot, team and (the owner's first) team again.
void CopyFromOwner(Guest g, GuestAddr object, GuestAddr owner) {
  const GameObject& w = g.ref<GameObject>(owner);
  GameObject& o = g.ref<GameObject>(object);
  o.body.facing = w.body.facing;
  o.body.drawLayer = int16_t(w.body.drawLayer + 1);
  o.body.scale = w.body.scale.get();
  o.actor.slotCopy = w.actor.slotCopy;
  o.actor.team = w.actor.team;
  // teamB does not follow the owner's own teamB: an owner whose two team fields differ still
  // yields a launcher with both equal.
  o.actor.teamB = w.actor.team;
}

void ReadyForContact(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  o.actor.actionFlags = 0;
  o.small.boxLists = AttackObject::kAllBoxLists;
}

// The block's position, the start delay, the owner's credited fighter.
void StartFromBlock(Guest g, GuestAddr object, GuestAddr owner, const TransformRecord& b,
                    be<int16_t>& delay) {
  // `delay` comes in by reference because the field sits at +960 in LauncherObject01 but at +956
  // in LauncherObject03. A non-zero switch in the block gives 30, otherwise 0.
  GameObject& o = g.ref<GameObject>(object);
  for (int i = 0; i < 3; ++i) o.body.position[i] = b.position[i].get();
  delay = b.defaultSound != 0 ? kLauncherStartDelay : int16_t(0);
  // The launcher takes the target of the owner's root-owner handle, not the owner itself, so
  // credit passes on to whoever the owner is credited to.
  if (owner) HandleRelease(g, object + kRootOwner, HandleGet(g, owner + kRootOwner));
}

// The launcher base: the attack object, the sprite, the word, the class's table and its owner.
void ConstructLauncherBase(Guest g, GuestAddr object, uint32_t size, GuestAddr table,
                           GuestAddr owner) {
  // `size` has to be the whole class, not just the base: for LauncherObject01 the 964 bytes also
  // cover the start delay at +960. This must precede every constructor call.
  std::memset(g.host(object), 0, size);
  AttackObject::Construct(g, object);
  LauncherBaseObject& l = g.ref<LauncherBaseObject>(object);
  // The tables go in from base to derived: the launcher base's stands while the sprite is built,
  // and the class's own replaces it before the owner is linked.
  l.attack.object.base.vtable = LauncherBaseObject::kVTable;
  SpriteObject::Construct(g, object + kSprite);
  l.word948 = 0;
  l.attack.object.base.vtable = table;
  LinkOwner(g, object + kLink, owner);
}

// Answering 0 for a missing owner lets the creators cover both that case and a failed allocation
// with one test.
GuestAddr Allocate(Guest g, GuestAddr owner, uint32_t size) {
  if (owner == 0) return 0;
  return crt::OperatorNew(g, size);
}

// A constructor that answers 0 (its class not built) leaves nothing behind.
GuestAddr Built(Guest g, GuestAddr memory, GuestAddr object) {
  // Frees `memory` because `object` is 0 here. No destructor runs, so a constructor may answer 0
  // only while it holds nothing that needs releasing.
  if (object == 0) crt::OperatorDelete(g, memory);
  return object;
}

}  // namespace

void ConstructLauncher(Guest g, GuestAddr object, GuestAddr owner, const LauncherPattern& row,
                       int32_t animation) {
  ConstructLauncherBase(g, object, row.size,
                        rex::ClassTableAddress(g, DeclaredAttackClass(row.key)), owner);
  // Later choices win: the row's animation replaces the argument, and the option's replaces both.
  // The row for LauncherObject04 gives 254, or 510 while the rule flag is active; the row with -1
  // in both columns keeps the caller's number.
  if (row.animation >= 0) animation = row.animation;
  if (row.optionAnimation >= 0 && GameRuleFlagActive(g)) animation = row.optionAnimation;
  AttachOwnerPicture(g, object + kSprite, owner, animation, true);
  if (row.tint) AttackObject::SetTeamVec4(g, object, owner);
  // The frame boxes come from the owner's table just as the picture comes from the owner's sprite
  // data, so the two have to describe the same frames.
  g.ref<LauncherBaseObject>(object).word948 = g.ref<Fighter>(owner).animations.get();
  CopyFromOwner(g, object, owner);
  // The cast holds only for rows with this switch. At +960 LauncherObject01 keeps its start delay
  // and LauncherObject07 a handle, while the 960-byte launchers end there, so an unguarded write
  // would corrupt them.
  if (row.scaleFloat)
    g.ref<LauncherObject05>(object).scaleFloat = g.ref<Fighter>(owner).viewScale.get();
  // The owner is read back through the link, so this relies on ConstructLauncherBase having set
  // it.
  if (row.stats) AttackObject::InheritOwner(g, object, HandleGet(g, object + kLink));
  ReadyForContact(g, object);
}

// The block is read without a null test, so callers must pass one. Its values go in after
// ConstructLauncher, which clears the object.
GuestAddr LauncherObject01::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  ConstructLauncher(g, object, owner, kLauncherPatterns[0]);
  LauncherObject01& l = g.ref<LauncherObject01>(object);
  const TransformRecord& b = g.ref<TransformRecord>(block);
  StartFromBlock(g, object, owner, b, l.startDelay);
  l.base.launcher.attack.spritePage = b.spriteParam.get();
  return object;
}

GuestAddr LauncherObject02::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  // This installs LauncherObject01's table and starts animation 0, so the table, animation 253 and
  // the acceleration below must follow it to take effect.
  LauncherObject01::Construct(g, object, owner, block);
  g.ref<GameObject>(object).base.vtable =
      rex::ClassTableAddress(g, DeclaredAttackClass(kLauncherKey + 2));
  SpriteObjectPlayAnimation(g, object + kSprite, kLauncher02Animation);
  g.ref<GameObject>(object).body.acceleration[1] =
      g.ref<TransformRecord>(block).acceleration[1].get();
  return object;
}

// The index is the row's place in kLauncherPatterns, not the class number: 1 is LauncherObject04,
// 2 is 05 and 3 is 06. Reordering the rows would build the wrong class.
GuestAddr LauncherObject04::Construct(Guest g, GuestAddr object, GuestAddr owner) {
  ConstructLauncher(g, object, owner, kLauncherPatterns[1]);
  return object;
}

GuestAddr LauncherObject05::Construct(Guest g, GuestAddr object, GuestAddr owner) {
  ConstructLauncher(g, object, owner, kLauncherPatterns[2]);
  return object;
}

GuestAddr LauncherObject06::Construct(Guest g, GuestAddr object, GuestAddr owner) {
  ConstructLauncher(g, object, owner, kLauncherPatterns[3]);
  return object;
}

GuestAddr LauncherObject03::GetDisplayMember(Guest, GuestAddr object) {
  return object + kDisplayMember;
}

// Repeats the launcher steps by hand because the layout differs: the owner's handle lies at +948,
// where ConstructLauncher would store the frame-box word. Here that word goes to +1184.
GuestAddr LauncherObject03::Construct(Guest g, GuestAddr object, GuestAddr owner, GuestAddr block) {
  std::memset(g.host(object), 0, sizeof(LauncherObject03));
  AttackObject::Construct(g, object);
  LauncherObject03& l = g.ref<LauncherObject03>(object);
  l.attack.attack.object.base.vtable = SpriteAttackObject::kVTable;
  SpriteObject::Construct(g, object + kSprite);
  l.attack.attack.object.base.vtable =
      rex::ClassTableAddress(g, DeclaredAttackClass(kLauncherKey + 3));
  GuestAddr link = AddrOf(object, &LauncherObject03::ownerLink);
  HandleInit(g, link);
  HandleRelease(g, link, 0);
  ConstructDisplay(g, object + kDisplayMember,
                   display_build::kDisplayConstructors[display_build::RowOf(33)], 0, 0);
  HandleRelease(g, link, owner);
  l.ownerWord = g.ref<Fighter>(owner).animations.get();
  CopyFromOwner(g, object, owner);
  ReadyForContact(g, object);
  const TransformRecord& b = g.ref<TransformRecord>(block);
  StartFromBlock(g, object, owner, b, l.startDelay);
  GameObject& o = l.attack.attack.object;
  o.body.acceleration[1] = b.velocity[1].get();
  // Replaces the scale that CopyFromOwner took from the owner, so it has to stay after that call.
  o.body.scale = b.extent.get();
  AttachOwnerPicture(g, object + kSprite, owner, kLauncher03Animation, false);
  l.attack.attack.spritePage = b.spriteParam.get();
  return object;
}

GuestAddr CreateLauncherObject02(Guest g, GuestAddr owner, GuestAddr block) {
  // LauncherObject02 declares no data members, so its own sizeof would be far too small; it uses
  // LauncherObject01's 964-byte layout.
  GuestAddr memory = Allocate(g, owner, sizeof(LauncherObject01));
  if (memory == 0) return 0;
  return Built(g, memory, LauncherObject02::Construct(g, memory, owner, block));
}

GuestAddr CreateLauncherObject01B(Guest g, GuestAddr owner, GuestAddr block) {
  GuestAddr memory = Allocate(g, owner, sizeof(LauncherObject01));
  if (memory == 0) return 0;
  GuestAddr object = Built(g, memory, LauncherObject01::Construct(g, memory, owner, block));
  if (object == 0) return 0;
  // The object is first a complete LauncherObject01; only its table and running animation change,
  // and the layout stays the same.
  g.ref<GameObject>(object).base.vtable =
      rex::ClassTableAddress(g, DeclaredAttackClass(kLauncher01BKey));
  SpriteObjectPlayAnimation(g, object + kSprite, kLauncher01BAnimation);
  return object;
}

GuestAddr CreateLauncherObject03(Guest g, GuestAddr owner, GuestAddr block) {
  GuestAddr memory = Allocate(g, owner, sizeof(LauncherObject03));
  if (memory == 0) return 0;
  return Built(g, memory, LauncherObject03::Construct(g, memory, owner, block));
}

GuestAddr CreateLauncherObject04(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                                 int32_t vx, int16_t life) {
  GuestAddr memory = Allocate(g, owner, sizeof(LauncherObject04));
  if (memory == 0) return 0;
  GuestAddr object = LauncherObject04::Construct(g, memory, owner);
  // Set after construction, which would otherwise clear these values. Only the x velocity is
  // passed in; y and z keep what the constructor left.
  AttackBody& b = AttackObject::Body(g, object);
  b.position[0] = x;
  b.position[1] = y;
  b.position[2] = z;
  b.velocity[0] = vx;
  b.life() = life;
  return object;
}

namespace {
// LauncherObject05 (964 bytes, its scale float +960) and 06: at the position passed.
template <const auto& Construct>
GuestAddr CreatePlacedLauncher(Guest g, GuestAddr owner, uint32_t size, int32_t x, int32_t y,
                               int32_t z) {
  // `size` must equal the size in the row that `Construct` uses, since the constructor clears that
  // many bytes: 964 for LauncherObject05, 960 for 06. A smaller allocation would be overrun.
  GuestAddr memory = Allocate(g, owner, size);
  if (memory == 0) return 0;
  GuestAddr object = Built(g, memory, Construct(g, memory, owner));
  if (object == 0) return 0;
  AttackBody& b = AttackObject::Body(g, object);
  b.position[0] = x;
  b.position[1] = y;
  b.position[2] = z;
  return object;
}
}  // namespace

GuestAddr CreateLauncherObject05(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z) {
  return CreatePlacedLauncher<LauncherObject05::Construct>(g, owner, sizeof(LauncherObject05), x, y,
                                                           z);
}

GuestAddr CreateLauncherObject06(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z) {
  // LauncherObject06 has no members of its own, so the size comes from LauncherObject04, whose
  // layout it shares.
  return CreatePlacedLauncher<LauncherObject06::Construct>(g, owner, sizeof(LauncherObject04), x, y,
                                                           z);
}

}  // namespace qf
