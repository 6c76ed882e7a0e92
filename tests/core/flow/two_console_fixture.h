// Two (or more) consoles of one online session, each running its own SystemFlow against the other
// through the real session layer: every console has its scripted session library, its member
// records attached by the real listener as the members joined, the flow's and the exchange's
// message handlers registered through that listener, its own signed-in user (the first of its
// members), its own SystemFlow on the heap and its own copy of the session words, the session-event
// globals and the global records (see tests/core/support/consoles_fixture.h for the swapping).
// A message one console sends to a member is queued for that member's console and handed, at that
// console's next pump, to its listener as a message from the sender: the listener calls the
// registered handler with the sender's key and a zero-filled copy of the payload.
//
// Use:
//   MakeConsoles({{key_a, 0}, {key_b, 1}});   // console 0 hosts (the `host` argument)
//   Enter(c, state);                          // console c's flow enters `state` next frame
//   SetLocalLink(c, up, down);                // QoS figures of console c (optional)
//   MeasurePing(c, ms);                       // console c's probes of the other console's members
//   Step(RunSessionUpkeep) or Step();         // one frame of every console: Switch, pump (which
//                                             // delivers what arrived), then the routine (the
//                                             // flow's frame, UpdateSystemFlow, when none)
//   Frames(n, fn);                            // n such frames
//   Leave(c);                                 // console c leaves: the others see its members go
//   Flow(c), flow(c), Record(c, member), Sounds(c), library(c), routed(), filter, refuse
// Routines called outside Step run on the console in memory: Switch(c) first. A test sets up a
// flow's fields (Flow(c).flowMode ...) or a state with At-style helpers of its own before
// stepping. The routine runs with the console's clock `now_` advanced by 16 ms per frame.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/system_flow.h"
#include "core/session/link_quality.h"
#include "core/session/member_table.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/timing/state_latch.h"
#include "game_functions.h"
#include "platform/crt/std_string.h"
#include "platform/platform_functions.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/consoles_fixture.h"
#include "tests/core/support/flow_members.h"
#include "tests/core/support/session_services.h"

namespace qf::test {

class TwoConsoleFlowTest : public SessionServices<ConsolesTest> {
 protected:
  using FlowRoutine = std::function<void(rex::Guest, GuestAddr flow)>;

  TwoConsoleFlowTest() {
    for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    // Lockstep and controller records, the session layer's words, the session-event globals with
    // the global records after them, and the system switches.
    AddConsoleRange(0x82910960, 0x829109D0);
    AddConsoleRange(0x82913D0C, 0x82913D0C + 25);
    AddConsoleRange(0x8297EC00, 0x82991600);
    AddConsoleRange(0x829A0700, 0x829A2220);
    AddConsoleRange(kPeerSyncMask, 0x829CC868);
    InstallVoiceBank();
    // Every widget of the flows: update (slot 1) and open (slot 16) do nothing.
    widgets_ = Alloc(17 * 4);
    GuestAddr quiet = NextFakeAddress();
    Fake(quiet, [](rex::Guest) {});
    for (uint32_t slot : {1u, 16u}) g().set_u32(widgets_ + 4 * slot, quiet);
  }

  // Builds the consoles of `members` (console ids 0, 1, ...): the session created (state 3)
  // with console `host` hosting (its first member is the designated member), the listener started
  // with the handlers registered, every member joined in order through the listener, the member
  // table refreshed, and a zeroed SystemFlow whose widgets do nothing. Console 0 is left in memory.
  void MakeConsoles(std::vector<MemberSpec> members, uint32_t host = 0) {
    int32_t host_member = 0;
    while (members[size_t(host_member)].console != host) ++host_member;
    MakeLibraries(std::move(members), [this, host, host_member](uint32_t c) {
      auto& lib = library(c);
      lib.script().state = 3;
      lib.script().query11 = c == host ? 1 : 0;
      lib.script().designated = host_member;
      lib.script().on_pump = [this, c](rex::Guest) { Deliver(c); };
      for (uint32_t i = 0; i < kSessionMembers; ++i) {
        stl::WString::Construct(g(), kSessionMemberNames + kSessionMemberNameStride * i);
      }
      GuestAddr listener = InstallSessionListener();
      rex::StoreSharedU32(g().base, kSessionModeWord, 2);
      xsession::NetworkSessionStartup(g(), 2, listener, 0, 0, kSessionService);
      g().set_u8(kSessionLayerStarted, 1);
      RegisterSessionEventHandlers(g());
      for (uint32_t i = 0; i < this->members().size(); ++i) lib.MemberJoined(g(), i);
      RefreshSessionMemberTable(g());
      GuestAddr flow = Alloc(sizeof(SystemFlow));
      SetFlowMemberClasses(g(), flow, widgets_);
      flows_.push_back(flow);
    });
    sounds_.clear();
  }

  // One frame of console `c`: a pump of its session (delivering what arrived), then `routine`
  // (the flow's frame when none).
  void Frame(uint32_t c, const FlowRoutine& routine = nullptr) {
    Switch(c);
    now_ += 16;
    SessionServicePump(g());
    if (routine) {
      routine(g(), flow(c));
    } else {
      UpdateSystemFlow(g(), flow(c));
    }
  }
  // One frame of every console, in console order.
  void Step(const FlowRoutine& routine = nullptr) {
    for (uint32_t c = 0; c < ConsoleCount(); ++c) Frame(c, routine);
  }
  void Frames(uint32_t n, const FlowRoutine& routine = nullptr) {
    for (uint32_t k = 0; k < n; ++k) Step(routine);
  }

  // Console `c`'s flow enters `state` at its next frame.
  void Enter(uint32_t c, int16_t state) {
    Switch(c);
    StateLatchInit(g(), flow(c) + uint32_t(offsetof(SystemFlow, flowState)), state);
  }
  GuestAddr flow(uint32_t c) const { return flows_.at(c); }
  // Console `c`'s flow (put into memory first).
  SystemFlow& Flow(uint32_t c) {
    Switch(c);
    return g().ref<SystemFlow>(flow(c));
  }
  // Console `c`'s record of member `i` (put into memory first).
  MemberRecord& Record(uint32_t c, uint32_t i) {
    Switch(c);
    return g().ref<MemberRecord>(library(c).member(i).record);
  }
  // The sound ids console `c` played, in order.
  std::vector<uint32_t>& Sounds(uint32_t c) { return sounds_[c]; }
  void SoundPlayed(uint32_t id) override { sounds_[Current()].push_back(id); }

  // Console `c`'s own link as its QoS service measured it (bits per second).
  void SetLocalLink(uint32_t c, uint32_t upstream, uint32_t downstream) {
    Switch(c);
    auto& q = g().ref<xnet::QosInfo>(kQosServiceResult);
    q.flags = xnet::kQosEntryComplete;
    q.upstream = upstream;
    q.downstream = downstream;
  }
  // Console `c`'s probes of every member of another console came back with this ping.
  void MeasurePing(uint32_t c, int16_t ms) {
    for (uint32_t i = 0; i < members().size(); ++i) {
      if (members()[i].console == c) continue;
      MemberRecord& r = Record(c, i);
      r.probeDone = 1;
      r.probeFailed = 0;
      r.roundTrip = ms;
    }
  }

  // Console `c` leaves the session: the other consoles' libraries no longer list its members (the
  // members after them move up, as the service lists them; `library(o).member(i)` keeps the
  // fixture's numbering), their listeners hear them leave at their next pump, and nothing console
  // c sends from now on arrives.
  void Leave(uint32_t c) {
    left_.push_back(c);
    for (uint32_t o = 0; o < ConsoleCount(); ++o) {
      if (o == c) continue;
      library(o).script().compact = true;
      for (uint32_t i = 0; i < members().size(); ++i) {
        if (members()[i].console != c) continue;
        library(o).MemberLeft(g(), i, /*queued=*/true);
        library(o).member(i).absent = true;
      }
    }
  }

  // The first member of console `c` is its signed-in user.
  void OnEnter(uint32_t c) override {
    for (const auto& m : members()) {
      if (m.console != c) continue;
      xam::SetUser(0, {xam::kSigninStateSignedInToLive, m.xuid, "Player" + std::to_string(c), 1});
      return;
    }
  }

  // The receiving console's listener gets the message (type word first) from its sender.
  void Dispatch(const Message& m) override {
    if (std::find(left_.begin(), left_.end(), m.fromConsole) != left_.end()) return;
    std::vector<uint8_t> bytes = {uint8_t(m.event >> 24), uint8_t(m.event >> 16),
                                  uint8_t(m.event >> 8), uint8_t(m.event)};
    bytes.insert(bytes.end(), m.payload.begin(), m.payload.end());
    library(m.toConsole).Message(g(), m.fromMember, {m.toMember}, std::move(bytes));
  }

 private:
  GuestAddr widgets_ = 0;
  std::vector<uint32_t> left_;
  std::vector<GuestAddr> flows_;
  std::map<uint32_t, std::vector<uint32_t>> sounds_;
};

}  // namespace qf::test
