/*
 * Sets up and tears down what the status panels of one scene share: the list header, two text
 * objects and the flow cursor, all reached through words at fixed guest addresses. Init must come
 * before displays are built if they are to be listed, and it runs Shutdown itself when a list
 * still exists. Shutdown destroys the displays through their class table before it frees the
 * header they are linked to. A word of 0 means the object does not exist.
 */
#include "world/attached_displays/attached_display_system.h"
#include "quillfang_pch.h"

#include "core/lists/list_node.h"
#include "core/text/text_object.h"
#include "platform/crt/crt.h"
#include "rex/logging.h"
#include "world/attached_displays/attached_display.h"

namespace qf {
namespace {

// A shared text object on the panels' layer at scale 1, its draw-mode bytes 0 and 1; text B also
// sets the flag byte before them.
GuestAddr NewSharedText(Guest g, bool fixed_pitch) {
  const GuestAddr text = crt::OperatorNew(g, sizeof(TextObject));
  if (!text) return 0;
  TextObjectConstruct(g, text);
  auto& t = g.ref<TextObject>(text);
  t.layer = kAttachedDisplayTextLayer;
  t.scaleX = 1.0f;
  t.scaleY = 1.0f;
  if (fixed_pitch) t.fixedPitch = 1;
  t.shadow = 0;
  t.outline = 1;
  return text;
}

void DeleteText(Guest g, be<uint32_t>& word) {
  if (const GuestAddr text = word) {
    TextObjectDestruct(g, text);
    crt::OperatorDelete(g, text);
  }
  // Clearing the word makes a second call do nothing.
  word = 0;
}

AttachedDisplayNotes g_notes;

}  // namespace

AttachedDisplayNotes& AttachedDisplayLogNotes() {
  return g_notes;
}

void AttachedDisplaySystemInit(Guest g) {
  g_notes = {};
  if (AttachedDisplaySystemView(g).displays) AttachedDisplaySystemShutdown(g);
  const GuestAddr head = crt::OperatorNew(g, sizeof(OrderedListHead));
  if (head) {
    // The new block's content is undefined until cleared; a `first` of 0 is what the walks take as
    // an empty list.
    g.ref<OrderedListHead>(head) = {};
  } else {
    rex::WorldLog().warn("attached displays: no memory for the list; no status panel this scene");
  }
  AttachedDisplaySystemView(g).displays = head;
  AttachedDisplaySystemView(g).textA = NewSharedText(g, false);
  AttachedDisplaySystemView(g).textB = NewSharedText(g, true);
  if (!AttachedDisplaySystemView(g).textA || !AttachedDisplaySystemView(g).textB) {
    rex::WorldLog().warn("attached displays: no memory for the shared texts");
  }
  g.set_f32(kSlotPassVec2, 0.0f);
  g.set_f32(kSlotPassVec2 + 4, 0.0f);
  AttachedDisplaySystemView(g).active = 0;
}

void AttachedDisplaySystemShutdown(Guest g) {
  if (const GuestAddr head = AttachedDisplaySystemView(g).displays) {
    // Each destructor unlinks its node; one a class left in place is unlinked here.
    while (const GuestAddr node = g.ref<OrderedListHead>(head).first) {
      // The loop takes the first node afresh each time, since destroying a display frees the
      // memory its node lies in.
      if (const GuestAddr display = g.ref<ListNode>(node).owner) {
        rex::CallVirtual(g, display, AttachedDisplay::kSlotDestroy, 1u);
      }
      // Only the address is compared, as the node may be freed by now. If it is still first, it
      // must be unlinked, or the loop would meet the same node for ever.
      if (g.ref<OrderedListHead>(head).first == node) {
        if (g_notes.stillListed.First()) {
          rex::WorldLog().warn("attached display 0x{:08X} is still listed after Destroy; unlinked",
                               uint32_t(g.ref<ListNode>(node).owner));
        }
        OrderedListUnlink(g, node);
      }
    }
    crt::OperatorDelete(g, head);
  }
  AttachedDisplaySystemView(g).displays = 0;
  DeleteText(g, AttachedDisplaySystemView(g).textA);
  DeleteText(g, AttachedDisplaySystemView(g).textB);
}

}  // namespace qf
