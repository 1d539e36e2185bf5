// Built-in resources by path, served from the content folder's "resources"
// directory: <content>/resources/<path>. The content folder is the
// process's (io/content_folder.h) unless SetContentFolder names another. One per runtime (a System).
//
//   LoadSprite("A/b")    <root>/A/b.json, a sprite: a name (default: the last
//                        path segment), a colour, and optionally a picture drawn
//                        from rectangles and circles. Loaded once, then shared.
//   LoadAllJson("A/b/")  every <root>/A/b/*.json, parsed, in the byte order of
//                        their file names (name them 00_..., 01_... to order them).
//
// A missing resource gives an empty result and a warning in the log. A
// resource whose content is bad gives an empty result and an error naming the
// file, the field and what was expected; a folder with one bad file gives
// nothing, so the positions of the others never shift.
//
// Sprite file:
//   { "name": "render", "color": [r, g, b, a],
//     "picture": { "width": 256, "height": 96, "background": [r, g, b, a],
//                  "rectangles": [ { "x": 0, "y": 0, "width": 8, "height": 8, "color": [...] } ],
//                  "circles":    [ { "x": 4, "y": 4, "radius": 3, "color": [...] } ] },
//     "lens": { "radius": 0.46, "vignette": 0.35, "marks": 5 } }
// A lens is drawn at the display's own resolution instead of from the picture:
// the picture's background outside a centred circle of `radius` (share of
// the sprite's height), clear inside with the edge smooth, darkening towards
// the rim by `vignette` (0..1), and a reticle: crossed lines, heavier posts
// towards the rim, and `marks` range marks (0..20) out along each arm.
// Colours are 0..1 (alpha optional, 1); picture coordinates are pixels from
// the top-left corner; shapes are painted in order, rectangles first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/io/json.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

struct SpriteLens {
  float radius = 0.46f;
  float vignette = 0.35f;
  int marks = 5;
};

// One shape of a picture, in picture pixels from the top-left corner.
struct SpriteShape {
  enum class Kind { Rectangle, Circle } kind = Kind::Rectangle;
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f, radius = 0.f;
  Color color;
};

struct Sprite {
  std::string name;
  std::optional<SpriteLens> lens;
  Color color;
  int width = 0, height = 0;
  Color background{0.f, 0.f, 0.f, 0.f};
  std::vector<SpriteShape> shapes;  // painted in order over the background
  std::vector<uint8_t> pixels;      // Paint(1): RGBA, 8 bits each, rows from the top
  bool hasPicture() const { return width > 0 && height > 0; }
  // The picture painted `scale` times its size (straight RGBA, rows from the top), circles' rims by the share
  // of each pixel they cover, so a window draws it at its own size with smooth edges.
  std::vector<uint8_t> Paint(int scale) const;
  // The picture's pixel (x from the left, y from the top); the sprite's colour without a picture.
  Color PixelAt(int x, int y) const;
};

struct JsonResource {
  std::string name;  // the file name without ".json"
  Json document;
};

class Resources : public System {
 public:
  explicit Resources(Runtime&);
  static Resources& Of(Runtime& runtime) { return runtime.system<Resources>(); }

  const std::filesystem::path& contentFolder() const { return contentFolder_; }
  // Serves from another content folder from now on (forgets what was loaded).
  void SetContentFolder(std::filesystem::path folder);

  std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
  std::optional<Json> LoadJson(const std::string& path);
  std::vector<JsonResource> LoadAllJson(const std::string& folder);

 private:
  std::filesystem::path FileOf(const std::string& path) const;
  std::optional<Json> ParseFile(const std::filesystem::path& file) const;

  std::filesystem::path contentFolder_;
  std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace engine
