// Fuzz target of the main pack's blocks as the display objects bind them: each block a byte of
// the input names is given to a graphics object as an image header (the display objects' binding)
// and as a texture file (the objects that load a texture from a block: stage items, option-page
// pictures), and drawn. The pack lies in guest memory between guards
// (fuzz/support/guarded_file.h), so a read past it is a finding; the texture views made over it
// must lie inside it too.
//
// Input: six block numbers (one byte each, numbers past the directory included), then the main
// pack.
#include <array>
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/packs/resource_pack.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "fuzz/support/main_pack.h"
#include "fuzz/support/texture_views.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/sprite_object_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;

class DisplayBlocksFuzz : public qf::fuzz::FixtureTarget<qf::test::SpriteObjectTest> {
 public:
  void Run(FuzzInput& in) {
    std::array<uint8_t, 6> blocks;
    for (uint8_t& b : blocks) b = in.U8();
    GuardedFile pack(heap(), base(), in.Rest());
    const GuestAddr record = qf::fuzz::UseAsMainPack(g(), pack, Alloc(sizeof(qf::LoadRequest)));
    for (uint8_t n : blocks) {
      const GuestAddr block = qf::MainPackBlock(g(), record, n);
      const GuestAddr quad = Alloc(sizeof(qf::GraphicsObjectQuad));
      qf::GraphicsObjectQuad::Construct(g(), quad);
      qf::GraphicsObjectCreateTextures(g(), quad, block);
      qf::fuzz::CheckObjectInside(g(), quad, pack);
      qf::GraphicsObjectQuad::UpdateVertices(g(), quad);
      qf::GraphicsObjectQuad::Draw(g(), quad);
      qf::GraphicsObject::CreateTexturesFromImageFile(g(), quad, block);
      qf::fuzz::CheckViewInside(g(), rex::AddrOf(quad, &qf::GraphicsObject::texture), pack);
      qf::GraphicsObject::Destruct(g(), quad);
    }
    qf::fuzz::DropMainPack(g());
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(DisplayBlocksFuzz)
