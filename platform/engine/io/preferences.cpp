/*
 * Holds each setting twice: as a typed value that the getters read, and as an entry of a JSON
 * document that is printed to disk. Construction decodes the file into the values and builds the
 * document from them. After that a change has to reach both, or the file and the getters would
 * disagree. It then ends in Commit, which saves at once or leaves a mark for the outermost Batch
 * to save.
 */
#include "platform/engine/io/preferences.h"

#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/data_error.h"
#include "platform/engine/io/json.h"
#include "platform/engine/io/json_text.h"

namespace engine {

// Kept behind a pointer because JsonText cannot move: moving the store hands over the pointer and
// the text stays where it is.
struct Preferences::Encoding {
  Json document = Json::object();
  JsonText<Json> text;
};

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)), encoding_(std::make_unique<Encoding>()) {
  Load();
  for (const auto& [key, value] : values_) encoding_->document[key] = EncodeEntry(value);
}

// Defaulted here, where Encoding is complete, since unique_ptr must be able to delete it. A
// moved-from store has no Encoding left, so no value may be set through it.
Preferences::~Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;

void Preferences::Load() {
  const DataFileRead read = ReadDataFile(file_);
  if (read.status == DataFileRead::Status::Missing) return;
  // Starting empty here would let the next save replace a file whose content was never seen.
  if (read.status != DataFileRead::Status::Whole)
    throw DataError("preferences " + file_.string() + " " + read.Problem());
  JsonError error;
  const std::optional<Json> doc = ParseJson<Json>(read.content, error);
  // Valid JSON with another top level, such as [] or 3, counts as damaged too: entries need keys.
  if (!doc || !doc->is_object()) {
    KeepDamagedFileAside();
    return;
  }
  for (const auto& [key, entry] : doc->items()) values_[key] = DecodeEntry(entry);
}

// A file that cannot be decoded is moved aside under a name of its own, for a
// person to look at; when it cannot be moved the start stops, so that the
// next write does not replace it.
void Preferences::KeepDamagedFileAside() {
  std::string error;
  const auto aside = KeepAside(file_, ".corrupt", &error);
  if (!aside)
    throw DataError("preferences " + file_.string() + " cannot be decoded and cannot be kept aside: " + error);
  Log::Error("preferences: " + file_.string() + " cannot be read; kept as " + aside->string() + ", starting empty");
}

Preferences::Value Preferences::DecodeEntry(const Json& entry) {
  if (entry.is_object() && entry.contains("type") && entry.contains("value")) {
    const std::string type = entry["type"].is_string() ? entry["type"].get<std::string>() : "";
    const Json& v = entry["value"];
    // A value that does not suit its type falls through to UnknownEntry: an int entry holding
    // 3000000000 is kept as text. A float takes any JSON number in range, so 2 loads as 2.0f,
    // while an int refuses 2.0.
    if (type == "int")
      if (const auto i = JsonToInt(v)) return *i;
    if (type == "float")
      if (const auto f = JsonToFloat(v)) return *f;
    if (type == "string" && v.is_string()) return v.get<std::string>();
  }
  return UnknownEntry{entry.dump()};
}

Json Preferences::EncodeEntry(const Value& value) {
  if (auto* i = std::get_if<int>(&value)) return {{"type", "int"}, {"value", *i}};
  if (auto* f = std::get_if<float>(&value)) return {{"type", "float"}, {"value", *f}};
  if (auto* s = std::get_if<std::string>(&value)) return {{"type", "string"}, {"value", *s}};
  return Json::parse(std::get<UnknownEntry>(value).json);  // text this store wrote from a parsed entry
}

void Preferences::EncodeInto(const std::string& key, const Value& value) {
  Json& document = encoding_->document;
  const auto entry = document.find(key);
  if (entry == document.end()) {
    document[key] = EncodeEntry(value);
    return;
  }
  const char* type = std::holds_alternative<int>(value)     ? "int"
                     : std::holds_alternative<float>(value) ? "float"
                                                            : nullptr;
  const auto kept = entry->find("type");
  const auto number = entry->find("value");
  // Only a number going over an entry of the same type is written in place. SetFloat over an int
  // entry replaces the entry whole, so that type and value keep agreeing; strings and unknown
  // entries leave `type` null and are replaced too.
  if (type && kept != entry->end() && number != entry->end() && kept->is_string() &&
      kept->get_ref<const std::string&>() == type) {
    if (const int* i = std::get_if<int>(&value)) *number = *i;
    else *number = std::get<float>(value);
    return;
  }
  *entry = EncodeEntry(value);
}

void Preferences::Save() const {
  const std::string& text = encoding_->text.Print(encoding_->document, 1);
  std::string error;
  // Cleared before the attempt and set again on failure, so one good write lets Set skip unchanged
  // values again, while writeFailed_ stays set.
  lastWriteFailed_ = false;
  if (WriteFileAtomically(file_, text, &error)) return;
  writeFailed_ = true;
  lastWriteFailed_ = true;
  Log::Error("preferences: " + error);
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // No conversion between types: a key holding the float 2.5 gives the fallback, not 2.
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
  auto it = values_.find(key);
  // Variants compare by type first, so setting the float 1 over the int 1 is a change and is
  // written.
  if (it != values_.end() && it->second == value && !lastWriteFailed_) return;
  // Must come before the move below, which takes the content out of `value`.
  EncodeInto(key, value);
  values_[key] = std::move(value);
  Commit();
}

void Preferences::Commit() {
  if (batchDepth_ > 0) batchChanged_ = true;
  else Save();
}

Preferences::Batch::~Batch() {
  // With two nested batches the inner end brings the depth from 2 to 1 and returns; the outer
  // brings it to 0 and saves, if anything changed.
  if (--preferences_.batchDepth_ > 0 || !preferences_.batchChanged_) return;
  preferences_.batchChanged_ = false;
  preferences_.Save();
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }
// Also true for an entry kept as UnknownEntry, for which each getter returns its fallback.
bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
  if (!values_.erase(key)) return;
  encoding_->document.erase(key);
  Commit();
}

void Preferences::DeleteAll() {
  values_.clear();
  encoding_->document = Json::object();
  // Unlike DeleteKey on a missing key, this writes even when the store was already empty.
  Commit();
}

}  // namespace engine
