#include "platform/save_file_encoding.h"

namespace engine {

OrderedJson SerializedObject(const std::string& typeName, OrderedJson members) {
  OrderedJson object = OrderedJson::object();
  object["$type"] = typeName;
  for (auto& [key, value] : members.items()) object[key] = value;
  return object;
}

std::optional<OrderedJson> MembersOf(const OrderedJson& value, const std::string& typeName, std::string* error) {
  if (!value.is_object() || !value.contains("$type") || value["$type"] != typeName) {
    if (error) *error = "expected an object of type " + typeName;
    return std::nullopt;
  }
  OrderedJson members = value;
  members.erase("$type");
  return members;
}

std::optional<OrderedJson> ParseSerialized(const std::string& text, std::string* error) {
  OrderedJson doc = OrderedJson::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return doc;
}

}  // namespace engine
