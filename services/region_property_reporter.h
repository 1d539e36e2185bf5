// Reports the player's country to the analytics service as the user property
// "QV_Region". When first active it looks up the public address (logged masked)
// and the country, side by side, each a routine waiting on a web request that
// runs off the main thread. A lookup whose endpoint setting is empty sends
// nothing. A failed lookup, or an answer with an error status, leaves the
// property as it was.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/routine.h"

class RegionPropertyReporter : public engine::Component {
 public:
  using Callback = std::function<void(const std::string&)>;

  // Scene-configured; read by nothing.
  std::string countryName;
  std::string ipName;
  // Appended to the geo-address request path; nothing assigns it, so the
  // request asks about the caller.
  static inline std::string externalIP;

  engine::Routine PublicIPRoutine();
  engine::Routine GetPublicIPRoutine(Callback callback);
  engine::Routine UserDataRoutine();
  engine::Routine GetUserCountryRoutine(Callback callback);

 protected:
  void OnStart() override;
};
