/*
 * Gives text tests a known start and end: both function tables go into the runtime by guest
 * address, and audio and movie state is reset before and after each test so that nothing carries
 * over.
 */
#include "tests/core/support/text_fixture.h"

#include "core/main_loop/frame_profiler.h"
#include "core/system/platform_services.h"
#include "game_functions.h"
#include "platform/audio/xaudio2.h"
#include "platform/movie/movie_library.h"
#include "platform/platform_functions.h"

namespace qf::test {

TextTest::TextTest() {
  for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  xaudio2::Reset();
  movie::Reset();
}

TextTest::~TextTest() {
  SetProfilerCounter(nullptr);
  SetTickCountSource(nullptr);
  xaudio2::Reset();
  movie::Reset();
}

uint32_t TextTest::Wide(std::u16string_view s) {
  // Two bytes a unit and two for the terminator: a text of 2 units takes 6 bytes.
  uint32_t a = Alloc(uint32_t(2 * (s.size() + 1)));
  image().WideString(a, s);
  return a;
}

uint32_t TextTest::Narrow(std::string_view s) {
  uint32_t a = Alloc(uint32_t(s.size() + 1));
  image().String(a, s);
  return a;
}

}  // namespace qf::test
