// glowtype-web: a web page and JSON API over the sign's folder, to run the
// sign from a phone: messages with previews, the editor, the show, the
// schedule and what the sign shows now.
#include <csignal>
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "app/option_table.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "toolkit/strings.h"
#include "web/auth.h"
#include "web/body_limits.h"
#include "web/folder_display_order.h"
#include "web/http_server.h"
#include "web/page_origin.h"
#include "web/key_file.h"
#include "web/web_server.h"

namespace {

// Exit status for a command line that can't be used; failures later in the start return 1, so a
// caller can tell the two apart.
constexpr int kUsageStatus = 2;
// Compared with std::string::size(), so it counts bytes. Only a password from --password-file is
// held to it.
constexpr size_t kMinPasswordLength = 10;

const char kHead[] =
    "usage: glowtype-web [--dir DIR] [--listen HOST:PORT] [--password-file FILE] [--key-file FILE]\n"
    "                    [--tls-cert FILE --tls-key FILE] [--public-origin URL]\n";

using glowtype::OptionKind;
using glowtype::OptionValue;
using glowtype::UsageError;

// The values as typed; a default stands when its option is not given. Checks that need several
// options, or the disk, wait for main().
struct Options {
  std::string dir = ".";
  std::string listen = "127.0.0.1:8080";
  std::string passwordFile;
  std::string keyFile;  // "" for DefaultKeyFile()
  std::string data = glowtype::FindShippedDataDir();
  std::string tlsCert, tlsKey;
  std::string publicOrigin;
};
using Row = glowtype::OptionRow<Options>;

// One table serves both the parser and the help text, so a new option needs a field in Options and
// a row here. Each row's function captures nothing and only stores into the Options it is handed.
const Row kOptions[] = {
    {{.name = "dir", .kind = OptionKind::Text, .value = "DIR", .help = "the sign's folder (default .)"},
     [](Options& o, const OptionValue& v) { o.dir = v.text; }},
    {{.name = "listen",
      .kind = OptionKind::Text,
      .value = "HOST:PORT",
      .help = "where to listen (default 127.0.0.1:8080; port 0: any free one,\n"
              "said on standard error); any address but the loopback needs a password"},
     [](Options& o, const OptionValue& v) { o.listen = v.text; }},
    {{.name = "password-file",
      .kind = OptionKind::Text,
      .value = "FILE",
      .help = "the password is the first line of FILE; without it, an address\n"
              "other than the loopback makes one at the first start, prints it\n"
              "once and keeps only its hash in the key file (see --key-file)"},
     [](Options& o, const OptionValue& v) { o.passwordFile = v.text; }},
    {{.name = "key-file",
      .kind = OptionKind::Text,
      .value = "FILE",
      .help = "where the made password's hash is kept, mode 0600 (default\n"
              "$XDG_CONFIG_HOME/glowtype/web.key, else ~/.config/glowtype/web.key); never in DIR,\n"
              "which a fleet may sync: a web.key found there is moved here once"},
     [](Options& o, const OptionValue& v) {
       // An empty keyFile stands for the default path, so an empty argument is refused here
       // instead of quietly choosing that path.
       if (v.text.empty()) throw UsageError{"--key-file wants a file"};
       o.keyFile = v.text;
     }},
    {{.name = "data",
      .kind = OptionKind::Text,
      .value = "DIR",
      .help = "the shipped data files (default: PREFIX/share/glowtype when installed, else the build's data/)"},
     [](Options& o, const OptionValue& v) { o.data = v.text; }},
    {{.name = "tls-cert",
      .kind = OptionKind::Text,
      .value = "FILE",
      .help = "serve HTTPS with this certificate chain (PEM), with --tls-key"},
     [](Options& o, const OptionValue& v) { o.tlsCert = v.text; }},
    {{.name = "tls-key", .kind = OptionKind::Text, .value = "FILE", .help = "the certificate's private key (PEM)"},
     [](Options& o, const OptionValue& v) { o.tlsKey = v.text; }},
    {{.name = "public-origin",
      .kind = OptionKind::Text,
      .value = "URL",
      .help = "the page's address when a proxy in front of this server ends TLS\n"
              "(https://sign.example:8443): changes must come from it, the Host must\n"
              "name it, the session cookie is Secure, and a password is needed"},
     [](Options& o, const OptionValue& v) { o.publicOrigin = v.text; }},
};
constexpr std::span<const Row> kTable(kOptions);

// Starts at argv + 1 to leave out the program's name. The options come back as the result and the
// action (run, help or version) through the reference; a word that belongs to no option is an
// error, as the program takes none.
Options ParseOptions(int argc, char** argv, glowtype::OptionWords::Action& action) {
  Options o;
  const glowtype::OptionWords words =
      glowtype::ParseOptions(kTable, std::vector<std::string>(argv + 1, argv + argc), glowtype::OptionStyle::Letters, o);
  if (!words.words.empty()) throw UsageError{"unexpected word " + words.words[0]};
  action = words.action;
  return o;
}

// "HOST:PORT", the host in brackets for an IPv6 address.
void SplitListen(const std::string& listen, std::string& host, int& port) {
  // The last colon splits the text, because an IPv6 host has colons of its own: "[::1]:8080" gives
  // the host "[::1]", brackets kept, and the port 8080. A colon in first place means an empty host
  // and is refused.
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) throw UsageError{"--listen takes HOST:PORT"};
  host = listen.substr(0, colon);
  port = static_cast<int>(glowtype::ParseWhole("the port of --listen", listen.substr(colon + 1), 0, 65535));
}

// Takes the whole text when there is no newline, as find() then gives npos. One carriage return at
// the end goes too, so "abc\r\n" and "abc" give the same password; blanks are kept.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The password's hash: from --password-file, from web.key, or made now
// for an address that is not the loopback.
std::string PasswordHash(const Options& o, bool loopback) {
  // --password-file comes before everything else, on the loopback too: this branch returns or
  // throws before the key file is looked for, moved or written.
  if (!o.passwordFile.empty()) {
    // Files works on a folder and a name in it, so the path is cut after its last slash:
    // "/etc/web.pw" gives "/etc/" and "web.pw", a bare "web.pw" gives ".". The slash stays with
    // the folder so that "/web.pw" gives "/" and not an empty folder.
    const size_t slash = o.passwordFile.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : o.passwordFile.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? o.passwordFile : o.passwordFile.substr(slash + 1);
    glowtype::Files files(dir, "");
    const std::string password = FirstLine(files.read(name));
    if (password.empty()) throw std::runtime_error("the password file " + o.passwordFile + " is empty");
    // A short password falls to guessing even at the login's slowed pace.
    if (password.size() < kMinPasswordLength)
      throw std::runtime_error("the password in " + o.passwordFile + " is " + std::to_string(password.size()) +
                               " characters long; it needs at least " + std::to_string(kMinPasswordLength));
    return glowtype::HashPassword(password);
  }
  // An empty path after this line means that no default could be found, and the start stops there
  // with a message that names the way out.
  const std::string keyFile = o.keyFile.empty() ? glowtype::DefaultKeyFile() : o.keyFile;
  if (keyFile.empty()) throw std::runtime_error("neither HOME nor XDG_CONFIG_HOME is set: give --key-file FILE");
  // Said whether or not the page needs a password now, so that the key
  // leaves the shared folder at the first start of this version.
  if (const auto moved = glowtype::MoveFolderKey(o.dir, keyFile))
    std::fprintf(stderr, "glowtype-web: %s\n", moved->c_str());
  // Must stay below the move of the key and above the reading: a start that needs no password
  // still moves an old key, but neither reads nor makes one.
  if (loopback) return "";
  // A hash already kept is used again, so a new password is made only when the key file yields
  // none.
  if (const auto hash = glowtype::ReadKeyFile(keyFile)) return *hash;
  const std::string password = glowtype::NewPassword();
  const std::string hash = glowtype::HashPassword(password);
  // Written before the password is printed: should the write throw, no password is shown that the
  // next start would not know.
  glowtype::WriteKeyFile(keyFile, hash);
  std::printf("glowtype-web: the page's password is %s\n"
              "  (shown only now; %s keeps only its hash: remove it for a new one)\n",
              password.c_str(), keyFile.c_str());
  // Standard output is buffered in full when it goes to a pipe or a file, and serve() follows:
  // without the flush the password could stay unseen while the server runs.
  std::fflush(stdout);
  return hash;
}

}  // namespace

// Goes from the command line to the password, then the bound port, then the routes, and last into
// serve(). Returns 2 for a bad command line, 1 when the start fails and 0 after help, version or
// the end of serve().
int main(int argc, char** argv) {
  Options options;
  glowtype::WebConfig config;
  glowtype::OptionWords::Action action = glowtype::OptionWords::Action::Run;
  try {
    options = ParseOptions(argc, argv, action);
    // Answered before the checks below, so --help works even when the folder named beside it does
    // not exist.
    if (glowtype::AnswerHelpOrVersion(action, glowtype::OptionHelp(kHead, kTable, ""),
                                      glowtype::VersionText("glowtype-web")))
      return 0;
    SplitListen(options.listen, config.listenHost, config.port);
    if (!glowtype::Files::isDirectory(options.dir)) throw UsageError{"--dir " + options.dir + " is not a folder"};
    // True when just one of the two is given. Past this check a test of tlsCert alone tells
    // whether TLS is wanted.
    if (options.tlsCert.empty() != options.tlsKey.empty()) throw UsageError{"--tls-cert and --tls-key go together"};
    if (!options.publicOrigin.empty()) {
      try {
        // The outer catch takes only UsageError, so an invalid_argument from here is turned into
        // one; otherwise it would leave main() and end the program without the usage line.
        config.publicOrigin = glowtype::CheckedPublicOrigin(options.publicOrigin);
      } catch (const std::invalid_argument& e) {
        throw UsageError{"--public-origin " + options.publicOrigin + ": " + e.what()};
      }
    }
  } catch (const UsageError& error) {
    std::fputs(glowtype::UsageLine("glowtype-web", error.what).c_str(), stderr);
    return kUsageStatus;
  }
  config.folder = options.dir;
  config.dataDir = options.data;
  config.loopback = glowtype::IsLoopbackHost(config.listenHost);
  try {
    // Behind a proxy every request comes from the loopback: the page is
    // open to whoever reaches the proxy, so it needs a password.
    config.passwordHash = PasswordHash(options, config.loopback && config.publicOrigin.empty());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glowtype-web: %s\n", error.what());
    return 1;
  }
  // By default a write to a connection that the other side has closed raises SIGPIPE and ends the
  // process; ignored, the write fails with an error instead.
  std::signal(SIGPIPE, SIG_IGN);
  glowtype::HttpServerLimits limits;
  // Set before the server is constructed, as the limits are handed to its constructor.
  limits.bodyLimit = glowtype::RequestBodyLimit;
  glowtype::HttpServer server(limits);
  try {
    if (!options.tlsCert.empty()) {
      server.useTls(options.tlsCert, options.tlsKey);
      config.tls = true;
      // Browsers keep to HTTPS for this host from the first answer on.
      server.set_default_headers({{"Strict-Transport-Security", "max-age=31536000"}});
    }
    // The routes check the Host against the port really bound.
    config.port = server.bindExclusive(config.listenHost, config.port);
    // What a save killed half-way left: as the sign does at its start.
    glowtype::Files(config.folder, "").removeLeftoverTemporaries();
    // Like the clean-up above, this comes after the bind, so a start that can't get its port
    // leaves the folder as it was. A returned text is reported, not treated as a failure.
    if (const auto order = glowtype::AdoptFolderDisplayOrder(config.folder))
      std::fprintf(stderr, "glowtype-web: %s\n", order->c_str());
  } catch (const glowtype::ListenError& error) {
    // ListenError carries its text in a field named what, not in the what() function of
    // std::exception, and so has a handler of its own.
    std::fprintf(stderr, "glowtype-web: %s\n", error.what.c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glowtype-web: %s\n", error.what());
    return 1;
  }
  // Needs the config complete, with the bound port and the TLS flag. The result is held in a local
  // so that it lives until serve() has returned.
  const auto app = glowtype::InstallWebApp(server, config);
  std::fprintf(stderr, "glowtype-web: serving %s on %s://%s:%d/%s%s\n", options.dir.c_str(), config.tls ? "https" : "http",
               config.listenHost.c_str(), config.port, config.publicOrigin.empty() ? "" : " for ",
               config.publicOrigin.c_str());
  std::fflush(stderr);
  server.serve();
  return 0;
}
