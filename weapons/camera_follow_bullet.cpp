/*
 * Saves the rig's pose and chooses its timeline when it starts, so that ResetAll can restore that
 * pose and PlayTime can run that choice.
 */
#include "weapons/camera_follow_bullet.h"

#include "core/data_manager.h"

void CameraFollowBullet::OnStart() {
  startPosition = transform().position();
  startRotation = transform().eulerAngles();
  playableDirector = GetComponent<engine::TimelinePlayer>();
  DataManager* data = DataManager::Instance();
  bool firstLevel = data && data->currentLevelSelected == 0;
  // Level 0 gets its own timeline; a missing DataManager counts as any other level.
  if (playableDirector) playableDirector->SetAsset(firstLevel ? cameraLevel1PlayableAssest : otherLevelsPlayableAssest);
  RegisterOperation("ResetAll", &CameraFollowBullet::ResetAll);
}

CameraFollowBullet* CameraFollowBullet::Find(engine::Runtime& runtime) {
  for (const auto& root : runtime.roots())
    if (CameraFollowBullet* rig = root->GetComponentInChildren<CameraFollowBullet>(true)) return rig;
  return nullptr;
}

void CameraFollowBullet::ResetAll() {
  transform().SetPosition(startPosition);
  transform().SetEulerAngles(startRotation);
}

// The argument is ignored: what plays is the asset set in OnStart.
void CameraFollowBullet::PlayTime(std::shared_ptr<const engine::TimelineAsset>) {
  if (playableDirector) playableDirector->Play();
}
