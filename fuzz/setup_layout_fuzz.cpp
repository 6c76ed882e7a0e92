// Fuzz target of the fighter setup screen's layout file (scenes 5 and 6): its directory of 32-byte
// entries, the panel's own image header (block 1) and the five portraits' (blocks 2 to 6), each
// bound through the real texture loader as a player's panel is built. The file lies in guest
// memory between guards (fuzz/support/guarded_file.h), as the loader leaves it, so a read past it
// is a finding; the texture views made over it must lie inside it too. The panel is drawn and
// destroyed.
//
// Input: a player byte (0 or 1), then the file.
#include <cstdint>
#include <cstring>

#include "core/graphics/graphics_object.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "fuzz/support/texture_views.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_setup/fighter_setup_panel.h"
#include "scenes/fighter_setup/scene5or6.h"
#include "tests/scenes/support/fighter_setup_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;

class SetupLayoutFuzz : public qf::fuzz::FixtureTarget<qf::test::FighterSetupTest> {
 public:
  void Run(FuzzInput& in) {
    const uint32_t player = in.U8() & 1;
    GuardedFile file(heap(), base(), in.Rest());
    qf::fuzz::BindRealTextureLoader(image());
    // The panel reads its owner for the file only.
    const GuestAddr owner = Alloc(sizeof(qf::Scene5Or6));
    std::memset(g().host(owner), 0, sizeof(qf::Scene5Or6));
    g().ref<qf::Scene5Or6>(owner).layoutFile = file.addr();
    const GuestAddr panel = Alloc(sizeof(qf::FighterSetupPanel));
    qf::FighterSetupPanel::Construct(g(), panel, owner, player);
    qf::fuzz::CheckObjectInside(g(), panel, file);
    qf::fuzz::CheckQuadsInside(g(), rex::AddrOf(panel, &qf::FighterSetupPanel::portraits),
                               qf::FighterSetupPanel::kPortraits, file);
    qf::FighterSetupPanel::Draw(g(), panel);
    qf::FighterSetupPanel::Destruct(g(), panel);
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(SetupLayoutFuzz)
