// The settings that differ between deployments: store, publisher and privacy
// pages, which ad service answers the game ("off": none has an ad; "local": the
// placeholder cards and banner), the local service's rewarded-video availability, the ad test
// device, the region-lookup endpoints (empty: no network), the web-request
// time-out, the link opener and the graphics quality of the window.
// Loaded from content/settings.json; each may be overridden as key=value (the
// command line's --setting). Reached by the game through DeploymentSettings::Current().
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/graphics_quality.h"

enum class AdsMode { Off, Local };

struct DeploymentSettings {
  std::string storePage;
  std::string publisherPage;
  std::string privacyPolicyPage;
  AdsMode ads = AdsMode::Off;
  bool rewardedVideoAvailable = true;
  std::string adTestDeviceID;
  std::string publicAddressEndpoint;
  std::string geoAddressEndpoint;
  // How long one web request may take, from its start to its last byte.
  float webRequestTimeoutSeconds = 10.f;
  std::string linkOpener = "xdg-open";
  // "graphics": "high" draws shadows and smoothed edges, "low" neither, "auto" high's picture with the
  // 3D view's resolution lowered while frames come too slowly. The player's options may choose another.
  engine::GraphicsQuality graphics = engine::GraphicsQuality::Auto;
  // The debug components and their keys are placed in the scenes (the command line's --debug; not a file setting).
  bool debugKeys = false;

  // Throws engine::ContentError naming the file (or "--setting") and the key.
  static DeploymentSettings Load(const std::filesystem::path& file, const std::vector<std::string>& overrides = {});
  // True for a setting that shapes the game's play or look ("graphics"), which
  // a replay may carry; false for the deployment's own (pages, endpoints, ads,
  // the link opener), which always come from the local deployment.
  static bool ShapesPlay(std::string_view key);
  static const DeploymentSettings& Current();
  static void SetCurrent(DeploymentSettings settings);
};
