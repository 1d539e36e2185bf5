// The shipped content stretched to more levels: copies of the shipped levels,
// renamed "Mission <n>", for screens that must cope with a long campaign.
#pragma once

#include "core/game_content.h"

GameContent ContentWithLevels(int count);
