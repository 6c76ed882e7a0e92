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

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// --- Start-up and the sound thread --------------------------------------------------------------
void SoundInit(Guest g);
// Copies the configuration record into the globals once (mode 1 only): 1, else 0.
uint32_t LoadSoundConfig(Guest g, GuestAddr config);
void StartSoundLoading(Guest g);
uint32_t IsSoundReady(Guest g);
// The thread body. Runs for the life of the process once the engine is up; returns only when the
// sound cannot start (logged) or the runtime ends its threads.
uint32_t SoundThread(Guest g, uint32_t parameter);
// Loads folder + name (a stl::String) into memory of kind 2 and stores it at kSoundDataFile.
void LoadSoundDataFile(Guest g, GuestAddr name);
// Creates the engine and initialises it with the global settings in `record`.
void SoundEngineCreate(Guest g, int32_t record);
// A sound bank from `record`, stored in bank slot `slot` and answered (0 when it failed).
GuestAddr CreateSoundBankFromRecord(Guest g, int32_t record, uint32_t slot);
void CreateInMemoryWaveBankFromRecord(Guest g, int32_t record);
// Opens folder + name (a stl::String) and creates a streaming wave bank on it.
void OpenStreamingWaveBank(Guest g, GuestAddr name);
// The engine's notification callback: sets the event named by the record's context word (+5).
void SoundNotificationCallback(Guest g, GuestAddr notification);
void SeedJitterRandomFromTime(Guest g);
void SoundEmptyFunctionA(Guest g);
void SoundEmptyFunctionB(Guest g);

// The bytes of record `record` of the loaded sound data file, when the file has them. A record
// outside the file (its descriptor or its data past the end) is refused with one log line.
bool SoundDataRecord(Guest g, int32_t record, GuestAddr* data, uint32_t* size);

// --- Music
// ------------------------------------------------------------------------------------------
uint32_t RequestMusicTrack(Guest g, int32_t track, uint32_t unused);
uint32_t PlayMusicTrack(Guest g, int32_t track, uint32_t unused);
uint32_t StartMusicCue(Guest g, GuestAddr name);
void StopMusic(Guest g, int32_t fade_frames);
void SetMusicFadeFrames(Guest g, int32_t frames);
void SetMusicLevel(Guest g, float level);
void PauseSoundCategory(Guest g);
void ResumeSoundCategory(Guest g);
uint8_t IsMusicPaused(Guest g);
void SoundFrameUpdate(Guest g);
int32_t IntTimesConstantK(Guest g, int32_t n);

// --- Categories ---------------------------------------------------------------------------------
float GetSoundCategoryLevel(Guest g, int32_t category);
void SetSoundCategoryLevelA(Guest g, uint32_t unused, int32_t category, float level);
void SetSoundCategory2Level(Guest g, float level);
void SetSoundCategoryLevelB(Guest g, uint32_t unused, int32_t category, float factor);
void SoundStopAll(Guest g, uint8_t stop_music);

}  // namespace qf
