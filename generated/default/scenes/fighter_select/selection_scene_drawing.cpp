// The fighter selection screen's own draw and its phases' help line and countdown, the grid
// cells' update and draw, and the ready banner's match options: their editing by the controlling
// player and their display.
#include <array>
#include <cstdint>

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/graphics/draw_graphic.h"
#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/input/player_slots.h"
#include "core/maths/vector_setters.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/text/string_format.h"
#include "core/text/text_object.h"
#include "core/text/text_pen.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/ranking_panels.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::SubS;

// Reads a float constant out of guest memory at the moment of the call, so positions and colours
// follow the image's data and not a copy in this source.
float K(Guest g, GuestAddr a) {
  return g.f32(a);
}
GameState& GS(Guest g) {
  return GameStateView(g);
}
// Modes 2 and 3 drop the random choice. The selection phase asks this for scene quads 17 and 34,
// and the cell draw asks it for the kNoFighterId cell, so the three vanish together.
bool ModeWithoutRandomCell(Guest g) {
  const uint8_t mode = GS(g).gameMode;
  return mode == 3 || mode == 2;
}
// Plain stride arithmetic with no range check: i must stay below Scene7::kQuads.
GuestAddr SceneQuad(GuestAddr scene, uint32_t i) {
  return AddrOf(scene, &Scene7::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * i;
}
GuestAddr Marker(GuestAddr first, uint32_t k) {
  return first + uint32_t(sizeof(CursorMarker)) * k;
}
// Bit `pad` of a mask; a pad outside 0..31 sets none.
uint32_t PadBit(int32_t pad) {
  // The range test comes before the shift because shifting a 32-bit value by a negative count or
  // by 32 and more is undefined. Pad -1, the answer for no slot, therefore gives an empty mask;
  // pad 2 gives 4.
  return pad >= 0 && pad < 32 ? 1u << uint32_t(pad) : 0u;
}

// The help line is made of the image's literals and of localized texts, appended in order.
struct HelpPiece {
  GuestAddr literal;       // or
  // When this is set it wins and the literal is not looked at.
  const TextGetter* text;  // the first entry of a getter's map
};
constexpr HelpPiece L(GuestAddr a) {
  return {a, nullptr};
}
constexpr HelpPiece T(GuestAddr getter) {
  return {0, &TextGetterAt(getter)};
}
// The help line's literals, L0 to L8.
constexpr std::array<GuestAddr, 9> kL = {kSessionLegendLead,
                                         ui::kOptionHelpJoiner,
                                         kLegendSeparator,
                                         kLegendTrailer,
                                         0x8201738C,
                                         0x82017388,
                                         ranking::kViewLeftGlyph,
                                         0x82088784,
                                         ranking::kViewRightGlyph};
// Each list ends with L3 and puts L2 between its leading literals and its text, so lists can be
// appended one after another without further joining.
constexpr auto kHelpOpening = std::to_array<HelpPiece>(
    {L(kL[0]), L(kL[1]), L(kL[2]), T(0x824CFA40 /* LookupTextBank4Map89 */), L(kL[3])});
constexpr auto kHelpChoose = std::to_array<HelpPiece>(
    {L(kL[4]), L(kL[2]), T(0x824CD038 /* LookupTextBank1Map53 */), L(kL[3])});
constexpr auto kHelpTeams = std::to_array<HelpPiece>(
    {L(kL[5]), L(kL[2]), T(0x824CFAE0 /* LookupTextBank4Map91 */), L(kL[3])});
constexpr auto kHelpSecondInMode3 = std::to_array<HelpPiece>(
    {L(kL[5]), L(kL[2]), T(0x824CF258 /* LookupTextBank4Map66 */), L(kL[3])});
constexpr auto kHelpSecond = std::to_array<HelpPiece>(
    {L(kL[6]), L(kL[7]), L(kL[8]), L(kL[2]), T(0x824CFA90 /* LookupTextBank4Map90 */), L(kL[3])});
// Pins the deduced sizes and the closing literal at compile time, so a piece dropped from these
// lists stops the build.
static_assert(kHelpOpening.size() == 5 && kHelpSecond.back().literal == kL[3]);

template <size_t N>
void AppendPieces(Guest g, GuestAddr s, const std::array<HelpPiece, N>& pieces) {
  for (const HelpPiece& p : pieces) {
    // The lookup is made anew for each piece on each call, so no text address is kept between
    // frames.
    const GuestAddr text = p.text ? LookupText(g, *p.text, 0) : p.literal;
    // A lookup that yields 0 is appended with length 0, which keeps Wcslen from reading at address
    // 0.
    stl::WString::Append(g, s, text, text ? crt::Wcslen(g, text) : 0);
  }
}

// Selects what follows the opening: kShort adds nothing, kSecondSelection adds the second body,
// and kSelection adds the choose pieces, perhaps the teams pieces, and then the second body as
// well.
enum class HelpBody : uint8_t { kShort, kSecondSelection, kSelection };

void AppendSecondBody(Guest g, GuestAddr s) {
  if (GS(g).gameMode == 3) {
    AppendPieces(g, s, kHelpSecondInMode3);
  } else {
    AppendPieces(g, s, kHelpSecond);
  }
}

// Builds the whole line in a local string on each draw, writes it into captionA and then draws the
// countdown. The text only becomes visible because Scene7::Draw registers captionA after the phase
// has run.
void DrawHelpLine(Guest g, GuestAddr scene, HelpBody body) {
  const uint32_t shown = rex::CallVirtual<uint32_t>(g, AddrOf(scene, &Scene7::spritePair),
                                                    UiSpritePair::kSlotIsOffScreen);
  // A zero answer from the sprite pair skips the session countdown too, since that is called from
  // the end of this function.
  if (shown == 0) return;
  const float one = K(g, addr::kCoordHigh);
  stl::LocalString<stl::WString> line(g);
  AppendPieces(g, line.addr(), kHelpOpening);
  if (body == HelpBody::kSelection) {
    AppendPieces(g, line.addr(), kHelpChoose);
    // The teams pieces need both game mode 1 and a session service outside state 6.
    if (GS(g).gameMode == 1 && !SessionServiceIsState6(g)) {
      AppendPieces(g, line.addr(), kHelpTeams);
    }
  }
  // This runs for both selection bodies; it is the only part that kSecondSelection adds to the
  // opening.
  if (body != HelpBody::kShort) AppendSecondBody(g, line.addr());
  TextPen pen(g);
  pen.Colour({one, one, one, one});
  pen.Draw(AddrOf(scene, &Scene7::captionA), K(g, 0x82088324), K(g, 0x8292146C), line.data(), 6);
  Scene7::DrawSessionCountdown(g, scene);
}

constexpr uint32_t kCountdownPlacement = 5;
constexpr GuestAddr kCountdownFormat = 0x82088750;
constexpr const TextGetter& kCountdownLabel = TextGetterAt(0x824CF4C0);  // LookupTextBank4Map73

}  // namespace

// Draws the parts common to all phases first, then what the current phase adds. A phase other than
// 1, 2 or 3 shows just the common parts.
void Scene7::Draw(Guest g, GuestAddr scene) {
  DrawGraphic(g, SceneQuad(scene, 0));
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene7::spritePair), UiSpritePair::kSlotDraw);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene7::profilePages), Widget::kSlotDraw);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene7::optionsMenu), Widget::kSlotDraw);
  switch (g.ref<Scene7>(scene).phase) {
    case 1:
      DrawSelectionPhase(g, scene);
      break;
    case 2:
      DrawSecondSelectionPhase(g, scene);
      break;
    case 3:
      DrawAllReadyPhase(g, scene);
      break;
    default:
      break;
  }
  // The captions are registered last because the phase methods fill them with the help line and
  // the countdown; registering them before the switch would miss this frame's text.
  RegisterQuadListIfAny(g, AddrOf(scene, &Scene7::captionA));
  RegisterQuadListIfAny(g, AddrOf(scene, &Scene7::captionB));
}

void Scene7::DrawSelectionPhase(Guest g, GuestAddr scene) {
  // Quads 17 and 34 belong to the random choice, which modes 2 and 3 do not offer.
  for (uint32_t i = 1; i < kQuads; ++i) {
    // Starting at 1 leaves out quad 0, which Draw has already drawn beneath the sprite pair and
    // the menus.
    if ((i == 17 || i == 34) && ModeWithoutRandomCell(g)) continue;
    DrawGraphic(g, SceneQuad(scene, i));
  }
  for (uint32_t i = 0; i < kSlots; ++i) {
    const GuestAddr panel = g.ref<Scene7>(scene).panels[i];
    // A slot without a panel holds 0 and must be passed over, as the virtual call reads the
    // object's table.
    if (panel) rex::CallVirtual<void>(g, panel, SelectionPanel::kSlotDraw);
  }
  for (uint32_t i = 0; i < kFighterIds; ++i) {
    const GuestAddr cell = g.ref<Scene7>(scene).cells[i];
    if (cell) rex::CallVirtual<void>(g, cell, FighterGridCell::kSlotDraw);
  }
  // Comes after the panels and cells; the text itself is put on the draw list later, by Draw.
  DrawHelpLine(g, scene, HelpBody::kSelection);
}

// This phase draws neither scene quads 1 and up nor the fighter grid, just the panels and their
// help line.
void Scene7::DrawSecondSelectionPhase(Guest g, GuestAddr scene) {
  for (uint32_t i = 0; i < kSlots; ++i) {
    const GuestAddr panel = g.ref<Scene7>(scene).panels[i];
    if (panel) rex::CallVirtual<void>(g, panel, SelectionPanel::kSlotDraw);
  }
  DrawHelpLine(g, scene, HelpBody::kSecondSelection);
}

void Scene7::DrawAllReadyPhase(Guest g, GuestAddr scene) {
  // The banner pointer may be 0, in which case the help line is still drawn.
  if (const GuestAddr banner = g.ref<Scene7>(scene).banner) {
    rex::CallVirtual<void>(g, banner, ReadyBanner::kSlotDisplay);
  }
  DrawHelpLine(g, scene, HelpBody::kShort);
}

// Draws a minutes and seconds clock with its label to the left, and does nothing unless the
// session service is in state 6. The digits go into captionB and the label into captionA, which
// also carries the help line.
void Scene7::DrawSessionCountdown(Guest g, GuestAddr scene) {
  if (!SessionServiceIsState6(g)) return;
  const float one = K(g, addr::kCoordHigh), half = K(g, addr::kHalf);
  TextPen pen(g);
  pen.Colour({half, half, one, one});
  float x = K(g, addr::kFloat8200B64C);
  const float y = K(g, 0x8292146C);
  // Whole seconds, rounded up.
  const int32_t f = g.ref<Scene7>(scene).countdownB.count;
  // The count runs at 60 to the second, and both numbers come from the same rounded-up count so
  // that they agree. A count of 61 gives 120 / 60 = 2 seconds; 3541 gives 60 seconds and 3600 /
  // 3600 = 1 minute, shown as 1 and 60 - 60 = 0 rather than 0 and 60.
  const int32_t seconds = (f + 59) / 60, minutes = (f + 59) / 3600;
  stl::LocalString<stl::WString> digits(g);
  stl::WString::AppendText(g, digits.addr(), kL[0]);
  FormatWideString(g, digits.addr(), kCountdownFormat, minutes, seconds - 60 * minutes);
  const GuestAddr b = AddrOf(scene, &Scene7::captionB);
  pen.Draw(b, x, y, digits.data(), kCountdownPlacement);
  // Moves the anchor left by the measured width of the digits, so the label keeps clear of them
  // however wide they are. The digits must be formatted before this point.
  x = SubS(x, GetTextWidth(g, b, digits.data()));
  stl::LocalString<stl::WString> label(g);
  stl::WString::AppendText(g, label.addr(), kL[0]);
  stl::WString::AppendText(g, label.addr(), LookupText(g, kCountdownLabel, 0));
  pen.Draw(AddrOf(scene, &Scene7::captionA), x, y, label.data(), kCountdownPlacement);
}

// Turns a player slot into a pad index: the local player's user word in session state 6, the
// player setup's pad otherwise. A negative slot gives -1, which PadBit turns into no bit and which
// matches no marker in the banner.
int32_t GetSlotPadIndex(Guest g, GuestAddr, int32_t slot) {
  if (slot < 0) return -1;
  if (SessionServiceIsState6(g)) return int32_t(GetLocalPlayerUserWord(g, uint32_t(slot)));
  return PlayerSetup::GetPad(g, GetPlayerSetup(g), slot);
}

// Rebuilds from zero the mask of pads whose panel stands on this cell, then tints the picture and
// updates the markers. Draw reads the mask, so it shows the cursors as of the last Update.
void FighterGridCell::Update(Guest g, GuestAddr cell) {
  g.ref<FighterGridCell>(cell).cursorMask = 0;
  const GuestAddr scene = g.ref<FighterGridCell>(cell).scene;
  // With option1 at 1 the panels' own fighter ids are not used for the cursors: a panel whose
  // takePart is 0 marks the random cell, and the others mark the kNoFighterId cell.
  const bool rule = GS(g).profile.option1 == 1;
  const int32_t id = g.ref<FighterGridCell>(cell).fighterId;
  for (uint32_t i = 0; i < Scene7::kSlots; ++i) {
    const GuestAddr panel = g.ref<Scene7>(scene).panels[i];
    if (!panel) continue;
    const SelectionPanel& p = g.ref<SelectionPanel>(panel);
    // A panel that no pad drives leaves no cursor on the grid.
    if (p.drivingPad == -1) continue;
    const int32_t on =
        rule ? (p.takePart == 0 ? kRandomFighterId : kNoFighterId) : int32_t(p.fighterId);
    if (on != id) continue;
    const int32_t pad = GetSlotPadIndex(g, scene, p.drivingPad);
    FighterGridCell& c = g.ref<FighterGridCell>(cell);
    // Bits are combined because several panels can stand on one cell; pads 0 and 2 together give
    // mask 5.
    c.cursorMask = c.cursorMask | PadBit(pad);
  }
  // Only real fighter ids index the tint data; the random and none cells keep the colours they
  // have.
  if (id != kRandomFighterId && id != kNoFighterId && id >= 0 && id < int32_t(kFighterIds)) {
    const GuestAddr tint = FighterTint(g, id);
    // A single float is read and used for all three channels, so the picture is darkened or
    // lightened without a change of hue.
    const float v = K(g, tint);
    Set3Floats(g, AddrOf(AddrOf(cell, &FighterGridCell::picture), &GraphicsObject::colourA), v, v,
               v);
  }
  // Markers are updated whether or not they are shown.
  for (uint32_t k = 0; k < kMarkers; ++k) {
    rex::CallVirtual<void>(g, Marker(AddrOf(cell, &FighterGridCell::markers), k),
                           CursorMarker::kSlotUpdate);
  }
}

void FighterGridCell::Draw(Guest g, GuestAddr cell) {
  if (g.ref<FighterGridCell>(cell).fighterId == kNoFighterId && ModeWithoutRandomCell(g)) return;
  DrawGraphic(g, AddrOf(cell, &FighterGridCell::frame));
  DrawGraphic(g, AddrOf(cell, &FighterGridCell::picture));
  // Visibility is cleared first, so a marker whose pad has moved to another cell does not stay lit
  // here.
  for (uint32_t k = 0; k < kMarkers; ++k) g.ref<FighterGridCell>(cell).markers[k].visible = 0;
  const uint32_t mask = g.ref<FighterGridCell>(cell).cursorMask;
  for (uint32_t k = 0; k < kMarkers; ++k) {
    // Bit k belongs to marker k, the pad numbering that Update used; mask bits from kMarkers
    // upwards have no marker and are ignored.
    if ((mask >> k) & 1) g.ref<FighterGridCell>(cell).markers[k].visible = 1;
  }
  for (uint32_t k = 0; k < kMarkers; ++k) {
    rex::CallVirtual<void>(g, Marker(AddrOf(cell, &FighterGridCell::markers), k),
                           CursorMarker::kSlotDraw);
  }
}

namespace {

// The banner's buttons on the controlling player's pressed word.
constexpr uint32_t kRowUp = 0x11, kRowDown = 0x22, kRowBits = kRowUp | kRowDown;
// Row bits make 0x33 and value bits 0xCC, so the two groups share no bit and one press can be
// tested against each separately.
constexpr uint32_t kValueDown = 0x44, kValueUp = 0x88, kValueBits = kValueDown | kValueUp;
constexpr uint32_t kResetBits = 0x30000;
// These values are accepted without a look at the music track list. The reset value 23 is one of
// them, so a reset cannot land on a refused option.
constexpr int32_t kAlwaysAllowedOptions[] = {23, 24};
constexpr int8_t kResetMatchOption = 23;
constexpr int32_t kMoveSound = 0;

// The byte edited and the byte shown both come through here, so in session state 6 the banner
// works on the player setup and otherwise on the settings.
GuestAddr MatchOptionByte(Guest g) {
  return SessionServiceIsState6(g) ? AddrOf(GetPlayerSetup(g), &PlayerSetup::matchOption)
                                   : AddrOf(GetSettings(g), &Settings::matchOption);
}

// One step of a value through 0..count-1, round at both ends; a value outside the range steps
// into it (above the top to 0, below 0 to the top).
int32_t StepRound(int32_t v, bool up, int32_t count) {
  // With a count of 2, as for the banner's rows, both directions lead to the other row: 1 + 1 = 2
  // becomes 0, and 0 - 1 becomes 1.
  v += up ? 1 : -1;
  if (v >= count) return 0;
  if (v < 0) return count - 1;
  return v;
}

void EditArena(Guest g, GuestAddr banner, uint32_t pressed) {
  const GuestAddr option = GetArenaOptionByte(g);
  // The byte is read as signed, so 0xFF counts as -1; from there a step up gives 0 and a step down
  // gives the last arena.
  const int8_t old = int8_t(g.u8(option));
  int8_t v = old;
  if (pressed & kValueBits) {
    v = int8_t(StepRound(v, (pressed & kValueUp) != 0, int32_t(ReadyBanner::kArenaValues)));
  }
  // Tested after the step, so a reset overrules a left or right press in the same frame.
  if (pressed & kResetBits) v = int8_t(ReadyBanner::kRandomArena);
  g.set_u8(option, uint8_t(v));
  // The byte is written back on each call, but the sound and the new preview come only when the
  // value differs, so resetting an arena that is already random is silent.
  if (v != old) {
    RequestSoundById(g, kMoveSound, 0);
    ReadyBanner::ShowArenaPreview(g, banner, 1);
  }
}

// Steps like EditArena but passes over options that are not allowed, and touches no preview.
void EditMatchOption(Guest g, uint32_t pressed) {
  const GuestAddr option = MatchOptionByte(g);
  const int8_t old = int8_t(g.u8(option));
  int8_t v = old;
  if (pressed & kValueBits) {
    const bool up = (pressed & kValueUp) != 0;
    // The limit on tries ends the search after one full round. From a value in range, a round
    // without an allowed option comes back to the starting value, so nothing changes and no sound
    // plays.
    for (uint32_t tries = 0; tries < ReadyBanner::kMatchOptionValues; ++tries) {
      v = int8_t(StepRound(v, up, int32_t(ReadyBanner::kMatchOptionValues)));
      if (IsSecondOptionAllowed(g, 0, v)) break;
    }
  }
  if (pressed & kResetBits) v = kResetMatchOption;
  g.set_u8(option, uint8_t(v));
  if (v != old) RequestSoundById(g, kMoveSound, 0);
}

}  // namespace

// Beyond the fixed values, an option is allowed when its number appears in the music track id
// list, which holds signed 16-bit ids two bytes apart. The list is scanned from the start on each
// call.
uint32_t IsSecondOptionAllowed(Guest g, uint32_t, int32_t value) {
  for (const int32_t always : kAlwaysAllowedOptions) {
    if (value == always) return 1;
  }
  const int32_t count = int32_t(g.u32(kMusicTrackCount));
  for (int32_t i = 0; i < count; ++i) {
    if (int16_t(g.u16(kMusicTrackIds + 2 * uint32_t(i))) == value) return 1;
  }
  return 0;
}

uint32_t ReadyBanner::GetControllingPlayerPressed(Guest g, GuestAddr banner) {
  return Scene7::GetControllingPlayerPressed(g, g.ref<ReadyBanner>(banner).scene);
}

void ReadyBanner::Update(Guest g, GuestAddr banner) {
  // Must come first: the current state and its changed flag, read below, are settled by this
  // commit.
  StateLatchCommit(g, AddrOf(banner, &ReadyBanner::state));
  if (g.ref<ReadyBanner>(banner).state.current == 1) {
    // The first update in state 1 sets up the preview and collapses the highlight and does not
    // read the buttons, so the press that opened the banner cannot also edit an option.
    if (g.ref<ReadyBanner>(banner).state.changed) {
      ShowArenaPreview(g, banner, g.ref<ReadyBanner>(banner).selectedRow == 0 ? 1 : 0);
      const float zero = K(g, addr::kCoordLow);
      g.ref<ReadyBanner>(banner).slide = zero;
      UiSpriteTriple::SetBarScaleY(g, AddrOf(banner, &ReadyBanner::highlight), zero);
    } else {
      const uint32_t pressed = GetControllingPlayerPressed(g, banner);
      // A row move takes precedence: a left or right press in the same frame is not applied to
      // either row.
      if (pressed & kRowBits) {
        const int32_t row =
            StepRound(g.ref<ReadyBanner>(banner).selectedRow, (pressed & kRowDown) != 0, 2);
        g.ref<ReadyBanner>(banner).selectedRow = row;
        RequestSoundById(g, kMoveSound, 0);
        // Row 0 is the arena row, so the preview is asked for with 1 there and with 0 on the match
        // option row.
        ShowArenaPreview(g, banner, row == 0 ? 1 : 0);
      } else if (g.ref<ReadyBanner>(banner).selectedRow == 0) {
        EditArena(g, banner, pressed);
      } else if (g.ref<ReadyBanner>(banner).selectedRow == 1) {
        EditMatchOption(g, pressed);
      }
    }
  }
  for (uint32_t k = 0; k < kMarkers; ++k) {
    rex::CallVirtual<void>(g, Marker(AddrOf(banner, &ReadyBanner::markers), k),
                           CursorMarker::kSlotUpdate);
  }
  // Runs in every state of the banner. The value falls by a fixed step and jumps back to the high
  // constant once it drops below the limit; Display uses it as the alpha of the side marks, which
  // makes them fade out again and again.
  const float slide = SubS(g.ref<ReadyBanner>(banner).slide, K(g, kSweepStep));
  g.ref<ReadyBanner>(banner).slide = slide < K(g, 0x82000DC0) ? K(g, addr::kCoordHigh) : slide;
  rex::CallVirtual<void>(g, AddrOf(banner, &ReadyBanner::highlight),
                         UiSpriteTriple::kSlotStepAnimation);
}

namespace {

// The banner's two rows: the caption, the names of the option's values, the option byte, the
// row's height and the offsets of its side marks.
struct BannerRow {
  const TextGetter* caption;  // a first-entry getter
  const TextGetter* names;    // by option value
  // A function and not an address, because the byte's place depends on the session state at the
  // time of the draw.
  GuestAddr (*option)(Guest g);
  GuestAddr y;
  // A member pointer lets one drawing loop reach a different pair of offsets for each row.
  be<float> (ReadyBanner::*marks)[2];
};
// clang-format off
constexpr auto kBannerRows = std::to_array<BannerRow>({
    {&TextGetterAt(0x824CBC30) /* LookupTextBank0Map76 */, &TextGetterAt(0x824CD980) /* LookupTextBank2Map3 */, &GetArenaOptionByte, 0x82013264,
     &ReadyBanner::arenaMarks},
    {&TextGetterAt(0x824CBC80) /* LookupTextBank0Map77 */, &TextGetterAt(0x824CD9D8) /* LookupTextBank2Map4 */, &MatchOptionByte, kBannerSecondRowDrop,
     &ReadyBanner::optionMarks},
});
// clang-format on

// The name of an option value; a value outside the names' map has the empty text.
GuestAddr OptionName(Guest g, const TextGetter& names, int32_t value, GuestAddr empty) {
  // The range check comes before the lookup, so an option byte of 0xFF, read as -1, yields the
  // empty text and not a read before the map.
  const int32_t count = g.ref<TextMapRecord>(names.record).count;
  return value >= 0 && value < count ? LookupText(g, names, value) : empty;
}

}  // namespace

void ReadyBanner::Display(Guest g, GuestAddr banner) {
  // A banner that is not shown also leaves its markers' visibility as it was.
  if (!g.ref<ReadyBanner>(banner).shown) return;
  // 2. The controlling pad's marker.
  const int32_t slot = Scene7::GetControllingPlayer(g, g.ref<ReadyBanner>(banner).scene);
  bool any = false;
  for (uint32_t k = 0; k < kMarkers; ++k) {
    // At most one marker lights up, and none when the controlling slot is negative, since -1
    // equals no k.
    const int32_t pad = GetSlotPadIndex(g, 0, slot);
    const uint8_t visible = int32_t(k) == pad ? 1 : 0;
    g.ref<ReadyBanner>(banner).markers[k].visible = visible;
    any = any || visible;
  }
  // 3..5. The plate, the preview and (with a marker) the corner; the tint; the markers.
  for (uint32_t q = 0; q < 3; ++q) {
    // The third quad is left out when no marker was lit by the loop above, which must therefore
    // run first.
    if (q == 2 && !any) continue;
    DrawGraphic(g, AddrOf(banner, &ReadyBanner::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * q);
  }
  const GuestAddr sprite = AddrOf(banner, &ReadyBanner::sprite);
  // The sprite's vertices are built before it is registered for drawing.
  rex::CallVirtual<void>(g, sprite, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, sprite);
  for (uint32_t k = 0; k < kMarkers; ++k) {
    rex::CallVirtual<void>(g, Marker(AddrOf(banner, &ReadyBanner::markers), k),
                           CursorMarker::kSlotDraw);
  }
  // 6..8. The two rows, the selected one tinted and under the highlight.
  const float one = K(g, addr::kCoordHigh);
  const GuestAddr text = AddrOf(banner, &ReadyBanner::caption);
  const GuestAddr highlight = AddrOf(banner, &ReadyBanner::highlight);
  const char16_t nothing[] = {0};
  const dialog::StackLiteral empty(g, nothing);
  TextPen pen(g);
  for (uint32_t r = 0; r < kBannerRows.size(); ++r) {
    const BannerRow& row = kBannerRows[r];
    const ReadyBanner& b = g.ref<ReadyBanner>(banner);
    const float x = b.position.x, y = AddS(b.position.y, K(g, row.y));
    const int32_t value = int8_t(g.u8(row.option(g)));
    Rgba colour{one, one, one, one};
    const float caption_x = SubS(x, K(g, kBannerCaptionBack));
    // The highlight is moved here and drawn after the loop, so it lands on the row that is
    // selected in this frame.
    if (b.selectedRow == int32_t(r)) {
      colour = {K(g, addr::kDialogHighlightRed), K(g, kDialogHighlightGreen),
                K(g, kDialogHighlightGreen), one};
      UiSpriteTriple::SetBarPosition(g, highlight, x, y);
    }
    pen.Colour(colour);
    pen.Draw(text, caption_x, y, LookupText(g, *row.caption, 0), 4);
    const float name_x = AddS(x, K(g, 0x820183D4));
    pen.Draw(text, name_x, y, OptionName(g, *row.names, value, empty.addr()), 6);
    // Only the alpha changes, after the caption and name were drawn at full strength, so the side
    // marks pulse in the row's own colour.
    colour.a = g.ref<ReadyBanner>(banner).slide;
    pen.Colour(colour);
    const auto& marks = g.ref<ReadyBanner>(banner).*row.marks;
    pen.Draw(text, AddS(name_x, marks[0]), y, ui::kLeftMarkerText, 5);
    pen.Draw(text, AddS(name_x, marks[1]), y, ui::kRightMarkerText, 4);
  }
  // Both rows write into the same caption object, so it is registered once, after the loop.
  RegisterQuadListIfAny(g, text);
  rex::CallVirtual<void>(g, highlight, UiSpriteTriple::kSlotDraw);
}

}  // namespace qf
