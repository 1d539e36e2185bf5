/*
 * Holds the table of built-in shaders and the materials made from them. Create looks up a shader
 * by name, and the new material copies its default parameters, so later writes change that
 * material and not the table. The setters here store the value and then raise revision_.
 */
#include "platform/engine/render/material.h"

#include <array>

#include "platform/engine/base/log.h"

namespace engine {
namespace {
const std::array<ShaderDefinition, 5>& BuiltInShaders() {
  // Built once, on first use, and constant afterwards, so the pointers that FindShader returns and
  // materials keep stay valid after the call.
  static const std::array<ShaderDefinition, 5> shaders{{
      {"Lit", {}, {}},
      {"Unlit", {}, {}},
      {"SkyGradient",
       {{"_Exponent", 1.f}},
       {{"_SkyColor", {0.32f, 0.52f, 0.85f, 1.f}},
        {"_HorizonColor", {0.78f, 0.85f, 0.92f, 1.f}},
        {"_GroundColor", {0.36f, 0.34f, 0.30f, 1.f}}}},
      {"Billboard", {}, {}},
      {"Hidden/Circle", {{"_Radius", 0.f}}, {}},
  }};
  return shaders;
}
}  // namespace

const ShaderDefinition* FindShader(std::string_view name) {
  for (const ShaderDefinition& s : BuiltInShaders())
    if (s.name == name) return &s;
  return nullptr;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, Color color) {
  const ShaderDefinition* shader = FindShader(shaderName);
  // An unknown name gives an empty pointer, so callers must check the result.
  if (!shader) {
    Log::Error("no built-in shader named \"" + std::string(shaderName) + "\"");
    return nullptr;
  }
  return std::make_shared<Material>(*shader, color);
}

// Keeps a pointer to `shader`, which must therefore outlive the material.
Material::Material(const ShaderDefinition& shader, Color color)
    : shader_(&shader), name_(shader.name), color_(color), floats_(shader.floats), colors_(shader.colors) {}

void Material::SetColor(const Color& color) {
  color_ = color;
  ++revision_;
}

void Material::SetSurface(Surface surface) {
  surface_ = surface;
  ++revision_;
}

void Material::SetFloat(const std::string& name, float value) {
  floats_[name] = value;
  ++revision_;
}

float Material::GetFloat(std::string_view name) const {
  // The map's std::less<> allows a search by string_view without building a string.
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

void Material::SetColor(const std::string& name, const Color& value) {
  colors_[name] = value;
  ++revision_;
}

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color{} : it->second;
}

}  // namespace engine
