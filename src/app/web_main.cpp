// glowtype-web: a web page and JSON API over the sign's folder, to run the
// sign from a phone: messages with previews, the editor, the show, the
// schedule and what the sign shows now.
#include <getopt.h>
#include <httplib.h>

#include <cstdio>
#include <exception>
#include <string>

#include "platform/data_dir.h"
#include "platform/files.h"
#include "toolkit/strings.h"
#include "web/auth.h"
#include "web/web_server.h"

namespace {

constexpr int kUsageStatus = 2;
// Lives in the sign's folder. The help text and the messages of PasswordHash spell the name out,
// so they must change with it.
constexpr const char* kKeyFile = "web.key";

const char kUsage[] =
    "usage: glowtype-web [--dir DIR] [--listen HOST:PORT] [--password-file FILE]\n"
    "  --dir DIR             the sign's folder (default .)\n"
    "  --listen HOST:PORT    where to listen (default 127.0.0.1:8080; port 0: any free one,\n"
    "                        said on standard error); any address but the loopback needs a password\n"
    "  --password-file FILE  the password is the first line of FILE; without it, an address\n"
    "                        other than the loopback makes one at the first start, prints it\n"
    "                        once and keeps only its hash in DIR/web.key (mode 0600)\n"
    "  --data DIR            the shipped data files (default: PREFIX/share/glowtype when installed, else the build's data/)\n"
    "  --help                this text\n"
    "  --version             the version and licence\n";

// A bad command line: main prints it with kUsage and returns kUsageStatus. Password failures are
// std::runtime_error instead and end with status 1, without the usage.
struct UsageError {
  std::string what;
};

struct Options {
  std::string dir = ".";
  std::string listen = "127.0.0.1:8080";
  // Empty means the option was not given.
  std::string passwordFile;
  std::string data = glowtype::FindShippedDataDir();
};

Options ParseOptions(int argc, char** argv) {
  // The codes 1 to 6 stay clear of ':' and '?', the characters getopt_long returns for errors.
  enum { kDir = 1, kListen, kPasswordFile, kData, kHelp, kVersion };
  static const option longOptions[] = {
      {"dir", required_argument, nullptr, kDir},
      {"listen", required_argument, nullptr, kListen},
      {"password-file", required_argument, nullptr, kPasswordFile},
      {"data", required_argument, nullptr, kData},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  Options o;
  opterr = 0;
  // The option string defines no short options; its ':' only makes a missing value arrive as ':'
  // instead of '?'.
  for (int c; (c = getopt_long(argc, argv, ":", longOptions, nullptr)) != -1;) {
    switch (c) {
      case kDir: o.dir = optarg; break;
      case kListen: o.listen = optarg; break;
      case kPasswordFile: o.passwordFile = optarg; break;
      case kData: o.data = optarg; break;
      case kHelp: std::fputs(kUsage, stdout); std::exit(0);
      case kVersion:
        std::printf("glowtype-web %s\nLicense GPL-2.0-or-later\n", GLOWTYPE_VERSION);
        std::exit(0);
      case ':': throw UsageError{std::string(argv[optind - 1]) + " needs a value"};
      default: throw UsageError{std::string("unknown option ") + argv[optind - 1]};
    }
  }
  // glibc moves plain words behind the options, so "foo --dir x" still sets the folder before foo
  // is refused here. Words after "--" are refused too.
  if (optind < argc) throw UsageError{std::string("unexpected word ") + argv[optind]};
  return o;
}

// "HOST:PORT", the host in brackets for an IPv6 address.
void SplitListen(const std::string& listen, std::string& host, int& port) {
  // The last colon is the separator because an IPv6 address has colons of its own: "[::1]:8080"
  // splits into "[::1]" and "8080". The brackets stay on the host, and ":8080" is refused for
  // lacking one.
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) throw UsageError{"--listen takes HOST:PORT"};
  host = listen.substr(0, colon);
  const std::string digits = listen.substr(colon + 1);
  // Five digits at most keep the number at 99999 or below, so stoi cannot overflow; the check
  // after it then refuses 65536 and up. Port 0 passes and means any free port.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    throw UsageError{"--listen: bad port " + digits};
  port = std::stoi(digits);
  if (port > 65535) throw UsageError{"--listen: bad port " + digits};
}

// Without a newline the whole text is the line, since substr accepts npos as a length. A trailing
// carriage return is dropped, so "abc\r\n" gives "abc" and a file with Windows line ends yields
// the same password.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The password's hash: from --password-file, from web.key, or made now
// for an address that is not the loopback.
std::string PasswordHash(const Options& o, bool loopback) {
  // A password file wins over everything else, even on the loopback, and web.key is then neither
  // read nor written.
  if (!o.passwordFile.empty()) {
    const size_t slash = o.passwordFile.rfind('/');
    // Files takes a folder and a name, so the path is split: "keys/pw" gives "keys/" and "pw", and
    // a bare "pw" is looked up in ".". Keeping the slash makes "/pw" give "/" rather than an empty
    // folder.
    const std::string dir = slash == std::string::npos ? "." : o.passwordFile.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? o.passwordFile : o.passwordFile.substr(slash + 1);
    glowtype::Files files(dir, "");
    const std::string password = FirstLine(files.read(name));
    if (password.empty()) throw std::runtime_error("the password file " + o.passwordFile + " is empty");
    return glowtype::HashPassword(password);
  }
  // On the loopback no password is made, and a web.key left from an earlier start is not
  // consulted.
  if (loopback) return "";
  glowtype::Files folder(o.dir, "");
  // An existing key is reused, so the password printed at the first start keeps working after a
  // restart. A file that does not begin with '$' stops the start and is left in place for the user
  // to remove.
  if (folder.exists(kKeyFile)) {
    const std::string hash = FirstLine(folder.read(kKeyFile));
    if (hash.empty() || hash[0] != '$') throw std::runtime_error(o.dir + "/web.key is damaged; remove it for a new password");
    return hash;
  }
  const std::string password = glowtype::NewPassword();
  const std::string hash = glowtype::HashPassword(password);
  // The hash is stored before the password is shown, so a failed write that throws never leaves
  // the user with a password that was not kept. Mode 0600 lets only the owner read or write the
  // file.
  folder.write(kKeyFile, hash + "\n", 0600);
  std::printf("glowtype-web: the page's password is %s\n"
              "  (shown only now; web.key keeps only its hash: remove web.key for a new one)\n",
              password.c_str());
  // The server keeps running after this, so a password sent to a pipe or a file could otherwise
  // sit in the buffer until the process ends.
  std::fflush(stdout);
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  glowtype::WebConfig config;
  try {
    options = ParseOptions(argc, argv);
    SplitListen(options.listen, config.listenHost, config.port);
    // Checked before PasswordHash, which may create web.key in this folder.
    if (!glowtype::Files::isDirectory(options.dir)) throw UsageError{"--dir " + options.dir + " is not a folder"};
  } catch (const UsageError& error) {
    std::fprintf(stderr, "glowtype-web: %s\n%s", error.what.c_str(), kUsage);
    return kUsageStatus;
  }
  config.folder = options.dir;
  config.dataDir = options.data;
  config.loopback = glowtype::IsLoopbackHost(config.listenHost);
  try {
    // Needs config.loopback from the line before, and runs before any port is bound, so a failure
    // here ends the program without having listened.
    config.passwordHash = PasswordHash(options, config.loopback);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glowtype-web: %s\n", error.what());
    return 1;
  }
  httplib::Server server;
  std::string bindHost = config.listenHost;
  // The socket wants the bare address, so "[::1]" becomes "::1"; config.listenHost keeps the
  // brackets, which the address printed below needs.
  if (bindHost.size() > 2 && bindHost.front() == '[' && bindHost.back() == ']')
    bindHost = bindHost.substr(1, bindHost.size() - 2);
  // On success config.port holds the port really bound, also when 0 asked for any. Both ways of
  // failing set it to 0, so the single check below covers them.
  if (config.port == 0) {
    config.port = server.bind_to_any_port(bindHost);
    if (config.port <= 0) config.port = 0;
  } else if (!server.bind_to_port(bindHost, config.port)) {
    config.port = 0;
  }
  if (config.port == 0) {
    std::fprintf(stderr, "glowtype-web: cannot listen on %s\n", options.listen.c_str());
    return 1;
  }
  // The routes check the Host against the port really bound.
  const auto app = glowtype::InstallWebApp(server, config);
  // With port 0 this line is how the user learns which port was picked.
  std::fprintf(stderr, "glowtype-web: serving %s on http://%s:%d/\n", options.dir.c_str(), config.listenHost.c_str(),
               config.port);
  std::fflush(stderr);
  // Blocks here while the server runs on the socket bound above; server and app both stay in scope
  // until it returns.
  return server.listen_after_bind() ? 0 : 1;
}
