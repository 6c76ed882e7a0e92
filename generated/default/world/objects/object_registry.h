// The object registry: the global lists through which a game-play scene runs its world objects,
// and the world-step passes over them. It is a block of the game's global data, up from the
// game-play scene's constructor (Init) to its destructor (Shutdown):
//   - category lists (ordered), one per category, that objects join with Register; the update,
//     second and draw passes walk the categories in index order, each list from first to last;
//   - the all-objects list (plain), joined by every GameObject at construction and destroyed
//     whole when the scene ends;
//   - the controller list (plain), joined by every controller at construction; the reaping pass
//     destroys the controllers their objects dropped;
//   - two cooldowns that tick with the world step: one byte per sound-effect id, and the voice
//   word.
// The registry owns what is on its lists and destroys it only through virtual slot 0 with flags 1.
// Main thread only; nothing locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/lists/list_node.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kSoundEffectIds = 1203;

// The registry block, 0x829AAEE8 .. 0x829AB3AF.
struct ObjectRegistryBlock {
  // One signed count per sound-effect id; an id may start only while its count is 0 or less.
  // (Some callers call it the sound guard table.)
  int8_t soundCooldowns[kSoundEffectIds];
  // While non-zero, the second pass skips objects whose freeze exemption byte is set.
  uint8_t freeze;
  be<int32_t> categoryCount;
  be<uint32_t> allObjects;   // address of a heap PlainListHead, or 0 without a registry
  be<uint32_t> categories;   // address of a heap array of category_count OrderedListHeads, or 0
  be<uint32_t> controllers;  // address of a heap PlainListHead, or 0
  // World steps until the next kind-dependent voice may start; counts down to 0.
  be<int32_t> voiceCooldown;
};
static_assert(offsetof(ObjectRegistryBlock, freeze) == 0x829AB39B - 0x829AAEE8);
static_assert(offsetof(ObjectRegistryBlock, categoryCount) == 0x829AB39C - 0x829AAEE8);
static_assert(offsetof(ObjectRegistryBlock, allObjects) == 0x829AB3A0 - 0x829AAEE8);
static_assert(offsetof(ObjectRegistryBlock, categories) == 0x829AB3A4 - 0x829AAEE8);
static_assert(offsetof(ObjectRegistryBlock, controllers) == 0x829AB3A8 - 0x829AAEE8);
static_assert(offsetof(ObjectRegistryBlock, voiceCooldown) == 0x829AB3AC - 0x829AAEE8);
static_assert(sizeof(ObjectRegistryBlock) == 0x829AB3B0 - 0x829AAEE8);

inline constexpr GuestAddr kObjectRegistryBlock = 0x829AAEE8;
inline constexpr GuestAddr kSoundCooldownTable =
    kObjectRegistryBlock + offsetof(ObjectRegistryBlock, soundCooldowns);
inline constexpr GuestAddr kRegistryFreezeByte =
    kObjectRegistryBlock + offsetof(ObjectRegistryBlock, freeze);
inline constexpr GuestAddr kRegistryCategoryCount =
    kObjectRegistryBlock + offsetof(ObjectRegistryBlock, categoryCount);
inline constexpr GuestAddr kAllObjectsHeadAddress =
    kObjectRegistryBlock + offsetof(ObjectRegistryBlock, allObjects);
inline constexpr GuestAddr kCategoryArrayAddress =
    kObjectRegistryBlock + offsetof(ObjectRegistryBlock, categories);
inline constexpr GuestAddr kControllerHeadAddress =
    kObjectRegistryBlock + offsetof(ObjectRegistryBlock, controllers);
inline constexpr GuestAddr kVoiceCooldownWord =
    kObjectRegistryBlock + offsetof(ObjectRegistryBlock, voiceCooldown);

// The registration request a family constructor builds (usually on its stack).
struct RegistrationRecord {
  static constexpr uint32_t kModeFirst = 1;   // first in the category
  static constexpr uint32_t kModeLast = 2;    // last in the category (every constructor's)
  static constexpr uint32_t kModeBefore = 3;  // just before the reference, in its category
  static constexpr uint32_t kModeAfter = 4;   // just after the reference, in its category

  be<uint32_t> category;   // below the category count
  be<uint32_t> mode;       // any other mode: in no category
  be<uint32_t> reference;  // a registered GameObject (modes 3 and 4)
};
static_assert(offsetof(RegistrationRecord, mode) == 4);
static_assert(offsetof(RegistrationRecord, reference) == 8);
static_assert(sizeof(RegistrationRecord) == 12);

// A walk of the reaping pass over one list, on its stack: the bookmark (owner 0) is linked just
// after the node whose owner is being destroyed, so the walk goes on whatever the destructor
// takes out of the list.
struct ReapingCursor {
  be<uint32_t> head;     // the head of the list walked
  be<uint32_t> current;  // the node looked at
  ListNode bookmark;
};
static_assert(offsetof(ReapingCursor, current) == 4);
static_assert(offsetof(ReapingCursor, bookmark) == 8);
static_assert(sizeof(ReapingCursor) == 24);

// Categories of the families: fighters, attack and effect objects are walked before hit objects.
inline constexpr uint32_t kCategoryFightersAndEffects = 0;
inline constexpr uint32_t kCategoryHitObjects = 1;

struct ObjectRegistry {
  // Allocates the three heads afresh (any old ones are freed, their objects left alone), empty;
  // a head whose allocation fails stays 0 and the registry works without that list. Clears the
  // freeze byte and both cooldowns, and seeds the secondary random generator from the clock.
  QF_STATIC_ROUTINE(0x8243FE40, void, Init, int32_t category_count);
  // Takes the object out of its category, then links it as the record asks. A category outside
  // the registry (or no registry), or a reference that is no registered object, is refused with a
  // log line and the object stays out of the categories.
  QF_STATIC_ROUTINE(0x824423B8, void, Register, GuestAddr object, GuestAddr record);

  // Virtual slot 2 of every registered object. Nothing while the display is frozen.
  QF_STATIC_ROUTINE(0x8243FFB0, void, UpdatePass);
  // Virtual slot 1 of every registered object (objects with the freeze exemption byte set are
  // skipped while the freeze byte is set), then the cooldowns tick. Nothing while the display is
  // frozen. A node without an owner ends its category's walk.
  QF_STATIC_ROUTINE(0x82442638, void, PassB);
  // Each sound cooldown down by one to no less than 0 (counts above 128 read negative and become
  // 0); the voice word down by one while positive.
  QF_STATIC_ROUTINE(0x8243F120, void, TickCooldowns);
  // Destroys the finished objects of every category, then the controllers their objects dropped.
  // Nothing while the display is frozen.
  QF_STATIC_ROUTINE(0x82442710, void, ReapPass);
  // Links the cursor's bookmark after its current node and destroys that node's controller.
  QF_STATIC_ROUTINE(0x82442598, void, DestroyControllerAtCursor, GuestAddr cursor);
  // Clears the graphics state's per-frame request byte, then virtual slot 4 of every registered
  // object. Runs while the display is frozen too.
  QF_STATIC_ROUTINE(0x82440038, void, DrawPass);
  // Destroys everything on the all-objects list, then everything on the controller list. A node
  // still first after its owner's destructor ran (a class not built) is unlinked with a log line;
  // one that stays first even so (a node whose list word no longer names its list) ends that
  // list's walk with a log line, logged once a scene, so the walk always ends.
  QF_STATIC_ROUTINE(0x824400B8, void, DestroyAll);
  // DestroyAll, then frees the three heads; the count, the freeze byte and the cooldowns stay.
  QF_STATIC_ROUTINE(0x82440F68, void, Shutdown);
};

// Registers `object` last in `category`, as the family constructors do: a request record
// {category, last, 0} on the stack handed to ObjectRegistry::Register.
void RegisterObjectLast(Guest g, GuestAddr object, uint32_t category);

// The voice cooldown word.
QF_ROUTINE(0x8243F178, int32_t, GetObjectRegistryWord);
QF_ROUTINE(0x8243F188, void, SetObjectRegistryWord, int32_t value);
// The address of the controller list's head, or 0 without a registry. (Also called
// GetControllerListHead.)
QF_ROUTINE(0x8243F090, GuestAddr, GetObjectRegistryHeadWord);

}  // namespace qf
