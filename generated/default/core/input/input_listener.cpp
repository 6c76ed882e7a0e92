/*
 * Turns one member's controller word into the input an owner sees, and turns vibration requests
 * into port levels. Update is the per-frame path: it fills `input` from the pad or a virtual call,
 * lets RunActions blank bits to make key repeats, derives the edge words from the result, then
 * runs StepVibration. Key-repeat records are heap blocks owned by the listener, so they are
 * released before its state is cleared. FloatPairBlockSet and FloatPairBlockReset change only the
 * listener; the port follows at the next StepVibration.
 */
#include "quillfang_pch.h"

#include "core/drawing/fader.h"
#include "core/input/input_listener.h"
#include "core/session/member_table.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

using rex::ppc::MulS;

using Listener = GuestPtr<InputListener>;
using Action = GuestPtr<ActionRecord>;

// Frees the action record of a slot and empties the slot.
void FreeAction(Guest g, be<Action>& slot) {
  // The slot is emptied with the free, so releasing twice finds null and frees nothing.
  if (Action block = slot) {
    crt::OperatorDelete(g, block.addr());
    slot = Action();
  }
}

void SetDefaultLevels(Guest g, GuestAddr level_a, GuestAddr level_b) {
  // Copied as a raw word, so the stored bits match the ones StepVibration later compares with.
  uint32_t level = g.u32(addr::kCoordLow);
  g.set_u32(level_a, level);
  g.set_u32(level_b, level);
}

// Every store of construction but the table, the node's owner and links and the timer's table.
void ClearState(Guest g, GuestAddr listener) {
  // Overwrites the list field and action pointers without unlinking or freeing. A listener already
  // in use must go through SetActive(0) and ReleaseOwnedBlocks first, as Reset does.
  auto& l = g.ref<InputListener>(listener);
  l.node.list = 0;
  l.frozenWithGame = 0;
  l.suppressed = 0;
  l.source = kListenerSourceNone;
  l.memberIndex = 0;
  l.pad = PadRecord{0, 0, 0, 0, 0};
  l.input = 0;
  for (auto& w : l.unused48) w = 0;
  l.unused72 = 0;
  for (auto& a : l.actions) a = Action();
  l.mapped = 0;
  SetDefaultLevels(g, AddrOf(listener, &InputListener::levelA),
                   AddrOf(listener, &InputListener::levelB));
  l.vibrationTimer.count = 0;
  l.vibrationTimer.total = 0;
  l.vibrationTimer.floor = 0;
  l.vibrationActive = 0;
}

bool IsMember(int32_t member) {
  return member >= 0 && member < int32_t(kMembers);
}

// The controller port a listener's vibration goes to, or kLocalPads for none.
uint32_t VibrationPort(Guest g, const InputListener& l) {
  int32_t member = l.memberIndex;
  if (SessionServiceIsState6(g)) {
    if (!IsUserBitSetInLocalMask(g, uint32_t(member)) || l.source != kListenerSourcePad) {
      return kLocalPads;
    }
    // The member's rank among the local members picks its player slot.
    uint32_t local = 0;
    // With members 2 and 5 local, member 5 finds one local member below it and takes player slot
    // 1. The test for the member comes before the increment, so it does not count itself.
    for (uint32_t j = 0; j < GetSessionMemberCount(g); ++j) {
      if (int32_t(j) == member) {
        return local < kLocalPads ? g.u32(kLocalPlayerSlots + 4 * local) : kLocalPads;
      }
      if (IsUserBitSetInLocalMask(g, j)) ++local;
    }
    // Reached when the member is not below the session's member count.
    return kLocalPads;
  }
  if (member < 0 || member >= int32_t(kLocalPads) || l.source != kListenerSourcePad) {
    return kLocalPads;
  }
  return uint32_t(member);
}

}  // namespace

GuestAddr InputListener::Construct(Guest g, GuestAddr listener) {
  auto& l = g.ref<InputListener>(listener);
  l.vtable = InputListener::kVTable;
  l.node.owner = listener;
  l.node.prev = 0;
  l.node.next = 0;
  ClearState(g, listener);
  l.vibrationTimer.table = addr::kDefaultCallbackTable;
  return listener;
}

void InputListener::Destruct(Guest g, GuestAddr listener) {
  auto& l = g.ref<InputListener>(listener);
  l.vtable = InputListener::kVTable;
  SetActive(g, listener, 0);
  ReleaseOwnedBlocks(g, listener);
  int32_t member = l.memberIndex;
  if (member >= 0 && member < int32_t(kLocalPads)) {
    // Once this listener is gone it no longer steps its vibration, so its last levels would
    // otherwise stay in the port record.
    GuestAddr record = PadVibrationRecordAt(uint32_t(member));
    SetDefaultLevels(g, AddrOf(record, &PadVibrationRecord::levelA),
                     AddrOf(record, &PadVibrationRecord::levelB));
  }
}

void InputListener::Reset(Guest g, GuestAddr listener) {
  // The order matters: ClearState zeroes the node's list field and the action pointers, which the
  // unlink and the frees still need.
  SetActive(g, listener, 0);
  ReleaseOwnedBlocks(g, listener);
  ClearState(g, listener);
}

void InputListener::SetActive(Guest g, GuestAddr listener, uint8_t active) {
  GuestAddr node = Listener(listener).field(&InputListener::node).addr();
  if (!active) {
    PlainListUnlink(g, node);
    return;
  }
  // The node's list field names the list it is in, so comparing it with the head cell detects a
  // listener that is already active and keeps its place.
  GuestAddr head = g.u32(kActiveListenerList);
  if (g.ref<ListNode>(node).list == head) return;
  // Without a head cell the active list is empty for good: the listener stays out of it.
  if (!head) return;
  ListNodeMoveToFront(g, node, head);
}

void InputListener::FetchPadState(Guest g, GuestAddr listener) {
  auto& l = g.ref<InputListener>(listener);
  l.source = kListenerSourcePad;
  int32_t member = l.memberIndex;
  // The copy includes `previous`, so a bit already set there is not reported as pressed by the
  // next Update.
  l.pad =
      IsMember(member) ? g.ref<PadRecord>(PadRecordAt(uint32_t(member))) : PadRecord{0, 0, 0, 0, 0};
}

void InputListener::BindActions(Guest g, GuestAddr listener, uint32_t mask, uint16_t delay,
                                uint16_t interval) {
  for (uint32_t i = 0; i < kActions; ++i) {
    uint32_t action = g.u32(kActionTable + 4 * i);
    // A slot whose entry misses the mask keeps the binding it had.
    if (!(action & mask)) continue;
    // The old record goes before the new one is requested, so a failed allocation leaves the slot
    // empty and RunActions skips it.
    FreeAction(g, g.ref<InputListener>(listener).actions[i]);
    Action record(crt::OperatorNew(g, sizeof(ActionRecord)));
    if (!record) {
      REX_LOG_ONCE(rex::InputLog(), warn, "no memory for a key-repeat binding; it has no repeat");
      continue;
    }
    auto& a = record.ref(g);
    // The whole table entry is stored, not its overlap with `mask`: entry 0x3 met by mask 0x1
    // gives a binding on 0x3.
    a.mask = action;
    a.delay = delay;
    a.interval = interval;
    a.state = kActionIdle;
    a.repeatTimer.table = addr::kDefaultCallbackTable;
    a.repeatTimer.count = 0;
    a.repeatTimer.total = 0;
    a.repeatTimer.floor = 0;
    g.ref<InputListener>(listener).actions[i] = record;
  }
}

void InputListener::Update(Guest g, GuestAddr listener) {
  auto& l = g.ref<InputListener>(listener);
  if (l.suppressed) {
    // The edge words are still derived below, so buttons held when suppression begins are reported
    // as released once.
    l.input = 0;
  } else {
    if (l.source == kListenerSourcePad) {
      ReadPad(g, listener);
    } else if (l.source == kListenerSourceVirtual) {
      rex::CallVirtual(g, listener, kSlotReadSource);
    }
    // Runs between the source and the bindings, so a change it makes to `input` still passes
    // through key repeat.
    rex::CallVirtual(g, listener, kSlotAfterSource);
    RunActions(g, listener);
  }
  if (l.source != kListenerSourceNone || l.suppressed) {
    // Example: previous 0b0011 and input 0b0110 give changed 0b0101, pressed 0b0100 and released
    // 0b0001. `previous` is replaced last, ready for the next update.
    uint32_t input = l.input, changed = input ^ l.pad.previous;
    l.pad.changed = changed;
    l.pad.pressed = input & changed;
    l.pad.released = changed & ~input;
    l.pad.held = input;
    l.pad.previous = input;
  }
  StepVibration(g, listener);
}

void InputListener::ReadPad(Guest g, GuestAddr listener) {
  auto& l = g.ref<InputListener>(listener);
  int32_t member = l.memberIndex;
  uint32_t word = IsMember(member) ? g.u32(kMemberInputWords + 4 * uint32_t(member)) : 0;
  l.input = word;
  if (!l.mapped) return;
  // A mapped listener with no usable configuration must read as no input, not as the raw word.
  l.input = 0;
  if (!IsMember(member)) return;
  GuestAddr config;
  if (SessionServiceIsState6(g)) {
    config = MemberButtonConfigAt(uint32_t(member));
  } else if (member < int32_t(kLocalPads)) {
    config = LocalButtonConfigAt(uint32_t(member));
  } else {
    return;  // outside a session only the four controllers have a configuration
  }
  uint32_t input = 0;
  for (uint32_t k = 0; k < kButtonConfigWords; ++k) {
    // Bit k is set when the raw word shares at least one bit with configuration word k: if word 3
    // is 0x1000 and that button is down, the result has bit 3 (0x8).
    if (g.u32(config + 4 * k) & word) input |= 1u << k;
  }
  l.input = input;
}

void InputListener::RunActions(Guest g, GuestAddr listener) {
  auto& l = g.ref<InputListener>(listener);
  for (uint32_t i = 0; i < kActions; ++i) {
    Action record = l.actions[i];
    if (!record) continue;
    // The timer is stepped before the state is tested, so the counts below already include this
    // update.
    TimedCallbackSlot::Invoke(g, record.field(&ActionRecord::repeatTimer).addr());
    auto& a = record.ref(g);
    auto& timer = a.repeatTimer;
    // Earlier slots may have cleared bits from `input`, so bindings with overlapping masks depend
    // on slot order.
    bool on = (l.input & a.mask) != 0;
    switch (a.state) {
      case kActionIdle:
        if (on) {
          // The delay is sign-extended but the interval is not: 0xFFFF loads -1 here and 65535
          // there.
          int32_t delay = int16_t(a.delay.get());
          timer.count = delay;
          timer.total = delay;
          a.state = kActionWaiting;
        }
        break;
      case kActionWaiting:
        if (!on) {
          a.state = kActionIdle;
        } else if (timer.count <= 0) {
          timer.count = a.interval.get();
          timer.total = a.interval.get();
          a.state = kActionRepeating;
        }
        break;
      case kActionRepeating:
        if (!on) {
          a.state = kActionIdle;
        } else if (timer.count > 0) {
          // Hiding the held bits makes Update see a release, and the update that lets them through
          // again a new press. If the timer loses one per update, an interval of 3 hides them for
          // two updates and shows them on the third.
          l.input = l.input & ~a.mask;
        } else {
          timer.count = a.interval.get();
          timer.total = a.interval.get();
        }
        break;
      default:
        break;
    }
  }
}

void InputListener::StepVibration(Guest g, GuestAddr listener) {
  GuestAddr timer = Listener(listener).field(&InputListener::vibrationTimer).addr();
  TimedCallbackSlot::Invoke(g, timer);
  auto& l = g.ref<InputListener>(listener);
  if (!l.vibrationActive) return;
  // Expiry comes before the port lookup, so a request runs out even with no port to drive. The
  // same pass then carries the default levels to the port.
  if (l.vibrationTimer.count <= 0) {
    SetDefaultLevels(g, AddrOf(listener, &InputListener::levelA),
                     AddrOf(listener, &InputListener::levelB));
    l.vibrationActive = 0;
  }
  uint32_t port = VibrationPort(g, l);
  if (port >= kLocalPads) return;
  auto& record = g.ref<PadVibrationRecord>(PadVibrationRecordAt(port));
  float level = g.f32(addr::kCoordLow), a = l.levelA, b = l.levelB;
  // A port that is not enabled still takes the write when either level equals the default, which
  // lets the write after expiry through.
  if (a != level && b != level && !record.enabled) return;
  float ratio = GetProgressRatio(g, timer);
  // Only the port record is scaled, so the ratio does not compound from one update to the next:
  // level 0.8 at ratio 0.5 writes 0.4.
  record.levelA = MulS(a, ratio);
  record.levelB = MulS(b, ratio);
}

void FloatPairBlockSet(Guest g, GuestAddr listener, float level_a, float level_b,
                       int32_t duration) {
  auto& l = g.ref<InputListener>(listener);
  l.levelA = level_a;
  l.levelB = level_b;
  // Replaces a running request. Count and total start equal, as the progress ratio is taken from
  // this timer.
  l.vibrationTimer.count = duration;
  l.vibrationTimer.total = duration;
  l.vibrationActive = 1;
}

void FloatPairBlockReset(Guest g, GuestAddr listener) {
  auto& l = g.ref<InputListener>(listener);
  SetDefaultLevels(g, AddrOf(listener, &InputListener::levelA),
                   AddrOf(listener, &InputListener::levelB));
  // `vibrationActive` stays set on purpose: StepVibration needs it to see the empty timer and
  // write the default levels to the port.
  l.vibrationTimer.count = 0;
  l.vibrationTimer.total = 0;
  l.vibrationTimer.floor = 0;
}

void PadRecordClear(Guest g, GuestAddr record) {
  g.ref<PadRecord>(record) = PadRecord{0, 0, 0, 0, 0};
}

void ReleaseOwnedBlocks(Guest g, GuestAddr record) {
  for (auto& slot : g.ref<InputListener>(record).actions) FreeAction(g, slot);
}

}  // namespace qf
