// The sign and the page together: a message written on the page and put in
// the show reaches a running sign within one message, through the folder
// alone.
#include "scenarios/show_fixture.h"
#include "web/web_fixture.h"

namespace glowtype {
namespace {

// The colour of the first line's band in a raw capture (-1: none).
int BandColour(const SimFolder& folder, const std::string& name) {
  const std::string raw = folder.readFile(name);
  return raw.size() == 640u * 480u + 48u ? static_cast<unsigned char>(raw[20 * 640 + 5]) : -1;
}

TEST(WebWithSign, ANewMessageInTheShowIsOnTheSignFromTheNextMessage) {
  // The sign's folder plays A (blue, then a pause of 3 s).
  ShowFolder sign;
  WriteShowMessage(sign.dir(), "A", 1, 3);
  {
    WebServer server(sign.dir());
    WebUser user(server);
    ASSERT_EQ(user.start(), 200);
    ASSERT_EQ(StatusOf(user.put("/api/shows/fileconf.dat",
                                json{{"repeat", "continuous"}, {"order", "random"}, {"messages", {"A"}}}.dump())),
              200);
  }
  // The page, over a copy of the folder (the run below cannot take
  // requests), writes NEW on green and makes it the show.
  ShowFolder page;
  page.writeFile("A.MES", sign.readFile("A.MES"));
  WebServer server(page.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  const json message = {{"lines",
                         {{{"kind", "text"}, {"text", "NEW"}, {"justify", 2}, {"textColor", 15}, {"screenColor", 2},
                           {"speed", 1}, {"font", 1}},
                          {{"kind", "pause"}, {"seconds", 3}}}}};
  ASSERT_EQ(StatusOf(user.put("/api/messages/new", message.dump())), 200);
  ASSERT_EQ(StatusOf(user.put("/api/shows/fileconf.dat",
                              json{{"repeat", "continuous"}, {"order", "random"}, {"messages", {"NEW"}}}.dump())),
            200);

  // The sign plays A; the page's two files arrive 1 s in, as the page's
  // atomic writes would; by the message after, the sign shows NEW.
  SimFolder captures;
  SimResult r = sign.run("wait:1000 raw:" + captures.path("before") + " copy:" + page.path("NEW.MES") + "=" +
                             sign.path("NEW.MES") + " copy:" + page.path("fileconf.dat") + "=" +
                             sign.path("fileconf.dat") + " wait:6000 raw:" + captures.path("after") + " stop",
                         {"--max-seconds", "60", "--", "--sign", "--name", "t1"});
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(BandColour(captures, "before"), 1);
  EXPECT_EQ(BandColour(captures, "after"), 2);
  EXPECT_NE(sign.readFile("signs/t1/status.txt").find("message: NEW\n"), std::string::npos) << sign.readFile("signs/t1/status.txt");
}

}  // namespace
}  // namespace glowtype
