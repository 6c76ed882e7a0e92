// Function-table entries of the global records: the getters, the game state and the small records,
// the player set-up, the options, the progress record, the profile records and table, and the save
// image.
#pragma once

#include <array>
#include <utility>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_image.h"
#include "core/records/settings.h"
#include "rex/ppc/function_table.h"

namespace qf {

// The getter of global record I, at the address its row gives.
template <const auto& Rows, size_t I>
struct GlobalRecordGetter {
  static constexpr GuestAddr kAddress = Rows[I].getter_address;
  static GuestAddr Run(Guest g) { return GetGlobalRecord<GlobalRecord(I)>(g); }
};

inline constexpr auto kRecordRoutines = std::to_array<rex::GuestFunctionRecord>({
    // Game state, scale record.
    QF_ENTRY(0x8249AB28, InitGameState),
    QF_ENTRY(0x8249A180, InitGameStateSlotHandles),
    QF_ENTRY(0x8249AD90, GameState::ResetForScene),
    QF_ENTRY(0x82496D10, ScaleRecord::Reset),
    QF_ENTRY(0x8249AE18, CountLiveSlots),
    QF_ENTRY(0x82496BB0, GameState::FillRecord36FromTable),
    QF_ENTRY(0x82496C50, GameState::MatchPairByte),
    QF_ENTRY(0x82496C88, GameState::CountSetPlayerChoices),
    QF_ENTRY(0x82496CC0, GameState::AddDefeatCount),
    QF_ENTRY(0x82496CF0, GameState::StepPlayTime),
    QF_ENTRY(0x82498928, GameState::SetTally<0>),  // SetTallyA
    QF_ENTRY(0x82498960, GameState::SetTally<1>),  // SetTallyB
    QF_ENTRY(0x82498998, GameState::SetTally<2>),  // SetTallyC
    QF_ENTRY(0x824989D0, GameState::SetTally<3>),  // SetTallyD
    QF_ENTRY(0x824970B8, GameState::SetDefaultSlot0Record),
    QF_ENTRY(0x82497070, GameState::DestroySlotHandles),
    QF_ENTRY(0x82497118, IsObjectCollidable),
    // Player set-up.
    QF_ENTRY(0x82498568, InitPlayerSetup),
    QF_ENTRY(0x82496A68, PlayerSetup::ResetNameRecords),
    QF_ENTRY(0x82496980, PlayerSetup::GetPad),
    QF_ENTRY(0x824969E8, PlayerSetup::SetPad),
    QF_ENTRY(0x824967F8, PlayerSetup::ClearPad),
    QF_ENTRY(0x824967C8, PlayerSetup::HasPad),
    QF_ENTRY(0x824969F8, PlayerSetup::FindPlayerByPad),
    QF_ENTRY(0x82496808, PlayerSetup::CountPads),
    QF_ENTRY(0x82496730, PlayerSetup::ClearAllPads),
    QF_ENTRY(0x82496760, PlayerSetup::ResetPads),
    QF_ENTRY(0x824986C0, PlayerSetup::SavePads),
    QF_ENTRY(0x82496790, PlayerSetup::RestorePads),
    QF_ENTRY(0x82496B10, PlayerSetup::LookupWordOf46),
    QF_ENTRY(0x82496AE0, LookupWordOf46),
    // Options.
    QF_ENTRY(0x8249A548, SetDefaultSettings),
    QF_ENTRY(0x824965A8, Settings::GetDisplayMode),
    QF_ENTRY(0x82496598, Settings::GetByte126),
    QF_ENTRY(0x8249A7F8, Settings::SetByte126),
    QF_ENTRY(0x82498048, Settings::GetByte126Factor),
    QF_ENTRY(0x82498088, Settings::SetSoundLevel<1>),  // Settings::SetSoundLevel1
    QF_ENTRY(0x824980E8, Settings::SetSoundLevel<2>),  // Settings::SetSoundLevel2
    QF_ENTRY(0x82498148, Settings::SetSoundLevel<3>),  // Settings::SetSoundLevel3
    QF_ENTRY(0x824982B0, Settings::ResetSoundLevels),
    QF_ENTRY(0x824981A8, Settings::ApplySoundLevels),
    QF_ENTRY(0x82496338, ControllerConfig::SetOutputFlag),
    QF_ENTRY(0x82496348, SetDefaultChoicesA),
    QF_ENTRY(0x82496390, SetDefaultChoicesB),
    QF_ENTRY(0x824978E0, ApplyButtonConfig),
    QF_ENTRY(0x82497870, ApplyButtonConfigGroupA),
    QF_ENTRY(0x824963E8, ButtonBitToChoice),
    // Progress.
    QF_ENTRY(0x82497A20, SetDefaultProgressData),
    QF_ENTRY(0x82497950, SetDefaultProgressTail),
    QF_ENTRY(0x82496250, TopTenTable::Clear),
    QF_ENTRY(0x824962B0, TopTenTable::Insert),
    QF_ENTRY(0x824964B8, RecordStageResult),
    QF_ENTRY(0x82497DF8, CountMarkedKinds),
    QF_ENTRY(0x82497828, AnyKindBitSet),
    QF_ENTRY(0x82497F70, AnyProgressBitA),
    QF_ENTRY(0x82497FB8, AnyProgressBitB),
    QF_ENTRY(0x82498000, AllProgressBitsB),
    QF_ENTRY(0x82496568, CountTailResultsFlags),
    QF_ENTRY(0x82497B58, BeginRunFromSettings),
    QF_ENTRY(0x82497C10, RestoreRunFromProgress),
    QF_ENTRY(0x8249B320, BuildTopEntryList),
    // Profile records and table.
    QF_ENTRY(0x82495F48, InitProfileRecord),
    QF_ENTRY(0x824965B8, SetDefaultProfileTable),
    QF_ENTRY(0x82496020, SetProfileGroupMode),
    QF_ENTRY(0x824976E8, MarkProfileStarted),
    QF_ENTRY(0x82497770, InitPlainProfile),
    QF_ENTRY(0x824971C0, ApplyProfilePreset),
    QF_ENTRY(0x82496220, ApplyProfilePresetShifted),
    QF_ENTRY(0x82496150, ProfileRecord::GetKindEntry),
    QF_ENTRY(0x824961B0, ProfileRecord::GetKindEntryById),
    QF_ENTRY(0x82495F00, KindEntryCheck),
    QF_ENTRY(0x82497140, AllMarkedKindsFlagged),
    QF_ENTRY(0x82498328, FindFreeProfile),
    QF_ENTRY(0x82498360, HasTwoProfilesInUse),
    QF_ENTRY(0x824983A8, ProfileTable::RemoveAt),
    QF_ENTRY(0x82495EE0, LookupWordByByte2),
    QF_ENTRY(0x824960F8, LookupWordTableB),
    QF_ENTRY(0x82496110, LookupWordTableBByByte4),
    QF_ENTRY(0x82496130, MapRecordByte5ThroughTable),
    QF_ENTRY(0x82495EB0, LookupKindStatCode),
    QF_ENTRY(0x82496238, IsSecondWordValid),
    QF_ENTRY(0x82495FF8, GetByteIfGameModeOne),
    QF_ENTRY(0x82495E60, ClearStatBytes),
    QF_ENTRY(0x82495E80, SetDefaultStatBytes),
    QF_ENTRY(0x8249B0C0, FillBlankProfileName),
    // Save image.
    QF_ENTRY(0x824966C0, ComputeSaveChecksums),
    QF_ENTRY(0x8249A868, BuildDefaultSaveImage),
    QF_ENTRY(0x824984C0, ValidateSaveImage),
    QF_ENTRY(0x8249A8F8, WriteSaveImage),
    QF_ENTRY(0x8249B458, LoadSaveImage),
    QF_ENTRY(0x82496688, RequestSaveLoad),
    QF_ENTRY(0x824966B0, RequestSaveFileSearch),
    // In-play work records and the view.
    QF_ENTRY(0x82496DA8, InitPlayWork),
    QF_ENTRY(0x82496E10, PlayWork::ResetForScene),
    QF_ENTRY(0x82496FC0, InitSceneWork),
    QF_ENTRY(0x82496E70, PushScaledEntry),
    QF_ENTRY(0x82496B40, InitScenePulseAndScreen),
    QF_ENTRY(0x82498770, AdvanceScenePulse),
    QF_ENTRY(0x82496D60, ScaleByRatio),
    QF_ENTRY(0x82498A08, RecordValueRatio),
    QF_ENTRY(0x82498A60, ClampWordToRange),
    QF_ENTRY(0x82498AA8, ClampWordAboveFloor),
    QF_ENTRY(0x82496F10, ScaleBySettingOption),
    QF_ENTRY(0x82498AC8, UpdateViewTracking),
    QF_ENTRY(0x82496F00, CountdownRecord::ClearCountdown),  // PlayCounters::ClearCountdown
    // Start-up and progress marking.
    QF_ENTRY(0x8249B7C0, InitGlobalsAtStartup),
    QF_ENTRY(0x8249A200, StoreRunStateInProgress),
    QF_ENTRY(0x8249A3B0, MarkKindInBitSet),
    QF_ENTRY(0x8249A1D0, ProfileHasAllMarkedKinds),
});

inline constexpr auto kRecordsFunctions = rex::JoinFunctionLists(
    rex::RowEntries<GlobalRecordGetter, kGlobalRecordRows>(), kRecordRoutines);

}  // namespace qf
