// The controller layer's test fixture: the image's action table, default button words, listener
// table and vibration property planted; the member table written as its refresh leaves it and the
// session library answered by fakes the test sets; and, on request, the runtime's input system with
// a scripted pad driver.
#pragma once

#include <functional>
#include <memory>

#include "core/input/input.h"
#include "core/input/input_globals.h"
#include "core/input/input_listener.h"
#include "core/session/member_table.h"
#include "core/system/platform_services.h"
#include "platform/xam/xinput.h"
#include "tests/core/support/core_fixture.h"
#include "tests/support/fake_input_driver.h"

namespace qf::test {

class InputTest : public CoreTest {
 protected:
  InputTest() {
    // Action i is bit i of the word; the default configuration maps action k to one button each
    // (A, B, X, Y, then the D-pad and the shoulders), action 14 to Start or Back.
    for (uint32_t i = 0; i < kActions; ++i) image().U32(kActionTable + 4 * i, 1u << i);
    const uint32_t config[kButtonConfigWords] = {kButtonA,
                                                 kButtonB,
                                                 kButtonX,
                                                 kButtonY,
                                                 kButtonUp,
                                                 kButtonDown,
                                                 kButtonLeft,
                                                 kButtonRight,
                                                 kButtonLeftShoulder,
                                                 kButtonRightShoulder,
                                                 kButtonLeftTrigger,
                                                 kButtonRightTrigger,
                                                 kLeftStickUp,
                                                 kLeftStickDown,
                                                 kButtonStart | kButtonBack};
    for (uint32_t k = 0; k < kButtonConfigWords; ++k) {
      image().U32(kDefaultButtonConfig + 4 * k, config[k]);
    }
    read_source_ = NextFakeAddress();
    after_source_ = NextFakeAddress();
    Fake(read_source_,
         [this](rex::Guest t) { t.ref<InputListener>(t.ctx.r3.u32).input = virtual_input_; });
    Fake(after_source_, [this](rex::Guest t) {
      if (on_after_source_) on_after_source_(t.ctx.r3.u32);
    });
    image().VTable(InputListener::kVTable, {read_source_, after_source_});
    for (uint32_t i = 0; i < 16; ++i)
      image().U8(xinput::kVibrationPropertyId + i, uint8_t(0xA0 + i));
    image().U32(kLanguageIndex, 2);
  }
  ~InputTest() override { xinput::ResetInputLibrary(); }

  // The session service in `state` (slot 26 of its table); nullopt removes it. Its members (slot
  // 15 finds them by id) are in the session (their slot 15) where `in_session_mask_` has their bit.
  void SetSessionState(std::optional<int32_t> state) {
    if (!state) {
      g().set_u32(kSessionService, 0);
      return;
    }
    if (!service_) {
      service_ = Alloc(4);
      GuestAddr table = Alloc(4 * xsession::kServiceSlots), slot = NextFakeAddress();
      Fake(slot, [this](rex::Guest t) { t.ctx.r3.u64 = uint64_t(int64_t(service_state_)); });
      g().set_u32(table + 4 * xsession::kServiceState, slot);
      g().set_u32(service_, table);
      // One member object per index, all of one class.
      member_objects_ = Alloc(4 * kSessionMembers);
      GuestAddr member_table = Alloc(4 * xsession::kMemberSlots);
      for (uint32_t i = 0; i < kSessionMembers; ++i) {
        g().set_u32(member_objects_ + 4 * i, member_table);
      }
      GuestAddr by_xuid = NextFakeAddress(), in_session = NextFakeAddress();
      Fake(by_xuid, [this](rex::Guest t) {
        uint64_t i = t.ctx.r4.u64 - kMemberXuidBase;
        t.ctx.r3.u64 = i < kSessionMembers ? member_objects_ + 4 * uint32_t(i) : 0;
      });
      Fake(in_session, [this](rex::Guest t) {
        uint32_t i = (t.ctx.r3.u32 - member_objects_) / 4;
        t.ctx.r3.u64 = (in_session_mask_ >> i) & 1;
      });
      g().set_u32(table + 4 * xsession::kServiceMemberByXuid, by_xuid);
      g().set_u32(member_table + 4 * xsession::kMemberQuery15, in_session);
    }
    service_state_ = *state;
    g().set_u32(kSessionService, service_);
  }

  // The member table as its refresh leaves it: `count` members, local where `local_mask` has their
  // bit, member i with the id kMemberXuidBase + i.
  void SetMembers(uint32_t count, uint32_t local_mask = 0) {
    auto& t = g().ref<SessionMemberTable>(kSessionMemberTable);
    t.memberCount = count;
    t.localMemberMask = local_mask;
    for (uint32_t i = 0; i < kSessionMembers; ++i) t.memberXuids[i].set(kMemberXuidBase + i);
  }
  // A full session (service in state 0 unless one is set) whose members are in it where `mask`
  // has their bit.
  void SetMembersInSession(uint32_t mask) {
    if (!g().u32(kSessionService)) SetSessionState(0);
    SetMembers(kSessionMembers);
    in_session_mask_ = mask;
  }

  // A constructed listener reading `member`'s pad record.
  GuestAddr NewListener(int8_t member, bool active = true) {
    GuestAddr l = Alloc(sizeof(InputListener));
    InputListener::Construct(g(), l);
    listener(l).memberIndex = member;
    if (active) InputListener::SetActive(g(), l, 1);
    InputListener::FetchPadState(g(), l);
    return l;
  }
  InputListener& listener(GuestAddr l) { return g().ref<InputListener>(l); }
  PadRecord& pad(uint32_t member) { return g().ref<PadRecord>(PadRecordAt(member)); }
  PadVibrationRecord& vibration(uint32_t port) {
    return g().ref<PadVibrationRecord>(PadVibrationRecordAt(port));
  }
  void SetWord(uint32_t member, uint32_t word) {
    g().set_u32(kMemberInputWords + 4 * member, word);
  }

  static constexpr uint64_t kMemberXuidBase = 0x0009000000000100;
  uint32_t virtual_input_ = 0;
  std::function<void(GuestAddr)> on_after_source_;
  GuestAddr read_source_ = 0, after_source_ = 0;

 private:
  GuestAddr service_ = 0, member_objects_ = 0;
  int32_t service_state_ = 0;
  uint32_t in_session_mask_ = 0;
};

}  // namespace qf::test
