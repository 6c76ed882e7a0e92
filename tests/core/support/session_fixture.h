// The session layer under test: a scripted network session library (platform/xsession.h) whose
// calls record whether the session mutex was held, the session mutex created, the users back to
// the one local profile, and helpers to add members and read the game's session words. The service
// is not published until StartService(), so each test chooses between "no service" and a service.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "platform/crt/std_string.h"
#include "platform/net/xsession.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/memory.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

class SessionTest : public GuestTest {
 protected:
  using Object = xsession::Object;

  SessionTest() {
    xam::ResetUsers();
    g().set_u32(kSessionMutex, xapi::CreateMutexA(g(), 0, 0, 0));
    g().set_u32(kSessionUserIndex, 0);
    library_ = std::make_unique<xsession::ScriptedSession>(g(), kSessionMutex);
    // The member names are constructed strings before the session layer starts.
    for (uint32_t i = 0; i < kSessionMembers; ++i) {
      stl::WString::Construct(g(), kSessionMemberNames + kSessionMemberNameStride * i);
    }
  }
  ~SessionTest() override {
    library_.reset();
    xam::ResetUsers();
    xapi::ResetObjects();
  }

  xsession::ScriptedSession& library() { return *library_; }
  xsession::ServiceScript& script() { return library_->script(); }
  // The service's state, changed under the library's lock: the session worker may be asking.
  void SetServiceState(int32_t state) {
    auto hold = library_->Hold();
    script().state = state;
  }

  // Publishes the service in kSessionService (as the session layer's start-up does).
  void StartService() { g().set_u32(kSessionService, library_->service()); }
  void StopService() { g().set_u32(kSessionService, 0); }

  // A member with this id: `on_this_console` answers slot 9, `in_session` slot 15.
  uint32_t AddMember(uint64_t xuid, bool on_this_console = false, uint32_t in_session = 1,
                     uint32_t group = 0) {
    xsession::Member m;
    m.xuid = xuid;
    m.on_this_console = on_this_console ? 1 : 0;
    m.query15 = in_session;
    m.group = group;
    m.id = uint8_t(library_->AddMember(m));
    library_->member(m.id).id = m.id;
    return m.id;
  }

  // Attaches the member record of pool slot `slot` (cleared) to member `index`; answers it.
  uint32_t AttachRecord(uint32_t index, uint32_t slot) {
    uint32_t record = kMemberRecords + slot * uint32_t(sizeof(MemberRecord));
    std::memset(g().host(record), 0, sizeof(MemberRecord));
    g().set_u32(record, library_->member_object(index));
    library_->member(index).record = record;
    return record;
  }
  MemberRecord& Record(uint32_t slot) {
    return g().ref<MemberRecord>(kMemberRecords + slot * uint32_t(sizeof(MemberRecord)));
  }
  // A 32-bit session property (slot 24 finds it, slot 23 overwrites it).
  void SetIntProperty(uint32_t id, uint32_t value) {
    library_->SetProperty({.id = id, .type = 1, .value = value, .text = {}});
  }
  uint32_t IntProperty(uint32_t id) {
    uint32_t record = library_->PropertyRecord(id);
    return record ? g().u32(record + 16) : 0;
  }

  // The local profile's id: the member of this id is the session user.
  static uint64_t LocalXuid() { return xam::kLocalProfileXuid; }

  size_t Calls(Object object, uint32_t slot) const { return library_->CallCount(object, slot); }
  size_t AllCalls() const { return library_->calls().size(); }
  // Whether every call of `slot` held the session mutex (nullopt when none was made).
  std::optional<bool> MutexHeld(Object object, uint32_t slot) const {
    std::optional<bool> held;
    for (const auto& c : library_->calls()) {
      if (c.object != object || c.slot != slot) continue;
      held = held.value_or(true) && c.mutex_held;
    }
    return held;
  }

  SessionMemberTable& table() { return g().ref<SessionMemberTable>(kSessionMemberTable); }
  uint64_t U64(uint32_t a) { return rex::LoadU64(base(), a); }
  void SetU64(uint32_t a, uint64_t v) { rex::StoreU64(base(), a, v); }

 private:
  std::unique_ptr<xsession::ScriptedSession> library_;
};

}  // namespace qf::test
