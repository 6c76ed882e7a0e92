// The central game-state record, read and written from nearly every part of the game, and the two
// small records the game-play scene resets with it: the scale record and the system switches. Their
// fields are a memory format shared with the game image: offsets, widths and byte order are fixed.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// Image data the game-state routines read.
inline constexpr GuestAddr kFighterKindRecordTable = 0x82913350;  // words: kind -> data record
inline constexpr GuestAddr kScaleRecordSceneFloat = 0x8201802C;

struct GameState {
  static constexpr uint32_t kSlotRecords = 24;
  static constexpr uint32_t kFighterSlots = 32;
  static constexpr uint8_t kNoEntry = 255;
  static constexpr uint32_t kDefeatCountingOff = UINT32_MAX;
  static constexpr uint32_t kPlayTimeLimit = 215999940;  // 3,599,999 seconds of 60 frames

  SlotRecord slotRecords[kSlotRecords];
  uint8_t statRecords[12][6];
  be<uint32_t> stageFrames;
  uint8_t gameMode;
  int8_t difficulty;
  uint8_t runByte;
  uint8_t stageType;      // 1..65; 0 selects the fallback stage class
  uint8_t nextStageType;  // set to the stage type + 1 by the stage scene's entry
  // The three game-flow bytes before the event number; the diagnostic overlay prints them as
  // flowByteA (945), flowByteB (946) and flowByteC (947), after the event number in reverse order.
  int8_t scriptByte945;
  uint8_t sceneByte;  // 7 at every scene start
  uint8_t scriptByte947;
  uint8_t stageEvent;                 // the running stage event, 0 = none
  uint8_t effectsMuted;               // sound-effect triggers do nothing while set
  uint8_t randomSelect;               // generator of RandomBelow
  uint8_t startShuffle;               // +951: 0 shuffles the arena start grid in game mode 1
  be<uint32_t> words[8];              // the word at 964 (words[3]) holds flag bits
  int8_t slotEntries[kFighterSlots];  // fighter kind of slot n; 255 (bit 7 set): no entry
  uint8_t slotBytesA[kFighterSlots];
  uint8_t slotBytesB[kFighterSlots];
  be<uint16_t> slotHalfwords[kFighterSlots];
  uint8_t arenaNumber;    // +1144: the arena of the coming match, read signed, at most 21
  uint8_t matchOption;    // +1145: the second match option
  ProfileRecord profile;  // the profile in play
  uint8_t unused1670[2];
  Handle slotHandles[kFighterSlots];
  be<uint32_t> defeatCount;   // kDefeatCountingOff: counting off
  be<uint32_t> playTime;      // frames
  be<uint32_t> flagWords[4];  // flag n: bit n & 31 of word n >> 5
  be<uint32_t> arenaClock;    // frames of the arena scenes' clock (the clock effect shows it)
  be<uint32_t> tallies[4];    // A, B, C, D: 0..99,999

  QF_STATIC_ROUTINE(0x8249AD90, void, ResetForScene, GuestAddr gs);
  QF_STATIC_ROUTINE(0x82496BB0, void, FillRecord36FromTable, GuestAddr gs, uint32_t slot,
                    uint32_t entry);
  QF_STATIC_ROUTINE(0x82496C50, uint32_t, MatchPairByte, GuestAddr gs, int32_t value);
  QF_STATIC_ROUTINE(0x82496C88, uint32_t, CountSetPlayerChoices);
  QF_STATIC_ROUTINE(0x82496CC0, uint32_t, AddDefeatCount, GuestAddr gs);
  QF_STATIC_ROUTINE(0x82496CF0, void, StepPlayTime, GuestAddr gs);
  // SetTallyA..SetTallyD: tally T stored, then stored again clamped to 0..99,999.
  template <uint32_t T>
  static void SetTally(Guest g, GuestAddr gs, int32_t value);
  QF_STATIC_ROUTINE(0x824970B8, void, SetDefaultSlot0Record, GuestAddr gs);
  QF_STATIC_ROUTINE(0x82497070, void, DestroySlotHandles, GuestAddr gs);
};
static_assert(offsetof(GameState, statRecords) == 864);
static_assert(offsetof(GameState, stageFrames) == 936);
static_assert(offsetof(GameState, gameMode) == 940);
static_assert(offsetof(GameState, stageEvent) == 948);
static_assert(offsetof(GameState, words) == 952);
static_assert(offsetof(GameState, slotEntries) == 984);
static_assert(offsetof(GameState, slotBytesA) == 1016);
static_assert(offsetof(GameState, slotBytesB) == 1048);
static_assert(offsetof(GameState, slotHalfwords) == 1080);
static_assert(offsetof(GameState, arenaNumber) == 1144);
static_assert(offsetof(GameState, profile) == 1146);
static_assert(offsetof(GameState, slotHandles) == 1672);
static_assert(offsetof(GameState, defeatCount) == 1928);
static_assert(offsetof(GameState, flagWords) == 1936);
static_assert(offsetof(GameState, arenaClock) == 1952);
static_assert(offsetof(GameState, tallies) == 1956);
static_assert(sizeof(GameState) == GlobalRecordSize(GlobalRecord::kGameState));

struct ScaleRecord {
  be<uint16_t> divisorBase;
  be<int16_t> viewX;             // +2
  be<int16_t> viewY;             // +4
  be<int16_t> viewZ;             // +6
  be<int16_t> screenBaseY;       // +8: the screen row of depth 0
  be<uint16_t> stageValueB;      // +10
  be<uint16_t> stripStartDepth;  // +12: the depth the ground strips start from
  be<uint16_t> layer1Depth;      // +14: background layer 2's depth (its depth record's)
  be<uint16_t> layer0Depth;      // +16: background layer 1's depth
  be<int16_t> lowBound;          // high half of a 16.16 word
  be<int16_t> highBound;
  uint8_t pad[2];
  be<uint32_t> halfWidth;  // 16.16
  be<float> ratio;

  QF_STATIC_ROUTINE(0x82496D10, void, Reset, GuestAddr record);
};
static_assert(offsetof(ScaleRecord, lowBound) == 18);
static_assert(offsetof(ScaleRecord, halfWidth) == 24);
static_assert(offsetof(ScaleRecord, ratio) == 28);
static_assert(sizeof(ScaleRecord) == GlobalRecordSize(GlobalRecord::kScaleRecord));

// 25 bytes among the initialised data of the image; the view ends at +24 (the compiler would round
// a struct of it to 28, which no routine touches). The developer pages call +0 collisionSwitches,
// +12 and +13 switch bytes A and B, +21 collisionOn. GameState's run_byte is their continueCount
// (the credits byte).
struct SystemSwitches {
  be<uint32_t> boxViewSwitches;  // bits 0..4 show the box view's lists 1..5, bit 5 as cuboids
  be<uint32_t> displaySwitches;  // 992 at start; bits 0x20, 0x40, 0x80 show background layers 1..3
  be<uint32_t> debugSwitches;    // bits 0..3 read by the debug pages
  uint8_t refillGaugeA;     // while set, a fighter's gauge A is refilled each step outside events
  uint8_t refillGaugeB;     // the same for gauge B (while gauge A is above 0)
  uint8_t switchByteC;      // while set, a placed fighter starts with gauge A at 0
  uint8_t stageOverride;    // set: the next stage set-up takes the stage of the record stageIndex
  be<uint32_t> stageIndex;  // index into the stage table
  uint8_t byte20;
  uint8_t collisionEnabled;  // the collision passes run while it is set
  uint8_t byte22;
  uint8_t switchByteD;
  uint8_t switchByteE;
};
static_assert(offsetof(SystemSwitches, stageOverride) == 15);
static_assert(offsetof(SystemSwitches, stageIndex) == 16);
static_assert(offsetof(SystemSwitches, collisionEnabled) == 21);
static_assert(offsetof(SystemSwitches, switchByteE) + 1 ==
              GlobalRecordSize(GlobalRecord::kSystemSwitches));

QF_ROUTINE(0x8249AB28, void, InitGameState, GuestAddr gs);
QF_ROUTINE(0x8249A180, GuestAddr, InitGameStateSlotHandles, GuestAddr gs);
// Live slots among first..last (both included, signed); 0 when last < first.
QF_ROUTINE(0x8249AE18, uint32_t, CountLiveSlots, GuestAddr gs, int32_t first, int32_t last);
// 0 while a stage event runs, else bit 1 of the profile's flags; `profile` is the game state's own.
QF_ROUTINE(0x82497118, uint32_t, IsObjectCollidable, GuestAddr profile);

inline GameState& GameStateView(Guest g) {
  return g.ref<GameState>(GlobalRecordAddress(GlobalRecord::kGameState));
}
// The game state's own profile record.
inline constexpr GuestAddr GameStateProfile() {
  return GlobalRecordAddress(GlobalRecord::kGameState) + offsetof(GameState, profile);
}
// The handle of fighter slot `slot` in the game state's slot table.
inline constexpr GuestAddr GameStateSlotHandle(uint32_t slot) {
  return GlobalRecordAddress(GlobalRecord::kGameState) + offsetof(GameState, slotHandles) +
         sizeof(Handle) * slot;
}
// The fighter that the game state's handle of fighter slot `slot` gives; 0 for none.
inline GuestAddr SlotFighter(Guest g, uint32_t slot) {
  return HandleGet(g, GameStateSlotHandle(slot));
}
// The profile rule flag as the fighters ask it: IsObjectCollidable on the game state's profile.
inline bool GameRuleFlagActive(Guest g) {
  return IsObjectCollidable(g, GameStateProfile()) != 0;
}
// The rule flag as the routines that test the profile's flags byte themselves read it: bit 1 of
// GameState +1177, whether or not a stage event runs.
inline bool GameRuleFlagBit(Guest g) {
  return (GameStateView(g).profile.flags & ProfileRecord::kCollidable) != 0;
}

}  // namespace qf
