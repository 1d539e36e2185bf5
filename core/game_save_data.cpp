#include "core/game_save_data.h"

#include "platform/save_file_encoding.h"

using engine::OrderedJson;

namespace {
std::optional<GunsModelData> DecodeGun(const OrderedJson& value, std::string* error) {
  auto members = engine::MembersOf(value, "GunsModelData", error);
  if (!members) return std::nullopt;
  if (!members->contains("update") || !(*members)["update"].is_object()) {
    *error = "GunsModelData.update: expected a map of string to integer";
    return std::nullopt;
  }
  GunsModelData gun;
  for (auto& [key, v] : (*members)["update"].items()) {
    const std::optional<int> step = engine::JsonToInt(v);
    if (!step) {
      *error = "GunsModelData.update[" + key + "]: expected a 32-bit integer";
      return std::nullopt;
    }
    gun.update[key] = *step;
  }
  return gun;
}
}  // namespace

std::string EncodeGameSaveData(const GameSaveData& data) {
  OrderedJson guns = OrderedJson::object();
  for (const auto& [key, gun] : data.gunsModels) {
    OrderedJson update = OrderedJson::object();
    for (const auto& [name, value] : gun.update) update[name] = value;
    guns[key] = engine::SerializedObject("GunsModelData", {{"update", update}});
  }
  OrderedJson members = OrderedJson::object();
  members["gunsModels"] = guns;
  members["selectedGun"] = data.selectedGun;
  members["totalLevelsUnlocked"] = data.totalLevelsUnlocked;
  return engine::SerializedObject("GameSaveData", members).dump(1);
}

std::optional<GameSaveData> DecodeGameSaveData(const std::string& text, std::string* error) {
  std::string ignored;
  std::string& why = error ? *error : ignored;
  auto doc = engine::ParseSerialized(text, &why);
  if (!doc) return std::nullopt;
  auto members = engine::MembersOf(*doc, "GameSaveData", &why);
  if (!members) return std::nullopt;
  const OrderedJson& m = *members;
  if (!m.contains("gunsModels") || !m["gunsModels"].is_object()) {
    why = "GameSaveData.gunsModels: expected a map of string to GunsModelData";
    return std::nullopt;
  }
  for (const char* field : {"selectedGun", "totalLevelsUnlocked"})
    if (!m.contains(field) || !engine::JsonToInt(m[field])) {
      why = std::string("GameSaveData.") + field + ": expected a 32-bit integer";
      return std::nullopt;
    }
  GameSaveData data;
  for (auto& [key, value] : m["gunsModels"].items()) {
    auto gun = DecodeGun(value, &why);
    if (!gun) {
      why = "GameSaveData.gunsModels[" + key + "]: " + why;
      return std::nullopt;
    }
    data.gunsModels[key] = *gun;
  }
  data.selectedGun = m["selectedGun"].get<int>();
  data.totalLevelsUnlocked = m["totalLevelsUnlocked"].get<int>();
  return data;
}
