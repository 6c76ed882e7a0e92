/*
 * Turns a fighter's timed input windows into moves. ArmByCode opens a window by starting the
 * countdown of a timer, press record or chord record inside the fighter; later, TryWindowRows and
 * TryRecordFollowUp look for a window still counting, check its gates and conditions, start the
 * move's slot and reset the window so that one input is used once. The rows are tried in order, so
 * their order is their priority. A window refused by a gate or condition is normally left open for
 * a later row or tick.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_members.h"

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::SubW;

uint32_t RunFollowUpCountdown(Guest g, GuestAddr f, uint32_t follow_ups, uint32_t first_gate,
                              uint32_t first_start) {
  BodyRecord& b = g.ref<Fighter>(f).object.body;
  // This field serves as a countdown here: from 3, two calls answer 1 and the third ends the
  // action. A start value of 1 or less ends it on the first call.
  b.acceleration[2] = SubW(b.acceleration[2], 1);
  if (b.acceleration[2] > 0) return 1;
  // The action is ended before a follow-up starts; in the other order the end would fall on the
  // follow-up.
  Slot(g, f, kind_slot::kEndAction);
  // A negative counter reads as a large one: no follow-up.
  uint32_t k = uint16_t(g.ref<Fighter>(f).object.body.actionTimer);
  // The counter picks both gate and start: at 1, gate first_gate + 1 is asked and slot first_start
  // + 1 is run. The answer is 0 whether or not one starts.
  if (k < follow_ups && GateOpen(g, f, first_gate + k)) Slot(g, f, first_start + k);
  return 0;
}

void ConstructTimer(Guest g, GuestAddr member, GuestAddr variant) {
  SequenceTimer::Construct(g, member);
  // Set after the base constructor has run, so the variant's table is the one that stays.
  g.ref<SequenceTimer>(member).vtable = variant;
}

MemberStep MemberStepOf(Guest g, GuestAddr f) {
  const Fighter& v = g.ref<Fighter>(f);
  // The listener's source byte sign-extended, as the base input step passes it to its members.
  return {v.input.pad.held, uint32_t(int32_t(int8_t(v.input.source))),
          v.object.actor.freezeTimer != 0 ? 1u : 0u};
}

namespace {

// The side byte a timer row arms with.
uint32_t ArmedSide(const ArmingRow& row, uint32_t value) {
  switch (row.value) {
    case ArmingRow::kGiven:
      return value;
    case ArmingRow::kInverted:
      // Any non-zero value counts as set: 0 arms side 1, and 1 or 2 arms side 0.
      return value == 0 ? 1 : 0;
    case ArmingRow::kFixed0:
      return 0;
    case ArmingRow::kFixed1:
      return 1;
  }
  return value;
}

}  // namespace

bool ArmByCode(Guest g, GuestAddr f, std::span<const ArmingRow> rows, int32_t code,
               uint32_t value) {
  // This runs before the rows are searched, so it takes effect even when no row has the code and
  // the answer is false.
  Fighter::ResetSequenceCounter(g, f, uint32_t(code));
  for (const ArmingRow& row : rows) {
    if (row.code != code) continue;
    bool alternate = row.alternateByValue ? uint8_t(value) != 0 : GameRuleFlagActive(g);
    // A ruledOffset of 0 means the row has no alternate member, so the usual one is armed whatever
    // the condition says.
    uint32_t offset = row.ruledOffset && alternate ? row.ruledOffset : row.offset;
    GuestAddr member = f + offset;
    switch (row.member) {
      case ArmingRow::kTimer:
        SequenceArmByKind(g, member, row.mask, ArmedSide(row, value), ArmingRow::kArmFrames);
        break;
      case ArmingRow::kPressRecord:
        // Records skip the arming by kind, so the row's mask and side play no part. The countdown
        // starts one above the record's own length: a length of 9 starts at 10.
        TimedCallbackSlot::Start(g, AddrOf(member, &MultiPressRecord::output),
                                 g.ref<MultiPressRecord>(member).outputLength + 1);
        break;
      case ArmingRow::kChordRecord:
        TimedCallbackSlot::Start(g, AddrOf(member, &ChordRecord::output),
                                 g.ref<ChordRecord>(member).outputLength + 1);
        break;
    }
    // The first row with the code ends the search, so a second row with the same code would not be
    // reached.
    return true;
  }
  return false;
}

namespace {

// A window row's member: its countdown (above 0 while open), its button bits and its reset.
int32_t WindowCount(Guest g, GuestAddr member, WindowRow::Record record) {
  switch (record) {
    case WindowRow::kTimer:
      return g.ref<SequenceTimer>(member).output.count;
    case WindowRow::kPressRecord:
      return g.ref<MultiPressRecord>(member).output.count;
    case WindowRow::kChordRecord:
      return g.ref<ChordRecord>(member).output.count;
  }
  return 0;
}
void ResetWindow(Guest g, GuestAddr member, WindowRow::Record record) {
  switch (record) {
    case WindowRow::kTimer:
      SequenceTimerReset(g, member);
      break;
    case WindowRow::kPressRecord:
      LatchRecordInit(g, member);
      break;
    case WindowRow::kChordRecord:
      ClearSequenceWords(g, member);
      break;
  }
}
bool FlagFree(Guest g, GuestAddr f, uint8_t flag) {
  return flag == WindowRow::kNoFlag || Fighter::TestFlag1860(g, f, flag) == 0;
}

}  // namespace

bool TryWindowRows(Guest g, GuestAddr f, std::span<const WindowRow> rows) {
  constexpr uint32_t kDirectionBits = 0x0F;
  auto allowed = [&](uint32_t a, uint32_t b) {
    return uint8_t(rex::CallVirtual<uint32_t>(g, f, Fighter::kSlot230, a, b)) != 0;
  };
  for (const WindowRow& w : rows) {
    GuestAddr member = f + w.member;
    if (w.perBitGates) {
      if (WindowCount(g, member, w.record) <= 0) continue;
      uint8_t bits = g.ref<SequenceTimer>(member).buttonFlags;
      uint32_t start = WindowRow::kNoStart;
      // Bit 1 has priority and does not fall back: with bits 3 and its gate refused, the next test
      // sees 3 instead of 1, and the row is passed over with its window still open.
      if ((bits & 2) && allowed(w.gateBit1[0], w.gateBit1[1])) {
        start = w.startBit1;
      } else if ((bits & 3) == 1 && allowed(w.gateBit0[0], w.gateBit0[1])) {
        start = w.startBit0;
      }
      if (start == WindowRow::kNoStart) continue;
      Slot(g, f, start);
      if (w.restoreFacing) {
        // The stored side is applied after the start, so it overrides a facing the start set, and
        // is read before the window is reset.
        g.ref<Fighter>(f).object.body.facing = g.ref<SequenceTimer>(member).outputSide;
      }
      ResetWindow(g, member, w.record);
      return true;
    }
    if (w.pairGate ? !allowed(w.gate, w.gate2) : !GateOpen(g, f, w.gate)) continue;
    // The profile must have all the row's option bits: options 6 against a flag word of 4 leaves
    // 4, which is not 6, so the row is passed over.
    if (w.options != 0 && (GameStateView(g).profile.flagWord & w.options) != w.options) continue;
    if (WindowCount(g, member, w.record) <= 0) continue;
    if (w.stillUnlessRuled && !GameRuleFlagActive(g) &&
        (g.ref<Fighter>(f).input.pad.held & kDirectionBits) != 0) {
      continue;
    }
    bool timer = w.record == WindowRow::kTimer;
    // Press and chord records count as having no button bits, so they take the flagNone path
    // below, and a row for them with a non-zero `needs` cannot pass.
    uint8_t bits = timer ? g.ref<SequenceTimer>(member).buttonFlags : 0;
    if ((bits & w.needs) != w.needs) continue;
    uint32_t start = WindowRow::kNoStart;
    uint8_t flag = WindowRow::kNoFlag;
    auto free = [&](uint8_t bit) { return w.flagsUntested || FlagFree(g, f, bit); };
    // Unlike the per-bit gates above, a taken flag here falls back: bits 3 with bit 1's flag set
    // still tries bit 0. If both flags are set, nothing is chosen, because the last branch needs
    // both bits clear.
    if ((bits & 2) && free(w.flagBit1)) {
      start = w.startBit1, flag = w.flagBit1;
    } else if ((bits & 1) && free(w.flagBit0)) {
      start = w.startBit0, flag = w.flagBit0;
    } else if ((bits & 3) == 0) {
      if ((bits & 4) && w.startBit2 != WindowRow::kNoStart) {
        start = w.startBit2;
      } else if (free(w.flagNone)) {
        start = w.startNone, flag = w.flagNone;
      }
    }
    // Both options use up the window without a start; failUnstarted wins if both are set. With
    // neither, the row goes on and can answer true although no move started.
    if (start == WindowRow::kNoStart && (w.passUnstarted || w.failUnstarted)) {
      ResetWindow(g, member, w.record);
      if (w.failUnstarted) return false;
      continue;
    }
    if (start != WindowRow::kNoStart) {
      Slot(g, f, start);
      // Setting the flag makes FlagFree refuse this choice from now on until the flag is cleared,
      // unless the row leaves flags untested.
      if (flag != WindowRow::kNoFlag) Fighter::SetFlag1860(g, f, flag, 1);
    }
    if (w.restoreFacing && timer) {
      uint8_t stored = g.ref<SequenceTimer>(member).outputSide;
      g.ref<Fighter>(f).object.body.facing = w.invertFacing ? (stored == 0 ? 1 : 0) : stored;
    }
    // A fixed facing is written last and so overrides a restored one.
    if (w.setFacing != WindowRow::kNoFlag) g.ref<Fighter>(f).object.body.facing = w.setFacing;
    ResetWindow(g, member, w.record);
    // The command is read after the start. On a match the later rows are tried as well, and if
    // none of them takes, the answer is false even though this row started its move.
    if (w.goOnCommand != 0 && g.ref<Fighter>(f).object.actor.command == w.goOnCommand) {
      continue;
    }
    return true;
  }
  return false;
}

bool TryRecordFollowUp(Guest g, GuestAddr f, const RecordFollowUpRow& row) {
  constexpr uint8_t kContactBits = 0x07;
  constexpr uint32_t kDirectionBits = 0x0F;
  if (!GateOpen(g, f, row.gate)) return false;
  bool ruled = GameRuleFlagActive(g);
  GuestAddr record = f + (ruled ? row.ruledRecord : row.record);
  int32_t action = int32_t(Slot(g, f, kind_slot::kCurrentAction));
  bool open = g.ref<MultiPressRecord>(record).output.count > 0;
  // Under the rule any action but 164 will do. Otherwise the action must be 162 with a contact bit
  // set and no direction held. A refusal leaves the record open.
  if (ruled) {
    if (action == 164 || !open) return false;
  } else {
    const Fighter& v = g.ref<Fighter>(f);
    if (action != 162 || (v.object.actor.actionFlags & kContactBits) == 0 || !open ||
        (v.input.pad.held & kDirectionBits) != 0) {
      return false;
    }
  }
  Slot(g, f, row.start);
  // Resetting the record after the start keeps the same press from starting a second follow-up.
  LatchRecordInit(g, record);
  return true;
}

}  // namespace qf
