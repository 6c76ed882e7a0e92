/*
 * Plays music in alternating cue slots, so that an old track can fade out in one while the new
 * track starts in the other. Starting a track turns the active slot's cue into a fade, or destroys
 * it, then moves the active index on and puts a new heap slot there. The frame update steps the
 * fade records, scales each level down from the saved one and destroys the slot when its count
 * runs out. Stopping uses the same fade without changing the active slot.
 */
#include "quillfang_pch.h"

#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/audio/xact3.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

GuestAddr FadeRecord(uint32_t slot) {
  return kMusicFadeRecords + sizeof(TimedCallbackSlot) * slot;
}
GuestAddr CueSlotWord(uint32_t slot) {
  return kMusicCueSlots + 4 * slot;
}
GuestAddr SavedLevel(uint32_t slot) {
  return kMusicSavedLevels + 4 * slot;
}
uint32_t ActiveSlot(Guest g) {
  // The word only ever holds 0 or 1; anything else reads as slot 0.
  return g.u32(kActiveMusicSlot) == 1 ? 1 : 0;
}

void ClearFade(Guest g, uint32_t slot) {
  auto& r = g.ref<TimedCallbackSlot>(FadeRecord(slot));
  r.count = 0;
  r.total = 0;
  r.floor = 0;
}

// Starts a fade-out of `frames` on the slot from the level its cue has now.
void BeginFade(Guest g, uint32_t slot, GuestAddr cue_slot, int32_t frames) {
  TimedCallbackSlot::Start(g, FadeRecord(slot), frames);
  // Copied because the update overwrites the slot's own level on each step; scaling from that one
  // would compound the fade.
  g.set_f32(SavedLevel(slot), g.ref<CueSlot>(cue_slot).level);
}

void DestroyMusicSlot(Guest g, uint32_t slot) {
  // Bit 0 of the flags is set because music slots come from operator new: the cue is destroyed
  // first, then the memory is freed.
  if (GuestAddr s = g.u32(CueSlotWord(slot))) CueSlot::DeletingDestructor(g, s, 1);
  g.set_u32(CueSlotWord(slot), 0);
}

void PauseMusicCategory(Guest g, uint32_t pause) {
  if (!SoundReady(g)) return;
  rex::CallVirtual<int32_t>(g, g.u32(kSoundEngine), xact3::kEnginePause, g.u16(kEngineCategories),
                            pause);
  // Reached only once sound is ready, so a pause asked for earlier leaves no mark.
  g.set_u8(kMusicPaused, pause ? 1 : 0);
}

}  // namespace

uint32_t RequestMusicTrack(Guest g, int32_t track, uint32_t unused) {
  // Asking for the current track does not restart it. StopMusic sets the track to -1, so the same
  // track can be started again after a stop.
  if (g.s32(kCurrentMusicTrack) == track) return 1;
  return PlayMusicTrack(g, track, unused);
}

uint32_t PlayMusicTrack(Guest g, int32_t track, uint32_t unused) {
  g.set_u32(kCurrentMusicTrack, uint32_t(track));
  return StartMusicCue(g, g.u32(kMusicTrackCueNames + 4 * uint32_t(track)));
}

uint32_t StartMusicCue(Guest g, GuestAddr name) {
  if (!SoundReady(g) || !name) return 0;
  GuestAddr bank = g.u32(kSoundBankSlots + 4 * kMusicBankSlot);
  if (!bank) return 0;
  uint16_t index = rex::CallVirtual<uint16_t>(g, bank, xact3::kSoundBankGetCueIndex, name);
  // These lookups come before any slot is changed, so an unknown name leaves the playing track
  // alone.
  if (index == kNoIndex) return 0;

  uint32_t fading = ActiveSlot(g);
  if (GuestAddr s = g.u32(CueSlotWord(fading))) {
    int32_t fade_frames = g.s32(kMusicFadeFrames);
    if (fade_frames > 0) {
      BeginFade(g, fading, s, fade_frames);
    } else {
      // A fade of zero or less would never be stepped: the old track stops at once instead.
      DestroyMusicSlot(g, fading);
      ClearFade(g, fading);
    }
  }
  // The index wraps: with two slots, 0 goes to 1 and 1 goes back to 0.
  uint32_t slot = fading + 1 < kMusicSlotCount ? fading + 1 : 0;
  g.set_u32(kActiveMusicSlot, slot);
  // A length given through SetMusicFadeFrames serves one start; the default applies again
  // afterwards.
  g.set_u32(kMusicFadeFrames, kDefaultMusicFadeFrames);

  // This slot may still hold the track faded out by the previous change. A quick second change
  // cuts that fade short here.
  DestroyMusicSlot(g, slot);
  GuestAddr cue_slot = crt::OperatorNew(g, sizeof(CueSlot));
  if (!cue_slot) {
    rex::AudioLog().error("no memory for a music slot; the track is not played");
    return 0;
  }
  CueSlotInit(g, cue_slot);
  g.set_u32(CueSlotWord(slot), cue_slot);
  rex::CallVirtual<int32_t>(g, bank, xact3::kSoundBankPlay, index, 0u, 0,
                            cue_slot + uint32_t(offsetof(CueSlot, cue)));
  CueSlotBindVariable(g, cue_slot, g.u32(kMusicVariableName));
  g.set_u8(kMusicPaused, 0);
  // A count left from the earlier fade would make the frame update lower the new track and then
  // destroy it.
  ClearFade(g, slot);
  ResumeSoundCategory(g);
  return 1;
}

void StopMusic(Guest g, int32_t fade_frames) {
  if (!SoundReady(g)) return;
  uint32_t slot = ActiveSlot(g);
  g.set_u32(kCurrentMusicTrack, uint32_t(-1));
  // A second stop during a fade begins again from the level reached so far, since the update keeps
  // writing it to the slot.
  ClearFade(g, slot);
  GuestAddr s = g.u32(CueSlotWord(slot));
  if (!s) return;
  // A fade of zero or less stops at once: a negative one would never be stepped, and the cue would
  // play on after the stop.
  if (fade_frames <= 0) {
    DestroyMusicSlot(g, slot);
  } else {
    BeginFade(g, slot, s, fade_frames);
  }
  g.set_u32(kMusicFadeFrames, kDefaultMusicFadeFrames);
}

void SetMusicFadeFrames(Guest g, int32_t frames) {
  g.set_u32(kMusicFadeFrames, uint32_t(frames));
}

void SetMusicLevel(Guest g, float level) {
  if (!SoundReady(g)) return;
  level = ClampSoundLevel(g, level);
  // A track fading out in the other slot is not touched and keeps following its saved level.
  if (GuestAddr s = g.u32(CueSlotWord(ActiveSlot(g)))) CueSlotSetLevel(g, s, level);
}

void PauseSoundCategory(Guest g) {
  PauseMusicCategory(g, 1);
}

void ResumeSoundCategory(Guest g) {
  PauseMusicCategory(g, 0);
}

uint8_t IsMusicPaused(Guest g) {
  return g.u8(kMusicPaused);
}

void SoundFrameUpdate(Guest g) {
  if (!SoundReady(g)) return;
  float top = g.f32(addr::kCoordHigh), bottom = g.f32(addr::kCoordLow);
  for (uint32_t slot = 0; slot < kMusicSlotCount; ++slot) {
    GuestAddr record = FadeRecord(slot);
    auto& r = g.ref<TimedCallbackSlot>(record);
    if (r.count <= 0) continue;
    if (!r.table) {
      // Its initialiser never gave the record its callback table: nothing steps the fade.
      REX_LOG_ONCE(rex::AudioLog(), warn,
                   "the music fade records have no callback table; "
                   "music does not fade");
      continue;
    }
    TimedCallbackSlot::Invoke(g, record);
    GuestAddr s = g.u32(CueSlotWord(slot));
    // The slot can be gone while its record still counts; clearing the record ends the stepping.
    if (!s) {
      ClearFade(g, slot);
      continue;
    }
    // Tested again because the callback just invoked may have used up the count.
    if (r.count <= 0) {
      DestroyMusicSlot(g, slot);
      continue;
    }
    // With 45 of 60 frames left the ratio is 0.75, so a saved level of 0.8 contributes 0.6, and
    // the low constant is weighted by the top minus 0.75.
    float ratio = DivS(float(r.count.get()), float(r.total.get()));
    float y = MulS(SubS(top, ratio), bottom);
    float level = FmaddS(g.f32(SavedLevel(slot)), ratio, y);
    auto& cue_slot = g.ref<CueSlot>(s);
    // A cue without a level variable plays on unchanged until the count ends and the slot is
    // destroyed.
    if (cue_slot.cue && cue_slot.variableIndex != kNoIndex) {
      cue_slot.level = level;
      rex::CallVirtual<int32_t>(g, cue_slot.cue.get(), xact3::kCueSetVariable,
                                cue_slot.variableIndex.get(), CueLevelValue(g, level));
    }
  }
}

int32_t IntTimesConstantK(Guest g, int32_t n) {
  // The number becomes a single first, so magnitudes above 2^24 may be rounded before the
  // multiplication.
  return rex::ppc::ToInt32(MulS(float(n), g.f32(kMusicTrackFactor)));
}

}  // namespace qf
