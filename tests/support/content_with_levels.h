// The shipped content cut or stretched to `count` levels: the first shipped
// levels, then copies of them renamed "Mission <n>", for screens that must
// cope with a short or a long campaign.
#pragma once

#include "core/game_content.h"

GameContent ContentWithLevels(int count);
