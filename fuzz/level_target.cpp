// Fuzz entry: the content loader reading arbitrary bytes as a level file, in a
// copy of the shipped content whose game lists that one level. Bad content
// must stop the load with a ContentError; any other exception escapes as a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "core/game_content.h"
#include "fuzz/scratch_folder.h"
#include "platform/engine/io/atomic_file.h"

namespace {

constexpr const char* kLevelFile = "levels/level_00.json";

// The content copy, made once per process.
const std::filesystem::path& ContentFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path copy = ScratchFolder() / "content";
    std::filesystem::copy(DefaultContentFolder(), copy, std::filesystem::copy_options::recursive);
    engine::Json game = engine::Json::parse(*engine::ReadWholeFile(copy / "game.json"));
    game["levels"] = engine::Json::array({kLevelFile});
    std::ofstream(copy / "game.json", std::ios::trunc) << game.dump(1);
    return copy;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = ContentFolder();
  std::ofstream(folder / kLevelFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    LoadGameContent(folder);
  } catch (const engine::ContentError&) {
    // bad content, told as it should be
  }
  return 0;
}
