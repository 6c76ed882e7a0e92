// The host state of the flow: starts the session layer, describes the session to the session
// service (context pairs and two slot counts) from the saved settings or the progress, waits until
// the service has created it and hands over to the lobby, the friends interface or the owner.
#include <iterator>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/session/group_entries.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_hosting.h"
#include "core/session/session_service.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "platform/crt/std_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Hosts a session through a chain of steps that RunState3 advances by writing flowStep.pending.
// After the opening panels, kStart brings up the session layer, kHost waits for an idle service
// and sends the request, and kWaitForSession watches for the result. flowArgA decides both the
// description, from the saved settings or from the run's progress, and whether the lobby follows.
// Cancelling or failing after the start goes through kShutDown, and flowHostFailed records the
// failures.
constexpr uint32_t kPhaseHost = 12, kPhaseShutdown = 16;

using namespace host_step;

// Settings::profile_source below this: a preset, else a saved profile.
constexpr uint32_t kPresetSources = 2;

// HostSession gets these as an array in guest memory, so the big-endian fields and their order are
// part of the layout.
struct ContextPair {
  be<uint32_t> id;
  be<uint32_t> value;
};

// Levels 2 to 5 map to 0 to 3 and level 1 comes last as 4. Any other value shares code 0 with
// level 2.
uint32_t LevelCode(int32_t r) {
  switch (r) {
    case 1:
      return 4;
    case 2:
      return 0;
    case 3:
      return 1;
    case 4:
      return 2;
    case 5:
      return 3;
    default:
      return 0;
  }
}

// The profile of a profile-based session: a saved profile's record and name, or a preset.
uint32_t PrepareProfile(Guest g, GuestAddr flow) {
  GuestAddr text = FlowMember(flow, offsetof(SystemFlow, flowText));
  int32_t source = SettingsView(g).profileSource;
  uint32_t index = SettingsView(g).profileIndex;
  if (source >= int32_t(kPresetSources)) {
    // Saved profiles are numbered in groups of 9, one group per source from 2 up: source 3 with
    // index 4 is record 9 * 1 + 4 = 13.
    int32_t n = 9 * (source - int32_t(kPresetSources)) + int32_t(index);
    if (n >= 0 && n < int32_t(ProfileTable::kRecords)) {
      GuestAddr record = GetProfileTable(g) + uint32_t(n) * sizeof(ProfileRecord);
      GuestAddr name = AddrOf(record, &ProfileRecord::name);
      // Counting stops at a zero unit or at kNameUnits, so a name that fills its whole field needs
      // no terminator.
      uint32_t units = 0;
      while (units < ProfileRecord::kNameUnits && g.u16(name + 2 * units) != 0) ++units;
      stl::WString::Assign(g, text, name, units);
      SetPackedSessionName(g, text);
      for (uint32_t i = 0; i < sizeof(ProfileRecord); i += 4) {
        g.set_u32(kSystemFlowShared + i, g.u32(record + i));
      }
      // The same value for every saved record; which record it was shows only in the copied data
      // and the name.
      return 12;
    }
    // A saved setting naming no record of the table: host with the first preset.
    REX_LOG_ONCE(rex::SessionLog(), warn,
                 "saved profile {} is outside the profile table; hosting with preset 0", n);
    source = 0;
    index = 0;
  }
  // A nonzero source selects the presets from 6 on: source 1 with index 2 gives preset 8.
  uint32_t preset = index + (source != 0 ? 6 : 0);
  stl::WString::AssignText(g, text, 0);
  ClearSessionCreateValues64(g);
  ApplyProfilePreset(g, kSystemFlowShared, preset);
  return preset;
}

void PublishMatchWords(Guest g) {
  GuestAddr state = GetGameState(g);
  SetSessionCreateValue18(g, g.u32(state + kGameStateMatchWordB));
  SetSessionCreateValue19(g, g.u32(state + kGameStateMatchWordC));
}

// Describes the session and asks the service to host it; true when the request was accepted.
bool RequestHosting(Guest g, GuestAddr flow) {
  const auto& f = g.ref<SystemFlow>(flow);
  uint32_t privileged = (CheckPrivilege246(g) & 0xFF) == 1 ? 1 : 0;
  uint32_t private_session = PlayerSetupView(g).privateSession != 0 ? 1 : 0;
  // Sized for the longer of the two descriptions: the progress branch adds exactly 11 pairs, the
  // profile branch 7. The add helper checks no bound, so another pair in the progress branch needs
  // a larger frame.
  rex::GuestStackFrame frame(g, 11 * sizeof(ContextPair));
  GuestAddr pairs = frame.addr();
  uint32_t count = 0;
  auto add = [&](uint32_t id, uint32_t value) {
    auto& p = g.ref<ContextPair>(pairs + sizeof(ContextPair) * count++);
    p.id = id;
    p.value = value;
  };
  uint32_t slots_a = 0, slots_b = 0;
  if (f.flowArgA != 0) {
    uint32_t profile = PrepareProfile(g, flow);
    // The host already holds the profile it just prepared. Without this mark the lobby would find
    // no profile on the host and go to its kShutDownLost step.
    SetSessionEventReceived(g, SessionEvent::k4);
    // The setting is inverted here: openJoin 0 publishes 1. Mode 1 publishes 0 whatever the
    // setting says.
    uint32_t open_join = f.flowMode == 1 ? 0 : (SettingsView(g).openJoin == 0 ? 1 : 0);
    PublishMatchWords(g);
    add(0x800A, 1);
    add(0x800B, 1);
    add(0, profile);
    add(1, private_session);
    add(2, privileged);
    add(4, 0);
    add(9, open_join);
    slots_a = f.flowMode == 1 ? 0 : SettingsView(g).secondSlots;
    // The two counts add up to totalSlots: 8 in total with secondSlots 3 gives 3 and 5, and in
    // mode 1 all 8 land in slots_b.
    slots_b = SettingsView(g).totalSlots - slots_a;
  } else {
    ClearSessionCreateValues64(g);
    int32_t match, difficulty, level, match_g;
    uint32_t match_h;
    if (f.flowArgH != 0) {
      int32_t setting = int8_t(SettingsView(g).runDifficulty);
      // Setting 0 gives 99, setting 2 gives 3 and every other value gives 9.
      match = setting == 0 ? 99 : setting == 2 ? 3 : 9;
      difficulty = 0;
      level = int32_t(uint32_t(f.flowArgI));
      match_g = setting;
      match_h = SettingsView(g).runCollidable;
    } else {
      const ProgressTail& tail = ProgressDataView(g).tail;
      match = int8_t(tail.runByte);
      int32_t stage = int8_t(tail.stageType);
      if (stage >= 0 && stage < kStageTypes) {
        difficulty = int32_t(g.u8(kStageDifficultyTable + uint32_t(stage))) - 1;
      } else {
        REX_LOG_ONCE(rex::SessionLog(), warn, "saved next stage {} is out of range", stage);
        difficulty = 0;
      }
      // The entries are read one past the slot number, so slot 0 uses entry 1. The warning below
      // subtracts the 1 again to report the stored number.
      int32_t slot = int32_t(PlayerSetupView(g).slotNumber) + 1;
      if (slot >= 0 && slot < int32_t(std::size(tail.slotEntries))) {
        level = int8_t(tail.slotEntries[slot]);
      } else {
        REX_LOG_ONCE(rex::SessionLog(), warn, "player slot number {} is out of range", slot - 1);
        level = 0;
      }
      match_g = int8_t(tail.difficulty);
      match_h = tail.collidable;
    }
    SetSessionCreateValue16(g, uint32_t(match));
    uint32_t open_join = SettingsView(g).slotsMode == 1 && SettingsView(g).slotsModeB == 0 ? 1 : 0;
    PublishMatchWords(g);
    add(0x800A, 1);
    add(0x800B, 1);
    add(1, private_session);
    add(2, privileged);
    add(4, 1);
    add(5, LevelCode(level));
    add(6, uint32_t(match_g));
    add(7, match_h & 0xFF);
    add(8, uint32_t(difficulty));
    add(9, open_join);
    add(10, 0);
    // This kind of session has two slots in total: slotsMode 2 splits them 1 and 1, while a
    // private session or any other mode gives 0 and 2.
    slots_a = private_session ? 0 : (SettingsView(g).slotsMode == 2 ? 1 : 0);
    slots_b = 2 - slots_a;
  }
  return LowByte(HostSession(g, pairs, count, slots_a, slots_b));
}

uint32_t StepWaitForSession(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (FlowCancelPressed(g, flow)) {
    PlaySound(g, kSoundCancel);
    f.flowStep.pending = kShutDown;
    return 1;
  }
  int32_t t = ServiceState(g);
  // The request was made from the idle state, so finding the service idle or gone here counts as a
  // failed creation. This relies on the service having left idle by the time this step first runs.
  if (t == kServiceNone || t == kServiceIdle) {
    f.flowStep.pending = kShutDown;
    f.flowHostFailed = 1;
    return 1;
  }
  if (t != kServiceCreated) return 1;
  ClearSessionEventFlagA(g);
  ClearSessionEventFlagB(g);
  PlaySound(g, kSoundCreated);
  if (f.flowArgA != 0) {
    f.flowState.pending = SystemFlow::kStateLobby;
  } else if (SettingsView(g).slotsMode == 2 || PlayerSetupView(g).privateSession != 0) {
    f.flowStep.pending = kFriendsUi;
  } else {
    EndFlow(g, flow, 1);
  }
  return 1;
}

}  // namespace

uint32_t SystemFlow::RunState3(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  switch (CommitFlowStep(g, flow)) {
    case kSetUp:
      f.flowPhase = kPhaseHost;
      f.flowFrames = 0;
      f.flowHostFailed = 0;
      f.flowStep.pending = OfferFirstStep(g, flow);
      return 0;
    case kPanelA:
    case kPauseThenStart:
    case kPanelB:
    case kPauseThenEnd:
      return StepOfferPanels(g, flow, int16_t(f.flowStep.current));
    case kStart:
      f.flowPhase = kPhaseHost;
      if (StartSessionForFlow(g, flow) & 0xFF) {
        f.flowStep.pending = kHost;
        return 1;
      }
      // A failed start ends the flow directly with 2, without passing through kShutDown.
      f.flowHostFailed = 1;
      EndFlow(g, flow, 2);
      return 1;
    case kHost:
      if (FlowCancelPressed(g, flow)) {
        PlaySound(g, kSoundCancel);
        f.flowStep.pending = kShutDown;
        f.flowHostFailed = 1;
        return 1;
      }
      // The request is sent only from an idle service; until then this step repeats and can still
      // be cancelled.
      if (ServiceState(g) != kServiceIdle) return 1;
      ClearSessionOption17(g);
      if (RequestHosting(g, flow)) {
        f.flowStep.pending = kWaitForSession;
      } else {
        f.flowStep.pending = kShutDown;
        f.flowHostFailed = 1;
      }
      return 1;
    case kWaitForSession:
      return StepWaitForSession(g, flow);
    case kFriendsUi:
      // Opens the interface on the first frame only; the busy test starts on the next call, and
      // the flow ends once the interface has closed.
      if (f.flowStep.changed) {
        ShowFriendsOrSessionUi(g);
        return 1;
      }
      if ((IsSystemUiBusy(g) & 0xFF) == 1) return 1;
      EndFlow(g, flow, 1);
      return 1;
    case kShutDown:
      if (f.flowStep.changed) f.flowPhase = kPhaseShutdown;
      return StepShutdown(g, flow);
    default:
      return 1;
  }
}

}  // namespace qf
