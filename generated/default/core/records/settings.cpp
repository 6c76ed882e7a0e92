/*
 * Writes the defaults of the options record and carries its values to where they act: sound levels
 * to the sound categories, the picture option to the graphics state, button choices to the pad
 * bindings. The record holds the small stored values, and the sound, graphics and pad code gets
 * values derived from them. Some routines only store and others also apply, so after a plain store
 * the matching apply routine has to run.
 */
#include "core/records/settings.h"

#include <algorithm>

#include "core/drawing/graphics_init.h"
#include "core/image_constants.h"
#include "core/input/player_slots.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

// Default option bytes as runs {offset, count, value}, in record order.
struct ByteRun {
  uint8_t offset, count, value;
};
// The runs must follow each other without a gap, since CoversExactly checks them against the
// layout: {88, 3, 0} fills 88 to 90, so the next run starts at 91. Bytes 128 to 210 are in neither
// table; SetDefaultSettings writes that stretch by field.
constexpr ByteRun kOptionDefaults[] = {
    {84, 1, 1},  {85, 1, 0},  {86, 1, 22}, {87, 1, 23},  {88, 3, 0},  {91, 1, 100},
    {92, 4, 0},  {96, 1, 1},  {97, 1, 1},  {98, 1, 100}, {99, 3, 0},  {102, 1, 1},
    {103, 1, 2}, {104, 3, 1}, {107, 7, 0}, {114, 1, 1},  {115, 8, 0}, {123, 1, 1},
    {124, 1, 1}, {125, 1, 2}, {126, 1, 2}, {127, 1, 2},
};
constexpr ByteRun kLateOptionDefaults[] = {
    {211, 1, 1}, {212, 1, 1},  {213, 2, 0}, {215, 1, 3},  {216, 1, 2},  {217, 2, 0}, {219, 1, 1},
    {220, 1, 0}, {221, 1, 12}, {222, 4, 0}, {226, 1, 45}, {227, 1, 45}, {228, 1, 0},
};

// Walks the runs with the next expected offset: from 84, {84, 1} moves it to 85. A gap, an
// overlap, an empty run or a wrong end stops the build.
template <size_t N>
constexpr bool CoversExactly(const ByteRun (&runs)[N], uint32_t begin, uint32_t end) {
  uint32_t at = begin;
  for (const ByteRun& r : runs) {
    if (r.offset != at || r.count == 0) return false;
    at += r.count;
  }
  return at == end;
}
static_assert(CoversExactly(kOptionDefaults, 84, offsetof(Settings, soundLevels)));
static_assert(CoversExactly(kLateOptionDefaults, offsetof(Settings, runDifficulty),
                            sizeof(Settings)));

constexpr int8_t kDefaultSoundLevel = 5;
constexpr uint32_t kSoundCategories = 3;

template <size_t N>
void WriteRuns(Guest g, GuestAddr settings, const ByteRun (&runs)[N]) {
  for (const ByteRun& r : runs) {
    for (uint32_t i = 0; i < r.count; ++i) g.set_u8(settings + r.offset + i, r.value);
  }
}

// The sound level of a level byte: the minimum for 0, else (v + 1) steps.
float SoundLevel(Guest g, int32_t v) {
  if (v == 0) return g.f32(addr::kCoordLow);
  return rex::ppc::MulS(float(v + 1), g.f32(kSoundLevelStep));
}

// `choices` is one of the configuration's two choice tables.
template <size_t N>
void ApplyChoices(Guest g, GuestAddr config, uint8_t (ControllerConfig::*choices)[N],
                  GuestAddr actions) {
  const ControllerConfig& c = g.ref<ControllerConfig>(config);
  uint8_t pad = c.pad;
  for (uint32_t i = 0; i < N; ++i) {
    int16_t action = g.s16(actions + 2 * i);
    // The choice byte picks the word: the first default of group A is 2, so action 0 of that group
    // gets the word at kBindingWords + 8. A choice must stay within 0 to 9.
    uint32_t binding = g.u32(kBindingWords + 4 * (c.*choices)[i]);
    SetPadButtonWord(g, pad, uint32_t(int32_t(action)), binding);
  }
}

}  // namespace

// The sound and pad calls act on the running program even when `settings` lies in a save image.
// Button choices and the picture option are only stored here, so bindings and the graphics state
// keep their old values until they are applied.
void SetDefaultSettings(Guest g, GuestAddr settings) {
  auto& s = g.ref<Settings>(settings);
  for (uint32_t k = 0; k < kPlayerSlots; ++k) {
    s.slots[k] = SlotEntry{45, uint8_t(k), uint8_t(k), 0, 0, 0, 0};
  }
  WriteRuns(g, settings, kOptionDefaults);
  float most = g.f32(addr::kCoordHigh);
  for (uint32_t c = 0; c < kSoundCategories; ++c) {
    s.soundLevels[c] = kDefaultSoundLevel;
    SetSoundCategoryLevelA(g, 0, int32_t(c + 1), most);
  }
  for (uint32_t k = 0; k < 4; ++k) {
    ControllerConfig& c = s.controllers[k];
    c.pad = uint8_t(k);
    c.outputFlag = 0;
    std::copy(kDefaultChoicesA.begin(), kDefaultChoicesA.end(), c.choicesA);
    std::copy(kDefaultChoicesB.begin(), kDefaultChoicesB.end(), c.choicesB);
  }
  WriteRuns(g, settings, kLateOptionDefaults);
  for (const ControllerConfig& c : s.controllers) SetPadOutputFlag(g, c.pad, 0);
}

uint32_t Settings::GetDisplayMode(Guest g, GuestAddr settings) {
  return g.ref<Settings>(settings).displayMode;
}

// The cast keeps the stored byte's bits: a stored -1 is answered as 255, without sign extension.
uint32_t Settings::GetByte126(Guest g, GuestAddr settings) {
  return uint8_t(g.ref<Settings>(settings).pictureOption);
}

// Moves x, the scaled option, towards kCoordHigh by the fraction at kFloat82000D98. Option 0 gives
// x = 0 and so just that fraction of kCoordHigh.
float PictureFactor(Guest g, int8_t option) {
  float x = rex::ppc::MulS(float(option), g.f32(kPictureScale));
  float d = rex::ppc::SubS(g.f32(addr::kCoordHigh), x);
  return rex::ppc::RoundSingle(rex::ppc::Fmadd(d, g.f32(addr::kFloat82000D98), x));
}

// Scene::Construct sets the same adjust entry to kCoordHigh, so the factor has to be applied again
// after a scene is built.
void ApplyPictureFactor(Guest g, GuestAddr settings) {
  float factor = PictureFactor(g, g.ref<Settings>(settings).pictureOption);
  g.ref<GraphicsStateBlock>(GetGraphicsState(g)).adjust[3] = factor;
}

// The store comes first because ApplyPictureFactor reads the option back from the record.
void Settings::SetByte126(Guest g, GuestAddr settings, uint8_t value) {
  g.ref<Settings>(settings).pictureOption = int8_t(value);
  ApplyPictureFactor(g, settings);
}

float Settings::GetByte126Factor(Guest g, GuestAddr settings) {
  return PictureFactor(g, g.ref<Settings>(settings).pictureOption);
}

// C is the category number from 1, one more than its index in soundLevels. `level` has to fit a
// signed byte for ApplySoundLevels to give the same sound later.
template <uint32_t C>
void Settings::SetSoundLevel(Guest g, GuestAddr settings, int32_t level) {
  g.ref<Settings>(settings).soundLevels[C - 1] = int8_t(level);
  SetSoundCategoryLevelA(g, 0, int32_t(C), SoundLevel(g, level));
}
// The template's body is visible only in this source file, so callers elsewhere can link to just
// these instances.
template void Settings::SetSoundLevel<1>(Guest, GuestAddr, int32_t);
template void Settings::SetSoundLevel<2>(Guest, GuestAddr, int32_t);
template void Settings::SetSoundLevel<3>(Guest, GuestAddr, int32_t);

void Settings::ResetSoundLevels(Guest g, GuestAddr settings) {
  auto& s = g.ref<Settings>(settings);
  for (auto& level : s.soundLevels) level = kDefaultSoundLevel;
  float most = g.f32(addr::kCoordHigh);
  for (uint32_t c = 1; c <= kSoundCategories; ++c) SetSoundCategoryLevelA(g, 0, int32_t(c), most);
}

// Sends the stored bytes out again without changing them, for a record that was filled by other
// means than SetSoundLevel.
void Settings::ApplySoundLevels(Guest g, GuestAddr settings) {
  auto& s = g.ref<Settings>(settings);
  for (uint32_t c = 0; c < kSoundCategories; ++c) {
    SetSoundCategoryLevelA(g, 0, int32_t(c + 1), SoundLevel(g, s.soundLevels[c]));
  }
}

void ControllerConfig::SetOutputFlag(Guest g, GuestAddr config, uint8_t flag) {
  auto& c = g.ref<ControllerConfig>(config);
  c.outputFlag = flag;
  SetPadOutputFlag(g, c.pad, flag);
}

void SetDefaultChoicesA(Guest g, GuestAddr config) {
  auto& c = g.ref<ControllerConfig>(config);
  std::copy(kDefaultChoicesA.begin(), kDefaultChoicesA.end(), c.choicesA);
}

void SetDefaultChoicesB(Guest g, GuestAddr config) {
  auto& c = g.ref<ControllerConfig>(config);
  std::copy(kDefaultChoicesB.begin(), kDefaultChoicesB.end(), c.choicesB);
}

void ApplyButtonConfig(Guest g, GuestAddr config) {
  ApplyChoices(g, config, &ControllerConfig::choicesB, kGroupBActions);
}

// The table's size sets the loop count, so choicesA must go with the eight-entry action table and
// choicesB with the ten-entry one.
void ApplyButtonConfigGroupA(Guest g, GuestAddr config) {
  ApplyChoices(g, config, &ControllerConfig::choicesA, kGroupAActions);
}

// Bits are tried from 12 upwards: 0x6000 has bits 13 and 14 and gives 1. Since 0 also stands for
// bit 12, a caller that must tell the two apart tests the mask first.
uint32_t ButtonBitToChoice(Guest, uint32_t buttons) {
  for (uint32_t i = 0; i < ControllerConfig::kChoices; ++i) {
    if (buttons & (1u << (12 + i))) return i;
  }
  return 0;
}

}  // namespace qf
