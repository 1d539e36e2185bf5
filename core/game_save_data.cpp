/*
 * Turns a save record into JSON text and back, each object carrying its type name. Document builds
 * the tree from a record; EncodeGameSaveData prints it once, while GameSaveEncoder keeps the tree
 * between calls and rebuilds it only when UpdateInPlace finds other guns or upgrade entries than
 * before. Decoding checks shape and integer types and stops at the first mismatch; whether the
 * numbers fit the game's content is not judged here.
 */
#include "core/game_save_data.h"

#include "platform/engine/io/json_text.h"
#include "platform/save_file_encoding.h"

using engine::OrderedJson;

namespace {
// Fails on the first bad entry, so a gun is never returned half filled. `error` is written without
// a null check; DecodeGameSaveData therefore passes a string of its own when its caller gave none.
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

namespace {
// Both maps are walked in key order, which is text order: "gun_10" comes before "gun_2".
// UpdateInPlace counts on this order when it steps through the tree and the maps together.
OrderedJson Document(const GameSaveData& data) {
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
  return engine::SerializedObject("GameSaveData", members);
}

// True when `object` has exactly the keys of `map`, in the same order.
template <class Map>
bool SameKeys(const OrderedJson& object, const Map& map) {
  // Equal sizes are needed first, because the loop moves `entry` along without testing for the end
  // of the map.
  if (!object.is_object() || object.size() != map.size()) return false;
  auto entry = map.begin();
  for (auto it = object.begin(); it != object.end(); ++it, ++entry)
    if (it.key() != entry->first) return false;
  return true;
}

// Writes the record's numbers into `document` when it has the record's shape
// (as Document gave it for a record with the same guns and entries); false, with
// `document` untouched, otherwise.
bool UpdateInPlace(OrderedJson& document, const GameSaveData& data) {
  // A new encoder's document is still null and has no such member, so its first call ends here and
  // Encode builds the tree.
  const auto guns = document.find("gunsModels");
  if (guns == document.end() || !SameKeys(*guns, data.gunsModels)) return false;
  auto gun = data.gunsModels.begin();
  for (auto it = guns->begin(); it != guns->end(); ++it, ++gun) {
    const auto update = it->find("update");
    if (update == it->end() || !SameKeys(*update, gun->second.update)) return false;
  }
  // Writing starts only after every gun has passed the check, so a mismatch in the last gun leaves
  // the earlier ones as they were.
  gun = data.gunsModels.begin();
  for (auto it = guns->begin(); it != guns->end(); ++it, ++gun) {
    OrderedJson& update = *it->find("update");
    auto step = gun->second.update.begin();
    for (auto entry = update.begin(); entry != update.end(); ++entry, ++step) *entry = step->second;
  }
  *document.find("selectedGun") = data.selectedGun;
  *document.find("totalLevelsUnlocked") = data.totalLevelsUnlocked;
  return true;
}
}  // namespace

std::string EncodeGameSaveData(const GameSaveData& data) { return Document(data).dump(1); }

struct GameSaveEncoder::Kept {
  OrderedJson document;
  engine::JsonText<OrderedJson> text;
};

GameSaveEncoder::GameSaveEncoder() : kept_(std::make_unique<Kept>()) {}
// Defined here, where Kept is a complete type, because unique_ptr needs that to delete it.
GameSaveEncoder::~GameSaveEncoder() = default;

const std::string& GameSaveEncoder::Encode(const GameSaveData& data) {
  if (!UpdateInPlace(kept_->document, data)) kept_->document = Document(data);
  return kept_->text.Print(kept_->document, 1);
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
      // Puts the outer path before the inner reason, as in "GameSaveData.gunsModels[gun_0]:
      // GunsModelData.update[scopeUpdate]: expected a 32-bit integer".
      why = "GameSaveData.gunsModels[" + key + "]: " + why;
      return std::nullopt;
    }
    data.gunsModels[key] = *gun;
  }
  data.selectedGun = m["selectedGun"].get<int>();
  data.totalLevelsUnlocked = m["totalLevelsUnlocked"].get<int>();
  return data;
}
