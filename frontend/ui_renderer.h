// Draws the UI over the finished 3D picture, in drawable pixels: first the
// off-screen markers of active indicators for the main camera, then every
// element of the UI system's draw list, laid out afresh after the step (images
// in their colour and fill, sprites, labels in the font atlas, the fill and
// handle of sliders, the pressed and disabled looks of selectables), and the
// placeholders of the local ad service on top. Markers are laid out by
// marker_layout.h (above their figures, merged or stacked where they would
// overlap), styled by marker_style.h; the text size follows the player's options. Vertices of the whole UI go up
// once per frame; draws break only where the texture changes. Needs a current
// OpenGL 3.3 core context.
#pragma once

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

  // False when the shader or the font failed (the log says which).
  bool ready() const { return program_ && font_; }
  // Draws into the bound framebuffer, which is view.drawableSize pixels.
  void Render(engine::Runtime& runtime, const CanvasView& view);
  int drawCalls() const { return drawCalls_; }

 private:
  enum class Mode { Solid = 0, Texture = 1, Text = 2, Disc = 3, Ring = 4, Lens = 5, Diamond = 6, DiamondOutline = 7 };
  struct Vertex {
    float x, y, u, v, localX, localY, r, g, b, a;
    float mode, fillMethod, fillAmount, fillOrigin;
  };
  struct Batch {
    GLuint texture;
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
  void AddText(const Placement& place, const std::string& text, const engine::Rect& box, float fontSize,
               const engine::Color& color, engine::TextAlignment alignment);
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

  GLuint program_ = 0, vao_ = 0, buffer_ = 0, white_ = 0, fontTexture_ = 0;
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
