/*
 * A link is sorted by its prefix, handed to a launcher if it is https or mailto and a display
 * exists, and logged with what became of it. The launcher is a replaceable function in a static;
 * while it is empty, xdg-open is looked up on PATH and run in a detached process. Without a data
 * directory nothing is logged, but links still open.
 */
#include "platform/links/link_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "platform/config/data_directory.h"
#include "platform/http/url_policy.h"

namespace platform {

namespace {

std::string findInPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  // For "/a:/b" (5 characters) the starts are 0 and 3, then 6, which ends the loop. Empty entries
  // are skipped, so they do not stand for the current directory as they do in a shell.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

// Runs xdg-open with the link as its single argument. It forks twice so that the handler is
// adopted by init and never lingers as our zombie; the child only calls what is safe after fork.
bool launchXdgOpen(const std::string& url) {
  const std::string program = findInPath("xdg-open");
  if (program.empty()) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() != 0) _exit(0);
    // A session of its own keeps the handler clear of signals meant for the game's terminal, such
    // as Ctrl-C.
    setsid();
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, 0);
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    execv(program.c_str(), argv);
    _exit(127);
  }
  int status = 0;
  // The middle process exits at once, so this wait is short however long the handler runs. The
  // status is that process's own; the handler's exit code does not reach here.
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

LinkOpener::Launcher& launcher() {
  static LinkOpener::Launcher l;
  return l;
}

// A link goes into the log on one line, whatever it holds.
std::string oneLine(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    // A newline (0x0A) becomes "%0A", and a tab cannot pass for the column separator that record()
    // writes. A '%' already in the link stays as it is.
    if (c < 0x20 || c == 0x7f) {
      static const char* digits = "0123456789ABCDEF";
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool hasControlOrSpace(const std::string& s) {
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return true;
  return false;
}

void record(const char* what, const std::string& url) {
  if (!DataDirectory::isSet()) return;
  std::ofstream out(DataDirectory::file("links.log"), std::ios::app);
  out << engine::DateTime::utcNow().toIsoString() << '\t' << what << '\t' << oneLine(url) << '\n';
  if (!out) engine::Log::error("cannot append to links.log");
}

}  // namespace

bool LinkOpener::hasDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

void LinkOpener::setLauncher(Launcher l) { launcher() = std::move(l); }

LinkOpener::Outcome LinkOpener::open(const std::string& url) {
  const bool web = url.starts_with("https://") && http::checkUrl(url).empty();
  // The 7 is the length of "mailto:", so a bare prefix is refused.
  const bool mail = url.starts_with("mailto:") && url.size() > 7 && !hasControlOrSpace(url);
  const bool store = url.starts_with("market://") && !hasControlOrSpace(url);
  if (!web && !mail) {
    record(store ? "store" : "refused", url);
    return store ? Outcome::LOGGED : Outcome::REFUSED;
  }
  if (!hasDisplay()) {
    record("no-display", url);
    return Outcome::LOGGED;
  }
  const bool started = launcher() ? launcher()(url) : launchXdgOpen(url);
  record(started ? "opened" : "not-opened", url);
  if (!started) engine::Log::warning("could not hand a link to the desktop");
  return started ? Outcome::OPENED : Outcome::LOGGED;
}

}  // namespace platform
