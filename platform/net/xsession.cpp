/*
 * Emulates the console's network session library for the game. With no library installed, start-up
 * fails with kOffline; with a ScriptedSession installed, the game gets a service object in guest
 * memory whose virtual table leads to host functions. Each of these goes through Impl::Enter,
 * which finds the installed library, locks it and records the call, and then answers from the
 * test's script and the guest records the test set up. Traffic the other way starts in the test's
 * notification methods and reaches the game's listener through Deliver, at once or at the next
 * Pump. The lock is not recursive, so it is released before test hooks and listener calls, which
 * may come back in through another slot.
 */
#include "platform/net/xsession.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/guest_string.h"
#include "platform/host_thunk.h"
#include "platform/xapi/xmutex.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf::xsession {
namespace {

// The installed library, or null while offline. The pointer does not own it, so the object has to
// outlive any slot call still running on it. The release store pairs with the acquire loads, so a
// thread that sees the pointer also sees the finished tables.
std::atomic<ScriptedSession*> g_current{nullptr};

// Objects: +0 table, +4 the library's key (member index, peer id).
constexpr uint32_t kObjectSize = 8;
constexpr uint32_t kObjectKey = 4;

// Records the library hands out (layouts the game reads).
constexpr uint32_t kPropertySize = 24;
// The last field is the contexts address at +88, so a record ends at 88 + 4 = 92.
constexpr uint32_t kResultSize = 92;
// Same size and offsets as xnet::QosInfo: flags at +0, two 16-bit times at +12 and +14, two 32-bit
// rates at +16 and +20.
constexpr uint32_t kProbeSize = 24;
// Two 32-bit words; SetContext and SetSearchResults write the pair at +0 and +4.
constexpr uint32_t kContextSize = 8;

// Takes zeroed, 8-byte aligned guest memory from the running runtime's heap. Fields a caller
// leaves unwritten therefore read as 0. Gives 0 when there is no runtime or the heap has no room,
// so test the address before storing through it: 0 is not a usable record.
GuestAddr Alloc(uint32_t size) {
  rex::Runtime* rt = rex::Runtime::current();
  GuestAddr a = rt ? rt->heap().Alloc(size, 8) : 0;
  if (a) std::memset(rt->base() + a, 0, size);
  return a;
}

}  // namespace

// The slots' host functions; each finds the installed library and records its call.
struct ScriptedSession::Impl {
  // The installed library, locked, with the call recorded.
  struct Entered {
    // Null while offline; `lock` then holds nothing, and handlers must test `s` before reading the
    // script.
    ScriptedSession* s;
    std::unique_lock<std::mutex> lock;
  };
  // Common entry of the slot functions. The lock moves out to the caller inside Entered, so a
  // handler that keeps the result reads the script and members under the same lock that covered
  // the recording. A handler that drops the result unlocks at the end of that statement. The call
  // is recorded before its outcome is known, so refused calls appear in the list too.
  static Entered Enter(Guest g, Object object, GuestAddr self, uint32_t slot,
                       std::vector<uint64_t> args) {
    ScriptedSession* s = g_current.load(std::memory_order_acquire);
    if (!s) return {nullptr, {}};
    // Notes whether the calling thread owns the game's mutex, so a test can check that the game
    // calls the library under it. Stays false when no mutex word was given or the handle in it
    // does not lead to a mutex. It is found out before lock_ is taken.
    bool held = false;
    if (s->mutex_word_) {
      auto m = xapi::LookupObjectAs<xapi::Mutex>(g.u32(s->mutex_word_));
      held = m && m->OwnedByCallingThread();
    }
    std::unique_lock lock(s->lock_);
    s->calls_.push_back({object, self, slot, std::move(args), held});
    return {s, std::move(lock)};
  }

  // Takes the lock itself, so it must not be called while an Entered for the same library is
  // alive.
  static void SetListener(ScriptedSession* s, GuestAddr listener) {
    std::lock_guard lock(s->lock_);
    s->listener_ = listener;
  }

  // Turns a guest member object into its script through the index stored at +4. Use it for member
  // objects only: a peer's key is an id, not an index. An index past the end gives null. The
  // pointer leads into members_, so it is good only while the lock is held.
  static Member* MemberOf(ScriptedSession* s, Guest g, GuestAddr self) {
    uint32_t i = g.u32(self + kObjectKey);
    return i < s->members_.size() ? &s->members_[i].script : nullptr;
  }

  // --- Service -------------------------------------------------------------------------------
  static void Release(Guest g, GuestAddr self) { Enter(g, Object::kService, self, 0, {}); }
  // Delivers what was queued since the last pump, then runs the test's pump hook.
  static void Pump(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kService, self, kServicePump, {});
    if (!e.s) return;
    std::vector<Event> events;
    // The queue is emptied in one step under the lock. An event queued by a listener during
    // delivery therefore waits for the next pump instead of lengthening this one.
    events.swap(e.s->queued_);
    auto hook = e.s->script_.on_pump;
    // Deliver takes the lock again to read the listener and the members, so keeping it here would
    // deadlock.
    e.lock.unlock();
    for (const Event& ev : events) e.s->Deliver(g, ev);
    if (hook) hook(g);
  }
  // The test's send hook, called without the lock; nullopt when there is none.
  static std::optional<int32_t> SendHook(Entered& e, Guest g, GuestAddr from,
                                         std::vector<GuestAddr> to, GuestAddr block,
                                         uint32_t size) {
    // On this path the lock stays held, so the caller can go on to read its scripted result. Once
    // the hook has run the lock is gone, and the caller must return the hook's answer without
    // touching the library's state.
    if (!e.s || !e.s->script_.on_send) return std::nullopt;
    // Copied while locked, because the script may change once the lock is released.
    auto hook = e.s->script_.on_send;
    e.lock.unlock();
    return hook(g, from, to, block, size);
  }
  // The test's hook of a host or search request, called without the lock.
  static void RequestHook(Entered& e, Guest g) {
    if (!e.s || !e.s->script_.on_request) return;
    auto hook = e.s->script_.on_request;
    // The last entry is this request's own: the lock has been held since Enter added it. It is
    // copied because other threads may add calls after the unlock.
    Call call = e.s->calls_.back();
    e.lock.unlock();
    hook(g, call);
  }
  static int32_t Host(Guest g, GuestAddr self, uint32_t user, uint32_t flags, uint32_t a,
                      uint32_t b, uint32_t nprops, GuestAddr props, uint32_t nctx, GuestAddr ctx) {
    auto e = Enter(g, Object::kService, self, kServiceHost,
                   {user, flags, a, b, nprops, props, nctx, ctx});
    // The result is read before RequestHook, which may release the lock. A hook that changes the
    // script thus affects later requests, not this one.
    int32_t r = e.s ? e.s->script_.host : kOffline;
    RequestHook(e, g);
    return r;
  }
  static int32_t JoinResult(Guest g, GuestAddr self, uint32_t user, uint32_t flags,
                            GuestAddr result) {
    auto e = Enter(g, Object::kService, self, kServiceJoinSearchResult, {user, flags, result});
    return e.s ? e.s->script_.join_result : kOffline;
  }
  static int32_t JoinInvite(Guest g, GuestAddr self, uint32_t user, uint32_t flags,
                            GuestAddr invite) {
    auto e = Enter(g, Object::kService, self, kServiceJoinInvite, {user, flags, invite});
    return e.s ? e.s->script_.join_invite : kOffline;
  }
  static void ApplyFlag(Guest g, GuestAddr self, uint8_t flag) {
    Enter(g, Object::kService, self, kServiceApplyFlag, {flag});
  }
  static int32_t Operation6(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kService, self, kServiceOperation6, {});
    return e.s ? e.s->script_.operation6 : 0;
  }
  static int32_t Operation7(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kService, self, kServiceOperation7, {});
    return e.s ? e.s->script_.operation7 : 0;
  }
  // Shared end of both search slots; the caller holds the lock. A negative result makes no object
  // and leaves `out` unwritten. Otherwise the one search object is created on first use and handed
  // out again until the game releases it.
  static int32_t MakeSearch(ScriptedSession* s, Guest g, int32_t result, GuestAddr out) {
    if (result < 0) return result;
    if (!s->search_) s->search_ = s->MakeObject(s->search_table_, 0);
    if (out) g.set_u32(out, s->search_);
    return result;
  }
  static int32_t Search(Guest g, GuestAddr self, uint32_t user, uint32_t flags, uint32_t query,
                        uint32_t limit, uint32_t nprops, GuestAddr props, uint32_t nctx,
                        GuestAddr ctx, GuestAddr out) {
    auto e = Enter(g, Object::kService, self, kServiceSearch,
                   {user, flags, query, limit, nprops, props, nctx, ctx, out});
    // MakeSearch needs the lock, so it comes before the hook. The search object and the word at
    // `out` are already in place when the hook runs.
    int32_t r = e.s ? MakeSearch(e.s, g, e.s->script_.search, out) : kOffline;
    RequestHook(e, g);
    return r;
  }
  static int32_t SearchOne(Guest g, GuestAddr self, uint32_t user, uint64_t session,
                           GuestAddr out) {
    auto e = Enter(g, Object::kService, self, kServiceSearchOne, {user, session, out});
    return e.s ? MakeSearch(e.s, g, e.s->script_.search_one, out) : kOffline;
  }
  // One handler for every service slot that just answers a number from the script. Slot is what
  // gets recorded, so it must equal the slot the instance is listed under in the constructor's
  // table.
  template <uint32_t ServiceScript::*F, uint32_t Slot>
  static uint32_t Query(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kService, self, Slot, {});
    return e.s ? e.s->script_.*F : 0;
  }
  static GuestAddr Designated(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kService, self, kServiceDesignatedMember, {});
    if (!e.s) return 0;
    // Signed so that a negative index can stand for no designated member. An index past the end
    // and an absent member also answer 0.
    int32_t i = e.s->script_.designated;
    if (i < 0 || size_t(i) >= e.s->members_.size()) return 0;
    return e.s->members_[size_t(i)].script.absent ? 0 : e.s->members_[size_t(i)].object;
  }
  // An explicit member_count wins over everything, so a test can report a count that disagrees
  // with the members MemberByIndex finds. Otherwise, with three members of which the second is
  // absent, the answer is 3, or 2 when the script is compact.
  static int32_t MemberCount(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kService, self, kServiceMemberCount, {});
    if (!e.s) return 0;
    if (e.s->script_.member_count) return *e.s->script_.member_count;
    if (!e.s->script_.compact) return int32_t(e.s->members_.size());
    return int32_t(std::count_if(e.s->members_.begin(), e.s->members_.end(),
                                 [](const MemberEntry& m) { return !m.script.absent; }));
  }
  // Has to number members the way MemberCount counts them. With members A, B (absent) and C, a
  // compact script gives A and C for 0 and 1. Without compact, 1 gives 0 and C stays at 2, so a
  // caller must expect gaps below the count.
  static GuestAddr MemberByIndex(Guest g, GuestAddr self, uint32_t i) {
    auto e = Enter(g, Object::kService, self, kServiceMemberByIndex, {i});
    if (!e.s) return 0;
    if (e.s->script_.compact) {
      for (const auto& m : e.s->members_) {
        if (m.script.absent) continue;
        // `i` counts down over the present members only; the one that finds it at 0 is the answer.
        if (i-- == 0) return m.object;
      }
      return 0;
    }
    if (i >= e.s->members_.size() || e.s->members_[i].script.absent) return 0;
    return e.s->members_[i].object;
  }
  static GuestAddr MemberByXuid(Guest g, GuestAddr self, uint64_t xuid) {
    auto e = Enter(g, Object::kService, self, kServiceMemberByXuid, {xuid});
    if (!e.s) return 0;
    for (auto& m : e.s->members_) {
      if (!m.script.absent && m.script.xuid == xuid) return m.object;
    }
    return 0;
  }
  // Records the pair the game passes but does not store it. ContextByIndex reads contexts_, which
  // the test fills through ScriptedSession::SetContext.
  static uint32_t SetContext(Guest g, GuestAddr self, GuestAddr entry) {
    auto e = Enter(g, Object::kService, self, kServiceSetContext, {g.u32(entry), g.u32(entry + 4)});
    return e.s ? e.s->script_.set_context : 0;
  }
  static GuestAddr ContextByIndex(Guest g, GuestAddr self, uint32_t i) {
    auto e = Enter(g, Object::kService, self, kServiceContextByIndex, {i});
    if (!e.s) return 0;
    auto it = e.s->contexts_.find(i);
    return it == e.s->contexts_.end() ? 0 : it->second;
  }
  // Keeps a copy of the game's record under its id, reusing the existing block so an address
  // GetProperty gave out earlier shows the new value. The 24 bytes are copied as they are: for a
  // text property that includes the address of the text, not the text itself, so the caller's text
  // must stay in place.
  static int32_t SetPropertySlot(Guest g, GuestAddr self, GuestAddr record) {
    auto e = Enter(g, Object::kService, self, kServiceSetProperty,
                   {g.u32(record), rex::LoadU64(g.base, record + 16)});
    if (!e.s) return kOffline;
    // A scripted failure returns before the store, so the previous value survives.
    if (e.s->script_.set_property != 0) return e.s->script_.set_property;
    GuestAddr& at = e.s->properties_[g.u32(record)];
    if (!at) at = Alloc(kPropertySize);
    if (at) std::memcpy(g.base + at, g.base + record, kPropertySize);
    return 0;
  }
  static GuestAddr GetProperty(Guest g, GuestAddr self, uint32_t id) {
    auto e = Enter(g, Object::kService, self, kServiceGetProperty, {id});
    if (!e.s) return 0;
    auto it = e.s->properties_.find(id);
    return it == e.s->properties_.end() ? 0 : it->second;
  }
  static int32_t State(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kService, self, kServiceState, {});
    return e.s ? e.s->script_.state : -1;
  }
  static void PostEvent(Guest g, GuestAddr self, uint32_t code, uint32_t value) {
    Enter(g, Object::kService, self, kServicePostEvent, {code, value});
  }
  // Answers the result set for the option, or kOffline for an id nobody has set. The value is
  // written only when that result is 0 and the size word says at least 4 bytes fit; the size word
  // itself is not changed. A buffer that is too small still gets the option's result.
  static int32_t ReadOption(Guest g, GuestAddr self, uint32_t id, GuestAddr value, GuestAddr size) {
    auto e =
        Enter(g, Object::kService, self, kServiceReadOption, {id, value, size ? g.u32(size) : 0});
    if (!e.s) return kOffline;
    auto it = e.s->options_.find(id);
    if (it == e.s->options_.end()) return kOffline;
    if (it->second.first == 0 && value && size && g.u32(size) >= 4) {
      g.set_u32(value, it->second.second);
    }
    return it->second.first;
  }
  static int32_t WriteOption(Guest g, GuestAddr self, uint32_t id, GuestAddr value, uint32_t size) {
    auto e = Enter(g, Object::kService, self, kServiceWriteOption,
                   {id, value && size >= 4 ? g.u32(value) : 0, size});
    if (!e.s) return kOffline;
    // A successful write replaces the whole entry, result included. An option scripted to fail on
    // reading therefore reads back with 0 and the new value afterwards.
    if (e.s->script_.write_option == 0 && value && size >= 4) {
      e.s->options_[id] = {0, g.u32(value)};
    }
    return e.s->script_.write_option;
  }
  // Finds the peer object for a member id. Only a present member with has_peer set has one; it is
  // made on the first request and kept in peers_, the same map Peer() uses, so the test and the
  // game see the same address.
  static GuestAddr PeerOfMember(Guest g, GuestAddr self, uint8_t id) {
    auto e = Enter(g, Object::kService, self, kServicePeerOfMember, {id});
    if (!e.s) return 0;
    for (auto& m : e.s->members_) {
      if (m.script.id == id && m.script.has_peer && !m.script.absent) {
        GuestAddr& p = e.s->peers_[id];
        if (!p) p = e.s->MakeObject(e.s->peer_table_, id);
        return p;
      }
    }
    return 0;
  }
  static int32_t SendToMembers(Guest g, GuestAddr self, uint32_t zero, GuestAddr list,
                               uint32_t count, GuestAddr block, uint32_t size, uint32_t z1,
                               uint32_t z2, uint32_t options) {
    auto e = Enter(g, Object::kService, self, kServiceSendToMembers,
                   {zero, list, count, block, size, z1, z2, options});
    if (!e.s) return kOffline;
    if (e.s->script_.on_send) {
      std::vector<GuestAddr> to;
      // Stops at 64 recipients, which bounds the guest memory read when the count is wrong. The
      // recorded call still holds the full count.
      for (uint32_t i = 0; i < count && i < 64; ++i) to.push_back(g.u32(list + 4 * i));
      // Dereferenced without a test: on_send was found set just above and the lock has been held
      // since, so SendHook cannot answer nullopt.
      return *SendHook(e, g, self, std::move(to), block, size);
    }
    auto& results = e.s->script_.send_results;
    if (results.empty()) return 0;
    // Results are used up in order, one for each send. With {-1, 0} the first send gets -1 and the
    // second 0; after that the list is empty and further sends get 0.
    int32_t r = results.front();
    results.erase(results.begin());
    return r;
  }
  static int32_t Operation33(Guest g, GuestAddr self, uint32_t a, uint32_t b, uint32_t c,
                             uint32_t d, GuestAddr out) {
    auto e = Enter(g, Object::kService, self, kServiceOperation33, {a, b, c, d, out});
    return e.s ? e.s->script_.operation33 : kOffline;
  }

  // --- Member --------------------------------------------------------------------------------
  static uint64_t MemberXuid(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kMember, self, kMemberXuid, {});
    Member* m = e.s ? MemberOf(e.s, g, self) : nullptr;
    return m ? m->xuid : 0;
  }
  static GuestAddr MemberRecordSlot(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kMember, self, kMemberRecord, {});
    Member* m = e.s ? MemberOf(e.s, g, self) : nullptr;
    return m ? m->record : 0;
  }
  static void MemberAttach(Guest g, GuestAddr self, GuestAddr record) {
    auto e = Enter(g, Object::kMember, self, kMemberAttachRecord, {record});
    // Written under the lock that `e` still holds, and read back by MemberRecordSlot.
    if (Member* m = e.s ? MemberOf(e.s, g, self) : nullptr) m->record = record;
  }
  static GuestAddr MemberName(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kMember, self, kMemberName, {});
    Member* m = e.s ? MemberOf(e.s, g, self) : nullptr;
    return m ? m->name : 0;
  }
  static int32_t MemberQuery6(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kMember, self, kMemberQuery6, {});
    Member* m = e.s ? MemberOf(e.s, g, self) : nullptr;
    return m ? m->query6 : 0;
  }
  static uint32_t MemberQuery7(Guest g, GuestAddr self, GuestAddr record) {
    Enter(g, Object::kMember, self, kMemberQuery7, {record});
    return 0;
  }
  // The member counterpart of Query: answers one number of the member's script, or 0 when the
  // object leads to no member. Slot must again match the table entry.
  template <uint32_t Member::*F, uint32_t Slot>
  static uint32_t MemberQuery(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kMember, self, Slot, {});
    Member* m = e.s ? MemberOf(e.s, g, self) : nullptr;
    return m ? m->*F : 0;
  }
  // Group 0 means no group, so two members with group 0 do not match, and neither does such a
  // member compared with itself. Two members with group 3 give 1. A null `other` gives 0 without
  // being read.
  static uint32_t MemberSameGroup(Guest g, GuestAddr self, GuestAddr other) {
    auto e = Enter(g, Object::kMember, self, kMemberSameGroup, {other});
    Member* a = e.s ? MemberOf(e.s, g, self) : nullptr;
    Member* b = e.s && other ? MemberOf(e.s, g, other) : nullptr;
    return a && b && a->group != 0 && a->group == b->group ? 1 : 0;
  }
  static void MemberSetReady(Guest g, GuestAddr self, uint8_t flag) {
    Enter(g, Object::kMember, self, kMemberSetReady, {flag});
  }
  static int32_t MemberSend(Guest g, GuestAddr self, GuestAddr target, GuestAddr data,
                            uint32_t size, uint32_t flags) {
    auto e = Enter(g, Object::kMember, self, kMemberSend, {target, data, size, flags});
    // A hook's answer takes the place of the scripted peer_send. The target is passed on as a list
    // of one, so one hook serves this slot, PeerSend and SendToMembers.
    if (auto r = SendHook(e, g, self, {target}, data, size)) return *r;
    return e.s ? e.s->script_.peer_send : kOffline;
  }
  static void MemberSetFigures(Guest g, GuestAddr self, uint32_t a, uint32_t b, uint32_t c,
                               uint32_t d) {
    Enter(g, Object::kMember, self, kMemberSetFigures, {a, b, c, d});
  }
  static uint8_t MemberIdSlot(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kMember, self, kMemberId, {});
    Member* m = e.s ? MemberOf(e.s, g, self) : nullptr;
    // 0xFF when the object leads to no member, since 0 could be a real id.
    return m ? m->id : 0xFF;
  }

  // --- Search ----------------------------------------------------------------------------------
  static void SearchRelease(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kSearch, self, kSearchRelease, {});
    // Forgets the object so that the next search makes a new one. The comparison keeps a late
    // release of an older search object from dropping the current one.
    if (e.s && e.s->search_ == self) e.s->search_ = 0;
  }
  static uint32_t SearchQuery2(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kSearch, self, kSearchQuery2, {});
    return e.s ? e.s->script_.search_query2 : 0;
  }
  static uint32_t SearchCount(Guest g, GuestAddr self) {
    auto e = Enter(g, Object::kSearch, self, kSearchResultCount, {});
    return e.s ? uint32_t(e.s->result_records_.size()) : 0;
  }
  static GuestAddr SearchResultSlot(Guest g, GuestAddr self, uint32_t i) {
    auto e = Enter(g, Object::kSearch, self, kSearchResult, {i});
    return e.s && i < e.s->result_records_.size() ? e.s->result_records_[i].first : 0;
  }
  // Uses the same index as SearchResultSlot. A result scripted without a probe has 0 here, so the
  // caller must test for it even below the result count.
  static GuestAddr SearchProbe(Guest g, GuestAddr self, uint32_t i) {
    auto e = Enter(g, Object::kSearch, self, kSearchProbeRecord, {i});
    return e.s && i < e.s->result_records_.size() ? e.s->result_records_[i].second : 0;
  }

  // --- Peer ------------------------------------------------------------------------------------
  static int32_t PeerSend(Guest g, GuestAddr self, GuestAddr target, GuestAddr data, uint32_t size,
                          uint32_t flags) {
    auto e = Enter(g, Object::kPeer, self, kPeerSend, {target, data, size, flags});
    if (auto r = SendHook(e, g, self, {target}, data, size)) return *r;
    return e.s ? e.s->script_.peer_send : kOffline;
  }
};

// Gives the game its service object and takes its listener. While offline the word at
// `out_service` is set to 0 before the failure returns, so the game is not left with a stale
// address there.
int32_t NetworkSessionStartup(Guest g, uint32_t mode, GuestAddr listener, uint32_t reserved,
                              GuestAddr audio_engine, GuestAddr out_service) {
  (void)reserved;
  ScriptedSession* s = g_current.load(std::memory_order_acquire);
  if (out_service) g.set_u32(out_service, s ? s->service() : 0);
  if (s) ScriptedSession::Impl::SetListener(s, listener);
  if (!s) {
    REX_LOG_ONCE(rex::SessionLog(), info,
                 "the network session service is offline (mode {}, listener {:#x}, engine {:#x})",
                 mode, listener, audio_engine);
    return kOffline;
  }
  return 0;
}

// Succeeds with or without an installed library and leaves the start-up record unread.
uint32_t OnlineStartup(Guest g, GuestAddr parameters) {
  (void)g;
  REX_LOG_ONCE(rex::SessionLog(), info, "online services are offline (start-up record {:#x})",
               parameters);
  return 0;
}

// Builds the four virtual tables and the service object, then makes this library the installed one
// in place of any earlier one.
ScriptedSession::ScriptedSession(Guest g, GuestAddr mutex_word)
    : base_(g.base), mutex_word_(mutex_word) {
  using I = Impl;
  // A handler's recorded slot has to be the one it is listed under, or CallCount and the test's
  // checks look at the wrong slot.
  service_table_ = MakeVirtualTable(
      g, kServiceSlots,
      {{kServiceRelease, &rex::GuestEntry<&I::Release>},
       {kServicePump, &rex::GuestEntry<&I::Pump>},
       {kServiceHost, &rex::GuestEntry<&I::Host>},
       {kServiceJoinSearchResult, &rex::GuestEntry<&I::JoinResult>},
       {kServiceJoinInvite, &rex::GuestEntry<&I::JoinInvite>},
       {kServiceApplyFlag, &rex::GuestEntry<&I::ApplyFlag>},
       {kServiceOperation6, &rex::GuestEntry<&I::Operation6>},
       {kServiceOperation7, &rex::GuestEntry<&I::Operation7>},
       {kServiceSearch, &rex::GuestEntry<&I::Search>},
       {kServiceSearchOne, &rex::GuestEntry<&I::SearchOne>},
       {kServiceQuery11, &rex::GuestEntry<&I::Query<&ServiceScript::query11, kServiceQuery11>>},
       {kServiceDesignatedMember, &rex::GuestEntry<&I::Designated>},
       {kServiceMemberCount, &rex::GuestEntry<&I::MemberCount>},
       {kServiceMemberByIndex, &rex::GuestEntry<&I::MemberByIndex>},
       {kServiceMemberByXuid, &rex::GuestEntry<&I::MemberByXuid>},
       {kServiceQuery20, &rex::GuestEntry<&I::Query<&ServiceScript::query20, kServiceQuery20>>},
       {kServiceSetContext, &rex::GuestEntry<&I::SetContext>},
       {kServiceContextByIndex, &rex::GuestEntry<&I::ContextByIndex>},
       {kServiceSetProperty, &rex::GuestEntry<&I::SetPropertySlot>},
       {kServiceGetProperty, &rex::GuestEntry<&I::GetProperty>},
       {kServiceState, &rex::GuestEntry<&I::State>},
       {kServiceQuery27, &rex::GuestEntry<&I::Query<&ServiceScript::query27, kServiceQuery27>>},
       {kServicePostEvent, &rex::GuestEntry<&I::PostEvent>},
       {kServiceReadOption, &rex::GuestEntry<&I::ReadOption>},
       {kServiceWriteOption, &rex::GuestEntry<&I::WriteOption>},
       {kServicePeerOfMember, &rex::GuestEntry<&I::PeerOfMember>},
       {kServiceSendToMembers, &rex::GuestEntry<&I::SendToMembers>},
       {kServiceOperation33, &rex::GuestEntry<&I::Operation33>}});
  member_table_ = MakeVirtualTable(
      g, kMemberSlots,
      {{kMemberXuid, &rex::GuestEntry<&I::MemberXuid>},
       {kMemberRecord, &rex::GuestEntry<&I::MemberRecordSlot>},
       {kMemberAttachRecord, &rex::GuestEntry<&I::MemberAttach>},
       {kMemberName, &rex::GuestEntry<&I::MemberName>},
       {kMemberQuery6, &rex::GuestEntry<&I::MemberQuery6>},
       {kMemberQuery7, &rex::GuestEntry<&I::MemberQuery7>},
       {kMemberOnThisConsole,
        &rex::GuestEntry<&I::MemberQuery<&Member::on_this_console, kMemberOnThisConsole>>},
       {kMemberQuery10, &rex::GuestEntry<&I::MemberQuery<&Member::query10, kMemberQuery10>>},
       {kMemberQuery11, &rex::GuestEntry<&I::MemberQuery<&Member::query11, kMemberQuery11>>},
       {kMemberQuery12, &rex::GuestEntry<&I::MemberQuery<&Member::query12, kMemberQuery12>>},
       {kMemberQuery14, &rex::GuestEntry<&I::MemberQuery<&Member::query14, kMemberQuery14>>},
       {kMemberQuery15, &rex::GuestEntry<&I::MemberQuery<&Member::query15, kMemberQuery15>>},
       {kMemberSameGroup, &rex::GuestEntry<&I::MemberSameGroup>},
       {kMemberSetReady, &rex::GuestEntry<&I::MemberSetReady>},
       {kMemberSend, &rex::GuestEntry<&I::MemberSend>},
       {kMemberQuery20, &rex::GuestEntry<&I::MemberQuery<&Member::query20, kMemberQuery20>>},
       {kMemberSetFigures, &rex::GuestEntry<&I::MemberSetFigures>},
       {kMemberId, &rex::GuestEntry<&I::MemberIdSlot>}});
  search_table_ = MakeVirtualTable(g, kSearchSlots,
                                   {{kSearchRelease, &rex::GuestEntry<&I::SearchRelease>},
                                    {kSearchQuery2, &rex::GuestEntry<&I::SearchQuery2>},
                                    {kSearchResultCount, &rex::GuestEntry<&I::SearchCount>},
                                    {kSearchResult, &rex::GuestEntry<&I::SearchResultSlot>},
                                    {kSearchProbeRecord, &rex::GuestEntry<&I::SearchProbe>}});
  peer_table_ = MakeVirtualTable(g, kPeerSlots, {{kPeerSend, &rex::GuestEntry<&I::PeerSend>}});
  service_ = MakeObject(service_table_, 0);
  // Last on purpose: from here on other threads can find the library, so the tables and the
  // service object must already exist.
  g_current.store(this, std::memory_order_release);
}

// Puts this library back in place after another instance was built or installed over it.
void ScriptedSession::Install() {
  g_current.store(this, std::memory_order_release);
}

ScriptedSession::~ScriptedSession() {
  // Clears the pointer only if it still names this library, so destroying an older one leaves a
  // newer one installed. The local copy is needed because a failed exchange overwrites its first
  // argument.
  ScriptedSession* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

// Does not lock: the slot handlers, AddMember and Peer call it with lock_ held, and the
// constructor before anyone can see the object. Gives 0 when the heap has no room.
GuestAddr ScriptedSession::MakeObject(GuestAddr table, uint32_t key) {
  GuestAddr o = Alloc(kObjectSize);
  if (!o) return 0;
  rex::StoreU32(base_, o, table);
  rex::StoreU32(base_, o + kObjectKey, key);
  return o;
}

uint32_t ScriptedSession::AddMember(const Member& m) {
  std::lock_guard lock(lock_);
  // The index doubles as the key in the guest object, by which MemberOf finds the script again.
  // Entries must therefore keep their position; a member that is gone is marked absent rather than
  // erased.
  uint32_t i = uint32_t(members_.size());
  members_.push_back({m, MakeObject(member_table_, i)});
  return i;
}

// Writes a property in the game's layout: id at +0, type at +8, value from +16. Type 4 is text,
// with its length in bytes at +16 and its address at +20. Type 2 takes all 8 bytes from +16, and
// other types keep only the low 32 bits. The caller provides the 24-byte record and holds the
// lock.
GuestAddr ScriptedSession::WriteProperty(GuestAddr at, const Property& p) {
  rex::StoreU32(base_, at, p.id);
  rex::StoreU8(base_, at + 8, p.type);
  if (p.type == 4) {
    // Two bytes a character plus the terminator, while the stored length leaves the terminator
    // out: "abc" takes 8 bytes and is stored with length 6.
    GuestAddr text = Alloc(uint32_t(2 * (p.text.size() + 1)));
    if (text) WriteGuestWideString(base_, text, p.text);
    rex::StoreU32(base_, at + 16, uint32_t(2 * p.text.size()));
    rex::StoreU32(base_, at + 20, text);
  } else if (p.type == 2) {
    rex::StoreU64(base_, at + 16, p.value);
  } else {
    rex::StoreU32(base_, at + 16, uint32_t(p.value));
  }
  return at;
}

GuestAddr ScriptedSession::SetProperty(const Property& p) {
  std::lock_guard lock(lock_);
  // An id that is already set is rewritten in place, so an address the game got from GetProperty
  // stays good and shows the new value.
  GuestAddr& at = properties_[p.id];
  if (!at) at = Alloc(kPropertySize);
  return at ? WriteProperty(at, p) : 0;
}

GuestAddr ScriptedSession::PropertyRecord(uint32_t id) const {
  std::lock_guard lock(lock_);
  auto it = properties_.find(id);
  return it == properties_.end() ? 0 : it->second;
}

void ScriptedSession::SetContext(uint32_t index,
                                 std::optional<std::pair<uint32_t, uint32_t>> entry) {
  std::lock_guard lock(lock_);
  // Without an entry the index is removed, and ContextByIndex then answers 0 for it.
  if (!entry) {
    contexts_.erase(index);
    return;
  }
  GuestAddr& at = contexts_[index];
  if (!at) at = Alloc(kContextSize);
  if (!at) return;
  rex::StoreU32(base_, at, entry->first);
  rex::StoreU32(base_, at + 4, entry->second);
}

// Sets both what ReadOption returns and the value it writes; the value reaches the game only when
// the result is 0.
void ScriptedSession::SetOption(uint32_t id, int32_t result, uint32_t value) {
  std::lock_guard lock(lock_);
  options_[id] = {result, value};
}

// Builds the guest records for the next search's results and replaces the previous list. The
// blocks of the old list are not given back to the heap, so an address the game still holds stays
// readable.
void ScriptedSession::SetSearchResults(std::vector<SearchResult> results) {
  std::lock_guard lock(lock_);
  result_records_.clear();
  for (const SearchResult& r : results) {
    GuestAddr rec = Alloc(kResultSize);
    // When the heap runs out, the results built so far remain and the rest are left out, so
    // SearchCount can be lower than the number passed in.
    if (!rec) break;
    rex::StoreU32(base_, rec + 60, r.open_public);
    rex::StoreU32(base_, rec + 64, r.open_private);
    rex::StoreU32(base_, rec + 68, r.filled_public);
    rex::StoreU32(base_, rec + 72, r.filled_private);
    rex::StoreU32(base_, rec + 76, uint32_t(r.properties.size()));
    rex::StoreU32(base_, rec + 80, uint32_t(r.contexts.size()));
    if (!r.properties.empty()) {
      // The properties lie in a row, 24 bytes each, so the third starts at +48. Contexts follow
      // the same scheme with 8 bytes each.
      GuestAddr props = Alloc(kPropertySize * uint32_t(r.properties.size()));
      rex::StoreU32(base_, rec + 84, props);
      for (size_t i = 0; props && i < r.properties.size(); ++i) {
        WriteProperty(props + kPropertySize * uint32_t(i), r.properties[i]);
      }
    }
    if (!r.contexts.empty()) {
      GuestAddr ctx = Alloc(kContextSize * uint32_t(r.contexts.size()));
      rex::StoreU32(base_, rec + 88, ctx);
      for (size_t i = 0; ctx && i < r.contexts.size(); ++i) {
        rex::StoreU32(base_, ctx + kContextSize * uint32_t(i), r.contexts[i].first);
        rex::StoreU32(base_, ctx + kContextSize * uint32_t(i) + 4, r.contexts[i].second);
      }
    }
    GuestAddr probe = r.has_probe ? Alloc(kProbeSize) : 0;
    if (probe) {
      rex::StoreU8(base_, probe, r.probe_flags);
      rex::StoreU16(base_, probe + 12, r.rtt_a);
      rex::StoreU16(base_, probe + 14, r.rtt_b);
      rex::StoreU32(base_, probe + 16, r.rate_a);
      rex::StoreU32(base_, probe + 20, r.rate_b);
    }
    // Record and probe are stored as a pair so that one index serves both search slots; a probe of
    // 0 means there is none.
    result_records_.push_back({rec, probe});
  }
  results_ = std::move(results);
}

GuestAddr ScriptedSession::SearchResultRecord(uint32_t i) const {
  std::lock_guard lock(lock_);
  return i < result_records_.size() ? result_records_[i].first : 0;
}

// Makes the peer on demand even when no member has this id. PeerOfMember later hands the game this
// same object.
GuestAddr ScriptedSession::Peer(uint8_t id) {
  std::lock_guard lock(lock_);
  GuestAddr& p = peers_[id];
  if (!p) p = MakeObject(peer_table_, id);
  return p;
}

GuestAddr ScriptedSession::listener() const {
  std::lock_guard lock(lock_);
  return listener_;
}

// Calls the game's listener for one event, or drops the event when none is registered. The caller
// must not hold the lock. Member indexes become guest objects here, at delivery, so a queued event
// may name a member that was added after it was queued.
void ScriptedSession::Deliver(Guest g, const Event& e) {
  const GuestAddr l = listener();
  if (!l) return;
  // Locks for each lookup only, so that no lock is held across the listener call. An unknown index
  // gives 0.
  auto member = [&](uint32_t i) {
    std::lock_guard lock(lock_);
    return i < members_.size() ? members_[i].object : 0;
  };
  switch (e.slot) {
    case kListenerMemberJoined:
    case kListenerMemberLeft:
      rex::CallVirtual<void>(g, l, e.slot, member(e.a));
      return;
    case kListenerMessage: {
      const uint32_t n = uint32_t(e.recipients.size());
      // The extra 4 bytes keep the size above zero when there are no recipients; the data block
      // below does the same for an empty message.
      const GuestAddr list = Alloc(4 * n + 4);
      const GuestAddr data = Alloc(uint32_t(e.bytes.size()) + 4);
      if (!list || !data) return;
      for (uint32_t k = 0; k < n; ++k) rex::StoreU32(base_, list + 4 * k, member(e.recipients[k]));
      if (!e.bytes.empty()) std::memcpy(base_ + data, e.bytes.data(), e.bytes.size());
      rex::CallVirtual<void>(g, l, kListenerMessage, member(e.a), n, list, data,
                             uint32_t(e.bytes.size()));
      return;
    }
    // Other slots, such as the status one, take a 0 and then the event's code.
    default:
      rex::CallVirtual<void>(g, l, e.slot, 0u, e.a);
      return;
  }
}

// Queued events wait for the game's next Pump and arrive on the thread that pumps. The others
// reach the listener before this returns, on the caller's thread.
void ScriptedSession::Send(Guest g, Event e, bool queued) {
  if (queued) {
    std::lock_guard lock(lock_);
    queued_.push_back(std::move(e));
    return;
  }
  Deliver(g, e);
}

void ScriptedSession::MemberJoined(Guest g, uint32_t member, bool queued) {
  Send(g, {kListenerMemberJoined, member}, queued);
}

// Sends the notification only. The member's absent flag is not touched, so the member slots go on
// finding it until the script marks it absent.
void ScriptedSession::MemberLeft(Guest g, uint32_t member, bool queued) {
  Send(g, {kListenerMemberLeft, member}, queued);
}

void ScriptedSession::Message(Guest g, uint32_t sender, std::vector<uint32_t> recipients,
                              std::vector<uint8_t> bytes, bool queued) {
  Send(g, {kListenerMessage, sender, std::move(recipients), std::move(bytes)}, queued);
}

// Goes straight to the listener with no queued form, because Deliver has no case for these two
// arguments.
void ScriptedSession::InviteAccepted(Guest g, uint32_t pad, GuestAddr record) {
  const GuestAddr l = listener();
  if (l) rex::CallVirtual<void>(g, l, kListenerInviteAccepted, pad, record);
}

void ScriptedSession::Status(Guest g, uint32_t code) {
  Send(g, {kListenerStatus, code}, false);
}

// Returns a copy, so a test can walk it while the game goes on making calls.
std::vector<Call> ScriptedSession::calls() const {
  std::lock_guard lock(lock_);
  return calls_;
}

size_t ScriptedSession::CallCount(Object object, uint32_t slot) const {
  std::lock_guard lock(lock_);
  size_t n = 0;
  for (const Call& c : calls_) n += c.object == object && c.slot == slot;
  return n;
}

void ScriptedSession::ClearCalls() {
  std::lock_guard lock(lock_);
  calls_.clear();
}

}  // namespace qf::xsession
