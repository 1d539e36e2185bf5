// Where the placeholders of the local ad service sit on the canvas: the banner
// strip along the bottom edge and, on a full-screen card, its close button in
// the top-right corner. Shared by the drawing and the pointer routing.
#pragma once

#include "platform/engine/ui/ui_rect.h"

namespace frontend {

inline constexpr engine::Rect kAdBannerArea{{596.f, 0.f}, {1324.f, 90.f}};
inline constexpr engine::Rect kAdCardCloseButton{{1780.f, 940.f}, {1900.f, 1060.f}};

}  // namespace frontend
