#include "platform/sdl/presenter.h"

#include <SDL.h>

#include "platform/screen.h"

namespace glowtype {

Presenter::Presenter(SDL_Window* window, Scaling scaling, int rotation)
    : window_(window), scaling_(scaling), rotation_(rotation) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  makeTextures();
}

Presenter::~Presenter() {
  dropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool Presenter::makeTextures() {
  source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                              kScreenHeight);
  return source_ != nullptr;
}

void Presenter::dropTextures() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (source_) SDL_DestroyTexture(source_);
  enlarged_ = source_ = nullptr;
  enlarged_factor_ = 0;
}

void Presenter::deviceReset() {
  dropTextures();
  makeTextures();
}

SDL_Texture* Presenter::enlarged(int factor) {
  if (enlarged_ && enlarged_factor_ == factor) return enlarged_;
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kScreenWidth * factor,
                                kScreenHeight * factor);
  enlarged_factor_ = enlarged_ ? factor : 0;
  if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  return enlarged_;
}

void Presenter::show(const uint32_t* argb) {
  if (!ok()) return;
  SDL_UpdateTexture(source_, nullptr, argb, kScreenWidth * static_cast<int>(sizeof(uint32_t)));
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  fit_ = FitPicture(out_w, out_h, scaling_, rotation_);
  // SDL turns a copy about the centre of its rectangle: a picture laid on
  // its side is copied into the rectangle turned back.
  SDL_Rect dest{fit_.x, fit_.y, fit_.w, fit_.h};
  if (Sideways(rotation_)) dest = {fit_.x + (fit_.w - fit_.h) / 2, fit_.y + (fit_.h - fit_.w) / 2, fit_.h, fit_.w};

  // Whole factors are copied pixel for pixel. Any other size larger than
  // the frame is first enlarged by the whole factor just above it without
  // smoothing, then scaled down linearly: only the pixels' edges blend, so
  // the picture stays crisp and its pixels even. A smaller one is scaled
  // linearly from the frame.
  SDL_Texture* from = source_;
  const bool whole = dest.w % kScreenWidth == 0 && dest.h == dest.w / kScreenWidth * kScreenHeight;
  if (whole || (scaling_ == Scaling::Integer && dest.w >= kScreenWidth)) {
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
  } else if (dest.w <= kScreenWidth && dest.h <= kScreenHeight) {
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeLinear);
  } else if (SDL_Texture* big = enlarged(SharpFactor(fit_, rotation_))) {
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer_, big);
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    from = big;
  } else {
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeLinear);  // no room for the enlarged picture
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopyEx(renderer_, from, nullptr, &dest, rotation_, nullptr, SDL_FLIP_NONE);
  SDL_RenderPresent(renderer_);
}

std::vector<uint32_t> Presenter::readOutput(int* w, int* h) const {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  std::vector<uint32_t> pixels(static_cast<size_t>(out_w) * out_h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), out_w * 4) != 0)
    pixels.clear();
  *w = out_w;
  *h = out_h;
  return pixels;
}

}  // namespace glowtype
