#include "web/web_server.h"

#include <httplib.h>
#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "export/export.h"
#include "message/message_file.h"
#include "message/message_parse.h"
#include "platform/files.h"
#include "platform/real_clock.h"
#include "platform/screen.h"
#include "setup/program_config.h"
#include "show/quickshow_file.h"
#include "sign/display_plan.h"
#include "sign/schedule.h"
#include "sign/sign_status.h"
#include "sign/sign_folder.h"
#include "sign/status_file.h"
#include "toolkit/strings.h"
#include "web/auth.h"
#include "web/conflict_copies.h"
#include "web/json_depth.h"
#include "web/master_json.h"
#include "web/message_list.h"
#include "web/message_json.h"
#include "web/page_origin.h"
#include "web/schedule_week.h"
#include "web/show_json.h"
#include "web/message_renders.h"
#include "web/sign_now.h"
#include "web/vocabulary.h"
#include "platform/folder_view.h"

namespace glowtype {

using nlohmann::json;

namespace {

constexpr const char* kCookieName = "glowtype_session";
constexpr const char* kTokenHeader = "X-Glowtype-Token";
// What a render stopped at a bound of work covers.
constexpr const char* kCutHeader = "X-Glowtype-Cut";
// The most of the sign's picture of its screen that is served.
constexpr size_t kMaxScreenBytes = 1 << 20;
constexpr size_t kMaxStatusBytes = 16 << 10;

// A refusal: the HTTP status and the reason the page shows.
struct Refusal {
  // Thrown by value and not derived from std::exception, so a handler's catch of DiskError lets it
  // pass on to route().
  int status;
  std::string reason;
};

// Text that is not UTF-8 (a name from the request) is sent with U+FFFD in
// place of its bad bytes rather than failing the answer.
void SendJson(httplib::Response& res, const json& body, int status = 200) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void SendError(httplib::Response& res, int status, const std::string& reason) {
  SendJson(res, {{"error", reason}}, status);
}

// What the page shows for an answer the server's own HTTP layer gave.
std::string ErrorReason(int status) {
  switch (status) {
    case 400: return "the request is malformed";
    case 404: return "no such page";
    case 405: return "that method is not allowed here";
    case 413: return "the request is too large";
    case 414: return "the address is too long";
    case 431: return "the request's headers are too large";
    default: return status >= 500 ? "the server could not answer this request" : "the request cannot be answered";
  }
}

// Gives the value of the first cookie with this name, or "" when there is none. The name is
// compared together with its "=", so "glowtype_session2=x" does not match "glowtype_session".
std::string CookieValue(const httplib::Request& req, const std::string& name) {
  const std::string cookies = req.get_header_value("Cookie");
  size_t pos = 0;
  while (pos < cookies.size()) {
    size_t end = cookies.find(';', pos);
    if (end == std::string::npos) end = cookies.size();
    std::string item = TrimBlanks(cookies.substr(pos, end - pos));
    if (item.starts_with(name + "=")) return item.substr(name.size() + 1);
    pos = end + 1;
  }
  return "";
}

// The suffix is four characters long, which the handlers rely on when they cut the name back out
// of the file name.
std::string MessageFile(const std::string& name) { return UpperCase(name) + ".MES"; }

// A name from a request is only ever used as a message name by the
// program's rule (or a show file name), so no request reaches outside the
// folder.
std::string CheckedMessageName(const std::string& name) {
  // To be called on the path's segment before a file name is made of it; the result is in upper
  // case, so "hello" and "HELLO" are the same message.
  if (!IsValidMessageName(name))
    throw Refusal{400, "\"" + name + "\" is not a message name (1 to 8 letters, digits or - _ ! @ # &)"};
  return UpperCase(name);
}

std::string CheckedShowFile(const std::string& name) {
  if (!IsValidShowFileName(name)) throw Refusal{400, "\"" + name + "\" is not a show file (fileconf.dat or NAME.SHW)"};
  // The quick show's file is accepted in upper or lower case but leaves here in the program's own
  // spelling; other show names are put in upper case.
  return UpperCase(name) == "FILECONF.DAT" ? std::string(kQuickShowFile) : UpperCase(name);
}

// What shows that a file changed since the page saw it: "" when there is
// none, else its inode, size and modification time.
std::string FileVersion(const FolderView& view, const std::string& file) {
  const auto entry = view.entryFor(file);
  const auto stamp = entry ? view.stamp(*entry) : std::nullopt;
  if (!stamp) return "";
  return std::to_string(stamp->ino) + "-" + std::to_string(stamp->size) + "-" + std::to_string(stamp->mtimeNs);
}

json ParseBody(const httplib::Request& req, size_t limit) {
  if (req.body.size() > limit) throw Refusal{413, "the request is too large"};
  if (NestedDeeperThan(req.body, kMaxJsonDepth)) throw Refusal{400, "the request is too deeply nested"};
  try {
    return json::parse(req.body);
  } catch (const json::parse_error&) {
    throw Refusal{400, "the request is not JSON"};
  }
}

}  // namespace

class WebApp {
 public:
  explicit WebApp(const WebConfig& config)
      : config_(config),
        files_(config.folder, ""),
        page_(config.dataDir + "/web", ""),
        sessions_(config.passwordHash),
        renders_(config.folder, config.dataDir, config.renderCpuSeconds) {}

  void install(httplib::Server& s);

 private:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  // Open needs the host check alone. Read needs a session just when a password is set. Change
  // needs a session, its token and the page's own origin, even without a password.
  enum class Access { Open, Read, Change };

  // Wraps a route: the checks of its access, one lock over the folder,
  // and every failure as a JSON error.
  httplib::Server::Handler route(Access access, Handler handler) {
    return [this, access, handler](const httplib::Request& req, httplib::Response& res) {
      try {
        check(req, access);
        handler(req, res);
      } catch (const Refusal& r) {
        SendError(res, r.status, r.reason);
      } catch (const BadRequest& e) {
        SendError(res, 400, e.what());
      } catch (const DiskError& e) {
        SendError(res, 500, WithoutPaths(e.what()));
      } catch (const json::exception&) {
        SendError(res, 400, "the request's fields are not of the kinds expected");
      } catch (const std::exception& e) {
        Unexpected(req, res, e.what());
      } catch (...) {
        Unexpected(req, res, "unknown exception");
      }
    };
  }

  // A fault of the program itself: the server keeps running, the client
  // gets a short reason, and only the log says more.
  static void Unexpected(const httplib::Request& req, httplib::Response& res, const char* what) {
    std::fprintf(stderr, "glowtype-web: %s %s %s failed: %s\n", req.remote_addr.c_str(), req.method.c_str(),
                 req.path.c_str(), what);
    res.headers.clear();
    SendError(res, 500, "the server could not answer this request");
  }

  void check(const httplib::Request& req, Access access) {
    checkHost(req);
    if (access == Access::Open) return;
    // Any request with its session keeps it in use, open reads too.
    const auto token = sessions_.tokenOf(CookieValue(req, kCookieName), MonotonicMs());
    if (access == Access::Read && !sessions_.passwordRequired()) return;
    if (!token) throw Refusal{401, "log in first"};
    if (access != Access::Change) return;
    if (!SameSecret(req.get_header_value(kTokenHeader), *token)) throw Refusal{403, "the request has no valid token"};
    // The page's own origin only: no other site's page can make the
    // browser change the sign.
    if (!fromOwnOrigin(req)) throw Refusal{403, "the request comes from another site"};
  }

  // The Origin the browser sends with the page's own requests.
  bool fromOwnOrigin(const httplib::Request& req) const {
    return req.get_header_value("Origin") == PageOrigin(config_, req.get_header_value("Host"));
  }
  // A request the page itself made: its Origin, or for a GET (which
  // carries no Origin) the browser's Sec-Fetch-Site.
  bool fromOwnPage(const httplib::Request& req) const {
    return fromOwnOrigin(req) || req.get_header_value("Sec-Fetch-Site") == "same-origin";
  }

  // On the loopback the Host must be one of its own names, so that a
  // page of another site whose name resolves to 127.0.0.1 is refused;
  // behind a proxy, the public origin's name.
  void checkHost(const httplib::Request& req) {
    const std::string host = req.get_header_value("Host");
    if (!HostAllowed(config_, host)) throw Refusal{403, "unknown host name " + host};
  }

  void logChange(const httplib::Request& req, const std::string& what, const std::string& file) {
    std::fprintf(stderr, "glowtype-web: %s %s %s\n", req.remote_addr.c_str(), what.c_str(), file.c_str());
  }

  // Only files the web may show are read (see FolderView); call with the
  // folder locked.
  bool visible(const std::string& file) { return FolderView(config_.folder).visible(file) && files_.exists(file); }
  std::string readFile(const std::string& file, size_t maxBytes = Files::kDefaultMaxBytes) {
    std::lock_guard lock(folder_);
    if (!visible(file)) throw Refusal{404, "there is no " + file};
    return files_.read(file, maxBytes);
  }
  void writeFile(const httplib::Request& req, const std::string& file, const std::string& bytes) {
    {
      std::lock_guard lock(folder_);
      // A folder or a broken link of that name is no message to replace.
      if (FolderView(config_.folder).blocks(file)) throw Refusal{404, "there is no file " + file + " to replace"};
      files_.write(file, bytes);
    }
    logChange(req, "wrote", file);
  }

  // A render as the answer: the picture, and what it covers when a bound
  // of work stopped it. A render the queue cannot take is refused.
  void sendRender(httplib::Response& res, const std::function<std::shared_ptr<const Rendered>()>& make,
                  const std::string& type) {
    std::shared_ptr<const Rendered> r;
    try {
      r = make();
    } catch (const RenderBusy&) {
      res.set_header("Retry-After", "1");
      throw Refusal{503, "the server is busy making pictures; try again in a moment"};
    } catch (const RenderReplaced&) {
      throw Refusal{409, "a newer picture of these lines was asked for"};
    } catch (const DiskError& e) {
      throw Refusal{422, std::string("the player refuses it: ") + WithoutPaths(e.what())};
    }
    if (!r->cut.empty()) res.set_header(kCutHeader, r->cut);
    if (!r->warning.empty()) res.set_header("X-Glowtype-Warning", r->warning);
    res.set_content(r->bytes, type);
  }

  // The page's files, by name from the page folder: "/" is index.html,
  // "/NAME.js", "/NAME.css" and "/NAME.html" the files of that name (a
  // name of lower-case letters, digits, "-" and "_": no path, no hidden
  // file), so that a new module of the page needs no route of its own.
  void servePage(httplib::Server& s) {
    auto serve = [this](const std::string& file, httplib::Response& res) {
      const std::string type = file.ends_with(".js")    ? "text/javascript; charset=utf-8"
                               : file.ends_with(".css") ? "text/css; charset=utf-8"
                                                        : "text/html; charset=utf-8";
      if (!page_.exists(file)) throw Refusal{404, ErrorReason(404)};
      res.set_content(page_.read(file), type);
    };
    s.Get("/", route(Access::Open, [serve](const httplib::Request&, httplib::Response& res) { serve("index.html", res); }));
    s.Get(R"(/([a-z0-9_-]+\.(?:js|css|html)))",
          route(Access::Open, [serve](const httplib::Request& req, httplib::Response& res) { serve(req.matches[1], res); }));
  }

  void messageRoutes(httplib::Server& s);
  void showRoutes(httplib::Server& s);
  void sessionRoutes(httplib::Server& s);
  SignNowFiles nowFiles(const std::string& name, const std::optional<std::string>& schedule);
  std::optional<std::string> scheduleText();
  std::string signDir(const std::string& name);
  std::string firstSign();
  void conflictRoutes(httplib::Server& s);
  ConflictCopy conflictCopy(const std::string& name);
  std::string readCopy(const ConflictCopy& c);
  void checkKeepable(const ConflictCopy& c);
  json signCards();

  WebConfig config_;
  Files files_;
  Files page_;
  MessageList messageList_;
  Sessions sessions_;
  std::mutex folder_;
  MessageRenders renders_;
};

void WebApp::sessionRoutes(httplib::Server& s) {
  auto sessionJson = [this](const Sessions::Opened& o) {
    return json{{"loggedIn", true}, {"token", o.token}, {"passwordRequired", sessions_.passwordRequired()}};
  };
  auto setCookie = [this](httplib::Response& res, const std::string& id) {
    res.set_header("Set-Cookie", std::string(kCookieName) + "=" + id + CookieAttributes(config_));
  };
  // Without a password the page gets its session by asking; the token can
  // only be read by a page of this origin.
  s.Get("/api/vocabulary", route(Access::Open, [](const httplib::Request&, httplib::Response& res) {
          SendJson(res, VocabularyJson());
        }));
  s.Get("/api/session", route(Access::Open, [=, this](const httplib::Request& req, httplib::Response& res) {
          const std::string id = CookieValue(req, kCookieName);
          if (auto token = sessions_.tokenOf(id, MonotonicMs())) {
            SendJson(res, sessionJson({id, *token}));
          } else if (!sessions_.passwordRequired()) {
            // Only to the page itself: another site's page could otherwise
            // open sessions by the hundred.
            if (!fromOwnPage(req)) throw Refusal{403, "the request comes from another site"};
            const auto o = sessions_.open(req.remote_addr, MonotonicMs());
            setCookie(res, o.id);
            SendJson(res, sessionJson(o));
          } else {
            SendJson(res, {{"loggedIn", false}, {"passwordRequired", true}});
          }
        }));
  s.Post("/api/login", route(Access::Open, [=, this](const httplib::Request& req, httplib::Response& res) {
           const json body = ParseBody(req, 4096);
           if (!fromOwnOrigin(req)) throw Refusal{403, "the request comes from another site"};
           const std::string password = body.value("password", "");
           const auto attempt = sessions_.login(req.remote_addr, password, MonotonicMs());
           if (attempt.retryAfterMs > 0) {
             res.set_header("Retry-After", std::to_string((attempt.retryAfterMs + 999) / 1000));
             throw Refusal{429, "too many failed logins; try again in a moment"};
           }
           if (!attempt.session) {
             std::fprintf(stderr, "glowtype-web: %s failed to log in\n", req.remote_addr.c_str());
             throw Refusal{403, "wrong password"};
           }
           std::fprintf(stderr, "glowtype-web: %s logged in\n", req.remote_addr.c_str());
           setCookie(res, attempt.session->id);
           SendJson(res, sessionJson(*attempt.session));
         }));
  s.Post("/api/logout", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
           sessions_.close(CookieValue(req, kCookieName));
           res.set_header("Set-Cookie", std::string(kCookieName) + "=" + CookieAttributes(config_) + "; Max-Age=0");
           SendJson(res, {{"loggedIn", false}});
         }));
}

void WebApp::messageRoutes(httplib::Server& s) {
  s.Get("/api/messages", route(Access::Read, [this](const httplib::Request&, httplib::Response& res) {
          std::lock_guard lock(folder_);
          res.set_content(messageList_.body(files_, FolderView(config_.folder)), "application/json");
        }));
  s.Get(R"(/api/messages/([^/]+))", route(Access::Read, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string file = MessageFile(CheckedMessageName(req.matches[1]));
          auto buffer = std::make_unique<MessageBuffer>();
          int lastRow = 0;
          try {
            lastRow = ParseMessageForEditor(readFile(file), file, *buffer);
          } catch (const DiskError& e) {
            throw Refusal{422, std::string("the editor cannot read it: ") + WithoutPaths(e.what())};
          }
          SendJson(res, MessageToJson(*buffer, lastRow));
        }));
  // The editor's rule for the master format, so the page's lines change
  // as the editor's would; nothing is written.
  s.Post("/api/master-apply", route(Access::Read, [](const httplib::Request& req, httplib::Response& res) {
           SendJson(res, MasterAppliedJson(ParseBody(req, kMaxJsonBytes)));
         }));
  s.Put(R"(/api/messages/([^/]+))", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string file = MessageFile(CheckedMessageName(req.matches[1]));
          const auto buffer = MessageFromJson(ParseBody(req, kMaxJsonBytes));
          const std::string bytes = formatMessageFile(*buffer);
          writeFile(req, file, bytes);
          SendJson(res, {{"name", file.substr(0, file.size() - 4)}, {"bytes", bytes.size()}});
        }));
  s.Delete(R"(/api/messages/([^/]+))", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
             const std::string file = MessageFile(CheckedMessageName(req.matches[1]));
             {
               std::lock_guard lock(folder_);
               // Of two names that differ only in case the other would
               // come back in place of the one deleted: neither goes.
               const std::vector<std::string> named = FolderView(config_.folder).filesNamed(file);
               if (named.size() > 1) {
                 std::string all;
                 for (const std::string& n : named) all += (all.empty() ? "" : ", ") + n;
                 throw Refusal{409, "two files differ only in case: " + all};
               }
               if (!visible(file)) throw Refusal{404, "there is no " + file};
               files_.remove(file);
             }
             logChange(req, "deleted", file);
             SendJson(res, {{"deleted", file}});
           }));
  s.Get(R"(/api/messages/([^/]+)/raw)", route(Access::Read, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string file = MessageFile(CheckedMessageName(req.matches[1]));
          res.set_header("Content-Disposition", "attachment; filename=\"" + file + "\"");
          res.set_content(readFile(file), "application/octet-stream");
        }));
  // An upload is taken when the player's own reader takes it.
  s.Put(R"(/api/messages/([^/]+)/raw)", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string file = MessageFile(CheckedMessageName(req.matches[1]));
          if (req.body.size() > kMaxUploadBytes) throw Refusal{413, "a message file is at most 100 KB"};
          auto buffer = std::make_unique<MessageBuffer>();
          try {
            ParseMessageForPlayer(req.body, file, *buffer);
          } catch (const DiskError& e) {
            throw Refusal{422, std::string("the player refuses it: ") + WithoutPaths(e.what())};
          }
          writeFile(req, file, req.body);
          SendJson(res, {{"name", file.substr(0, file.size() - 4)}, {"bytes", req.body.size()}});
        }));
  s.Get(R"(/api/messages/([^/]+)/thumbnail\.png)",
        route(Access::Read, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string file = MessageFile(CheckedMessageName(req.matches[1]));
          const std::string bytes = readFile(file);
          sendRender(res, [&] { return renders_.still(file, bytes); }, "image/png");
        }));
  // A new message's master format, from config.dat as the editor takes it.
  s.Get("/api/master", route(Access::Read, [this](const httplib::Request&, httplib::Response& res) {
          ProgramConfig c;
          {
            std::lock_guard lock(folder_);
            try {
              c = ReadConfig(files_);
            } catch (const DiskError&) {
              c = ProgramConfig{};  // the setup screen's defaults
            }
          }
          SendJson(res, {{"justify", std::clamp<int>(c.justify, 1, 3)}, {"textColor", c.textColor & 15},
                         {"screenColor", c.screenColor & 15}, {"speed", std::clamp<int>(c.speed, 1, 4)},
                         {"font", std::clamp<int>(c.font, 1, 5)}});
        }));
  // The animated preview: the message's film as a small GIF, at most a
  // minute of it.
  s.Get(R"(/api/messages/([^/]+)/preview\.gif)",
        route(Access::Read, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string file = MessageFile(CheckedMessageName(req.matches[1]));
          const std::string bytes = readFile(file);
          sendRender(res, [&] { return renders_.preview(file, bytes); }, "image/gif");
        }));
  // The still picture of a message being edited, before it is saved.
  // It changes nothing, yet needs the token like a change: a page of
  // another site must not make the sign's computer render for it.
  s.Post("/api/thumbnail", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
           const auto buffer = MessageFromJson(ParseBody(req, kMaxJsonBytes));
           sendRender(res, [&] { return renders_.live(*buffer, CookieValue(req, kCookieName)); }, "image/png");
         }));
}

void WebApp::showRoutes(httplib::Server& s) {
  s.Get("/api/shows", route(Access::Read, [this](const httplib::Request&, httplib::Response& res) {
          json list = json::array();
          std::lock_guard lock(folder_);
          const FolderView view(config_.folder);
          if (view.visible(kQuickShowFile) && files_.exists(kQuickShowFile)) list.push_back(kQuickShowFile);
          for (const DirEntry& e : files_.list("*.SHW"))
            if (IsValidShowFileName(e.name) && !(e.attribute & 16) && view.visible(e.name)) list.push_back(e.name);
          SendJson(res, list);
        }));
  s.Get(R"(/api/shows/([^/]+))", route(Access::Read, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string file = CheckedShowFile(req.matches[1]);
          ShowSettings settings;
          ShowList list;
          try {
            std::lock_guard lock(folder_);
            if (!visible(file)) throw Refusal{404, "there is no " + file};
            loadQuickShow(files_, settings, list, file);
          } catch (const DiskError& e) {
            throw Refusal{422, std::string("the show cannot read it: ") + WithoutPaths(e.what())};
          }
          SendJson(res, ShowToJson(settings, list));
        }));
  s.Put(R"(/api/shows/([^/]+))", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string file = CheckedShowFile(req.matches[1]);
          ShowSettings settings;
          ShowList list;
          ShowFromJson(ParseBody(req, kMaxJsonBytes), settings, list);
          {
            std::lock_guard lock(folder_);
            for (size_t i = 1; i < list.size(); ++i)
              if (!visible(list[i] + ".MES")) throw Refusal{400, "there is no message " + list[i]};
          }
          writeFile(req, file, FormatQuickShow(settings, list));
          SendJson(res, {{"saved", file}});
        }));
  s.Get("/api/schedule", route(Access::Read, [this](const httplib::Request&, httplib::Response& res) {
          std::string text;
          bool exists = false;
          {
            std::lock_guard lock(folder_);
            exists = visible(kScheduleFile);
            if (exists) text = files_.read(kScheduleFile, kMaxScheduleBytes);
          }
          json schedule = ScheduleToJson(text);
          schedule["exists"] = exists;
          SendJson(res, schedule);
        }));
  // Which show plays when over the week, by the sign's own reading.
  s.Get("/api/schedule/week", route(Access::Read, [this](const httplib::Request&, httplib::Response& res) {
          std::string text;
          {
            std::lock_guard lock(folder_);
            if (visible(kScheduleFile)) text = files_.read(kScheduleFile, kMaxScheduleBytes);
          }
          SendJson(res, ScheduleWeekJson(text));
        }));
  // The rows are merged into the file as it is now, read and written under
  // one lock, so two saves never merge into the same old text.
  s.Put("/api/schedule", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
          const json body = ParseBody(req, kMaxJsonBytes);
          ScheduleSave save;
          {
            std::lock_guard lock(folder_);
            if (FolderView(config_.folder).blocks(kScheduleFile))
              throw Refusal{404, std::string("there is no file ") + kScheduleFile + " to replace"};
            save = ScheduleSaveFromJson(body, visible(kScheduleFile) ? files_.read(kScheduleFile, kMaxScheduleBytes) : "");
            if (save.stale) throw Refusal{409, "schedule.txt was changed since the page read it; read it again"};
            if (!save.errors.empty()) {
              SendJson(res, {{"error", "the schedule has errors"}, {"errors", save.errors}}, 400);
              return;
            }
            files_.write(kScheduleFile, save.text);
          }
          logChange(req, "wrote", kScheduleFile);
          json schedule = ScheduleToJson(save.text);
          schedule["exists"] = true;
          SendJson(res, schedule);
        }));
  // Without schedule.txt the saved show plays all day.
  s.Delete("/api/schedule", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
             {
               std::lock_guard lock(folder_);
               if (!visible(kScheduleFile)) throw Refusal{404, std::string("there is no ") + kScheduleFile};
               files_.remove(kScheduleFile);
             }
             logChange(req, "deleted", kScheduleFile);
             SendJson(res, {{"deleted", kScheduleFile}});
           }));
  // One card per sign of the folder (signs/NAME), sorted by name.
  s.Get("/api/signs", route(Access::Read, [this](const httplib::Request&, httplib::Response& res) {
          SendJson(res, {{"signs", signCards()}});
        }));
  // The first sign's card, with every sign's under "signs".
  s.Get("/api/status", route(Access::Read, [this](const httplib::Request&, httplib::Response& res) {
          json cards = signCards();
          json now = cards.empty() ? SignNowJson({}, std::time(nullptr)) : cards[0];
          now["signs"] = std::move(cards);
          // An order at the top of the folder, from before each sign had
          // its own: obeyed by no sign, so the page says so.
          {
            std::lock_guard lock(folder_);
            if (visible(kDisplayOrderFile)) {
              try {
                const std::string text = files_.read(kDisplayOrderFile, kMaxDisplayOrderBytes);
                now["folderDisplayOrder"] = TrimBlanks(text.substr(0, text.find_first_of("\r\n")));
              } catch (const DiskError& e) {
                // Still there to be removed, whatever it holds.
                now["folderDisplayOrder"] = "(" + WithoutPaths(e.what()) + ")";
              }
            }
          }
          SendJson(res, now);
        }));
  // A sign's own picture of its screen, as it last wrote it.
  auto picture = [this](const std::string& name, httplib::Response& res) {
    std::lock_guard lock(folder_);
    const std::string dir = signDir(name);
    Files sign(dir, "");
    if (!FolderView(dir).visible(kScreenPictureFile) || !sign.exists(kScreenPictureFile)) throw Refusal{404, "there is no screen picture"};
    res.set_content(sign.read(kScreenPictureFile, kMaxScreenBytes), "image/png");
  };
  s.Get("/api/screen.png", route(Access::Read, [this, picture](const httplib::Request&, httplib::Response& res) {
          picture(firstSign(), res);
        }));
  s.Get(R"(/api/signs/([A-Za-z0-9_-]{1,64})/screen\.png)",
        route(Access::Read, [picture](const httplib::Request& req, httplib::Response& res) { picture(req.matches[1], res); }));
  // Asks a sign for a fresh picture: it writes screen.png within a
  // second of seeing screen.request, and removes the request.
  auto request = [this](const std::string& name, httplib::Response& res) {
    {
      std::lock_guard lock(folder_);
      const std::string dir = signDir(name);
      if (FolderView(dir).blocks(kScreenRequestFile))
        throw Refusal{409, std::string(kScreenRequestFile) + " is not a file the page can write"};
      Files(dir, "").write(kScreenRequestFile, "");
    }
    SendJson(res, {{"requested", true}, {"sign", name}});
  };
  s.Post("/api/screen/request", route(Access::Change, [this, request](const httplib::Request&, httplib::Response& res) {
           request(firstSign(), res);
         }));
  s.Post(R"(/api/signs/([A-Za-z0-9_-]{1,64})/screen/request)",
         route(Access::Change, [request](const httplib::Request& req, httplib::Response& res) { request(req.matches[1], res); }));
  // "Screen off now" / "Screen on now" for one sign: its own
  // signs/NAME/display.txt, which it reads within seconds and removes once
  // it is over. Off lasts until the next rule of schedule.txt starts, or
  // until "on" when none will.
  auto display = [this](const std::string& name, const httplib::Request& req, httplib::Response& res) {
    const json body = ParseBody(req, kMaxJsonBytes);
    const auto word = body.is_object() ? body.find("display") : body.end();
    if (!body.is_object() || word == body.end() || !word->is_string() || (*word != "off" && *word != "on"))
      throw Refusal{400, "display must be \"off\" or \"on\""};
    DisplayOrder order{*word == "off", ""};
    const std::string file = std::string(kSignsFolder) + "/" + name + "/" + kDisplayOrderFile;
    {
      std::lock_guard lock(folder_);
      const std::string dir = signDir(name);
      if (FolderView(dir).blocks(kDisplayOrderFile)) throw Refusal{409, file + " is not a file the page can write"};
      if (order.off && visible(kScheduleFile)) {
        const Schedule schedule = ParseSchedule(files_.read(kScheduleFile, kMaxScheduleBytes));
        if (const auto start = NextRuleStart(&schedule, RealLocalTime())) order.until = MinuteStamp(*start);
      }
      Files(dir, "").write(kDisplayOrderFile, FormatDisplayOrder(order));
    }
    logChange(req, "wrote", file);
    SendJson(res, {{"display", order.off ? "off" : "on"}, {"until", order.until}, {"sign", name}});
  };
  // The old order at the top of the folder, which no sign obeys, removed.
  s.Delete("/api/display", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
             {
               std::lock_guard lock(folder_);
               if (!visible(kDisplayOrderFile)) throw Refusal{404, std::string("there is no ") + kDisplayOrderFile};
               files_.remove(kDisplayOrderFile);
             }
             logChange(req, "deleted", kDisplayOrderFile);
             SendJson(res, {{"deleted", kDisplayOrderFile}});
           }));
  s.Post(R"(/api/signs/([A-Za-z0-9_-]{1,64})/display)",
         route(Access::Change, [display](const httplib::Request& req, httplib::Response& res) {
           display(req.matches[1], req, res);
         }));
  // Without a name: the folder's one sign. With many, an order to one of
  // them is given by name.
  s.Post("/api/display", route(Access::Change, [this, display](const httplib::Request& req, httplib::Response& res) {
           const auto names = SignsIn(config_.folder);
           if (names.size() > 1)
             throw Refusal{409, std::to_string(names.size()) + " signs share this folder: name one (/api/signs/NAME/display)"};
           display(names.empty() ? "" : names[0], req, res);
         }));
}

// The copies a synced folder keeps of a file two machines changed at once,
// each beside its file: listed, read, pictured, kept or deleted.
void WebApp::conflictRoutes(httplib::Server& s) {
  s.Get("/api/conflicts", route(Access::Read, [this](const httplib::Request&, httplib::Response& res) {
          json list = json::array();
          std::lock_guard lock(folder_);
          const FolderView view(config_.folder);
          bool more = false;
          for (const ConflictCopy& c : ConflictCopiesIn(config_.folder, &more)) {
            json item = {{"copy", c.copy},         {"file", c.name.file},     {"kind", c.name.kind},
                         {"device", c.name.device}, {"bytes", c.bytes},       {"modifiedMs", c.modifiedMs},
                         {"fileExists", view.visible(c.name.file)}, {"fileVersion", FileVersion(view, c.name.file)}};
            if (!c.name.message.empty()) item["message"] = c.name.message;
            if (!c.name.made.empty()) item["made"] = c.name.made;
            list.push_back(std::move(item));
          }
          // The list stops at its bound; "more" says the folder holds others.
          SendJson(res, {{"conflicts", list}, {"more", more}});
        }));
  // What a copy holds, read as its file would be: a message's first line,
  // a show's messages in order, a schedule's text and rules.
  s.Get(R"(/api/conflicts/([^/]+))", route(Access::Read, [this](const httplib::Request& req, httplib::Response& res) {
          const std::string name = req.matches[1];
          ConflictCopy found;
          std::string bytes;
          {
            std::lock_guard lock(folder_);
            found = conflictCopy(name);
            bytes = readCopy(found);
          }
          json out = {{"copy", found.copy}, {"file", found.name.file}, {"kind", found.name.kind}};
          try {
            if (found.name.kind == "message") {
              auto buffer = std::make_unique<MessageBuffer>();
              const json message = MessageToJson(*buffer, ParseMessageForEditor(bytes, found.copy, *buffer));
              out["lines"] = message["lines"].size();
              for (const json& line : message["lines"])
                if (line["kind"] == "text" && !TrimBlanks(line["text"].get<std::string>()).empty()) {
                  out["firstLine"] = line["text"];
                  break;
                }
            } else if (found.name.kind == "show") {
              ShowSettings settings;
              ShowList list;
              ParseQuickShow(bytes, found.copy, settings, list);
              out["show"] = ShowToJson(settings, list);
            } else {
              out["schedule"] = ScheduleToJson(bytes);
            }
          } catch (const DiskError& e) {
            throw Refusal{422, found.copy + " cannot be read: " + WithoutPaths(e.what())};
          }
          SendJson(res, out);
        }));
  // A message copy's still picture, made as a message's is.
  s.Get(R"(/api/conflicts/([^/]+)/thumbnail\.png)",
        route(Access::Read, [this](const httplib::Request& req, httplib::Response& res) {
          ConflictCopy found;
          std::string bytes;
          {
            std::lock_guard lock(folder_);
            found = conflictCopy(req.matches[1]);
            if (found.name.kind != "message") throw Refusal{404, found.copy + " is no copy of a message"};
            bytes = readCopy(found);
          }
          sendRender(res, [&] { return renders_.still(found.copy, bytes); }, "image/png");
        }));
  // "Keep this one": the copy replaces its file (one rename: the file is
  // the old one or the copy, never half of either) and is gone. A copy
  // whose file was deleted becomes the file again. With "replaces" (the
  // fileVersion the page showed) a file changed meanwhile is not replaced
  // unseen; a copy its own reader refuses is not kept.
  s.Post("/api/conflicts/keep", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
           const json body = ParseBody(req, 4096);
           const auto copy = body.is_object() ? body.find("copy") : body.end();
           if (copy == body.end() || !copy->is_string()) throw Refusal{400, "copy must name a conflict copy"};
           const auto replaces = body.find("replaces");
           if (replaces != body.end() && !replaces->is_string())
             throw Refusal{400, "replaces must be the fileVersion the page showed"};
           std::string file;
           {
             std::lock_guard lock(folder_);
             const ConflictCopy found = conflictCopy(*copy);
             const FolderView view(config_.folder);
             if (view.blocks(found.name.file)) throw Refusal{409, found.name.file + " is not a file the page can replace"};
             if (replaces != body.end() && *replaces != FileVersion(view, found.name.file))
               throw Refusal{409, found.name.file + " changed since the page showed it; look at it again"};
             checkKeepable(found);
             file = view.entryFor(found.name.file).value_or(found.name.file);
             if (std::rename((config_.folder + "/" + found.copy).c_str(), (config_.folder + "/" + file).c_str()) != 0) {
               if (errno == ENOENT) throw Refusal{404, "there is no " + found.copy};
               throw Refusal{500, "cannot replace " + file + ": " + std::strerror(errno)};
             }
           }
           logChange(req, "kept the conflict copy " + copy->get<std::string>() + " as", file);
           SendJson(res, {{"kept", *copy}, {"file", file}});
         }));
  s.Delete(R"(/api/conflicts/([^/]+))", route(Access::Change, [this](const httplib::Request& req, httplib::Response& res) {
             const std::string name = req.matches[1];
             {
               std::lock_guard lock(folder_);
               conflictCopy(name);
               files_.remove(name);
             }
             logChange(req, "deleted", name);
             SendJson(res, {{"deleted", name}});
           }));
}

// A conflict copy that is there; 404 for any other name.
ConflictCopy WebApp::conflictCopy(const std::string& name) {
  if (!ParseConflictName(name)) throw Refusal{404, name + " is no conflict copy of a message, a show or schedule.txt"};
  for (ConflictCopy& c : ConflictCopiesIn(config_.folder))
    if (c.copy == name) return c;
  throw Refusal{404, "there is no " + name};
}

// A copy's bytes, at most what its file may hold (a message is read as the
// page reads messages); call with the folder locked.
std::string WebApp::readCopy(const ConflictCopy& c) {
  const size_t most = c.name.kind == "message" ? Files::kDefaultMaxBytes
                      : c.name.kind == "show"  ? kMaxQuickShowBytes
                                               : kMaxScheduleBytes;
  try {
    return files_.read(c.copy, most);
  } catch (const DiskError& e) {
    throw Refusal{std::string(e.what()).find("too large") != std::string::npos ? 413 : 422,
                  c.copy + " cannot be read: " + WithoutPaths(e.what())};
  }
}

// A copy is kept only when the sign's own reader takes it, as an upload
// is: a damaged or outsized copy stays a copy.
void WebApp::checkKeepable(const ConflictCopy& c) {
  if (c.name.kind == "message" && static_cast<uint64_t>(c.bytes) > kMaxUploadBytes)
    throw Refusal{413, c.copy + " is not kept: a message file is at most 100 KB"};
  const std::string bytes = readCopy(c);
  try {
    if (c.name.kind == "message") {
      auto buffer = std::make_unique<MessageBuffer>();
      ParseMessageForPlayer(bytes, c.copy, *buffer);
    } else if (c.name.kind == "show") {
      ShowSettings settings;
      ShowList list;
      ParseQuickShow(bytes, c.copy, settings, list);
    }
  } catch (const DiskError& e) {
    throw Refusal{422, c.copy + " is not kept: the player refuses it: " + WithoutPaths(e.what())};
  }
}

// The folder of a sign that is there; 404 for any other name.
std::string WebApp::signDir(const std::string& name) {
  const auto names = SignsIn(config_.folder);
  if (name.empty() || std::find(names.begin(), names.end(), name) == names.end())
    throw Refusal{404, name.empty() ? "no sign has written its status here" : "there is no sign " + name};
  return config_.folder + "/" + kSignsFolder + "/" + name;
}

std::string WebApp::firstSign() {
  const auto names = SignsIn(config_.folder);
  return names.empty() ? "" : names[0];
}

json WebApp::signCards() {
  json cards = json::array();
  const std::time_t now = std::time(nullptr);
  // One schedule for every card: the folder's, read once.
  const std::optional<std::string> schedule = scheduleText();
  for (const std::string& name : SignsIn(config_.folder)) {
    json card = SignNowJson(nowFiles(name, schedule), now);
    card["name"] = name;
    cards.push_back(std::move(card));
  }
  return cards;
}

SignNowFiles WebApp::nowFiles(const std::string& name, const std::optional<std::string>& schedule) {
  SignNowFiles now;
  now.schedule = schedule;
  std::lock_guard lock(folder_);
  const std::string dir = config_.folder + "/" + kSignsFolder + "/" + name;
  const FolderView view(dir);
  Files sign(dir, "");
  auto stampOf = [&](const char* file) -> std::optional<FolderView::Stamp> {
    const auto entry = view.entryFor(file);
    if (!entry || !sign.exists(file)) return std::nullopt;
    return view.stamp(*entry);
  };
  if (const auto stamp = stampOf(kStatusFile)) {
    now.statusMtime = stamp->mtimeNs / 1000000000;
    now.statusArrived = stamp->ctimeNs / 1000000000;
    try {
      now.status = sign.read(kStatusFile, kMaxStatusBytes);
    } catch (const DiskError& e) {
      now.statusProblem = WithoutPaths(e.what());
    }
  }
  if (const auto stamp = stampOf(kScreenPictureFile)) now.screenMtimeMs = stamp->mtimeNs / 1000000;
  now.screenRequested = view.visible(kScreenRequestFile);
  return now;
}

// schedule.txt's text for the cards' reason of "off". One that does not
// read is the Schedule tab's to say; here it only leaves that reason unsaid.
std::optional<std::string> WebApp::scheduleText() {
  std::lock_guard lock(folder_);
  try {
    if (FolderView(config_.folder).visible(kScheduleFile) && files_.exists(kScheduleFile))
      return files_.read(kScheduleFile, kMaxScheduleBytes);
  } catch (const DiskError&) {
  }
  return std::nullopt;
}

void WebApp::install(httplib::Server& s) {
  s.set_payload_max_length(kMaxJsonBytes);
  // Headers every answer carries: nothing cached, nothing framed, no
  // script or style but the page's own.
  s.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cache-Control", "no-store");
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; img-src 'self' blob:; style-src 'self'; script-src 'self'; "
                   "frame-ancestors 'none'; base-uri 'none'; form-action 'self'");
  });
  // A body whose end only the closing of the connection would show is
  // refused before it is read.
  s.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    const bool hasBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
    if (!hasBody || req.has_header("Content-Length") || req.has_header("Transfer-Encoding"))
      return httplib::Server::HandlerResponse::Unhandled;
    SendError(res, 411, "a request with a body needs a Content-Length");
    return httplib::Server::HandlerResponse::Handled;
  });
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) SendError(res, res.status, ErrorReason(res.status));
  });
  // Whatever escapes a route still gets a short answer, never the
  // exception's text.
  s.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
    std::fprintf(stderr, "glowtype-web: %s %s %s failed\n", req.remote_addr.c_str(), req.method.c_str(),
                 req.path.c_str());
    res.headers.clear();
    SendError(res, 500, "the server could not answer this request");
  });
  servePage(s);
  s.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  sessionRoutes(s);
  messageRoutes(s);
  showRoutes(s);
  conflictRoutes(s);
}

std::shared_ptr<WebApp> InstallWebApp(httplib::Server& server, const WebConfig& config) {
  // A preview's buffers are megabytes: with a fixed threshold they are
  // mapped apart and go back to the system once freed, where glibc's
  // rising threshold would keep them in each thread's heap (20 parallel
  // previews: 700 MiB resident instead of 150).
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  auto app = std::make_shared<WebApp>(config);
  app->install(server);
  return app;
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

}  // namespace glowtype
