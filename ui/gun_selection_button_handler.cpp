/*
 * Switches the lock mark on or off; an unset reference is ignored.
 */
#include "ui/gun_selection_button_handler.h"

void GunSelectionButtonHandler::SetLock(bool value) {
  if (engine::SceneObject* lock = lockImage.get()) lock->SetActive(value);
}
