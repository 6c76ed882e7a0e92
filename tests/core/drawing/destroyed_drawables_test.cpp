// Drawables of every base class destroyed between their registration and the dispatch: each is
// built in a heap block, registered between two others of its layer, destroyed through its class's
// destructor (the block freed), and the block is handed out again at once to an object that never
// registers. The dispatch draws the other two and reaches neither the destroyed object nor the new
// one.
#include <gmock/gmock.h>

#include <functional>

#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "core/movie/movie_player.h"
#include "core/sprites/frame_sprite.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "core/text/text_object.h"
#include "platform/crt/crt.h"
#include "tests/core/support/sprite_fixture.h"

namespace qf::test {
namespace {

using rex::Guest;
using rex::GuestAddr;
using ::testing::ElementsAre;

class DestroyedDrawables : public SpriteTest {};

TEST_F(DestroyedDrawables, NoBaseClassLeavesADestroyedObjectInTheLists) {
  using Step = std::function<void(Guest, GuestAddr)>;
  auto then_delete = [](void (*destruct)(Guest, GuestAddr)) {
    return [destruct](Guest g, GuestAddr o) {
      destruct(g, o);
      crt::OperatorDelete(g, o);
    };
  };
  struct Base {
    const char* name;
    uint32_t size;
    Step construct, destroy;
  };
  const Base bases[] = {
      {"SpriteObjectA", sizeof(SpriteObjectA),
       [](Guest g, GuestAddr o) { SpriteObject::Construct(g, o); },
       [](Guest g, GuestAddr o) { SpriteObjectA::DeletingDestructor(g, o, 1); }},
      {"QuadSpriteA", sizeof(QuadSpriteA),
       [](Guest g, GuestAddr o) { QuadSpriteA::Construct(g, o); },
       [](Guest g, GuestAddr o) { QuadSprite::DeletingDestructor(g, o, 1); }},
      {"FrameSpriteRect", sizeof(FrameSpriteRect),
       [](Guest g, GuestAddr o) { FrameSpriteRect::Construct(g, o); },
       [](Guest g, GuestAddr o) { FrameSprite::DeletingDestructor(g, o, 1); }},
      {"FrameSpriteStrip", sizeof(FrameSpriteStrip),
       [](Guest g, GuestAddr o) { FrameSpriteStrip::Construct(g, o); },
       [](Guest g, GuestAddr o) { FrameSpriteStrip::DeletingDestructor(g, o, 1); }},
      {"GraphicsObjectQuad", sizeof(GraphicsObjectQuad),
       [](Guest g, GuestAddr o) { GraphicsObjectQuad::Construct(g, o); },
       [](Guest g, GuestAddr o) { GraphicsObject::DeletingDestructor(g, o, 1); }},
      {"GraphicsObjectBandStrip", sizeof(GraphicsObjectBandStrip),
       [](Guest g, GuestAddr o) { GraphicsObjectBandStrip::Construct(g, o); },
       [](Guest g, GuestAddr o) { GraphicsObjectBandStrip::DeletingDestructor(g, o, 1); }},
      {"TextObject", sizeof(TextObject), [](Guest g, GuestAddr o) { TextObjectConstruct(g, o); },
       then_delete(&TextObjectDestruct)},
      {"MovieRecord", sizeof(MovieRecord), [](Guest g, GuestAddr o) { MovieRecordInit(g, o); },
       [](Guest g, GuestAddr o) { MovieRecordDelete(g, o, 1); }},
  };
  std::vector<GuestAddr> drawn;
  GuestAddr recording = MakeTable({{0, [&](Guest g) { drawn.push_back(g.ctx.r3.u32); }}});
  for (const Base& b : bases) {
    SCOPED_TRACE(b.name);
    drawn.clear();
    GuestAddr o = crt::OperatorNew(g(), b.size);
    ASSERT_NE(o, 0u);
    b.construct(g(), o);
    const uint32_t layer = g().ref<Drawable>(o).layer;
    GuestAddr before = MakeDrawable(recording, layer), after = MakeDrawable(recording, layer);
    RegisterDrawable(g(), before);
    RegisterDrawable(g(), o);
    RegisterDrawable(g(), after);
    b.destroy(g(), o);
    ASSERT_EQ(heap().BlockSize(o), 0u);
    GuestAddr reused = crt::OperatorNew(g(), b.size);
    ASSERT_EQ(reused, o);
    image().Words(reused, {recording, layer, 0});
    DrawDispatch(g());
    EXPECT_THAT(drawn, ElementsAre(before, after));
    crt::OperatorDelete(g(), reused);
  }
}

}  // namespace
}  // namespace qf::test
