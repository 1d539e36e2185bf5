// How the zoom slider's value turns into the camera's field of view. The value
// runs from 0 (not zoomed) up to the slider's maximum, and a higher value is a
// stronger scope: the view narrows from `weakest` just above 0 to `strongest`
// at the maximum, by the same magnification factor for every equal step of the
// slider (geometric in the tangent of the half angle), so each wheel notch or
// key press zooms by the same feel at any level of zoom.
#pragma once

struct ScopeZoom {
  float weakest = 40.f;   // vertical degrees just above 0
  float strongest = 4.f;  // vertical degrees at the slider's maximum

  // The field of view for `value` on a slider that ends at `maxValue`; values
  // outside 0..maxValue read as the nearer end.
  float FieldOfView(float value, float maxValue) const;
};
