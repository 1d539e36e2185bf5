// A hash of the state a run ends in: the position and health of every
// character (standing or not), the coin balance and the save file's bytes.
// Two runs that end alike give the same hash; it is printed in hexadecimal.
#pragma once

#include <string>

#include "platform/engine/objects/runtime.h"

namespace app {

std::string FinalStateHash(engine::Runtime& runtime);

}  // namespace app
