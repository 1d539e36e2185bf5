// The consent scene, build index 0, the scene every launch opens: the terms
// panel of UserConsentManager over the background that shows while the main
// menu loads.
#pragma once

#include "platform/engine/objects/runtime.h"

namespace scenes {

inline constexpr int kConsentBuildIndex = 0;
inline constexpr const char* kConsentScene = "Consent";

void BuildConsentScene(engine::Runtime& rt);

}  // namespace scenes
