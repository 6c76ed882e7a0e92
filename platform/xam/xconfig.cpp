/*
 * Answers the game's queries for language, region and locale number. A fixed language wins;
 * otherwise each query reads the environment again and maps the locale name to a code. Both
 * overrides are atomics, so setters and queries share them without a lock.
 */
#include "platform/xam/xconfig.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "rex/log_once.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf::xapi {
namespace {

// 0 when no language is fixed.
std::atomic<uint32_t> g_fixed_language{0};
// The region XGetGameRegion reports; tests fix others.
std::atomic<uint32_t> g_fixed_region{kGameRegion};

// The first locale variable that is set decides, as for the host's own messages.
std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so the next one is tried.
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

uint32_t LanguageFromLocale(std::string_view locale) {
  struct Entry {
    std::string_view prefix;
    uint32_t language;
  };
  static constexpr Entry kLanguages[] = {
      {"en", kLanguageEnglish}, {"ja", kLanguageJapanese}, {"de", kLanguageGerman},
      {"fr", kLanguageFrench},  {"es", kLanguageSpanish},  {"it", kLanguageItalian},
      {"ko", kLanguageKorean},
  };
  // With no separator the whole name is the code: "de_DE.UTF-8" gives "de", while "C" stays "C",
  // matches no entry and falls through to English.
  std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  for (const auto& e : kLanguages) {
    if (code == e.prefix) return e.language;
  }
  return kLanguageEnglish;
}

void SetConsoleLanguage(std::optional<uint32_t> language) {
  // Passing 0 acts like nullopt, since 0 marks no fixed language.
  g_fixed_language.store(language.value_or(0));
}

uint32_t XGetLanguage(Guest g) {
  if (uint32_t fixed = g_fixed_language.load()) return fixed;
  std::string locale = EnvironmentLocale();
  uint32_t language = LanguageFromLocale(locale);
  REX_LOG_ONCE(rex::SystemLog(), info, "console language {} (from the locale \"{}\")", language,
               rex::ShortenForLog(locale));
  return language;
}

void SetConsoleGameRegion(std::optional<uint32_t> region) {
  // Unlike the language, a region of 0 is kept and reported as it is.
  g_fixed_region.store(region.value_or(kGameRegion));
}

uint32_t XGetGameRegion(Guest g) {
  return g_fixed_region.load();
}

uint32_t GetConsoleLocale(Guest g) {
  REX_LOG_ONCE(rex::SystemLog(), info, "console locale {} (no country table is known here)",
               kConsoleLocale);
  return kConsoleLocale;
}

}  // namespace qf::xapi
