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

inline constexpr GuestAddr kScene7VTable = 0x82088F24;
inline constexpr GuestAddr kSelectionPanelVTable = 0x820886B8;
inline constexpr GuestAddr kFighterGridCellVTable = 0x820886D0;
inline constexpr GuestAddr kReadyBannerVTable = 0x820886D8;
// The screen's container file: its name, the fighters' graphic records and the entries of the
// nine graphics unpacked at once.
inline constexpr GuestAddr kSelectionContainerName = 0x82088A0C;
inline constexpr GuestAddr kFighterGraphics = 0x820887D8;
inline constexpr GuestAddr kDirectGraphics = 0x820887B0;
// The cursor spark's drift component B (A is the overlay panels' extra height).
inline constexpr GuestAddr kCursorDriftB = 0x820141EC;
// One 8-byte record per fighter id 0..46: {s32 kind, s32 variant}; ids 45 and 46 are not read.
inline constexpr GuestAddr kFighterTable = 0x820883C8;
inline constexpr uint32_t kFighterIds = 47;
inline constexpr int32_t kRandomFighterId = 45, kNoFighterId = 46;

struct FighterTableRecord {
  be<int32_t> kind;
  be<int32_t> variant;
};
static_assert(sizeof(FighterTableRecord) == 8);

inline constexpr GuestAddr kCursorMarkerVTable = 0x820886EC;

// A controller's cursor: a corner, its glow and a drifting spark, lit while the pad's cursor rests
// on the owner. Panels, grid cells and the banner each own four, one per pad 0..3.
struct CursorMarker {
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
    .name = "CursorMarker", .image = kCursorMarkerVTable, .rows = kCursorMarkerSlots};

struct SelectionPanel {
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
  // +48: the resolved further choice's low half, committed to GameState +1080 (read as s16; the
  // halfword after it is written with it as one word).
  be<int16_t> resolvedSecondChoice;
  be<int16_t> half50;
  be<int32_t> colourIndex;  // +52: resolved, 0..11
  uint8_t byte56;
  uint8_t pad57[3];
  be<int32_t> statMode;   // +60: 0..2
  uint8_t variantToggle;  // +64
  uint8_t noPad;          // +65
  uint8_t active;         // +66
  uint8_t pad67;
  StateLatch state;  // +68: the panel state 0..5 (pending +70)
  uint8_t pad78[2];
  be<int32_t> settingsRow;  // +80
  be<int32_t> statRow;      // +84
  uint8_t byte88;           // +88
  uint8_t pad89[3];
  be<int32_t> drivingPad;            // +92: the pad driving the panel, -1 none
  be<float> sweep;                   // +96
  Vec4 tint;                         // +100
  TimedCallbackSlot countdown;       // +116
  be<int32_t> colourPhase;           // +132: 0..11
  be<float> labelWidth;              // +136: the widest of the three stat-mode captions
  be<int32_t> pointsPool;            // +140
  be<int32_t> pointsTotal;           // +144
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
  static constexpr uint32_t kSwatchQuad = 3, kSwatchArrowQuads[2] = {4, 5}, kFirstPlateQuad = 8;
  enum Text : uint32_t { kLabelText, kValueText, kNameText, kFighterNameText };

  // Builds every member, restores the slot's choices from its record, places the panel and lays
  // out its quads, plates, swatch, markers and highlight. `index` is the player slot.
  static GuestAddr Construct(Guest g, GuestAddr panel, GuestAddr scene, int32_t index);
  // Writes the panel's choices into its slot's record and GameState, then destroys its members.
  static void Destruct(Guest g, GuestAddr panel);
  // The portrait of the fighter under the cursor (the choosing states' own routine).
  static void ApplyFighterPortrait(Guest g, GuestAddr panel);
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
static_assert(offsetof(SelectionPanel, resolvedSecondChoice) == 48);
static_assert(offsetof(SelectionPanel, colourIndex) == 52);
static_assert(offsetof(SelectionPanel, statMode) == 60);
static_assert(offsetof(SelectionPanel, active) == 66);
static_assert(offsetof(SelectionPanel, state) == 68);
static_assert(offsetof(SelectionPanel, byte88) == 88);
static_assert(offsetof(SelectionPanel, drivingPad) == 92);
static_assert(offsetof(SelectionPanel, countdown) == 116);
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
// The panel's update and draw (slots 0 and 1) come with its construction.
inline constexpr rex::ClassTable kSelectionPanelClass{.name = "SelectionPanel",
                                                      .image = kSelectionPanelVTable};

struct FighterGridCell {
  static constexpr uint32_t kMarkers = 4;
  be<uint32_t> vtable;
  be<uint32_t> scene;              // +4
  be<int32_t> fighterId;           // +8: 0..46
  be<uint32_t> cursorMask;         // +12: the pads whose cursor is on the cell, refilled each frame
  GraphicsObjectQuad frame;        // +16
  GraphicsObjectQuad picture;      // +240: the fighter's icon
  CursorMarker markers[kMarkers];  // +464

  static GuestAddr Construct(Guest g, GuestAddr cell, GuestAddr scene, int32_t fighter_id);
  static void Destruct(Guest g, GuestAddr cell);
};
static_assert(offsetof(FighterGridCell, fighterId) == 8);
static_assert(offsetof(FighterGridCell, frame) == 16);
static_assert(offsetof(FighterGridCell, picture) == 240);
static_assert(offsetof(FighterGridCell, markers) == 464);
static_assert(sizeof(FighterGridCell) == 3376);
inline constexpr rex::ClassTable kFighterGridCellClass{.name = "FighterGridCell",
                                                       .image = kFighterGridCellVTable};

struct ReadyBanner {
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
inline constexpr rex::ClassTable kReadyBannerClass{.name = "ReadyBanner",
                                                   .image = kReadyBannerVTable};

struct Scene7 {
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
  // Registered at the scene switch's kCreateScene7.
  static GuestAddr Create(Guest g);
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
  // State 2: loads the screen's container and unpacks its graphics, then builds the fixed quads,
  // the panels, the grid cells and the banner. 1 while loading, 0 once state 3 is requested.
  static uint32_t LoadAndBuildState(Guest g, GuestAddr scene);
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

// The scene's draw comes with its own routines; slot 1 keeps what the image holds.
inline constexpr rex::SlotRow kScene7Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene7::DeletingDestructor),
    QF_SLOT(Scene::kSlotUpdate, Scene7::Update),
};
inline constexpr rex::ClassTable kScene7Class{
    .name = "Scene7", .image = kScene7VTable, .rows = kScene7Slots};

// Whether the match's profile fixes the slots' colours (its colour rule is 2..5).
uint32_t UsesProfileSlotColours(Guest g);

// The address of the arena option byte: PlayerSetup's during an online session, else Settings'.
GuestAddr GetArenaOptionByte(Guest g);

// The address of a slot's 7-byte choice record: PlayerSetup's during an online session, else
// Settings' of the game mode. The first argument is not read.
GuestAddr GetSlotChoiceRecord(Guest g, GuestAddr unused, int32_t slot);

}  // namespace qf
