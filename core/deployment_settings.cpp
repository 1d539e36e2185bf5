#include "core/deployment_settings.h"

#include <algorithm>

#include "core/game_content.h"
#include "platform/engine/content_reader.h"

namespace {
DeploymentSettings& Stored() {
  static DeploymentSettings settings = DeploymentSettings::Load(DefaultContentFolder() / "settings.json");
  return settings;
}

void Apply(DeploymentSettings& s, const engine::ContentNode& n) {
  auto text = [&](const char* key, std::string& field) {
    if (n.Has(key)) field = n[key].String();
  };
  text("storePage", s.storePage);
  text("publisherPage", s.publisherPage);
  text("privacyPolicyPage", s.privacyPolicyPage);
  text("adTestDeviceID", s.adTestDeviceID);
  text("publicAddressEndpoint", s.publicAddressEndpoint);
  text("geoAddressEndpoint", s.geoAddressEndpoint);
  text("linkOpener", s.linkOpener);
  if (n.Has("rewardedVideoAvailable")) s.rewardedVideoAvailable = n["rewardedVideoAvailable"].Bool();
  for (const auto& [key, value] : n.Raw().items()) {
    static const char* known[] = {"storePage", "publisherPage", "privacyPolicyPage", "adTestDeviceID",
                                  "publicAddressEndpoint", "geoAddressEndpoint", "linkOpener",
                                  "rewardedVideoAvailable"};
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; }))
      n[key].Fail("one of the known settings, not \"" + key + "\"");
  }
}
}  // namespace

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& file, const std::vector<std::string>& overrides) {
  DeploymentSettings s;
  const engine::ContentFile content(file, "content/" + file.filename().string());
  Apply(s, content.root());
  for (const std::string& o : overrides) {
    const size_t eq = o.find('=');
    if (eq == std::string::npos || eq == 0) throw engine::ContentError("--setting " + o + ": expected key=value");
    const std::string key = o.substr(0, eq), value = o.substr(eq + 1);
    engine::Json one = engine::Json::object();
    if (key == "rewardedVideoAvailable") {
      if (value != "true" && value != "false")
        throw engine::ContentError("--setting " + o + ": expected true or false");
      one[key] = value == "true";
    } else {
      one[key] = value;
    }
    Apply(s, engine::ContentNode(&one, "--setting", ""));
  }
  return s;
}

const DeploymentSettings& DeploymentSettings::Current() { return Stored(); }
void DeploymentSettings::SetCurrent(DeploymentSettings settings) { Stored() = std::move(settings); }
