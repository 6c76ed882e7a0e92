// Scene 7, the fighter selection screen before a match: up to twelve player slots, each with an
// input listener, a SelectionPanel and cursors on a grid of 47 fighter choices, after a rules page
// that sets up the match's profile. The panels, grid cells and ready banner are built by the
// loading state and deleted by the destructor, where each panel writes its player's choices into
// the slot's choice record and GameState. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/save_blocks.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/sprite_triple.h"
#include "ui/panels/lobby_option_menus.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The screen's container file: its name, the fighters' graphic records and the entries of the
// nine graphics unpacked at once.
inline constexpr GuestAddr kSelectionContainerName = 0x82088A0C;
inline constexpr GuestAddr kFighterGraphics = 0x820887D8;
inline constexpr GuestAddr kDirectGraphics = 0x820887B0;
// The cursor spark's drift component B (A is the overlay panels' extra height).
inline constexpr GuestAddr kCursorDriftB = 0x820141EC;
// One 8-byte record per fighter id 0..46: {s32 kind, s32 variant}; the kinds of ids 45 and 46 name
// the random and the empty choice.
inline constexpr GuestAddr kFighterTable = 0x820883C8;
inline constexpr uint32_t kFighterIds = 47;
inline constexpr int32_t kRandomFighterId = 45, kNoFighterId = 46;

struct FighterTableRecord {
  be<int32_t> kind;
  be<int32_t> variant;
};
static_assert(sizeof(FighterTableRecord) == 8);

// The shape of the fighter grid: for each fighter id 0..46, the id reached with each direction.
inline constexpr GuestAddr kFighterNavigationTable = 0x82088540;
struct FighterNavigationEntry {
  enum Direction : uint32_t { kLeft, kRight, kUp, kDown, kDirections };
  be<int16_t> neighbour[kDirections];  // by Direction
};
static_assert(sizeof(FighterNavigationEntry) == 8);

// The second plate's and the label plate's offsets from the panel (x, then y), by view (the
// choosing view first), and the word holding the label text's address.
inline constexpr GuestAddr kSecondPlateOffsets[2] = {0x82921494, 0x8292149C};
inline constexpr GuestAddr kLabelPlateOffsets[2] = {0x829CCEE0, 0x829CCEE8};
inline constexpr GuestAddr kLabelTextWord = 0x82921468;

// The ready banner's place, how far its rows' captions start left of it, and the second row's
// drop below it (also the corner's lift above it).
inline constexpr GuestAddr kBannerX = 0x829214AC, kBannerY = 0x829214B0;
inline constexpr GuestAddr kBannerCaptionBack = 0x820886E8;
inline constexpr GuestAddr kBannerSecondRowDrop = 0x820886E4;

// A controller's cursor: a corner, its glow and a drifting spark, lit while the pad's cursor rests
// on the owner. Panels, grid cells and the banner each own four, one per pad 0..3.
struct CursorMarker {
  static constexpr GuestAddr kVTable = 0x820886EC;
  be<uint32_t> vtable;
  be<int32_t> pad;              // +4: 0..3; any other value is drawn as pad 0
  Vec2 position;                // +8: copied into every quad by Setup
  Vec2 scale;                   // +16: the owner's, set right after Setup
  Vec2 drift;                   // +24: quad 2's drift direction, by pad
  be<float> fade;               // +32
  TimedCallbackSlot countdown;  // +36
  uint8_t visible;              // +52: written by the owner every frame
  uint8_t pad53[3];
  GraphicsObjectQuad quads[3];  // +56, +280, +504

  static constexpr uint32_t kSlotUpdate = 0, kSlotDraw = 1;
  static constexpr int32_t kFadeFrames = 40;

  static void Construct(Guest g, GuestAddr marker);
  // x and y come in f1 and f2, the pad in r7; r5 and r6 are not read.
  static void Setup(Guest g, GuestAddr marker, GuestAddr scene, float x, float y, int32_t pad);
  // Runs the countdown, restarting it at 40, and fades from one towards zero over it, shown or
  // not.
  static void Update(Guest g, GuestAddr marker);
  // Places and registers the three quads while the owner shows the marker.
  static void Draw(Guest g, GuestAddr marker);
};
static_assert(offsetof(CursorMarker, pad) == 4);
static_assert(offsetof(CursorMarker, scale) == 16);
static_assert(offsetof(CursorMarker, drift) == 24);
static_assert(offsetof(CursorMarker, fade) == 32);
static_assert(offsetof(CursorMarker, countdown) == 36);
static_assert(offsetof(CursorMarker, visible) == 52);
static_assert(offsetof(CursorMarker, quads) == 56);
static_assert(sizeof(CursorMarker) == 728);
inline constexpr rex::SlotRow kCursorMarkerSlots[] = {
    QF_SLOT(CursorMarker::kSlotUpdate, CursorMarker::Update),
    QF_SLOT(CursorMarker::kSlotDraw, CursorMarker::Draw),
};
inline constexpr rex::ClassTable kCursorMarkerClass{
    .name = "CursorMarker", .image = CursorMarker::kVTable, .rows = kCursorMarkerSlots};

struct SelectionPanel {
  static constexpr GuestAddr kVTable = 0x820886B8;
  static constexpr uint32_t kQuads = 20, kMarkers = 4;
  be<uint32_t> vtable;
  be<uint32_t> scene;        // +4: the owning Scene7
  be<float> x, y;            // +8
  be<int32_t> slot;          // +16: the player slot 0..11
  be<int32_t> fighterId;     // +20: under the cursor, 0..46
  be<int32_t> levelOffset;   // +24
  be<int32_t> secondChoice;  // +28: 0..11, 12 random (not the match's second option)
  be<int32_t> colourChoice;  // +32: 0..11, 12 random
  uint8_t takePart;          // +36
  uint8_t pad37[3];
  be<int32_t> resolvedFighterId;    // +40
  be<int32_t> resolvedLevelOffset;  // +44
  // +48: the resolved second choice; its low 16 bits are committed to GameState +1080.
  be<int32_t> resolvedSecondChoice;
  be<int32_t> colourIndex;   // +52: resolved, 0..11
  uint8_t resolvedTakePart;  // +56
  uint8_t pad57[3];
  be<int32_t> statMode;   // +60: 0..2
  uint8_t variantToggle;  // +64
  uint8_t noPad;          // +65
  uint8_t active;         // +66: set with each request of panel state 1 or 3
  uint8_t pad67;
  StateLatch state;  // +68: the panel state 0..5 (pending +70)
  uint8_t pad78[2];
  be<int32_t> settingsRow;  // +80: 0..2
  be<int32_t> statRow;      // +84: 0 the stat mode, 1..6 the stats
  uint8_t byte88;           // +88: cleared with each request of a panel state
  uint8_t pad89[3];
  be<int32_t> drivingPad;            // +92: the pad driving the panel, -1 none
  be<float> sweep;                   // +96
  Vec4 tint;                         // +100
  TimedCallbackSlot countdown;       // +116
  be<int32_t> colourPhase;           // +132: 0..11
  be<float> labelWidth;              // +136: the widest of the three stat-mode captions
  be<int32_t> pointsPool;            // +140: the points not placed by hand yet
  be<int32_t> pointsTotal;           // +144: the level
  uint8_t statRows[4][6];            // +148: base, by hand (+154), even (+160), random (+166)
  be<float> plateWidths[3];          // +172: the middle widths of the name, second and label plates
  GraphicsObjectQuad quads[kQuads];  // +184
  GraphicsObjectRotatedQuad readyMark;  // +4664
  CursorMarker markers[kMarkers];       // +4908
  TextObject texts[4];                  // +7820: labels, values, player name, fighter name
  UiSpriteTriple highlight;             // +8572
  be<int32_t> viewWord;                 // +9016
  uint8_t anyCursor;                    // +9020
  uint8_t pad9021[3];

  static constexpr uint32_t kPanelsPerRow = 6;
  static constexpr uint32_t kPortraitQuad = 1, kSwatchQuad = 3, kSwatchArrowQuads[2] = {4, 5},
                            kFirstPlateQuad = 8, kColourQuad = 17;
  enum Text : uint32_t { kLabelText, kValueText, kNameText, kFighterNameText };
  enum StatRow : uint32_t { kBaseStats, kHandPoints, kEvenPoints, kRandomPoints };
  enum PanelState : int16_t {
    kIdle,
    kChooseFighter,
    kFighterSettings,
    kStatPoints,
    kHold,
    kInactive,
    kPanelStates
  };
  enum StatMode : int32_t { kEvenStats, kRandomStats, kHandStats, kStatModes };
  static constexpr uint32_t kSlotUpdate = 0, kSlotDraw = 1;

  // Builds every member, restores the slot's choices from its record, places the panel and lays
  // out its quads, plates, swatch, markers and highlight. `index` is the player slot.
  static GuestAddr Construct(Guest g, GuestAddr panel, GuestAddr scene, int32_t index);
  // Writes the panel's choices into its slot's record and GameState, then destroys its members.
  static void Destruct(Guest g, GuestAddr panel);
  // The portrait of the fighter the panel shows (the resolved one in the resolved view), tinted
  // by whether that fighter may be chosen.
  static void ApplyFighterPortrait(Guest g, GuestAddr panel);
  // The pending state, with the active and first bytes of states 1 and 3 (whose portrait follows)
  // and the active byte cleared for states 0 and 5.
  static void RequestState(Guest g, GuestAddr panel, int16_t state);
  // Once all players are done: the open and random choices made definite in +40..+56.
  static void ResolveRandomChoices(Guest g, GuestAddr panel);
  static uint32_t UsesRandomLevel(Guest g, GuestAddr panel);
  // The fighter under the cursor is not unlocked, or not enabled by the match's profile.
  static uint8_t IsFighterLocked(Guest g, GuestAddr panel);
  static uint8_t HasSessionMark(Guest g, GuestAddr panel);
  // The variant toggle when the label plate shows, else 0.
  static uint8_t GetLabelFlag(Guest g, GuestAddr panel);
  static void DrawSessionMark(Guest g, GuestAddr panel);
  static void DrawLabelText(Guest g, GuestAddr panel);

  // Slot 1: places and registers the quads, the ready mark and the driving pad's marker, and
  // queues the names and every text row of the current view.
  static void Draw(Guest g, GuestAddr panel);
  // The choosing view's setting rows: the level (whose offset is pulled into the fighter's range
  // here), the second choice and the colour, with arrows while the settings are edited.
  static void DrawLevelLabel(Guest g, GuestAddr panel);
  static void DrawSecondChoiceLabel(Guest g, GuestAddr panel);
  static void DrawColourLabel(Guest g, GuestAddr panel);
  // The resolved view's details: the fighter's name, the stat mode and the stat table.
  static void DrawResolvedDetails(Guest g, GuestAddr panel);

  // Slot 0: the state machine until a handler ends the frame, then the markers, the sweep, the
  // highlight and the colour cycle.
  static void Update(Guest g, GuestAddr panel);
  static uint32_t RunState(Guest g, GuestAddr panel);
  // The pressed word of the driving pad slot; 0 with none, or when the slot has lost its pad.
  static uint32_t GetPressedButtons(Guest g, GuestAddr panel);
  // 0 when Y toggled the variant this frame, else 1.
  static uint32_t HandleVariantToggle(Guest g, GuestAddr panel);
  // Panel state 1: the cursor over the grid (or the take-part choice under the random-fighter
  // rule); X opens state 2.
  static uint32_t ChooseFighterState(Guest g, GuestAddr panel);
  // Panel state 2: level offset, second choice and colour rows.
  static uint32_t FighterSettingsState(Guest g, GuestAddr panel);
  static void PlaceSettingsCursor(Guest g, GuestAddr panel);
  // Panel state 3: the stat mode and the stat points of the resolved fighter.
  static uint32_t StatPointsState(Guest g, GuestAddr panel);
  // One stat's hand-placed points (the byte at `points`) from the pad, against its base and cap.
  static void AdjustStatPoints(Guest g, GuestAddr panel, GuestAddr points, uint8_t base,
                               uint8_t max);
  static void DealStatPointsRandomly(Guest g, GuestAddr panel);
  static void DealStatPointsEvenly(Guest g, GuestAddr panel);
  static void PlaceStatCursor(Guest g, GuestAddr panel);
  // The slot has a pad, and in a session the session layer knows its local user.
  static uint32_t IsPlayerPresent(Guest g, GuestAddr panel);
  // The slot's name into the caller's wide string: the session's player name, else the pad's
  // signed-in user, else the default name of the pad.
  static void GetDisplayName(Guest g, GuestAddr panel, GuestAddr name);
  // Six panels a row; in the resolved view the first row sits lower.
  static void PlaceOnGrid(Guest g, GuestAddr panel);
  // The three plates (name, second, label) of caps and a middle as wide as the text, in the
  // slot's colour; a panel whose player is absent is left as it is.
  static void LayoutNamePlates(Guest g, GuestAddr panel);
  // The swatch in the slot's colour between its two arrows.
  static void LayoutColourSwatch(Guest g, GuestAddr panel);
  // The slot's colour row of kColourTable for a colour index, by the match's colour rule.
  static uint32_t SlotColourRow(Guest g, GuestAddr panel, int32_t index);
};
static_assert(offsetof(SelectionPanel, slot) == 16);
static_assert(offsetof(SelectionPanel, takePart) == 36);
static_assert(offsetof(SelectionPanel, resolvedFighterId) == 40);
static_assert(offsetof(SelectionPanel, resolvedSecondChoice) == 48);
static_assert(offsetof(SelectionPanel, colourIndex) == 52);
static_assert(offsetof(SelectionPanel, resolvedTakePart) == 56);
static_assert(offsetof(SelectionPanel, statMode) == 60);
static_assert(offsetof(SelectionPanel, active) == 66);
static_assert(offsetof(SelectionPanel, state) == 68);
static_assert(offsetof(SelectionPanel, byte88) == 88);
static_assert(offsetof(SelectionPanel, drivingPad) == 92);
static_assert(offsetof(SelectionPanel, settingsRow) == 80);
static_assert(offsetof(SelectionPanel, statRow) == 84);
static_assert(offsetof(SelectionPanel, sweep) == 96);
static_assert(offsetof(SelectionPanel, tint) == 100);
static_assert(offsetof(SelectionPanel, countdown) == 116);
static_assert(offsetof(SelectionPanel, colourPhase) == 132);
static_assert(offsetof(SelectionPanel, pointsPool) == 140);
static_assert(offsetof(SelectionPanel, pointsTotal) == 144);
static_assert(offsetof(SelectionPanel, statRows) == 148);
static_assert(offsetof(SelectionPanel, plateWidths) == 172);
static_assert(offsetof(SelectionPanel, quads) == 184);
static_assert(offsetof(SelectionPanel, readyMark) == 4664);
static_assert(offsetof(SelectionPanel, markers) == 4908);
static_assert(offsetof(SelectionPanel, texts) == 7820);
static_assert(offsetof(SelectionPanel, highlight) == 8572);
static_assert(offsetof(SelectionPanel, viewWord) == 9016);
static_assert(sizeof(SelectionPanel) == 9024);
inline constexpr rex::SlotRow kSelectionPanelSlots[] = {
    QF_SLOT(SelectionPanel::kSlotUpdate, SelectionPanel::Update),
    QF_SLOT(SelectionPanel::kSlotDraw, SelectionPanel::Draw),
};
inline constexpr rex::ClassTable kSelectionPanelClass{
    .name = "SelectionPanel", .image = SelectionPanel::kVTable, .rows = kSelectionPanelSlots};

struct FighterGridCell {
  static constexpr GuestAddr kVTable = 0x820886D0;
  static constexpr uint32_t kMarkers = 4;
  be<uint32_t> vtable;
  be<uint32_t> scene;              // +4
  be<int32_t> fighterId;           // +8: 0..46
  be<uint32_t> cursorMask;         // +12: the pads whose cursor is on the cell, refilled each frame
  GraphicsObjectQuad frame;        // +16
  GraphicsObjectQuad picture;      // +240: the fighter's icon
  CursorMarker markers[kMarkers];  // +464

  static constexpr uint32_t kSlotUpdate = 0, kSlotDraw = 1;

  static GuestAddr Construct(Guest g, GuestAddr cell, GuestAddr scene, int32_t fighter_id);
  static void Destruct(Guest g, GuestAddr cell);
  // Slot 0: the pads whose cursors are on the cell, the picture's tint by the fighter's
  // availability, the markers' countdowns.
  static void Update(Guest g, GuestAddr cell);
  // Slot 1: the two quads and the marker of every pad on the cell.
  static void Draw(Guest g, GuestAddr cell);
};
static_assert(offsetof(FighterGridCell, fighterId) == 8);
static_assert(offsetof(FighterGridCell, frame) == 16);
static_assert(offsetof(FighterGridCell, picture) == 240);
static_assert(offsetof(FighterGridCell, markers) == 464);
static_assert(sizeof(FighterGridCell) == 3376);
inline constexpr rex::SlotRow kFighterGridCellSlots[] = {
    QF_SLOT(FighterGridCell::kSlotUpdate, FighterGridCell::Update),
    QF_SLOT(FighterGridCell::kSlotDraw, FighterGridCell::Draw),
};
inline constexpr rex::ClassTable kFighterGridCellClass{
    .name = "FighterGridCell", .image = FighterGridCell::kVTable, .rows = kFighterGridCellSlots};

struct ReadyBanner {
  static constexpr GuestAddr kVTable = 0x820886D8;
  static constexpr uint32_t kMarkers = 4;
  static constexpr uint32_t kArenaValues = 23, kMatchOptionValues = 25;
  static constexpr int32_t kRandomArena = 22, kFirstPreviewEntry = 48;

  be<uint32_t> vtable;
  be<uint32_t> scene;  // +4
  Vec2 position;       // +8
  StateLatch state;    // +16 (pending +18)
  uint8_t pad26[2];
  be<int32_t> selectedRow;  // +28: 0 the arena, 1 the match option
  uint8_t shown;            // +32
  uint8_t pad33[3];
  be<float> slide;                 // +36: the side marks' alpha
  be<float> arenaMarks[2];         // +40: x offsets of the arena row's side marks, left and right
  be<float> optionMarks[2];        // +48: and of the match option row's
  GraphicsObjectQuad quads[3];     // +56: the plate, the arena preview, a corner piece
  be<uint32_t> arenaBlock;         // +728: GPU memory
  CursorMarker markers[kMarkers];  // +732
  TextObject caption;              // +3644
  QuadSpriteA sprite;              // +3832: the tint behind the banner
  UiSpriteTriple highlight;        // +3980: on the selected row

  static GuestAddr Construct(Guest g, GuestAddr banner, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr banner);
  // Unpacks the preview of the arena option into a new block and binds the preview quad to it;
  // the previous block is freed after the frame. The second argument is not read.
  static void ShowArenaPreview(Guest g, GuestAddr banner, uint32_t unused);

  static constexpr uint32_t kSlotUpdate = 0, kSlotDisplay = 1;
  // Slot 0: in state 1 the controlling player's rows and values, then the markers, the side
  // marks' fade and the highlight.
  static void Update(Guest g, GuestAddr banner);
  // Slot 1: while shown, the quads, the controlling pad's marker and the two option rows.
  static void Display(Guest g, GuestAddr banner);
  static uint32_t GetControllingPlayerPressed(Guest g, GuestAddr banner);
};
static_assert(offsetof(ReadyBanner, position) == 8);
static_assert(offsetof(ReadyBanner, selectedRow) == 28);
static_assert(offsetof(ReadyBanner, slide) == 36);
static_assert(offsetof(ReadyBanner, optionMarks) == 48);
static_assert(offsetof(ReadyBanner, state) == 16);
static_assert(offsetof(ReadyBanner, shown) == 32);
static_assert(offsetof(ReadyBanner, quads) == 56);
static_assert(offsetof(ReadyBanner, arenaBlock) == 728);
static_assert(offsetof(ReadyBanner, markers) == 732);
static_assert(offsetof(ReadyBanner, caption) == 3644);
static_assert(offsetof(ReadyBanner, sprite) == 3832);
static_assert(offsetof(ReadyBanner, highlight) == 3980);
static_assert(sizeof(ReadyBanner) == 4424);
inline constexpr rex::SlotRow kReadyBannerSlots[] = {
    QF_SLOT(ReadyBanner::kSlotUpdate, ReadyBanner::Update),
    QF_SLOT(ReadyBanner::kSlotDisplay, ReadyBanner::Display),
};
inline constexpr rex::ClassTable kReadyBannerClass{
    .name = "ReadyBanner", .image = ReadyBanner::kVTable, .rows = kReadyBannerSlots};

struct Scene7 {
  static constexpr GuestAddr kVTable = 0x82088F24;
  static constexpr uint32_t kSlots = 12, kQuads = 35, kFurtherBlocks = 9;
  enum State : int16_t {
    kResolveArena,
    kWaitWorkers,
    kLoadAndBuild,
    kSessionWait,
    kFadeIn,
    kRulesPage,
    kIntro,
    kSelectFighters,
    kSecondSelection,
    kAllReady,
    kOutro,
    kProfilePage,
    kFadeOut,
    kFinished,
    kStates
  };
  static constexpr uint32_t kResultStart = 1, kResultLeft = 2, kResultSessionLost = 3;

  Scene base;
  StateLatch state;  // +12: 0 to 13 (pending +14, previous +16, changed +18)
  uint8_t pad22[2];
  TimedCallbackSlot countdownA;                            // +24: states 6 and 10, 12 frames
  TimedCallbackSlot countdownB;                            // +40: state 9, 1800 frames in a session
  InputListener listeners[kSlots];                         // +56
  UiSpritePair spritePair;                                 // +2552
  alignas(4) uint8_t profilePages[kSystemDialogViewSize];  // +2920: the SystemDialogView
  PlayerListOptionsMenu optionsMenu;                       // +86080: the rules page in game mode 2
  TextObject captionA;                                     // +87816
  TextObject captionB;                                     // +88004
  be<uint32_t> word88192;
  be<uint32_t> panelCount;       // +88196: 2 in mode 2, 1 in mode 3, else 12
  be<int16_t> stateAfterFadeIn;  // +88200: 5, or 7
  uint8_t done[kSlots];          // +88202: per pad slot
  uint8_t pad88214[2];
  be<uint32_t> commonBlock;                    // +88216: GPU memory
  be<uint32_t> fighterBlocks[kFighterIds];     // +88220
  be<uint32_t> furtherBlocks[kFurtherBlocks];  // +88408
  GraphicsObjectQuad quads[kQuads];            // +88444
  be<uint32_t> panels[kSlots];                 // +96284: SelectionPanel, 0 none
  be<uint32_t> cells[kFighterIds];             // +96332: FighterGridCell, 0 none
  be<uint32_t> banner;                         // +96520: ReadyBanner, 0 none
  be<uint32_t> phase;                          // +96524: 1 state 7, 2 state 8, 3 all ready

  // `CreateScene7`: operator new of the scene, then the constructor; 0 without memory.
  // The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x825001E0, GuestAddr, Create);
  static GuestAddr Construct(Guest g, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The session check, the state machine, the members, the countdowns and the owned objects.
  static void Update(Guest g, GuestAddr scene);
  static uint32_t RunState(Guest g, GuestAddr scene);
  // The slot whose pad drives the scene's own pages: the first local user in the session's
  // state 1 during a session, else 0.
  static int32_t GetControllingPlayer(Guest g, GuestAddr scene);
  // That slot's listener's newly pressed word; 0 when the slot has no pad.
  static uint32_t GetControllingPlayerPressed(Guest g, GuestAddr scene);
  static uint32_t RulesPageState(Guest g, GuestAddr scene);
  // States 7 (every panel chooses its fighter) and 8 (every panel shares out its stat points):
  // the pads' panels, done and back, and the moment every present pad is done. 0 after
  // requesting a scene state, else 1.
  static uint32_t SelectFightersState(Guest g, GuestAddr scene);
  static uint32_t SecondSelectionState(Guest g, GuestAddr scene);
  // Game mode 1: at least two panels take part, and not all in one colour.
  static void EnsureTwoPlayers(Guest g, GuestAddr scene);
  static void EnsureTwoColours(Guest g, GuestAddr scene);
  // State 2: loads the screen's container and unpacks its graphics, then builds the fixed quads,
  // the panels, the grid cells and the banner. 1 while loading, 0 once state 3 is requested.
  static uint32_t LoadAndBuildState(Guest g, GuestAddr scene);

  // Slot 1: the background, the sprite pair, the pages and the menu, then what the phase shows.
  static void Draw(Guest g, GuestAddr scene);
  // Phase 1: the fixed quads, the panels and the grid; phase 2: the panels; phase 3: the banner;
  // each with its help line.
  static void DrawSelectionPhase(Guest g, GuestAddr scene);
  static void DrawSecondSelectionPhase(Guest g, GuestAddr scene);
  static void DrawAllReadyPhase(Guest g, GuestAddr scene);
  // The time countdown B leaves, in an online session only.
  static void DrawSessionCountdown(Guest g, GuestAddr scene);
};
static_assert(offsetof(Scene7, countdownA) == 24);
static_assert(offsetof(Scene7, countdownB) == 40);
static_assert(offsetof(Scene7, listeners) == 56);
static_assert(offsetof(Scene7, spritePair) == 2552);
static_assert(offsetof(Scene7, profilePages) == 2920);
static_assert(offsetof(Scene7, optionsMenu) == 86080);
static_assert(offsetof(Scene7, captionA) == 87816);
static_assert(offsetof(Scene7, captionB) == 88004);
static_assert(offsetof(Scene7, panelCount) == 88196);
static_assert(offsetof(Scene7, stateAfterFadeIn) == 88200);
static_assert(offsetof(Scene7, done) == 88202);
static_assert(offsetof(Scene7, commonBlock) == 88216);
static_assert(offsetof(Scene7, fighterBlocks) == 88220);
static_assert(offsetof(Scene7, furtherBlocks) == 88408);
static_assert(offsetof(Scene7, quads) == 88444);
static_assert(offsetof(Scene7, panels) == 96284);
static_assert(offsetof(Scene7, cells) == 96332);
static_assert(offsetof(Scene7, banner) == 96520);
static_assert(offsetof(Scene7, phase) == 96524);
static_assert(sizeof(Scene7) == 96528);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(7).creator == Scene7::CreateAddress);

inline constexpr rex::SlotRow kScene7Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene7::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene7::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene7::Update),
};
inline constexpr rex::ClassTable kScene7Class{
    .name = "Scene7", .image = Scene7::kVTable, .rows = kScene7Slots};

// Whether the match's profile fixes the slots' colours (its colour rule is 2..5).
uint32_t UsesProfileSlotColours(Guest g);

// The address of the arena option byte: PlayerSetup's during an online session, else Settings'.
GuestAddr GetArenaOptionByte(Guest g);

// A match option value that the second row offers: 23 and 24 always, others when the image's list
// holds them (a count of 0 or less lists none). The first argument is not read.
uint32_t IsSecondOptionAllowed(Guest g, uint32_t unused, int32_t value);

// The pad of a player slot: -1 for a negative slot, the session's local user word in a session,
// else the slot's pad (255 without one). The first argument is not read.
int32_t GetSlotPadIndex(Guest g, GuestAddr unused, int32_t slot);

// The address of a slot's 7-byte choice record: PlayerSetup's during an online session, else
// Settings' of the game mode. The first argument is not read.
GuestAddr GetSlotChoiceRecord(Guest g, GuestAddr unused, int32_t slot);

}  // namespace qf
