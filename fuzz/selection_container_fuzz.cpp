// Fuzz target of the fighter selection's container file (scene 7): its directory of 32-byte
// entries; the fighters' packed graphics, which the loading state queues to the unpack workers
// through the named-buffer cache; the nine further blocks it unpacks at once; the background image
// header; and the arena previews the ready banner unpacks, each bound through the real texture
// loader. The loading state reads the file as the game's whole-file read leaves it, and every blob
// it hands a worker must lie inside the file; for the building state and the previews the file
// then lies in guest memory between guards (fuzz/support/guarded_file.h), so a read past it is a
// finding, and the background's texture views must lie inside it.
//
// Input: a selector byte (bit 0: the fighter graphics are loaded; bit 1: the further blocks are),
// two fighter ids with graphics and their entries, two arena option bytes, then the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/graphics/graphics_object.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "fuzz/support/texture_views.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "tests/core/support/resource_pack_fixture.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace {

using qf::GuestAddr;
using qf::Scene7;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;

class SelectionContainerFuzz : public qf::fuzz::FixtureTarget<qf::test::FrontEndTest> {
 public:
  void Run(FuzzInput& in) {
    const uint8_t selector = in.U8();
    for (uint32_t k = 0; k < 2; ++k) {
      const uint32_t id = in.U8() % qf::kFighterIds;
      const GuestAddr r = qf::kFighterGraphics + 12 * id;
      image().U8(r, (selector & 1) ? 1 : 0);
      image().U32(r + 4, in.U8());
      image().U32(r + 8, Alloc(16));
      image().String(g().u32(r + 8), "fighter" + std::to_string(k));
    }
    for (uint32_t j = 0; j < Scene7::kFurtherBlocks; ++j)
      image().U32(qf::kDirectGraphics + 4 * j, (selector & 2) ? j : 0xFFFFFFF0u);
    const uint8_t arenas[2] = {in.U8(), in.U8()};
    const std::vector<uint8_t> bytes = qf::fuzz::ToVector(in.Rest());
    qf::fuzz::BindRealTextureLoader(image());
    image().String(qf::kSelectionContainerName, "select.bin");
    files().AddFile("select.bin", bytes);

    qf::GameStateView(g()).gameMode = 3;  // one panel
    const GuestAddr scene = Scene7::Create(g());
    if (!scene) return;
    Scene7& s = g().ref<Scene7>(scene);
    s.state.current = Scene7::kLoadAndBuild;
    s.state.changed = 1;
    Scene7::LoadAndBuildState(g(), scene);
    const GuestAddr loaded = s.commonBlock;
    for (uint32_t i = 0; loaded && i < qf::kNamedBufferCount; ++i) {
      const auto& r = g().ref<qf::NamedBufferRecord>(qf::NamedBufferRecordAt(i));
      if (!r.packed) continue;
      const uint64_t end = uint64_t(r.packed) + 8 + g().u32(r.packed + 4);
      if (r.packed < loaded || end > uint64_t(loaded) + bytes.size()) std::abort();
    }
    qf::test::FinishQueuedUnpacks(g());

    // The file between guards from here on.
    GuardedFile file(heap(), base(), bytes);
    if (loaded) qf::FreeMemoryOfKind(g(), loaded, qf::kMemoryKindGpu);
    s.commonBlock = loaded ? file.addr() : 0;
    s.state.changed = 0;
    Scene7::LoadAndBuildState(g(), scene);
    qf::fuzz::CheckObjectInside(g(), rex::AddrOf(scene, &Scene7::quads), file);  // the background
    if (const GuestAddr banner = s.banner) {
      for (uint8_t arena : arenas) {
        g().set_u8(qf::GetArenaOptionByte(g()), arena);
        qf::ReadyBanner::ShowArenaPreview(g(), banner, 0);
      }
    }
    s.commonBlock = 0;  // the guard's, not the scene's to free
    Scene7::DeletingDestructor(g(), scene, 1);
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(SelectionContainerFuzz)
