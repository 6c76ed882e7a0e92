/*
 * Puts the controller layer's guest memory into its starting state. InputInit clears the poll
 * results and pad records, creates the listener list's head cell and the overlay objects, hands
 * out the default button configuration, and finishes with SyncInputInit. SyncInputInit resets the
 * synchronised-play records alone and leaves pads, listeners and overlay as they are.
 * PrepareProfileMessage fills the outgoing profile buffer from the same default configuration.
 */
#include "quillfang_pch.h"

#include "core/input/input.h"
#include "core/input/input_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/platform_services.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "platform/guest_string.h"
#include "platform/xapi/xmutex.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {
namespace {

// The count is in words, not bytes, and each word goes through set_u32 so that it is stored in
// guest byte order.
void Fill32(Guest g, GuestAddr at, uint32_t count, uint32_t value) {
  for (uint32_t i = 0; i < count; ++i) g.set_u32(at + 4 * i, value);
}
void Fill8(Guest g, GuestAddr at, uint32_t count, uint8_t value) {
  for (uint32_t i = 0; i < count; ++i) g.set_u8(at + i, value);
}

void CopyDefaultButtonConfig(Guest g, GuestAddr to) {
  for (uint32_t k = 0; k < kButtonConfigWords; ++k) {
    g.set_u32(to + 4 * k, g.u32(kDefaultButtonConfig + 4 * k));
  }
}

}  // namespace

GuestAddr CreateOverlayText(Guest g, bool fixed_pitch) {
  GuestAddr text = crt::OperatorNew(g, sizeof(TextObject));
  if (!text) return 0;
  TextObjectConstruct(g, text);
  auto& t = g.ref<TextObject>(text);
  t.layer = kOverlayLayer;
  t.outline = 1;
  t.shadow = 0;
  // Set only on request; otherwise the field keeps whatever TextObjectConstruct gave it.
  if (fixed_pitch) t.fixedPitch = 1;
  return text;
}

// Placed at (d, d) with size (e, e), its colour (d, d, d, e) with the top and bottom edges
// (d, d, d, d).
GuestAddr CreateOverlayPanel(Guest g) {
  GuestAddr quad = crt::OperatorNew(g, sizeof(QuadSpriteB));
  if (!quad) return 0;
  QuadSpriteB::Construct(g, quad);
  float d = g.f32(addr::kCoordLow), e = g.f32(addr::kCoordHigh);
  // One 16-byte scratch vector carries the position and then each colour in turn, so every value
  // is written just before the call that takes it.
  rex::GuestStackFrame frame(g, 16);
  GuestAddr v = frame.addr();
  Set2Floats(g, v, d, d);
  QuadSpriteB::Place(g, quad, v, e, e);
  g.ref<QuadSpriteB>(quad).header.layer = kOverlayLayer;
  Set4Floats(g, v, d, d, d, e);
  QuadSpriteB::SetColour(g, quad, v);
  Set4Floats(g, v, d, d, d, d);
  QuadSpriteB::SetTopColour(g, quad, v);
  Set4Floats(g, v, d, d, d, d);
  QuadSpriteB::SetBottomColour(g, quad, v);
  return quad;
}

void InputInit(Guest g) {
  Fill32(g, kPadStatusWords, kMembers, 0);
  Fill32(g, kMemberInputWords, kMembers, 0);
  for (uint32_t i = 0; i < kMembers; ++i) {
    g.ref<PadAnalogRecord>(kPadAnalogRecords + sizeof(PadAnalogRecord) * i) = {};
    g.ref<PadRecord>(PadRecordAt(i)) = {};
  }
  // Read as a raw word and stored the same way, which keeps the pooled 0.0 bit for bit.
  uint32_t level = g.u32(addr::kCoordLow);
  for (uint32_t pad = 0; pad < kLocalPads; ++pad) {
    GuestAddr record = PadVibrationRecordAt(pad);
    g.ref<PadVibrationRecord>(record).enabled = 1;
    g.set_u32(AddrOf(record, &PadVibrationRecord::levelA), level);
    g.set_u32(AddrOf(record, &PadVibrationRecord::levelB), level);
  }

  // If the allocation fails, kActiveListenerList becomes 0, which UpdateActiveListeners treats as
  // an empty list.
  GuestAddr head = crt::OperatorNew(g, 4);
  if (head) g.set_u32(head, 0);
  g.set_u32(kActiveListenerList, head);

  for (uint32_t pad = 0; pad < kLocalPads; ++pad)
    CopyDefaultButtonConfig(g, LocalButtonConfigAt(pad));
  for (uint32_t i = 0; i < kMembers; ++i) CopyDefaultButtonConfig(g, MemberButtonConfigAt(i));
  // Every member, remote ones included, starts with this console's own language.
  for (uint32_t i = 0; i < kMembers; ++i) g.set_u32(kMemberLanguage + 4 * i, GetLanguageIndex(g));

  g.set_u32(kOverlayTextA, CreateOverlayText(g, false));
  g.set_u32(kOverlayTextB, CreateOverlayText(g, true));
  g.set_u32(kOverlayAnimTimer, 0);
  g.set_u8(kFrameNotPlayed, 0);
  g.set_u32(kOverlayPanels, CreateOverlayPanel(g));
  g.set_u32(kOverlayPanels + 4, CreateOverlayPanel(g));

  SyncInputInit(g);
}

void SyncInputInit(Guest g) {
  StateLatchInit(g, kSessionMembershipLatch, 0);
  g.set_u32(kSyncStartMark, 0xFFFFFFFF);
  for (GuestAddr mask : {kAckAMask, kAckBMask, kProfiledMask, kGreetedMask}) g.set_u16(mask, 0);
  auto& countdown = g.ref<TimedCallbackSlot>(kMembershipCountdown);
  countdown.count = 0;
  countdown.floor = 0;
  countdown.total = 0;
  g.set_u8(kSyncReadyFlag, 0);
  g.set_u8(kInputExchangeActive, 1);
  // The gate starts open, so frames are played from the start unless RunSessionMembership closes
  // it.
  g.set_u8(kFrameGate, 1);
  // The ring is cleared as one flat run of 720 * 12 = 8640 cells of 8 bytes; row 1, member 2 is
  // cell 14, at byte 112. The frame half gets kEmptyRingFrame because 0 is a real frame number and
  // would make an unused cell look filled.
  for (uint32_t cell = 0; cell < kSyncInputRingRows * kMembers; ++cell) {
    g.set_u32(kSyncInputRing + 8 * cell, 0);
    g.set_u32(kSyncInputRing + 8 * cell + 4, kEmptyRingFrame);
  }
  GuestMemset(g.base, kFramesMessage, 0, kFramesMessageSize);
  // This buffer is not zeroed like its two neighbours, since its entries must carry the default
  // configuration and language.
  PrepareProfileMessage(g, kProfileMessage);
  GuestMemset(g.base, kGreetingMessage, 0, kGreetingMessageSize);
  g.set_u32(kInputDelayFrames, 1);
  g.set_u32(kInputDelayModeOne, 1);
  g.set_u32(kInputDelayDefault, 3);
  g.set_u32(kPlayOrderMode, 1);
  for (uint32_t i = 0; i < kMembers; ++i)
    g.set_u16(kMemberCountdowns + 2 * i, kMemberCountdownStart);
  Fill8(g, kMemberLeftNoticeSent, kMembers, 0);
  Fill32(g, kMemberLeftFrame, kMembers, 0);
  Fill32(g, kMemberWaitStart, kMembers, 0);
  Fill32(g, kMemberNextFrame, kMembers, 0);
  Fill8(g, kMemberLeftFlags, kMembers, 0);
  // Created only when no handle is stored, so running this routine again keeps the existing mutex
  // instead of replacing it.
  if (!g.u32(kSyncMutex)) g.set_u32(kSyncMutex, xapi::CreateMutexA(g, 0, 0, 0));
  g.set_u32(kLocalFrame, 0);
  g.set_u32(kPlayFrame, 0);
  // Frame 0 is the first frame, so 0xFFFFFFFF stands for nothing sent yet.
  g.set_u32(kLastSentFrame, 0xFFFFFFFF);
  g.set_u8(kSyncFailedFlag, 0);
  Fill32(g, kLocalPlayerSlots, kLocalPads, 0);
  g.set_u32(kLastServiceState, 0);
  // Copies the delay set to 1 earlier in this routine, so it must stay after that store.
  g.set_u32(kSentDelayFrames, g.u32(kInputDelayFrames));
  for (GuestAddr word : {kHandshakeFrameCount, kSpareSyncWord, kSyncSendFailures}) {
    g.set_u32(word, 0);
  }
  Fill32(g, kSpareSyncWords, 5, 0);
  for (GuestAddr byte : {kMembershipEndFlag, kMemberWaitTimedOut, kSpareSyncByte}) {
    g.set_u8(byte, 0);
  }
  Fill32(g, kSpareMemberWordsB, kMembers, 0);
  Fill32(g, kSpareMemberWordsA, kMembers, 0);
  ProfilerSectionInit(g, kMembershipTimer);
  for (uint32_t i = 0; i < kMembers; ++i)
    ProfilerSectionInit(g, kMemberTimers + kTimerRecordSize * i);
  Fill8(g, kSpareMemberBytes, kMembers, 0);
}

void PrepareProfileMessage(Guest g, GuestAddr message) {
  auto& m = g.ref<ProfileMessage>(message);
  m.header = SyncMessageHeader{0, 0, 0, 0};
  for (uint32_t e = 0; e < 4; ++e) {
    m.entries[e].xuid = 0;
    // The copy helper takes a guest address, while m is a host reference, so the field's address
    // is worked out through GuestPtr. For e = 1 the configuration lies at 8 + 72 + 8 = 88 bytes
    // into the message.
    auto entry = rex::GuestPtr<ProfileMessage>(message).field(&ProfileMessage::entries) + e;
    CopyDefaultButtonConfig(g, entry.field(&ProfileEntry::config).addr());
    m.entries[e].language = GetLanguageIndex(g);
  }
}

}  // namespace qf
