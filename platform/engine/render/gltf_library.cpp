// The glTF library's implementation, compiled once (its own warnings are
// not ours: the build compiles this file without them).
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "platform/engine/render/gltf_library.h"
