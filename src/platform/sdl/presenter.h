// Shows 640x480 frames of 32-bit pixels in a window: scaled by the rule
// chosen (sharp, integer, stretch; see letterbox.h), turned, centred
// between black bars. Owns the renderer and its textures, and builds them
// again when the render device was lost.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace glowtype {

class Presenter {
 public:
  // Makes the renderer (with vsync where the display has it); ok() tells
  // whether it could.
  Presenter(SDL_Window* window, Scaling scaling, int rotation);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  bool ok() const { return renderer_ != nullptr && source_ != nullptr; }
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
  SDL_Texture* enlarged(int factor);

  SDL_Window* window_;
  Scaling scaling_;
  int rotation_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;    // the frame as it is, 640x480
  SDL_Texture* enlarged_ = nullptr;  // the frame at a whole factor, for sharp
  int enlarged_factor_ = 0;
  bool vsync_ = false;
  PictureRect fit_;
};

}  // namespace glowtype
