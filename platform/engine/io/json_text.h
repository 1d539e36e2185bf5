// JsonText<Document>: a kept string that JSON values are printed into exactly
// as Document::dump prints them. The string keeps its room from one print to
// the next, so printing a document again (a save, a log line) allocates nothing
// once the text has grown to its size.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

template <class Document>
class JsonText {
 public:
  JsonText() = default;
  // The printer refers to the string: neither may move.
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  std::string& text() { return text_; }
  // Appends `value` as value.dump(indent) prints it (a negative indent: on one line).
  void Append(const Document& value, int indent = -1) { printer_.dump(value, indent >= 0, false, indent >= 0 ? indent : 0); }
  // The text of `value` alone, as value.dump(indent) prints it.
  const std::string& Print(const Document& value, int indent = -1) {
    text_.clear();
    Append(value, indent);
    return text_;
  }

 private:
  std::string text_;
  nlohmann::detail::serializer<Document> printer_{nlohmann::detail::output_adapter<char>(text_), ' '};
};

}  // namespace engine
