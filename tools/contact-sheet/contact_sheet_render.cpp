// The contact sheet: each shipped level loaded in the gameplay scene with its
// panels and HUD hidden, drawn in the window twice (from the vantage point as
// the level starts, and through a narrow camera onto its first target's
// head), then every picture laid out on one PNG grid with the mission's
// number and heading written above it.
#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/game_content.h"
#include "frontend/window_app.h"
#include "platform/engine/base/log.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/ui_rect.h"
#include "platform/ragdoll.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "world/enemy_health_manager.h"

namespace {

namespace fs = std::filesystem;

// A cell is a label strip with the picture below it, 388 pixels high in all. With four columns and
// two pictures a level, each row holds two levels and a level's pair stays side by side.
constexpr int kCellWidth = 640, kCellHeight = 360, kLabelHeight = 28, kColumns = 4;
constexpr float kZoomViewMetres = 5.f;  // the height of the scene the zoomed picture shows at the target

// Three bytes a pixel, rows from the top with no padding: pixel (x, y) starts at (y * width + x) *
// 3. Print, Paste and the final PNG write rely on this layout.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Image Load(const fs::path& file) {
  Image image;
  int channels = 0;
  // The last argument asks for RGB whatever the file holds; `channels` only receives the file's
  // own count. If loading fails `data` is null, `rgb` stays empty, and freeing the null pointer
  // does nothing.
  unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
  if (data) image.rgb.assign(data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
  stbi_image_free(data);
  return image;
}

// Writes `text` in white at (x, y) of `sheet`, each font pixel `scale` pixels wide.
void Print(Image& sheet, int x, int y, const std::string& text, int scale) {
  // Space for 270 bytes a character and one character to spare, so an empty text still has a
  // buffer. The print call is given the size and stops when it is full.
  std::vector<char> quads(text.size() * 270 + 270);
  std::string copy = text;
  const int count = stb_easy_font_print(0.f, 0.f, copy.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
  for (int q = 0; q < count; ++q) {
    // A quad is four vertices of 16 bytes, each with x, y, z and a colour, which makes the 64-byte
    // stride. Floats 0 and 1 are the first corner, floats 8 and 9 the third, diagonally opposite,
    // and those two are enough to fill the rectangle.
    const float* v = reinterpret_cast<const float*>(quads.data() + static_cast<size_t>(q) * 64);
    const int x0 = x + static_cast<int>(v[0]) * scale, y0 = y + static_cast<int>(v[1]) * scale;
    const int x1 = x + static_cast<int>(v[8]) * scale, y1 = y + static_cast<int>(v[9]) * scale;
    // Clipped to the sheet, so text that runs over an edge is cut off instead of written outside
    // the buffer.
    for (int py = std::max(0, y0); py < std::min(sheet.height, y1); ++py)
      for (int px = std::max(0, x0); px < std::min(sheet.width, x1); ++px)
        for (int c = 0; c < 3; ++c) sheet.rgb[(static_cast<size_t>(py) * static_cast<size_t>(sheet.width) + static_cast<size_t>(px)) * 3 + c] = 255;
  }
}

// Copies at most one cell's worth, and a smaller picture leaves the background showing. The target
// is not clipped, so (x, y) must be the corner of a cell that lies wholly on the sheet.
void Paste(Image& sheet, const Image& picture, int x, int y) {
  for (int row = 0; row < std::min(picture.height, kCellHeight); ++row)
    for (int col = 0; col < std::min(picture.width, kCellWidth); ++col)
      for (int c = 0; c < 3; ++c)
        sheet.rgb[(static_cast<size_t>(y + row) * static_cast<size_t>(sheet.width) + static_cast<size_t>(x + col)) * 3 + c] =
            picture.rgb[(static_cast<size_t>(row) * static_cast<size_t>(picture.width) + static_cast<size_t>(col)) * 3 + c];
}

bool Shoot(engine::Runtime& rt, const fs::path& file) {
  frontend::WindowOptions options;
  options.width = kCellWidth;
  options.height = kCellHeight;
  options.screenshots = {{file.string(), std::nullopt}};
  int frames = 0;
  // The window is told to stop at the second call of this function. A clean exit alone is not
  // enough: the picture must also be on disk.
  return frontend::RunWindow(rt, options, [&] { return ++frames >= 2; }) == 0 && fs::exists(file);
}

// The head of the level's first enemy, as the scene placed it.
std::optional<engine::Vec3> FirstTargetHead(engine::Runtime& rt) {
  for (EnemyHealthManager* character : rt.FindAll<EnemyHealthManager>()) {
    // Civilians carry the same component, so they are passed over.
    if (character->civilianType != CivilianType::ENEMEY) continue;
    auto* ragdoll = character->GetComponent<engine::Ragdoll>();
    const int head = ragdoll ? ragdoll->IndexOf(engine::HumanoidBone::Head) : -1;
    if (head >= 0 && ragdoll->bones()[static_cast<size_t>(head)].collider)
      return ragdoll->bones()[static_cast<size_t>(head)].collider->bounds().center();
    // Without a head bone that has a collider, a point 1.6 above the character's position stands
    // in for the head.
    return character->transform().position() + engine::Vec3{0.f, 1.6f, 0.f};
  }
  return std::nullopt;
}

// Renders level `index` into `start` and `zoomed`.
bool RenderLevel(const GameContent& content, int index, const fs::path& folder, const fs::path& start, const fs::path& zoomed) {
  // A new runtime with its own data folder for each level, so nothing saved or left in the scene
  // by one level shows in the next.
  engine::Runtime rt({folder, 1});
  scenes::RegisterGameScenes(rt, content);
  scenes::BuildPersistentManagers(rt, content, DeploymentSettings{});
  DataManager::Instance()->currentLevelSelected = index;
  rt.scenes().LoadScene(scenes::kGamePlayScene);
  // Ten steps, a sixth of a second, come before the canvases are looked up, so panels that appear
  // in the first frames are hidden too.
  for (int i = 0; i < 10; ++i) rt.Step(1.f / 60.f);
  for (engine::Canvas* canvas : rt.FindAll<engine::Canvas>()) canvas->object().SetActive(false);
  if (!Shoot(rt, start)) return false;

  engine::Camera* eye = engine::Camera::Main(rt);
  const std::optional<engine::Vec3> target = FirstTargetHead(rt);
  if (!eye || !target) return false;
  const engine::Vec3 from = eye->transform().position();
  // The start picture has to be taken before this, as the scene's own cameras are not switched on
  // again; the runtime ends with this function. The viewpoint was copied above, so the new camera
  // looks from the same place.
  for (engine::Camera* camera : rt.FindAll<engine::Camera>()) camera->SetEnabled(false);
  engine::SceneObject* holder = rt.CreateObject("ContactSheetCamera");
  holder->transform().SetPosition(from);
  holder->transform().LookAt(*target);
  auto* camera = holder->AddComponent<engine::Camera>();
  const float distance = glm::distance(from, *target);
  // The angle that fits 5 m at the target's distance: at 100 m it is 2 * atan(0.025), about 2.9°.
  // The limits take over nearer than about 7 m, where it stays at 40°, and beyond about 570 m,
  // where it stays at 0.5°.
  camera->fieldOfView = std::clamp(glm::degrees(2.f * std::atan(kZoomViewMetres * 0.5f / distance)), 0.5f, 40.f);
  camera->depth = 100.f;
  return Shoot(rt, zoomed);
}

}  // namespace

// Exits with 2 for wrong arguments, with 1 if there is no display, a level could not be drawn or
// the sheet could not be written, and with 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: contact-sheet-render OUT.png\n";
    return 2;
  }
  const fs::path out = argv[1];
  if (!frontend::DisplayAvailable()) {
    std::cerr << "contact-sheet-render: no display\n";
    return 1;
  }
  engine::Log::SetEchoToStderr(false);
  const GameContent content = LoadGameContent(DefaultContentFolder());
  // The process id keeps two runs at the same time apart. Ids are reused, so a folder left by an
  // earlier run is cleared first.
  const fs::path work = fs::temp_directory_path() / ("sniper-contact-sheet-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);

  const int levels = static_cast<int>(content.levels.size());
  // Rounded up to whole rows: 9 levels make 18 pictures, and (18 + 3) / 4 gives 5 rows.
  const int rows = (levels * 2 + kColumns - 1) / kColumns;
  Image sheet{kColumns * kCellWidth, rows * (kCellHeight + kLabelHeight), {}};
  sheet.rgb.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3, 24);
  int failures = 0;
  for (int level = 0; level < levels; ++level) {
    const fs::path start = work / ("level" + std::to_string(level) + "_start.png");
    const fs::path zoomed = work / ("level" + std::to_string(level) + "_zoomed.png");
    // A level that fails leaves its two cells in the background grey and the rest are still drawn;
    // the count only changes the exit code.
    if (!RenderLevel(content, level, work / ("data" + std::to_string(level)), start, zoomed)) {
      std::cerr << "contact-sheet-render: level " << level << " could not be drawn\n";
      ++failures;
      continue;
    }
    const LevelsData& texts = content.levels[static_cast<size_t>(level)].texts;
    const fs::path pictures[] = {start, zoomed};
    for (int k = 0; k < 2; ++k) {
      // Cells are numbered row by row. The zoomed picture of level 3 is cell 7, in column 3 of row
      // 1, so its corner is at (1920, 388).
      const int cell = level * 2 + k;
      const int x = (cell % kColumns) * kCellWidth, y = (cell / kColumns) * (kCellHeight + kLabelHeight);
      Print(sheet, x + 8, y + 6, std::to_string(level) + ": " + texts.missionHeading + (k == 0 ? "" : " - first target"), 2);
      Paste(sheet, Load(pictures[k]), x, y + kLabelHeight);
    }
  }
  fs::remove_all(work);
  if (!stbi_write_png(out.c_str(), sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3)) {
    std::cerr << "contact-sheet-render: cannot write " << out << "\n";
    return 1;
  }
  std::cout << "contact sheet: " << out.string() << " (" << levels << " levels)\n";
  return failures == 0 ? 0 : 1;
}
