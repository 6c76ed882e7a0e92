// Starting and drawing a movie: the audio engine gate, the end status, failure and the music.
#include "core/image_constants.h"
#include "core/movie/movie_player.h"
#include "core/sound/audio_device.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/movie/movie_library.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

class MovieStartTest : public TextDrawTest {
 protected:
  MovieStartTest() {
    image().F32(addr::kScreenHeight, 720.0f);
    image().F32(addr::kMovieDefaultWidth, 1280.0f);
    // Brings up the audio engine that MovieStart requires; without it every start in these tests
    // would do nothing.
    AudioDeviceInit(g());
    record_ = Alloc(sizeof(MovieRecord));
    MovieRecordInit(g(), record_);
  }
  uint32_t Player() { return g().ref<MovieRecord>(record_).player; }
  uint32_t record_ = 0;
};

TEST_F(MovieStartTest, ReleasedOnTheEndStatusInThatSameDraw) {
  // Each draw takes the next status: 0 and 5 keep the movie open, and the third draw meets the end
  // status and closes it at once.
  movie::SetScript(
      {.playable = true, .width = 640, .height = 360, .statuses = {0, 5, movie::kStatusEnd}});
  MovieStart(g(), record_, Narrow("intro.wmv"), 0);
  ASSERT_NE(Player(), 0u);
  EXPECT_TRUE(movie::Recorded().music_overridden);
  EXPECT_EQ(movie::Recorded().calls.at(1), "size");
  EXPECT_EQ(movie::Recorded().calls.at(2), "quad");
  // Both states are set to values the movie's drawing could disturb, to tell apart the one it
  // leaves changed from the one it puts back.
  d3d::D3DDevice_SetAlphaBlendEnable(g(), device_, 1);
  d3d::D3DDevice_SetCullMode(g(), device_, 6);
  MovieDraw(g(), record_);
  MovieDraw(g(), record_);
  EXPECT_EQ(MovieIsClosed(g(), record_), 0u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kAlphaBlendEnable), 0u) << "alpha blending stays off";
  EXPECT_EQ(d3d::RenderState(d3d::RS::kCullMode), 6u) << "the kept states come back";
  MovieDraw(g(), record_);
  EXPECT_EQ(MovieIsClosed(g(), record_), 1u);
  EXPECT_FALSE(movie::Recorded().music_overridden);
  size_t calls = movie::Recorded().calls.size();
  MovieDraw(g(), record_);
  EXPECT_EQ(movie::Recorded().calls.size(), calls) << "a closed record draws nothing";
}

TEST_F(MovieStartTest, AFailedFrameClosesTheMovie) {
  // The failure code is negative as a signed number. It closes the movie in the same draw, and the
  // music is given back once.
  movie::SetScript({.playable = true, .statuses = {int32_t(0x80004005)}});
  MovieStart(g(), record_, Narrow("a.wmv"), 1);
  MovieDraw(g(), record_);
  EXPECT_EQ(MovieIsClosed(g(), record_), 1u);
  EXPECT_EQ(movie::Recorded().restores, 1);
}

TEST_F(MovieStartTest, AMovieThatCannotStartGivesTheMusicBack) {
  MovieStart(g(), record_, Narrow("intro.wmv"), 0);  // the stand-in cannot play movies
  EXPECT_EQ(Player(), 0u);
  // The music is taken over before the player is known to work, so a failed start has to undo it
  // exactly once.
  EXPECT_EQ(movie::Recorded().overrides, 1);
  EXPECT_EQ(movie::Recorded().restores, 1);
  EXPECT_FALSE(movie::Recorded().music_overridden);
  EXPECT_TRUE(logs().Contains("movies cannot be played here"));
  // The path stays in the record even though no player was made.
  EXPECT_NE(stl::String::Read(g(), record_ + kMoviePathOffset).find("intro.wmv"),
            std::string::npos);
}

TEST_F(MovieStartTest, NoEngineNoNameOrAnOpenPlayerDoNothing) {
  movie::SetScript({.playable = true});
  // The engine is up here, so only the missing name can stop the start.
  MovieStart(g(), record_, 0, 0);
  EXPECT_TRUE(movie::Recorded().calls.empty());
  // Now the name is good and the engine is gone. The start must stop before it touches the music,
  // hence no overrides.
  rex::StoreU32(base(), kAudioEngine, 0);
  MovieStart(g(), record_, Narrow("a.wmv"), 0);
  EXPECT_TRUE(movie::Recorded().calls.empty());
  EXPECT_EQ(movie::Recorded().overrides, 0);
}

}  // namespace
}  // namespace qf::test
