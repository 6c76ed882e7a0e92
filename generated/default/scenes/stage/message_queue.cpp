// The message window's services around its text machine: the message queue the stage tasks fill
// and poll, the binding to a text block, the control-unit test, the portrait's mouth-frame
// texture window, the players' pad words and the advance test, and the destructors of the window
// and of the stage banner.
#include <cstddef>

#include "core/composition/composition_area.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/input/player_slots.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/settings.h"
#include "core/session/session_service.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::FmsubS;
using rex::ppc::MulS;

namespace {

// Ids are four-byte words, so a span under four bytes holds no whole id. A vector that never
// allocated (first and last both 0) also counts as empty.
bool QueueEmpty(const MessageWindow& m) {
  return m.messageIds.last - m.messageIds.first < 4;
}

GuestAddr ListenerOf(GuestAddr w, uint32_t pad) {
  return w + uint32_t(offsetof(MessageWindow, listeners) + sizeof(InputListener) * pad);
}

// OR of one word of the listeners of the pads the twelve player slots use.
template <auto Word>
uint32_t GatherPadWord(Guest g, GuestAddr w) {
  GuestAddr setup = GetPlayerSetup(g);
  uint32_t bits = 0;
  for (int32_t slot = 0; slot < int32_t(kMessageListeners); ++slot) {
    if (!PlayerSetup::HasPad(g, setup, slot)) continue;
    uint32_t pad = uint32_t(PlayerSetup::GetPad(g, setup, slot));
    // The unsigned conversion turns a negative pad number into a huge one, so this one comparison
    // rejects both ends before ListenerOf, which checks nothing, forms an address. Two slots
    // sharing a pad only OR the same bits twice.
    if (pad >= kMessageListeners) continue;  // no listener reads it
    bits |= (g.ref<InputListener>(ListenerOf(w, pad)).pad.*Word).get();
  }
  return bits;
}

}  // namespace

void MessageWindow::PushMessage(Guest g, GuestAddr w, uint32_t id) {
  // Sampled before the append, because afterwards the queue holds at least one id. Pushing 7 and
  // then 9 restarts the machine for 7 only; PageEnd later erases 7 and goes on to 9 by itself.
  bool was_empty = QueueEmpty(g.ref<MessageWindow>(w));
  if (!stl::VectorAppendWord(g, AddrOf(w, &MessageWindow::messageIds), id)) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "message {} dropped: the message queue cannot grow", id);
    return;
  }
  // The machine restarts for the first id only; later ones wait their turn.
  if (was_empty) StateLatchInit(g, AddrOf(w, &MessageWindow::state), 0);
}

uint32_t MessageWindow::IsIdle(Guest g, GuestAddr w) {
  // Both tests are needed: the last id is erased before the backdrop fades out in state 7, so an
  // empty queue alone would report idle too early.
  const MessageWindow& m = g.ref<MessageWindow>(w);
  return QueueEmpty(m) && m.state.current == kMessageIdle ? 1 : 0;
}

void MessageWindow::BindText(Guest g, GuestAddr w, GuestAddr source, GuestAddr second,
                             GuestAddr third) {
  // Reset also empties the queue and restores the default flags, so ids pushed and options set
  // before a bind are lost. Bind first, then configure and push.
  Reset(g, w);
  MessageWindow& m = g.ref<MessageWindow>(w);
  m.textBlock = source;
  m.portraitPack = second;
  m.portraitTable = third;
  m.messageText = 0;
  m.textCursor = 0;
}

uint32_t MessageWindow::IsControlUnit(Guest, GuestAddr, uint32_t unit) {
  return ClassifyMessageUnit(uint16_t(unit)) == MessageUnit::kCharacter ? 0 : 1;
}

// Picks the mouth frame's slice of the texture along u. Outside display mode 1, frame n runs from
// n * step + half to (n + 1) * step - half, inset at both ends; frame 1 thus spans step + half to
// 2 * step - half. In mode 1 both edges shift by +half, keeping the full step as width. Call it
// after each change of mouthFrame.
void MessageWindow::UpdateFrameExtent(Guest g, GuestAddr w) {
  MessageWindow& m = g.ref<MessageWindow>(w);
  float n = float(int32_t(m.mouthFrame.get()));
  float one = g.f32(addr::kCoordHigh), half = g.f32(addr::kHalf);
  float divisor = g.f32(kPortraitFrameDivisor);
  float next = AddS(n, one);
  float top, bottom;
  if (Settings::GetDisplayMode(g, GetSettings(g)) == 1) {
    float step = g.f32(addr::kStatusBoxExtraWidth);
    float d = MulS(g.f32(comp::kTintStep), divisor);
    top = DivS(FmaddS(n, step, half), d);
    bottom = DivS(FmaddS(next, step, half), d);
  } else {
    float step = g.f32(kPortraitFrameStep);
    // Multiplying by a rounded reciprocal can differ in the last bit from the division used in the
    // other branch, so the two forms are not interchangeable.
    float k = DivS(one, divisor);
    top = MulS(k, FmaddS(n, step, half));
    bottom = MulS(k, FmsubS(next, step, half));
  }
  m.portrait.uv0.x = top;
  m.portrait.uv1.x = bottom;
}

uint32_t MessageWindow::GatherPlayerPadBits(Guest g, GuestAddr w) {
  return GatherPadWord<&PadRecord::pressed>(g, w);
}

uint32_t MessageWindow::GatherPlayerPadWord0(Guest g, GuestAddr w) {
  return GatherPadWord<&PadRecord::held>(g, w);
}

uint32_t MessageWindow::IsAdvanceRequested(Guest g, GuestAddr w) {
  const MessageWindow& m = g.ref<MessageWindow>(w);
  // With input off, holdPage alone decides, and in the opposite sense to IsPageAdvanceRequested: a
  // set flag hurries the typing here but keeps the finished page up there.
  if (!m.inputEnabled) return m.holdPage ? 1 : 0;
  if (GatherPlayerPadBits(g, w) & kPadAdvanceOrSkip) return 1;
  if (GatherPlayerPadWord0(g, w) & kPadSkipHeld) return 1;
  if (GatherPlayerPadWord0(g, w) & kPadRace) return 1;
  if (GameStateView(g).effectsMuted) return 1;
  if (!SessionServiceIsState6(g)) return 0;
  return MemberLanguagesDiffer(g) ? 1 : 0;
}

// Tears the members down in the reverse of Construct's order. The window's own memory stays
// allocated; DeletingDestructor releases it when asked.
void MessageWindow::Destruct(Guest g, GuestAddr w) {
  g.ref<MessageWindow>(w).vtable = MessageWindow::kVTable;
  for (uint32_t i = kMarkerQuads; i-- > 0;) {
    QuadSprite::Destruct(
        g, w + uint32_t(offsetof(MessageWindow, markerQuads) + sizeof(QuadSpriteE) * i));
  }
  GraphicsObject::Destruct(g, AddrOf(w, &MessageWindow::portrait));
  auto& ids = g.ref<stl::Vector>(AddrOf(w, &MessageWindow::messageIds));
  // Tests for storage, not for ids: Reset empties the queue but keeps its buffer, which still has
  // to be freed here.
  if (ids.first) crt::OperatorDelete(g, ids.first);
  ids.first = 0;
  ids.last = 0;
  ids.end = 0;
  for (uint32_t k = kMessageListeners; k-- > 0;) InputListener::Destruct(g, ListenerOf(w, k));
  for (uint32_t set = 2; set-- > 0;) {
    for (uint32_t k = kMessageLines; k-- > 0;) stl::WString::Destruct(g, MessageLine(w, set, k));
  }
  QuadSprite::Destruct(g, AddrOf(AddrOf(w, &MessageWindow::backdrop), &Fader::quad));
  TextObjectDestruct(g, AddrOf(w, &MessageWindow::text));
}

// Follows the same order as the window's teardown, from the picture back to the text object, and
// likewise leaves the banner's own memory to the caller.
void StageBanner::Destruct(Guest g, GuestAddr b) {
  g.ref<StageBanner>(b).vtable = StageBanner::kVTable;
  GraphicsObject::Destruct(g, AddrOf(b, &StageBanner::picture));
  for (uint32_t k = 12; k-- > 0;) {
    InputListener::Destruct(
        g, b + uint32_t(offsetof(StageBanner, listeners) + sizeof(InputListener) * k));
  }
  QuadSprite::Destruct(g, AddrOf(AddrOf(b, &StageBanner::backdrop), &Fader::quad));
  TextObjectDestruct(g, AddrOf(b, &StageBanner::text));
}

}  // namespace qf
