/*
 * Finds cues by name in the sound banks, starts them and manages the slots that hold them. The id
 * routines turn an id into a name and a bank slot and go through the dispatcher, which empties the
 * holder, lets the engine write the new cue into it and then binds the level variable. A level can
 * be set only after that binding has found a variable.
 */
#include "quillfang_pch.h"

#include "core/sound/cue_slot.h"

#include "core/containers/guest_containers.h"
#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// The cue index of `name` in `bank`, or kNoIndex.
uint16_t CueIndex(Guest g, GuestAddr bank, GuestAddr name) {
  return rex::CallVirtual<uint16_t>(g, bank, xact3::kSoundBankGetCueIndex, name);
}

// The held cue stopped (flags 1) and destroyed; the slot's words are the caller's.
void StopAndDestroy(Guest g, GuestAddr cue) {
  rex::CallVirtual<int32_t>(g, cue, xact3::kCueStop, 1u);
  rex::CallVirtual<int32_t>(g, cue, xact3::kCueDestroy);
}

}  // namespace

uint32_t CueDispatcher(Guest g, GuestAddr name, uint32_t bank_slot, GuestAddr holder) {
  if (!SoundReady(g)) return 0;
  // A name the image does not give is no cue (nothing is read at 0).
  if (!name) return 0;
  uint16_t index = kNoIndex;
  // A slot past the table holds no bank.
  GuestAddr bank = bank_slot < kSoundBankSlotCount ? g.u32(kSoundBankSlots + 4 * bank_slot) : 0;
  if (bank) index = CueIndex(g, bank, name);
  // An empty bank slot and a bank without the name both end up here. The map is searched in order
  // and the first match wins; the bank stays 0 when there is none.
  if (index == kNoIndex) {
    bank = 0;
    for (GuestAddr n = OrderedMapFirst(g, kSoundBankMap); n; n = OrderedMapNext(g, n)) {
      GuestAddr candidate = g.ref<OrderedMapNode>(n).value;
      if (!candidate) continue;
      index = CueIndex(g, candidate, name);
      if (index != kNoIndex) {
        bank = candidate;
        break;
      }
    }
    if (!bank) return 0;
  }
  if (!holder) {
    rex::CallVirtual<int32_t>(g, bank, xact3::kSoundBankPlay, index, 0u, 0, 0u);
    return 1;
  }
  // Must come before the play call, which writes over the cue word: the old cue would otherwise
  // play on with nothing left to stop it.
  CueStopAndRelease(g, holder);
  rex::CallVirtual<int32_t>(g, bank, xact3::kSoundBankPlay, index, 0u, 0,
                            holder + uint32_t(offsetof(CueSlot, cue)));
  CueSlotBindVariable(g, holder, g.u32(kCueVariableName));
  return 1;
}

uint32_t RequestSoundById(Guest g, int32_t id, GuestAddr holder) {
  return CueDispatcher(g, g.u32(kVoiceCueNames + 4 * uint32_t(id)), kVoiceBankSlot, holder);
}

uint32_t PlaySoundEffectById(Guest g, int32_t id, GuestAddr holder) {
  const auto& e =
      g.ref<SoundEffectEntry>(kSoundEffectTable + sizeof(SoundEffectEntry) * uint32_t(id));
  int16_t slot = e.bankSlot;
  // Checked before the slot indexes the name tables.
  if (slot < 0 || uint32_t(slot) >= kSoundBankSlotCount) return 0;
  GuestAddr names = g.u32(kBankCueNameTables + 4 * uint32_t(slot));
  if (!names) return 0;
  GuestAddr name = g.u32(names + 4 * uint32_t(int32_t(e.nameIndex.get())));
  return CueDispatcher(g, name, uint32_t(slot), holder);
}

void CueSlotInit(Guest g, GuestAddr slot) {
  auto& s = g.ref<CueSlot>(slot);
  s.cue = 0;
  s.variableIndex = kNoIndex;
  s.level = g.f32(addr::kCoordHigh);
}

void CueStopAndRelease(Guest g, GuestAddr slot) {
  if (!slot) return;
  auto& s = g.ref<CueSlot>(slot);
  if (!s.cue) return;
  StopAndDestroy(g, s.cue);
  // Only the cue word is emptied. The variable index and level keep old values, so the cue has to
  // be tested before they are used.
  s.cue = 0;
}

void CueStopAndReleaseB(Guest g, GuestAddr slot) {
  GuestAddr cue = g.ref<CueSlot>(slot).cue;
  // The word still names the destroyed cue afterwards, so this may run only once, on a slot that
  // is going away.
  if (cue) StopAndDestroy(g, cue);
}

void CueSlotBindVariable(Guest g, GuestAddr slot, GuestAddr name) {
  auto& s = g.ref<CueSlot>(slot);
  if (!s.cue) return;
  s.variableIndex = rex::CallVirtual<uint16_t>(g, s.cue.get(), xact3::kCueGetVariableIndex, name);
}

float CueLevelValue(Guest g, float level) {
  // At the top level x is 0 and only the level times the low constant remains; at level 0 the
  // result is the top times the third constant.
  float x = SubS(g.f32(addr::kCoordHigh), level);
  float y = MulS(level, g.f32(addr::kCoordLow));
  return FmaddS(x, g.f32(addr::kFloat82000B68), y);
}

void CueSlotSetLevel(Guest g, GuestAddr slot, float level) {
  auto& s = g.ref<CueSlot>(slot);
  // A level that cannot be applied is not remembered either, so the stored one stays what the cue
  // last received.
  if (!s.cue || s.variableIndex == kNoIndex) return;
  s.level = level;
  rex::CallVirtual<int32_t>(g, s.cue.get(), xact3::kCueSetVariable, s.variableIndex.get(),
                            CueLevelValue(g, level));
}

}  // namespace qf
