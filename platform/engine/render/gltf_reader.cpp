/*
 * Turns the bytes of a binary glTF file into a Model, or throws ContentError with the file's name
 * and the reason; no half-read model is returned. ReadGlbFile loads the bytes and hands them to
 * ReadGlb, which has the container checked before tinygltf parses it. Materials and joints are
 * then read ahead of the meshes, because each primitive is checked against their counts. Accessor
 * data is reached through Reader, which bounds-checks an accessor before it touches its bytes.
 * Positions, normals, bind matrices and triangle winding are all mirrored in X together, so a
 * change to one of them needs the same change in the others.
 */
#include "platform/engine/render/gltf_reader.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/engine/io/content_reader.h"
#include "platform/engine/io/json.h"
#include "platform/engine/render/gltf_library.h"
#include "platform/engine/render/mesh_levels.h"

namespace engine {
namespace {

// Files larger than this are refused before they are read.
constexpr uintmax_t kMaxFileBytes = 64u << 20;
// These words are compared with four file bytes copied straight into a uint32_t, so the values
// assume a little-endian machine: the bytes 67 6C 54 46 ("glTF") read as 0x46546C67.
constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;

// Typed access to a parsed model's accessors. It keeps a reference to the tinygltf model, so that
// model must outlive the Reader, while the vectors it returns are copies that stand on their own.
class Reader {
 public:
  Reader(const tinygltf::Model& gltf, std::string file) : gltf_(gltf), file_(std::move(file)) {}

  // Never returns, so code after a failed check can rely on what the check established.
  [[noreturn]] void Fail(const std::string& what) const { throw ContentError(file_ + ": " + what); }

  // The accessor's elements as floats (normalised integers mapped to 0..1), `width` per element.
  std::vector<float> Floats(int index, int type, int width, const std::string& what) const {
    // Checked must come first: Data and Stride index the views and buffers without any test of
    // their own.
    const tinygltf::Accessor& a = Checked(index, type, what);
    std::vector<float> out(a.count * static_cast<size_t>(width));
    const unsigned char* base = Data(a);
    const size_t stride = Stride(a);
    for (size_t i = 0; i < a.count; ++i)
      for (int k = 0; k < width; ++k) {
        // Component gives NaN for the component types it does not convert (signed bytes and
        // shorts, unsigned 32-bit integers), so the finite test below refuses those as well as bad
        // floats in the file. Without that test a NaN would slip past later comparisons such as
        // the negative weight check.
        const float v = Component(base + i * stride, a, k);
        if (!std::isfinite(v)) Fail(what + ": element " + std::to_string(i) + " is not a finite number");
        out[i * static_cast<size_t>(width) + static_cast<size_t>(k)] = v;
      }
    return out;
  }

  // The accessor's elements as unsigned integers (indices, joints).
  std::vector<uint32_t> Integers(int index, int type, int width, const std::string& what) const {
    const tinygltf::Accessor& a = Checked(index, type, what);
    // Floats and signed types are refused here, which leaves component sizes of 1, 2 and 4 bytes,
    // the three cases the loop handles.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      Fail(what + ": expected unsigned integers");
    std::vector<uint32_t> out(a.count * static_cast<size_t>(width));
    const unsigned char* base = Data(a);
    const size_t stride = Stride(a);
    const size_t size = ComponentSize(a.componentType);
    for (size_t i = 0; i < a.count; ++i)
      for (int k = 0; k < width; ++k) {
        const unsigned char* at = base + i * stride + static_cast<size_t>(k) * size;
        uint32_t v = 0;
        if (size == 1) v = *at;
        // Copied with memcpy because nothing here checks that the offset and stride keep the value
        // aligned.
        if (size == 2) {
          uint16_t s;
          std::memcpy(&s, at, 2);
          v = s;
        }
        if (size == 4) std::memcpy(&v, at, 4);
        out[i * static_cast<size_t>(width) + static_cast<size_t>(k)] = v;
      }
    return out;
  }

 private:
  static size_t ComponentSize(int type) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_BYTE:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
      case TINYGLTF_COMPONENT_TYPE_SHORT:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
      // Zero marks an unknown component type; Checked refuses it before the size is used in any
      // arithmetic.
      default: return 0;
    }
  }
  static int Width(int type) {
    switch (type) {
      case TINYGLTF_TYPE_SCALAR: return 1;
      case TINYGLTF_TYPE_VEC2: return 2;
      case TINYGLTF_TYPE_VEC3: return 3;
      case TINYGLTF_TYPE_VEC4: return 4;
      case TINYGLTF_TYPE_MAT4: return 16;
      default: return 0;
    }
  }
  static const char* TypeName(int type) {
    switch (type) {
      case TINYGLTF_TYPE_SCALAR: return "SCALAR";
      case TINYGLTF_TYPE_VEC3: return "VEC3";
      case TINYGLTF_TYPE_VEC4: return "VEC4";
      case TINYGLTF_TYPE_MAT4: return "MAT4";
      default: return "another type";
    }
  }

  // The accessor, once its type is `type` and every element lies inside its buffer.
  const tinygltf::Accessor& Checked(int index, int type, const std::string& what) const {
    // The checks build on each other: the index before the accessor is read, the view before its
    // buffer, and the buffer's size before any span is measured against it.
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size()) Fail(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(index)];
    const std::string name = what + " (accessor " + std::to_string(index) + ")";
    if (a.type != type) Fail(name + ": expected " + TypeName(type));
    if (a.sparse.isSparse) Fail(name + ": sparse accessors are not read");
    // At least one element is required, so count - 1 below cannot wrap, and callers may rely on a
    // non-empty result.
    if (a.count == 0) Fail(name + ": holds no elements");
    const size_t size = ComponentSize(a.componentType);
    if (size == 0) Fail(name + ": unknown component type " + std::to_string(a.componentType));
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= gltf_.bufferViews.size())
      Fail(name + ": no buffer view " + std::to_string(a.bufferView));
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      Fail(name + ": its view names no buffer " + std::to_string(view.buffer));
    const size_t bufferSize = gltf_.buffers[static_cast<size_t>(view.buffer)].data.size();
    // Compared by subtraction, since byteOffset + byteLength could overflow and appear to fit. The
    // first half of the test keeps the subtraction from wrapping.
    if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset)
      Fail(name + ": its view runs past the end of its buffer (the file is truncated?)");
    const size_t element = size * static_cast<size_t>(Width(type));
    // A stride of zero means tightly packed elements. Stride() repeats this rule and must stay in
    // step with it, or the span checked here would not be the span that is read.
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) Fail(name + ": stride " + std::to_string(stride) + " is shorter than an element");
    // Keeps the span below from overflowing. The division is sound because stride is at least one
    // element long, and the types the callers ask for all have a non-zero width.
    if (a.count > (std::numeric_limits<size_t>::max() - element) / stride) Fail(name + ": count too large");
    // The last element needs only its own bytes, not a whole stride. Ten VEC3 floats at stride 32
    // span 32 * 9 + 12 = 300 bytes, so an interleaved view may end before byte 320.
    const size_t span = stride * (a.count - 1) + element;
    if (a.byteOffset > view.byteLength || span > view.byteLength - a.byteOffset)
      Fail(name + ": " + std::to_string(a.count) + " elements run past the end of its view");
    return a;
  }

  // Only for an accessor that has passed Checked.
  const unsigned char* Data(const tinygltf::Accessor& a) const {
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(a.bufferView)];
    return gltf_.buffers[static_cast<size_t>(view.buffer)].data.data() + view.byteOffset + a.byteOffset;
  }
  size_t Stride(const tinygltf::Accessor& a) const {
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(a.bufferView)];
    return view.byteStride ? view.byteStride : ComponentSize(a.componentType) * static_cast<size_t>(Width(a.type));
  }
  // Reads component k of one element. Normalised integers are scaled by their type's maximum, so a
  // byte of 255 becomes 1; integers without the flag keep their plain value, so it stays 255.
  static float Component(const unsigned char* element, const tinygltf::Accessor& a, int k) {
    const size_t size = ComponentSize(a.componentType);
    const unsigned char* at = element + static_cast<size_t>(k) * size;
    switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, at, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return a.normalized ? *at / 255.f : *at;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t s;
        std::memcpy(&s, at, 2);
        return a.normalized ? s / 65535.f : s;
      }
      default: return std::numeric_limits<float>::quiet_NaN();  // refused by the caller as not finite
    }
  }

  const tinygltf::Model& gltf_;
  std::string file_;
};

// glTF's frame mirrored to ours.
Vec3 Mirrored(const float* p) { return {-p[0], p[1], p[2]}; }

// The container's header and chunks, and the JSON's depth, before the library parses it.
void CheckContainer(const std::vector<uint8_t>& bytes, const std::string& file) {
  const auto fail = [&](const std::string& what) { throw ContentError(file + ": " + what); };
  const auto word = [&](size_t at) {
    uint32_t w;
    std::memcpy(&w, bytes.data() + at, 4);
    return w;
  };
  // Twenty bytes are the 12-byte file header and the first chunk's 8-byte header, which the fixed
  // reads up to word(16) need.
  if (bytes.size() < 20) fail("too short for a binary glTF file (" + std::to_string(bytes.size()) + " bytes)");
  if (word(0) != kGlbMagic) fail("not a binary glTF file (no \"glTF\" at its start)");
  if (word(4) != 2) fail("glTF version " + std::to_string(word(4)) + ", expected 2");
  // The header's length must match exactly, so trailing bytes are refused as well as truncation.
  // It also proves that the size fits in 32 bits, which ReadGlb's cast to unsigned int relies on.
  if (word(8) != bytes.size())
    fail("its header gives " + std::to_string(word(8)) + " bytes but it has " + std::to_string(bytes.size()) + " (truncated?)");
  const size_t jsonLength = word(12);
  if (word(16) != kJsonChunk) fail("its first chunk is not JSON");
  if (jsonLength > bytes.size() - 20) fail("its JSON chunk runs past the end of the file (truncated?)");
  // With a JSON chunk of 100 bytes, next is 120. A file of 120 bytes ends there and has no binary
  // chunk; a longer one needs at least 128 bytes to hold the second chunk's header.
  const size_t next = 20 + jsonLength;
  if (next != bytes.size()) {
    if (next + 8 > bytes.size()) fail("a chunk header is cut short (truncated?)");
    if (word(next + 4) != kBinChunk) fail("its second chunk is not binary data");
    // The check for a whole chunk header above keeps this subtraction from wrapping.
    if (word(next) > bytes.size() - next - 8) fail("its binary chunk runs past the end of the file (truncated?)");
  }
  // The JSON goes through the engine's own parser first, so its errors carry a path, and images
  // and outside buffers are refused before tinygltf sees the file.
  JsonError error;
  const std::optional<Json> doc =
      ParseJson<Json>(std::string_view(reinterpret_cast<const char*>(bytes.data() + 20), jsonLength), error);
  if (!doc) fail("JSON" + (error.path.empty() ? std::string() : " at " + error.path) + ": " + error.what);
  if (!doc->is_object()) fail("its JSON is not an object");
  if (doc->contains("images") && !(*doc)["images"].empty()) fail("holds images, which are not read: colours come from materials");
  if (doc->contains("buffers") && (*doc)["buffers"].is_array())
    for (const Json& buffer : (*doc)["buffers"])
      if (buffer.is_object() && buffer.contains("uri")) fail("a buffer names a file or address outside the file, which is not read");
}

// Returns the joints in the skin's own order, because JOINTS_0 values are positions in that list
// and not node numbers. The result is empty only when the model has no skin, which is how
// ReadPrimitive recognises that case.
std::vector<ModelJoint> ReadJoints(const tinygltf::Model& gltf, const Reader& r) {
  std::vector<ModelJoint> joints;
  if (gltf.skins.empty()) return joints;
  if (gltf.skins.size() > 1) r.Fail("has " + std::to_string(gltf.skins.size()) + " skins; a model has one at most");
  const tinygltf::Skin& skin = gltf.skins.front();
  if (skin.joints.empty() || skin.joints.size() > static_cast<size_t>(kMaxModelJoints))
    r.Fail("its skin has " + std::to_string(skin.joints.size()) + " joints; expected 1 to " + std::to_string(kMaxModelJoints));
  if (skin.inverseBindMatrices < 0) r.Fail("its skin has no inverse bind matrices");
  const std::vector<float> binds = r.Floats(skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, 16, "skin inverse bind matrices");
  // One matrix of 16 floats per joint; the indexing by j * 16 below depends on it.
  if (binds.size() != skin.joints.size() * 16) r.Fail("its skin has a bind matrix count unlike its joint count");
  // Mirrors X on both sides of each matrix: F M F with F = diag(-1, 1, 1, 1).
  const float sign[4] = {-1.f, 1.f, 1.f, 1.f};
  for (size_t j = 0; j < skin.joints.size(); ++j) {
    const int node = skin.joints[j];
    if (node < 0 || static_cast<size_t>(node) >= gltf.nodes.size()) r.Fail("skin joint " + std::to_string(j) + " names no node");
    ModelJoint joint;
    joint.name = gltf.nodes[static_cast<size_t>(node)].name;
    if (joint.name.empty()) r.Fail("skin joint " + std::to_string(j) + " has no name");
    // Entries in the first row or the first column change sign, except the corner they share,
    // where the two signs cancel. A translation of (2, 1, 0) in column 3 becomes (-2, 1, 0).
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) joint.inverseBind[c][row] = binds[j * 16 + static_cast<size_t>(c * 4 + row)] * sign[c] * sign[row];
    // The two mirrors cancel in the determinant, so this tests the file's own matrix. Very small
    // scales fail too: a uniform 0.01 gives 1e-6 and passes, 0.002 gives 8e-9 and is refused.
    if (std::abs(glm::determinant(joint.inverseBind)) < 1e-8f) r.Fail("skin joint " + joint.name + ": its bind matrix cannot be inverted");
    joints.push_back(joint);
  }
  return joints;
}

ModelPrimitive ReadPrimitive(const tinygltf::Primitive& p, const std::string& where, const Reader& r, size_t materials,
                             size_t joints) {
  if (p.mode != TINYGLTF_MODE_TRIANGLES) r.Fail(where + ": mode " + std::to_string(p.mode) + ", only triangles are read");
  if (!p.targets.empty()) r.Fail(where + ": morph targets are not read");
  // A negative index means the primitive has no material; it passes and is stored as it is.
  if (p.material >= 0 && static_cast<size_t>(p.material) >= materials) r.Fail(where + ": names no material " + std::to_string(p.material));
  // Gives the accessor index of a vertex attribute, or -1 when the primitive lacks it.
  const auto attribute = [&](const char* name) {
    const auto found = p.attributes.find(name);
    return found == p.attributes.end() ? -1 : found->second;
  };
  if (attribute("POSITION") < 0) r.Fail(where + ": has no POSITION");
  if (attribute("NORMAL") < 0) r.Fail(where + ": has no NORMAL");
  if (p.indices < 0) r.Fail(where + ": has no indices");
  ModelPrimitive out;
  out.material = p.material;
  const std::vector<float> positions = r.Floats(attribute("POSITION"), TINYGLTF_TYPE_VEC3, 3, where + " POSITION");
  const std::vector<float> normals = r.Floats(attribute("NORMAL"), TINYGLTF_TYPE_VEC3, 3, where + " NORMAL");
  const size_t count = positions.size() / 3;
  if (normals.size() != positions.size()) r.Fail(where + ": NORMAL and POSITION counts differ");
  for (size_t i = 0; i < count; ++i) {
    out.positions.push_back(Mirrored(&positions[i * 3]));
    const Vec3 n = Mirrored(&normals[i * 3]);
    // Tested before normalising, which would divide by a length near zero.
    if (glm::length(n) < 1e-6f) r.Fail(where + ": normal " + std::to_string(i) + " has no direction");
    out.normals.push_back(glm::normalize(n));
  }
  // Either attribute marks the primitive as skinned, so one without the other is reported rather
  // than read as rigid. A primitive with neither leaves joints and weights empty.
  if (attribute("JOINTS_0") >= 0 || attribute("WEIGHTS_0") >= 0) {
    if (joints == 0) r.Fail(where + ": skinned, but the model has no skin");
    if (attribute("JOINTS_0") < 0 || attribute("WEIGHTS_0") < 0) r.Fail(where + ": has JOINTS_0 or WEIGHTS_0 without the other");
    const std::vector<uint32_t> js = r.Integers(attribute("JOINTS_0"), TINYGLTF_TYPE_VEC4, 4, where + " JOINTS_0");
    const std::vector<float> ws = r.Floats(attribute("WEIGHTS_0"), TINYGLTF_TYPE_VEC4, 4, where + " WEIGHTS_0");
    if (js.size() != count * 4 || ws.size() != count * 4) r.Fail(where + ": JOINTS_0 or WEIGHTS_0 count differs from POSITION's");
    for (size_t i = 0; i < count; ++i) {
      std::array<uint8_t, kWeightsPerVertex> joint{};
      Vec4 weight(0.f);
      float sum = 0.f;
      for (size_t k = 0; k < 4; ++k) {
        const float w = ws[i * 4 + k];
        if (w < 0.f) r.Fail(where + ": vertex " + std::to_string(i) + " has a negative weight");
        if (w > 0.f && js[i * 4 + k] >= joints)
          r.Fail(where + ": vertex " + std::to_string(i) + " names joint " + std::to_string(js[i * 4 + k]) + " of " +
                 std::to_string(joints));
        // A slot without weight is set to joint 0 whatever the file names there, so unused slots
        // may hold out-of-range numbers. The narrowing to a byte needs kMaxModelJoints to be no
        // more than 256.
        joint[k] = static_cast<uint8_t>(w > 0.f ? js[i * 4 + k] : 0);
        weight[static_cast<int>(k)] = w;
        sum += w;
      }
      // Guards the division below, which makes the weights add up to 1: 0.5 and 0.25 become about
      // 0.667 and 0.333. That division also brings integer weights without the normalised flag
      // into range.
      if (sum < 1e-3f) r.Fail(where + ": vertex " + std::to_string(i) + " has no weight");
      out.joints.push_back(joint);
      out.weights.push_back(weight / sum);
    }
  }
  std::vector<uint32_t> indices = r.Integers(p.indices, TINYGLTF_TYPE_SCALAR, 1, where + " indices");
  if (indices.size() % 3 != 0) r.Fail(where + ": " + std::to_string(indices.size()) + " indices, not whole triangles");
  // Must pass before the indices are used to look up vertices.
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= count) r.Fail(where + ": index " + std::to_string(indices[i]) + " past its " + std::to_string(count) + " vertices");
  // Mirroring turns the winding over: swap two corners of each triangle.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
  // The file's full triangle list becomes the first level, and it has to be in place, with its
  // winding already swapped, before MakeDetailLevels is given the primitive.
  out.levels.push_back(std::move(indices));
  MakeDetailLevels(out);
  return out;
}

}  // namespace

// Reads a model from memory; shownName serves for error messages and as the model's file name.
Model ReadGlb(const std::vector<uint8_t>& bytes, const std::string& shownName) {
  CheckContainer(bytes, shownName);
  tinygltf::TinyGLTF loader;
  // The loader is given no file callbacks, so the model has to come from the bytes alone.
  loader.SetFsCallbacks({nullptr, nullptr, nullptr, nullptr, nullptr});
  tinygltf::Model gltf;
  std::string error, warning;
  if (!loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(), static_cast<unsigned int>(bytes.size())))
    throw ContentError(shownName + ": " + (error.empty() ? "not a glTF model" : error));
  const Reader r(gltf, shownName);

  Model model;
  model.file = shownName;
  for (const tinygltf::Material& m : gltf.materials) {
    const std::vector<double>& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() != 4) r.Fail("material " + m.name + ": base colour has " + std::to_string(f.size()) + " components, expected 4");
    // Written as a negated range test so that NaN is refused too. The square root below then gets
    // a valid input: a linear 0.25 becomes 0.5, while alpha is copied unchanged.
    for (double c : f)
      if (!(c >= 0.0 && c <= 1.0)) r.Fail("material " + m.name + ": base colour component outside 0..1");
    // glTF's factors are linear light; the engine's colours are display values (gamma 2).
    model.materials.push_back({m.name, Color{static_cast<float>(std::sqrt(f[0])), static_cast<float>(std::sqrt(f[1])),
                                             static_cast<float>(std::sqrt(f[2])), static_cast<float>(f[3])}});
  }
  model.joints = ReadJoints(gltf, r);
  for (size_t i = 0; i < gltf.meshes.size(); ++i) {
    const tinygltf::Mesh& m = gltf.meshes[i];
    if (m.name.empty()) r.Fail("mesh " + std::to_string(i) + " has no name");
    // Searches the meshes read so far, so names stay unique and a lookup by name has one answer.
    if (model.FindMesh(m.name)) r.Fail("two meshes are named " + m.name);
    if (m.primitives.empty()) r.Fail("mesh " + m.name + " has no primitives");
    ModelMesh mesh;
    mesh.name = m.name;
    // The bounds start inside out, so the first vertex sets both corners. They grow over all
    // primitives and use the mirrored positions, matching the stored vertices.
    mesh.boundsMin = Vec3(std::numeric_limits<float>::max());
    mesh.boundsMax = Vec3(std::numeric_limits<float>::lowest());
    for (size_t k = 0; k < m.primitives.size(); ++k) {
      ModelPrimitive p = ReadPrimitive(m.primitives[k], "mesh " + m.name + " primitive " + std::to_string(k), r,
                                       model.materials.size(), model.joints.size());
      // Each later primitive is compared with the first, so a mesh is skinned or rigid as a whole.
      if (k > 0 && p.skinned() != mesh.primitives.front().skinned()) r.Fail("mesh " + m.name + " mixes skinned and rigid primitives");
      for (const Vec3& v : p.positions) {
        mesh.boundsMin = glm::min(mesh.boundsMin, v);
        mesh.boundsMax = glm::max(mesh.boundsMax, v);
      }
      mesh.primitives.push_back(std::move(p));
    }
    model.meshes.push_back(std::move(mesh));
  }
  if (model.meshes.empty()) r.Fail("holds no meshes");
  return model;
}

Model ReadGlbFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw ContentError(name + ": missing, or not a regular file");
  // With an error code the call reports failure through ec instead of throwing, so ec is tested
  // before the size is used. The size limit in turn comes before the buffer is allocated.
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw ContentError(name + ": cannot be read (" + ec.message() + ")");
  if (size > kMaxFileBytes) throw ContentError(name + ": " + std::to_string(size) + " bytes, more than a model may have");
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A read that comes up short, for instance because the file shrank after it was measured, sets
  // the stream's fail state and is refused here.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw ContentError(name + ": cannot be read");
  return ReadGlb(bytes, name);
}

}  // namespace engine
