// CutSceneManager: plays the current level's cut scenes with its own camera.
// When first active it takes the timeline player on its own object and loads
// every timeline of the built-in resource folder "Timeline/<level number>/"
// (a cut scene's number is its index there). One per gameplay scene, found on
// first use; not kept across loads and no removal of copies.
//
// The player runs on unscaled time and stops at the asset's end, so a cut
// scene's own time dilation (even to 0) never holds it, and its stop puts the
// time scale back to exactly 1. A cut scene that ends by itself switches the
// camera off and raises cutSceneEnded; StopAllCutScenes raises nothing. The
// player's aim is hidden while one plays and back, unzoomed, when it ends.
#pragma once

#include <memory>
#include <vector>

#include "core/cut_scene_control.h"
#include "core/singleton_base.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/timeline/timeline.h"

class CutSceneManager : public SingletonBase<CutSceneManager>, public CutSceneControl {
 public:
  engine::Ref<engine::TimelinePlayer> director;
  engine::Ref<engine::Camera> cam;
  std::vector<std::shared_ptr<const engine::TimelineAsset>> playableAssets;
  engine::Event<> cutSceneEnded;

  // Plays cut scene `cutSceneNo` of the level; false (logged) when the level has none at that number.
  bool PlayCutSceneForLevel(int cutSceneNo) override;
  void StopAllCutScenes() override;
  bool isPlaying() const;

 protected:
  // Replaces the base creation step: one manager per gameplay scene.
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnDirectorStopped();
  // The player's aim is hidden while a cut scene plays and shown unzoomed after it.
  void HideAim();
  void RestoreAim();
  bool stopping_ = false;
  bool aimHidden_ = false;
};
