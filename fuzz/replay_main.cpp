// Runs a fuzz target's entry over stored inputs without the fuzzing engine, so
// the test suite replays each seed corpus with the ordinary compiler:
//   replay_TARGET PATH...   (each PATH an input file or a folder of them)
// It names each input before running it, so a crash says which one did it, and
// fails when it finds no input at all, so an emptied corpus cannot pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/io/atomic_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsAt(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::vector<fs::path> found = InputsAt(argv[i]);
    inputs.insert(inputs.end(), found.begin(), found.end());
  }
  if (inputs.empty()) {
    std::cerr << "replay: no inputs found\n";
    return 1;
  }
  for (const fs::path& input : inputs) {
    const std::optional<std::string> bytes = engine::ReadWholeFile(input);
    if (!bytes) {
      std::cerr << "replay: cannot read " << input.string() << "\n";
      return 1;
    }
    std::cout << "replay: " << input.string() << " (" << bytes->size() << " bytes)" << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  }
  std::cout << "replay: " << inputs.size() << " inputs, none failed\n";
  return 0;
}
