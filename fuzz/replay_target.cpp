// Fuzz entry: the replay reader on arbitrary bytes as a replay file. A file it
// refuses must be refused with a ReplayError; one it accepts must write back
// to a file that reads as the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "app/replay.h"
#include "fuzz/scratch_folder.h"
#include "platform/engine/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEchoToStderr(false);
  const std::filesystem::path file = ScratchFolder() / "input.replay";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string first;
  try {
    first = app::ReplayText(app::ReadReplay(file));
  } catch (const app::ReplayError&) {
    return 0;  // refused, as it should be
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << first;
  try {
    if (app::ReplayText(app::ReadReplay(file)) != first) std::abort();
  } catch (const app::ReplayError&) {
    std::abort();  // what the game writes it must read back
  }
  return 0;
}
