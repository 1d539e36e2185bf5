// One kept copy of each name the code registers or starts things by
// (operations, routines). The names are few and come from the code, so each
// is copied once into a fixed arena and handed out as a view that lives as
// long as the program: looking one up, seen before or not, makes no heap call
// until the arena is full.
#pragma once

#include <string_view>

namespace engine {

std::string_view InternedName(std::string_view name);

}  // namespace engine
