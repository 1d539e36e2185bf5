// Fuzz entry: the preferences store loading arbitrary bytes as its file. Each
// run starts from an empty folder, so what one run kept aside (a damaged
// file's copy) does not slow the next.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/scratch_folder.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::Clear();
  const std::filesystem::path& folder = ScratchFolder();
  const std::filesystem::path file = folder / "preferences.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  { const engine::Preferences loaded(file); }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  return 0;
}
