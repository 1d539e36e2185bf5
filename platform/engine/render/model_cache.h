// Models by file, read once per process (gltf_reader.h) and shared by every
// runtime that asks: a model never changes once read. A file that cannot be
// read or is bad throws ContentError each time it is asked for.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/model.h"

namespace engine {

ModelPtr LoadModel(const std::filesystem::path& file);
// <content folder>/models/<name>.glb, the content folder being the runtime's Resources'.
ModelPtr LoadContentModel(Runtime& runtime, const std::string& name);

}  // namespace engine
