// The movie front end over the scripted platform player: placement, stop and release, destruction.
#include "core/image_constants.h"
#include "core/movie/movie_player.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/movie/movie_library.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

// Each test starts from a 1280 by 720 screen centred on (640, 360) and a freshly initialised
// record. The record has no player until Open runs, so the closed state can be tested too.
class Movie : public TextTest {
 protected:
  Movie() {
    image().F32(addr::kScreenCentreX, 640.0f);
    image().F32(addr::kScreenCentreY, 360.0f);
    image().F32(addr::kScreenHeight, 720.0f);
    image().F32(addr::kMovieDefaultWidth, 1280.0f);
    image().F32(addr::kHalf, 0.5f);
    record_ = Alloc(sizeof(MovieRecord));
    MovieRecordInit(g(), record_);
  }
  // Opens a scripted player on the record, as a successful start would.
  void Open(movie::Script script) {
    // Forced on here, so a test names only the script fields it varies, and Open({}) still gives a
    // player that starts.
    script.playable = true;
    movie::SetScript(std::move(script));
    uint32_t params = Alloc(movie::kParamsSize);
    // The new player goes into the record's word at offset 12, where the movie functions then find
    // it.
    ASSERT_EQ(movie::CreateMoviePlayer(g(), 0, 0, params, record_ + 12), 0);
  }
  MovieRecord& R() { return g().ref<MovieRecord>(record_); }
  // Five floats per vertex, so element 5 * n + k is field k of vertex n: 5 is the second vertex's
  // x, 11 the third's y and 16 the fourth's y.
  std::vector<float> Quad() {
    std::vector<float> q;
    for (const auto& v : R().vertices) q.insert(q.end(), {v.x, v.y, v.z, v.u, v.v});
    return q;
  }
  uint32_t record_ = 0;
};

TEST_F(Movie, InitLeavesAClosedRecordOnLayerTwelve) {
  EXPECT_EQ(R().vtable.get(), MovieRecord::kVTable);
  EXPECT_EQ(R().layer.get(), 12u);
  EXPECT_EQ(R().sortKey.get(), 0);
  EXPECT_EQ(MovieIsClosed(g(), record_), 1u);
  EXPECT_EQ(stl::String::Capacity(g(), record_ + kMoviePathOffset), 15u);
  EXPECT_EQ(MovieGetFitFlag(g(), record_), 0u);
}

TEST_F(Movie, NativeSizeThenFittedThenBackByTheFitToggle) {
  Open({.width = 640, .height = 360});
  MovieSetPictureQuad(g(), record_, 0);
  // The picture is centred at its own size: x runs over 640 ± 320 and y over 360 ± 180. The
  // corners go top left, top right, bottom left, bottom right.
  const std::vector<float> native = {320, 180, 0.5f, 0, 0, 960, 180, 0.5f, 1, 0,
                                     320, 540, 0.5f, 0, 1, 960, 540, 0.5f, 1, 1};
  EXPECT_EQ(Quad(), native);
  EXPECT_EQ(movie::Recorded().last_quad, native) << "the player got the same quad";
  EXPECT_EQ(MovieGetFitFlag(g(), record_), 0u);

  MovieSetPictureQuad(g(), record_, !MovieGetFitFlag(g(), record_));
  // Fitting fills the screen's height and keeps the picture's shape: 720 * 640 / 360 is about
  // 1280, so the left edge lands near 0. The division rounds, hence the float comparison for x
  // only.
  float w = 720.0f * (640.0f / 360.0f);
  EXPECT_FLOAT_EQ(Quad()[0], 640 - w / 2);
  EXPECT_EQ(Quad()[1], 0.0f);
  EXPECT_EQ(Quad()[16], 720.0f);
  EXPECT_EQ(MovieGetFitFlag(g(), record_), 1u);

  MovieSetPictureQuad(g(), record_, !MovieGetFitFlag(g(), record_));
  EXPECT_EQ(Quad(), native);
}

TEST_F(Movie, AFailedSizeQueryKeepsTheDefaultSize) {
  Open({.size_known = false});
  // With no size from the player, the fitted quad still covers the whole screen, x from 0 to 1280
  // and y down to 720.
  MovieSetPictureQuad(g(), record_, 1);
  EXPECT_EQ(Quad()[0], 0.0f);
  EXPECT_EQ(Quad()[5], 1280.0f);
  EXPECT_EQ(Quad()[11], 720.0f);
}

TEST_F(Movie, PlacementWithoutAPlayerDoesNothing) {
  MovieSetPictureQuad(g(), record_, 1);
  // A fit was asked for, yet the flag stays 0: without a player the call must not even record the
  // request.
  EXPECT_EQ(MovieGetFitFlag(g(), record_), 0u);
  EXPECT_TRUE(movie::Recorded().calls.empty());
}

TEST_F(Movie, StopOnAClosedRecordMakesNoCallsAndStopReleasesAnOpenOne) {
  MovieStop(g(), record_);
  EXPECT_TRUE(movie::Recorded().calls.empty());
  EXPECT_EQ(movie::Recorded().restores, 0);

  Open({});
  // Open only creates the player, so the override is taken by hand; the last check then shows that
  // stopping gives the music back.
  movie::BackgroundMusicOverride(g());
  MovieStop(g(), record_);
  EXPECT_EQ(movie::Recorded().calls, (std::vector<std::string>{"create ", "stop", "release"}));
  EXPECT_EQ(MovieIsClosed(g(), record_), 1u);
  EXPECT_FALSE(movie::Recorded().music_overridden);
}

TEST_F(Movie, DestroyStopsAndFreesALongPath) {
  uint32_t live = heap().live_blocks();
  uint32_t path = record_ + kMoviePathOffset;
  // 22 characters exceed the 15 that fit inside the string, so the path needs a heap block of its
  // own.
  stl::String::Assign(g(), path, Narrow("game:\\movies\\intro.wmv"), 22);
  EXPECT_EQ(heap().live_blocks(), live + 2);  // the name and the path's heap block
  Open({});
  // Cleared so that the check below can pass only if destruction writes the vtable back.
  R().vtable = 0u;
  // Flag 0 destroys the contents but keeps the record's memory, which is why its fields can still
  // be read afterwards.
  MovieRecordDelete(g(), record_, 0);
  EXPECT_EQ(R().vtable.get(), MovieRecord::kVTable);
  EXPECT_EQ(MovieIsClosed(g(), record_), 1u);
  EXPECT_EQ(stl::String::Length(g(), path), 0u);
  EXPECT_EQ(stl::String::Capacity(g(), path), 15u);
  EXPECT_EQ(movie::Recorded().calls.back(), "release");

  // A short path needs no freeing; flag bit 0 frees the record itself.
  stl::String::Assign(g(), path, Narrow("a.wmv"), 5);
  // Counted after the assignment, so the block for the short name is already included and the
  // record's own block is the one difference.
  uint32_t before = heap().live_blocks();
  MovieRecordDelete(g(), record_, 1);
  EXPECT_EQ(heap().live_blocks(), before - 1);
}

}  // namespace
}  // namespace qf::test
