// Fuzz entry: the model reader taking arbitrary bytes as a binary glTF file.
// A bad file must be refused with a ContentError; anything else that escapes
// (or a crash, a hang, an overrun) is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/io/content_reader.h"
#include "platform/engine/render/gltf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    engine::ReadGlb(std::vector<uint8_t>(data, data + size), "fuzz.glb");
  } catch (const engine::ContentError&) {
    // a bad model, told as it should be
  }
  return 0;
}
