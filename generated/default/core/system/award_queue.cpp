/*
 * Queues awards for the signed-in user and sends them to the platform one at a time. The queueing
 * calls add a {kind, id} pair to a circular guest list that takes no duplicates. AwardQueueStep,
 * called repeatedly, waits for the request in flight, reports its failure, then sends the front
 * pair and removes it. All requests share the record kAwardOverlapped, and kAwardInFlight keeps a
 * second request from starting while it is in use. A pair leaves the list when it is sent, so a
 * failed award is not tried again from here.
 */
#include "quillfang_pch.h"

#include "core/system/award_queue.h"

#include "core/containers/guest_containers.h"
#include "core/drawing/draw_lists.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/crt/std_string.h"
#include "platform/xam/xawards.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

// The first five words of the request record are cleared before each request.
constexpr uint32_t kClearedOverlappedWords = 5;
// Byte offsets of the text rows in the message table. Rows are 24 bytes apart, room for six 4-byte
// addresses picked by language.
constexpr uint32_t kMessageTitle = 0;
constexpr uint32_t kMessageButton = 24;
constexpr uint32_t kMessageKind0 = 48;
constexpr uint32_t kMessageKind1 = 72;

ListObject& List(Guest g) {
  return g.ref<ListObject>(kAwardPendingList);
}

// The list's sentinel, or 0 (logged once) when the list was never constructed: it then holds
// nothing and takes nothing.
GuestAddr Sentinel(Guest g) {
  GuestAddr s = List(g).sentinel;
  if (!s) {
    REX_LOG_ONCE(rex::SystemLog(), error,
                 "the award list has no sentinel node; awards are not queued");
  }
  return s;
}

bool ActiveUserSignedIn(Guest g) {
  return IsUserSignedIn(g, GetActivePadWord(g)) != 0;
}

// Answers 0 only when nobody is signed in. A duplicate, or a pair dropped for lack of room, still
// gives 1. The pair can live on the stack because the list copies it into its own node.
uint32_t Queue(Guest g, uint32_t kind, uint32_t id) {
  if (!ActiveUserSignedIn(g)) return 0;
  rex::GuestStackFrame frame(g, sizeof(AwardPair));
  auto& pair = g.ref<AwardPair>(frame.addr());
  pair.kind = kind;
  pair.id = id;
  AwardQueueAdd(g, frame.addr());
  return 1;
}

void ClearRequestRecord(Guest g) {
  for (uint32_t i = 0; i < kClearedOverlappedWords; ++i) g.set_u32(kAwardOverlapped + 4 * i, 0);
}

GuestAddr MessageText(Guest g, uint32_t text) {
  // For the kind 0 message in language 3 this reads at 48 + 12 = 60 bytes into the table.
  return g.u32(kAwardMessageTexts + text + 4 * GetLanguageIndex(g));
}

void ShowFailure(Guest g, uint32_t message) {
  stl::LocalString<stl::WString> text(g);
  stl::WString::AssignText(g, text.addr(), MessageText(g, message));
  rex::GuestStackFrame frame(g, sizeof(GuestVector));
  GuestAddr buttons = frame.addr();
  GuestVectorPushWord(g, buttons, MessageText(g, kMessageButton));
  ShowMessageBox(g, MessageText(g, kMessageTitle), text.data(), buttons, 0, 1);
  // The pushed word lives in storage of the vector's own, which the stack frame does not release,
  // so it is freed once the box has been requested.
  VectorFreeStorage(g, buttons);
}

// The achievements and the avatar awards go as a system message with one entry {user, number}.
struct MessageRequest {
  GuestAddr entry;    // the request's one entry
  GuestAddr numbers;  // award number per id
  GuestAddr started;  // set to 1 when such a request starts
  GuestAddr routine;  // the platform's request routine
};
constexpr MessageRequest kAchievementRequest = {kAwardRequestKind0, kAwardNumbersKind0,
                                                kAwardKind0Started, addr::kRequestAwardB0008};
constexpr MessageRequest kAvatarRequest = {kAwardRequestKind1, kAwardNumbersKind1,
                                           kAwardKind1Started, addr::kRequestAwardB0071};

void SendMessage(Guest g, const MessageRequest& r, uint32_t user, uint32_t id) {
  g.set_u32(r.entry, user);
  // The id indexes the number table unchecked; Send has already tested it against the size for its
  // kind.
  g.set_u32(r.entry + 4, g.u32(r.numbers + 4 * id));
  g.set_u32(r.started, 1);
  rex::CallGuest<uint32_t>(g, r.routine, 1u, r.entry, kAwardOverlapped);
}

// Starts the request of the front pair, when its id has an award number.
void Send(Guest g, const AwardPair& pair) {
  uint32_t kind = pair.kind, id = pair.id;
  bool message = kind != kAwardKindGamerPicture;
  uint32_t ids = kind == kAwardKindAvatar || !message ? kAwardIdsKind1And2 : kAwardIdsKind0;
  // Nothing is marked as in flight here, yet AwardQueueStep still removes the pair, so an unknown
  // id cannot block the queue.
  if (id >= ids) return;
  uint32_t user = uint32_t(GetActivePadWord(g));
  // The record must be clean before the request starts, because the next step reads its first word
  // to see whether the request is pending.
  ClearRequestRecord(g);
  if (!message) {
    xapi::XamWriteGamerTile(g, user, g.u32(kAwardNumbersKind2 + 4 * id), 0, kAwardOverlapped);
  } else {
    // Every kind but 1 and 2 goes as an achievement.
    SendMessage(g, kind == kAwardKindAvatar ? kAvatarRequest : kAchievementRequest, user, id);
  }
  // The pair is about to leave the list, so its kind is kept here for choosing the failure message
  // later.
  g.set_u32(kAwardKindInFlight, kind);
  g.set_u8(kAwardInFlight, 1);
}

}  // namespace

void AwardQueueInit(Guest g) {
  g.set_u32(kAwardInFlight, 0);
  g.set_u32(kAwardKindInFlight, 0);
  ListClearAndFree(g, kAwardPendingList);
  ClearRequestRecord(g);
  g.set_u32(kAwardKind0Started, 0);
  g.set_u32(kAwardKind1Started, 0);
}

void AwardQueueClear(Guest g) {
  // Drops only the waiting pairs. A request already sent keeps its record and flag, and the next
  // step still completes it.
  ListClearAndFree(g, kAwardPendingList);
}

uint32_t QueueAwardKind0(Guest g, uint32_t id) {
  return Queue(g, kAwardKindAchievement, id);
}

uint32_t QueueAwardKind1(Guest g, uint32_t id) {
  return Queue(g, kAwardKindAvatar, id);
}

uint32_t QueueAwardKind2(Guest g, uint32_t id) {
  return Queue(g, kAwardKindGamerPicture, id);
}

void AwardQueueAdd(Guest g, GuestAddr pair) {
  GuestAddr sentinel = Sentinel(g);
  if (!sentinel) return;
  const auto& p = g.ref<AwardPair>(pair);
  // The circular list ends at its sentinel, so an empty list skips the loop. A pair already sent
  // is no longer in the list, and the same award can be queued again while it is in flight.
  for (GuestAddr n = g.ref<AwardNode>(sentinel).next; n != sentinel; n = g.ref<AwardNode>(n).next) {
    if (g.ref<AwardNode>(n).pair.kind == p.kind && g.ref<AwardNode>(n).pair.id == p.id) return;
  }
  AwardListPushBack(g, kAwardPendingList, sentinel, pair);
}

void AwardListPushBack(Guest g, GuestAddr list, GuestAddr sentinel, GuestAddr pair) {
  auto& l = g.ref<ListObject>(list);
  if (l.count >= kAwardListMaxCount) {
    rex::SystemLog().error("the award list is full; an award is dropped");
    return;
  }
  GuestAddr node = crt::OperatorNew(g, sizeof(AwardNode));
  if (!node) {
    rex::SystemLog().error("no memory to queue an award; it is dropped");
    return;
  }
  auto& n = g.ref<AwardNode>(node);
  n.pair = g.ref<AwardPair>(pair);
  // In an empty list `last` is the sentinel itself, so the writes below make both of its links
  // point to the new node, with no special case. The count and memory checks come first, so a
  // dropped award leaves the links untouched.
  GuestAddr last = g.ref<AwardNode>(sentinel).prev;
  n.next = sentinel;
  n.prev = last;
  g.ref<AwardNode>(last).next = node;
  g.ref<AwardNode>(sentinel).prev = node;
  l.count = l.count + 1;
}

void AwardListPopFront(Guest g, GuestAddr list) {
  auto& l = g.ref<ListObject>(list);
  GuestAddr sentinel = l.sentinel;
  if (!sentinel) return;
  GuestAddr first = g.ref<AwardNode>(sentinel).next;
  if (first == sentinel) return;
  // Read before the node is freed. When it was the only node this is the sentinel, which then
  // points to itself again: the empty list.
  GuestAddr next = g.ref<AwardNode>(first).next;
  g.ref<AwardNode>(sentinel).next = next;
  g.ref<AwardNode>(next).prev = sentinel;
  crt::OperatorDelete(g, first);
  l.count = l.count - 1;
}

void AwardQueueStep(Guest g) {
  // While nobody is signed in, the queue and a request in flight are both left as they are and
  // picked up after the next sign-in.
  if (!ActiveUserSignedIn(g)) return;
  if (g.u8(kAwardInFlight)) {
    // The platform fills in this word when the request ends. The acquire load makes sure that the
    // error read next is not older than the completion.
    if (rex::ppc::LoadAcquireU32(g.base, kAwardOverlapped) == rex::kErrorIoPending) return;
    uint32_t error = xam::XGetOverlappedExtendedError(g, kAwardOverlapped);
    // Codes 0 and 1 both pass without a report; any other is logged, and kinds with a message of
    // their own also show it to the player.
    if (error != 0 && error != 1) {
      uint32_t kind = g.u32(kAwardKindInFlight);
      bool told = kind == kAwardKindAvatar || kind == kAwardKindAchievement;
      rex::SystemLog().warn("an award request of kind {} failed ({:#x}){}", kind, error,
                            told ? "; the player is shown the failure message" : "");
      if (kind == kAwardKindAvatar) {
        ShowFailure(g, kMessageKind1);
      } else if (kind == kAwardKindAchievement) {
        ShowFailure(g, kMessageKind0);
      }
    }
    g.set_u8(kAwardInFlight, 0);
  }
  GuestAddr sentinel = List(g).sentinel;
  if (!sentinel) return;
  GuestAddr front = g.ref<AwardNode>(sentinel).next;
  if (front == sentinel) return;
  // Taken as a copy, so nothing refers to the node when it is freed. One pair at most is sent per
  // call.
  AwardPair pair = g.ref<AwardNode>(front).pair;
  Send(g, pair);
  AwardListPopFront(g, kAwardPendingList);
}

void AwardEmptyFunction(Guest g) {}

}  // namespace qf
