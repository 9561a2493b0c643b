#include "platform/sdl/presenter.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/screen.h"
#include "platform/sharp_scale.h"

namespace glowtype {

namespace {

// SDL turns a copy about the centre of its rectangle: a picture laid on
// its side is copied into the rectangle turned back.
SDL_Rect CopyRect(const PictureRect& fit, int rotation) {
  if (Sideways(rotation)) return {fit.x + (fit.w - fit.h) / 2, fit.y + (fit.h - fit.w) / 2, fit.h, fit.w};
  return {fit.x, fit.y, fit.w, fit.h};
}

// OpenGL's name of the renderer whose context is current ("" when none).
std::string GlRendererName() {
  if (!SDL_GL_GetCurrentContext()) return "";
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// A renderer made only to be looked at: Mesa's llvmpipe starts a drawing
// thread per core with its first context, which a renderer that is then
// passed by would leave behind idle; one context of it draws on the
// calling thread instead.
SDL_Renderer* ProbeRenderer(SDL_Window* window) {
  const bool set = !std::getenv("LP_NUM_THREADS") && setenv("LP_NUM_THREADS", "0", 1) == 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (set) unsetenv("LP_NUM_THREADS");
  return renderer;
}

}  // namespace

Presenter::Presenter(SDL_Window* window, Scaling scaling, int rotation, RendererChoice choice,
                     const std::string& dev_dir)
    : window_(window), scaling_(scaling), rotation_(rotation) {
  std::string why = "--renderer cpu";
  if (choice == RendererChoice::Auto && !MayHaveGpu(dev_dir)) {
    why = "no graphics device in " + dev_dir + "/dri";
  } else if (choice == RendererChoice::Auto) {
    renderer_ = ProbeRenderer(window_);
    why = "no graphics card renderer";
  } else if (choice == RendererChoice::Gpu) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) != 0) info = {};
  const std::string name = info.name ? info.name : "";
  const std::string gl = renderer_ ? GlRendererName() : "";
  if (renderer_ && choice == RendererChoice::Auto && IsSoftwareRenderer(name, gl)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    why = (gl.empty() ? name : gl) + " is a software renderer";
  }
  if (!renderer_) {
    // Where the window system has pixels of its own (X11), the window's
    // pixels are those, not a texture of yet another renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    processor_ = SDL_GetWindowSurface(window_) != nullptr;
    path_ = "drawing on the processor (" + why + ")";
    if (processor_) return;
    // Wayland gives a window no pixels of its own: there the renderer
    // passed over draws all the same (a picture beats none).
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return;
    // Making and dropping renderers of another kind remade the window,
    // which Wayland leaves unmapped: shown again, it is on the screen.
    SDL_HideWindow(window_);
    SDL_ShowWindow(window_);
    if (SDL_GetRendererInfo(renderer_, &info) != 0) info = {};
    path_ = std::string("drawing with ") + (info.name ? info.name : "a renderer") + " (" + why +
            ", and the window has no pixels of its own)";
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    makeTextures();
    return;
  }
  path_ = "drawing with the graphics card (" + name + (gl.empty() ? "" : ": " + gl) + ")";
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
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
  enlarged_w_ = enlarged_h_ = 0;
}

void Presenter::deviceReset() {
  if (processor_) return;
  dropTextures();
  makeTextures();
}

SDL_Texture* Presenter::enlarged(int factor_x, int factor_y) {
  const int w = kScreenWidth * factor_x, h = kScreenHeight * factor_y;
  if (enlarged_ && enlarged_w_ == w && enlarged_h_ == h) return enlarged_;
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  enlarged_w_ = enlarged_ ? w : 0;
  enlarged_h_ = enlarged_ ? h : 0;
  if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  return enlarged_;
}

void Presenter::show(const uint32_t* argb) {
  if (!ok()) return;
  if (processor_) {
    showOnProcessor(argb);
  } else {
    showOnRenderer(argb);
  }
}

void Presenter::showOnRenderer(const uint32_t* argb) {
  SDL_UpdateTexture(source_, nullptr, argb, kScreenWidth * static_cast<int>(sizeof(uint32_t)));
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  fit_ = FitPicture(out_w, out_h, scaling_, rotation_);
  const SDL_Rect dest = CopyRect(fit_, rotation_);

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
  } else if (SDL_Texture* big = enlarged(SharpFactor(dest.w, kScreenWidth), SharpFactor(dest.h, kScreenHeight))) {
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

void Presenter::showOnProcessor(const uint32_t* argb) {
  // The window's pixels are made again when its size changes: ask each time.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  fit_ = FitPicture(surface->w, surface->h, scaling_, rotation_);
  // The bars: the four strips round the picture, drawn when the window's
  // pixels are new (nothing else draws on them).
  if (surface != barred_surface_ || surface->w != barred_w_ || surface->h != barred_h_) {
    const SDL_Rect bars[] = {{0, 0, surface->w, fit_.y},
                             {0, fit_.y + fit_.h, surface->w, surface->h - fit_.y - fit_.h},
                             {0, fit_.y, fit_.x, fit_.h},
                             {fit_.x + fit_.w, fit_.y, surface->w - fit_.x - fit_.w, fit_.h}};
    SDL_FillRects(surface, bars, 4, SDL_MapRGB(surface->format, 0, 0, 0));
    barred_surface_ = surface;
    barred_w_ = surface->w;
    barred_h_ = surface->h;
  }

  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  // Our pixels are 0xAARRGGBB; a window of 32-bit xRGB takes them as
  // they are, any other is converted.
  const Uint32 format = surface->format->format;
  const int pitch = surface->pitch / 4;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    SharpScale(argb, rotation_, fit_.w, fit_.h, pixels + static_cast<size_t>(fit_.y) * pitch + fit_.x, pitch);
  } else if (fit_.w > 0 && fit_.h > 0) {
    scaled_.resize(static_cast<size_t>(fit_.w) * fit_.h);
    SharpScale(argb, rotation_, fit_.w, fit_.h, scaled_.data(), fit_.w);
    auto* at = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(fit_.y) * surface->pitch +
               fit_.x * surface->format->BytesPerPixel;
    SDL_ConvertPixels(fit_.w, fit_.h, SDL_PIXELFORMAT_ARGB8888, scaled_.data(), fit_.w * 4, format, at,
                      surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
}

std::vector<uint32_t> Presenter::readOutput(int* w, int* h) const {
  std::vector<uint32_t> pixels;
  *w = *h = 0;
  if (processor_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return pixels;
    pixels.resize(static_cast<size_t>(surface->w) * surface->h);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_ARGB8888, pixels.data(), surface->w * 4);
    // xRGB leaves the top byte as it was; the picture is opaque.
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    *w = surface->w;
    *h = surface->h;
    return pixels;
  }
  SDL_GetRendererOutputSize(renderer_, w, h);
  pixels.resize(static_cast<size_t>(*w) * *h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), *w * 4) != 0) pixels.clear();
  return pixels;
}

}  // namespace glowtype
