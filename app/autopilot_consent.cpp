// The autopilot on the consent screen: it accepts the terms as a player would,
// by pressing the panel's accept button.
#include "app/autopilot.h"
#include "services/user_consent_manager.h"

namespace app {

bool Autopilot::AcceptTerms() {
  auto* consent = consent_.Get(runtime_);
  if (!consent || !consent->TermsPanel || !consent->TermsPanel->activeInHierarchy()) return false;
  if (engine::Transform* accept = consent->TermsPanel->transform().Find("Box/Accept")) Click(accept->object());
  return true;
}

}  // namespace app
