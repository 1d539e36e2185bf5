// How the frame loop calls the per-frame hooks (OnFrame, OnLateFrame,
// OnPhysicsStep): through one function per component type and hook, kept in
// the phase list beside each component. The function walks the run of
// neighbours in the list that share it and calls the hook on their exact type,
// so each call is direct and can be inlined into that loop instead of costing
// a virtual call per component. A type whose override is not public is called
// through its virtual table instead.
#pragma once

#include <cstdint>

namespace engine {

class Component;
struct PhaseEntry;

// Calls the hook on the active components from `at` on while their entries
// share this function, and returns where that run ends. Sets `dropped` when
// one of them turned out not to override the hook.
using PhaseRun = PhaseEntry* (*)(PhaseEntry* at, PhaseEntry* end, bool& dropped);

struct PhaseEntry {
  Component* component;
  PhaseRun run;
};

// One type's run functions, one per per-frame hook.
struct HookRuns {
  PhaseRun frame;
  PhaseRun lateFrame;
  PhaseRun physicsStep;
};

// Defined with Component (component.h), which every type it is asked for derives from.
template <class T>
const HookRuns& HookRunsOf();

}  // namespace engine
