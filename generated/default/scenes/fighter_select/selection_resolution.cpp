// What a selection panel shows and settles about its fighter: the portrait and its tint, the
// panel state requests of the scene, the lock of a fighter, the random choices made definite once
// every player is done, and the session mark and label texts beside the plates.
#include <array>

#include "core/drawing/graphics_area.h"
#include "core/flow/dialog_pages.h"
#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/text/overlays.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "world/fighter_services/world_random.h"

namespace qf {

namespace {

using rex::AddrOf;

// Turns a panel's choices into what is shown and what is finally played. RequestState asks for a
// new state and refreshes the portrait when choosing begins; ResolveRandomChoices later copies the
// choices into the resolved fields and draws those left to chance, and ShownFighterId reads that
// result once viewWord is 1. The unlocked bit and the profile's enabled flag together decide the
// lock, the tint and the pool for the draw. The session mark and the label text need opposite
// answers from SessionServiceIsState6, so one session state never calls for both.
constexpr uint32_t kTextPlacement = 4;
constexpr int32_t kColours = int32_t(kColourTableCount);
constexpr int32_t kRandomChoice = 12;

GameState& GS(Guest g) {
  return GameStateView(g);
}
GuestAddr MatchProfile(Guest g) {
  return AddrOf(GetGameState(g), &GameState::profile);
}
uint8_t GameMode(Guest g) {
  return GS(g).gameMode;
}
bool RandomFighterRule(Guest g) {
  return GS(g).profile.option1 == 1;
}

bool IsEnabledByProfile(Guest g, int32_t id) {
  const GuestAddr entry = ProfileRecord::GetKindEntryById(g, MatchProfile(g), uint32_t(id));
  return (g.ref<KindEntry>(entry).flags & KindEntry::kEnabled) != 0;
}
bool IsAvailable(Guest g, int32_t id) {
  return IsFighterUnlocked(g, id) && IsEnabledByProfile(g, id);
}

// A colour index as a row of the colour table: the remainder that is not negative.
int32_t ColourRow(int32_t index) {
  // C++ keeps the sign of the dividend, so -1 leaves a remainder of -1. Adding kColours makes it
  // kColours - 1, the last row, and the second remainder brings results that were already positive
  // back into range.
  return ((index % kColours) + kColours) % kColours;
}

// The available fighters among 0..44, in ascending order.
struct FighterList {
  // There is room for every id below kRandomFighterId, so the list cannot overflow. Entries from
  // count onwards hold 0, which is itself a fighter id, so readers must stop at count.
  std::array<int32_t, kRandomFighterId> ids{};
  int32_t count = 0;
};
FighterList AvailableFighters(Guest g) {
  FighterList list;
  for (int32_t id = 0; id < kRandomFighterId; ++id) {
    if (IsAvailable(g, id)) list.ids[size_t(list.count++)] = id;
  }
  return list;
}

// The second plate's or the label plate's place in the panel's current view.
GuestAddr PlateText(Guest g, GuestAddr panel, const GuestAddr (&offsets)[2], GuestAddr position) {
  const SelectionPanel& p = g.ref<SelectionPanel>(panel);
  // Each offset is a pair of floats, x at the address and y four bytes on. The second pair belongs
  // to the resolved view. The place is written to position, while the return value is the label
  // text object to draw with.
  const GuestAddr offset = offsets[p.viewWord == 1 ? 1 : 0];
  Set2Floats(g, position, rex::ppc::AddS(p.x, g.f32(offset)),
             rex::ppc::AddS(p.y, g.f32(offset + 4)));
  return AddrOf(panel, &SelectionPanel::texts);
}

}  // namespace

bool IsFighterUnlocked(Guest g, int32_t id) {
  if (id < 0 || id >= int32_t(kFighterIds)) return false;
  // Each word holds 32 ids: id 37 is bit 5 of word 1.
  const uint32_t word = GS(g).flagWords[uint32_t(id) >> 5];
  return ((word >> (uint32_t(id) & 31)) & 1) != 0;
}

// The resolved view is tested first, so a settled result is shown even under the random-fighter
// rule.
int32_t ShownFighterId(Guest g, const SelectionPanel& p) {
  if (p.viewWord == 1) return p.resolvedFighterId;
  if (RandomFighterRule(g)) return p.takePart == 0 ? kRandomFighterId : kNoFighterId;
  return p.fighterId;
}

GuestAddr FighterTint(Guest g, int32_t id) {
  // The random and empty choices are answered before the unlocked set and the profile are asked,
  // since neither stands for a particular fighter.
  if (id == kRandomFighterId || id == kNoFighterId) return addr::kCoordHigh;
  if (!IsFighterUnlocked(g, id)) return addr::kCoordLow;
  return IsEnabledByProfile(g, id) ? addr::kCoordHigh : addr::kStateC;
}

void SelectionPanel::ApplyFighterPortrait(Guest g, GuestAddr panel) {
  const SelectionPanel& p = g.ref<SelectionPanel>(panel);
  const int32_t id = ShownFighterId(g, p);
  const GuestAddr scene = p.scene;
  // An id outside the array gives block 0 instead of an out-of-range read.
  const GuestAddr block = id >= 0 && id < int32_t(kFighterIds)
                              ? GuestAddr(g.ref<Scene7>(scene).fighterBlocks[uint32_t(id)])
                              : 0;
  const GuestAddr portrait =
      AddrOf(panel, &SelectionPanel::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * kPortraitQuad;
  rex::CallVirtual<void>(g, portrait, GraphicsObject::kSlotCreateTexturesFromImageFile, block);
  GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(portrait);
  q.base.layer = 5;
  q.base.sortKey = -9;
  const float half = g.f32(addr::kHalf);
  q.pivot = {half, half};
  const SelectionPanel& r = g.ref<SelectionPanel>(panel);
  q.position = {float(r.x), float(r.y)};
  const float tint = g.f32(FighterTint(g, id));
  // One value goes into all three colour channels, so the picture gets darker without changing
  // hue.
  Set3Floats(g, AddrOf(portrait, &GraphicsObject::colourA), tint, tint, tint);
}

// Only files the request in state.pending; the panel's state machine is what runs the new state.
// Choosing and stat points switch the panel on, idle and inactive switch it off, and other states
// leave active as it was.
void SelectionPanel::RequestState(Guest g, GuestAddr panel, int16_t state) {
  SelectionPanel& p = g.ref<SelectionPanel>(panel);
  p.state.pending = state;
  const bool choosing = state == kChooseFighter || state == kStatPoints;
  if (choosing) {
    p.state.first = 1;
    p.active = 1;
  } else if (state == kIdle || state == kInactive) {
    p.active = 0;
  }
  p.byte88 = 0;
  // Drawn last, once the request and flags are stored.
  if (choosing) ApplyFighterPortrait(g, panel);
}

// Judges the fighter under the cursor, not the resolved one. A fighter counts as locked when it is
// not unlocked or when the profile does not enable it; the random and empty choices never do.
uint8_t SelectionPanel::IsFighterLocked(Guest g, GuestAddr panel) {
  const int32_t id = g.ref<SelectionPanel>(panel).fighterId;
  if (id == kRandomFighterId || id == kNoFighterId) return 0;
  if (!IsFighterUnlocked(g, id)) return 1;
  return IsEnabledByProfile(g, id) ? 0 : 1;
}

uint32_t SelectionPanel::UsesRandomLevel(Guest g, GuestAddr panel) {
  const ProfileRecord& profile = GS(g).profile;
  if (profile.option3 == 1 || profile.option1 == 1) return 1;
  // This reads fighterId, which still holds the random choice after a fighter has been drawn into
  // resolvedFighterId. That is how ResolveRandomChoices knows to draw a level too. Mode 2 keeps
  // the chosen offset even for a random fighter.
  return GameMode(g) != 2 && g.ref<SelectionPanel>(panel).fighterId == kRandomFighterId ? 1 : 0;
}

// Results go to the resolved fields and colourIndex, so choices left to chance stay recorded as
// such. The player's own fields change only where a choice is not permitted. These corrections
// must come before the copy, or the resolved fields would take over the rejected values.
void SelectionPanel::ResolveRandomChoices(Guest g, GuestAddr panel) {
  const uint8_t mode = GameMode(g);
  const bool rule = RandomFighterRule(g);
  {
    SelectionPanel& p = g.ref<SelectionPanel>(panel);
    // A human player's panel always takes part.
    if (mode == 2 || mode == 3 || PlayerSetup::HasPad(g, GetPlayerSetup(g), p.slot)) {
      if (rule) {
        p.takePart = 0;
      } else if (p.fighterId == kNoFighterId) {
        p.fighterId = kRandomFighterId;
      }
    }
  }
  // A locked fighter falls back to the random choice, and the draw below then replaces it with an
  // available one.
  if (IsFighterLocked(g, panel)) g.ref<SelectionPanel>(panel).fighterId = kRandomFighterId;
  {
    SelectionPanel& p = g.ref<SelectionPanel>(panel);
    p.resolvedFighterId = p.fighterId;
    p.resolvedLevelOffset = p.levelOffset;
    p.resolvedSecondChoice = p.secondChoice;
    p.colourIndex = p.colourChoice;
    p.resolvedTakePart = p.takePart;
    if (rule) {
      // Under the rule the resolved id remains the random or the empty choice; the draw below is
      // skipped.
      p.resolvedFighterId = p.takePart == 0 ? kRandomFighterId : kNoFighterId;
    }
  }
  if (!rule && g.ref<SelectionPanel>(panel).resolvedFighterId == kRandomFighterId) {
    const FighterList list = AvailableFighters(g);
    // With no fighter available the panel ends up empty, which also avoids a draw from an empty
    // list.
    const int32_t id = list.count > 0 ? list.ids[size_t(RandomBelow(g, list.count))] : kNoFighterId;
    g.ref<SelectionPanel>(panel).resolvedFighterId = id;
  }
  const int32_t id = g.ref<SelectionPanel>(panel).resolvedFighterId;
  // An empty panel needs no level or colour draws, so its other fields keep the values just
  // copied.
  if (id == kNoFighterId) return;
  if (UsesRandomLevel(g, panel)) {
    const KindEntry& entry =
        g.ref<KindEntry>(ProfileRecord::GetKindEntryById(g, MatchProfile(g), uint32_t(id)));
    const int32_t low = entry.valueA, high = entry.valueB;
    // A kind whose lowest level lies above its highest draws from none: RandomBelow gives 0.
    const int32_t drawn = RandomBelow(g, high - low + 1);
    // Produces the same range as StepLevelOffset: levels 3 to 10 draw 0 to 7, and 3 - 6 + drawn
    // gives -3 to 4.
    g.ref<SelectionPanel>(panel).resolvedLevelOffset = low - ((low + high) >> 1) + drawn;
  }
  if (g.ref<SelectionPanel>(panel).resolvedSecondChoice == kRandomChoice) {
    // Drawing below 12 gives 0 to 11, so the random marker itself cannot come up again.
    const int32_t drawn = RandomBelow(g, kRandomChoice);
    g.ref<SelectionPanel>(panel).resolvedSecondChoice = drawn;
  }
  const uint8_t colour_rule = GS(g).profile.groupMode;
  if (colour_rule == 1 || g.ref<SelectionPanel>(panel).colourIndex == kRandomChoice) {
    const int32_t drawn = RandomBelow(g, kColours);
    g.ref<SelectionPanel>(panel).colourIndex = drawn;
  }
  // These modes take the colour from the profile by slot and come last, so they replace even a
  // colour drawn just above. A slot out of range keeps the colour it has.
  if (colour_rule >= 2 && colour_rule <= 5) {
    const int32_t slot = g.ref<SelectionPanel>(panel).slot;
    if (slot >= 0 && slot < int32_t(kPlayerSlots)) {
      // The profile's byte may hold any value; the panel keeps a row of the colour table.
      const int32_t colour = int8_t(GS(g).profile.groupPositions[size_t(slot)]);
      g.ref<SelectionPanel>(panel).colourIndex = ColourRow(colour);
    }
  }
}

uint8_t SelectionPanel::HasSessionMark(Guest g, GuestAddr panel) {
  const uint8_t mode = GameMode(g);
  if (mode == 3 || mode == 2) return 0;
  if (!SessionServiceIsState6(g)) return 0;
  if (!IsPlayerPresent(g, panel)) return 0;
  const int32_t slot = g.ref<SelectionPanel>(panel).slot;
  if (TableMemberSlot14IsOne(g, slot)) return 1;
  return TableMemberSlot12IsOne(g, slot) ? 1 : 0;
}

// Passes on the toggle that HandleVariantToggle flips, but hides it in modes 2 and 3, in session
// state 6 and for an absent player. The stored value is kept, so it shows again once these
// conditions end.
uint8_t SelectionPanel::GetLabelFlag(Guest g, GuestAddr panel) {
  const uint8_t mode = GameMode(g);
  if (mode == 3 || mode == 2) return 0;
  if (SessionServiceIsState6(g)) return 0;
  if (!IsPlayerPresent(g, panel)) return 0;
  return g.ref<SelectionPanel>(panel).variantToggle;
}

void SelectionPanel::DrawSessionMark(Guest g, GuestAddr panel) {
  if (!HasSessionMark(g, panel)) return;
  rex::GuestStackFrame position(g, sizeof(Vec2));
  const GuestAddr text = PlateText(g, panel, kSecondPlateOffsets, position.addr());
  const int32_t slot = g.ref<SelectionPanel>(panel).slot;
  GuestAddr mark = 0;
  // Slot 14 is asked before slot 12, so a member with both set gets the first text.
  if (TableMemberSlot14IsOne(g, slot)) {
    mark = kMarkerTextA;
  } else if (TableMemberSlot12IsOne(g, slot)) {
    mark = kMarkerTextB;
  } else {
    return;
  }
  stl::LocalString<stl::WString> copy(g);
  stl::WString::AssignText(g, copy.addr(), mark);
  TextObjectDrawString(g, text, position.addr(), kFullColour, copy.data(), kTextPlacement);
}

void SelectionPanel::DrawLabelText(Guest g, GuestAddr panel) {
  if (!GetLabelFlag(g, panel)) return;
  rex::GuestStackFrame position(g, sizeof(Vec2));
  const GuestAddr text = PlateText(g, panel, kLabelPlateOffsets, position.addr());
  // kLabelTextWord is the address of a word that holds the text's address, hence the extra read;
  // the session mark texts are passed by their own addresses.
  TextObjectDrawString(g, text, position.addr(), kFullColour, g.u32(kLabelTextWord),
                       kTextPlacement);
}

}  // namespace qf
