// The statistics the store and the upgrade screen show, measured in play: the
// range mission is played with the first gun as it comes, then again after
// each upgrade step bought, and each play measures what a player meets: the
// damage a chest hit deals, the strongest zoom of the scope, how far the view
// sways and kicks, and how long the bolt cycle keeps the next shot back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data_manager.h"
#include "core/gun_upgrades.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/ui/ui_widgets.h"
#include "platform/touch_input.h"
#include "tests/support/shooting_range.h"

namespace {

struct InPlay {
  float damage = 0.f;        // dealt by one chest hit
  float magnification = 0.f;  // at the slider's top, against the unzoomed view
  float sway = 0.f;          // degrees either way, zoomed and still
  float kick = 0.f;          // degrees, just after a shot
  float cycle = 0.f;         // seconds from a shot until the next can be fired
};

float TanHalf(float degrees) { return std::tan(glm::radians(degrees) * 0.5f); }

class GunStatisticsTest : public ShootingRangeTest {
 protected:
  InPlay PlayTheRange() {
    InPlay measured;
    Open(1);
    engine::Slider& slider = *input()->slider;
    AimAt(ChestOf("Enemy"));
    slider.SetValue(slider.maxValue());
    StepFrames(30);
    auto& touch = runtime().system<engine::TouchInput>();
    touch.Press(engine::input_names::kFire1);
    StepFrames(1);
    touch.Release(engine::input_names::kFire1);
    StepFrames(1);
    const double shot = runtime().time().time;
    measured.kick = controller()->kick();
    measured.damage = 100.f - static_cast<float>(Health("Enemy")->m_Health);
    EXPECT_TRUE(input()->isFiringBullet);
    EXPECT_TRUE(RunUntil([this] { return !input()->isFiringBullet; }, 1000));
    measured.cycle = static_cast<float>(runtime().time().time - shot);
    StepSeconds(2.f);  // the zoom settles and the kick has died away
    measured.magnification = TanHalf(gun()->fovTemp) / TanHalf(mainCamera()->fieldOfView);
    float low = 1e9f, high = -1e9f;
    engine::Transform& holder = controller()->object().FirstChild()->transform();
    for (int frame = 0; frame < 360; ++frame) {
      StepFrames(1);
      const float pitch = holder.localEulerAngles().x;
      low = std::min(low, pitch);
      high = std::max(high, pitch);
    }
    measured.sway = (high - low) / 2.f;
    return measured;
  }
};

TEST_F(GunStatisticsTest, EachUpgradeStepChangesPlayAsItsStatisticSays) {
  Open(1);  // the managers, with a first launch's save
  DataManager& data = *DataManager::Instance();
  GunsData shown = content.staticData.gunData[0];
  InPlay before = PlayTheRange();
  // The first gun as it comes plays with the rig's own values.
  EXPECT_FLOAT_EQ(before.damage, 100.f);
  EXPECT_NEAR(before.magnification, TanHalf(60.f) / TanHalf(4.f), 0.05f);
  EXPECT_NEAR(before.sway, 0.12f, 0.005f);
  EXPECT_NEAR(before.cycle, 2.7f, 0.02f);

  for (const UpgradeKind& kind : kUpgradeKinds) {
    const int steps = static_cast<int>((shown.upgradedata.*kind.steps).size());
    for (int step = 0; step < steps; ++step) {
      SCOPED_TRACE(std::string(kind.name) + " step " + std::to_string(step + 1));
      data.UpdateGunsDataModelUpdate(0, kind.key, step);
      const GunsData upgraded = WithUpgrades(content.staticData.gunData[0], &data, 0);
      const float ratio = upgraded.*kind.statistic / (shown.*kind.statistic);
      ASSERT_GT(ratio, 1.f);
      const InPlay after = PlayTheRange();
      // The kind's own measure changes by the statistic's ratio; the others stay.
      const bool damage = kind.statistic == &GunsData::damage, zoom = kind.statistic == &GunsData::maxZoom,
                 stability = kind.statistic == &GunsData::stability, reload = kind.statistic == &GunsData::reload;
      EXPECT_NEAR(after.damage, damage ? std::round(before.damage * ratio) : before.damage, 0.5f);
      EXPECT_NEAR(after.magnification, zoom ? before.magnification * ratio : before.magnification,
                  0.01f * before.magnification);
      EXPECT_NEAR(after.sway, stability ? before.sway / ratio : before.sway, 0.005f);
      EXPECT_NEAR(after.kick, stability ? before.kick / ratio : before.kick, 0.01f);
      const float reloadTime = before.cycle - 0.5f;
      EXPECT_NEAR(after.cycle, reload ? 0.5f + reloadTime / ratio : before.cycle, 0.02f);
      before = after;
      shown = upgraded;
    }
  }
}

// Another gun, bought and selected, plays by its own statistics against the first one's.
TEST_F(GunStatisticsTest, ABoughtGunPlaysByItsOwnStatistics) {
  const InPlay first = PlayTheRange();
  DataManager& data = *DataManager::Instance();
  const int last = static_cast<int>(content.staticData.gunData.size()) - 1;
  data.UnlockGunWithIndex(last);
  data.SetSelectedGun(last);
  const InPlay bought = PlayTheRange();
  const GunsData& a = content.staticData.gunData[0];
  const GunsData& b = content.staticData.gunData[static_cast<size_t>(last)];
  EXPECT_NEAR(bought.damage, std::round(first.damage * b.damage / a.damage), 0.5f);
  EXPECT_NEAR(bought.magnification, first.magnification * b.maxZoom / a.maxZoom, 0.01f * bought.magnification);
  EXPECT_NEAR(bought.sway, first.sway * a.stability / b.stability, 0.005f);
  EXPECT_NEAR(bought.cycle, 0.5f + (first.cycle - 0.5f) * a.reload / b.reload, 0.02f);
}

}  // namespace
