/*
 * Turns a frame's interface into one list of coloured, textured triangles and draws it over
 * whatever the bound framebuffer holds. Prepare empties the vertex and batch lists and runs the
 * gathering steps in paint order; they end in AddQuad, which appends vertices in drawable pixels
 * and either extends the last batch or starts another. Draw uploads the vertices and replays the
 * batches in that order without a depth test, so later quads cover earlier ones. Sprite textures
 * and the names of missing sprites are kept from frame to frame. Construction, Prepare, Draw and
 * destruction can all make GL calls, so the context must be current for each.
 */
#include "frontend/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "frontend/ad_placeholders.h"
#include "frontend/caption_lines.h"
#include "frontend/marker_style.h"
#include "frontend/text_layout.h"
#include "platform/ads.h"
#include "platform/engine/base/log.h"
#include "platform/engine/render/camera.h"
#include "platform/offscreen_indicator.h"
#include "platform/player_options.h"
#include "platform/ui_focus.h"

namespace frontend {
namespace {
using engine::Color;
using engine::Rect;
using engine::Vec2;

// Positions arrive in drawable pixels from the bottom left and are scaled to clip space: in a
// window 1920 wide, x = 480 becomes -0.5. The parameters are flat because the six vertices of a
// quad carry the same ones, and interpolating could disturb the mode number.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
uniform vec2 uSize;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vParams;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vParams = aParams;
  gl_Position = vec4(aPosition / uSize * 2.0 - 1.0, 0.0, 1.0);
})";

// Modes: 0 solid, 1 texture x colour, 2 text coverage, 3 disc, 4 ring, 5 lens
// (params.yzw: radius as a share of the height, vignette, range marks), 6
// diamond, 7 diamond outline; discs, rings and diamonds fill their quad, with
// edges a pixel soft at any size. Fill
// methods (params.y): 0 none, 1 horizontal, 2 vertical, 3 radial; params.w is
// the origin, plus 4 when counter-clockwise.
// Built once for each kind of quad (UiRenderer::ShaderKind: plain, shapes,
// lens, partly filled), so that a pixel runs only its kind's code.
const char* kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vParams;
uniform sampler2D uTexture;
out vec4 oColor;
const float kTau = 6.28318531;
// Coverage of a band of half width `w` pixels around 0.
float Line(float x, float w) { return clamp(w + 0.5 - abs(x), 0.0, 1.0); }
// The lens: opaque outside its circle, a vignette inside, and the reticle, in pixels from the centre.
float Lens(vec2 local, float radiusShare, float vignette, float marks) {
  vec2 perPixel = abs(vec2(dFdx(local.x), dFdy(local.y))) + 1e-6;
  vec2 p = (local - 0.5) / perPixel;
  float radius = radiusShare / perPixel.y;
  float d = length(p);
  if (d > radius + 1.0) return 1.0;
  float outside = clamp(d - radius + 0.5, 0.0, 1.0);
  float rim = smoothstep(0.55 * radius, radius, d);
  float shade = vignette * rim * rim;
  float unit = radius * 0.08;
  float fine = max(1.0, radius * 0.004);
  float post = max(fine * 3.0, radius * 0.02);
  vec2 a = abs(p);
  if (min(a.x, a.y) > 2.5 * post + 1.0) return max(outside, shade);  // away from the reticle's arms
  // Thin crossed lines near the centre, posts from 0.45 of the radius out.
  float width = mix(fine, post, step(0.45 * radius, max(a.x, a.y)));
  float cross = max(Line(p.y, width) * step(a.x, radius), Line(p.x, width) * step(a.y, radius));
  // Range marks: short ticks across each arm, one unit apart.
  float ticks = 0.0;
  float along = max(a.x, a.y);
  float k = floor(along / unit + 0.5);
  if (k >= 1.0 && k <= marks) {
    float offset = along - k * unit;
    float across = a.x > a.y ? a.y : a.x;
    float tickLength = (mod(k, 5.0) == 0.0 ? 2.2 : 1.2) * post;
    ticks = Line(offset, fine) * step(across, tickLength);
  }
  return max(max(outside, shade), max(cross, ticks) * (1.0 - outside));
}
bool Kept(vec2 l, int method, float amount, int origin, bool clockwise) {
  if (method == 1) return origin == 0 ? l.x <= amount : l.x >= 1.0 - amount;
  if (method == 2) return origin == 0 ? l.y <= amount : l.y >= 1.0 - amount;
  vec2 d = l - 0.5;
  vec2 o = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
  float a = atan(d.x * o.y - d.y * o.x, dot(d, o));
  if (!clockwise) a = -a;
  if (a < 0.0) a += kTau;
  return a <= amount * kTau;
}
void main() {
  int mode = int(vParams.x + 0.5);
#if KIND == 0
  // Solid (the white texture), a texture or text coverage: one read, no branch.
  vec4 s = texture(uTexture, vUv);
  oColor = vColor * mix(s, vec4(1.0, 1.0, 1.0, s.r), step(1.5, vParams.x));
#elif KIND == 2
  float a = vColor.a * Lens(vLocal, vParams.y, vParams.z, vParams.w);
  if (a <= 0.0) discard;
  oColor = vec4(vColor.rgb, a);
#else
#if KIND == 3
  int method = int(vParams.y + 0.5);
  if (method > 0) {
    int code = int(vParams.w + 0.5);
    if (!Kept(vLocal, method, vParams.z, code % 4, code < 4)) discard;
  }
#endif
  vec4 color = vColor;
  if (mode == 1) color *= texture(uTexture, vUv);
  else if (mode == 2) color.a *= texture(uTexture, vUv).r;
  else if (mode >= 3) {
    vec2 q = vLocal * 2.0 - 1.0;
    float r = mode >= 6 ? abs(q.x) + abs(q.y) : length(q);
    float edge = fwidth(r);
    color.a *= 1.0 - smoothstep(1.0 - edge, 1.0, r);
    if (mode == 4) color.a *= smoothstep(0.7 - edge, 0.7, r);
    if (mode == 7) color.a *= smoothstep(0.74 - edge, 0.74, r);
  }
  if (color.a <= 0.0) discard;
  oColor = color;
#endif
})";

// A rectangle's corners in AddQuad's order, each mapped by `place`.
template <class Place>
std::array<Vec2, 4> Corners(const Rect& r, const Place& place) {
  // Each corner is mapped by itself, so a rotated element gives a rotated quad and not the upright
  // box around it.
  return {place(r.min), place({r.max.x, r.min.y}), place(r.max), place({r.min.x, r.max.y})};
}
// Corners of a rectangle already in drawable pixels.
std::array<Vec2, 4> Corners(const Rect& r) {
  return Corners(r, [](const Vec2& p) { return p; });
}

// The look of a selectable: dimmed while pressed, faded while not interactable.
Color SelectableTint(const engine::UiSelectableLook& s) {
  // Interactable is tested before pressed, so a widget disabled while held down takes the faded
  // look.
  if (!s.shown) return {};
  if (!s.interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
  if (s.pressed) return {0.78f, 0.78f, 0.78f, 1.f};
  return {};
}
}  // namespace

// Turns the point about the pivot in canvas units, counter-clockwise in degrees, and only then
// converts it to pixels. With angle 90 and pivot (100, 100), the point (110, 100) has d = (10, 0),
// which turns to (0, 10) and lands at (100, 110). An angle of exactly 0 skips the trigonometry.
Vec2 UiRenderer::Placement::operator()(const Vec2& p) const {
  if (angle == 0.f) return view->CanvasToDrawable(p);
  const float a = glm::radians(angle);
  const Vec2 d = p - pivot;
  return view->CanvasToDrawable(pivot + Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)));
}

UiRenderer::UiRenderer() {
  // The index serves both as KIND in the shader source and as the ShaderKind value that Draw looks
  // programs up by, so the enum, the #if branches and the array size must change together.
  for (size_t kind = 0; kind < programs_.size(); ++kind) {
    // GLSL wants #version ahead of everything but comments and blank space, so it is put in front
    // here with the KIND define after it, and kFragment itself has neither.
    const std::string source = "#version 330 core\n#define KIND " + std::to_string(kind) + "\n" + kFragment;
    programs_[kind] = BuildProgram("ui (kind " + std::to_string(kind) + ")", kVertex, source.c_str());
  }
  // A font that fails to load leaves font_ empty: ready() is then false and Prepare gathers
  // nothing.
  font_ = FontAtlas::Load(kUiFontFile);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // The entries follow the locations 0 to 4 in kVertex. The last one starts at `mode` and reads
  // four floats, so mode, fillMethod, fillAmount and fillOrigin must stay adjacent and in this
  // order in Vertex to arrive as aParams.
  const struct {
    GLint width;
    size_t offset;
  } attributes[] = {{2, offsetof(Vertex, x)}, {2, offsetof(Vertex, u)}, {2, offsetof(Vertex, localX)}, {4, offsetof(Vertex, r)},
                    {4, offsetof(Vertex, mode)}};
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    // The vertex array records the buffer bound at this moment, so buffer_ has to be bound before
    // this loop. Draw later refills the same buffer object, which keeps these pointers valid.
    glVertexAttribPointer(i, attributes[i].width, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(attributes[i].offset));
  }
  glBindVertexArray(0);

  // One white pixel stands in for "no texture", so solid quads can share the plain shader's single
  // texture read: white times the colour is the colour.
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = CreateTexture(GL_RGBA8, 1, 1, GL_RGBA, white, GL_NEAREST);
  // The atlas has one channel, coverage, which the shader reads from red and applies to alpha.
  if (font_) fontTexture_ = CreateTexture(GL_R8, font_->width(), font_->height(), GL_RED, font_->coverage().data());
}

// The GL names are plain integers owned by this object, which is why copying is deleted. GL
// ignores the name 0, so a font texture or program that was never made needs no check.
UiRenderer::~UiRenderer() {
  for (auto& [sprite, held] : spriteTextures_) glDeleteTextures(1, &held.second);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
  for (GLuint program : programs_) glDeleteProgram(program);
}

// The one place where vertices and batches grow. A caller passes texture 0 for a quad without a
// picture.
void UiRenderer::AddQuad(const std::array<Vec2, 4>& c, const Vec2& uvTopLeft, const Vec2& uvBottomRight, const Color& color, Mode mode,
                         GLuint texture, const UiFill& fill) {
  if (!texture) texture = white_;
  // A lens quad's fill carries its own figures instead of a fill.
  const ShaderKind kind = mode == Mode::Lens   ? ShaderKind::Lens
                          : fill.method > 0.f  ? ShaderKind::Filled
                          : mode >= Mode::Disc ? ShaderKind::Shapes
                                               : ShaderKind::Plain;
  // Only the last batch is ever extended. Adding to an earlier one with the same texture would
  // save a draw call but paint this quad beneath those gathered since, and the overlap would come
  // out wrong.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().kind != kind)
    batches_.push_back({texture, kind, vertices_.size(), 0});
  // Corners run from the bottom left while texture rows run from the top, so corner 0 takes the
  // left u with the bottom v. `local` below has y up instead, as the fills, discs and lens expect.
  const Vec2 uv[4] = {{uvTopLeft.x, uvBottomRight.y}, uvBottomRight, {uvBottomRight.x, uvTopLeft.y}, uvTopLeft};
  const Vec2 local[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
  // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2. If corners 2 and
  // 3 coincide, the second has no area and a single triangle remains, which AddMarkers uses for
  // its arrows.
  for (int i : {0, 1, 2, 0, 2, 3})
    vertices_.push_back({c[i].x, c[i].y, uv[i].x, uv[i].y, local[i].x, local[i].y, color.r, color.g, color.b, color.a,
                         static_cast<float>(mode), fill.method, fill.amount, fill.origin});
  // Counted in vertices, as glDrawArrays takes them.
  batches_.back().count += 6;
}

void UiRenderer::AddRect(const Placement& place, const Rect& r, const Color& color, Mode mode, GLuint texture, const UiFill& fill) {
  AddQuad(Corners(r, place), {0.f, 0.f}, {1.f, 1.f}, color, mode, texture, fill);
}

void UiRenderer::AddText(const Placement& place, const std::string& text, const Rect& box, float fontSize, const Color& color,
                         engine::TextAlignment alignment, const std::string& typedInto) {
  if (!font_ || text.empty()) return;
  const bool typing = !typedInto.empty();
  // The shown length is counted in decoded characters, not bytes: "é" is two bytes in UTF-8 but
  // one character. Laying out the whole of typedInto keeps words from jumping to another line or
  // shifting sideways as the text grows.
  const auto quads = typing ? LayoutText(*font_, typedInto, box, fontSize, alignment, DecodeUtf8(text).size())
                            : LayoutText(*font_, text, box, fontSize, alignment);
  for (const GlyphQuad& g : quads)
    AddQuad(Corners(g.area, place), g.uvTopLeft, g.uvBottomRight, color, Mode::Text, fontTexture_);
}

// Finds a sprite by name and, if it has a picture to paint, a texture for the size it will be
// drawn at, uploading on first use.
std::pair<const engine::Sprite*, GLuint> UiRenderer::SpriteOf(engine::Runtime& runtime, const std::string& name,
                                                              Vec2 drawnPixels) {
  if (name.empty() || missingSprites_.count(name)) return {nullptr, 0};
  std::shared_ptr<const engine::Sprite> sprite = engine::Resources::Of(runtime).LoadSprite(name);
  if (!sprite) {
    // A name that fails once is not looked up again by this renderer, which spares a load attempt
    // in each frame.
    missingSprites_.insert(name);
    return {nullptr, 0};
  }
  // A lens is drawn by its own shader and a sprite without a picture as a solid rectangle, so
  // neither needs a texture.
  if (!sprite->hasPicture() || sprite->lens) return {sprite.get(), 0};
  // Painted at the power of two of its size that reaches the drawn size, so a few sizes serve every window.
  constexpr int kMaxScale = 16, kMaxSide = 2048;
  // The larger of the two ratios decides, so that a stretched sprite has enough pixels along both
  // sides.
  const float wanted = std::max(drawnPixels.x / static_cast<float>(sprite->width), drawnPixels.y / static_cast<float>(sprite->height));
  int scale = 1;
  // A 64 x 64 sprite drawn 200 pixels wide wants 3.125, so the scale goes 1, 2, 4 and stops. The
  // side limit may end it sooner: a 600 pixel sprite reaches 2 (1200) but not 4 (2400 is over
  // 2048), and one above 1024 stays at 1.
  while (scale < kMaxScale && static_cast<float>(scale) < wanted && std::max(sprite->width, sprite->height) * scale * 2 <= kMaxSide)
    scale *= 2;
  const std::pair<const engine::Sprite*, int> key{sprite.get(), scale};
  auto it = spriteTextures_.find(key);
  if (it == spriteTextures_.end()) {
    const std::vector<uint8_t> painted = scale == 1 ? sprite->pixels : sprite->Paint(scale);
    const GLuint texture = CreateTexture(GL_RGBA8, sprite->width * scale, sprite->height * scale, GL_RGBA, painted.data());
    // The shared pointer goes into the map with the texture, because the key is a bare address.
    it = spriteTextures_.emplace(key, std::make_pair(sprite, texture)).first;
  }
  return {sprite.get(), it->second.second};
}

void UiRenderer::AddLens(const Placement& place, const Rect& area, const Color& tint, const engine::Sprite& sprite) {
  const engine::SpriteLens& lens = *sprite.lens;
  // The sprite's corner pixel gives the colour of the surround. Its alpha is replaced by 1, so the
  // opacity comes from the tint alone.
  const Color background = sprite.PixelAt(0, 0);
  const Color color = tint * Color{background.r, background.g, background.b, 1.f};
  // The lens shader runs only over the circle's square, a little larger for its soft edge; the rest of the
  // window, the bars beside a canvas of another shape included, is solid, so no world shows past the lens.
  const Vec2 centre = area.center();
  // The lens radius is a share of the area's height, and the square adds 4 canvas units on each
  // side.
  const float half = lens.radius * area.size().y + 4.f;
  const Rect square{centre - Vec2(half), centre + Vec2(half)};
  const Vec2 a = place(square.min), b = place(square.max);
  const Rect inner{glm::min(a, b), glm::max(a, b)};
  const Vec2 window = place.view->drawableSize;
  // Left and right strips take the full window height, and the lower and upper ones fill just the
  // width between them. The strips don't overlap, so a translucent colour is not blended twice. A
  // strip is empty or negative where the square reaches past the window edge, and is then skipped.
  for (const Rect& r : {Rect{{0.f, 0.f}, {inner.min.x, window.y}}, Rect{{inner.max.x, 0.f}, window},
                        Rect{{inner.min.x, 0.f}, {inner.max.x, inner.min.y}}, Rect{{inner.min.x, inner.max.y}, {inner.max.x, window.y}}})
    if (r.size().x > 0.f && r.size().y > 0.f) AddQuad(Corners(r), {0.f, 0.f}, {1.f, 1.f}, color, Mode::Solid, 0);
  // The shader measures the radius against the quad's own height, so the share is converted from
  // the area to the square. With radius 0.45 and a height of 1000, the square is 908 high and the
  // share becomes 450 / 908, about 0.496.
  AddRect(place, square, color, Mode::Lens, 0,
          {lens.radius * area.size().y / square.size().y, lens.vignette, static_cast<float>(lens.marks)});
  // An opaque lens hides everything outside its square.
  if (color.a >= 0.999f)
    opaqueLens_ = std::array<int, 4>{static_cast<int>(std::floor(inner.min.x)), static_cast<int>(std::floor(inner.min.y)),
                                     static_cast<int>(std::ceil(inner.size().x)), static_cast<int>(std::ceil(inner.size().y))};
}

// Draws the filled part of the bar, then the knob over its moving end.
void UiRenderer::AddSlider(const Placement& place, const Rect& area, const engine::UiSelectableLook& slider, const Color& tint) {
  const float t = slider.normalizedValue;
  const bool horizontal =
      slider.direction == engine::SliderDirection::LeftToRight || slider.direction == engine::SliderDirection::RightToLeft;
  const bool reversed =
      slider.direction == engine::SliderDirection::RightToLeft || slider.direction == engine::SliderDirection::TopToBottom;
  Rect fill = area;
  Vec2 handle;
  if (horizontal) {
    // The fill grows from the end where the value is 0. Right to left over x from 100 to 300 with
    // t = 0.25, x is 300 - 50 = 250, so the fill covers 250 to 300 and the knob sits at 250.
    const float x = reversed ? area.max.x - t * area.size().x : area.min.x + t * area.size().x;
    (reversed ? fill.min.x : fill.max.x) = x;
    handle = {x, area.center().y};
  } else {
    const float y = reversed ? area.max.y - t * area.size().y : area.min.y + t * area.size().y;
    (reversed ? fill.min.y : fill.max.y) = y;
    handle = {area.center().x, y};
  }
  // Taking 30% off both long sides leaves a bar 40% as thick as the area. For a thickness of 40
  // that is a bar of 16, with a knob of radius 24 that stands out past the area.
  const float inset = (horizontal ? area.size().y : area.size().x) * 0.3f;
  if (horizontal) {
    fill.min.y += inset;
    fill.max.y -= inset;
  } else {
    fill.min.x += inset;
    fill.max.x -= inset;
  }
  AddRect(place, fill, Color{1.f, 0.82f, 0.3f, 1.f} * tint);
  const float radius = (horizontal ? area.size().y : area.size().x) * 0.6f;
  // A pressed knob is darkened twice, by 0.85 here and by 0.78 in the tint, to about 0.66 of
  // white.
  const Color knob = slider.pressed ? Color{0.85f, 0.85f, 0.85f, 1.f} : Color{1.f, 1.f, 1.f, 1.f};
  AddRect(place, {handle - Vec2(radius), handle + Vec2(radius)}, knob * tint, Mode::Disc);
}

// Paints one element from back to front: image, slider, label.
void UiRenderer::AddElement(engine::Runtime& runtime, const CanvasView& view, const engine::UiElement& e) {
  const Placement place{&view, e.pivot, e.angle};
  const Color tint = SelectableTint(e.selectable);
  if (const engine::UiImageLook& image = e.image; image.shown) {
    Color color = image.color * tint;
    // The size in pixels, used to choose the sprite's painting scale. The absolute value keeps a
    // mirrored area with a negative size from asking for the smallest one.
    const Vec2 drawn = glm::abs(e.area.size()) * view.screen().canvasScale();
    const auto [sprite, texture] = SpriteOf(runtime, image.sprite, drawn);
    if (sprite) color = color * sprite->color;
    if (sprite && sprite->lens) {
      // The lens takes the place of the whole element, so a slider or label on it is not drawn.
      AddLens(place, e.area, color, *sprite);
      return;
    }
    UiFill fill;
    if (image.type == engine::ImageType::Filled) {
      // The shader keeps 0 for "no fill", hence the + 1; the order of the engine's fill methods
      // must match the shader's 1, 2, 3.
      fill.method = static_cast<float>(static_cast<int>(image.fillMethod) + 1);
      fill.amount = image.fillAmount;
      // Origin and direction share one float: origin 2 counter-clockwise is sent as 6, which the
      // shader splits into 6 % 4 = 2 and "not below 4". The clamp stops a stray origin from
      // changing the direction.
      fill.origin = static_cast<float>(std::clamp(image.fillOrigin, 0, 3) + (image.fillClockwise ? 0 : 4));
    }
    AddRect(place, e.area, color, texture ? Mode::Texture : Mode::Solid, texture, fill);
  }
  if (e.selectable.shown && e.selectable.slider) AddSlider(place, e.area, e.selectable, tint);
  // The label keeps its own colour, since the selectable's tint is not applied to it. Its size
  // follows the element's vertical scale and the player's text size.
  if (const engine::UiLabelLook& label = e.label; label.shown)
    AddText(place, label.text, e.area, label.fontSize * e.scale.y * textScale_, label.color, label.alignment, label.typedInto);
}

void UiRenderer::AddMarkers(engine::Runtime& runtime, const CanvasView& view) {
  const engine::Camera* camera = engine::Camera::Main(runtime);
  if (!camera) return;
  engine::ScreenView screen{camera->transform().position(), camera->transform().rotation(), camera->fieldOfView, view.drawableSize};
  const float size = kMarkerSize * view.screen().canvasScale();
  const bool colourBlind = engine::PlayerOptions::Read(runtime.preferences()).colourBlindMarkers;
  // Clearing keeps the vector's storage, so a steady number of markers needs no new allocation.
  markers_.clear();
  for (engine::OffscreenIndicator* indicator : runtime.FindAll<engine::OffscreenIndicator>()) {
    if (!indicator->isActiveAndEnabled()) continue;
    const std::vector<engine::IndicatorMarker> some = indicator->Markers(screen);
    markers_.insert(markers_.end(), some.begin(), some.end());
  }
  // Placement runs once over the markers of all active indicators together, so those of different
  // indicators can be laid out against each other.
  for (const engine::MarkerSpot& m : PlaceMarkers(markers_, view)) {
    const MarkerStyle style = MarkerStyleOf(m.indicatorId, colourBlind);
    const Vec2 at = m.centre;
    const bool diamond = style.shape == MarkerShape::Diamond;
    if (m.count > 1) {
      // The number of targets a merged marker stands for, beside it.
      const Vec2 canvas = view.screen().ToCanvas({at.x, view.drawableSize.y - at.y});
      // The number's box starts 1.2 marker sizes right of the centre, ends at 3.6, and is centred
      // on the marker's height.
      const float half = kMarkerSize * 1.2f;
      AddText({&view}, std::to_string(m.count), {canvas + Vec2{half, -half}, canvas + Vec2{half * 3.f, half}}, 40.f,
              style.color, engine::TextAlignment::Left);
    }
    if (!m.offScreen) {
      // A diamond covers 2 r² and a disc about 3.14 r², so 1.2 times the reach (2.88 r²) makes the
      // two look about equally large.
      const float reach = diamond ? size * 1.2f : size;
      AddQuad(Corners({at - Vec2(reach), at + Vec2(reach)}), {0.f, 0.f}, {1.f, 1.f}, style.color,
              diamond ? Mode::DiamondOutline : Mode::Ring, 0);
      continue;
    }
    // An arrow pointing along the marker's angle, on a small disc (a diamond for a bystander).
    const float a = glm::radians(m.angle);
    // `across` is `along` turned a quarter counter-clockwise, so left and right form the base of
    // the arrow through the marker's centre.
    const Vec2 along{std::cos(a), std::sin(a)}, across{-along.y, along.x};
    const Vec2 tip = at + along * (size * 1.4f), left = at + across * size * 0.8f, right = at - across * size * 0.8f;
    // Giving the tip twice makes a triangle. It goes in before the disc, which covers its base;
    // the tip, 1.4 sizes out, shows beyond the disc's 0.8 or the diamond's 0.96.
    AddQuad({left, right, tip, tip}, {0.f, 0.f}, {1.f, 1.f}, style.color, Mode::Solid, 0);
    const float r = size * 0.8f * (diamond ? 1.2f : 1.f);
    AddQuad(Corners({at - Vec2(r), at + Vec2(r)}), {0.f, 0.f}, {1.f, 1.f}, style.color, diamond ? Mode::Diamond : Mode::Disc, 0);
  }
}

// Reads the draw list that Layout filled, so it must run after it. Nothing is drawn when the
// focused widget has no element in the list.
void UiRenderer::AddFocusFrame(engine::Runtime& runtime, const CanvasView& view) {
  auto* focus = runtime.findSystem<engine::UiFocus>();
  engine::Selectable* widget = focus ? focus->focused() : nullptr;
  if (!widget) return;
  for (const engine::UiElement& e : runtime.system<engine::UiSystem>().drawList()) {
    if (e.widget.get() != widget) continue;
    const Placement place{&view, e.pivot, e.angle};
    constexpr float kGap = 6.f, kWidth = 6.f;
    // The frame starts 6 canvas units outside the element and is 6 wide, so it reaches 12 beyond
    // the area on each side.
    const Rect outer{e.area.min - Vec2(kGap + kWidth), e.area.max + Vec2(kGap + kWidth)};
    const Rect inner{e.area.min - Vec2(kGap), e.area.max + Vec2(kGap)};
    const Color white{1.f, 1.f, 1.f, 1.f};
    // The bottom and top strips span the full width and the side strips fit between them, so each
    // corner is covered once. Using the element's own placement lets the frame turn with it.
    AddRect(place, {outer.min, {outer.max.x, inner.min.y}}, white);
    AddRect(place, {{outer.min.x, inner.max.y}, outer.max}, white);
    AddRect(place, {{outer.min.x, inner.min.y}, {inner.min.x, inner.max.y}}, white);
    AddRect(place, {{inner.max.x, inner.min.y}, {outer.max.x, inner.max.y}}, white);
    return;
  }
}

void UiRenderer::AddCaptions(engine::Runtime& runtime, const CanvasView& view) {
  const auto* captions = runtime.findSystem<engine::Captions>();
  const engine::Camera* camera = engine::Camera::Main(runtime);
  if (!captions || !camera || !engine::PlayerOptions::Read(runtime.preferences()).captions) return;
  const engine::ScreenView screen{camera->transform().position(), camera->transform().rotation(), camera->fieldOfView,
                                  view.drawableSize};
  const Placement canvas{&view};
  constexpr float kLineHeight = 64.f, kBottom = 120.f, kWidth = 720.f;
  const float left = (engine::kCanvasWidth - kWidth) / 2.f, right = (engine::kCanvasWidth + kWidth) / 2.f;
  const std::size_t count = captions->Current().size();
  // Each line counts with the gap of 8 above it, the topmost included: three captions make 3 * 72
  // = 216. The step in the loop below must use the same sum.
  const float columnHeight = static_cast<float>(count) * (kLineHeight + 8.f);
  float y = count ? CaptionsBottom(runtime.system<engine::UiSystem>().drawList(), left, right, kBottom, columnHeight) : kBottom;
  // The first caption gets the lowest line and later ones stack upwards, because y grows up.
  for (const engine::Caption& caption : captions->Current()) {
    const Rect line{{left, y}, {right, y + kLineHeight}};
    AddRect(canvas, line, {0.f, 0.f, 0.f, 0.6f});
    AddText(canvas, CaptionLine(caption, screen), line, 40.f * textScale_, {1.f, 1.f, 1.f, 1.f}, engine::TextAlignment::Center);
    y += kLineHeight + 8.f;
  }
}

void UiRenderer::AddAdPlaceholders(engine::Runtime& runtime, const CanvasView& view) {
  const auto* ads = runtime.findSystem<engine::LocalAdService>();
  if (!ads) return;
  const Placement canvas{&view};
  const Color white{1.f, 1.f, 1.f, 1.f};
  // The banner and its strip are left out while a card is up, as the card covers the window.
  if (ads->bannerShown() && !ads->card()) {
    AddRect(canvas, view.screen().reservedArea(), {0.04f, 0.04f, 0.06f, 1.f});  // the kept strip, under the banner
    const engine::Rect banner = AdBannerArea(view.screen());
    AddRect(canvas, banner, {0.12f, 0.12f, 0.16f, 0.95f});
    AddText(canvas, "Ad banner - placement " + std::to_string(ads->bannerPlacement()), banner, 34.f, white,
            engine::TextAlignment::Center);
  }
  if (const auto& card = ads->card()) {
    // The card covers the whole window, bars included.
    AddQuad(Corners({{0.f, 0.f}, view.drawableSize}), {0.f, 0.f}, {1.f, 1.f}, {0.06f, 0.06f, 0.09f, 1.f}, Mode::Solid, 0);
    // A line of text centred across the canvas between two heights.
    const auto line = [&](const std::string& text, float bottom, float top, float fontSize, const Color& color) {
      AddText(canvas, text, {{0.f, bottom}, {engine::kCanvasWidth, top}}, fontSize, color, engine::TextAlignment::Center);
    };
    const Color grey{0.7f, 0.7f, 0.75f, 1.f};
    const bool video = card->kind == engine::AdCardKind::RewardedVideo;
    line(video ? "Rewarded video" : "Interstitial ad", 560.f, 700.f, 96.f, white);
    line("placement " + std::to_string(card->placement), 470.f, 540.f, 44.f, grey);
    // Rounded up, so 2.1 seconds left reads 3 and 0 appears only once the time has run out. The
    // max keeps a negative remainder from being shown.
    const int secondsLeft = static_cast<int>(std::ceil(std::max(0.f, card->secondsLeft)));
    line("closes in " + std::to_string(secondsLeft) + " s", 380.f, 450.f, 44.f, grey);
    AddRect(canvas, kAdCardCloseButton, {0.3f, 0.3f, 0.36f, 1.f}, Mode::Disc);
    AddText(canvas, "X", kAdCardCloseButton, 64.f, white, engine::TextAlignment::Center);
  }
}

// The lists and the lens square are cleared before the ready() check, so a renderer that is not
// ready leaves Draw with nothing and not with the last frame's UI.
void UiRenderer::Prepare(engine::Runtime& runtime, const CanvasView& view) {
  drawCalls_ = 0;
  vertices_.clear();
  batches_.clear();
  opaqueLens_.reset();
  if (!ready()) return;
  // Must be read before AddElement and AddCaptions, which multiply their font sizes by it.
  textScale_ = engine::PlayerOptions::Read(runtime.preferences()).largeText ? engine::kLargeTextScale : 1.f;
  // Markers lie under the UI, so panels cover them; the ad placeholders lie over everything.
  AddMarkers(runtime, view);
  auto& ui = runtime.system<engine::UiSystem>();
  // Has to come before the draw list is read: the elements, the focus frame and the captions'
  // position all depend on this frame's layout.
  ui.Layout();
  for (const engine::UiElement& e : ui.drawList()) AddElement(runtime, view, e);
  AddFocusFrame(runtime, view);
  AddCaptions(runtime, view);
  AddAdPlaceholders(runtime, view);
}

// Replays the gathered batches. drawCalls_ is reset by Prepare and not here, so drawing twice
// after one Prepare counts both passes.
void UiRenderer::Draw(const CanvasView& view) {
  if (vertices_.empty()) return;
  glViewport(0, 0, static_cast<GLsizei>(view.drawableSize.x), static_cast<GLsizei>(view.drawableSize.y));
  // The order of the quads alone decides what covers what, so depth must not reject any, and
  // culling would drop a quad whose corners run clockwise.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Uniform values belong to a program, so each of the four needs its own copy. The size is sent
  // every time because the window may have changed.
  for (GLuint program : programs_) {
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uSize"), view.drawableSize.x, view.drawableSize.y);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    glUseProgram(programs_[static_cast<size_t>(b.kind)]);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++drawCalls_;
  }
  // Blending is switched off again, but the depth test, culling and scissor stay off, so a later
  // pass that needs them has to enable them itself.
  glDisable(GL_BLEND);
}

// For callers with no work between the two steps. One that wants opaqueLensSquare before drawing
// the 3D view calls Prepare and Draw separately, since the square is known only after Prepare.
void UiRenderer::Render(engine::Runtime& runtime, const CanvasView& view) {
  Prepare(runtime, view);
  Draw(view);
}

}  // namespace frontend
