/*
 * Wraps members in a type-tagged JSON object and unwraps them again, checking the tag; parsing
 * text is a separate step before unwrapping.
 */
#include "platform/save_file_encoding.h"

namespace engine {

OrderedJson SerializedObject(const std::string& typeName, OrderedJson members) {
  OrderedJson object = OrderedJson::object();
  object["$type"] = typeName;
  // The tag goes in first to lead the output. A member named "$type" would replace it.
  for (auto& [key, value] : members.items()) object[key] = value;
  return object;
}

std::optional<OrderedJson> MembersOf(const OrderedJson& value, const std::string& typeName, std::string* error) {
  if (!value.is_object() || !value.contains("$type") || value["$type"] != typeName) {
    if (error) *error = "expected an object of type " + typeName;
    return std::nullopt;
  }
  // Works on a copy, so the caller's value keeps its tag.
  OrderedJson members = value;
  members.erase("$type");
  return members;
}

std::optional<OrderedJson> ParseSerialized(const std::string& text, std::string* error) {
  JsonError why;
  auto doc = ParseJson<OrderedJson>(text, why);
  if (!doc && error) *error = why.path.empty() ? why.what : why.path + ": " + why.what;
  return doc;
}

}  // namespace engine
