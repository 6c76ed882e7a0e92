// Consoles of one online match in one test: each console has its own scripted session library and
// its own copy of the game's lockstep and session records, swapped into guest memory while it
// runs. What a console's library sends is queued for the console of each target member and handed
// to that console's exchange handlers from its own pumps, as the session dispatch does: a
// zero-filled copy of the payload with the payload's size. Tests drop or delay messages; every
// pump advances the tick count by one millisecond, so the members' waits run in test time.
//
// The router stands in for the session layer's dispatch until the two are joined; it knows the
// three handlers of the exchange and nothing else.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/input/input.h"
#include "core/input/input_globals.h"
#include "core/input/lockstep.h"
#include "core/input/player_slots.h"
#include "core/input/session_queries.h"
#include "core/services/platform_services.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "platform/crt.h"
#include "platform/xmutex.h"
#include "platform/xobject.h"
#include "platform/xsession.h"
#include "platform/xuser.h"
#include "rex/ppc/memory.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

class LockstepTest : public GuestTest {
 protected:
  struct Message {
    uint32_t from_console, to_console;
    uint32_t event;
    uint64_t sender;
    std::vector<uint8_t> payload;
    uint32_t due;
  };
  // One member per entry: the console it plays on.
  struct MemberSpec {
    uint64_t xuid;
    uint32_t console;
  };

  LockstepTest() {
    now_ = 1000;
    SetTickCountSource(&Now);
    xam::ResetUsers();
    g().set_u32(kSessionMutex, xapi::CreateMutexA(g(), 0, 0, 0));
    g().set_u32(kSessionUserIndex, 0);
    image().U32(kLanguageIndex, 1);
    for (uint32_t k = 0; k < kButtonConfigWords; ++k) {
      image().U32(kDefaultButtonConfig + 4 * k, 0x100 + k);
    }
    auto entry = [this](uint32_t address, rex::GuestFunction fn) {
      Fake(address, [fn](rex::Guest t) { fn(t.ctx, t.base); });
    };
    entry(kGetSessionMemberCountEntry, &rex::GuestEntry<&GetSessionMemberCount>);
    entry(kIsUserBitSetInLocalMaskEntry, &rex::GuestEntry<&IsUserBitSetInLocalMask>);
    entry(kTableMemberSlot15IsOneEntry, &rex::GuestEntry<&TableMemberSlot15IsOne>);
    FakeReturning(kRegisterSessionEventHandlerEntry, 0);
    SyncInputInit(g());
  }
  ~LockstepTest() override {
    SetTickCountSource(nullptr);
    consoles_.clear();
    xam::ResetUsers();
    xapi::ResetObjects();
  }

  static uint32_t Now() { return now_; }

  // Builds the consoles of `members` (console ids 0, 1, ...), each with the session playing, the
  // match settings `settings` (property 0x1000001F; none when 0) and its member table filled, and
  // leaves console 0 in memory.
  void MakeConsoles(std::vector<MemberSpec> members, uint32_t settings = 0) {
    members_ = std::move(members);
    uint32_t count = 0;
    for (const auto& m : members_) count = std::max(count, m.console + 1);
    consoles_.resize(count);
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
      if (settings) console.library->SetProperty({kPropertyInt1F, 1, settings, {}});
      auto& script = console.library->script();
      script.state = kServicePlaying;
      script.on_pump = [this, c](rex::Guest) {
        ++now_;
        Deliver(c);
      };
      script.on_send = [this, c](rex::Guest t, GuestAddr from, const std::vector<GuestAddr>& to,
                                 GuestAddr block,
                                 uint32_t size) { return Route(t, c, from, to, block, size); };
    }
    for (uint32_t c = 0; c < count; ++c) {
      g().set_u32(kSessionService, consoles_[c].library->service());
      g().set_u32(kSessionModeWord, 2);
      FillMemberTable(c);
      consoles_[c].snapshot = Save();
    }
    current_ = 0;
    Load(consoles_[0].snapshot);
    consoles_[0].library->Install();
  }

  // Puts console `c`'s records into guest memory (the running console's are kept).
  void Switch(uint32_t c) {
    if (c == current_) return;
    consoles_[current_].snapshot = Save();
    Load(consoles_[c].snapshot);
    consoles_[c].library->Install();
    current_ = c;
  }
  xsession::ScriptedSession& library(uint32_t c) { return *consoles_[c].library; }

  // Runs every console's action for each of them (switching to it first).
  void OnEach(const std::function<void(uint32_t)>& fn) {
    for (uint32_t c = 0; c < consoles_.size(); ++c) {
      Switch(c);
      fn(c);
    }
  }

  // One frame of console `c`: one pass of the session worker (a pump), its local members' pad words
  // (the k-th local member's on player slot k), then the controller update's membership run.
  // Answers whether the frame was played; a played frame's agreed words are kept in played(c).
  bool Frame(uint32_t c, const std::function<uint32_t(uint32_t member, uint32_t frame)>& pad) {
    Switch(c);
    now_ += 16;
    SessionServicePump(g());
    g().set_u8(kFrameNotPlayed, 0);
    g().set_u32(kFrameWaitStatus, 1);
    uint32_t k = 0, frame = g().u32(kLocalFrame);
    for (uint32_t i = 0; i < members_.size(); ++i) {
      if (members_[i].console != c) continue;
      g().set_u32(kLocalPlayerSlots + 4 * k, k);
      g().set_u32(kMemberInputWords + 4 * k, pad(i, frame));
      ++k;
    }
    RunSessionMembership(g());
    if (!g().u8(kFrameGate) || g().u8(kFrameNotPlayed)) return false;
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < members_.size(); ++i) {
      words.push_back(g().u32(kMemberInputWords + 4 * i));
    }
    consoles_[c].played.push_back(std::move(words));
    return true;
  }
  const std::vector<std::vector<uint32_t>>& played(uint32_t c) const { return consoles_[c].played; }

  // Messages routed so far, and the test's say over each one: drop it (true) or change its due
  // time.
  std::function<bool(Message&)> filter;
  // Members whose console refuses every send to them (the library reports the send failed).
  std::function<bool(uint32_t member)> refuse;
  const std::vector<Message>& routed() const { return routed_; }
  size_t Pending(uint32_t c) const { return consoles_[c].inbox.size(); }

  static inline uint32_t now_ = 0;

 private:
  struct Console {
    std::unique_ptr<xsession::ScriptedSession> library;
    std::vector<uint8_t> snapshot;
    std::deque<Message> inbox;
    std::vector<std::vector<uint32_t>> played;
  };
  struct Range {
    uint32_t first, end;
  };
  // The records of one console: controller and lockstep globals, the ring and the messages, and
  // the session layer's words (member table, paced-send counters, the service word).
  static constexpr Range kRanges[] = {
      {0x82910960, 0x829109D0}, {0x8297EC00, 0x82991600}, {0x829A0700, 0x829A2220}};

  std::vector<uint8_t> Save() {
    std::vector<uint8_t> s;
    for (auto r : kRanges) s.insert(s.end(), g().host(r.first), g().host(r.end));
    return s;
  }
  void Load(const std::vector<uint8_t>& s) {
    size_t at = 0;
    for (auto r : kRanges) {
      std::memcpy(g().host(r.first), s.data() + at, r.end - r.first);
      at += r.end - r.first;
    }
  }

  void FillMemberTable(uint32_t c) {
    auto& t = g().ref<SessionMemberTable>(kSessionMemberTable);
    uint32_t local = 0, local_mask = 0, remote_mask = 0, self = kNoMember;
    std::vector<bool> group_seen(consoles_.size());
    for (uint32_t i = 0; i < members_.size(); ++i) {
      t.member_xuids[i].set(members_[i].xuid);
      if (members_[i].console == c) {
        ++local;
        local_mask |= 1u << i;
        if (self == kNoMember) self = i;
      } else if (!group_seen[members_[i].console]) {
        group_seen[members_[i].console] = true;  // one member of each other console
        remote_mask |= 1u << i;
      }
    }
    t.member_count = uint32_t(members_.size());
    t.local_member_count = local;
    t.local_member_mask = local_mask;
    t.remote_member_mask = remote_mask;
    t.active_user_member_index = self;
  }

  int32_t Route(rex::Guest t, uint32_t c, GuestAddr from, const std::vector<GuestAddr>& to,
                GuestAddr block, uint32_t size) {
    auto& lib = *consoles_[c].library;
    uint64_t sender = 0;
    for (uint32_t i = 0; i < members_.size(); ++i) {
      if (lib.member_object(i) == from || (from == lib.service() && members_[i].console == c)) {
        sender = members_[i].xuid;
        break;
      }
    }
    for (GuestAddr target : to) {
      for (uint32_t i = 0; i < members_.size(); ++i) {
        if (lib.member_object(i) != target) continue;
        if (refuse && refuse(i)) return 1;
        Message m{c,
                  members_[i].console,
                  t.u32(block),
                  sender,
                  std::vector<uint8_t>(t.host(block + 4), t.host(block + size)),
                  now_};
        routed_.push_back(m);
        if (filter && filter(m)) continue;
        consoles_[m.to_console].inbox.push_back(std::move(m));
      }
    }
    return 0;
  }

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

  void Dispatch(const Message& m) {
    uint32_t size = uint32_t(m.payload.size());
    GuestAddr copy = crt::OperatorNewArray(g(), kInputPacketMaxSize + size);
    std::memset(g().host(copy), 0, kInputPacketMaxSize + size);
    if (size) std::memcpy(g().host(copy), m.payload.data(), size);
    switch (m.event) {
      case kSyncMessageEvent:
        HandleSyncMessage(g(), m.sender, copy, size);
        break;
      case kInputPacketEvent:
        HandleInputPacket(g(), m.sender, copy, size);
        break;
      case kMemberLeftEvent:
        HandleMemberLeftNotice(g(), m.sender, copy, size);
        break;
      default:
        break;
    }
    crt::OperatorDeleteArray(g(), copy);
  }

  std::vector<MemberSpec> members_;
  std::vector<Console> consoles_;
  uint32_t current_ = 0;
  std::vector<Message> routed_;
};

}  // namespace qf::test
