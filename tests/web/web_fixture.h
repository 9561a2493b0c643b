// The web program's API in-process: a server over a temporary folder on a
// free loopback port, and an httplib client that keeps the session cookie
// and the token the way the page does.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/sim_run.h"
#include "platform/png.h"
#include "web/auth.h"
#include "web/body_limits.h"
#include "web/http_server.h"
#include "web/web_server.h"

namespace glowtype {

using nlohmann::json;

// The server as glowtype-web runs it: the routes on the program's own
// transport.
inline HttpServerLimits WebLimits() {
  HttpServerLimits limits;
  limits.bodyLimit = RequestBodyLimit;
  return limits;
}

class WebServer {
 public:
  // tweak: changes to the configuration before the server starts.
  explicit WebServer(const std::string& folder, const std::string& password = "",
                     HttpServerLimits limits = WebLimits(), const std::string& publicOrigin = "",
                     const std::string& dataDir = GLOWTYPE_DATA_DIR,
                     const std::function<void(WebConfig&)>& tweak = {})
      : server_(std::move(limits)) {
    WebConfig config;
    config.folder = folder;
    config.dataDir = dataDir;
    config.listenHost = "127.0.0.1";
    config.publicOrigin = publicOrigin;
    if (!password.empty()) config.passwordHash = HashPassword(password);
    if (tweak) tweak(config);
    port_ = server_.bindExclusive("127.0.0.1", 0);
    config.port = port_;
    app_ = InstallWebApp(server_, config);
    thread_ = std::thread([this] { server_.serve(); });
    while (!server_.serving()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~WebServer() {
    server_.stopServing();
    thread_.join();
  }
  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  HttpServer server_;
  std::shared_ptr<WebApp> app_;
  std::thread thread_;
  int port_ = 0;
};

// A user of the page: the cookie and the token of one session.
class WebUser {
 public:
  explicit WebUser(const WebServer& server) : origin_(server.origin()), client_("127.0.0.1", server.port()) {}

  // Opens the session the page opens: by asking (no password) or by the
  // login. Returns the status of the last step.
  int start(const std::string& password = "") {
    auto res = client_.Get("/api/session", headers());
    keepCookie(res);
    if (res && res->status == 200 && json::parse(res->body).value("loggedIn", false)) {
      token_ = json::parse(res->body)["token"];
      return 200;
    }
    res = client_.Post("/api/login", headers(), json{{"password", password}}.dump(), "application/json");
    keepCookie(res);
    if (res && res->status == 200) token_ = json::parse(res->body)["token"];
    return res ? res->status : -1;
  }

  httplib::Result get(const std::string& path) { return client_.Get(path, headers()); }
  httplib::Result put(const std::string& path, const std::string& body, const std::string& type = "application/json") {
    return client_.Put(path, changeHeaders(), body, type);
  }
  httplib::Result post(const std::string& path, const std::string& body) {
    return client_.Post(path, changeHeaders(), body, "application/json");
  }
  httplib::Result del(const std::string& path) { return client_.Delete(path, changeHeaders()); }

  std::string token;  // when set, sent instead of the session's own
  std::string originHeader = "same";  // "same", "" (none) or another origin
  httplib::Client& client() { return client_; }

 private:
  httplib::Headers headers() const {
    httplib::Headers h;
    if (!cookie_.empty()) h.emplace("Cookie", cookie_);
    if (originHeader == "same") h.emplace("Origin", origin_);
    else if (!originHeader.empty()) h.emplace("Origin", originHeader);
    return h;
  }
  httplib::Headers changeHeaders() const {
    httplib::Headers h = headers();
    h.emplace("X-Glowtype-Token", token.empty() ? token_ : token);
    return h;
  }
  void keepCookie(const httplib::Result& res) {
    if (!res || !res->has_header("Set-Cookie")) return;
    const std::string c = res->get_header_value("Set-Cookie");
    cookie_ = c.substr(0, c.find(';'));
  }

  std::string origin_;
  httplib::Client client_;
  std::string cookie_;
  std::string token_;
};

// The status and the error reason of an answer.
inline int StatusOf(const httplib::Result& res) { return res ? res->status : -1; }
inline std::string ReasonOf(const httplib::Result& res) {
  if (!res) return "no answer";
  try {
    return json::parse(res->body).value("error", "");
  } catch (const json::exception&) {
    return res->body;
  }
}

}  // namespace glowtype
