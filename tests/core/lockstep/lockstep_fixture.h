// Consoles of one online match in one test (tests/core/support/consoles_fixture.h): each console
// has its own copy of the game's lockstep and session records, and what its library sends is handed
// to the receiving console's exchange handlers from that console's pumps, as the session dispatch
// does: a zero-filled copy of the payload with the payload's size. Every pump advances the tick
// count by one millisecond, so the members' waits run in test time.
//
// The router stands in for the session layer's dispatch; it knows the three handlers of the
// exchange and nothing else.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/input/input.h"
#include "core/input/input_globals.h"
#include "core/input/player_slots.h"
#include "core/lockstep/lockstep.h"
#include "core/session/member_table.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "platform/net/xsession.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/consoles_fixture.h"

namespace qf::test {

class LockstepTest : public ConsolesTest {
 protected:
  LockstepTest() {
    // The records of one console: controller and lockstep globals, the ring and the messages, and
    // the session layer's words (member table, paced-send counters, the service word).
    AddConsoleRange(0x82910960, 0x829109D0);
    AddConsoleRange(0x8297EC00, 0x82991600);
    AddConsoleRange(0x829A0700, 0x829A2220);
    image().U32(kLanguageIndex, 1);
    for (uint32_t k = 0; k < kButtonConfigWords; ++k) {
      image().U32(kDefaultButtonConfig + 4 * k, 0x100 + k);
    }
    SyncInputInit(g());
  }

  // Builds the consoles of `members` (console ids 0, 1, ...), each with the session playing, the
  // match settings `settings` (property 0x1000001F; none when 0) and its member table filled, and
  // leaves console 0 in memory.
  void MakeConsoles(std::vector<MemberSpec> members, uint32_t settings = 0) {
    MakeLibraries(std::move(members), [this, settings](uint32_t c) {
      auto& lib = library(c);
      if (settings) lib.SetProperty({kPropertyInt1F, 1, settings, {}});
      lib.script().state = kSessionStatePlaying;
      lib.script().on_pump = [this, c](rex::Guest) {
        ++now_;
        Deliver(c);
      };
      g().set_u32(kSessionService, lib.service());
      rex::StoreSharedU32(g().base, kSessionModeWord, 2);
      FillMemberTable(c);
    });
    played_.assign(ConsoleCount(), {});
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
    for (uint32_t i = 0; i < members().size(); ++i) {
      if (members()[i].console != c) continue;
      g().set_u32(kLocalPlayerSlots + 4 * k, k);
      g().set_u32(kMemberInputWords + 4 * k, pad(i, frame));
      ++k;
    }
    RunSessionMembership(g());
    if (!g().u8(kFrameGate) || g().u8(kFrameNotPlayed)) return false;
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < members().size(); ++i) {
      words.push_back(g().u32(kMemberInputWords + 4 * i));
    }
    played_[c].push_back(std::move(words));
    return true;
  }
  const std::vector<std::vector<uint32_t>>& played(uint32_t c) const { return played_[c]; }

 private:
  void FillMemberTable(uint32_t c) {
    auto& t = g().ref<SessionMemberTable>(kSessionMemberTable);
    uint32_t local = 0, local_mask = 0, remote_mask = 0, self = kNoMember;
    std::vector<bool> group_seen(ConsoleCount());
    for (uint32_t i = 0; i < members().size(); ++i) {
      t.memberXuids[i].set(members()[i].xuid);
      if (members()[i].console == c) {
        ++local;
        local_mask |= 1u << i;
        if (self == kNoMember) self = i;
      } else if (!group_seen[members()[i].console]) {
        group_seen[members()[i].console] = true;  // one member of each other console
        remote_mask |= 1u << i;
      }
    }
    t.memberCount = uint32_t(members().size());
    t.localMemberCount = local;
    t.localMemberMask = local_mask;
    t.remoteMemberMask = remote_mask;
    t.activeUserMemberIndex = self;
  }

  void Dispatch(const Message& m) override {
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

  std::vector<std::vector<std::vector<uint32_t>>> played_;
};

}  // namespace qf::test
