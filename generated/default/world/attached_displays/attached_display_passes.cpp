// The two per-frame passes over the attached displays: the update pass (after the reaping pass)
// and the draw pass (from the game-play scene's draw).
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/text/text_object.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/attached_displays/attached_display.h"
#include "world/attached_displays/attached_display_constants.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter.h"
#include "world/objects/object_registry.h"

namespace qf {
namespace {

using namespace attached;
using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;

// The cursor is kept in guest memory and not in a local, so its place is visible outside the pass
// while each display is updated.
Vec2& GridCursor(Guest g) {
  return g.ref<Vec2>(kSlotPassVec2);
}

// Whether the panels show this frame, by game mode and stage event.
bool PanelsShown(const GameState& gs) {
  switch (gs.gameMode) {
    case 1:
      return gs.stageEvent != 2 && gs.stageEvent != 3;
    case 3:
      return true;
    // The other modes show the panels only while no stage event runs; mode 1 hides them just for
    // events 2 and 3, and mode 3 ignores events.
    default:
      return gs.stageEvent == 0;
  }
}

// One walk over the list: the displays `takes` accepts are updated, deleted when they asked to
// go, and otherwise handed to `place`. The cursor's bookmark, linked after a display before it is
// destroyed, keeps the walk's place whatever the destructor unlinks.
template <class Takes, class PlaceFn>
void Walk(Guest g, GuestAddr head, Takes takes, PlaceFn place) {
  rex::GuestStackFrame frame(g, sizeof(ReapingCursor));
  const GuestAddr cursor = frame.addr();
  const GuestAddr bookmark = AddrOf(cursor, &ReapingCursor::bookmark);
  auto& c = g.ref<ReapingCursor>(cursor);
  c.head = head;
  // A bookmark whose `list` is 0 is not linked; the test after each display relies on this.
  c.bookmark = {};
  GuestAddr current = g.ref<OrderedListHead>(head).first;
  while (current) {
    // A node without an owner ends the walk; the nodes behind it are not visited.
    const GuestAddr display = g.ref<ListNode>(current).owner;
    if (!display) break;
    c.current = current;
    if (takes(g.ref<AttachedDisplay>(display).variant)) {
      AttachedDisplay::Update(g, display);
      if (g.ref<AttachedDisplay>(display).removeRequested) {
        ListNodeLinkAfter(g, bookmark, current);
        // Flag 1 also frees the memory, so neither the display nor its node may be read after this
        // call. `place` is not called either: a deleted display uses up no cell.
        rex::CallVirtual(g, display, AttachedDisplay::kSlotDestroy, 1u);
      } else {
        place(display);
      }
    }
    // With A, B, C listed and A deleted, the list goes from A, bookmark, B, C to bookmark, B, C,
    // so the bookmark's `next` is B. It is read while the bookmark is still linked.
    if (c.bookmark.list) {
      current = c.bookmark.next;
      OrderedListUnlink(g, bookmark);
    } else {
      current = g.ref<ListNode>(current).next;
    }
  }
  if (c.bookmark.list) OrderedListUnlink(g, bookmark);
}

// The fighter's drawn sprite rectangle overlaps the panel's (edges included).
bool Covers(const SpriteObjectA& sprite, float x, float y, const PanelSize& size) {
  // Corners 0 and 1 may come in either x order, so they are sorted; y is taken as it stands,
  // corner 0 as the top and corner 2 as the bottom.
  const float a = sprite.spriteRect[0].x, b = sprite.spriteRect[1].x;
  const float left = std::min(a, b), right = std::max(a, b);
  const float top = sprite.spriteRect[0].y, bottom = sprite.spriteRect[2].y;
  return x <= right && left <= AddS(x, size.w) && y <= bottom && top <= AddS(y, size.h);
}

bool AnyFighterCovers(Guest g, float x, float y, const PanelSize& size) {
  // All slots are tested, the display's own fighter included, so a fighter standing behind its own
  // panel fades it too.
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    const GuestAddr f = SlotFighter(g, slot);
    if (f && Covers(g.ref<Fighter>(f).sprite, x, y, size)) return true;
  }
  return false;
}

void DrawDisplay(Guest g, GuestAddr display, GuestAddr fighter) {
  AttachedDisplay& d = g.ref<AttachedDisplay>(display);
  const float x = d.position.x, y = d.position.y;
  const bool covered = AnyFighterCovers(g, x, y, d.variant == 0 ? kPanelSize0 : kPanelSize12);
  // One fade step per draw, continued from the stored value: a clear panel at 1.0 that becomes
  // covered goes to 0.9375, then 0.8828, and nears 0.5.
  const float alpha = FmaddS(d.alpha, kFadeRate, covered ? kFadeAddCovered : kFadeAddClear);
  d.alpha = alpha;

  const GuestAddr panel = AddrOf(display, &AttachedDisplay::panel);
  d.panel.base.position.x = x;
  d.panel.base.position.y = y;
  d.panel.alpha = alpha;
  // Position and alpha are written before this call and the registration, so that both work on
  // this frame's values.
  rex::CallVirtual(g, panel, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, panel);

  const Fighter& f = g.ref<Fighter>(fighter);
  const GuestAddr mini = AddrOf(display, &AttachedDisplay::miniature);
  d.miniature.position.x = AddS(x, d.miniatureOffset.x);
  d.miniature.position.y = AddS(y, d.miniatureOffset.y);
  const float scale = d.miniatureScale;
  // The fighter's scale word is signed 8.8, 256 being 1.0: a word of 384 with a miniature scale of
  // 0.25 gives 0.375.
  d.miniature.scale.x = MulS(MulS(float(int32_t(f.object.body.scaleX)), scale), kFixed88ToFloat);
  d.miniature.scale.y = MulS(MulS(float(int32_t(f.object.body.scaleY)), scale), kFixed88ToFloat);
  rex::CallVirtual(g, mini, Fighter::kSpriteSlotPrepareDraw);
  for (uint32_t i = 0; i < 4; ++i) {
    d.miniature.base.colour[i] = f.sprite.base.colour[i];
    d.miniature.colourB[i] = f.sprite.colourB[i];
  }
  // Must follow the copy loop, which has just put the fighter's own alpha here; the miniature
  // fades with its panel instead.
  d.miniature.base.colour[3] = alpha;
  RegisterDrawable(g, mini);
}

}  // namespace

void AttachedDisplayUpdatePass(Guest g) {
  AttachedDisplaySystem& sys = AttachedDisplaySystemView(g);
  sys.active = 1;
  // While the panels are hidden the pass stops before the walks, so displays whose fighter has
  // gone stay listed until the panels show again.
  if (!PanelsShown(GameStateView(g))) {
    sys.active = 0;
    return;
  }
  // `active` stays 1 on this way out: the draw pass goes on drawing the panels where the last
  // update left them.
  if (DisplayFlagsAnyOf0And3(g)) return;

  Vec2& cursor = GridCursor(g);
  cursor.x = kGridStartX;
  cursor.y = kGridStartY;
  bool row_has_item = false;
  const GuestAddr head = sys.displays;
  if (!head && AttachedDisplayLogNotes().noListUpdate.First()) {
    rex::WorldLog().warn("attached displays: no display list; no panel is updated");
  }

  if (head) {
    Walk(
        g, head, [](uint32_t variant) { return variant == 0; },
        [&](GuestAddr display) {
          // Displays with a fixed place take no cell. Both tests read the fighter unchecked, which
          // holds because `place` runs only for a display whose Update did not ask for removal.
          if (AttachedDisplay::IsPlayerSlotInMode0(g, display) ||
              AttachedDisplay::IsSlot0InMode3(g, display))
            return;
          cursor.x = AddS(cursor.x, kGridStepX);
          row_has_item = true;
          // Update has already run for this display, so the move is for the next one. Cells lie at
          // x 16, 112, 208, 304, 400 and 496; the next step gives 592, past 528, and a new row
          // starts.
          if (cursor.x > kGridWrapX) {
            cursor.x = kGridStartX;
            cursor.y = AddS(cursor.y, kGridRowStep);
            row_has_item = false;
          }
        });
  }

  // The second group continues the first group's open row: after two cells x is 208, so it starts
  // at 240. With no open row it starts at 24, on the row the cursor has reached.
  cursor.x = row_has_item ? AddS(cursor.x, kGroupGap) : kGroup2StartX;
  const float group2_start = cursor.x;
  if (!head) return;
  Walk(
      g, head, [](uint32_t variant) { return variant == 1 || variant == 2; },
      [&](GuestAddr display) {
        if (AttachedDisplay::IsPlayerSlotInMode0(g, display)) return;
        cursor.x = AddS(cursor.x, kGridStartY);
        if (cursor.x > kGroup2WrapX) {
          // The first wrap returns to the group's own start, because 24 down is still beside the
          // first group's 40-high row. Clearing the flag sends later rows to 24.
          cursor.x = row_has_item ? group2_start : kGroup2StartX;
          cursor.y = AddS(cursor.y, kGroup2RowStep);
          row_has_item = false;
        }
      });
}

void AttachedDisplayDrawPass(Guest g) {
  const AttachedDisplaySystem& sys = AttachedDisplaySystemView(g);
  if (!sys.active) return;
  if (const GuestAddr head = sys.displays) {
    for (GuestAddr node = g.ref<OrderedListHead>(head).first; node;
         node = g.ref<ListNode>(node).next) {
      const GuestAddr display = g.ref<ListNode>(node).owner;
      if (!display) break;
      // The fighter is looked up again, as the handle is weak; a display without one is only
      // skipped here, and deletion is left to the update pass.
      const GuestAddr fighter = HandleGet(g, AddrOf(display, &AttachedDisplay::parent));
      if (fighter) DrawDisplay(g, display, fighter);
    }
  } else if (AttachedDisplayLogNotes().noListDraw.First()) {
    rex::WorldLog().warn("attached displays: no display list; no panel is drawn");
  }
  if (sys.textA) RegisterQuadListIfAny(g, sys.textA);
  if (sys.textB) RegisterQuadListIfAny(g, sys.textB);
}

}  // namespace qf
