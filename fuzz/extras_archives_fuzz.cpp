// Fuzz target of the extras screen's archives (scene 13): the gallery archive, loaded whole, whose
// records 1 to 150 are packed pictures, five to an entry; and the kind viewer's archive, from the
// asynchronous loader, whose record k + 1 is kind k's packed picture and record k + 46 its sprite
// data. The archive lies in guest memory between guards (fuzz/support/guarded_file.h), as its
// loader leaves it (the viewer's in a buffer of whole sectors), so a read past it is a finding;
// the screen enters the gallery or the viewer, unpacks and binds what it shows through the real
// texture loader, draws it and leaves.
//
// Input: a selector byte (bit 0: the viewer, else the gallery), the kind or entry byte, then the
// archive.
#include <cstdint>

#include "core/files/memory_kinds.h"
#include "core/graphics/graphics_object.h"
#include "core/records/player_setup.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "fuzz/support/texture_views.h"
#include "scenes/extras/scene13.h"
#include "tests/scenes/support/extras_fixture.h"

namespace {

using qf::GuestAddr;
using qf::Scene13;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;

class ExtrasArchivesFuzz : public qf::fuzz::FixtureTarget<qf::test::Extras> {
 public:
  void Run(FuzzInput& in) {
    const bool viewer = in.Flag();
    const uint8_t chosen = in.U8();
    GuardedFile archive(heap(), base(), in.Rest(),
                        viewer ? GuardedFile::Block::kSectors : GuardedFile::Block::kFileSize);
    qf::fuzz::BindRealTextureLoader(image());
    const GuestAddr scene = NewScene();
    if (!scene) return;
    Scene13& s = S(scene);
    // The archive in place of the one the screen loaded (which goes back to the heap).
    const GuestAddr loaded = viewer ? GuestAddr(s.viewerArchive) : GuestAddr(s.galleryArchive);
    if (loaded) qf::FreeMemoryOfKind(g(), loaded, qf::kMemoryKindGpu);
    (viewer ? s.viewerArchive : s.galleryArchive) = archive.addr();
    if (viewer) {
      Record().extrasKind = chosen % 45;
    } else {
      Record().extrasEntry = chosen % 30;
    }
    s.state.current = Scene13::kTopMenu;
    s.state.pending = viewer ? Scene13::kKindViewer : Scene13::kGallery;
    Scene13::RunState(g(), scene);
    Scene13::Draw(g(), scene);
    Scene13::RunState(g(), scene);
    // The archive is the guard's: the screen must not free it.
    if (!viewer) S(scene).galleryArchive = 0;
    S(scene).viewerArchive = 0;
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(ExtrasArchivesFuzz)
