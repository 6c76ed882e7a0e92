// The message window: the stage's, scene 9's and a presentation scene's box of scripted story and
// tutorial text. Its owner binds it to a text block once, queues message ids, and calls Update and
// Draw every frame; the window fetches each message, measures a page (at most nine lines), types it
// out character by character behind a fading-in next character with a typing sound and a speaking
// portrait, waits at each page end for the player, a script or a time-out, and dims the screen
// while it is busy. The window is always a member of its owner, which calls every operation
// directly (the destructor too). Guest main thread only.
//
// Text encoding: 16-bit big-endian units ending with 0xFFFF; a unit whose high byte is one of the
// control codes of kMessageControlCodes is a control unit, every other unit a character (0xFF0C,
// the fullwidth comma, stands for ',').
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/maths/vector_routines.h"
#include "core/shared/step_until_done.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Image data of the window (floats unless said otherwise).
inline constexpr GuestAddr kMessageTextScale = 0x8201973C;  // text scale of languages other than 0
inline constexpr GuestAddr kMessageBaseLineY = 0x82914320;  // y of line 0 and of the page marker
inline constexpr GuestAddr kMessageLeftX = 0x8291431C;      // x of left-aligned lines
inline constexpr GuestAddr kMarkerPhaseStagger = 0x820198A8;  // quad i starts at i times it
inline constexpr GuestAddr kExpressionCodes = 0x82019884;     // u32 control code per expression
inline constexpr GuestAddr kPortraitTextureDivisor = 0x82914310;
inline constexpr GuestAddr kPortraitTextureV = 0x8201987C;       // vertical texture scale factor
inline constexpr GuestAddr kPortraitTextureVMode1 = 0x82019880;  // the same in display mode 1
inline constexpr GuestAddr kPortraitRightX = 0x82914314;         // portrait side 1
inline constexpr GuestAddr kPortraitMirroredX = 0x829CCC9C;      // side 2 (mirrored)
inline constexpr GuestAddr kPortraitLeftX = 0x829CCC98;          // side 0
inline constexpr GuestAddr kPortraitY = 0x82914318;
inline constexpr GuestAddr kPortraitFrameDivisor = 0x8291430C;  // of the mouth frame's u range
inline constexpr GuestAddr kPortraitFrameStep = 0x82019730;

inline constexpr uint32_t kMessageLines = 9;
inline constexpr uint32_t kMessageListeners = 12;
inline constexpr uint32_t kMarkerQuads = 3;
inline constexpr int16_t kMessageIdle = 8;
inline constexpr uint32_t kMessageLayer = 9;   // portrait, text and page marker
inline constexpr uint32_t kBackdropLayer = 7;  // after the screen composition, sorted
inline constexpr int32_t kBackdropSortKey = -10;
inline constexpr int32_t kBackdropFadeFrames = 20;
inline constexpr int32_t kTypingSoundSpacing = 6;
inline constexpr int32_t kTypingSound = 329;
inline constexpr uint32_t kUnattendedPageFrames = 119;  // left after more frames outside events
inline constexpr int32_t kPortraitSize = 192;
inline constexpr uint32_t kPadAdvanceOrSkip = 0x803000;  // A, B or BACK newly pressed
inline constexpr uint32_t kPadRace = 0x4000;             // X held
inline constexpr uint32_t kPadSkipHeld = 0x80000;        // the other held skip button
inline constexpr uint32_t kMarkerColourFirst = 0xFF1010DA;
inline constexpr uint32_t kMarkerColourSecond = 0xFF8080E0;

// The control codes by high byte, as both passes over a page read them.
enum class MessageUnit : uint8_t {
  kCharacter,
  kPortraitLeft,      // E0 id: side 0
  kPortraitRight,     // E2 id: side 1
  kPortraitMirrored,  // E1 id: side 2
  kExpression,        // F0..F6 with the text speed in the low byte
  kLineBreak,         // F7
  kPageEnd,           // F8
  kCentreLine,        // F9
  kTextEnd,           // FFFF
};
struct MessageControlCode {
  uint8_t high;
  MessageUnit kind;
};
inline constexpr auto kMessageControlCodes = std::to_array<MessageControlCode>({
    {0xE0, MessageUnit::kPortraitLeft},
    {0xE1, MessageUnit::kPortraitMirrored},
    {0xE2, MessageUnit::kPortraitRight},
    {0xF0, MessageUnit::kExpression},
    {0xF1, MessageUnit::kExpression},
    {0xF2, MessageUnit::kExpression},
    {0xF3, MessageUnit::kExpression},
    {0xF4, MessageUnit::kExpression},
    {0xF5, MessageUnit::kExpression},
    {0xF6, MessageUnit::kExpression},
    {0xF7, MessageUnit::kLineBreak},
    {0xF8, MessageUnit::kPageEnd},
    {0xF9, MessageUnit::kCentreLine},
});
static_assert(kMessageControlCodes.size() == 3 + 7 + 3);
inline constexpr uint16_t kTextEndUnit = 0xFFFF;
inline constexpr uint16_t kFullwidthComma = 0xFF0C;

constexpr MessageUnit ClassifyMessageUnit(uint16_t unit) {
  if (unit == kTextEndUnit) return MessageUnit::kTextEnd;
  for (const auto& c : kMessageControlCodes) {
    if (c.high == unit >> 8) return c.kind;
  }
  return MessageUnit::kCharacter;
}
// The character a unit stands for.
constexpr uint16_t MessageCharacter(uint16_t unit) {
  return unit == kFullwidthComma ? u',' : unit;
}

// Portrait tables of the owner: {first entry, count} over 12-byte entries.
struct PortraitTable {
  be<uint32_t> first;
  be<int32_t> count;
};
static_assert(sizeof(PortraitTable) == 8);
struct PortraitEntry {
  be<uint32_t> item;        // item of the portrait pack
  be<uint32_t> portraitId;  // the character
  be<uint32_t> expression;  // index of kExpressionCodes
};
static_assert(sizeof(PortraitEntry) == 12);

// 4,240 bytes, a member of its owner (the stage at +86404, scene 9 at +86372).
struct MessageWindow {
  static constexpr GuestAddr kVTable = 0x820198A4;
  static constexpr uint32_t kSlotDeletingDestructor = 0;
  be<uint32_t> vtable;
  be<uint32_t> textBlock;      // +4: u32 offsets by message id, from the block's start
  be<uint32_t> portraitPack;   // +8
  be<uint32_t> portraitTable;  // +12
  TextObject text;             // +16
  Fader backdrop;              // +204
  stl::WString visibleLines[kMessageLines];  // +432: typed so far
  stl::WString fullLines[kMessageLines];     // +684: measured ahead, to centre lines
  uint8_t lineCentred[kMessageLines];        // +936
  uint8_t pad945[3];
  be<uint32_t> lineIndex;  // +948
  be<uint32_t> lineCount;  // +952
  be<uint16_t> pendingChar;
  uint8_t pad958[2];
  be<float> pendingCharAlpha;  // +960
  be<uint16_t> lastChar;       // +964
  uint8_t pad966[2];
  be<uint32_t> messageText;  // +968
  be<uint32_t> textCursor;   // +972
  StateLatch state;          // +976: 0..7 busy, 8 idle
  uint8_t pad986[2];
  TimedCallbackSlot charDelay;                 // +988
  InputListener listeners[kMessageListeners];  // +1004: listener k reads pad k
  stl::Vector messageIds;                      // +3500: u32 ids, the front one shown
  be<uint32_t> spare3512;                      // not used by the window
  be<uint32_t> framesPerChar;                  // +3516
  uint8_t showInstantly;                       // +3520
  uint8_t pad3521[3];
  be<int32_t> mouthCountdown;  // +3524
  be<uint32_t> mouthFrame;     // +3528: 0..2 (the frame-extent routine reads it as a count)
  be<uint32_t> currentId;      // +3532
  be<uint32_t> pageFrames;     // +3536
  uint8_t advanceRequested;    // +3540: set by scripts
  uint8_t useBackdrop;         // +3541
  uint8_t inputEnabled;        // +3542
  uint8_t holdPage;            // +3543: with input off, 1 holds every completed page
  uint8_t pageComplete;        // +3544
  uint8_t pad3545[3];
  be<uint32_t> markerFirst;  // +3548
  uint8_t markerEnabled;     // +3552
  uint8_t pad3553[3];
  Vec2 textOffset;           // +3556
  uint8_t centreVertically;  // +3564
  uint8_t pad3565[3];
  TimedCallbackSlot typingSoundPacing;  // +3568
  uint8_t typingSoundEnabled;           // +3584
  uint8_t pad3585[3];
  // +3588. The portrait's texture-scale pair is its far texture corner uv1 (chosen):
  // the frame-extent routine then writes its u range from the mouth frame.
  GraphicsObjectQuad portrait;
  be<uint32_t> portraitSide;              // +3812
  be<uint32_t> portraitId;                // +3816
  QuadSpriteE markerQuads[kMarkerQuads];  // +3820, +3956, +4092
  be<float> markerPhases[kMarkerQuads];   // +4228

  // Built here.
  QF_STATIC_ROUTINE(0x824D2B40, GuestAddr, Construct, GuestAddr window);
  QF_STATIC_ROUTINE(0x824D1E00, void, Reset, GuestAddr window);
  QF_STATIC_ROUTINE(0x824D2E30, void, Update, GuestAddr window);
  QF_STATIC_ROUTINE(0x824D27E8, void, Draw, GuestAddr window);
  // One step of the text machine: false when the caller must step again at once.
  static bool Step(Guest g, GuestAddr window);
  // The line strings empty, the counters cleared, the message `id` found (none for id 0 or below
  // or without a text block: an empty message).
  static void BeginMessage(Guest g, GuestAddr window, int32_t id);
  static void SetPortraitExpression(Guest g, GuestAddr window, uint32_t code);
  static bool IsPageAdvanceRequested(Guest g, GuestAddr window);
  // Slot 0 of the image's table, bound at the first construction.
  static GuestAddr DeletingDestructor(Guest g, GuestAddr window, uint32_t flags);

  // The queue (message_queue.cpp). A push onto an empty queue restarts the text machine at state
  // 0; a push the queue cannot hold is dropped (one log line).
  QF_STATIC_ROUTINE(0x824D1FA8, void, PushMessage, GuestAddr window, uint32_t id);
  // 1 when the queue is empty and the machine rests in the idle state.
  QF_STATIC_ROUTINE(0x824D0D60, uint32_t, IsIdle, GuestAddr window);
  QF_STATIC_ROUTINE(0x824D1F58, void, BindText, GuestAddr window, GuestAddr source,
                    GuestAddr second, GuestAddr third);
  // `window` is not read.
  QF_STATIC_ROUTINE(0x824D0B58, uint32_t, IsControlUnit, GuestAddr window, uint32_t unit);
  // Sets the portrait's texture window (u range) for `mouthFrame`.
  QF_STATIC_ROUTINE(0x824D0C80, void, UpdateFrameExtent, GuestAddr window);
  // OR of the newly pressed (word 1) and the held (word 0) words of the players' pads; a pad
  // number outside the twelve listeners gives nothing.
  QF_STATIC_ROUTINE(0x824D0D90, uint32_t, GatherPlayerPadBits, GuestAddr window);
  QF_STATIC_ROUTINE(0x824D0DF8, uint32_t, GatherPlayerPadWord0, GuestAddr window);
  // Whether the rest of the page is to be typed at once.
  QF_STATIC_ROUTINE(0x824D0E60, uint32_t, IsAdvanceRequested, GuestAddr window);
  QF_STATIC_ROUTINE(0x824D1CA8, void, Destruct, GuestAddr window);
};
static_assert(offsetof(MessageWindow, text) == 16);
static_assert(offsetof(MessageWindow, backdrop) == 204);
static_assert(offsetof(MessageWindow, visibleLines) == 432);
static_assert(offsetof(MessageWindow, fullLines) == 684);
static_assert(offsetof(MessageWindow, lineCentred) == 936);
static_assert(offsetof(MessageWindow, lineIndex) == 948);
static_assert(offsetof(MessageWindow, pendingChar) == 956);
static_assert(offsetof(MessageWindow, pendingCharAlpha) == 960);
static_assert(offsetof(MessageWindow, lastChar) == 964);
static_assert(offsetof(MessageWindow, messageText) == 968);
static_assert(offsetof(MessageWindow, textCursor) == 972);
static_assert(offsetof(MessageWindow, state) == 976);
static_assert(offsetof(MessageWindow, charDelay) == 988);
static_assert(offsetof(MessageWindow, listeners) == 1004);
static_assert(offsetof(MessageWindow, messageIds) == 3500);
static_assert(offsetof(MessageWindow, framesPerChar) == 3516);
static_assert(offsetof(MessageWindow, mouthCountdown) == 3524);
static_assert(offsetof(MessageWindow, mouthFrame) == 3528);
static_assert(offsetof(MessageWindow, currentId) == 3532);
static_assert(offsetof(MessageWindow, advanceRequested) == 3540);
static_assert(offsetof(MessageWindow, inputEnabled) == 3542);
static_assert(offsetof(MessageWindow, holdPage) == 3543);
static_assert(offsetof(MessageWindow, markerFirst) == 3548);
static_assert(offsetof(MessageWindow, textOffset) == 3556);
static_assert(offsetof(MessageWindow, typingSoundPacing) == 3568);
static_assert(offsetof(MessageWindow, typingSoundEnabled) == 3584);
static_assert(offsetof(MessageWindow, portrait) == 3588);
static_assert(offsetof(MessageWindow, portraitSide) == 3812);
static_assert(offsetof(MessageWindow, markerQuads) == 3820);
static_assert(offsetof(MessageWindow, markerPhases) == 4228);
static_assert(sizeof(MessageWindow) == 4240);
// The window at `window` through its view.
inline MessageWindow& MessageWindowView(Guest g, GuestAddr window) {
  return g.ref<MessageWindow>(window);
}

// The window's class: the image's table, its deleting destructor (slot 0) answered here.
inline constexpr rex::SlotRow kMessageWindowSlots[] = {
    QF_SLOT(MessageWindow::kSlotDeletingDestructor, MessageWindow::DeletingDestructor),
};
inline constexpr rex::ClassTable kMessageWindowClass{
    .name = "MessageWindow", .image = MessageWindow::kVTable, .rows = kMessageWindowSlots};

// Line string k of the visible (set 0) or measured (set 1) lines.
constexpr GuestAddr MessageLine(GuestAddr window, uint32_t set, uint32_t k) {
  return window +
         uint32_t(set ? offsetof(MessageWindow, fullLines)
                      : offsetof(MessageWindow, visibleLines)) +
         uint32_t(sizeof(stl::WString)) * k;
}
// The 18 line strings empty (their storage kept) and no line centred.
void ClearMessagePage(Guest g, GuestAddr window);

// Removes element `index` of a vector of u32, moving the later ones down; false (and nothing
// changed) when `index` is not below the element count.
bool U32VectorEraseAt(Guest g, GuestAddr vector, uint32_t index);

// Line spacing of the window's text this frame: the font's line height times the text scale,
// wider by the image's extra spacing in language 0.
float MessageLineSpacing(Guest g, GuestAddr window);

}  // namespace qf
