// Fuzz target of sprite data: a sprite pack as a fighter's file loads it whole, or as a block of
// the main pack, bound to a sprite that then plays its animations (steps, restarts, frames and
// cells set directly, palette pages chosen); and a frame-data block of the main pack bound to a
// frame sprite that shows frames by table index and by number. The file lies in guest memory
// between guards (fuzz/support/guarded_file.h), so a read past it is a finding, and every texture
// view made over it must lie inside it.
//
// Input: a flags byte (bit 0: the data is the main pack and the sprite pack its block given next,
// else the data is the sprite pack itself), the block number, the animation and palette page to
// bind, eight operations {kind, 16-bit argument}, then the data.
#include <array>
#include <cstdint>

#include "core/packs/resource_pack.h"
#include "core/sprites/frame_sprite.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_c.h"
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

class SpriteDataFuzz : public qf::fuzz::FixtureTarget<qf::test::SpriteObjectTest> {
 public:
  void Run(FuzzInput& in) {
    const uint8_t flags = in.U8();
    const uint8_t block = in.U8();
    const int16_t animation = int16_t(in.U16());
    const int16_t page = int16_t(in.U16());
    struct Operation {
      uint8_t kind;
      int16_t argument;
    };
    std::array<Operation, 8> operations;
    for (Operation& op : operations) op = {in.U8(), int16_t(in.U16())};
    GuardedFile file(heap(), base(), in.Rest());

    GuestAddr pack = file.addr();
    const bool in_main_pack = flags & 1;
    if (in_main_pack) {
      const GuestAddr record = qf::fuzz::UseAsMainPack(g(), file, Alloc(sizeof(qf::LoadRequest)));
      pack = qf::MainPackBlock(g(), record, block);
    }

    const GuestAddr sprite = Alloc(sizeof(qf::SpriteObjectC));
    qf::SpriteObjectC::Construct(g(), sprite);
    qf::SpriteObjectBindPack(g(), sprite, pack, animation, page);
    Check(sprite, file);
    for (const Operation& op : operations) {
      switch (op.kind % 6) {
        case 0:
          for (int i = 0; i < (op.argument & 63); ++i) {
            qf::SpriteObjectStepAnimation(g(), sprite, 1);
          }
          break;
        case 1:
          qf::SpriteObjectPlayAnimation(g(), sprite, op.argument);
          break;
        case 2:
          qf::SpriteObjectRestartAnimation(g(), sprite, op.argument);
          break;
        case 3:
          qf::SpriteObjectSetFrame(g(), sprite, op.argument);
          break;
        case 4:
          qf::SpriteObjectSetCell(g(), sprite, op.argument);
          break;
        case 5:
          qf::SpriteObjectSelectPage(g(), sprite, op.argument);
          break;
      }
      Check(sprite, file);
    }
    qf::SpriteObjectC::Destruct(g(), sprite);

    if (in_main_pack) {
      // The same block as frame data, shown by table index and by frame number.
      const GuestAddr rect = Alloc(sizeof(qf::FrameSpriteRect));
      qf::FrameSpriteRect::Construct(g(), rect);
      qf::FrameSprite::AttachData(g(), rect, pack);
      for (const Operation& op : operations) {
        if (op.kind & 1) {
          qf::SetFrameFromTable(g(), rect, uint16_t(op.argument));
        } else {
          qf::FrameSprite::SetFrame(g(), rect, op.argument);
        }
        qf::fuzz::CheckViewInside(g(), rex::AddrOf(rect, &qf::FrameSprite::image), file);
        qf::fuzz::CheckViewInside(g(), rex::AddrOf(rect, &qf::FrameSprite::palette), file);
      }
      qf::FrameSprite::Destruct(g(), rect);
      qf::fuzz::DropMainPack(g());
    }
  }

 private:
  void Check(GuestAddr sprite, const GuardedFile& file) {
    qf::fuzz::CheckViewInside(g(), rex::AddrOf(sprite, &qf::SpriteObject::cellTexture), file);
    qf::fuzz::CheckViewInside(g(), rex::AddrOf(sprite, &qf::SpriteObject::paletteTexture), file);
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(SpriteDataFuzz)
