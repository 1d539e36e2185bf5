#include "platform/engine/io/json.h"

#include <type_traits>
#include <vector>

#include "platform/engine/io/atomic_file.h"

namespace engine {
namespace {

// Where the parser is in the document: one frame per open array or object.
class ParsePosition {
 public:
  void Open(bool array) { frames_.push_back({array, -1, {}}); }
  void Close() { frames_.pop_back(); }
  void Key(std::string key) { frames_.back().key = std::move(key); }
  void CountElement() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  // The path of the value read last; `pending`: of the one being read, not yet counted.
  std::string Path(bool pending = false) const {
    std::string path;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      if (f.array) {
        const long index = f.index + (pending && i + 1 == frames_.size() ? 1 : 0);
        path += "[" + std::to_string(index) + "]";
      } else {
        path += (path.empty() ? "" : ".") + f.key;
      }
    }
    return path;
  }

 private:
  struct Frame {
    bool array;
    long index;  // of the element read last, in an array
    std::string key;  // of the member read last, in an object
  };
  std::vector<Frame> frames_;
};

struct TooDeep {
  std::string path;
};

// The library's message without its "[json.exception...] " prefix.
std::string Reason(const nlohmann::json::exception& e) {
  const std::string message = e.what();
  const size_t end = message.find("] ");
  return end == std::string::npos ? message : message.substr(end + 2);
}

}  // namespace

namespace {
// ParseJson, and with `streamed` set, StreamJsonMember: each element of that
// member of the top-level object is handed over as soon as it is read and
// left out of the document.
template <class Document>
std::optional<Document> Parse(std::string_view text, JsonError& error, const StreamedMember* streamed) {
  ParsePosition position;
  std::string topKey;
  auto track = [&](int depth, nlohmann::json::parse_event_t event, Document& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        position.CountElement();  // an array or object is the next element of its parent
        if (depth >= kMaxJsonDepth) throw TooDeep{position.Path()};
        position.Open(event == Event::array_start);
        return true;
      case Event::key:
        position.Key(parsed.template get<std::string>());
        if (depth == 1) topKey = parsed.template get<std::string>();
        return true;
      case Event::value: position.CountElement(); break;
      case Event::object_end:
      case Event::array_end: position.Close(); break;
    }
    // An element of the streamed member (depth 2: inside the top-level object and the member's list) is taken now.
    if constexpr (std::is_same_v<Document, Json>)
      if (streamed && depth == 2 && topKey == streamed->name) {
        streamed->take(parsed);
        return false;
      }
    return true;
  };
  try {
    return Document::parse(text, track);
  } catch (const TooDeep& e) {
    error = {e.path, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  } catch (const nlohmann::json::parse_error& e) {
    error = {"", std::string("not valid JSON (") + e.what() + ")"};
  } catch (const nlohmann::json::out_of_range& e) {
    error = {position.Path(true), "number out of range (" + Reason(e) + ")"};
  }
  return std::nullopt;
}
}  // namespace

template <class Document>
std::optional<Document> ParseJson(std::string_view text, JsonError& error) {
  return Parse<Document>(text, error, nullptr);
}

std::optional<Json> StreamJsonMember(std::string_view text, const StreamedMember& member, JsonError& error) {
  return Parse<Json>(text, error, &member);
}

template std::optional<Json> ParseJson<Json>(std::string_view, JsonError&);
template std::optional<OrderedJson> ParseJson<OrderedJson>(std::string_view, JsonError&);

std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string& error, const std::string& shownName) {
  const std::string name = shownName.empty() ? file.string() : shownName;
  const DataFileRead read = ReadRegularFile(file, {.followLinks = true, .keepToOwner = false});
  if (read.status != DataFileRead::Status::Whole) {
    error = name + " " + read.Problem();
    return std::nullopt;
  }
  JsonError bad;
  auto doc = ParseJson<Json>(read.content, bad);
  if (!doc) error = name + ": " + (bad.path.empty() ? "" : bad.path + ": ") + bad.what;
  return doc;
}

}  // namespace engine
