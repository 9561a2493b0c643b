// The page's own files: served by name from the page folder, so that a new
// module of the page is served without a route of its own, and nothing
// else of the machine is.
#include <gtest/gtest.h>

#include <filesystem>

#include "web/web_fixture.h"

namespace glowtype {
namespace {

TEST(WebPageFiles, EveryScriptStyleOrPageOfThePageFolderIsServedByNameAndNothingElse) {
  SimFolder signFolder;
  SimFolder data;  // a data folder whose page has one module more
  std::filesystem::create_directories(data.path("web"));
  data.writeFile("web/index.html", "<!doctype html><title>page</title>");
  data.writeFile("web/app.js", "// app");
  data.writeFile("web/vocab-1.js", "export const words = [];");
  data.writeFile("web/extra.css", "body {}");
  data.writeFile("web/notes.txt", "not a page file");
  data.writeFile("web/.hidden.js", "// hidden");
  data.writeFile("secret.js", "// beside the page, not in it");
  WebServer server(signFolder.dir(), "", WebLimits(), "", data.dir());
  WebUser user(server);

  struct Case { const char* path; int status; const char* type; const char* body; } cases[] = {
      {"/", 200, "text/html", "<!doctype html><title>page</title>"},
      {"/app.js", 200, "text/javascript", "// app"},
      {"/vocab-1.js", 200, "text/javascript", "export const words = [];"},
      {"/extra.css", 200, "text/css", "body {}"},
      {"/index.html", 200, "text/html", "<!doctype html><title>page</title>"},
      {"/notes.txt", 404, nullptr, nullptr},
      {"/.hidden.js", 404, nullptr, nullptr},
      {"/missing.js", 404, nullptr, nullptr},
      {"/APP.JS", 404, nullptr, nullptr},
      {"/../secret.js", 404, nullptr, nullptr},
      {"/%2e%2e/secret.js", 404, nullptr, nullptr},
      {"/web/app.js", 404, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto res = user.get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    if (c.type) {
      EXPECT_TRUE(res->get_header_value("Content-Type").starts_with(c.type)) << c.path;
      EXPECT_EQ(res->body, c.body) << c.path;
    }
  }
}

}  // namespace
}  // namespace glowtype
