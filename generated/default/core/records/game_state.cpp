/*
 * Initialises, resets and queries the game-state record in guest memory, and resets the scale
 * record. The slot handles set the order of calls: InitGameStateSlotHandles constructs them empty,
 * InitGameState and ResetForScene release them, and DestroySlotHandles destroys them.
 * ResetForScene is the narrower reset: slot records, profile and flag words carry over from scene
 * to scene.
 */
#include "core/records/game_state.h"

#include <algorithm>
#include <cstring>

#include "core/records/profile_records.h"
#include "core/system/award_queue.h"
#include "platform/guest_addresses.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

GuestAddr SlotHandle(GuestAddr gs, uint32_t slot) {
  return (GuestPtr<GameState>(gs).field(&GameState::slotHandles) + slot).addr();
}

// Lets go of every slot handle from slot 0 upward; the fighters themselves stay.
void ReleaseSlotHandles(Guest g, GuestAddr gs) {
  for (uint32_t n = 0; n < GameState::kFighterSlots; ++n) HandleRelease(g, SlotHandle(gs, n), 0);
}

constexpr uint32_t kDefeatAwardCount = 360;
constexpr int32_t kTallyMax = 99999;

}  // namespace

void InitGameState(Guest g, GuestAddr gs) {
  auto& s = g.ref<GameState>(gs);
  // Clears each record only up to its spare field; the bytes from there on keep their values.
  for (SlotRecord& r : s.slotRecords) std::memset(&r, 0, offsetof(SlotRecord, spare));
  std::memset(s.statRecords, 0, sizeof(s.statRecords));
  // Covers the 15 bytes from +936 to +950 and stops short of startShuffle, which keeps its value.
  std::memset(&s.stageFrames, 0,
              offsetof(GameState, startShuffle) - offsetof(GameState, stageFrames));
  for (auto& w : s.words) w = 0;
  for (uint32_t n = 0; n < GameState::kFighterSlots; ++n) {
    // Stored signed, 255 becomes -1, which is why CountSetPlayerChoices can test for an entry with
    // >= 0.
    s.slotEntries[n] = int8_t(GameState::kNoEntry);
    s.slotBytesA[n] = 0;
    s.slotBytesB[n] = 0;
    s.slotHalfwords[n] = 0;
  }
  s.arenaNumber = 0;
  s.matchOption = 0;
  InitProfileRecord(g, AddrOf(gs, &GameState::profile));
  ReleaseSlotHandles(g, gs);
  s.defeatCount = 0;
  s.playTime = 0;
  s.flagWords[0] = 0;
  s.flagWords[1] = 0;
  // The ORed values build up to 0x1D, flags 0, 2, 3 and 4; the next loop gives 0x6080 in word 1,
  // flags 39, 45 and 46.
  for (uint32_t bits : {0x1u, 0x5u, 0xDu, 0x1Du}) s.flagWords[0] |= bits;
  for (uint32_t bits : {0x80u, 0x2080u, 0x6080u}) s.flagWords[1] |= bits;
  s.flagWords[2] = 0;
  s.flagWords[3] = 0;
  s.arenaClock = 0;
  for (auto& t : s.tallies) t = 0;
}

GuestAddr InitGameStateSlotHandles(Guest g, GuestAddr gs) {
  for (uint32_t n = 0; n < GameState::kFighterSlots; ++n) {
    HandleConstructEmpty(g, SlotHandle(gs, n));
  }
  return gs;
}

void GameState::ResetForScene(Guest g, GuestAddr gs) {
  auto& s = g.ref<GameState>(gs);
  s.stageFrames = 0;
  s.scriptByte945 = 0;
  s.sceneByte = 7;
  s.scriptByte947 = 0;
  s.stageEvent = 0;
  s.effectsMuted = 0;
  s.randomSelect = 0;
  // Drops bit 0 alone; the other flag bits of this word outlive the scene.
  s.words[3] &= ~1u;
  ReleaseSlotHandles(g, gs);
  s.defeatCount = 0;
  s.playTime = 0;
  s.arenaClock = 0;
  for (auto& t : s.tallies) t = 0;
}

void ScaleRecord::Reset(Guest g, GuestAddr record) {
  auto& r = g.ref<ScaleRecord>(record);
  r.divisorBase = 400;
  r.viewX = 160;
  r.viewY = 96;
  r.viewZ = 0;
  r.layer1Depth = 0;
  r.layer0Depth = 0;
  r.lowBound = -256;
  r.highBound = 1024;
  r.halfWidth = Fixed16(400);
  // Copies the float as a raw word, so its bits arrive unchanged. The fields screenBaseY,
  // stageValueB and stripStartDepth are not reset here.
  g.set_u32(AddrOf(record, &ScaleRecord::ratio), g.u32(kScaleRecordSceneFloat));
}

uint32_t CountLiveSlots(Guest g, GuestAddr gs, int32_t first, int32_t last) {
  uint32_t live = 0;
  // The bounds are not checked against the table, so a non-empty range must lie within 0..31.
  for (int32_t n = first; n <= last; ++n) {
    if (HandleGet(g, SlotHandle(gs, uint32_t(n))) != 0) ++live;
  }
  return live;
}

uint32_t GameState::MatchPairByte(Guest g, GuestAddr gs, int32_t value) {
  const auto& s = g.ref<GameState>(gs);
  // The entries compare as signed bytes, so an empty slot matches -1 and not 255. Slot 1 wins when
  // both hold the value.
  if (value == s.slotEntries[1]) return 1;
  if (value == s.slotEntries[2]) return 2;
  return 0;
}

uint32_t GameState::CountSetPlayerChoices(Guest g) {
  const auto& s = GameStateView(g);
  return uint32_t(s.slotEntries[1] >= 0) + uint32_t(s.slotEntries[2] >= 0);
}

uint32_t GameState::AddDefeatCount(Guest g, GuestAddr gs) {
  auto& s = g.ref<GameState>(gs);
  // This test also keeps the counter from wrapping to 0.
  if (s.defeatCount == kDefeatCountingOff) return 0;
  s.defeatCount += 1;
  // The 360th defeat is the first to queue the award, and each later call queues it again.
  if (s.defeatCount < kDefeatAwardCount) return 0;
  return QueueAwardKind1(g, 1);
}

void GameState::StepPlayTime(Guest g, GuestAddr gs) {
  auto& s = g.ref<GameState>(gs);
  if (s.playTime < kPlayTimeLimit) s.playTime += 1;
}

template <uint32_t T>
void GameState::SetTally(Guest g, GuestAddr gs, int32_t value) {
  // Clamping comes before the unsigned conversion, so -5 is stored as 0 and not as a huge number.
  g.ref<GameState>(gs).tallies[T] = uint32_t(std::clamp(value, 0, kTallyMax));
}
// The template body is visible only here, so other files can link only to these four instances.
template void GameState::SetTally<0>(Guest, GuestAddr, int32_t);
template void GameState::SetTally<1>(Guest, GuestAddr, int32_t);
template void GameState::SetTally<2>(Guest, GuestAddr, int32_t);
template void GameState::SetTally<3>(Guest, GuestAddr, int32_t);

void GameState::SetDefaultSlot0Record(Guest g, GuestAddr gs) {
  SlotRecord& r = g.ref<GameState>(gs).slotRecords[0];
  r.level = 50;
  std::memset(r.stats, 0, sizeof(r.stats));
  r.bonusA[0] = 10;
  std::memset(r.bonusA + 1, 8, 5);
  std::memset(r.bonusB, 0, sizeof(r.bonusB));
}

void GameState::DestroySlotHandles(Guest g, GuestAddr gs) {
  // The test comes before the decrement, so the unsigned n runs from 31 down to 0.
  for (uint32_t n = GameState::kFighterSlots; n-- > 0;) Handle::Destruct(g, SlotHandle(gs, n));
}

uint32_t IsObjectCollidable(Guest g, GuestAddr profile) {
  if (GameStateView(g).stageEvent != 0) return 0;
  return (g.u8(AddrOf(profile, &ProfileRecord::flags)) & ProfileRecord::kCollidable) ? 1 : 0;
}

}  // namespace qf
