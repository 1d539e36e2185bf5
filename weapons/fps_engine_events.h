// A marker component of the hero rig; it holds nothing and does nothing.
#pragma once

#include "platform/engine/objects/component.h"

class FPSEngineEvents : public engine::Component {};
