// Fuzz target of the files a stage reads when it starts: its main file (the background layers'
// textures), the language pack (the message window's text bank) and the portrait pack. Each file
// lies in guest memory between guards (fuzz/support/guarded_file.h), as the loader leaves it; the
// stage, built with its constructor, runs its start phase, which binds the layers through the
// real texture loader and opens the message window on the stage type's bank; then the window
// shows three messages over frames with the player pressing on, its portraits bound through the
// texture loader too. A read outside any of the files is a finding.
//
// Input: a flags byte (bit 0: display mode 1), the stage type and the type's bank word (a byte
// each), the layer selection (four 16-bit indexes: layers 1 to 3, placed objects), a portrait
// table of up to four entries {item, character, expression} as a count byte and 4-byte rows,
// three message ids, then the main file and the language pack as runs with a 16-bit length, and
// the portrait pack.
#include <array>
#include <cstdint>
#include <vector>

#include "core/graphics/graphics_object.h"
#include "core/packs/text_lookup.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "fuzz/support/texture_views.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/stage_routine_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;

class StageFilesFuzz : public qf::fuzz::FixtureTarget<qf::test::StageRoutineTest> {
 public:
  void Run(FuzzInput& in) {
    const uint8_t flags = in.U8();
    g().ref<qf::Settings>(qf::GetSettings(g())).displayMode = flags & 1;
    const uint8_t type = in.U8();
    const uint8_t word = in.U8();
    std::array<int16_t, 4> selection;
    for (int16_t& index : selection) index = int16_t(in.U16());
    const uint32_t portraits = in.U8() % 5;
    std::vector<uint32_t> entries;
    for (uint32_t i = 0; i < portraits; ++i) {
      entries.push_back(in.U16());     // item
      entries.push_back(in.U8() % 8);  // character
      entries.push_back(in.U8() % 3);  // expression
    }
    std::array<uint16_t, 3> ids;
    for (uint16_t& id : ids) id = in.U16();
    auto main_bytes = in.Run(0xFFFF);
    auto language_bytes = in.Run(0xFFFF);
    auto portrait_bytes = in.Rest();

    // Every graphics object the stage binds loads its texture for real.
    for (GuestAddr table : {qf::GraphicsObjectQuad::kVTable, qf::GraphicsObjectFixedRect::kVTable,
                            qf::GraphicsObjectBandStrip::kVTable}) {
      qf::fuzz::BindRealTextureLoader(image(), table);
    }
    image().Words(qf::kExpressionCodes, {0xF000, 0xF100, 0xF200});
    ConstructStage();

    const GuestAddr layers = Alloc(sizeof(qf::LayerSelection));
    auto& s = g().ref<qf::LayerSelection>(layers);
    for (int i = 0; i < 3; ++i) s.layers[i] = selection[i];
    s.placedObjects = selection[3];
    answers_[qf::Stage::kSlotGetLayerSelection] = layers;
    answers_[qf::Stage::kSlotGetLayoutValue] = Alloc(16);
    answers_[qf::Stage::kSlotGetSceneColours] = Alloc(sizeof(qf::SceneColourRecord));
    answers_[qf::GamePlayScene::kSlotGetStageType] = type;
    if (type < 66) image().U32(qf::kStageIndexTable + 4 * type, word);
    // The type's portrait table is the game image's; its rows name items of the portrait pack.
    const GuestAddr rows = Alloc(4 * uint32_t(entries.size()) + 4);
    for (size_t i = 0; i < entries.size(); ++i) g().set_u32(rows + 4 * uint32_t(i), entries[i]);
    image().Words(qf::GetStageTypeRecord12(g(), word), {rows, portraits});

    GuardedFile main_file(heap(), base(), main_bytes);
    GuardedFile language(heap(), base(), language_bytes);
    GuardedFile pictures(heap(), base(), portrait_bytes);
    Pack().mainFile = Request(main_file.addr());
    Pack().languagePack = Request(language.addr());
    Pack().secondFile = Request(pictures.addr());

    qf::StateLatchInit(
        g(), rex::AddrOf(rex::AddrOf(stage_, &qf::Stage::scene), &qf::GamePlayScene::phase), 1);
    qf::StateLatchCommit(
        g(), rex::AddrOf(rex::AddrOf(stage_, &qf::Stage::scene), &qf::GamePlayScene::phase));
    (void)qf::Stage::PhaseStart(g(), stage_);

    const GuestAddr window = rex::AddrOf(stage_, &qf::Stage::messageWindow);
    if (g().ref<qf::MessageWindow>(window).textBlock != 0u) {
      for (uint16_t id : ids) qf::MessageWindow::PushMessage(g(), window, id);
      for (int frame = 0; frame < 90; ++frame) {
        Press(window, frame % 3 == 0 ? 0x1000 : 0);
        qf::MessageWindow::Update(g(), window);
      }
    }
    Pack().mainFile = 0;
    Pack().languagePack = 0;
    Pack().secondFile = 0;
  }

 private:
  GuestAddr Request(GuestAddr data) {
    const GuestAddr request = Alloc(sizeof(qf::LoadRequest));
    g().ref<qf::LoadRequest>(request).data = data;
    return request;
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(StageFilesFuzz)
