// The web editor's save against the program's own: the same lines typed
// into the editor on glowtype-sim and sent as JSON give the same .MES,
// byte for byte; and a show chosen on the page gives the fileconf.dat
// that Step 6's F10 writes for the same choices.
#include "scenarios/show_fixture.h"
#include "setup/program_config.h"
#include "show/quickshow_file.h"
#include "web/web_fixture.h"

namespace glowtype {
namespace {

// One line: the keys that make it on a new line of the editor, and the
// same line as the page sends it.
struct LineCase {
  std::string keys;
  json line;
};

json Text(const std::string& text, int justify, int textColor, int screenColor, json extra = json::object()) {
  json j = {{"kind", "text"}, {"text", text},   {"justify", justify}, {"textColor", textColor},
            {"screenColor", screenColor}, {"speed", 1}, {"font", 1}};
  j.update(extra);
  return j;
}

// Types the lines into a new message on the simulated editor (each line
// on the new line the one before it moved to) and saves it as NAME.
std::string EditorFile(const ProgramConfig& config, const std::vector<LineCase>& lines) {
  SimFolder folder;
  folder.writeFile("config.dat", FormatConfig(config));
  std::string keys = "Down Down Enter wait:500 Esc ";
  for (size_t i = 0; i < lines.size(); ++i) {
    keys += lines[i].keys + " ";
    // PAUSE, CLEAR SCREEN and the effects menu move down by themselves.
    const std::string kind = lines[i].line["kind"];
    if (kind == "text" && i + 1 < lines.size()) keys += "Down ";
  }
  folder.run(keys + "Shift+F9 \"name\" Enter wait:500 stop");
  return folder.readFile("NAME.MES");
}

std::string WebFile(const json& master, const std::vector<LineCase>& lines) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  EXPECT_EQ(user.start(), 200);
  json message = {{"master", master}, {"lines", json::array()}};
  for (const LineCase& c : lines) message["lines"].push_back(c.line);
  auto res = user.put("/api/messages/name", message.dump());
  EXPECT_EQ(StatusOf(res), 200) << ReasonOf(res);
  return folder.readFile("NAME.MES");
}

void ExpectSameFile(const ProgramConfig& config, const std::vector<LineCase>& lines) {
  const json master = {{"justify", config.justify}, {"textColor", config.textColor},
                       {"screenColor", config.screenColor}, {"speed", config.speed}, {"font", config.font}};
  const std::string editor = EditorFile(config, lines);
  ASSERT_FALSE(editor.empty());
  const std::string web = WebFile(master, lines);
  EXPECT_EQ(web, editor);
  // Line by line, for a readable failure.
  std::istringstream a(web), b(editor);
  int n = 1;
  for (std::string x, y; std::getline(a, x) && std::getline(b, y); ++n) EXPECT_EQ(x, y) << "file line " << n;
}

// A master format: justify, text and screen colours, speed and font.
ProgramConfig Master(int justify, int textColor, int screenColor, int speed, int font) {
  ProgramConfig c;
  c.justify = justify;
  c.textColor = textColor;
  c.screenColor = screenColor;
  c.speed = speed;
  c.font = font;
  return c;
}

// The default master format: left, white on black, 100%, font 1.
TEST(WebEditor, SavesTheFileTheEditorWritesForTheSameLines) {
  const ProgramConfig config = Master(1, 15, 0, 1, 1);
  const std::vector<LineCase> lines = {
      {"\"HELLO\"", Text("HELLO", 1, 15, 0)},
      // F1 centre, F6 underline, F5 double.
      {"F1 F6 F5 \"Big one\"", Text("Big one", 2, 15, 0, {{"underline", true}, {"height", 2}})},
      // F1 F1 right; F2: 15 -> 1 (skipping 0); F3: 0 -> 2 (skipping 1).
      {"F1 F1 F6 F2 F3 \"Right\"", Text("Right", 3, 1, 2, {{"underline", true}})},
      // 25% speed (F4 x3), font 3, top title, then blinking.
      {"F4 F4 F4 F10 F10 Shift+F6 F9 \"Top\"", Text("Top", 1, 15, 0, {{"speed", 4}, {"font", 3}, {"title", "top"}, {"blink", true}})},
      {"Shift+F7 \"Bottom\"", Text("Bottom", 1, 15, 0, {{"title", "bottom"}})},
      {"", Text("", 1, 15, 0)},  // an empty line between others is kept
      {"\"Zürich 5£\"", Text("Zürich 5£", 1, 15, 0)},
      {"F7 \"45\" Enter", {{"kind", "pause"}, {"seconds", 45}}},
      {"F7 \"1\" Enter", {{"kind", "pause"}, {"seconds", 1}}},
      {"F8", {{"kind", "clear"}}},
      {"Shift+F3 \"3\" Right Right Enter", {{"kind", "effect"}, {"effect", 3}, {"seconds", 2}}},
      {"Shift+F3 \"b\" Right Right Right Enter", {{"kind", "wipe"}, {"wipe", "B"}, {"color", 3}}},
      {"Shift+F3 \"i\"", {{"kind", "fadeOut"}}},
      {"Shift+F3 \"H\"", {{"kind", "fadeIn"}}},
      {"F1 F1 \"END\"", Text("END", 3, 15, 0)},
  };
  ExpectSameFile(config, lines);
}

// A centred master in colour: new lines start centred, and the command
// lines keep the layout their new line was drawn with.
TEST(WebEditor, SavesTheSameFileUnderACentredMasterFormat) {
  const ProgramConfig config = Master(2, 14, 1, 2, 4);
  const std::vector<LineCase> lines = {
      {"\"Welcome\"", Text("Welcome", 2, 14, 1, {{"speed", 2}, {"font", 4}})},
      {"Shift+F3 \"7\" Right Enter", {{"kind", "effect"}, {"effect", 7}, {"seconds", 1}}},
      {"F1 F6 \"to the sign\"", Text("to the sign", 3, 14, 1, {{"speed", 2}, {"font", 4}, {"underline", true}})},
      {"F8", {{"kind", "clear"}}},
      {"F7 \"120\" Enter", {{"kind", "pause"}, {"seconds", 120}}},
      {"F10 \"Bye\"", Text("Bye", 2, 14, 1, {{"speed", 2}, {"font", 5}})},
  };
  ExpectSameFile(config, lines);
}

// The same choices on the page and through Steps 1 to 6, then F10.
TEST(WebShow, SavesTheFileconfStepSixWritesForTheSameChoices) {
  struct Case {
    std::string keys;
    json show;
  };
  const Case cases[] = {
      {"Space Down Space Enter F2 F2 F1 F1 F3 Enter F1 F1 F1 F1 F1 F3 Enter F4 F10 wait:3000 stop",
       {{"repeat", "timed"}, {"hours", 1}, {"minutes", 2}, {"order", "alphabetical"}, {"delayMinutes", 1},
        {"delaySeconds", 5}, {"intermission", 4}, {"messages", {"A", "B"}}}},
      {"Down Space Enter F1 F3 F1 F1 F1 Enter Enter F10 wait:3000 stop",
       {{"repeat", "counted"}, {"times", 3}, {"order", "random"}, {"messages", {"B"}}}},
      {"Space Enter F1 F1 Enter F8 F10 wait:3000 stop",
       {{"repeat", "continuous"}, {"order", "random"}, {"messages", {"A"}}, {"intermission", 5}}},
  };
  for (const Case& c : cases) {
    ShowFolder step6({"A", "B"});
    step6.run(std::string(kToStepOne) + c.keys);
    ShowFolder page({"A", "B"});
    WebServer server(page.dir());
    WebUser user(server);
    ASSERT_EQ(user.start(), 200);
    auto res = user.put("/api/shows/fileconf.dat", c.show.dump());
    ASSERT_EQ(StatusOf(res), 200) << ReasonOf(res);
    ASSERT_TRUE(step6.exists("fileconf.dat")) << c.keys;
    EXPECT_EQ(page.readFile("fileconf.dat"), step6.readFile("fileconf.dat")) << c.keys;
    EXPECT_EQ(json::parse(user.get("/api/shows/fileconf.dat")->body)["messages"], c.show["messages"]);
  }
}

// A show read by the page and sent back unchanged is the same file: every
// intermission, and what a show holds for the ways of repeating it does not
// use, which the steps keep after a detour (COUNTED 3, then back to
// CONTINUOUS).
TEST(WebShow, AShowSentBackUnchangedIsTheSameFile) {
  ShowFolder program({"A", "B"});
  program.run(std::string(kToStepOne) + "Space Enter F1 F3 F1 F1 F1 Backspace F1 F1 F1 Enter F4 F10 wait:3000 stop");
  ASSERT_TRUE(program.exists("fileconf.dat"));
  std::vector<std::string> files = {program.readFile("fileconf.dat")};
  for (int intermission = 1; intermission <= 9; ++intermission) {
    // CONTINUOUS, TIMED and COUNTED in turn, each holding values for the others.
    const int repeat = 1 + intermission % 3;
    files.push_back(" " + std::to_string(repeat) + " \r\n " + std::to_string(1 + intermission % 2) +
                    " \r\n 2 \r\n " + std::to_string(intermission) + " \r\n 1 \r\n " +
                    std::to_string(10 + intermission) + " \r\n 0 \r\n " + std::to_string(5 * intermission) +
                    " \r\n " + std::to_string(intermission) + " \r\nA\r\nB\r\n");
  }
  ShowFolder page({"A", "B"});
  WebServer server(page.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  for (const std::string& file : files) {
    page.writeFile("fileconf.dat", file);
    auto read = user.get("/api/shows/fileconf.dat");
    ASSERT_EQ(StatusOf(read), 200) << file;
    auto res = user.put("/api/shows/fileconf.dat", read->body);
    ASSERT_EQ(StatusOf(res), 200) << ReasonOf(res);
    EXPECT_EQ(page.readFile("fileconf.dat"), file);
  }
  EXPECT_NE(files[0].find(" 1 \r\n 1 \r\n 1 \r\n 3 \r\n"), std::string::npos) << files[0];
}

TEST(WebShow, ShowsUnderANameAndTheirErrors) {
  ShowFolder folder({"A"});
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  const json show = {{"repeat", "continuous"}, {"order", "random"}, {"messages", {"A"}}};
  ASSERT_EQ(StatusOf(user.put("/api/shows/evening.shw", show.dump())), 200);
  EXPECT_TRUE(folder.exists("EVENING.SHW"));
  EXPECT_EQ(json::parse(user.get("/api/shows")->body), json({"EVENING.SHW"}));
  json missing = show;
  missing["messages"] = {"A", "GONE"};
  EXPECT_EQ(ReasonOf(user.put("/api/shows/X.SHW", missing.dump())), "there is no message GONE");
  json timed = show;
  timed["repeat"] = "timed";
  EXPECT_EQ(ReasonOf(user.put("/api/shows/X.SHW", timed.dump())), "a timed show runs at least one minute");
  json none = show;
  none["messages"] = json::array();
  EXPECT_EQ(ReasonOf(user.put("/api/shows/X.SHW", none.dump())), "a show plays at least one message");
  EXPECT_FALSE(folder.exists("X.SHW"));
  // A file longer than any show the sign would play is refused as the sign refuses it.
  folder.writeFile("LONG.SHW", folder.readFile("EVENING.SHW") + std::string(kMaxQuickShowBytes, ' '));
  EXPECT_EQ(StatusOf(user.get("/api/shows/LONG.SHW")), 422);
}

}  // namespace
}  // namespace glowtype
