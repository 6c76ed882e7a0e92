// What the built session and sound routines that the flow calls read, set up so that the flow's
// tests run those routines for real and check what they did:
// - sounds (InstallVoiceBank): a voice bank in sound slot 0 with the sound mode ready, so that
//   RequestSoundById runs the real dispatcher; the bank is the sound engine's object (not the
//   game's), so its two slots are fakes: the cue index of voice i's name is i, and play records it
//   (Sounds()); sound effects can be heard there too (HearSoundEffectsAtVoiceBank);
// - the game's session listener, its table bound as start-up binds it, in kSessionListener, so
//   that registered event handlers land in its handler table (ListenerHandler(id));
// - the online group list as the group functions last fetched it (SetGroupEntries);
// - the active pad's user signed in online (SignInActivePad).
// The session library itself is the scripted one of session_fixture.h (or consoles_fixture.h).
//
// Use: `class MyFlowTest : public SessionServices<SessionTest>`, then call what the test needs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/session/group_entries.h"
#include "core/session/session_listener.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound_globals.h"
#include "core/system/online_group.h"
#include "core/system/user_signin.h"
#include "platform/audio/xact3.h"
#include "platform/xam/xstats.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "tests/core/support/session_listener_table.h"

namespace qf::test {

template <class Base>
class SessionServices : public Base {
 protected:
  // The voice bank, with the sound mode ready.
  void InstallVoiceBank() {
    rex::Guest g = this->g();
    // Voice i's name is a word of its own; the bank never reads through it.
    for (uint32_t id = 0; id < kVoiceNameCount; ++id) {
      g.set_u32(kVoiceCueNames + 4 * id, kVoiceNameTag | id);
    }
    GuestAddr table = this->Alloc(4 * (xact3::kSoundBankPlay + 1));
    GuestAddr cue_index = this->NextFakeAddress(), play = this->NextFakeAddress();
    this->Fake(cue_index, [](rex::Guest t) { t.ctx.r3.u64 = t.ctx.r4.u32 & ~kVoiceNameTag; });
    this->Fake(play, [this](rex::Guest t) {
      SoundPlayed(t.ctx.r4.u32 & 0xFFFF);
      t.ctx.r3.u64 = 0;
    });
    g.set_u32(table + 4 * xact3::kSoundBankGetCueIndex, cue_index);
    g.set_u32(table + 4 * xact3::kSoundBankPlay, play);
    GuestAddr bank = this->Alloc(4);
    g.set_u32(bank, table);
    g.set_u32(kSoundBankSlots + 4 * kVoiceBankSlot, bank);
    StoreSoundMode(g, kSoundModeReady);
  }

  // Sound effects `ids` heard at the voice bank beside the voices: effect `id` names cue
  // kHeardEffect + id there, which Sounds() lists. InstallVoiceBank first.
  static constexpr uint32_t kHeardEffect = 0x1000;
  void HearSoundEffectsAtVoiceBank(std::initializer_list<int32_t> ids) {
    rex::Guest g = this->g();
    int32_t most = 0;
    for (int32_t id : ids) most = std::max(most, id);
    GuestAddr names = this->Alloc(4 * uint32_t(most + 1));
    for (int32_t id : ids) {
      auto& e =
          g.ref<SoundEffectEntry>(kSoundEffectTable + sizeof(SoundEffectEntry) * uint32_t(id));
      e.bankSlot = int16_t(kVoiceBankSlot);
      e.nameIndex = int16_t(id);
      g.set_u32(names + 4 * uint32_t(id), kVoiceNameTag | (kHeardEffect + uint32_t(id)));
    }
    g.set_u32(kBankCueNameTables + 4 * kVoiceBankSlot, names);
  }

  // The voice ids played, in order.
  const std::vector<uint32_t>& Sounds() const { return sounds_; }
  void ClearSounds() { sounds_.clear(); }
  // Where a played voice goes (a fixture of several consoles keeps one list per console).
  virtual void SoundPlayed(uint32_t id) { sounds_.push_back(id); }

  // A listener as the session layer's start-up makes it, in kSessionListener; answers it.
  GuestAddr InstallSessionListener() {
    rex::Guest g = this->g();
    PlantSessionListenerTable(g);
    this->BindClasses();
    GuestAddr listener = this->Alloc(sizeof(SessionListener));
    g.ref<SessionListener>(listener).vtable = SessionListener::kVTable;
    g.set_u32(kSessionListener, listener);
    return listener;
  }
  // The online group list holding `entries` (remote ones unless their id is a local user's).
  struct GroupEntry {
    uint64_t xuid = 0;
    uint64_t sessionId = 0;
    uint64_t pairFirst = 0;  // its join bits
    bool thisTitle = true;
  };
  void SetGroupEntries(const std::vector<GroupEntry>& entries) {
    rex::Guest g = this->g();
    g.set_u32(kOnlineGroupList, uint32_t(entries.size()));
    g.set_u8(kGroupLocalUserCount, 0);
    for (uint32_t i = 0; i < entries.size(); ++i) {
      GuestAddr e = kOnlineGroupList + kGroupEntryFirst + kGroupEntryStride * i;
      rex::StoreU64(g.base, e, entries[i].xuid);
      g.set_u32(e + kGroupEntryTitleId, entries[i].thisTitle ? xam::OwnTitleId() : ~0u);
      rex::StoreU64(g.base, e + kGroupEntrySessionId, entries[i].sessionId);
      rex::StoreU64(g.base, e + kGroupEntryPairFirst, entries[i].pairFirst);
    }
  }

  // The active pad (pad 0 unless the test chose another) signed in online, or not.
  void SignInActivePad(bool signed_in = true) {
    rex::Guest g = this->g();
    uint32_t pad = uint32_t(GetActivePadWord(g)) & 31;
    g.set_u32(kOnlineSignedInMask, signed_in ? 1u << pad : 0);
  }

  // The handler the listener in kSessionListener holds for event `id`.
  GuestAddr ListenerHandler(uint32_t id) {
    return this->g().template ref<SessionListener>(this->g().u32(kSessionListener)).handlers[id];
  }

 private:
  static constexpr uint32_t kVoiceNameCount = 367;
  static constexpr uint32_t kVoiceNameTag = 0x56000000;
  std::vector<uint32_t> sounds_;
};

}  // namespace qf::test
