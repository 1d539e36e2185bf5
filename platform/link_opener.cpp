/*
 * Checks an address and hands it to the platform's opener: window.open in a browser build,
 * elsewhere a separate program that gets the address as its single argument. Open calls
 * IsWebAddress first, so a refused address reaches neither.
 */
#include "platform/link_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>

#include "platform/engine/base/log.h"

namespace engine {

bool LinkOpener::IsWebAddress(const std::string& address) {
  std::string lower = address.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  const bool clean = std::none_of(address.begin(), address.end(),
                                  [](unsigned char c) { return c <= ' ' || c == 0x7f; });
  return web && clean && address.size() > 8;
}

bool LinkOpener::Open(const std::string& address) const {
  if (!IsWebAddress(address)) {
    Log::Warning("link not opened: not an http or https address: " + address);
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In the browser: a new tab, which learns nothing of the game's page.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, address.c_str());
#else
  // Two forks, so the opener is not our child and leaves no zombie behind.
  const pid_t child = fork();
  if (child < 0) {
    Log::Error("link not opened: cannot start " + program_);
    return false;
  }
  if (child == 0) {
    if (fork() == 0) {
      const char* argv[] = {program_.c_str(), address.c_str(), nullptr};
      execvp(argv[0], const_cast<char* const*>(argv));
      // Reached only when execvp fails; _exit ends the forked copy without running the game's exit
      // handlers.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Reaps the first child, which exits right after its own fork, so the wait is short.
  waitpid(child, &status, 0);
#endif
  Log::Info("link opened: " + address);
  return true;
}

}  // namespace engine
