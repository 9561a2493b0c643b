// Hostile and odd requests and folders: JSON nested to crash a parser,
// planted links, files the player cannot read, names that differ only in
// case, bodies without a length. Each is refused with a true reason, the
// server keeps running, and no answer shows a path of the server's disk or
// the text of an exception.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "web/web_fixture.h"

namespace glowtype {
namespace {

const std::string kHello =
    " 7 \r\nHELLO\r\n 115011100  0  0  0 1 5011 1\r\n \r\n 115011100  0  0  0 0 0011 1\r\n 1 \r\n";

// One request as bytes on a fresh connection; its answer.
std::string RawRequest(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return "";
  }
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string out;
  char buffer[4096];
  // Up to the end of the head and the body its Content-Length gives.
  auto complete = [&] {
    const size_t head = out.find("\r\n\r\n");
    if (head == std::string::npos) return false;
    const size_t at = out.find("Content-Length: ");
    const size_t length = at < head ? std::stoul(out.substr(at + 16)) : 0;
    return out.size() >= head + 4 + length;
  };
  for (ssize_t n; !complete() && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
    out.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

// Nothing of the server's disk or of an exception in an answer.
void ExpectNothingPrivate(const httplib::Result& res, const SimFolder& folder, const std::string& what) {
  ASSERT_TRUE(res) << what;
  EXPECT_EQ(res->body.find(folder.dir()), std::string::npos) << what << ": " << res->body;
  EXPECT_EQ(res->body.find("exception"), std::string::npos) << what << ": " << res->body;
  EXPECT_FALSE(res->has_header("EXCEPTION_WHAT")) << what;
}

TEST(WebRefusals, DeepJsonIsRefusedBeforeAnyTreeIsBuilt) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  const std::string deep = R"({"lines":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
  for (const std::string path : {"/api/thumbnail", "/api/messages/DEEP"}) {
    auto res = path == "/api/thumbnail" ? user.post(path, deep) : user.put(path, deep);
    EXPECT_EQ(StatusOf(res), 400) << path;
    EXPECT_EQ(ReasonOf(res), "the request is too deeply nested") << path;
  }
  // Brackets inside strings are text, and the formats' own depth passes.
  const json show = {{"settings", json::object()}, {"messages", json::array()}, {"note", std::string(50, '[')}};
  EXPECT_NE(ReasonOf(user.put("/api/shows/A.SHW", show.dump())), "the request is too deeply nested");
  EXPECT_EQ(StatusOf(user.get("/api/messages")), 200);  // still serving
  EXPECT_FALSE(folder.exists("DEEP.MES"));
}

// A link out of the folder is no file to the web; one inside it is.
TEST(WebRefusals, OnlyFilesOfTheFolderOrLinksInsideItAreServed) {
  SimFolder outer;
  outer.writeFile("SECRET.MES", kHello);
  const std::string inner = outer.path("sign");
  std::filesystem::create_directories(inner + "/sub");
  std::ofstream(inner + "/sub/REAL.MES", std::ios::binary) << kHello;
  std::filesystem::create_symlink(outer.path("SECRET.MES"), inner + "/OUT.MES");
  std::filesystem::create_symlink("sub/REAL.MES", inner + "/IN.MES");
  std::filesystem::create_symlink(outer.path("SECRET.MES"), inner + "/schedule.txt");
  WebServer server(inner);
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  for (const std::string path : {"/api/messages/OUT/raw", "/api/messages/OUT", "/api/messages/OUT/thumbnail.png",
                                 "/api/messages/OUT/preview.gif"})
    EXPECT_EQ(StatusOf(user.get(path)), 404) << path;
  EXPECT_EQ(user.get("/api/messages/IN/raw")->body, kHello);
  EXPECT_EQ(json::parse(user.get("/api/messages")->body),
            json({{{"name", "IN"}, {"lines", 1}, {"bytes", kHello.size()}}}));
  EXPECT_EQ(json::parse(user.get("/api/schedule")->body).dump().find("HELLO"), std::string::npos);
  EXPECT_EQ(StatusOf(user.del("/api/messages/OUT")), 404);
  EXPECT_EQ(StatusOf(user.del("/api/schedule")), 404);
  EXPECT_EQ(outer.readFile("SECRET.MES"), kHello);
}

// Each unreadable message says why; the others are listed as usual.
TEST(WebRefusals, UnreadableMessagesAreListedWithTheirReason) {
  SimFolder folder;
  folder.writeFile("GOOD.MES", kHello);
  folder.writeFile("HUGE.MES", kHello + std::string(Files::kDefaultMaxBytes, ' '));
  folder.writeFile("SHORT.MES", " 9 \r\nHELLO\r\n");
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  auto res = user.get("/api/messages");
  ASSERT_EQ(StatusOf(res), 200) << res->body;
  ExpectNothingPrivate(res, folder, "the list");
  const json list = json::parse(res->body);
  ASSERT_EQ(list.size(), 3u) << list;
  EXPECT_EQ(list[0], json({{"name", "GOOD"}, {"lines", 1}, {"bytes", kHello.size()}}));
  EXPECT_EQ(list[1]["error"], "too large");
  EXPECT_EQ(list[2]["error"], "damaged: message file ends early: SHORT.MES");
  // The list learns of a change to a file.
  folder.writeFile("SHORT.MES", kHello);
  EXPECT_FALSE(json::parse(user.get("/api/messages")->body)[2].contains("error"));

  for (const std::string path : {"/api/messages/HUGE", "/api/messages/HUGE/raw", "/api/messages/HUGE/thumbnail.png",
                                 "/api/messages/HUGE/preview.gif", "/api/messages/%FF", "/api/messages/%FF/raw"})
    ExpectNothingPrivate(user.get(path), folder, path);
  EXPECT_EQ(StatusOf(user.get("/api/messages/%FF")), 400);
}

TEST(WebRefusals, SmallerApiFaults) {
  SimFolder folder;
  folder.writeFile("DUP.MES", kHello);
  folder.writeFile("dup.mes", kHello + " ");
  std::filesystem::create_directory(folder.path("DIR.MES"));
  std::filesystem::create_symlink(folder.path("nowhere"), folder.path("DANG.MES"));
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);

  auto dup = user.del("/api/messages/DUP");
  EXPECT_EQ(StatusOf(dup), 409);
  EXPECT_EQ(ReasonOf(dup), "two files differ only in case: DUP.MES, dup.mes");
  EXPECT_TRUE(folder.exists("DUP.MES") && folder.exists("dup.mes"));

  const std::string body = json{{"lines", json::array()}}.dump();
  for (const std::string name : {"DIR", "DANG"}) {
    EXPECT_EQ(StatusOf(user.get("/api/messages/" + name)), 404) << name;
    EXPECT_EQ(StatusOf(user.del("/api/messages/" + name)), 404) << name;
    auto put = user.put("/api/messages/" + name, body);
    EXPECT_EQ(StatusOf(put), 404) << name;
    ExpectNothingPrivate(put, folder, name);
  }

  const json farDay = {{"rows", {{{"days", {4294967296LL}}, {"from", "08:00"}, {"to", "09:00"}, {"show", "fileconf.dat"}}}}};
  EXPECT_EQ(StatusOf(user.put("/api/schedule", farDay.dump())), 400);
  EXPECT_FALSE(folder.exists("schedule.txt"));

  // A body without its length: a true reason, not "no such page".
  const std::string answer = RawRequest(server.port(), "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1:" +
                                                           std::to_string(server.port()) + "\r\nOrigin: " +
                                                           server.origin() + "\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 411")) << answer;
  EXPECT_NE(answer.find("a request with a body needs a Content-Length"), std::string::npos) << answer;
}

}  // namespace
}  // namespace glowtype
