/*
 * Brings global objects at fixed guest addresses to their start state and releases what they own
 * at exit. An initialiser that needs a release registers it with crt::Atexit as its last step,
 * once the object is complete, so a release finds a finished object. Initialisers of plain values
 * register nothing. The two halves of a pair share no state except the guest object itself, which
 * the release reads again from its address.
 */
#include "quillfang_pch.h"

#include "core/initialisers/service_globals.h"

#include "core/containers/guest_containers.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/files/resource_set.h"
#include "core/files/xpr2_bundle.h"
#include "core/flow/system_flow.h"
#include "core/main_loop/standard_exception.h"
#include "core/maths/vector_routines.h"
#include "core/packs/resource_pack.h"
#include "core/random/random_generator.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/shared/shared_bodies.h"
#include "core/sound/sound_globals.h"
#include "core/system/award_queue.h"
#include "core/text/font_table.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"

namespace qf {
namespace {

using namespace init::service_globals;

constexpr uint32_t kPadRecordCount = 12;
constexpr uint32_t kPadRecordWords = 5;
// The graphics state's two Vec4 members and its Vec2 (+32, +48, +76 of the record).
constexpr GuestAddr kGraphicsStateVec4A = gfx::kGraphicsStateBlock + 32;
constexpr GuestAddr kGraphicsStateVec4B = gfx::kGraphicsStateBlock + 48;
constexpr GuestAddr kGraphicsStateVec2 = gfx::kGraphicsStateBlock + 76;
static_assert(kGraphicsStateVec4A == 0x8297BF48 && kGraphicsStateVec4B == 0x8297BF58 &&
              kGraphicsStateVec2 == 0x8297BF74);
// The award list's nodes: next, previous and eight bytes of value.
constexpr uint32_t kAwardNodeSize = 16;
constexpr uint32_t kSceneWorkVec4Count = 9;
constexpr uint32_t kSessionPlayerNameCount = 12;

// The initialiser and the release both get the address here, so they work on the same record.
GuestAddr ResourcePackRecord() {
  return GlobalRecordAddress(GlobalRecord::kResourcePackHandle);
}

}  // namespace

void InitTextColour(Guest g) {
  EmptyFunction(g);  // on kTextColour
}

void InitGraphicsState(Guest g) {
  EmptyFunction(g);  // on kGraphicsStateVec4A
  EmptyFunction(g);  // on kGraphicsStateVec4B
  SetVec2Default(g, kGraphicsStateVec2);
  // Runs last because it covers the whole block, the Vec2 at +76 included.
  GraphicsStateBlockInit(g, gfx::kGraphicsStateBlock);
}

void InitFontBundle(Guest g) {
  Xpr2Bundle::Construct(g, kFontBundle);
  crt::Atexit(g, ReleaseFontBundleAddress);
}

void ReleaseFontBundle(Guest g) {
  Xpr2Bundle::Destruct(g, kFontBundle);
}

void InitPadRecords(Guest g) {
  for (uint32_t r = 0; r < kPadRecordCount; ++r) {
    // Clears the words at +0 to +16 of each record, 60 writes in all.
    for (uint32_t w = 0; w < kPadRecordWords; ++w) g.set_u32(PadRecordAt(r) + 4 * w, 0);
  }
}

void InitSoundBankMap(Guest g) {
  // A failed head allocation ends the program in the raise; the release is never registered.
  if (!OrderedMapInit(g, kSoundBankMap)) return;
  crt::Atexit(g, ReleaseSoundBankMapAddress);
}

void ReleaseSoundBankMap(Guest g) {
  GuestAddr head = g.ref<OrderedMap>(kSoundBankMap).head;
  // Without a head node there is nothing to erase or free.
  if (!head) return;
  // Four bytes of guest stack, passed to the erase as its first argument; nothing here reads them
  // afterwards.
  rex::GuestStackFrame frame(g, 4);
  // From the head's left link up to the head itself, which marks the end, so the range covers all
  // elements. The head is needed for this and can be freed only afterwards.
  OrderedMapEraseRange(g, frame.addr(), kSoundBankMap, g.ref<OrderedMapNode>(head).left, head);
  crt::OperatorDelete(g, head);
}

void InitMusicFadeRecords(Guest g) {
  TimedCallbackSlot::Init(g, kMusicFadeRecords);
  // The second slot lies directly behind the first.
  TimedCallbackSlot::Init(g, kMusicFadeRecords + sizeof(TimedCallbackSlot));
}

void InitSpriteJitterGenerator(Guest g) {
  SeedGeneratorFromTime(g, kSpriteJitterGenerator);
}

void InitAwardPendingList(Guest g) {
  GuestAddr sentinel = crt::OperatorNew(g, kAwardNodeSize);
  // Tested before anything is stored, so a failure leaves the list head as it was and registers no
  // release.
  if (!sentinel) {
    RaiseOutOfMemory(g);
    return;  // only where the stop returned (tests)
  }
  g.ref<ListObject>(kAwardPendingList).sentinel = sentinel;
  // Both links pointing back at the node make an empty ring: a walk that starts at next is at the
  // sentinel at once. The value bytes of the node are not written.
  g.ref<DrawListNode>(sentinel).next = sentinel;
  g.ref<DrawListNode>(sentinel).prev = sentinel;
  crt::Atexit(g, ReleaseAwardPendingListAddress);
}

void ReleaseAwardPendingList(Guest g) {
  ListClearAndFree(g, kAwardPendingList);
  // The sentinel goes last, since the list's nodes hang on it.
  crt::OperatorDelete(g, g.ref<ListObject>(kAwardPendingList).sentinel);
}

void InitSessionPlayerNames(Guest g) {
  for (uint32_t i = 0; i < kSessionPlayerNameCount; ++i) {
    stl::WString::Construct(g, kSessionMemberNames + kSessionMemberNameStride * i);
  }
  crt::Atexit(g, ReleaseSessionPlayerNamesAddress);
}

void ReleaseSessionPlayerNames(Guest g) {
  // The test compares before it decrements, so the body sees 11 down to 0 and the unsigned index
  // is not used after it wraps.
  for (uint32_t i = kSessionPlayerNameCount; i-- > 0;) {
    stl::WString::Destruct(g, kSessionMemberNames + kSessionMemberNameStride * i);
  }
}

void InitSessionRequestSlots(Guest g) {
  for (uint32_t i = 0; i < kMemberRecordCount; ++i) {
    // Three fields, tieBreak, linkClass and roundTrip, start from named markers; the others start
    // at 0. A field added to the record needs its start value here too.
    auto& r = g.ref<MemberRecord>(kMemberRecords + sizeof(MemberRecord) * i);
    r.member = 0;
    r.joinTick = 0;
    r.probeRetryTick = 0;
    r.tieBreak = kTieBreakFree;
    r.bandwidthFigure = 0;
    r.sentMarkA = 0;
    r.sentMarkB = 0;
    r.sentMarkC = 0;
    r.lastSlot15 = 0;
    r.linkClass = kLinkClassFree;
    r.roundTrip = kRoundTripNone;
    r.probeDone = 0;
    r.probeFailed = 0;
    r.upstreamRate = 0;
    r.downstreamRate = 0;
    r.ratesKnown = 0;
    r.ratesKnown2 = 0;
    r.spare = 0;
  }
  crt::Atexit(g, ReleaseSessionRequestSlotsAddress);
}

// The request slots own nothing.
void ReleaseSessionRequestSlots(Guest) {}

void DestroySoundFolder(Guest g) {
  stl::String::Destruct(g, kSoundFolder);
}

void InitResourcePackRecord(Guest g) {
  GuestAddr record = ResourcePackRecord();
  auto& r = g.ref<ResourcePackHandle>(record);
  GuestAddr latch = AddrOf(record, &ResourcePackHandle::loaderState);
  StateLatchInit(g, latch, 0);
  r.mainPack = 0;
  r.languagePack = 0;
  r.memberPack = 0;
  r.memberPackMode1 = 0;
  r.secondFile = 0;
  r.mainFile = 0;
  // The vector is emptied, not freed: the elements after the last (none) move down to the first.
  if (r.filesFirst != r.filesLast) {
    crt::Memmove(g, r.filesFirst, r.filesLast, 0);
    // The contents lie between first and last, so equal pointers mean empty: with first at 0x1000
    // and last at 0x1010, last becomes 0x1000 and the storage stays with the vector.
    r.filesLast = r.filesFirst.get();
  }
  StateLatchInit(g, latch, 0);
  r.packedMainPack = 0;
  r.ready = 0;
  crt::Atexit(g, ReleaseResourcePackRecordAddress);
}

void ReleaseResourcePackRecord(Guest g) {
  FreeLoadedResources(g, ResourcePackRecord());
}

void InitSceneWorkRecord(Guest g) {
  // These calls are given no address; the record's start values come from InitSceneWork below.
  for (uint32_t k = 0; k < kSceneWorkVec4Count; ++k) EmptyFunction(g);
  InitSceneWork(g, GlobalRecordAddress(GlobalRecord::kSceneWork));
}

}  // namespace qf
