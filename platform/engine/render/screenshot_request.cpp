/*
 * Splits a screenshot option at its last '@' into a file name and either a camera's object or a
 * time, taking the whole text as the file name when the suffix is neither.
 */
#include "platform/engine/render/screenshot_request.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {

std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text) {
  const size_t at = text.rfind('@');
  constexpr std::string_view kCamera = "@camera=";
  if (at != std::string::npos && text.compare(at, kCamera.size(), kCamera) == 0) {
    if (at == 0 || at + kCamera.size() == text.size()) return std::nullopt;
    return ScreenshotRequest{text.substr(0, at), std::nullopt, text.substr(at + kCamera.size())};
  }
  if (at != std::string::npos && at + 1 < text.size()) {
    const std::string seconds = text.substr(at + 1);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(seconds.c_str(), &end);
    if (errno == 0 && end && *end == '\0') {
      if (at == 0 || !std::isfinite(value) || value < 0.0) return std::nullopt;
      return ScreenshotRequest{text.substr(0, at), value, {}};
    }
  }
  if (text.empty()) return std::nullopt;
  return ScreenshotRequest{text, std::nullopt, {}};
}

}  // namespace engine
