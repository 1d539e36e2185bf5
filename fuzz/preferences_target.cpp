// Fuzz entry: the preferences store loading arbitrary bytes as its file.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/scratch_folder.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::Clear();
  const std::filesystem::path file = ScratchFolder() / "preferences.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the store below reads it. Truncating drops whatever a longer earlier input left
  // behind.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const engine::Preferences loaded(file);
  return 0;
}
