// The page's word lists come from the program's own tables.
#include <gtest/gtest.h>

#include <regex>

#include "toolkit/strings.h"
#include "web/web_fixture.h"

namespace glowtype {
namespace {

using nlohmann::json;

TEST(WebVocabulary, ThePageGetsTheProgramsOwnWords) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  const auto res = user.get("/api/vocabulary");
  ASSERT_EQ(StatusOf(res), 200);
  const json v = json::parse(res->body);
  ASSERT_EQ(v["colors"].size(), 16u);
  EXPECT_EQ(v["colors"][0], "Black");
  EXPECT_EQ(v["colors"][13], "Lt-Magenta");  // no padding
  EXPECT_EQ(v["justify"], (json{{"1", "Left"}, {"2", "Center"}, {"3", "Right"}}));
  EXPECT_EQ(v["speed"], (json{{"1", "100%"}, {"2", "75%"}, {"3", "50%"}, {"4", "25%"}}));
  EXPECT_EQ(v["fonts"], (json{{"1", "Courier"}, {"2", "Roman"}, {"3", "Helv"}, {"4", "Deco"}, {"5", "Vogue"}}));
  EXPECT_EQ(v["intermissions"].size(), 9u);
  EXPECT_EQ(v["intermissions"]["9"], "Picture");
  EXPECT_EQ(v["days"], (json{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
  EXPECT_EQ(v["nameRule"]["text"], kMessageNameRuleText);
}

// The page checks names with the pattern before the server does with the
// rule: they agree on every name.
TEST(WebVocabulary, TheNamePatternIsTheNameRule) {
  const std::regex pattern(kMessageNamePattern, std::regex::ECMAScript);
  std::vector<std::string> names = {"", "A", "hello", "ABCDEFGH", "ABCDEFGHI", "a-b_c!@#", "&", "A B", "A.MES",
                                    "../X", "A/B", "Ä"};
  for (int c = 1; c < 256; ++c) names.push_back(std::string(1, static_cast<char>(c)));
  for (const std::string& name : names)
    EXPECT_EQ(std::regex_match(name, pattern), IsValidMessageName(name)) << "\"" << name << "\"";
}

}  // namespace
}  // namespace glowtype
