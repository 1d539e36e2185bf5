// The save-file encoding: one typed object graph as JSON. Every object is
// written as {"$type": <class name>, <members in declaration order>}, maps as
// JSON objects with string keys. Decoding checks the root's type name.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/io/json.h"

namespace engine {

// An object of class `typeName` with `members` (an ordered JSON object).
OrderedJson SerializedObject(const std::string& typeName, OrderedJson members);
// The members of `value` when it is an object of class `typeName`; else nothing, with the reason in `error`.
std::optional<OrderedJson> MembersOf(const OrderedJson& value, const std::string& typeName, std::string* error);
// Parses a whole file's text; nothing (and the reason) when it is not JSON or
// nests deeper than kMaxJsonDepth.
std::optional<OrderedJson> ParseSerialized(const std::string& text, std::string* error);

}  // namespace engine
