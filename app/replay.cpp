/*
 * Turns a run into replay text and back, and records or feeds its inputs. While a run is recorded,
 * a feed listener sorts events into frames that BeforeStep opens, and ReplayText writes them out
 * as positional JSON arrays. ReadReplay takes the same layout apart through Reader, which checks
 * types and ranges and reports a bad field by its path. On playback BeforeStep feeds a frame's
 * between events and gives its delta, then OnAfterLateFrame feeds the inside events of that same
 * frame, so the two must alternate in that order.
 */
#include "app/replay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/deployment_settings.h"
#include "platform/engine/input/input.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/json.h"

namespace app {
namespace {

using Kind = engine::InputEvent::Kind;

// Indexed by the numeric value of Kind, both when writing and when reading back, so the order here
// must follow the enum. The strings are stored in replay files: renaming one makes files that hold
// the old name unreadable.
constexpr std::array<const char*, 15> kKindNames = {
    "ui-down", "ui-move", "ui-up", "axis-set", "axis-add", "button-press", "button-release", "key-press",
    "key-release", "pointer-press", "pointer-release", "pointer-move", "wheel", "close-ad-card", "screen-size"};
// Down is taken as the last key, and Middle below as the last pointer button. An enumerator added
// after either would be refused by CheckRanges until the count is changed.
constexpr int kKeyCount = static_cast<int>(engine::Key::Down) + 1;
constexpr int kPointerButtonCount = static_cast<int>(engine::PointerButton::Middle) + 1;
constexpr size_t kMaxNameLength = 64;
constexpr float kMaxScreenSide = 16384.f;
// A frame's time: from a tenth of a millisecond to the longest frame the runtime steps.
constexpr float kShortestFrameSeconds = 1e-4f;
// Shared by the recorder, which cuts deltas to it, and the reader, which refuses larger ones, so a
// frame recorded at the limit still reads back.
const float kLongestFrameSeconds = engine::Time{}.maximumDeltaTime;

// %g drops trailing zeros: 1e-4f gives "0.0001", where std::to_string would give "0.000100".
std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

// All six slots are written whatever the kind uses, because Reader::Event demands exactly six and
// finds each by position.
engine::Json EventJson(const engine::InputEvent& e) {
  return engine::Json::array({kKindNames[static_cast<size_t>(e.kind)], e.point.x, e.point.y, e.value, e.id, e.name});
}

engine::Json EventsJson(const std::vector<engine::InputEvent>& events) {
  engine::Json list = engine::Json::array();
  for (const engine::InputEvent& e : events) list.push_back(EventJson(e));
  return list;
}

// Checks JSON values as it converts them. Each method takes the path of the field it reads, so a
// failure deep in a frame is reported like "frames[3][1][0][4]": frame 3, between events, first
// event, id.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ReplayError("replay " + file_ + (field.empty() ? "" : ": " + field) + ": " + what);
  }
  float Float(const engine::Json& v, const std::string& field) const {
    auto f = engine::JsonToFloat(v);
    if (!f) Fail(field, "expected a number");
    return *f;
  }
  int Int(const engine::Json& v, const std::string& field) const {
    auto n = engine::JsonToInt(v);
    if (!n) Fail(field, "expected a whole number");
    return *n;
  }
  // Returns the same reference it was given, so the result lives only as long as `v`. Without
  // `size` a list of any length passes, an empty one included.
  const engine::Json& Array(const engine::Json& v, const std::string& field, std::optional<size_t> size = {}) const {
    if (!v.is_array() || (size && v.size() != *size))
      Fail(field, size ? "expected a list of " + std::to_string(*size) : "expected a list");
    return v;
  }

  engine::InputEvent Event(const engine::Json& v, const std::string& field) const {
    Array(v, field, 6);
    engine::InputEvent e;
    if (!v[0].is_string()) Fail(field + "[0]", "expected an event kind");
    const std::string kind = v[0].get<std::string>();
    // The position of the matching name is the enum value; reaching the end of the table means
    // that no name matched.
    size_t k = 0;
    while (k < kKindNames.size() && kind != kKindNames[k]) ++k;
    if (k == kKindNames.size()) Fail(field + "[0]", "unknown event kind \"" + kind + "\"");
    e.kind = static_cast<Kind>(k);
    e.point = {Float(v[1], field + "[1]"), Float(v[2], field + "[2]")};
    e.value = Float(v[3], field + "[3]");
    e.id = Int(v[4], field + "[4]");
    if (!v[5].is_string() || v[5].get<std::string>().size() > kMaxNameLength)
      Fail(field + "[5]", "expected a name of at most " + std::to_string(kMaxNameLength) + " characters");
    e.name = v[5].get<std::string>();
    CheckRanges(e, field);
    return e;
  }

  ReplayFrame Frame(const engine::Json& v, size_t index) const {
    const std::string field = "frames[" + std::to_string(index) + "]";
    const engine::Json& f = Array(v, field, 3);
    ReplayFrame frame;
    frame.delta = Float(f[0], field + "[0]");
    // The negated >= also refuses NaN, for which a plain `delta < kShortestFrameSeconds` would be
    // false and let it through.
    if (!(frame.delta >= kShortestFrameSeconds) || frame.delta > kLongestFrameSeconds)
      Fail(field + "[0]", "expected a frame time from " + Seconds(kShortestFrameSeconds) + " to " +
                              Seconds(kLongestFrameSeconds) + " seconds");
    // Part 1 is the between list and part 2 the inside list, the order in which ReplayText writes
    // them after the delta.
    for (int part = 1; part <= 2; ++part) {
      const std::string partField = field + "[" + std::to_string(part) + "]";
      auto& events = part == 1 ? frame.between : frame.inside;
      const engine::Json& list = Array(f[part], partField);
      events.reserve(list.size());
      for (size_t e = 0; e < list.size(); ++e) events.push_back(Event(list[e], partField + "[" + std::to_string(e) + "]"));
    }
    return frame;
  }

 private:
  void CheckRanges(const engine::InputEvent& e, const std::string& field) const {
    switch (e.kind) {
      case Kind::KeyPress:
      case Kind::KeyRelease:
        if (e.id < 0 || e.id >= kKeyCount) Fail(field + "[4]", "no such key");
        break;
      case Kind::PointerPress:
      case Kind::PointerRelease:
        if (e.id < 0 || e.id >= kPointerButtonCount) Fail(field + "[4]", "no such pointer button");
        break;
      case Kind::ScreenSize:
        if (e.point.x < 1.f || e.point.y < 1.f || e.point.x > kMaxScreenSide || e.point.y > kMaxScreenSide)
          Fail(field, "screen size out of range");
        break;
      default:
        break;
    }
  }

  std::string file_;
};

// A missing key and an explicit null both mean unset; ReplayText writes null for an option that
// was not given.
std::optional<int> OptionalInt(const Reader& reader, const engine::Json& doc, const char* key) {
  if (!doc.contains(key) || doc[key].is_null()) return std::nullopt;
  return reader.Int(doc[key], key);
}

}  // namespace

// Leaves `frames` empty; a ReplayRecorder fills it as the run goes on.
Replay Replay::Of(const CommandLine& options) {
  Replay r;
  r.seed = options.seed;
  r.level = options.level;
  r.maxLevels = options.maxLevels;
  r.maxSeconds = options.maxSeconds;
  r.debug = options.debug;
  r.hero = options.hero;
  r.settings = options.settings;
  return r;
}

// The plain options are overwritten, even by an unset level or limit, while settings are appended
// after those already in `options`.
std::vector<std::string> Replay::ApplyTo(CommandLine& options) const {
  options.seed = seed;
  options.level = level;
  options.maxLevels = maxLevels;
  options.maxSeconds = maxSeconds;
  options.debug = debug;
  options.hero = hero;
  std::vector<std::string> ignored;
  for (const std::string& setting : settings) {
    // The key is the text before the first '=': "a=b=c" gives "a". With no '=' find returns npos
    // and the whole string is the key.
    if (DeploymentSettings::ShapesPlay(setting.substr(0, setting.find('=')))) options.settings.push_back(setting);
    else ignored.push_back(setting);
  }
  return ignored;
}

std::string ReplayText(const Replay& r) {
  engine::Json frames = engine::Json::array();
  for (const ReplayFrame& f : r.frames)
    frames.push_back(engine::Json::array({f.delta, EventsJson(f.between), EventsJson(f.inside)}));
  engine::Json doc = {{"format", "sniper-replay"},
                      {"version", kReplayFormatVersion},
                      {"seed", r.seed},
                      {"level", r.level ? engine::Json(*r.level) : engine::Json()},
                      {"maxLevels", r.maxLevels ? engine::Json(*r.maxLevels) : engine::Json()},
                      {"maxSeconds", r.maxSeconds ? engine::Json(*r.maxSeconds) : engine::Json()},
                      {"debug", r.debug},
                      {"hero", r.hero},
                      {"settings", r.settings},
                      {"frames", std::move(frames)}};
  return doc.dump() + "\n";
}

Replay ReadReplay(const std::filesystem::path& file) {
  const Reader reader(file.string());
  const engine::DataFileRead read =
      engine::ReadRegularFile(file, {.followLinks = true, .keepToOwner = false, .limitBytes = kReplayLimitBytes});
  if (read.status != engine::DataFileRead::Status::Whole) throw ReplayError("replay " + file.string() + " " + read.Problem());
  Replay r;
  // The frames are decoded as they are parsed, one at a time; the first bad
  // one is reported once the document is known to be a replay of this version.
  std::optional<ReplayError> badFrame;
  // The count of frames kept so far is also the index of the one being read, since nothing is
  // added after a failure: if the third frame is bad, two are held and the error names frames[2].
  const engine::StreamedMember frames{"frames", [&](const engine::Json& frame) {
                                        if (badFrame) return;
                                        try {
                                          r.frames.push_back(reader.Frame(frame, r.frames.size()));
                                        } catch (const ReplayError& e) {
                                          badFrame = e;
                                        }
                                      }};
  engine::JsonError bad;
  const std::optional<engine::Json> parsed = engine::StreamJsonMember(read.content, frames, bad);
  // A syntax error anywhere in the document is reported ahead of a bad frame found before it.
  if (!parsed) throw ReplayError("replay " + file.string() + ": " + (bad.path.empty() ? "" : bad.path + ": ") + bad.what);
  const engine::Json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != "sniper-replay")
    reader.Fail("format", "not a replay file (expected \"sniper-replay\")");
  if (!doc.contains("version") || !engine::JsonToInt(doc["version"]))
    reader.Fail("version", "expected the format version");
  const int version = *engine::JsonToInt(doc["version"]);
  if (version != kReplayFormatVersion)
    reader.Fail("version", "format version " + std::to_string(version) + "; this game plays version " +
                               std::to_string(kReplayFormatVersion));
  // A negative or fractional seed fails this test, so the get below converts only an unsigned
  // integer.
  if (!doc.contains("seed") || !doc["seed"].is_number_unsigned()) reader.Fail("seed", "expected a whole number >= 0");
  r.seed = doc["seed"].get<unsigned long long>();
  r.level = OptionalInt(reader, doc, "level");
  r.maxLevels = OptionalInt(reader, doc, "maxLevels");
  if (r.level && *r.level < 0) reader.Fail("level", "expected a level number >= 0");
  if (r.maxLevels && *r.maxLevels < 1) reader.Fail("maxLevels", "expected a number of levels >= 1");
  if (doc.contains("maxSeconds") && !doc["maxSeconds"].is_null()) {
    r.maxSeconds = reader.Float(doc["maxSeconds"], "maxSeconds");
    if (*r.maxSeconds <= 0) reader.Fail("maxSeconds", "expected a number of seconds > 0");
  }
  // Unlike the optional limits, both flags must be present; a null is refused too.
  for (const char* flag : {"debug", "hero"})
    if (!doc.contains(flag) || !doc[flag].is_boolean()) reader.Fail(flag, "expected true or false");
  r.debug = doc["debug"].get<bool>();
  r.hero = doc["hero"].get<bool>();
  if (!doc.contains("settings")) reader.Fail("settings", "expected a list");
  for (size_t i = 0; i < reader.Array(doc["settings"], "settings").size(); ++i) {
    const engine::Json& s = doc["settings"][i];
    if (!s.is_string()) reader.Fail("settings[" + std::to_string(i) + "]", "expected KEY=VALUE");
    r.settings.push_back(s.get<std::string>());
  }
  if (!doc.contains("frames")) reader.Fail("frames", "expected a list");
  reader.Array(doc["frames"], "frames");
  // Thrown only after the header checks, so a file of another format version is reported as that
  // and not as a broken frame.
  if (badFrame) throw *badFrame;
  r.frames.shrink_to_fit();
  return r;
}

// The listener captures `this`, so the recorder must stay at one address, and both the runtime and
// the replay must outlive it. An event fed inside a frame joins the frame opened last; one fed
// outside, or before the first BeforeStep, waits in pending_ for the next.
ReplayRecorder::ReplayRecorder(engine::Runtime& runtime, Replay& replay) : runtime_(runtime), replay_(replay) {
  listener_ = runtime_.system<engine::InputFeed>().AddListener([this](const engine::InputEvent& e) {
    if (runtime_.inFrame() && !replay_.frames.empty())
      replay_.frames.back().inside.push_back(e);
    else
      pending_.push_back(e);
  });
}

ReplayRecorder::~ReplayRecorder() { runtime_.system<engine::InputFeed>().RemoveListener(listener_); }

// Call it before the runtime steps: opened later, the frame would miss its inside events, which
// would join the previous one. Events still pending when the run ends belong to no frame and are
// not saved.
void ReplayRecorder::BeforeStep(float delta) {
  // The runtime cuts a longer frame to its longest, so the cut frame is what the run stepped.
  replay_.frames.push_back({std::min(delta, kLongestFrameSeconds), std::move(pending_), {}});
  // A moved-from vector has an unspecified content, so it is cleared before it collects again.
  pending_.clear();
}

// Past the last frame it feeds nothing and gives a plain 1/60 second. Otherwise next_ moves on
// before the step, which is why OnAfterLateFrame looks at next_ - 1.
float ReplayPlayer::BeforeStep() {
  if (done()) return 1.f / 60.f;
  const ReplayFrame& frame = replay_.frames[next_++];
  auto& feed = runtime_.system<engine::InputFeed>();
  for (const engine::InputEvent& e : frame.between) feed.Feed(e);
  return frame.delta;
}

void ReplayPlayer::OnAfterLateFrame() {
  // With next_ at 0 no frame has been opened, and next_ - 1 would wrap round to a huge index.
  if (next_ == 0 || next_ > replay_.frames.size()) return;
  auto& feed = runtime_.system<engine::InputFeed>();
  for (const engine::InputEvent& e : replay_.frames[next_ - 1].inside) feed.Feed(e);
}

}  // namespace app
