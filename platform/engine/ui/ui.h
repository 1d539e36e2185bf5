// The UI: canvases and rectangles (ui_rect.h), widgets (ui_widgets.h), layout,
// draw list and pointer routing (ui_system.h), and the screen (screen.h).
#pragma once

#include "platform/engine/objects/screen.h"
#include "platform/engine/ui/ui_rect.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/ui/ui_widgets.h"
