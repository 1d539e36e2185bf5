/*
 * Turns JSON into a TimelineAsset by walking it with Reader, a view of one value that knows its
 * path from the root. A failed check throws BadField through all the nested reads up to FromJson,
 * which turns it into the error text and a null result, so a half-read asset is never handed out.
 * Clips and markers are sorted by time as each track is read. TimelineClip::Weight stands apart
 * from the loading and works out a clip's share at a given time.
 */
#include "platform/engine/timeline/timeline_asset.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// A field that failed to read; caught at the top of FromJson.
struct BadField {
  // Empty for the root value, which FromJson words as "the top level".
  std::string path;
  std::string expected;
};

// Holds its value by reference, so a Reader must not outlive the Json it was made from. The
// Readers that At and Item return point into the same document.
class Reader {
 public:
  Reader(const Json& json, std::string path) : json_(json), path_(std::move(path)) {}

  const Json& json() const { return json_; }
  const std::string& path() const { return path_; }
  bool Has(const char* key) const { return json_.contains(key); }
  Reader At(const char* key) const {
    if (!json_.contains(key)) throw BadField{Join(key), "a value (missing)"};
    return Reader(json_.at(key), Join(key));
  }
  // Checks neither the type nor the index itself; callers take ArraySize first, which throws if
  // the value is not an array.
  Reader Item(size_t index) const { return Reader(json_.at(index), path_ + "[" + std::to_string(index) + "]"); }

  void ExpectObject() const {
    if (!json_.is_object()) throw BadField{path_, "an object"};
  }
  size_t ArraySize() const {
    if (!json_.is_array()) throw BadField{path_, "an array"};
    return json_.size();
  }
  double Number() const {
    if (!json_.is_number()) throw BadField{path_, "a number"};
    return json_.get<double>();
  }
  double NonNegative() const {
    const double v = Number();
    if (v < 0.0) throw BadField{path_, "a number of at least 0"};
    return v;
  }
  std::string String() const {
    if (!json_.is_string()) throw BadField{path_, "a string"};
    return json_.get<std::string>();
  }
  Color ReadColor() const {
    const size_t n = ArraySize();
    if (n != 3 && n != 4) throw BadField{path_, "a colour [r, g, b] or [r, g, b, a]"};
    Color c;
    c.r = static_cast<float>(Item(0).Number());
    c.g = static_cast<float>(Item(1).Number());
    c.b = static_cast<float>(Item(2).Number());
    if (n == 4) c.a = static_cast<float>(Item(3).Number());
    return c;
  }
  Vec3 ReadVec3() const {
    if (ArraySize() != 3) throw BadField{path_, "a point [x, y, z]"};
    return {static_cast<float>(Item(0).Number()), static_cast<float>(Item(1).Number()), static_cast<float>(Item(2).Number())};
  }
  // Only an absent key gives nothing. A key that is present with a null or a string still throws,
  // so a mistyped value is not mistaken for one left out.
  std::optional<float> OptionalFloat(const char* key) const {
    if (!Has(key)) return std::nullopt;
    return static_cast<float>(At(key).Number());
  }
  std::optional<Color> OptionalColor(const char* key) const {
    if (!Has(key)) return std::nullopt;
    return At(key).ReadColor();
  }

 private:
  // Builds paths such as "tracks[2].clips[0].start"; the root's empty path adds no leading dot.
  std::string Join(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
  const Json& json_;
  std::string path_;
};

const std::map<std::string, TrackKind> kKinds = {
    {"activation", TrackKind::Activation},     {"cameraShot", TrackKind::CameraShot},
    {"signal", TrackKind::Signal},             {"timeDilation", TrackKind::TimeDilation},
    {"light", TrackKind::Light},               {"screenFader", TrackKind::ScreenFader},
    {"textSwitcher", TrackKind::TextSwitcher}, {"navigation", TrackKind::Navigation},
};

const std::map<std::string, PostPlayback> kPostPlayback = {
    {"revert", PostPlayback::Revert}, {"active", PostPlayback::Active},
    {"inactive", PostPlayback::Inactive}, {"leave", PostPlayback::Leave}};

// Looks a string up in a table of allowed names. On a miss the error lists the table's keys in map
// order, as in: one of "active" "inactive" "leave" "revert".
template <class T>
T Named(const Reader& r, const std::map<std::string, T>& names) {
  const std::string name = r.String();
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  std::string expected = "one of";
  for (const auto& [key, value] : names) expected += " \"" + key + "\"";
  throw BadField{r.path(), expected};
}

TimelineClip ReadClip(const Reader& r, TrackKind kind) {
  r.ExpectObject();
  TimelineClip c;
  c.start = r.At("start").NonNegative();
  c.end = r.At("end").Number();
  // An end equal to the start is accepted. Such a clip contains no time except its own instant in
  // a final evaluation, since Contains otherwise leaves the end out.
  if (c.end < c.start) throw BadField{r.path() + ".end", "a time not before start"};
  if (r.Has("easeIn")) c.easeIn = r.At("easeIn").NonNegative();
  if (r.Has("easeOut")) c.easeOut = r.At("easeOut").NonNegative();
  // Only the fields of the track's kind are read, so a key that belongs to another kind is ignored
  // rather than reported.
  switch (kind) {
    case TrackKind::CameraShot: c.camera = r.At("camera").String(); break;
    case TrackKind::TimeDilation: c.timeScale = static_cast<float>(r.At("timeScale").NonNegative()); break;
    case TrackKind::Light:
      c.color = r.OptionalColor("color");
      c.intensity = r.OptionalFloat("intensity");
      c.bounceIntensity = r.OptionalFloat("bounceIntensity");
      c.range = r.OptionalFloat("range");
      break;
    case TrackKind::ScreenFader: c.color = r.At("color").ReadColor(); break;
    case TrackKind::TextSwitcher:
      c.text = r.At("text").String();
      c.color = r.OptionalColor("color");
      c.fontSize = r.OptionalFloat("fontSize");
      break;
    case TrackKind::Navigation: c.destination = r.At("destination").ReadVec3(); break;
    case TrackKind::Activation:
    case TrackKind::Signal: break;
  }
  return c;
}

TimelineMarker ReadMarker(const Reader& r) {
  r.ExpectObject();
  TimelineMarker m;
  m.time = r.At("time").NonNegative();
  m.operation = r.At("operation").String();
  if (r.Has("component")) m.component = r.At("component").String();
  return m;
}

// A camera shot names its object in each clip, and time dilation acts on the global time scale, so
// neither needs a binding on the track.
bool NeedsBinding(TrackKind kind) { return kind != TrackKind::CameraShot && kind != TrackKind::TimeDilation; }

TimelineTrack ReadTrack(const Reader& r) {
  r.ExpectObject();
  TimelineTrack t;
  t.kind = Named(r.At("kind"), kKinds);
  if (NeedsBinding(t.kind)) t.binding = r.At("binding").String();
  if (t.kind == TrackKind::Activation && r.Has("postPlayback")) t.postPlayback = Named(r.At("postPlayback"), kPostPlayback);
  if (t.kind == TrackKind::Signal) {
    const Reader markers = r.At("markers");
    for (size_t i = 0, n = markers.ArraySize(); i < n; ++i) t.markers.push_back(ReadMarker(markers.Item(i)));
    // The sort is stable, so markers at the same time keep their order in the file.
    std::stable_sort(t.markers.begin(), t.markers.end(), [](auto& a, auto& b) { return a.time < b.time; });
  } else {
    const Reader clips = r.At("clips");
    for (size_t i = 0, n = clips.ArraySize(); i < n; ++i) t.clips.push_back(ReadClip(clips.Item(i), t.kind));
    std::stable_sort(t.clips.begin(), t.clips.end(), [](auto& a, auto& b) { return a.start < b.start; });
  }
  return t;
}

}  // namespace

// Each ease is a straight ramp, and where the two overlap the lower one counts. For a clip from 2
// to 10 with easeIn 2 and easeOut 4, time 3 gives (3 - 2) / 2 = 0.5 and time 9 gives (10 - 9) / 4
// = 0.25. An ease of 0 skips its ramp, which also avoids dividing by zero.
float TimelineClip::Weight(double t, bool final) const {
  if (!Contains(t, final)) return 0.f;
  double w = 1.0;
  if (easeIn > 0.0 && t < start + easeIn) w = (t - start) / easeIn;
  if (easeOut > 0.0 && t > end - easeOut) w = std::min(w, (end - t) / easeOut);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

std::shared_ptr<const TimelineAsset> TimelineAsset::FromJson(const Json& json, const std::string& source,
                                                             std::string& error) {
  try {
    const Reader root(json, "");
    root.ExpectObject();
    auto asset = std::make_shared<TimelineAsset>();
    asset->name = root.Has("name") ? root.At("name").String() : source;
    const Reader tracks = root.At("tracks");
    double end = 0.0;
    for (size_t i = 0, n = tracks.ArraySize(); i < n; ++i) {
      asset->tracks.push_back(ReadTrack(tracks.Item(i)));
      for (const TimelineClip& c : asset->tracks.back().clips) end = std::max(end, c.end);
      for (const TimelineMarker& m : asset->tracks.back().markers) end = std::max(end, m.time);
    }
    // A duration in the file is taken as it stands, even if clips run past it. Without one, a last
    // clip end of 6 and a marker at 7.5 give 7.5, and an asset with no clips or markers gets 0.
    asset->duration = root.Has("duration") ? root.At("duration").NonNegative() : end;
    return asset;
  } catch (const BadField& bad) {
    error = source + ": " + (bad.path.empty() ? "the top level" : bad.path) + ": expected " + bad.expected;
    return nullptr;
  }
}

// The file's path serves as the source, so it opens the messages of FromJson and becomes the name
// of an asset whose JSON gives none.
std::shared_ptr<const TimelineAsset> TimelineAsset::Load(const std::filesystem::path& file, std::string& error) {
  const std::optional<Json> json = ReadJsonFile(file, error);
  if (!json) return nullptr;
  return FromJson(*json, file.string(), error);
}

}  // namespace engine
