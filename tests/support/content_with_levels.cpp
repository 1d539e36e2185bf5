/*
 * Resizes the shipped campaign for tests, keeping the level list and the static level data equally
 * long and in the same order.
 */
#include "tests/support/content_with_levels.h"

#include <string>

GameContent ContentWithLevels(int count) {
  GameContent content = LoadGameContent(DefaultContentFolder());
  const size_t shipped = content.levels.size();
  if (static_cast<size_t>(count) < shipped) {
    content.levels.resize(static_cast<size_t>(count));
    content.staticData.levelData.resize(static_cast<size_t>(count));
  }
  for (size_t i = shipped; i < static_cast<size_t>(count); ++i) {
    // Copies cycle through the shipped levels; with three shipped, index 4 would copy level 1 and
    // be named "Mission 5".
    LevelContent level = content.levels[i % shipped];
    level.texts.levelName = "Mission " + std::to_string(i + 1);
    content.levels.push_back(level);
    content.staticData.levelData.push_back(level.texts);
  }
  return content;
}
