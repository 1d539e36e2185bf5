/*
 * Turns one prop record into scene objects. ShapeOf picks a fixed shape for the kind, and
 * BuildProp copies it into the scene: a mesh object for each piece, a child with a box collider
 * for each block, then a light or a route where needed. Shapes are written at scale 1 with y 0 as
 * the ground, and offsets and sizes are multiplied by the record's scale during the copy. A new
 * kind needs a shape function and a case in ShapeOf.
 */
#include "scenes/prop_builder.h"

#include <string>
#include <vector>

#include "platform/engine/physics/collider.h"
#include "platform/engine/render/light.h"
#include "platform/path_follower.h"
#include "scenes/mesh_piece.h"

namespace scenes {

namespace {

using engine::Color;
using engine::PrimitiveMesh;
using engine::Surface;
using engine::Vec3;

// One primitive of a prop, in metres in the prop's frame (y up, front +z).
// Body pieces take the content's colour and surface when it names them.
struct Piece {
  PrimitiveMesh mesh;
  Vec3 at;
  // For a cylinder, y is half the height: the tree's trunk has centre 1.6 and size 1.6, and stands
  // from 0 to 3.2. Boxes and spheres give their full extent.
  Vec3 size;
  Color color;
  Surface surface = Surface::Plain;
  bool body = false;
  // A local turn in degrees about the piece's own centre; the wheels use it to lie on their side.
  Vec3 euler{0.f};
};

// A box collider in the same frame as the pieces. It has no angles of its own, so it turns only
// with the prop, and it need not match any single piece.
struct Block {
  Vec3 centre;
  Vec3 size;
};

// Several shape functions fill this by position in nested braces, so the order of the fields, and
// of those in Piece and Block, must not change.
struct PropShape {
  std::vector<Piece> pieces;
  std::vector<Block> colliders;
  bool lamp = false;  // a point light hangs at `lampAt`
  Vec3 lampAt{0.f};
};

const Color kBark{0.36f, 0.25f, 0.16f, 1.f};
const Color kLeaves{0.22f, 0.42f, 0.18f, 1.f};
const Color kNeedles{0.12f, 0.3f, 0.17f, 1.f};
const Color kStone{0.5f, 0.49f, 0.46f, 1.f};
const Color kSteel{0.32f, 0.33f, 0.35f, 1.f};
const Color kTyre{0.08f, 0.08f, 0.08f, 1.f};
const Color kGlass{0.2f, 0.27f, 0.33f, 1.f};
const Color kLampGlow{1.f, 0.86f, 0.5f, 1.f};

// Four wheels under a vehicle of `width` and `length`, axles `wheelBase` apart.
void AddWheels(PropShape& s, float width, float wheelBase, float diameter) {
  // Centres are at half the diameter, so the wheels touch y 0, and the 90 degrees about z lays
  // each axle across the vehicle. For the car (1.8, 2.7, 0.66) this gives x ±0.9, y 0.33 and z
  // ±1.35.
  for (float side : {-1.f, 1.f})
    for (float end : {-1.f, 1.f})
      s.pieces.push_back({PrimitiveMesh::Cylinder, {side * width * 0.5f, diameter * 0.5f, end * wheelBase * 0.5f},
                          {diameter, 0.15f, diameter}, kTyre, Surface::Plain, false, {0.f, 0.f, 90.f}});
}

// The trunk's box ends at 3.2 and the crown's starts at 3.1, so no ray slips between them. The
// crown's box is 3 wide inside a sphere of 3.6, which keeps its corners from standing out far.
PropShape Tree() {
  return {{{PrimitiveMesh::Cylinder, {0.f, 1.6f, 0.f}, {0.4f, 1.6f, 0.4f}, kBark, Surface::Wood},
           {PrimitiveMesh::Sphere, {0.f, 4.3f, 0.f}, {3.6f, 3.2f, 3.6f}, kLeaves, Surface::Grass, true},
           {PrimitiveMesh::Sphere, {0.6f, 5.4f, -0.3f}, {2.2f, 2.f, 2.2f}, kLeaves, Surface::Grass, true}},
          {{{0.f, 1.6f, 0.f}, {0.5f, 3.2f, 0.5f}}, {{0.f, 4.6f, 0.f}, {3.f, 3.f, 3.f}}}};
}

// One box stands for the whole tree. At 2.4 wide it is narrower than the lowest tier (3) but far
// wider than the trunk, so it also stops what passes close beside the trunk.
PropShape Pine() {
  return {{{PrimitiveMesh::Cylinder, {0.f, 1.2f, 0.f}, {0.35f, 1.2f, 0.35f}, kBark, Surface::Wood},
           {PrimitiveMesh::Cylinder, {0.f, 2.6f, 0.f}, {3.f, 0.7f, 3.f}, kNeedles, Surface::Grass, true},
           {PrimitiveMesh::Cylinder, {0.f, 4.f, 0.f}, {2.2f, 0.7f, 2.2f}, kNeedles, Surface::Grass, true},
           {PrimitiveMesh::Cylinder, {0.f, 5.3f, 0.f}, {1.4f, 0.65f, 1.4f}, kNeedles, Surface::Grass, true},
           {PrimitiveMesh::Cylinder, {0.f, 6.4f, 0.f}, {0.6f, 0.5f, 0.6f}, kNeedles, Surface::Grass, true}},
          {{{0.f, 3.4f, 0.f}, {2.4f, 6.8f, 2.4f}}}};
}

// The larger sphere reaches from -0.25 to 1.25, so its underside is sunk into the ground and
// leaves no gap at the edge.
PropShape Rock() {
  return {{{PrimitiveMesh::Sphere, {0.f, 0.5f, 0.f}, {2.4f, 1.5f, 1.9f}, kStone, Surface::Concrete, true},
           {PrimitiveMesh::Sphere, {0.7f, 0.4f, 0.6f}, {1.2f, 1.f, 1.1f}, kStone, Surface::Concrete, true}},
          {{{0.f, 0.6f, 0.f}, {2.2f, 1.2f, 1.8f}}}};
}

// Only the pole has a collider; the arm and head do not stop rays. The glowing plate is not a body
// piece, so it keeps its colour when the lamp is repainted, and the light hangs at 4.8, just below
// the plate's underside at 4.905.
PropShape Lamp() {
  return {{{PrimitiveMesh::Cylinder, {0.f, 2.6f, 0.f}, {0.16f, 2.6f, 0.16f}, kSteel, Surface::Metal, true},
           {PrimitiveMesh::Box, {0.f, 5.15f, 0.5f}, {0.12f, 0.12f, 1.1f}, kSteel, Surface::Metal, true},
           {PrimitiveMesh::Box, {0.f, 5.05f, 1.f}, {0.45f, 0.2f, 0.6f}, kSteel, Surface::Metal, true},
           {PrimitiveMesh::Box, {0.f, 4.93f, 1.f}, {0.38f, 0.05f, 0.5f}, kLampGlow}},
          {{{0.f, 2.6f, 0.f}, {0.25f, 5.2f, 0.25f}}},
          true,
          {0.f, 4.8f, 1.f}};
}

// The collider is one solid slab, so rays stop at the gaps between the rails too.
PropShape Fence() {
  const Color wood{0.55f, 0.42f, 0.28f, 1.f};
  PropShape s;
  for (float x : {-2.f, 0.f, 2.f})
    s.pieces.push_back({PrimitiveMesh::Box, {x, 0.6f, 0.f}, {0.12f, 1.2f, 0.12f}, wood, Surface::Wood, true});
  for (float y : {0.45f, 0.95f})
    s.pieces.push_back({PrimitiveMesh::Box, {0.f, y, 0.f}, {4.1f, 0.12f, 0.06f}, wood, Surface::Wood, true});
  s.colliders = {{{0.f, 0.6f, 0.f}, {4.1f, 1.2f, 0.15f}}};
  return s;
}

PropShape Car() {
  PropShape s;
  s.pieces = {{PrimitiveMesh::Box, {0.f, 0.6f, 0.f}, {1.8f, 0.7f, 4.3f}, {0.7f, 0.1f, 0.1f, 1.f}, Surface::Metal, true},
              {PrimitiveMesh::Box, {0.f, 1.2f, -0.3f}, {1.6f, 0.55f, 2.1f}, kGlass, Surface::Metal}};
  AddWheels(s, 1.8f, 2.7f, 0.66f);
  s.colliders = {{{0.f, 0.75f, 0.f}, {1.8f, 1.5f, 4.3f}}};
  return s;
}

// Only the cab is a body piece, so a colour in the record leaves the chassis and cargo box as they
// are. The glass ends at z 4.1 and the cab at 4.05, so the pane shows 0.05 in front of it.
PropShape Truck() {
  PropShape s;
  s.pieces = {{PrimitiveMesh::Box, {0.f, 1.55f, 3.1f}, {2.4f, 2.1f, 1.9f}, {0.2f, 0.35f, 0.6f, 1.f}, Surface::Metal, true},
              {PrimitiveMesh::Box, {0.f, 1.95f, 3.5f}, {2.2f, 0.8f, 1.2f}, kGlass},
              {PrimitiveMesh::Box, {0.f, 0.75f, -0.5f}, {2.4f, 0.3f, 8.4f}, kSteel, Surface::Metal},
              {PrimitiveMesh::Box, {0.f, 2.1f, -1.1f}, {2.5f, 2.6f, 6.2f}, {0.75f, 0.75f, 0.72f, 1.f}, Surface::Container}};
  AddWheels(s, 2.4f, 5.6f, 1.f);
  s.colliders = {{{0.f, 1.7f, -0.5f}, {2.5f, 3.4f, 8.4f}}};
  return s;
}

PropShape Van() {
  PropShape s;
  s.pieces = {{PrimitiveMesh::Box, {0.f, 1.35f, 0.f}, {2.f, 1.9f, 5.f}, {0.85f, 0.85f, 0.82f, 1.f}, Surface::Metal, true},
              {PrimitiveMesh::Box, {0.f, 1.75f, 2.2f}, {1.9f, 0.7f, 0.7f}, kGlass}};
  AddWheels(s, 2.f, 3.2f, 0.72f);
  s.colliders = {{{0.f, 1.2f, 0.f}, {2.f, 2.4f, 5.f}}};
  return s;
}

// Each leg has its own collider, which leaves the space between the legs open. A single block from
// y 22 to 25 covers the platform and the parts above it; the hanging cable has none.
PropShape Crane() {
  const Color paint{0.85f, 0.55f, 0.12f, 1.f};
  PropShape s;
  for (float x : {-4.f, 4.f})
    for (float z : {-4.f, 4.f}) {
      s.pieces.push_back({PrimitiveMesh::Box, {x, 11.f, z}, {0.7f, 22.f, 0.7f}, paint, Surface::Metal, true});
      s.colliders.push_back({{x, 11.f, z}, {0.7f, 22.f, 0.7f}});
    }
  s.pieces.push_back({PrimitiveMesh::Box, {0.f, 22.5f, 0.f}, {9.f, 1.f, 9.f}, paint, Surface::Metal, true});
  s.pieces.push_back({PrimitiveMesh::Box, {0.f, 24.f, 10.f}, {1.4f, 1.4f, 34.f}, paint, Surface::Metal, true});
  s.pieces.push_back({PrimitiveMesh::Box, {0.f, 24.5f, -7.f}, {3.f, 2.5f, 4.f}, kSteel, Surface::Concrete});
  s.pieces.push_back({PrimitiveMesh::Box, {0.f, 21.f, 20.f}, {0.08f, 6.f, 0.08f}, kSteel});
  s.pieces.push_back({PrimitiveMesh::Box, {1.2f, 23.f, 2.f}, {2.f, 2.f, 2.f}, kGlass, Surface::Metal});
  s.colliders.push_back({{0.f, 23.5f, 6.f}, {9.f, 3.f, 30.f}});
  return s;
}

PropShape Container() {
  return {{{PrimitiveMesh::Box, {0.f, 1.3f, 0.f}, {2.44f, 2.6f, 6.1f}, {0.7f, 0.2f, 0.15f, 1.f}, Surface::Container, true}},
          {{{0.f, 1.3f, 0.f}, {2.44f, 2.6f, 6.1f}}}};
}

// A square box stands in for the round tank: at 7 wide its sides lie 0.5 inside the wall of radius
// 4, while its corners reach about 4.95.
PropShape Tank() {
  const Color paint{0.78f, 0.78f, 0.74f, 1.f};
  return {{{PrimitiveMesh::Cylinder, {0.f, 3.f, 0.f}, {8.f, 3.f, 8.f}, paint, Surface::Metal, true},
           {PrimitiveMesh::Cylinder, {0.f, 6.15f, 0.f}, {7.6f, 0.15f, 7.6f}, kSteel, Surface::Metal},
           {PrimitiveMesh::Box, {3.9f, 3.2f, 0.f}, {0.1f, 6.4f, 0.5f}, kSteel}},
          {{{0.f, 3.f, 0.f}, {7.f, 6.f, 7.f}}}};
}

// The legs end at 6, where the floor begins, and the floor's collider gives a standing height of
// 6.2. The front rail and the roof have no collider, so rays pass through them.
PropShape Tower() {
  const Color timber{0.45f, 0.34f, 0.24f, 1.f};
  PropShape s;
  for (float x : {-1.4f, 1.4f})
    for (float z : {-1.4f, 1.4f}) {
      s.pieces.push_back({PrimitiveMesh::Box, {x, 3.f, z}, {0.25f, 6.f, 0.25f}, timber, Surface::Wood, true});
      s.colliders.push_back({{x, 3.f, z}, {0.25f, 6.f, 0.25f}});
    }
  s.pieces.push_back({PrimitiveMesh::Box, {0.f, 6.1f, 0.f}, {3.6f, 0.2f, 3.6f}, timber, Surface::Wood, true});
  s.pieces.push_back({PrimitiveMesh::Box, {0.f, 6.7f, 1.75f}, {3.6f, 1.f, 0.1f}, timber, Surface::Wood, true});
  s.pieces.push_back({PrimitiveMesh::Box, {0.f, 8.45f, 0.f}, {4.f, 0.2f, 4.f}, {0.3f, 0.22f, 0.16f, 1.f}, Surface::Wood});
  s.colliders.push_back({{0.f, 6.1f, 0.f}, {3.6f, 0.2f, 3.6f}});
  return s;
}

// There is no default case, so a compiler that checks enum switches can report a kind left out. A
// value outside the list becomes a rock.
PropShape ShapeOf(PropKind kind) {
  switch (kind) {
    case PropKind::Tree: return Tree();
    case PropKind::Pine: return Pine();
    case PropKind::Rock: return Rock();
    case PropKind::Lamp: return Lamp();
    case PropKind::Fence: return Fence();
    case PropKind::Car: return Car();
    case PropKind::Truck: return Truck();
    case PropKind::Van: return Van();
    case PropKind::Crane: return Crane();
    case PropKind::Container: return Container();
    case PropKind::Tank: return Tank();
    case PropKind::Tower: return Tower();
  }
  return Rock();
}

std::string KindName(PropKind kind) {
  for (const auto& [k, name] : kPropKindNames)
    if (k == kind) return std::string(name);
  return "prop";
}

// The lamp's light: warm, reaching the ground around its foot.
void AddLampLight(engine::Runtime& rt, engine::SceneObject* prop, const Vec3& at, float scale) {
  engine::SceneObject* glow = rt.CreateObject("LampLight", prop);
  glow->transform().SetLocalPosition(at * scale);
  auto* light = glow->AddComponent<engine::Light>();
  light->type = engine::LightType::Point;
  light->color = {1.f, 0.82f, 0.55f, 1.f};
  light->intensity = 2.f;
  // The reach grows with the lamp: 16 at scale 1, 32 at scale 2. The intensity stays the same.
  light->range = 16.f * scale;
}

// The route object goes under the prop's parent, not under the prop, because waypoints below the
// prop would move along with it. Speed and moveToPath are set before SetPath hands over the route.
void DriveAlongPath(engine::Runtime& rt, engine::SceneObject* parent, engine::SceneObject* prop, const PropContent& content) {
  auto* path = rt.CreateObject(prop->name() + "Route", parent)->AddComponent<engine::WaypointPath>();
  for (const Vec3& point : content.path) path->AddPoint(point);
  auto* follower = prop->AddComponent<engine::PathFollower>();
  follower->speed = content.speed;
  follower->moveToPath = true;
  follower->SetPath(path);
}

}  // namespace

engine::SceneObject* BuildProp(engine::Runtime& rt, engine::SceneObject* parent, const PropContent& content, int index) {
  // An unnamed prop takes its kind's name and the index, which keeps props of one kind apart. The
  // names of the pieces, colliders and route start with this name.
  const std::string name = content.name.empty() ? KindName(content.kind) + "_" + std::to_string(index) : content.name;
  engine::SceneObject* prop = rt.CreateObject(name, parent);
  prop->transform().SetPosition(content.position);
  prop->transform().SetEulerAngles({0.f, content.yaw, 0.f});
  const float s = content.scale;
  const PropShape shape = ShapeOf(content.kind);
  int n = 0;
  for (const Piece& piece : shape.pieces) {
    // A tree with a colour in its record gets it on both crown spheres, while the trunk keeps
    // kBark. The surface below is chosen the same way, independently of the colour.
    const Color color = piece.body && content.color ? *content.color : piece.color;
    // Offset and size are scaled together so that the base stays on the ground: at scale 2 the
    // trunk has centre 3.2 and half-height 3.2, and still starts at 0.
    engine::MeshRenderer* view =
        AddPiece(rt, prop, name + "Piece" + std::to_string(n++), piece.mesh, piece.at * s, piece.size * s, color);
    view->object().transform().SetLocalEulerAngles(piece.euler);
    view->material()->SetSurface(piece.body && content.surface ? *content.surface : piece.surface);
  }
  n = 0;
  for (const Block& block : shape.colliders) {
    // The block's centre becomes the position of a child object, so each block needs a child of
    // its own.
    engine::SceneObject* holder = rt.CreateObject(name + "Collider" + std::to_string(n++), prop);
    holder->transform().SetLocalPosition(block.centre * s);
    holder->AddComponent<engine::BoxCollider>()->SetSize(block.size * s);
  }
  if (shape.lamp) AddLampLight(rt, prop, shape.lampAt, s);
  if (!content.path.empty()) DriveAlongPath(rt, parent, prop, content);
  return prop;
}

}  // namespace scenes
