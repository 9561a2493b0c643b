// Directory listing and the file test, as the screens use them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/machine.h"

namespace glowtype {

// A name slot: 12 characters, the name left-aligned and blank-padded; a
// slot never written holds 12 characters of code 0.
using NameSlot = std::string;
NameSlot EmptyNameSlot();

// Fills slots[first], slots[first + 1], ... with the names of the entries
// matching pattern, never writing past the end of slots; attribute as DOS
// takes it (>= 0: search attribute, normal and read-only files always
// found, 2 hidden, 4 system, 16 directories; < 0: exact match of the
// attribute byte AND 1Fh). Returns 0, or an error code (2 for an empty
// pattern). Entries whose names are not valid message names are passed
// over for "*.MES" listings, so an odd file never blocks a screen.
int ReadFileNames(Machine& m, std::string_view pattern, int attribute, std::vector<NameSlot>& slots, int first);
// The bare names (without ".MES") of the folder's message files, as the
// screens list them: ReadFileNames of "*.MES" with attribute 23 into name
// slots 1-355, up to the first slot never written, at most maxNames.
std::vector<std::string> MessageNames(Machine& m, int maxNames);
// -1 if the file can be opened for reading, else 0.
int FileExists(Machine& m, std::string_view name);

}  // namespace glowtype
