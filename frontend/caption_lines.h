// The line the window shows for a caption: its text, and for a sound from off
// screen the side it came from ("< [GUNSHOT]", "[GUNSHOT] >", "[GUNSHOT] BEHIND").
#pragma once

#include <span>
#include <string>

#include "platform/captions.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/offscreen_indicator.h"

namespace frontend {

std::string CaptionLine(const engine::Caption& caption, const engine::ScreenView& view);

// The lowest height, from `start` up, where a column `height` canvas units tall
// between `left` and `right` covers no shown text of the canvas, so a caption
// never hides a line of the game's own (a cut scene's words, a panel's hint or
// button). Stays at `start` when no such place lies under the canvas's top.
float CaptionsBottom(std::span<const engine::UiElement> drawList, float left, float right, float start, float height);

}  // namespace frontend
