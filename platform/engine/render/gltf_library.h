// The glTF library as this folder builds it: no file system, no image
// decoding, no writing. Only gltf_reader.cpp and gltf_library.cpp see it.
#pragma once

#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
