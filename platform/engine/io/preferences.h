// The preferences store: typed key/value pairs (integer, float, string) kept
// in one file of the data folder and replaced atomically on every change. A
// set that leaves the value as it was writes nothing (unless the last write
// failed, when it tries again); the changes made while a Batch lives are
// written together, once, when it ends.
// Reading a missing key, or a key of another type, gives the default. Entries
// of the file this store does not understand (another type, a number that does
// not fit) are kept and written back unchanged.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Preferences {
 public:
  // Loads `file` when it exists. A file read whole that cannot be decoded is
  // logged and kept aside as <file>.corrupt (then .corrupt-2, ...), and the
  // store starts empty. Throws DataError, leaving the file as it is, when it
  // cannot be read or is not a regular file, or when a damaged one cannot be
  // moved aside.
  explicit Preferences(std::filesystem::path file);
  ~Preferences();
  Preferences(Preferences&&) noexcept;
  Preferences& operator=(Preferences&&) noexcept;

  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.f) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // While one lives, changes wait; the last one to end writes them in one replacement of the file.
  class Batch {
   public:
    explicit Batch(Preferences& preferences) : preferences_(preferences) { ++preferences_.batchDepth_; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Preferences& preferences_;
  };

  const std::filesystem::path& file() const { return file_; }
  // True once a write of the file failed (it is logged), for the rest of the store's life.
  bool writeFailed() const { return writeFailed_; }

 private:
  // A file entry kept as its JSON text.
  struct UnknownEntry {
    std::string json;
    bool operator==(const UnknownEntry&) const = default;
  };
  using Value = std::variant<int, float, std::string, UnknownEntry>;
  // The value of a file entry {"type": ..., "value": ...}; an UnknownEntry for
  // any entry this store cannot hold.
  static Value DecodeEntry(const nlohmann::json& entry);
  static nlohmann::json EncodeEntry(const Value& value);
  // Brings the kept document's entry for `key` up to `value`, in place when it keeps its type.
  void EncodeInto(const std::string& key, const Value& value);
  void Set(const std::string& key, Value value);
  // Writes the file now, or at the end of the running batch.
  void Commit();
  void Save() const;
  void Load();
  void KeepDamagedFileAside();

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  // The file's document, kept in step with values_, and the text it is
  // printed into: a save changes a number in place and reuses the text's room.
  struct Encoding;
  std::unique_ptr<Encoding> encoding_;
  mutable bool writeFailed_ = false;
  mutable bool lastWriteFailed_ = false;  // the file may lag the values: the next set writes even unchanged
  int batchDepth_ = 0;
  bool batchChanged_ = false;
};

}  // namespace engine
