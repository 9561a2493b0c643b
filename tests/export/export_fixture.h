// Films for the export tests: a folder with messages written by the
// program's own writer, runs of glowtype-export in it, the sim's own raw
// captures of the same message at chosen virtual times, and readers of
// what was written (giflib for GIF, libpng for frames).
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "export/layout.h"
#include "frame/state.h"
#include "frame/step_texts.h"
#include "message/message_file.h"
#include "platform/raw_capture.h"
#include "platform/sim/sim_host.h"
#include "setup/program_config.h"
#include "show/run_show.h"
#include "support/sim_run.h"

namespace glowtype {

// "HELLO" in white on blue, a PAUSE of one second, then a fade out: the
// middle of the fade has colours neither of the start nor black.
inline void WriteFadingMessage(const std::string& dir, const std::string& name, int screenColor = 1) {
  Files files(dir, "");
  auto b = std::make_unique<MessageBuffer>();
  for (int r = 1; r < kMessageRows; ++r) {
    auto& a = (*b)[r].attr;
    a[kScreenColor] = static_cast<int16_t>(screenColor);
    a[kTextColor] = 15;
    a[kJustify] = a[kHeight] = a[kSpeed] = 1;
    a[kTopTitle] = a[kBottomTitle] = a[kFont] = 1;
  }
  auto& line = (*b)[kFirstLineRow];
  line.text = "HELLO";
  line.attr[kFirstChar] = 1;
  line.attr[kLastChar] = 5;
  auto& pause = (*b)[kFirstLineRow + 1];
  pause.text = "---PAUSE 1 SECONDS--";
  pause.attr[kPauseLine] = 1;
  pause.attr[kPauseSeconds] = 1;
  (*b)[kFirstLineRow + 2].text = "%%F0";
  b->master().text = " ";
  writeMessageFile(files, *b, name);
}

// An RGB picture (8 bits a channel).
struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  std::array<uint8_t, 3> at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The raw capture (640x480 indices then 48 DAC bytes) as the person at the
// sign sees it, placed in a frame of the layout's size: each picture pixel
// the screen pixel under its centre (a whole factor: its block), the
// picture turned as the layout says, the rest black.
inline Rgb Expected(const std::string& raw, const FrameLayout& l) {
  Rgb out{l.width, l.height, std::vector<uint8_t>(static_cast<size_t>(l.width) * l.height * 3, 0)};
  const bool sideways = l.rotation == 90 || l.rotation == 270;
  const int pw = sideways ? l.pictureHeight : l.pictureWidth, ph = sideways ? l.pictureWidth : l.pictureHeight;
  for (int y = 0; y < l.pictureHeight; ++y)
    for (int x = 0; x < l.pictureWidth; ++x) {
      // The upright picture's pixel shown at (x, y).
      int ux = x, uy = y;
      if (l.rotation == 90) ux = y, uy = ph - 1 - x;
      if (l.rotation == 180) ux = pw - 1 - x, uy = ph - 1 - y;
      if (l.rotation == 270) ux = pw - 1 - y, uy = x;
      const int sx = std::min(kScreenWidth - 1, static_cast<int>((ux + 0.5) * kScreenWidth / pw));
      const int sy = std::min(kScreenHeight - 1, static_cast<int>((uy + 0.5) * kScreenHeight / ph));
      const uint8_t index = static_cast<uint8_t>(raw[static_cast<size_t>(sy) * kScreenWidth + sx]);
      for (int c = 0; c < 3; ++c)
        out.rgb[(static_cast<size_t>(l.top + y) * l.width + l.left + x) * 3 + c] =
            Dac8(static_cast<uint8_t>(raw[kScreenPixels + index * 3 + c]));
    }
  return out;
}

// Plays the message as a show plays it on the simulated host, with raw
// captures at the given virtual times (ms, rising): the sim's own capture
// tokens, independent of the export's frame sampling. Returns the captures.
inline std::vector<std::string> CaptureMessage(const std::string& dir, const std::string& name,
                                               const std::vector<int64_t>& times_ms, int rounds = 1) {
  const std::filesystem::path captures = std::filesystem::path(dir) / "captures";
  std::filesystem::create_directories(captures);
  std::string script;
  int64_t last = 0;
  for (size_t i = 0; i < times_ms.size(); ++i) {
    script += "wait:" + std::to_string(times_ms[i] - last) + " raw:" + (captures / std::to_string(i)).string() + " ";
    last = times_ms[i];
  }
  SimOptions options;
  options.maxSeconds = 3600;
  auto host = std::make_unique<SimHost>(options);
  host->setScript(ParseSimTokens(script));
  Files files(dir, GLOWTYPE_DATA_DIR);
  Machine m(*host, files);
  m.random.seed(host->randomSeed());
  auto g = std::make_unique<Glowtype>(m);
  LoadInterfaceFont(g->m.files, g->interfaceFont);
  for (int r = 0; r < rounds; ++r) {
    ClearShowScreen(g->m, *g);
    PlayShowMessage(g->m, *g, g->message, name);
  }
  // The end screen stays: the captures after the message's end.
  while (!host->scriptDone()) host->waitDisplayCycles(32);
  std::vector<std::string> out;
  for (size_t i = 0; i < times_ms.size(); ++i) {
    std::ifstream in(captures / std::to_string(i), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out.push_back(s.str());
  }
  std::filesystem::remove_all(captures);
  return out;
}

// A GIF decoded with giflib: every image composed onto the canvas in turn.
struct DecodedGif {
  int width = 0, height = 0;
  int loopCount = -1;  // from the NETSCAPE2.0 block; -1 without one
  std::vector<int> delaysCs;
  std::vector<bool> localTable;
  std::vector<int> transparent;  // each image's transparent index, -1 for none
  std::vector<Rgb> canvases;     // the canvas after each image
  int64_t totalCs() const {
    int64_t t = 0;
    for (int d : delaysCs) t += d;
    return t;
  }
  // The canvas shown at time cs.
  const Rgb& at(int64_t cs) const {
    int64_t t = 0;
    for (size_t i = 0; i < delaysCs.size(); ++i) {
      t += delaysCs[i];
      if (cs < t) return canvases[i];
    }
    return canvases.back();
  }
};

inline DecodedGif DecodeGif(const std::string& path) {
  DecodedGif out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) throw std::runtime_error("cannot open " + path);
  if (DGifSlurp(gif) == GIF_ERROR) {
    DGifCloseFile(gif, &error);
    throw std::runtime_error("cannot decode " + path);
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  Rgb canvas{out.width, out.height, std::vector<uint8_t>(static_cast<size_t>(out.width) * out.height * 3, 0)};
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0" && e + 1 < image.ExtensionBlockCount) {
        const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
        out.loopCount = sub.Bytes[1] | sub.Bytes[2] << 8;
      }
    }
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index == gcb.TransparentColor) continue;
        const GifColorType c = map->Colors[index];
        uint8_t* p = &canvas.rgb[(static_cast<size_t>(d.Top + y) * out.width + d.Left + x) * 3];
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
      }
    out.delaysCs.push_back(gcb.DelayTime);
    out.localTable.push_back(d.ColorMap != nullptr);
    out.transparent.push_back(gcb.TransparentColor);
    out.canvases.push_back(canvas);
  }
  DGifCloseFile(gif, &error);
  return out;
}

// An indexed PNG read with libpng: its indices and palette.
struct IndexedPng {
  int width = 0, height = 0, colorType = -1;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> palette;  // red, green, blue of each entry
};

inline IndexedPng ReadIndexedPng(const std::string& path) {
  IndexedPng out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open " + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    throw std::runtime_error("cannot decode " + path);
  }
  png_init_io(png, f);
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.colorType = png_get_color_type(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count))
    for (int i = 0; i < count; ++i) out.palette.insert(out.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
  png_set_packing(png);  // one index a byte
  png_read_update_info(png, info);
  out.indices.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) png_read_row(png, &out.indices[static_cast<size_t>(y) * out.width], nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return out;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder for films: config.dat, and a place for outputs outside it.
struct ExportFolder : SimFolder {
  ExportFolder() : out_(SimFolder::path("..") + "/" + std::filesystem::path(dir()).filename().string() + "-out") {
    writeFile("config.dat", FormatConfig(ProgramConfig{}));
    std::filesystem::create_directories(out_);
  }
  ~ExportFolder() {
    std::error_code ec;
    std::filesystem::remove_all(out_, ec);
  }
  // A path for an output, outside the message folder.
  std::string out(const std::string& name) const { return out_ + "/" + name; }
  std::vector<std::string> outFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(out_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  struct Run {
    int status = -1;
    std::string err;
  };
  // Starts glowtype-export with --dir and the arguments, and the variables
  // of extraEnv ("NAME=value") besides the test's own; finish ends the run.
  pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) const {
    std::vector<std::string> all = {GLOWTYPE_EXPORT_PATH, "--dir", dir()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars = extraEnv;
    std::vector<char*> env;
    for (std::string& v : vars) env.push_back(v.data());
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start glowtype-export");
    return pid;
  }
  Run finish(pid_t pid) const {
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    Run r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.err = ReadBytes(errPath());
    std::filesystem::remove(errPath());
    return r;
  }
  // Runs glowtype-export with --dir and the arguments.
  Run exportWith(const std::vector<std::string>& args) const { return finish(start(args)); }

 private:
  std::string errPath() const { return out_ + "/../" + std::filesystem::path(out_).filename().string() + ".err"; }
  std::string out_;
};

}  // namespace glowtype
