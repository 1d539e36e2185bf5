// JSON reading and writing (content files, the save file, HTTP answers).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
}
