// "CLEAR MY DATA" on the shipped settings screen, pressed through the UI
// pointer: CANCEL keeps everything; CLEAR removes the save, preferences,
// analytics and log (and what they keep beside them) but nothing else, and
// the game starts again at its consent screen as on a first launch; a file
// that cannot be removed is said so, and the dialog still leads out.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data_manager.h"
#include "core/game_save_data.h"
#include "core/sniper_constants.h"
#include "platform/analytics.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/preferences.h"
#include "platform/ui_focus.h"
#include "scenes/consent_scene.h"
#include "scenes/game_scenes.h"
#include "tests/support/shipped_menu.h"

namespace fs = std::filesystem;

namespace {

class ClearDataTest : public ShippedMenuTest {
 protected:
  ClearDataTest() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetFile(dataFolder() / engine::kLogFileName);
    runtime().system<engine::UiFocus>();  // as in the game's run
  }
  ~ClearDataTest() override { engine::Log::SetFile({}); }

  // A player some way into the game: the terms accepted, coins, a third level unlocked, events and
  // log lines written, a damaged save kept aside, and a file of the folder's own.
  void PlaySomeWay() {
    // From launch: the terms accepted on the consent screen, then the menu.
    runtime().scenes().LoadScene(scenes::kConsentScene);
    StepFrames(2);
    ClickAt(engine::RectTransform::Of(*runtime().FindObject("Accept")).worldRect().center());
    StepSeconds(8.f);
    ASSERT_EQ(runtime().scenes().activeSceneName(), scenes::kMainMenuScene);
    ads().CloseCard();
    runtime().preferences().SetInt(SniperConstants::coins, 900);
    DataManager::Instance()->NextLevelUnlock();
    DataManager::Instance()->NextLevelUnlock();
    StepFrames(2);
    engine::Analytics(runtime()).LogEvent("played_before");
    engine::Log::Info("a line from before");
    std::ofstream(save().string() + ".corrupt-1") << "{";
    std::ofstream(dataFolder() / "kept.lock") << "";
    ASSERT_EQ(DataManager::Instance()->GetTotalLevelsUnlocked(), 3);
  }
  fs::path save() { return SniperConstants::dataFilepath(runtime().paths()); }
  static std::string Read(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
  void OpenDialog() {
    Press("MainMenuScreen/Settings");
    Press("Settings/ClearData");
    ASSERT_TRUE(Shown("Settings/ClearDataConfirm"));
    EXPECT_FALSE(Shown("Settings/Back")) << "hidden behind the dialog";
  }
};

TEST_F(ClearDataTest, CancelKeepsEverythingAndClearStartsAfreshAtTheConsentScreen) {
  PlaySomeWay();
  OpenDialog();
  Press("Settings/ClearDataConfirm/Cancel");
  EXPECT_FALSE(Shown("Settings/ClearDataConfirm"));
  EXPECT_TRUE(Shown("Settings/Back"));
  EXPECT_EQ(runtime().preferences().GetInt(SniperConstants::coins, 0), 900);
  EXPECT_TRUE(fs::exists(save().string() + ".corrupt-1"));

  Press("Settings/ClearData");
  Press("Settings/ClearDataConfirm/Clear");
  StepFrames(2);
  EXPECT_EQ(runtime().scenes().activeSceneName(), scenes::kConsentScene);
  engine::SceneObject* terms = runtime().FindObject("TermsPanel");
  EXPECT_TRUE(terms && terms->activeInHierarchy()) << "the terms of a first launch";
  EXPECT_EQ(DataManager::Instance()->GetTotalLevelsUnlocked(), 1);
  EXPECT_EQ(runtime().preferences().GetInt(SniperConstants::coins, -1), 0);
  EXPECT_FALSE(runtime().preferences().HasKey(PreferenceKeys::TermsShown)) << "the terms show again";

  // On disk: a fresh save, and nothing of the old records.
  std::string why;
  const auto onDisk = DecodeGameSaveData(Read(save()), &why);
  ASSERT_TRUE(onDisk) << why;
  EXPECT_EQ(onDisk->totalLevelsUnlocked, 1);
  EXPECT_FALSE(fs::exists(save().string() + ".corrupt-1"));
  EXPECT_EQ(Read(dataFolder() / "analytics.jsonl").find("played_before"), std::string::npos);
  EXPECT_EQ(Read(dataFolder() / engine::kLogFileName).find("a line from before"), std::string::npos);
  EXPECT_TRUE(fs::exists(dataFolder() / "kept.lock")) << "not the player's data";
  EXPECT_EQ(engine::Log::File(), dataFolder() / engine::kLogFileName) << "the log goes on in a fresh file";
}

TEST_F(ClearDataTest, AFileThatCannotBeRemovedIsNamedAndTheDialogStillLeadsOut) {
  PlaySomeWay();
  // A folder where a companion of the save would be: it cannot be removed as a file.
  fs::create_directories(save().string() + ".stuck/inside");
  OpenDialog();
  Press("Settings/ClearDataConfirm/Clear");
  EXPECT_TRUE(Shown("Settings/ClearDataConfirm"));
  const std::string said = Find("Settings/ClearDataConfirm/Message")->GetComponent<engine::Label>()->text;
  EXPECT_NE(said.find(save().filename().string() + ".stuck"), std::string::npos) << said;
  EXPECT_EQ(DataManager::Instance()->GetTotalLevelsUnlocked(), 3) << "the save stays whole, in memory as on disk";
  Press("Settings/ClearDataConfirm/Cancel");
  EXPECT_FALSE(Shown("Settings/ClearDataConfirm"));
  Press("Settings/ClearData");
  EXPECT_EQ(Find("Settings/ClearDataConfirm/Message")->GetComponent<engine::Label>()->text.rfind("Remove your", 0), 0u)
      << "the question again";
}

}  // namespace
