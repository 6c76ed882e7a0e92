// Several consoles of one online session in one test, in one guest memory. Each console has its own
// scripted session library (with the same members, in the same order, on every console) and its
// own copy of the guest records listed in its ranges, swapped into memory while it runs: Switch(c)
// saves the running console's ranges and loads console c's. Heap blocks are not swapped: what a
// console allocates stays its own because only that console's records point to it.
//
// What a console's library sends (through the service, a member or a peer object) is queued for
// the console of each target member, with the sender's key and the payload after the type word;
// Deliver(c) hands console c's due messages to Dispatch, which the fixture built on this one
// defines. Tests drop or delay messages with `filter` and refuse sends with `refuse`. The tick
// count is the fixture's clock `now_`.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/session/session_service.h"
#include "core/system/platform_services.h"
#include "platform/net/xsession.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/memory.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

class ConsolesTest : public GuestTest {
 protected:
  struct Message {
    uint32_t fromConsole, toConsole;
    uint32_t event;
    uint64_t sender;
    std::vector<uint8_t> payload;  // after the type word
    uint32_t due;
    uint32_t fromMember = 0, toMember = 0;  // member indices (the same on every console)
  };
  // One member per entry: the console it plays on.
  struct MemberSpec {
    uint64_t xuid;
    uint32_t console;
  };
  struct Range {
    uint32_t first, end;
  };

  ConsolesTest() {
    now_ = 1000;
    SetTickCountSource(&Now);
    xam::ResetUsers();
    g().set_u32(kSessionMutex, xapi::CreateMutexA(g(), 0, 0, 0));
    g().set_u32(kSessionUserIndex, 0);
  }
  ~ConsolesTest() override {
    SetTickCountSource(nullptr);
    consoles_.clear();
    xam::ResetUsers();
    xapi::ResetObjects();
  }

  static uint32_t Now() { return now_; }
  static inline uint32_t now_ = 0;

  // The records each console keeps its own copy of (before MakeLibraries).
  void AddConsoleRange(uint32_t first, uint32_t end) { ranges_.push_back({first, end}); }

  // Builds one library per console of `members` (console ids 0, 1, ...) with every member added in
  // order (slot 9 answers 1 on the member's own console, slot 15 answers 1, one group per console)
  // and sends routed to the consoles' queues. `each` runs for each console with its library
  // installed, starting from the memory as it was before; its records are then kept as the
  // console's. Console 0 is left in memory.
  void MakeLibraries(std::vector<MemberSpec> members,
                     const std::function<void(uint32_t)>& each = nullptr) {
    members_ = std::move(members);
    uint32_t count = 0;
    for (const auto& m : members_) count = std::max(count, m.console + 1);
    consoles_.resize(count);
    std::vector<uint8_t> before = Save();
    for (uint32_t c = 0; c < count; ++c) {
      auto& console = consoles_[c];
      console.library = std::make_unique<xsession::ScriptedSession>(g(), kSessionMutex);
      for (const auto& m : members_) {
        xsession::Member spec;
        spec.xuid = m.xuid;
        spec.on_this_console = m.console == c ? 1 : 0;
        spec.query15 = 1;
        spec.group = m.console + 1;
        spec.id = uint8_t(console.library->AddMember(spec));
        console.library->member(spec.id).id = spec.id;
      }
      console.library->script().on_send =
          [this, c](rex::Guest t, GuestAddr from, const std::vector<GuestAddr>& to, GuestAddr block,
                    uint32_t size) { return Route(t, c, from, to, block, size); };
    }
    for (uint32_t c = 0; c < count; ++c) {
      Load(before);
      current_ = c;
      consoles_[c].library->Install();
      OnEnter(c);
      if (each) each(c);
      consoles_[c].snapshot = Save();
    }
    current_ = 0;
    Load(consoles_[0].snapshot);
    consoles_[0].library->Install();
    OnEnter(0);
  }

  // Puts console `c`'s records into guest memory (the running console's are kept).
  void Switch(uint32_t c) {
    if (c == current_) return;
    consoles_[current_].snapshot = Save();
    Load(consoles_[c].snapshot);
    consoles_[c].library->Install();
    current_ = c;
    OnEnter(c);
  }
  uint32_t Current() const { return current_; }
  uint32_t ConsoleCount() const { return uint32_t(consoles_.size()); }
  xsession::ScriptedSession& library(uint32_t c) { return *consoles_[c].library; }
  const std::vector<MemberSpec>& members() const { return members_; }

  // Runs `fn` for each console (switching to it first).
  void OnEach(const std::function<void(uint32_t)>& fn) {
    for (uint32_t c = 0; c < consoles_.size(); ++c) {
      Switch(c);
      fn(c);
    }
  }

  // Messages routed so far, and the test's say over each one: drop it (true) or change its due
  // time.
  std::function<bool(Message&)> filter;
  // Members whose console refuses every send to them (the library reports the send failed).
  std::function<bool(uint32_t member)> refuse;
  const std::vector<Message>& routed() const { return routed_; }
  size_t Pending(uint32_t c) const { return consoles_[c].inbox.size(); }

  // Hands console `c`'s due messages to Dispatch in the order they were sent (console c must be
  // the one in memory).
  void Deliver(uint32_t c) {
    auto& inbox = consoles_[c].inbox;
    for (auto it = inbox.begin(); it != inbox.end();) {
      if (it->due > now_) {
        ++it;
        continue;
      }
      Message m = std::move(*it);
      it = inbox.erase(it);
      Dispatch(m);
    }
  }

  // The receiving console's handling of one message (that console is in memory).
  virtual void Dispatch(const Message& m) = 0;
  // Called whenever console `c` has just been put into memory.
  virtual void OnEnter(uint32_t c) { (void)c; }

 private:
  struct Console {
    std::unique_ptr<xsession::ScriptedSession> library;
    std::vector<uint8_t> snapshot;
    std::deque<Message> inbox;
  };

  std::vector<uint8_t> Save() {
    std::vector<uint8_t> s;
    for (auto r : ranges_) s.insert(s.end(), g().host(r.first), g().host(r.end));
    return s;
  }
  void Load(const std::vector<uint8_t>& s) {
    size_t at = 0;
    for (auto r : ranges_) {
      std::memcpy(g().host(r.first), s.data() + at, r.end - r.first);
      at += r.end - r.first;
    }
  }

  // The member a library object stands for on console `c`: its member object, its peer object, or
  // for the service the console's first member.
  bool IsMemberObject(uint32_t c, uint32_t i, GuestAddr object) {
    auto& lib = *consoles_[c].library;
    return lib.member_object(i) == object || lib.Peer(lib.member(i).id) == object;
  }

  int32_t Route(rex::Guest t, uint32_t c, GuestAddr from, const std::vector<GuestAddr>& to,
                GuestAddr block, uint32_t size) {
    auto& lib = *consoles_[c].library;
    uint64_t sender = 0;
    uint32_t from_member = 0;
    for (uint32_t i = 0; i < members_.size(); ++i) {
      if (IsMemberObject(c, i, from) || (from == lib.service() && members_[i].console == c)) {
        sender = members_[i].xuid;
        from_member = i;
        break;
      }
    }
    for (GuestAddr target : to) {
      for (uint32_t i = 0; i < members_.size(); ++i) {
        if (!IsMemberObject(c, i, target)) continue;
        if (refuse && refuse(i)) return 1;
        Message m{c,
                  members_[i].console,
                  t.u32(block),
                  sender,
                  std::vector<uint8_t>(t.host(block + 4), t.host(block + size)),
                  now_,
                  from_member,
                  i};
        routed_.push_back(m);
        if (filter && filter(m)) continue;
        consoles_[m.toConsole].inbox.push_back(std::move(m));
      }
    }
    return 0;
  }

  std::vector<Range> ranges_;
  std::vector<MemberSpec> members_;
  std::vector<Console> consoles_;
  uint32_t current_ = 0;
  std::vector<Message> routed_;
};

}  // namespace qf::test
