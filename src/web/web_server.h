// The web program's HTTP side: the page's own files and the JSON API under
// /api/ over the sign's folder. Every change is a whole-file atomic write
// through the platform's files module, which the sign picks up between
// messages; nothing else is shared with it.
#pragma once

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace glowtype {

struct WebConfig {
  std::string folder;        // the sign's folder
  std::string dataDir;       // the shipped data files; the page is in dataDir/web
  std::string passwordHash;  // empty: no password (only on the loopback)
  std::string listenHost;    // as given on the command line
  int port = 8080;
  bool loopback = true;      // the address is a loopback one: only its own host names are accepted
  bool tls = false;          // this server speaks HTTPS itself
  std::string publicOrigin;  // the page's origin behind a proxy ("https://sign.example:8443"); empty: none
  double renderCpuSeconds = 5;  // the processor time one picture or preview may take
};

// Bodies are bounded: a .MES of 999 full lines is about 52 KB.
inline constexpr size_t kMaxUploadBytes = 100 * 1024;
inline constexpr size_t kMaxJsonBytes = 256 * 1024;

class WebApp;

// Installs the routes of a WebApp on the server; the app lives as long as
// the returned handle.
std::shared_ptr<WebApp> InstallWebApp(httplib::Server& server, const WebConfig& config);

// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

}  // namespace glowtype
