// The API as the page and scripts use it: the messages, uploads the
// player's reader decides on, names and bodies that are refused, the
// schedule and status files, and who may change what.
#include <png.h>
#include <sys/stat.h>

#include "sign/display_plan.h"
#include "web/conflict_copies.h"
#include "web/web_fixture.h"

namespace glowtype {
namespace {

// A one-line message as the editor writes it.
const std::string kHello =
    " 7 \r\nHELLO\r\n 115011100  0  0  0 1 5011 1\r\n \r\n 115011100  0  0  0 0 0011 1\r\n 1 \r\n";

// A PNG of any size as RGB triples.
RgbImage DecodeThumbnail(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbImage out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) out = {};
  return out;
}

json TextLine(const std::string& text) {
  return {{"kind", "text"}, {"text", text}, {"justify", 1}, {"textColor", 15}, {"screenColor", 1},
          {"speed", 1},     {"font", 1}};
}

TEST(WebMessages, ListUploadDownloadDuplicateAndDelete) {
  SimFolder folder;
  folder.writeFile("notes.txt", "not a message");
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  EXPECT_EQ(json::parse(user.get("/api/messages")->body), json::array());

  auto up = user.put("/api/messages/hello/raw", kHello, "application/octet-stream");
  ASSERT_EQ(StatusOf(up), 200) << ReasonOf(up);
  EXPECT_EQ(folder.readFile("HELLO.MES"), kHello);
  EXPECT_EQ(user.get("/api/messages/Hello/raw")->body, kHello);
  ASSERT_EQ(StatusOf(user.put("/api/messages/copy1/raw", user.get("/api/messages/HELLO/raw")->body,
                              "application/octet-stream")),
            200);
  EXPECT_EQ(json::parse(user.get("/api/messages")->body),
            json({{{"name", "COPY1"}, {"lines", 1}, {"bytes", kHello.size()}},
                  {{"name", "HELLO"}, {"lines", 1}, {"bytes", kHello.size()}}}));

  const json got = json::parse(user.get("/api/messages/HELLO")->body);
  EXPECT_EQ(got["lines"][0]["text"], "HELLO");
  EXPECT_EQ(got["lines"][0]["screenColor"], 1);

  EXPECT_EQ(StatusOf(user.del("/api/messages/copy1")), 200);
  EXPECT_FALSE(folder.exists("COPY1.MES"));
  EXPECT_EQ(StatusOf(user.del("/api/messages/copy1")), 404);
  EXPECT_EQ(StatusOf(user.get("/api/messages/NOPE")), 404);
}

// What the player's reader refuses is refused with its reason, and the
// folder is left as it was.
TEST(WebMessages, DamagedUploadsAreRefusedWithTheReaderReason) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  const std::string damaged[] = {
      " 9 \r\nHELLO\r\n 115011100  0  0  0 1 5011 1\r\n",  // ends before its rows
      " 2000 \r\n",                                    // more rows than a message has
      "",
  };
  for (const std::string& bytes : damaged) {
    auto res = user.put("/api/messages/BAD/raw", bytes, "application/octet-stream");
    EXPECT_EQ(StatusOf(res), 422) << bytes;
    EXPECT_NE(ReasonOf(res).find("the player refuses it"), std::string::npos) << ReasonOf(res);
  }
  EXPECT_FALSE(folder.exists("BAD.MES"));
}

// Names come only as message or show names: nothing outside the folder
// is read or written, whatever the path says.
TEST(WebMessages, NamesThatAreNotMessageNamesAreRefused) {
  SimFolder outer;
  outer.writeFile("SECRET.MES", kHello);
  const std::string inner = outer.path("sign");
  std::filesystem::create_directory(inner);
  WebServer server(inner);
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  const std::string names[] = {"..%2FSECRET", "..", "a.b", "NINECHARS", "a%20b", "%2Ftmp%2Fx", "x%00y"};
  for (const std::string& name : names) {
    EXPECT_GE(StatusOf(user.get("/api/messages/" + name + "/raw")), 400) << name;
    EXPECT_GE(StatusOf(user.put("/api/messages/" + name + "/raw", kHello, "application/octet-stream")), 400) << name;
    EXPECT_GE(StatusOf(user.put("/api/messages/" + name, json{{"lines", json::array()}}.dump())), 400) << name;
    EXPECT_GE(StatusOf(user.put("/api/shows/" + name, "{}")), 400) << name;
  }
  for (const std::string show : {"x.txt", "..%2Ffileconf.dat", "A.SHW.SHW", "config.dat"})
    EXPECT_EQ(StatusOf(user.get("/api/shows/" + show)), show[0] == '.' ? 404 : 400) << show;
  EXPECT_TRUE(std::filesystem::is_empty(inner));
  EXPECT_EQ(outer.readFile("SECRET.MES"), kHello);
}

TEST(WebMessages, TooLargeBodiesAreRefused) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  std::string big = kHello + std::string(kMaxUploadBytes, 'x');
  EXPECT_EQ(StatusOf(user.put("/api/messages/BIG/raw", big, "application/octet-stream")), 413);
  json many = {{"lines", json::array()}};
  for (int i = 0; i < 999; ++i) many["lines"].push_back(TextLine(std::string(20, 'W') + std::string(300, ' ')));
  EXPECT_EQ(StatusOf(user.put("/api/messages/BIG", many.dump())), 413);
  EXPECT_FALSE(folder.exists("BIG.MES"));
}

// The editor's rules, with the line and field named.
TEST(WebMessages, LinesTheEditorCouldNotMakeAreRefused) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  struct Case {
    json line;
    std::string reason;
  };
  json sameColours = TextLine("A");
  sameColours["textColor"] = 1;
  json longText = TextLine(std::string(21, 'A'));
  json euro = TextLine("5 €");
  json command = TextLine("%%E25");
  json wipe = {{"kind", "wipe"}, {"wipe", "H"}, {"color", 1}};
  json effect = {{"kind", "effect"}, {"effect", 3}, {"seconds", 0}};
  const Case cases[] = {
      {sameColours, "Line 2: the text colour is the same as the screen colour"},
      {longText, "Line 2: Text is longer than 20 characters"},
      {euro, "Line 2: Text holds a character the fonts do not have"},
      {command, "Line 2: Text may not begin with %% (that makes a command line)"},
      {wipe, "Line 2: Wipe is one of A to G"},
      {effect, "Line 2: Seconds go from 1 to 999"},
      {{{"kind", "pause"}, {"seconds", nullptr}}, "Line 2: Seconds go from 0 to 999"},
      {{{"kind", "dance"}}, "Line 2: Kind is text, pause, clear, effect, wipe, fadeIn, fadeOut or command"},
  };
  for (const Case& c : cases) {
    json message = {{"lines", {TextLine("OK"), c.line}}};
    auto res = user.put("/api/messages/BAD", message.dump());
    EXPECT_EQ(StatusOf(res), 400);
    EXPECT_EQ(ReasonOf(res), c.reason);
  }
  EXPECT_EQ(StatusOf(user.put("/api/messages/BAD", "{not json")), 400);
  EXPECT_FALSE(folder.exists("BAD.MES"));
}

// A refused show names the field as the Show tab labels it.
TEST(WebShows, RefusalsSpeakTheTabsWords) {
  SimFolder folder;
  folder.writeFile("HELLO.MES", kHello);
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  const json show = {{"repeat", "continuous"}, {"order", "random"}, {"messages", {"HELLO"}}};
  const std::pair<json, const char*> cases[] = {
      {{{"delaySeconds", 60}}, "Delay: seconds go from 0 to 59"},
      {{{"delayMinutes", -1}}, "Delay: minutes go from 0 to 999"},
      {{{"repeat", "timed"}, {"minutes", nullptr}}, "Timed: minutes go from 0 to 59"},
      {{{"repeat", "counted"}, {"times", 10000}}, "Counted: messages go from 0 to 9999"},
  };
  for (const auto& [change, reason] : cases) {
    json body = show;
    body.update(change);
    const auto res = user.put("/api/shows/fileconf.dat", body.dump());
    EXPECT_EQ(StatusOf(res), 400);
    EXPECT_EQ(ReasonOf(res), reason);
  }
  EXPECT_FALSE(folder.exists("fileconf.dat"));
}

// The still picture is what a viewer sees longest while the message plays;
// lines cleared as soon as they are drawn are warned of.
TEST(WebMessages, ThumbnailIsThePictureHeldLongest) {
  SimFolder folder;
  folder.writeFile("HELLO.MES", kHello);
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  // HELLO, two seconds of pause, then BYE with nothing after it.
  json held = json::parse(user.get("/api/messages/HELLO")->body);
  held["lines"].push_back({{"kind", "pause"}, {"seconds", 2}});
  held["lines"].push_back(TextLine("BYE"));
  ASSERT_EQ(StatusOf(user.put("/api/messages/HELD", held.dump())), 200);
  json paused = json::parse(user.get("/api/messages/HELLO")->body);
  paused["lines"].push_back({{"kind", "pause"}, {"seconds", 2}});
  ASSERT_EQ(StatusOf(user.put("/api/messages/PAUSED", paused.dump())), 200);

  struct Case {
    const char* name;
    bool text;      // the still shows HELLO
    bool warning;   // the last lines are cleared at once
  };
  const Case cases[] = {{"HELD", true, true}, {"PAUSED", true, false}, {"HELLO", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = user.get(std::string("/api/messages/") + c.name + "/thumbnail.png");
    ASSERT_EQ(StatusOf(res), 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(res->has_header("X-Glowtype-Warning"), c.warning);
    const RgbImage png = DecodeThumbnail(res->body);
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 240);
    auto at = [&](int x, int y) {
      const size_t i = (static_cast<size_t>(y) * 320 + x) * 3;
      return std::array<int, 3>{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]};
    };
    // Bright white strokes, in their own colour at half size, in the
    // line's band at the top, on the blue the screen was filled with; BYE
    // below is never held.
    int lit = 0, white = 0, litBelow = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        (y < 24 ? lit : litBelow) += at(x, y)[0] > 40;
        white += y < 24 && at(x, y) == std::array<int, 3>{255, 255, 255};
      }
    if (c.text) EXPECT_GT(lit, 20);
    else EXPECT_EQ(lit, 0);
    EXPECT_EQ(white, lit);
    EXPECT_EQ(litBelow, 0);
    EXPECT_EQ(at(300, 200), (std::array<int, 3>{0, 0, 170}));
  }
  const RgbImage png = DecodeThumbnail(user.get("/api/messages/HELD/thumbnail.png")->body);

  // The animated preview on demand.
  auto gif = user.get("/api/messages/HELLO/preview.gif");
  ASSERT_EQ(StatusOf(gif), 200) << ReasonOf(gif);
  EXPECT_EQ(gif->get_header_value("Content-Type"), "image/gif");
  EXPECT_EQ(gif->body.substr(0, 6), "GIF89a");

  // The same picture and warning for the unsaved message from the editor.
  auto live = user.post("/api/thumbnail", json::parse(user.get("/api/messages/HELD")->body).dump());
  ASSERT_EQ(StatusOf(live), 200);
  EXPECT_EQ(DecodeThumbnail(live->body).rgb, png.rgb);
  EXPECT_EQ(live->get_header_value("X-Glowtype-Warning"), "last-lines-cleared");
  json red = json::parse(user.get("/api/messages/HELD")->body);
  red["lines"][0]["screenColor"] = 4;
  EXPECT_NE(DecodeThumbnail(user.post("/api/thumbnail", red.dump())->body).rgb, png.rgb);
}

TEST(WebSchedule, RowsAreCheckedByTheSignParserAndErrorsNameTheirLines) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  auto bad = user.put("/api/schedule", json{{"text", "Mon-Fri 08:00 18:00 fileconf.dat\nMon 25:00 26:00 A.SHW\n"
                                                      "Xyz 08:00 09:00 A.SHW\n"}}
                                           .dump());
  ASSERT_EQ(StatusOf(bad), 400);
  const json errors = json::parse(bad->body)["errors"];
  ASSERT_EQ(errors.size(), 2u) << errors;
  EXPECT_EQ(errors[0]["line"], 2);
  EXPECT_EQ(errors[1]["line"], 3);
  EXPECT_FALSE(folder.exists("schedule.txt"));

  const json rows = {{"rows",
                      {{{"days", {0, 1, 2, 3, 4}}, {"from", "08:00"}, {"to", "18:00"}, {"show", "fileconf.dat"}},
                       {{"days", {5, 6}}, {"from", "10:00"}, {"to", "24:00"}, {"show", "WEEKEND.SHW"}}}}};
  auto good = user.put("/api/schedule", rows.dump());
  ASSERT_EQ(StatusOf(good), 200) << good->body;
  EXPECT_EQ(folder.readFile("schedule.txt"), "Mon-Fri 08:00 18:00 fileconf.dat\nSat-Sun 10:00 24:00 WEEKEND.SHW\n");
  const json back = json::parse(user.get("/api/schedule")->body);
  EXPECT_EQ(back["rows"][1]["days"], json({5, 6}));
  EXPECT_EQ(back["rows"][1]["to"], "24:00");
  // A blank inside a field would make two rules of one row.
  auto split = user.put("/api/schedule", json{{"rows", {{{"days", {0}}, {"from", "08:00 Tue"}, {"to", "09:00"},
                                                           {"show", "fileconf.dat"}}}}}
                                             .dump());
  EXPECT_EQ(StatusOf(split), 400);
}

// The rows go back into the file they were read from; a file changed
// meanwhile is not merged into; without the file the saved show plays all
// day, and the page may remove it.
TEST(WebSchedule, RowsAreSavedIntoTheFileTheyWereReadFromWhichMayBeRemoved) {
  SimFolder folder;
  const std::string file = "# weekdays\nMon-Fri 8:00 18:00 fileconf.dat\n\nSat,Sun 10:00 16:00 fileconf.dat # rest\n";
  folder.writeFile("schedule.txt", file);
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  json read = json::parse(user.get("/api/schedule")->body);
  EXPECT_EQ(read["exists"], true);
  ASSERT_EQ(read["rows"].size(), 2u);
  read["rows"][1]["to"] = "17:00";
  const json save = {{"rows", read["rows"]}, {"version", read["version"]}};
  auto saved = user.put("/api/schedule", save.dump());
  ASSERT_EQ(StatusOf(saved), 200) << ReasonOf(saved);
  EXPECT_EQ(folder.readFile("schedule.txt"), "# weekdays\nMon-Fri 8:00 18:00 fileconf.dat\n\nSat,Sun 10:00 17:00 fileconf.dat # rest\n");
  EXPECT_EQ(json::parse(saved->body)["version"], json::parse(user.get("/api/schedule")->body)["version"]);
  // The same save again: the file is no longer the one the rows came from.
  auto stale = user.put("/api/schedule", save.dump());
  EXPECT_EQ(StatusOf(stale), 409);
  EXPECT_NE(folder.readFile("schedule.txt").find("17:00"), std::string::npos);
  auto wrongLine = user.put("/api/schedule", json{{"rows", {{{"line", 1}, {"days", {0}}, {"from", "08:00"},
                                                               {"to", "09:00"}, {"show", "fileconf.dat"}}}}}
                                                 .dump());
  EXPECT_EQ(StatusOf(wrongLine), 400);
  EXPECT_EQ(ReasonOf(wrongLine), "line 1 of schedule.txt holds no rule");
  const json rule = {{"days", {0}}, {"from", "08:00"}, {"to", "09:00"}, {"show", "fileconf.dat"}};
  auto with = [&](const char* key, const json& value) {
    json row = rule;
    row[key] = value;
    return json{{"rows", json::array({row})}};
  };
  for (const json& malformed : {with("days", 3), with("line", "2"), with("line", 1LL << 40),
                                json{{"rows", json::array()}, {"drop", 5}}, json{{"rows", json::object()}}})
    EXPECT_EQ(StatusOf(user.put("/api/schedule", malformed.dump())), 400) << malformed;

  WebUser stranger(server);
  EXPECT_EQ(StatusOf(stranger.del("/api/schedule")), 401);
  user.originHeader = "http://evil.example";
  EXPECT_EQ(StatusOf(user.del("/api/schedule")), 403);
  EXPECT_TRUE(folder.exists("schedule.txt"));
  user.originHeader = "same";
  EXPECT_EQ(StatusOf(user.del("/api/schedule")), 200);
  EXPECT_FALSE(folder.exists("schedule.txt"));
  EXPECT_EQ(StatusOf(user.del("/api/schedule")), 404);
  read = json::parse(user.get("/api/schedule")->body);
  EXPECT_EQ(read["exists"], false);
  EXPECT_EQ(read["rows"], json::array());
}

TEST(WebStatus, WhatTheSignWroteItsScreenAndARequestForANewOne) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  json now = json::parse(user.get("/api/status")->body);
  EXPECT_EQ(now["running"], false);
  EXPECT_EQ(now["signs"], json::array());
  EXPECT_FALSE(now.contains("screenTimeMs"));
  EXPECT_EQ(StatusOf(user.get("/api/screen.png")), 404);
  // The top-level files are no sign's.
  folder.writeFile("status.txt", "state: off\n");
  EXPECT_EQ(json::parse(user.get("/api/status")->body)["running"], false);
  std::filesystem::create_directories(folder.path("signs/t1"));
  folder.writeFile("signs/t1/status.txt", "state: playing\nshow: fileconf.dat\nmessage: HELLO\nsince: 2026-12-24T10:15:02\n");
  folder.writeFile("signs/t1/screen.png", "\x89PNG picture");
  now = json::parse(user.get("/api/status")->body);
  EXPECT_EQ(now["running"], true);
  EXPECT_EQ(now["name"], "t1");
  EXPECT_EQ(now["state"], "playing");
  EXPECT_EQ(now["message"], "HELLO");
  EXPECT_LE(now["heardSecondsAgo"].get<int64_t>(), 5);  // the time it arrived here
  EXPECT_TRUE(now.contains("screenTimeMs"));
  for (const char* url : {"/api/screen.png", "/api/signs/t1/screen.png"}) {
    const auto picture = user.get(url);
    EXPECT_EQ(picture->body, "\x89PNG picture") << url;
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  }
  EXPECT_EQ(StatusOf(user.get("/api/signs/t2/screen.png")), 404);
  EXPECT_EQ(StatusOf(user.get("/api/signs/..%2Ft1/screen.png")), 404);

  // The request is a change: the session, its token and the page's origin.
  WebUser stranger(server);
  EXPECT_EQ(StatusOf(stranger.post("/api/screen/request", "")), 401);
  ASSERT_EQ(user.start(), 200);
  user.originHeader = "http://evil.example";
  EXPECT_EQ(StatusOf(user.post("/api/screen/request", "")), 403);
  EXPECT_FALSE(folder.exists("signs/t1/screen.request"));
  user.originHeader = "same";
  EXPECT_EQ(StatusOf(user.post("/api/signs/t1/screen/request", "")), 200);
  EXPECT_TRUE(folder.exists("signs/t1/screen.request"));
  EXPECT_FALSE(folder.exists("screen.request"));
  EXPECT_EQ(json::parse(user.get("/api/status")->body)["screenRequested"], true);
  EXPECT_EQ(StatusOf(user.post("/api/signs/nobody/screen/request", "")), 404);
}

// A fleet on one folder: a card per sign, by name, each with its own
// state, and a clock far from this machine's flagged.
TEST(WebStatus, ACardPerSignWithItsClockAgainstThisMachines) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  auto written = [](std::time_t at) {
    std::tm utc{};
    gmtime_r(&at, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return std::string(text);
  };
  const std::time_t now = std::time(nullptr);
  for (const char* name : {"window", "door", "back_room"}) std::filesystem::create_directories(folder.path(std::string("signs/") + name));
  std::filesystem::create_directories(folder.path("signs/not a sign"));
  folder.writeFile("signs/window/status.txt", "state: playing\nmessage: A\nupdated: " + written(now) + "\nzone: +00:00\nsign: window\n");
  folder.writeFile("signs/door/status.txt", "state: off\nupdated: " + written(now - 150) + "\nzone: +00:00\nsign: door\n");
  const json signs = json::parse(user.get("/api/signs")->body)["signs"];
  ASSERT_EQ(signs.size(), 3u) << signs.dump();
  EXPECT_EQ(signs[0]["name"], "back_room");
  EXPECT_EQ(signs[0]["running"], false);
  EXPECT_EQ(signs[1]["name"], "door");
  EXPECT_EQ(signs[1]["state"], "off");
  EXPECT_NEAR(signs[1]["clockOffsetSeconds"].get<int64_t>(), -150, 3);
  EXPECT_TRUE(signs[1]["clockWarning"].get<std::string>().ends_with(" slow: check NTP")) << signs[1];
  EXPECT_NEAR(signs[1]["heardSecondsAgo"].get<int64_t>(), 0, 3);  // it arrived just now, whatever its clock says
  EXPECT_EQ(signs[2]["name"], "window");
  EXPECT_NEAR(signs[2]["clockOffsetSeconds"].get<int64_t>(), 0, 3);
  EXPECT_FALSE(signs[2].contains("clockWarning"));
}

// One sign's status.txt that does not read (over its bound) costs that
// card its state, not the other signs' cards; a schedule over its bound
// leaves only the reason for "off" unsaid.
TEST(WebStatus, AStatusThatDoesNotReadCostsOnlyItsOwnCard) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  for (const char* name : {"door", "window"}) std::filesystem::create_directories(folder.path(std::string("signs/") + name));
  folder.writeFile("signs/door/status.txt", "state: playing\n" + std::string(20 << 10, '#') + "\n");
  folder.writeFile("signs/window/status.txt", "state: off\nsign: window\n");
  folder.writeFile("schedule.txt", std::string(2 << 20, '#'));
  const auto got = user.get("/api/signs");
  ASSERT_EQ(StatusOf(got), 200);
  const json signs = json::parse(got->body)["signs"];
  ASSERT_EQ(signs.size(), 2u) << signs.dump();
  EXPECT_EQ(signs[0]["running"], true);
  EXPECT_EQ(signs[0]["state"], "unknown");
  EXPECT_FALSE(signs[0]["statusProblem"].get<std::string>().empty());
  EXPECT_EQ(signs[0]["statusProblem"].get<std::string>().find(folder.dir()), std::string::npos) << signs[0];
  EXPECT_NEAR(signs[0]["heardSecondsAgo"].get<int64_t>(), 0, 3);
  EXPECT_EQ(signs[1]["state"], "off");
  EXPECT_FALSE(signs[1].contains("statusProblem"));
  EXPECT_EQ(StatusOf(user.get("/api/status")), 200);
  // Nor does an old display.txt at the top that does not read: it is
  // still shown, to be removed.
  folder.writeFile("display.txt", std::string(1 << 20, '#'));
  const auto status = user.get("/api/status");
  ASSERT_EQ(StatusOf(status), 200);
  EXPECT_TRUE(json::parse(status->body)["folderDisplayOrder"].get<std::string>().starts_with("(")) << status->body;
}

// "Screen off now" writes the sign's own display.txt: off until the next
// rule starts (or until "on" without a schedule); "Screen on now" writes
// on. A change like any other: session, token and origin.
TEST(WebStatus, TheScreenButtonsWriteDisplayTxtForTheSign) {
  SimFolder folder;
  std::filesystem::create_directories(folder.path("signs/t1"));
  WebServer server(folder.dir());
  WebUser stranger(server);
  EXPECT_EQ(StatusOf(stranger.post("/api/signs/t1/display", R"({"display":"off"})")), 401);
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  user.originHeader = "http://evil.example";
  EXPECT_EQ(StatusOf(user.post("/api/signs/t1/display", R"({"display":"off"})")), 403);
  EXPECT_FALSE(folder.exists("signs/t1/display.txt"));
  user.originHeader = "same";
  for (const char* bad : {R"({"display":"sleep"})", R"({"display":1})", R"(["off"])", "off"})
    EXPECT_EQ(StatusOf(user.post("/api/signs/t1/display", bad)), 400) << bad;
  EXPECT_FALSE(folder.exists("signs/t1/display.txt"));

  auto answer = user.post("/api/signs/t1/display", R"({"display":"off"})");
  ASSERT_EQ(StatusOf(answer), 200);
  EXPECT_EQ(folder.readFile("signs/t1/display.txt"), "off\n");  // no schedule: until "on"
  folder.writeFile("schedule.txt", "* 00:00 00:01 fileconf.dat\n");
  answer = user.post("/api/signs/t1/display", R"({"display":"off"})");
  const std::string until = json::parse(answer->body)["until"];
  EXPECT_TRUE(until.ends_with("T00:00")) << until;
  EXPECT_EQ(ParseDisplayOrder(folder.readFile("signs/t1/display.txt")), (DisplayOrder{true, until}));
  // Without a name, the folder's one sign.
  ASSERT_EQ(StatusOf(user.post("/api/display", R"({"display":"on"})")), 200);
  EXPECT_EQ(folder.readFile("signs/t1/display.txt"), "on\n");
  EXPECT_FALSE(folder.exists("display.txt"));
}

// In a fleet each order (the screen's power, a new picture) goes to the
// sign named, and only to a sign that is there: never to every sign at
// once, never outside signs/.
TEST(WebStatus, AnOrderForTheScreenGoesToTheSignNamedOnly) {
  SimFolder folder;
  SimFolder elsewhere;
  for (const char* name : {"door", "window"}) std::filesystem::create_directories(folder.path(std::string("signs/") + name));
  std::filesystem::create_symlink(elsewhere.dir(), folder.path("signs/linked"));
  folder.writeFile("signs/plain", "not a sign's folder");
  std::filesystem::create_directories(folder.path("signs/window/display.txt"));
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  ASSERT_EQ(StatusOf(user.post("/api/signs/door/display", R"({"display":"off"})")), 200);
  EXPECT_EQ(folder.readFile("signs/door/display.txt"), "off\n");
  EXPECT_FALSE(folder.exists("display.txt"));
  EXPECT_EQ(StatusOf(user.post("/api/signs/window/display", R"({"display":"off"})")), 409);  // a folder of that name
  EXPECT_EQ(StatusOf(user.post("/api/display", R"({"display":"off"})")), 409);  // which of the signs?
  for (const std::string& name : std::vector<std::string>{"nobody", "linked", "plain", "..", "..%2F..%2Fsigns%2Fdoor",
                                                          "door%2F..%2Fdoor", "a.b", "door%00", std::string(65, 'a')}) {
    EXPECT_EQ(StatusOf(user.post("/api/signs/" + name + "/display", R"({"display":"on"})")), 404) << name;
    EXPECT_EQ(StatusOf(user.post("/api/signs/" + name + "/screen/request", "")), 404) << name;
  }
  EXPECT_EQ(folder.readFile("signs/door/display.txt"), "off\n");
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.dir()));
  EXPECT_FALSE(folder.exists("signs/nobody"));
  EXPECT_FALSE(folder.exists("signs/door/screen.request"));

  // An order left at the top of the folder is shown as obeyed by no sign,
  // and can be removed.
  EXPECT_FALSE(json::parse(user.get("/api/status")->body).contains("folderDisplayOrder"));
  folder.writeFile("display.txt", "off until 2027-01-04T08:00\r\n");
  EXPECT_EQ(json::parse(user.get("/api/status")->body)["folderDisplayOrder"], "off until 2027-01-04T08:00");
  EXPECT_EQ(StatusOf(user.del("/api/display")), 200);
  EXPECT_FALSE(folder.exists("display.txt"));
  EXPECT_EQ(StatusOf(user.del("/api/display")), 404);
}

// Without a password, reading is open on the loopback but every change
// needs the session, its token and the page's own origin.
TEST(WebAccess, ChangesNeedTheSessionItsTokenAndTheOrigin) {
  SimFolder folder;
  WebServer server(folder.dir());
  const std::string body = json{{"lines", {TextLine("A")}}}.dump();
  WebUser stranger(server);
  EXPECT_EQ(StatusOf(stranger.get("/api/messages")), 200);
  EXPECT_EQ(StatusOf(stranger.put("/api/messages/A", body)), 401);

  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  user.token = "0000";
  EXPECT_EQ(StatusOf(user.put("/api/messages/A", body)), 403);
  user.token = "";
  user.originHeader = "http://evil.example";
  EXPECT_EQ(StatusOf(user.put("/api/messages/A", body)), 403);
  user.originHeader = "";
  EXPECT_EQ(StatusOf(user.put("/api/messages/A", body)), 403);
  EXPECT_FALSE(folder.exists("A.MES"));
  user.originHeader = "same";
  EXPECT_EQ(StatusOf(user.put("/api/messages/A", body)), 200);

  // Another host name for the loopback address (a rebound DNS name).
  httplib::Headers h = {{"Host", "evil.example:" + std::to_string(server.port())}};
  EXPECT_EQ(StatusOf(user.client().Get("/api/messages", h)), 403);
}

TEST(WebAccess, WithAPasswordEverythingNeedsALoginAndFailuresSlowDown) {
  SimFolder folder;
  folder.writeFile("HELLO.MES", kHello);
  WebServer server(folder.dir(), "open sesame");
  WebUser user(server);
  EXPECT_EQ(StatusOf(user.get("/api/messages")), 401);
  EXPECT_EQ(StatusOf(user.get("/api/messages/HELLO/raw")), 401);
  EXPECT_EQ(StatusOf(user.get("/")), 200);  // the page itself, to log in from
  EXPECT_EQ(user.start("wrong"), 403);

  WebUser good(server);
  ASSERT_EQ(good.start("open sesame"), 200);
  EXPECT_EQ(StatusOf(good.get("/api/messages")), 200);
  EXPECT_EQ(StatusOf(good.put("/api/messages/B", json{{"lines", {TextLine("B")}}}.dump())), 200);
  EXPECT_EQ(StatusOf(good.post("/api/logout", "")), 200);
  EXPECT_EQ(StatusOf(good.get("/api/messages")), 401);

  // After three failures from an address the next try is refused
  // unchecked, the right password too, and told when to come back.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(user.start("wrong"), 403);
  auto res = user.client().Post("/api/login", {{"Origin", server.origin()}}, R"({"password":"open sesame"})",
                                "application/json");
  EXPECT_EQ(StatusOf(res), 429);
  EXPECT_EQ(res->get_header_value("Retry-After"), "1");
}

}  // namespace
}  // namespace glowtype

namespace glowtype {
namespace {

// kHello with another text of five letters.
std::string WithText(const std::string& text) { return kHello.substr(0, 5) + text + kHello.substr(10); }

// Two machines changed one file at once: Syncthing kept the loser beside
// it. The API lists it beside its file, with where and when it came from;
// "keep" puts it in the file's place, "delete" removes it; nothing else is
// taken for a copy, and no list of messages or shows offers one.
TEST(WebConflicts, CopiesAreListedBesideTheirFileKeptOrDeleted) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  folder.writeFile("HELLO.MES", kHello);
  const std::string other = WithText("HOWDY");
  folder.writeFile("HELLO.sync-conflict-20270101-101500-ABCDEF1.MES", other);
  folder.writeFile("fileconf.sync-conflict-20270101-101501-ZZZZZZZ.dat", "the other show");
  folder.writeFile("notes.sync-conflict-20270101-101501-ZZZZZZZ.txt", "no file of the sign's");
  folder.writeFile("HELLO.sync-conflict-2027-ABCDEF1.MES", "not the copy's form");
  folder.writeFile("TOOLONGNAME.sync-conflict-20270101-101500-ABCDEF1.MES", "no message's name");
  std::filesystem::create_directory(folder.path("B.sync-conflict-20270101-101500-ABCDEF1.MES"));
  const json list = json::parse(user.get("/api/conflicts")->body)["conflicts"];
  ASSERT_EQ(list.size(), 2u) << list.dump();
  EXPECT_EQ(list[0]["file"], "HELLO.MES");
  EXPECT_EQ(list[0]["copy"], "HELLO.sync-conflict-20270101-101500-ABCDEF1.MES");
  EXPECT_EQ(list[0]["kind"], "message");
  EXPECT_EQ(list[0]["message"], "HELLO");
  EXPECT_EQ(list[0]["made"], "2027-01-01T10:15:00");
  EXPECT_EQ(list[0]["device"], "ABCDEF1");
  EXPECT_EQ(list[0]["bytes"], other.size());
  EXPECT_EQ(list[0]["fileExists"], true);
  EXPECT_EQ(list[1]["file"], "fileconf.dat");
  EXPECT_EQ(list[1]["kind"], "show");
  EXPECT_EQ(list[1]["fileExists"], false);
  EXPECT_EQ(list[1]["fileVersion"], "");
  EXPECT_EQ(json::parse(user.get("/api/messages")->body).size(), 1u);
  EXPECT_EQ(json::parse(user.get("/api/shows")->body), json::array());

  WebUser stranger(server);
  EXPECT_EQ(StatusOf(stranger.post("/api/conflicts/keep", json{{"copy", list[0]["copy"]}}.dump())), 401);
  ASSERT_EQ(user.start(), 200);
  EXPECT_EQ(StatusOf(user.post("/api/conflicts/keep", json{{"copy", 3}}.dump())), 400);
  EXPECT_EQ(StatusOf(user.post("/api/conflicts/keep", json{{"copy", list[0]["copy"]}, {"replaces", 3}}.dump())), 400);
  EXPECT_EQ(StatusOf(user.post("/api/conflicts/keep",
                               json{{"copy", list[0]["copy"]}, {"replaces", list[0]["fileVersion"]}}.dump())),
            200);
  EXPECT_EQ(folder.readFile("HELLO.MES"), other);
  EXPECT_FALSE(folder.exists("HELLO.sync-conflict-20270101-101500-ABCDEF1.MES"));
  EXPECT_EQ(StatusOf(user.del("/api/conflicts/fileconf.sync-conflict-20270101-101501-ZZZZZZZ.dat")), 200);
  EXPECT_FALSE(folder.exists("fileconf.sync-conflict-20270101-101501-ZZZZZZZ.dat"));
  EXPECT_EQ(json::parse(user.get("/api/conflicts")->body)["conflicts"], json::array());
  EXPECT_TRUE(folder.exists("notes.sync-conflict-20270101-101501-ZZZZZZZ.txt"));
}

// What a copy holds, to tell it from its file: a message's first line and
// still picture, a show's messages in order, a schedule's text.
TEST(WebConflicts, ACopyIsReadAsItsFileWouldBe) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  const std::string message = "HELLO.sync-conflict-20270101-101500-ABCDEF1.MES";
  folder.writeFile(message, WithText("HOWDY"));
  folder.writeFile("SHOP.sync-conflict-20270102-080000-ZZZZZZZ.SHW",
                   " 3 \r\n 2 \r\n 2 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nHELLO\r\nSALE\r\n");
  folder.writeFile("schedule.sync-conflict-20270103-090000-ZZZZZZZ.txt", "Mon-Fri 08:00 18:00 fileconf.dat\n");

  json got = json::parse(user.get("/api/conflicts/" + message)->body);
  EXPECT_EQ(got["firstLine"], "HOWDY");
  EXPECT_EQ(got["lines"], 1);
  auto picture = user.get("/api/conflicts/" + message + "/thumbnail.png");
  ASSERT_EQ(StatusOf(picture), 200) << ReasonOf(picture);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_GT(DecodeThumbnail(picture->body).width, 0);
  got = json::parse(user.get("/api/conflicts/SHOP.sync-conflict-20270102-080000-ZZZZZZZ.SHW")->body);
  EXPECT_EQ(got["file"], "SHOP.SHW");
  EXPECT_EQ(got["show"]["messages"], json({"HELLO", "SALE"}));
  EXPECT_EQ(StatusOf(user.get("/api/conflicts/SHOP.sync-conflict-20270102-080000-ZZZZZZZ.SHW/thumbnail.png")), 404);
  got = json::parse(user.get("/api/conflicts/schedule.sync-conflict-20270103-090000-ZZZZZZZ.txt")->body);
  EXPECT_EQ(got["file"], "schedule.txt");
  EXPECT_EQ(got["schedule"]["rows"].size(), 1u);
}

// A copy whose message was deleted on one machine while another edited it
// is listed all the same, and keeping it brings the message back.
TEST(WebConflicts, ACopyOfADeletedMessageBecomesTheMessageAgain) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  folder.writeFile("sale.sync-conflict-20270101-101500-ABCDEF1.MES", kHello);
  const json list = json::parse(user.get("/api/conflicts")->body)["conflicts"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["message"], "SALE");
  EXPECT_EQ(list[0]["fileExists"], false);
  auto kept = user.post("/api/conflicts/keep", json{{"copy", list[0]["copy"]}, {"replaces", ""}}.dump());
  ASSERT_EQ(StatusOf(kept), 200) << ReasonOf(kept);
  EXPECT_EQ(json::parse(kept->body)["file"], "SALE.MES");
  EXPECT_EQ(json::parse(user.get("/api/messages")->body)[0]["name"], "SALE");
}

// Keep never loses what the user has not seen: a file changed since the
// page showed it, a copy the player would refuse, a copy that went.
TEST(WebConflicts, KeepRefusesWhatWouldLoseAnEditUnseen) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  const std::string copy = "HELLO.sync-conflict-20270101-101500-ABCDEF1.MES";
  folder.writeFile("HELLO.MES", kHello);
  folder.writeFile(copy, WithText("HOWDY"));
  const std::string shown = json::parse(user.get("/api/conflicts")->body)["conflicts"][0]["fileVersion"];
  const std::string third = WithText("HIYA!");
  folder.writeFile("HELLO.MES", third);  // a third edit arrives meanwhile
  auto res = user.post("/api/conflicts/keep", json{{"copy", copy}, {"replaces", shown}}.dump());
  EXPECT_EQ(StatusOf(res), 409);
  EXPECT_NE(ReasonOf(res).find("changed since the page showed it"), std::string::npos) << ReasonOf(res);
  EXPECT_EQ(folder.readFile("HELLO.MES"), third);
  EXPECT_TRUE(folder.exists(copy));

  // Damaged or outsized: listed, refused, left as they are.
  const std::string damaged = "BAD.sync-conflict-20270101-101500-ABCDEF1.MES";
  const std::string huge = "BIG.sync-conflict-20270101-101500-ABCDEF1.MES";
  folder.writeFile(damaged, " 9 \r\nHELLO\r\n");
  folder.writeFile(huge, kHello + std::string(2 << 20, ' '));
  EXPECT_EQ(json::parse(user.get("/api/conflicts")->body)["conflicts"].size(), 3u);
  for (const auto& [name, status] : {std::pair{damaged, 422}, std::pair{huge, 413}}) {
    EXPECT_EQ(StatusOf(user.post("/api/conflicts/keep", json{{"copy", name}}.dump())), status) << name;
    EXPECT_EQ(StatusOf(user.get("/api/conflicts/" + name + "/thumbnail.png")), status) << name;
    EXPECT_TRUE(folder.exists(name));
    EXPECT_FALSE(folder.exists(name.substr(0, 3) + ".MES"));
  }
  EXPECT_EQ(StatusOf(user.del("/api/conflicts/" + huge)), 200);

  // Gone between the page's look and the click: 404, nothing changes.
  std::filesystem::remove(folder.path(copy));
  for (const auto& res : {user.post("/api/conflicts/keep", json{{"copy", copy}}.dump()), user.del("/api/conflicts/" + copy),
                          user.get("/api/conflicts/" + copy)})
    EXPECT_EQ(StatusOf(res), 404);
  EXPECT_EQ(folder.readFile("HELLO.MES"), third);
}

// A folder of more copies than the list holds: the list says there are more.
TEST(WebConflicts, AListStoppedAtItsBoundSaysThereAreMore) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  for (size_t i = 0; i <= kMaxConflictCopies; ++i)
    folder.writeFile("M" + std::to_string(i) + ".sync-conflict-20270101-101500-ABCDEF1.MES", kHello);
  json got = json::parse(user.get("/api/conflicts")->body);
  EXPECT_EQ(got["conflicts"].size(), kMaxConflictCopies);
  EXPECT_EQ(got["more"], true);
  std::filesystem::remove(folder.path("M0.sync-conflict-20270101-101500-ABCDEF1.MES"));
  got = json::parse(user.get("/api/conflicts")->body);
  EXPECT_EQ(got["conflicts"].size(), kMaxConflictCopies);
  EXPECT_EQ(got["more"], false);
}

// Names that are no copy in the folder reach no file: a path, "..", a
// name of another form, a folder or a link named like a copy.
TEST(WebConflicts, NamesThatAreNoCopyReachNoFile) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  folder.writeFile("HELLO.MES", kHello);
  SimFolder elsewhere;
  elsewhere.writeFile("outside.sync-conflict-20270101-101500-ABCDEF1.MES", kHello);
  const std::string outside = elsewhere.path("outside.sync-conflict-20270101-101500-ABCDEF1.MES");
  std::filesystem::create_symlink(outside, folder.path("LINK.sync-conflict-20270101-101500-ABCDEF1.MES"));
  std::filesystem::create_directory(folder.path("DIR.sync-conflict-20270101-101500-ABCDEF1.MES"));
  for (const std::string name : {"HELLO.MES", "..", "..%2Foutside.sync-conflict-20270101-101500-ABCDEF1.MES",
                                 "x%2F..%2F..%2FHELLO.sync-conflict-20270101-101500-ABCDEF1.MES",
                                 "LINK.sync-conflict-20270101-101500-ABCDEF1.MES",
                                 "DIR.sync-conflict-20270101-101500-ABCDEF1.MES"}) {
    EXPECT_EQ(StatusOf(user.get("/api/conflicts/" + name)), 404) << name;
    EXPECT_EQ(StatusOf(user.get("/api/conflicts/" + name + "/thumbnail.png")), 404) << name;
    EXPECT_EQ(StatusOf(user.del("/api/conflicts/" + name)), 404) << name;
  }
  for (const std::string name : {"HELLO.MES", "../outside.sync-conflict-20270101-101500-ABCDEF1.MES",
                                 "LINK.sync-conflict-20270101-101500-ABCDEF1.MES",
                                 "DIR.sync-conflict-20270101-101500-ABCDEF1.MES"})
    EXPECT_EQ(StatusOf(user.post("/api/conflicts/keep", json{{"copy", name}}.dump())), 404) << name;
  EXPECT_EQ(folder.readFile("HELLO.MES"), kHello);
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("LINK.sync-conflict-20270101-101500-ABCDEF1.MES")));
  EXPECT_EQ(json::parse(user.get("/api/conflicts")->body)["conflicts"], json::array());
}

}  // namespace
}  // namespace glowtype
