// One player's panel of the fighter setup screen (scenes 5 and 6): the five fighter portraits, the
// fighter choice when the panel starts with it, and the six stat rows on which the player spends
// the level's points before confirming. The panel is a graphics object: the scene registers it
// every frame after its draw (slot 10) has placed the portraits and refilled the stat pips in
// place, and the draw dispatch then calls its render (slot 0), which draws every pip in one
// rectangle-list draw. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/maths/vector_routines.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/vector16.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The panel's layout floats (image data).
inline constexpr GuestAddr kSetupSingleX = 0x82089014;          // x of the single panel
inline constexpr GuestAddr kSetupLeftX = 0x829214EC;            // x of player 1's panel of two
inline constexpr GuestAddr kSetupRightX = 0x829214F0;           // x of player 2's panel of two
inline constexpr GuestAddr kSetupPanelY = 0x829214F4;           // y of every panel
inline constexpr GuestAddr kSetupNeighbourOffset = 0x8208901C;  // d: neighbours and a switch
inline constexpr GuestAddr kSetupNeighbourScale = 0x82089020;   // s: neighbours, a switch's start
inline constexpr GuestAddr kSetupNeighbourGrey = 0x82089024;    // the neighbours' colour
inline constexpr GuestAddr kSetupRowHeight = 0x820183D4;        // h: a stat row and a pip
inline constexpr GuestAddr kSetupPipsLeft = 0x82089044;         // the pips' start left of X
inline constexpr GuestAddr kSetupPointsLineY = 0x82089048;
inline constexpr GuestAddr kSetupRowsTop = 0x8208904C;
inline constexpr GuestAddr kSetupBackingY = 0x82089050;
inline constexpr GuestAddr kSetupBackingHeight = 0x82089054;
inline constexpr GuestAddr kSetupBackingWidth = 0x82018F18;
inline constexpr GuestAddr kSetupLabelsLeft = 0x82089034;
// The wide format of the points-left number (the totals take kGroupedNumberFormat).
inline constexpr GuestAddr kSetupPointsFormat = 0x82089038;
// The portraits' pivot x in pixels, by fighter item 0..4 (items 0 and 3 share one float).
inline constexpr auto kSetupPortraitPivotX =
    std::to_array<GuestAddr>({0x82088FFC, 0x82089000, 0x82089004, 0x82088FFC, 0x8208900C});

struct FighterSetupPanel {
  static constexpr GuestAddr kVTable = 0x82089058;
  static constexpr uint32_t kPortraits = 5;
  static constexpr uint32_t kRows = 6;
  static constexpr uint32_t kVerticesPerPip = 3;
  static constexpr int32_t kDefaultMaximum = 32;
  // Six rows of the default maximum.
  static constexpr uint32_t kDefaultVertices = kVerticesPerPip * kRows * kDefaultMaximum;
  enum State : int16_t { kAllocate, kSlide, kChoose, kSwitch, kConfirm, kReady, kStates };
  enum Layout : uint32_t { kSingle, kLeftOfTwo, kRightOfTwo };
  // Virtual slots the scene calls. Slot 9 is the graphics object's vertex update, which the panel
  // answers with its per-frame update; the render is the graphics object's draw (slot 0).
  static constexpr uint32_t kSlotUpdate = GraphicsObject::kSlotUpdateVertices;
  static constexpr uint32_t kSlotDrawPanel = 10;

  GraphicsObject base;  // texture +16, colour +40 (its rgb from the brightness), second colour +56
  be<uint32_t> owner;   // +132: the Scene5Or6
  Vec2 position;        // +136
  Vec2 target;          // +144: where a slide ends
  be<uint32_t> layout;  // +152
  Vector16 pips;        // +156: SpriteVertex, three a pip, sized by SetupStats
  Vec2 scale;           // +172: the current portrait's
  QuadSpriteA backing;  // +180: drawn behind the stat rows
  GraphicsObjectQuad portraits[kPortraits];  // +328: one per fighter item
  TextObject labels;                         // +1448: the stat names
  TextObject numbers;                        // +1636: the totals and the points left
  be<float> portraitFade;                    // +1824: the slide's and the switch's progress
  be<float> neighbourFade;                   // +1828: the neighbouring portraits' alpha
  be<float> brightness;                      // +1832: multiplies the colours; eases once ready
  InputListener listener;                    // +1836: pad index +1859, the newly pressed word +1864
  StateLatch state;                          // +2044
  uint8_t pad2054[2];
  TimedCallbackSlot animation;  // +2056: countdown A, the slide, switch and confirm animations
  be<uint32_t> player;          // +2072: 0 or 1
  be<int32_t> cursor;           // +2076: the fighter item 0..4
  be<int32_t> row;              // +2080: the selected stat row 0..5
  be<int32_t> maxima[kRows];    // +2084: the most a row's total may reach
  uint8_t newPanel;             // +2108: added by the scene's join, chooses after its slide
  uint8_t ready;                // +2109
  uint8_t pulse;                // +2110: the current portrait pulses
  uint8_t pad2111;
  TimedCallbackSlot pulseTimer;  // +2112: countdown B
  uint8_t direction;             // +2128: of the last fighter step, 1 forward
  uint8_t statBase[kRows];       // +2129: fixed part and points spent, at set-up time
  uint8_t statMinimum[kRows];    // +2135: the points spent before this screen
  uint8_t pad2141[3];

  // Portrait k's quad.
  static GuestAddr PortraitAt(GuestAddr panel, uint32_t k) {
    return rex::AddrOf(panel, &FighterSetupPanel::portraits) +
           uint32_t(sizeof(GraphicsObjectQuad)) * k;
  }
  // The player's GameState record (record 1 for player slot 0, 2 for slot 1).
  static GuestAddr RecordOf(Guest g, GuestAddr panel);

  static void Construct(Guest g, GuestAddr panel, GuestAddr owner, uint32_t player);
  static void Destruct(Guest g, GuestAddr panel);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The state machine, its countdowns and the portrait pulse, until the panel is ready.
  static void Update(Guest g, GuestAddr panel);
  // 0 after requesting another state (run again at once), 1 when the frame's work is done.
  static uint32_t RunState(Guest g, GuestAddr panel);
  // The stat rows' base, minimum and maximum from the player's record, and the pip array sized
  // for the maxima.
  static void SetupStats(Guest g, GuestAddr panel);
  // The level minus the points spent, signed.
  static int32_t PointsLeft(Guest g, GuestAddr panel);
  // One frame of editing the stat byte at `value` by the panel's input.
  static void EditStat(Guest g, GuestAddr panel, GuestAddr value, uint8_t base, uint8_t minimum,
                       int32_t maximum);
  // The listener takes the pad of the panel's player slot, when the slot has one.
  static void RefreshPad(Guest g, GuestAddr panel);
  // Places the portraits, refills the pips and queues the texts (slot 10).
  static void Draw(Guest g, GuestAddr panel);
  // The backing quad and the pips in one draw (slot 0, from the draw dispatch).
  static void Render(Guest g, GuestAddr panel);
};
static_assert(offsetof(FighterSetupPanel, owner) == 132);
static_assert(offsetof(FighterSetupPanel, position) == 136);
static_assert(offsetof(FighterSetupPanel, target) == 144);
static_assert(offsetof(FighterSetupPanel, layout) == 152);
static_assert(offsetof(FighterSetupPanel, pips) == 156);
static_assert(offsetof(FighterSetupPanel, scale) == 172);
static_assert(offsetof(FighterSetupPanel, backing) == 180);
static_assert(offsetof(FighterSetupPanel, portraits) == 328);
static_assert(offsetof(FighterSetupPanel, labels) == 1448);
static_assert(offsetof(FighterSetupPanel, numbers) == 1636);
static_assert(offsetof(FighterSetupPanel, portraitFade) == 1824);
static_assert(offsetof(FighterSetupPanel, neighbourFade) == 1828);
static_assert(offsetof(FighterSetupPanel, brightness) == 1832);
static_assert(offsetof(FighterSetupPanel, listener) == 1836);
static_assert(offsetof(FighterSetupPanel, listener) + offsetof(InputListener, memberIndex) == 1859);
static_assert(offsetof(FighterSetupPanel, listener) + offsetof(InputListener, pad) +
                  offsetof(PadRecord, pressed) ==
              1864);
static_assert(offsetof(FighterSetupPanel, state) == 2044);
static_assert(offsetof(FighterSetupPanel, animation) == 2056);
static_assert(offsetof(FighterSetupPanel, player) == 2072);
static_assert(offsetof(FighterSetupPanel, cursor) == 2076);
static_assert(offsetof(FighterSetupPanel, row) == 2080);
static_assert(offsetof(FighterSetupPanel, maxima) == 2084);
static_assert(offsetof(FighterSetupPanel, newPanel) == 2108);
static_assert(offsetof(FighterSetupPanel, ready) == 2109);
static_assert(offsetof(FighterSetupPanel, pulse) == 2110);
static_assert(offsetof(FighterSetupPanel, pulseTimer) == 2112);
static_assert(offsetof(FighterSetupPanel, direction) == 2128);
static_assert(offsetof(FighterSetupPanel, statBase) == 2129);
static_assert(offsetof(FighterSetupPanel, statMinimum) == 2135);
static_assert(sizeof(FighterSetupPanel) == 2144);

inline constexpr rex::SlotRow kFighterSetupPanelSlots[] = {
    QF_SLOT(GraphicsObject::kSlotDraw, FighterSetupPanel::Render),
    QF_SLOT(GraphicsObject::kSlotDeletingDestructor, FighterSetupPanel::DeletingDestructor),
    QF_SLOT(FighterSetupPanel::kSlotUpdate, FighterSetupPanel::Update),
    QF_SLOT(FighterSetupPanel::kSlotDrawPanel, FighterSetupPanel::Draw),
};
inline constexpr rex::ClassTable kFighterSetupPanelClass{.name = "FighterSetupPanel",
                                                         .image = FighterSetupPanel::kVTable,
                                                         .rows = kFighterSetupPanelSlots};

}  // namespace qf
