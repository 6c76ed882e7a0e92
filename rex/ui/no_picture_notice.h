// The line the stand-in graphics system writes into a window that shows no picture of the game,
// so that a black window says why it is black. It is the stand-in's own behaviour, not the game's,
// and goes once a graphics system shows the game's picture. Drawn with the font that comes with
// Dear ImGui, straight onto the presenter's renderer. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "rex/ui/presenter.h"

struct ImFontAtlas;
struct SDL_Texture;

namespace rex::ui {

class NoPictureNotice final : public UIDrawer {
 public:
  static constexpr std::string_view kText =
      "The console's GPU is not emulated, so the game's picture is not shown.";

  NoPictureNotice();
  ~NoPictureNotice() override;
  NoPictureNotice(const NoPictureNotice&) = delete;
  NoPictureNotice& operator=(const NoPictureNotice&) = delete;

  // The line changes only with the window, which the presenter tracks itself.
  bool Prepare(Presenter& presenter) override { return false; }
  void Draw(Presenter& presenter) override;

  // Where the last Draw put the line, in renderer pixels (all 0 before the first).
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Box last_box() const { return last_box_; }

 private:
  bool EnsureTexture(Presenter& presenter);
  void ReleaseTexture();

  std::unique_ptr<ImFontAtlas> atlas_;
  Presenter* texture_presenter_ = nullptr;  // whose renderer owns the texture
  uint64_t texture_generation_ = 0;
  SDL_Texture* texture_ = nullptr;
  Box last_box_;
};

}  // namespace rex::ui
