/*
 * Carries out a component's enabling and its calls by name. Routines and delayed calls are handed
 * to the runtime's schedulers, with this component as their owner, while operations run directly
 * from the table filled by registration. Unknown names and refused starts are logged rather than
 * thrown.
 */
#include "platform/engine/objects/component.h"

#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (!enabled && active_) {
    // Set before the hook runs, here and below, so the hook sees the new state. If OnActivate
    // disables its own component, the nested call finds active_ true and delivers OnDeactivate.
    active_ = false;
    OnDeactivate();
  } else if (enabled && created_ && !active_ && object_->activeInHierarchy()) {
    active_ = true;
    if (runtime_) runtime_->startDue_ = true;
    OnActivate();
  }
}

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
  // Tests the object, not enabled_: a disabled component on an active object can still start
  // routines.
  if (destroyed_ || !object_->activeInHierarchy()) {
    Log::Error("routine " + std::string(name.empty() ? "(unnamed)" : name) + " not started: object '" +
               object_->name() + "' is inactive");
    return {};
  }
  return runtime().routines().Start(*this, std::move(routine), name);
}

RoutineHandle Component::StartRoutine(const std::string& name) {
  if (names_)
    if (const auto it = names_->routines.find(name); it != names_->routines.end())
      return StartRoutine(it->second(*this), name);
  Log::Error("routine '" + name + "' is not registered on '" + object_->name() + "'");
  return {};
}

const std::function<void(Component&)>* Component::FindOperation(std::string_view operation) const {
  // The table exists only once something has been registered.
  if (!names_) return nullptr;
  const auto it = names_->operations.find(operation);
  return it == names_->operations.end() ? nullptr : &it->second;
}

void Component::StopRoutine(const RoutineHandle& handle) { runtime().routines().Stop(handle); }
void Component::StopRoutine(std::string_view name) { runtime().routines().StopNamed(*this, name); }
void Component::StopAllRoutines() { runtime().routines().StopAll(*this); }

void Component::Invoke(std::string_view operation, float scaledSeconds) {
  // Checked when scheduling, so a misspelt name is logged at the call and not after the delay.
  if (!FindOperation(operation)) {
    Log::Error("delayed call '" + std::string(operation) + "' is not registered on '" + object_->name() + "'");
    return;
  }
  // Interned because the caller's text may be gone by the time the call is due.
  runtime().delayedCalls().Schedule(*this, InternedName(operation), scaledSeconds);
}

void Component::CancelInvoke() { runtime().delayedCalls().Cancel(*this); }
void Component::CancelInvoke(std::string_view operation) { runtime().delayedCalls().Cancel(*this, operation); }
bool Component::IsInvoking() const { return runtime().delayedCalls().Pending(*this); }
bool Component::IsInvoking(std::string_view operation) const {
  return runtime().delayedCalls().Pending(*this, operation);
}

bool Component::CallOperation(std::string_view operation) {
  // Runs whether or not the component is enabled or active.
  const std::function<void(Component&)>* call = FindOperation(operation);
  if (!call) {
    Log::Error("operation '" + std::string(operation) + "' is not registered on '" + object_->name() + "'");
    return false;
  }
  (*call)(*this);
  return true;
}

}  // namespace engine
