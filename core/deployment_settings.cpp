/*
 * Builds the deployment's settings in layers: the struct's defaults, then the JSON file, then the
 * key=value overrides in their order, so the last one given for a key wins. Each override is
 * turned into a JSON object with one key, which lets the file and the command line share the same
 * checks in Apply. One process-wide copy is loaded on first use and can be replaced as a whole.
 */
#include "core/deployment_settings.h"

#include <algorithm>
#include <cstdlib>

#include "core/game_content.h"
#include "platform/engine/io/content_reader.h"

namespace {
// The file is read on the first call, whichever function makes it, so SetCurrent also loads it
// before overwriting the result. If Load throws, the static stays uninitialised and the next call
// tries again.
DeploymentSettings& Stored() {
  static DeploymentSettings settings = DeploymentSettings::Load(DefaultContentFolder() / "settings.json");
  return settings;
}

// The text settings by key; rewardedVideoAvailable is the one flag.
constexpr std::pair<const char*, std::string DeploymentSettings::*> kTextSettings[] = {
    {"storePage", &DeploymentSettings::storePage},
    {"publisherPage", &DeploymentSettings::publisherPage},
    {"privacyPolicyPage", &DeploymentSettings::privacyPolicyPage},
    {"adTestDeviceID", &DeploymentSettings::adTestDeviceID},
    {"publicAddressEndpoint", &DeploymentSettings::publicAddressEndpoint},
    {"geoAddressEndpoint", &DeploymentSettings::geoAddressEndpoint},
    {"linkOpener", &DeploymentSettings::linkOpener},
};
constexpr const char* kFlagSetting = "rewardedVideoAvailable";
constexpr const char* kTimeoutSetting = "webRequestTimeoutSeconds";
constexpr float kLongestTimeoutSeconds = 600.f;
constexpr const char* kGraphicsSetting = "graphics";
constexpr const char* kAdsSetting = "ads";

// Changes only the settings whose keys are present in the node; the others keep what an earlier
// layer gave them.
void Apply(DeploymentSettings& s, const engine::ContentNode& n) {
  for (const auto& item : n.Raw().items()) {
    const std::string& key = item.key();
    if (key == kFlagSetting) {
      s.rewardedVideoAvailable = n[key].Bool();
      continue;
    }
    if (key == kTimeoutSetting) {
      s.webRequestTimeoutSeconds = n[key].Float(0.001f, kLongestTimeoutSeconds);
      continue;
    }
    if (key == kAdsSetting) {
      const std::string mode = n[key].String();
      if (mode != "off" && mode != "local") n[key].Fail("\"off\" or \"local\"");
      s.ads = mode == "local" ? AdsMode::Local : AdsMode::Off;
      continue;
    }
    if (key == kGraphicsSetting) {
      const auto quality = engine::GraphicsQualityNamed(n[key].String());
      if (!quality) n[key].Fail("\"auto\", \"high\" or \"low\"");
      s.graphics = *quality;
      continue;
    }
    const auto* text = std::find_if(std::begin(kTextSettings), std::end(kTextSettings),
                                    [&](const auto& setting) { return key == setting.first; });
    // The line after this one dereferences the search result, so it relies on Fail not returning
    // for an unknown key.
    if (text == std::end(kTextSettings)) n[key].Fail("one of the known settings, not \"" + key + "\"");
    s.*(text->second) = n[key].String();
  }
}
}  // namespace

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& file, const std::vector<std::string>& overrides) {
  DeploymentSettings s;
  const engine::ContentFile content(file, "content/" + file.filename().string());
  Apply(s, content.root());
  for (const std::string& o : overrides) {
    // Only the first '=' splits, so "linkOpener=a=b" gives the value "a=b", and "linkOpener="
    // gives an empty one.
    const size_t eq = o.find('=');
    if (eq == std::string::npos || eq == 0) throw engine::ContentError("--setting " + o + ": expected key=value");
    const std::string key = o.substr(0, eq), value = o.substr(eq + 1);
    engine::Json one = engine::Json::object();
    if (key == kFlagSetting) {
      if (value != "true" && value != "false")
        throw engine::ContentError("--setting " + o + ": expected true or false");
      one[key] = value == "true";
    } else if (key == kTimeoutSetting) {
      char* end = nullptr;
      const double seconds = std::strtod(value.c_str(), &end);
      // strtod stops at the first character it cannot use: "10s" leaves end at 's' and is refused.
      // An empty value leaves end at the terminator, hence its own test. The range is left to
      // Apply.
      if (value.empty() || *end != '\0') throw engine::ContentError("--setting " + o + ": expected a number of seconds");
      one[key] = seconds;
    } else {
      // Unknown keys also pass through here as text; Apply refuses them.
      one[key] = value;
    }
    Apply(s, engine::ContentNode(&one, "--setting", ""));
  }
  return s;
}

bool DeploymentSettings::ShapesPlay(std::string_view key) { return key == kGraphicsSetting; }

const DeploymentSettings& DeploymentSettings::Current() { return Stored(); }
void DeploymentSettings::SetCurrent(DeploymentSettings settings) { Stored() = std::move(settings); }
