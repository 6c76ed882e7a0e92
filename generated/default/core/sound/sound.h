// The sound front-end over the XACT3 engine: start-up and the sound thread, music with cross-fades
// and the per-frame sound update, and the game's four sound categories.
//
// SoundInit (main thread, once) resets the globals, starts the sound thread and reads the sound
// configuration. The sound thread waits until the first screen asks for sound, loads the sound
// data file, creates the engine, the wave banks and sound banks and looks up the engine's
// categories, then sets the sound mode to ready and only pumps the engine. Every request is
// ignored until then. When the sound data or the engine cannot be had, the mode stays below ready,
// the thread ends and the game stays silent.
#pragma once

#include <cstdint>

#include "core/sound/sound_globals.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// --- Start-up and the sound thread --------------------------------------------------------------
QF_ROUTINE(0x82425758, void, SoundInit);
// Copies the configuration record into the globals once (mode 1 only): 1, else 0.
QF_ROUTINE(0x82425580, uint32_t, LoadSoundConfig, GuestAddr config);
QF_ROUTINE(0x82423318, void, StartSoundLoading);
QF_ROUTINE(0x82423300, uint32_t, IsSoundReady);
// The thread body. Runs for the life of the process once the engine is up; returns only when the
// sound cannot start (logged) or the runtime ends its threads.
QF_ROUTINE(0x824251C0, uint32_t, SoundThread, uint32_t parameter);
// Loads folder + name (a stl::String) into memory of kind 2 and stores it at kSoundDataFile.
QF_ROUTINE(0x82424E70, void, LoadSoundDataFile, GuestAddr name);
// Creates the engine and initialises it with the global settings in `record`.
QF_ROUTINE(0x82423648, void, SoundEngineCreate, int32_t record);
// A sound bank from `record`, stored in bank slot `slot` and answered (0 when it failed).
QF_ROUTINE(0x82423710, GuestAddr, CreateSoundBankFromRecord, int32_t record, uint32_t slot);
QF_ROUTINE(0x82424C08, void, CreateInMemoryWaveBankFromRecord, int32_t record);
// Opens folder + name (a stl::String) and creates a streaming wave bank on it.
QF_ROUTINE(0x82424F40, void, OpenStreamingWaveBank, GuestAddr name);
// The engine's notification callback: sets the event named by the record's context word (+5).
QF_ROUTINE(0x824232E0, void, SoundNotificationCallback, GuestAddr notification);
QF_ROUTINE(0x82425968, void, SeedJitterRandomFromTime);
QF_ROUTINE(0x824232F8, void, SoundEmptyFunctionA);
QF_ROUTINE(0x82424220, void, SoundEmptyFunctionB);

// The bytes of record `record` of the loaded sound data file, when the file has them. A record
// outside the file (its descriptor or its data past the end) is refused with one log line.
bool SoundDataRecord(Guest g, int32_t record, GuestAddr* data, uint32_t* size);

// --- Music ---------------------------------------------------------------------------------------
QF_ROUTINE(0x82424940, uint32_t, RequestMusicTrack, int32_t track, uint32_t unused);
QF_ROUTINE(0x82424228, uint32_t, PlayMusicTrack, int32_t track, uint32_t unused);
QF_ROUTINE(0x82423EA0, uint32_t, StartMusicCue, GuestAddr name);
QF_ROUTINE(0x82424070, void, StopMusic, int32_t fade_frames);
QF_ROUTINE(0x82423340, void, SetMusicFadeFrames, int32_t frames);
QF_ROUTINE(0x824241C8, void, SetMusicLevel, float level);
QF_ROUTINE(0x824233F0, void, PauseSoundCategory);
QF_ROUTINE(0x82423458, void, ResumeSoundCategory);
QF_ROUTINE(0x824234C0, uint8_t, IsMusicPaused);
QF_ROUTINE(0x82423D18, void, SoundFrameUpdate);
QF_ROUTINE(0x82423350, int32_t, IntTimesConstantK, int32_t n);

// --- Categories ---------------------------------------------------------------------------------
QF_ROUTINE(0x82423328, float, GetSoundCategoryLevel, int32_t category);
QF_ROUTINE(0x824237C8, void, SetSoundCategoryLevelA, uint32_t unused, int32_t category,
           float level);
QF_ROUTINE(0x82423C48, void, SetSoundCategory2Level, float level);
QF_ROUTINE(0x824238C8, void, SetSoundCategoryLevelB, uint32_t unused, int32_t category,
           float factor);
QF_ROUTINE(0x82424130, void, SoundStopAll, uint8_t stop_music);

}  // namespace qf
