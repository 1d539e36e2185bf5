#include <cstdio>

#include "platform/engine/runtime.h"

int main() {
  engine::Runtime runtime;
  std::printf("sniper: headless runtime ready (data folder %s)\n", runtime.paths().dataFolder.c_str());
  return 0;
}
