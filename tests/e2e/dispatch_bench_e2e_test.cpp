// The dispatcher benchmark of the real program (vexa --bench-dispatch): it runs a traffic file
// through the dispatcher on either screen, prints its figures with the lists as the file leaves
// them, leaves no scratch directory behind, and refuses a missing file and a wrong screen. Its
// speed is measured by tools/bench.sh, never here.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

const std::string kTraffic = std::string(VEXA_TEST_DIR) + "/packets/data/traffic.txt";

TEST(DispatchBenchE2eTest, PrintsItsFiguresOnEitherScreen) {
  // The scratch station directory goes where TMPDIR says, and must be gone afterwards.
  const std::string temp = makeTempDir();
  const struct {
    const char* options;
    const char* screen;
    const char* stations;
  } cases[] = {
      {"", "screen       MAP (NM.MAP, ", "stations     60 in LATEST, 65 in the P-list, 79 in ALL"},
      {"--screen OTHER", "screen       OTHER", "stations     60 in LATEST, 65 in the P-list, 79 in ALL"},
      {"--screen MAP --all-destinations", "screen       MAP (NM.MAP, ",
       "stations     60 in LATEST, 65 in the P-list, 0 in ALL"},
  };
  for (const auto& c : cases) {
    const ScriptResult run =
        runCommand("env TMPDIR='" + temp + "' " VEXA_BINARY " --bench-dispatch '" + kTraffic + "' " + c.options);
    EXPECT_EQ(run.exitStatus, 0) << c.options << "\n" << run.output;
    EXPECT_NE(run.output.find(c.screen), std::string::npos) << c.options << "\n" << run.output;
    EXPECT_NE(run.output.find("lines        3000\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("lines/s      "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("peak RSS kB  "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.stations), std::string::npos) << c.options << "\n" << run.output;
    EXPECT_EQ(run.output.find("errors"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << c.options;
  }
  std::filesystem::remove_all(temp);
}

TEST(DispatchBenchE2eTest, RefusesAMissingFileAndAWrongScreen) {
  const ScriptResult missing = runCommand(VEXA_BINARY " --bench-dispatch /nonexistent/traffic.txt");
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.output.find("cannot read monitor lines from /nonexistent/traffic.txt"),
            std::string::npos)
      << missing.output;
  const ScriptResult screen = runCommand(VEXA_BINARY " --bench-dispatch '" + kTraffic + "' --screen LIST");
  EXPECT_EQ(screen.exitStatus, 2);
  EXPECT_NE(screen.output.find("--screen takes MAP or OTHER"), std::string::npos) << screen.output;
  const ScriptResult alone = runCommand(VEXA_BINARY " --all-destinations");
  EXPECT_EQ(alone.exitStatus, 2);
  EXPECT_NE(alone.output.find("belong to --bench-dispatch"), std::string::npos) << alone.output;
}

}  // namespace
