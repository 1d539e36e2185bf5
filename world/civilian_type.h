// The kinds of character that can be shot, as content names them; the health
// component decides by kind what a death means.
#pragma once

#include <cstdint>

enum class CivilianType : int32_t { ENEMEY = 0, LOCAL = 1, Other = 2, CAR = 3, Helper = 4 };

// Names in the order of the values.
inline constexpr const char* kCivilianTypeNames[] = {"ENEMEY", "LOCAL", "Other", "CAR", "Helper"};
