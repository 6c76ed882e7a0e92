/*
 * Draws one fixed line of text, centred near the bottom of the window, by copying glyphs out of a
 * Dear ImGui font atlas without running ImGui. The atlas lives as long as the object, while its
 * texture belongs to one renderer: Draw has EnsureTexture make it on first use and again whenever
 * the presenter or its renderer generation changes.
 */
#include "rex/ui/no_picture_notice.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "rex/logging.h"

namespace rex::ui {
namespace {
constexpr uint8_t kGrey = 150;
}  // namespace

NoPictureNotice::NoPictureNotice() : atlas_(std::make_unique<ImFontAtlas>()) {
  atlas_->AddFontDefault();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Asking for the pixels builds the atlas, which fills in the glyph positions Draw reads; the
  // returned pointer stays the atlas's own.
  atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
}

NoPictureNotice::~NoPictureNotice() {
  // This reads the presenter last drawn to, so that presenter must still exist when a notice
  // holding a texture is destroyed.
  ReleaseTexture();
}

void NoPictureNotice::ReleaseTexture() {
  // A renderer that was replaced took its textures with it.
  if (texture_ && texture_presenter_ && texture_presenter_->renderer() &&
      texture_presenter_->renderer_generation() == texture_generation_) {
    SDL_DestroyTexture(texture_);
  }
  // Cleared whether or not the texture was destroyed here, so a stale pointer is not reused.
  texture_ = nullptr;
  texture_presenter_ = nullptr;
}

// Needs a presenter with a renderer, which Draw checks first. On failure texture_ stays null and
// the next Draw tries again.
bool NoPictureNotice::EnsureTexture(Presenter& presenter) {
  if (texture_ && texture_presenter_ == &presenter &&
      texture_generation_ == presenter.renderer_generation()) {
    return true;
  }
  ReleaseTexture();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!pixels) return false;
  // RGBA bytes in memory, whatever the machine's byte order.
  SDL_Texture* texture = SDL_CreateTexture(presenter.renderer(), SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    CoreLog().debug("the no-picture notice has no texture: {}", SDL_GetError());
    return false;
  }
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  // The atlas is white with the glyph shapes in its alpha; without blending each glyph would be a
  // solid block.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, kGrey, kGrey, kGrey);
  texture_ = texture;
  texture_presenter_ = &presenter;
  texture_generation_ = presenter.renderer_generation();
  return true;
}

void NoPictureNotice::Draw(Presenter& presenter) {
  SDL_Renderer* renderer = presenter.renderer();
  if (!renderer || !EnsureTexture(presenter)) return;
  int out_width = 0, out_height = 0;
  if (SDL_GetRendererOutputSize(renderer, &out_width, &out_height) != 0) return;
  const ImFont* font = atlas_->Fonts[0];
  const ImVec2 size =
      font->CalcTextSizeA(font->FontSize, 1e9f, 0.0f, kText.data(), kText.data() + kText.size());
  // Also keeps the divisions below from working on an empty window.
  if (size.x <= 0 || out_width <= 0 || out_height <= 0) return;
  // The font is a pixel font: whole multiples keep it sharp. Larger in a larger window (twice its
  // size in a 720-line one), never wider than the window.
  const int line = int(font->FontSize);
  // With the default 13-pixel font the text is 490 wide, so 1280x720 gives min(720 / 260, 1248 /
  // 491) = min(2, 2) = 2. A small window can give 0, which the clamp raises to 1.
  int scale = std::min(out_height / (20 * line), (out_width - 32) / int(size.x + 1));
  scale = std::clamp(scale, 1, 4);
  const int text_width = int(size.x) * scale;
  const int text_height = line * scale;
  int x = (out_width - text_width) / 2;
  // Leaves two text heights free below the line: at scale 2 in 720 lines, y is 720 - 78 = 642 and
  // the text ends at 668.
  const int y = out_height - 3 * text_height;
  last_box_ = {x, y, text_width, text_height};

  int atlas_width = 0, atlas_height = 0;
  SDL_QueryTexture(texture_, nullptr, nullptr, &atlas_width, &atlas_height);
  float pen = float(x);
  for (char c : kText) {
    const ImFontGlyph* glyph = font->FindGlyph(ImWchar(static_cast<unsigned char>(c)));
    if (!glyph) continue;
    // A space has nothing to copy but still moves the pen below.
    if (glyph->Visible) {
      // The glyph's texture coordinates are fractions of the atlas; adding 0.5 rounds them to
      // whole texels.
      SDL_Rect from{int(glyph->U0 * float(atlas_width) + 0.5f),
                    int(glyph->V0 * float(atlas_height) + 0.5f),
                    int((glyph->U1 - glyph->U0) * float(atlas_width) + 0.5f),
                    int((glyph->V1 - glyph->V0) * float(atlas_height) + 0.5f)};
      // The target is an exact multiple of the source size, so each texel becomes a square of
      // scale by scale pixels.
      SDL_Rect to{int(pen + glyph->X0 * float(scale)), y + int(glyph->Y0 * float(scale)),
                  from.w * scale, from.h * scale};
      SDL_RenderCopy(renderer, texture_, &from, &to);
    }
    pen += glyph->AdvanceX * float(scale);
  }
}

}  // namespace rex::ui
