// Every fuzz target on its seed corpus and its saved findings (tests/fuzz/corpus/NAME), under the
// suite's own build: each target has seeds, and none of them stops the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryTargetRunsItsSeedsAndFindings) {
  ASSERT_FALSE(fuzzTargets().empty());
  for (const auto& [name, target] : fuzzTargets()) {
    const fs::path dir = fs::path(VEXA_FUZZ_DIR) / "corpus" / name;
    std::vector<fs::path> inputs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << name << " has no seeds in " << dir;
    for (const auto& input : inputs) {
      // Named first: a finding that comes back stops the program here, after this line.
      std::printf("%s < %s\n", name.c_str(), input.filename().c_str());
      std::fflush(stdout);
      std::ifstream in(input, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      target(bytes.str());
    }
  }
}
