// Fuzz target of the logo file the logo screen reads: its directory of 32-byte entries and the
// packed pictures its three pages take by the console's region and locale. The file lies in guest
// memory between guards (fuzz/support/guarded_file.h), as the loader leaves it, so a read past it
// is a finding; each picture is unpacked and bound through the real texture loader, and the scene
// is drawn and destroyed.
//
// Input: a region byte (0: 255, 1: 257, else another region), a locale byte, then the file.
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "fuzz/support/texture_views.h"
#include "scenes/main_menu/logo_screen.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;

class LogoFileFuzz : public qf::fuzz::FixtureTarget<qf::test::FrontEndTest> {
 public:
  void Run(FuzzInput& in) {
    const uint8_t region_choice = in.U8();
    const uint32_t region = region_choice == 0 ? 255 : region_choice == 1 ? 257 : region_choice;
    const uint32_t locale = in.U8();
    GuardedFile file(heap(), base(), in.Rest());
    qf::fuzz::BindRealTextureLoader(image());
    qf::xapi::SetConsoleGameRegion(region);
    const GuestAddr scene = qf::Scene2::Create(g());  // no logo file among the game's files
    if (!scene) return;
    if (file.addr()) qf::Scene2::BindPages(g(), scene, file.addr(), file.size(), region, locale);
    for (uint32_t page = 0; page < qf::Scene2::kPages; ++page) {
      g().ref<qf::Scene2>(scene).page = int32_t(page);
      qf::Scene2::Draw(g(), scene);
    }
    qf::Scene2::DeletingDestructor(g(), scene, 1);
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(LogoFileFuzz)
