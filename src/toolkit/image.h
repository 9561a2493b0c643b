// Saved screen rectangles in the planar GET image layout, and the BSAVE
// image layout in which the program's data files are stored.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/machine.h"

namespace glowtype {

enum class PutMode { Pset, Preset, Xor, And, Or };

// Words a GET image of a w x h rectangle takes: 2 + h * 4 * ceil(w / 8) / 2.
int GetImageWords(int width, int height);
// Saves (x1, y1)-(x2, y2), both corners included, as a GET image into
// array from element start. Throws DiskError if it does not fit.
void GetImage(Machine& m, int x1, int y1, int x2, int y2, std::vector<int16_t>& array, int start = 0);
// A GET image of (x1, y1)-(x2, y2) in an array just large enough: what a
// screen keeps of the place a dialog will cover.
std::vector<int16_t> SaveRectangle(Machine& m, int x1, int y1, int x2, int y2);
// Draws the GET image stored from element start with its top left at (x, y).
void PutImage(Machine& m, int x, int y, const std::vector<int16_t>& array, int start, PutMode mode);

// The largest BSAVE image file: the 7-byte header, at most 65535 data bytes
// and an end-of-file byte.
inline constexpr size_t kMaxBsaveFileBytes = 7 + 0xFFFF + 1;

// The data bytes of a BSAVE image file (first byte FDh, length at offset 5).
// Throws DiskError on a wrong mark or a file shorter than its length.
std::vector<uint8_t> BsaveData(std::string_view fileBytes);
// The same bytes, as a view into fileBytes.
std::string_view BsaveBytes(std::string_view fileBytes);
// Loads a BSAVE image into an array of 16-bit words from element 0; throws
// DiskError when the data hold more bytes than 2 x words.
void LoadBsave(std::string_view fileBytes, int16_t* words, int wordCount);
// The bytes of a BSAVE image file holding the given words.
std::vector<uint8_t> MakeBsave(const int16_t* words, int wordCount);

}  // namespace glowtype
