// The line the window shows for a caption: its text, and for a sound from off
// screen the side it came from ("< [GUNSHOT]", "[GUNSHOT] >", "[GUNSHOT] BEHIND").
#pragma once

#include <string>

#include "platform/captions.h"
#include "platform/offscreen_indicator.h"

namespace frontend {

std::string CaptionLine(const engine::Caption& caption, const engine::ScreenView& view);

}  // namespace frontend
