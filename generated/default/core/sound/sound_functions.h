// Function-table entries of the sound front-end (start-up and the sound thread, cue slots and the
// cue dispatcher, music and the frame update, sound categories): the routines that guest data or
// guest code reaches by address.
#pragma once

#include <array>

#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kSoundFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kSoundNotificationCallbackEntry, SoundNotificationCallback),
    QF_ENTRY(0x824232F8, SoundEmptyFunctionA),
    QF_ENTRY(0x82423300, IsSoundReady),
    QF_ENTRY(0x82423318, StartSoundLoading),
    QF_ENTRY(0x82423328, GetSoundCategoryLevel),
    QF_ENTRY(0x82423340, SetMusicFadeFrames),
    QF_ENTRY(0x82423350, IntTimesConstantK),
    QF_ENTRY(0x82423380, CueStopAndRelease),
    QF_ENTRY(0x824233F0, PauseSoundCategory),
    QF_ENTRY(0x82423458, ResumeSoundCategory),
    QF_ENTRY(0x824234C0, IsMusicPaused),
    QF_ENTRY(0x824234D0, CueSlotInit),
    QF_ENTRY(0x824234F0, CueStopAndReleaseB),
    QF_ENTRY(0x82423550, CueSlotBindVariable),
    QF_ENTRY(0x824235C8, CueSlot::DeletingDestructor),
    QF_ENTRY(0x82423648, SoundEngineCreate),
    QF_ENTRY(0x82423710, CreateSoundBankFromRecord),
    QF_ENTRY(0x824237C8, SetSoundCategoryLevelA),
    QF_ENTRY(0x824238C8, SetSoundCategoryLevelB),
    QF_ENTRY(0x824239C8, CueSlotSetLevel),
    QF_ENTRY(0x82423C48, SetSoundCategory2Level),
    QF_ENTRY(0x82423D18, SoundFrameUpdate),
    QF_ENTRY(0x82423EA0, StartMusicCue),
    QF_ENTRY(0x82424070, StopMusic),
    QF_ENTRY(0x82424130, SoundStopAll),
    QF_ENTRY(0x824241C8, SetMusicLevel),
    QF_ENTRY(0x82424220, SoundEmptyFunctionB),
    QF_ENTRY(0x82424228, PlayMusicTrack),
    QF_ENTRY(0x82424940, RequestMusicTrack),
    QF_ENTRY(0x82424C08, CreateInMemoryWaveBankFromRecord),
    QF_ENTRY(0x82424CA8, CueDispatcher),
    QF_ENTRY(0x82424E70, LoadSoundDataFile),
    QF_ENTRY(0x82424F40, OpenStreamingWaveBank),
    QF_ENTRY(0x82425098, RequestSoundById),
    QF_ENTRY(0x82425108, PlaySoundEffectById),
    QF_ENTRY(kSoundThreadEntry, SoundThread),
    QF_ENTRY(0x82425580, LoadSoundConfig),
    QF_ENTRY(0x82425758, SoundInit),
    QF_ENTRY(0x82425968, SeedJitterRandomFromTime),
});

}  // namespace qf
