#include "tests/play/play_run_sounds.h"

#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "rex/ppc/class_table.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// The names the watch gives: a word below the image and the heap, never read as text (the bank
// is the one to read a name, and the listening bank only counts it), that says the id.
constexpr GuestAddr kEffectNames = 0x00100000, kVoiceNames = 0x00200000, kMusicNames = 0x00300000;
constexpr uint32_t kVoiceIds = 367, kMusicTracks = 23;
// Each kind's names: the first, how many, and the record's word for it.
struct NamedKind {
  SoundKind kind;
  GuestAddr first;
  uint32_t count;
  const char* what;
};
constexpr NamedKind kNamedKinds[] = {
    {SoundKind::kEffect, kEffectNames, kSoundEffectIds, "sound effect "},
    {SoundKind::kVoice, kVoiceNames, kVoiceIds, "voice "},
    {SoundKind::kMusic, kMusicNames, kMusicTracks, "music track "},
};
// The bank slot the effects' names are listed under.
constexpr uint32_t kEffectSlot = 2;

}  // namespace

std::string Sounds::Figure(SoundKind kind, int id) {
  std::string what;
  for (const NamedKind& n : kNamedKinds) {
    if (n.kind == kind) what = n.what;
  }
  return what + std::to_string(id) + " requests";
}

SoundWatch::SoundWatch(PlayGame& game) : game_(game) {
  current_ = this;
  Guest g = game_.g();
  // The listening bank ({table}), its table (slot 0, the cue index) and the effects' name list.
  block_ = game_.heap().Alloc(8 + 4 * kSoundEffectIds);
  const GuestAddr bank = block_, table = block_ + 4, names = block_ + 8;
  g.set_u32(bank, table);
  static_assert(xact3::kSoundBankGetCueIndex == 0);
  g.set_u32(table, rex::HostRoutineAddress(&rex::GuestEntry<&CueIndex>));
  for (uint32_t slot = 0; slot < kSoundBankSlotCount; ++slot) {
    if (g.u32(kSoundBankSlots + 4 * slot) == 0) g.set_u32(kSoundBankSlots + 4 * slot, bank);
  }
  for (uint32_t id = 0; id < kSoundEffectIds; ++id) {
    auto& e = g.ref<SoundEffectEntry>(kSoundEffectTable + sizeof(SoundEffectEntry) * id);
    e.bankSlot = int16_t(kEffectSlot);
    e.nameIndex = int16_t(id);
    g.set_u32(names + 4 * id, kEffectNames + id);
  }
  g.set_u32(kBankCueNameTables + 4 * kEffectSlot, names);
  for (uint32_t id = 0; id < kVoiceIds; ++id) g.set_u32(kVoiceCueNames + 4 * id, kVoiceNames + id);
  for (uint32_t t = 0; t < kMusicTracks; ++t)
    g.set_u32(kMusicTrackCueNames + 4 * t, kMusicNames + t);
}

SoundWatch::~SoundWatch() {
  Guest g = game_.g();
  for (uint32_t slot = 0; slot < kSoundBankSlotCount; ++slot) {
    if (g.u32(kSoundBankSlots + 4 * slot) == block_) g.set_u32(kSoundBankSlots + 4 * slot, 0);
  }
  current_ = nullptr;
}

uint16_t SoundWatch::CueIndex(Guest, GuestAddr, GuestAddr name) {
  Sounds& s = current_->sounds_;
  // A request that finds no cue in the bank its id names asks every bank of the sound data's
  // list, which holds none here: each request asks the listening bank once.
  for (const NamedKind& n : kNamedKinds) {
    if (name >= n.first && name < n.first + n.count) {
      ++s.requests[{n.kind, int(name - n.first)}];
      return kNoIndex;
    }
  }
  ++s.otherNames;
  return kNoIndex;
}

}  // namespace qf::test
