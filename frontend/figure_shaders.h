// The skinned figures' vertex shaders. Each vertex blends up to four joint
// matrices by its weights; the joints and the primitives' colours of every
// figure in a draw sit in one float texture ("uFigures"), figure after figure,
// `uStride` texels each from `uFirst`: three rows of each joint's matrix, then
// one colour per primitive. The shaded one feeds the lit mesh shader's
// fragment stage (scene_shaders.h) the values its vertex stage would.
#pragma once

#include <string>

namespace frontend {

extern const std::string kFigureVertexSource;
extern const std::string kFigureShadowVertexSource;
// Texels a row of the figures' texture holds.
inline constexpr int kFigureTextureWidth = 1024;

}  // namespace frontend
