// The model reader on a small skinned triangle (the fuzzer's seed): what it
// reads and how it turns glTF's frame into ours, then the same file broken in
// the ways a bad export, a cut download or a hostile file break it, each
// refused with a ContentError that names the file and what is wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <fstream>

#include "platform/engine/io/content_reader.h"
#include "platform/engine/io/json.h"
#include "platform/engine/render/gltf_reader.h"
#include "platform/engine/render/model_cache.h"

namespace {
using engine::Json;

// The model fuzzer's seeds.
const std::filesystem::path kSeeds = SNIPER_MODEL_SEEDS;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies four bytes in the machine's own order, at any alignment. Nothing checks the range: at + 4
// must not exceed the size.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t w;
  std::memcpy(&w, bytes.data() + at, 4);
  return w;
}
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t w) { std::memcpy(bytes.data() + at, &w, 4); }

// The file's JSON and binary chunks, and a file made of them again.
struct Glb {
  Json json;
  std::vector<uint8_t> binary;

  // Expects a whole file with the JSON chunk first and the binary chunk right after it. The JSON
  // length is at byte 12 and its text starts at 20; the binary chunk's length follows the text,
  // and its data starts 8 bytes later, after the length and type words.
  explicit Glb(const std::vector<uint8_t>& bytes) {
    const uint32_t length = Word(bytes, 12);
    json = Json::parse(bytes.begin() + 20, bytes.begin() + 20 + length);
    const size_t bin = 20 + length;
    binary.assign(bytes.begin() + static_cast<std::ptrdiff_t>(bin + 8),
                  bytes.begin() + static_cast<std::ptrdiff_t>(bin + 8 + Word(bytes, bin)));
  }
  // Takes text and not a Json, so that a test can pack text that does not parse.
  static std::vector<uint8_t> Pack(const std::string& text, const std::vector<uint8_t>& binary) {
    // Spaces fill the JSON up to a multiple of four, so 5 characters become 8 and the chunk after
    // it starts on a four-byte boundary. The binary goes in as it is.
    std::string j = text;
    while (j.size() % 4) j += ' ';
    std::vector<uint8_t> out;
    // Writes the low byte first, whatever the machine's own order.
    const auto word = [&](size_t w) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    };
    word(0x46546C67);
    word(2);
    // The total length: 28 is the seven words around the data, three at the start of the file and
    // two before each chunk.
    word(28 + j.size() + binary.size());
    word(j.size());
    word(0x4E4F534A);
    out.insert(out.end(), j.begin(), j.end());
    word(binary.size());
    word(0x004E4942);
    out.insert(out.end(), binary.begin(), binary.end());
    return out;
  }
  std::vector<uint8_t> Pack() const { return Pack(json.dump(), binary); }
};

// Catches ContentError alone, so any other exception escapes and fails the test. The text for a
// file that was accepted lacks the file name at its start and so fails the callers' prefix check.
std::string RefusalOf(const std::vector<uint8_t>& bytes) {
  try {
    engine::ReadGlb(bytes, "models/bad.glb");
  } catch (const engine::ContentError& e) {
    return e.what();
  }
  return "(read without complaint)";
}

}  // namespace

TEST(GltfReader, ReadsASkinnedTriangleIntoTheEnginesFrame) {
  const engine::Model model = engine::ReadGlb(Bytes(kSeeds / "skinned.glb"), "skinned.glb");
  ASSERT_EQ(model.meshes.size(), 1u);
  const engine::ModelMesh& mesh = model.meshes.front();
  EXPECT_EQ(mesh.name, "Piece");
  ASSERT_EQ(mesh.primitives.size(), 1u);
  const engine::ModelPrimitive& p = mesh.primitives.front();
  // glTF's +X is the model's left: mirrored to our +X right, and the triangle rewound.
  EXPECT_EQ(p.positions[1], engine::Vec3(-1.f, 0.f, 0.f));
  EXPECT_EQ(p.normals[0], engine::Vec3(0.f, 0.f, 1.f));
  ASSERT_EQ(p.levels.front(), (std::vector<uint32_t>{0, 2, 1}));
  // Takes the corners in the order of the index list, 0, 2, 1, so the cross product points to the
  // side from which they run counter-clockwise; it has to agree with the stored normal.
  const engine::Vec3 a = p.positions[0], b = p.positions[2], c = p.positions[1];
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), p.normals[0]), 0.f) << "wound outwards as primitive_mesh.h says";
  // Skin: two joints, the second a metre up; weights as given, summing to one.
  ASSERT_EQ(model.joints.size(), 2u);
  EXPECT_EQ(model.joints[1].name, "Spine");
  EXPECT_NEAR(glm::distance(model.joints[1].restPosition(), engine::Vec3(0.f, 1.f, 0.f)), 0.f, 1e-6f);
  EXPECT_EQ(p.joints[1][1], 1);
  EXPECT_FLOAT_EQ(p.weights[1].x + p.weights[1].y, 1.f);
  // The material's linear base colour, as a display colour.
  ASSERT_EQ(model.materials.size(), 1u);
  // The square root turns the linear value into the display one: 0.5 becomes about 0.707.
  EXPECT_NEAR(model.materials[0].color.r, std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(mesh.levelCount(), 3u);
}

TEST(GltfReader, RefusesBrokenFilesNamingWhatIsWrong) {
  const std::vector<uint8_t> good = Bytes(kSeeds / "skinned.glb");
  const Glb glb(good);
  // Works on a copy and packs it with correct lengths, so each case differs from the good file
  // only by its own edit and the reader gets as far as that fault.
  const auto edited = [&](const std::function<void(Json&)>& edit) {
    Glb copy = glb;
    edit(copy.json);
    return copy.Pack();
  };
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "[";
  // bytes is the whole file to read and told is a piece of the message it must cause. The PutWord
  // offsets follow the order in which Pack writes: the version is at byte 4 and the JSON chunk's
  // length at 12.
  const struct {
    const char* why;
    std::vector<uint8_t> bytes;
    const char* told;
  } cases[] = {
      {"empty", {}, "too short"},
      {"not glTF", std::vector<uint8_t>(good.size(), 'x'), "not a binary glTF file"},
      {"version 1", [&] { auto b = good; PutWord(b, 4, 1); return b; }(), "version 1"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 40), "truncated"},
      {"JSON chunk past the end", [&] { auto b = good; PutWord(b, 12, 1u << 30); return b; }(), "JSON chunk runs past"},
      {"not JSON", Glb::Pack("{nope", glb.binary), "JSON"},
      {"nested too deep", Glb::Pack("{\"extras\":" + deep, glb.binary), "JSON"},
      {"a buffer from elsewhere", edited([](Json& j) { j["buffers"][0]["uri"] = "../../secret.bin"; }), "outside the file"},
      {"an image", edited([](Json& j) { j["images"] = Json::array({{{"uri", "a.png"}}}); }), "images"},
      {"no such accessor", edited([](Json& j) { j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99; }), "no accessor 99"},
      {"count past its view", edited([](Json& j) { j["accessors"][0]["count"] = 1000; }), "run past the end of its view"},
      {"view past its buffer", edited([](Json& j) { j["bufferViews"][0]["byteLength"] = 100000; }), ""},
      {"normals as scalars", edited([](Json& j) { j["accessors"][1]["type"] = "SCALAR"; }), "NORMAL (accessor 1): expected VEC3"},
      {"lines", edited([](Json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; }), "only triangles"},
      {"no normals", edited([](Json& j) { j["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL"); }), "has no NORMAL"},
      {"no material", edited([](Json& j) { j["meshes"][0]["primitives"][0]["material"] = 7; }), "names no material 7"},
      {"colour out of range", edited([](Json& j) { j["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"][0] = 3; }), "outside 0..1"},
      {"two meshes of one name", edited([](Json& j) { j["meshes"].push_back(j["meshes"][0]); }), "two meshes are named Piece"},
      {"a mesh without a name", edited([](Json& j) { j["meshes"][0].erase("name"); }), "mesh 0 has no name"},
      {"a joint past the skin", edited([](Json& j) { j["skins"][0]["joints"] = Json::array({1}); }), "bind matrix count"},
      {"a skin joint that is no node", edited([](Json& j) { j["skins"][0]["joints"][1] = 40; }), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string refusal = RefusalOf(c.bytes);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file's name.
    EXPECT_EQ(refusal.rfind("models/bad.glb: ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(c.told), std::string::npos) << refusal;
  }
  // Cut anywhere, the file is refused, never read past its end.
  for (size_t cut = 0; cut < good.size(); cut += 13) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    // Each piece is copied into a vector of its own size, so a read past the cut would leave the
    // vector instead of finding the rest of the good file.
    EXPECT_EQ(RefusalOf(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))).rfind("models/bad.glb: ", 0), 0u);
  }
}

TEST(GltfReader, RefusesWhatIsNoModelFileOnDisk) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("gltf_reader_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Nothing ever writes to this pipe, so a reader that simply opened it and waited would hang the
  // test.
  ASSERT_EQ(::mkfifo((folder / "pipe.glb").c_str(), 0600), 0);
  // The last name stands for the folder itself. Unlike the tests above, these go through
  // LoadModel, which takes a path and not bytes already read.
  for (const char* name : {"missing.glb", "pipe.glb", "."}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(engine::LoadModel(folder / name), engine::ContentError);
  }
  std::filesystem::remove_all(folder);
}
