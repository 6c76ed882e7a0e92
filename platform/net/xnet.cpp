/*
 * Answers the console's network-quality, link, NAT and session-detail calls from a ScriptedQos
 * double while one exists. Without one, the lookups, listening, the NAT query and session details
 * return an error, release does nothing and returns 0, and the link status comes from the host.
 * The lookup, listen and release calls take g_current_mutex first and the double's own lock
 * second, and new code must keep that order. The double's accessors and Complete take just the
 * second lock, so a test can finish a pending block or read the records while it holds the double.
 */
#include "platform/net/xnet.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/runtime.h"

namespace qf::xnet {
namespace {

std::atomic<ScriptedQos*> g_current{nullptr};
// Held by each call for as long as it uses the scripted double, and by the double's constructor
// and destructor: a worker thread's call never reaches a double a test has just destroyed.
std::mutex g_current_mutex;

// Carrier on any interface but loopback.
bool HostLinkUp() {
  // With an error code passed in, a directory that cannot be opened gives an empty loop, and the
  // answer is no link.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    if (entry.path().filename() == "lo") continue;
    std::ifstream carrier(entry.path() / "carrier");
    int up = 0;
    // A carrier file that cannot be opened or read fails the extraction, and the interface counts
    // as down.
    if (carrier >> up && up == 1) return true;
  }
  return false;
}

}  // namespace

// Gives the free functions below access to the double's private lock and lists. The list accessors
// and MakeBlock do not lock by themselves: the caller must hold the guard returned by Lock.
struct ScriptedQos::Impl {
  static std::unique_lock<std::mutex> Lock(ScriptedQos* s) { return std::unique_lock(s->lock_); }
  static std::vector<Lookup>& Lookups(ScriptedQos* s) { return s->lookups_; }
  static std::vector<Listen>& Listens(ScriptedQos* s) { return s->listens_; }
  static std::vector<GuestAddr>& Released(ScriptedQos* s) { return s->released_; }
  static GuestAddr MakeBlock(ScriptedQos* s, Guest g, const std::vector<QosEntry>& entries) {
    rex::Runtime* rt = rex::Runtime::current();
    const uint32_t n = uint32_t(entries.size());
    GuestAddr block = rt ? rt->heap().Alloc(QosBlockSize(n), 8) : 0;
    if (!block) return 0;
    GuestMemset(g.base, block, 0, QosBlockSize(n));
    // With start_pending set, the pending count equals the entry count, so three entries start as
    // {3, 3} and stay so until Complete writes 0. Otherwise the block is finished from the start.
    g.ref<QosBlock>(block) = {n, s->start_pending ? n : 0};
    for (uint32_t i = 0; i < n; ++i) {
      QosInfo& e = QosBlockEntry(block, i).ref(g);
      e.flags = entries[i].flags;
      e.rtt_min = entries[i].rtt_min;
      e.rtt_median = entries[i].rtt_median;
      e.upstream = entries[i].up;
      e.downstream = entries[i].down;
    }
    return block;
  }
};

ScriptedQos::ScriptedQos(Guest g) : base_(g.base) {
  std::lock_guard current_lock(g_current_mutex);
  g_current.store(this);
}

ScriptedQos::~ScriptedQos() {
  std::lock_guard current_lock(g_current_mutex);
  ScriptedQos* self = this;
  // Clears the pointer only if it still names this double. If a second double has replaced the
  // first, destroying the first leaves the second in place; destroying the second leaves none, as
  // the first is not put back.
  g_current.compare_exchange_strong(self, nullptr);
}

void ScriptedQos::Complete(GuestAddr block) {
  std::lock_guard lock(lock_);
  rex::StoreU32(base_, rex::AddrOf(block, &QosBlock::pending), 0);
}

// Returns a copy made under the lock, so the test can walk it while other threads add lookups.
std::vector<ScriptedQos::Lookup> ScriptedQos::lookups() const {
  std::lock_guard lock(lock_);
  return lookups_;
}

std::vector<ScriptedQos::Listen> ScriptedQos::listens() const {
  std::lock_guard lock(lock_);
  return listens_;
}

std::vector<GuestAddr> ScriptedQos::released() const {
  std::lock_guard lock(lock_);
  return released_;
}

size_t ScriptedQos::live_blocks() const {
  std::lock_guard lock(lock_);
  size_t n = 0;
  for (const Lookup& l : lookups_) {
    // Adds 1 for a lookup whose block is non-zero and absent from the released list. Lookups that
    // got no block add 0.
    n += l.block && std::find(released_.begin(), released_.end(), l.block) == released_.end();
  }
  return n;
}

int32_t XNetQosLookup(Guest g, uint32_t count, GuestAddr addresses, GuestAddr ids, GuestAddr keys,
                      uint32_t plain_count, GuestAddr plain_addresses, GuestAddr service_ids,
                      uint32_t probes, uint32_t bits_per_second, uint32_t flags, uint32_t event,
                      GuestAddr out_block) {
  (void)plain_count, (void)plain_addresses, (void)service_ids, (void)bits_per_second, (void)flags;
  (void)event;
  std::lock_guard current_lock(g_current_mutex);
  ScriptedQos* s = g_current.load();
  if (!s) {
    REX_LOG_ONCE(rex::SessionLog(), info, "QoS probes are offline");
    return kNetworkDown;
  }
  auto lock = ScriptedQos::Impl::Lock(s);
  ScriptedQos::Lookup l{false, probes};
  // Records the first target alone. The ids and keys arguments are arrays of guest addresses, so
  // the first word is followed to the 8-byte id or 16-byte key; a null array or null first word
  // leaves the recorded field as initialised.
  if (count >= 1) {
    if (GuestAddr id = ids ? g.u32(ids) : 0) std::memcpy(l.session_id.data(), g.base + id, 8);
    if (GuestAddr key = keys ? g.u32(keys) : 0) std::memcpy(l.key.data(), g.base + key, 16);
    // The address record is kept as a guest address and is not followed.
    l.address_record = addresses ? g.u32(addresses) : 0;
  }
  // A scripted failure makes no block and leaves the caller's word alone, yet the lookup is still
  // recorded below.
  if (s->lookup_result == 0) {
    l.block = ScriptedQos::Impl::MakeBlock(s, g, s->member_entries);
    if (out_block) g.set_u32(out_block, l.block);
  }
  ScriptedQos::Impl::Lookups(s).push_back(l);
  return s->lookup_result;
}

int32_t XNetQosServiceLookup(Guest g, uint32_t flags, uint32_t event, GuestAddr out_block) {
  (void)flags, (void)event;
  std::lock_guard current_lock(g_current_mutex);
  ScriptedQos* s = g_current.load();
  if (!s) {
    REX_LOG_ONCE(rex::SessionLog(), info, "the QoS service is offline");
    return kNetworkDown;
  }
  auto lock = ScriptedQos::Impl::Lock(s);
  // The leading true marks a service lookup; member lookups above store false there.
  ScriptedQos::Lookup l{true};
  if (s->service_result == 0) {
    l.block = ScriptedQos::Impl::MakeBlock(s, g, s->service_entries);
    if (out_block) g.set_u32(out_block, l.block);
  }
  ScriptedQos::Impl::Lookups(s).push_back(l);
  return s->service_result;
}

int32_t XNetQosListen(Guest g, GuestAddr session_id, GuestAddr data, uint32_t size,
                      uint32_t bits_per_second, uint32_t flags) {
  (void)bits_per_second;
  std::lock_guard current_lock(g_current_mutex);
  ScriptedQos* s = g_current.load();
  if (!s) {
    REX_LOG_ONCE(rex::SessionLog(), info, "QoS listening is offline");
    return kNetworkDown;
  }
  auto lock = ScriptedQos::Impl::Lock(s);
  ScriptedQos::Listen l;
  if (session_id) std::memcpy(l.session_id.data(), g.base + session_id, 8);
  // Reads whole 16-bit characters only: a size of 5 gives two characters and drops the odd byte,
  // while the recorded size stays 5. Null data gives no characters.
  for (uint32_t i = 0; data && 2 * (i + 1) <= size; ++i) {
    l.data.push_back(char16_t(g.u16(data + 2 * i)));
  }
  l.size = size;
  l.flags = flags;
  ScriptedQos::Impl::Listens(s).push_back(l);
  return s->listen_result;
}

int32_t XNetQosRelease(Guest g, GuestAddr block) {
  std::lock_guard current_lock(g_current_mutex);
  ScriptedQos* s = g_current.load();
  if (!s || !block) return 0;
  auto lock = ScriptedQos::Impl::Lock(s);
  // Noted in the list that live_blocks checks, under the same lock, so a test sees this block as
  // live or released and nothing in between.
  ScriptedQos::Impl::Released(s).push_back(block);
  if (rex::Runtime* rt = rex::Runtime::current()) rt->heap().Free(block);
  (void)g;
  return 0;
}

uint32_t XNetGetEthernetLinkStatus(Guest g) {
  (void)g;
  std::lock_guard current_lock(g_current_mutex);
  // The scripted value is returned as it stands; the host's answer is reduced to 1 or 0.
  if (ScriptedQos* s = g_current.load()) return s->link_status;
  return HostLinkUp() ? 1 : 0;
}

int32_t XMsgInProcessCall(Guest g, uint32_t application, uint32_t message, GuestAddr out,
                          GuestAddr completion) {
  (void)completion;
  std::lock_guard current_lock(g_current_mutex);
  ScriptedQos* s = g_current.load();
  // Answered only when both numbers match and the double has a NAT type set; an unset type takes
  // the same path as having no double.
  if (application != kNatApplication || message != kNatMessage || !s || !s->nat_type) {
    REX_LOG_ONCE(rex::SessionLog(), info, "system message {:#x}/{:#x} is not answered offline",
                 application, message);
    return kQueryFailed;
  }
  if (out) g.set_u32(out, *s->nat_type);
  return 0;
}

int32_t XSessionGetDetails(Guest g, uint32_t handle, GuestAddr size_word, GuestAddr buffer,
                           GuestAddr overlapped) {
  (void)handle, (void)overlapped;
  std::lock_guard current_lock(g_current_mutex);
  ScriptedQos* s = g_current.load();
  if (!s || !s->details) {
    REX_LOG_ONCE(rex::SessionLog(), info, "session details are offline");
    return kQueryFailed;
  }
  if (!buffer || !size_word) return kQueryFailed;
  // Copies no more than the caller's size word allows: with room for 64 and 100 bytes scripted, 64
  // are copied. The size word itself is not updated.
  const uint32_t n = std::min<uint32_t>(g.u32(size_word), uint32_t(s->details->size()));
  std::memcpy(g.base + buffer, s->details->data(), n);
  return 0;
}

}  // namespace qf::xnet
