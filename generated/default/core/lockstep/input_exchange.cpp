/*
 * Receives the three kinds of exchange message from other consoles, and builds and sends this
 * console's input packet. Registration ties each handler to an event id. A handler first has its
 * payload checked, which is why the parsing after it tests no sizes of its own. Input words go
 * into ring cells before the member's frame counter is raised, and answers become bits in the
 * masks that the handshake rounds poll. The sending side reads the same ring and records what it
 * sent last, from which the next target frame is worked out.
 */
#include "quillfang_pch.h"

#include <algorithm>

#include "core/lockstep/input_exchange_format.h"
#include "core/lockstep/lockstep.h"
#include "core/lockstep/lockstep_records.h"
#include "core/session/link_quality.h"
#include "core/session/member_table.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/class_table.h"

namespace qf {
namespace {

using lockstep::LoadBe16;
using lockstep::LoadBe32;
using lockstep::LoadBe64;
using lockstep::MemberCount;

// The host-only message checkers bound frames by the ring's rows.
static_assert(lockstep::kRingFrames == kSyncInputRingRows);

// The member an entry speaks for: the first member below the count with the entry's XUID, taken
// only when it plays on another console, the sender's (every console sends only its own members).
// kMembers when there is none.
uint32_t SendingMember(Guest g, uint64_t sender, uint64_t xuid) {
  uint32_t j = 0, count = MemberCount(g);
  while (j < count && GetSessionMemberXuid(g, j) != xuid) ++j;
  // An unknown XUID gives kMembers, which the callers treat as "apply nothing", though they still
  // step over the entry's bytes.
  if (j == count) return kMembers;
  if (lockstep::IsLocal(g, j)) {
    REX_LOG_ONCE(rex::SessionLog(), warn,
                 "a message about a member of this console was ignored (sender {:016X})", sender);
    return kMembers;
  }
  // The sender may speak for itself without a lookup. For another XUID the session service must
  // relate the two members, so one console can report several players in one message.
  if (xuid != sender && !SessionMemberSlot17IsOne(g, SessionServiceGetMemberByXuid(g, sender),
                                                  SessionServiceGetMemberByXuid(g, xuid))) {
    REX_LOG_ONCE(rex::SessionLog(), warn,
                 "a message about a member of another console was ignored (sender {:016X})",
                 sender);
    return kMembers;
  }
  return j;
}

void StoreMemberWord(Guest g, uint32_t member, uint32_t word, uint32_t frame) {
  // The member-left frame only adds a debug line to the store, which shows nothing here.
  lockstep::StoreRingCell(g, frame, member, word);
}

void HandleProfileEntries(Guest g, uint64_t sender, const uint8_t* m, GuestAddr message,
                          uint32_t count, uint32_t our_bit) {
  // The shift is done before the AND: with mask 0x0005 and our_bit 2 the result is 1. When our_bit
  // is 16 the result is 0.
  bool ack_a = LoadBe16(m + 4) >> our_bit & 1;
  for (uint32_t e = 0; e < count; ++e) {
    // Entries are a fixed 72 bytes after the 8-byte header, so entry 1 starts at byte 80.
    uint32_t at = lockstep::kMessageHeaderSize + lockstep::kProfileEntrySize * e;
    uint32_t j = SendingMember(g, sender, LoadBe64(m + at));
    if (j >= kMembers) continue;
    lockstep::SetMaskBit(g, kProfiledMask, j);
    for (uint32_t k = 0; k < kButtonConfigWords; ++k) {
      g.set_u32(MemberButtonConfigAt(j) + 4 * k, LoadBe32(m + at + 8 + 4 * k));
    }
    g.set_u32(kMemberLanguage + 4 * j, g.u32(AddrOf(message + at, &ProfileEntry::language)));
    // This bit is set after the words are copied, and the profile round needs it as well as the
    // profiled bit.
    if (ack_a) lockstep::SetMaskBit(g, kAckAMask, j);
  }
}

void HandleGreetingEntries(Guest g, uint64_t sender, const uint8_t* m, uint32_t count,
                           uint32_t our_bit) {
  // A greeting carries both answer masks, so a console still in the profile round can get its A
  // answer from a peer that has already moved on to greetings.
  bool ack_a = LoadBe16(m + 4) >> our_bit & 1, ack_b = LoadBe16(m + 6) >> our_bit & 1;
  for (uint32_t e = 0; e < count; ++e) {
    uint32_t at = lockstep::kMessageHeaderSize + lockstep::kGreetingEntrySize * e;
    uint32_t j = SendingMember(g, sender, LoadBe64(m + at));
    if (j >= kMembers) continue;
    lockstep::SetMaskBit(g, kGreetedMask, j);
    if (ack_a) lockstep::SetMaskBit(g, kAckAMask, j);
    if (ack_b) lockstep::SetMaskBit(g, kAckBMask, j);
  }
}

void HandleFramesEntries(Guest g, uint64_t sender, GuestAddr message, uint32_t size, uint32_t count,
                         uint32_t our_bit) {
  const uint8_t* m = g.host(message);
  bool ack_b = LoadBe16(m + 6) >> our_bit & 1;
  uint32_t pos = lockstep::kMessageHeaderSize;
  lockstep::StreamReader reader(m, size, pos);
  // The packed form's current word, handed to the store by address as the plain form's words are.
  rex::GuestStackFrame frame(g, 4);
  const GuestAddr current = frame.addr();
  for (uint32_t e = 0; e < count; ++e) {
    // The member is looked up first, but a refused entry is still walked to its end, because the
    // next entry starts where this one stops.
    uint32_t j = SendingMember(g, sender, LoadBe64(m + pos));
    uint32_t first = LoadBe32(m + pos + 8);
    int32_t n = int32_t(LoadBe32(m + pos + 12));
    // The sign of n selects the form: 3 means three plain words, -3 means three frames in a packed
    // stream.
    uint32_t frames = lockstep::FrameCountOf(n);
    pos += lockstep::kFramesEntryHeaderSize;
    if (n >= 0) {
      if (j < kMembers) {
        for (uint32_t k = 0; k < frames; ++k)
          StoreMemberInput(g, j, message + pos + 4 * k, first + k);
      }
      pos += 4 * frames;
    } else {
      // Each packed entry gets a new reader, so no mask or current word carries over from the
      // entry before.
      reader = lockstep::StreamReader(m, size, pos);
      uint32_t words[lockstep::kRingFrames];
      // Decoded even for a refused member, since only the change masks tell how long the stream
      // is. Three frames with mask binary 101 take 12 bytes: the mask, the word for frames 0 and
      // 1, and the word for frame 2.
      reader.Frames(frames, words);  // within the message and the ring: checked before
      if (j < kMembers && SessionServiceMemberReady(g, int32_t(j)) == 0) {
        for (uint32_t k = 0; k < frames; ++k) {
          g.set_u32(current, words[k]);
          StoreMemberInput(g, j, current, first + k);
        }
      }
      pos = reader.pos();
    }
    if (j >= kMembers) continue;
    // Three frames from frame 10 raise the counter to 13. Because it is only ever raised here, a
    // late or repeated message cannot pull it back.
    lockstep::RaiseMemberWord<true>(g, lockstep::MemberWord(kMemberNextFrame, j), first + frames);
    // Frame messages carry the B answer too, so a peer that has already started playing can still
    // complete our greeting round.
    if (ack_b) lockstep::SetMaskBit(g, kAckBMask, j);
  }
}

}  // namespace

void RegisterSyncEventHandlers(Guest g) {
  // The handlers have no addresses of their own in the image: each gets one for the runtime.
  const std::pair<uint32_t, rex::GuestFunction> handlers[] = {
      {kSyncMessageEvent, &rex::GuestEntry<&HandleSyncMessage>},
      {kInputPacketEvent, &rex::GuestEntry<&HandleInputPacket>},
      {kMemberLeftEvent, &rex::GuestEntry<&HandleMemberLeftNotice>}};
  for (const auto& [id, fn] : handlers) {
    GuestAddr handler = rex::HostRoutineAddress(fn);
    // A zero address means the runtime gave no routine address, and that event is left
    // unregistered.
    if (handler) RegisterSessionEventHandler(g, int32_t(id), handler);
  }
}

void HandleSyncMessage(Guest g, uint64_t sender, GuestAddr message, uint32_t size) {
  const uint8_t* m = g.host(message);
  if (!lockstep::CheckSyncMessage(m, size)) {
    REX_LOG_ONCE(rex::SessionLog(), warn,
                 "a synchronised-input message of {} bytes from {:016X} does not hold together; "
                 "dropped",
                 size, sender);
    return;
  }
  uint32_t our_bit = GetActiveUserMemberIndex(g);
  // Shifting a 16-bit mask by 16 yields 0, so without a valid index no answer is taken as ours. A
  // larger index could make the shift itself undefined.
  if (our_bit >= 16) our_bit = 16;  // no bit of a 16-bit mask
  uint32_t count = LoadBe16(m + 2);
  switch (LoadBe16(m)) {
    case lockstep::kProfile:
      HandleProfileEntries(g, sender, m, message, count, our_bit);
      break;
    case lockstep::kGreeting:
      HandleGreetingEntries(g, sender, m, count, our_bit);
      break;
    case lockstep::kInputFrames:
      HandleFramesEntries(g, sender, message, size, count, our_bit);
      break;
    default:
      break;
  }
}

void HandleInputPacket(Guest g, uint64_t sender, GuestAddr packet, uint32_t size) {
  const uint8_t* p = g.host(packet);
  // Read once and used for both the check and the walk below. If the count grew in between, the
  // walk could read streams that the checker never measured.
  uint32_t members = MemberCount(g);
  if (!lockstep::CheckInputPacket(p, size, members)) {
    REX_LOG_ONCE(rex::SessionLog(), warn,
                 "an input packet of {} bytes from {:016X} does not hold together; dropped", size,
                 sender);
    return;
  }
  uint32_t newest = LoadBe32(p), frames = LoadBe16(p + 4), mask = LoadBe16(p + 6);
  lockstep::StreamReader reader(p, size, lockstep::kMessageHeaderSize);
  for (uint32_t j = 0; j < members; ++j) {
    // Members without a mask bit have no stream, so the reader must not move for them.
    if (!(mask >> j & 1)) continue;
    // Inputs of this console's members are its own; the lead console's packets relay everyone's.
    uint32_t words[lockstep::kRingFrames];
    // Decoded before the member is tested, so that the reader stands at the next member's stream
    // even when these words are not stored.
    reader.Frames(frames, words);  // within the packet and the ring: checked before
    if (frames && SessionServiceMemberReady(g, int32_t(j)) == 0) {
      // The streams run backwards in time: with newest 20 and three frames, words 0, 1 and 2
      // belong to frames 20, 19 and 18.
      for (uint32_t k = 0; k < frames; ++k) StoreMemberWord(g, j, words[k], newest - k);
      lockstep::RaiseMemberWord<false>(g, lockstep::MemberWord(kMemberNextFrame, j), newest);
    }
    lockstep::SetMaskBit(g, kAckBMask, j);
  }
}

void HandleMemberLeftNotice(Guest g, uint64_t sender, GuestAddr notice, uint32_t size) {
  if (!lockstep::CheckMemberLeftNotice(size)) return;
  uint32_t j = g.u32(notice);
  // The index comes from the message and would address the member tables, so it is bounded before
  // use.
  if (j >= kMembers) {
    REX_LOG_ONCE(rex::SessionLog(), warn,
                 "a member-left notice from {:016X} names member {}, outside the session; ignored",
                 sender, j);
    return;
  }
  lockstep::MarkMemberLeft(g, j);
}

uint32_t GetActiveUserMemberIndex(Guest g) {
  return g.ref<SessionMemberTable>(kSessionMemberTable).activeUserMemberIndex;
}

void StoreMemberInput(Guest g, uint32_t member, GuestAddr word, uint32_t frame) {
  // Ring rows lie end to end with 12 cells each, so member 12 of one row would land on member 0 of
  // the next.
  if (member >= kMembers) return;
  StoreMemberWord(g, member, g.u32(word), frame);
}

uint32_t BuildInputPacket(Guest g, GuestAddr packet, uint32_t newest, uint32_t frames,
                          uint32_t members) {
  // The buffer size of 3608 bytes is worked out for 72 frames per member. Cutting the count drops
  // the oldest frames, as packing starts from the newest.
  if (frames > kMaxPacketFrames) {
    REX_LOG_ONCE(rex::InputLog(), warn, "an input packet of {} frames is cut to {}", frames,
                 kMaxPacketFrames);
    frames = kMaxPacketFrames;
  }
  uint16_t mask = 0;
  uint32_t length = lockstep::kMessageHeaderSize;
  for (uint32_t j = 0, count = MemberCount(g); j < count; ++j) {
    if (!(members >> j & 1)) continue;
    mask = uint16_t(mask | 1u << j);
    // Each stream starts where the last one ended. A member whose word never changes over 6 frames
    // takes 8 bytes, one mask and one word.
    length += lockstep::PackStream(g.host(packet + length), frames, [&](uint32_t k) {
      return lockstep::RingWord(g, newest - k, j);
    });
  }
  // The header is filled last because its mask lists the members actually packed, not the ones
  // asked for.
  auto& header = g.ref<InputPacketHeader>(packet);
  header.newest = newest;
  header.frames = uint16_t(frames);
  header.mask = mask;
  return length;
}

uint32_t SendInputPacket(Guest g, uint32_t frame, uint32_t option) {
  uint32_t delay = g.u32(kInputDelayFrames);
  // Frames 0 to frame are all there are, hence the first limit. With delay 3, frame 13 sends
  // frames 13 to 8 and frame 1 sends only 1 and 0. Targets normally advance by one delay, so a
  // frame usually travels in two packets and one lost packet can be made up by the next.
  uint32_t frames = uint16_t(std::min(frame + 1, 2 * delay));
  rex::GuestStackFrame buffer(g, kInputPacketMaxSize);
  uint32_t length = BuildInputPacket(g, buffer.addr(), frame, frames, 0xFFFFFFFF);
  uint32_t result =
      SendGameData(g, kSendToRemoteMembers, buffer.addr(), length, uint8_t(option), 1);
  g.set_u32(kLastSentFrame, frame);
  // Reloads the count that ResendLastWhenStale runs down before it repeats a packet.
  g.set_u32(kSentDelayFrames, delay);
  return result;
}

}  // namespace qf
