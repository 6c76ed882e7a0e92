/*
 * Gives the global records their starting contents and enters fighter kinds in a progress record.
 * At start-up each record's address is passed to that record's own initialiser, or the record is
 * filled here directly. Marking a kind turns it into a code through an image table, queues the
 * award of that code, sets the code's bit and then queues the awards that depend on the totals.
 * Marking also reads the difficulty from the game state, so start-up has to come first.
 */
#include "quillfang_pch.h"

#include "core/records/global_startup.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_image.h"
#include "core/records/settings.h"
#include "core/system/award_queue.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

GuestAddr Record(GlobalRecord r) {
  return GlobalRecordAddress(r);
}

void InitScaleRecordAtStartup(Guest g) {
  GuestAddr a = Record(GlobalRecord::kScaleRecord);
  auto& r = g.ref<ScaleRecord>(a);
  // With divisorBase 0 every fixed-point projection in play_work.cpp multiplies by 0 and answers
  // 0, until a real base is written.
  r.divisorBase = 0;
  r.viewX = 0;
  r.viewY = 0;
  r.viewZ = 0;
  r.screenBaseY = 0;
  r.stageValueB = 0u;
  r.stripStartDepth = 0u;
  r.layer1Depth = 0u;
  r.layer0Depth = 0u;
  r.lowBound = -256;
  r.highBound = 1024;
  r.halfWidth = 0;
  g.set_u32(AddrOf(a, &ScaleRecord::ratio), g.u32(addr::kCoordLow));  // the bits as they are
}

void InitSystemSwitches(Guest g) {
  auto& s = g.ref<SystemSwitches>(Record(GlobalRecord::kSystemSwitches));
  s.boxViewSwitches = 0;
  // 992 is 0x3E0: bits 5 to 9 start set, the others clear.
  s.displaySwitches = 992;
  s.debugSwitches = 0;
  s.refillGaugeA = 0;
  s.refillGaugeB = 0;
  s.switchByteC = 0;
  s.stageOverride = 0;
  s.stageIndex = 0;
  s.byte20 = 0;
  s.collisionEnabled = 1;
  s.byte22 = 0;
  s.switchByteD = 0;
  s.switchByteE = 0;
}

// Award ids of the kind codes that earn one.
struct CodeAward {
  int16_t code;
  uint32_t id;
};
// Each code appears once, so one marked kind earns at most one award from this table.
constexpr CodeAward kCodeAwards[] = {{10, 6}, {11, 7}, {15, 2}, {16, 3}, {20, 4}, {22, 5}};
constexpr uint32_t kAllKindsAward = 11;
constexpr uint32_t kKindBitWords = 2;  // the bit set the codes index

}  // namespace

void InitGlobalsAtStartup(Guest g) {
  InitPlayerSetup(g, Record(GlobalRecord::kPlayerSetup));
  SetDefaultProgressData(g, Record(GlobalRecord::kProgressData));
  SetDefaultSettings(g, Record(GlobalRecord::kSettings));
  SetDefaultProfileTable(g, Record(GlobalRecord::kProfileTable));
  BuildDefaultSaveImage(g, Record(GlobalRecord::kSaveImage));
  InitGameState(g, Record(GlobalRecord::kGameState));
  InitScaleRecordAtStartup(g);
  InitPlayWork(g, Record(GlobalRecord::kPlayWork));
  // All three countdown records are cleared here, since the global table has a row only for the
  // middle one.
  for (GuestAddr c : kCountdownRecords) {
    auto& r = g.ref<CountdownRecord>(c);
    r.displacement = 0;
    r.amplitude = 0;
    r.decay = 0;
    r.countdown = 0;
    r.endSound = 0;
  }
  InitResourcePackHandle(g, Record(GlobalRecord::kResourcePackHandle));
  InitSceneWork(g, Record(GlobalRecord::kSceneWork));
  InitSystemSwitches(g);
}

void MarkKindInBitSet(Guest g, GuestAddr progress, int32_t kind) {
  if (kind < 0 || kind >= int32_t(kFighterKinds)) return;
  int16_t code = int16_t(g.u16(kKindProgressCodes + 2 * uint32_t(kind)));
  // A negative table entry means the kind has no code: no award, no bit and no count check.
  if (code < 0) return;
  for (const CodeAward& a : kCodeAwards) {
    if (a.code == code) QueueAwardKind0(g, a.id);
  }
  // The code's award is already queued by now, so at difficulty 0 a kind can earn it while its bit
  // stays clear.
  if (GameStateView(g).difficulty <= 0) return;
  auto& p = g.ref<ProgressData>(progress);
  if (uint32_t(code) >= 32 * kKindBitWords) {
    // The code comes from the image; the bit set holds 64 bits.
    REX_LOG_ONCE(rex::RecordLog(), warn, "progress code {} of kind {} is beyond the bit set", code,
                 kind);
  } else {
    // The upper bits pick the word and the low five the bit: code 40 sets bit 8 of word 1.
    p.kindBits[code >> 5] = uint32_t(p.kindBits[code >> 5]) | (1u << (code & 31));
  }
  // Nothing here remembers an earlier award, so once a total is reached every later call that gets
  // this far queues it again.
  bool all = true;
  for (uint32_t id = 0; id < kKindIds; ++id) all = all && TestBit(p.kindBits, id);
  if (all) QueueAwardKind0(g, kAllKindsAward);
  uint32_t marked = CountMarkedKinds(g, progress);
  // 25 marked kinds queue only the first of these awards, 30 queue both.
  if (marked >= 20) {
    QueueAwardKind2(g, 1);
    if (marked >= 30) QueueAwardKind1(g, 0);
  }
}

uint32_t HasAnyProgressBitSet(Guest g, GuestAddr profile) {
  return (RecordEnablesNoUnlockedCharacter(g, profile) & 0xFF) ? 1 : 0;
}

}  // namespace qf
