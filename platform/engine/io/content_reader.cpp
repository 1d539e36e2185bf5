/*
 * Walks a parsed JSON document through small nodes that carry a value pointer, the file name and
 * the path so far, so a failed check can say where it happened. Stepping to a member or element
 * extends the path, and a typed read goes through Need and Fail, which throws. Nodes point into
 * the document and do not own it, so the ContentFile must stay alive and in place while they are
 * used.
 */
#include "platform/engine/io/content_reader.h"

#include <cmath>


namespace engine {
namespace {
std::string Shown(const Json& v) {
  std::string s = v.dump();
  // Keeps messages short: a 61-character dump becomes its first 57 characters and three dots, 60
  // in all.
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
}  // namespace

// Does not return, which is why callers go on to use a value right after their check without an
// else.
void ContentNode::Fail(const std::string& expected) const {
  std::string found = value_ ? ", found " + Shown(*value_) : ", but it is missing";
  throw ContentError(file_ + ": " + (path_.empty() ? "(top)" : path_) + ": expected " + expected + found);
}

const Json& ContentNode::Need(const std::string& expected) const {
  if (!value_) Fail(expected);
  return *value_;
}

ContentNode ContentNode::operator[](const std::string& key) const {
  const Json& v = Need("an object with \"" + key + "\"");
  if (!v.is_object()) Fail("an object with \"" + key + "\"");
  auto it = v.find(key);
  // An absent key gives a node without a value instead of throwing, so the error comes from the
  // read that follows and can name the expected type. Going one level deeper from such a node
  // throws in Need.
  return ContentNode(it == v.end() ? nullptr : &*it, file_, Join(path_, key));
}

std::optional<ContentNode> ContentNode::Optional(const std::string& key) const {
  if (!Has(key)) return std::nullopt;
  return (*this)[key];
}

// A JSON null counts as absent, so Optional skips it, while operator[] yields a node whose typed
// read fails. A node that is missing or no object has no members and gives false too.
bool ContentNode::Has(const std::string& key) const {
  return value_ && value_->is_object() && value_->contains(key) && !(*value_)[key].is_null();
}

std::vector<ContentNode> ContentNode::Elements(size_t minimumCount) const {
  const std::string expected =
      minimumCount ? "an array of at least " + std::to_string(minimumCount) + " entries" : "an array";
  const Json& v = Need(expected);
  if (!v.is_array() || v.size() < minimumCount) Fail(expected);
  std::vector<ContentNode> out;
  // The index goes into the path, so the third entry of "guns" reads as guns[2] in a message.
  for (size_t i = 0; i < v.size(); ++i) out.emplace_back(&v[i], file_, path_ + "[" + std::to_string(i) + "]");
  return out;
}

std::string ContentNode::String() const {
  const Json& v = Need("a string");
  if (!v.is_string()) Fail("a string");
  return v.get<std::string>();
}

std::string ContentNode::NonEmptyString() const {
  std::string s = String();
  if (s.empty()) Fail("a non-empty string");
  return s;
}

bool ContentNode::Bool() const {
  const Json& v = Need("true or false");
  if (!v.is_boolean()) Fail("true or false");
  return v.get<bool>();
}

int ContentNode::Int(int minimum, int maximum) const {
  std::string expected = "an integer";
  // The extreme int values stand for no limit and are left out of the text: Int(1, 5) says "in
  // 1..5", Int(0) says ">= 0".
  if (minimum != INT32_MIN && maximum != INT32_MAX)
    expected += " in " + std::to_string(minimum) + ".." + std::to_string(maximum);
  else if (minimum != INT32_MIN) expected += " >= " + std::to_string(minimum);
  else if (maximum != INT32_MAX) expected += " <= " + std::to_string(maximum);
  const std::optional<int> n = JsonToInt(Need(expected));
  if (!n || *n < minimum || *n > maximum) Fail(expected);
  return *n;
}

float ContentNode::Float(float minimum, float maximum) const {
  std::string expected = "a number";
  // The default limits are 1e30 either way, so anything beyond 1e29 is taken as no limit and not
  // shown; the check below still applies it.
  if (minimum > -1e29f && maximum < 1e29f) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "a number in %g..%g", minimum, maximum);
    expected = buf;
  } else if (minimum > -1e29f) {
    expected = "a number >= " + std::to_string(minimum);
  }
  const Json& v = Need(expected);
  if (!v.is_number()) Fail(expected);
  const double d = v.get<double>();
  // The range is tested on the double, before narrowing: 1e40 fails the default limit here instead
  // of overflowing the float.
  if (!std::isfinite(d) || d < minimum || d > maximum) Fail(expected);
  return static_cast<float>(d);
}

Vec3 ContentNode::Vector3() const {
  const Json& v = Need("[x, y, z]");
  if (!v.is_array() || v.size() != 3) Fail("[x, y, z]");
  float c[3];
  for (size_t i = 0; i < 3; ++i) {
    const std::optional<float> f = JsonToFloat(v[i]);
    if (!f) Fail("[x, y, z] of numbers a float can hold");
    c[i] = *f;
  }
  return {c[0], c[1], c[2]};
}

Color ContentNode::Colour() const {
  const char* expected = "a colour [r, g, b] or [r, g, b, a] with each 0..1";
  const Json& v = Need(expected);
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(expected);
  // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
  float c[4] = {1.f, 1.f, 1.f, 1.f};
  for (size_t i = 0; i < v.size(); ++i) {
    const std::optional<float> f = JsonToFloat(v[i]);
    if (!f || *f < 0.f || *f > 1.f) Fail(expected);
    c[i] = *f;
  }
  return {c[0], c[1], c[2], c[3]};
}

ContentFile::ContentFile(const std::filesystem::path& file, const std::string& shownName)
    : name_(shownName.empty() ? file.string() : shownName) {
  std::string error;
  auto doc = ReadJsonFile(file, error, name_);
  if (!doc) throw ContentError(error);
  doc_ = std::move(*doc);
}

}  // namespace engine
