// The page behind a proxy that ends TLS: the public origin decides which
// Host and Origin are the page's own, and the session cookie is Secure.
// And the options of HTTPS as the program reads them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "support/sim_run.h"
#include "web/auth.h"
#include "web/body_limits.h"
#include "web/http_server.h"
#include "web/web_fixture.h"
#include "web/web_process.h"
#include "web/web_server.h"

namespace glowtype {
namespace {

using nlohmann::json;

constexpr const char* kPublic = "https://sign.example:8443";
constexpr const char* kPassword = "the shop's long password";

class BehindAProxy : public ::testing::Test {
 protected:
  // A login as the proxy passes it on: the browser's Host and Origin.
  httplib::Result login(const std::string& host, const std::string& origin) {
    return client_.Post("/api/login", {{"Host", host}, {"Origin", origin}}, json{{"password", kPassword}}.dump(),
                        "application/json");
  }

  SimFolder folder_;
  WebServer server_{folder_.dir(), kPassword, WebLimits(), kPublic};
  httplib::Client client_{"127.0.0.1", server_.port()};
};

TEST_F(BehindAProxy, OnlyThePublicOriginLogsInAndSavesWithASecureCookie) {
  const auto res = login("sign.example:8443", kPublic);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  const std::string cookie = res->get_header_value("Set-Cookie");
  EXPECT_NE(cookie.find("; Secure"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
  const std::string token = json::parse(res->body)["token"];
  const httplib::Headers change = {{"Host", "sign.example:8443"},
                                   {"Origin", kPublic},
                                   {"Cookie", cookie.substr(0, cookie.find(';'))},
                                   {"X-Glowtype-Token", token}};
  const auto saved = client_.Put("/api/messages/HELLO/raw", change, kHelloMessage, "application/octet-stream");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 200) << saved->body;
  EXPECT_EQ(folder_.readFile("HELLO.MES"), kHelloMessage);

  struct Case {
    const char* host;
    const char* origin;
  };
  // The upstream Host (what a proxy that rewrites it sends), the page over
  // plain HTTP, another site, another port.
  for (const Case& c : {Case{"127.0.0.1:8080", kPublic}, Case{"sign.example:8443", "http://sign.example:8443"},
                        Case{"sign.example:8443", "https://evil.example"}, Case{"sign.example", "https://sign.example"}}) {
    const auto refused = login(c.host, c.origin);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403) << c.host << " " << c.origin;
  }
}

TEST(WebOptions, HttpsAndThePublicOriginAreCheckedAtStart) {
  SimFolder folder;
  folder.writeFile("not-a-cert.pem", "hello");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"--tls-cert", folder.path("not-a-cert.pem")}, 2, "--tls-cert and --tls-key go together"},
      {{"--tls-cert", folder.path("not-a-cert.pem"), "--tls-key", folder.path("not-a-cert.pem")}, 1,
       "cannot read the certificate"},
      {{"--tls-cert", folder.path("missing.pem"), "--tls-key", folder.path("missing.pem")}, 1,
       "cannot read the certificate"},
      {{"--public-origin", "sign.example"}, 2, "does not start with https://"},
      {{"--public-origin", "https://sign.example/glowtype"}, 2, "without a path"},
  };
  for (const Case& c : cases) {
    WebProcess web(folder.dir(), c.args);
    EXPECT_EQ(web.exitStatus(), c.status) << c.args[0];
    EXPECT_NE(web.errors().find(c.says), std::string::npos) << web.errors();
  }
  // Behind a proxy every request comes from the loopback: a password is
  // made even there.
  WebProcess proxied(folder.dir(), {"--public-origin", "https://sign.example"});
  ASSERT_GT(proxied.port(), 0) << proxied.errors();
  EXPECT_TRUE(folder.readFile(".config/glowtype/web.key").starts_with("$")) << proxied.errors();
  EXPECT_NE(proxied.errors().find(" for https://sign.example"), std::string::npos) << proxied.errors();
}

}  // namespace
}  // namespace glowtype
