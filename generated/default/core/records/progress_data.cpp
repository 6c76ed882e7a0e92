/*
 * Maintains the saved progress record and moves data between it and the live game state. A new run
 * copies its options from the settings into both the record's tail and the game state; a resumed
 * run is rebuilt from the tail, and both paths then restart the run's profile. Stage results go
 * through TopTenTable::Insert into a score table chosen by fighter kind, with the outcome noted in
 * the player set-up. The merge of all score tables uses the same insertion, so ordering and ties
 * follow one rule.
 */
#include "core/records/progress_data.h"

#include <cstring>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "platform/crt/crt.h"
#include "rex/logging.h"

namespace qf {
namespace {

// CountMarkedKinds leaves out the same ids by literal value, so a change here needs the same
// change there.
constexpr uint32_t kDefaultKindIds[] = {0, 2, 3, 4, 39};
constexpr uint32_t kProgressBitsA = 30;
constexpr uint32_t kProgressBitsB = 7;
constexpr uint32_t kListEntries = TopTenTable::kEntries;

bool AnyBit(const be<uint32_t>* words, uint32_t count) {
  for (uint32_t n = 0; n < count; ++n)
    if (TestBit(words, n)) return true;
  return false;
}

// The run's profile starts afresh; its collidable bit comes from the run's option.
void StartRunProfile(Guest g, bool collidable) {
  GameState& s = GameStateView(g);
  // Must come before the collidable bit is chosen, because the reset zeroes the profile's flags.
  InitProfileRecord(g, AddrOf(GlobalRecordAddress(GlobalRecord::kGameState), &GameState::profile));
  if (collidable) {
    s.profile.flags |= ProfileRecord::kCollidable;
  } else {
    s.profile.flags &= uint8_t(~ProfileRecord::kCollidable);
  }
}

// Empties `list` and gives it ten zero entries; false when no storage could be had.
bool ResizeListToTen(Guest g, GuestAddr list) {
  auto& v = g.ref<U32Vector>(list);
  // Done before any allocation, so a failure leaves the list empty with its old storage still
  // attached.
  v.last = v.first;
  // The members are byte addresses, so ten entries need 40 bytes. A list with no storage gives 0
  // and takes the allocation path.
  if (v.end - v.first < 4 * kListEntries) {
    GuestAddr block = crt::OperatorNew(g, 4 * kListEntries);
    if (!block) {
      rex::FileLog().warn("no memory for the list of the merged score table; it stays empty");
      return false;
    }
    // The old block is released only once the new one exists. Its contents are not copied, since
    // the entries are zeroed below.
    if (v.first) crt::OperatorDelete(g, v.first);
    v.first = block;
    v.end = block + 4 * kListEntries;
  }
  for (uint32_t i = 0; i < kListEntries; ++i) g.set_u32(v.first + 4 * i, 0);
  v.last = v.first + 4 * kListEntries;
  return true;
}

}  // namespace

void SetDefaultProgressData(Guest g, GuestAddr progress) {
  ProgressData& p = g.ref<ProgressData>(progress);
  p.kindBits[0] = 0;
  p.kindBits[1] = 0;
  // Ids 0, 2, 3 and 4 give 0x1D in word 0; id 39 is bit 7 of word 1.
  for (uint32_t id : kDefaultKindIds) p.kindBits[id / 32] |= 1u << (id % 32);
  // These are bit positions 45 and 46, beyond the ids 0 to 44 that the counts and tests walk.
  p.kindBits[1] |= (1u << 13) | (1u << 14);
  p.bitsA = 0;
  p.flags12 = 0x00400100;
  p.bitsB = 0;
  p.unlockBits = 0;
  p.flags24 = 0;
  std::memset(p.entriesA, 0, sizeof(p.entriesA));
  std::memset(p.entriesB, 0, sizeof(p.entriesB));
  for (uint32_t t = 0; t < ProgressData::kScoreTables; ++t) {
    TopTenTable::Clear(g, AddrOf(progress, &ProgressData::scores) + sizeof(TopTenTable) * t);
  }
  SetDefaultProgressTail(g, AddrOf(progress, &ProgressData::tail));
}

void SetDefaultProgressTail(Guest g, GuestAddr tail) {
  ProgressTail& t = g.ref<ProgressTail>(tail);
  t.difficulty = 1;
  t.collidable = 0;
  t.runByte = 0;
  t.stageType = 0;
  for (auto& w : t.words) w = 0;
  // Stops at the spare bytes, which keep their contents; RestoreRunFromProgress leaves them out of
  // its copy too.
  for (SlotRecord& r : t.records) std::memset(&r, 0, offsetof(SlotRecord, spare));
  std::memset(t.slotEntries, 0, sizeof(t.slotEntries));
  std::memset(t.slotBytesA, 0, sizeof(t.slotBytesA));
  std::memset(t.slotBytesB, 0, sizeof(t.slotBytesB));
  for (auto& h : t.slotHalfwords) h = 0;
}

void TopTenTable::Clear(Guest g, GuestAddr table) {
  for (Entry& e : g.ref<TopTenTable>(table).entries) {
    e.score = 0;
    e.id = kEmpty;
  }
}

// A new score goes in front of the first entry that is empty or not above it (compared
// unsigned); the last entry drops out.
int32_t TopTenTable::Insert(Guest g, GuestAddr table, uint32_t score, int32_t id) {
  Entry* e = g.ref<TopTenTable>(table).entries;
  // Relies on scores in falling order with the empty entries last. Equal scores put the newcomer
  // in front: 7 entered into 9, 7, 5 takes place 1.
  uint32_t i = 0;
  while (i < kEntries && e[i].id != kEmpty && e[i].score > score) ++i;
  if (i == kEntries) return -1;
  // The ranges overlap, hence memmove. At place 9 the length is zero and the last entry is simply
  // overwritten.
  std::memmove(&e[i + 1], &e[i], sizeof(Entry) * (kEntries - 1 - i));
  e[i].score = score;
  e[i].id = id;
  return int32_t(i);
}

void RecordStageResult(Guest g, GuestAddr progress) {
  const GameState& s = GameStateView(g);
  PlayerSetup& setup = PlayerSetupView(g);
  uint32_t score = s.defeatCount, id = s.playTime;
  // Cleared first, so that the early returns below leave no earlier result behind.
  setup.resultScore = 0;
  setup.resultId = 0;
  setup.resultTable = -1;
  setup.resultPosition = -1;
  int8_t kind = s.slotEntries[0];
  if (score == 0 || kind < 0) return;
  int32_t t = g.s32(kScoreTableByKind + 4 * uint32_t(kind));
  if (t < 0) return;
  setup.resultTable = t;
  setup.resultScore = score;
  setup.resultId = id;
  GuestAddr table = AddrOf(progress, &ProgressData::scores) + sizeof(TopTenTable) * uint32_t(t);
  // The position can be -1 while resultTable is set: the score had a table but did not reach its
  // top ten.
  setup.resultPosition = TopTenTable::Insert(g, table, score, int32_t(id));
}

uint32_t CountMarkedKinds(Guest g, GuestAddr kind_bits) {
  const auto* words = &g.ref<be<uint32_t>>(kind_bits);
  uint32_t count = 0;
  for (uint32_t id = 0; id < kKindIds; ++id) {
    if (id == 0 || (id >= 2 && id <= 4) || id == 39) continue;
    if (TestBit(words, id)) ++count;
  }
  return count;
}

uint32_t AnyKindBitSet(Guest g, GuestAddr progress) {
  return AnyBit(g.ref<ProgressData>(progress).kindBits, kKindIds);
}

uint32_t AnyProgressBitA(Guest g, GuestAddr progress) {
  return AnyBit(&g.ref<ProgressData>(progress).bitsA, kProgressBitsA);
}

uint32_t AnyProgressBitB(Guest g, GuestAddr progress) {
  return AnyBit(&g.ref<ProgressData>(progress).bitsB, kProgressBitsB);
}

uint32_t AllProgressBitsB(Guest g, GuestAddr progress) {
  constexpr uint32_t kAll = (1u << kProgressBitsB) - 1;
  return (g.ref<ProgressData>(progress).bitsB & kAll) == kAll ? 1 : 0;
}

uint32_t CountTailResultsFlags(Guest g, GuestAddr progress) {
  const ProgressTail& t = g.ref<ProgressData>(progress).tail;
  // The entries are unsigned here, so a stored -1 reads as 255 and is not counted. A default tail
  // holds zeros and counts as 2.
  return uint32_t(t.slotEntries[1] < 0x80) + uint32_t(t.slotEntries[2] < 0x80);
}

void BeginRunFromSettings(Guest g, GuestAddr progress) {
  const Settings& settings = SettingsView(g);
  ProgressTail& t = g.ref<ProgressData>(progress).tail;
  uint8_t d = settings.runDifficulty;
  t.difficulty = d;
  t.collidable = settings.runCollidable;
  // Difficulty 0 gives 99, 2 gives 3, and other values give 9.
  t.runByte = d == 0 ? 99 : d == 2 ? 3 : 9;
  GameState& s = GameStateView(g);
  s.difficulty = int8_t(d);
  s.runByte = t.runByte;
  StartRunProfile(g, t.collidable != 0);
}

void RestoreRunFromProgress(Guest g, GuestAddr progress) {
  const ProgressTail& t = g.ref<ProgressData>(progress).tail;
  GameState& s = GameStateView(g);
  s.stageType = t.stageType;
  for (uint32_t i = 0; i < 8; ++i) s.words[i] = t.words[i];
  for (uint32_t k = 0; k < 3; ++k) {
    std::memcpy(&s.slotRecords[k], &t.records[k], offsetof(SlotRecord, spare));
    s.slotEntries[k] = int8_t(t.slotEntries[k]);
    s.slotBytesA[k] = t.slotBytesA[k];
    s.slotBytesB[k] = t.slotBytesB[k];
    s.slotHalfwords[k] = t.slotHalfwords[k];
  }
  if (PlayerSetupView(g).slotNumber == 1) {
    // For slot number 1, records 1 and 2 change places and entry 2 moves to 1. This has to precede
    // the clearing of entry 2 below, or entry 1 would receive kNoEntry.
    SlotRecord first = s.slotRecords[1];
    s.slotRecords[1] = s.slotRecords[2];
    s.slotRecords[2] = first;
    s.slotEntries[1] = s.slotEntries[2];
  }
  s.slotEntries[2] = int8_t(GameState::kNoEntry);
  s.difficulty = int8_t(t.difficulty);
  s.runByte = t.runByte;
  StartRunProfile(g, t.collidable != 0);
}

void BuildTopEntryList(Guest g, GuestAddr progress, GuestAddr table, GuestAddr list) {
  TopTenTable::Clear(g, table);
  bool listed = ResizeListToTen(g, list);
  // Read after the resize, which may have replaced the block.
  GuestAddr entries = g.ref<U32Vector>(list).first;
  const ProgressData& p = g.ref<ProgressData>(progress);
  for (uint32_t t = 0; t < ProgressData::kScoreTables; ++t) {
    // Runs from the last place up because Insert puts ties in front: of two equal scores in one
    // table, the lower is entered first and the higher then lands before it, keeping their order.
    for (uint32_t place = TopTenTable::kEntries; place-- > 0;) {
      const TopTenTable::Entry& e = p.scores[t].entries[place];
      if (e.id == TopTenTable::kEmpty) continue;
      int32_t at = TopTenTable::Insert(g, table, e.score, e.id);
      // Without list storage the score table is still merged in full.
      if (at < 0 || !listed) continue;
      // Mirrors the shift Insert made. For place 3, entries 9 to 4 take the values of 8 to 3.
      // Unfilled places keep 0, which is also a table number, so the merged table's ids tell which
      // places count.
      for (uint32_t i = kListEntries - 1; i > uint32_t(at); --i) {
        g.set_u32(entries + 4 * i, g.u32(entries + 4 * (i - 1)));
      }
      g.set_u32(entries + 4 * uint32_t(at), t);
    }
  }
}

}  // namespace qf
