// A marker component of the hero rig's canvas; it holds nothing and does nothing.
#pragma once

#include "platform/engine/objects/component.h"

class FPSUIHandler : public engine::Component {};
