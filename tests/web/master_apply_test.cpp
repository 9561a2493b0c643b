// The page's master format changes the lines by the editor's own rule.
#include <gtest/gtest.h>

#include "web/web_fixture.h"

namespace glowtype {
namespace {

using nlohmann::json;

json Line(const std::string& text, int textColor, int screenColor) {
  return {{"kind", "text"}, {"text", text}, {"justify", 1}, {"textColor", textColor}, {"screenColor", screenColor},
          {"speed", 1},     {"font", 2}};
}

json Message() {
  return {{"master", {{"justify", 1}, {"textColor", 15}, {"screenColor", 1}, {"speed", 1}, {"font", 2}}},
          {"lines", {Line("HELLO", 15, 1), Line("ON RED", 14, 4), {{"kind", "pause"}, {"seconds", 3}}}}};
}

TEST(WebMasterApply, TheMasterChangesTheLinesAsTheEditorsMasterFormatDoes) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  auto apply = [&](const std::string& item, int value) {
    json body = Message();
    body["item"] = item;
    body["value"] = value;
    const auto res = user.post("/api/master-apply", body.dump());
    EXPECT_EQ(StatusOf(res), 200) << item << " " << (res ? res->body : "");
    return res && res->status == 200 ? json::parse(res->body) : json();
  };

  // The editor writes the text colour into every line, even one whose
  // screen colour it equals (the page used to keep those lines as they
  // were); the pause line stays a pause.
  json m = apply("textColor", 4);
  EXPECT_EQ(m["master"]["textColor"], 4);
  EXPECT_EQ(m["lines"][0]["textColor"], 4);
  EXPECT_EQ(m["lines"][1]["textColor"], 4);
  EXPECT_EQ(m["lines"][1]["screenColor"], 4);
  EXPECT_EQ(m["lines"][2], (json{{"kind", "pause"}, {"seconds", 3}}));

  m = apply("justify", 3);
  EXPECT_EQ(m["master"]["justify"], 3);
  EXPECT_EQ(m["lines"][0]["justify"], 3);
  EXPECT_EQ(m["lines"][0]["text"], "HELLO");

  m = apply("speed", 4);
  EXPECT_EQ(m["lines"][1]["speed"], 4);

  // The font is the master format's alone.
  m = apply("font", 5);
  EXPECT_EQ(m["master"]["font"], 5);
  EXPECT_EQ(m["lines"][0]["font"], 2);

  struct Bad { const char* item; json value; } bad[] = {
      {"height", 2}, {"justify", 4}, {"textColor", 16}, {"speed", "fast"}, {"font", 0}};
  for (const Bad& b : bad) {
    json body = Message();
    body["item"] = b.item;
    body["value"] = b.value;
    EXPECT_EQ(StatusOf(user.post("/api/master-apply", body.dump())), 400) << b.item;
  }
  EXPECT_EQ(StatusOf(user.post("/api/master-apply", "[1, 2]")), 400);
}

}  // namespace
}  // namespace glowtype
