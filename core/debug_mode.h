// DebugMode: present in the runtime only in a run started with --debug. Debug
// keys and debug-only components look for it and stay quiet without it.
#pragma once

#include "platform/engine/objects/runtime.h"

class DebugMode : public engine::System {
 public:
  static bool On(const engine::Runtime& runtime) { return runtime.findSystem<DebugMode>() != nullptr; }
};
