// Reads binary glTF 2.0 files (.glb) into models (model.h). Everything read
// is checked before it is used: the container's chunks, the JSON's depth,
// every accessor's type, count and bounds in its buffer, indices against the
// vertex count, joints against the skin, weights, finite numbers, material
// and node references. A bad or truncated file throws ContentError naming the
// file and what was wrong; nothing outside the file is ever read (a buffer or
// image that names another file or a web address is refused). Images are not
// read: a model's colours are its materials' base colours.
//
// The model comes out in the engine's frame: glTF's +X is the model's left,
// ours its right, so X is mirrored and the triangles rewound. Each primitive
// gets its levels of detail (mesh_levels.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/render/model.h"

namespace engine {

// `shownName` stands for the file in messages.
Model ReadGlb(const std::vector<uint8_t>& bytes, const std::string& shownName);
Model ReadGlbFile(const std::filesystem::path& file);

}  // namespace engine
