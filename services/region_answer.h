// Reading the region services' answers, and the parts of them that may be
// logged: the public address and the raw answers identify the player, so the
// log gets a masked address and a summary of an answer, never the text itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The record both answers are read into.
struct TokenClassName {
  std::string ip;
  std::string country;
};

// The answer read as a JSON object: a field that is missing or not a string
// stays empty, other fields are ignored. Nothing when the text is not a JSON object.
std::optional<TokenClassName> ReadTokenClassName(std::string_view text);

// An address with its host part hidden: "203.0.x.x" for IPv4, the first two
// groups and ":x" for IPv6, "" for "", and "(not an address)" for anything else.
std::string MaskedAddress(std::string_view address);

// An answer's size and, for a JSON object, its field names (printable, shortened).
std::string AnswerSummary(std::string_view text);

// `text` with every byte outside printable ASCII replaced by '?', cut to `maxBytes`.
std::string PrintableExcerpt(std::string_view text, size_t maxBytes);
