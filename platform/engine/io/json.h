// JSON reading and writing (content files, the save file, the preferences,
// HTTP answers). Files we read go through ParseJson, which bounds how deep a
// document nests: copying, comparing and printing a document recurse, so an
// unbounded one could exhaust the stack.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The deepest nesting of arrays and objects a file we read may have.
inline constexpr int kMaxJsonDepth = 64;

// Why a text was refused: where (a field path such as "guns[2].cashPrise",
// empty for the top level or a syntax error) and what is wrong.
struct JsonError {
  std::string path;
  std::string what;
};

// The document in `text` (Json or OrderedJson). Nothing, with `error` set, when
// the text is not JSON, nests deeper than kMaxJsonDepth, or holds a number a
// double cannot hold.
template <class Document>
std::optional<Document> ParseJson(std::string_view text, JsonError& error);

extern template std::optional<Json> ParseJson<Json>(std::string_view, JsonError&);
extern template std::optional<OrderedJson> ParseJson<OrderedJson>(std::string_view, JsonError&);

// A list member of the top-level object whose elements are handed over one by
// one as they are parsed, never kept in the document: a long list costs one
// element's memory at a time. `take` may throw to stop the parse.
struct StreamedMember {
  std::string name;
  std::function<void(const Json& element)> take;
};

// ParseJson, with `member`'s elements given to its `take` in order and left
// out of the document (the member itself stays, as an empty list).
std::optional<Json> StreamJsonMember(std::string_view text, const StreamedMember& member, JsonError& error);

// The JSON file at `file`, read whole and parsed by ParseJson: the one way our
// data files (content, resources, timelines) are read. Nothing, with `error`
// naming the file, the field path and what is wrong, when it cannot be read or
// parsed; `shownName` replaces the file's path in the message when given.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                 const std::string& shownName = {});

// The int a JSON integer holds; nothing for a non-integer or one that does not fit.
template <class Document>
std::optional<int> JsonToInt(const Document& value) {
  if (value.is_number_unsigned()) {
    const std::uint64_t n = value.template get<std::uint64_t>();
    if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
  } else if (value.is_number_integer()) {
    const std::int64_t n = value.template get<std::int64_t>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
  }
  return std::nullopt;
}

// The float a JSON number holds; nothing for a non-number or one beyond a float's range.
template <class Document>
std::optional<float> JsonToFloat(const Document& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.template get<double>();
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace engine
