/*
 * Loads JSON resources from the content folder and turns sprite files into painted pixels.
 * LoadSprite goes through its cache, then LoadJson, then ReadSprite, whose FieldReader carries the
 * first problem back as one message for the log. ReadPicture gathers the shapes and then calls
 * Sprite::Paint, which draws them on a PremultipliedCanvas and converts the result to straight
 * RGBA bytes. LoadAllJson shares the file parsing but does not touch the sprite cache. Bad or
 * absent content is reported through the log and an empty result.
 */
#include "platform/engine/render/resources.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/log.h"
#include "platform/engine/io/content_folder.h"

namespace engine {
namespace {
// Bounds the memory of one picture: at 4096 x 4096 the RGBA bytes take 64 MiB, and the canvas of
// four floats per pixel 256 MiB while painting. Rectangle positions and sizes are held to the same
// limit.
constexpr int kMaxPictureSide = 4096;

// Reads the fields of one content file; the first problem is kept as the message.
class FieldReader {
 public:
  explicit FieldReader(std::string file) : file_(std::move(file)) {}
  const std::string& error() const { return error_; }

  // Returns false so that a reader can report and leave in one statement. A later call does not
  // overwrite the message, so a caller may add a broader complaint after a more exact one.
  bool Fail(const std::string& path, const std::string& expected) {
    if (error_.empty()) error_ = file_ + ": " + path + ": expected " + expected;
    return false;
  }
  // The range is tested as long long before narrowing to int; otherwise 4294967297 would wrap to 1
  // and pass as a valid width.
  bool Integer(const Json& j, const std::string& path, int low, int high, int& out) {
    if (!j.is_number_integer() || j.get<long long>() < low || j.get<long long>() > high)
      return Fail(path, "an integer from " + std::to_string(low) + " to " + std::to_string(high));
    out = j.get<int>();
    return true;
  }
  bool Number(const Json& j, const std::string& path, float& out) {
    if (!j.is_number()) return Fail(path, "a number");
    out = j.get<float>();
    return true;
  }
  // Writes `out` only after the whole array has passed, so a bad colour leaves the default in
  // place. With three numbers, c[3] keeps its 1 and the colour is opaque.
  bool ColorOf(const Json& j, const std::string& path, Color& out) {
    const char* expected = "a colour: an array of 3 or 4 numbers from 0 to 1";
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return Fail(path, expected);
    float c[4] = {0.f, 0.f, 0.f, 1.f};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number() || j[i].get<float>() < 0.f || j[i].get<float>() > 1.f) return Fail(path, expected);
      c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }

 private:
  std::string file_;
  std::string error_;
};

// Clamping first keeps the cast within 0 to 255; rounding to nearest turns 0.5 into 128 rather
// than 127.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); }

// Fills the sprite field by field, so after a failure it is half read; ReadSprite then drops it
// whole.
bool ReadPicture(const Json& j, FieldReader& r, Sprite& sprite) {
  if (!j.is_object()) return r.Fail("picture", "an object");
  // Tested before the lookups below, because indexing a const Json object requires the key to
  // exist.
  for (const char* f : {"width", "height"})
    if (!j.contains(f)) return r.Fail(std::string("picture.") + f, "a value");
  if (!r.Integer(j["width"], "picture.width", 1, kMaxPictureSide, sprite.width) ||
      !r.Integer(j["height"], "picture.height", 1, kMaxPictureSide, sprite.height))
    return false;
  if (j.contains("background") && !r.ColorOf(j["background"], "picture.background", sprite.background)) return false;
  const int side = kMaxPictureSide;
  if (j.contains("rectangles")) {
    const Json& list = j["rectangles"];
    if (!list.is_array()) return r.Fail("picture.rectangles", "an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = "picture.rectangles[" + std::to_string(i) + "]";
      const Json& e = list[i];
      if (!e.is_object()) return r.Fail(at, "an object");
      int x = 0, y = 0, w = 0, h = 0;
      Color c;
      for (const char* f : {"x", "y", "width", "height", "color"})
        if (!e.contains(f)) return r.Fail(at + "." + f, "a value");
      // Positions may be negative, letting a rectangle start off the picture; the canvas clips it.
      // A width or height of 0 is accepted and paints nothing.
      if (!r.Integer(e["x"], at + ".x", -side, side, x) || !r.Integer(e["y"], at + ".y", -side, side, y) ||
          !r.Integer(e["width"], at + ".width", 0, side, w) || !r.Integer(e["height"], at + ".height", 0, side, h) ||
          !r.ColorOf(e["color"], at + ".color", c))
        return false;
      sprite.shapes.push_back({SpriteShape::Kind::Rectangle, static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>(w), static_cast<float>(h), 0.f, c});
    }
  }
  if (j.contains("circles")) {
    const Json& list = j["circles"];
    if (!list.is_array()) return r.Fail("picture.circles", "an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = "picture.circles[" + std::to_string(i) + "]";
      const Json& e = list[i];
      if (!e.is_object()) return r.Fail(at, "an object");
      float x = 0.f, y = 0.f, radius = 0.f;
      Color c;
      for (const char* f : {"x", "y", "radius", "color"})
        if (!e.contains(f)) return r.Fail(at + "." + f, "a value");
      // Unlike rectangles, circles take fractional values, so a centre can lie anywhere within a
      // pixel.
      if (!r.Number(e["x"], at + ".x", x) || !r.Number(e["y"], at + ".y", y) ||
          !r.Number(e["radius"], at + ".radius", radius) || !r.ColorOf(e["color"], at + ".color", c))
        return false;
      sprite.shapes.push_back({SpriteShape::Kind::Circle, x, y, 0.f, 0.f, radius, c});
    }
  }
  // Has to come last: Paint reads the size, background and shapes set above.
  sprite.pixels = sprite.Paint(1);
  return true;
}

bool ReadLens(const Json& j, FieldReader& r, Sprite& sprite) {
  if (!j.is_object()) return r.Fail("lens", "an object");
  SpriteLens lens;
  // When the value is not a number, Number has already recorded "a number" and the Fail below
  // changes nothing. A radius of 3 passes Number, so there the range message is the one kept.
  if (j.contains("radius") && (!r.Number(j["radius"], "lens.radius", lens.radius) || lens.radius <= 0.f || lens.radius > 2.f))
    return r.Fail("lens.radius", "a number above 0, at most 2");
  if (j.contains("vignette") &&
      (!r.Number(j["vignette"], "lens.vignette", lens.vignette) || lens.vignette < 0.f || lens.vignette > 1.f))
    return r.Fail("lens.vignette", "a number from 0 to 1");
  if (j.contains("marks") && !r.Integer(j["marks"], "lens.marks", 0, 20, lens.marks)) return false;
  sprite.lens = lens;
  return true;
}

// `ok` stops the chain at the first bad field. Fields that are not named here are ignored, and
// `error` is written only on failure.
std::optional<Sprite> ReadSprite(const Json& j, const std::string& file, const std::string& defaultName,
                                 std::string& error) {
  FieldReader r(file);
  Sprite sprite;
  sprite.name = defaultName;
  bool ok = true;
  if (!j.is_object()) ok = r.Fail("(top)", "an object");
  if (ok && j.contains("name")) {
    if (j["name"].is_string()) sprite.name = j["name"].get<std::string>();
    else ok = r.Fail("name", "a string");
  }
  if (ok && j.contains("color")) ok = r.ColorOf(j["color"], "color", sprite.color);
  if (ok && j.contains("picture")) ok = ReadPicture(j["picture"], r, sprite);
  if (ok && j.contains("lens")) ok = ReadLens(j["lens"], r, sprite);
  if (ok) return sprite;
  error = r.error();
  return std::nullopt;
}
}  // namespace

// Paints with premultiplied colours, so that a shape's partly covered pixels mix with what lies under them
// without dark fringes; a shape replaces what it covers, so a clear circle cuts a hole.
class PremultipliedCanvas {
 public:
  // Widening to size_t before multiplying matters for enlarged paints: 65536 x 65536 would
  // overflow an int.
  PremultipliedCanvas(int width, int height, Color background)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Premultiply(background)) {}
  // Clips to the canvas, then overwrites without blending, so a half-transparent rectangle on an
  // opaque background leaves half-transparent pixels.
  void Rectangle(int x0, int y0, int w, int h, Color c) {
    const glm::vec4 p = Premultiply(c);
    for (int y = std::max(0, y0); y < std::min(height_, y0 + h); ++y)
      for (int x = std::max(0, x0); x < std::min(width_, x0 + w); ++x) At(x, y) = p;
  }
  // Pixels near the rim are covered by the share of 4x4 sample points inside the circle.
  void Circle(float cx, float cy, float r, Color c) {
    const glm::vec4 p = Premultiply(c);
    // The margins make up for the casts truncating towards zero. With cx = 4 and r = 3 the loop
    // visits columns 0 to 8, while the disc spans columns 1 to 6.
    for (int y = std::max(0, static_cast<int>(cy - r) - 1); y < std::min(height_, static_cast<int>(cy + r) + 2); ++y)
      for (int x = std::max(0, static_cast<int>(cx - r) - 1); x < std::min(width_, static_cast<int>(cx + r) + 2); ++x) {
        // Measured from the pixel's middle, so a circle at x = 4 is centred on the edge between
        // columns 3 and 4.
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        const float d = std::sqrt(dx * dx + dy * dy);
        // A pixel's corner is about 0.71 from its middle, so beyond 0.75 outside the rim nothing
        // is covered, and beyond 0.75 inside it everything is. For r = 3, only distances from 2.25
        // to 3.75 need sampling.
        if (d >= r + 0.75f) continue;
        float covered = 1.f;
        if (d > r - 0.75f) {
          int inside = 0;
          for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
              // The samples sit at -0.375, -0.125, 0.125 and 0.375 from the pixel's middle on both
              // axes, evenly spread over the pixel.
              const float px = dx - 0.375f + 0.25f * static_cast<float>(sx), py = dy - 0.375f + 0.25f * static_cast<float>(sy);
              inside += px * px + py * py <= r * r ? 1 : 0;
            }
          covered = static_cast<float>(inside) / 16.f;
        }
        glm::vec4& under = At(x, y);
        // Moves colour and alpha together towards the new value. Full coverage replaces the pixel;
        // 4 of 16 samples move it a quarter of the way.
        under += (p - under) * covered;
      }
  }
  // Divides the alpha back out. Opaque red covering half of a clear pixel is stored as (0.5, 0, 0,
  // 0.5) and comes out as 255, 0, 0, 128: still full red.
  std::vector<uint8_t> Straight() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
      const glm::vec4& p = pixels_[i];
      // A fully clear pixel has no colour to recover; 0 avoids dividing by zero and gives four
      // zero bytes.
      const float keep = p.w > 0.f ? 1.f / p.w : 0.f;
      for (int k = 0; k < 3; ++k) out[i * 4 + static_cast<size_t>(k)] = Byte(p[k] * keep);
      out[i * 4 + 3] = Byte(p.w);
    }
    return out;
  }

 private:
  static glm::vec4 Premultiply(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
  glm::vec4& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  int width_, height_;
  std::vector<glm::vec4> pixels_;
};

// Scales the shapes rather than finished pixels, so rims are sampled afresh at the target size.
// Without a picture the size is 0 x 0 and the result is empty.
std::vector<uint8_t> Sprite::Paint(int scale) const {
  const float s = static_cast<float>(scale);
  PremultipliedCanvas canvas(width * scale, height * scale, background);
  for (const SpriteShape& shape : shapes) {
    if (shape.kind == SpriteShape::Kind::Rectangle)
      canvas.Rectangle(static_cast<int>(shape.x * s), static_cast<int>(shape.y * s), static_cast<int>(shape.width * s),
                       static_cast<int>(shape.height * s), shape.color);
    else
      canvas.Circle(shape.x * s, shape.y * s, shape.radius * s, shape.color);
  }
  return canvas.Straight();
}

Color Sprite::PixelAt(int x, int y) const {
  if (!hasPicture()) return color;
  // Coordinates outside the picture read the nearest edge pixel: x = -3 gives column 0, x = width
  // the last column.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  // Rows follow one another, four bytes per pixel: in a picture 256 wide, (2, 1) starts at byte
  // (256 + 2) * 4 = 1032.
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Resources::Resources(Runtime&) : contentFolder_(ContentFolder()) {}

void Resources::SetContentFolder(std::filesystem::path folder) {
  contentFolder_ = std::move(folder);
  // Cached sprites are keyed by resource path alone, so entries from the old folder would
  // otherwise answer for the new one. Sprites that callers still hold stay alive through their
  // shared pointers.
  sprites_.clear();
}

std::filesystem::path Resources::FileOf(const std::string& path) const {
  return contentFolder_ / "resources" / std::filesystem::path(path);
}

std::optional<Json> Resources::ParseFile(const std::filesystem::path& file) const {
  std::string error;
  std::optional<Json> doc = ReadJsonFile(file, error);
  if (!doc) Log::Error(error);
  return doc;
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
  const std::filesystem::path file = FileOf(path + ".json");
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as missing and
  // gets the warning. A file that exists but does not parse gets an error from ParseFile instead.
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning("no resource at \"" + path + "\" (" + file.string() + ")");
    return std::nullopt;
  }
  return ParseFile(file);
}

// Failures are not cached: a later call reads the file again, and logs again if it is still
// missing or bad.
std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  std::optional<Json> json = LoadJson(path);
  if (!json) return nullptr;
  std::string error;
  std::optional<Sprite> sprite =
      ReadSprite(*json, FileOf(path + ".json").string(), std::filesystem::path(path).filename().string(), error);
  if (!sprite) {
    Log::Error(error);
    return nullptr;
  }
  auto shared = std::make_shared<const Sprite>(std::move(*sprite));
  sprites_[path] = shared;
  return shared;
}

std::vector<JsonResource> Resources::LoadAllJson(const std::string& folder) {
  const std::filesystem::path dir = FileOf(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    Log::Warning("no resource folder at \"" + folder + "\" (" + dir.string() + ")");
    return {};
  }
  std::vector<std::filesystem::path> files;
  // Looks at this folder only, not at its subfolders, and skips files with another extension.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no specified order; sorting gives callers the same positions on every
  // machine.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  std::vector<JsonResource> out;
  for (const auto& file : files) {
    std::optional<Json> json = ParseFile(file);
    if (!json) {
      Log::Error("the resources of \"" + folder + "\" are not loaded because " + file.filename().string() +
                 " is bad");
      // Drops the documents already parsed as well, so a caller sees the full list or none.
      return {};
    }
    out.push_back({file.stem().string(), std::move(*json)});
  }
  return out;
}

}  // namespace engine
