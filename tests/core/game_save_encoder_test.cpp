// The kept encoder must write what a fresh encoding writes, whatever changed
// since its last record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_save_data.h"

namespace {
GameSaveData Record(std::map<std::string, GunsModelData> guns, int selected, int unlocked) {
  GameSaveData data;
  data.gunsModels = std::move(guns);
  data.selectedGun = selected;
  data.totalLevelsUnlocked = unlocked;
  return data;
}
}  // namespace

TEST(GameSaveEncoderTest, EachRecordIsWrittenAsAFreshEncodingWouldWriteIt) {
  // The order matters, because each record is a change from the one before it. Renaming
  // scopeUpdate to zoomUpdate keeps the entry count and the value 1, so an encoder that compared
  // only those would write the old name. The last step takes the numbers from 0 and 5 to -1 and
  // 2147483647, which changes their written length.
  const std::vector<std::pair<const char*, GameSaveData>> records = {
      {"first", Record({{"gun_0", {{{"ammoUpdate", 0}}}}}, 0, 1)},
      {"numbers changed", Record({{"gun_0", {{{"ammoUpdate", 3}}}}}, 0, 4)},
      {"a gun added", Record({{"gun_0", {{{"ammoUpdate", 3}}}}, {"gun_2", {}}}, 2, 4)},
      {"an entry added", Record({{"gun_0", {{{"ammoUpdate", 3}, {"scopeUpdate", 1}}}}, {"gun_2", {}}}, 2, 4)},
      {"an entry renamed", Record({{"gun_0", {{{"ammoUpdate", 3}, {"zoomUpdate", 1}}}}, {"gun_2", {}}}, 2, 4)},
      {"a gun renamed", Record({{"gun_0", {{{"ammoUpdate", 3}, {"zoomUpdate", 1}}}}, {"gun_3", {}}}, 3, 4)},
      {"a gun gone", Record({{"gun_3", {}}}, 3, 5)},
      {"no guns", Record({}, 0, 5)},
      {"numbers changed again", Record({}, -1, 2147483647)},
  };
  // One encoder serves the whole list, so what it kept from one record meets the next; a new one
  // per record would test no reuse.
  GameSaveEncoder encoder;
  for (const auto& [what, record] : records) {
    SCOPED_TRACE(what);
    EXPECT_EQ(encoder.Encode(record), EncodeGameSaveData(record));
  }
}
