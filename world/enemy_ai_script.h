// Marks an object as an AI character; it has no behaviour.
#pragma once

#include "platform/engine/objects/component.h"

class EnemyAIScript : public engine::Component {};
