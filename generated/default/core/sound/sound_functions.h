// Function-table entries of the sound front-end (start-up and the sound thread, cue slots and the
// cue dispatcher, music and the frame update, sound categories): the routines that guest data or
// guest code reaches by address.
#pragma once

#include <array>

#include "core/shared/deleting_destructor.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kSoundRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(SoundNotificationCallback),
    QF_ROUTINE_ENTRY(SoundEmptyFunctionA),
    QF_ROUTINE_ENTRY(IsSoundReady),
    QF_ROUTINE_ENTRY(StartSoundLoading),
    QF_ROUTINE_ENTRY(GetSoundCategoryLevel),
    QF_ROUTINE_ENTRY(SetMusicFadeFrames),
    QF_ROUTINE_ENTRY(IntTimesConstantK),
    QF_ROUTINE_ENTRY(CueStopAndRelease),
    QF_ROUTINE_ENTRY(PauseSoundCategory),
    QF_ROUTINE_ENTRY(ResumeSoundCategory),
    QF_ROUTINE_ENTRY(IsMusicPaused),
    QF_ROUTINE_ENTRY(CueSlotInit),
    QF_ROUTINE_ENTRY(CueStopAndReleaseB),
    QF_ROUTINE_ENTRY(CueSlotBindVariable),
    QF_ROUTINE_ENTRY(SoundEngineCreate),
    QF_ROUTINE_ENTRY(CreateSoundBankFromRecord),
    QF_ROUTINE_ENTRY(SetSoundCategoryLevelA),
    QF_ROUTINE_ENTRY(SetSoundCategoryLevelB),
    QF_ROUTINE_ENTRY(CueSlotSetLevel),
    QF_ROUTINE_ENTRY(SetSoundCategory2Level),
    QF_ROUTINE_ENTRY(SoundFrameUpdate),
    QF_ROUTINE_ENTRY(StartMusicCue),
    QF_ROUTINE_ENTRY(StopMusic),
    QF_ROUTINE_ENTRY(SoundStopAll),
    QF_ROUTINE_ENTRY(SetMusicLevel),
    QF_ROUTINE_ENTRY(SoundEmptyFunctionB),
    QF_ROUTINE_ENTRY(PlayMusicTrack),
    QF_ROUTINE_ENTRY(RequestMusicTrack),
    QF_ROUTINE_ENTRY(CreateInMemoryWaveBankFromRecord),
    QF_ROUTINE_ENTRY(CueDispatcher),
    QF_ROUTINE_ENTRY(LoadSoundDataFile),
    QF_ROUTINE_ENTRY(OpenStreamingWaveBank),
    QF_ROUTINE_ENTRY(RequestSoundById),
    QF_ROUTINE_ENTRY(PlaySoundEffectById),
    QF_ROUTINE_ENTRY(SoundThread),
    QF_ROUTINE_ENTRY(LoadSoundConfig),
    QF_ROUTINE_ENTRY(SoundInit),
    QF_ROUTINE_ENTRY(SeedJitterRandomFromTime),
});

// The heap cue slot's deleting destructor (the embedded slot's destructor, then the free): rows
// {address, destructor}.
inline constexpr DeletingDestructorOf kSoundDeletingDestructors[] = {
    {0x824235C8, &CueStopAndReleaseB},
};

inline constexpr auto kSoundFunctions = rex::JoinFunctionLists(
    kSoundRoutines, rex::RowEntries<DeletingDestructorRow, kSoundDeletingDestructors>());

}  // namespace qf
