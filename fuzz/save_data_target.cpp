// Fuzz entry: the save decoder on arbitrary text. A record it accepts must
// encode and decode back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/game_save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<GameSaveData> record = DecodeGameSaveData(text, &error);
  if (!record) return 0;
  const std::optional<GameSaveData> again = DecodeGameSaveData(EncodeGameSaveData(*record), &error);
  if (!again || !(*again == *record)) std::abort();
  return 0;
}
