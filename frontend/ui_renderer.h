// Draws the UI over the finished 3D picture, in drawable pixels: first the
// off-screen markers of active indicators for the main camera, then every
// element of the UI system's draw list, laid out afresh after the step (images
// in their colour and fill, sprites, labels in the font atlas, the fill and
// handle of sliders, the pressed and disabled looks of selectables), and the
// placeholders of the local ad service on top. Each kind of quad has a shader
// of its own (the lens's runs over the lens's square alone). Markers are laid
// out by marker_layout.h (above their figures, merged or stacked where they
// would overlap), styled by marker_style.h; the text size follows the player's
// options. Vertices of the whole UI go up
// once per frame; draws break only where the texture changes. Needs a current
// OpenGL 3.3 core context.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/canvas_view.h"
#include "frontend/font_atlas.h"
#include "frontend/gl_program.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/resources.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/offscreen_indicator.h"

namespace frontend {

// How much of a quad shows: method 0 all, 1 horizontal, 2 vertical, 3 radial;
// origin as engine::Image has it, plus 4 when counter-clockwise. A lens quad
// carries its radius, vignette and range marks in these three instead.
struct UiFill {
  float method = 0.f, amount = 1.f, origin = 0.f;
};

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // False when a shader or the font failed (the log says which).
  bool ready() const {
    return font_ && std::all_of(programs_.begin(), programs_.end(), [](GLuint p) { return p != 0; });
  }
  // Lays out this frame's UI (after the step) and gathers what it draws.
  void Prepare(engine::Runtime& runtime, const CanvasView& view);
  // Where the prepared UI holds an opaque scope lens: its square (x, y, width, height in drawable
  // pixels from the bottom left), outside which nothing of the 3D view shows.
  const std::optional<std::array<int, 4>>& opaqueLensSquare() const { return opaqueLens_; }
  // Draws what Prepare gathered into the bound framebuffer, which is view.drawableSize pixels.
  void Draw(const CanvasView& view);
  // Prepare, then Draw.
  void Render(engine::Runtime& runtime, const CanvasView& view);
  int drawCalls() const { return drawCalls_; }

 private:
  enum class Mode { Solid = 0, Texture = 1, Text = 2, Disc = 3, Ring = 4, Lens = 5, Diamond = 6, DiamondOutline = 7 };
  struct Vertex {
    float x, y, u, v, localX, localY, r, g, b, a;
    float mode, fillMethod, fillAmount, fillOrigin;
  };
  // The shader a quad is drawn with: plain (solid, texture, text), shapes (discs, rings, diamonds),
  // the lens, or any partly filled quad.
  enum class ShaderKind { Plain = 0, Shapes = 1, Lens = 2, Filled = 3 };
  struct Batch {
    GLuint texture;
    ShaderKind kind;
    size_t first, count;
  };
  // Maps a canvas point to drawable pixels through an element's rotation.
  struct Placement {
    const CanvasView* view;
    engine::Vec2 pivot{0.f};
    float angle = 0.f;
    engine::Vec2 operator()(const engine::Vec2& canvasPoint) const;
  };

  // Corners: bottom-left, bottom-right, top-right, top-left, in drawable pixels.
  void AddQuad(const std::array<engine::Vec2, 4>& corners, const engine::Vec2& uvTopLeft, const engine::Vec2& uvBottomRight,
               const engine::Color& color, Mode mode, GLuint texture, const UiFill& fill = {});
  void AddRect(const Placement& place, const engine::Rect& canvasRect, const engine::Color& color, Mode mode = Mode::Solid,
               GLuint texture = 0, const UiFill& fill = {});
  // With `typedInto` (a text that `text` begins), `text` is drawn where it stands in that text's layout.
  void AddText(const Placement& place, const std::string& text, const engine::Rect& box, float fontSize,
               const engine::Color& color, engine::TextAlignment alignment, const std::string& typedInto = {});
  void AddElement(engine::Runtime& runtime, const CanvasView& view, const engine::UiElement& element);
  // A sprite's lens over `area`: solid outside the circle's square, the lens shader inside it.
  void AddLens(const Placement& place, const engine::Rect& area, const engine::Color& tint, const engine::Sprite& sprite);
  void AddSlider(const Placement& place, const engine::Rect& area, const engine::UiSelectableLook& slider, const engine::Color& tint);
  void AddMarkers(engine::Runtime& runtime, const CanvasView& view);
  void AddAdPlaceholders(engine::Runtime& runtime, const CanvasView& view);
  // A white frame around the button that has the keyboard or gamepad focus.
  void AddFocusFrame(engine::Runtime& runtime, const CanvasView& view);
  // The captions of sounds, bottom centre over the UI, when the player has them on.
  void AddCaptions(engine::Runtime& runtime, const CanvasView& view);
  // The sprite of that name (null when there is none) and its texture (0 without a picture), painted at
  // least `drawnPixels` large (up to a cap), so that its edges are smooth at the size it is drawn.
  std::pair<const engine::Sprite*, GLuint> SpriteOf(engine::Runtime& runtime, const std::string& name, engine::Vec2 drawnPixels);

  std::array<GLuint, 4> programs_{};
  GLuint vao_ = 0, buffer_ = 0, white_ = 0, fontTexture_ = 0;
  std::optional<std::array<int, 4>> opaqueLens_;
  float textScale_ = 1.f;  // the player's text size, read each frame
  std::optional<FontAtlas> font_;
  std::vector<Vertex> vertices_;
  std::vector<engine::IndicatorMarker> markers_;  // of every indicator, kept between frames
  std::vector<Batch> batches_;
  // Uploaded pictures by sprite and painting scale; holding the sprite keeps its address from being reused.
  std::map<std::pair<const engine::Sprite*, int>, std::pair<std::shared_ptr<const engine::Sprite>, GLuint>> spriteTextures_;
  std::set<std::string> missingSprites_;
  int drawCalls_ = 0;
};

}  // namespace frontend
