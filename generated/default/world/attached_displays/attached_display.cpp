/*
 * Builds, refreshes and tears down the display that accompanies a fighter: a status panel plus a
 * miniature of the fighter's sprite. A creator allocates the memory and Construct ties the display
 * to its fighter through a handle, links it into the system's list and works out the miniature's
 * scale. Update then copies gauges, level, score and animation from the fighter and places the
 * display according to the game mode. Once the handle finds no fighter, or the fighter's
 * hasStatusPanel is cleared, Update only raises removeRequested. Helpers that read the handle
 * unchecked rely on that test having passed first.
 */
#include "world/attached_displays/attached_display.h"
#include "quillfang_pch.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/files/resource_set.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "world/attached_displays/attached_display_constants.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/display/display_construction.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {
namespace {

using namespace attached;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr uint32_t kDisplayModeWithoutExtraView = 1;
constexpr uint8_t kSideNone = 255;

GuestAddr Panel(GuestAddr display) {
  return AddrOf(display, &AttachedDisplay::panel);
}
GuestAddr Miniature(GuestAddr display) {
  return AddrOf(display, &AttachedDisplay::miniature);
}
GuestAddr Parent(GuestAddr display) {
  return AddrOf(display, &AttachedDisplay::parent);
}

// The fighter a display whose fighter was found live this frame belongs to.
Fighter& LiveFighter(Guest g, GuestAddr display) {
  // The handle is read without a check, so call this only once the fighter is known to exist, as
  // Update establishes before it reaches Place.
  return g.ref<Fighter>(HandleGetUnchecked(g, Parent(display)));
}

bool DisplayModeIs(Guest g, uint32_t mode) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == mode;
}

// The panel's name emptied in place: length 0, first character 0.
void EmptyName(Guest g, GuestAddr panel) {
  // Both the length and the terminator are written, so readers that go by either one see an empty
  // name; the string's storage is kept.
  const GuestAddr name = AddrOf(panel, &DisplayObject61::name);
  g.ref<stl::WString>(name).length = 0;
  g.set_u16(stl::WString::Data(g, name), 0);
}

// The player whose pad drives the fighter's listener, or nullopt when the listener reads no pad.
std::optional<int32_t> PadPlayer(Guest g, const Fighter& f) {
  if (f.input.source != kListenerSourcePad) return std::nullopt;
  return PlayerSetup::FindPlayerByPad(g, GetPlayerSetup(g), f.input.memberIndex);
}

float GaugeRatio(int16_t current, int16_t maximum) {
  // A maximum of 0 or less reads as an empty gauge, which also avoids dividing by zero. 30 of 120
  // gives 0.25; a value above its maximum is not clamped and exceeds 1.
  return maximum > 0 ? DivS(float(current), float(maximum)) : 0.0f;
}

// One easing step toward the cursor's cell; the cell exactly once both axes are close.
void EaseToCursor(Guest g, Vec2& position) {
  // Each step covers a fixed share of the remaining distance. The snap test looks at the new
  // position and needs both axes within kSnapDistance, so one axis alone does not jump to the
  // cell.
  const float gx = g.f32(kSlotPassVec2), gy = g.f32(kSlotPassVec2 + 4);
  const float x = FmaddS(SubS(gx, position.x), kEaseFactor, position.x);
  const float y = FmaddS(SubS(gy, position.y), kEaseFactor, position.y);
  position.x = x;
  position.y = y;
  if (std::fabs(SubS(x, gx)) <= kSnapDistance && std::fabs(SubS(y, gy)) <= kSnapDistance) {
    position.x = gx;
    position.y = gy;
  }
}

void Place(Guest g, GuestAddr display, uint8_t mode, uint8_t slot) {
  Vec2& p = g.ref<AttachedDisplay>(display).position;
  auto put = [&](float x, float y) {
    p.x = x;
    p.y = y;
  };
  // Modes 0 and 3 mix fixed places with displays that follow the cursor; mode 2 has two fixed
  // places, and the other modes lay the displays out as a table.
  switch (mode) {
    case 0:
      if (!AttachedDisplay::IsPlayerSlotInMode0(g, display)) {
        EaseToCursor(g, p);
      } else if (GameState::CountSetPlayerChoices(g) == 1) {
        put(kSoloX, kPlayerY);
      } else {
        put(slot == 1 ? kPlayer1X : kPlayer2X, kPlayerY);
      }
      break;
    case 2:
      put(slot == 0 ? kGridStartX : kMode2OtherX, kPlayerY);
      break;
    case 3:
      if (slot == 0) {
        put(kSoloX, kPlayerY);
      } else {
        EaseToCursor(g, p);
      }
      break;
    default:
      // The remainder is the column and the quotient the row, so slot kTableColumns is the first
      // cell of the second row.
      put(FmaddS(float(slot % kTableColumns), kTableColumnStep, kTableX0),
          FmaddS(float(slot / kTableColumns), kTableRowStep, kTableY0));
      break;
  }
  // Flooring applies to the eased position too, so the next easing step starts from the floored
  // values.
  FloorVec2InPlace(g, AddrOf(display, &AttachedDisplay::position));
}

}  // namespace

GuestAddr AttachedDisplay::Construct(Guest g, GuestAddr display, GuestAddr fighter,
                                     uint32_t variant) {
  // Clearing comes before any member is constructed, since it would wipe their state; fields not
  // set below therefore start at 0.
  GuestMemset(g.base, display, 0, sizeof(AttachedDisplay));
  HandleTarget::Construct(g, display);
  g.ref<AttachedDisplay>(display).base.vtable = rex::ClassTableAddress(g, kAttachedDisplayClass);
  HandleConstructEmpty(g, Parent(display));
  ConstructDisplayClass<61>(g, Panel(display));
  SpriteObject::Construct(g, Miniature(display));

  AttachedDisplay& d = g.ref<AttachedDisplay>(display);
  d.node.owner = display;
  // Without a list head the node stays unlinked, a case Destruct tests for before unlinking.
  if (const GuestAddr head = g.ref<AttachedDisplaySystem>(kAttachedDisplaySystem).displays) {
    ListNodeLinkBack(g, AddrOf(display, &AttachedDisplay::node), head);
  }
  d.removeRequested = 0;
  // This call receives the fighter for the parent handle, which was constructed empty; Update
  // later reads the fighter back through that handle.
  HandleRelease(g, Parent(display), fighter);
  d.variant = variant;

  // The creators never pass 0; a direct caller that does gets a display without miniature data
  // that goes at its first update.
  if (!fighter) return display;
  Fighter& f = g.ref<Fighter>(fighter);
  const bool mode1 = DisplayModeIs(g, kDisplayModeWithoutExtraView);
  SpriteObjectAttachData(g, Miniature(display), FindKindGraphicsData(g, fighter), 0,
                         f.sprite.base.page, mode1 ? 0 : 1, 0, 0, 0);
  d.miniature.base.layer = kAttachedDisplayTextLayer;

  // An unknown variant borrows the layout of row 0, although d.variant and the panel kind still
  // get the number as passed.
  const VariantLayout& layout = kVariantLayouts[variant < kVariants ? variant : 0];
  d.miniatureOffset.x = layout.offsetX;
  d.miniatureOffset.y = layout.offsetY;
  if (variant != 0) DisplayObject61::SetKind(g, Panel(display), int32_t(variant));

  // A missing kind record reads as one of zeros (its sizes 0: the scale divides by 0 and reads 0).
  const GuestAddr record = f.object.actor.descriptor;
  const FighterKindRecord kind = record ? g.ref<FighterKindRecord>(record) : FighterKindRecord{};
  // The larger side is fitted to the layout's box, then the fighter's own scale is divided out.
  // With a box of 64, a larger side of 128 and an own scale of 2.0 this gives 0.5, then 0.25,
  // before the kind's factor. Display mode 1 multiplies the own scale back in.
  const int32_t larger = std::max(int32_t(kind.width), int32_t(kind.height));
  const float base_scale = MulS(float(int32_t(f.object.body.scale)), kFixed88ToFloat);
  float scale = larger != 0 ? DivS(layout.box, float(larger)) : 0.0f;
  scale = base_scale != 0.0f ? DivS(scale, base_scale) : 0.0f;
  scale = MulS(scale, kind.miniatureFactor);
  if (mode1) scale = MulS(MulS(scale, base_scale), kMode1MiniatureFactor);
  d.miniatureScale = scale;

  d.position.x = kStartX;
  d.position.y = 0.0f;
  // Update treats this flag as the condition for keeping the display, so it must be set before the
  // first update.
  f.hasStatusPanel = 1;
  d.alpha = 1.0f;

  // The name is fetched here once; Update can empty it but does not fetch it again.
  if (const auto player = PadPlayer(g, f)) {
    if (PlayerNameVisible(g, *player)) {
      GetPlayerDisplayName(g, 0, AddrOf(Panel(display), &DisplayObject61::name), *player);
    } else {
      EmptyName(g, Panel(display));
    }
  }
  // Side 255 and any side above kMaxSideColour share the last colour.
  const uint8_t side = f.object.actor.team;
  d.panel.indicator = side == kSideNone ? int32_t(kMaxSideColour)
                                        : int32_t(std::min<uint32_t>(side, kMaxSideColour));
  return display;
}

// Members go in reverse order of construction, then the node leaves its list, and the base goes
// last. The miniature gets flag 0 because it lies inside the display and has no allocation of its
// own to free.
void AttachedDisplay::Destruct(Guest g, GuestAddr display) {
  g.ref<AttachedDisplay>(display).base.vtable = rex::ClassTableAddress(g, kAttachedDisplayClass);
  SpriteObjectA::DeletingDestructor(g, Miniature(display), 0);
  DisplayObject61::DestroyMembers(g, Panel(display));
  Handle::Destruct(g, Parent(display));
  const GuestAddr node = AddrOf(display, &AttachedDisplay::node);
  if (g.ref<ListNode>(node).list) OrderedListUnlink(g, node);
  HandleTarget::Destruct(g, display);
}

GuestAddr AttachedDisplay::Destroy(Guest g, GuestAddr display, uint32_t flags) {
  return DeleteThrough<&AttachedDisplay::Destruct>(g, display, flags);
}

// A player without a pad has no visible name. Outside session state 6 a pad is enough; in that
// state the member table must also agree.
uint8_t AttachedDisplay::PlayerNameVisible(Guest g, int32_t player) {
  if (!PlayerSetup::HasPad(g, GetPlayerSetup(g), player)) return 0;
  if (!SessionServiceIsState6(g)) return 1;
  return TableMemberSlot15IsOne(g, player) ? 1 : 0;
}

// Modes 2 and 3 show no icon, nor does any player whose name is hidden. Past these tests, either
// of two member table answers is enough.
uint8_t AttachedDisplay::SessionIconVisible(Guest g, GuestAddr, int32_t player) {
  const uint8_t mode = GameStateView(g).gameMode;
  if (mode == 3 || mode == 2 || !SessionServiceIsState6(g) || !PlayerNameVisible(g, player)) {
    return 0;
  }
  return TableMemberSlot14IsOne(g, player) || TableMemberSlot12IsOne(g, player) ? 1 : 0;
}

uint8_t AttachedDisplay::IsPlayerSlotInMode0(Guest g, GuestAddr display) {
  const uint8_t slot = LiveFighter(g, display).object.actor.slot;
  return GameStateView(g).gameMode == 0 && (slot == 1 || slot == 2) ? 1 : 0;
}

uint8_t AttachedDisplay::IsSlot0InMode3(Guest g, GuestAddr display) {
  return GameStateView(g).gameMode == 3 && LiveFighter(g, display).object.actor.slot == 0 ? 1 : 0;
}

void AttachedDisplay::Update(Guest g, GuestAddr display) {
  AttachedDisplay& d = g.ref<AttachedDisplay>(display);
  const GuestAddr fighter = HandleGet(g, Parent(display));
  // Returning here keeps the rest of the method, including the unchecked handle reads under Place,
  // away from a fighter that is gone.
  if (!fighter || !g.ref<Fighter>(fighter).hasStatusPanel) {
    d.removeRequested = 1;
    return;
  }
  const Fighter& f = g.ref<Fighter>(fighter);
  const ActorRecord& a = f.object.actor;
  const GuestAddr panel = Panel(display);

  DisplayObject61::SetNumberA(g, panel, a.gaugeA, GaugeRatio(a.gaugeA, a.gaugeAMax));
  d.panel.highlight = f.down;
  DisplayObject61::SetNumberB(g, panel, a.gaugeB, GaugeRatio(a.gaugeB, a.gaugeBMax));
  d.panel.valueC = a.level;
  // What is left of 16 times the level squared after the experience so far: level 5 with 150 gives
  // 400 - 150 = 250. Experience beyond the threshold comes out negative through the signed
  // conversion.
  d.panel.valueD = int32_t(16u * a.level * a.level - uint32_t(int32_t(a.experience)));
  d.panel.valueE = a.score;

  const uint8_t mode = GameStateView(g).gameMode;
  // Only mode 1 writes showsValueD. The value shows while the level is under the profile's entry
  // for the kind, such as level 3 under 5; a missing entry counts as 0.
  if (mode == 1) {
    const GuestAddr entry = ProfileRecord::GetKindEntry(g, GameStateProfile(), f.object.body.kind);
    const uint8_t below = entry ? g.ref<KindEntry>(entry).valueB : 0;
    d.panel.showsValueD = a.level < below ? 1 : 0;
  }

  // Cleared at each update so that a badge disappears with its condition. If both table answers
  // hold, badge 2 wins over 1.
  d.panel.badge = 0;
  if (const auto player = PadPlayer(g, f)) {
    if (SessionIconVisible(g, display, *player)) {
      if (TableMemberSlot14IsOne(g, *player)) {
        d.panel.badge = 2;
      } else if (TableMemberSlot12IsOne(g, *player)) {
        d.panel.badge = 1;
      }
    }
  }
  if (const auto player = PadPlayer(g, f)) {
    if (!PlayerNameVisible(g, *player)) EmptyName(g, panel);
  }

  Place(g, display, mode, a.slot);

  const GuestAddr mini = Miniature(display);
  // The miniature copies the fighter's current animation and frame instead of keeping its own
  // timing, and takes the facing and palette along.
  SpriteObjectPlayAnimation(g, mini,
                            rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotAnimationNumber));
  SpriteObjectSetFrame(g, mini, rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotShownFrame));
  SpriteObjectStepAnimation(g, mini, 1);
  d.miniature.flipX = f.object.body.facing ? 1 : 0;
  d.miniature.paletteSelect = f.sprite.paletteSelect;
}

namespace {

// The three creators are one shape: a display of the row's variant, or 0.
template <uint32_t Variant>
GuestAddr CreateAttachedDisplay(Guest g, GuestAddr fighter) {
  // A null fighter is turned away before memory is taken, and a failed allocation also returns 0,
  // so callers must expect 0.
  if (!fighter) return 0;
  const GuestAddr display = crt::OperatorNew(g, sizeof(AttachedDisplay));
  if (!display) return 0;
  return AttachedDisplay::Construct(g, display, fighter, Variant);
}

}  // namespace

GuestAddr CreateAttachedDisplayKind0(Guest g, GuestAddr fighter) {
  return CreateAttachedDisplay<0>(g, fighter);
}
GuestAddr CreateAttachedDisplayKind1(Guest g, GuestAddr fighter) {
  return CreateAttachedDisplay<1>(g, fighter);
}
GuestAddr CreateAttachedDisplayKind2(Guest g, GuestAddr fighter) {
  return CreateAttachedDisplay<2>(g, fighter);
}

}  // namespace qf
