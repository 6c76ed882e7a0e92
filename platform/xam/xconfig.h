// The console settings the game reads through the system library: its language, its game region
// and its locale. Here the language is the host user's (the locale of the environment), and the
// region and the locale are fixed. Tests fix the language.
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

// The locale number every console here reports. The console derives it from its country setting
// through a table of the game image's system library, which is not known here, so no country is
// taken: the number is 0, a locale the game does not single out (its logo screen's second page
// shows the picture of every locale but 20; every copy here searches for sessions with it).
inline constexpr uint32_t kConsoleLocale = 0;

// The console's language setting.
uint32_t XGetLanguage(Guest g);
uint32_t XGetGameRegion(Guest g);
// The console's locale number (kConsoleLocale); it reads no argument.
uint32_t GetConsoleLocale(Guest g);

// The language code of a POSIX locale name ("de_DE.UTF-8" is German); English for any language
// the console does not offer, for "C" and for an empty name.
uint32_t LanguageFromLocale(std::string_view locale);
// Fixes the language every later XGetLanguage reports; nullopt returns to the environment's.
void SetConsoleLanguage(std::optional<uint32_t> language);
// Fixes the game region every later XGetGameRegion reports; nullopt returns to kGameRegion.
void SetConsoleGameRegion(std::optional<uint32_t> region);

}  // namespace qf::xapi
