/*
 * Stores each caption with an absolute end time; expired ones are erased only by the next Show, so
 * Current filters them out itself.
 */
#include "platform/captions.h"

#include <algorithm>

namespace engine {

void Captions::Show(const std::string& text, float seconds, std::optional<Vec3> from) {
  const double now = runtime_.time().unscaledTime;
  // Erasing before appending moves a repeated caption to the newest place with a fresh end time.
  std::erase_if(captions_, [&](const Caption& c) { return c.text == text || c.until <= now; });
  captions_.push_back({text, from, now + seconds});
}

std::vector<Caption> Captions::Current() const {
  const double now = runtime_.time().unscaledTime;
  std::vector<Caption> current;
  for (const Caption& c : captions_)
    if (c.until > now) current.push_back(c);
  return current;
}

}  // namespace engine
