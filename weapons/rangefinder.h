// The scope's rangefinder label: the whole number of feet (truncated) to what
// the crosshair covers, followed by "ft", or "---ft" when nothing lies within
// the gun's range.
#pragma once

#include <optional>
#include <string>

std::string RangefinderText(const std::optional<float>& metres);
