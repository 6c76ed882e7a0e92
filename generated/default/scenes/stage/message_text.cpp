// The message window's text machine: start (0), fetch (1), measure (2), type (3), character delay
// (4), page end (5), message end (6), fade out (7), idle (8). Every transition sets the pending
// state and asks the update to step again, so the next state runs in the same frame.
#include <cstddef>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/input/player_slots.h"
#include "core/records/game_state.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"

namespace qf {

using rex::ppc::SubS;

namespace {

// A page is at most nine lines; a page or text that runs on past this many units without its end
// is cut here for the frame.
constexpr uint32_t kMaxUnitsAStep = 10000;
constexpr uint32_t kLastLine = kMessageLines - 1;

bool IsSpace(uint16_t c) {
  return c == 0x0020 || c == 0x3000;
}

// The line after `line`; a tenth line of a page joins the ninth.
uint32_t NextLine(uint32_t line) {
  if (line < kLastLine) return line + 1;
  REX_LOG_ONCE(rex::SceneLog(), warn,
               "a message page has more than {} lines; the rest joins the last line",
               kMessageLines);
  return kLastLine;
}

void LogRunaway(const char* pass) {
  REX_LOG_ONCE(rex::SceneLog(), warn, "message text ran {} units without an end in its {} pass",
               kMaxUnitsAStep, pass);
}

bool Request(Guest g, GuestAddr w, int16_t state) {
  MessageWindowView(g, w).state.pending = state;
  return false;
}

// State 2: the page from the cursor into fullLines, the cursor kept.
void MeasurePage(Guest g, GuestAddr w) {
  MessageWindow& m = MessageWindowView(g, w);
  uint32_t line = 0;
  GuestAddr at = m.textCursor;
  if (at) {
    for (uint32_t n = 0;; ++n) {
      if (n == kMaxUnitsAStep) {
        LogRunaway("measure");
        break;
      }
      uint16_t unit = g.u16(at);
      at += 2;
      MessageUnit kind = ClassifyMessageUnit(unit);
      if (kind == MessageUnit::kPageEnd || kind == MessageUnit::kTextEnd) break;
      switch (kind) {
        case MessageUnit::kCharacter:
          stl::WString::AppendRepeated(g, MessageLine(w, 1, line), 1,
                                       char16_t(MessageCharacter(unit)));
          break;
        case MessageUnit::kLineBreak:
          line = NextLine(line);
          break;
        case MessageUnit::kPortraitLeft:
        case MessageUnit::kPortraitRight:
        case MessageUnit::kPortraitMirrored:
          at += 2;  // the portrait id
          break;
        default:
          break;
      }
    }
  }
  m.lineCount = line + 1;
}

// State 3: types from the cursor until a character waits for its delay or the page or text ends.
bool TypePage(Guest g, GuestAddr w) {
  MessageWindow& m = MessageWindowView(g, w);
  if (!m.textCursor) {  // an empty message: straight to its end
    m.lineIndex = m.lineIndex + 1;
    return Request(g, w, 6);
  }
  auto next = [&]() {
    uint16_t u = g.u16(m.textCursor);
    m.textCursor = m.textCursor + 2;
    return u;
  };
  uint16_t unit = next();
  for (uint32_t n = 0;; ++n, unit = next()) {
    if (n == kMaxUnitsAStep) {
      LogRunaway("typing");
      return true;
    }
    m.pendingChar = 0;
    m.lastChar = 0;
    switch (ClassifyMessageUnit(unit)) {
      case MessageUnit::kPortraitLeft:
        m.portraitSide = 0;
        m.portraitId = next();
        continue;
      case MessageUnit::kPortraitMirrored:
        m.portraitSide = 2;
        m.portraitId = next();
        continue;
      case MessageUnit::kPortraitRight:
        m.portraitSide = 1;
        m.portraitId = next();
        continue;
      case MessageUnit::kExpression:
        MessageWindow::SetPortraitExpression(g, w, unit & 0xFF00u);
        if (unit & 0xFF) m.framesPerChar = unit & 0xFFu;
        continue;
      case MessageUnit::kLineBreak:
        m.lineIndex = NextLine(m.lineIndex);
        continue;
      case MessageUnit::kCentreLine:
        m.lineCentred[m.lineIndex < kMessageLines ? uint32_t(m.lineIndex) : kLastLine] = 1;
        continue;
      case MessageUnit::kPageEnd:
        m.lineIndex = m.lineIndex + 1;
        return Request(g, w, 5);
      case MessageUnit::kTextEnd:
        m.lineIndex = m.lineIndex + 1;
        return Request(g, w, 6);
      case MessageUnit::kCharacter:
        break;
    }
    uint16_t c = MessageCharacter(unit);
    m.lastChar = c;
    uint32_t line = m.lineIndex < kMessageLines ? uint32_t(m.lineIndex) : kLastLine;
    stl::WString::AppendRepeated(g, MessageLine(w, 0, line), 1, char16_t(c));
    if (m.showInstantly) continue;  // the rest of the page at once, silently

    uint16_t ahead = g.u16(m.textCursor);
    if (!MessageWindow::IsControlUnit(g, w, ahead)) {
      m.pendingChar = MessageCharacter(ahead);
      m.pendingCharAlpha = g.f32(addr::kCoordLow);
    }
    if (m.typingSoundEnabled && m.typingSoundPacing.count < 1 &&
        !MessageWindow::IsAdvanceRequested(g, w) && !IsSpace(m.lastChar)) {
      TimedCallbackSlot::Start(g, AddrOf(w, &MessageWindow::typingSoundPacing),
                               kTypingSoundSpacing);
      RequestSoundById(g, kTypingSound, 0);
    }
    return Request(g, w, 4);
  }
}

// State 4: the delay before the next character, with the next character fading in.
bool CharacterDelay(Guest g, GuestAddr w, bool entered) {
  MessageWindow& m = MessageWindowView(g, w);
  GuestAddr delay = AddrOf(w, &MessageWindow::charDelay);
  if (entered) {
    int32_t frames = int32_t(m.framesPerChar - 1u);
    if (SessionServiceIsState6(g) && MemberLanguagesDiffer(g)) frames = 0;
    TimedCallbackSlot::Start(g, delay, frames);
  } else if (MessageWindow::IsAdvanceRequested(g, w)) {
    m.showInstantly = 1;
    TimedCallbackSlot::Start(g, delay, 0);
  }
  if (m.charDelay.count <= 0) return Request(g, w, 3);
  if (!IsSpace(m.lastChar)) {  // the mouth stays as it is over a space
    m.mouthCountdown = m.mouthCountdown - 1;
    if (m.mouthCountdown < 0) {
      m.mouthFrame = m.mouthFrame >= 2 ? 0u : m.mouthFrame + 1;
      m.mouthCountdown = int32_t(m.framesPerChar.get()) >> 1;
      MessageWindow::UpdateFrameExtent(g, w);
    }
  }
  m.pendingCharAlpha = SubS(g.f32(addr::kCoordHigh), GetProgressRatio(g, delay));
  return true;
}

// States 5 and 6: the completed page waits for its advance.
bool PageEnd(Guest g, GuestAddr w, bool entered, bool message_end) {
  MessageWindow& m = MessageWindowView(g, w);
  if (entered) {
    m.showInstantly = 0;
    m.mouthCountdown = 0;
    m.mouthFrame = 0;
    MessageWindow::UpdateFrameExtent(g, w);
    m.pageComplete = 1;
    return true;
  }
  if (!MessageWindow::IsPageAdvanceRequested(g, w)) return true;
  ClearMessagePage(g, w);
  m.lineIndex = 0;
  m.pendingChar = 0;
  m.pageComplete = 0;
  m.pageFrames = 0;
  m.pendingCharAlpha = g.f32(addr::kCoordLow);
  if (!message_end) return Request(g, w, 2);  // the cursor is behind the page end already
  U32VectorEraseAt(g, AddrOf(w, &MessageWindow::messageIds), 0);
  if (m.messageIds.last != m.messageIds.first) return Request(g, w, 1);
  if (m.useBackdrop) {
    FaderFadeToClear(g, AddrOf(w, &MessageWindow::backdrop), kBackdropFadeFrames);
  }
  return Request(g, w, 7);
}

}  // namespace

bool MessageWindow::Step(Guest g, GuestAddr w) {
  StateLatchCommit(g, AddrOf(w, &MessageWindow::state));
  MessageWindow& m = MessageWindowView(g, w);
  bool entered = m.state.changed != 0;
  GuestAddr backdrop = AddrOf(w, &MessageWindow::backdrop);
  switch (m.state.current) {
    case 0:
      if (m.messageIds.last == m.messageIds.first) return Request(g, w, kMessageIdle);
      m.currentId = g.u32(m.messageIds.first);
      if (m.useBackdrop) {
        float zero = g.f32(addr::kCoordLow);
        FaderFadeToColour(g, backdrop, kBackdropFadeFrames, zero, zero, zero, g.f32(addr::kStateC));
      }
      return Request(g, w, 1);
    case 1:
      if (!m.backdrop.idle) return true;
      BeginMessage(g, w, int32_t(g.u32(m.messageIds.first)));
      return Request(g, w, 2);
    case 2:
      MeasurePage(g, w);
      return Request(g, w, 3);
    case 3:
      return TypePage(g, w);
    case 4:
      return CharacterDelay(g, w, entered);
    case 5:
    case 6:
      return PageEnd(g, w, entered, m.state.current == 6);
    case 7:
      if (m.backdrop.idle) return Request(g, w, kMessageIdle);
      return true;
    default:
      return true;
  }
}

bool MessageWindow::IsPageAdvanceRequested(Guest g, GuestAddr w) {
  const MessageWindow& m = MessageWindowView(g, w);
  if (!m.inputEnabled) return m.holdPage == 0;
  if (GatherPlayerPadBits(g, w) & kPadAdvanceOrSkip) return true;
  if (GatherPlayerPadWord0(g, w) & kPadRace) return true;
  const GameState& gs = GameStateView(g);
  if (gs.effectsMuted) return true;  // the fast-forward byte
  if (gs.stageEvent == 0 && m.pageFrames > kUnattendedPageFrames) return true;
  return m.advanceRequested != 0;
}

}  // namespace qf
