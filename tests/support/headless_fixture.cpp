/*
 * Gives a test its own temporary folder and a runtime over it; Relaunch swaps the runtime but
 * keeps the folder, so files written there outlast it.
 */
#include "tests/support/headless_fixture.h"

#include <cstdlib>
#include <random>

namespace {
std::filesystem::path FreshFolder() {
  std::random_device rd;
  for (;;) {
    auto p = std::filesystem::temp_directory_path() / ("sniper-test-" + std::to_string(rd()));
    // False means the folder already exists, so another number is drawn.
    if (std::filesystem::create_directory(p)) return p;
  }
}
}  // namespace

HeadlessTest::HeadlessTest() : dataFolder_(FreshFolder()) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::Clear();
  Relaunch();
}

HeadlessTest::~HeadlessTest() {
  runner_.reset();
  runtime_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataFolder_, ec);
}

void HeadlessTest::Relaunch(uint64_t seed) {
  // The runner was built over the runtime, so it goes first.
  runner_.reset();
  runtime_.reset();
  runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeOptions{dataFolder_, seed});
  runner_ = std::make_unique<engine::HeadlessRunner>(*runtime_);
}
