// The save record: the guns the player owns with their upgrade steps, the
// selected gun and the number of unlocked levels.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

struct GunsModelData {
  // Upgrade entry name ("ammoUpdate", "scopeUpdate", ...) -> index of the last step bought.
  std::map<std::string, int> update;
  friend bool operator==(const GunsModelData&, const GunsModelData&) = default;
};

struct GameSaveData {
  // "gun_" + gun index -> its record; a gun is owned exactly when its key is present.
  std::map<std::string, GunsModelData> gunsModels;
  int selectedGun = 0;
  int totalLevelsUnlocked = 1;
  friend bool operator==(const GameSaveData&, const GameSaveData&) = default;
};

// The file's text for a record: the object graph with its type and member names.
std::string EncodeGameSaveData(const GameSaveData& data);
// Encodes records over and over into one kept document and text: a record
// with the same guns and entries as the last one only changes its numbers in
// place, so that a save in play allocates nothing. The text is the same as
// EncodeGameSaveData's.
class GameSaveEncoder {
 public:
  GameSaveEncoder();
  ~GameSaveEncoder();
  GameSaveEncoder(const GameSaveEncoder&) = delete;
  GameSaveEncoder& operator=(const GameSaveEncoder&) = delete;
  // The text for `data`, valid until the next call.
  const std::string& Encode(const GameSaveData& data);

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};
// The record in a file's text; nothing (and `error` says why) when the text is
// not an encoded GameSaveData.
std::optional<GameSaveData> DecodeGameSaveData(const std::string& text, std::string* error);
