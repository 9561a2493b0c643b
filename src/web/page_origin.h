// Where the page is, as the browser sees it: the origin a change must come
// from, the Host names taken, and the session cookie's attributes. Behind
// a proxy that ends TLS, the public origin (--public-origin) says it;
// otherwise this server's own scheme and the request's Host.
#pragma once

#include <string>

namespace glowtype {

struct WebConfig;

// The page's origin for a request that named this Host.
std::string PageOrigin(const WebConfig& config, const std::string& host);
// True when a request's Host names the page: the public origin's host
// alone when there is one, the loopback's own names on the loopback.
bool HostAllowed(const WebConfig& config, const std::string& host);
// The session cookie's attributes (Secure when the page is https).
std::string CookieAttributes(const WebConfig& config);

// A public origin as given ("https://sign.example:8443", a trailing "/"
// dropped); throws std::invalid_argument with the reason when it is not
// http(s)://HOST[:PORT].
std::string CheckedPublicOrigin(const std::string& text);

}  // namespace glowtype
