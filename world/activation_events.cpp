/*
 * Drops the pending delayed call before raising onDeactivated, so its listeners run with no
 * activation outstanding.
 */
#include "world/activation_events.h"

void ActivationEventsDelayed::OnDeactivate() {
  CancelInvoke();
  onDeactivated.Invoke();
}
