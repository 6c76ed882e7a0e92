// The console settings the game reads through the system library: its language and its game
// region. Here the language is the host user's (the locale of the environment), and the region is
// one fixed region. Tests fix the language.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rex/ppc/guest.h"

namespace qf::xapi {

using rex::Guest;

// The console's language codes.
inline constexpr uint32_t kLanguageEnglish = 1;
inline constexpr uint32_t kLanguageJapanese = 2;
inline constexpr uint32_t kLanguageGerman = 3;
inline constexpr uint32_t kLanguageFrench = 4;
inline constexpr uint32_t kLanguageSpanish = 5;
inline constexpr uint32_t kLanguageItalian = 6;
inline constexpr uint32_t kLanguageKorean = 7;

// The game region every console here reports (all of North America).
inline constexpr uint32_t kGameRegion = 0x00FF;

// The console's language setting.
uint32_t XGetLanguage(Guest g);
uint32_t XGetGameRegion(Guest g);

// The language code of a POSIX locale name ("de_DE.UTF-8" is German); English for any language
// the console does not offer, for "C" and for an empty name.
uint32_t LanguageFromLocale(std::string_view locale);
// Fixes the language every later XGetLanguage reports; nullopt returns to the environment's.
void SetConsoleLanguage(std::optional<uint32_t> language);
// Fixes the game region every later XGetGameRegion reports; nullopt returns to kGameRegion.
void SetConsoleGameRegion(std::optional<uint32_t> region);

}  // namespace qf::xapi
