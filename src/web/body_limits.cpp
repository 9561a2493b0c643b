/*
 * Picks the largest body a request may carry from its method and path: 0 for methods not listed,
 * special bounds for three routes, kMaxJsonBytes otherwise.
 */
#include "web/body_limits.h"

#include "web/web_server.h"

namespace glowtype {

namespace {
constexpr size_t kMaxSmallJsonBytes = 4096;  // a login, a logout
}

size_t RequestBodyLimit(std::string_view method, std::string_view path) {
  if (method != "POST" && method != "PUT" && method != "PATCH" && method != "DELETE") return 0;
  if (path.starts_with("/api/messages/") && path.ends_with("/raw")) return kMaxUploadBytes;
  if (path == "/api/login" || path == "/api/logout") return kMaxSmallJsonBytes;
  return kMaxJsonBytes;
}

}  // namespace glowtype
