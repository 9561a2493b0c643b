// How deeply a JSON text nests its arrays and objects, found by one scan of
// its bytes before any tree is built: a parser that recurses would
// otherwise spend its stack on a body like [[[[...]]]].
#pragma once

#include <string_view>

namespace glowtype {

// The formats of the API nest at most this deep ({"rows":[{"days":[0]}]}).
inline constexpr int kMaxJsonDepth = 8;

// True when the brackets of text, outside its strings, open deeper than
// limit at some point (the scan stops there).
bool NestedDeeperThan(std::string_view text, int limit);

}  // namespace glowtype
