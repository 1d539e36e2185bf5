/*
 * Scheduled calls wait in one list. Cancelling only marks entries; Tick runs the due ones, then
 * erases those that ran, were cancelled or lost their owner, so indices hold while it walks.
 */
#include "platform/engine/objects/delayed_call.h"

#include <algorithm>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/time.h"

namespace engine {

void DelayedCalls::Schedule(Component& owner, std::string_view operation, float scaledSeconds) {
  // A negative delay counts as zero: -2 at time 5 is due at 5.
  calls_.push_back({&owner, &owner, operation, time_.time + std::max(0.f, scaledSeconds), false});
}

void DelayedCalls::Cancel(const Component& owner) {
  for (Call& c : calls_)
    if (c.ownerRaw == &owner) c.gone = true;
}

void DelayedCalls::Cancel(const Component& owner, std::string_view operation) {
  for (Call& c : calls_)
    if (!c.gone && c.ownerRaw == &owner && c.operation == operation) c.gone = true;
}

bool DelayedCalls::Pending(const Component& owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.gone && c.ownerRaw == &owner && c.owner; });
}

bool DelayedCalls::Pending(const Component& owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.gone && c.ownerRaw == &owner && c.owner && c.operation == operation;
  });
}

void DelayedCalls::Tick() {
  // Calls scheduled by an operation land past this count and wait for the next Tick, even with no
  // delay.
  const size_t count = calls_.size();
  for (size_t i = 0; i < count; ++i) {
    if (calls_[i].gone || calls_[i].due > time_.time) continue;
    // Marked before the call, so Pending asked from inside the operation no longer counts it.
    calls_[i].gone = true;
    Component* owner = calls_[i].owner.get();
    // Read before the call, which may schedule more and so move the entries.
    const std::string_view operation = calls_[i].operation;
    if (owner) owner->CallOperation(operation);
  }
  std::erase_if(calls_, [](const Call& c) { return c.gone || !c.owner; });
}

}  // namespace engine
