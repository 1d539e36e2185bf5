/*
 * Turns the text of a web answer into a small record, and into short strings fit for the log. Both
 * the record and the summary go through ParseObject, so they agree on what counts as an object.
 * Address masking first checks the shape by splitting at the separators, then keeps the first two
 * parts.
 */
#include "services/region_answer.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/engine/io/json.h"

namespace {

// The answer picks its own field names, so both limits bound the log line: at most 12 names of 32
// bytes, each with a space, or 396 bytes.
constexpr size_t kLoggedFieldNames = 12;
constexpr size_t kLoggedFieldNameBytes = 32;

std::optional<engine::OrderedJson> ParseObject(std::string_view text) {
  engine::JsonError error;
  std::optional<engine::OrderedJson> doc = engine::ParseJson<engine::OrderedJson>(text, error);
  if (!doc || !doc->is_object()) return std::nullopt;
  return doc;
}

std::string StringField(const engine::OrderedJson& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Empty parts are kept: "a::b" split at ':' gives "a", "" and "b", and empty text gives one empty
// part. The views point into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

template <class Test>
bool AllOf(std::string_view text, Test test) {
  // The character tests are undefined for negative values, hence the cast. Empty text passes, so a
  // caller that needs content checks for it separately.
  return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

bool IsIPv4(std::string_view address) {
  const std::vector<std::string_view> parts = Split(address, '.');
  return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](std::string_view p) {
           return !p.empty() && p.size() <= 3 && AllOf(p, [](unsigned char c) { return std::isdigit(c); });
         });
}

// Empty groups are allowed for the "::" shorthand: "::1" splits into "", "" and "1". Three groups
// at least also means that the first two can be indexed when masking.
bool IsIPv6(std::string_view address) {
  const std::vector<std::string_view> groups = Split(address, ':');
  return groups.size() >= 3 && groups.size() <= 8 && std::all_of(groups.begin(), groups.end(), [](std::string_view g) {
           return g.size() <= 4 && AllOf(g, [](unsigned char c) { return std::isxdigit(c); });
         });
}

}  // namespace

std::optional<TokenClassName> ReadTokenClassName(std::string_view text) {
  const std::optional<engine::OrderedJson> object = ParseObject(text);
  if (!object) return std::nullopt;
  return TokenClassName{StringField(*object, "ip"), StringField(*object, "country")};
}

std::string MaskedAddress(std::string_view address) {
  if (address.empty()) return "";
  if (IsIPv4(address)) {
    const std::vector<std::string_view> parts = Split(address, '.');
    return std::string(parts[0]) + "." + std::string(parts[1]) + ".x.x";
  }
  if (IsIPv6(address)) {
    const std::vector<std::string_view> groups = Split(address, ':');
    return std::string(groups[0]) + ":" + std::string(groups[1]) + ":x";
  }
  return "(not an address)";
}

std::string AnswerSummary(std::string_view text) {
  std::string summary = std::to_string(text.size()) + " bytes";
  const std::optional<engine::OrderedJson> object = ParseObject(text);
  if (!object) return summary + ", not a JSON object";
  summary += ", fields:";
  size_t listed = 0;
  for (const auto& [key, value] : object->items()) {
    // The count is compared before it grows, so twelve fields are listed in full and a thirteenth
    // ends the summary with " ...".
    if (listed++ == kLoggedFieldNames) return summary + " ...";
    summary += " " + PrintableExcerpt(key, kLoggedFieldNameBytes);
  }
  return summary;
}

std::string PrintableExcerpt(std::string_view text, size_t maxBytes) {
  std::string out(text.substr(0, maxBytes));
  for (char& c : out)
    if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
  return out;
}
