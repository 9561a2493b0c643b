// How many body bytes each route of the web program takes: the transport
// cuts every request at its route's bound before any of it is held.
#pragma once

#include <cstddef>
#include <string_view>

namespace glowtype {

// 0 for a method that carries no body (GET, HEAD, OPTIONS).
size_t RequestBodyLimit(std::string_view method, std::string_view path);

}  // namespace glowtype
