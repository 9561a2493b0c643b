// Shows 640x480 frames of 32-bit pixels in a window: scaled by the rule
// chosen (sharp, integer, stretch; see letterbox.h), turned, centred
// between black bars. With a graphics card the renderer does the scaling
// (and the textures are built again when the device was lost); without
// one the processor scales straight into the window's pixels, which costs
// less than SDL's own software renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/letterbox.h"
#include "platform/sdl/renderer_choice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace glowtype {

class Presenter {
 public:
  // Makes the renderer (with vsync where the display has it) or takes the
  // window's pixels, as chosen; ok() tells whether it could.
  // dev_dir: where the automatic choice looks for a graphics device.
  Presenter(SDL_Window* window, Scaling scaling, int rotation, RendererChoice choice = RendererChoice::Auto,
            const std::string& dev_dir = "/dev");
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  bool ok() const { return processor_ || (renderer_ != nullptr && source_ != nullptr); }
  bool onProcessor() const { return processor_; }
  // Which way the picture goes and why, in one line for the log.
  const std::string& path() const { return path_; }
  // Whether a present waits for the display's vertical blank.
  bool vsync() const { return vsync_; }

  // Shows argb (640x480, row by row) on the whole output.
  void show(const uint32_t* argb);
  // The textures went with the render device (a display unplugged, a
  // driver reset): make them again. The next show() fills them.
  void deviceReset();

  // Where the last frame went on the output, and the output's size.
  const PictureRect& lastFit() const { return fit_; }
  // What the output shows now, as 0xAARRGGBB, row by row (for tests).
  std::vector<uint32_t> readOutput(int* w, int* h) const;

 private:
  bool makeTextures();
  void dropTextures();
  // The texture the picture is first enlarged into, of this whole factor.
  SDL_Texture* enlarged(int factor_x, int factor_y);
  void showOnRenderer(const uint32_t* argb);
  void showOnProcessor(const uint32_t* argb);

  SDL_Window* window_;
  Scaling scaling_;
  int rotation_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;    // the frame as it is, 640x480
  SDL_Texture* enlarged_ = nullptr;  // the frame at a whole factor, for sharp
  int enlarged_w_ = 0, enlarged_h_ = 0;
  bool processor_ = false;
  std::vector<uint32_t> scaled_;  // for a window whose pixels are not 32-bit RGB
  const void* barred_surface_ = nullptr;  // the window's pixels the bars were drawn on
  int barred_w_ = 0, barred_h_ = 0;
  bool vsync_ = false;
  PictureRect fit_;
  std::string path_;
};

}  // namespace glowtype
