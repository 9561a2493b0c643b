/*
 * Derives the page's origin, the accepted Host names and the cookie attributes from WebConfig. A
 * public origin, when set, overrides what the server knows of itself. CheckedPublicOrigin gives
 * the form the others count on: a scheme, "://" and a host with no slash after it.
 */
#include "web/page_origin.h"

#include <stdexcept>

#include "web/web_server.h"

namespace glowtype {

namespace {

// "sign.example:8443" of "https://sign.example:8443".
std::string AuthorityOf(const std::string& origin) { return origin.substr(origin.find("://") + 3); }

}  // namespace

std::string PageOrigin(const WebConfig& config, const std::string& host) {
  if (!config.publicOrigin.empty()) return config.publicOrigin;
  return (config.tls ? "https://" : "http://") + host;
}

bool HostAllowed(const WebConfig& config, const std::string& host) {
  if (!config.publicOrigin.empty()) return host == AuthorityOf(config.publicOrigin);
  if (!config.loopback) return true;
  // The port is required, so with port 8080 "localhost:8080" passes and "localhost" does not.
  const std::string port = ":" + std::to_string(config.port);
  for (const std::string& name : {std::string("127.0.0.1"), std::string("localhost"), std::string("[::1]"),
                                  config.listenHost})
    if (host == name + port) return true;
  return false;
}

std::string CookieAttributes(const WebConfig& config) {
  // Behind a proxy that ends TLS, config.tls may be false while the browser still sees https, so
  // either one is enough.
  const bool secure = config.tls || config.publicOrigin.starts_with("https://");
  return std::string("; Path=/; HttpOnly; SameSite=Strict") + (secure ? "; Secure" : "");
}

std::string CheckedPublicOrigin(const std::string& text) {
  std::string origin = text;
  // Drops one slash; a second would be refused by the loop below.
  if (origin.ends_with("/")) origin.pop_back();
  const size_t scheme = origin.find("://");
  const std::string name = scheme == std::string::npos ? "" : origin.substr(0, scheme);
  if (name != "https" && name != "http") throw std::invalid_argument("it does not start with https:// or http://");
  const std::string authority = origin.substr(scheme + 3);
  if (authority.empty() || authority.front() == ':') throw std::invalid_argument("it names no host");
  for (const char c : authority) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' ||
                    c == '[' || c == ']';
    if (!ok) throw std::invalid_argument("a host is only lower-case letters, digits, - . and :PORT, without a path");
  }
  return origin;
}

}  // namespace glowtype
