// Materials: a colour, the name of a built-in shader, and named float and
// colour parameters ("_Radius", "_SkyColor", ...). The shader is only a name
// here; the window's renderer maps each built-in name to its program and reads
// the parameters listed for it below. Materials are shared through
// std::shared_ptr by renderers, cameras' image passes and the render settings,
// so a change is seen by every user; each write bumps revision(), which tells a
// renderer when to upload the parameters again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/base/math.h"
#include "platform/engine/render/surface.h"

namespace engine {

// A built-in shader: its name and the parameters it reads, with their defaults.
struct ShaderDefinition {
  std::string name;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Color, std::less<>> colors;
};

// The built-in shaders:
//   "Lit"            the material's colour, lit by the scene's lights.
//   "Unlit"          the material's colour, unlit.
//   "SkyGradient"    the sky: "_SkyColor" overhead, "_HorizonColor" at the
//                    horizon, "_GroundColor" below it; "_Exponent" shapes the blend.
//   "Billboard"      camera-facing quads in each particle's colour.
//   "Hidden/Circle"  full-screen pass: the camera image inside a centred circle
//                    of radius "_Radius" (0 closed, 1.2 fully open, in units of
//                    half the screen's diagonal: 1 reaches the corners), black
//                    outside.
// nullptr when no built-in shader has that name.
const ShaderDefinition* FindShader(std::string_view name);

class Material {
 public:
  // A material of the named built-in shader with that shader's defaults;
  // empty, with a log line, when no built-in shader has that name.
  static std::shared_ptr<Material> Create(std::string_view shaderName, Color color = {});

  explicit Material(const ShaderDefinition& shader, Color color = {});

  const std::string& shaderName() const { return shader_->name; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const Color& color() const { return color_; }
  void SetColor(const Color& color);

  // Any name may be set; a shader reads only its own parameters.
  void SetFloat(const std::string& name, float value);
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  // 0 when the material has no such parameter.
  float GetFloat(std::string_view name) const;
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

  void SetColor(const std::string& name, const Color& value);
  bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
  // White when the material has no such parameter.
  Color GetColor(std::string_view name) const;
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

  // The procedural pattern a lit material is drawn with (Plain: none).
  Surface surface() const { return surface_; }
  void SetSurface(Surface surface);

  // Counts every write (also of an unchanged value).
  uint64_t revision() const { return revision_; }

 private:
  const ShaderDefinition* shader_;
  std::string name_;
  Color color_;
  Surface surface_ = Surface::Plain;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  uint64_t revision_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
