// The input listener: the object through which a widget, a scene, the HUD, the message window or a
// fighter receives controller input. While it is in the active list, InputUpdate feeds it once a
// frame: it reads one member's button word (raw, or mapped through the member's button
// configuration), applies its key-repeat bindings, keeps held / pressed / released / changed words
// for its owner, and turns its vibration request into the levels of its controller port.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/input/input_globals.h"
#include "core/lists/list_node.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::GuestPtr;

// One key-repeat binding, on the game heap. Moves idle -> waiting (on press) -> repeating (after
// `delay`) -> idle (on release).
struct ActionRecord {
  be<uint32_t> mask;      // the action's bits (its action-table entry)
  be<uint16_t> delay;     // updates before the first repeat; read signed
  be<uint16_t> interval;  // updates between repeats
  uint8_t state;          // kActionIdle, kActionWaiting, kActionRepeating
  uint8_t pad9[3];
  TimedCallbackSlot repeatTimer;  // +12
};
static_assert(offsetof(ActionRecord, delay) == 4);
static_assert(offsetof(ActionRecord, interval) == 6);
static_assert(offsetof(ActionRecord, state) == 8);
static_assert(offsetof(ActionRecord, repeatTimer) == 12);
static_assert(sizeof(ActionRecord) == 28);

inline constexpr uint8_t kActionIdle = 0, kActionWaiting = 1, kActionRepeating = 2;

// Where a listener's word comes from.
inline constexpr uint8_t kListenerSourceNone = 0;
inline constexpr uint8_t kListenerSourcePad = 1;      // the member's button word
inline constexpr uint8_t kListenerSourceVirtual = 2;  // its own virtual slot 0

// 208 bytes, embedded in its owner; its table is the image's.
struct InputListener {
  static constexpr GuestAddr kVTable = 0x820024C0;
  be<uint32_t> vtable;
  ListNode node;             // +4, in the active list while the owner wants input
  uint8_t frozenWithGame;    // +20: skipped while the display is frozen
  uint8_t suppressed;        // +21: input forced to 0, no source step, no bindings
  uint8_t source;            // +22
  int8_t memberIndex;        // +23: 0-11 (a local controller 0-3 outside a session)
  PadRecord pad;             // +24: the owner's five words
  be<uint32_t> input;        // +44: this update's word after key repeat
  be<uint32_t> unused48[6];  // +48: cleared by construction and reset only
  uint8_t unused72;
  uint8_t pad73[3];
  be<GuestPtr<ActionRecord>> actions[kActions];  // +76: one per action slot; 0 none
  uint8_t mapped;  // +176: input is the 15-bit action word of the configuration
  uint8_t pad177[3];
  be<float> levelA;                  // +180
  be<float> levelB;                  // +184
  TimedCallbackSlot vibrationTimer;  // +188: count runs down over the request
  uint8_t vibrationActive;           // +204
  uint8_t pad205[3];

  // Virtual slots of the image's table.
  static constexpr uint32_t kSlotReadSource = 0;   // writes `input` (source 2)
  static constexpr uint32_t kSlotAfterSource = 1;  // every unsuppressed update

  QF_STATIC_ROUTINE(0x8241D820, GuestAddr, Construct, GuestAddr listener);
  // Leaves the active list, frees the action records and, for a local controller 0-3, sets that
  // port's levels to the default. The listener's memory belongs to its owner.
  QF_STATIC_ROUTINE(0x8241D8E8, void, Destruct, GuestAddr listener);
  // Back to the constructed state in place (the table, the node's owner and links and the timer's
  // callback table kept).
  static void Reset(Guest g, GuestAddr listener);
  // Non-zero: first in the active list (nothing when already in it). 0: out of it.
  QF_STATIC_ROUTINE(0x8241DA00, void, SetActive, GuestAddr listener, uint8_t active);
  // Source 1, and the member's pad record copied into the five words.
  QF_STATIC_ROUTINE(0x8241BBC8, void, FetchPadState, GuestAddr listener);
  // A new key-repeat record for every action slot whose table entry meets `mask`.
  QF_STATIC_ROUTINE(0x8241D5E8, void, BindActions, GuestAddr listener, uint32_t mask,
                    uint16_t delay, uint16_t interval);
  QF_STATIC_ROUTINE(0x8241DA78, void, Update, GuestAddr listener);
  static void ReadPad(Guest g, GuestAddr listener);
  static void RunActions(Guest g, GuestAddr listener);
  QF_STATIC_ROUTINE(0x8241BD60, void, StepVibration, GuestAddr listener);
};
static_assert(offsetof(InputListener, node) == 4);
static_assert(offsetof(InputListener, frozenWithGame) == 20);
static_assert(offsetof(InputListener, memberIndex) == 23);
static_assert(offsetof(InputListener, pad) == 24);
static_assert(offsetof(InputListener, input) == 44);
static_assert(offsetof(InputListener, unused72) == 72);
static_assert(offsetof(InputListener, actions) == 76);
static_assert(offsetof(InputListener, mapped) == 176);
static_assert(offsetof(InputListener, levelA) == 180);
static_assert(offsetof(InputListener, vibrationTimer) == 188);
static_assert(offsetof(InputListener, vibrationActive) == 204);
static_assert(sizeof(InputListener) == 208);
inline constexpr rex::ClassTable kInputListenerClass{.name = "InputListener",
                                                     .image = InputListener::kVTable};

// Starts a vibration request of `duration` updates with the two levels.
QF_ROUTINE(0x8241BF18, void, FloatPairBlockSet, GuestAddr listener, float level_a, float level_b,
           int32_t duration);
// Default levels and an empty timer: a running request ends at the next vibration step.
QF_ROUTINE(0x8241BF38, void, FloatPairBlockReset, GuestAddr listener);
// The five words of a pad-record block = 0.
QF_ROUTINE(0x8241BBA8, void, PadRecordClear, GuestAddr record);
// Frees the 25 blocks a record points to from +76 on (a listener's action records) and clears the
// pointers.
void ReleaseOwnedBlocks(Guest g, GuestAddr record);

}  // namespace qf
