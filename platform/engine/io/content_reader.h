// Checked reading of JSON content files. Every read names what it expects; a
// missing or mistyped field, a value out of range or a file that does not parse
// throws ContentError, whose message names the file, the path to the field and
// what was expected ("content/guns.json: guns[2].cashPrise: expected an integer >= 0, found \"abc\"").
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/io/json.h"

namespace engine {

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

class ContentNode {
 public:
  ContentNode(const Json* value, std::string file, std::string path) : value_(value), file_(std::move(file)), path_(std::move(path)) {}

  // A required member; reading it fails when it is missing.
  ContentNode operator[](const std::string& key) const;
  // A member that may be absent.
  std::optional<ContentNode> Optional(const std::string& key) const;
  bool Has(const std::string& key) const;
  std::vector<ContentNode> Elements(size_t minimumCount = 0) const;

  std::string String() const;
  std::string NonEmptyString() const;
  bool Bool() const;
  int Int(int minimum = INT32_MIN, int maximum = INT32_MAX) const;
  float Float(float minimum = -1e30f, float maximum = 1e30f) const;
  Vec3 Vector3() const;
  // [r, g, b] or [r, g, b, a], each 0..1.
  Color Colour() const;

  // The JSON value itself (a missing node fails).
  const Json& Raw() const { return Need("a value"); }
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  // Fails with this node's file and path.
  [[noreturn]] void Fail(const std::string& expected) const;

 private:
  const Json& Need(const std::string& expected) const;
  const Json* value_;  // nullptr: missing
  std::string file_;
  std::string path_;
};

// A parsed content file that keeps its document alive for its nodes.
class ContentFile {
 public:
  // Throws ContentError when the file cannot be read or parsed.
  explicit ContentFile(const std::filesystem::path& file, const std::string& shownName = {});
  ContentNode root() const { return ContentNode(&doc_, name_, ""); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  Json doc_;
};

}  // namespace engine
