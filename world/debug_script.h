// Debug keys: R reloads the active scene. LogDebug writes " 1994 : " and a value to the log.
#pragma once

#include <sstream>

#include "core/singleton_base.h"
#include "platform/engine/base/log.h"

class DebugScript : public SingletonBase<DebugScript> {
 public:
  template <class T>
  static void LogDebug(const T& value) {
    std::ostringstream text;
    text << " 1994 : " << value;
    engine::Log::Info(text.str());
  }

 protected:
  void OnFrame() override;
};
