// Fuzz target of the fighter choice screen's pictures file (scene 4): its directory of 32-byte
// entries and the five image headers a player's panel binds from it, each through the real
// texture loader. The file lies in guest memory between guards (fuzz/support/guarded_file.h), as
// the loader leaves it, so a read past it is a finding; the texture views made over it must lie
// inside it too. The panel is drawn and destroyed.
//
// Input: a player byte (0 or 1), then the file.
#include <cstdint>
#include <cstring>

#include "core/graphics/graphics_object.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "fuzz/support/texture_views.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_select/fighter_choice.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;

class ChoicePicturesFuzz : public qf::fuzz::FixtureTarget<qf::test::FrontEndTest> {
 public:
  void Run(FuzzInput& in) {
    const int32_t player = in.U8() & 1;
    GuardedFile file(heap(), base(), in.Rest());
    qf::fuzz::BindRealTextureLoader(image());
    // The panel reads the scene for its file only.
    const GuestAddr scene = Alloc(sizeof(qf::Scene4));
    std::memset(g().host(scene), 0, sizeof(qf::Scene4));
    g().ref<qf::Scene4>(scene).picturesFile = file.addr();
    const GuestAddr panel = Alloc(sizeof(qf::ChoicePanel));
    qf::ChoicePanel::Construct(g(), panel, scene, player);
    qf::fuzz::CheckQuadsInside(g(), rex::AddrOf(panel, &qf::ChoicePanel::pictures),
                               qf::ChoicePanel::kPictures, file);
    qf::ChoicePanel::Draw(g(), panel);
    qf::ChoicePanel::Destruct(g(), panel);
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(ChoicePicturesFuzz)
