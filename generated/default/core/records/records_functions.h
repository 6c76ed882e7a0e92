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
#include "rex/ppc/routine.h"

namespace qf {

// The getter of global record I, at the address its row gives.
template <const auto& Rows, size_t I>
struct GlobalRecordGetter {
  static constexpr GuestAddr kAddress = Rows[I].getterAddress;
  static GuestAddr Run(Guest g) { return GetGlobalRecord<GlobalRecord(I)>(g); }
};

// Entries are grouped by subject and not sorted by address. QF_ROUTINE_ENTRY needs just the name,
// because the routine's declaration carries its address; QF_ENTRY states the address here for
// template instances such as SetTally<0> to SetTally<3>, each of which has its own. LookupWordOf46
// appears twice on purpose: the PlayerSetup member takes only the set-up, the free function takes
// an index, and they have different addresses. The array's length is deduced, so a new routine
// needs one line and no count to update.
inline constexpr auto kRecordRoutines = std::to_array<rex::GuestFunctionRecord>({
    // Game state, scale record.
    QF_ROUTINE_ENTRY(InitGameState),
    QF_ROUTINE_ENTRY(InitGameStateSlotHandles),
    QF_ROUTINE_ENTRY(GameState::ResetForScene),
    QF_ROUTINE_ENTRY(ScaleRecord::Reset),
    QF_ROUTINE_ENTRY(CountLiveSlots),
    QF_ROUTINE_ENTRY(GameState::FillRecord36FromTable),
    QF_ROUTINE_ENTRY(GameState::MatchPairByte),
    QF_ROUTINE_ENTRY(GameState::CountSetPlayerChoices),
    QF_ROUTINE_ENTRY(GameState::AddDefeatCount),
    QF_ROUTINE_ENTRY(GameState::StepPlayTime),
    QF_ENTRY(0x82498928, GameState::SetTally<0>),  // SetTallyA
    QF_ENTRY(0x82498960, GameState::SetTally<1>),  // SetTallyB
    QF_ENTRY(0x82498998, GameState::SetTally<2>),  // SetTallyC
    QF_ENTRY(0x824989D0, GameState::SetTally<3>),  // SetTallyD
    QF_ROUTINE_ENTRY(GameState::SetDefaultSlot0Record),
    QF_ROUTINE_ENTRY(GameState::DestroySlotHandles),
    QF_ROUTINE_ENTRY(IsObjectCollidable),
    // Player set-up.
    QF_ROUTINE_ENTRY(InitPlayerSetup),
    QF_ROUTINE_ENTRY(PlayerSetup::ResetNameRecords),
    QF_ROUTINE_ENTRY(PlayerSetup::GetPad),
    QF_ROUTINE_ENTRY(PlayerSetup::SetPad),
    QF_ROUTINE_ENTRY(PlayerSetup::ClearPad),
    QF_ROUTINE_ENTRY(PlayerSetup::HasPad),
    QF_ROUTINE_ENTRY(PlayerSetup::FindPlayerByPad),
    QF_ROUTINE_ENTRY(PlayerSetup::CountPads),
    QF_ROUTINE_ENTRY(PlayerSetup::ClearAllPads),
    QF_ROUTINE_ENTRY(PlayerSetup::ResetPads),
    QF_ROUTINE_ENTRY(PlayerSetup::SavePads),
    QF_ROUTINE_ENTRY(PlayerSetup::RestorePads),
    QF_ROUTINE_ENTRY(PlayerSetup::LookupWordOf46),
    QF_ROUTINE_ENTRY(LookupWordOf46),
    // Options.
    QF_ROUTINE_ENTRY(SetDefaultSettings),
    QF_ROUTINE_ENTRY(Settings::GetDisplayMode),
    QF_ROUTINE_ENTRY(Settings::GetByte126),
    QF_ROUTINE_ENTRY(Settings::SetByte126),
    QF_ROUTINE_ENTRY(Settings::GetByte126Factor),
    QF_ENTRY(0x82498088, Settings::SetSoundLevel<1>),  // Settings::SetSoundLevel1
    QF_ENTRY(0x824980E8, Settings::SetSoundLevel<2>),  // Settings::SetSoundLevel2
    QF_ENTRY(0x82498148, Settings::SetSoundLevel<3>),  // Settings::SetSoundLevel3
    QF_ROUTINE_ENTRY(Settings::ResetSoundLevels),
    QF_ROUTINE_ENTRY(Settings::ApplySoundLevels),
    QF_ROUTINE_ENTRY(ControllerConfig::SetOutputFlag),
    QF_ROUTINE_ENTRY(SetDefaultChoicesA),
    QF_ROUTINE_ENTRY(SetDefaultChoicesB),
    QF_ROUTINE_ENTRY(ApplyButtonConfig),
    QF_ROUTINE_ENTRY(ApplyButtonConfigGroupA),
    QF_ROUTINE_ENTRY(ButtonBitToChoice),
    // Progress.
    QF_ROUTINE_ENTRY(SetDefaultProgressData),
    QF_ROUTINE_ENTRY(SetDefaultProgressTail),
    QF_ROUTINE_ENTRY(TopTenTable::Clear),
    QF_ROUTINE_ENTRY(TopTenTable::Insert),
    QF_ROUTINE_ENTRY(RecordStageResult),
    QF_ROUTINE_ENTRY(CountMarkedKinds),
    QF_ROUTINE_ENTRY(AnyKindBitSet),
    QF_ROUTINE_ENTRY(AnyProgressBitA),
    QF_ROUTINE_ENTRY(AnyProgressBitB),
    QF_ROUTINE_ENTRY(AllProgressBitsB),
    QF_ROUTINE_ENTRY(CountTailResultsFlags),
    QF_ROUTINE_ENTRY(BeginRunFromSettings),
    QF_ROUTINE_ENTRY(RestoreRunFromProgress),
    QF_ROUTINE_ENTRY(BuildTopEntryList),
    // Profile records and table.
    QF_ROUTINE_ENTRY(InitProfileRecord),
    QF_ROUTINE_ENTRY(SetDefaultProfileTable),
    QF_ROUTINE_ENTRY(SetProfileGroupMode),
    QF_ROUTINE_ENTRY(MarkProfileStarted),
    QF_ROUTINE_ENTRY(InitPlainProfile),
    QF_ROUTINE_ENTRY(ApplyProfilePreset),
    QF_ROUTINE_ENTRY(ApplyProfilePresetShifted),
    QF_ROUTINE_ENTRY(ProfileRecord::GetKindEntry),
    QF_ROUTINE_ENTRY(ProfileRecord::GetKindEntryById),
    QF_ROUTINE_ENTRY(KindEntryCheck),
    QF_ROUTINE_ENTRY(RecordEnablesNoUnlockedCharacter),
    QF_ROUTINE_ENTRY(FindFreeProfile),
    QF_ROUTINE_ENTRY(HasTwoProfilesInUse),
    QF_ROUTINE_ENTRY(ProfileTable::RemoveAt),
    QF_ROUTINE_ENTRY(LookupWordByByte2),
    QF_ROUTINE_ENTRY(LookupWordTableB),
    QF_ROUTINE_ENTRY(LookupWordTableBByByte4),
    QF_ROUTINE_ENTRY(MapRecordByte5ThroughTable),
    QF_ROUTINE_ENTRY(LookupKindStatCode),
    QF_ROUTINE_ENTRY(IsSecondWordValid),
    QF_ROUTINE_ENTRY(GetByteIfGameModeOne),
    QF_ROUTINE_ENTRY(ClearStatBytes),
    QF_ROUTINE_ENTRY(SetDefaultStatBytes),
    QF_ROUTINE_ENTRY(FillBlankProfileName),
    // Save image.
    QF_ROUTINE_ENTRY(ComputeSaveChecksums),
    QF_ROUTINE_ENTRY(BuildDefaultSaveImage),
    QF_ROUTINE_ENTRY(ValidateSaveImage),
    QF_ROUTINE_ENTRY(WriteSaveImage),
    QF_ROUTINE_ENTRY(LoadSaveImage),
    QF_ROUTINE_ENTRY(RequestSaveLoad),
    QF_ROUTINE_ENTRY(RequestSaveFileSearch),
    // In-play work records and the view.
    QF_ROUTINE_ENTRY(InitPlayWork),
    QF_ROUTINE_ENTRY(PlayWork::ResetForScene),
    QF_ROUTINE_ENTRY(InitSceneWork),
    QF_ROUTINE_ENTRY(PushScaledEntry),
    QF_ROUTINE_ENTRY(InitScenePulseAndScreen),
    QF_ROUTINE_ENTRY(AdvanceScenePulse),
    QF_ROUTINE_ENTRY(ScaleByRatio),
    QF_ROUTINE_ENTRY(RecordValueRatio),
    QF_ROUTINE_ENTRY(ScaleBySettingOption),
    QF_ROUTINE_ENTRY(UpdateViewTracking),
    QF_ROUTINE_ENTRY(CountdownRecord::ClearCountdown),  // PlayCounters::ClearCountdown
    // Start-up and progress marking.
    QF_ROUTINE_ENTRY(InitGlobalsAtStartup),
    QF_ROUTINE_ENTRY(StoreRunStateInProgress),
    QF_ROUTINE_ENTRY(MarkKindInBitSet),
    QF_ROUTINE_ENTRY(HasAnyProgressBitSet),
});

// The complete list for this group of records: the getters, made from the rows of
// kGlobalRecordRows, joined with the routines above. A new record's getter therefore comes in
// through its row and needs no line in kRecordRoutines, while any other routine has to be listed
// there to be part of the result. Being inline constexpr, the list is built at compile time and is
// one shared object however many sources include this header.
inline constexpr auto kRecordsFunctions = rex::JoinFunctionLists(
    rex::RowEntries<GlobalRecordGetter, kGlobalRecordRows>(), kRecordRoutines);

}  // namespace qf
