// Fuzz target of the presentation screen's picture files (scene 12): a packed file, read whole and
// unpacked, whose directory of 32-byte entries names the image header of each of the class's
// pictures (by the class's table of block numbers), each bound through the real texture loader.
// The packed file comes through the whole-file read and the unpacker, which must stop at its end;
// the texture views made over the unpacked file must lie inside it.
//
// Input: a class byte (of the five), the class's five block numbers (one byte each), then the
// packed file.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/graphics/graphics_object.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/texture_views.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/presentation/presentation_layer.h"
#include "scenes/presentation/presentation_variants.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;

// The unpacked file, as the views must see it.
struct Unpacked {
  GuestAddr at;
  uint32_t size;
  bool Holds(uint64_t a, uint64_t bytes) const { return at && a >= at && a + bytes <= at + size; }
};

class PresentationImagesFuzz : public qf::fuzz::FixtureTarget<qf::test::FrontEndTest> {
 public:
  void Run(FuzzInput& in) {
    const auto c = qf::PresentationClass(in.U8() % qf::kLayerClasses);
    const qf::PresentationClassRow& row = qf::kPresentationClasses[c];
    for (uint32_t i = 0; i < 5; ++i) {
      const uint8_t block = in.U8();
      if (i < row.pictures) image().U32(row.pictureTable + 4 * i, block);
    }
    files().AddFile("narrow_p.pics", qf::fuzz::ToVector(in.Rest()));
    image().String(0x820891CC, "narrow_");
    image().String(0x820891C4, ".pics");
    image().String(row.fileName, "p");
    qf::fuzz::BindRealTextureLoader(image());
    const GuestAddr layer = Alloc(row.bytes());
    qf::ConstructPresentation(g(), layer, 0, c);
    const GuestAddr block = g().ref<qf::PresentationLayer>(layer).imageBlock;
    const Unpacked file{block, block ? heap().BlockSize(block) : 0};
    qf::fuzz::CheckQuadsInside(g(), layer + qf::kPresentationLayerBaseSize, row.pictures, file);
    qf::DestructPresentation(g(), layer, c);
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(PresentationImagesFuzz)
