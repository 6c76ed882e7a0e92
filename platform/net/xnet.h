// The console's network functions the session layer uses: QoS probes (against other consoles and
// against the platform's QoS service), answering other consoles' probes, the NAT type, the session
// details query and the Ethernet link state.
//
// The program is offline (the network session library cannot start): every probe, the details
// query and the NAT query fail, logged once; the NAT type then reads as 1. The link state is the
// host's: up when a network interface other than loopback reports carrier.
//
// Tests install a ScriptedQos: the NAT type, the details block, and the result blocks each probe
// hands out (pending until the test completes them), with every call recorded. Thread-safe: the
// QoS worker calls these on its own thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"

namespace qf::xnet {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// One entry of a probe's result block: what the probe of one console (or of the service) found.
inline constexpr uint8_t kQosEntryComplete = 0x01;
struct QosInfo {
  uint8_t flags;  // kQosEntryComplete: the probe finished
  uint8_t pad[11];
  be<uint16_t> rtt_min;     // round trip in ms, the minimum
  be<uint16_t> rtt_median;  // and the median
  be<uint32_t> upstream;    // bits per second
  be<uint32_t> downstream;  // bits per second
};
static_assert(offsetof(QosInfo, rtt_min) == 12 && offsetof(QosInfo, upstream) == 16);
static_assert(sizeof(QosInfo) == 24);
// A probe's result block: its entry count, the entries still pending (0: complete), then the
// entries in a row.
struct QosBlock {
  be<uint32_t> count;
  be<uint32_t> pending;
};
static_assert(sizeof(QosBlock) == 8);
// Entry `i` of the block at `block`.
inline rex::GuestPtr<QosInfo> QosBlockEntry(GuestAddr block, uint32_t i) {
  return rex::GuestPtr<QosInfo>(block + uint32_t(sizeof(QosBlock))) + i;
}
inline constexpr uint32_t QosBlockSize(uint32_t entries) {
  return uint32_t(sizeof(QosBlock) + sizeof(QosInfo) * entries);
}

// Listen flags.
inline constexpr uint32_t kQosListenEnable = 0x01, kQosListenSetData = 0x04,
                          kQosListenRelease = 0x10;

// What the functions answer when they cannot reach the network.
inline constexpr int32_t kNetworkDown = 10050;
inline constexpr int32_t kQueryFailed = int32_t(0x80004005);

// The system's NAT-type message (application, message).
inline constexpr uint32_t kNatApplication = 0xFC, kNatMessage = 0x58006;
inline constexpr uint32_t kSessionDetailsSize = 320;
// The details of a session as XSessionGetDetails fills them; of these the game reads the session id
// and the key exchange key.
struct SessionDetails {
  uint8_t pad_0[56];
  uint8_t session_id[8];
  uint8_t pad_64[36];
  uint8_t key_exchange_key[16];
  uint8_t pad_116[kSessionDetailsSize - 116];
};
static_assert(offsetof(SessionDetails, session_id) == 56);
static_assert(offsetof(SessionDetails, key_exchange_key) == 100);
static_assert(sizeof(SessionDetails) == kSessionDetailsSize);

// Starts a probe of `count` consoles (address records, session ids and key exchange keys as lists
// of addresses); the result block's address goes to `out_block`. 0 when started.
int32_t XNetQosLookup(Guest g, uint32_t count, GuestAddr addresses, GuestAddr ids, GuestAddr keys,
                      uint32_t plain_count, GuestAddr plain_addresses, GuestAddr service_ids,
                      uint32_t probes, uint32_t bits_per_second, uint32_t flags, uint32_t event,
                      GuestAddr out_block);
// Starts a probe of the platform's QoS service. 0 when started.
int32_t XNetQosServiceLookup(Guest g, uint32_t flags, uint32_t event, GuestAddr out_block);
// Answers other consoles' probes for the session id at `session_id` with `size` bytes at `data`.
int32_t XNetQosListen(Guest g, GuestAddr session_id, GuestAddr data, uint32_t size,
                      uint32_t bits_per_second, uint32_t flags);
// Releases a result block.
int32_t XNetQosRelease(Guest g, GuestAddr block);
// Bit 0: the link is up.
uint32_t XNetGetEthernetLinkStatus(Guest g);
// The system's in-process message call: for the NAT-type message, the type (1 to 3) into the
// word at `out`. 0 on success.
int32_t XMsgInProcessCall(Guest g, uint32_t application, uint32_t message, GuestAddr out,
                          GuestAddr completion);
// Fills `buffer` with the details of the session `handle` (size at `size_word`). 0 on success.
int32_t XSessionGetDetails(Guest g, uint32_t handle, GuestAddr size_word, GuestAddr buffer,
                           GuestAddr overlapped);

// --- Tests ---------------------------------------------------------------------------------------

struct QosEntry {
  uint8_t flags = kQosEntryComplete;
  uint16_t rtt_min = 0, rtt_median = 0;
  uint32_t up = 0, down = 0;
};

class ScriptedQos {
 public:
  struct Lookup {
    bool service;  // a service probe, else a member probe
    uint32_t probes = 0;
    std::array<uint8_t, 8> session_id{};
    std::array<uint8_t, 16> key{};
    GuestAddr address_record = 0;
    GuestAddr block = 0;  // 0 when it did not start
  };
  struct Listen {
    std::array<uint8_t, 8> session_id{};
    std::u16string data;
    uint32_t size = 0, flags = 0;
  };

  explicit ScriptedQos(Guest g);
  ~ScriptedQos();
  ScriptedQos(const ScriptedQos&) = delete;
  ScriptedQos& operator=(const ScriptedQos&) = delete;

  // Script (set before the worker runs).
  std::optional<uint32_t> nat_type;  // nullopt: the query fails
  int32_t lookup_result = 0, service_result = 0, listen_result = 0;
  std::vector<QosEntry> member_entries{QosEntry{}};   // entries of each member probe's block
  std::vector<QosEntry> service_entries{QosEntry{}};  // entries of each service probe's block
  bool start_pending = false;                         // blocks start with every entry pending
  std::optional<std::vector<uint8_t>> details;        // nullopt: the details query fails
  uint32_t link_status = 1;

  // Marks every entry of `block` complete (pending count 0).
  void Complete(GuestAddr block);
  std::vector<Lookup> lookups() const;
  std::vector<Listen> listens() const;
  std::vector<GuestAddr> released() const;
  // Blocks handed out and not released.
  size_t live_blocks() const;

  struct Impl;

 private:
  friend struct Impl;
  uint8_t* base_;
  mutable std::mutex lock_;
  std::vector<Lookup> lookups_;
  std::vector<Listen> listens_;
  std::vector<GuestAddr> released_;
};

}  // namespace qf::xnet
