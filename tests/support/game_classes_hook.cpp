// Linked into every test program of the translated game: the fixture runs the game's class pass.
#include "game_classes.h"
#include "tests/support/guest_fixture.h"

namespace {
const bool kHooked =
    (qf::test::GuestTest::SetClassPass([](uint8_t* base) { qf::BindGameClasses(base); }), true);
}  // namespace
