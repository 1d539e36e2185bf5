// Fuzz entry: the content loader over a copy of the shipped content folder in
// which one file is replaced by arbitrary bytes: the input's first byte picks
// the file (game, guns, settings, the level, a timeline), the rest is its content. Each run starts from the shipped files.
// Bad content must stop the load with a ContentError; any other exception
// escapes as a crash.
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "fuzz/scratch_folder.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/content_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 5> kFiles = {
    "game.json", "guns.json", "settings.json", "levels/level_00.json", "resources/Timeline/BulletCamera/01_other_levels.json",
};

// The content copy (made once per process), its game listing the one level.
const fs::path& ContentFolder() {
  static const fs::path folder = [] {
    const fs::path copy = ScratchFolder() / "content";
    fs::copy(DefaultContentFolder(), copy, fs::copy_options::recursive);
    engine::Json game = engine::Json::parse(*engine::ReadWholeFile(copy / "game.json"));
    game["levels"] = engine::Json::array({"levels/level_00.json"});
    std::ofstream(copy / "game.json", std::ios::trunc) << game.dump(1);
    return copy;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path& folder = ContentFolder();
  static const fs::path pristine = [&] {
    const fs::path p = ScratchFolder() / "pristine";
    fs::copy(folder, p, fs::copy_options::recursive);
    return p;
  }();
  const char* file = kFiles[data[0] % kFiles.size()];
  std::ofstream(folder / file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  try {
    LoadGameContent(folder);
    DeploymentSettings::Load(folder / "settings.json");
  } catch (const engine::ContentError&) {
    // bad content, told as it should be
  }
  fs::copy_file(pristine / file, folder / file, fs::copy_options::overwrite_existing);
  return 0;
}
