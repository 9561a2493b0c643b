// How the picture is put on a real display, as the options name it: the
// rule that fits the 640x480 picture on the output, and which way it
// reaches the window. Plain names, so that the programs that read the
// options need no part of the SDL host.
#pragma once

namespace glowtype {

// Where the 640x480 picture goes on an output of any size, centred with
// black bars, by one of three rules:
//   sharp    the largest 4:3 rectangle that fits, at any factor
//   integer  the largest whole factor that fits (below 1x: the largest
//            4:3 rectangle, never nothing)
//   stretch  the whole output, aspect ignored
enum class Scaling { Sharp, Integer, Stretch };

// Which way the picture reaches the window: through SDL's renderer (the
// graphics card scales and turns it) or scaled on the processor straight
// into the window's pixels.
enum class RendererChoice {
  Auto,  // the graphics card's renderer unless it is a software one, else the processor
  Gpu,   // SDL's renderer, whichever there is
  Cpu,   // always the processor
};

}  // namespace glowtype
