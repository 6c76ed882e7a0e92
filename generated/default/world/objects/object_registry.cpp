#include "quillfang_pch.h"

#include "world/objects/object_registry.h"

#include "core/drawing/graphics_init.h"
#include "core/main_loop/display_flags.h"
#include "core/random/random_generator.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {
namespace {

constexpr GuestAddr kCategoryNode = offsetof(GameObject, categoryNode);
constexpr uint32_t kReapingCursorBookmark = offsetof(ReapingCursor, bookmark);
// operator new[] is asked for this when the array's size does not fit in 32 bits.
constexpr uint32_t kOversizeRequest = 0xFFFFFFFF;

// Requests outside the registry's contract, each reported once per scene (Init arms them again).
struct RegistryNotes {
  rex::OnceFlag refusedCategory;
  rex::OnceFlag refusedReference;
  rex::OnceFlag objectLeftListed;
  rex::OnceFlag controllerLeftListed;
  rex::OnceFlag objectStuck;
  rex::OnceFlag controllerStuck;
};
RegistryNotes g_notes;

// Frees the heap head at `word` (when there is one) and puts a new empty one there, or 0.
void RenewPlainHead(Guest g, GuestAddr word) {
  if (GuestAddr old = g.u32(word)) {
    crt::OperatorDelete(g, old);
    g.set_u32(word, 0);
  }
  GuestAddr head = crt::OperatorNew(g, sizeof(PlainListHead));
  if (head) g.ref<PlainListHead>(head).first = 0;
  g.set_u32(word, head);
}

void FreeHead(Guest g, GuestAddr word, void (*free)(Guest, GuestAddr)) {
  if (GuestAddr head = g.u32(word)) {
    free(g, head);
    g.set_u32(word, 0);
  }
}

// The walk shared by the update, second and draw passes. The count and the array are read again
// for each category, and each node's next word after the visit, so an object registered during
// the walk at a place still ahead of it is visited in the same pass. `visit(owner)` answers false
// to end the category's walk. Without a category array nothing is walked.
template <class Visit>
void WalkCategories(Guest g, Visit visit) {
  for (int32_t c = 0; c < g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).categoryCount; ++c) {
    GuestAddr categories = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).categories;
    if (!categories) return;
    for (GuestAddr node = g.ref<OrderedListHead>(categories + 8 * uint32_t(c)).first; node;
         node = g.ref<ListNode>(node).next) {
      if (!visit(GuestAddr(g.ref<ListNode>(node).owner))) break;
    }
  }
}

// Destroys the first node's owner of the plain list at `head_word` until the list is empty. A node
// its owner's destructor left first (a class not built yet answers slot 0 without destroying
// anything) is unlinked, so that every pass takes one node off. A node the unlink leaves first too
// (its list word cleared or naming another list) ends the walk with a log line: the list's head no
// longer changes, and calling the same destructor again would never end.
void DestroyListed(Guest g, GuestAddr head_word, rex::OnceFlag& note, rex::OnceFlag& stuck,
                   const char* what) {
  for (;;) {
    GuestAddr head = g.u32(head_word);
    if (!head) return;
    GuestAddr node = g.u32(head);
    if (!node) return;
    // The list still starts at the same node.
    const auto still_first = [&] { return g.u32(head_word) == head && g.u32(head) == node; };
    if (GuestAddr owner = g.ref<ListNode>(node).owner) {
      rex::CallVirtual(g, owner, GameObject::kSlotDeletingDestructor, 1u);
    }
    if (still_first()) {
      if (note.First()) {
        const GuestAddr owner = g.ref<ListNode>(node).owner;
        rex::WorldLog().warn(
            "{} 0x{:08X} (class table 0x{:08X}) is still listed after its destructor ran; unlinked",
            what, uint32_t(owner), owner ? g.u32(owner) : 0u);
      }
      PlainListUnlink(g, node);
      if (still_first()) {
        if (stuck.First()) {
          const GuestAddr owner = g.ref<ListNode>(node).owner;
          rex::WorldLog().warn(
              "{} 0x{:08X} (class table 0x{:08X}) stays first on its list: its node does not "
              "unlink (list word 0x{:08X}); the scene's teardown leaves the rest of the list",
              what, uint32_t(owner), owner ? g.u32(owner) : 0u,
              uint32_t(g.ref<ListNode>(node).list));
        }
        return;
      }
    }
  }
}

}  // namespace

void ObjectRegistry::Init(Guest g, int32_t category_count) {
  g_notes = {};
  RenewPlainHead(g, kAllObjectsHeadAddress);
  g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).categoryCount = category_count;

  FreeHead(g, kCategoryArrayAddress, &crt::OperatorDeleteArray);
  uint32_t count = uint32_t(category_count);
  uint32_t size = count > 0x1FFFFFFF ? kOversizeRequest : count * sizeof(OrderedListHead);
  GuestAddr categories = crt::OperatorNewArray(g, size);
  if (categories) {
    for (uint32_t c = 0; c < count; ++c) {
      auto& head = g.ref<OrderedListHead>(categories + 8 * c);
      head.first = 0;
      head.last = 0;
    }
  }
  g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).categories = categories;

  g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).freeze = 0;
  RenewPlainHead(g, kControllerHeadAddress);
  std::memset(g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).soundCooldowns, 0, kSoundEffectIds);
  g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).voiceCooldown = 0;
  SeedGeneratorFromTime(g, kSecondaryRandomGenerator);
}

void ObjectRegistry::Register(Guest g, GuestAddr object, GuestAddr record) {
  const auto& r = g.ref<RegistrationRecord>(record);
  GameObject& o = g.ref<GameObject>(object);
  GuestAddr node = object + kCategoryNode;
  OrderedListUnlink(g, node);

  uint32_t mode = r.mode;
  if (mode == RegistrationRecord::kModeFirst || mode == RegistrationRecord::kModeLast) {
    uint32_t category = r.category;
    GuestAddr categories = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).categories;
    int32_t count = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).categoryCount;
    if (!categories || count <= 0 || category >= uint32_t(count)) {
      if (g_notes.refusedCategory.First()) {
        rex::WorldLog().warn(
            "registration of object 0x{:08X} in category {} refused: the registry has {} "
            "categories{}",
            object, category, count, categories ? "" : " and no lists");
      }
      return;
    }
    o.category = category;
    GuestAddr head = categories + 8 * category;
    if (mode == RegistrationRecord::kModeFirst) {
      ListNodeLinkFront(g, node, head);
    } else {
      ListNodeLinkBack(g, node, head);
    }
  } else if (mode == RegistrationRecord::kModeBefore || mode == RegistrationRecord::kModeAfter) {
    GuestAddr reference = r.reference;
    if (!reference || !g.ref<GameObject>(reference).categoryNode.list) {
      if (g_notes.refusedReference.First()) {
        rex::WorldLog().warn(
            "registration of object 0x{:08X} next to 0x{:08X} refused: that is no registered "
            "object",
            object, reference);
      }
      return;
    }
    o.category = g.ref<GameObject>(reference).category.get();
    if (mode == RegistrationRecord::kModeBefore) {
      ListNodeLinkBefore(g, node, reference + kCategoryNode);
    } else {
      ListNodeLinkAfter(g, node, reference + kCategoryNode);
    }
  }
}

void ObjectRegistry::UpdatePass(Guest g) {
  if (DisplayFlagsAnyOf0And3(g)) return;
  WalkCategories(g, [g](GuestAddr owner) {
    if (owner) rex::CallVirtual(g, owner, GameObject::kSlotUpdate);
    return true;
  });
}

void ObjectRegistry::PassB(Guest g) {
  if (DisplayFlagsAnyOf0And3(g)) return;
  WalkCategories(g, [g](GuestAddr owner) {
    if (!owner) return false;
    if (!g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).freeze ||
        !g.ref<GameObject>(owner).freezeExemption) {
      rex::CallVirtual(g, owner, GameObject::kSlotSecondStep);
    }
    return true;
  });
  TickCooldowns(g);
}

void ObjectRegistry::TickCooldowns(Guest g) {
  ObjectRegistryBlock& b = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock);
  // Sixteen counts at a time: count - 1 wrapping, then 0 where that is negative.
  using Bytes = uint8_t __attribute__((vector_size(16)));
  using SignedBytes = int8_t __attribute__((vector_size(16)));
  size_t i = 0;
  for (; i + sizeof(Bytes) <= kSoundEffectIds; i += sizeof(Bytes)) {
    Bytes v;
    std::memcpy(&v, b.soundCooldowns + i, sizeof v);
    v -= 1;
    v &= ~Bytes(SignedBytes(v) >> 7);
    std::memcpy(b.soundCooldowns + i, &v, sizeof v);
  }
  for (; i < kSoundEffectIds; ++i) {
    int8_t next = int8_t(uint8_t(b.soundCooldowns[i]) - 1);
    b.soundCooldowns[i] = next < 0 ? 0 : next;
  }
  if (b.voiceCooldown > 0) b.voiceCooldown = b.voiceCooldown - 1;
}

void ObjectRegistry::ReapPass(Guest g) {
  if (DisplayFlagsAnyOf0And3(g)) return;
  rex::GuestStackFrame frame(g, 2 * sizeof(ReapingCursor));
  GuestAddr cursor_addr = frame.addr();
  auto& cursor = g.ref<ReapingCursor>(cursor_addr);
  GuestAddr bookmark = cursor_addr + kReapingCursorBookmark;

  for (int32_t c = 0; c < g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).categoryCount; ++c) {
    GuestAddr categories = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).categories;
    if (!categories) break;
    cursor.head = categories + 8 * uint32_t(c);
    cursor.bookmark = {};
    // The node looked at is kept here and stored into the cursor before each destructor runs: no
    // one else reads the cursor in between.
    GuestAddr current = g.ref<OrderedListHead>(cursor.head).first;
    while (current) {
      GuestAddr owner = g.ref<ListNode>(current).owner;
      if (!owner) break;
      if (!g.ref<GameObject>(owner).finished) {
        current = g.ref<ListNode>(current).next.get();
        continue;
      }
      cursor.current = current;
      ListNodeLinkAfter(g, bookmark, current);
      rex::CallVirtual(g, owner, GameObject::kSlotDeletingDestructor, 1u);
      current = cursor.bookmark.next;
      OrderedListUnlink(g, bookmark);
    }
    cursor.current = current;
  }

  GuestAddr controllers = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).controllers;
  if (!controllers) return;
  GuestAddr walk_addr = cursor_addr + sizeof(ReapingCursor);
  auto& walk = g.ref<ReapingCursor>(walk_addr);
  walk.head = controllers;
  walk.current = g.ref<PlainListHead>(controllers).first.get();
  while (walk.current && g.ref<ListNode>(walk.current).owner) {
    GuestAddr controller = g.ref<ListNode>(walk.current).owner;
    if (!g.ref<FighterController>(controller).dropped) {
      walk.current = g.ref<ListNode>(walk.current).next.get();
      continue;
    }
    DestroyControllerAtCursor(g, walk_addr);
    walk.current = walk.bookmark.next.get();
    PlainListUnlink(g, walk_addr + kReapingCursorBookmark);
  }
}

void ObjectRegistry::DestroyControllerAtCursor(Guest g, GuestAddr cursor) {
  auto& c = g.ref<ReapingCursor>(cursor);
  GuestAddr bookmark = cursor + kReapingCursorBookmark;
  PlainListUnlink(g, bookmark);
  PlainListLinkAfter(g, bookmark, c.current);
  if (GuestAddr controller = g.ref<ListNode>(c.current).owner) {
    rex::CallVirtual(g, controller, GameObject::kSlotDeletingDestructor, 1u);
  }
}

void ObjectRegistry::DrawPass(Guest g) {
  g.ref<GraphicsStateBlock>(GetGraphicsState(g)).zoomOverlay = 0;
  WalkCategories(g, [g](GuestAddr owner) {
    if (owner) rex::CallVirtual(g, owner, GameObject::kSlotDraw);
    return true;
  });
}

void ObjectRegistry::DestroyAll(Guest g) {
  DestroyListed(g, kAllObjectsHeadAddress, g_notes.objectLeftListed, g_notes.objectStuck,
                "world object");
  DestroyListed(g, kControllerHeadAddress, g_notes.controllerLeftListed, g_notes.controllerStuck,
                "controller");
}

void ObjectRegistry::Shutdown(Guest g) {
  DestroyAll(g);
  FreeHead(g, kAllObjectsHeadAddress, &crt::OperatorDelete);
  FreeHead(g, kCategoryArrayAddress, &crt::OperatorDeleteArray);
  FreeHead(g, kControllerHeadAddress, &crt::OperatorDelete);
}

int32_t GetObjectRegistryWord(Guest g) {
  return g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).voiceCooldown;
}

void SetObjectRegistryWord(Guest g, int32_t value) {
  g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).voiceCooldown = value;
}

void RegisterObjectLast(Guest g, GuestAddr object, uint32_t category) {
  rex::GuestStackFrame frame(g, sizeof(RegistrationRecord));
  auto& r = g.ref<RegistrationRecord>(frame.addr());
  r.category = category;
  r.mode = RegistrationRecord::kModeLast;
  r.reference = 0;
  ObjectRegistry::Register(g, object, frame.addr());
}

GuestAddr GetObjectRegistryHeadWord(Guest g) {
  return g.ref<ObjectRegistryBlock>(kObjectRegistryBlock).controllers;
}

}  // namespace qf
