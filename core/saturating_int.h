// Integer arithmetic for coin balances, rewards and level counts: a result
// that would leave the range of int stops at the nearest end instead of
// wrapping round to the other sign.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int SaturatingAdd(int a, int b) { return ClampToInt(std::int64_t{a} + b); }
inline int SaturatingSub(int a, int b) { return ClampToInt(std::int64_t{a} - b); }
inline int SaturatingMul(int a, int b) { return ClampToInt(std::int64_t{a} * b); }
