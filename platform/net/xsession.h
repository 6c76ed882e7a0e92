// The network session library of the game image. The game reaches it through one start-up routine,
// which hands out the service object, and then only through the virtual tables of the objects the
// service hands out: members, one search object and peers. The slot order below is the game's
// contract with the library.
//
// In the program the console is offline: the library's start-up fails, so the game keeps no
// service and every session routine takes its offline path; the online start-up does nothing.
// Tests install a ScriptedSession instead: its objects live in guest memory with tables made at run
// time, every answer is scripted and every call is recorded with whether the calling thread held
// the game's session mutex. Thread-safe: the game's worker threads call the library without the
// mutex while the main thread calls it too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rex/ppc/guest.h"

namespace qf::xsession {

using rex::Guest;
using rex::GuestAddr;

// --- Service object slots ----------------------------------------------------------------------
inline constexpr uint32_t kServiceRelease = 0;
inline constexpr uint32_t kServicePump = 1;
inline constexpr uint32_t kServiceHost = 2;
inline constexpr uint32_t kServiceJoinSearchResult = 3;
inline constexpr uint32_t kServiceJoinInvite = 4;
inline constexpr uint32_t kServiceApplyFlag = 5;
inline constexpr uint32_t kServiceOperation6 = 6;
inline constexpr uint32_t kServiceOperation7 = 7;
inline constexpr uint32_t kServiceSearch = 9;
inline constexpr uint32_t kServiceSearchOne = 10;
inline constexpr uint32_t kServiceQuery11 = 11;
inline constexpr uint32_t kServiceDesignatedMember = 12;
inline constexpr uint32_t kServiceMemberCount = 13;
inline constexpr uint32_t kServiceMemberByIndex = 14;
inline constexpr uint32_t kServiceMemberByXuid = 15;
inline constexpr uint32_t kServiceQuery20 = 20;
inline constexpr uint32_t kServiceSetContext = 21;
inline constexpr uint32_t kServiceContextByIndex = 22;
inline constexpr uint32_t kServiceSetProperty = 23;
inline constexpr uint32_t kServiceGetProperty = 24;
inline constexpr uint32_t kServiceState = 26;
inline constexpr uint32_t kServiceQuery27 = 27;
inline constexpr uint32_t kServicePostEvent = 28;
inline constexpr uint32_t kServiceReadOption = 29;
inline constexpr uint32_t kServiceWriteOption = 30;
inline constexpr uint32_t kServicePeerOfMember = 31;
inline constexpr uint32_t kServiceSendToMembers = 32;
inline constexpr uint32_t kServiceOperation33 = 33;
inline constexpr uint32_t kServiceSlots = 34;

// --- Member object slots -------------------------------------------------------------------------
inline constexpr uint32_t kMemberXuid = 0;
inline constexpr uint32_t kMemberRecord = 3;
inline constexpr uint32_t kMemberAttachRecord = 4;
inline constexpr uint32_t kMemberName = 5;
inline constexpr uint32_t kMemberQuery6 = 6;
inline constexpr uint32_t kMemberQuery7 = 7;
inline constexpr uint32_t kMemberOnThisConsole = 9;
inline constexpr uint32_t kMemberQuery10 = 10;
inline constexpr uint32_t kMemberQuery11 = 11;
inline constexpr uint32_t kMemberQuery12 = 12;
inline constexpr uint32_t kMemberQuery14 = 14;
inline constexpr uint32_t kMemberQuery15 = 15;
inline constexpr uint32_t kMemberSameGroup = 17;
inline constexpr uint32_t kMemberSetReady = 18;
// Sends a block to another member: (target member, data, size, flags), 0 on success.
inline constexpr uint32_t kMemberSend = 19;
inline constexpr uint32_t kMemberQuery20 = 20;
inline constexpr uint32_t kMemberSetFigures = 24;
inline constexpr uint32_t kMemberId = 30;
inline constexpr uint32_t kMemberSlots = 31;

// --- Search object slots -------------------------------------------------------------------------
inline constexpr uint32_t kSearchRelease = 0;
inline constexpr uint32_t kSearchQuery2 = 2;
inline constexpr uint32_t kSearchResultCount = 5;
inline constexpr uint32_t kSearchResult = 6;
inline constexpr uint32_t kSearchProbeRecord = 7;
inline constexpr uint32_t kSearchSlots = 8;

// --- Peer object slots ---------------------------------------------------------------------------
inline constexpr uint32_t kPeerSend = 19;
inline constexpr uint32_t kPeerSlots = 20;

// --- The game's listener, as the library calls it ---------------------------------------------
// The game's listener object (handed to the start-up) is reached through its table. Slot 12 is the
// game's own (it registers its event handlers there); the other slots are the library's callbacks
// in this order, laid out once here for the library and the game's listener alike.
inline constexpr uint32_t kListenerNoOp = 0;
inline constexpr uint32_t kListenerMemberJoined = 1;    // (member)
inline constexpr uint32_t kListenerMemberLeft = 2;      // (member)
inline constexpr uint32_t kListenerMessage = 3;         // (sender, count, recipients, data, size)
inline constexpr uint32_t kListenerInviteAccepted = 4;  // (pad, 84-byte accepted-invite record)
inline constexpr uint32_t kListenerStatus = 5;          // (unused word, status code)
inline constexpr uint32_t kListenerClearHandler = 6;    // (event id; negative: all)
// Slots 7 to 11 and 13: further notifications that need nothing from the game (one of them
// receives a search object and a status, another a session object).
inline constexpr uint32_t kListenerSetHandler = 12;  // (event id, handler)
inline constexpr uint32_t kListenerSlots = 14;

// The library's answer when it cannot start (no connection).
inline constexpr int32_t kOffline = int32_t(0x80004005);

// The library's start-up: (session mode, listener, 0, audio engine, address of the service word).
// 0 with the service stored, or kOffline with 0 stored when no scripted session is installed.
int32_t NetworkSessionStartup(Guest g, uint32_t mode, GuestAddr listener, uint32_t reserved,
                              GuestAddr audio_engine, GuestAddr out_service);
// The online start-up, given its parameter record: nothing to start offline. Answers 0.
uint32_t OnlineStartup(Guest g, GuestAddr parameters);

// --- The scripted library ------------------------------------------------------------------------

enum class Object : uint8_t { kService, kMember, kSearch, kPeer };

// One call into the library: the object, the slot, the arguments after the object (as the
// registers or stack slots held them) and whether the calling thread held the watched mutex.
struct Call {
  Object object;
  GuestAddr self;
  uint32_t slot;
  std::vector<uint64_t> args;
  bool mutex_held;
};

// A member as the library knows it. Answers of the member's slots; -1 in `designated` style
// fields is not used here: absent members are simply not listed.
struct Member {
  uint64_t xuid = 0;
  GuestAddr name = 0;            // slot 5: a wide text in guest memory (0 answers 0)
  int32_t query6 = 0;            // slot 6
  uint32_t on_this_console = 0;  // slot 9
  uint32_t query10 = 0, query11 = 0, query12 = 0, query14 = 0, query15 = 0, query20 = 0;
  uint32_t group = 0;    // slot 17 answers 1 for two members of one non-zero group
  uint8_t id = 0xFF;     // slot 30
  GuestAddr record = 0;  // slot 3; slot 4 replaces it
  bool has_peer = true;  // slot 31 finds a peer for the member's id
  bool absent = false;   // slots 14 and 15 do not find it
};

// A property as the library builds it: a 32- or 64-bit integer, or a text.
struct Property {
  uint32_t id = 0;
  uint8_t type = 1;  // 1 a 32-bit integer, 2 a 64-bit integer, 4 a text (as the id's top nibble)
  uint64_t value = 0;
  std::u16string text;
};

struct SearchResult {
  uint32_t open_public = 0, open_private = 0, filled_public = 0, filled_private = 0;
  std::vector<Property> properties;
  std::vector<std::pair<uint32_t, uint32_t>> contexts;  // (id, value)
  bool has_probe = true;
  uint8_t probe_flags = 0;
  uint16_t rtt_a = 0, rtt_b = 0;
  uint32_t rate_a = 0, rate_b = 0;
};

// What the service answers. Slot results not listed answer 0.
struct ServiceScript {
  int32_t state = 0;                                   // slot 26
  uint32_t query11 = 0, query20 = 0;                   // slots 11, 20
  uint32_t query27 = 0;                                // slot 27
  int32_t host = 0, join_result = 0, join_invite = 0;  // slots 2, 3, 4
  int32_t operation6 = 0, operation7 = 0, operation33 = 0;
  int32_t search = 0, search_one = 0;   // slots 9, 10: a search object is made when not negative
  std::optional<int32_t> member_count;  // slot 13; else the number of members
  // Members that left give up their indices, as the service lists its members: slots 13 and 14
  // count and index only the members present, in order. Off: an absent member keeps its index.
  bool compact = false;
  int32_t designated = -1;            // slot 12: the member at this index, none when negative
  uint32_t set_context = 0;           // slot 21
  int32_t set_property = 0;           // slot 23
  int32_t write_option = 0;           // slot 30
  std::vector<int32_t> send_results;  // slot 32 answers these, each once in order, then 0
  int32_t peer_send = 0;              // peer slot 19 and member slot 19
  uint32_t search_query2 = 0;         // search slot 2
  // Called by the pump (slot 1) after it is recorded, outside the library's lock: a test can
  // deliver messages from there as the library does from its service calls.
  std::function<void(Guest)> on_pump;
  // Called by every send (service slot 32, member and peer slot 19) after it is recorded, outside
  // the library's lock, with the sending object (the service for slot 32), the targets and the
  // block; its answer is the send's result. Unset: the scripted results above.
  std::function<int32_t(Guest, GuestAddr from, const std::vector<GuestAddr>& to, GuestAddr block,
                        uint32_t size)>
      on_send;
  // Called by the host and search requests (service slots 2 and 9) after they are recorded,
  // outside the library's lock, with the call: a test can read the records the request points at
  // while they live.
  std::function<void(Guest, const Call&)> on_request;
};

class ScriptedSession {
 public:
  // Builds the service object in guest memory and becomes the library the start-up hands out.
  // `mutex_word`: the guest word holding the mutex whose ownership each call records (0: none).
  ScriptedSession(Guest g, GuestAddr mutex_word);
  ~ScriptedSession();
  ScriptedSession(const ScriptedSession&) = delete;
  ScriptedSession& operator=(const ScriptedSession&) = delete;

  GuestAddr service() const { return service_; }
  // Makes this library the one the game's calls reach (the last one built is, until then): tests
  // that run two consoles in one memory switch between their libraries.
  void Install();

  // Scripting. Not to be changed while a guest thread is inside the library: a test whose guest
  // threads call in meanwhile changes it under Hold().
  ServiceScript& script() { return script_; }
  // The library's own lock, which every call into it takes.
  std::unique_lock<std::mutex> Hold() { return std::unique_lock(lock_); }
  // Adds a member (its object is made now); answers its index.
  uint32_t AddMember(const Member& m);
  Member& member(uint32_t index) { return members_.at(index).script; }
  GuestAddr member_object(uint32_t index) const { return members_.at(index).object; }
  // A session property (slot 24 finds it, slot 23 overwrites it); answers its record's address.
  GuestAddr SetProperty(const Property& p);
  // The record slot 24 answers for `id` (0 when none).
  GuestAddr PropertyRecord(uint32_t id) const;
  // The session context at `index` of slot 22 (nullopt removes it).
  void SetContext(uint32_t index, std::optional<std::pair<uint32_t, uint32_t>> entry);
  // Option `id` of slot 29: the call's result and the value.
  void SetOption(uint32_t id, int32_t result, uint32_t value);
  // Search results the next search object holds.
  void SetSearchResults(std::vector<SearchResult> results);
  // The search object made by the last search (0 when none or released).
  GuestAddr search() const { return search_; }
  // The record of search result `i` (0 when none).
  GuestAddr SearchResultRecord(uint32_t i) const;
  // A peer object for member id `id` (made on first use).
  GuestAddr Peer(uint8_t id);

  // The listener the start-up was given (0 before).
  GuestAddr listener() const;
  // Callbacks to the listener: made at once on the calling thread, or, when `queued`, by the next
  // pump (service slot 1) on the thread that pumps.
  void MemberJoined(Guest g, uint32_t member, bool queued = false);
  void MemberLeft(Guest g, uint32_t member, bool queued = false);
  // A game message from member `sender` to the members `recipients` (indices).
  void Message(Guest g, uint32_t sender, std::vector<uint32_t> recipients,
               std::vector<uint8_t> bytes, bool queued = false);
  void InviteAccepted(Guest g, uint32_t pad, GuestAddr record);
  void Status(Guest g, uint32_t code);

  std::vector<Call> calls() const;
  size_t CallCount(Object object, uint32_t slot) const;
  void ClearCalls();

  // Entry points of the slots (public for the tables' thunks).
  struct Impl;

 private:
  friend struct Impl;
  struct MemberEntry {
    Member script;
    GuestAddr object = 0;
  };
  GuestAddr MakeObject(GuestAddr table, uint32_t key);
  GuestAddr WriteProperty(GuestAddr at, const Property& p);

  uint8_t* base_;
  GuestAddr mutex_word_;
  GuestAddr service_ = 0, service_table_ = 0, member_table_ = 0, search_table_ = 0, peer_table_ = 0;
  ServiceScript script_;
  std::vector<MemberEntry> members_;
  std::map<uint32_t, GuestAddr> properties_;
  std::map<uint32_t, GuestAddr> contexts_;
  std::map<uint32_t, std::pair<int32_t, uint32_t>> options_;
  std::vector<SearchResult> results_;
  std::vector<std::pair<GuestAddr, GuestAddr>> result_records_;  // (result, probe)
  GuestAddr search_ = 0;
  std::map<uint8_t, GuestAddr> peers_;
  mutable std::mutex lock_;
  std::vector<Call> calls_;
  struct Event {
    uint32_t slot;
    uint32_t a = 0;
    std::vector<uint32_t> recipients;
    std::vector<uint8_t> bytes;
  };
  void Deliver(Guest g, const Event& e);
  void Send(Guest g, Event e, bool queued);
  GuestAddr listener_ = 0;
  std::vector<Event> queued_;
};

}  // namespace qf::xsession
