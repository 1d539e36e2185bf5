/*
 * Keeps typed settings in memory in values_ and mirrors them to one JSON file. The constructor
 * loads the file once; after that the getters read only the map, while Set, DeleteAll and a
 * DeleteKey that removed something call Save, which rewrites the whole file. Each entry is stored
 * with its type name, so an int and a float of the same number stay distinct after a restart.
 */
#include "platform/engine/preferences.h"

#include <nlohmann/json.hpp>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
  std::error_code ec;
  // Without a file the map stays empty and nothing is logged.
  if (!std::filesystem::exists(file_, ec)) return;
  const auto text = ReadWholeFile(file_);
  bool ok = text.has_value();
  if (ok) {
    // With exceptions turned off, a parse failure gives a discarded value; is_object() rejects it
    // just as it does a top-level array, so both reach the recovery below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    ok = doc.is_object();
    if (ok) {
      for (const auto& [key, entry] : doc.items()) {
        // A malformed entry is skipped alone, and the next Save drops it, as Save writes only
        // values_.
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) continue;
        const std::string type = entry["type"].is_string() ? entry["type"].get<std::string>() : "";
        const nlohmann::json& v = entry["value"];
        // An int must be stored as an integer, so 2.5 is skipped here, while a float also takes a
        // whole number such as 2.
        if (type == "int" && v.is_number_integer()) values_[key] = v.get<int>();
        else if (type == "float" && v.is_number()) values_[key] = v.get<float>();
        else if (type == "string" && v.is_string()) values_[key] = v.get<std::string>();
      }
    }
  }
  if (!ok) {
    // Renamed before any Save can write over the unreadable contents.
    const auto aside = file_.string() + ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    Log::Error("preferences: " + file_.string() + " cannot be read; kept as " + aside + ", starting empty");
  }
}

void Preferences::Save() const {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) doc[key] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&value)) doc[key] = {{"type", "float"}, {"value", *f}};
    else doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
  }
  std::string error;
  if (!WriteFileAtomically(file_, doc.dump(1), &error)) Log::Error("preferences: " + error);
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A key stored under another type gives the fallback: nothing is converted, so a float 3 is not
  // returned as an int.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void Preferences::Set(const std::string& key, Value value) {
  values_[key] = std::move(value);
  Save();
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

void Preferences::DeleteAll() {
  values_.clear();
  Save();
}

}  // namespace engine
