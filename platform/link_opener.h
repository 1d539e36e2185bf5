// Opens a web address in the system's browser or store through the system's
// opener program, started with an argument vector (never a shell) and not
// waited for. Only http and https addresses are opened; anything else is
// refused and logged.
#pragma once

#include <string>

namespace engine {

class LinkOpener {
 public:
  explicit LinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  // True when the opener was started for the address.
  bool Open(const std::string& address) const;
  static bool IsWebAddress(const std::string& address);

 private:
  std::string program_;
};

}  // namespace engine
